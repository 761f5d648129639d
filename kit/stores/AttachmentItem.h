#pragma once

#include "api/issues/AttachmentRecords.h"
#include "api/issues/RecordAttachmentRecords.h"

#include <optional>
#include <QString>
#include <QUrl>

namespace orvane {

// An attachment whose stored content can be downloaded and previewed, with the record that
// owns it (a download needs both).
struct AttachmentFile {
    QString id;
    AttachmentTarget record;
    QString title;
    std::optional<QString> filename;
    std::optional<qint64> byteSize;

    // The stored file's name, else the title (an empty but present file name stays empty).
    QString name() const { return filename.value_or(title); }
    friend bool operator==(const AttachmentFile&, const AttachmentFile&) = default;
};

size_t qHash(const AttachmentFile& file, size_t seed = 0);

// One row of an attachments list, whatever record it came from.
struct AttachmentItem {
    QString id;
    QString title;
    AttachmentKind kind;
    std::optional<QString> url;
    std::optional<qint64> byteSize;
    // Only for a file whose owning record is known.
    std::optional<AttachmentFile> file;

    // Only a link with an address that parses has one; files never do, whatever `url` holds.
    std::optional<QUrl> linkURL() const { return attachmentLinkURL(kind, url); }
    friend bool operator==(const AttachmentItem&, const AttachmentItem&) = default;
};

size_t qHash(const AttachmentItem& item, size_t seed = 0);

// What became of a stored file.
enum class AttachmentUploadResult {
    stored,     // it is now an attachment of the record
    processing, // accepted, still being processed; no attachment yet
};

// The row and the previewable file of the service's attachment records.
AttachmentItem attachmentItem(const IssueAttachment& attachment);
std::optional<AttachmentFile> attachmentFile(const IssueAttachment& attachment);
// The owner of a record attachment: its project, else its initiative, else none.
std::optional<AttachmentTarget> attachmentOwner(const RecordAttachment& attachment);
AttachmentItem attachmentItem(const RecordAttachment& attachment);
std::optional<AttachmentFile> attachmentFile(const RecordAttachment& attachment);

} // namespace orvane
