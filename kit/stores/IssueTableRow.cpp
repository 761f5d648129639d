#include "kit/stores/IssueTableRow.h"

#include <algorithm>
#include <limits>
#include <QStringList>
#include <QtConcurrent/QtConcurrentMap>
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

QList<IssueTableRow> IssueTableRowCache::rows(const QList<IssueListItem>& items,
                                              const WorkspaceLookup& lookup, const QTimeZone& zone) {
    // Another directory or time zone can change every row.
    if (!m_lookup || !(*m_lookup == lookup) || m_zone != zone) {
        m_entries.clear();
        m_lookup = lookup;
        m_zone = zone;
    }
    const std::vector<qsizetype> order = baseOrder(items, lookup);
    QList<IssueTableRow> result(qsizetype(order.size()));
    std::vector<qsizetype> missing; // positions in `result` whose row is made anew
    for (size_t at = 0; at < order.size(); ++at) {
        const IssueListItem& item = items.at(order[at]);
        const auto kept = m_entries.constFind(item.issue.id);
        if (kept != m_entries.cend() && kept->item == item)
            result[qsizetype(at)] = kept->row;
        else
            missing.push_back(qsizetype(at));
    }
    // Each row is written in its own place; nothing else touches the list meanwhile.
    IssueTableRow* out = result.data();
    const auto make = [&](qsizetype at) {
        out[at] = IssueTableRow::make(items.at(order[size_t(at)]), lookup, zone);
    };
    if (qsizetype(missing.size()) >= parallelFrom) {
        QtConcurrent::blockingMap(WorkerPool::instance(), missing, make);
    } else {
        for (const qsizetype at : missing)
            make(at);
    }
    m_madeLast = qsizetype(missing.size());
    // The cache holds what was shown last and, within bounds, what was shown before it.
    if (m_entries.size() + qsizetype(missing.size()) > 4 * std::max<qsizetype>(items.size(), 1'000)) {
        m_entries.clear();
        for (size_t at = 0; at < order.size(); ++at)
            m_entries.insert(out[at].id, Entry{items.at(order[at]), out[at]});
    } else {
        for (const qsizetype at : missing)
            m_entries.insert(out[at].id, Entry{items.at(order[size_t(at)]), out[at]});
    }
    return result;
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
