/*
 * Carries out the attachment calls for whichever record an AttachmentTarget names, with the target
 * supplying the front of the path. Listing, linking and removing unwrap an envelope, uploads and
 * downloads go through the shared transfer functions, and a ticket is decoded directly. Each
 * method holds a shared pointer to the client across its suspension, so the client must be owned
 * by a shared_ptr. Paths are built inside the coroutine, so a refused id shows up when the task is
 * awaited.
 */
#include "api/core/OrvaneClient.h"
#include "api/issues/AttachmentTransfer.h"

namespace orvane {

namespace {

// The target encodes the record id and this adds the encoded attachment id: project p1 and
// attachment a9 give "/projects/p1/attachments/a9".
QString attachmentPath(const AttachmentTarget& target, const QString& attachmentId) {
    return target.path() + QStringLiteral("/attachments/") + pathComponent(attachmentId);
}

} // namespace

QCoro::Task<QList<RecordAttachment>> OrvaneClient::listRecordAttachments(AttachmentTarget target,
                                                                         CancellationToken cancel) {
    auto self = shared_from_this();
    // Makes one request without query items and yields the list in that answer; no further page is
    // asked for.
    const auto envelope = co_await sendAndDecode<RecordAttachmentsEnvelope>(
        Endpoint::get(target.path() + QStringLiteral("/attachments")), cancel);
    co_return envelope.attachments;
}

QCoro::Task<RecordAttachment> OrvaneClient::addRecordAttachmentLink(AttachmentTarget target,
                                                                    AddAttachmentLinkInput input,
                                                                    CancellationToken cancel) {
    auto self = shared_from_this();
    // Listing, linking and uploading share this collection path, so the HTTP method and the
    // WriteKind carry the difference.
    const auto envelope = co_await sendAndDecode<RecordAttachmentEnvelope>(
        Endpoint::json(WriteKind::addRecordAttachmentLink, HTTPMethod::post,
                       target.path() + QStringLiteral("/attachments"), input),
        cancel);
    co_return envelope.attachment;
}

QCoro::Task<RecordAttachment> OrvaneClient::removeRecordAttachment(AttachmentTarget target,
                                                                   QString attachmentId,
                                                                   CancellationToken cancel) {
    auto self = shared_from_this();
    // Takes no input, yet expects an envelope back, from which the removed attachment is returned.
    const auto envelope = co_await sendAndDecode<RecordAttachmentEnvelope>(
        Endpoint::emptyObject(WriteKind::removeRecordAttachment, HTTPMethod::del,
                              attachmentPath(target, attachmentId)),
        cancel);
    co_return envelope.attachment;
}

QCoro::Task<RecordUploadOutcome> OrvaneClient::uploadRecordAttachment(AttachmentTarget target,
                                                                      QByteArray data, QString fileName,
                                                                      QUuid idempotencyKey,
                                                                      CancellationToken cancel) {
    auto self = shared_from_this();
    // The WriteKind is the one for records, not the one issue uploads use. The bytes and the name
    // are moved away and must not be read afterwards.
    const APIResponse answer = co_await attachments::upload(
        self, WriteKind::uploadRecordAttachment, target.path() + QStringLiteral("/attachments"),
        std::move(data), std::move(fileName), idempotencyKey, cancel);
    // The type decoded here decides the type of the outcome: RecordUploadResponse leads to
    // RecordUploadOutcome, through the same function that issue uploads use.
    co_return chooseUploadOutcome(answer.response.status, decodeResponse<RecordUploadResponse>(answer.body));
}

QCoro::Task<AttachmentContent> OrvaneClient::downloadRecordAttachment(AttachmentTarget target,
                                                                      QString attachmentId,
                                                                      CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await attachments::download(self, attachmentPath(target, attachmentId), cancel);
}

QCoro::Task<DownloadTicket> OrvaneClient::createRecordDownloadTicket(AttachmentTarget target,
                                                                     QString attachmentId,
                                                                     CancellationToken cancel) {
    auto self = shared_from_this();
    // The suffix follows the encoded attachment id, so it stays a segment of its own whatever the
    // id contains.
    co_return co_await sendAndDecode<DownloadTicket>(
        Endpoint::emptyObject(WriteKind::createRecordDownloadTicket, HTTPMethod::post,
                              attachmentPath(target, attachmentId) + QStringLiteral("/download-ticket")),
        cancel);
}

} // namespace orvane
