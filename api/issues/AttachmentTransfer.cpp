/*
 * Builds one request per transfer and hands it to the client, with the size limit enforced on both
 * ways. upload checks before sending and returns the raw answer for the caller to judge, while
 * download checks what arrived and returns the content with a reduced file name. Both are
 * coroutines that take their arguments by value: the copies live in the coroutine frame, where
 * references could dangle across a suspension.
 */
#include "api/issues/AttachmentTransfer.h"

namespace orvane::attachments {

namespace {

constexpr double transferTimeout = 60.0;

} // namespace

// Raised before anything is sent, in the form the service would use itself.
APIError tooLargeError() {
    // The text spells the limit out, so it does not follow a change of
    // OrvaneClient::maxAttachmentBytes.
    ServerFailure failure;
    failure.status = 413;
    failure.message = QStringLiteral("Attachments can be up to 4 MB.");
    failure.code = APIErrorCode::attachmentTooLarge;
    return APIError::server(failure);
}

QCoro::Task<APIResponse> upload(std::shared_ptr<OrvaneClient> client, WriteKind kind, QString attachmentsPath,
                                QByteArray data, QString fileName, QUuid idempotencyKey,
                                CancellationToken cancel) {
    // A file of exactly the limit passes. The exception reaches the caller when the task is
    // awaited.
    if (data.size() > OrvaneClient::maxAttachmentBytes)
        throw tooLargeError();
    Endpoint endpoint = Endpoint::write(kind, HTTPMethod::post, attachmentsPath + QStringLiteral("/uploads"),
                                        Endpoint::RawBody{data, QStringLiteral("application/octet-stream")});
    // Percent-encoded as a path segment, so the header stays ASCII whatever the name holds.
    endpoint.headers.insert(QStringLiteral("X-Orvane-Filename"), percentEncodePathComponent(fileName));
    // The UUID comes from the caller, so a repeat with the same one carries the same key.
    // Generating it here would make each attempt look new.
    endpoint.idempotencyKey = idempotencyKey.toString(QUuid::WithoutBraces).toLower();
    endpoint.timeout = transferTimeout;
    co_return co_await client->send(std::move(endpoint), std::move(cancel));
}

QCoro::Task<AttachmentContent> download(std::shared_ptr<OrvaneClient> client, QString attachmentPath,
                                        CancellationToken cancel) {
    Endpoint endpoint = Endpoint::get(attachmentPath + QStringLiteral("/content"));
    endpoint.timeout = transferTimeout;
    endpoint.maxResponseBytes = OrvaneClient::maxAttachmentBytes;
    const APIResponse answer = co_await client->send(std::move(endpoint), std::move(cancel));
    // Checks the received body as well as setting the limit on the request. This ends as a
    // transport error, not as the 413 that upload raises.
    if (answer.body.size() > OrvaneClient::maxAttachmentBytes)
        throw APIError::transport(URLError{URLError::dataLengthExceedsMaximum});
    AttachmentContent content;
    content.data = answer.body;
    content.filename =
        safeFileName(fileNameFromContentDisposition(answer.response.header("Content-Disposition")));
    content.contentType = answer.response.header("Content-Type");
    co_return content;
}

} // namespace orvane::attachments
