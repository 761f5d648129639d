/*
 * Turns logind's sleep and power-off signals into announcements and holds an inhibitor descriptor
 * that makes logind wait for them. Starting subscribes to both signals and asks for the first
 * delay. Each warning marks a release as due, and only then does releasing close the descriptor.
 * When the computer wakes or a power-off is called off, the delay is taken again. The request is
 * asynchronous, so separate flags record that a delay is wanted and that a reply is still
 * outstanding.
 */
#include "kit/platform/SystemSleepMonitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPointer>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(sleepMonitorLog, "orvane.app.sleep")

namespace login1 {
const QString service = QStringLiteral("org.freedesktop.login1");
const QString path = QStringLiteral("/org/freedesktop/login1");
const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
} // namespace login1

} // namespace

LogindSleepMonitor::LogindSleepMonitor(QString why, QDBusConnection bus, QObject* parent)
    : SystemSleepMonitor(parent)
    , m_why(std::move(why))
    , m_bus(std::move(bus)) {}

LogindSleepMonitor::~LogindSleepMonitor() = default;

void LogindSleepMonitor::start() {
    if (m_started)
        return;
    // Set before the bus is checked, so a start without a bus is final too: a later call does not
    // try again.
    m_started = true;
    if (!m_bus.isConnected()) {
        qCInfo(sleepMonitorLog) << "no system bus; sleep and power-off go unnoticed";
        return;
    }
    // Naming the service makes the bus deliver only what logind itself sends.
    m_bus.connect(login1::service, login1::path, login1::manager, QStringLiteral("PrepareForSleep"), this,
                  SLOT(onPrepareForSleep(bool)));
    m_bus.connect(login1::service, login1::path, login1::manager, QStringLiteral("PrepareForShutdown"), this,
                  SLOT(onPrepareForShutdown(bool)));
    takeDelay();
}

void LogindSleepMonitor::releaseDelay() {
    // Without a pending announcement the delay stays held, ready for the next sleep.
    if (!m_releaseDue)
        return;
    m_releaseDue = false;
    m_wanted = false;
    // The descriptor is the inhibitor: closing it tells logind to go ahead.
    m_delay = QDBusUnixFileDescriptor();
}

void LogindSleepMonitor::onPrepareForSleep(bool starting) {
    if (starting) {
        m_releaseDue = true;
        Q_EMIT announced(Announcement::willSleep);
        return;
    }
    // The delay still held for a preparation that outlasted logind's wait stays for the next sleep.
    m_releaseDue = false;
    // Asks before announcing the wake, so handlers run with the request already under way.
    takeDelay();
    Q_EMIT announced(Announcement::didWake);
}

void LogindSleepMonitor::onPrepareForShutdown(bool starting) {
    if (starting) {
        m_releaseDue = true;
        Q_EMIT announced(Announcement::willPowerOff);
        return;
    }
    // The power-off was called off: be ready for the next one.
    m_releaseDue = false;
    takeDelay();
}

void LogindSleepMonitor::takeDelay() {
    if (!m_bus.isConnected())
        return;
    // Set ahead of the early return because a request may still be in flight. If a release cleared
    // the flag and the computer woke before logind replied, this makes the pending reply count
    // again instead of sending a second request.
    m_wanted = true;
    if (m_delay.isValid() || m_asking)
        return;
    if (!(m_bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
        qCInfo(sleepMonitorLog) << "the bus passes no file descriptors; sleep is not delayed";
        return;
    }
    m_asking = true;
    QDBusMessage call = QDBusMessage::createMethodCall(login1::service, login1::path, login1::manager,
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:shutdown") << QCoreApplication::applicationName() << m_why
         << QStringLiteral("delay");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        w->deleteLater();
        // Cleared on failure as well, otherwise no later wake could ask again.
        m_asking = false;
        if (reply.isError()) {
            qCInfo(sleepMonitorLog) << "logind gave no sleep delay:" << reply.error().message();
            return;
        }
        if (m_wanted)
            m_delay = reply.value();
    });
}

} // namespace orvane
