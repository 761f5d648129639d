#pragma once

#include "kit/app/ServiceAPI.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/AttachmentItem.h"

#include <optional>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>

namespace orvane {

class WorkspaceStore;

// What the attachments section needs of the store that shows one record's attachments, so that
// the section works alike for issues, projects and initiatives. The holder is a QObject
// (`holderObject()`) that emits `attachmentItemsChanged()` whenever anything below changes.
class AttachmentsHolder {
public:
    virtual ~AttachmentsHolder() = default;

    virtual QObject* holderObject() = 0;
    virtual QList<AttachmentItem> attachmentItems() const = 0;
    virtual bool canUploadFiles() const = 0;
    // Why the last refresh of the attachments failed.
    virtual std::optional<PresentableError> attachmentsError() const = 0;

    // Never throws.
    virtual QCoro::Task<void> reloadAttachments() = 0;
    // These throw the service's error and leave the list as it was.
    virtual QCoro::Task<void> attachLink(QString title, QString url) = 0;
    virtual QCoro::Task<AttachmentUploadResult> storeFile(QByteArray data, QString filename) = 0;
    virtual QCoro::Task<void> removeAttachment(QString id) = 0;
};

// Whether the workspace can keep uploaded files: its directory is loaded, it uses the "plyven"
// file store, and that app is available and connected. Any failure counts as no; never throws.
// The workspace is read before the first wait only.
QCoro::Task<bool> workspaceCanStoreFiles(ServiceAPI api, const WorkspaceStore* workspace);

} // namespace orvane
