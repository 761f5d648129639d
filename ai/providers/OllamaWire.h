/*
 * Defines the JSON shapes exchanged with an Ollama server and how each is read or written. A
 * ChatRequest holds the options, the message history and the tool definitions; the reply comes
 * back as ChatChunk values, whose message can carry tool calls. The structs are plain data in the
 * OllamaWire namespace, and the second half of the header, in the enclosing namespace, ties their
 * members to JSON keys. Two codecs are written by hand, for lists of tool calls and for the model
 * list, where one bad element must fail the whole read.
 */
#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "api/core/Coding.h"

#include <exception>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

namespace orvane::OllamaWire {

struct Options {
    // A plain number, so it always has a value and stays 0 until the caller sets it; the two
    // members below can be left unset.
    qint64 num_ctx = 0;
    std::optional<double> temperature;
    std::optional<qint64> num_predict;
    friend bool operator==(const Options&, const Options&) = default;
};

struct FunctionCall {
    QString name;
    JSONValue arguments; // the arguments themselves, not text holding them
    friend bool operator==(const FunctionCall&, const FunctionCall&) = default;
};

struct ToolCall {
    FunctionCall function;
    friend bool operator==(const ToolCall&, const ToolCall&) = default;
};

// One entry of the chat history, in either direction. The factories below fill the members by
// position, so their order matters: role and content are both QString, and swapping them would
// still compile but send the text as the role.
struct Message {
    QString role;
    QString content;
    // An unset list and an empty list are different values here and compare unequal, although
    // ChatChunk::toolCalls() returns an empty list for both.
    std::optional<QList<ToolCall>> tool_calls;
    std::optional<QString> tool_name;
    std::optional<QString> thinking;

    static Message system(QString content) {
        return {QStringLiteral("system"), std::move(content), {}, {}, {}};
    }
    static Message user(QString content) { return {QStringLiteral("user"), std::move(content), {}, {}, {}}; }
    static Message assistant(QString content, std::optional<QList<ToolCall>> toolCalls = std::nullopt) {
        return {QStringLiteral("assistant"), std::move(content), std::move(toolCalls), {}, {}};
    }
    // The result of a tool call. It is matched to its call by the tool's name, since the message
    // has no member for a call identifier.
    static Message tool(QString name, QString content) {
        return {QStringLiteral("tool"), std::move(content), {}, std::move(name), {}};
    }
    friend bool operator==(const Message&, const Message&) = default;
};

struct FunctionDefinition {
    QString name;
    QString description;
    JSONValue parameters;
};

// Filled by position in toolDefinitions(), as are the name, description and parameters inside it,
// so reordering members changes what is sent.
struct ToolDefinition {
    QString type = QStringLiteral("function");
    FunctionDefinition function;
};

struct ChatRequest {
    QString model;
    // Off unless set: a caller that wants to read the answer through parseLine has to turn it on.
    bool stream = false;
    QString keep_alive;
    Options options;
    QList<Message> messages;
    std::optional<QList<ToolDefinition>> tools;
    std::optional<JSONValue> format;
    std::optional<bool> think;
};

// Serves both as one line of a streamed answer and as a whole one-shot answer. Every member but
// done is optional, so a reader has to test each before using it.
struct ChatChunk {
    std::optional<QString> model;
    std::optional<Message> message;
    bool done = false;
    std::optional<QString> done_reason;
    // Left unset when no count was given, which keeps an unknown count apart from a count of 0.
    std::optional<qint64> prompt_eval_count;
    std::optional<qint64> eval_count;
    // A reply that decodes without trouble can still report a failure here, so decoding alone does
    // not mean the request succeeded.
    std::optional<QString> error;

    // The calls the chunk's message carries, or none.
    QList<ToolCall> toolCalls() const;
    // The defaulted comparison needs one on every nested type, down through Message and ToolCall
    // to FunctionCall. Adding a member that cannot be compared would delete it.
    friend bool operator==(const ChatChunk&, const ChatChunk&) = default;
};

struct TagsModel {
    QString name;
    std::optional<QString> model;
};

struct TagsResponse {
    QList<TagsModel> models;
};

struct VersionResponse {
    QString version;
};

struct ErrorResponse {
    QString error;
};

// A line of a streamed answer that is not a chat chunk.
class ParseError : public std::exception {
public:
    explicit ParseError(QString line)
        : m_line(std::move(line)) {}
    const QString& line() const { return m_line; }
    const char* what() const noexcept override { return "Ollama sent a line that could not be read"; }
    // Written out because std::exception has no operator==, so a defaulted one would be deleted.
    // Two errors are equal when their lines are.
    friend bool operator==(const ParseError& a, const ParseError& b) { return a.m_line == b.m_line; }

private:
    QString m_line;
};

// Compact UTF-8 JSON, slashes unescaped. Throws EncodingError for a value JSON cannot hold.
QByteArray encode(const ChatRequest& request);
// One line of a streamed answer: none for a blank line; throws ParseError.
std::optional<ChatChunk> parseLine(QByteArrayView line);
// A whole one-shot answer; throws DecodingError.
ChatChunk decodeChunk(const QByteArray& body);
// Compact JSON with sorted keys; "{}" when it cannot be written.
QString argumentsText(const JSONValue& value);
// A schema text as a JSON value; {"type":"object"} when it does not parse.
JSONValue schema(const QString& text);
// Gives one definition per tool, in the same order. A tool whose schema text does not parse is
// kept and described with the plain object schema.
QList<ToolDefinition> toolDefinitions(const QList<AssistantToolDescriptor>& tools);

} // namespace orvane::OllamaWire

namespace orvane {

// The strings are the JSON keys. They are given apart from the member pointers, so renaming a
// member leaves the JSON alone, while editing a string changes what is exchanged with the server.
ORVANE_CODING(OllamaWire::Options, field("num_ctx", &OllamaWire::Options::num_ctx),
              field("temperature", &OllamaWire::Options::temperature),
              field("num_predict", &OllamaWire::Options::num_predict))
ORVANE_CODING(OllamaWire::FunctionCall, field("name", &OllamaWire::FunctionCall::name),
              field("arguments", &OllamaWire::FunctionCall::arguments))
ORVANE_CODING(OllamaWire::ToolCall, field("function", &OllamaWire::ToolCall::function))
// A message's tool calls are read whole: one unreadable call fails the line rather than
// vanishing from the answer.
template <>
struct JsonCodec<QList<OllamaWire::ToolCall>> {
    static QList<OllamaWire::ToolCall> decode(JsonRef value, const CodingPath& path) {
        return coding::decodeWholeList<OllamaWire::ToolCall>(value, path);
    }
    // A full specialisation inherits nothing from the general template, so writing has to be
    // supplied along with the stricter reading. An empty list is written as [].
    static QJsonValue encode(const QList<OllamaWire::ToolCall>& calls) {
        QJsonArray array;
        for (const auto& call : calls)
            array.append(encodeValue(call));
        return array;
    }
};

ORVANE_CODING(OllamaWire::Message, field("role", &OllamaWire::Message::role),
              field("content", &OllamaWire::Message::content),
              field("tool_calls", &OllamaWire::Message::tool_calls),
              field("tool_name", &OllamaWire::Message::tool_name),
              field("thinking", &OllamaWire::Message::thinking))
ORVANE_CODING(OllamaWire::FunctionDefinition, field("name", &OllamaWire::FunctionDefinition::name),
              field("description", &OllamaWire::FunctionDefinition::description),
              field("parameters", &OllamaWire::FunctionDefinition::parameters))
ORVANE_CODING(OllamaWire::ToolDefinition, field("type", &OllamaWire::ToolDefinition::type),
              field("function", &OllamaWire::ToolDefinition::function))
ORVANE_CODING(OllamaWire::ChatRequest, field("model", &OllamaWire::ChatRequest::model),
              field("stream", &OllamaWire::ChatRequest::stream),
              field("keep_alive", &OllamaWire::ChatRequest::keep_alive),
              field("options", &OllamaWire::ChatRequest::options),
              field("messages", &OllamaWire::ChatRequest::messages),
              field("tools", &OllamaWire::ChatRequest::tools),
              field("format", &OllamaWire::ChatRequest::format),
              field("think", &OllamaWire::ChatRequest::think))
ORVANE_CODING(OllamaWire::ChatChunk, field("model", &OllamaWire::ChatChunk::model),
              field("message", &OllamaWire::ChatChunk::message), field("done", &OllamaWire::ChatChunk::done),
              field("done_reason", &OllamaWire::ChatChunk::done_reason),
              field("prompt_eval_count", &OllamaWire::ChatChunk::prompt_eval_count),
              field("eval_count", &OllamaWire::ChatChunk::eval_count),
              field("error", &OllamaWire::ChatChunk::error))
ORVANE_CODING(OllamaWire::VersionResponse, field("version", &OllamaWire::VersionResponse::version))
ORVANE_CODING(OllamaWire::ErrorResponse, field("error", &OllamaWire::ErrorResponse::error))
ORVANE_CODING(OllamaWire::TagsModel, field("name", &OllamaWire::TagsModel::name),
              field("model", &OllamaWire::TagsModel::model))

// The model list is read whole, each model needing its name.
template <>
struct JsonCodec<OllamaWire::TagsResponse> {
    static constexpr const char* name = "TagsResponse";
    // Reading is the only direction given here, so this codec cannot write a TagsResponse.
    static OllamaWire::TagsResponse decode(JsonRef value, const CodingPath& path) {
        const JsonRef object = requireObject(value, path, name);
        const auto models = object.member(QLatin1StringView("models"));
        // An object without the key is an error, not an empty list: {} throws, so a caller cannot
        // mistake an unrelated reply for a server with no models installed.
        if (!models)
            throw DecodingError::keyNotFound(path, QStringLiteral("models"));
        // The extended path lets an error inside the list say that it lies under "models".
        return {coding::decodeWholeList<OllamaWire::TagsModel>(*models, path.key("models"))};
    }
};

} // namespace orvane
