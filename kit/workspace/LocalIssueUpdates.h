#pragma once

// A change the person makes shows at once: the same update that goes to the service is
// applied to the local copy. Every function builds a new value and leaves its argument alone.

#include "api/issues/IssueDetailRecords.h"
#include "api/issues/IssueInputs.h"
#include "api/issues/IssueRecords.h"

#include <optional>
#include <QDateTime>
#include <QList>

namespace orvane {

// `newStatusType` is the type of the update's new status, none when the update sets no
// status or the status is not in the directory.
Issue applying(const Issue& issue, const UpdateIssueInput& update, const QDateTime& now,
               const std::optional<WorkflowStatusType>& newStatusType);

// The item's labels become `labels` when given.
IssueListItem applying(const IssueListItem& item, const UpdateIssueInput& update,
                       const std::optional<QList<Label>>& labels, const QDateTime& now,
                       const std::optional<WorkflowStatusType>& newStatusType);

IssueListItem replacingIssue(const IssueListItem& item, const Issue& issue);

IssueDetail replacingIssue(const IssueDetail& detail, const Issue& issue,
                           const std::optional<QList<Label>>& labels);

// The parts of a detail to replace; an absent part is kept.
struct IssueDetailParts {
    std::optional<QList<IssueComment>> comments;
    std::optional<QList<IssueRelation>> relations;
    std::optional<QList<Issue>> relatedIssues;
    std::optional<QList<IssueAttachment>> attachments;
    std::optional<QList<ActivityEvent>> activity;
    std::optional<bool> activityHasMore;
};

// The issue, its labels and the deleted comments are always kept.
IssueDetail replacing(const IssueDetail& detail, const IssueDetailParts& parts);

} // namespace orvane
