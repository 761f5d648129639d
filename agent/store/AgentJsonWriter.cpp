/*
 * Builds JSON text by appending to one byte buffer, with no tree in between. One flag, shared by
 * all the methods, says whether the next item needs a comma before it; opening a container or
 * writing a key sets it, and writing a value or closing a container clears it. Nothing checks the
 * nesting, so the caller must pair each begin with its end and follow each key with one value.
 */
#include "agent/store/AgentJsonWriter.h"

#include "agent/store/AgentStoreFiles.h"
#include "api/core/DecodingError.h"

#include <cmath>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QVariant>

namespace orvane::agentfile {

using namespace Qt::Literals::StringLiterals;

void JsonWriter::separate() {
    if (!m_first)
        m_out.append(',');
    m_first = false;
}

void JsonWriter::beginObject() {
    separate();
    m_out.append('{');
    m_first = true;
}

void JsonWriter::endObject() {
    m_out.append('}');
    // One flag serves every depth without a stack: the container just closed is itself an item of
    // the level around it, so that level is no longer empty. In {"a":[1],"b":2} this gives the
    // comma before "b".
    m_first = false;
}

void JsonWriter::beginArray() {
    separate();
    m_out.append('[');
    m_first = true;
}

void JsonWriter::endArray() {
    m_out.append(']');
    m_first = false;
}

void JsonWriter::key(QLatin1StringView name) {
    separate();
    // The name is copied without escaping, so it must hold no quote, backslash or control
    // character. The overload for QString escapes.
    m_out.append('"').append(name.data(), name.size()).append("\":");
    m_first = true; // the value follows without a comma
}

void JsonWriter::key(const QString& name) {
    separate();
    // Calls string rather than value, which would call separate again and put a stray comma before
    // the name.
    string(name);
    m_out.append(':');
    m_first = true;
}

void JsonWriter::string(QStringView text) {
    static const char hex[] = "0123456789abcdef";
    m_out.append('"');
    const QByteArray utf8 = text.toUtf8();
    const char* begin = utf8.constData();
    const char* run = begin;
    const char* end = begin + utf8.size();
    // Bytes that need no escape are copied in runs, from `run` up to the next byte that does.
    // Going byte by byte is sound because every byte of a multi-byte UTF-8 character is 0x80 or
    // more and so never matches a quote, backslash or control character.
    for (const char* p = begin; p != end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"':
            m_out.append("\\\"");
            break;
        case '\\':
            m_out.append("\\\\");
            break;
        case '\b':
            m_out.append("\\b");
            break;
        case '\f':
            m_out.append("\\f");
            break;
        case '\n':
            m_out.append("\\n");
            break;
        case '\r':
            m_out.append("\\r");
            break;
        case '\t':
            m_out.append("\\t");
            break;
        default:
            m_out.append("\\u00").append(hex[c >> 4]).append(hex[c & 0xf]);
        }
    }
    // The rest after the last escape; the whole text if there was none, and nothing if the text is
    // empty or ends in an escape.
    m_out.append(run, end - run);
    m_out.append('"');
}

void JsonWriter::value(const QString& text) {
    separate();
    string(text);
}

void JsonWriter::value(qint64 number) {
    separate();
    m_out.append(QByteArray::number(number));
}

void JsonWriter::value(double number) {
    if (!std::isfinite(number))
        throw EncodingError(u"A number that is not finite cannot be written as JSON."_s);
    separate();
    // Whole numbers as integers, others in their shortest exact form, as Qt writes them.
    constexpr double exact = 9007199254740992.0; // 2^53
    // Below this bound the cast to qint64 is exact and cannot overflow: 3.0 is written as 3, while
    // 0.5 takes the other branch.
    if (number == std::trunc(number) && std::fabs(number) < exact)
        m_out.append(QByteArray::number(static_cast<qint64>(number)));
    else
        m_out.append(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
}

void JsonWriter::value(bool truth) {
    separate();
    m_out.append(truth ? "true" : "false");
}

void JsonWriter::date(const QDateTime& instant) {
    if (!instant.isValid())
        throw EncodingError(u"An invalid date cannot be written as JSON."_s);
    value(referenceSeconds(instant));
}

void JsonWriter::value(const QJsonValue& json) {
    switch (json.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        separate();
        m_out.append("null");
        return;
    case QJsonValue::Bool:
        value(json.toBool());
        return;
    case QJsonValue::Double: {
        const QVariant number = json.toVariant(); // an integer past 2^53 stays exact
        // Asking for the double first would round large integers, so the stored type decides which
        // overload writes the number.
        if (number.typeId() == QMetaType::LongLong)
            value(number.toLongLong());
        else
            value(json.toDouble());
        return;
    }
    case QJsonValue::String:
        value(json.toString());
        return;
    case QJsonValue::Array:
        beginArray();
        for (const QJsonValue& element : json.toArray())
            value(element);
        endArray();
        return;
    case QJsonValue::Object: {
        beginObject();
        const QJsonObject object = json.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            key(it.key());
            value(it.value());
        }
        endObject();
        return;
    }
    }
}

} // namespace orvane::agentfile
