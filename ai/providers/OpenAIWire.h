/*
 * Holds the data types of an OpenAI-style chat API and declares the functions that turn them into
 * JSON and back. A ChatRequest goes out through encode. The answer comes back whole through
 * decodeChatResponse or line by line through parseEventLine, whose chunks can carry tool-call
 * fragments for a ToolCallAccumulator to join. Tool and function definitions are shared with
 * OllamaWire. The coding tables at the end bind JSON keys to the members of the request types and
 * of Message, which requests and whole responses both use.
 */
#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/OllamaWire.h"
#include "api/core/Coding.h"

#include <exception>
#include <map>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

namespace orvane::OpenAIWire {

// Equality compares the arguments as text, so {"a":1,"b":2} and {"b":2,"a":1} count as different
// calls; ToolCall::canonicalArguments gives a form in which key order no longer matters.
struct FunctionCall {
    QString name;
    QString arguments; // JSON text
    friend bool operator==(const FunctionCall&, const FunctionCall&) = default;
};

struct ToolCall {
    QString id;
    QString type = QStringLiteral("function");
    FunctionCall function;

    // Fills the aggregate by position, so the members must keep the order id, type, function, and
    // name before arguments inside it.
    static ToolCall make(QString id, QString name, QString arguments) {
        return {std::move(id), QStringLiteral("function"), {std::move(name), std::move(arguments)}};
    }
    // The arguments written again with sorted keys; unchanged when they are not JSON.
    QString canonicalArguments() const;
    friend bool operator==(const ToolCall&, const ToolCall&) = default;
};

// One message of the conversation, for each role. The factories below fill it by position, with {}
// for an absent optional, so a member added in the middle shifts the values after it. Absent and
// empty are different states: a message without content does not equal one whose content is "".
struct Message {
    QString role;
    std::optional<QString> content;
    std::optional<QList<ToolCall>> tool_calls;
    std::optional<QString> tool_call_id;
    std::optional<QString> reasoning_content;

    static Message system(QString text) { return {QStringLiteral("system"), std::move(text), {}, {}, {}}; }
    static Message user(QString text) { return {QStringLiteral("user"), std::move(text), {}, {}, {}}; }
    // An empty call list is stored as no list at all, so an answer without calls has tool_calls
    // unset and compares equal however it was made.
    static Message assistant(std::optional<QString> text, const QList<ToolCall>& calls = {}) {
        return {QStringLiteral("assistant"),
                std::move(text),
                calls.isEmpty() ? std::nullopt : std::optional<QList<ToolCall>>(calls),
                {},
                {}};
    }
    // The result of one tool call; callId has to repeat the id of the ToolCall it answers, since
    // that is how the model matches the two.
    static Message tool(QString callId, QString text) {
        return {QStringLiteral("tool"), std::move(text), {}, std::move(callId), {}};
    }
    friend bool operator==(const Message&, const Message&) = default;
};

using ToolDefinition = OllamaWire::ToolDefinition;
using FunctionDefinition = OllamaWire::FunctionDefinition;

struct ResponseFormatSchema {
    QString name;
    JSONValue schema;
    bool strict = true;
};

// The default type and the json_schema member belong together: the type names the key under which
// the schema is found.
struct ResponseFormat {
    QString type = QStringLiteral("json_schema");
    ResponseFormatSchema json_schema;
};

struct ChatRequest {
    QString model;
    QList<Message> messages;
    bool stream = false;
    std::optional<QList<ToolDefinition>> tools;
    std::optional<double> temperature;
    std::optional<qint64> max_tokens;
    std::optional<ResponseFormat> response_format;
};

struct ResponseChoice {
    Message message;
    std::optional<QString> finish_reason;
};

struct ChatResponse {
    QList<ResponseChoice> choices;
};

struct ServerError {
    QString message;
    friend bool operator==(const ServerError&, const ServerError&) = default;
};

// A piece of a tool call from a streamed answer. Each member is optional because the pieces
// differ: the first usually brings the id and the name, later ones just an index and more argument
// text. A single piece such as {"ci need not be valid JSON, so arguments can be parsed only after
// joining.
struct ToolCallDelta {
    struct Function {
        std::optional<QString> name;
        std::optional<QString> arguments;
        friend bool operator==(const Function&, const Function&) = default;
    };
    std::optional<qint64> index;
    std::optional<QString> id;
    std::optional<Function> function;
    friend bool operator==(const ToolCallDelta&, const ToolCallDelta&) = default;
};

struct Delta {
    std::optional<QString> content;
    std::optional<QString> reasoning_content;
    std::optional<QList<ToolCallDelta>> tool_calls;
    friend bool operator==(const Delta&, const Delta&) = default;
};

// The two members are independent, so the last chunk can give a finish_reason without adding any
// text.
struct ChunkChoice {
    std::optional<Delta> delta;
    std::optional<QString> finish_reason;
    friend bool operator==(const ChunkChoice&, const ChunkChoice&) = default;
};

// A server can report a failure inside a stream that has already started, so a reader has to look
// at error as well as at choices, which may be empty.
struct ChatChunk {
    QList<ChunkChoice> choices;
    std::optional<ServerError> error;
    friend bool operator==(const ChatChunk&, const ChatChunk&) = default;
};

struct ErrorEnvelope {
    ServerError error;
};

struct ModelsResponse {
    QStringList ids;
    // The ids offered for chat: those without "embed" in any letter case, in order.
    QStringList chatModelIds() const;
};

// An event-stream line whose payload is not a chunk; `line` is the trimmed line.
class ParseError : public std::exception {
public:
    explicit ParseError(QString line)
        : m_line(std::move(line)) {}
    const QString& line() const { return m_line; }
    // Returns a fixed text, so it cannot fail or allocate; the offending input is available from
    // line().
    const char* what() const noexcept override { return "The server sent an event that could not be read"; }
    friend bool operator==(const ParseError& a, const ParseError& b) { return a.m_line == b.m_line; }

private:
    QString m_line;
};

// chunk has meaning only when kind is Kind::chunk; an Event built without values is a done event
// with an empty chunk.
struct Event {
    enum class Kind { chunk, done };
    Kind kind = Kind::done;
    ChatChunk chunk;
    friend bool operator==(const Event&, const Event&) = default;
};

// Compact JSON, slashes unescaped. Throws EncodingError.
QByteArray encode(const ChatRequest& request);
QList<ToolDefinition> toolDefinitions(const QList<AssistantToolDescriptor>& tools);

// Readers; each throws DecodingError when the document does not fit.
ChatResponse decodeChatResponse(const QByteArray& body);
ChatChunk decodeChatChunk(QByteArrayView payload);
ErrorEnvelope decodeErrorEnvelope(const QByteArray& body);
ModelsResponse decodeModelsResponse(const QByteArray& body);

// One line of an event stream: none for anything but a "data:" line with a payload;
// throws ParseError when the payload is not a chunk.
std::optional<Event> parseEventLine(QByteArrayView line);

// Folds streamed tool-call fragments into whole calls.
class ToolCallAccumulator {
public:
    // Fragments have to be passed in the order they arrived, because argument text can only be
    // joined in that order.
    void ingest(const QList<ToolCallDelta>& fragments);
    bool isEmpty() const { return m_calls.empty(); }
    QList<ToolCall> toolCalls() const;

private:
    // A call being built. The id stays unset until one is known, which keeps a missing id apart
    // from an empty one.
    struct Slot {
        std::optional<QString> id;
        QString name;
        QString arguments;
    };
    qsizetype resolveSlot(const ToolCallDelta& fragment);
    qsizetype openSlot(const ToolCallDelta& fragment);
    std::vector<Slot> m_calls;
    // Maps a stream index to a position in m_calls. Positions stay valid when the vector grows,
    // while pointers or references to its elements would not.
    std::map<qint64, qsizetype> m_slotForIndex;
};

} // namespace orvane::OpenAIWire

namespace orvane {

// The keys are written out as strings, so renaming a member leaves the JSON unchanged, while
// changing a string changes what the server receives. A new member of a request type needs an
// entry here too.
ORVANE_CODING(OpenAIWire::FunctionCall, field("name", &OpenAIWire::FunctionCall::name),
              field("arguments", &OpenAIWire::FunctionCall::arguments))
ORVANE_CODING(OpenAIWire::ToolCall, field("id", &OpenAIWire::ToolCall::id),
              field("type", &OpenAIWire::ToolCall::type), field("function", &OpenAIWire::ToolCall::function))
ORVANE_CODING(OpenAIWire::Message, field("role", &OpenAIWire::Message::role),
              field("content", &OpenAIWire::Message::content),
              field("tool_calls", &OpenAIWire::Message::tool_calls),
              field("tool_call_id", &OpenAIWire::Message::tool_call_id),
              field("reasoning_content", &OpenAIWire::Message::reasoning_content))
ORVANE_CODING(OpenAIWire::ResponseFormatSchema, field("name", &OpenAIWire::ResponseFormatSchema::name),
              field("schema", &OpenAIWire::ResponseFormatSchema::schema),
              field("strict", &OpenAIWire::ResponseFormatSchema::strict))
ORVANE_CODING(OpenAIWire::ResponseFormat, field("type", &OpenAIWire::ResponseFormat::type),
              field("json_schema", &OpenAIWire::ResponseFormat::json_schema))
ORVANE_CODING(OpenAIWire::ChatRequest, field("model", &OpenAIWire::ChatRequest::model),
              field("messages", &OpenAIWire::ChatRequest::messages),
              field("stream", &OpenAIWire::ChatRequest::stream),
              field("tools", &OpenAIWire::ChatRequest::tools),
              field("temperature", &OpenAIWire::ChatRequest::temperature),
              field("max_tokens", &OpenAIWire::ChatRequest::max_tokens),
              field("response_format", &OpenAIWire::ChatRequest::response_format))

} // namespace orvane
