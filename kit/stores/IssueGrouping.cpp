/*
 * Sorts issues into buckets by status id, then walks the directory's statuses to put the groups in
 * order. Collapse state is worked out from a default per status type and a set of marks that
 * override it.
 */
#include "kit/stores/IssueGrouping.h"

#include <QHash>

namespace orvane {

QList<IssueGroup> IssueGrouping::group(const QList<IssueListItem>& items, const WorkspaceLookup& lookup) {
    QHash<QString, QList<IssueListItem>> buckets;
    QList<IssueListItem> unknown;
    const auto& byId = lookup.statusesById();
    for (const IssueListItem& item : items) {
        if (byId.contains(item.issue.statusId))
            buckets[item.issue.statusId].append(item);
        else
            unknown.append(item);
    }
    QList<IssueGroup> groups;
    for (const WorkflowStatus& status : lookup.statuses()) {
        const auto bucket = buckets.constFind(status.id);
        // A status without issues gets no group.
        if (bucket == buckets.cend())
            continue;
        groups.append(IssueGroup{status, *bucket});
        buckets.erase(bucket); // a status listed twice gets one group
    }
    if (!unknown.isEmpty())
        groups.append(IssueGroup{std::nullopt, unknown});
    return groups;
}

bool IssueGrouping::isCollapsedByDefault(const std::optional<WorkflowStatus>& status) {
    if (!status)
        return false;
    return status->type == WorkflowStatusType::completed || status->type == WorkflowStatusType::canceled;
}

bool IssueGrouping::isCollapsed(const std::optional<WorkflowStatus>& status, const QSet<QString>& marks) {
    const QString id = groupId(status);
    // The expanded mark is tested first, so it wins if a set holds both marks.
    if (marks.contains(expandedMark(id)))
        return false;
    if (marks.contains(id))
        return true;
    return isCollapsedByDefault(status);
}

QSet<QString> IssueGrouping::toggled(const std::optional<WorkflowStatus>& status, QSet<QString> marks) {
    // The shown state has to be read before the marks are removed below, since it depends on them.
    const bool wasCollapsed = isCollapsed(status, marks);
    const bool byDefault = isCollapsedByDefault(status);
    const QString id = groupId(status);
    marks.remove(id);
    marks.remove(expandedMark(id));
    // Completed group without marks: collapsed by default, so "!" + id is added. Toggled again, it
    // is open and its default is collapsed, so no mark is added and the default returns.
    if (wasCollapsed && byDefault)
        marks.insert(expandedMark(id));
    else if (!wasCollapsed && !byDefault)
        marks.insert(id);
    return marks;
}

} // namespace orvane
