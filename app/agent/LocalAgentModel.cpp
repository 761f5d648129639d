/*
 * Keeps one agent store in step with the person, workspace, server and AI settings, and carries
 * the user's actions to it. Changes in the services become a Snapshot with a text key; a queue
 * runs one reconcile at a time, which rebuilds the store or adjusts it, checks who owns the
 * connection and then starts, resumes or stops the agent. The store's own changes return through a
 * watch and turn into state, notifications, pending approvals and the chat link. A coroutine that
 * touches the model after a co_await tests a QPointer first, since the model or its store may be
 * gone by then.
 */
#include "app/agent/LocalAgentModel.h"

#include "agent/actions/ResponderActions.h"
#include "agent/approvals/AgentApprovalsModel.h"
#include "agent/approvals/LeadFormsModel.h"
#include "agent/core/AgentNetwork.h"
#include "agent/inbox/DemoInboxTransport.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/oauth/MCPOAuthClient.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/responder/AgentResponder.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentDirectories.h"
#include "agent/store/AgentJournalStore.h"
#include "ai/providers/AssistantProviderFactory.h"
#include "api/core/SignalOrGone.h"
#include "app/agent/LocalAgentAccess.h"
#include "app/agent/LocalAgentNotifier.h"
#include "app/agent/LocalAgentTexts.h"
#include "app/shell/ObservationWatch.h"
#include "design/helpers/ExternalLink.h"
#include "kit/app/AppServices.h"
#include "kit/app/OrvaneRoute.h"
#include "kit/app/Settings.h"
#include "kit/app/WebHandoff.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/platform/DesktopNotifications.h"
#include "kit/session/Keychain.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/DateText.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

namespace orvane {

using namespace Qt::Literals::StringLiterals;
namespace Own = LocalAgentOwnership;

namespace {

// These words become parts of the keys that reconcile compares as text, so their spelling must
// stay the same for equal values.
QString flag(bool value) {
    return value ? u"true"_s : u"false"_s;
}

// The demo never signs in through a browser.
class NoBrowserOpener : public AgentBrowserOpener {
public:
    QCoro::Task<bool> open(QUrl) override { co_return false; }
};

// The id decides: without one there is no workspace, even if the snapshot carries a name. An id
// without a name is accepted.
std::optional<AgentWorkspace> workspaceOf(const LocalAgentModel::Snapshot& snapshot) {
    if (!snapshot.workspaceId)
        return std::nullopt;
    return AgentWorkspace{*snapshot.workspaceId, snapshot.workspaceName};
}

// The demo's connection: the usual client with every scope of the agent, in the demo
// workspace, with no sign-in to lapse.
QCoro::Task<AgentIdentity> demoIdentity(std::weak_ptr<DemoAgentInboxTransport> weakTransport,
                                        AgentClock::Now now) {
    AgentIdentity identity;
    identity.clientId = u"demo"_s;
    identity.clientName = MCPOAuthConfiguration::clientName;
    identity.grantedScopes = MCPOAuthConfiguration::allScopes();
    identity.connectedAt = now();
    identity.reconnectBy = std::nullopt;
    // The closure that leads here holds the transport weakly, so it does not keep a replaced demo
    // alive; with the transport gone, the identity simply has no workspace. The workspace is read
    // when the demo connects, so a change made through setWorkspace before then counts.
    if (const std::shared_ptr<DemoAgentInboxTransport> transport = weakTransport.lock()) {
        if (const std::optional<AgentWorkspace> workspace = transport->workspace()) {
            identity.workspaceId = workspace->id;
            identity.workspaceName = workspace->name;
        }
    }
    co_return identity;
}

} // namespace

LocalAgentModel::LocalAgentModel(QObject* parent)
    : LocalAgentModel(Options{}, parent) {}

// Fills each option left empty with its default, so later code can call makeStore and the chat
// hooks without choosing again. Nothing is started here: the wiring, the presence and the first
// store wait for the first snapshot.
LocalAgentModel::LocalAgentModel(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_clock(m_options.clock.value_or(AgentClock::live()))
    , m_lastSessionCheck(QDateTime::currentDateTimeUtc()) {
    // Chat as the agent goes over the store's own MCP tools unless a test says otherwise.
    if (!m_options.chatToolFingerprint)
        m_options.chatToolFingerprint = [](const AgentResponderStore& store) { return store.chatKey(); };
    if (!m_options.makeChatToolSource) {
        m_options.makeChatToolSource = [](AgentResponderStore& store, const ChatModelProfile& profile) {
            return store.chatToolSource(profile);
        };
    }
    auto suite =
        m_options.suite ? m_options.suite : std::make_shared<DefaultsSuite>(u"orvane.app.settings"_s);
    m_settings = new LocalAgentSettings(std::move(suite), this);
    DesktopNotifications* center = m_options.notifications;
    if (!center)
        center = new FreedesktopNotifications(this);
    m_notifier = new LocalAgentNotifier(center, this);
    m_presence = m_options.presence ? m_options.presence : new LocalAgentPresence(this);
    // A presence handed in without a parent is adopted and goes with the model; one that has a
    // parent stays with that parent.
    if (!m_presence->parent())
        m_presence->setParent(this);
    m_presenceHandler = new LocalAgentPresenceHandler(*this, m_clock, this);
    m_approvals = new AgentApprovalsModel(this);
    m_leadForms = new LeadFormsModel(this);
    // The agent's items of its own: the person's session lives under the same account (the
    // environment's id) in the session's service.
    m_credentials = m_options.credentials
                        ? m_options.credentials
                        : std::make_shared<KeychainAgentCredentialStorage>(
                              std::make_shared<Keychain>(KeychainAgentCredentialStorage::service));
    // The closure copies the shared credentials and not `this`. The stores it makes and
    // forgetStoredTokens therefore work on the same storage.
    if (!m_options.makeStore) {
        m_options.makeStore = [credentials = m_credentials](const ServerEnvironment& environment,
                                                            const ClientInfo& clientInfo,
                                                            std::shared_ptr<LanguageModelProvider> provider) {
            return std::make_unique<AgentResponderStore>(
                environment, clientInfo, std::move(provider), credentials,
                AgentDirectories::environmentFolder(environment.id), std::make_shared<SystemBrowserOpener>(),
                AgentClock::live(), agentURLSession());
        };
    }
    QObject::connect(m_settings, &LocalAgentSettings::changed, this, &LocalAgentModel::notifyChanged);
    // The last-seen line is read from the lead forms' connections.
    QObject::connect(m_leadForms, &LeadFormsModel::changed, this, &LocalAgentModel::notifyChanged);
}

// QObject children are destroyed only in the base destructor, after this class's members are gone,
// so whatever refers back to the model has to be ended in this body. Cancelling the token ends the
// detached hourly loop of keepAlive.
LocalAgentModel::~LocalAgentModel() {
    m_gone.cancel();
    // The presence handler refers to this model; it goes first.
    delete m_presenceHandler;
    m_presenceHandler = nullptr;
}

// The settings and the lead forms are connected to this slot and not straight to changed(), so
// that they obey the same m_notifying switch.
void LocalAgentModel::notifyChanged() {
    if (m_notifying)
        Q_EMIT changed();
}

// ---- queries ----

std::optional<Own::Workspace> LocalAgentModel::connectedWorkspace() const {
    const auto& owners = m_settings->owners();
    const auto found = owners.constFind(m_environment.id);
    const std::optional<LocalAgentSettings::Owner> owner =
        found == owners.constEnd() ? std::nullopt : std::optional(*found);
    // Either source may be missing: no store or no sign-in gives no identity, and an environment
    // nobody connected has no saved owner. The ownership rules decide between the two.
    return Own::connectedWorkspace(m_store ? m_store->identity() : std::nullopt, owner);
}

// Unknown counts as no conflict: with no current workspace, or none known for the connection, the
// answer is false. Connected to "a" while "b" is shown gives true, and then monitorLeadForm and
// setAsResponder do nothing.
bool LocalAgentModel::answersAnotherWorkspace() const {
    if (m_isDemo || !m_store || !m_store->isConnected() || !m_currentWorkspaceId)
        return false;
    const auto workspace = connectedWorkspace();
    return workspace && workspace->id != *m_currentWorkspaceId;
}

bool LocalAgentModel::isOwner() const {
    return Own::isOwner(m_isDemo, m_signedIn, m_currentUserId, m_settings->owners(), m_environment.id);
}

QString LocalAgentModel::connectedClientName() const {
    if (m_store && m_store->identity())
        return m_store->identity()->clientName;
    return LocalAgentTexts::defaultClientName();
}

// m_sessionSignedOut is set only by the session's explicit signed-out state, so a session that is
// merely not signed in yet does not count. A revoked session leaves the connection and its owner
// in place, and this query is what keeps the tray item visible in that state.
bool LocalAgentModel::signedOutWhileConnected() const {
    return !m_isDemo && m_store && m_store->isConnected() && m_sessionSignedOut &&
           m_settings->owners().contains(m_environment.id);
}

std::optional<QString> LocalAgentModel::refusedModelHost() const {
    if (!m_services || !m_services->settings())
        return std::nullopt;
    const Settings& settings = *m_services->settings();
    return Own::refusedModelHost(m_aiEnabled, settings.aiProvider(), settings.ollamaHost(),
                                 settings.localServerHost());
}

// Gives the previous and the current workspace when the attention that decides is a workspace
// change, otherwise nothing. While it has a value, connect() does not start the agent;
// answerForCurrentWorkspace() and connectAgain() act only when it has one.
std::optional<std::pair<QString, QString>> LocalAgentModel::workspaceChange() const {
    if (!m_store)
        return std::nullopt;
    const auto attention = Own::decidingAttention(m_store->attention(), m_store->status());
    if (!attention || attention->kind() != AgentAttention::Kind::workspaceChanged)
        return std::nullopt;
    return std::pair(attention->previous(), attention->current());
}

bool LocalAgentModel::showsMenuBarExtra() const {
    return m_settings->showMenuBar() && m_store && m_store->isConnected() &&
           (isOwner() || signedOutWhileConnected());
}

// ---- wiring and reconcile ----

void LocalAgentModel::bindServices(AppServices* services, AssistantModel* assistant) {
    m_services = services;
    m_assistant = assistant;
    // Without services no snapshot is made, so the last reconciled state stays as it was.
    if (!services)
        return;
    // The inbox's decisions and assignments go by the workspace's one write road, as the pages' do.
    RecordWrites& road = RecordWrites::of(services->workspace(), services);
    m_approvals->setWrites(&road);
    m_leadForms->setWrites(&road);
    // Lets reconcile tell two cases apart: a snapshot bound directly, which works without
    // services, and services that were bound and have since been destroyed, where the queued
    // snapshot is dropped.
    m_servicesBound = true;
    bindSnapshot(makeSnapshot(*services, assistant));
}

void LocalAgentModel::bindSnapshot(Snapshot snapshot) {
    if (!m_started)
        startWiring();
    // Composed again here, so that a snapshot built by hand, without a key, is compared like one
    // from makeSnapshot.
    snapshot.key = snapshot.composedKey();
    if (snapshot.key == m_configuredKey)
        return;
    // The key is remembered when the snapshot is queued, not when it is reconciled, so duplicates
    // are measured against the newest request. A, A, B, A queues A, B, A: the second A is dropped,
    // the last one is not.
    m_configuredKey = snapshot.key;
    m_pending.push_back(std::move(snapshot));
    // A drain that is already running takes the new snapshot from the queue itself. Starting a
    // second one would let two reconciles interleave at their awaits and work on the same store.
    if (!m_reconciling)
        drainReconciles();
}

// Works through the queue strictly in order, one snapshot at a time. bindSnapshot does not wait
// for it; whoever needs the result waits in reconciled().
QCoro::Task<void> LocalAgentModel::drainReconciles() {
    QPointer<LocalAgentModel> self(this);
    m_reconciling = true;
    while (self && !self->m_pending.empty()) {
        Snapshot next = std::move(self->m_pending.front());
        self->m_pending.pop_front();
        co_await self->reconcile(std::move(next));
    }
    // The loop also ends when the model was destroyed during a reconcile, and then no member may
    // be touched any more.
    if (!self)
        co_return;
    // Lowered before the signal, because a waiter in reconciled() tests the flag again when it
    // wakes and would otherwise go back to waiting for a signal that has already passed.
    m_reconciling = false;
    Q_EMIT reconcileFinished();
}

QCoro::Task<void> LocalAgentModel::reconciled() {
    QPointer<LocalAgentModel> self(this);
    // A loop and not a single wait: by the time the waiter resumes, a new snapshot may have
    // started another drain. With nothing running it returns without waiting.
    while (self && self->m_reconciling)
        co_await signalOrGone(self.data(), &LocalAgentModel::reconcileFinished);
}

// Runs once, at the first snapshot. The closures given out here look up m_store when they are
// called and do not capture it, because rebuild replaces the store during the model's life.
void LocalAgentModel::startWiring() {
    m_started = true;
    keepAlive(this, m_clock, m_gone.token());
    m_approvals->setJournalRecord(
        [self = QPointer(this)](const QString& conversationId) -> std::optional<ConversationRecord> {
            if (!self || !self->m_store)
                return std::nullopt;
            return self->m_store->journal()->conversationRecord(conversationId);
        });
    m_approvals->setWorkspaceMismatch(
        [self = QPointer(this)] { return self && self->answersAnotherWorkspace(); });
    m_approvals->setGrantWorkspaceName([self = QPointer(this)]() -> std::optional<QString> {
        if (!self)
            return std::nullopt;
        const auto workspace = self->connectedWorkspace();
        return workspace ? workspace->name : std::nullopt;
    });
    m_notifier->registerCategories();
    QPointer<LocalAgentModel> self(this);
    // The handler is set before startPresence(), so that an event reported as soon as presence
    // starts already has somewhere to go.
    m_presence->setOnEvent([self](LocalAgentPresence::Event event) -> QCoro::Task<void> {
        if (self)
            co_await self->m_presenceHandler->handlePresence(event);
    });
    m_presence->startPresence();
    m_servicesWatch = new ObservationWatch(this);
    m_servicesWatch->arm(
        [self](ObservationWatch::Tracker& tracker) {
            if (!self || !self->m_services)
                return;
            tracker.follow(self->m_services->session(), &SessionStore::stateChanged);
            tracker.follow(self->m_services->workspace(), &WorkspaceStore::currentIdChanged);
            tracker.follow(self->m_services.data(), &AppServices::environmentChanged);
            tracker.follow(self->m_services.data(), &AppServices::isDemoChanged);
        },
        [self] {
            // Any followed signal leads to a whole new snapshot. A signal that changed nothing of
            // interest yields the same key and is dropped in bindSnapshot.
            if (self && self->m_services && self->m_assistant)
                self->bindServices(self->m_services, self->m_assistant);
        });
}

// The pointer, the clock and the token are parameters held in the coroutine's own frame, so
// nothing of the model is read while it sleeps and the model can be destroyed in between.
QCoro::Task<void> LocalAgentModel::keepAlive(QPointer<LocalAgentModel> model, AgentClock clock,
                                             CancellationToken gone) {
    while (model && !gone.isCancelled()) {
        try {
            co_await clock.sleep(std::chrono::hours(1), gone);
        } catch (const std::exception&) {
            // An interrupted sleep is not the end; only the model's end is.
        }
        if (!model || gone.isCancelled())
            co_return;
        const QDateTime now = clock.now();
        co_await model->checkSessionIfDue(now);
    }
}

// Copies everything reconcile needs at one moment. The reconcile may run much later, after others
// in the queue, and must not mix this state with what the services say by then. Without an
// assistant, AI counts as switched on.
LocalAgentModel::Snapshot LocalAgentModel::makeSnapshot(const AppServices& services,
                                                        const AssistantModel* assistant) {
    Snapshot snapshot;
    snapshot.environment = services.environment();
    snapshot.isDemo = services.isDemo();
    snapshot.aiEnabled = assistant ? assistant->enabled() : true;
    const SessionState& state = services.session()->state();
    snapshot.signedIn = state.isSignedIn();
    if (const auto* out = std::get_if<SessionState::SignedOut>(&state.value)) {
        snapshot.signedOut = true;
        snapshot.sessionEnd = Own::sessionEndFor(out->reason);
    }
    if (const auto session = state.session(); session && session->user) {
        snapshot.userId = session->user->id;
        snapshot.userEmail = session->user->email;
    }
    snapshot.workspaceId = services.workspace()->currentId();
    if (const auto workspace = services.workspace()->currentWorkspace())
        snapshot.workspaceName = workspace->name;
    const Settings& settings = *services.settings();
    // Covers the host and model of both local options, not just of the provider in use. A change
    // of any one of the five makes a different key, and reconcile then gives the store a new
    // provider.
    snapshot.providerKey =
        QList<QString>{toWire(settings.aiProvider()), settings.ollamaHost().toString(QUrl::FullyEncoded),
                       settings.ollamaModel(), settings.localServerHost().toString(QUrl::FullyEncoded),
                       settings.localServerModel()}
            .join(u'|');
    snapshot.key = snapshot.composedKey();
    return snapshot;
}

// The parts stand in a fixed order, for example "env|false|true|true|false|w1|u1|…" for a
// signed-in person with AI on. An absent id and an empty one look the same. What is not in the
// key, such as the email or the workspace's name, does not start a reconcile by itself and is
// taken over by the next one that runs.
QString LocalAgentModel::Snapshot::composedKey() const {
    return QList<QString>{environment.id,
                          flag(isDemo),
                          flag(aiEnabled),
                          flag(signedIn),
                          flag(signedOut),
                          workspaceId.value_or(QString()),
                          userId.value_or(QString()),
                          providerKey}
        .join(u'|');
}

// Null without services; the store is then made or kept without a provider. A factory in the
// options takes the place of the usual one.
std::shared_ptr<LanguageModelProvider> LocalAgentModel::providerFromSettings() const {
    if (!m_services)
        return nullptr;
    if (m_options.makeProvider)
        return m_options.makeProvider(*m_services->settings());
    return AssistantProviderFactory::makeProvider(*m_services->settings());
}

// Applies one snapshot in a fixed order: the copied facts, the end of a session, the right store,
// the owner check, and only then starting or stopping. The owner check must precede the start, or
// the agent could run for a person who did not connect it.
QCoro::Task<void> LocalAgentModel::reconcile(Snapshot snapshot) {
    QPointer<LocalAgentModel> self(this);
    if (m_servicesBound && !m_services)
        co_return;
    assign(m_environment, snapshot.environment);
    assign(m_isDemo, snapshot.isDemo);
    assign(m_aiEnabled, snapshot.aiEnabled);
    assign(m_signedIn, snapshot.signedIn);
    assign(m_sessionSignedOut, snapshot.signedOut);
    // A new sign-in starts the interval for checkSessionIfDue afresh. This has to be tested before
    // m_hadRealSession is raised below, since that flag is what marks the sign-in as new.
    if (snapshot.signedIn && !m_hadRealSession)
        m_lastSessionCheck = m_clock.now();
    assign(m_currentUserId, snapshot.userId);
    assign(m_currentUserEmail, snapshot.userEmail);
    assign(m_currentWorkspaceId, snapshot.workspaceId);
    assign(m_currentWorkspaceName, snapshot.workspaceName);

    if (!snapshot.isDemo) {
        if (snapshot.signedIn) {
            // Remembers that someone was really signed in. Only a sign-out that follows counts as
            // the end of a session: a signed-out state right at launch leaves stored connections
            // alone, and lowering the flag makes each end count once.
            m_hadRealSession = true;
        } else if (snapshot.signedOut && m_hadRealSession) {
            m_hadRealSession = false;
            if (snapshot.sessionEnd == Own::SessionEnd::revoked) {
                // A revoked session pauses the agent and keeps its connection, so the same person
                // can sign in again and carry on; the signedOut pause reason is what the resuming
                // branch below looks for. Any other end of a session forgets the connections.
                if (m_store && m_store->isConnected() && Own::wantsToRun(m_store->status())) {
                    m_store->pauseForSignOut();
                    if (m_settings->notify())
                        m_notifier->post(LocalAgentTexts::signedOutTitle(), LocalAgentTexts::signedOutBody(),
                                         std::nullopt, LocalAgentNotifier::attentionCategory,
                                         {{u"environmentId"_s, m_environment.id}});
                }
            } else {
                co_await forgetAllConnections();
                if (!self)
                    co_return;
            }
        }
    }

    // The store belongs to an environment and a mode, such as "env|false". Another person,
    // workspace or provider keeps the same store and only adjusts it; another server or a switch
    // to or from the demo builds a new one.
    const QString scope = snapshot.environment.id + u"|"_s + flag(snapshot.isDemo);
    if (scope == m_storeScope && m_store) {
        if (snapshot.providerKey != m_providerKey)
            m_store->setProvider(snapshot.aiEnabled ? providerFromSettings() : nullptr);
    } else {
        co_await rebuild(scope, snapshot);
        if (!self)
            co_return;
    }
    m_providerKey = snapshot.providerKey;
    // The demo's transport lives as long as its store, so a workspace change within the demo has
    // to be passed on to it.
    if (snapshot.isDemo && m_demoTransport)
        m_demoTransport->setWorkspace(workspaceOf(snapshot));
    if (const auto client = serviceClient(); client && !snapshot.isDemo) {
        // Bound only when the client differs, because binding again clears the forms' marks, such
        // as a running busy state.
        if (m_leadForms->source() != client)
            m_leadForms->bind(client);
        if (m_approvals->source() != client)
            m_approvals->setSource(client);
    }
    if (!m_store)
        co_return;

    // Whoever signs in is checked against the person who connected the agent: anyone else
    // gets a disconnected agent, its sign-in forgotten, never the owner's connection.
    if (!snapshot.isDemo && snapshot.signedIn && snapshot.userId && m_store->isConnected()) {
        const auto& owners = m_settings->owners();
        const auto found = owners.constFind(snapshot.environment.id);
        if (found == owners.constEnd() || found->userId != *snapshot.userId) {
            // A missing owner counts as a mismatch just as a different one does. The entry is
            // removed before the wait, so nothing that runs during the disconnect still finds the
            // previous person there.
            m_settings->setOwner(std::nullopt, snapshot.environment.id);
            AgentResponderStore* store = m_store.get();
            co_await store->disconnect(true, false);
            if (!self)
                co_return;
        }
    }
    if (!m_store)
        co_return;
    // After the check above, so that the store is given its owner only once a foreign connection
    // is gone, and before the start below.
    bindOwner();

    if (m_aiEnabled) {
        // Switching AI off takes the provider away without changing the provider key, so switching
        // it on again would not pass the key comparison above. The missing provider is noticed
        // here and put back.
        if (!m_store->providerName())
            m_store->setProvider(providerFromSettings());
        if (isOwner() && m_store->isConnected()) {
            const AgentStatus& status = m_store->status();
            // An agent that has not run yet is started; one paused by the sign-out is restarted.
            // Paused for any other reason, for instance by the user, it stays paused: signing in
            // does not override that choice.
            if (status.kind() == AgentStatus::Kind::idle) {
                co_await m_store->start();
                if (!self)
                    co_return;
            } else if (status.kind() == AgentStatus::Kind::paused && status.pauseReason() &&
                       *status.pauseReason() == AgentPauseReason::signedOut) {
                m_store->restart();
            }
        }
    } else if (m_store) {
        // The responder is stopped before its provider is taken away, so it is not left running
        // without a model.
        if (Own::wantsToRun(m_store->status()) && m_store->responder())
            m_store->responder()->stop();
        m_store->setProvider(nullptr);
    }
    refreshState();
    syncChatLink();
    QPointer<LeadFormsModel> forms(m_leadForms);
    co_await forms->reload();
}

// Scope and snapshot are taken by value because they must outlast the wait for restore(). The
// steps are ordered so that the old store falls silent first, the new one is in place before
// anything is told of it, and it is watched only once its history is loaded.
QCoro::Task<void> LocalAgentModel::rebuild(QString scope, Snapshot snapshot) {
    QPointer<LocalAgentModel> self(this);
    // Removed first, so that stopping the old responder below does not come back as a change to
    // handle.
    delete m_storeWatch;
    m_storeWatch = nullptr;
    if (m_store) {
        m_store->cancelConnect();
        if (const auto& responder = m_store->responder())
            responder->stop();
    }
    m_presence->setActivity(std::nullopt);
    m_storeScope = scope;
    auto provider = snapshot.aiEnabled ? providerFromSettings() : nullptr;
    const ClientInfo clientInfo = m_services ? m_services->clientInfo() : ClientInfo::current();
    // Dropped before the new store is made; makeDemoStore sets a fresh one, and outside the demo
    // it stays empty.
    m_demoTransport.reset();
    std::unique_ptr<AgentResponderStore> made =
        snapshot.isDemo ? makeDemoStore(snapshot, clientInfo, provider)
                        : m_options.makeStore(snapshot.environment, clientInfo, provider);
    AgentResponderStore* store = made.get();
    if (!snapshot.isDemo) {
        // The chat's confirmed writes queue with the pages' on the road of the workspace shown.
        store->setWriteRoad([self = QPointer(this)]() -> RecordWrites* {
            if (!self || !self->m_services || !self->m_services->workspace())
                return nullptr;
            return &RecordWrites::of(self->m_services->workspace(), self->m_services.data());
        });
    }
    // The demo's actions are set in makeDemoStore. These go over the new store's own client, so
    // they have to be replaced together with the store.
    if (!snapshot.isDemo)
        m_responderActions = std::make_shared<MCPResponderActions>(store->mcpClient());
    const std::shared_ptr<OrvaneClient> client = snapshot.isDemo ? nullptr : serviceClient();
    m_leadForms->bind(client);
    m_approvals->setSource(client);
    m_approvals->setSheet(std::nullopt);
    // After the swap `made` holds the old store, if there was one, while m_store already answers
    // with the new one.
    std::swap(m_store, made);
    // The old store's work in flight ends on its own; what it still reports is ignored.
    if (made)
        made.release()->deleteLater();
    // Entry ids are cleared here and filled again from the restored history below, before the
    // watch is armed. Without that, each restored entry would look new to storeChanged and could
    // be announced once more.
    m_seenActivity.clear();
    notifyChanged();
    co_await store->restore();
    // Another store may have taken this one's place during the restore; the history read here
    // would then belong to neither the model nor its watch.
    if (!self || m_store.get() != store)
        co_return;
    for (const AgentActivityEntry& entry : store->activity())
        m_seenActivity.insert(entry.id);
    m_lastAttention = store->attention();
    watchStore();
}

std::unique_ptr<AgentResponderStore>
LocalAgentModel::makeDemoStore(const Snapshot& snapshot, const ClientInfo& clientInfo,
                               std::shared_ptr<LanguageModelProvider> provider) {
    // One temporary folder serves the demo for the model's whole life, so a demo store made later
    // for the same environment gets the same path. QTemporaryDir removes the folder when the model
    // goes.
    if (!m_demoFolder)
        m_demoFolder = std::make_unique<QTemporaryDir>();
    m_demoTransport = std::make_shared<DemoAgentInboxTransport>(m_clock, workspaceOf(snapshot));
    m_responderActions = std::make_shared<DemoResponderActions>();
    AgentResponderStore::Overrides demo;
    // The transport is shared between the store and the model, because reconcile still has to
    // change its workspace. Credentials stay in memory, so the demo does not touch the keychain.
    demo.transport = m_demoTransport;
    demo.actions = m_responderActions;
    demo.authorize = [transport = std::weak_ptr<DemoAgentInboxTransport>(m_demoTransport),
                      now = m_clock.now] { return demoIdentity(transport, now); };
    return std::make_unique<AgentResponderStore>(
        snapshot.environment, clientInfo, std::move(provider),
        std::make_shared<InMemoryAgentCredentialStorage>(),
        m_demoFolder->path() + u"/"_s + AgentDirectories::folderName(snapshot.environment.id),
        std::make_shared<NoBrowserOpener>(), m_clock, agentURLSession(), std::move(demo));
}

void LocalAgentModel::watchStore() {
    QPointer<LocalAgentModel> self(this);
    QPointer<AgentResponderStore> store(m_store.get());
    m_storeWatch = new ObservationWatch(this);
    m_storeWatch->arm(
        [store](ObservationWatch::Tracker& tracker) {
            tracker.follow(store.data(), &AgentResponderStore::changed);
        },
        [self, store] {
            // A replaced store's late changes are not this model's concern.
            if (self && store && self->m_store.get() == store.data())
                self->storeChanged();
        });
}

// The store reports that something changed but not what, so the news is found by comparison:
// entries against the ids seen so far, the attention against the last one told.
void LocalAgentModel::storeChanged() {
    refreshState();
    QList<const AgentActivityEntry*> fresh;
    for (const AgentActivityEntry& entry : m_store->activity()) {
        if (!m_seenActivity.contains(entry.id))
            fresh.append(&entry);
    }
    // Newest first in the store; the oldest new entry is told first.
    const QList<AgentActivityEntry> entries = [&] {
        // With "c, b, a" in the store and "a" already seen, `fresh` is "c, b" and this gives "b,
        // c". The entries are copied because pointers into the store's list would not survive a
        // change to it during the notifications.
        QList<AgentActivityEntry> copies;
        for (auto it = fresh.crbegin(); it != fresh.crend(); ++it)
            copies.append(**it);
        return copies;
    }();
    bool draftArrived = false;
    for (const AgentActivityEntry& entry : entries) {
        m_seenActivity.insert(entry.id);
        notifyActivity(entry);
        draftArrived = draftArrived || entry.kind == AgentActivityEntry::Kind::draftAwaitingApproval;
    }
    if (m_store && m_store->attention() != m_lastAttention) {
        // Also stored when the attention has gone. The same attention coming back later then
        // differs from the stored one and is told again, while one that merely persists is told
        // once.
        m_lastAttention = m_store->attention();
        if (m_lastAttention)
            notifyAttention(*m_lastAttention);
    }
    // Refreshed once after the loop, however many drafts arrived together.
    if (draftArrived)
        refreshApprovals();
    syncChatLink();
}

void LocalAgentModel::refreshState() {
    if (!m_store) {
        assign(m_state, LocalAgentState::disconnected());
        m_presence->setActivity(std::nullopt);
        return;
    }
    bindOwner();
    assign(m_state, localAgentStateFor({true, m_store->isConnected(), m_store->status(), m_aiEnabled,
                                        signedOutWhileConnected()}));
    if (m_state.isWorking()) {
        // This runs at each store change; the activity is requested once and then held until the
        // agent stops working.
        if (!m_presence->activity())
            m_presence->setActivity(LocalAgentPresence::ProcessActivity{
                u"Orvane's local agent is listening for lead-form inquiries"_s});
    } else {
        m_presence->setActivity(std::nullopt);
    }
}

// Null in the demo, so that the lead forms and the approvals are not bound to a real server there.
std::shared_ptr<OrvaneClient> LocalAgentModel::serviceClient() const {
    if (!m_services || m_services->isDemo())
        return nullptr;
    return m_services->client();
}

bool LocalAgentModel::draftWaits(const QString& conversationId) const {
    if (!m_store)
        return false;
    const std::optional<ConversationRecord> record = m_store->journal()->conversationRecord(conversationId);
    return record && record->state == ReplyState::draftAwaitingApproval;
}

QCoro::Task<void> LocalAgentModel::refreshApprovals() {
    QPointer<AgentApprovalsModel> approvals(m_approvals);
    // Signed out and outside the demo the list stays empty, and refreshPending still runs with it.
    QList<QString> drafts;
    if (m_isDemo || m_signedIn) {
        // Newest first; each conversation counts once, at its latest entry.
        using Kind = AgentActivityEntry::Kind;
        // Only these kinds say something about where a conversation stands. Entries of other kinds
        // are passed over without marking the conversation as seen, so they cannot hide a waiting
        // draft beneath them.
        static constexpr std::array conversational{
            Kind::received, Kind::replied, Kind::draftAwaitingApproval, Kind::needsHuman,
            Kind::skipped,  Kind::closed,  Kind::modelUnavailable};
        QSet<QString> seen;
        const QList<AgentActivityEntry> activity =
            m_store ? m_store->activity() : QList<AgentActivityEntry>();
        for (const AgentActivityEntry& entry : activity) {
            if (std::find(conversational.begin(), conversational.end(), entry.kind) == conversational.end() ||
                !entry.conversationId || entry.conversationId->isEmpty() ||
                seen.contains(*entry.conversationId))
                continue;
            // Take, newest first, "received c1, draft c2, draft c1". c1 is settled at its received
            // entry, where the journal is asked whether its draft still waits; c2 is added
            // directly; the older entry of c1 is skipped, so no id comes twice.
            seen.insert(*entry.conversationId);
            // A note since (the buyer wrote while the draft waits) leaves the draft waiting: the
            // journal's record says so.
            if (entry.kind == AgentActivityEntry::Kind::draftAwaitingApproval ||
                draftWaits(*entry.conversationId))
                drafts.append(*entry.conversationId);
            // Five conversations are enough; older drafts are left out.
            if (drafts.size() >= 5)
                break;
        }
    }
    co_await approvals->refreshPending(drafts);
}

void LocalAgentModel::bindOwner() {
    if (!m_store)
        return;
    auto owner = Own::ownerFor(m_isDemo, m_settings->owners(), m_environment.id, m_currentUserId,
                               m_currentUserEmail, m_store->owner());
    // refreshState calls this at each store change. Writing the owner only when it differs keeps
    // the write from setting off the watch again without need.
    if (owner != m_store->owner())
        m_store->setOwner(std::move(owner));
}

// Collects the facts and leaves the decision to chatLinkParts, which returns the key and whether
// tools are offered. A lost grant and an unconfirmed workspace are passed separately, since the
// store may still count as connected in both cases.
AssistantModel::AgentChatLink LocalAgentModel::chatLink() {
    Own::ChatLinkInputs inputs;
    inputs.hasStore = m_store != nullptr;
    inputs.isDemo = m_isDemo;
    inputs.aiEnabled = m_aiEnabled;
    inputs.isOwner = isOwner();
    inputs.clientName = connectedClientName();
    inputs.connectedWorkspace = connectedWorkspace();
    inputs.currentWorkspaceId = m_currentWorkspaceId;
    if (m_store) {
        inputs.connected = m_store->isConnected();
        if (m_options.chatToolFingerprint)
            inputs.toolFingerprint = m_options.chatToolFingerprint(*m_store);
        inputs.answersAnotherWorkspace = answersAnotherWorkspace();
        const auto attention = Own::decidingAttention(m_store->attention(), m_store->status());
        inputs.grantLost = attention && attention->kind() == AgentAttention::Kind::reconsentRequired;
        inputs.workspaceUnconfirmed = workspaceChange().has_value();
    }
    Own::ChatLinkParts parts = Own::chatLinkParts(inputs);
    AssistantModel::AgentChatLink link;
    link.agent = parts.agent;
    link.key = parts.key;
    QPointer<AgentResponderStore> store(m_store.get());
    const bool offers = parts.offersTools;
    // Decided now: a link made while the agent was not in good standing never offers its tools.
    link.toolSource = [store, offers, make = m_options.makeChatToolSource](
                          const ChatModelProfile& profile) -> std::optional<AssistantToolSource> {
        // The store is held weakly and the factory by copy, so the link can outlive both the store
        // and the model; with the store gone it offers no tools.
        if (!offers || !store || !make)
            return std::nullopt;
        return make(*store, profile);
    };
    return link;
}

// The assistant is configured again only when the link's key differs, as this is reached at each
// store change. The key is stored first, so a call that comes back here during configure() finds
// nothing to do.
void LocalAgentModel::syncChatLink() {
    const AssistantModel::AgentChatLink link = chatLink();
    if (link.key == m_lastChatKey)
        return;
    m_lastChatKey = link.key;
    if (m_services && m_assistant)
        m_assistant->configure(m_services);
}

// A sign-in in progress is cancelled and the queue of reconciles runs out before anything is
// erased. Otherwise a reconcile halfway through could start the agent again after its connection
// was forgotten.
QCoro::Task<void> LocalAgentModel::prepareForSignOut() {
    QPointer<LocalAgentModel> self(this);
    if (m_store)
        m_store->cancelConnect();
    co_await reconciled();
    if (!self)
        co_return;
    co_await forgetAllConnections();
}

QCoro::Task<void> LocalAgentModel::prepareForServerChange() {
    QPointer<LocalAgentModel> self(this);
    if (m_store)
        m_store->cancelConnect();
    co_await reconciled();
    if (!self)
        co_return;
    if (m_store) {
        AgentResponderStore* store = m_store.get();
        // With false as the first argument the sign-in is kept, so the agent can be used again
        // when the person returns to this server; disconnect() passes true and forgets it.
        co_await store->disconnect(false, false);
        if (!self)
            co_return;
    }
    // A signed-out state seen after the change of server is then not taken for the end of a
    // session, which would make reconcile forget the stored connections.
    m_hadRealSession = false;
}

QCoro::Task<void> LocalAgentModel::checkSessionIfDue(QDateTime now) {
    if (!m_state.isWorking() || !m_signedIn || m_isDemo || !m_services)
        co_return;
    // 43200 seconds are twelve hours. keepAlive asks hourly: if the last check was at 08:00, a
    // call at 19:59 finds 43140 and returns, one at 20:00 finds 43200 and validates.
    if (m_lastSessionCheck.secsTo(now) < 43200)
        co_return;
    // Set before the wait, so the next hourly call does not start a second validation while this
    // one is running.
    m_lastSessionCheck = now;
    QPointer<SessionStore> session(m_services->session());
    co_await session->validate();
}

// ---- actions ----

QCoro::Task<void> LocalAgentModel::connect() {
    QPointer<LocalAgentModel> self(this);
    // One connect at a time, and not without AI. The demo may connect without a person; otherwise
    // the owner must be known, because it is saved below.
    if (!m_store || !m_aiEnabled || m_connecting || !(m_isDemo || m_currentUserId))
        co_return;
    assign(m_connecting, true);
    assign(m_connectError, std::optional<QString>());
    QPointer<AgentResponderStore> store(m_store.get());
    // The person, workspace and environment are copied before the sign-in, which can take long.
    // The connection belongs to whoever began it, even if the model has moved on to another by the
    // time it completes.
    const QString environmentId = m_environment.id;
    const bool isDemo = m_isDemo;
    const std::optional<QString> userId = m_currentUserId;
    const std::optional<QString> workspaceId = userId ? m_currentWorkspaceId : std::nullopt;
    const std::optional<QString> workspaceName = userId ? m_currentWorkspaceName : std::nullopt;
    const bool ok = co_await store->connect();
    if (!self)
        co_return;
    if (ok && store && store->isConnected() && !isDemo && userId) {
        LocalAgentSettings::Owner owner{*userId, workspaceId, workspaceName};
        // The workspace that was granted wins over the one on screen: with "a" shown and "b"
        // granted, the owner is saved with "b".
        if (store->identity()->workspaceId) {
            owner.workspaceId = store->identity()->workspaceId;
            owner.workspaceName = store->identity()->workspaceName;
        }
        m_settings->setOwner(owner, environmentId);
    }
    if (!store || m_store.get() != store.data() || !m_aiEnabled) {
        // A connection made for a store this model let go, or after AI was switched off, keeps
        // its sign-in but does not run.
        if (store && store->isConnected())
            co_await store->disconnect(false, false);
        if (!self)
            co_return;
        refreshState();
        assign(m_connecting, false);
        co_return;
    }
    if (ok && store->isConnected()) {
        // A connection that succeeded can still carry a notice, and it is shown through the same
        // field as an error.
        if (const std::shared_ptr<MCPOAuthClient>& oauth = store->oauth())
            assign(m_connectError, oauth->takeSignInNotice());
        if (m_settings->notify())
            co_await m_notifier->requestPermission(*m_settings);
        if (!self || !store)
            co_return;
        bindOwner();
        // With a workspace change undecided the agent stays connected but is not started; the user
        // settles that first.
        if (!workspaceChange() && isOwner())
            co_await store->start();
        if (!self)
            co_return;
        QPointer<LeadFormsModel> forms(m_leadForms);
        co_await forms->reload();
        if (!self)
            co_return;
    } else {
        assign(m_connectError, store->lastError());
    }
    refreshState();
    assign(m_connecting, false);
}

// Ends the connection and forgets its sign-in. The saved owner goes before the wait, so the
// connection has no owner while it is being taken down; the demo has no saved owner, so the real
// one under the same environment is left alone.
QCoro::Task<void> LocalAgentModel::disconnect() {
    QPointer<LocalAgentModel> self(this);
    if (m_store)
        m_store->cancelConnect();
    if (!m_isDemo)
        m_settings->setOwner(std::nullopt, m_environment.id);
    // Otherwise opening the main window later would still act on a pause that belonged to the
    // ended connection.
    m_pausedForClosedWindow = false;
    if (m_store) {
        QPointer<AgentResponderStore> store(m_store.get());
        co_await store->disconnect(true, false);
        if (!self)
            co_return;
    }
    refreshState();
}

QCoro::Task<void> LocalAgentModel::resume() {
    // The user's own command replaces the pause made for the closed window, so the next opening of
    // the window has nothing left to undo.
    m_pausedForClosedWindow = false;
    if (!isOwner() || !m_store)
        co_return;
    if (m_store->status().kind() == AgentStatus::Kind::idle)
        co_await m_store->start();
    else
        m_store->restart();
}

QCoro::Task<void> LocalAgentModel::forgetAllConnections() {
    QPointer<LocalAgentModel> self(this);
    // In the demo disconnect() touches only the demo's store, so no environment is excepted and
    // the real connection of the current one is forgotten in the loop as well.
    const std::optional<QString> current = m_isDemo ? std::nullopt : std::optional(m_environment.id);
    co_await disconnect();
    if (!self)
        co_return;
    // keys() returns a copy, which the loop needs since it removes entries from the owners as it
    // goes. Sorting gives a fixed order.
    QList<QString> others = m_settings->owners().keys();
    std::sort(others.begin(), others.end());
    for (const QString& id : others) {
        if (id == current)
            continue;
        co_await forgetStoredTokens(id);
        if (!self)
            co_return;
        // The owner goes after the tokens. If the model ends in between, the entry is still there
        // and a later run finds this environment again.
        m_settings->setOwner(std::nullopt, id);
    }
}

// Other environments have no store to disconnect, so their stored record is edited directly:
// tokens, connection time and workspace go, the rest is saved back. The local shared pointer keeps
// the storage alive even if the model goes.
QCoro::Task<void> LocalAgentModel::forgetStoredTokens(QString environmentId) {
    std::shared_ptr<AgentCredentialStorage> storage = m_credentials;
    std::optional<MCPAgentCredentials> credentials;
    try {
        credentials = co_await storage->load(environmentId);
    } catch (const std::exception&) {
        co_return;
    }
    if (!credentials || !credentials->tokens)
        co_return;
    credentials->tokens.reset();
    credentials->connectedAt.reset();
    credentials->workspace.reset();
    try {
        co_await storage->save(*credentials, environmentId);
    } catch (const std::exception&) {
    }
}

// Carries out the steps in order. The store is looked up anew for each, since a step can take long
// enough for a reconcile to replace it or for the model to go.
QCoro::Task<void> LocalAgentModel::runRecovery(QList<RecoveryStep> steps) {
    QPointer<LocalAgentModel> self(this);
    for (RecoveryStep step : steps) {
        if (!self || !self->m_store)
            co_return;
        QPointer<AgentResponderStore> store(self->m_store.get());
        switch (step) {
        case RecoveryStep::adoptWorkspace: {
            co_await store->acceptWorkspace();
            if (!self || !store)
                co_return;
            const auto& owners = m_settings->owners();
            const auto found = owners.constFind(m_environment.id);
            // The saved owner names the workspace too, so it has to follow the one just adopted;
            // the person stays the same. The demo has no saved owner to update.
            if (!m_isDemo && found != owners.constEnd() && store->identity() &&
                store->identity()->workspaceId)
                m_settings->setOwner(LocalAgentSettings::Owner{found->userId, store->identity()->workspaceId,
                                                               store->identity()->workspaceName},
                                     m_environment.id);
            break;
        }
        case RecoveryStep::start:
            co_await store->start();
            break;
        case RecoveryStep::restart:
            store->restart();
            break;
        case RecoveryStep::connect:
            co_await self->connect();
            break;
        }
    }
}

QCoro::Task<void> LocalAgentModel::reconnect() {
    if (!m_store)
        co_return;
    const auto attention = Own::decidingAttention(m_store->attention(), m_store->status());
    using Kind = AgentAttention::Kind;
    // These three kinds concern the grant itself, so restarting with the same sign-in would not
    // settle them and a new connection is made. Anything else is a plain restart, which is left to
    // the owner.
    if (attention &&
        (attention->kind() == Kind::insufficientScopes || attention->kind() == Kind::workspaceChanged ||
         attention->kind() == Kind::reconsentRequired)) {
        const QList<RecoveryStep> steps{RecoveryStep::connect};
        co_await runRecovery(steps);
    } else if (isOwner()) {
        const QList<RecoveryStep> steps{RecoveryStep::restart};
        co_await runRecovery(steps);
    }
}

QCoro::Task<void> LocalAgentModel::answerForCurrentWorkspace() {
    QPointer<LocalAgentModel> self(this);
    if (!m_store || !workspaceChange())
        co_return;
    // Adopting comes before starting, so the agent does not answer until the new workspace is
    // accepted. Someone who is not the owner gets the adoption without the start.
    QList<RecoveryStep> steps{RecoveryStep::adoptWorkspace};
    if (isOwner())
        steps.append(RecoveryStep::start);
    co_await runRecovery(steps);
    if (!self)
        co_return;
    QPointer<LeadFormsModel> forms(m_leadForms);
    co_await forms->reload();
    if (self)
        refreshState();
}

// The other answer to a changed workspace: instead of accepting the new one, it goes through the
// whole sign-in again.
QCoro::Task<void> LocalAgentModel::connectAgain() {
    if (!m_store || !workspaceChange())
        co_return;
    const QList<RecoveryStep> steps{RecoveryStep::connect};
    co_await runRecovery(steps);
}

bool LocalAgentModel::isMonitoring(const LeadFormSummary& form) const {
    if (!m_store)
        return false;
    return std::any_of(m_store->monitoredForms().cbegin(), m_store->monitoredForms().cend(),
                       [&](const MonitoredProfile& watched) { return watched.profileId == form.id; });
}

void LocalAgentModel::openWebPath(const QString& path) {
    // Only a path of the web application itself: one leading "/".
    if (m_isDemo || !path.startsWith(u'/') || path.startsWith(u"//"_s))
        return;
    const std::optional<QUrl> address = OrvaneRoute::webURL(path, m_environment);
    // The path was tested as text; this tests the address built from it against the server.
    // "/inbox/12" gets this far, while "inbox/12" and "//host/x" do not, as a URL beginning with
    // "//" names a host of its own.
    if (!address || !linkMatchesServer(*address, m_environment))
        return;
    const QString scheme = address->scheme().toLower();
    if (scheme != u"http"_s && scheme != u"https"_s)
        return;
    if (m_options.openURL)
        m_options.openURL(*address);
    else
        ExternalLink::open(*address, QApplication::activeWindow());
}

namespace {

// "Dec 19, 2026, 10:30 AM", "19 Dec 2026, 10:30": the abbreviated day, then the short time.
QString abbreviatedDateTime(const QDateTime& at) {
    return DateText::withTime(at, DateText::Shape::monthDayYear);
}

} // namespace

// The flag marks the text as urgent: true once the sign-in has lapsed and during the last day
// before. Nothing is returned when there is no date to lapse, as in the demo.
std::optional<std::pair<QString, bool>> LocalAgentModel::signInLapseText(const QDateTime& now) const {
    if (!m_store || !m_store->isConnected() || m_isDemo)
        return std::nullopt;
    const std::optional<QDateTime> by = m_store->reconnectBy();
    if (!by)
        return std::nullopt;
    const QString date = abbreviatedDateTime(by->toLocalTime());
    // The exact moment already counts as lapsed. Local time is used only for the text; the
    // comparison is between instants.
    if (*by <= now)
        return std::pair(
            u"The agent’s sign-in lapsed on "_s + date + u". Connect again to answer inquiries."_s, true);
    return std::pair(
        u"Reconnect by "_s + date +
            u": the agent’s sign-in lapses if this computer stays off or offline until then. Inquiries "
            u"wait in Orvane until it is back."_s,
        now.secsTo(*by) < 86400);
}

std::optional<std::pair<QString, bool>> LocalAgentModel::signInLapseText() const {
    return signInLapseText(m_clock.now());
}

std::optional<InboxConnectionSummary> LocalAgentModel::thisMacConnection() const {
    if (!m_store || !m_store->identity() || !m_store->identity()->connectionId)
        return std::nullopt;
    const QString& id = *m_store->identity()->connectionId;
    // Only connections the lead forms have loaded are searched, so the result stays empty until a
    // load brings this id. That is why the constructor passes on the lead forms' changes as
    // changes of this model.
    for (const InboxConnectionSummary& connection : m_leadForms->connections()) {
        if (connection.id == id)
            return connection;
    }
    return std::nullopt;
}

std::optional<std::pair<QString, bool>> LocalAgentModel::lastSeenText() const {
    return lastSeenText(m_clock.now());
}

std::optional<std::pair<QString, bool>> LocalAgentModel::lastSeenText(const QDateTime& now) const {
    if (!m_store || !m_store->isConnected())
        return std::nullopt;
    const std::optional<InboxConnectionSummary> connection = thisMacConnection();
    // A connection that does not report when it was last seen gives no line at all, which differs
    // from one that reports but has no time yet.
    if (!connection || !connection->reportsLastSeen)
        return std::nullopt;
    return LocalAgentAccess::lastSeenText(connection->lastSeenAt, now);
}

QCoro::Task<void> LocalAgentModel::monitorLeadForm(LeadFormSummary form, bool on) {
    QPointer<LocalAgentModel> self(this);
    if (!m_store || answersAnotherWorkspace())
        co_return;
    QPointer<LeadFormsModel> forms(m_leadForms);
    QPointer<AgentResponderStore> store(m_store.get());
    const QString id = form.id;
    // A rebind (another person, another server) clears the forms' marks; what this watch
    // learns afterwards belongs to the forms it started on, and is dropped.
    const quint64 binding = forms->sourceVersion();
    // Tested after each wait, before the forms are touched. On a rebind even endBusy is left out,
    // since the busy mark set below was cleared with the others.
    const auto rebound = [&] { return !self || !forms || forms->sourceVersion() != binding; };
    forms->beginBusy(id);
    if (on) {
        std::optional<QString> connectionId;
        std::exception_ptr failure;
        try {
            connectionId = co_await store->watchForm(id, form.name);
        } catch (...) {
            // Kept and turned into text only after the rebound check, so a failure that belongs to
            // the earlier forms is not shown on the present ones.
            failure = std::current_exception();
        }
        if (rebound())
            co_return;
        if (failure) {
            const QString sentence = monitorErrorText(failure);
            const QString lowered = sentence.toLower();
            QString shown = sentence;
            // Two known refusals are recognised by their wording, in lower case. The first is
            // replaced by a sentence that names the connected workspace; the second is kept and
            // followed by what to do. Any other message is shown unchanged.
            if (lowered.contains(u"bound mcp grant"_s)) {
                const auto workspace = connectedWorkspace();
                shown = otherWorkspaceText(workspace ? workspace->name : std::nullopt);
            } else if (lowered.contains(u"another responding agent"_s)) {
                shown = sentence + u" Set the form to Handled by people on the web first, then monitor it "
                                   u"here."_s;
            }
            forms->setError(shown, id);
        } else if (!connectionId && store && store->sweepOnly()) {
            forms->setNotice(
                u"Waiting for the server to support polling; set this computer as responder once a "
                u"connection id appears."_s,
                id);
        } else {
            forms->setNotice(std::nullopt, id);
        }
    } else {
        if (store)
            co_await store->unwatchForm(id);
        if (rebound())
            co_return;
        forms->setNotice(std::nullopt, id);
    }
    // Reloaded after success, failure and unwatching alike, and before the busy mark ends, so the
    // form is not released while its connections are still being fetched.
    co_await forms->reloadConnections();
    if (!rebound())
        forms->endBusy(id);
}

QString LocalAgentModel::monitorErrorText(std::exception_ptr error) {
    try {
        // Rethrowing is the way to look inside an exception_ptr. The two agent error types bring
        // their own text; everything else falls through to the general errorMessage().
        std::rethrow_exception(error);
    } catch (const MCPClientError& failure) {
        return failure.message();
    } catch (const AgentResponderError& failure) {
        return failure.message();
    } catch (...) {
    }
    return errorMessage(error);
}

QCoro::Task<void> LocalAgentModel::setAsResponder(LeadFormSummary form) {
    if (!m_store || !m_store->identity() || !m_store->identity()->connectionId || answersAnotherWorkspace())
        co_return;
    QPointer<LeadFormsModel> forms(m_leadForms);
    // Copied before the wait: the store and its identity may be replaced while the assignment
    // runs.
    const std::optional<QString> connectionId = m_store->identity()->connectionId;
    co_await forms->assignResponder(std::move(form), connectionId);
}

QCoro::Task<void> LocalAgentModel::refreshForMenu() {
    QPointer<LocalAgentModel> self(this);
    co_await refreshApprovals();
    // The approvals above cope with nobody signed in by asking for an empty list; loading
    // connections needs a person or the demo.
    if (!self || !(m_signedIn || m_isDemo))
        co_return;
    QPointer<LeadFormsModel> forms(m_leadForms);
    co_await forms->reloadConnections();
}

void LocalAgentModel::setOpensAtLogin(bool opens) {
    LocalAgentPresence::setOpensAtLogin(opens);
}

QCoro::Task<QList<std::pair<QString, QString>>> LocalAgentModel::followUpTeams() {
    QList<std::pair<QString, QString>> teams;
    if (!m_store || !m_store->isConnected() || !m_responderActions)
        co_return teams;
    // The local shared pointer keeps these actions alive if a rebuild replaces m_responderActions
    // during the wait. A failure of listTeams() is not caught here and reaches the caller.
    const std::shared_ptr<ResponderActions> actions = m_responderActions;
    const QList<ResponderTeam> listed = co_await actions->listTeams();
    for (const ResponderTeam& team : listed)
        teams.append(std::pair(team.key, team.name));
    co_return teams;
}

// Differs from monitorErrorText in what it does with other exceptions: it gives their what() text,
// and an empty string for something that is not a std::exception.
QString LocalAgentModel::agentErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const MCPClientError& failure) {
        return failure.message();
    } catch (const AgentResponderError& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
    }
    return QString();
}

// Only an agent that is working is paused, and the flag records that the window was the reason. An
// agent already paused keeps its own reason and is not woken when the window opens.
void LocalAgentModel::mainWindowClosed() {
    if (m_settings->keepListeningWhenClosed() || !m_state.isWorking() || !m_store)
        return;
    m_pausedForClosedWindow = true;
    m_store->pause();
}

void LocalAgentModel::mainWindowOpened() {
    if (!m_pausedForClosedWindow || !m_store)
        return;
    m_pausedForClosedWindow = false;
    const AgentStatus& status = m_store->status();
    // The flag alone is not enough: the state may have changed while the window was closed. If the
    // pause now has another reason, such as a sign-out, or the person is not the owner, the agent
    // is left as it is.
    if (status.kind() == AgentStatus::Kind::paused && status.pauseReason() &&
        *status.pauseReason() == AgentPauseReason::user && isOwner())
        m_store->restart();
}

void LocalAgentModel::notifyActivity(const AgentActivityEntry& entry) {
    if (!m_settings->notify())
        return;
    const QString form = LocalAgentTexts::formLabel(entry.profileName);
    QString title;
    QString body;
    QString category;
    switch (entry.kind) {
    case AgentActivityEntry::Kind::replied:
        title = u"Reply sent"_s;
        body = u"The local agent answered an inquiry on "_s + form +
               u". It is on its way to the buyer’s agent."_s;
        category = LocalAgentNotifier::replyCategory;
        break;
    case AgentActivityEntry::Kind::draftAwaitingApproval:
        title = u"Draft awaiting your approval"_s;
        body = u"The local agent drafted a reply on "_s + form +
               u". Review it on this computer or on the web before the buyer sees it."_s;
        category = LocalAgentNotifier::draftCategory;
        break;
    case AgentActivityEntry::Kind::needsHuman:
        title = u"An inquiry needs you"_s;
        body = u"The local agent left an inquiry on "_s + form + u" for you to answer in Orvane."_s;
        category = LocalAgentNotifier::attentionCategory;
        break;
    // Only replies, drafts and inquiries for a person are announced; the rest show in the activity
    // list alone.
    default:
        return;
    }
    QMap<QString, QString> info{{u"environmentId"_s, m_environment.id}};
    // The ids travel with the notification only when present and not empty, so a reader of the map
    // can take a key's presence as a usable id.
    if (entry.requestId && !entry.requestId->isEmpty())
        info.insert(u"requestId"_s, *entry.requestId);
    if (entry.conversationId && !entry.conversationId->isEmpty())
        info.insert(u"conversationId"_s, *entry.conversationId);
    m_notifier->post(title, body, entry.profileId, category, info);
}

void LocalAgentModel::notifyAttention(const AgentAttention& attention) {
    // An inquiry that needs a person is announced by notifyActivity through its own entry, so
    // telling it here as well would show it twice. Email addresses are masked because the text
    // appears on the desktop.
    if (attention.kind() == AgentAttention::Kind::conversationNeedsHuman || !m_settings->notify())
        return;
    m_notifier->post(u"The local agent needs you"_s, LocalAgentTexts::maskingEmails(attention.message()),
                     std::nullopt, LocalAgentNotifier::attentionCategory,
                     {{u"environmentId"_s, m_environment.id}});
}

// ---- presence ----

QObject* LocalAgentModel::presenceStore() const {
    return m_store.get();
}

AgentStatus LocalAgentModel::presenceStatus() const {
    // Without a store there is nothing to pause or resume, and the presence events see a
    // disconnected agent.
    if (!m_store)
        return AgentStatus::disconnected();
    // The store takes in the responder's changes on a later turn: right after a pause or a
    // restart its status still shows the state before, and an event that follows at once would
    // act on that.
    if (m_store->isConnected() && m_store->responder())
        return AgentResponderStore::statusFor(m_store->responder()->state());
    return m_store->status();
}

QCoro::Task<void> LocalAgentModel::pauseForSleep() {
    if (QPointer<AgentResponderStore> store(m_store.get()); store)
        co_await store->pauseForSleep();
}

QCoro::Task<void> LocalAgentModel::pauseOffline() {
    if (m_store)
        m_store->pauseOffline();
    co_return;
}

QCoro::Task<void> LocalAgentModel::restart() {
    if (m_store)
        m_store->restart();
    co_return;
}

} // namespace orvane
