/*
 * Applies issue, comment and relation writes to the backend's in-memory lists and returns the
 * record that was written or removed. Each method calls `namesWrite` first and finishes its
 * lookups before it changes a list, so a failed lookup leaves the records as they were. Creating,
 * updating, commenting and linking then append an activity entry. New records take their id from
 * `newIdentifier`, and team, status and label lookups go through the fixed seed.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoRecordRules.h"
#include "kit/workspace/LocalIssueUpdates.h"
#include "kit/workspace/WorkspaceLookup.h"

// Issue, comment and relation writes, each recorded as activity the detail page then shows.

namespace orvane {

using namespace DemoRules;

namespace {

// A created issue keeps its request's idempotency key in `sortRank`, so a retried request
// finds it again.
QString idempotencyMarker(const QUuid& key) {
    return QStringLiteral("idem-") + key.toString(QUuid::WithoutBraces).toLower();
}

// Builds the activity payload for a move between statuses. A move from A to B gives `changes`
// holding `statusId`, which holds `old` = A and `new` = B.
QMap<QString, JSONValue> statusChange(const QString& oldStatusId, const QString& newStatusId) {
    const JSONValue change = JSONValue::makeObject(
        {{QStringLiteral("old"), JSONValue(oldStatusId)}, {QStringLiteral("new"), JSONValue(newStatusId)}});
    const JSONValue changes = JSONValue::makeObject({{QStringLiteral("statusId"), change}});
    return {{QStringLiteral("changes"), changes}};
}

} // namespace

// Sends an empty patch through the same `applying` as a real edit, with the current time and no
// status type. An id that is not in the list is passed over silently.
void DemoBackend::touchIssue(const QString& id) {
    for (IssueListItem& row : issues) {
        if (row.issue.id == id) {
            row.issue = applying(row.issue, UpdateIssueInput{}, now(), std::nullopt);
            return;
        }
    }
}

QCoro::Task<Issue> DemoBackend::createIssue(CreateIssueInput input, QUuid idempotencyKey, CancellationToken) {
    namesWrite(WriteKind::createIssue);
    const QString marker = idempotencyMarker(idempotencyKey);
    // A retry with the same key gets the stored issue as it stands now, and the rest of its input
    // is ignored. The check comes before the counter is raised and the activity is written, so a
    // retry uses up no number and logs nothing. It depends on `sortRank` still holding the marker.
    for (const IssueListItem& row : issues) {
        if (row.issue.sortRank == marker) {
            Issue earlier = row.issue;
            co_return earlier;
        }
    }

    const WorkspaceLookup& lookup = DemoData::lookup();
    // A missing team key falls back to the demo team's key, and a key the lookup does not know
    // falls back to the demo team itself.
    const Team team = lookup.teamByKey(input.teamKey.value_or(DemoData::teamKey)).value_or(DemoData::team());
    const QDateTime at = now();
    // One counter serves every team, so a number is not repeated under another team's key.
    const qint64 number = nextIssueNumber++;
    const QString statusId = input.statusId.value_or(DemoData::StatusID::triage);
    // Empty for a status the lookup does not know; the issue then keeps the given id but gets no
    // start time.
    const std::optional<WorkflowStatusType> type = lookup.statusType(statusId);

    Issue issue;
    issue.id = newIdentifier(QStringLiteral("issue"));
    issue.revision = 1;
    issue.workspaceId = DemoData::workspaceID;
    issue.teamId = team.id;
    issue.number = number;
    issue.identifier = team.key + u'-' + QString::number(number);
    issue.title = input.title;
    issue.descriptionMd = input.descriptionMd;
    issue.statusId = statusId;
    issue.priority = input.priority.value_or(IssuePriority(IssuePriority::noPriority));
    issue.estimate = input.estimate;
    issue.assigneeId = input.assigneeId;
    issue.creatorId = DemoData::currentUserID;
    issue.projectId = input.projectId;
    issue.initiativeId = input.initiativeId;
    issue.projectMilestoneId = input.projectMilestoneId;
    issue.cycleId = input.cycleId;
    issue.parentIssueId = input.parentIssueId;
    issue.sortRank = marker;
    issue.dueDate = input.dueDate;
    // In Progress and In Review are both of the started kind, so an issue created in either gets a
    // start time. The default, Triage, leaves it unset.
    if (type && type->kind() == WorkflowStatusType::started)
        issue.startedAt = at;
    issue.createdAt = at;
    issue.updatedAt = at;

    const QList<Label> labels = lookup.lowercasedUnique(input.labels.value_or(QList<QString>()));
    issues.prepend(IssueListItem{issue, labels});
    // The name is written out here, so it has to be kept in step with `DemoData::currentUser()`.
    appendActivity(ActivityEntityType::issue, issue.id, QStringLiteral("issue.created"),
                   QStringLiteral("Rowan Tessaly created ") + issue.identifier);
    co_return issue;
}

QCoro::Task<Issue> DemoBackend::updateIssue(QString issueId, UpdateIssueInput input, CancellationToken) {
    namesWrite(WriteKind::updateIssue);
    const auto [position, row] = issueIndex(issueId);
    const WorkspaceLookup& lookup = DemoData::lookup();
    const std::optional<WorkflowStatusType> type = lookup.statusType(input.statusId);
    // Labels sit beside the issue in its list row, so they are handled apart from `applying`. An
    // absent list keeps the row's labels, while a given one replaces them.
    const QList<Label> labels = input.labels ? lookup.lowercasedUnique(*input.labels) : row.labels;
    const QDateTime at = now();

    const Issue issue = applying(row.issue, input, at, type);
    issues[position] = IssueListItem{issue, labels};

    // `row` has to hold the issue as it was before the write, since the old status is read after
    // the list slot has been replaced.
    const QString oldStatusId = row.issue.statusId;
    // Sending the status the issue already has counts as a plain update. When a patch changes the
    // status along with other fields, only the move is logged.
    if (input.statusId && *input.statusId != oldStatusId) {
        const auto status = lookup.statusesById().constFind(*input.statusId);
        const QString name =
            status == lookup.statusesById().cend() ? QStringLiteral("a status") : status->name;
        appendActivity(ActivityEntityType::issue, issueId, QStringLiteral("issue.updated"),
                       QStringLiteral("moved to ") + name, statusChange(oldStatusId, *input.statusId));
    } else {
        appendActivity(ActivityEntityType::issue, issueId, QStringLiteral("issue.updated"),
                       QStringLiteral("updated ") + issue.identifier);
    }
    Issue updated = issue;
    co_return updated;
}

QCoro::Task<IssueComment> DemoBackend::addComment(QString issueId, AddCommentInput input, CancellationToken) {
    namesWrite(WriteKind::addComment);
    // The result is dropped: the lookup is made only for its check of the id, before the comment
    // is stored.
    issueIndex(issueId);
    const QDateTime at = now();
    IssueComment comment;
    comment.id = newIdentifier(QStringLiteral("comment"));
    comment.issueId = issueId;
    comment.authorId = DemoData::currentUserID;
    comment.parentCommentId = input.parentCommentId;
    comment.bodyMd = input.bodyMd;
    comment.createdAt = at;
    comment.updatedAt = at;
    comments.append(comment);

    // The event names the issue, so the issue's feed shows its comments.
    appendActivity(ActivityEntityType::comment, issueId, QStringLiteral("comment.added"),
                   QStringLiteral("commented"), {{QStringLiteral("commentId"), JSONValue(comment.id)}});
    touchIssue(issueId);
    co_return comment;
}

QCoro::Task<IssueComment> DemoBackend::editComment(QString issueId, QString commentId, EditCommentInput input,
                                                   CancellationToken) {
    namesWrite(WriteKind::editComment);
    qsizetype position = -1;
    for (qsizetype i = 0; i < comments.size(); ++i) {
        // Both ids must match, so a comment that belongs to another issue is reported as not
        // found.
        if (comments.at(i).id == commentId && comments.at(i).issueId == issueId) {
            position = i;
            break;
        }
    }
    if (position < 0)
        throw notFound(QStringLiteral("Comment"));

    IssueComment comment = comments.at(position);
    // An edit carries either a new body or an archive flag, not both. Archiving again replaces the
    // earlier archive time, and a false flag clears it.
    if (const auto* body = std::get_if<EditCommentInput::Body>(&input.change))
        comment.bodyMd = body->bodyMd;
    else if (std::get<EditCommentInput::Archived>(input.change).archived)
        comment.archivedAt = now();
    else
        comment.archivedAt.reset();
    comment.workspaceId.reset();
    comment.updatedAt = now();
    comments[position] = comment;
    co_return comment;
}

QCoro::Task<IssueRelation> DemoBackend::linkRelation(QString issueId, LinkRelationInput input,
                                                     CancellationToken) {
    namesWrite(WriteKind::linkRelation);
    // Both ends are looked up before anything is stored. The link is kept as one record running
    // from source to target, and the activity goes to the source issue only.
    issueIndex(issueId);
    issueIndex(input.targetIssueId);
    IssueRelation relation;
    relation.id = newIdentifier(QStringLiteral("relation"));
    relation.sourceIssueId = issueId;
    relation.targetIssueId = input.targetIssueId;
    relation.relation = input.relation;
    relation.createdAt = now();
    relations.append(relation);
    appendActivity(ActivityEntityType::issue, issueId, QStringLiteral("issue.linked"),
                   QStringLiteral("linked ") + input.relation.title().toLower());
    co_return relation;
}

// The relation is found by its own identifier alone; the issue argument is not compared.
QCoro::Task<IssueRelation> DemoBackend::removeRelation(QString, QString relationId, CancellationToken) {
    namesWrite(WriteKind::removeRelation);
    const qsizetype position = indexOfId(relations, relationId);
    // This must come before `takeAt`, which needs a valid index.
    if (position < 0)
        throw notFound(QStringLiteral("Relation"));
    IssueRelation removed = relations.takeAt(position);
    co_return removed;
}

} // namespace orvane
