/*
 * Turns the service's attachment records into the rows a list shows. Each attachmentItem()
 * overload copies the plain fields and asks the matching attachmentFile() for the downloadable
 * part, which stays empty unless the kind is a file and, for a record attachment,
 * attachmentOwner() finds an owner. Nothing here keeps state or talks to the service.
 */
#include "kit/stores/AttachmentItem.h"

#include <QHashFunctions>

namespace orvane {

size_t qHash(const AttachmentFile& file, size_t seed) {
    // An absent file name and an empty one both hash as an empty string, so has_value() goes in
    // too, to tell them apart as the defaulted equality does.
    return qHashMulti(seed, file.id, file.record, file.title, file.filename.value_or(QString()),
                      file.filename.has_value(), file.byteSize.value_or(-1), file.byteSize.has_value());
}

size_t qHash(const AttachmentItem& item, size_t seed) {
    return qHashMulti(seed, item.id, item.title, item.kind, item.url.value_or(QString()),
                      item.url.has_value(), item.byteSize.value_or(-1), item.file ? qHash(*item.file) : 0);
}

AttachmentItem attachmentItem(const IssueAttachment& attachment) {
    return AttachmentItem{attachment.id,  attachment.title,    attachment.kind,
                          attachment.url, attachment.byteSize, attachmentFile(attachment)};
}

std::optional<AttachmentFile> attachmentFile(const IssueAttachment& attachment) {
    if (attachment.kind.kind() != AttachmentKind::file)
        return std::nullopt;
    return AttachmentFile{attachment.id, AttachmentTarget::issue(attachment.issueId), attachment.title,
                          attachment.filename, attachment.byteSize};
}

std::optional<AttachmentTarget> attachmentOwner(const RecordAttachment& attachment) {
    // A record that carries both identifiers counts as the project's, because the initiative is
    // read second.
    if (attachment.projectId)
        return AttachmentTarget::project(*attachment.projectId);
    if (attachment.initiativeId)
        return AttachmentTarget::initiative(*attachment.initiativeId);
    return std::nullopt;
}

AttachmentItem attachmentItem(const RecordAttachment& attachment) {
    return AttachmentItem{attachment.id,  attachment.title,    attachment.kind,
                          attachment.url, attachment.byteSize, attachmentFile(attachment)};
}

std::optional<AttachmentFile> attachmentFile(const RecordAttachment& attachment) {
    if (attachment.kind.kind() != AttachmentKind::file)
        return std::nullopt;
    const auto owner = attachmentOwner(attachment);
    if (!owner)
        return std::nullopt;
    return AttachmentFile{attachment.id, *owner, attachment.title, attachment.filename, attachment.byteSize};
}

} // namespace orvane
