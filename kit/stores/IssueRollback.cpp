/*
 * Rolls back a failed write field by field, so later changes to other fields survive.
 */
#include "kit/stores/IssueRollback.h"

namespace orvane {

Issue revertingIssue(Issue current, const Issue& optimistic, const Issue& before, const Issue& target) {
// Each field is judged alone: with a title "A" before and "B" from the failed write, a current "B"
// becomes the target's title, while a "C" set since stays.
#define ORVANE_REVERT(member) revertField(current.member, optimistic.member, before.member, target.member)
    ORVANE_REVERT(revision);
    ORVANE_REVERT(title);
    ORVANE_REVERT(descriptionMd);
    ORVANE_REVERT(statusId);
    ORVANE_REVERT(priority);
    ORVANE_REVERT(estimate);
    ORVANE_REVERT(assigneeId);
    ORVANE_REVERT(projectId);
    ORVANE_REVERT(initiativeId);
    ORVANE_REVERT(projectMilestoneId);
    ORVANE_REVERT(cycleId);
    ORVANE_REVERT(parentIssueId);
    ORVANE_REVERT(sortRank);
    ORVANE_REVERT(dueDate);
    ORVANE_REVERT(startedAt);
    ORVANE_REVERT(completedAt);
    ORVANE_REVERT(canceledAt);
    ORVANE_REVERT(archivedAt);
    ORVANE_REVERT(updatedAt);
#undef ORVANE_REVERT
    // Identity, team, number, key, creator and creation time never change locally.
    return current;
}

} // namespace orvane
