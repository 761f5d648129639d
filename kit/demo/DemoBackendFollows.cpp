/*
 * Gathers an issue's last comments, last events and relations in one scan over copied lists, then
 * adds a summary and next steps that draw on the seed data. Follow states are separate from this:
 * they sit in the `follows` map under a key built from subject type and id. Setting one overwrites
 * the entry, and fetching one reads it back, with false for a subject that has no entry.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoRecordRules.h"
#include "kit/demo/DemoScan.h"

#include <algorithm>

// Following subjects, and the resume context of an issue for someone coming back to it.

namespace orvane {

using namespace DemoRules;

namespace {

// The type is part of the key, so two subjects of different types with the same id are followed
// separately: wire value "issue" and id "7" give "issue:7".
QString followKey(const NotificationSubjectType& subjectType, const QString& subjectId) {
    return subjectType.wireValue() + u':' + subjectId;
}

// The name of the seeded status; a status made later is not named.
QString seedStatusName(const QString& statusId) {
    for (const WorkflowStatus& status : DemoData::statuses()) {
        if (status.id == statusId)
            return status.name;
    }
    // Worded to fit the summary sentence it ends up in, as in "ENG-4 sits in its status."
    return QStringLiteral("its status");
}

// Takes the end of the list as the newest part, so rows must come oldest first. Of 7 rows and a
// count of 3, mid(4) gives the rows at 4, 5 and 6; a list no longer than the count comes back
// whole.
template <class T>
QList<T> lastOf(const QList<T>& rows, qsizetype count) {
    return rows.size() <= count ? rows : rows.mid(rows.size() - count);
}

} // namespace

QCoro::Task<IssueResumeContext> DemoBackend::fetchIssueResume(QString issueId, CancellationToken) {
    // The issue, its comments, events and relations are found on a worker, over copies of the
    // collections; the rest is put together here once they are back.
    struct Held {
        QString issueId;
        QList<IssueListItem> issues;
        QList<IssueComment> comments;
        QList<ActivityEvent> activity;
        QList<IssueRelation> relations;
    };
    struct Found {
        Issue issue;
        QList<IssueComment> latestComments;
        QList<ActivityEvent> recentActivity;
        QList<IssueRelation> relations;
    };
    // Read before the wait, so the stale days are measured from the call and not from the end of
    // the scan.
    const QDateTime at = now();
    // QList shares its data implicitly, so these copies are cheap, and a later write to a member
    // detaches it from what the worker reads.
    Held held{std::move(issueId), issues, comments, activity, relations};
    const auto scan = [](const Held& held) -> std::optional<Found> {
        const auto row =
            std::find_if(held.issues.cbegin(), held.issues.cend(),
                         [&held](const IssueListItem& item) { return item.issue.id == held.issueId; });
        if (row == held.issues.cend())
            return std::nullopt;
        Found found;
        found.issue = row->issue;
        const QString& id = found.issue.id;
        QList<IssueComment> issueComments;
        for (const IssueComment& comment : held.comments) {
            if (comment.issueId == id)
                issueComments.append(comment);
        }
        found.latestComments = lastOf(issueComments, 3);
        QList<ActivityEvent> events;
        for (const ActivityEvent& event : held.activity) {
            if (event.entityId == id)
                events.append(event);
        }
        found.recentActivity = lastOf(events, 5);
        for (const IssueRelation& relation : held.relations) {
            // The issue may be either end of a relation; one that names it at both ends is still
            // added once.
            if (relation.sourceIssueId == id || relation.targetIssueId == id)
                found.relations.append(relation);
        }
        return found;
    };
    std::optional<Found> found = co_await scanOnWorker(std::move(held), scan);
    if (!found)
        throw notFound(QStringLiteral("Issue"));
    // Refers into `found`: the moves below empty its lists but leave the issue itself readable to
    // the end.
    const Issue& issue = found->issue;

    IssueResumeContext context;
    context.issue = issue;
    context.latestComments = std::move(found->latestComments);
    context.recentActivity = std::move(found->recentActivity);
    context.relations = std::move(found->relations);
    context.lastTouchedAt = issue.updatedAt;
    context.staleForDays = staleDays(issue.updatedAt, at);
    // A description that is set but empty still counts as present; the built sentence is used only
    // when there is none.
    context.currentStateSummary =
        issue.descriptionMd.value_or(QStringLiteral("No description yet. ") + issue.identifier +
                                     QStringLiteral(" sits in ") + seedStatusName(issue.statusId) + u'.');
    // The seed's steps are keyed by the issue's identifier, not by its id.
    const auto steps = DemoData::nextSteps().constFind(issue.identifier);
    if (steps != DemoData::nextSteps().cend())
        context.suggestedNextActions = *steps;
    else
        context.suggestedNextActions = {QStringLiteral("Open ") + issue.identifier +
                                        QStringLiteral(" and leave a note on where it stands.")};
    co_return context;
}

// The subject is not looked up: any subject can be followed.
QCoro::Task<FollowState> DemoBackend::setFollowing(NotificationSubjectType subjectType, QString subjectId,
                                                   bool following, CancellationToken) {
    namesWrite(WriteKind::setFollowing);
    // Unfollowing stores false and keeps the key, which reads back the same as a subject that was
    // never set.
    follows.insert(followKey(subjectType, subjectId), following);
    FollowState state{subjectType, subjectId, following, false};
    co_return state;
}

QCoro::Task<FollowState> DemoBackend::fetchFollowState(NotificationSubjectType subjectType, QString subjectId,
                                                       CancellationToken) {
    FollowState state{subjectType, subjectId, follows.value(followKey(subjectType, subjectId), false), false};
    co_return state;
}

} // namespace orvane
