/*
 * Turns chat requests into JSON bytes and server replies back into structs, using the field lists
 * declared in the header. A streamed reply passes through parseLine one line at a time, a one-shot
 * reply through decodeChunk whole. Tool arguments and schemas have their own conversions, which
 * give a fixed fallback value when a std::exception is thrown.
 */
#include "ai/providers/OllamaWire.h"

#include "api/core/OrvaneCoding.h"

namespace orvane::OllamaWire {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the caller's bytes. The second loop stops at start, so a blank line
// gives an empty view: for " \r" start reaches 2 and the length is 0.
QByteArrayView trimmed(QByteArrayView line) {
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isSpace(line[start]))
        ++start;
    while (end > start && isSpace(line[end - 1]))
        --end;
    return line.sliced(start, end - start);
}

} // namespace

QList<ToolCall> ChatChunk::toolCalls() const {
    if (message && message->tool_calls)
        return *message->tool_calls;
    return {};
}

QByteArray encode(const ChatRequest& request) {
    return OrvaneCoding::encode(request);
}

std::optional<ChatChunk> parseLine(QByteArrayView line) {
    const QByteArrayView text = trimmed(line);
    if (text.isEmpty())
        return std::nullopt;
    try {
        return OrvaneCoding::decode<ChatChunk>(text.toByteArray());
    } catch (const std::exception&) {
        throw ParseError(QString::fromUtf8(text));
    }
}

ChatChunk decodeChunk(const QByteArray& body) {
    return OrvaneCoding::decode<ChatChunk>(body);
}

QString argumentsText(const JSONValue& value) {
    try {
        const QByteArray bytes = OrvaneCoding::serialize(value.toQJsonValue());
        // Checked first because fromUtf8 would put replacement characters in place of bad bytes
        // and not fail.
        if (!QUtf8StringView(bytes).isValidUtf8())
            return QStringLiteral("{}");
        return QString::fromUtf8(bytes);
    } catch (const std::exception&) {
        return QStringLiteral("{}");
    }
}

JSONValue schema(const QString& text) {
    try {
        return JSONValue::fromQJsonValue(OrvaneCoding::parse(text.toUtf8()));
    } catch (const std::exception&) {
        return JSONValue::makeObject({{QStringLiteral("type"), JSONValue("object")}});
    }
}

QList<ToolDefinition> toolDefinitions(const QList<AssistantToolDescriptor>& tools) {
    QList<ToolDefinition> out;
    out.reserve(tools.size());
    for (const auto& tool : tools)
        out.append(ToolDefinition{QStringLiteral("function"),
                                  {tool.name, tool.description, schema(tool.jsonSchema)}});
    return out;
}

} // namespace orvane::OllamaWire
