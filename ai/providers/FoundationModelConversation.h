#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/ModelServerChat.h"
#include "ai/providers/OnDeviceModel.h"

#include <memory>

namespace orvane {

// A chat on the on-device model: one session keeps the transcript across turns; tools are
// called inside the model's stream and report themselves.
class FoundationModelConversation final : public ConversationHandle,
                                          public std::enable_shared_from_this<FoundationModelConversation> {
public:
    FoundationModelConversation(std::shared_ptr<OnDeviceSession> session,
                                std::shared_ptr<TextEmitter> emitter, AssistantEventSink events,
                                std::shared_ptr<OnDeviceModel> model, QString instructions,
                                QList<OnDeviceTool> tools, ConversationOptions options);

    QCoro::Task<void> send(QString text) override;
    QCoro::Task<void> cancelTurn() override;
    QCoro::Task<void> end() override;
    QCoro::Task<ContextUsage> contextUsage(QString pending) override;

    // The options a turn runs with (400 tokens, or sized to the room left when rolling).
    QCoro::Task<OnDeviceGenerationOptions> turnOptions(QString text);

private:
    static QCoro::Task<void> runTurn(std::shared_ptr<FoundationModelConversation> self, QString text,
                                     CancellationToken cancel);
    ContextUsage estimate(const QString& pending, qint64 limit) const;

    std::shared_ptr<OnDeviceSession> m_session;
    std::shared_ptr<TextEmitter> m_emitter;
    AssistantEventSink m_events;
    std::shared_ptr<OnDeviceModel> m_model;
    QString m_instructions;
    QList<OnDeviceTool> m_tools;
    ConversationOptions m_options;
    ConversationTurns m_turns;
};

} // namespace orvane
