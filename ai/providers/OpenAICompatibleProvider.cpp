/*
 * Reaches a local server over HTTP to list its models, pick one, run single prompts and open
 * conversations. Single prompts go through complete(), which resolves the model, posts the
 * messages, checks the status and decodes the reply; respond() and generateJSON() build the
 * messages before it and filter the text after it. The chosen model name is kept in m_resolved,
 * which checkAvailability() and resolveModel() fill. The member coroutines hold a shared pointer
 * to the provider while they are suspended, so it has to be owned by a std::shared_ptr.
 */
#include "ai/providers/OpenAICompatibleProvider.h"

#include "ai/providers/ModelServerChat.h"
#include "ai/providers/OpenAICompatibleConversation.h"
#include "ai/providers/ThinkFilter.h"

namespace orvane {

namespace {
using Reason = ModelAvailability::UnavailableReason;

// Percent-encoded, so the host put into an error reason is plain ASCII whatever the configuration
// holds.
QString hostText(const LocalServerConfiguration& configuration) {
    return configuration.host.toString(QUrl::FullyEncoded);
}
} // namespace

OpenAICompatibleProvider::OpenAICompatibleProvider(LocalServerConfiguration configuration,
                                                   std::shared_ptr<OllamaTransport> transport)
    : m_configuration(std::move(configuration))
    , m_transport(std::move(transport)) {}

HTTPRequest OpenAICompatibleProvider::request(const LocalServerConfiguration& configuration,
                                              const QString& path, QByteArray method,
                                              std::optional<QByteArray> body) {
    return modelServerRequest(configuration.endpoint(path), std::move(method), configuration.requestTimeout,
                              "text/event-stream, application/json", configuration.apiKey, std::move(body));
}

// Rethrows the stored exception so that the catch clauses can sort it by type; error must
// therefore hold one, since rethrowing a null pointer is undefined. A stream parse failure gets
// its own text, and the rest goes to modelServerFailure() with the host named in the unreachable
// reason.
ProviderError OpenAICompatibleProvider::providerError(std::exception_ptr error,
                                                      const LocalServerConfiguration& configuration) {
    try {
        std::rethrow_exception(error);
    } catch (const OpenAIWire::ParseError&) {
        return ProviderError::generation(QStringLiteral("The server sent an event that could not be read"));
    } catch (...) {
        return modelServerFailure(
            std::current_exception(),
            ProviderError::unavailable(Reason::serverUnreachable(hostText(configuration))),
            QStringLiteral("The server's reply could not be read"));
    }
}

// Servers word their errors freely, so the text is matched by lower-case fragments. The context
// test comes before the status test: a 404 whose message mentions "context" counts as a full
// context window, not a missing model. A 400 with "Model 'x' not found" passes the first two tests
// and is caught by the third as missing. Anything else keeps the server's own message.
ProviderError OpenAICompatibleProvider::classifyServerError(int status, const QString& message,
                                                            const LocalServerConfiguration& configuration) {
    const QString lower = message.toLower();
    // With no configured name there is none to report, so the reason becomes a server without
    // models.
    const auto missing = [&] {
        if (!configuration.model.isEmpty())
            return ProviderError::unavailable(Reason::serverModelMissing(configuration.model));
        return ProviderError::unavailable(Reason::serverHasNoModels(hostText(configuration)));
    };
    if (lower.contains(QStringLiteral("context")) || lower.contains(QStringLiteral("n_ctx")) ||
        lower.contains(QStringLiteral("too many tokens")) || lower.contains(QStringLiteral("maximum tokens")))
        return ProviderError::contextWindowExceeded();
    if (status == 404)
        return missing();
    if (lower.contains(QStringLiteral("model")) &&
        (lower.contains(QStringLiteral("not found")) || lower.contains(QStringLiteral("not loaded")) ||
         lower.contains(QStringLiteral("no model"))))
        return missing();
    return ProviderError::generation(message);
}

void OpenAICompatibleProvider::checkHTTPStatus(int status, const QByteArray& body,
                                               const LocalServerConfiguration& configuration) {
    if (status >= 200 && status <= 299)
        return;
    QString message;
    // A JSON body without an "error" key raises a DecodingError; its first 300 bytes then serve as
    // the message, which keeps a long body out of the error text.
    try {
        message = OpenAIWire::decodeErrorEnvelope(body).error.message;
    } catch (const DecodingError&) {
        message = QString::fromUtf8(body.left(300));
    }
    // An empty message would say nothing, so the status takes its place, as in "HTTP 502".
    if (message.isEmpty())
        message = QStringLiteral("HTTP ") + QString::number(status);
    throw classifyServerError(status, message, configuration);
}

// Being static, it has no provider to keep alive; the configuration and transport are taken by
// value so that they live in the coroutine frame across the request.
QCoro::Task<QStringList> OpenAICompatibleProvider::listModels(LocalServerConfiguration configuration,
                                                              std::shared_ptr<OllamaTransport> transport) {
    ModelServerData answer;
    try {
        answer = co_await transport->data(request(configuration, QStringLiteral("models"), "GET"));
    } catch (...) {
        throw providerError(std::current_exception(), configuration);
    }
    // Stricter than checkHTTPStatus(): a 204 would pass there but fails here, and the body is not
    // searched for a message.
    if (answer.status != 200)
        throw ProviderError::generation(QStringLiteral("HTTP ") + QString::number(answer.status) +
                                        QStringLiteral(" from /v1/models"));
    // Decoding has its own try block, so the status error above leaves as it is, without a pass
    // through providerError().
    try {
        co_return OpenAIWire::decodeModelsResponse(answer.body).chatModelIds();
    } catch (...) {
        throw providerError(std::current_exception(), configuration);
    }
}

QCoro::Task<ModelAvailability> OpenAICompatibleProvider::checkAvailability() {
    // Keeps the provider alive until the coroutine ends, even if the caller drops its last pointer
    // during a co_await.
    auto self = shared_from_this();
    const LocalServerConfiguration configuration = m_configuration;
    QStringList models;
    try {
        models = co_await listModels(configuration, m_transport);
    } catch (const ProviderError& error) {
        if (error.kind() == ProviderError::Kind::unavailable)
            co_return ModelAvailability::unavailable(error.reason());
        // A generation error has no unavailability reason to pass on, so a models reply with
        // status 500 also shows as an unreachable server.
        co_return ModelAvailability::unavailable(Reason::serverUnreachable(hostText(configuration)));
    }
    if (!configuration.model.isEmpty()) {
        // An exact, case-sensitive match against the filtered list: a configured model with
        // "embed" in its name is reported missing even when the server has it.
        if (models.contains(configuration.model)) {
            m_resolved = configuration.model;
            co_return ModelAvailability::available();
        }
        co_return ModelAvailability::unavailable(Reason::serverModelMissing(configuration.model));
    }
    if (models.isEmpty())
        co_return ModelAvailability::unavailable(Reason::serverHasNoModels(hostText(configuration)));
    m_resolved = models.first();
    co_return ModelAvailability::available();
}

QCoro::Task<QString> OpenAICompatibleProvider::resolveModel() {
    auto self = shared_from_this();
    if (m_resolved) {
        QString resolved = *m_resolved;
        co_return resolved;
    }
    // The configured name is used without asking the server, so a wrong one comes to light later,
    // in the answer to a chat request.
    if (!m_configuration.model.isEmpty()) {
        QString model = m_configuration.model;
        co_return model;
    }
    // The only path here that costs a request; caching the result lets the next call return at
    // once.
    const QStringList models = co_await listModels(m_configuration, m_transport);
    if (models.isEmpty())
        throw ProviderError::unavailable(Reason::serverHasNoModels(hostText(m_configuration)));
    m_resolved = models.first();
    QString first = models.first();
    co_return first;
}

QCoro::Task<std::optional<QString>> OpenAICompatibleProvider::resolvedModelName() {
    auto self = shared_from_this();
    // A failed lookup gives nullopt, so callers cannot tell an unreachable server from one without
    // models.
    try {
        std::optional<QString> name = co_await resolveModel();
        co_return name;
    } catch (...) {
        co_return std::nullopt;
    }
}

// Has the server run the model once before the first real request. Each step that can fail ends
// quietly in its own catch, and the reply's status is not looked at, so the caller learns nothing
// about success.
QCoro::Task<void> OpenAICompatibleProvider::prewarm() {
    auto self = shared_from_this();
    QString model;
    try {
        model = co_await resolveModel();
    } catch (...) {
        co_return;
    }
    OpenAIWire::ChatRequest chat;
    chat.model = model;
    chat.messages = {OpenAIWire::Message::user(QStringLiteral("Hi"))};
    chat.stream = false;
    chat.max_tokens = 1;
    QByteArray body;
    try {
        body = OpenAIWire::encode(chat);
    } catch (...) {
        co_return;
    }
    try {
        co_await m_transport->data(
            request(m_configuration, QStringLiteral("chat/completions"), "POST", body));
    } catch (...) {
        // best effort
    }
}

QCoro::Task<QString>
OpenAICompatibleProvider::complete(QList<OpenAIWire::Message> messages, std::optional<double> temperature,
                                   std::optional<qint64> maximumTokens,
                                   std::optional<OpenAIWire::ResponseFormat> responseFormat,
                                   CancellationToken cancel) {
    auto self = shared_from_this();
    const LocalServerConfiguration configuration = m_configuration;
    // The model lookup sits inside the try as well, so its failures leave as a ProviderError like
    // those of the transport, the status check and the decoder.
    try {
        OpenAIWire::ChatRequest chat;
        chat.model = co_await resolveModel();
        chat.messages = std::move(messages);
        chat.stream = false;
        chat.temperature = temperature;
        chat.max_tokens = maximumTokens;
        chat.response_format = std::move(responseFormat);
        const QByteArray body = OpenAIWire::encode(chat);
        const ModelServerData answer = co_await m_transport->data(
            request(configuration, QStringLiteral("chat/completions"), "POST", body), cancel);
        // Must come before decoding: an error body has no "choices", and decoding it first would
        // hide the server's message behind a missing-key error.
        checkHTTPStatus(answer.status, answer.body, configuration);
        const OpenAIWire::ChatResponse response = OpenAIWire::decodeChatResponse(answer.body);
        // Only the first choice counts. Null or absent content is an error, while an empty string
        // is returned as a valid reply.
        if (response.choices.isEmpty() || !response.choices.first().message.content)
            throw ProviderError::generation(QStringLiteral("Empty reply from the server"));
        QString content = *response.choices.first().message.content;
        co_return content;
    } catch (...) {
        throw providerError(std::current_exception(), configuration);
    }
}

QCoro::Task<QString> OpenAICompatibleProvider::respond(QString instructions, QString prompt,
                                                       GenerationSettings settings,
                                                       CancellationToken cancel) {
    auto self = shared_from_this();
    QList<OpenAIWire::Message> messages{OpenAIWire::Message::system(std::move(instructions)),
                                        OpenAIWire::Message::user(std::move(prompt))};
    const QString reply = co_await complete(std::move(messages), settings.temperature,
                                            settings.maximumResponseTokens, std::nullopt, cancel);
    co_return ThinkFilter::strip(reply);
}

QCoro::Task<QString> OpenAICompatibleProvider::generateJSON(StructuredOutputSchema schema,
                                                            QString instructions, QString prompt,
                                                            GenerationSettings settings,
                                                            CancellationToken cancel) {
    auto self = shared_from_this();
    // The schema goes out twice, as text here and as the response format below, so a server that
    // ignores the format still gets the instruction.
    const QString system =
        instructions +
        QStringLiteral("\n\nReply with only one JSON object that matches this JSON Schema, and "
                       "nothing else:\n") +
        schema.jsonSchema;
    QList<OpenAIWire::Message> messages{OpenAIWire::Message::system(system),
                                        OpenAIWire::Message::user(std::move(prompt))};
    std::optional<OpenAIWire::ResponseFormat> format = OpenAIWire::ResponseFormat{
        QStringLiteral("json_schema"), {schema.name, OllamaWire::schema(schema.jsonSchema), true}};
    // An unset temperature becomes 0 here, whereas respond() passes it on unset.
    const QString reply = co_await complete(std::move(messages), settings.temperature.value_or(0.0),
                                            settings.maximumResponseTokens, std::move(format), cancel);
    // The prompt can only ask for bare JSON, so the object is still picked out of whatever text
    // came back.
    co_return ThinkFilter::extractJSONObject(reply);
}

QCoro::Task<std::shared_ptr<ConversationHandle>>
OpenAICompatibleProvider::startConversation(QString instructions, QList<AssistantToolDescriptor> tools,
                                            AssistantEventSink events) {
    auto self = shared_from_this();
    ConversationOptions options;
    co_return co_await startConversationWithOptions(std::move(instructions), std::move(tools), options,
                                                    std::move(events));
}

QCoro::Task<std::shared_ptr<ConversationHandle>> OpenAICompatibleProvider::startConversationWithOptions(
    QString instructions, QList<AssistantToolDescriptor> tools, ConversationOptions options,
    AssistantEventSink events) {
    auto self = shared_from_this();
    QString model;
    // Resolved before the conversation exists, so a failure surfaces here and no handle is handed
    // out.
    try {
        model = co_await resolveModel();
    } catch (...) {
        throw providerError(std::current_exception(), m_configuration);
    }
    // The conversation gets its own configuration and model name and shares the transport. It
    // receives no pointer to the provider, and a later change of m_resolved does not reach it.
    std::shared_ptr<ConversationHandle> conversation =
        std::make_shared<OpenAICompatibleConversation>(m_configuration, model, m_transport, std::move(tools),
                                                       options, std::move(events), std::move(instructions));
    co_return conversation;
}

} // namespace orvane
