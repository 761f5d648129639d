/*
 * Declares the on-device back end, which holds a shared model and a store of prewarmed sessions.
 * Its coroutines take shared ownership of the provider where they must outlive an await, so it has
 * to be created through a shared pointer.
 */
#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/OnDeviceModel.h"

#include <exception>
#include <memory>
#include <QHash>

namespace orvane {

// The provider over the on-device model. On this platform the model is
// `UnavailableOnDeviceModel`, so every request fails as unavailable.
class FoundationModelProvider final : public LanguageModelProvider {
public:
    // The model must not be null: it is used without a check.
    explicit FoundationModelProvider(std::shared_ptr<OnDeviceModel> model);

    LanguageModelProviderID id() const override { return LanguageModelProviderID::appleIntelligence; }
    QCoro::Task<qint64> tokenCount(QString text) override;
    QCoro::Task<ModelAvailability> checkAvailability() override;
    QCoro::Task<void> prewarm() override;
    QCoro::Task<void> prewarmWithInstructions(QString instructions) override;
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

    // Static and without state, so the mapping can be used without a provider.
    static ModelAvailability availability(const OnDeviceAvailability& framework);
    // Any failure of the on-device model as a ProviderError.
    static ProviderError providerError(std::exception_ptr error);

    qsizetype warmSessionCount() const { return m_warmSessions.size(); }

private:
    // Throws ProviderError with the reason when the model cannot be used; called before a session
    // is taken or made.
    void requireAvailable() const;
    // Hands over the warm session for these instructions, or a new one without tools.
    std::shared_ptr<OnDeviceSession> takeSession(const QString& instructions);

    std::shared_ptr<OnDeviceModel> m_model;
    // Keyed by the full instructions text, so one changed character means another session. At most
    // one waits per text.
    QHash<QString, std::shared_ptr<OnDeviceSession>> m_warmSessions;
};

} // namespace orvane
