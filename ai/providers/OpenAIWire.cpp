/*
 * Converts between chat JSON and typed values, and turns the lines of a streamed answer into
 * events. Each decoder parses its input into a document and walks it with small readers that pass
 * a CodingPath along, so an error can tell where in the JSON it arose. For streams,
 * parseEventLine() yields one chunk per data line, and the tool-call fragments in those chunks go
 * to ToolCallAccumulator, which joins them into whole calls. Fragments have to be ingested in the
 * order they arrive, because argument text is appended.
 */
#include "ai/providers/OpenAIWire.h"

#include "api/core/OrvaneCoding.h"

namespace orvane::OpenAIWire {

namespace {

// Strict readers over the parsed document: a missing required key, a null where a value
// is needed or a value of the wrong kind fails the whole document.
std::optional<JsonRef> present(JsonRef object, const char* key) {
    // Optional keys are read through here, so "content": null is treated like an absent key.
    const auto found = object.member(QLatin1StringView(key));
    if (!found || found->isNull())
        return std::nullopt;
    return found;
}

// The type name serves only the error text. A missing key is reported against the enclosing
// object, a null against the key itself, since only then is there a value to point at.
JsonRef required(JsonRef object, const char* key, const CodingPath& path, const char* type) {
    const auto found = object.member(QLatin1StringView(key));
    if (!found)
        throw DecodingError::keyNotFound(path, QString::fromLatin1(key));
    if (found->isNull())
        throw DecodingError::valueNotFound(path.key(key), QString::fromLatin1(type));
    return *found;
}

QString requiredString(JsonRef object, const char* key, const CodingPath& path) {
    return decodeValue<QString>(required(object, key, path, "String"), path.key(key));
}

std::optional<QString> optionalString(JsonRef object, const char* key, const CodingPath& path) {
    if (const auto found = present(object, key))
        return decodeValue<QString>(*found, path.key(key));
    return std::nullopt;
}

// One bad element fails the whole list; the index in the path tells which, so a fault in the third
// entry is reported at index 2.
template <class T, class F>
QList<T> array(JsonRef value, const CodingPath& path, F&& read) {
    if (!value.isArray())
        coding::throwMismatch(path, "Array", value);
    QList<T> out;
    out.reserve(value.size());
    qsizetype i = 0;
    for (JsonRef element : value) {
        out.append(read(element, path.index(i)));
        ++i;
    }
    return out;
}

ToolCall readToolCall(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, "ToolCall");
    ToolCall call;
    call.id = requiredString(object, "id", path);
    call.type = requiredString(object, "type", path);
    const CodingPath functionPath = path.key("function");
    const JsonRef function =
        requireObject(required(object, "function", path, "FunctionCall"), functionPath, "FunctionCall");
    call.function.name = requiredString(function, "name", functionPath);
    // The arguments are a string that itself holds JSON. It is not parsed here, so malformed
    // arguments do not fail the message.
    call.function.arguments = requiredString(function, "arguments", functionPath);
    return call;
}

Message readMessage(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, "Message");
    Message message;
    message.role = requiredString(object, "role", path);
    // May be absent or null, as in a message that carries only tool calls; role is the one
    // required key.
    message.content = optionalString(object, "content", path);
    if (const auto calls = present(object, "tool_calls"))
        message.tool_calls = array<ToolCall>(*calls, path.key("tool_calls"), readToolCall);
    message.tool_call_id = optionalString(object, "tool_call_id", path);
    message.reasoning_content = optionalString(object, "reasoning_content", path);
    return message;
}

// Accepts both "error": "text" and "error": {"message": "text"}. An object without a string
// message still counts as an error, with a fixed text, while a number or an array is a type
// mismatch.
ServerError readServerError(JsonRef value, const CodingPath& path) {
    static const QString unknown = QStringLiteral("Unknown server error");
    if (value.isString())
        return {value.toString()};
    if (!value.isObject())
        coding::throwMismatch(path, "ServerError", value);
    const auto message = value.member(QLatin1StringView("message"));
    if (message && message->isString())
        return {message->toString()};
    return {unknown};
}

// Every field is optional because a call is spread over several fragments: the first usually
// brings id and name, and later ones may hold nothing but an index and a piece of the arguments.
ToolCallDelta readToolCallDelta(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, "ToolCallDelta");
    ToolCallDelta delta;
    if (const auto index = present(object, "index"))
        delta.index = decodeValue<qint64>(*index, path.key("index"));
    delta.id = optionalString(object, "id", path);
    if (const auto function = present(object, "function")) {
        const CodingPath functionPath = path.key("function");
        const JsonRef f = requireObject(*function, functionPath, "Function");
        delta.function = ToolCallDelta::Function{optionalString(f, "name", functionPath),
                                                 optionalString(f, "arguments", functionPath)};
    }
    return delta;
}

ChunkChoice readChunkChoice(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, "Choice");
    ChunkChoice choice;
    // A closing choice may bring a finish reason and no delta, so neither is required.
    if (const auto deltaValue = present(object, "delta")) {
        const CodingPath deltaPath = path.key("delta");
        const JsonRef d = requireObject(*deltaValue, deltaPath, "Delta");
        Delta delta;
        delta.content = optionalString(d, "content", deltaPath);
        delta.reasoning_content = optionalString(d, "reasoning_content", deltaPath);
        if (const auto calls = present(d, "tool_calls"))
            delta.tool_calls = array<ToolCallDelta>(*calls, deltaPath.key("tool_calls"), readToolCallDelta);
        choice.delta = std::move(delta);
    }
    choice.finish_reason = optionalString(object, "finish_reason", path);
    return choice;
}

// Unlike std::isspace, this does not depend on the locale and is defined for negative char values,
// so the bytes of multi-byte UTF-8 characters never match.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result points into the caller's bytes and lives no longer than they do. Text made up of
// spaces alone gives an empty view.
QByteArrayView trimmedBy(QByteArrayView text, bool (*space)(char)) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && space(text[start]))
        ++start;
    while (end > start && space(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

} // namespace

// Parsing and writing back removes layout differences, so {"a": 1} and {"a":1} give the same text.
// Arguments that do not parse are returned unchanged.
QString ToolCall::canonicalArguments() const {
    try {
        const QByteArray bytes = OrvaneCoding::serialize(OrvaneCoding::parse(function.arguments.toUtf8()));
        return QString::fromUtf8(bytes);
    } catch (const std::exception&) {
        return function.arguments;
    }
}

// Drops embedding models, recognised only by "embed" in the id in any letter case. The server's
// order is kept, which matters because the provider falls back to the first id.
QStringList ModelsResponse::chatModelIds() const {
    QStringList out;
    for (const auto& id : ids) {
        if (!id.toLower().contains(QStringLiteral("embed")))
            out.append(id);
    }
    return out;
}

QByteArray encode(const ChatRequest& request) {
    return OrvaneCoding::encode(request);
}

QList<ToolDefinition> toolDefinitions(const QList<AssistantToolDescriptor>& tools) {
    // The definitions are shared with OllamaWire, so a change there alters what both protocols
    // send.
    return OllamaWire::toolDefinitions(tools);
}

ChatResponse decodeChatResponse(const QByteArray& body) {
    // The JsonRef values refer into this document, so it has to stay alive until the last reader
    // has returned.
    const auto dom = JsonDom::parse(body);
    const CodingPath root;
    const JsonRef object = requireObject(JsonRef(dom.get(), 0), root, "ChatResponse");
    ChatResponse response;
    // The key is required, but an empty list is accepted; the caller has to check before taking
    // the first choice.
    response.choices = array<ResponseChoice>(
        required(object, "choices", root, "Array"), root.key("choices"),
        [](JsonRef value, const CodingPath& path) {
            const JsonRef choice = requireObject(value, path, "Choice");
            return ResponseChoice{
                readMessage(required(choice, "message", path, "Message"), path.key("message")),
                optionalString(choice, "finish_reason", path)};
        });
    return response;
}

ChatChunk decodeChatChunk(QByteArrayView payload) {
    const auto dom = JsonDom::parse(payload.toByteArray());
    const CodingPath root;
    const JsonRef object = requireObject(JsonRef(dom.get(), 0), root, "ChatChunk");
    ChatChunk chunk;
    chunk.choices =
        array<ChunkChoice>(required(object, "choices", root, "Array"), root.key("choices"), readChunkChoice);
    if (const auto error = present(object, "error"))
        chunk.error = readServerError(*error, root.key("error"));
    return chunk;
}

ErrorEnvelope decodeErrorEnvelope(const QByteArray& body) {
    const auto dom = JsonDom::parse(body);
    const CodingPath root;
    const JsonRef object = requireObject(JsonRef(dom.get(), 0), root, "ErrorEnvelope");
    // Without an "error" key this throws, which is how checkHTTPStatus() knows to fall back to the
    // raw body.
    return {readServerError(required(object, "error", root, "ServerError"), root.key("error"))};
}

ModelsResponse decodeModelsResponse(const QByteArray& body) {
    const auto dom = JsonDom::parse(body);
    const CodingPath root;
    const JsonRef object = requireObject(JsonRef(dom.get(), 0), root, "ModelsResponse");
    ModelsResponse response;
    // Only the ids are kept, but an entry without one fails the whole list.
    response.ids = array<QString>(required(object, "data", root, "Array"), root.key("data"),
                                  [](JsonRef value, const CodingPath& path) {
                                      return requiredString(requireObject(value, path, "Model"), "id", path);
                                  });
    return response;
}

// Handles one line on its own, so each data line has to hold a complete JSON document. Blank
// lines, comments and other fields such as "event:" give nullopt, which callers can skip.
std::optional<Event> parseEventLine(QByteArrayView line) {
    const QByteArrayView text = trimmedBy(line, isSpace);
    if (!text.startsWith("data:"))
        return std::nullopt;
    // Five is the length of "data:". The space after the colon is optional, so "data:{}" and
    // "data: {}" give the same payload.
    const QByteArrayView payload = trimmedBy(text.sliced(5), [](char c) { return c == ' ' || c == '\t'; });
    if (payload.isEmpty())
        return std::nullopt;
    // The marker is not a chunk, so it has to be recognised before the decoder sees it and throws.
    if (payload == "[DONE]")
        return Event{Event::Kind::done, {}};
    try {
        return Event{Event::Kind::chunk, decodeChatChunk(payload)};
    } catch (const std::exception&) {
        // Any decoding failure becomes one exception type that carries the offending line.
        throw ParseError(QString::fromUtf8(text));
    }
}

// Stores the id alone; ingest() adds name and arguments afterwards, and filling them here as well
// would double the arguments. The index is pointed at the new slot, so later fragments with that
// index land in the newest call.
qsizetype ToolCallAccumulator::openSlot(const ToolCallDelta& fragment) {
    m_calls.push_back(Slot{fragment.id, {}, {}});
    const qsizetype position = static_cast<qsizetype>(m_calls.size()) - 1;
    if (fragment.index)
        m_slotForIndex[*fragment.index] = position;
    return position;
}

// Finds the call a fragment belongs to, by index first, then by id, then by position. Some servers
// reuse an index for a new call: after index 0 with id "a", index 0 with id "b" opens a second
// slot, and a following index 0 without an id continues "b".
qsizetype ToolCallAccumulator::resolveSlot(const ToolCallDelta& fragment) {
    const auto withId = [&](const QString& id) -> std::optional<qsizetype> {
        for (size_t i = 0; i < m_calls.size(); ++i) {
            if (m_calls[i].id == id)
                return static_cast<qsizetype>(i);
        }
        return std::nullopt;
    };
    if (fragment.index) {
        const auto mapped = m_slotForIndex.find(*fragment.index);
        if (mapped != m_slotForIndex.end()) {
            const qsizetype slot = mapped->second;
            if (!fragment.id || !m_calls[slot].id || *m_calls[slot].id == *fragment.id)
                return slot;
            return openSlot(fragment);
        }
        if (!fragment.id)
            return openSlot(fragment);
        if (const auto found = withId(*fragment.id))
            return *found;
        return openSlot(fragment);
    }
    if (fragment.id) {
        if (const auto found = withId(*fragment.id))
            return *found;
        return openSlot(fragment);
    }
    // With neither index nor id, a fragment without a name can only continue the latest call,
    // while a name marks the start of a new one.
    if (!fragment.function || !fragment.function->name) {
        if (m_calls.empty())
            return openSlot(fragment);
        return static_cast<qsizetype>(m_calls.size()) - 1;
    }
    return openSlot(fragment);
}

void ToolCallAccumulator::ingest(const QList<ToolCallDelta>& fragments) {
    for (const auto& fragment : fragments) {
        // Opening a slot can move the existing ones in memory, so the reference is taken after
        // resolving and used for this fragment only.
        Slot& slot = m_calls[resolveSlot(fragment)];
        // The first id and the first non-empty name win, so a server that repeats them in each
        // fragment does no harm. Arguments are always appended: {"a and ":1} join to {"a":1}.
        if (fragment.id && !slot.id)
            slot.id = fragment.id;
        if (fragment.function) {
            if (fragment.function->name && !fragment.function->name->isEmpty() && slot.name.isEmpty())
                slot.name = *fragment.function->name;
            if (fragment.function->arguments)
                slot.arguments += *fragment.function->arguments;
        }
    }
}

// Leaves the slots untouched and also returns calls that never received a name, so filtering those
// is up to the caller.
QList<ToolCall> ToolCallAccumulator::toolCalls() const {
    QList<ToolCall> out;
    out.reserve(static_cast<qsizetype>(m_calls.size()));
    for (size_t i = 0; i < m_calls.size(); ++i) {
        const Slot& slot = m_calls[i];
        const QString arguments = slot.arguments.trimmed();
        // A call without an id gets one from its position, so the second slot becomes "call_1".
        // Blank arguments become "{}", which still parses as an object for a tool without
        // parameters.
        out.append(ToolCall::make(slot.id.value_or(QStringLiteral("call_") + QString::number(i)), slot.name,
                                  arguments.isEmpty() ? QStringLiteral("{}") : arguments));
    }
    return out;
}

} // namespace orvane::OpenAIWire
