/*
 * Keeps links and files in two separate lists, one for issues and one for projects and
 * initiatives, with the bytes of both in a single map under the attachment's id. Operations on the
 * second list first turn their target into a checked project or initiative link; downloads and
 * tickets send an issue target to the issue helpers instead. Uploads look for an earlier
 * attachment with the same retry marker before they check the size or store anything. Operations
 * that add, remove or hand out a ticket name their write kind first, which listing and downloading
 * do not.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoRecordRules.h"
#include "kit/demo/DemoScan.h"

// Links and uploaded files on issues, projects and initiatives. File bodies live in memory
// (`uploads`), so a file uploaded in the demo can be downloaded again while the back end lives.

namespace orvane {

using namespace DemoRules;

namespace {

// 4,194,304 bytes. The uploads compare with a plain greater-than, so a file of exactly this size
// is accepted.
constexpr qint64 uploadLimit = 4 * 1024 * 1024;
constexpr qint64 ticketLifetimeSeconds = 600;

QString idempotencyMarker(const QUuid& key) {
    // Uploads store this text as the provider revision and later ones compare against it, so a
    // change of format would stop retries from matching attachments already in the lists.
    return QStringLiteral("idem-") + key.toString(QUuid::WithoutBraces).toLower();
}

APIError tooLarge() {
    return DemoBackend::failure(413, QStringLiteral("Attachments can be up to 4 MB."),
                                APIErrorCode(APIErrorCode::attachmentTooLarge));
}

APIError bodyMissing() {
    // Kept apart from the plain not-found error: here the attachment record exists and only its
    // bytes are gone.
    return DemoBackend::failure(
        404,
        QStringLiteral("This file is no longer in your Plyven workspace: it was deleted or moved there."));
}

DownloadTicket ticketFor(const QString& attachmentId, const QDateTime& now) {
    // Attachment “a1” gets “demo-a1-” followed by eight characters of a new UUID text, so a second
    // request gets a ticket of its own. The ticket expires ten minutes after the given time.
    return DownloadTicket{QStringLiteral("demo-") + attachmentId + u'-' + DemoBackend::newUUIDText().left(8),
                          now.addSecs(ticketLifetimeSeconds)};
}

// An issue attachment named by both identifiers, or -1.
qsizetype issueAttachmentIndex(const QList<IssueAttachment>& attachments, const QString& issueId,
                               const QString& attachmentId) {
    for (qsizetype i = 0; i < attachments.size(); ++i) {
        if (attachments.at(i).id == attachmentId && attachments.at(i).issueId == issueId)
            return i;
    }
    // Also the answer when the attachment exists but hangs on another issue. Callers must test for
    // it before they index the list.
    return -1;
}

// A record attachment belongs to its project when it names one, otherwise to its
// initiative; one that names neither belongs to no target.
bool belongsTo(const RecordAttachment& record, const AttachmentTarget& target) {
    // The project link decides alone when it is set: a record naming both a project and an
    // initiative is not found under the initiative.
    if (record.projectId)
        return target.kind == AttachmentTarget::Kind::project && *record.projectId == target.id;
    if (record.initiativeId)
        return target.kind == AttachmentTarget::Kind::initiative && *record.initiativeId == target.id;
    return false;
}

// Carries the outcome of a target check into a new record. The check fills exactly one of the two,
// which is what lets the record be found again under the same target.
struct TargetLinks {
    std::optional<QString> projectId;
    std::optional<QString> initiativeId;
};

// The record a project or initiative target names, as the pair of links a new record gets.
// Issue attachments have their own operations, so an issue target is refused here.
TargetLinks checkTarget(const DemoBackend& backend, const AttachmentTarget& target) {
    switch (target.kind) {
    case AttachmentTarget::Kind::project:
        // Called for its check alone; the result is dropped and the id is passed on as it was
        // given.
        backend.locateProject(target.id);
        return {target.id, std::nullopt};
    case AttachmentTarget::Kind::initiative:
        if (indexOfId(backend.initiatives, target.id) < 0)
            throw DemoBackend::notFound(QStringLiteral("Initiative"));
        return {std::nullopt, target.id};
    case AttachmentTarget::Kind::issue:
        break;
    }
    // An issue target leaves the switch by its break and ends here.
    throw DemoBackend::notFound(QStringLiteral("Attachments"));
}

qsizetype recordIndex(const DemoBackend& backend, const AttachmentTarget& target,
                      const QString& attachmentId) {
    // The target is checked before the search, so an unknown initiative is reported as such and
    // not as a missing attachment. The function either returns a valid position or throws, so
    // callers index with the result directly.
    checkTarget(backend, target);
    for (qsizetype i = 0; i < backend.recordAttachments.size(); ++i) {
        const RecordAttachment& record = backend.recordAttachments.at(i);
        if (record.id == attachmentId && belongsTo(record, target))
            return i;
    }
    throw DemoBackend::notFound(QStringLiteral("Attachment"));
}

AttachmentContent issueFile(const DemoBackend& backend, const QString& issueId, const QString& attachmentId) {
    const qsizetype position = issueAttachmentIndex(backend.attachments, issueId, attachmentId);
    if (position < 0)
        throw DemoBackend::notFound(QStringLiteral("Attachment"));
    const IssueAttachment& attachment = backend.attachments.at(position);
    // Bytes are filed under the attachment's own id. A link added in this back end has no entry,
    // so asking for its content ends in the missing-body error.
    const auto body = backend.uploads.constFind(attachment.id);
    if (body == backend.uploads.cend())
        throw bodyMissing();
    return AttachmentContent{*body, attachment.filename, attachment.contentType};
}

DownloadTicket issueTicket(const DemoBackend& backend, const QString& issueId, const QString& attachmentId) {
    const qsizetype position = issueAttachmentIndex(backend.attachments, issueId, attachmentId);
    // The position must be tested first, because the second half indexes the list with it. Unlike
    // a download, a ticket gives the same not-found answer for a missing attachment and for a
    // missing body.
    if (position < 0 || !backend.uploads.contains(backend.attachments.at(position).id))
        throw DemoBackend::notFound(QStringLiteral("Attachment"));
    return ticketFor(attachmentId, backend.now());
}

} // namespace

QCoro::Task<IssueAttachment> DemoBackend::addAttachmentLink(QString issueId, AddAttachmentLinkInput input,
                                                            CancellationToken) {
    namesWrite(WriteKind::addAttachmentLink);
    seedFiles();
    // The returned index is not needed; the call stands before the first change, so if it throws,
    // nothing has been added.
    issueIndex(issueId);
    const QDateTime at = now();
    IssueAttachment attachment;
    attachment.id = newIdentifier(QStringLiteral("attachment"));
    attachment.issueId = issueId;
    attachment.title = input.title;
    attachment.kind = AttachmentKind::link;
    attachment.url = input.url;
    attachment.createdByUserId = DemoData::currentUserID;
    attachment.createdAt = at;
    attachment.updatedAt = at;
    attachments.append(attachment);
    co_return attachment;
}

// Found by its own identifier whatever issue is named; its stored body stays.
QCoro::Task<IssueAttachment> DemoBackend::removeAttachment(QString, QString attachmentId, CancellationToken) {
    namesWrite(WriteKind::removeAttachment);
    seedFiles();
    const qsizetype position = indexOfId(attachments, attachmentId);
    if (position < 0)
        throw notFound(QStringLiteral("Attachment"));
    // Taking the entry out also takes its retry marker out of the list, so a later upload with the
    // same idempotency key is stored as a new file.
    IssueAttachment removed = attachments.takeAt(position);
    co_return removed;
}

QCoro::Task<UploadOutcome> DemoBackend::uploadAttachment(QString issueId, QByteArray data, QString fileName,
                                                         QUuid idempotencyKey, CancellationToken) {
    namesWrite(WriteKind::uploadAttachment);
    seedFiles();
    issueIndex(issueId);
    // A retried upload answers the first attachment, of whatever issue, and stores nothing.
    const QString marker = idempotencyMarker(idempotencyKey);
    // Only the key is compared, not the content: after “a.pdf” was stored under a key, sending
    // “b.pdf” under that key returns the attachment of “a.pdf” and drops the new bytes. The search
    // comes before the size check, so a retry is answered even if its data is too large.
    for (const IssueAttachment& earlier : attachments) {
        if (earlier.providerRevision == marker) {
            UploadOutcome outcome = UploadOutcome::attachment(earlier);
            co_return outcome;
        }
    }
    if (data.size() > uploadLimit)
        throw tooLarge();

    const QDateTime at = now();
    IssueAttachment attachment;
    // This id is the one that counts for lookups and for the stored bytes. The provider file id
    // below is a second, separate identifier that nothing here searches by.
    attachment.id = newIdentifier(QStringLiteral("file"));
    attachment.issueId = issueId;
    attachment.title = fileName;
    attachment.kind = AttachmentKind::file;
    attachment.provider = QStringLiteral("plyven");
    attachment.providerFileId = newIdentifier(QStringLiteral("plyven"));
    attachment.providerRevision = marker;
    attachment.filename = fileName;
    // Worked out from the file name alone; the bytes are not looked at.
    attachment.contentType = DemoData::contentType(fileName);
    attachment.byteSize = data.size();
    attachment.createdByUserId = DemoData::currentUserID;
    attachment.createdAt = at;
    attachment.updatedAt = at;
    attachments.append(attachment);
    // The key must be the attachment's id, since downloads and tickets look the body up by it.
    uploads.insert(attachment.id, data);
    appendActivity(ActivityEntityType::issue, issueId, QStringLiteral("attachment.added"),
                   QStringLiteral("attached ") + fileName);
    co_return UploadOutcome::attachment(attachment);
}

QCoro::Task<AttachmentContent> DemoBackend::downloadAttachment(QString issueId, QString attachmentId,
                                                               CancellationToken) {
    seedFiles();
    AttachmentContent content = issueFile(*this, issueId, attachmentId);
    co_return content;
}

QCoro::Task<DownloadTicket> DemoBackend::createDownloadTicket(QString issueId, QString attachmentId,
                                                              CancellationToken) {
    namesWrite(WriteKind::createDownloadTicket);
    seedFiles();
    DownloadTicket ticket = issueTicket(*this, issueId, attachmentId);
    co_return ticket;
}

QCoro::Task<QList<RecordAttachment>> DemoBackend::listRecordAttachments(AttachmentTarget target,
                                                                        CancellationToken) {
    // Runs before any copying, so an unknown initiative or an issue target throws without starting
    // a scan.
    checkTarget(*this, target);
    struct Held {
        QList<RecordAttachment> attachments;
        AttachmentTarget target;
    };
    // Captures nothing and reads only the copies handed to it, so the back end's own list can
    // change while the worker runs.
    const auto scan = [](const Held& held) {
        QList<RecordAttachment> list;
        for (const RecordAttachment& record : held.attachments) {
            if (belongsTo(record, held.target))
                list.append(record);
        }
        // Oldest first, with ties settled by id so that the order is the same on each call. Ids
        // compare as text: of two records made at the same instant, “a-10” comes before “a-9”.
        std::stable_sort(list.begin(), list.end(), [](const RecordAttachment& a, const RecordAttachment& b) {
            if (a.createdAt != b.createdAt)
                return a.createdAt < b.createdAt;
            return a.id < b.id;
        });
        return list;
    };
    // The target is moved away here, so it must not be read after this point.
    Held held{recordAttachments, std::move(target)};
    QList<RecordAttachment> list = co_await scanOnWorker(std::move(held), scan);
    co_return list;
}

QCoro::Task<RecordAttachment> DemoBackend::addRecordAttachmentLink(AttachmentTarget target,
                                                                   AddAttachmentLinkInput input,
                                                                   CancellationToken) {
    namesWrite(WriteKind::addRecordAttachmentLink);
    // A refused target throws here, before an identifier is taken or the list grows.
    const TargetLinks links = checkTarget(*this, target);
    const QDateTime at = now();
    RecordAttachment record;
    record.id = newIdentifier(QStringLiteral("attachment"));
    record.projectId = links.projectId;
    record.initiativeId = links.initiativeId;
    record.title = input.title;
    record.kind = AttachmentKind::link;
    record.url = input.url;
    record.createdByUserId = DemoData::currentUserID;
    record.createdAt = at;
    record.updatedAt = at;
    recordAttachments.append(record);
    co_return record;
}

QCoro::Task<RecordAttachment> DemoBackend::removeRecordAttachment(AttachmentTarget target,
                                                                  QString attachmentId, CancellationToken) {
    namesWrite(WriteKind::removeRecordAttachment);
    // Throws when nothing matches, so the position below is valid. The stored bytes of a removed
    // file stay in the map.
    const qsizetype position = recordIndex(*this, target, attachmentId);
    RecordAttachment removed = recordAttachments.takeAt(position);
    co_return removed;
}

// Like an issue upload, but the retry marker is sought among record attachments only and
// no activity is recorded.
QCoro::Task<RecordUploadOutcome> DemoBackend::uploadRecordAttachment(AttachmentTarget target, QByteArray data,
                                                                     QString fileName, QUuid idempotencyKey,
                                                                     CancellationToken) {
    namesWrite(WriteKind::uploadRecordAttachment);
    seedFiles();
    const TargetLinks links = checkTarget(*this, target);
    const QString marker = idempotencyMarker(idempotencyKey);
    // The target is not compared: a key first used on a project returns that project's record even
    // when the retry names an initiative.
    for (const RecordAttachment& earlier : recordAttachments) {
        if (earlier.providerRevision == marker) {
            RecordUploadOutcome outcome = RecordUploadOutcome::attachment(earlier);
            co_return outcome;
        }
    }
    if (data.size() > uploadLimit)
        throw tooLarge();

    const QDateTime at = now();
    RecordAttachment record;
    record.id = newIdentifier(QStringLiteral("file"));
    record.projectId = links.projectId;
    record.initiativeId = links.initiativeId;
    record.title = fileName;
    record.kind = AttachmentKind::file;
    record.provider = QStringLiteral("plyven");
    record.providerFileId = newIdentifier(QStringLiteral("plyven"));
    record.providerRevision = marker;
    record.filename = fileName;
    record.contentType = DemoData::contentType(fileName);
    record.byteSize = data.size();
    record.createdByUserId = DemoData::currentUserID;
    record.createdAt = at;
    record.updatedAt = at;
    recordAttachments.append(record);
    // Record files share this map with issue files, so an id must be unique across both lists or
    // one body would replace the other.
    uploads.insert(record.id, data);
    co_return RecordUploadOutcome::attachment(record);
}

QCoro::Task<AttachmentContent>
DemoBackend::downloadRecordAttachment(AttachmentTarget target, QString attachmentId, CancellationToken) {
    seedFiles();
    // Issue targets must branch off before the record lookup, whose target check refuses them.
    if (target.kind == AttachmentTarget::Kind::issue) {
        AttachmentContent content = issueFile(*this, target.id, attachmentId);
        co_return content;
    }
    const RecordAttachment record = recordAttachments.at(recordIndex(*this, target, attachmentId));
    // The kind is tested before the body. A link has no stored bytes, so in the other order it
    // would be reported as a deleted file and the caller would not learn that it has a URL to
    // open.
    if (record.kind.kind() != AttachmentKind::file)
        throw failure(409,
                      QStringLiteral("This attachment is a link, not a stored file. Open its URL instead."),
                      APIErrorCode(APIErrorCode::attachmentIsLink));
    const auto body = uploads.constFind(record.id);
    if (body == uploads.cend())
        throw bodyMissing();
    AttachmentContent content{*body, record.filename, record.contentType};
    co_return content;
}

QCoro::Task<DownloadTicket> DemoBackend::createRecordDownloadTicket(AttachmentTarget target,
                                                                    QString attachmentId, CancellationToken) {
    namesWrite(WriteKind::createRecordDownloadTicket);
    seedFiles();
    if (target.kind == AttachmentTarget::Kind::issue) {
        DownloadTicket ticket = issueTicket(*this, target.id, attachmentId);
        co_return ticket;
    }
    const RecordAttachment record = recordAttachments.at(recordIndex(*this, target, attachmentId));
    // A link and a file without its bytes get the same not-found answer here, while the download
    // tells the two apart.
    if (record.kind.kind() != AttachmentKind::file || !uploads.contains(record.id))
        throw notFound(QStringLiteral("Attachment"));
    DownloadTicket ticket = ticketFor(attachmentId, now());
    co_return ticket;
}

} // namespace orvane
