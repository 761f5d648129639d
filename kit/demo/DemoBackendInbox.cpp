#include "kit/demo/DemoBackend.h"

namespace orvane {

QCoro::Task<NotificationInboxPage> DemoBackend::listNotifications(NotificationQuery, CancellationToken) {
    return notAvailable<NotificationInboxPage>();
}

QCoro::Task<qint64> DemoBackend::unreadCount(CancellationToken) {
    return notAvailable<qint64>();
}

QCoro::Task<void> DemoBackend::setNotificationRead(QString, bool, CancellationToken) {
    return notAvailable<void>();
}

QCoro::Task<qint64> DemoBackend::markAllNotificationsRead(CancellationToken) {
    return notAvailable<qint64>();
}

} // namespace orvane
