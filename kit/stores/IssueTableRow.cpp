#include "kit/stores/IssueTableRow.h"

#include <algorithm>
#include <limits>
#include <QStringList>

#include "kit/workspace/RowLabels.h"

namespace orvane {

QDateTime IssueTableRow::distantFuture() {
    return QDateTime(QDate(4001, 1, 1), QTime(0, 0), QTimeZone::utc());
}

bool IssueTableRow::plainLess(QStringView a, QStringView b) {
    // UTF-16 units order the supplementary planes below U+E000..U+FFFF; shifting the surrogates
    // above them gives code point order without decoding.
    const auto key = [](char16_t unit) -> char32_t {
        if (unit >= 0xD800 && unit <= 0xDFFF)
            return char32_t(unit) + 0x2000;
        if (unit >= 0xE000)
            return char32_t(unit) - 0x800;
        return unit;
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return key(x) < key(y);
    }
    return a.size() < b.size();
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
