/*
 * Builds the parts of the responder on this computer, runs their operations and keeps the state an
 * interface shows, with changed() as the signal that a shown value differs. State flows in from
 * the responder's events through takeEvents and apply, and out through setters that compare before
 * they notify. The current provider, playbook and agentic environment sit behind a lock in
 * SharedSettings, which the responder's callbacks read through weak pointers. Operations are
 * coroutines: the store may be destroyed during a wait, so they hold shared pointers to what they
 * use and check a QPointer before they touch the store again. restore() brings back what the files
 * and the keyring hold.
 */
#include "agent/service/AgentResponderStore.h"

#include "agent/actions/AgenticWorkflow.h"
#include "agent/actions/ResponderActions.h"
#include "agent/chat/MCPChatToolCatalog.h"
#include "agent/chat/MCPHandleTable.h"
#include "agent/inbox/AgentInboxTransport.h"
#include "agent/mcp/OrvaneMCPClient.h"
#include "agent/oauth/MCPOAuthClient.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/oauth/NWLoopbackListener.h"
#include "agent/playbook/PlaybookValidation.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/responder/AgentResponder.h"
#include "agent/store/AgentConfigurationStore.h"
#include "agent/store/AgentJournalStore.h"
#include "agent/store/AgentStoreFiles.h"
#include "kit/writes/RecordWrites.h"

#include <QMutexLocker>
#include <QTimer>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// ---- SharedSettings ----

std::shared_ptr<LanguageModelProvider> SharedSettings::provider() const {
    // The returned copy is made before the lock is released, so the caller's shared pointer keeps
    // its provider alive even if setProvider replaces it in the middle of a run.
    QMutexLocker lock(&m_lock);
    return m_state.provider;
}

ResponderPlaybook SharedSettings::playbook() const {
    // A whole copy, not a reference: a reader keeps one consistent playbook while savePlaybook
    // puts another in its place.
    QMutexLocker lock(&m_lock);
    return m_state.playbook;
}

AgenticEnvironment SharedSettings::agentic() const {
    QMutexLocker lock(&m_lock);
    return m_state.agentic;
}

void SharedSettings::setProvider(std::shared_ptr<LanguageModelProvider> provider) {
    QMutexLocker lock(&m_lock);
    m_state.provider = std::move(provider);
}

void SharedSettings::setPlaybook(ResponderPlaybook playbook) {
    QMutexLocker lock(&m_lock);
    m_state.playbook = std::move(playbook);
}

void SharedSettings::setAgentic(AgenticEnvironment agentic) {
    QMutexLocker lock(&m_lock);
    m_state.agentic = std::move(agentic);
}

namespace {

// No value means the scopes are not known: the client is gone, the credentials could not be read
// or there are no tokens. An empty list is a different answer, tokens that carry no scopes.
QCoro::Task<std::optional<QStringList>> grantedScopesOf(std::weak_ptr<MCPOAuthClient> weakOAuth) {
    std::shared_ptr<MCPOAuthClient> oauth = weakOAuth.lock();
    if (!oauth)
        co_return std::nullopt;
    // The client is held by the shared pointer above for the whole wait, so it cannot go while its
    // credentials are being read.
    std::optional<MCPAgentCredentials> credentials;
    try {
        credentials = co_await oauth->credentials();
    } catch (...) {
        co_return std::nullopt;
    }
    if (!credentials->tokens)
        co_return std::nullopt;
    co_return QStringList(credentials->tokens->scopes);
}

// Detached work of the store: each step after a wait checks that the store is still there.
QCoro::Task<void> adoptDetached(std::shared_ptr<AgentResponder> responder, QString id,
                                std::optional<QString> name) {
    // The caller drops the returned task at once. The responder and the strings are parameters by
    // value, so they live in the coroutine's frame until the work ends, with or without the store.
    try {
        co_await responder->adoptWorkspace(id, name);
    } catch (...) {
        // The responder reports its own failures as events.
    }
}

QCoro::Task<void> recordWorkspaceDetached(std::shared_ptr<MCPOAuthClient> oauth, QString id,
                                          std::optional<QString> name) {
    try {
        co_await oauth->recordWorkspace(id, name);
    } catch (...) {
        // Only the keyring's copy of the workspace is lost; the next connection writes it again.
    }
}

// The identity of a new connection: the browser sign-in's, unless the store connects otherwise.
QCoro::Task<std::optional<AgentIdentity>> authorizeIdentity(std::shared_ptr<MCPOAuthClient> oauth,
                                                            AgentResponderStore::Authorizer authorize) {
    // A given authorizer replaces the browser sign-in entirely; the OAuth client is not asked for
    // anything on this road.
    if (authorize) {
        AgentIdentity given = co_await authorize();
        co_return std::optional<AgentIdentity>(std::move(given));
    }
    const MCPAgentCredentials credentials = co_await oauth->authorize();
    co_return AgentIdentity::fromCredentials(credentials);
}

// The pointer is used before any wait, while the caller's store is still there; refreshIdentity
// guards itself after its own waits. The flag is passed on as it is.
QCoro::Task<void> refreshDetached(QPointer<AgentResponderStore> store, bool force) {
    co_await store->refreshIdentity(force);
}

} // namespace

// ---- construction ----

AgentResponderStore::AgentResponderStore(ServerEnvironment environment, ClientInfo clientInfo,
                                         std::shared_ptr<LanguageModelProvider> provider,
                                         std::shared_ptr<AgentCredentialStorage> credentialStorage,
                                         QString agentDirectory, std::shared_ptr<AgentBrowserOpener> browser,
                                         AgentClock clock, QNetworkAccessManager* urlSession,
                                         Overrides overrides, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_clock(std::move(clock))
    , m_playbookStore(agentDirectory)
    , m_chatHandles(std::make_shared<MCPHandleTable>()) {
    agentfile::Loaded<ResponderPlaybook> loaded = m_playbookStore.load(ResponderPlaybook());
    // Only kept here. restore() shows it later, and only if no other attention is set by then.
    m_playbookAttention = std::move(loaded.attention);
    m_shared = std::make_shared<SharedSettings>(
        SharedSettings::State{provider, std::move(loaded.value),
                              AgenticEnvironment{std::nullopt, {}, MCPOAuthConfiguration::clientName}});

    // An override takes the place of the real part; the listener, the transport, the actions and
    // the authorizer can each be given alone.
    m_listener = overrides.listener ? overrides.listener : std::make_shared<NWLoopbackListener>(m_clock);
    m_oauth = std::make_shared<MCPOAuthClient>(m_environment, std::move(credentialStorage), m_listener,
                                               std::move(browser), urlSession, clientInfo, m_clock);
    m_mcpClient = OrvaneMCPClient::create(m_environment, clientInfo, m_oauth, urlSession);
    m_transport = overrides.transport
                      ? overrides.transport
                      : std::make_shared<MCPAgentInboxTransport>(m_mcpClient, &MCPChatToolShapes::make);

    m_journal = std::make_shared<AgentJournalStore>(agentDirectory);
    // The journal is captured weakly, so the configuration store does not keep it alive; a journal
    // that has gone counts as holding no records.
    m_configuration = std::make_shared<AgentConfigurationStore>(
        agentDirectory, [journal = std::weak_ptr<AgentJournalStore>(m_journal)] {
            const std::shared_ptr<AgentJournalStore> held = journal.lock();
            return held && held->holdsRecords();
        });

    // A run can outlast the store. Captured weakly, the settings may then be gone, and the
    // callbacks answer with no provider, a default playbook and an empty environment instead of
    // reading freed memory.
    const std::weak_ptr<SharedSettings> weakShared = m_shared;
    m_authorize = std::move(overrides.authorize);
    m_agentic = std::make_shared<AgenticWorkflow>(
        overrides.actions ? overrides.actions : std::make_shared<MCPResponderActions>(m_mcpClient),
        [weakShared] {
            const std::shared_ptr<SharedSettings> held = weakShared.lock();
            return held ? held->agentic() : AgenticEnvironment{};
        },
        m_clock);

    AgentResponderDependencies deps;
    deps.transport = m_transport;
    // The capture lives in the lambda object, not in the coroutine's frame. That is enough here
    // because the body has no wait: it has read the capture before the call returns. A wait added
    // before that read would need the pointer as a parameter.
    deps.provider = [weakShared]() -> QCoro::Task<std::shared_ptr<LanguageModelProvider>> {
        const std::shared_ptr<SharedSettings> held = weakShared.lock();
        co_return held ? held->provider() : nullptr;
    };
    deps.journal = m_journal;
    deps.configuration = m_configuration;
    deps.playbook = [weakShared]() -> QCoro::Task<ResponderPlaybook> {
        const std::shared_ptr<SharedSettings> held = weakShared.lock();
        co_return held ? held->playbook() : ResponderPlaybook();
    };
    deps.clock = m_clock;
    deps.strategy = std::make_shared<RulesThenModelStrategy>(m_clock);
    deps.backoff = Backoff{2, 300};
    deps.sweepOnlyInterval = 60;
    // This one does wait, so the work is in a free coroutine that takes the weak pointer by value
    // and keeps its own copy across the wait.
    deps.grantedScopes = [weakOAuth = std::weak_ptr<MCPOAuthClient>(m_oauth)] {
        return grantedScopesOf(weakOAuth);
    };
    deps.agentic = m_agentic;
    m_responder = std::make_shared<AgentResponder>(std::move(deps));

    // The store's own copy, for display and for savePlaybook to compare with; the responder reads
    // the one in the shared settings.
    m_playbook = m_shared->playbook();
    // Its first inquiry's judgement finds the playbook read.
    ReplyGate::prepareAhead(m_playbook);
    // The shared state was given a copy of the pointer, not the moved original, so the provider
    // can still be read here.
    m_providerName = providerDisplayName(provider.get());

    // Events are taken on a later turn of the main thread, in the order they were sent.
    QObject::connect(m_responder.get(), &AgentResponder::eventsAvailable, this,
                     &AgentResponderStore::takeEvents, Qt::QueuedConnection);
}

AgentResponderStore::~AgentResponderStore() {
    // A refresh waiting on the service would otherwise wait on after the store (and, at quit,
    // the network manager its request is on) had gone, and never end.
    m_gone.cancel();
    // So would a sign-in waiting for the browser: it would keep the listener's port, and a
    // redirect that still came would save tokens for a store that had gone. It is cancelled once
    // the store has gone: its end is reported to the store's connect, which must find it gone.
    QTimer::singleShot(0, [oauth = std::weak_ptr<MCPOAuthClient>(m_oauth)] {
        // A connect() still waiting holds the client by its own shared pointer, so the lock
        // succeeds and the sign-in is cancelled. If nothing holds the client any more, there is no
        // sign-in left to end.
        if (const std::shared_ptr<MCPOAuthClient> signingIn = oauth.lock())
            signingIn->cancelAuthorization();
    });
    // Done before cancelLoop, so that events sent by the ending run are not queued for a store on
    // its way out.
    QObject::disconnect(m_responder.get(), nullptr, this, nullptr);
    // A run holds the responder until it ends; stop it so it ends at its next wait.
    m_responder->cancelLoop();
}

std::optional<QDateTime> AgentResponderStore::reconnectBy() const {
    return m_identity ? m_identity->reconnectBy : std::nullopt;
}

// ---- setters that notify only on a change ----

void AgentResponderStore::setStatus(AgentStatus status) {
    // Events often repeat a state. Stopping here when nothing differs spares the listeners of
    // changed() a pointless update; the setters below follow the same rule.
    if (status == m_status)
        return;
    // The new value is in place before the signal, so a slot that reads the store back sees it.
    m_status = std::move(status);
    Q_EMIT changed();
}

void AgentResponderStore::setIdentity(std::optional<AgentIdentity> identity) {
    if (identity == m_identity)
        return;
    m_identity = std::move(identity);
    Q_EMIT changed();
}

void AgentResponderStore::setAttention(std::optional<AgentAttention> attention) {
    if (attention == m_attention)
        return;
    m_attention = std::move(attention);
    Q_EMIT changed();
}

void AgentResponderStore::setLastError(std::optional<QString> error) {
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    Q_EMIT changed();
}

void AgentResponderStore::setMonitoredForms(QList<MonitoredProfile> forms) {
    if (forms == m_monitoredForms)
        return;
    m_monitoredForms = std::move(forms);
    Q_EMIT changed();
}

void AgentResponderStore::setActivity(QList<AgentActivityEntry> activity) {
    if (activity == m_activity)
        return;
    m_activity = std::move(activity);
    Q_EMIT changed();
}

void AgentResponderStore::setLastPollAt(std::optional<QDateTime> at) {
    if (at == m_lastPollAt)
        return;
    m_lastPollAt = std::move(at);
    Q_EMIT changed();
}

void AgentResponderStore::setHandshake(std::optional<AgentHandshake> handshake) {
    if (handshake == m_handshake)
        return;
    m_handshake = std::move(handshake);
    Q_EMIT changed();
}

// Edits a copy and hands it to setIdentity, so several fields changed together give one signal,
// and an edit that writes the same values gives none. Without an identity the edit is dropped:
// late events cannot bring a connection back after disconnect().
template <class F>
void AgentResponderStore::editIdentity(F&& edit) {
    if (!m_identity)
        return;
    AgentIdentity edited = *m_identity;
    edit(edited);
    setIdentity(std::move(edited));
}

// ---- events ----

AgentStatus AgentResponderStore::statusFor(const AgentResponderState& state) {
    using Kind = AgentResponderState::Kind;
    switch (state.kind) {
    case Kind::idle:
        return AgentStatus::idle();
    case Kind::connecting:
        return AgentStatus::connecting();
    case Kind::listening:
        return AgentStatus::listening();
    case Kind::handling:
        return AgentStatus::handling(state.conversationId);
    case Kind::paused:
        return AgentStatus::paused(state.reason);
    case Kind::needsAttention:
        // A state that asks for attention without saying which has nothing to show, so it reads as
        // idle.
        return state.attention ? AgentStatus::needsAttention(*state.attention) : AgentStatus::idle();
    }
    return AgentStatus::idle();
}

// Called by the queued signal and directly by watchForm. The list is taken whole before the first
// apply, so events that arise while it is applied are left for a later call.
void AgentResponderStore::takeEvents() {
    const QList<AgentResponderEvent> events = m_responder->takeEvents();
    for (const AgentResponderEvent& event : events)
        apply(event);
}

void AgentResponderStore::startIdentityRefresh(bool force) {
    refreshDetached(QPointer<AgentResponderStore>(this), force);
}

void AgentResponderStore::apply(const AgentResponderEvent& event) {
    using Kind = AgentResponderEvent::Kind;
    switch (event.kind) {
    case Kind::state:
        // Without an identity the status stays as it is, so a responder that is still winding down
        // cannot replace disconnected. The attention and error below are updated either way.
        if (m_identity)
            setStatus(statusFor(event.state));
        // The attention is kept apart from the status and stays after the status moves on, until
        // it is replaced, dismissed or cleared by an operation.
        if (event.state.kind == AgentResponderState::Kind::needsAttention && event.state.attention)
            setAttention(event.state.attention);
        // Listening shows that the responder has recovered, so an earlier error is out of date.
        if (event.state.kind == AgentResponderState::Kind::listening)
            setLastError(std::nullopt);
        break;
    case Kind::handshake:
        if (!event.handshake)
            break;
        setHandshake(event.handshake);
        editIdentity(
            [&](AgentIdentity& identity) { identity.serverVersion = event.handshake->serverVersion; });
        // A handshake without a workspace leaves the one already noted.
        if (event.handshake->workspaceId)
            noteWorkspace(*event.handshake->workspaceId, event.handshake->workspaceName);
        // Forced, so the stored scopes are refreshed before the credentials are read. This does
        // not move m_lastIdentityRefresh, so the first poll still starts its own refresh.
        startIdentityRefresh(true);
        break;
    case Kind::subscribed:
        if (event.connectionId)
            editIdentity([&](AgentIdentity& identity) { identity.connectionId = event.connectionId; });
        break;
    case Kind::polled:
        setLastPollAt(event.at);
        // The first poll refreshes, later ones only once the interval has passed. If the interval
        // were 600 seconds, polls at 0, 300 and 600 would refresh at 0 and 600. The time is noted
        // before the refresh starts, so a refresh that fails also waits out the interval.
        if (!m_lastIdentityRefresh || m_lastIdentityRefresh->secsTo(event.at) >= identityRefreshSeconds) {
            m_lastIdentityRefresh = event.at;
            startIdentityRefresh(false);
        }
        break;
    case Kind::activity:
        if (event.activity) {
            // Newest first, with the oldest dropped at the limit. With a limit of three, d added
            // to c, b, a leaves d, c, b. Working on a copy gives a single signal for both steps.
            QList<AgentActivityEntry> activity = m_activity;
            activity.prepend(*event.activity);
            while (activity.size() > activityLimit)
                activity.removeLast();
            setActivity(std::move(activity));
        }
        break;
    case Kind::attention:
        if (event.attention)
            setAttention(event.attention);
        break;
    case Kind::sweepOnly:
        // There is no setter for this flag, so the comparison before the signal is made here.
        if (m_sweepOnly != event.sweepOnly) {
            m_sweepOnly = event.sweepOnly;
            Q_EMIT changed();
        }
        break;
    case Kind::workspace:
        if (event.workspace)
            noteWorkspace(event.workspace->id, event.workspace->name);
        break;
    case Kind::workspaceRepointed:
        // The responder has already moved the configuration and journal to the new workspace;
        // the chats' handles named the old one's records.
        m_chatHandles->reset();
        setActivity({});
        break;
    case Kind::error:
        setLastError(event.error);
        break;
    }
}

void AgentResponderStore::noteWorkspace(const QString& id, const std::optional<QString>& name) {
    // The identity shows the workspace at once, and a missing name clears the earlier one. The
    // responder's files and the keyring follow in detached work, whose failures do not come back
    // to the caller.
    editIdentity([&](AgentIdentity& identity) {
        identity.workspaceId = id;
        identity.workspaceName = name;
    });
    adoptDetached(m_responder, id, name);
    recordWorkspaceDetached(m_oauth, id, name);
}

QCoro::Task<void> AgentResponderStore::refreshIdentity(bool force) {
    QPointer<AgentResponderStore> self(this);
    // Cancelled from the store's destructor, where `self` still answers: the token says it goes.
    const CancellationToken gone = m_gone.token();
    if (!m_identity)
        co_return;
    // Held locally because m_oauth cannot be reached through the store once it has gone during a
    // wait.
    const std::shared_ptr<MCPOAuthClient> oauth = m_oauth;
    if (force) {
        try {
            co_await oauth->refreshStoredScopes(gone);
        } catch (...) {
            // Scopes stay as stored.
        }
        // disconnect() may have cleared the identity during the wait, and then there is nothing to
        // refresh. After the second wait editIdentity makes that check itself.
        if (gone.isCancelled() || !self || !self->m_identity)
            co_return;
    }
    std::optional<MCPAgentCredentials> credentials;
    try {
        credentials = co_await oauth->credentials();
    } catch (...) {
        co_return;
    }
    if (gone.isCancelled() || !self)
        co_return;
    // Credentials that give no identity leave the current one untouched; ending a connection is
    // left to disconnect().
    const std::optional<AgentIdentity> fresh = AgentIdentity::fromCredentials(*credentials);
    if (!fresh)
        co_return;
    // Only the fields that follow from the credentials are copied. Replacing the whole identity
    // would lose the connection id and server version, which come from the configuration, the
    // events and the handshake.
    editIdentity([&](AgentIdentity& identity) {
        identity.reconnectBy = fresh->reconnectBy;
        identity.grantedScopes = fresh->grantedScopes;
        identity.narrowedScopes = fresh->narrowedScopes;
        identity.scopeUpgradeAvailable = fresh->scopeUpgradeAvailable;
    });
    // The scopes may have changed, and agentic runs read them from the shared settings, not from
    // m_identity.
    syncAgenticEnvironment();
}

void AgentResponderStore::syncAgenticEnvironment() {
    // The shared settings hold a snapshot, so this must be called after each change to the owner,
    // the granted scopes or the client name. Without an identity it grants no scopes and uses the
    // default client name.
    m_shared->setAgentic(
        AgenticEnvironment{m_owner, m_identity ? m_identity->grantedScopes : QList<QString>(),
                           m_identity ? m_identity->clientName : MCPOAuthConfiguration::clientName});
}

QCoro::Task<void> AgentResponderStore::restore() {
    QPointer<AgentResponderStore> self(this);
    const std::shared_ptr<MCPOAuthClient> oauth = m_oauth;
    // The exception is kept and handled after the try block, so that the check for the store comes
    // before any of its members is touched.
    std::exception_ptr failure;
    std::optional<MCPAgentCredentials> credentials;
    try {
        credentials = co_await oauth->credentials();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failed read is shown as an error and leaves the identity unset or as it was. The rest is
    // still restored, so forms and activity can be seen without a connection.
    if (failure)
        setLastError(agentErrorMessage(failure));
    else
        setIdentity(AgentIdentity::fromCredentials(*credentials));
    syncAgenticEnvironment();

    const AgentConfiguration& configuration = m_configuration->current();
    setMonitoredForms(configuration.monitoredProfiles);
    setLastPollAt(configuration.lastPollAt);
    // This must come after setIdentity, which replaces the whole identity: the connection id is
    // taken from the configuration, not from the credentials.
    editIdentity([&](AgentIdentity& identity) { identity.connectionId = configuration.connectionId; });

    QList<AgentActivityEntry> recent = m_journal->recentActivity(activityLimit);
    // Turned round so that the newest entry is first, the order apply() keeps by prepending.
    std::reverse(recent.begin(), recent.end());
    setActivity(std::move(recent));

    // A file that was set aside at loading is shown once, unless something weightier is shown.
    if (!m_attention) {
        // One notice at most, in this order. If both the playbook and the journal have one, only
        // the playbook's is shown.
        if (m_playbookAttention)
            setAttention(m_playbookAttention);
        else if (m_journal->loadAttention())
            setAttention(m_journal->loadAttention());
        else if (m_configuration->loadAttention())
            setAttention(m_configuration->loadAttention());
    }

    // Checked after everything above, so a computer that is not connected still shows its history.
    // No refresh is started, as there is nothing to refresh.
    if (!m_identity) {
        setStatus(AgentStatus::disconnected());
        co_return;
    }
    // Taken from the responder's present state, not assumed idle, since it may already have moved
    // on.
    setStatus(statusFor(m_responder->state()));
    startIdentityRefresh(true);
}

// ---- operations ----

QCoro::Task<bool> AgentResponderStore::connect() {
    // The result tells whether the sign-in succeeded, not whether the agent can work: a failed
    // handshake, a changed workspace or missing scopes still give true. False means the sign-in
    // failed or the store went before it ended.
    QPointer<AgentResponderStore> self(this);
    const std::shared_ptr<MCPOAuthClient> oauth = m_oauth;
    const std::shared_ptr<AgentInboxTransport> transport = m_transport;
    const std::shared_ptr<AgentResponder> responder = m_responder;

    // Cleared before the sign-in starts, so what is shown afterwards belongs to this attempt.
    setLastError(std::nullopt);
    setAttention(std::nullopt);
    setStatus(AgentStatus::authorizing());

    const Authorizer authorize = m_authorize;
    std::exception_ptr failure;
    std::optional<AgentIdentity> identity;
    try {
        identity = co_await authorizeIdentity(oauth, authorize);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (failure) {
        setLastError(agentErrorMessage(failure));
        // A failed sign-in does not touch the identity. Someone already connected goes back to
        // idle with the old connection, anyone else to disconnected.
        setStatus(m_identity ? AgentStatus::idle() : AgentStatus::disconnected());
        co_return false;
    }

    // The identity goes first: syncAgenticEnvironment reads its scopes, and editIdentity would do
    // nothing without it.
    setIdentity(std::move(identity));
    syncAgenticEnvironment();
    editIdentity(
        [&](AgentIdentity& identity) { identity.connectionId = m_configuration->current().connectionId; });
    setStatus(AgentStatus::idle());

    std::optional<AgentHandshake> handshake;
    try {
        handshake = co_await transport->handshake();
    } catch (...) {
        // The run loop reports its own failures once resubscribed.
    }
    // The sign-in had succeeded before the store went, so the answer is still true.
    if (!self)
        co_return true;
    if (handshake) {
        setHandshake(handshake);
        editIdentity([&](AgentIdentity& identity) { identity.serverVersion = handshake->serverVersion; });
        const AgentConfiguration configuration = m_configuration->current();
        if (handshake->workspaceId) {
            // The person is asked only if something is tied to the old workspace. With a form
            // watched in A, a handshake naming B stops here; with no forms and no subscriptions, B
            // is simply noted below.
            if (configuration.workspaceId && *configuration.workspaceId != *handshake->workspaceId &&
                (!configuration.monitoredProfiles.isEmpty() || !configuration.subscriptions.isEmpty())) {
                const QString previous = configuration.workspaceName.value_or(u"the previous workspace"_s);
                const QString current = handshake->workspaceName.value_or(u"another workspace"_s);
                const AgentAttention changedWorkspace = AgentAttention::workspaceChanged(previous, current);
                setAttention(changedWorkspace);
                setStatus(AgentStatus::needsAttention(changedWorkspace));
                // The responder is told as well, and the return skips both noteWorkspace and
                // resubscribe, so nothing is moved to the new workspace until acceptWorkspace().
                responder->raiseAttention(changedWorkspace);
                co_return true;
            }
            noteWorkspace(*handshake->workspaceId, handshake->workspaceName);
        }
        // Scopes are looked at first; missing tools are reported only when no scope is missing, so
        // one cause is shown at a time.
        const QList<QString> missingScopes = m_identity ? m_identity->missingScopes() : QList<QString>();
        if (!missingScopes.isEmpty()) {
            setAttention(AgentAttention::insufficientScopes(missingScopes));
        } else {
            const QList<QString> missing = handshake->missingRequiredTools();
            if (!missing.isEmpty()) {
                // Four missing tools on a server without events read as a disabled inbox. In other
                // cases, say two missing, the attention names those tools in place of scopes.
                setAttention(!handshake->supportsEvents && missing.size() == 4
                                 ? AgentAttention::inboxDisabled()
                                 : AgentAttention::insufficientScopes(missing));
            }
        }
    }
    // Also reached when the handshake failed or something is missing: the run loop then finds and
    // reports the trouble itself.
    responder->resubscribe();
    co_return true;
}

void AgentResponderStore::cancelConnect() {
    // This ends a browser sign-in only; a connection waiting on a given authorizer is not told.
    // The waiting connect() cleans up the status itself.
    m_oauth->cancelAuthorization();
}

QCoro::Task<void> AgentResponderStore::disconnect(bool forgetTokens, bool resetRegistration) {
    QPointer<AgentResponderStore> self(this);
    const std::shared_ptr<MCPOAuthClient> oauth = m_oauth;
    const std::shared_ptr<AgentResponder> responder = m_responder;
    // The loop is stopped before its subscriptions are ended, and these are ended while the tokens
    // are still there, since the calls to the service are made with them.
    responder->stop();
    co_await responder->unsubscribeAll();
    // Either flag ends the connection for good. With both set, only the registration reset is
    // called.
    if (forgetTokens || resetRegistration) {
        // No check for the store is needed yet: this uses only the client held above, so the
        // tokens are dropped even if the store went during the wait.
        try {
            if (resetRegistration)
                co_await oauth->resetRegistration();
            else
                co_await oauth->forgetTokens();
        } catch (...) {
            // The connection is ended on this computer either way.
        }
        if (!self)
            co_return;
        setIdentity(std::nullopt);
        setAttention(std::nullopt);
        setStatus(AgentStatus::disconnected());
        // After the identity is cleared, so the agentic environment loses its scopes too.
        syncAgenticEnvironment();
        co_return;
    }
    if (!self)
        co_return;
    // With neither flag set the identity stays, so the status is idle, and start() works without a
    // new sign-in.
    setAttention(std::nullopt);
    setStatus(AgentStatus::idle());
}

QCoro::Task<void> AgentResponderStore::start() {
    if (!m_identity) {
        setLastError(u"Connect this computer to Orvane first."_s);
        co_return;
    }
    setAttention(std::nullopt);
    m_responder->start();
}

void AgentResponderStore::pause() {
    m_responder->pause(AgentPauseReason::user);
}

void AgentResponderStore::pauseOffline() {
    m_responder->pause(AgentPauseReason::offline);
}

void AgentResponderStore::pauseForSignOut() {
    m_responder->pause(AgentPauseReason::signedOut);
}

QCoro::Task<void> AgentResponderStore::pauseForSleep() {
    QPointer<AgentResponderStore> self(this);
    const std::shared_ptr<MCPOAuthClient> oauth = m_oauth;
    const std::shared_ptr<AgentResponder> responder = m_responder;
    bool refreshed = false;
    // The tokens are renewed before the pause, within a limit so that sleep is not held up. A
    // failure only means that the pause comes without it.
    try {
        refreshed = co_await oauth->refreshWithin(sleepRefreshLimit);
    } catch (...) {
        refreshed = false;
    }
    // The identity is read again only if tokens were renewed and the store is still there.
    if (refreshed && self)
        co_await self->refreshIdentity(false);
    // Reached on every path, even after the store has gone, because the responder is held here.
    responder->pause(AgentPauseReason::systemSleep);
}

void AgentResponderStore::restart() {
    // Cleared only if the attention is what stopped the agent. One shown beside another status,
    // such as a file set aside at loading, stays until it is dismissed.
    if (m_status.kind() == AgentStatus::Kind::needsAttention)
        setAttention(std::nullopt);
    m_responder->restart();
}

QCoro::Task<void> AgentResponderStore::acceptWorkspace() {
    // Nothing is reset unless a workspace change is what the person is being asked about now; a
    // late or repeated call ends here.
    if (m_status.kind() != AgentStatus::Kind::needsAttention || !m_attention ||
        m_attention->kind() != AgentAttention::Kind::workspaceChanged)
        co_return;
    // The handshake is asked first because connect() keeps it on a mismatch but leaves the
    // identity's workspace alone. The identity is only the fallback.
    std::optional<QString> id = m_handshake ? m_handshake->workspaceId : std::nullopt;
    std::optional<QString> name = m_handshake ? m_handshake->workspaceName : std::nullopt;
    if (!id && m_identity)
        id = m_identity->workspaceId;
    if (!name && m_identity)
        name = m_identity->workspaceName;
    if (!id)
        co_return;

    // The agent answers for the new workspace only once both files belong to it: a journal left
    // behind would mix the new workspace's conversations into the old one's history. The journal
    // goes first, so a configuration that could not be reset still names the old workspace and
    // its forms, and the next connection asks again. A reset that could not be written is undone
    // in memory as well, so no later save writes it.
    QPointer<AgentResponderStore> self(this);
    // Both stores are held here, so a failed save can be undone in memory even if the agent store
    // goes during the wait.
    const std::shared_ptr<AgentJournalStore> journal = m_journal;
    const std::shared_ptr<AgentConfigurationStore> configuration = m_configuration;
    // A full copy, taken before the replacement, to put back if the save fails.
    const AgentJournalStore::File previousJournal = journal->file();
    try {
        journal->replaceInMemory(AgentJournalStore::File());
        co_await journal->save();
    } catch (const AgentStoreError& error) {
        journal->replaceInMemory(previousJournal);
        if (self)
            setLastError(error.message());
        co_return;
    }
    // The saved journal stays empty if the store has gone, and the configuration still names the
    // old workspace.
    if (!self)
        co_return;
    m_chatHandles->reset();
    setActivity({});
    // From here the journal is already written empty, so a failure below undoes the configuration
    // alone; the cleared activity and handles stay cleared.
    const AgentConfiguration previousConfiguration = configuration->current();
    try {
        // Only the workspace is filled in. Forms, subscriptions, connection id and last poll
        // belong to the old workspace and start from their defaults.
        AgentConfiguration fresh;
        fresh.workspaceId = id;
        fresh.workspaceName = name;
        configuration->replaceInMemory(std::move(fresh));
        co_await configuration->save();
    } catch (const AgentStoreError& error) {
        configuration->replaceInMemory(previousConfiguration);
        if (self)
            setLastError(error.message());
        co_return;
    }
    if (!self)
        co_return;

    setMonitoredForms({});
    // Matches the configuration just saved, which has no connection id either.
    editIdentity([](AgentIdentity& identity) { identity.connectionId.reset(); });
    noteWorkspace(*id, name);
    setAttention(std::nullopt);
    // The agent is left stopped with no forms; forms have to be watched again in the new
    // workspace.
    m_responder->stop();
}

// The store always reaches the endpoint through its own OAuth client.
std::optional<QString> AgentResponderStore::chatKey() const {
    // The same condition as in chatToolSource, so there is a key exactly when there is a source;
    // change the two together.
    if (!chatToolsAvailable(true, m_identity, m_handshake, m_status) || !m_identity || !m_handshake)
        return std::nullopt;
    // Made from the identity, the handshake and the owner, the same state the tool source is built
    // with.
    return chatToolFingerprint(*m_identity, *m_handshake, m_owner);
}

std::optional<AssistantToolSource>
AgentResponderStore::chatToolSource(const ChatModelProfile& profile) const {
    if (!chatToolsAvailable(true, m_identity, m_handshake, m_status) || !m_identity || !m_handshake)
        return std::nullopt;
    // The handle table is shared by every source made here, so handles outlive a single source
    // until a workspace change resets the table.
    MCPChatToolCatalog catalog{m_mcpClient,
                               profile,
                               m_chatHandles,
                               m_identity->clientName,
                               m_owner,
                               m_clock.now,
                               MCPChatToolCatalog::currentCalendar()};
    // The agent writes in the workspace it was granted; the app's road orders the writes of the
    // workspace it shows, and only when that is the same one do the two write the same records.
    const std::optional<QString> granted =
        m_handshake->workspaceId ? m_handshake->workspaceId : m_identity->workspaceId;
    // Without a road or a known workspace, catalog.road keeps its default.
    if (m_writeRoad && granted) {
        // Looked up at each call, because the app may switch workspaces while the source is in
        // use. If w1 was granted, the road is given while the app shows w1, and null while it
        // shows w2 or has no scope.
        catalog.road = [road = m_writeRoad, granted = *granted]() -> RecordWrites* {
            RecordWrites* found = road();
            if (!found)
                return nullptr;
            const std::optional<WorkspaceScope> scope = found->asked().scope();
            return scope && scope->workspaceId == granted ? found : nullptr;
        };
    }
    return makeChatToolSource(catalog, *m_identity, *m_handshake);
}

void AgentResponderStore::setOwner(std::optional<AgentOwner> owner) {
    if (owner != m_owner) {
        m_owner = std::move(owner);
        Q_EMIT changed();
    }
    // Outside the comparison: the environment is written again even for the same owner, while the
    // signal is sent only for a real change.
    syncAgenticEnvironment();
}

QCoro::Task<std::optional<QString>> AgentResponderStore::storedReply(QString attemptId) {
    // Goes through every attempt of every record and returns the text as stored, whatever became
    // of the attempt; no value if the id is not in the journal.
    const QList<ConversationRecord> records = m_journal->allRecords();
    for (const ConversationRecord& record : records) {
        for (const ReplyAttempt& attempt : record.attempts) {
            if (attempt.id == attemptId)
                co_return std::optional<QString>(attempt.storedBody.message);
        }
    }
    co_return std::nullopt;
}

// ---- forms, playbook, provider ----

QCoro::Task<std::optional<QString>> AgentResponderStore::watchForm(QString profileId, QString name) {
    QPointer<AgentResponderStore> self(this);
    const std::shared_ptr<AgentResponder> responder = m_responder;
    const std::shared_ptr<AgentConfigurationStore> configuration = m_configuration;
    MonitoredProfile profile{profileId, name, m_clock.now()};
    // Kept until the end, so that a failed watch still brings the store up to date before the
    // caller gets the exception.
    std::exception_ptr failure;
    std::optional<QString> connectionId;
    try {
        connectionId = co_await responder->watchProfile(profile);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        // What the watch told the responder (a server without poll delivery, say) is the
        // store's before the caller reads it.
        takeEvents();
        // Read back from the configuration instead of adding the profile here, so the list shows
        // what was really kept, also after a failure.
        setMonitoredForms(configuration->current().monitoredProfiles);
        if (!failure && connectionId)
            editIdentity([&](AgentIdentity& identity) { identity.connectionId = connectionId; });
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return connectionId;
}

QCoro::Task<void> AgentResponderStore::unwatchForm(QString profileId) {
    QPointer<AgentResponderStore> self(this);
    const std::shared_ptr<AgentResponder> responder = m_responder;
    try {
        co_await responder->unwatchProfile(profileId);
    } catch (...) {
        // Ending the form's subscriptions on the server is best effort.
    }
    // Read again whether or not the server calls succeeded, so the list follows the configuration.
    if (self)
        setMonitoredForms(m_configuration->current().monitoredProfiles);
}

void AgentResponderStore::savePlaybook(const ResponderPlaybook& playbook) {
    // The validated copy is what is saved, shared and compared, not the argument as it was passed.
    const ResponderPlaybook validated = playbook.validated();
    try {
        // The file goes first. If it cannot be written, the exception leaves before the shared
        // settings change, so the responder does not run on a playbook that would be lost at the
        // next start.
        m_playbookStore.save(validated);
    } catch (const AgentStoreError& error) {
        // Turned into the error type of the validation, with "file" as its field, so a caller can
        // show both kinds in one way.
        throw PlaybookValidationError(u"file"_s, u"The playbook could not be saved: "_s + error.message());
    }
    m_shared->setPlaybook(validated);
    if (validated != m_playbook) {
        // Prepared before the signal, so the work for the next judgement has been started by the
        // time listeners hear of the new playbook.
        ReplyGate::prepareAhead(validated);
        m_playbook = validated;
        Q_EMIT changed();
    }
}

void AgentResponderStore::setProvider(std::shared_ptr<LanguageModelProvider> provider) {
    // Read before the move below, which leaves the parameter empty.
    const std::optional<QString> name = providerDisplayName(provider.get());
    // Replaced even if the name stays the same. Going from one local model server to another
    // changes the provider but gives no signal, as only the name is shown.
    m_shared->setProvider(std::move(provider));
    if (name != m_providerName) {
        m_providerName = name;
        Q_EMIT changed();
    }
}

void AgentResponderStore::dismissAttention() {
    // Only the notice goes; the status and the responder stay as they are, and restart() is what
    // sets the agent going again.
    setAttention(std::nullopt);
}

std::optional<QString> AgentResponderStore::providerDisplayName(const LanguageModelProvider* provider) {
    // No provider has no name, which lets callers pass an empty pointer.
    if (!provider)
        return std::nullopt;
    switch (provider->id()) {
    case LanguageModelProviderID::appleIntelligence:
        return u"On-device model"_s;
    case LanguageModelProviderID::ollama:
        return u"Ollama"_s;
    case LanguageModelProviderID::openAICompatible:
        return u"Local model server"_s;
    case LanguageModelProviderID::fake:
        return u"Test model"_s;
    }
    return std::nullopt;
}

} // namespace orvane
