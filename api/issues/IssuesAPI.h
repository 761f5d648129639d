/*
 * Declares the issue calls as an abstract interface, so that callers can work against the network
 * client or the demo back end without knowing which one they hold. A call returns a QCoro task and
 * yields its record when awaited; a failure reaches the caller through that same await. Arguments
 * are passed by value because an implementation may be a coroutine, and a reference parameter
 * could dangle once it suspends. The cancellation token comes last and may be left out.
 */
#pragma once

#include "api/core/Cancellation.h"
#include "api/core/ListQueries.h"
#include "api/core/ServiceEnums.h"
#include "api/inbox/FollowState.h"
#include "api/issues/AttachmentContent.h"
#include "api/issues/AttachmentRecords.h"
#include "api/issues/IssueDetailRecords.h"
#include "api/issues/IssueInputs.h"
#include "api/issues/IssueRecords.h"
#include "api/issues/ResumeContext.h"

#include <optional>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QUuid>

namespace orvane {

// Issues, comments, relations, attachments, activity, follows and resume contexts.
// Implemented by OrvaneClient and by the demo back end.
class IssuesAPI {
public:
    // Virtual so that an implementation can be destroyed through a pointer to this interface.
    virtual ~IssuesAPI() = default;

    // OrvaneClient sends the query as URL parameters and yields the bare list, already taken out
    // of its envelope.
    virtual QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query,
                                                         CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<IssueDetail> fetchIssue(QString issueId, CancellationToken cancel = {}) = 0;
    // The cursor is optional, so a request can be made with a limit alone and no position to
    // continue from.
    virtual QCoro::Task<ActivityPage> listIssueActivity(QString issueId, std::optional<HistoryCursor> cursor,
                                                        qint64 limit, CancellationToken cancel = {}) = 0;
    // Keep the same UUID when repeating the same creation, and take a new one for a different
    // issue: a fresh key makes the repeat a separate request.
    virtual QCoro::Task<Issue> createIssue(CreateIssueInput input, QUuid idempotencyKey,
                                           CancellationToken cancel = {}) = 0;
    // Yields the issue from the answer, not a local merge of the input.
    virtual QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input,
                                           CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<IssueComment> addComment(QString issueId, AddCommentInput input,
                                                 CancellationToken cancel = {}) = 0;
    // Needs the issue id as well, because a comment is addressed below its issue.
    virtual QCoro::Task<IssueComment> editComment(QString issueId, QString commentId, EditCommentInput input,
                                                  CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<IssueRelation> linkRelation(QString issueId, LinkRelationInput input,
                                                    CancellationToken cancel = {}) = 0;
    // The removed relation, as the service returns it.
    virtual QCoro::Task<IssueRelation> removeRelation(QString issueId, QString relationId,
                                                      CancellationToken cancel = {}) = 0;
    // Sends a description of a link; the bytes of a file go through uploadAttachment.
    virtual QCoro::Task<IssueAttachment> addAttachmentLink(QString issueId, AddAttachmentLinkInput input,
                                                           CancellationToken cancel = {}) = 0;
    // The removed attachment, as the service returns it.
    virtual QCoro::Task<IssueAttachment> removeAttachment(QString issueId, QString attachmentId,
                                                          CancellationToken cancel = {}) = 0;
    // Yields an outcome, not a plain attachment, since the answer may describe an attachment or an
    // upload. Passing the QByteArray by value shares its bytes until one side changes them.
    virtual QCoro::Task<UploadOutcome> uploadAttachment(QString issueId, QByteArray data, QString fileName,
                                                        QUuid idempotencyKey,
                                                        CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<AttachmentContent> downloadAttachment(QString issueId, QString attachmentId,
                                                              CancellationToken cancel = {}) = 0;
    // Yields a ticket only; downloadAttachment yields the content itself.
    virtual QCoro::Task<DownloadTicket> createDownloadTicket(QString issueId, QString attachmentId,
                                                             CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<IssueResumeContext> fetchIssueResume(QString issueId,
                                                             CancellationToken cancel = {}) = 0;
    // Sets the state instead of toggling it, so passing true twice asks for the same state twice.
    virtual QCoro::Task<FollowState> setFollowing(NotificationSubjectType subjectType, QString subjectId,
                                                  bool following, CancellationToken cancel = {}) = 0;
    // The type goes with the id because an id alone does not say which kind of record is meant.
    virtual QCoro::Task<FollowState> fetchFollowState(NotificationSubjectType subjectType, QString subjectId,
                                                      CancellationToken cancel = {}) = 0;
};

} // namespace orvane
