#include "kit/stores/IssueTableRow.h"

#include <algorithm>
#include <limits>
#include <QStringList>

#include "kit/workspace/RowLabels.h"

namespace orvane {

QDateTime IssueTableRow::distantFuture() {
    return QDateTime(QDate(4001, 1, 1), QTime(0, 0), QTimeZone::utc());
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
    if (const auto status = lookup.status(issue.statusId)) {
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
    if (const auto user = lookup.user(issue.assigneeId)) {
        row.assigneeName = user->name;
        row.assigneeEmail = user->email;
        row.assigneeSort = user->name ? *user->name : user->email;
    } else {
        row.assigneeSort = QStringLiteral("~");
    }
    QStringList names;
    for (const Label& label : item.labels) {
        row.labels.append(labelChip(label));
        names.append(label.name);
    }
    row.labelsText = names.join(QStringLiteral(", "));
    row.dueDate = issue.dueDate;
    row.dueSort = issue.dueDate ? issue.dueDate->date(zone) : distantFuture();
    if (!row.dueSort.isValid())
        row.dueSort = distantFuture();
    row.updatedAt = issue.updatedAt;
    return row;
}

QList<IssueTableRow> IssueTableRow::rows(const QList<IssueListItem>& items, const WorkspaceLookup& lookup,
                                         const QTimeZone& zone) {
    QList<IssueTableRow> result;
    result.reserve(items.size());
    for (const IssueListItem& item : items)
        result.append(make(item, lookup, zone));
    std::stable_sort(result.begin(), result.end(), [](const IssueTableRow& a, const IssueTableRow& b) {
        if (a.statusPosition != b.statusPosition)
            return a.statusPosition < b.statusPosition;
        return a.priorityRank < b.priorityRank;
    });
    return result;
}

} // namespace orvane
