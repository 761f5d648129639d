/*
 * Posts notifications by asynchronous D-Bus calls and turns the service's click signals back into
 * activations. The bus is joined once, on first use, and its signals are connected at that moment.
 * A post's category and payload stay in a table under the id that the service replies with; a
 * click looks that id up, and a close removes it. Failures reach the caller through its callback,
 * either before the post returns or when the reply arrives.
 */
#include "kit/platform/DesktopNotifications.h"

#include "kit/platform/AfterFirstPaint.h"

#include <QCoreApplication>
#include <qcoro/qcorosignal.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPointer>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(notificationsLog, "orvane.app.notifications")

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QObject* parent)
    : DesktopNotifications(parent) {
    // Called for its side effect: an earlier post may have joined the bus already, and then this
    // changes nothing.
    AfterFirstPaint::run(this, [this] { bus(); });
}

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QObject* parent)
    : DesktopNotifications(parent) {
    attach(std::move(bus));
}

QDBusConnection& FreedesktopNotifications::bus() {
    // A connection that failed is kept as well, so the join is tried once and later calls see the
    // same unconnected bus.
    if (!m_bus)
        attach(QDBusConnection::sessionBus());
    return *m_bus;
}

void FreedesktopNotifications::attach(QDBusConnection bus) {
    m_bus = std::move(bus);
    if (!m_bus->isConnected())
        return;
    // Naming the service makes the bus deliver only signals sent by its current owner.
    m_bus->connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                   SLOT(onActionInvoked(uint, QString)));
    m_bus->connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                   SLOT(onNotificationClosed(uint, uint)));
}

FreedesktopNotifications::~FreedesktopNotifications() = default;

void FreedesktopNotifications::post(const DesktopNotification& notification, OnFailure onFailure) {
    if (!bus().isConnected()) {
        qCInfo(notificationsLog) << "no session bus; notification not shown";
        if (onFailure)
            onFailure(QStringLiteral("There is no session bus."));
        return;
    }
    // The protocol takes one flat list of identifier and title pairs. A single action "open"
    // titled "Open" gives "default", "", "open", "Open".
    QStringList actions{defaultAction, QString()};
    for (const auto& action : notification.actions)
        actions << action.identifier << action.title;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QCoreApplication::applicationName().toLower());

    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The argument types must match the method's signature, hence the explicit uint and int. Id 0
    // asks for a new notification rather than replacing one, and -1 leaves the expiry to the
    // service.
    call << QCoreApplication::applicationName() << uint(0) << QString() << notification.title
         << notification.body << actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    // Copied, because the caller's notification may be gone when the reply comes.
    const Posted posted{notification.category, notification.payload};
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, posted, onFailure = std::move(onFailure)](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<uint> reply = *w;
                w->deleteLater();
                if (reply.isError()) {
                    qCWarning(notificationsLog) << "notification refused:" << reply.error().message();
                    if (onFailure)
                        onFailure(reply.error().message());
                    return;
                }
                m_posted.insert(reply.value(), posted);
            });
}

QCoro::Task<bool> FreedesktopNotifications::serviceAvailable() {
    if (!bus().isConnected())
        co_return false;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetServerInformation"));
    QDBusPendingCallWatcher watcher(bus().asyncCall(call));
    // The watcher lives in the coroutine's frame, so it outlasts the wait.
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return !watcher.isError();
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString& actionKey) {
    const auto found = m_posted.constFind(id);
    if (found == m_posted.constEnd())
        return; // another application's notification
    // The entry stays after a click; only the closing signal removes it.
    Q_EMIT activated(NotificationActivation{actionKey, found->category, found->payload});
}

void FreedesktopNotifications::onNotificationClosed(uint id, uint) {
    m_posted.remove(id);
}

} // namespace orvane
