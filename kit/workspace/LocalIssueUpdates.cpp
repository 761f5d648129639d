/*
 * Builds the records that result from an edit, without asking the service. Each function copies
 * its input and returns the changed copy, leaving the original intact. The list item overload of
 * `applying` passes its issue through the issue overload, so both follow the same rules for stamps
 * and revision.
 */
#include "kit/workspace/LocalIssueUpdates.h"

namespace orvane {

namespace {

// Three outcomes: a value sets the field, an explicit null clears it, and a change that holds
// neither leaves it alone.
template <class T>
void patch(std::optional<T>& field, const Patch<T>& change) {
    if (change.hasValue())
        field = change.value();
    else if (change.isNull())
        field.reset();
}

// For fields that cannot be cleared: an absent value means "keep".
template <class T>
void replaceIfGiven(T& field, const std::optional<T>& value) {
    if (value)
        field = *value;
}

} // namespace

// Even an update that sets nothing raises the revision by one and moves `updatedAt` to `now`.
// Without `newStatusType` the status still changes, but no status stamp is set.
Issue applying(const Issue& issue, const UpdateIssueInput& update, const QDateTime& now,
               const std::optional<WorkflowStatusType>& newStatusType) {
    Issue next = issue;
    next.revision = issue.revision + 1;
    replaceIfGiven(next.title, update.title);
    replaceIfGiven(next.statusId, update.statusId);
    replaceIfGiven(next.priority, update.priority);

    patch(next.descriptionMd, update.descriptionMd);
    patch(next.estimate, update.estimate);
    patch(next.assigneeId, update.assigneeId);
    patch(next.projectId, update.projectId);
    patch(next.initiativeId, update.initiativeId);
    patch(next.projectMilestoneId, update.projectMilestoneId);
    patch(next.cycleId, update.cycleId);
    patch(next.parentIssueId, update.parentIssueId);
    patch(next.sortRank, update.sortRank);
    patch(next.dueDate, update.dueDate);

    // A status change stamps the moment work started, ended or was dropped; it never
    // erases an earlier stamp.
    if (newStatusType && update.statusId && *update.statusId != issue.statusId) {
        // Completing or canceling again moves that stamp to `now`, while `startedAt` keeps the
        // first start. The condition above compares with `issue`, since `next` already holds the
        // new status.
        switch (newStatusType->kind()) {
        case WorkflowStatusType::completed:
            next.completedAt = now;
            break;
        case WorkflowStatusType::canceled:
            next.canceledAt = now;
            break;
        case WorkflowStatusType::started:
            if (!next.startedAt)
                next.startedAt = now;
            break;
        default:
            break;
        }
    }

    // Archiving an already archived issue keeps its first archive time; an absent flag changes
    // nothing.
    if (update.archived) {
        if (!*update.archived)
            next.archivedAt.reset();
        else if (!next.archivedAt)
            next.archivedAt = now;
    }
    next.updatedAt = now;
    return next;
}

IssueListItem applying(const IssueListItem& item, const UpdateIssueInput& update,
                       const std::optional<QList<Label>>& labels, const QDateTime& now,
                       const std::optional<WorkflowStatusType>& newStatusType) {
    // Absent labels keep the item's own, while an empty list removes them all.
    return IssueListItem{applying(item.issue, update, now, newStatusType), labels ? *labels : item.labels};
}

IssueListItem replacingIssue(const IssueListItem& item, const Issue& issue) {
    return IssueListItem{issue, item.labels};
}

IssueDetail replacingIssue(const IssueDetail& detail, const Issue& issue,
                           const std::optional<QList<Label>>& labels) {
    IssueDetail next = detail;
    next.issue = issue;
    replaceIfGiven(next.labels, labels);
    return next;
}

// Swaps only the parts that are given; the issue and its labels stay as they are in `detail`. A
// given but empty list empties that part.
IssueDetail replacing(const IssueDetail& detail, const IssueDetailParts& parts) {
    IssueDetail next = detail;
    replaceIfGiven(next.comments, parts.comments);
    replaceIfGiven(next.relations, parts.relations);
    replaceIfGiven(next.relatedIssues, parts.relatedIssues);
    replaceIfGiven(next.attachments, parts.attachments);
    replaceIfGiven(next.activity, parts.activity);
    replaceIfGiven(next.activityHasMore, parts.activityHasMore);
    return next;
}

} // namespace orvane
