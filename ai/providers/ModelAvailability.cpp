/*
 * Turns the reason a model cannot be used into text, in two forms. One is a compact case name with
 * its quoted value; the other is a sentence for the person that says what to do next. Both switch
 * over the same kinds, so a new kind needs a branch in the name lookup, the written form and the
 * sentences. The availability itself adds only the check for whether there is a reason at all.
 */
#include "ai/providers/ModelAvailability.h"

namespace orvane {

namespace {

using Kind = ModelAvailability::UnavailableReason::Kind;

// The switch has no default, so a compiler that checks enum switches can point out a kind left out
// here. The empty string after it is reached only by a value outside the listed kinds.
QString caseName(Kind kind) {
    switch (kind) {
    case Kind::ollamaUnreachable:
        return QStringLiteral("ollamaUnreachable");
    case Kind::ollamaModelMissing:
        return QStringLiteral("ollamaModelMissing");
    case Kind::serverUnreachable:
        return QStringLiteral("serverUnreachable");
    case Kind::serverModelMissing:
        return QStringLiteral("serverModelMissing");
    case Kind::serverHasNoModels:
        return QStringLiteral("serverHasNoModels");
    case Kind::unknown:
        return QStringLiteral("unknown");
    case Kind::deviceNotEligible:
        return QStringLiteral("deviceNotEligible");
    case Kind::appleIntelligenceNotEnabled:
        return QStringLiteral("appleIntelligenceNotEnabled");
    case Kind::modelNotReady:
        return QStringLiteral("modelNotReady");
    }
    return {};
}

// Quotes a value the way a debug description does, so a quote inside cannot end it early.
QString quoted(const QString& value) {
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        // Everything else is copied unit by unit, so characters made of two units stay whole and
        // other control characters pass unchanged.
        default:
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace

// The label follows what the value holds: a host, a model, or free text, which gets no label. A
// model kind with "qwen3:8b" ends in (model: "qwen3:8b"), unknown gives unknown("..."), and the
// kinds without a value give the bare name, even if a value was set.
QString ModelAvailability::UnavailableReason::writtenOut() const {
    const QString name = caseName(kind);
    switch (kind) {
    case Kind::ollamaUnreachable:
    case Kind::serverUnreachable:
    case Kind::serverHasNoModels:
        return name + QStringLiteral("(host: ") + quoted(value) + QLatin1Char(')');
    case Kind::ollamaModelMissing:
    case Kind::serverModelMissing:
        return name + QStringLiteral("(model: ") + quoted(value) + QLatin1Char(')');
    case Kind::unknown:
        return name + QLatin1Char('(') + quoted(value) + QLatin1Char(')');
    case Kind::deviceNotEligible:
    case Kind::appleIntelligenceNotEnabled:
    case Kind::modelNotReady:
        return name;
    }
    return name;
}

// Puts the value into the sentence as it is, without the quoting and escaping of writtenOut. An
// empty value therefore leaves a gap in the sentence.
QString ModelAvailability::UnavailableReason::message(AssistantPlatform platform) const {
    // A model server's sentences point to the AI settings, never to the on-device model,
    // which this platform does not have.
    switch (kind) {
    case Kind::ollamaUnreachable:
        return QStringLiteral("Ollama isn\u2019t running at ") + value +
               QStringLiteral(". Start it, or choose another model server in Settings \u203a AI.");
    // The value appears twice, once as the missing model and once inside the command to copy, so
    // it has to be a name that `ollama pull` accepts. For "qwen3:8b" the command reads `ollama
    // pull qwen3:8b`.
    case Kind::ollamaModelMissing:
        return QStringLiteral("The model ") + value +
               QStringLiteral(" isn\u2019t installed. Run `ollama pull ") + value +
               QStringLiteral("` or pick another model.");
    case Kind::serverUnreachable:
        return QStringLiteral("No model server is answering at ") + value +
               QStringLiteral(
                   ". Start LM Studio\u2019s server, llama-server or mlx_lm.server, or choose another "
                   "model server in Settings \u203a AI.");
    case Kind::serverModelMissing:
        return QStringLiteral("The server doesn\u2019t list ") + value +
               QStringLiteral(". Load it in the server, or pick another model in Settings \u203a AI.");
    case Kind::serverHasNoModels:
        return QStringLiteral("The server at ") + value +
               QStringLiteral(
                   " has no chat model loaded. Load one; Settings \u203a AI lists models sized for this "
                   "computer.");
    case Kind::deviceNotEligible:
    // An unknown reason shares this sentence, so its description is not shown here; writtenOut is
    // where it can be read.
    case Kind::unknown:
        return QStringLiteral(
            "Voice commands need an on-device model, which this computer doesn\u2019t have. "
            "Dictation keeps working everywhere.");
    case Kind::appleIntelligenceNotEnabled:
        // The one kind whose wording depends on the platform; the other branches ignore the
        // argument.
        if (platform == AssistantPlatform::iOS)
            return QStringLiteral("Turn on the on-device model in the Settings app to use voice commands. "
                                  "Dictation keeps working either way.");
        return QStringLiteral("Turn on the on-device model in the system settings to use voice commands. "
                              "Dictation keeps working either way.");
    case Kind::modelNotReady:
        return QStringLiteral(
            "The on-device model is still downloading. Voice commands appear when it\u2019s "
            "ready.");
    }
    return {};
}

// Gives no text when the model is available, so an empty result means there is nothing to report
// rather than a failure to describe it.
std::optional<QString> ModelAvailability::message(AssistantPlatform platform) const {
    if (!reason)
        return std::nullopt;
    return reason->message(platform);
}

} // namespace orvane
