/*
 * Connects the application to one Ollama server: it checks the server and its models, sends single
 * requests and opens conversations. The model in m_configuration can change once: while fallback
 * names remain, the methods that need a model first ask the server which ones are installed, and a
 * match settles the choice and clears the list. Requests are built in one place, so they share the
 * timeout and API key. Failures of the server check and of single chats are turned into
 * ProviderError, while prewarming ignores them and the tool check answers "unknown".
 */
#include "ai/providers/OllamaProvider.h"

#include "ai/providers/LocalModelCatalog.h"
#include "ai/providers/LocalServerConfiguration.h"
#include "ai/providers/ModelServerChat.h"
#include "ai/providers/OllamaConversation.h"

namespace orvane {

namespace {
using Reason = ModelAvailability::UnavailableReason;

QString hostText(const OllamaConfiguration& configuration) {
    return configuration.host.toString(QUrl::FullyEncoded);
}
} // namespace

// The later members read m_configuration, not the parameter, which has been moved from, so
// m_configuration must be declared before them. Tool loading is decided from the configured model,
// before any fallback is chosen: grouped for a model in the local catalog, everything for others.
OllamaProvider::OllamaProvider(OllamaConfiguration configuration, std::shared_ptr<OllamaTransport> transport)
    : m_configuration(std::move(configuration))
    , m_transport(std::move(transport))
    , m_toolLoading(LocalModelCatalog::model(m_configuration.model) ? ToolLoading::grouped
                                                                    : ToolLoading::everything)
    , m_host(m_configuration.host)
    , m_contextTokens(m_configuration.contextTokens) {}

// Names both content types because Ollama streams its answers as NDJSON and sends the others as
// plain JSON. Conversations build their requests here too.
HTTPRequest OllamaProvider::request(const OllamaConfiguration& configuration, const QString& path,
                                    QByteArray method, std::optional<QByteArray> body) {
    return modelServerRequest(configuration.url(path), std::move(method), configuration.requestTimeout,
                              "application/x-ndjson, application/json", configuration.apiKey,
                              std::move(body));
}

// Rethrows the stored exception to sort it by type, so the pointer must not be null. An unreadable
// line gets its own message; everything else goes to modelServerFailure, with this host as the one
// to report as unreachable.
ProviderError OllamaProvider::providerError(std::exception_ptr error,
                                            const OllamaConfiguration& configuration) {
    try {
        std::rethrow_exception(error);
    } catch (const OllamaWire::ParseError&) {
        return ProviderError::generation(QStringLiteral("Ollama sent a line that could not be read"));
    } catch (...) {
        return modelServerFailure(
            std::current_exception(),
            ProviderError::unavailable(Reason::ollamaUnreachable(hostText(configuration))),
            QStringLiteral("Ollama's reply could not be read"));
    }
}

// Returns only for 200. A 404 is taken to mean that the model is missing, whatever the body says.
// Other statuses use the error text of the body, or the bare number if it cannot be decoded: a 503
// with an HTML page gives "HTTP 503".
void OllamaProvider::checkStatus(int status, const QByteArray& body,
                                 const OllamaConfiguration& configuration) {
    if (status == 200)
        return;
    if (status == 404)
        throw ProviderError::unavailable(Reason::ollamaModelMissing(configuration.model));
    QString message;
    try {
        message = OrvaneCoding::decode<OllamaWire::ErrorResponse>(body).error;
    } catch (const DecodingError&) {
        message = QStringLiteral("HTTP ") + QString::number(status);
    }
    throw ProviderError::generation(message);
}

// Takes its arguments by value, because the coroutine frame must own them across the waits. The
// model list is required and its failure ends the check.
QCoro::Task<OllamaHealth> OllamaProvider::health(OllamaConfiguration configuration,
                                                 std::shared_ptr<OllamaTransport> transport) {
    ModelServerData tags;
    try {
        tags = co_await transport->data(request(configuration, QStringLiteral("api/tags"), "GET"));
    } catch (...) {
        throw providerError(std::current_exception(), configuration);
    }
    // A 404 here says nothing about a particular model, so checkStatus is not used.
    if (tags.status != 200)
        throw ProviderError::generation(QStringLiteral("HTTP ") + QString::number(tags.status) +
                                        QStringLiteral(" from /api/tags"));
    OllamaHealth health;
    try {
        for (const auto& model : OrvaneCoding::decode<OllamaWire::TagsResponse>(tags.body).models)
            health.models.append(model.name);
    } catch (...) {
        throw providerError(std::current_exception(), configuration);
    }
    try {
        const ModelServerData version =
            co_await transport->data(request(configuration, QStringLiteral("api/version"), "GET"));
        if (version.status == 200)
            health.version = OrvaneCoding::decode<OllamaWire::VersionResponse>(version.body).version;
    } catch (...) {
        // the version is optional: a server that does not say it still counts
    }
    co_return health;
}

// The order of the candidates decides, not that of the server. Candidates "a" and "b" with
// "b:latest" and "a:1" installed give "a:1". The installed name is returned, tag included, and
// among several tags of one candidate the first listed wins.
std::optional<QString> OllamaProvider::fallbackModel(const QStringList& candidates,
                                                     const QStringList& installed) {
    for (const auto& candidate : candidates) {
        OllamaConfiguration probe;
        probe.model = candidate;
        for (const auto& name : installed) {
            if (probe.matches(name))
                return name;
        }
    }
    return std::nullopt;
}

// Besides reporting, this settles which model is used. A match with the configured model or a
// fallback clears the fallback list, which stops resolveModel from asking again. If nothing
// matches or the server fails, the list stays and a later call tries once more.
QCoro::Task<ModelAvailability> OllamaProvider::checkAvailability() {
    // Keeps the provider alive while the coroutine is suspended, even if the caller lets go of it.
    auto self = shared_from_this();
    const OllamaConfiguration probe = m_configuration;
    OllamaHealth health;
    try {
        health = co_await health_(probe);
    } catch (const ProviderError& error) {
        // A reason already known is passed on. Any other error, such as a 500 from the model list,
        // is reported as an unreachable server.
        if (error.kind() == ProviderError::Kind::unavailable)
            co_return ModelAvailability::unavailable(error.reason());
        co_return ModelAvailability::unavailable(Reason::ollamaUnreachable(hostText(probe)));
    }
    for (const auto& name : health.models) {
        if (m_configuration.matches(name)) {
            m_configuration.fallbackModels.clear();
            co_return ModelAvailability::available();
        }
    }
    if (const auto fallback = fallbackModel(m_configuration.fallbackModels, health.models)) {
        m_configuration.model = *fallback;
        // The think setting depends on the model, so the one configured for the missing model must
        // not be carried over.
        m_configuration.think = LocalModelCatalog::thinkSetting(*fallback);
        m_configuration.fallbackModels.clear();
        co_return ModelAvailability::available();
    }
    co_return ModelAvailability::unavailable(Reason::ollamaModelMissing(m_configuration.model));
}

QCoro::Task<OllamaHealth> OllamaProvider::health_(OllamaConfiguration configuration) {
    return health(std::move(configuration), m_transport);
}

// Asks the server only while fallback names remain. The result is ignored on purpose: if no model
// could be settled, the configured one stays and the request that follows meets the failure
// itself.
QCoro::Task<void> OllamaProvider::resolveModel() {
    if (!m_configuration.fallbackModels.isEmpty())
        co_await checkAvailability();
}

// The answer has three states: true, false, or none when the server could not tell. Only true and
// false are remembered, so an unknown result is asked for again next time.
QCoro::Task<std::optional<bool>> OllamaProvider::supportsTools() {
    auto self = shared_from_this();
    co_await resolveModel();
    // Copied because m_configuration may change during the wait below; the answer must be stored
    // under the name that was asked about.
    const QString model = m_configuration.model;
    if (const auto known = m_toolCapability.constFind(model); known != m_toolCapability.constEnd())
        co_return *known;
    QByteArray body;
    try {
        body = OrvaneCoding::serialize(QJsonObject{{QStringLiteral("model"), model}});
    } catch (...) {
        co_return std::nullopt;
    }
    ModelServerData answer;
    try {
        answer =
            co_await m_transport->data(request(m_configuration, QStringLiteral("api/show"), "POST", body));
    } catch (...) {
        co_return std::nullopt;
    }
    if (answer.status != 200)
        co_return std::nullopt;
    std::optional<JSONValue> capabilities;
    try {
        capabilities =
            JSONValue::fromQJsonValue(OrvaneCoding::parse(answer.body)).value(QStringLiteral("capabilities"));
    } catch (...) {
        co_return std::nullopt;
    }
    // An answer without a capabilities list means unknown, not that tools are unsupported.
    const auto list = capabilities ? capabilities->arrayValue() : std::nullopt;
    if (!list)
        co_return std::nullopt;
    const bool tools = list->contains(JSONValue("tools"));
    m_toolCapability.insert(model, tools);
    co_return tools;
}

// The result holds a name even when the server could not be reached; it is then the configured
// one.
QCoro::Task<std::optional<QString>> OllamaProvider::resolvedModelName() {
    auto self = shared_from_this();
    co_await resolveModel();
    std::optional<QString> name = m_configuration.model;
    co_return name;
}

// Sends a chat without messages, which makes Ollama load the model without generating an answer.
// The status is not looked at.
QCoro::Task<void> OllamaProvider::prewarm() {
    auto self = shared_from_this();
    co_await resolveModel();
    OllamaWire::ChatRequest chat;
    chat.model = m_configuration.model;
    chat.stream = false;
    chat.keep_alive = m_configuration.keepAlive;
    // Must equal the size used by real requests: Ollama loads a model for a given context size and
    // would load it again for another.
    chat.options.num_ctx = m_configuration.contextTokens;
    QByteArray body;
    try {
        body = OllamaWire::encode(chat);
    } catch (...) {
        co_return;
    }
    try {
        co_await m_transport->data(request(m_configuration, QStringLiteral("api/chat"), "POST", body));
    } catch (...) {
        // best effort: the first request loads the model anyway
    }
}

// Sends one request without streaming and returns the whole message. respond and generateJSON both
// go through here. The history is the caller's: nothing is kept between calls.
QCoro::Task<OllamaWire::Message> OllamaProvider::chat(QList<OllamaWire::Message> messages,
                                                      std::optional<double> temperature,
                                                      std::optional<qint64> maximumTokens,
                                                      std::optional<JSONValue> format,
                                                      CancellationToken cancel) {
    auto self = shared_from_this();
    co_await resolveModel();
    // One copy serves the request, the status check and the error text, so they name the same
    // model even if m_configuration changes during the wait.
    const OllamaConfiguration configuration = m_configuration;
    OllamaWire::ChatRequest chat;
    chat.model = configuration.model;
    chat.stream = false;
    chat.keep_alive = configuration.keepAlive;
    chat.options.num_ctx = configuration.contextTokens;
    chat.options.temperature = temperature;
    chat.options.num_predict = maximumTokens;
    chat.messages = std::move(messages);
    chat.format = std::move(format);
    chat.think = configuration.think;
    try {
        const QByteArray body = OllamaWire::encode(chat);
        const ModelServerData answer = co_await m_transport->data(
            request(configuration, QStringLiteral("api/chat"), "POST", body), cancel);
        // The status comes first, since the body of a failed request need not be a chat chunk. A
        // 200 can still carry an error field, which is tested before the message.
        checkStatus(answer.status, answer.body, configuration);
        const OllamaWire::ChatChunk chunk = OllamaWire::decodeChunk(answer.body);
        if (chunk.error)
            throw ProviderError::generation(*chunk.error);
        if (!chunk.message)
            throw ProviderError::generation(QStringLiteral("Empty reply from Ollama"));
        OllamaWire::Message message = *chunk.message;
        co_return message;
    } catch (...) {
        // The errors thrown by the checks above pass through here as well as those of the
        // transport and the decoder.
        throw providerError(std::current_exception(), configuration);
    }
}

// Without a temperature in the settings none is sent, and the server applies its own default.
QCoro::Task<QString> OllamaProvider::respond(QString instructions, QString prompt,
                                             GenerationSettings settings, CancellationToken cancel) {
    auto self = shared_from_this();
    QList<OllamaWire::Message> messages{OllamaWire::Message::system(std::move(instructions)),
                                        OllamaWire::Message::user(std::move(prompt))};
    const OllamaWire::Message reply = co_await chat(std::move(messages), settings.temperature,
                                                    settings.maximumResponseTokens, std::nullopt, cancel);
    QString content = reply.content;
    co_return content;
}

// Differs from respond in two ways: the schema goes along as the required format, and a missing
// temperature becomes 0 to keep the output as steady as possible. The reply is returned as text
// and is not parsed here.
QCoro::Task<QString> OllamaProvider::generateJSON(StructuredOutputSchema schema, QString instructions,
                                                  QString prompt, GenerationSettings settings,
                                                  CancellationToken cancel) {
    auto self = shared_from_this();
    QList<OllamaWire::Message> messages{OllamaWire::Message::system(std::move(instructions)),
                                        OllamaWire::Message::user(std::move(prompt))};
    std::optional<JSONValue> format = OllamaWire::schema(schema.jsonSchema);
    const OllamaWire::Message reply =
        co_await chat(std::move(messages), settings.temperature.value_or(0.0), settings.maximumResponseTokens,
                      std::move(format), cancel);
    QString content = reply.content;
    co_return content;
}

QCoro::Task<std::shared_ptr<ConversationHandle>>
OllamaProvider::startConversation(QString instructions, QList<AssistantToolDescriptor> tools,
                                  AssistantEventSink events) {
    auto self = shared_from_this();
    ConversationOptions options;
    co_return co_await startConversationWithOptions(std::move(instructions), std::move(tools), options,
                                                    std::move(events));
}

// The model is resolved first because the conversation gets its own copy of the configuration and
// does not see a fallback chosen later. The transport is shared with it. make_shared is needed
// because the conversation calls shared_from_this when a message is sent.
QCoro::Task<std::shared_ptr<ConversationHandle>>
OllamaProvider::startConversationWithOptions(QString instructions, QList<AssistantToolDescriptor> tools,
                                             ConversationOptions options, AssistantEventSink events) {
    auto self = shared_from_this();
    co_await resolveModel();
    std::shared_ptr<ConversationHandle> conversation = std::make_shared<OllamaConversation>(
        m_configuration, m_transport, std::move(tools), options, std::move(events), std::move(instructions));
    co_return conversation;
}

} // namespace orvane
