#pragma once

#include <QObject>

#include "agent/core/AgentClock.h"
#include "agent/store/AgentStatus.h"
#include "api/core/Cancellation.h"
#include "api/core/SharedOutcome.h"
#include "app/agent/LocalAgentPresence.h"

#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QPointer>

namespace orvane {

// What presence events act on: the local agent model's current store, as far as pausing and
// restarting it go.
class LocalAgentPresenceSubject {
public:
    virtual ~LocalAgentPresenceSubject() = default;

    // The current store, compared by identity only; none without one.
    virtual QObject* presenceStore() const = 0;
    // The status as of now, a pause or restart just asked for included.
    virtual AgentStatus presenceStatus() const = 0;
    // The signed-in person owns the agent on this computer.
    virtual bool presenceOwner() const = 0;
    virtual QCoro::Task<void> pauseForSleep() = 0;
    virtual QCoro::Task<void> pauseOffline() = 0;
    virtual QCoro::Task<void> restart() = 0;
};

// Pauses the agent before sleep, power-off and network loss, and restarts it after wake, the
// network's return, or a power-off that never came.
class LocalAgentPresenceHandler : public QObject {
    Q_OBJECT
public:
    // How long after a power-off announcement the agent restarts when the computer is still on.
    static constexpr std::chrono::seconds powerOffRestartDelay{90};

    // The subject outlives the handler. The clock counts on through sleep.
    LocalAgentPresenceHandler(LocalAgentPresenceSubject& subject, AgentClock clock,
                              QObject* parent = nullptr);
    ~LocalAgentPresenceHandler() override;

    // Ends once the event's pause or restart has finished. The restart after a power-off runs
    // on by itself, so that the power-off need not wait for it.
    QCoro::Task<void> handlePresence(LocalAgentPresence::Event event);

private:
    QCoro::Task<void> restartAfterPowerOff(QPointer<QObject> store);

    QCoro::Task<void> pauseForSleep();

    LocalAgentPresenceSubject& m_subject;
    AgentClock m_clock;
    CancellationSource m_gone;
    // The pause for sleep under way, if any, and whether the computer woke meanwhile: the token
    // refresh before pausing can take the system's whole delay, and a wake that comes first
    // finds the agent not paused yet.
    std::optional<SharedOutcome<void>> m_sleepPause;
    bool m_wokeWhilePausing = false;
};

} // namespace orvane
