/*
 * Answers issue and app calls from functions and values a test sets, without any network. Most
 * issue calls first note an argument or bump a counter, then go to answerThrough, which runs the
 * matching handler at once and afterwards waits in an IssueGate. Records therefore show arrival
 * order, even while the answers are still held. A gate keeps a call waiting by polling a flag that
 * the test flips through release or releaseAll.
 */
#include "tests/kit/stores/IssueStoresFixture.h"

#include <qcoro/qcorotimer.h>

namespace orvane::test {

QCoro::Task<void> IssueGate::pass() {
    // Read once, on arrival: clearing hold later lets new calls through but leaves those already
    // parked waiting for a release.
    if (!hold)
        co_return;
    auto open = std::make_shared<bool>(false);
    m_parked.append(open);
    // Once suspended, the coroutine uses just its local copies of the two pointers, never a
    // member, so it can finish after the gate is destroyed.
    auto inFlight = m_inFlight;
    ++*inFlight;
    // Release only flips the flag; the call goes on at its next poll, so the event loop must run.
    // With two calls held and one released, parked() is 1 at once, while inFlight() stays 2 until
    // that poll.
    while (!*open) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    }
    --*inFlight;
}

// The one call that hands its token on, so a cancel during the hold ends it with cancelled() in
// place of the scripted answer.
QCoro::Task<QList<IssueListItem>> FakeIssues::listIssues(IssueListQuery query, CancellationToken cancel) {
    listQueries.append(query);
    return answerThrough<QList<IssueListItem>>(
        listGate, [this, query] { return onList(query); }, cancel);
}

QCoro::Task<IssueDetail> FakeIssues::fetchIssue(QString issueId, CancellationToken) {
    fetched.append(issueId);
    return answerThrough<IssueDetail>(fetchGate, [this, issueId] { return onFetch(issueId); });
}

QCoro::Task<ActivityPage> FakeIssues::listIssueActivity(QString, std::optional<HistoryCursor> cursor, qint64,
                                                        CancellationToken) {
    activityCursors.append(cursor);
    return answerThrough<ActivityPage>(activityGate, [this, cursor] { return onActivity(cursor); });
}

QCoro::Task<Issue> FakeIssues::createIssue(CreateIssueInput input, QUuid key, CancellationToken) {
    // The key is kept only in this record; onCreate doesn't receive it.
    creates.append({input, key});
    return answerThrough<Issue>(createGate, [this, input] { return onCreate(input); });
}

QCoro::Task<Issue> FakeIssues::updateIssue(QString issueId, UpdateIssueInput input, CancellationToken) {
    updates.append({issueId, input});
    return answerThrough<Issue>(updateGate, [this, issueId, input] { return onUpdate(issueId, input); });
}

// Shares otherGate with the relation, attachment and follow calls, so release(i) there counts held
// calls of all these kinds together.
QCoro::Task<IssueComment> FakeIssues::addComment(QString, AddCommentInput input, CancellationToken) {
    return answerThrough<IssueComment>(otherGate, [this, input] { return onAddComment(input); });
}

QCoro::Task<IssueComment> FakeIssues::editComment(QString, QString commentId, EditCommentInput input,
                                                  CancellationToken) {
    return answerThrough<IssueComment>(otherGate,
                                       [this, commentId, input] { return onEditComment(commentId, input); });
}

QCoro::Task<IssueRelation> FakeIssues::linkRelation(QString, LinkRelationInput input, CancellationToken) {
    return answerThrough<IssueRelation>(otherGate, [this, input] { return onLink(input); });
}

QCoro::Task<IssueRelation> FakeIssues::removeRelation(QString, QString relationId, CancellationToken) {
    return answerThrough<IssueRelation>(otherGate,
                                        [this, relationId] { return onRemoveRelation(relationId); });
}

QCoro::Task<IssueAttachment> FakeIssues::addAttachmentLink(QString, AddAttachmentLinkInput input,
                                                           CancellationToken) {
    return answerThrough<IssueAttachment>(otherGate, [this, input] { return onAddLink(input); });
}

QCoro::Task<IssueAttachment> FakeIssues::removeAttachment(QString, QString attachmentId, CancellationToken) {
    return answerThrough<IssueAttachment>(otherGate,
                                          [this, attachmentId] { return onRemoveAttachment(attachmentId); });
}

QCoro::Task<UploadOutcome> FakeIssues::uploadAttachment(QString, QByteArray, QString, QUuid key,
                                                        CancellationToken) {
    uploadKeys.append(key);
    return answerThrough<UploadOutcome>(otherGate, [this] { return onUpload(); });
}

QCoro::Task<AttachmentContent> FakeIssues::downloadAttachment(QString, QString, CancellationToken) {
    // With no co_await or co_return this is a plain function, so the exception leaves the call
    // itself, before any task exists.
    throw offline();
}

QCoro::Task<DownloadTicket> FakeIssues::createDownloadTicket(QString, QString, CancellationToken) {
    throw offline();
}

QCoro::Task<IssueResumeContext> FakeIssues::fetchIssueResume(QString, CancellationToken) {
    ++resumeRequests;
    return answerThrough<IssueResumeContext>(resumeGate, [this] { return onResume(); });
}

QCoro::Task<FollowState> FakeIssues::setFollowing(NotificationSubjectType, QString, bool following,
                                                  CancellationToken) {
    return answerThrough<FollowState>(otherGate, [this, following] { return onSetFollowing(following); });
}

QCoro::Task<FollowState> FakeIssues::fetchFollowState(NotificationSubjectType, QString, CancellationToken) {
    return answerThrough<FollowState>(otherGate, [this] { return onFollowState(); });
}

QCoro::Task<AppsResponse> FakeWorkspaceService::getApps(CancellationToken) {
    // Counted before the check, so failed requests are included.
    ++appsRequests;
    if (!apps)
        throw offline();
    AppsResponse answer = *apps;
    co_return answer;
}

} // namespace orvane::test
