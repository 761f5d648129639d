#pragma once

#include "api/core/Cancellation.h"
#include "api/core/ListQueries.h"
#include "api/inbox/NotificationRecords.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// The notification inbox.
// Implemented by OrvaneClient and by the demo back end.
class InboxAPI {
public:
    virtual ~InboxAPI() = default;

    virtual QCoro::Task<NotificationInboxPage> listNotifications(NotificationQuery query,
                                                                 CancellationToken cancel = {}) = 0;
    // The person's unread notifications.
    virtual QCoro::Task<qint64> unreadCount(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<void> setNotificationRead(QString id, bool read, CancellationToken cancel = {}) = 0;
    // How many notifications the call marked read.
    virtual QCoro::Task<qint64> markAllNotificationsRead(CancellationToken cancel = {}) = 0;
};

} // namespace orvane
