#pragma once

// The local agent as the application sees it: one observable main-thread object per server
// environment that owns the responder and its collaborators and turns what the responder
// reports into properties for the views and the local agent controller.

#include <QObject> // before the records: moc reads Qt first

#include "agent/actions/AgenticEnvironment.h"
#include "agent/core/AgentClock.h"
#include "agent/inbox/AgentHandshake.h"
#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/playbook/PlaybookStore.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/responder/AgentResponderTypes.h"
#include "agent/store/AgentAttention.h"
#include "agent/store/AgentConfiguration.h"
#include "agent/store/AgentJournalRecords.h"
#include "agent/store/AgentStatus.h"
#include "ai/providers/LanguageModelProvider.h"
#include "ai/session/AssistantToolSource.h"
#include "ai/session/ChatModelProfile.h"
#include "api/core/Cancellation.h"
#include "api/core/ClientInfo.h"
#include "api/core/ServerEnvironment.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QMutex>
#include <QPointer>

class QNetworkAccessManager;

namespace orvane {

class AgentConfigurationStore;
class AgentInboxTransport;
class AgentJournalStore;
class AgentResponder;
class AgenticWorkflow;
class LoopbackListening;
class MCPHandleTable;
class MCPOAuthClient;
class OrvaneMCPClient;
class RecordWrites;
class ResponderActions;

// The provider, playbook and agentic environment that the store writes and the responder's
// tasks read. Every access copies one field in or out under the lock; no wait happens inside.
class SharedSettings {
public:
    struct State {
        std::shared_ptr<LanguageModelProvider> provider;
        ResponderPlaybook playbook;
        AgenticEnvironment agentic;
    };

    explicit SharedSettings(State initial)
        : m_state(std::move(initial)) {}

    std::shared_ptr<LanguageModelProvider> provider() const;
    ResponderPlaybook playbook() const;
    AgenticEnvironment agentic() const;
    void setProvider(std::shared_ptr<LanguageModelProvider> provider);
    void setPlaybook(ResponderPlaybook playbook);
    void setAgentic(AgenticEnvironment agentic);

private:
    mutable QMutex m_lock;
    State m_state;
};

class AgentResponderStore : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype activityLimit = 50;
    // The identity is refreshed after a poll at most this often.
    static constexpr qint64 identityRefreshSeconds = 300;
    // The token refresh before sleep gives up after this long, inside the system's sleep delay.
    static constexpr std::chrono::milliseconds sleepRefreshLimit{5000};
    static constexpr int maxWatchedForms = 25;

    // Gives the identity of a connection made without the browser sign-in.
    using Authorizer = std::function<QCoro::Task<AgentIdentity>()>;

    // What tests and the demo put in place of the parts the store would build itself.
    struct Overrides {
        std::shared_ptr<AgentInboxTransport> transport;
        std::shared_ptr<LoopbackListening> listener;
        // What the agent's workflow acts through; the service's MCP tools when none.
        std::shared_ptr<ResponderActions> actions;
        // Connects in place of the browser sign-in; the sign-in when empty.
        Authorizer authorize;
    };

    // Builds every collaborator and starts taking in the responder's events; never fails.
    AgentResponderStore(ServerEnvironment environment, ClientInfo clientInfo,
                        std::shared_ptr<LanguageModelProvider> provider,
                        std::shared_ptr<AgentCredentialStorage> credentialStorage, QString agentDirectory,
                        std::shared_ptr<AgentBrowserOpener> browser, AgentClock clock,
                        QNetworkAccessManager* urlSession, Overrides overrides = {},
                        QObject* parent = nullptr);
    ~AgentResponderStore() override;

    // ---- observable state ----
    const AgentStatus& status() const { return m_status; }
    const std::optional<AgentIdentity>& identity() const { return m_identity; }
    const QList<MonitoredProfile>& monitoredForms() const { return m_monitoredForms; }
    // Newest first, at most activityLimit entries.
    const QList<AgentActivityEntry>& activity() const { return m_activity; }
    const ResponderPlaybook& playbook() const { return m_playbook; }
    const std::optional<AgentAttention>& attention() const { return m_attention; }
    const std::optional<QDateTime>& lastPollAt() const { return m_lastPollAt; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    const std::optional<QString>& providerName() const { return m_providerName; }
    bool sweepOnly() const { return m_sweepOnly; }
    const std::optional<AgentHandshake>& handshake() const { return m_handshake; }
    const std::optional<AgentOwner>& owner() const { return m_owner; }
    bool isConnected() const { return m_identity.has_value(); }
    std::optional<QDateTime> reconnectBy() const;

    // ---- collaborators ----
    const ServerEnvironment& environment() const { return m_environment; }
    const std::shared_ptr<AgentResponder>& responder() const { return m_responder; }
    const std::shared_ptr<OrvaneMCPClient>& mcpClient() const { return m_mcpClient; }
    const std::shared_ptr<MCPOAuthClient>& oauth() const { return m_oauth; }
    const std::shared_ptr<AgentConfigurationStore>& configuration() const { return m_configuration; }
    const std::shared_ptr<AgentJournalStore>& journal() const { return m_journal; }
    const ResponderPlaybookStore& playbookStore() const { return m_playbookStore; }
    const std::shared_ptr<SharedSettings>& shared() const { return m_shared; }
    // The short handles of the agent's chats, one table for the store's whole life.
    const std::shared_ptr<MCPHandleTable>& chatHandles() const { return m_chatHandles; }
    // The agent chat as one text, which changes when the chat stands for another connection,
    // workspace, set of rights, tool list or owner; none while no chat can be held as the agent.
    std::optional<QString> chatKey() const;
    // The tools through which the assistant chats as the agent, fitted to the model; none while
    // no chat can be held as the agent.
    std::optional<AssistantToolSource> chatToolSource(const ChatModelProfile& profile) const;

    // ---- restoring and events ----
    QCoro::Task<void> restore();
    void apply(const AgentResponderEvent& event);
    void noteWorkspace(const QString& id, const std::optional<QString>& name);
    QCoro::Task<void> refreshIdentity(bool force);
    void syncAgenticEnvironment();
    // The status shown for a state of the responder: the case of the same name.
    static AgentStatus statusFor(const AgentResponderState& state);

    // ---- operations ----
    // False when the sign-in failed or was cancelled; true otherwise.
    QCoro::Task<bool> connect();
    void cancelConnect();
    QCoro::Task<void> disconnect(bool forgetTokens, bool resetRegistration);
    QCoro::Task<void> start();
    void pause();
    void pauseOffline();
    void pauseForSignOut();
    QCoro::Task<void> pauseForSleep();
    void restart();
    QCoro::Task<void> acceptWorkspace();
    void setOwner(std::optional<AgentOwner> owner);
    // The write road of the app's current workspace (none when there is none). The chat's
    // confirmed writes go on it while that workspace is the one the agent is connected to.
    void setWriteRoad(std::function<RecordWrites*()> road) { m_writeRoad = std::move(road); }
    QCoro::Task<std::optional<QString>> storedReply(QString attemptId);

    // ---- forms, playbook, provider ----
    // The connection id of the new subscription, or none. Throws what the responder throws.
    QCoro::Task<std::optional<QString>> watchForm(QString profileId, QString name);
    QCoro::Task<void> unwatchForm(QString profileId);
    // Throws PlaybookValidationError only.
    void savePlaybook(const ResponderPlaybook& playbook);
    void setProvider(std::shared_ptr<LanguageModelProvider> provider);
    void dismissAttention();
    static std::optional<QString> providerDisplayName(const LanguageModelProvider* provider);

Q_SIGNALS:
    void changed();

private:
    void takeEvents();
    void setStatus(AgentStatus status);
    void setIdentity(std::optional<AgentIdentity> identity);
    void setAttention(std::optional<AgentAttention> attention);
    void setLastError(std::optional<QString> error);
    void setMonitoredForms(QList<MonitoredProfile> forms);
    void setActivity(QList<AgentActivityEntry> activity);
    void setLastPollAt(std::optional<QDateTime> at);
    void setHandshake(std::optional<AgentHandshake> handshake);
    // Changes the present identity in place; notifies only when a field changed.
    template <class F>
    void editIdentity(F&& edit);
    // Starts a refresh that outlives no store.
    void startIdentityRefresh(bool force);

    ServerEnvironment m_environment;
    AgentClock m_clock;

    AgentStatus m_status;
    std::optional<AgentIdentity> m_identity;
    QList<MonitoredProfile> m_monitoredForms;
    QList<AgentActivityEntry> m_activity;
    ResponderPlaybook m_playbook;
    std::optional<AgentAttention> m_attention;
    std::optional<QDateTime> m_lastPollAt;
    std::optional<QString> m_lastError;
    std::optional<QString> m_providerName;
    bool m_sweepOnly = false;
    std::optional<AgentHandshake> m_handshake;
    std::optional<AgentOwner> m_owner;
    std::optional<QDateTime> m_lastIdentityRefresh;
    // Why the playbook file was set aside at loading, if it was.
    std::optional<AgentAttention> m_playbookAttention;

    ResponderPlaybookStore m_playbookStore;
    std::shared_ptr<SharedSettings> m_shared;
    std::shared_ptr<LoopbackListening> m_listener;
    std::shared_ptr<MCPOAuthClient> m_oauth;
    Authorizer m_authorize;
    std::shared_ptr<MCPHandleTable> m_chatHandles;
    std::function<RecordWrites*()> m_writeRoad;
    std::shared_ptr<OrvaneMCPClient> m_mcpClient;
    std::shared_ptr<AgentInboxTransport> m_transport;
    std::shared_ptr<AgentJournalStore> m_journal;
    std::shared_ptr<AgentConfigurationStore> m_configuration;
    std::shared_ptr<AgenticWorkflow> m_agentic;
    std::shared_ptr<AgentResponder> m_responder;
    // Cancelled when the store goes: its identity refreshes stop waiting and end with it.
    CancellationSource m_gone;
};

} // namespace orvane
