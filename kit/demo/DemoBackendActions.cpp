/*
 * Derives the list of items waiting for an answer and applies the answers given to them. The list
 * itself is not kept: it is rebuilt from the CRM activities and two seeded items, while the
 * members hold only the resolved keys and the snooze times, both filed under the item's key.
 * Listing and counting work from copies on a worker. Resolving changes the members directly, then
 * derives the list again to report what became of the item. A resolved key drops out of the
 * derived list, whereas a snoozed item stays in it and is set apart later.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoScan.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr qint64 secondsPerDay = 86'400;
constexpr qint64 followUpWindowSeconds = 7 * secondsPerDay;

// Waiting items are not stored: they are derived on every call from the CRM follow-ups due
// within a week and the two seeded items, minus the resolved ones.
QList<WaitingItem> currentWaitingItems(const QList<CrmActivity>& activities, const QSet<QString>& resolved,
                                       const QDateTime& now) {
    // There is no lower bound, so overdue follow-ups stay in. One due exactly seven days (604,800
    // seconds) from now is kept, and one due a second later is dropped.
    const QDateTime horizon = now.addSecs(followUpWindowSeconds);
    QList<WaitingItem> items;
    for (const CrmActivity& activity : activities) {
        if (activity.status == ActivityStatus::completed || activity.archivedAt || activity.dueAt > horizon)
            continue;
        items.append(DemoData::followUpWaitingItem(activity));
    }
    items.append(DemoData::inquiryWaitingItem());
    items.append(DemoData::quoteWaitingItem());
    items.removeIf([&resolved](const WaitingItem& item) { return resolved.contains(item.key); });
    return items;
}

QList<WaitingItem> currentWaitingItems(const DemoBackend& backend) {
    return currentWaitingItems(backend.activities, backend.resolved, backend.now());
}

bool isSnoozedAt(const QMap<QString, QDateTime>& snoozed, const QString& key, const QDateTime& now) {
    const auto it = snoozed.constFind(key);
    // A snooze ending exactly now is already over. Its entry may stay in the map, since only the
    // time decides.
    return it != snoozed.cend() && *it > now;
}

bool isSnoozedAt(const DemoBackend& backend, const QString& key, const QDateTime& now) {
    return isSnoozedAt(backend.snoozed, key, now);
}

} // namespace

QCoro::Task<WaitingList> DemoBackend::listWaiting(WaitingQuery query, CancellationToken) {
    // Derived and sorted into its groups on a worker, from copies of the follow-ups, the
    // resolved keys and the snoozes, at the time of the call.
    struct Held {
        WaitingQuery query;
        QDateTime now;
        QList<CrmActivity> activities;
        QSet<QString> resolved;
        QMap<QString, QDateTime> snoozed;
    };
    // The clock is read once, so the horizon, the snooze test and the due-soon limit all agree on
    // one instant.
    Held held{std::move(query), now(), activities, resolved, snoozed};
    const auto scan = [](const Held& held) {
        const WaitingQuery& query = held.query;
        const QDateTime& current = held.now;
        QList<WaitingItem> items = currentWaitingItems(held.activities, held.resolved, current);
        if (query.view == WaitingView::mine) {
            items.removeIf([](const WaitingItem& item) {
                // Items without an owner also count as mine; only those owned by someone else go.
                return item.ownerId && *item.ownerId != DemoData::currentUserID;
            });
        }
        if (!query.types.isEmpty())
            items.removeIf([&query](const WaitingItem& item) { return !query.types.contains(item.type); });

        const QDateTime dueSoon = current.addSecs(secondsPerDay);
        QList<WaitingItem> snoozedItems;
        QList<WaitingItem> open;
        QList<WaitingItem> upcoming;
        for (const WaitingItem& item : std::as_const(items)) {
            // Tested before the due date, so a follow-up snoozed until tomorrow and due in five
            // days is listed as snoozed, not as upcoming.
            if (isSnoozedAt(held.snoozed, item.key, current)) {
                WaitingItem copy = item;
                copy.snoozedUntil = held.snoozed.value(item.key);
                snoozedItems.append(copy);
                continue;
            }
            const bool followUp = item.type == WaitingItemType::followUp;
            // A follow-up due in 25 hours is upcoming and one due in exactly 24 is open. Without a
            // due date it counts as due now, hence open. Other types are open whatever their date.
            if (followUp && item.dueAt.value_or(current) > dueSoon)
                upcoming.append(item);
            else
                open.append(item);
        }

        WaitingList list;
        list.view = query.view;
        list.canSeeEveryone = true;
        list.timeZone = QStringLiteral("America/Los_Angeles");
        list.items = query.state == WaitingQuery::State::snoozed ? snoozedItems : open;
        // Both counts cover the open items left after the view and type filters, even when the
        // snoozed ones are asked for.
        list.counts.total = open.size();
        for (const WaitingItem& item : std::as_const(open))
            list.counts.byType[item.type.wireValue()] += 1;
        for (const User& user : DemoData::users())
            list.members.append(NamedRef{user.id, user.name.value_or(user.email)});
        if (query.include.contains(WaitingQuery::includeUpcoming))
            list.upcoming = upcoming;
        if (query.include.contains(WaitingQuery::includeNoNextStep))
            list.noNextStep = DemoData::noNextStep();
        return list;
    };
    WaitingList list = co_await DemoRules::scanOnWorker(std::move(held), scan);
    co_return list;
}

QCoro::Task<qint64> DemoBackend::waitingCount(CancellationToken cancel) {
    WaitingQuery query;
    query.view = WaitingView::mine;
    query.state = WaitingQuery::State::open;
    const WaitingList list = co_await listWaiting(std::move(query), std::move(cancel));
    co_return list.counts.total;
}

QCoro::Task<WaitingResolveResult> DemoBackend::resolveWaiting(QString id, WaitingResolution resolution,
                                                              CancellationToken) {
    namesWrite(WriteKind::resolveWaiting);
    const QList<WaitingItem> items = currentWaitingItems(*this);
    // Snoozed items are still found here, which lets them be unsnoozed; a key already resolved is
    // not, and ends in the error below.
    const auto found =
        std::find_if(items.cbegin(), items.cend(), [&id](const WaitingItem& item) { return item.key == id; });
    if (found == items.cend())
        throw notFound(QStringLiteral("Action"));
    WaitingResolveResult result;
    result.before = *found;

    switch (resolution.kind) {
    case WaitingResolution::Kind::snooze:
        snoozed.insert(id, resolution.until);
        break;
    case WaitingResolution::Kind::unsnooze:
        snoozed.remove(id);
        break;
    case WaitingResolution::Kind::noActionNeeded:
    case WaitingResolution::Kind::replied:
        resolved.insert(id);
        break;
    case WaitingResolution::Kind::reassign: {
        // Only follow-ups have an owner to change; the seeded items stay as they are.
        const auto activity = std::find_if(activities.begin(), activities.end(), [&id](const CrmActivity& a) {
            return QStringLiteral("follow_up:") + a.id == id;
        });
        // With no matching activity the reassignment changes nothing and raises no error.
        if (activity != activities.end()) {
            activity->ownerId = resolution.toUserId;
            activity->revision += 1;
            activity->archivedAt.reset();
            activity->completedAt.reset();
            activity->updatedAt = now();
        }
        break;
    }
    }

    // The item is looked for again after the change. It is reported only if it is still waiting
    // and not snoozed, so a snooze until a past time still returns it, while a resolved item
    // leaves this part of the result unset.
    const QDateTime after = now();
    for (const WaitingItem& item : currentWaitingItems(*this)) {
        if (item.key == id && !isSnoozedAt(*this, id, after)) {
            result.item = item;
            break;
        }
    }
    co_return result;
}

} // namespace orvane
