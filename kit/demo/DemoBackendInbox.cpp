/*
 * Serves the inbox from the `notifications` list and sets or clears the read time of its entries.
 * Listing and counting work on a copy on a worker, while the two marking methods change the list
 * in place. The page and the separate count both use countUnread, so they agree over the same
 * entries.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoScan.h"

#include <algorithm>

namespace orvane {

namespace {

// One mention among several reasons is enough; an entry without reasons does not match.
bool mentionsPerson(const NotificationInboxEntry& entry) {
    return std::any_of(entry.reasons.cbegin(), entry.reasons.cend(), [](const NotificationReason& reason) {
        return reason.reason == QLatin1StringView("mention");
    });
}

qint64 countUnread(const QList<NotificationInboxEntry>& entries) {
    return std::count_if(entries.cbegin(), entries.cend(),
                         [](const NotificationInboxEntry& entry) { return entry.isUnread(); });
}

} // namespace

QCoro::Task<NotificationInboxPage> DemoBackend::listNotifications(NotificationQuery query,
                                                                  CancellationToken) {
    // The demo answers one page: the cursor is not read and no next cursor is given. On a
    // worker, over a copy of the entries.
    struct Held {
        NotificationQuery query;
        QList<NotificationInboxEntry> notifications;
    };
    Held held{std::move(query), notifications};
    const auto scan = [](const Held& held) {
        QList<NotificationInboxEntry> sorted = held.notifications;
        // Stable, so entries with the same time keep their stored order from one call to the next.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const NotificationInboxEntry& a, const NotificationInboxEntry& b) {
                             return a.createdAt > b.createdAt;
                         });
        NotificationInboxPage page;
        // A negative limit counts as 0 and gives an empty page, still with its unread count.
        const qint64 limit = std::max<qint64>(held.query.limit, 0);
        for (const NotificationInboxEntry& entry : std::as_const(sorted)) {
            if (page.notifications.size() >= limit)
                break;
            // Inside this switch `continue` skips to the next entry, while `break` only leaves the
            // switch and lets the entry be added. Skipped entries do not use up the limit.
            switch (held.query.filter.kind()) {
            case NotificationFilter::unread:
                if (!entry.isUnread())
                    continue;
                break;
            case NotificationFilter::mentions:
                if (!mentionsPerson(entry))
                    continue;
                break;
            default:
                break;
            }
            page.notifications.append(entry);
        }
        // Counted over the whole copy, so neither the filter nor the limit changes it.
        page.unreadCount = countUnread(held.notifications);
        return page;
    };
    NotificationInboxPage page = co_await DemoRules::scanOnWorker(std::move(held), scan);
    co_return page;
}

QCoro::Task<qint64> DemoBackend::unreadCount(CancellationToken) {
    const QList<NotificationInboxEntry> held = notifications;
    const auto scan = [](const QList<NotificationInboxEntry>& entries) { return countUnread(entries); };
    const qint64 count = co_await DemoRules::scanOnWorker(held, scan);
    co_return count;
}

QCoro::Task<void> DemoBackend::setNotificationRead(QString id, bool read, CancellationToken) {
    namesWrite(WriteKind::setNotificationRead);
    const auto it = std::find_if(notifications.begin(), notifications.end(),
                                 [&id](const NotificationInboxEntry& entry) { return entry.id == id; });
    if (it == notifications.end())
        throw notFound(QStringLiteral("Notification"));
    // Marking an entry read a second time moves its read time to now.
    if (read)
        it->readAt = now();
    else
        it->readAt.reset();
    co_return;
}

QCoro::Task<qint64> DemoBackend::markAllNotificationsRead(CancellationToken) {
    namesWrite(WriteKind::markAllNotificationsRead);
    // Taken before the loop, because the answer is how many entries were unread beforehand.
    const qint64 marked = countUnread(notifications);
    // One time for the whole batch; entries already read keep their own.
    const QDateTime readAt = now();
    for (NotificationInboxEntry& entry : notifications) {
        if (entry.isUnread())
            entry.readAt = readAt;
    }
    co_return marked;
}

} // namespace orvane
