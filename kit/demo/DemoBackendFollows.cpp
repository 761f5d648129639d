#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoRecordRules.h"

// Following subjects, and the resume context of an issue for someone coming back to it.

namespace orvane {

using namespace DemoRules;

namespace {

QString followKey(const NotificationSubjectType& subjectType, const QString& subjectId) {
    return subjectType.wireValue() + u':' + subjectId;
}

// The name of the seeded status; a status made later is not named.
QString seedStatusName(const QString& statusId) {
    for (const WorkflowStatus& status : DemoData::statuses()) {
        if (status.id == statusId)
            return status.name;
    }
    return QStringLiteral("its status");
}

template <class T>
QList<T> lastOf(const QList<T>& rows, qsizetype count) {
    return rows.size() <= count ? rows : rows.mid(rows.size() - count);
}

} // namespace

QCoro::Task<IssueResumeContext> DemoBackend::fetchIssueResume(QString issueId, CancellationToken) {
    const Issue issue = issueIndex(issueId).second.issue;
    const QDateTime at = now();

    IssueResumeContext context;
    context.issue = issue;
    QList<IssueComment> issueComments;
    for (const IssueComment& comment : comments) {
        if (comment.issueId == issue.id)
            issueComments.append(comment);
    }
    context.latestComments = lastOf(issueComments, 3);
    QList<ActivityEvent> events;
    for (const ActivityEvent& event : activity) {
        if (event.entityId == issue.id)
            events.append(event);
    }
    context.recentActivity = lastOf(events, 5);
    for (const IssueRelation& relation : relations) {
        if (relation.sourceIssueId == issue.id || relation.targetIssueId == issue.id)
            context.relations.append(relation);
    }
    context.lastTouchedAt = issue.updatedAt;
    context.staleForDays = staleDays(issue.updatedAt, at);
    context.currentStateSummary =
        issue.descriptionMd.value_or(QStringLiteral("No description yet. ") + issue.identifier +
                                     QStringLiteral(" sits in ") + seedStatusName(issue.statusId) + u'.');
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
