/*
 * Bundles what one issue's page needs into IssueDetail, joining the records declared here with the
 * issue, labels, activity and attachments of other headers. The lists are flat and refer to one
 * another by id: replies name their parent comment, relations name two issues. Nothing here
 * resolves or checks those ids, so code that builds threads or shows relations must do the lookup
 * and cope with an id it cannot find. The two envelopes at the end unwrap answers that carry a
 * single record.
 */
#pragma once

// One issue's page: comments, tombstones, relations and the detail that carries them.
// The single records are strict; the detail is lenient around them.

#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"
#include "api/issues/AttachmentRecords.h"
#include "api/issues/IssueRecords.h"
#include "api/workspace/DirectoryRecords.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// Unset optionals carry meaning: without parentCommentId the comment answers no other, and without
// archivedAt it is not archived.
struct IssueComment {
    QString id;
    QString issueId;
    std::optional<QString> workspaceId;
    std::optional<QString> authorId;
    std::optional<QString> parentCommentId;
    // The text is held as received. Nothing is rendered or trimmed here.
    QString bodyMd;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const IssueComment&, const IssueComment&) = default;
};
ORVANE_CODING(IssueComment, field("id", &IssueComment::id), field("issueId", &IssueComment::issueId),
              field("workspaceId", &IssueComment::workspaceId), field("authorId", &IssueComment::authorId),
              field("parentCommentId", &IssueComment::parentCommentId),
              field("bodyMd", &IssueComment::bodyMd), field("archivedAt", &IssueComment::archivedAt),
              field("createdAt", &IssueComment::createdAt), field("updatedAt", &IssueComment::updatedAt))

// A removed comment, kept for its tombstone: no body, no workspace.
struct DeletedIssueComment {
    QString id;
    QString issueId;
    std::optional<QString> authorId;
    // Kept although the body is gone, so a removed reply can still be placed in its thread.
    std::optional<QString> parentCommentId;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const DeletedIssueComment&, const DeletedIssueComment&) = default;
};
ORVANE_CODING(DeletedIssueComment, field("id", &DeletedIssueComment::id),
              field("issueId", &DeletedIssueComment::issueId),
              field("authorId", &DeletedIssueComment::authorId),
              field("parentCommentId", &DeletedIssueComment::parentCommentId),
              field("archivedAt", &DeletedIssueComment::archivedAt),
              field("createdAt", &DeletedIssueComment::createdAt),
              field("updatedAt", &DeletedIssueComment::updatedAt))

// Read from the source issue to the target: the source blocks, is blocked by, ….
struct IssueRelation {
    QString id;
    std::optional<QString> workspaceId;
    // Direction matters: swapping the two ids turns "A blocks B" into "B blocks A". To show a
    // relation on the target's page, it has to be read the other way round.
    QString sourceIssueId;
    QString targetIssueId;
    IssueRelationType relation;
    QDateTime createdAt;

    friend bool operator==(const IssueRelation&, const IssueRelation&) = default;
};
ORVANE_CODING(IssueRelation, field("id", &IssueRelation::id),
              field("workspaceId", &IssueRelation::workspaceId),
              field("sourceIssueId", &IssueRelation::sourceIssueId),
              field("targetIssueId", &IssueRelation::targetIssueId),
              field("relation", &IssueRelation::relation), field("createdAt", &IssueRelation::createdAt))

struct IssueDetail {
    Issue issue;
    QList<IssueComment> comments;
    QList<Label> labels;
    QList<ActivityEvent> activity;
    // Tolerant in the coding list, so an unreadable flag becomes false and the detail still loads.
    // ActivityPage has no such fallback for its hasMore.
    bool activityHasMore = false;
    QList<IssueRelation> relations;
    // Full issues, while relations hold ids alone. Match them by id to get from a relation to a
    // title.
    QList<Issue> relatedIssues;
    QList<IssueAttachment> attachments;
    // A separate list with its own type, so code that walks comments does not meet entries without
    // a body.
    QList<DeletedIssueComment> deletedComments;

    // Returns a reference into this detail, so it must not outlive it. Copy the id if it has to
    // last longer.
    const QString& id() const { return issue.id; }
    friend bool operator==(const IssueDetail&, const IssueDetail&) = default;
};
ORVANE_CODING(IssueDetail, field("issue", &IssueDetail::issue), field("comments", &IssueDetail::comments),
              field("labels", &IssueDetail::labels), field("activity", &IssueDetail::activity),
              tolerant("activityHasMore", &IssueDetail::activityHasMore, false),
              field("relations", &IssueDetail::relations),
              field("relatedIssues", &IssueDetail::relatedIssues),
              field("attachments", &IssueDetail::attachments),
              field("deletedComments", &IssueDetail::deletedComments))

struct CommentEnvelope {
    IssueComment comment;
};
ORVANE_CODING(CommentEnvelope, field("comment", &CommentEnvelope::comment))

struct RelationEnvelope {
    IssueRelation relation;
};
ORVANE_CODING(RelationEnvelope, field("relation", &RelationEnvelope::relation))

} // namespace orvane
