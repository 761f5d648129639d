#include "kit/stores/IssueTableRow.h"

#include <algorithm>
#include <limits>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <vector>

#include "api/core/WorkerPool.h"
#include "kit/workspace/RowLabels.h"

namespace orvane {

QDateTime IssueTableRow::distantFuture() {
    static const QDateTime future(QDate(4001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return future;
}

bool IssueTableRow::plainLess(QStringView a, QStringView b) {
    return PageSortKey::compareText(a, b) < 0;
}

IssueTableRow IssueTableRow::make(const IssueListItem& item, const WorkspaceLookup& lookup,
                                  const QTimeZone& zone) {
    const Issue& issue = item.issue;
    IssueTableRow row;
    row.id = issue.id;
    row.teamId = issue.teamId;
    row.identifier = issue.identifier;
    row.title = issue.title;
    row.statusId = issue.statusId;
    // Found in the maps directly: the lookup's getters copy the record.
    const auto& statuses = lookup.statusesById();
    if (const auto status = statuses.constFind(issue.statusId); status != statuses.constEnd()) {
        row.statusName = status->name;
        row.statusType = statusTypeRank(status->type);
        row.statusColorHex = status->color;
        row.statusPosition = static_cast<int>(status->position);
    } else {
        row.statusName = QStringLiteral("Unknown");
        row.statusType = OrvaneStatusType::unstarted;
        row.statusPosition = std::numeric_limits<int>::max();
    }
    row.priority = orvane::priorityRank(issue.priority);
    row.priorityRank = 4 - static_cast<int>(row.priority);
    row.assigneeId = issue.assigneeId;
    const auto& users = lookup.usersById();
    const auto user = issue.assigneeId ? users.constFind(*issue.assigneeId) : users.constEnd();
    if (user != users.constEnd()) {
        row.assigneeName = user->name;
        row.assigneeEmail = user->email;
        row.assigneeSort = user->name ? *user->name : user->email;
    } else {
        row.assigneeSort = QStringLiteral("~");
    }
    row.labels.reserve(item.labels.size());
    for (const Label& label : item.labels) {
        row.labels.append(labelChip(label));
        if (row.labels.size() > 1)
            row.labelsText += QStringLiteral(", ");
        row.labelsText += label.name;
    }
    row.dueDate = issue.dueDate;
    row.dueSort = issue.dueDate ? issue.dueDate->date(zone) : distantFuture();
    if (!row.dueSort.isValid())
        row.dueSort = distantFuture();
    row.updatedAt = issue.updatedAt;
    row.identifierKey = PageSortKey::text(row.identifier);
    row.titleKey = PageSortKey::text(row.title);
    row.labelsKey = PageSortKey::text(row.labelsText);
    row.assigneeKey = PageSortKey::text(row.assigneeSort);
    return row;
}

namespace {

// The table's base order as positions in `items`: workflow position, then priority; ties keep
// the list's order. Worked out on small keys, so every row is built once, in its place.
std::vector<qsizetype> baseOrder(const QList<IssueListItem>& items, const WorkspaceLookup& lookup) {
    struct Key {
        int statusPosition;
        int priorityRank;
        qsizetype index;
    };
    const auto& statuses = lookup.statusesById();
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Issue& issue = items.at(i).issue;
        const auto status = statuses.constFind(issue.statusId);
        keys.push_back(Key{status != statuses.constEnd() ? static_cast<int>(status->position)
                                                         : std::numeric_limits<int>::max(),
                           4 - static_cast<int>(orvane::priorityRank(issue.priority)), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.statusPosition != b.statusPosition)
            return a.statusPosition < b.statusPosition;
        return a.priorityRank < b.priorityRank;
    });
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const Key& key : keys)
        order.push_back(key.index);
    return order;
}

} // namespace

void IssueTableRowCache::prepare(const WorkspaceLookup& lookup, const QTimeZone& zone) {
    // Another directory or time zone can change every row.
    if (!m_lookup || !(*m_lookup == lookup) || m_zone != zone) {
        m_shown.clear();
        m_lookup = lookup;
        m_zone = zone;
        ++m_generation;
    }
}

IssueTableRowCache::Build IssueTableRowCache::build(const History& history, const QList<IssueListItem>& items,
                                                    const WorkspaceLookup& lookup, const QTimeZone& zone) {
    const std::vector<qsizetype> order = baseOrder(items, lookup);
    // Whoever lets go of a list last, it is freed on a worker: a list of 50,000 takes tens of
    // milliseconds to free.
    std::shared_ptr<Shown> shown = WorkerPool::freedOffMainThread(Shown{});
    shown->items = items;
    shown->itemOf.reserve(qsizetype(order.size()));
    for (const qsizetype at : order)
        shown->itemOf.append(int(at));
    QList<IssueTableRow> result(qsizetype(order.size()));
    std::vector<qsizetype> missing; // positions in `result` whose row is made anew
    // Per list kept: how many of its rows the new list holds as they were.
    std::vector<qsizetype> held(size_t(history.size()), 0);
    for (qsizetype at = 0; at < qsizetype(order.size()); ++at) {
        const IssueListItem& item = items.at(order[size_t(at)]);
        bool kept = false;
        for (qsizetype list = 0; list < history.size(); ++list) {
            const Shown& before = *history.at(list);
            const auto found = before.index.constFind(item.issue.id);
            if (found == before.index.cend() || !(before.itemAtRow(*found) == item))
                continue;
            ++held[size_t(list)];
            if (!kept) {
                result[at] = before.rows.at(*found);
                kept = true;
            }
        }
        if (!kept)
            missing.push_back(at);
    }
    // Each row is written in its own place; nothing else touches the list meanwhile.
    IssueTableRow* out = result.data();
    const IssueListItem* in = items.constData();
    const auto make = [&](qsizetype at) {
        out[at] = IssueTableRow::make(in[order[size_t(at)]], lookup, zone);
    };
    if (qsizetype(missing.size()) >= parallelFrom) {
        WorkerPool::forEach(qsizetype(missing.size()), [&](qsizetype at) { make(missing[size_t(at)]); });
    } else {
        for (const qsizetype at : missing)
            make(at);
    }
    shown->rows = result;
    shown->index.reserve(result.size());
    for (qsizetype at = 0; at < result.size(); ++at)
        shown->index.insert(result.at(at).id, int(at));
    // What the list holds of its own: its rows, its items (once the caller lets go of them)
    // and its index; their strings are shared.
    shown->bytes = result.size() * qsizetype(sizeof(IssueTableRow) + sizeof(IssueListItem) + sizeof(int) +
                                             sizeof(QString) + 2 * sizeof(int) + sizeof(void*));
    Build made;
    for (qsizetype list = 0; list < history.size(); ++list) {
        if (held[size_t(list)] == history.at(list)->rows.size())
            made.m_covered.push_back(history.at(list));
    }
    made.m_rows = std::move(result);
    made.m_shown = std::move(shown);
    made.m_made = qsizetype(missing.size());
    return made;
}

void IssueTableRowCache::keep(const Build& build) {
    if (build.m_generation != m_generation || !build.m_shown)
        return;
    m_madeLast = build.m_made;
    // A list the new one holds whole, every row as it was, is kept in it: returning to it
    // takes every row from the new one.
    m_shown.removeIf([&build](const std::shared_ptr<const Shown>& list) {
        return list == build.m_shown || std::any_of(build.m_covered.begin(), build.m_covered.end(),
                                                    [&list](const std::weak_ptr<const Shown>& covered) {
                                                        return covered.lock() == list;
                                                    });
    });
    m_shown.prepend(build.m_shown);
    // The lists shown before are kept, the newest first, while their bytes stay within the
    // newest list's.
    const qsizetype bound = std::max(build.m_shown->bytes, keptFloorBytes);
    qsizetype before = 0;
    for (qsizetype i = 1; i < m_shown.size(); ++i) {
        before += m_shown.at(i)->bytes;
        if (before > bound) {
            // Freeing the rows of a list of 10,000 takes longer than a frame: on a worker, by
            // the lists' own deleter, wherever their last holder lets go.
            m_shown.resize(i);
            break;
        }
    }
}

qsizetype IssueTableRowCache::keptBytes() const {
    qsizetype bytes = 0;
    for (const std::shared_ptr<const Shown>& list : m_shown)
        bytes += list->bytes;
    return bytes;
}

QList<IssueTableRow> IssueTableRowCache::rows(const QList<IssueListItem>& items,
                                              const WorkspaceLookup& lookup, const QTimeZone& zone) {
    prepare(lookup, zone);
    Build made = build(m_shown, items, lookup, zone);
    made.m_generation = m_generation;
    keep(made);
    return made.m_rows;
}

QFuture<IssueTableRowCache::Build> IssueTableRowCache::rowsLater(const QList<IssueListItem>& items,
                                                                 const WorkspaceLookup& lookup,
                                                                 const QTimeZone& zone) {
    prepare(lookup, zone);
    // The worker reads its own copies: the lists are shared, never written after they are kept.
    return QtConcurrent::run(WorkerPool::instance(),
                             [history = m_shown, items, lookup, zone, generation = m_generation] {
                                 Build made = build(history, items, lookup, zone);
                                 made.m_generation = generation;
                                 return made;
                             });
}

QList<IssueTableRow> IssueTableRow::rows(const QList<IssueListItem>& items, const WorkspaceLookup& lookup,
                                         const QTimeZone& zone) {
    QList<IssueTableRow> result;
    result.reserve(items.size());
    for (const qsizetype index : baseOrder(items, lookup))
        result.append(make(items.at(index), lookup, zone));
    return result;
}

} // namespace orvane
