#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

namespace orvane {

// The computer's announcements that it is about to sleep or power off, and that it woke. While
// the monitor holds its delay, the system waits (a few seconds at most) before it goes ahead, so
// that the application can finish its own preparation first.
class SystemSleepMonitor : public QObject {
    Q_OBJECT
public:
    enum class Announcement { willSleep, didWake, willPowerOff };
    Q_ENUM(Announcement)

    using QObject::QObject;
    ~SystemSleepMonitor() override = default;

    // Begins listening and takes the delay; later calls do nothing.
    virtual void start() = 0;
    // Lets an announced sleep or power-off go ahead. The delay is taken again by itself once the
    // computer is awake, or the power-off was called off; a release that comes only after that
    // (a preparation that outlasted the system's wait) does nothing.
    virtual void releaseDelay() = 0;

Q_SIGNALS:
    void announced(SystemSleepMonitor::Announcement announcement);
};

// logind's announcements (org.freedesktop.login1.Manager's PrepareForSleep and
// PrepareForShutdown), with a delay inhibitor for "sleep:shutdown" as the delay: logind waits
// for it until its InhibitDelayMaxSec (5 s unless configured) has passed.
class LogindSleepMonitor final : public SystemSleepMonitor {
    Q_OBJECT
public:
    // `why` is what logind lists as the reason of the delay. Tests give a private bus in place
    // of the system bus.
    explicit LogindSleepMonitor(QString why, QDBusConnection bus = QDBusConnection::systemBus(),
                                QObject* parent = nullptr);
    ~LogindSleepMonitor() override;

    void start() override;
    void releaseDelay() override;

    bool holdsDelay() const { return m_delay.isValid(); }

private Q_SLOTS:
    void onPrepareForSleep(bool starting);
    void onPrepareForShutdown(bool starting);

private:
    void takeDelay();

    QString m_why;
    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_delay;
    bool m_started = false;
    // An announcement waits for its release.
    bool m_releaseDue = false;
    // A delay is wanted from the time it is asked for until it is released; one that logind
    // hands back after its release is dropped at once.
    bool m_wanted = false;
    bool m_asking = false;
};

} // namespace orvane
