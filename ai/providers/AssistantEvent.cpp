/*
 * Gives assistant events their text forms and estimates how many tokens a text takes, counting its
 * UTF-8 bytes and leaving the division to the overload for byte counts.
 */
#include "ai/providers/AssistantEvent.h"

namespace orvane {

QString toWire(AssistantEvent::ErrorKind kind) {
    switch (kind) {
    case AssistantEvent::ErrorKind::guardrail:
        return QStringLiteral("guardrail");
    case AssistantEvent::ErrorKind::context:
        return QStringLiteral("context");
    case AssistantEvent::ErrorKind::cancelled:
        return QStringLiteral("cancelled");
    case AssistantEvent::ErrorKind::unavailable:
        return QStringLiteral("unavailable");
    case AssistantEvent::ErrorKind::generation:
        return QStringLiteral("generation");
    case AssistantEvent::ErrorKind::budget:
        return QStringLiteral("budget");
    }
    return {};
}

QString AssistantEvent::describe() const {
    switch (kind) {
    case Kind::text:
        return QStringLiteral("text(\"%1\")").arg(text);
    case Kind::toolCall:
        // The two-string `arg` fills both places in one pass, so a "%2" inside the name is not
        // replaced.
        return QStringLiteral("toolCall(%1, %2)").arg(name, argumentsJSON);
    case Kind::done:
        return QStringLiteral("done(\"%1\")").arg(text);
    case Kind::error:
        return QStringLiteral("error(%1, \"%2\")").arg(toWire(errorKind), text);
    }
    return {};
}

qint64 estimatedTokens(const QString& text) {
    // The UTF-8 length without building the bytes.
    qint64 bytes = 0;
    const qsizetype n = text.size();
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i];
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(data[i + 1])) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return estimatedTokens(bytes);
}

} // namespace orvane
