/*
 * Defines the values that attachment calls exchange: a target naming a record by kind and id, the
 * attachment or upload that comes back, and the envelopes around the answers. The ORVANE_CODING
 * lists tie members to JSON keys, so a struct and its list have to change together. The upload
 * outcome and response are shared templates filled with the two record types defined here.
 */
#pragma once

// Attachments of issues, projects and initiatives, named by the record that carries them.

#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"
#include "api/issues/AttachmentRecords.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

namespace orvane {

// Keeps the kind beside the id because the id alone cannot choose a path. A default target is an
// issue with an empty id, which path() refuses, so build one through the functions below.
struct AttachmentTarget {
    enum class Kind { issue, project, initiative };
    Kind kind = Kind::issue;
    QString id;

    // Kind is a scoped enum, which is why these functions can bear the same names as its
    // enumerators. Each moves the id into the target.
    static AttachmentTarget issue(QString id) { return {Kind::issue, std::move(id)}; }
    static AttachmentTarget project(QString id) { return {Kind::project, std::move(id)}; }
    static AttachmentTarget initiative(QString id) { return {Kind::initiative, std::move(id)}; }

    // "/issues/<id>", "/projects/<id>" or "/initiatives/<id>", the id as one path segment.
    // Refuses an empty id before anything is sent, like every identifier in a path.
    QString path() const;
    // "issue:<id>", "project:<id>", "initiative:<id>".
    QString storeKey() const;
    // Compares kind and id, so an issue and a project with the same id are different targets. A
    // field added to the struct joins this comparison by itself, but not qHash.
    friend bool operator==(const AttachmentTarget&, const AttachmentTarget&) = default;
};

// Qt's hash containers find this by argument-dependent lookup, so it must stay in the namespace of
// AttachmentTarget.
size_t qHash(const AttachmentTarget& target, size_t seed = 0);

struct RecordAttachment {
    QString id;
    // No issue id is among the owner ids, so for an attachment of an issue the caller has to
    // remember the target it asked with.
    std::optional<QString> workspaceId;
    std::optional<QString> projectId;
    std::optional<QString> initiativeId;
    QString title;
    AttachmentKind kind;
    // Kept as the text received; linkURL() turns it into a URL when one is wanted.
    std::optional<QString> url;
    std::optional<QMap<QString, JSONValue>> metadata;
    std::optional<QString> provider;
    std::optional<QString> providerFileId;
    std::optional<QString> providerLocation;
    std::optional<QString> providerRevision;
    std::optional<QString> filename;
    std::optional<QString> contentType;
    // 64 bits wide, so sizes of 2 GiB and more fit.
    std::optional<qint64> byteSize;
    std::optional<QString> sha256;
    std::optional<QString> createdByUserId;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Worked out from kind and url on each call, so it follows any change to them. The result may
    // be empty and must be checked before use.
    std::optional<QUrl> linkURL() const { return attachmentLinkURL(kind, url); }
    friend bool operator==(const RecordAttachment&, const RecordAttachment&) = default;
};
// A member missing from this list would still compile, but would be neither read from JSON nor
// written to it.
ORVANE_CODING(
    RecordAttachment, field("id", &RecordAttachment::id),
    field("workspaceId", &RecordAttachment::workspaceId), field("projectId", &RecordAttachment::projectId),
    field("initiativeId", &RecordAttachment::initiativeId), field("title", &RecordAttachment::title),
    field("kind", &RecordAttachment::kind), field("url", &RecordAttachment::url),
    field("metadata", &RecordAttachment::metadata), field("provider", &RecordAttachment::provider),
    field("providerFileId", &RecordAttachment::providerFileId),
    field("providerLocation", &RecordAttachment::providerLocation),
    field("providerRevision", &RecordAttachment::providerRevision),
    field("filename", &RecordAttachment::filename), field("contentType", &RecordAttachment::contentType),
    field("byteSize", &RecordAttachment::byteSize), field("sha256", &RecordAttachment::sha256),
    field("createdByUserId", &RecordAttachment::createdByUserId),
    field("createdAt", &RecordAttachment::createdAt), field("updatedAt", &RecordAttachment::updatedAt))

struct RecordAttachmentUpload {
    QString id;
    std::optional<QString> projectId;
    std::optional<QString> initiativeId;
    QString filename;
    std::optional<QString> contentType;
    std::optional<qint64> byteSize;
    UploadState state;
    // Optional, so an upload without a failure text differs from one whose text is empty.
    std::optional<QString> failure;
    QDateTime createdAt;

    friend bool operator==(const RecordAttachmentUpload&, const RecordAttachmentUpload&) = default;
};
ORVANE_CODING(RecordAttachmentUpload, field("id", &RecordAttachmentUpload::id),
              field("projectId", &RecordAttachmentUpload::projectId),
              field("initiativeId", &RecordAttachmentUpload::initiativeId),
              field("filename", &RecordAttachmentUpload::filename),
              field("contentType", &RecordAttachmentUpload::contentType),
              field("byteSize", &RecordAttachmentUpload::byteSize),
              field("state", &RecordAttachmentUpload::state),
              field("failure", &RecordAttachmentUpload::failure),
              field("createdAt", &RecordAttachmentUpload::createdAt))

using RecordUploadOutcome = BasicUploadOutcome<RecordAttachment, RecordAttachmentUpload>;
using RecordUploadResponse = BasicUploadResponse<RecordAttachment, RecordAttachmentUpload>;

// The list answer uses the key "attachments" and the single answer below uses "attachment", so the
// two envelopes cannot stand in for each other.
struct RecordAttachmentsEnvelope {
    QList<RecordAttachment> attachments;
};
ORVANE_CODING(RecordAttachmentsEnvelope, field("attachments", &RecordAttachmentsEnvelope::attachments))

struct RecordAttachmentEnvelope {
    RecordAttachment attachment;
};
ORVANE_CODING(RecordAttachmentEnvelope, field("attachment", &RecordAttachmentEnvelope::attachment))

} // namespace orvane
