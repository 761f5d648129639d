#pragma once

#include <QObject>

#include "kit/platform/SystemSleepMonitor.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>

namespace orvane {

class NetworkReachability;

// Turns the computer's sleep, wake and power-off announcements and the network's reachability
// into events for the local agent model, and keeps the model's process-activity token.
class LocalAgentPresence : public QObject {
    Q_OBJECT
public:
    enum class Event { willSleep, didWake, willPowerOff, offline, online };
    Q_ENUM(Event)

    // What the agent does about one event. A sleep or power-off waits (a few seconds at most)
    // until the task for its announcement has finished.
    using OnEvent = std::function<QCoro::Task<void>(Event)>;

    // The model's token while it holds a process activity. Nothing on this desktop throttles a
    // working application, so holding one makes no call; the token only records it.
    struct ProcessActivity {
        QString reason;
        friend bool operator==(const ProcessActivity&, const ProcessActivity&) = default;
    };

    // logind on the system bus, and Qt's network information.
    explicit LocalAgentPresence(QObject* parent = nullptr);
    // Takes both sources; tests give their own.
    LocalAgentPresence(std::unique_ptr<SystemSleepMonitor> sleep,
                       std::unique_ptr<NetworkReachability> network, QObject* parent = nullptr);
    ~LocalAgentPresence() override;

    // Receives every event from now on; install it before `startPresence`.
    void setOnEvent(OnEvent handler) { m_onEvent = std::move(handler); }
    // Begins observing, once; later calls do nothing. There is no stop.
    void startPresence();
    bool isStarted() const { return m_started; }

    // The last reachability reported; true until the network is first found unreachable.
    bool online() const { return m_online; }

    const std::optional<ProcessActivity>& activity() const { return m_activity; }
    void setActivity(std::optional<ProcessActivity> activity) { m_activity = std::move(activity); }

    // Adds the application to what the desktop starts at login, or removes it. Throws
    // LoginItemError with the system's description when that fails.
    static void setOpensAtLogin(bool opens);

private:
    void onAnnouncement(SystemSleepMonitor::Announcement announcement);
    void onReachability(bool reachable);
    QCoro::Task<void> deliver(Event event, bool releasesDelay);

    OnEvent m_onEvent;
    QPointer<SystemSleepMonitor> m_sleep;
    QPointer<NetworkReachability> m_network;
    std::optional<ProcessActivity> m_activity;
    bool m_started = false;
    bool m_online = true;
};

} // namespace orvane
