/*
 * Reads what the server answers to a tool call and to a request for its tool list. A refused call
 * becomes an MCPToolFailure through checkToolResult(). For an accepted one, the private helpers
 * pick out the structured value, the first text or a fenced JSON block as bytes or JSON, which the
 * header's templates then decode into the wanted type. Their failures are turned into
 * MCPClientError's decoding case, so callers of those templates need not handle the coder's own
 * errors.
 */
#include "agent/mcp/MCPProtocolResults.h"

#include "agent/core/AgentLog.h"
#include "agent/mcp/MCPCoding.h"

namespace orvane {

using namespace mcpcoding;

namespace {
const QString openingFence = QStringLiteral("```json");
// Also matches the start of the opening fence, so a search for it has to begin behind that one.
const QString closingFence = QStringLiteral("```");
} // namespace

bool MCPInitializeResult::supportsEvents() const {
    return capabilities && capabilities->value(QStringLiteral("events")).has_value();
}

// Stops at the first block of type "text", even when it carries no text. Later blocks are not
// tried.
std::optional<QString> firstTextContent(const MCPCallToolResult& result) {
    for (const MCPContent& block : result.content) {
        if (block.type == QLatin1StringView("text"))
            return block.text;
    }
    return std::nullopt;
}

std::optional<MCPToolFailure> checkToolResult(const QString& tool, const MCPCallToolResult& result) {
    // A missing "isError" also compares unequal to true, so it counts as success just like false.
    if (result.isError != true)
        return std::nullopt;
    // Takes text from blocks of any type, unlike firstTextContent().
    QStringList texts;
    for (const MCPContent& block : result.content) {
        if (block.text)
            texts.append(*block.text);
    }
    MCPToolFailure failure;
    failure.tool = tool;
    if (texts.isEmpty()) {
        failure.message = QStringLiteral("The tool refused the call.");
        return failure;
    }
    failure.message = texts.first();
    if (failure.message.startsWith(QLatin1StringView("Error: ")))
        failure.message.remove(0, 7);
    // The later texts may carry a machine-readable reason. From "Error: No seat", "Try later" and
    // {"code":"no_seat","seats":0} come the message "No seat", the code "no_seat" and the whole
    // object as details.
    for (qsizetype i = 1; i < texts.size(); ++i) {
        JSONValue value;
        try {
            value = OrvaneCoding::decode<JSONValue>(texts[i].toUtf8());
        } catch (const DecodingError&) {
            continue; // prose, not a code
        }
        const auto code = value.value(QStringLiteral("code"));
        // JSON without a string code is passed over, and the search goes on with the next text.
        if (!code || !code->stringValue())
            continue;
        failure.code = code->stringValue();
        failure.details = value;
        break;
    }
    return failure;
}

// A member that is present but null is returned as null and left to the decoder; only a missing
// member fails here.
JSONValue MCPCallToolResult::structuredValue(const std::optional<QString>& key) const {
    if (!structuredContent)
        throw MCPClientError::decoding(QStringLiteral("The tool returned no structuredContent"));
    if (!key)
        return *structuredContent;
    const auto member = structuredContent->value(*key);
    if (!member)
        throw MCPClientError::decoding(QStringLiteral("structuredContent has no ") + *key);
    return *member;
}

// An empty text passes and is left for the decoder to judge.
QByteArray MCPCallToolResult::textPayload() const {
    const auto text = firstTextContent(*this);
    if (!text)
        throw MCPClientError::decoding(QStringLiteral("The tool returned no text"));
    return text->toUtf8();
}

// Looks at the first opening fence of each block and moves to the next block when it is never
// closed. The first closed one is final, even if its body later fails to decode.
QByteArray MCPCallToolResult::jsonBlockPayload() const {
    for (const MCPContent& block : content) {
        if (!block.text)
            continue;
        const QString& text = *block.text;
        const qsizetype open = text.indexOf(openingFence);
        if (open < 0)
            continue;
        const qsizetype bodyStart = open + openingFence.size();
        const qsizetype close = text.indexOf(closingFence, bodyStart);
        if (close < 0)
            continue;
        // For a text of "```json", a line break, {"a":1}, a line break and "```", the body runs
        // from 7 to 16. Trimming removes the line breaks around the object.
        return QStringView(text).mid(bodyStart, close - bodyStart).trimmed().toUtf8();
    }
    throw MCPClientError::decoding(QStringLiteral("The tool returned no ```json block"));
}

// The typed decoder reads bytes, so a value that is already parsed has to be written out again
// first.
QByteArray MCPCallToolResult::reencode(const JSONValue& value) {
    try {
        return OrvaneCoding::serialize(value.toQJsonValue());
    } catch (const EncodingError&) {
        throw MCPClientError::decoding(QStringLiteral("Could not re-encode structuredContent"));
    }
}

MCPClientError MCPCallToolResult::decodingFailure(const DecodingError& error) {
    // The cut comes after the conversion, so it cannot split a UTF-8 sequence.
    return MCPClientError::decoding(QString::fromUtf8(error.what()).left(300));
}

MCPCallToolResult JsonCodec<MCPCallToolResult>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    MCPCallToolResult result;
    // Strict: a missing list or one unreadable block fails the whole result.
    result.content = requiredWholeList<MCPContent>(object, QLatin1StringView("content"), path);
    result.structuredContent =
        optionalMember<JSONValue>(object, QLatin1StringView("structuredContent"), path);
    result.isError = optionalMember<bool>(object, QLatin1StringView("isError"), path);
    return result;
}

QJsonValue JsonCodec<MCPCallToolResult>::encode(const MCPCallToolResult& value) {
    QJsonObject object;
    object.insert(QLatin1StringView("content"), encodeValue(value.content));
    insertOptional(object, QLatin1StringView("structuredContent"), value.structuredContent);
    insertOptional(object, QLatin1StringView("isError"), value.isError);
    return object;
}

MCPToolsList JsonCodec<MCPToolsList>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    MCPToolsList list;
    // Unlike the events of a poll answer, this member is required, and an answer without it fails.
    const JsonRef tools = requireMember(object, QLatin1StringView("tools"), path, "Array");
    // One unusable tool (a nameless one, say) must not hide the others.
    list.tools = decodeEach<MCPToolInfo>(tools, path.key("tools"), [](JsonRef, const DecodingError& error) {
        qCWarning(AgentLog::mcp, "Skipped an unreadable tool: %s", error.what());
    });
    // None marks the last page.
    list.nextCursor = optionalMember<QString>(object, QLatin1StringView("nextCursor"), path);
    return list;
}

QJsonValue JsonCodec<MCPToolsList>::encode(const MCPToolsList& value) {
    QJsonObject object;
    object.insert(QLatin1StringView("tools"), encodeValue(value.tools));
    insertOptional(object, QLatin1StringView("nextCursor"), value.nextCursor);
    return object;
}

} // namespace orvane
