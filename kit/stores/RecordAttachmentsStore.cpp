#include "kit/stores/RecordAttachmentsStore.h"

#include "kit/workspace/WorkspaceStore.h"

#include <QCryptographicHash>

namespace orvane {

RecordAttachmentsStore::RecordAttachmentsStore(AttachmentTarget record, ServiceAPI api,
                                               WorkspaceStore* workspace, QObject* parent)
    : QObject(parent)
    , m_record(std::move(record))
    , m_api(std::move(api))
    , m_workspace(workspace) {
    connect(this, &RecordAttachmentsStore::attachmentsChanged, this,
            &RecordAttachmentsStore::attachmentItemsChanged);
    connect(this, &RecordAttachmentsStore::loadChanged, this,
            &RecordAttachmentsStore::attachmentItemsChanged);
    connect(this, &RecordAttachmentsStore::canUploadFilesChanged, this,
            &RecordAttachmentsStore::attachmentItemsChanged);
}

QList<AttachmentItem> RecordAttachmentsStore::attachmentItems() const {
    QList<AttachmentItem> items;
    items.reserve(m_attachments.size());
    for (const RecordAttachment& attachment : m_attachments)
        items.append(attachmentItem(attachment));
    return items;
}

void RecordAttachmentsStore::setAttachments(QList<RecordAttachment> attachments, bool always) {
    if (!always && m_attachments == attachments)
        return;
    m_attachments = std::move(attachments);
    Q_EMIT attachmentsChanged();
}

void RecordAttachmentsStore::setLoad(LoadState load) {
    m_load = std::move(load);
    Q_EMIT loadChanged();
}

QCoro::Task<void> RecordAttachmentsStore::refresh() {
    QPointer<RecordAttachmentsStore> self(this);
    {
        LoadState next = m_load;
        next.beginRefresh();
        setLoad(next);
    }
    auto api = m_api;
    AttachmentTarget target = m_record;
    std::optional<QList<RecordAttachment>> listed;
    std::exception_ptr failure;
    try {
        listed = co_await api.recordAttachments().listRecordAttachments(std::move(target));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    LoadState next = m_load;
    if (listed) {
        setAttachments(std::move(*listed));
        next.succeed(QDateTime::currentDateTimeUtc());
    } else {
        next.fail(failure);
    }
    setLoad(next);
    if (m_checkedUploads)
        co_return;
    m_checkedUploads = true;
    const bool can = co_await workspaceCanStoreFiles(api, m_workspace.data());
    if (!self)
        co_return;
    if (m_canUploadFiles != can) {
        m_canUploadFiles = can;
        Q_EMIT canUploadFilesChanged();
    }
}

QCoro::Task<void> RecordAttachmentsStore::attachLink(QString title, QString url) {
    QPointer<RecordAttachmentsStore> self(this);
    auto api = m_api;
    AttachmentTarget target = m_record;
    AddAttachmentLinkInput input;
    input.title = std::move(title);
    input.url = std::move(url);
    RecordAttachment added =
        co_await api.recordAttachments().addRecordAttachmentLink(std::move(target), std::move(input));
    if (!self)
        co_return;
    m_attachments.append(std::move(added));
    Q_EMIT attachmentsChanged();
}

QByteArray RecordAttachmentsStore::uploadIdentity(const QByteArray& data, const QString& filename) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArray name = filename.toUtf8();
    const qint64 nameLength = name.size();
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&nameLength), sizeof nameLength));
    hash.addData(name);
    hash.addData(data);
    return hash.result();
}

QCoro::Task<RecordUploadOutcome> RecordAttachmentsStore::upload(QByteArray data, QString filename) {
    QPointer<RecordAttachmentsStore> self(this);
    const QByteArray identity = uploadIdentity(data, filename);
    QUuid key = m_pendingUploadKeys.value(identity);
    if (key.isNull()) {
        key = QUuid::createUuid();
        m_pendingUploadKeys.insert(identity, key);
    }
    auto api = m_api;
    AttachmentTarget target = m_record;
    // A failure leaves the key in place for the retry.
    RecordUploadOutcome outcome = co_await api.recordAttachments().uploadRecordAttachment(
        std::move(target), std::move(data), std::move(filename), key);
    if (!self)
        co_return outcome;
    m_pendingUploadKeys.remove(identity);
    if (const RecordAttachment* stored = outcome.attachmentValue()) {
        m_attachments.append(*stored);
        Q_EMIT attachmentsChanged();
    }
    co_return outcome;
}

QCoro::Task<AttachmentUploadResult> RecordAttachmentsStore::storeFile(QByteArray data, QString filename) {
    const RecordUploadOutcome outcome = co_await upload(std::move(data), std::move(filename));
    co_return outcome.isAttachment() ? AttachmentUploadResult::stored : AttachmentUploadResult::processing;
}

QCoro::Task<void> RecordAttachmentsStore::removeAttachment(QString id) {
    QPointer<RecordAttachmentsStore> self(this);
    auto api = m_api;
    AttachmentTarget target = m_record;
    co_await api.recordAttachments().removeRecordAttachment(std::move(target), id);
    if (!self)
        co_return;
    QList<RecordAttachment> kept = m_attachments;
    kept.removeIf([&](const RecordAttachment& attachment) { return attachment.id == id; });
    setAttachments(std::move(kept), true);
}

} // namespace orvane
