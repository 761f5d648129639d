#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/issues/AttachmentRecords.h"
#include "api/issues/RecordAttachmentRecords.h"
#include "kit/app/ServiceAPI.h"
#include "kit/stores/AttachmentsHolder.h"
#include "kit/stores/LoadState.h"

#include <functional>
#include <QHash>
#include <QUuid>

namespace orvane {

class WorkspaceStore;

// The attachments of one project or initiative as the service last listed them, whether the
// workspace can keep uploaded files, and the writes: links, uploads and removals.
class RecordAttachmentsStore : public QObject, public AttachmentsHolder {
    Q_OBJECT
public:
    RecordAttachmentsStore(AttachmentTarget record, ServiceAPI api, WorkspaceStore* workspace,
                           QObject* parent = nullptr);

    const AttachmentTarget& record() const { return m_record; }
    const QList<RecordAttachment>& attachments() const { return m_attachments; }
    const LoadState& load() const { return m_load; }

    // Never throws: a failure lands in load(). The upload capability is decided once, after
    // the first refresh.
    QCoro::Task<void> refresh();
    // Throw the service's error unchanged and leave the list as it was.
    QCoro::Task<RecordUploadOutcome> upload(QByteArray data, QString filename);

    // AttachmentsHolder
    QObject* holderObject() override { return this; }
    QList<AttachmentItem> attachmentItems() const override;
    bool canUploadFiles() const override { return m_canUploadFiles; }
    std::optional<PresentableError> attachmentsError() const override { return m_load.error; }
    QCoro::Task<void> reloadAttachments() override { return refresh(); }
    QCoro::Task<void> attachLink(QString title, QString url) override;
    QCoro::Task<AttachmentUploadResult> storeFile(QByteArray data, QString filename) override;
    QCoro::Task<void> removeAttachment(QString id) override;

    // What tells two uploads of one file apart from uploads of different files: its name and bytes.
    static QByteArray uploadIdentity(const QByteArray& data, const QString& filename);

Q_SIGNALS:
    void attachmentsChanged();
    void loadChanged();
    void canUploadFilesChanged();
    // Any of the three above.
    void attachmentItemsChanged();

private:
    void setAttachments(QList<RecordAttachment> attachments, bool always = false);
    void setLoad(LoadState load);

    AttachmentTarget m_record;
    ServiceAPI m_api;
    QPointer<WorkspaceStore> m_workspace;
    QList<RecordAttachment> m_attachments;
    LoadState m_load;
    bool m_canUploadFiles = false;
    bool m_checkedUploads = false;
    // The key of each upload that has not gone through yet, by file: trying the same file again
    // sends the same key, so the service stores it once even when the first try did land.
    QHash<QByteArray, QUuid> m_pendingUploadKeys;
};

// A ticket to download a file of `record`, asked for on the write road of `workspace` (or of
// `owner` without one) as every write is; its answer is all it gives, and asking again only
// makes another ticket.
QCoro::Task<DownloadTicket> downloadTicket(ServiceAPI api, WorkspaceStore* workspace, QObject* owner,
                                           AttachmentTarget record, QString fileId);

} // namespace orvane
