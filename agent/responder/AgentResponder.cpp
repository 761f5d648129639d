/*
 * Keeps the agent connected to its inbox and passes each conversation that needs a look to a
 * ConversationHandler. run() repeats connect() and listen() with a back-off between failures:
 * connect() checks the server, the workspace and the model, subscribes and sweeps, and listen()
 * then polls for events, or only sweeps while the server has no poll delivery. Every start and
 * every cancelled loop raises m_generation, and code that resumes after a wait compares its own
 * generation through isCurrent() before it changes anything shared. Events are acknowledged with a
 * later poll, once their conversation has been handled. The members have no locks, so calls and
 * resumed coroutines must all come on one thread.
 */
#include "agent/responder/AgentResponder.h"

#include "agent/core/AgentLog.h"
#include "agent/inbox/AgentInboxTransport.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/responder/ConversationHandler.h"
#include "agent/store/AgentJournalStore.h"
#include "ai/providers/LanguageModelProvider.h"
#include "api/core/APIError.h"

#include <QUuid>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double inboxOffWaitSeconds = 900;
constexpr double offlineAfterSeconds = 600;
constexpr double pollProbeSeconds = 900;
constexpr qint64 pollWaitMs = 25000;
constexpr qint64 pollLimit = 50;
// The most acknowledgements sent with one poll; the rest stay in m_pendingAcks for the polls after
// it.
constexpr qsizetype maxAcks = 100;
constexpr qsizetype maxListedSubscriptions = 50;
constexpr double noSubscriptionWaitSeconds = 15;
constexpr double emptyPollPauseSeconds = 2;
constexpr double lapseRemarkSeconds = 300;
constexpr qint64 sweepPageSize = 50;
// With pages of 50, one sweep looks at no more than 200 conversations of a form.
constexpr int sweepPagesPerForm = 4;

// connect() compares these with the granted scopes only when the handshake lacks required tools;
// one absent scope is enough to stop the run.
const QStringList requiredScopes{u"deals:read"_s, u"deals:write"_s, u"contacts:read"_s, u"notes:read"_s};
// Compared word for word with the server's error text. invalidParams with this text means that
// poll delivery does not exist and leads to sweeps only, while isCursorRejection() reads
// invalidParams with any other text as a refused cursor.
const QString noPollDelivery = u"Invalid inbox event parameters."_s;

double secondsBetween(const QDateTime& from, const QDateTime& to) {
    return from.msecsTo(to) / 1000.0;
}

// Rethrowing is how the type held by an exception_ptr is found out, so the pointer must not be
// null. Any other exception gives an empty result.
std::optional<MCPClientError> asClientError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const MCPClientError& e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<double> retryAfterOf(std::exception_ptr error) {
    const auto client = asClientError(error);
    return client ? client->retryAfter() : std::nullopt;
}

bool isInboxOff(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const InboxOff&) {
        return true;
    } catch (...) {
    }
    return false;
}

// The server cannot subscribe by poll.
bool meansNoPollDelivery(const MCPClientError& error) {
    return error.kind() == MCPClientError::Kind::methodNotFound ||
           (error.kind() == MCPClientError::Kind::invalidParams && error.text() == noPollDelivery);
}

MCPUnsubscribeRequest unsubscribeRequest(const StoredSubscription& subscription, const QString& profileId) {
    return MCPUnsubscribeRequest{subscription.name, MCPEventArguments{profileId, std::nullopt},
                                 MCPEventDelivery::poll()};
}

template <class F>
void ignoringFailure(F&& write) {
    try {
        write();
    } catch (...) {
        // Best effort: the value stays in memory and goes out with the next save.
    }
}

} // namespace

AgentResponder::AgentResponder(AgentResponderDependencies deps, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(deps)) {
    // The listener that was passed in is wrapped: it is called first, and the same event then goes
    // into the unread buffer. The wrapper captures `this`, so nobody may call it after the
    // responder is gone.
    auto given = std::move(m_deps.events);
    m_deps.events = [this, given = std::move(given)](const AgentResponderEvent& event) {
        if (given)
            given(event);
        buffer(event);
    };
}

AgentResponder::~AgentResponder() {
    cancelLoop();
}

void AgentResponder::buffer(const AgentResponderEvent& event) {
    m_unread.append(event);
    // When nobody reads, the oldest event is dropped, so the buffer keeps the latest
    // eventBufferLimit events. A reader can therefore miss events and should not rebuild state
    // from them alone.
    if (m_unread.size() > eventBufferLimit)
        m_unread.removeFirst();
    Q_EMIT eventsAvailable();
}

QList<AgentResponderEvent> AgentResponder::takeEvents() {
    return std::exchange(m_unread, {});
}

// The generation tells a superseded run from the present one, and the token tells that the present
// one was cancelled. Without a loop the generation alone decides, which lets handleNow() and
// sweepNow() work while the responder is stopped.
bool AgentResponder::isCurrent(qint64 generation) const {
    return generation == m_generation && !(m_loop && m_loop->isCancelled());
}

// Work done without a loop, such as handleNow() on a stopped responder, gets a source of its own,
// made on first use. cancelLoop() cancels that one too, so stop() also reaches such work.
CancellationToken AgentResponder::runToken() {
    if (m_loop)
        return m_loop->token();
    if (!m_loopless)
        m_loopless = std::make_shared<CancellationSource>();
    return m_loopless->token();
}

void AgentResponder::notice(const AgentAttention& attention) {
    // Only the latest notice is remembered: A, A, B gives two events, and A after that a third.
    // start() forgets it, so a new run reports a lasting problem again.
    if (m_lastNotice == attention)
        return;
    m_lastNotice = attention;
    emitEvent(AgentResponderEvent::notice(attention));
}

// MARK: Controls

void AgentResponder::cancelLoop() {
    // Raised before anything is cancelled, and the sources are taken out of their members first.
    // Whatever the cancellation wakes then finds its generation outdated and no loop to touch.
    ++m_generation;
    if (auto loop = std::exchange(m_loop, nullptr))
        loop->cancel();
    if (auto loopless = std::exchange(m_loopless, nullptr))
        loopless->cancel();
}

// Does nothing while a loop exists; restart() is the way to replace one. A fresh run forgets the
// failure count and the last notice, and leaves sweep-only mode so that poll delivery is tried
// again.
void AgentResponder::start() {
    if (m_loop)
        return;
    const qint64 generation = ++m_generation;
    m_consecutiveFailures = 0;
    m_lastNotice.reset();
    if (m_sweepOnly) {
        m_sweepOnly = false;
        emitEvent(AgentResponderEvent::sweepOnlyChanged(false));
    }
    setState(AgentResponderState::connecting());
    // The source must exist before run() is called, because the run takes its token and
    // isCurrent() reads m_loop. The run also receives a shared pointer to this object, which is
    // null when no shared pointer owns it.
    m_loop = std::make_shared<CancellationSource>();
    // The run keeps going on its own; the handle is the loop's cancellation.
    run(generation, m_loop->token(), weak_from_this().lock());
}

void AgentResponder::stop() {
    cancelLoop();
    setState(AgentResponderState::idle());
}

void AgentResponder::pause(AgentPauseReason reason) {
    cancelLoop();
    setState(AgentResponderState::paused(reason));
}

void AgentResponder::restart() {
    cancelLoop();
    m_forceResubscribe = true;
    start();
}

// A forced pass of ensureSubscriptions() renews every watched form, which makes the list of lapsed
// ones superfluous. Without a loop the flag simply waits for the connect() of the next start.
void AgentResponder::resubscribe() {
    m_forceResubscribe = true;
    m_lapsedProfiles.clear();
    if (m_loop) {
        cancelLoop();
        m_forceResubscribe = true;
        start();
    }
}

// A run passes its generation, so one that was superseded cannot overwrite the state of its
// successor. The controls pass none and always apply. An unchanged state sends no event.
void AgentResponder::setState(const AgentResponderState& state, std::optional<qint64> generation) {
    if (generation && *generation != m_generation)
        return;
    if (state == m_state)
        return;
    m_state = state;
    emitEvent(AgentResponderEvent::stateChanged(state));
}

// The state is set without a generation, because cancelLoop() has just outdated the caller's. For
// the same reason the end of run() does not match any more and leaves needsAttention in place
// instead of setting idle.
void AgentResponder::raiseAttention(const AgentAttention& attention) {
    cancelLoop();
    setState(AgentResponderState::needsAttention(attention));
    qCInfo(AgentLog::responder(), "Responder stopped for attention: %s",
           qUtf8Printable(attention.debugDescription()));
}

void AgentResponder::enterSweepOnly(bool silently) {
    if (m_sweepOnly)
        return;
    m_sweepOnly = true;
    // Counts as a probe, so listen() waits pollProbeSeconds from now before it tries to subscribe
    // again.
    m_lastPollProbe = m_deps.clock.now();
    // The silent form is for a probe that found nothing new: listeners were never told that the
    // mode had ended, so they hear nothing, and no extra sweep is asked for.
    if (silently)
        return;
    m_sweepRequested = true;
    emitEvent(AgentResponderEvent::sweepOnlyChanged(true));
    qCInfo(AgentLog::responder(), "The server has no poll delivery; reconciling by sweeps");
}

// Saves the form first and subscribes afterwards. Null means that it is watched without a
// connection id, for example in sweep-only mode; a failed subscription takes the entry back and is
// thrown to the caller.
QCoro::Task<std::optional<QString>> AgentResponder::watchProfile(MonitoredProfile profile) {
    const QList<MonitoredProfile> previous = m_deps.configuration->current().monitoredProfiles;
    QList<MonitoredProfile> kept = previous;
    // The form's own entry goes first, so watching a form again updates it even when the limit is
    // reached. Only a new form can throw tooManyForms, and nothing has been changed by then.
    kept.removeIf([&](const MonitoredProfile& p) { return p.profileId == profile.profileId; });
    if (kept.size() >= maxWatchedForms)
        throw AgentResponderError::tooManyForms(maxWatchedForms);
    kept.append(profile);
    m_deps.configuration->setMonitoredProfiles(kept);
    co_await m_deps.configuration->save();
    if (m_sweepOnly)
        co_return std::nullopt;

    std::exception_ptr failure;
    try {
        std::optional<QString> connectionId = co_await subscribeProfile(profile);
        co_return connectionId;
    } catch (const MCPClientError& error) {
        if (meansNoPollDelivery(error)) {
            enterSweepOnly(false);
            co_return std::nullopt;
        }
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    // Only this watch is undone: another form watched meanwhile stays, and a form that was
    // watched before gets its earlier entry back.
    QList<MonitoredProfile> undone = m_deps.configuration->current().monitoredProfiles;
    undone.removeIf([&](const MonitoredProfile& p) { return p.profileId == profile.profileId; });
    for (const MonitoredProfile& earlier : previous) {
        if (earlier.profileId == profile.profileId)
            undone.append(earlier);
    }
    ignoringFailure([&] { m_deps.configuration->setMonitoredProfiles(undone); });
    std::rethrow_exception(failure);
}

// The form leaves the watched list before the first wait, so subscription upkeep that runs in
// between does not subscribe to it again. The subscriptions are read from the copy taken at the
// start, which later changes to the configuration do not touch.
QCoro::Task<void> AgentResponder::unwatchProfile(QString profileId) {
    const AgentConfiguration config = m_deps.configuration->current();
    QList<MonitoredProfile> kept = config.monitoredProfiles;
    kept.removeIf([&](const MonitoredProfile& p) { return p.profileId == profileId; });
    ignoringFailure([&] { m_deps.configuration->setMonitoredProfiles(kept); });
    for (const StoredSubscription& subscription : config.subscriptions.value(profileId)) {
        try {
            co_await m_deps.transport->unsubscribe(unsubscribeRequest(subscription, profileId));
        } catch (...) {
            // The next one is tried all the same.
        }
    }
    ignoringFailure([&] { m_deps.configuration->setSubscriptions({}, profileId); });
}

QCoro::Task<void> AgentResponder::setMonitoredProfiles(QList<MonitoredProfile> profiles) {
    ignoringFailure([&] { m_deps.configuration->setMonitoredProfiles(profiles); });
    if (!m_state.isRunning())
        co_return;
    try {
        co_await ensureSubscriptions(false, m_generation, false);
    } catch (...) {
        // The next upkeep of the run tries again.
    }
}

QCoro::Task<void> AgentResponder::unsubscribeAll() {
    // A copy, because the configuration may change during the waits and the iterators below must
    // stay valid.
    const AgentConfiguration config = m_deps.configuration->current();
    for (auto it = config.subscriptions.cbegin(); it != config.subscriptions.cend(); ++it) {
        for (const StoredSubscription& subscription : it.value()) {
            try {
                co_await m_deps.transport->unsubscribe(unsubscribeRequest(subscription, it.key()));
            } catch (...) {
                // Ignored: the server lets a subscription lapse by itself.
            }
        }
    }
    ignoringFailure([&] { m_deps.configuration->clearSubscriptions(); });
}

// Null means that adopting or saving failed; connect() stops only on `refused`, so the run
// continues after such a failure. When the store was repointed, the journal is reset, since its
// conversations belong to the earlier workspace, and this happens only after the save succeeded.
QCoro::Task<std::optional<AgentConfigurationStore::WorkspaceAdoption>>
AgentResponder::adoptWorkspace(QString workspaceId, std::optional<QString> workspaceName) {
    AgentConfigurationStore::WorkspaceAdoption adoption;
    try {
        adoption = m_deps.configuration->adoptWorkspace(workspaceId, workspaceName);
        if (adoption != AgentConfigurationStore::WorkspaceAdoption::unchanged &&
            adoption != AgentConfigurationStore::WorkspaceAdoption::refused)
            co_await m_deps.configuration->save();
    } catch (...) {
        co_return std::nullopt;
    }
    if (adoption == AgentConfigurationStore::WorkspaceAdoption::repointed) {
        m_deps.journal->resetJournal();
        emitEvent(AgentResponderEvent::workspaceRepointedTo(AgentWorkspace{workspaceId, workspaceName}));
    }
    co_return adoption;
}

AgentDebugSnapshot AgentResponder::debugSnapshot() const {
    const AgentConfiguration& config = m_deps.configuration->current();
    AgentDebugSnapshot snapshot;
    snapshot.state = m_state;
    snapshot.sweepOnly = m_sweepOnly;
    snapshot.subscriptionIds = config.subscriptionIds();
    snapshot.cursor = config.cursor;
    snapshot.connectionId = config.connectionId;
    snapshot.pendingAcks = m_pendingAcks.size();
    snapshot.lastPollAt = config.lastPollAt;
    snapshot.lastSweepAt = m_lastSweepAt;
    snapshot.journalURL = m_deps.journal->fileURL();
    return snapshot;
}

// Uses the present generation, so it works with and without a running loop. Null comes back when
// the conversation is already being handled, in which case it is looked at once more, when the
// handler failed, or when the run was superseded.
QCoro::Task<std::optional<HandleOutcome>> AgentResponder::handleNow(QString conversationId) {
    std::optional<HandleOutcome> outcome =
        co_await handleConversation(std::move(conversationId), m_generation);
    co_return outcome;
}

QCoro::Task<void> AgentResponder::sweepNow() {
    co_await sweep(m_generation);
}

// MARK: Run loop

QCoro::Task<void> AgentResponder::sleepSeconds(double seconds) {
    co_await m_deps.clock.sleep(durationFromSeconds(seconds), runToken());
}

QCoro::Task<void> AgentResponder::idleSeconds(double seconds) {
    // A request made while nothing was waiting is used up here, and the wait is skipped.
    if (std::exchange(m_pollSoon, false))
        co_return;
    const CancellationToken run = runToken();
    // The wait listens to a source of its own, which either pollSoon() or the run's cancellation
    // can fire. Sleeping on the run's token alone would leave no way to wake the loop without
    // ending the run.
    const auto wake = std::make_shared<CancellationSource>();
    m_idleWake = wake;
    const QMetaObject::Connection link = run.onCancelled(this, [wake] { wake->cancel(); });
    std::exception_ptr ended;
    try {
        co_await m_deps.clock.sleep(durationFromSeconds(seconds), wake->token());
    } catch (...) {
        ended = std::current_exception();
    }
    QObject::disconnect(link);
    // Another wait may have put its own source here meanwhile; that one must stay reachable for
    // pollSoon().
    if (m_idleWake == wake)
        m_idleWake.reset();
    // Woken for a new subscription, the loop goes on; a cancelled run ends as from any wait.
    if (ended && run.isCancelled())
        std::rethrow_exception(ended);
}

// The flag serves a loop that is busy now and idles later, the source one that is idle already.
// listen() lowers the flag just before a poll that lists the new subscription.
void AgentResponder::pollSoon() {
    m_pollSoon = true;
    if (const auto wake = std::exchange(m_idleWake, nullptr))
        wake->cancel();
}

QCoro::Task<void> AgentResponder::run(qint64 generation, CancellationToken cancel,
                                      std::shared_ptr<AgentResponder> keepAlive) {
    Q_UNUSED(keepAlive); // held by the frame until the run ends
    // Counts failed connects in a row. Three of them give the back-off attempts 1, 2 and 3. An
    // error out of listen() proves that a connect succeeded, so it counts as attempt 1 again and a
    // failed connect right after it as 2.
    int failures = 0;
    while (isCurrent(generation)) {
        // Carried out of the catch blocks, because C++ allows no co_await inside a handler and the
        // waits below need one.
        std::exception_ptr error;
        int attempt = 0;
        try {
            co_await connect(generation);
        } catch (...) {
            error = std::current_exception();
            attempt = ++failures;
        }
        if (!error) {
            try {
                co_await listen(generation);
            } catch (...) {
                error = std::current_exception();
                failures = 1;
                attempt = 1;
            }
            // listen() returns without an error only when this run is no longer current, so there
            // is nothing left to retry.
            if (!error)
                break;
        }

        // An inbox that is switched off is not a failure: no failed event and no back-off, just a
        // wait of 15 minutes and a new connect(). The state set here stays visible during that
        // attempt.
        if (isInboxOff(error)) {
            if (!isCurrent(generation))
                break;
            notice(AgentAttention::inboxDisabled());
            setState(AgentResponderState::paused(AgentPauseReason::inboxOff), generation);
            try {
                co_await m_deps.clock.sleep(durationFromSeconds(inboxOffWaitSeconds), cancel);
            } catch (...) {
                // The loop head sees the cancellation.
            }
            failures = 0;
            continue;
        }
        if (!isCurrent(generation))
            break;
        if (const auto attention = attentionForError(error)) {
            raiseAttention(*attention);
            break;
        }
        noteFailure(generation);
        emitEvent(AgentResponderEvent::failed(agentErrorMessage(error)));
        const double delay = m_deps.backoff.delay(attempt, retryAfterOf(error));
        try {
            co_await m_deps.clock.sleep(durationFromSeconds(delay), cancel);
        } catch (...) {
            // The loop head sees the cancellation.
        }
    }
    // A run that ends by itself, not superseded, gives the loop back so the next start runs.
    if (generation == m_generation && m_loop) {
        m_loop.reset();
        setState(AgentResponderState::idle(), generation);
    }
}

// The first failure starts the clock and later ones compare with it: failures at 0, 300 and 600
// seconds show "offline" at the third. Only the state changes; the caller goes on retrying.
// markListening() or a complete connect() clears the start.
void AgentResponder::noteFailure(qint64 generation) {
    const QDateTime now = m_deps.clock.now();
    if (!m_offlineSince)
        m_offlineSince = now;
    if (secondsBetween(*m_offlineSince, now) >= offlineAfterSeconds)
        setState(AgentResponderState::paused(AgentPauseReason::offline), generation);
}

void AgentResponder::markListening(qint64 generation) {
    m_offlineSince.reset();
    // Other states are left alone, so a poll that succeeds does not hide the conversation being
    // handled.
    if (m_state.isPaused(AgentPauseReason::offline) || m_state.kind == AgentResponderState::Kind::connecting)
        setState(AgentResponderState::listening(), generation);
}

QCoro::Task<void> AgentResponder::connect(qint64 generation) {
    // While offline or switched off, the paused state stays up during the attempt; otherwise it
    // would flicker to connecting with every retry.
    if (!m_state.isPaused(AgentPauseReason::offline) && !m_state.isPaused(AgentPauseReason::inboxOff))
        setState(AgentResponderState::connecting(), generation);
    ignoringFailure([&] { m_deps.journal->prune(m_deps.clock.now()); });

    const AgentHandshake handshake = co_await m_deps.transport->handshake(runToken());
    // The wait may have outlived the run. Throwing takes the coroutine back to run(), which finds
    // the run outdated and ends without reporting a failure.
    if (!isCurrent(generation))
        throw APIError::cancelled();
    m_handshake = handshake;
    emitEvent(AgentResponderEvent::handshakeStored(handshake));

    const QList<QString> missing = handshake.missingRequiredTools();
    // Missing tools have one of two results. If the granted scopes can be read and lack a required
    // one, or if the handshake does not look like a switched-off inbox, a person has to act. A
    // server without events that lacks four of the tools is taken for a switched-off inbox, which
    // run() waits out. The scopes are checked first, so a lack of rights is not waited out.
    if (!missing.isEmpty()) {
        if (m_deps.grantedScopes) {
            const std::optional<QStringList> scopes = co_await m_deps.grantedScopes();
            if (!isCurrent(generation))
                throw APIError::cancelled();
            if (scopes) {
                for (const QString& scope : requiredScopes) {
                    if (!scopes->contains(scope))
                        throw StopError(AgentAttention::insufficientScopes(missing));
                }
            }
        }
        if (!handshake.supportsEvents && missing.size() == 4)
            throw InboxOff();
        throw StopError(AgentAttention::insufficientScopes(missing));
    }

    if (handshake.workspaceId) {
        const AgentConfiguration& config = m_deps.configuration->current();
        // A different workspace is adopted without asking only when no form is watched and no
        // subscription is stored. Otherwise the stored forms would belong to the old workspace,
        // and the run stops for a person to decide.
        if (config.workspaceId && *config.workspaceId != *handshake.workspaceId &&
            (!config.monitoredProfiles.isEmpty() || !config.subscriptions.isEmpty())) {
            throw StopError(
                AgentAttention::workspaceChanged(config.workspaceName.value_or(u"the previous workspace"_s),
                                                 handshake.workspaceName.value_or(u"another workspace"_s)));
        }
        const std::optional<AgentConfigurationStore::WorkspaceAdoption> adoption =
            co_await adoptWorkspace(*handshake.workspaceId, handshake.workspaceName);
        // Refused: the journal's conversations belong to a workspace nobody recorded (the
        // configuration was lost), perhaps another one. Answering on would mix the two, so the
        // person decides, as for any other change of workspace.
        if (adoption == AgentConfigurationStore::WorkspaceAdoption::refused) {
            const AgentConfiguration& now = m_deps.configuration->current();
            throw StopError(
                AgentAttention::workspaceChanged(now.workspaceName.value_or(u"the previous workspace"_s),
                                                 handshake.workspaceName.value_or(u"another workspace"_s)));
        }
    }

    // A model that cannot answer gives a notice and does not stop the run, because flooring
    // conversations are decided by rules alone.
    if (m_deps.provider) {
        const std::shared_ptr<LanguageModelProvider> provider = co_await m_deps.provider();
        if (!isCurrent(generation))
            throw APIError::cancelled();
        if (provider) {
            const ModelAvailability availability = co_await provider->checkAvailability();
            if (!isCurrent(generation))
                throw APIError::cancelled();
            if (const auto text = availability.message())
                notice(AgentAttention::modelUnavailable(*text));
        }
    }

    const bool force = std::exchange(m_forceResubscribe, false);
    // Subscriptions come before the sweep, so a message that arrives during the sweep already has
    // a subscription to report it. The sweep covers what came in earlier, and it sets
    // m_lastSweepAt, so listen() does not sweep again right away.
    co_await ensureSubscriptions(force, generation, false);
    co_await sweep(generation);
    if (!isCurrent(generation))
        throw APIError::cancelled();
    m_offlineSince.reset();
    setState(AgentResponderState::listening(), generation);
}

QCoro::Task<void> AgentResponder::listen(qint64 generation) {
    // Failures of a poll pass are counted and retried here without a new handshake. Errors from
    // the playbook, the sweep or a probe lie outside the inner try and go to run(), which connects
    // again.
    int passFailures = 0;
    while (isCurrent(generation)) {
        const ResponderPlaybook playbook = co_await m_deps.playbook();
        if (!isCurrent(generation))
            co_return;
        // The playbook is read anew on each pass, so a changed interval counts from the next one.
        // Its minutes have a floor of 1: a setting of 0 gives 60 seconds and 30 gives 1800.
        const double interval =
            m_sweepOnly ? m_deps.sweepOnlyInterval
                        : double(std::max<qint64>(1, playbook.guardrails.reconciliationIntervalMinutes)) * 60;
        const QDateTime now = m_deps.clock.now();
        if (m_sweepRequested || !m_lastSweepAt || secondsBetween(*m_lastSweepAt, now) >= interval)
            co_await sweep(generation);
        if (!isCurrent(generation))
            co_return;

        if (m_sweepOnly) {
            const QDateTime at = m_deps.clock.now();
            if (m_lastPollProbe && secondsBetween(*m_lastPollProbe, at) < pollProbeSeconds) {
                const double elapsed = m_lastSweepAt ? secondsBetween(*m_lastSweepAt, at) : interval + 1e9;
                // Sleeps for the rest of the interval, at least one second unless the interval
                // itself is shorter. With an interval of 300 and a sweep 100 seconds ago the wait
                // is 200; with 299.5 elapsed it is 1.
                const double wait = std::max(0.0, std::min(interval, std::max(1.0, interval - elapsed)));
                co_await sleepSeconds(wait);
                continue;
            }
            m_lastPollProbe = at;
            // Lowered for the probe, because ensureSubscriptions() returns at once while the flag
            // is set. Any error raises it again before it leaves, so a failed probe does not count
            // as a return of poll delivery.
            m_sweepOnly = false;
            const bool requested = m_sweepRequested;
            try {
                co_await ensureSubscriptions(true, generation, true);
            } catch (...) {
                m_sweepOnly = true;
                throw;
            }
            // Set again by enterSweepOnly() when the probe found no poll delivery. The earlier
            // sweep request is put back then, since subscribing may have asked for a sweep on its
            // own.
            if (m_sweepOnly)
                m_sweepRequested = requested;
            else
                emitEvent(AgentResponderEvent::sweepOnlyChanged(false));
            continue;
        }

        std::exception_ptr error;
        try {
            const bool force = std::exchange(m_forceResubscribe, false);
            co_await ensureSubscriptions(force, generation, false);
            if (!isCurrent(generation))
                co_return;
            const QList<QString> ids = m_deps.configuration->current().subscriptionIds();
            // Nothing to poll for. A new subscription ends this wait early through pollSoon().
            if (ids.isEmpty()) {
                co_await idleSeconds(noSubscriptionWaitSeconds);
                continue;
            }
            const QDateTime pollStart = m_deps.clock.now();
            // This poll lists every subscription made so far.
            m_pollSoon = false;
            const MCPPollResult answer = co_await pollOnce(ids);
            markListening(generation);
            co_await handlePollResult(answer, generation);
            // The server may hold a poll open for up to 25 seconds. One that answers empty in
            // under two seconds would be asked again without a break, so the loop pauses here;
            // answers with events are followed up at once.
            if (answer.events.isEmpty() &&
                secondsBetween(pollStart, m_deps.clock.now()) < emptyPollPauseSeconds) {
                co_await idleSeconds(emptyPollPauseSeconds);
            }
            if (generation == m_generation)
                passFailures = 0;
            continue;
        } catch (...) {
            error = std::current_exception();
        }

        const auto client = asClientError(error);
        // Tested before the general errors: a server that does not know the method will not learn
        // it by retrying, so the loop changes to sweeps.
        if (client && client->kind() == MCPClientError::Kind::methodNotFound) {
            enterSweepOnly(false);
            continue;
        }
        if (const auto attention = attentionForError(error))
            throw StopError(*attention);
        // Only a cancelled or superseded run ends here. A call that reports a cancellation of
        // its own while the run goes on is a failure like any other, retried after the back-off.
        if (!isCurrent(generation))
            co_return;
        if (client && client->kind() == MCPClientError::Kind::forbidden)
            notice(AgentAttention::notAssignedResponder(std::nullopt, client->text()));
        ++passFailures;
        noteFailure(generation);
        emitEvent(AgentResponderEvent::failed(agentErrorMessage(error)));
        co_await sleepSeconds(m_deps.backoff.delay(passFailures, retryAfterOf(error)));
    }
}

QCoro::Task<MCPPollResult> AgentResponder::pollOnce(QStringList subscriptionIds) {
    // Only these are removed after the answer has arrived. A poll that throws leaves them in the
    // list, and the next poll sends them again.
    const QStringList acks = m_pendingAcks.mid(0, maxAcks);
    std::optional<QStringList> ids;
    // Up to 50 subscriptions are named; with 51 the list is left out of the request altogether,
    // not cut short.
    if (subscriptionIds.size() <= maxListedSubscriptions)
        ids = subscriptionIds;
    std::optional<QStringList> ack;
    if (!acks.isEmpty())
        ack = acks;
    const MCPPollResult answer =
        co_await m_deps.transport->poll(MCPPollRequest(ids, pollWaitMs, pollLimit, ack), runToken());
    for (const QString& sent : acks)
        m_pendingAcks.removeAll(sent);

    const QDateTime now = m_deps.clock.now();
    ignoringFailure([&] { m_deps.configuration->recordPoll(now); });
    // handlePollResult() reads an answer without refreshBefore as lapsed subscriptions, so the
    // cursor of such an answer is not stored.
    if (answer.refreshBefore && answer.cursor)
        ignoringFailure([&] { m_deps.configuration->recordCursor(answer.cursor); });
    emitEvent(AgentResponderEvent::polled(now, answer.events.size()));
    co_return answer;
}

// MARK: Poll answers and conversations

QCoro::Task<void> AgentResponder::handlePollResult(MCPPollResult answer, qint64 generation) {
    const QDateTime now = m_deps.clock.now();
    const AgentConfiguration config = m_deps.configuration->current();

    // Poll answers name subscriptions and the upkeep works by form, so this leads from one to the
    // other. An id stored under two forms belongs to the one met first.
    QMap<QString, QString> profileOfSubscription;
    for (auto it = config.subscriptions.cbegin(); it != config.subscriptions.cend(); ++it) {
        for (const StoredSubscription& subscription : it.value()) {
            if (!profileOfSubscription.contains(subscription.id))
                profileOfSubscription.insert(subscription.id, it.key());
        }
    }

    QMap<QString, QString> cursors;
    for (const MCPPollSubscriptionStatus& status : answer.subscriptions) {
        // Statuses of subscriptions that are not stored are passed over, and of two cursors for
        // one subscription the first counts.
        if (status.cursor && profileOfSubscription.contains(status.id) && !cursors.contains(status.id))
            cursors.insert(status.id, *status.cursor);
    }
    if (!cursors.isEmpty())
        ignoringFailure([&] { m_deps.configuration->recordSubscriptionCursors(cursors); });

    // A lapse is renewed at most once in 300 seconds per form. A server that reports the same
    // lapse with every poll would otherwise cause a new subscription each time. The mark is acted
    // on by ensureSubscriptions() in the next pass.
    const auto mark = [&](const QString& profileId) {
        const auto last = m_lastLapseRenewal.constFind(profileId);
        if (last != m_lastLapseRenewal.cend() && secondsBetween(*last, now) < lapseRemarkSeconds)
            return;
        m_lapsedProfiles.insert(profileId);
        m_lastLapseRenewal.insert(profileId, now);
    };
    // An answer without refreshBefore names no single subscription, so every form with a stored
    // one is marked.
    if (!answer.refreshBefore) {
        const QList<QString> profiles = profileOfSubscription.values();
        for (const QString& profileId : QSet<QString>(profiles.cbegin(), profiles.cend()))
            mark(profileId);
    }
    for (const MCPPollSubscriptionStatus& status : answer.subscriptions) {
        const auto profile = profileOfSubscription.constFind(status.id);
        if (profile == profileOfSubscription.cend() || status.paused.value_or(false))
            continue;
        // `active` may be absent. Only an explicit false makes a subscription inactive, while an
        // absent value counts as active when the expiry time is checked. An expiry equal to `now`
        // has passed.
        const bool inactive = status.active == false;
        const bool expired = status.active.value_or(true) && status.expiresAt && *status.expiresAt <= now;
        if (inactive || expired)
            mark(*profile);
    }

    // Events that could not be read have no conversation to wait for: acknowledged now, so the
    // server stops sending them.
    if (isCurrent(generation)) {
        for (const QString& id : answer.unreadableEventIds)
            m_pendingAcks.append(id);
    }

    // Events are grouped so that several messages of one conversation lead to one handling. The
    // list keeps the order in which the conversations first appeared, which the map, sorted by id,
    // would lose.
    QStringList order;
    QMap<QString, QList<AgentInboxEvent>> byConversation;
    for (const AgentInboxEvent& event : answer.events) {
        const QString& id = event.data.conversationId;
        if (!byConversation.contains(id))
            order.append(id);
        byConversation[id].append(event);
    }
    for (const QString& conversationId : order) {
        if (!isCurrent(generation))
            co_return;
        const QList<AgentInboxEvent> events = byConversation.value(conversationId);
        const auto named = [&](const QString& name) {
            return std::any_of(events.cbegin(), events.cend(),
                               [&](const AgentInboxEvent& e) { return e.name == name; });
        };
        // With both kinds of event present, the closing is recorded first, so the handler starts
        // with the journal already saying closed.
        if (named(AgentInboxEventName::conversationClosed))
            co_await closeConversation(conversationId, events);
        if (named(AgentInboxEventName::messageReceived))
            co_await handleConversation(conversationId, generation);
        if (!isCurrent(generation))
            co_return;
        // Acknowledged only after the handling, and not at all when the run ended meanwhile. An
        // ordinary handler failure is acknowledged too, since it has requested a sweep or left a
        // record for one to find.
        for (const AgentInboxEvent& event : events)
            m_pendingAcks.append(event.eventId);
    }
}

QCoro::Task<void> AgentResponder::closeConversation(QString conversationId, QList<AgentInboxEvent> events) {
    const QDateTime now = m_deps.clock.now();
    ConversationRecord record;
    if (const auto stored = m_deps.journal->conversationRecord(conversationId)) {
        record = *stored;
    } else {
        record.conversationId = conversationId;
        record.profileId = events.isEmpty() ? QString() : events.first().data.profileId;
        record.updatedAt = now;
    }
    // A repeated closing event ends here, so the activity list gets one entry per closing.
    if (record.state == ReplyState::closed)
        co_return;
    qint64 highest = 0;
    for (const AgentInboxEvent& event : events)
        highest = std::max(highest, event.data.sequence);
    record.state = ReplyState::closed;
    // The seen sequence never goes back: with 7 stored and events 5 and 6 it stays 7.
    record.lastSeenSequence = std::max(record.lastSeenSequence, highest);
    record.updatedAt = now;
    ignoringFailure([&] { m_deps.journal->upsertRecord(record); });

    AgentActivityEntry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    entry.at = now;
    entry.kind = AgentActivityEntry::Kind::closed;
    entry.conversationId = conversationId;
    if (!record.requestId.isEmpty())
        entry.requestId = record.requestId;
    entry.profileId = record.profileId;
    entry.profileName = record.profileName;
    entry.summary = u"Conversation closed."_s;
    ignoringFailure([&] { m_deps.journal->appendActivity(entry); });
    emitEvent(AgentResponderEvent::activityAdded(entry));
}

QCoro::Task<std::optional<HandleOutcome>> AgentResponder::handleConversation(QString conversationId,
                                                                             qint64 generation) {
    // One handler at a time per conversation. A second request only leaves a mark and returns
    // null, and the first caller runs the handler again when its pass is over. Any number of
    // requests during one pass therefore leads to a single further pass, which sees the latest
    // messages.
    if (m_inFlight.contains(conversationId)) {
        m_rerun.insert(conversationId);
        co_return std::nullopt;
    }
    m_inFlight.insert(conversationId);
    m_rerun.remove(conversationId);
    std::optional<HandleOutcome> outcome = co_await runConversationHandler(conversationId, generation);
    while (m_rerun.contains(conversationId) && isCurrent(generation)) {
        m_rerun.remove(conversationId);
        std::optional<HandleOutcome> again = co_await runConversationHandler(conversationId, generation);
        outcome = std::move(again);
    }
    m_inFlight.remove(conversationId);
    co_return outcome;
}

QCoro::Task<std::optional<HandleOutcome>> AgentResponder::runConversationHandler(QString conversationId,
                                                                                 qint64 generation) {
    // A run stopped or superseded starts no handler: with its loop gone, the cancellation it would
    // be given is a fresh one that the stop already made does not fire.
    if (!isCurrent(generation))
        co_return std::nullopt;
    // With another conversation already being handled, the state to return to is listening; going
    // back to that other handling state could leave it showing after its end.
    const AgentResponderState restore =
        m_state.kind == AgentResponderState::Kind::handling ? AgentResponderState::listening() : m_state;
    const AgentResponderState handling = AgentResponderState::handling(conversationId);
    setState(handling, generation);
    const QSet<QString> monitored = m_deps.configuration->current().monitoredProfileIds();
    QSet<QString> tools;
    if (m_handshake)
        tools = QSet<QString>(m_handshake->tools.cbegin(), m_handshake->tools.cend());

    ConversationHandler handler(m_deps, monitored, tools, runToken());
    std::optional<ConversationHandler::Result> result;
    std::exception_ptr error;
    try {
        ConversationHandler::Result handled = co_await handler.handle(conversationId);
        result = std::move(handled);
    } catch (...) {
        error = std::current_exception();
    }
    // Put back only if the state still names this conversation, so a stop, a pause or another
    // handling that came in between is kept.
    if (m_state == handling)
        setState(restore, generation);
    const ResponderPlaybook playbook = co_await m_deps.playbook();
    // A superseded run changes nothing more: no notice, no count, no attention.
    if (!isCurrent(generation)) {
        if (result)
            co_return result->outcome;
        co_return std::nullopt;
    }
    // A limit of 0 or less is read as 1, so the first counted failure stops the run.
    const qint64 failureLimit = std::max<qint64>(1, playbook.guardrails.maxConsecutiveFailures);

    if (error) {
        if (const auto attention = attentionForError(error)) {
            raiseAttention(*attention);
            co_return std::nullopt;
        }
        // A run that throws is a failed reply: it is reported and counted, and the conversation
        // is looked at again by the next sweep.
        const QString message = agentErrorMessage(error);
        qCWarning(AgentLog::responder(), "Conversation %s failed: %s", qUtf8Printable(conversationId),
                  qUtf8Printable(message));
        emitEvent(AgentResponderEvent::failed(message));
        // The events of this conversation may be acknowledged after the return, so only a sweep
        // will bring it up again.
        m_sweepRequested = true;
        if (++m_consecutiveFailures >= failureLimit)
            raiseAttention(AgentAttention::repeatedFailures(message));
        co_return std::nullopt;
    }

    const HandleOutcome& outcome = result->outcome;
    // Only a reply or a draft clears the count of failures in a row. Skipped conversations,
    // requests for a person and an absent model leave it as it is, and so do transient failures.
    // With a limit of 3, the outcomes failed, skipped, failed, failed stop the run at the last
    // one.
    switch (outcome.kind) {
    case HandleOutcome::Kind::replied:
    case HandleOutcome::Kind::draftAwaitingApproval:
        m_consecutiveFailures = 0;
        break;
    case HandleOutcome::Kind::skipped:
        break;
    case HandleOutcome::Kind::needsHuman:
        notice(AgentAttention::conversationNeedsHuman(
            conversationId, result->record ? result->record->requestId : QString(), outcome.text));
        break;
    case HandleOutcome::Kind::modelUnavailable:
        notice(AgentAttention::modelUnavailable(outcome.text));
        break;
    case HandleOutcome::Kind::failed:
        if (!outcome.transient && ++m_consecutiveFailures >= failureLimit)
            raiseAttention(AgentAttention::repeatedFailures(outcome.text));
        break;
    }
    co_return outcome;
}

// MARK: Subscriptions and sweeps

bool AgentResponder::isCursorRejection(const MCPClientError& error) {
    // A replay that is too long arrives as a rate limit and is told from a real one by the start
    // of its message. It must not be treated as a limit to wait out, because the same cursor would
    // fail again; subscribeProfile() retries without it.
    if (error.kind() == MCPClientError::Kind::rateLimited)
        return error.rateLimitMessage() && error.rateLimitMessage()->startsWith(u"Replay exceeds"_s);
    return error.kind() == MCPClientError::Kind::invalidParams && error.text() != noPollDelivery;
}

// Brings the subscriptions in line with the watched forms: drops those of forms no longer watched,
// then renews what is missing, due or lapsed. `force` renews every form, and `probe` keeps the
// return to sweep-only mode silent. It does nothing in that mode, so a probe has to lower
// m_sweepOnly first.
QCoro::Task<void> AgentResponder::ensureSubscriptions(bool force, qint64 generation, bool probe) {
    if (m_sweepOnly)
        co_return;
    const AgentConfiguration config = m_deps.configuration->current();
    const QDateTime now = m_deps.clock.now();
    const QSet<QString> watched = config.monitoredProfileIds();

    for (auto it = config.subscriptions.cbegin(); it != config.subscriptions.cend(); ++it) {
        if (watched.contains(it.key()))
            continue;
        for (const StoredSubscription& subscription : it.value()) {
            try {
                co_await m_deps.transport->unsubscribe(unsubscribeRequest(subscription, it.key()));
            } catch (...) {
                // The list is forgotten all the same.
            }
        }
        ignoringFailure([&] { m_deps.configuration->setSubscriptions({}, it.key()); });
    }

    for (const MonitoredProfile& profile : config.monitoredProfiles) {
        if (!isCurrent(generation))
            co_return;
        const QList<StoredSubscription> stored = config.subscriptions.value(profile.profileId);
        bool needed = force || m_lapsedProfiles.contains(profile.profileId);
        // One missing or ageing event name is enough, because subscribeProfile() always renews all
        // names of the form together.
        for (const QString& name : AgentInboxEventName::all) {
            const auto first = std::find_if(stored.cbegin(), stored.cend(),
                                            [&](const StoredSubscription& s) { return s.name == name; });
            if (first == stored.cend() || first->needsRenewal(now))
                needed = true;
        }
        if (!needed)
            continue;
        m_lapsedProfiles.remove(profile.profileId);
        std::optional<MCPClientError> failure;
        try {
            co_await subscribeProfile(profile);
        } catch (const MCPClientError& error) {
            failure = error;
        }
        if (!failure)
            continue;
        if (meansNoPollDelivery(*failure)) {
            enterSweepOnly(probe);
            co_return;
        }
        // The refusal concerns this form alone, so the others still get their subscriptions. Any
        // other error ends the pass and is left to the caller's retry.
        if (failure->kind() == MCPClientError::Kind::forbidden ||
            failure->kind() == MCPClientError::Kind::invalidParams) {
            notice(AgentAttention::notAssignedResponder(profile.name, failure->text()));
            continue;
        }
        throw *failure;
    }
}

QCoro::Task<std::optional<QString>> AgentResponder::subscribeProfile(MonitoredProfile profile) {
    const AgentConfiguration config = m_deps.configuration->current();
    const QList<StoredSubscription> stored = config.subscriptions.value(profile.profileId);
    QSet<QString> refused;
    QList<StoredSubscription> made;
    bool incomplete = false;

    for (const QString& name : AgentInboxEventName::all) {
        const auto first = std::find_if(stored.cbegin(), stored.cend(),
                                        [&](const StoredSubscription& s) { return s.name == name; });
        // The subscription's own cursor comes first, then the one kept for the whole
        // configuration, so events since the last poll can be replayed. With neither, the request
        // carries no cursor.
        std::optional<QString> cursor =
            first != stored.cend() && first->cursor ? first->cursor : config.cursor;
        // Several event names may share one cursor. Once it was refused for one name it is not
        // sent for the next, which saves a request that would fail the same way.
        if (cursor && refused.contains(*cursor)) {
            cursor.reset();
            incomplete = true;
        }
        MCPSubscribeRequest request{name, MCPEventArguments{profile.profileId, std::nullopt},
                                    MCPEventDelivery::poll(), cursor, std::nullopt};
        std::optional<MCPSubscription> answer;
        std::optional<MCPClientError> rejection;
        try {
            MCPSubscription subscribed = co_await m_deps.transport->subscribe(request, runToken());
            answer = std::move(subscribed);
        } catch (const MCPClientError& error) {
            // Without a cursor in the request there is nothing to leave out, so the error cannot
            // be cured by a second try and goes to the caller.
            if (!cursor || !isCursorRejection(error))
                throw;
            rejection = error;
        }
        std::optional<QString> sentCursor = cursor;
        if (rejection) {
            request.cursor.reset();
            MCPSubscription retried = co_await m_deps.transport->subscribe(request, runToken());
            answer = std::move(retried);
            sentCursor.reset();
            // The shared cursor is cleared only if it is the refused one; a refused cursor of a
            // single subscription says nothing about it.
            if (config.cursor == cursor && m_deps.configuration->current().cursor)
                ignoringFailure([&] { m_deps.configuration->clearCursor(); });
            refused.insert(*cursor);
            incomplete = true;
        }
        if (answer->truncated)
            incomplete = true;
        if (answer->workspace)
            emitEvent(AgentResponderEvent::workspaceNamed(*answer->workspace));
        StoredSubscription subscription;
        subscription.name = name;
        subscription.id = answer->id;
        subscription.refreshBefore = answer->refreshBefore;
        subscription.subscribedAt = m_deps.clock.now();
        subscription.connectionId = answer->connectionId;
        // Falls back to the cursor that was sent, which is null after a refusal, so a refused
        // cursor is never stored again.
        subscription.cursor = answer->cursor ? answer->cursor : sentCursor;
        made.append(subscription);
        if (!m_deps.configuration->current().cursor && answer->cursor)
            ignoringFailure([&] { m_deps.configuration->recordCursor(answer->cursor); });
    }

    // Stored only when every event name has its subscription. If one of them throws, the earlier
    // list stays as it was and the next upkeep starts from it.
    ignoringFailure([&] { m_deps.configuration->setSubscriptions(made, profile.profileId); });
    // A cursor left out or a truncated replay means that events may be missing, and the sweep
    // finds their conversations by listing them.
    if (incomplete)
        m_sweepRequested = true;
    std::optional<QString> connectionId;
    // Searched from the back, so the connection id of the latest subscription that has one is
    // returned.
    for (auto it = made.crbegin(); it != made.crend(); ++it) {
        if (it->connectionId) {
            connectionId = it->connectionId;
            break;
        }
    }
    emitEvent(AgentResponderEvent::subscribed(profile.profileId, connectionId));
    pollSoon();
    co_return connectionId;
}

QCoro::Task<void> AgentResponder::sweep(qint64 generation) {
    // Cleared at the start and not at the end, so a request made during this sweep, for example by
    // a failed handler, leads to another one.
    m_sweepRequested = false;
    m_lastSweepAt = m_deps.clock.now();
    const AgentConfiguration config = m_deps.configuration->current();
    const ResponderPlaybook playbook = co_await m_deps.playbook();
    const qint64 hourlyLimit = playbook.guardrails.maxRepliesPerConversationPerHour;
    const QSet<QString> watched = config.monitoredProfileIds();

    for (const MonitoredProfile& profile : config.monitoredProfiles) {
        qint64 offset = 0;
        for (int page = 0; page < sweepPagesPerForm; ++page) {
            if (!isCurrent(generation))
                co_return;
            ListInquiryConversationsArguments arguments{profile.profileId, sweepPageSize, offset};
            std::optional<InboxConversationPage> listed;
            std::exception_ptr error;
            try {
                InboxConversationPage answer =
                    co_await m_deps.transport->listConversations(arguments, runToken());
                listed = std::move(answer);
            } catch (...) {
                error = std::current_exception();
            }
            if (error) {
                // A problem that needs a person stops the whole run; any other failure ends only
                // this form's pages, and the next form is still listed.
                if (const auto attention = attentionForError(error)) {
                    raiseAttention(*attention);
                    co_return;
                }
                const auto client = asClientError(error);
                const auto failure = client ? client->toolFailure() : std::nullopt;
                if (failure && failure->isInboxUnavailable() && m_handshake && !m_handshake->supportsEvents)
                    notice(AgentAttention::inboxDisabled());
                else
                    emitEvent(AgentResponderEvent::failed(agentErrorMessage(error)));
                break;
            }
            for (const InboxConversation& conversation : listed->conversations) {
                if (!isCurrent(generation))
                    co_return;
                const std::optional<ConversationRecord> record =
                    m_deps.journal->conversationRecord(conversation.id);
                const auto decision = ConversationGuards::decide(conversation, record ? &*record : nullptr,
                                                                 watched, m_deps.clock.now(), hourlyLimit);
                // Unfinished work is finished whatever the guards say: a reply or an action
                // saved as under way, a waiting draft decided on, a buyer's message no answer of
                // this computer's answered. No event tells of these again.
                const bool unfinished = record && ConversationHandler::needsLook(conversation, *record);
                if (!decision.isSkip() || unfinished)
                    co_await handleConversation(conversation.id, generation);
            }
            // An empty page also ends the form, even if the server claims that there is more,
            // because the offset would not move and the same page would be asked for again.
            if (!listed->hasMore || listed->conversations.isEmpty())
                break;
            offset += listed->conversations.size();
        }
    }
}

} // namespace orvane
