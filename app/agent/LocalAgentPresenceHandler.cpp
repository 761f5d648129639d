/*
 * Turns sleep, wake, power-off and network events into pause and restart calls on the subject.
 * handlePresence() picks the action from the status read as the event begins, and a restart
 * follows only a pause made for the matching reason. Sleep and power-off share pauseForSleep(),
 * where m_sleepPause marks a pause under way and m_wokeWhilePausing carries a wake to its end. A
 * coroutine may outlast the handler, so a QPointer is checked after a wait before members are used
 * again.
 */
#include "app/agent/LocalAgentPresenceHandler.h"

namespace orvane {

namespace {

bool isActive(const AgentStatus& status) {
    return status.kind() == AgentStatus::Kind::handling || status.kind() == AgentStatus::Kind::connecting ||
           status.kind() == AgentStatus::Kind::listening;
}

bool isPausedFor(const AgentStatus& status, AgentPauseReason reason) {
    const AgentPauseReason* paused = status.pauseReason();
    // The pointer is tested before it is read, so a paused status without a reason matches none.
    return status.kind() == AgentStatus::Kind::paused && paused && *paused == reason;
}

} // namespace

LocalAgentPresenceHandler::LocalAgentPresenceHandler(LocalAgentPresenceSubject& subject, AgentClock clock,
                                                     QObject* parent)
    : QObject(parent)
    , m_subject(subject)
    , m_clock(std::move(clock)) {}

LocalAgentPresenceHandler::~LocalAgentPresenceHandler() {
    // Ends the wait in restartAfterPowerOff() early instead of leaving it to run its full 90
    // seconds.
    m_gone.cancel();
}

QCoro::Task<void> LocalAgentPresenceHandler::handlePresence(LocalAgentPresence::Event event) {
    if (!m_subject.presenceStore() || !m_subject.presenceOwner())
        co_return;
    const AgentStatus status = m_subject.presenceStatus();
    using Event = LocalAgentPresence::Event;
    switch (event) {
    case Event::willSleep:
        if (isActive(status))
            co_await pauseForSleep();
        co_return;
    case Event::didWake:
        if (m_sleepPause) {
            // The pause restarts the agent once it has finished.
            m_wokeWhilePausing = true;
            co_return;
        }
        if (isPausedFor(status, AgentPauseReason::systemSleep))
            co_await m_subject.restart();
        co_return;
    case Event::willPowerOff: {
        if (!isActive(status))
            co_return;
        QPointer<LocalAgentPresenceHandler> self(this);
        QPointer<QObject> store = m_subject.presenceStore();
        co_await pauseForSleep();
        // The restart is not awaited: a QCoro task starts at once and runs on when its object is
        // dropped. With a pause of 5 seconds, the restart is tried about 95 seconds after the
        // announcement.
        if (self)
            restartAfterPowerOff(store);
        co_return;
    }
    case Event::offline:
        if (isActive(status))
            co_await m_subject.pauseOffline();
        co_return;
    case Event::online:
        if (isPausedFor(status, AgentPauseReason::offline))
            co_await m_subject.restart();
        co_return;
    }
}

QCoro::Task<void> LocalAgentPresenceHandler::pauseForSleep() {
    if (m_sleepPause) {
        // Announced again before the first pause finished: the computer sleeps after all.
        m_wokeWhilePausing = false;
        // A copy, because the first pause resets m_sleepPause while this caller may still be
        // waiting.
        const SharedOutcome<void> running = *m_sleepPause;
        co_await running;
        co_return;
    }
    QPointer<LocalAgentPresenceHandler> self(this);
    QPointer<QObject> store = m_subject.presenceStore();
    SharedOutcome<void> done;
    m_sleepPause = done;
    m_wokeWhilePausing = false;
    std::exception_ptr failure;
    try {
        co_await m_subject.pauseForSleep();
    } catch (...) {
        failure = std::current_exception();
    }
    // Set after a failure too, and before the handler is checked, so that waiting callers are
    // released either way; the exception reaches the first caller alone.
    done.setValue();
    if (!self)
        co_return;
    // Cleared before the rethrow, or later sleeps would wait on a finished pause instead of
    // starting one.
    m_sleepPause.reset();
    const bool woke = std::exchange(m_wokeWhilePausing, false);
    if (failure)
        std::rethrow_exception(failure);
    if (woke && store && store == m_subject.presenceStore() && m_subject.presenceOwner() &&
        isPausedFor(m_subject.presenceStatus(), AgentPauseReason::systemSleep))
        co_await m_subject.restart();
}

QCoro::Task<void> LocalAgentPresenceHandler::restartAfterPowerOff(QPointer<QObject> store) {
    QPointer<LocalAgentPresenceHandler> self(this);
    const AgentClock clock = m_clock;
    const CancellationToken gone = m_gone.token();
    try {
        co_await clock.sleep(powerOffRestartDelay, gone);
    } catch (...) {
        // A wait that ends early counts as done; a handler that is gone ends here below.
    }
    if (!self || !store)
        co_return;
    // The computer slept meanwhile and woke, or the store was replaced: nothing is left to do.
    if (store != m_subject.presenceStore() ||
        !isPausedFor(m_subject.presenceStatus(), AgentPauseReason::systemSleep) || !m_subject.presenceOwner())
        co_return;
    co_await m_subject.restart();
}

} // namespace orvane
