#pragma once

// The status updates of projects and initiatives: the same records and rules, told apart
// only by the field that names their owner (`&ProjectUpdate::projectId`,
// `&InitiativeUpdate::initiativeId`). Included only by the two back end files that keep them.

#include "api/planning/PlanningInputs.h"
#include "api/planning/ProjectRecords.h"
#include "kit/demo/DemoRecordRules.h"
#include "kit/demo/DemoScan.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <tuple>
#include <variant>

namespace orvane::DemoRules {

template <class T>
using OwnerField = QString T::*;

// A row (a milestone, a status update) found by its own id and its owner's together, or -1.
template <class T>
qsizetype indexInOwner(const QList<T>& rows, OwnerField<T> owner, const QString& ownerId, const QString& id) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == id && rows.at(i).*owner == ownerId)
            return i;
    }
    return -1;
}

// An owner's updates split into the live ones, newest first, and the archived ones in their
// deleted form, in stored order.
template <class Deleted, class Update>
void splitUpdates(const QList<Update>& all, OwnerField<Update> owner, const QString& ownerId,
                  QList<Update>& live, QList<Deleted>& deleted) {
    for (const Update& update : all) {
        if (update.*owner != ownerId)
            continue;
        if (update.archivedAt)
            deleted.append(Deleted{update.id, update.*owner, update.authorId, update.archivedAt,
                                   update.createdAt, update.updatedAt});
        else
            live.append(update);
    }
    sortNewestFirst(live, [](const Update& update) { return update.createdAt; });
}

// One page of an owner's updates, archived ones included, newest first after `cursor`.
template <class Update>
UpdatesPage<Update> updatesPage(const QList<Update>& all, OwnerField<Update> owner, const QString& ownerId,
                                const std::optional<HistoryCursor>& cursor, qint64 limit) {
    QList<Update> updates;
    for (const Update& update : all) {
        if (update.*owner == ownerId)
            updates.append(update);
    }
    sortNewestFirst(updates, [](const Update& update) { return update.createdAt; });
    if (cursor) {
        updates.removeIf(
            [&cursor](const Update& update) { return !isAfterCursor(update.createdAt, update.id, *cursor); });
    }
    UpdatesPage<Update> page;
    std::tie(page.updates, page.hasMore) = firstRows(updates, limit);
    return page;
}

// The same page read on a worker, as the service answers (see `scanOnWorker`).
template <class Update>
QCoro::Task<UpdatesPage<Update>> updatesPageOnWorker(QList<Update> all, OwnerField<Update> owner,
                                                     QString ownerId, std::optional<HistoryCursor> cursor,
                                                     qint64 limit) {
    struct Held {
        QList<Update> all;
        QString ownerId;
        std::optional<HistoryCursor> cursor;
        qint64 limit;
    };
    const auto scan = [owner](const Held& held) {
        return updatesPage(held.all, owner, held.ownerId, held.cursor, held.limit);
    };
    Held held{std::move(all), std::move(ownerId), std::move(cursor), limit};
    UpdatesPage<Update> page = co_await scanOnWorker(std::move(held), scan);
    co_return page;
}

// A new update by `authorId`, stamped `at`.
template <class Update>
Update postedUpdate(OwnerField<Update> owner, const QString& ownerId, const QString& id,
                    const std::optional<QString>& authorId, const PostStatusUpdateInput& input,
                    const QDateTime& at) {
    Update update;
    update.id = id;
    update.*owner = ownerId;
    update.authorId = authorId;
    update.health = input.health;
    update.bodyMd = input.bodyMd;
    update.createdAt = at;
    update.updatedAt = at;
    return update;
}

// An edit applied: new content, or archived (archiving again re-stamps) or restored. The
// clock is read for each stamp.
template <class Update>
void applyUpdateEdit(Update& update, const EditStatusUpdateInput& input,
                     const std::function<QDateTime()>& now) {
    if (const auto* content = std::get_if<EditStatusUpdateInput::Content>(&input.change)) {
        update.health = content->health;
        update.bodyMd = content->bodyMd;
    } else if (std::get<EditStatusUpdateInput::Archived>(input.change).archived) {
        update.archivedAt = now();
    } else {
        update.archivedAt.reset();
    }
    update.workspaceId.reset();
    update.updatedAt = now();
}

// The text of an owner's update that was posted last (archived ones count), if any.
template <class Update>
std::optional<QString> latestUpdateText(const QList<Update>& all, OwnerField<Update> owner,
                                        const QString& ownerId) {
    for (const Update& update : all) {
        if (update.*owner == ownerId)
            return update.bodyMd;
    }
    return std::nullopt;
}

} // namespace orvane::DemoRules
