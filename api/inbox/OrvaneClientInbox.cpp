#include "api/core/Envelopes.h"
#include "api/core/OrvaneClient.h"

namespace orvane {

using namespace Qt::StringLiterals;

QCoro::Task<NotificationInboxPage> OrvaneClient::listNotifications(NotificationQuery query,
                                                                   CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<NotificationInboxPage>(
        Endpoint::get(u"/notifications"_s, query.queryItems()), cancel);
}

QCoro::Task<qint64> OrvaneClient::unreadCount(CancellationToken cancel) {
    auto self = shared_from_this();
    const auto answer =
        co_await sendAndDecode<UnreadCount>(Endpoint::get(u"/notifications/unread-count"_s), cancel);
    co_return qint64(answer.unreadCount);
}

QCoro::Task<void> OrvaneClient::setNotificationRead(QString id, bool read, CancellationToken cancel) {
    auto self = shared_from_this();
    // Any 2xx answer will do, whatever its body.
    co_await sendDiscardingBody(Endpoint::json(HTTPMethod::patch, u"/notifications/"_s + pathComponent(id),
                                               NotificationReadBody{read}),
                                cancel);
}

QCoro::Task<qint64> OrvaneClient::markAllNotificationsRead(CancellationToken cancel) {
    auto self = shared_from_this();
    const auto answer = co_await sendAndDecode<ChangedCount>(
        Endpoint::emptyObject(HTTPMethod::post, u"/notifications/read-all"_s), cancel);
    co_return qint64(answer.changedCount);
}

} // namespace orvane
