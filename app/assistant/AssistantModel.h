#pragma once

#include <QObject>
#include <QPointer>

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/ModelAvailability.h"
#include "ai/session/AssistantSession.h"
#include "ai/session/AssistantToolSource.h"
#include "ai/session/ChatModelProfile.h"
#include "app/assistant/AgentChatMode.h"
#include "app/assistant/AssistantHistoryModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QSet>
#include <QString>

namespace orvane {

class AppServices;
class ChatHistoryStore;
class DefaultsSuite;
class DeviceRecordingModel;
class Settings;

// The application's one owner of the assistant: turns the AI settings into a provider and a
// chat session per workspace, binds the chat history to them, keeps the provider's
// availability and model name, holds the chat draft and a question handed in from outside, and
// tells the person when chat as the local agent sends data off this computer. Main thread.
class AssistantModel : public QObject {
    Q_OBJECT
public:
    static inline const QString enabledKey = QStringLiteral("aiEnabled");
    static inline const QString noticeHostsKey = QStringLiteral("assistantAgentRemoteNoticeHosts");
    static inline const QString noToolsNotice =
        QStringLiteral("The local agent offers no tools this model can use, so chat uses your own Orvane "
                       "session.");

    // What the connected local agent offers chat.
    struct AgentChatLink {
        std::optional<AgentChatMode::Agent> agent;
        QString key; // changes whenever anything that matters to chat as the agent changes
        std::function<std::optional<AssistantToolSource>(const ChatModelProfile&)> toolSource;
    };

    // The parts tests replace.
    struct Options {
        // The settings suite "aiEnabled" and the acknowledged hosts live in; none behaves as a
        // suite that cannot be opened.
        std::shared_ptr<DefaultsSuite> suite;
        // The history store; the default folder's when none.
        std::shared_ptr<ChatHistoryStore> historyStore;
        // Builds the provider for the settings; the provider factory when empty.
        std::function<std::shared_ptr<LanguageModelProvider>(const Settings&)> makeProvider;
        // The options every new session gets; the native ones when empty.
        std::optional<AssistantSession::Options> sessionOptions;
    };

    explicit AssistantModel(Options options = {}, QObject* parent = nullptr);
    ~AssistantModel() override;

    // --- observed ---
    const std::shared_ptr<LanguageModelProvider>& provider() const { return m_provider; }
    const std::optional<ModelAvailability>& availability() const { return m_availability; }
    const std::optional<QString>& activeModel() const { return m_activeModel; }
    AssistantSession* session() const { return m_session; }
    const AgentChatMode& chatMode() const { return m_chatMode; }
    const std::optional<QString>& lastSelfTest() const { return m_lastSelfTest; }
    const QString& draft() const { return m_draft; }
    bool enabled() const { return m_enabled; }
    qint64 noticeRevision() const { return m_noticeRevision; }
    const std::optional<QString>& pendingQuestion() const { return m_pendingQuestion; }

    void setAvailability(std::optional<ModelAvailability> value);
    void setActiveModel(std::optional<QString> value);
    void setChatMode(AgentChatMode value);
    void setLastSelfTest(std::optional<QString> value);
    void setDraft(QString value);
    // Stores "aiEnabled" and reconfigures, in every case.
    void setEnabled(bool value);

    // --- not observed ---
    AssistantHistoryModel* history() const { return m_history; }
    AppServices* services() const;
    DeviceRecordingModel* recording() const;
    void setRecording(DeviceRecordingModel* recording);
    const QString& configuredKey() const { return m_configuredKey; }
    qint64 generation() const { return m_generation; }

    // Run at the end of every configure.
    std::function<void()> onConfigure;
    // What the local agent offers chat; none without a local agent.
    std::function<std::optional<AgentChatLink>()> agentChat;

    // Rebuilds provider and session when the configuration key changed; cheap otherwise.
    void configure(AppServices* services);
    QCoro::Task<void> refreshAvailability();
    // A question from outside the window (the "ask the assistant" intent).
    QCoro::Task<void> submitPendingQuestion(QString question);
    // Sends the pending question, or keeps it (pending, or in the draft) until it can be.
    QCoro::Task<void> deliverPendingQuestion();
    // Clears the chat state and returns once the old chat is saved and its work has run.
    QCoro::Task<void> resetForSignOut();
    // The same clearing without waiting.
    void resetForAccountChange();

    bool isReady() const;
    // The chosen model server's host when it is not on this computer.
    std::optional<QString> remoteServerHost() const;
    // The panel's notice while chat acts as the local agent with a server elsewhere.
    std::optional<QString> remoteServerNotice() const;
    void acknowledgeRemoteNotice();

    // The configuration key the services and settings give now.
    QString configurationKey(AppServices* services, const std::optional<AgentChatLink>& link) const;
    // The history scope of the signed-in user's current workspace, or none.
    static std::optional<QString> historyScope(const AppServices* services);

Q_SIGNALS:
    void providerChanged();
    void availabilityChanged();
    void activeModelChanged();
    void sessionChanged();
    void chatModeChanged();
    void lastSelfTestChanged();
    void draftChanged();
    void enabledChanged();
    void noticeRevisionChanged();
    void pendingQuestionChanged();

private:
    void setSession(AssistantSession* session);
    void setPendingQuestion(std::optional<QString> value);
    std::shared_ptr<LanguageModelProvider> makeProvider(const Settings& settings) const;
    AssistantSession* makeNativeSession(AppServices* services,
                                        std::shared_ptr<LanguageModelProvider> provider);
    ChatWork retire(AssistantSession* old, std::optional<ChatWork> save);
    QSet<QString> noticeHosts() const;
    void saveNoticeHosts(const QSet<QString>& hosts);
    void startDelivery();

    Options m_options;
    std::shared_ptr<LanguageModelProvider> m_provider;
    std::optional<ModelAvailability> m_availability;
    std::optional<QString> m_activeModel;
    QPointer<AssistantSession> m_session;
    AgentChatMode m_chatMode;
    std::optional<QString> m_lastSelfTest;
    QString m_draft;
    AssistantHistoryModel* m_history = nullptr;
    bool m_enabled = true;
    // Held weakly; typed in the source, so this header stays light.
    QPointer<QObject> m_services;
    QPointer<QObject> m_recording;
    QString m_configuredKey;
    std::optional<QString> m_pendingQuestion;
    qint64 m_generation = 0;
    qint64 m_noticeRevision = 0;
};

} // namespace orvane
