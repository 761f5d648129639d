/*
 * Declares the attachment calls that work for several kinds of record, as an interface shared by
 * the network client and the demo back end. Every call starts from an AttachmentTarget, so one set
 * of methods serves all its kinds. Results arrive by awaiting the returned task, and arguments are
 * taken by value so that a suspended coroutine owns what it uses.
 */
#pragma once

#include "api/core/Cancellation.h"
#include "api/issues/AttachmentContent.h"
#include "api/issues/AttachmentRecords.h"
#include "api/issues/IssueInputs.h"
#include "api/issues/RecordAttachmentRecords.h"

#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QUuid>

namespace orvane {

// Attachments of issues, projects and initiatives, named by their record.
// Implemented by OrvaneClient and by the demo back end.
class RecordAttachmentsAPI {
public:
    // Lets an owner destroy an implementation through this interface.
    virtual ~RecordAttachmentsAPI() = default;

    virtual QCoro::Task<QList<RecordAttachment>> listRecordAttachments(AttachmentTarget target,
                                                                       CancellationToken cancel = {}) = 0;
    // The input type is the one used for links on issues; only the target and the returned record
    // differ.
    virtual QCoro::Task<RecordAttachment> addRecordAttachmentLink(AttachmentTarget target,
                                                                  AddAttachmentLinkInput input,
                                                                  CancellationToken cancel = {}) = 0;
    // The removed attachment, as the service returns it.
    virtual QCoro::Task<RecordAttachment>
    removeRecordAttachment(AttachmentTarget target, QString attachmentId, CancellationToken cancel = {}) = 0;
    // A repeat of the same upload should carry the same key, and a different file a new one.
    virtual QCoro::Task<RecordUploadOutcome> uploadRecordAttachment(AttachmentTarget target, QByteArray data,
                                                                    QString fileName, QUuid idempotencyKey,
                                                                    CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<AttachmentContent> downloadRecordAttachment(AttachmentTarget target,
                                                                    QString attachmentId,
                                                                    CancellationToken cancel = {}) = 0;
    // Unlike downloadRecordAttachment this fetches no content, only a ticket for the attachment.
    virtual QCoro::Task<DownloadTicket> createRecordDownloadTicket(AttachmentTarget target,
                                                                   QString attachmentId,
                                                                   CancellationToken cancel = {}) = 0;
};

} // namespace orvane
