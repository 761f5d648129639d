/*
 * Turns each issue call into one HTTP request and its answer into a typed record. A method takes a
 * shared pointer to the client, builds a path and an Endpoint, and awaits the answer; where the
 * answer wraps its record in an envelope, the record is taken out before it is returned.
 * Attachment bytes go through the transfer functions in the attachments namespace instead of
 * sendAndDecode. The client must already be owned by a shared_ptr, or shared_from_this throws
 * std::bad_weak_ptr, which surfaces when the task is awaited.
 */
#include "api/core/OrvaneClient.h"
#include "api/issues/AttachmentTransfer.h"

namespace orvane {

namespace {

// Encodes the id as one path segment, so a slash inside it cannot add a level to the path. Callers
// append literals such as "/comments" afterwards, which keeps their slashes as separators: issue 7
// gives "/issues/7", then "/issues/7/comments".
QString issuePath(const QString& issueId) {
    return QStringLiteral("/issues/") + pathComponent(issueId);
}

// Both parts are encoded separately, giving "/follows/<type>/<id>". Reading and setting a follow
// share this function, so they address the same subject.
QString followPath(const NotificationSubjectType& subjectType, const QString& subjectId) {
    return QStringLiteral("/follows/") + pathComponent(subjectType.wireValue()) + QLatin1Char('/') +
           pathComponent(subjectId);
}

} // namespace

QCoro::Task<QList<IssueListItem>> OrvaneClient::listIssues(IssueListQuery query, CancellationToken cancel) {
    // Holds the client alive while the coroutine is suspended, even if the caller drops its own
    // pointer meanwhile. It has to stand before the first co_await, and the methods below begin
    // the same way for the same reason.
    auto self = shared_from_this();
    // The list goes through sendAndDecodeOnWorker where the single records below use
    // sendAndDecode; a list can be far larger than one record.
    const auto envelope = co_await sendAndDecodeOnWorker<IssuesEnvelope>(
        Endpoint::get(QStringLiteral("/issues"), query.queryItems()), cancel);
    // The envelope is const, so this copies the list, which for a QList only shares its data.
    co_return envelope.issues;
}

QCoro::Task<IssueDetail> OrvaneClient::fetchIssue(QString issueId, CancellationToken cancel) {
    auto self = shared_from_this();
    // IssueDetail is decoded from the answer as it stands, with no envelope to unwrap.
    co_return co_await sendAndDecode<IssueDetail>(Endpoint::get(issuePath(issueId)), cancel);
}

QCoro::Task<ActivityPage> OrvaneClient::listIssueActivity(QString issueId,
                                                          std::optional<HistoryCursor> cursor, qint64 limit,
                                                          CancellationToken cancel) {
    auto self = shared_from_this();
    // The suffix is added after issuePath has encoded the id. Limit and cursor go into the query,
    // so each page of one issue has the same path.
    co_return co_await sendAndDecode<ActivityPage>(
        Endpoint::get(issuePath(issueId) + QStringLiteral("/activity"),
                      HistoryCursor::queryItems(limit, cursor)),
        cancel);
}

QCoro::Task<Issue> OrvaneClient::createIssue(CreateIssueInput input, QUuid idempotencyKey,
                                             CancellationToken cancel) {
    auto self = shared_from_this();
    // The key is written without braces and in lower case, so a repeated call with the same UUID
    // sends exactly the same text.
    const auto envelope = co_await sendAndDecode<IssueEnvelope>(
        Endpoint::json(WriteKind::createIssue, HTTPMethod::post, QStringLiteral("/issues"), input,
                       idempotencyKey.toString(QUuid::WithoutBraces).toLower()),
        cancel);
    co_return envelope.issue;
}

QCoro::Task<Issue> OrvaneClient::updateIssue(QString issueId, UpdateIssueInput input,
                                             CancellationToken cancel) {
    auto self = shared_from_this();
    // The PATCH goes to the issue's own path, and its answer has the same envelope as a creation,
    // so both yield a complete Issue.
    const auto envelope = co_await sendAndDecode<IssueEnvelope>(
        Endpoint::json(WriteKind::updateIssue, HTTPMethod::patch, issuePath(issueId), input), cancel);
    co_return envelope.issue;
}

QCoro::Task<IssueComment> OrvaneClient::addComment(QString issueId, AddCommentInput input,
                                                   CancellationToken cancel) {
    auto self = shared_from_this();
    // A new comment is posted to the collection; its id is not known yet and comes back in the
    // envelope.
    const auto envelope = co_await sendAndDecode<CommentEnvelope>(
        Endpoint::json(WriteKind::addComment, HTTPMethod::post,
                       issuePath(issueId) + QStringLiteral("/comments"), input),
        cancel);
    co_return envelope.comment;
}

QCoro::Task<IssueComment> OrvaneClient::editComment(QString issueId, QString commentId,
                                                    EditCommentInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    // The two ids are encoded one by one, and only the literals supply separators: issue 7 and
    // comment 3 give "/issues/7/comments/3".
    const auto envelope = co_await sendAndDecode<CommentEnvelope>(
        Endpoint::json(WriteKind::editComment, HTTPMethod::patch,
                       issuePath(issueId) + QStringLiteral("/comments/") + pathComponent(commentId), input),
        cancel);
    co_return envelope.comment;
}

QCoro::Task<IssueRelation> OrvaneClient::linkRelation(QString issueId, LinkRelationInput input,
                                                      CancellationToken cancel) {
    auto self = shared_from_this();
    // The path names just the issue the relation is added to; the rest of its description travels
    // in the JSON body.
    const auto envelope = co_await sendAndDecode<RelationEnvelope>(
        Endpoint::json(WriteKind::linkRelation, HTTPMethod::post,
                       issuePath(issueId) + QStringLiteral("/relations"), input),
        cancel);
    co_return envelope.relation;
}

QCoro::Task<IssueRelation> OrvaneClient::removeRelation(QString issueId, QString relationId,
                                                        CancellationToken cancel) {
    auto self = shared_from_this();
    // The path says all there is to say, so the request takes no input. The answer must still
    // carry a relation envelope, because the method yields the removed relation and not a mere
    // success.
    const auto envelope = co_await sendAndDecode<RelationEnvelope>(
        Endpoint::emptyObject(WriteKind::removeRelation, HTTPMethod::del,
                              issuePath(issueId) + QStringLiteral("/relations/") + pathComponent(relationId)),
        cancel);
    co_return envelope.relation;
}

QCoro::Task<IssueAttachment> OrvaneClient::addAttachmentLink(QString issueId, AddAttachmentLinkInput input,
                                                             CancellationToken cancel) {
    auto self = shared_from_this();
    // uploadAttachment uses this same path; the WriteKind and the way the request is built set the
    // two apart.
    const auto envelope = co_await sendAndDecode<AttachmentEnvelope>(
        Endpoint::json(WriteKind::addAttachmentLink, HTTPMethod::post,
                       issuePath(issueId) + QStringLiteral("/attachments"), input),
        cancel);
    co_return envelope.attachment;
}

QCoro::Task<IssueAttachment> OrvaneClient::removeAttachment(QString issueId, QString attachmentId,
                                                            CancellationToken cancel) {
    auto self = shared_from_this();
    // Answers with the same envelope as addAttachmentLink, here holding the attachment that was
    // taken away.
    const auto envelope = co_await sendAndDecode<AttachmentEnvelope>(
        Endpoint::emptyObject(WriteKind::removeAttachment, HTTPMethod::del,
                              issuePath(issueId) + QStringLiteral("/attachments/") +
                                  pathComponent(attachmentId)),
        cancel);
    co_return envelope.attachment;
}

QCoro::Task<UploadOutcome> OrvaneClient::uploadAttachment(QString issueId, QByteArray data, QString fileName,
                                                          QUuid idempotencyKey, CancellationToken cancel) {
    auto self = shared_from_this();
    // Passing self lets the transfer share ownership of the client while it runs. The bytes and
    // the name are moved because they are not needed here again, so neither may be read after this
    // call.
    const APIResponse answer = co_await attachments::upload(
        self, WriteKind::uploadAttachment, issuePath(issueId) + QStringLiteral("/attachments"),
        std::move(data), std::move(fileName), idempotencyKey, cancel);
    // The transfer returns the raw answer because the choice needs both the status and the body.
    // The body is decoded before chooseUploadOutcome is entered, so one that cannot be decoded
    // fails without an outcome.
    co_return chooseUploadOutcome(answer.response.status, decodeResponse<UploadResponse>(answer.body));
}

QCoro::Task<AttachmentContent> OrvaneClient::downloadAttachment(QString issueId, QString attachmentId,
                                                                CancellationToken cancel) {
    auto self = shared_from_this();
    // The result of the transfer is passed on unchanged; no JSON record is decoded here.
    co_return co_await attachments::download(
        self, issuePath(issueId) + QStringLiteral("/attachments/") + pathComponent(attachmentId), cancel);
}

QCoro::Task<DownloadTicket> OrvaneClient::createDownloadTicket(QString issueId, QString attachmentId,
                                                               CancellationToken cancel) {
    auto self = shared_from_this();
    // A POST without input, since the path alone names the file: issue 7 and attachment 9 give
    // "/issues/7/attachments/9/download-ticket".
    co_return co_await sendAndDecode<DownloadTicket>(
        Endpoint::emptyObject(WriteKind::createDownloadTicket, HTTPMethod::post,
                              issuePath(issueId) + QStringLiteral("/attachments/") +
                                  pathComponent(attachmentId) + QStringLiteral("/download-ticket")),
        cancel);
}

QCoro::Task<IssueResumeContext> OrvaneClient::fetchIssueResume(QString issueId, CancellationToken cancel) {
    auto self = shared_from_this();
    // This path does not start with "/issues", so issuePath cannot build it and the id must be
    // encoded here.
    co_return co_await sendAndDecode<IssueResumeContext>(
        Endpoint::get(QStringLiteral("/resume/issue/") + pathComponent(issueId)), cancel);
}

// Following and unfollowing are the same PUT to the same path; only the boolean in the body
// differs, so there is no separate DELETE.
QCoro::Task<FollowState> OrvaneClient::setFollowing(NotificationSubjectType subjectType, QString subjectId,
                                                    bool following, CancellationToken cancel) {
    auto self = shared_from_this();
    const FollowInput input{following}; // named: a braced temporary must not live across co_await
    Endpoint endpoint =
        Endpoint::json(WriteKind::setFollowing, HTTPMethod::put, followPath(subjectType, subjectId), input);
    co_return co_await sendAndDecode<FollowState>(std::move(endpoint), cancel);
}

QCoro::Task<FollowState> OrvaneClient::fetchFollowState(NotificationSubjectType subjectType,
                                                        QString subjectId, CancellationToken cancel) {
    auto self = shared_from_this();
    // Decodes the same FollowState that setFollowing yields, so a caller can treat both answers
    // alike.
    co_return co_await sendAndDecode<FollowState>(Endpoint::get(followPath(subjectType, subjectId)), cancel);
}

} // namespace orvane
