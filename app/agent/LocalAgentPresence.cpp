/*
 * Passes sleep, wake, power-off and network changes to one asynchronous handler. The two sources
 * are connected and started once by startPresence(), and everything they report goes through
 * deliver(). Sleep and power-off hold a delay that is released only after the handler's task has
 * ended, while the other events release nothing. The handler should therefore be installed before
 * the start.
 */
#include "app/agent/LocalAgentPresence.h"

#include "kit/platform/LoginItem.h"
#include "kit/platform/NetworkReachability.h"
#include "kit/platform/SystemSleepMonitor.h"

namespace orvane {

LocalAgentPresence::LocalAgentPresence(QObject* parent)
    : LocalAgentPresence(std::make_unique<LogindSleepMonitor>(
                             QStringLiteral("The local agent pauses before the computer sleeps")),
                         std::make_unique<QtNetworkReachability>(), parent) {}

LocalAgentPresence::LocalAgentPresence(std::unique_ptr<SystemSleepMonitor> sleep,
                                       std::unique_ptr<NetworkReachability> network, QObject* parent)
    : QObject(parent)
    , m_sleep(sleep.release())
    , m_network(network.release()) {
    // The constructor took the raw pointers out of their unique_ptrs; from here the parent
    // relation owns both sources. Both must be non-null, as they are used unchecked.
    m_sleep->setParent(this);
    m_network->setParent(this);
}

LocalAgentPresence::~LocalAgentPresence() = default;

void LocalAgentPresence::startPresence() {
    if (m_started)
        return;
    m_started = true;
    // Connected before the sources start, so a report made during start() is not lost.
    connect(m_sleep, &SystemSleepMonitor::announced, this, &LocalAgentPresence::onAnnouncement);
    connect(m_network, &NetworkReachability::reported, this, &LocalAgentPresence::onReachability);
    m_sleep->start();
    m_network->start();
}

void LocalAgentPresence::onAnnouncement(SystemSleepMonitor::Announcement announcement) {
    // Passed on every time, without comparison with earlier ones.
    switch (announcement) {
    case SystemSleepMonitor::Announcement::willSleep:
        deliver(Event::willSleep, true);
        return;
    case SystemSleepMonitor::Announcement::didWake:
        deliver(Event::didWake, false);
        return;
    case SystemSleepMonitor::Announcement::willPowerOff:
        deliver(Event::willPowerOff, true);
        return;
    }
}

void LocalAgentPresence::onReachability(bool reachable) {
    // A repeated state yields nothing; `online` follows the network even without a handler.
    if (reachable == m_online)
        return;
    // Set before delivery, so a handler that asks online() sees the new state. Starting from true,
    // a first report of true is silent and a first false gives offline.
    m_online = reachable;
    deliver(reachable ? Event::online : Event::offline, false);
}

// The callers above do not await this task, so several deliveries can overlap when a handler
// suspends.
QCoro::Task<void> LocalAgentPresence::deliver(Event event, bool releasesDelay) {
    QPointer<LocalAgentPresence> self(this);
    // A copy: the task may outlive a replaced handler.
    const OnEvent handler = m_onEvent;
    if (handler) {
        try {
            co_await handler(event);
        } catch (...) {
            // The agent's own failures end as its status; the computer still goes to sleep.
        }
    }
    // Reached after success, after an exception and without any handler, so a failing handler
    // cannot hold up sleep. The object may have been destroyed during the wait, hence the guarded
    // check before any member is read.
    if (self && releasesDelay && self->m_sleep)
        self->m_sleep->releaseDelay();
}

void LocalAgentPresence::setOpensAtLogin(bool opens) {
    XdgAutostartEntry entry = XdgAutostartEntry::forApplication();
    if (opens)
        entry.registerItem();
    else
        entry.unregisterItem();
}

} // namespace orvane
