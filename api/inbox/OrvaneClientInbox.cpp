/*
 * Lists notifications, reads the unread total and changes read state. The two reads are GET
 * requests and the two writes each carry a WriteKind; all but the single-notification write decode
 * a record from the answer.
 */
#include "api/core/Envelopes.h"
#include "api/core/OrvaneClient.h"

namespace orvane {

using namespace Qt::StringLiterals;

QCoro::Task<NotificationInboxPage> OrvaneClient::listNotifications(NotificationQuery query,
                                                                   CancellationToken cancel) {
    // Keeps the client alive while the request is pending. The query and token are by-value
    // parameters, so the coroutine frame owns them too.
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/notifications"_s, query.queryItems());
    co_return co_await sendAndDecode<NotificationInboxPage>(std::move(endpoint), cancel);
}

QCoro::Task<qint64> OrvaneClient::unreadCount(CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/notifications/unread-count"_s);
    const auto answer = co_await sendAndDecode<UnreadCount>(std::move(endpoint), cancel);
    co_return qint64(answer.unreadCount);
}

QCoro::Task<void> OrvaneClient::setNotificationRead(QString id, bool read, CancellationToken cancel) {
    auto self = shared_from_this();
    // One request serves both directions: read as false sends a body that marks the notification
    // unread again.
    Endpoint endpoint = Endpoint::json(WriteKind::setNotificationRead, HTTPMethod::patch,
                                       u"/notifications/"_s + pathComponent(id), NotificationReadBody{read});
    // Any 2xx answer will do, whatever its body.
    co_await sendDiscardingBody(std::move(endpoint), cancel);
}

QCoro::Task<qint64> OrvaneClient::markAllNotificationsRead(CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::emptyObject(WriteKind::markAllNotificationsRead, HTTPMethod::post,
                                              u"/notifications/read-all"_s);
    const auto answer = co_await sendAndDecode<ChangedCount>(std::move(endpoint), cancel);
    // This is the changedCount from the answer, not the number of notifications still unread.
    co_return qint64(answer.changedCount);
}

} // namespace orvane
