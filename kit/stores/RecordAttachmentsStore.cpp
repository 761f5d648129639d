/*
 * Reads, adds to and removes from one record's attachment list at the service, and asks for
 * download tickets. The list's writes go through RecordWrites under one key built from the
 * record's storeKey, and refresh reads through the same RecordWrites. The writes then update
 * m_attachments on success, while a lost answer to a link or removal is settled by listing again.
 * The store can be destroyed while a coroutine waits, so the coroutines copy m_api and m_record
 * first and check a QPointer before touching members after a wait.
 */
#include "kit/stores/RecordAttachmentsStore.h"

#include "kit/stores/AbstractStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"
#include "kit/writes/ShownRecords.h"

#include <QCryptographicHash>

namespace orvane {

RecordAttachmentsStore::RecordAttachmentsStore(AttachmentTarget record, ServiceAPI api,
                                               WorkspaceStore* workspace, QObject* parent)
    : QObject(parent)
    , m_record(std::move(record))
    , m_api(std::move(api))
    , m_workspace(workspace) {
    // Signal-to-signal connections let a view follow attachmentItemsChanged alone. A refresh that
    // brings a different list sends it at least three times: when loading starts, for the list,
    // and when loading ends.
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

// With `always` the comparison is skipped, so attachmentsChanged goes out even for an equal list.
// Removal uses this, and its listeners hear of it even when a refresh had already dropped the id.
void RecordAttachmentsStore::setAttachments(QList<RecordAttachment> attachments, bool always) {
    if (!always && m_attachments == attachments)
        return;
    m_attachments = std::move(attachments);
    Q_EMIT attachmentsChanged();
}

// Emits on each call without comparing.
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
    const AttachmentTarget target = m_record;
    // Fenced by the list's writes: a list asked before a link landed or went is asked again, never
    // shown without it.
    std::optional<Attempt<QList<RecordAttachment>>> read =
        co_await RecordWrites::of(m_workspace, this)
            .read(shownBy(u"RecordAttachmentsStore", target.storeKey()),
                  [&] { return api.recordAttachments().listRecordAttachments(target); });
    if (!self)
        co_return;
    // Copied anew after the wait, because another refresh may have changed m_load in the meantime;
    // the copy made before the request could be stale.
    LoadState next = m_load;
    if (!read) {
        next.endRefresh(); // writes kept landing: the list they left stands
    } else if (read->answer) {
        // The list is set before the load state, so whoever reacts to loadChanged already finds
        // the new attachments. A failure sets the error alone and keeps the earlier list.
        setAttachments(std::move(*read->answer));
        next.succeed(QDateTime::currentDateTimeUtc());
    } else {
        next.fail(read->failure);
    }
    setLoad(next);
    if (m_checkedUploads)
        co_return;
    // Set before the wait below, so a second refresh that ends during the check does not ask
    // again. This point is reached after a failed read too.
    m_checkedUploads = true;
    const bool can = co_await workspaceCanStoreFiles(api, m_workspace.data());
    if (!self)
        co_return;
    // m_canUploadFiles starts false, so a workspace that cannot store files sends no signal here.
    if (m_canUploadFiles != can) {
        m_canUploadFiles = can;
        Q_EMIT canUploadFilesChanged();
    }
}

QCoro::Task<void> RecordAttachmentsStore::attachLink(QString title, QString url) {
    QPointer<RecordAttachmentsStore> self(this);
    auto api = m_api;
    const AttachmentTarget target = m_record;
    AddAttachmentLinkInput input;
    input.title = std::move(title);
    input.url = std::move(url);
    // The ids held before the write tell a new link from an older twin. If the list held id 1 with
    // this title and address and the list read again has ids 1 and 2, id 1 is skipped and id 2 is
    // taken as the added link.
    QSet<QString> known;
    for (const RecordAttachment& attachment : std::as_const(m_attachments))
        known.insert(attachment.id);
    // After a lost answer the list read again is shown, and holds the link when it landed: one it
    // did not hold before, with this title and address (an empty record when there is none).
    const auto reread = [self, api, target, input, known]() -> QCoro::Task<RecordAttachment> {
        const QList<RecordAttachment> listed = co_await api.recordAttachments().listRecordAttachments(target);
        if (self)
            self->setAttachments(listed);
        for (const RecordAttachment& attachment : listed) {
            if (!known.contains(attachment.id) && attachment.title == input.title &&
                attachment.url == input.url)
                co_return attachment;
        }
        co_return RecordAttachment{};
    };
    // The request lambda captures this coroutine's locals by reference, which holds because the
    // coroutine waits for the write below. `reread` and the last lambda capture copies and `self`
    // instead. The check before the last lambda turns an empty id, `reread`'s sign for no match,
    // into false.
    RecordWrite<RecordAttachment> write{
        RecordKey::attachments(target.storeKey()),
        QStringLiteral("the links"),
        [&] { return api.recordAttachments().addRecordAttachmentLink(target, input); },
        reread,
        [](const RecordAttachment& held) { return !held.id.isEmpty(); },
        [self](const RecordAttachment& added) {
            if (!self || indexOfId(self->m_attachments, added.id) >= 0) // found in the list read again
                return;
            self->m_attachments.append(added);
            Q_EMIT self->attachmentsChanged();
        }};
    co_await StoreWrites(RecordWrites::of(m_workspace, this), this).write(std::move(write));
}

QByteArray RecordAttachmentsStore::uploadIdentity(const QByteArray& data, const QString& filename) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArray name = filename.toUtf8();
    const qint64 nameLength = name.size();
    // The name's length goes in first so that name and bytes cannot run together: without it, name
    // "ab" with data "c" and name "a" with data "bc" would both hash "abc". The length counts
    // UTF-8 bytes and is hashed in the machine's own byte order, which is enough for keys held in
    // memory.
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&nameLength), sizeof nameLength));
    hash.addData(name);
    hash.addData(data);
    return hash.result();
}

QCoro::Task<RecordUploadOutcome> RecordAttachmentsStore::upload(QByteArray data, QString filename) {
    QPointer<RecordAttachmentsStore> self(this);
    const QByteArray identity = uploadIdentity(data, filename);
    // value() gives a null QUuid for a file with no pending upload. The new key is stored before
    // the wait, so a second call for the same file while the first is still running sends the same
    // key.
    QUuid key = m_pendingUploadKeys.value(identity);
    if (key.isNull()) {
        key = QUuid::createUuid();
        m_pendingUploadKeys.insert(identity, key);
    }
    auto api = m_api;
    AttachmentTarget target = m_record;
    // A failure leaves the key in place for the retry.
    RecordWrite<RecordUploadOutcome> write{
        RecordKey::attachments(target.storeKey()),
        QStringLiteral("the file \u201c%1\u201d").arg(filename),
        [&] { return api.recordAttachments().uploadRecordAttachment(target, data, filename, key); },
        {},
        {},
        {}};
    RecordUploadOutcome outcome =
        co_await StoreWrites(RecordWrites::of(m_workspace, this), this).write(std::move(write));
    // The upload has gone through even when the store is gone, so the caller still gets its
    // outcome.
    if (!self)
        co_return outcome;
    // Reached after success only, since an error leaves by exception at the wait above. Uploading
    // the same file again later therefore gets a fresh key and counts as a new upload.
    m_pendingUploadKeys.remove(identity);
    // A list read while it was stored may hold it already.
    const RecordAttachment* stored = outcome.attachmentValue();
    // `stored` is null when the outcome carries no attachment yet; the list then stays as it is.
    if (stored && indexOfId(m_attachments, stored->id) < 0) {
        m_attachments.append(*stored);
        Q_EMIT attachmentsChanged();
    }
    co_return outcome;
}

QCoro::Task<AttachmentUploadResult> RecordAttachmentsStore::storeFile(QByteArray data, QString filename) {
    const RecordUploadOutcome outcome = co_await upload(std::move(data), std::move(filename));
    // An outcome without an attachment is reported as processing, not as a failure.
    co_return outcome.isAttachment() ? AttachmentUploadResult::stored : AttachmentUploadResult::processing;
}

QCoro::Task<void> RecordAttachmentsStore::removeAttachment(QString id) {
    QPointer<RecordAttachmentsStore> self(this);
    auto api = m_api;
    const AttachmentTarget target = m_record;
    // After a lost answer the list read again says whether the link is gone.
    RecordRemoval removal{
        RecordKey::attachments(target.storeKey()), QStringLiteral("the links"),
        [&]() -> QCoro::Task<void> { co_await api.recordAttachments().removeRecordAttachment(target, id); },
        [&]() -> QCoro::Task<bool> {
            const QList<RecordAttachment> listed =
                co_await api.recordAttachments().listRecordAttachments(target);
            // True means the id is still listed, so the removal did not land.
            co_return indexOfId(listed, id) >= 0;
        },
        [self, id] {
            if (!self)
                return;
            // Filters the list as it is now, not as it was when the removal was asked for, so
            // attachments added during the wait are kept.
            QList<RecordAttachment> kept = self->m_attachments;
            kept.removeIf([&](const RecordAttachment& attachment) { return attachment.id == id; });
            self->setAttachments(std::move(kept), true);
        }};
    co_await StoreWrites(RecordWrites::of(m_workspace, this), this).remove(std::move(removal));
}

// Issues have their own ticket endpoint; other record kinds share the record attachments one. The
// request lambda captures copies, so it does not depend on this frame.
QCoro::Task<DownloadTicket> downloadTicket(ServiceAPI api, WorkspaceStore* workspace, QObject* owner,
                                           AttachmentTarget record, QString fileId) {
    const bool issue = record.kind == AttachmentTarget::Kind::issue;
    RecordWrite<DownloadTicket> write{
        RecordKey::download(record.storeKey() + u'/' + fileId),
        QStringLiteral("the file's download"),
        [api, record, fileId, issue]() -> QCoro::Task<DownloadTicket> {
            if (issue)
                co_return co_await api.issues().createDownloadTicket(record.id, fileId, CancellationToken());
            co_return co_await api.recordAttachments().createRecordDownloadTicket(record, fileId,
                                                                                  CancellationToken());
        },
        nullptr,
        nullptr,
        nullptr};
    const DownloadTicket ticket = co_await RecordWrites::of(workspace, owner).write(std::move(write));
    co_return ticket;
}

} // namespace orvane
