/*
 * Declares the provider through which the rest of the program asks a local server for text, JSON
 * or a conversation. The overrides report errors in their own ways: checkAvailability() returns a
 * reason, resolvedModelName() returns nullopt, prewarm() stays silent, and the calls that produce
 * text or a conversation throw. The static helpers take the configuration as an argument and touch
 * no provider state, so they can be used without an instance.
 */
#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/LocalServerConfiguration.h"
#include "ai/providers/ModelServerTransport.h"
#include "ai/providers/OpenAIWire.h"

#include <exception>
#include <memory>

namespace orvane {

// A local server that speaks the OpenAI chat-completions protocol.
class OpenAICompatibleProvider final : public LanguageModelProvider {
public:
    // The transport must not be null: it is dereferenced without a check, and each conversation
    // started here shares it.
    OpenAICompatibleProvider(LocalServerConfiguration configuration,
                             std::shared_ptr<OllamaTransport> transport);

    LanguageModelProviderID id() const override { return LanguageModelProviderID::openAICompatible; }
    std::optional<QUrl> modelServerHost() const override { return m_configuration.host; }
    std::optional<qint64> serverContextTokens() const override { return m_configuration.contextTokens; }

    // Besides answering, a successful check stores the model name that later requests will use.
    QCoro::Task<ModelAvailability> checkAvailability() override;
    QCoro::Task<std::optional<QString>> resolvedModelName() override;
    QCoro::Task<void> prewarm() override;
    QCoro::Task<QString> respond(QString instructions, QString prompt, GenerationSettings settings,
                                 CancellationToken cancel = {}) override;
    QCoro::Task<std::shared_ptr<ConversationHandle>> startConversation(QString instructions,
                                                                       QList<AssistantToolDescriptor> tools,
                                                                       AssistantEventSink events) override;
    QCoro::Task<std::shared_ptr<ConversationHandle>>
    startConversationWithOptions(QString instructions, QList<AssistantToolDescriptor> tools,
                                 ConversationOptions options, AssistantEventSink events) override;
    // Returns the JSON as text; parsing it and checking it against the schema is left to the
    // caller.
    QCoro::Task<QString> generateJSON(StructuredOutputSchema schema, QString instructions, QString prompt,
                                      GenerationSettings settings, CancellationToken cancel = {}) override;

    // The model name to send: the cached one, the configured one, or the server's first.
    QCoro::Task<QString> resolveModel();
    // The chat model ids the server lists. Throws ProviderError.
    static QCoro::Task<QStringList> listModels(LocalServerConfiguration configuration,
                                               std::shared_ptr<OllamaTransport> transport);
    // Sends one unstreamed chat and returns the reply as received, with think spans still in it;
    // respond() and generateJSON() filter it afterwards. Throws ProviderError.
    QCoro::Task<QString> complete(QList<OpenAIWire::Message> messages, std::optional<double> temperature,
                                  std::optional<qint64> maximumTokens,
                                  std::optional<OpenAIWire::ResponseFormat> responseFormat,
                                  CancellationToken cancel = {});

    const LocalServerConfiguration& configuration() const { return m_configuration; }

    // Any failure as a ProviderError. A stop is a cancellation, never an unreachable server.
    static ProviderError providerError(std::exception_ptr error,
                                       const LocalServerConfiguration& configuration);
    // Chooses the error from the status and the wording together, since the same status can stand
    // for different failures.
    static ProviderError classifyServerError(int status, const QString& message,
                                             const LocalServerConfiguration& configuration);
    // Returns for 2xx; throws the classified error otherwise.
    static void checkHTTPStatus(int status, const QByteArray& body,
                                const LocalServerConfiguration& configuration);
    // The path is relative to the configured endpoint, as in "models" or "chat/completions".
    static HTTPRequest request(const LocalServerConfiguration& configuration, const QString& path,
                               QByteArray method, std::optional<QByteArray> body = std::nullopt);

private:
    LocalServerConfiguration m_configuration;
    std::shared_ptr<OllamaTransport> m_transport;
    // Empty until a check or a lookup succeeds. Nothing resets it, so the name stays in use until
    // a later successful checkAvailability() replaces it.
    std::optional<QString> m_resolved;
};

} // namespace orvane
