#pragma once

// The upload and download steps shared by issue and record attachments.

#include "api/core/Cancellation.h"
#include "api/core/OrvaneClient.h"
#include "api/issues/AttachmentContent.h"

#include <memory>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QString>
#include <QUuid>

namespace orvane::attachments {

// The refusal of a file over OrvaneClient::maxAttachmentBytes, in the form the service would
// give it (413, "Attachments can be up to 4 MB.").
APIError tooLargeError();

// Posts the bytes to `<attachmentsPath>/uploads` as the write `kind`; refuses more than the limit
// before anything is sent. Returns the answer (its status decides the outcome).
QCoro::Task<APIResponse> upload(std::shared_ptr<OrvaneClient> client, WriteKind kind, QString attachmentsPath,
                                QByteArray data, QString fileName, QUuid idempotencyKey,
                                CancellationToken cancel);

// Fetches `<attachmentPath>/content`, never holding more than the limit in memory.
QCoro::Task<AttachmentContent> download(std::shared_ptr<OrvaneClient> client, QString attachmentPath,
                                        CancellationToken cancel);

} // namespace orvane::attachments
