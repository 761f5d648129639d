#pragma once

#include <QObject>

#include "agent/approvals/LeadFormsModel.h"
#include "agent/store/AgentStatus.h"
#include "api/core/Cancellation.h"
#include "api/core/ServerEnvironment.h"
#include "app/agent/LocalAgentOwnership.h"
#include "app/agent/LocalAgentPresence.h"
#include "app/agent/LocalAgentPresenceHandler.h"
#include "app/agent/LocalAgentSettings.h"
#include "app/agent/LocalAgentState.h"
#include "app/assistant/AssistantModel.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QPointer>
#include <QSet>

class QTemporaryDir;

namespace orvane {

class AgentApprovalsModel;
class DemoAgentInboxTransport;
class ResponderActions;
class AgentCredentialStorage;
class AgentResponderStore;
class AppServices;
class DefaultsSuite;
class DesktopNotifications;
class LanguageModelProvider;
class LocalAgentNotifier;
class OrvaneClient;
class ObservationWatch;
class Settings;
struct AgentActivityEntry;
struct ClientInfo;

// The application's one controller of the local agent: keeps the current agent store in step
// with sign-in, server, demo mode, the AI switch and the model settings, binds the agent to the
// person who connected it, and turns what the agent does into notifications.
class LocalAgentModel : public QObject, public LocalAgentPresenceSubject {
    Q_OBJECT
public:
    using MakeStore = std::function<std::unique_ptr<AgentResponderStore>(
        const ServerEnvironment&, const ClientInfo&, std::shared_ptr<LanguageModelProvider>)>;

    // The parts tests replace.
    struct Options {
        // The suite the agent's settings live in; the application's own when none.
        std::shared_ptr<DefaultsSuite> suite;
        // Builds the store of one server; the keyring, system browser and agent folder when empty.
        MakeStore makeStore;
        // Where the agents of every server keep their sign-in; the keyring when none.
        std::shared_ptr<AgentCredentialStorage> credentials;
        // Builds the model provider from the settings; the provider factory when empty.
        std::function<std::shared_ptr<LanguageModelProvider>(const Settings&)> makeProvider;
        // logind and Qt's network information when none.
        LocalAgentPresence* presence = nullptr;
        // The session's notification service when none.
        DesktopNotifications* notifications = nullptr;
        // The live clock when none.
        std::optional<AgentClock> clock;
        // What chat as the agent offers for a store's grant, and a text that changes with it;
        // the store's own chat key and tool source when none.
        std::function<std::optional<QString>(const AgentResponderStore&)> chatToolFingerprint;
        std::function<std::optional<AssistantToolSource>(AgentResponderStore&, const ChatModelProfile&)>
            makeChatToolSource;
        // Opens a web page in the default browser; the desktop's when empty.
        std::function<void(const QUrl&)> openURL;
    };

    explicit LocalAgentModel(QObject* parent = nullptr);
    explicit LocalAgentModel(Options options, QObject* parent = nullptr);
    ~LocalAgentModel() override;

    LocalAgentSettings* settings() const { return m_settings; }
    LocalAgentNotifier* notifier() const { return m_notifier; }
    LocalAgentPresence* presence() const { return m_presence; }
    AgentApprovalsModel* approvals() const { return m_approvals; }
    // The workspace's lead forms and agent connections; one for the model's whole life.
    LeadFormsModel* leadForms() const { return m_leadForms; }

    // ---- observable state; `changed` is told only when a value changed ----
    AgentResponderStore* store() const { return m_store.get(); }
    // Where the agents of every server keep their sign-in (the one the stores are given).
    const std::shared_ptr<AgentCredentialStorage>& credentials() const { return m_credentials; }
    const LocalAgentState& state() const { return m_state; }
    const ServerEnvironment& environment() const { return m_environment; }
    bool isDemo() const { return m_isDemo; }
    bool aiEnabled() const { return m_aiEnabled; }
    bool signedIn() const { return m_signedIn; }
    bool sessionSignedOut() const { return m_sessionSignedOut; }
    const std::optional<QString>& currentUserId() const { return m_currentUserId; }
    const std::optional<QString>& currentUserEmail() const { return m_currentUserEmail; }
    const std::optional<QString>& currentWorkspaceId() const { return m_currentWorkspaceId; }
    const std::optional<QString>& currentWorkspaceName() const { return m_currentWorkspaceName; }
    bool connecting() const { return m_connecting; }
    const std::optional<QString>& connectError() const { return m_connectError; }

    // ---- queries ----
    std::optional<LocalAgentOwnership::Workspace> connectedWorkspace() const;
    // The agent is connected for another workspace than the one open here.
    bool answersAnotherWorkspace() const;
    bool isOwner() const;
    // The name the agent's connection goes by.
    QString connectedClientName() const;
    bool signedOutWhileConnected() const;
    // The chosen model server's host when it lies outside this computer's network.
    std::optional<QString> refusedModelHost() const;
    std::optional<std::pair<QString, QString>> workspaceChange() const;
    bool showsMenuBarExtra() const;
    bool isMonitoring(const LeadFormSummary& form) const;
    // When the agent's sign-in lapses, and whether that is urgent; none without a date. Without
    // a time, the model's clock tells it.
    std::optional<std::pair<QString, bool>> signInLapseText() const;
    std::optional<std::pair<QString, bool>> signInLapseText(const QDateTime& now) const;
    // When the service last saw this computer's connection, and whether that is long ago; none
    // while not connected or when the connection does not report it.
    std::optional<std::pair<QString, bool>> lastSeenText() const;
    std::optional<std::pair<QString, bool>> lastSeenText(const QDateTime& now) const;

    // ---- texts of the agent's views ----
    static QString connectHint();
    static QString webListingHint();
    // The host (or the whole address without one), with the port unless it is the scheme's default.
    static QString hostLabel(const QUrl& url);
    // A failed connect's text that tells of a time-out or a cancellation in the browser.
    static bool isBrowserStepFailure(const std::optional<QString>& text);
    static QString dataFlowText(const std::optional<QString>& modelHost, bool inquiriesStayLocal);
    // None when no scope name is left once colons read as blanks.
    static std::optional<QString> narrowedScopesText(const QList<QString>& scopes);
    static QString otherWorkspaceText(const std::optional<QString>& workspaceName);

    // ---- wiring and reconcile ----
    // What the agent depends on; a change of `key` reconciles.
    struct Snapshot {
        ServerEnvironment environment;
        bool isDemo = false;
        bool aiEnabled = true;
        bool signedIn = false;
        bool signedOut = false;
        std::optional<LocalAgentOwnership::SessionEnd> sessionEnd;
        std::optional<QString> userId;
        std::optional<QString> userEmail;
        std::optional<QString> workspaceId;
        std::optional<QString> workspaceName;
        QString providerKey;
        QString key;

        // The environment, the four flags, workspace, user and provider key, joined with "|".
        QString composedKey() const;
    };

    static Snapshot makeSnapshot(const AppServices& services, const AssistantModel* assistant);
    // Reconciles when what the agent depends on changed; reconciles run one after another.
    void bindServices(AppServices* services, AssistantModel* assistant);
    // Ends once every reconcile asked for so far has run.
    QCoro::Task<void> reconciled();
    // Queues a reconcile of `snapshot` unless its key is the last one taken; `bindServices`
    // comes here with the services' snapshot.
    void bindSnapshot(Snapshot snapshot);
    QCoro::Task<void> prepareForSignOut();
    QCoro::Task<void> prepareForServerChange();
    void refreshState();
    AssistantModel::AgentChatLink chatLink();
    void syncChatLink();

    // ---- actions ----
    QCoro::Task<void> connect();
    QCoro::Task<void> disconnect();
    QCoro::Task<void> resume();
    QCoro::Task<void> forgetAllConnections();
    // The steps the recovery buttons take, in order.
    enum class RecoveryStep { adoptWorkspace, start, restart, connect };
    QCoro::Task<void> runRecovery(QList<RecoveryStep> steps);
    QCoro::Task<void> reconnect();
    // After the agent's workspace changed: answer for the workspace its connection now belongs
    // to, or go through the browser consent again.
    QCoro::Task<void> answerForCurrentWorkspace();
    QCoro::Task<void> connectAgain();
    // Watches a lead form (or stops), recording what went wrong on the form.
    QCoro::Task<void> monitorLeadForm(LeadFormSummary form, bool on);
    // Makes this computer's connection the form's responder.
    QCoro::Task<void> setAsResponder(LeadFormSummary form);
    // The web page of `path` on the current server, in the browser; nothing in demo mode or for
    // a page off the server.
    void openWebPath(const QString& path);
    static QString agentErrorText(std::exception_ptr error);
    // The teams follow-ups may go to, as (key, name); empty before the agent is connected.
    // Throws what reading the teams throws.
    QCoro::Task<QList<std::pair<QString, QString>>> followUpTeams();
    void mainWindowClosed();
    void mainWindowOpened();
    void notifyActivity(const AgentActivityEntry& entry);
    void notifyAttention(const AgentAttention& attention);
    QCoro::Task<void> checkSessionIfDue(QDateTime now);
    // The drafts waiting for approval among the agent's latest conversations.
    QCoro::Task<void> refreshApprovals();
    // What the tray menu shows when it opens: the drafts waiting and this computer's connection.
    QCoro::Task<void> refreshForMenu();
    // Adds the application to what the desktop starts at login, or removes it. Throws
    // LoginItemError with the system's description when that fails.
    static void setOpensAtLogin(bool opens);

    // ---- presence ----
    QObject* presenceStore() const override;
    AgentStatus presenceStatus() const override;
    bool presenceOwner() const override { return isOwner(); }
    QCoro::Task<void> pauseForSleep() override;
    QCoro::Task<void> pauseOffline() override;
    QCoro::Task<void> restart() override;

Q_SIGNALS:
    void changed();
    // A reconcile ran to its end.
    void reconcileFinished();

private:
    void startWiring();
    // Every hour while the model lives, the sign-in check.
    static QCoro::Task<void> keepAlive(QPointer<LocalAgentModel> model, AgentClock clock,
                                       CancellationToken gone);
    QCoro::Task<void> drainReconciles();
    QCoro::Task<void> reconcile(Snapshot snapshot);
    QCoro::Task<void> rebuild(QString scope, Snapshot snapshot);
    // The store of demo mode: its own files in a folder of this launch, its sign-in in memory,
    // an inbox and actions that stay on this computer, and a connection made without a browser.
    std::unique_ptr<AgentResponderStore> makeDemoStore(const Snapshot& snapshot, const ClientInfo& clientInfo,
                                                       std::shared_ptr<LanguageModelProvider> provider);
    void watchStore();
    void storeChanged();
    void bindOwner();
    // The service client outside demo mode; none in it.
    std::shared_ptr<OrvaneClient> serviceClient() const;
    // The journal holds this conversation's last answer as waiting for the person's approval.
    bool draftWaits(const QString& conversationId) const;
    // A failed watch's sentence: the agent's own error text, else the service's.
    static QString monitorErrorText(std::exception_ptr error);
    // This computer's connection among the workspace's agent connections.
    std::optional<InboxConnectionSummary> thisMacConnection() const;
    std::shared_ptr<LanguageModelProvider> providerFromSettings() const;
    QCoro::Task<void> forgetStoredTokens(QString environmentId);
    void notifyChanged();
    template <class T>
    void assign(T& field, T value) {
        if (field == value)
            return;
        field = std::move(value);
        notifyChanged();
    }

    Options m_options;
    AgentClock m_clock;
    LocalAgentSettings* m_settings = nullptr;
    LocalAgentNotifier* m_notifier = nullptr;
    LocalAgentPresence* m_presence = nullptr;
    AgentApprovalsModel* m_approvals = nullptr;
    LeadFormsModel* m_leadForms = nullptr;
    LocalAgentPresenceHandler* m_presenceHandler = nullptr;
    std::shared_ptr<AgentCredentialStorage> m_credentials;

    std::unique_ptr<AgentResponderStore> m_store;
    // The action performer over the current store's MCP client, or the demo's.
    std::shared_ptr<ResponderActions> m_responderActions;
    // The demo store's inbox, told the demo workspace as it becomes known.
    std::shared_ptr<DemoAgentInboxTransport> m_demoTransport;
    // Where demo stores keep their files; removed with the model.
    std::unique_ptr<QTemporaryDir> m_demoFolder;
    LocalAgentState m_state;
    ServerEnvironment m_environment = ServerEnvironment::production();
    bool m_isDemo = false;
    bool m_aiEnabled = true;
    bool m_signedIn = false;
    bool m_sessionSignedOut = false;
    std::optional<QString> m_currentUserId;
    std::optional<QString> m_currentUserEmail;
    std::optional<QString> m_currentWorkspaceId;
    std::optional<QString> m_currentWorkspaceName;
    bool m_connecting = false;
    std::optional<QString> m_connectError;

    QPointer<AppServices> m_services;
    QPointer<AssistantModel> m_assistant;
    QString m_configuredKey;
    QString m_storeScope;
    QString m_providerKey;
    std::deque<Snapshot> m_pending;
    bool m_reconciling = false;
    ObservationWatch* m_storeWatch = nullptr;
    ObservationWatch* m_servicesWatch = nullptr;
    QSet<QString> m_seenActivity;
    std::optional<AgentAttention> m_lastAttention;
    bool m_hadRealSession = false;
    bool m_pausedForClosedWindow = false;
    bool m_started = false;
    // Bound through the services once: a reconcile after they are gone does nothing.
    bool m_servicesBound = false;
    QDateTime m_lastSessionCheck;
    QString m_lastChatKey;
    CancellationSource m_gone;
    bool m_notifying = true;
};

} // namespace orvane
