#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/ModelServerTransport.h"
#include "ai/providers/OllamaConfiguration.h"
#include "ai/providers/OllamaWire.h"

#include <exception>
#include <memory>
#include <QHash>

namespace orvane {

// A model served by an Ollama server.
class OllamaProvider final : public LanguageModelProvider {
public:
    OllamaProvider(OllamaConfiguration configuration, std::shared_ptr<OllamaTransport> transport);

    LanguageModelProviderID id() const override { return LanguageModelProviderID::ollama; }
    ToolLoading toolLoading() const override { return m_toolLoading; }
    std::optional<QUrl> modelServerHost() const override { return m_host; }
    std::optional<qint64> serverContextTokens() const override { return m_contextTokens; }

    QCoro::Task<std::optional<bool>> supportsTools() override;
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
    QCoro::Task<QString> generateJSON(StructuredOutputSchema schema, QString instructions, QString prompt,
                                      GenerationSettings settings, CancellationToken cancel = {}) override;

    // One non-streamed chat request; its reply message.
    QCoro::Task<OllamaWire::Message> chat(QList<OllamaWire::Message> messages,
                                          std::optional<double> temperature,
                                          std::optional<qint64> maximumTokens,
                                          std::optional<JSONValue> format, CancellationToken cancel = {});

    const OllamaConfiguration& configuration() const { return m_configuration; }

    static QCoro::Task<OllamaHealth> health(OllamaConfiguration configuration,
                                            std::shared_ptr<OllamaTransport> transport);
    // The first installed name that is a candidate or a tagged form of one.
    static std::optional<QString> fallbackModel(const QStringList& candidates, const QStringList& installed);
    // Any failure as a ProviderError. A stop (the transport's cancelled code) is a
    // cancellation, never an unreachable server.
    static ProviderError providerError(std::exception_ptr error, const OllamaConfiguration& configuration);
    // Throws for any status but 200: 404 is the model missing, others carry the server's text.
    static void checkStatus(int status, const QByteArray& body, const OllamaConfiguration& configuration);
    // A request to the server, with its headers, timeout and key.
    static HTTPRequest request(const OllamaConfiguration& configuration, const QString& path,
                               QByteArray method, std::optional<QByteArray> body = std::nullopt);

private:
    QCoro::Task<void> resolveModel();
    QCoro::Task<OllamaHealth> health_(OllamaConfiguration configuration);

    OllamaConfiguration m_configuration;
    std::shared_ptr<OllamaTransport> m_transport;
    ToolLoading m_toolLoading;
    QUrl m_host;
    qint64 m_contextTokens;
    QHash<QString, bool> m_toolCapability;
};

} // namespace orvane
