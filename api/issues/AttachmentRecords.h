/*
 * Maps JSON answers to plain value types, each with its list of keys beside it. An upload answer
 * takes the longest way: JsonCodec reads it into a response with two optional members, and
 * chooseUploadOutcome weighs these against the HTTP status to give exactly one alternative or
 * throw. The templates let other attachment and upload types go through the same decision.
 * Activity entries are read leniently, and their changes stay raw JSON in metadata until change()
 * is asked for one field.
 */
#pragma once

// An issue's attachments, pending uploads and their outcome, activity entries and pages,
// and download tickets.

#include "api/core/Coding.h"
#include "api/core/ServerEnvironment.h"
#include "api/core/ServiceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <variant>

namespace orvane {

// The address of a link attachment: only a link with a parsable `url` has one.
std::optional<QUrl> attachmentLinkURL(const AttachmentKind& kind, const std::optional<QString>& url);

// One attachment of any kind. The kind decides whether url counts: linkURL() gives none for other
// kinds even when url is set. The optional members separate an absent value from an empty or zero
// one.
struct IssueAttachment {
    QString id;
    std::optional<QString> workspaceId;
    QString issueId;
    QString title;
    AttachmentKind kind;
    std::optional<QString> url;
    std::optional<QMap<QString, JSONValue>> metadata;
    std::optional<QString> provider;
    std::optional<QString> providerFileId;
    std::optional<QString> providerLocation;
    std::optional<QString> providerRevision;
    std::optional<QString> filename;
    std::optional<QString> contentType;
    std::optional<qint64> byteSize;
    std::optional<QString> sha256;
    std::optional<QString> createdByUserId;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Parsed anew on each call and not stored, so it follows later changes to kind and url.
    std::optional<QUrl> linkURL() const { return attachmentLinkURL(kind, url); }
    friend bool operator==(const IssueAttachment&, const IssueAttachment&) = default;
};
// Pairs each JSON key with its member. A member added to the struct needs an entry here as well to
// be coded, while the defaulted comparison picks it up by itself.
ORVANE_CODING(IssueAttachment, field("id", &IssueAttachment::id),
              field("workspaceId", &IssueAttachment::workspaceId),
              field("issueId", &IssueAttachment::issueId), field("title", &IssueAttachment::title),
              field("kind", &IssueAttachment::kind), field("url", &IssueAttachment::url),
              field("metadata", &IssueAttachment::metadata), field("provider", &IssueAttachment::provider),
              field("providerFileId", &IssueAttachment::providerFileId),
              field("providerLocation", &IssueAttachment::providerLocation),
              field("providerRevision", &IssueAttachment::providerRevision),
              field("filename", &IssueAttachment::filename),
              field("contentType", &IssueAttachment::contentType),
              field("byteSize", &IssueAttachment::byteSize), field("sha256", &IssueAttachment::sha256),
              field("createdByUserId", &IssueAttachment::createdByUserId),
              field("createdAt", &IssueAttachment::createdAt),
              field("updatedAt", &IssueAttachment::updatedAt))

struct IssueAttachmentUpload {
    QString id;
    QString issueId;
    QString filename;
    std::optional<QString> contentType;
    std::optional<qint64> byteSize;
    UploadState state;
    std::optional<QString> failure;
    QDateTime createdAt;

    friend bool operator==(const IssueAttachmentUpload&, const IssueAttachmentUpload&) = default;
};
ORVANE_CODING(IssueAttachmentUpload, field("id", &IssueAttachmentUpload::id),
              field("issueId", &IssueAttachmentUpload::issueId),
              field("filename", &IssueAttachmentUpload::filename),
              field("contentType", &IssueAttachmentUpload::contentType),
              field("byteSize", &IssueAttachmentUpload::byteSize),
              field("state", &IssueAttachmentUpload::state),
              field("failure", &IssueAttachmentUpload::failure),
              field("createdAt", &IssueAttachmentUpload::createdAt))

// The finished attachment, or the upload the file store is still working on.
template <class Attachment, class Upload>
struct BasicUploadOutcome {
    // The order of the alternatives is part of the contract: isAttachment() and isProcessing()
    // test index 0 and 1. The two types must also differ, because std::get_if by type does not
    // compile when a type occurs twice.
    std::variant<Attachment, Upload> value;

    // The variant picks its alternative from the argument's type. These named makers keep that
    // choice readable where they are called.
    static BasicUploadOutcome attachment(Attachment a) { return BasicUploadOutcome{std::move(a)}; }
    static BasicUploadOutcome processing(Upload u) { return BasicUploadOutcome{std::move(u)}; }
    bool isAttachment() const { return value.index() == 0; }
    bool isProcessing() const { return value.index() == 1; }
    // Points into this outcome, or is null when the other alternative is held. The pointer must
    // not outlive the outcome or an assignment to it.
    const Attachment* attachmentValue() const { return std::get_if<Attachment>(&value); }
    const Upload* processingValue() const { return std::get_if<Upload>(&value); }
    friend bool operator==(const BasicUploadOutcome&, const BasicUploadOutcome&) = default;
};
using UploadOutcome = BasicUploadOutcome<IssueAttachment, IssueAttachmentUpload>;

// The answer of an upload: either member may be missing.
template <class Attachment, class Upload>
struct BasicUploadResponse {
    // Both, one or neither may be set after decoding. chooseUploadOutcome settles which one
    // counts.
    std::optional<Attachment> attachment;
    std::optional<Upload> upload;
};
using UploadResponse = BasicUploadResponse<IssueAttachment, IssueAttachmentUpload>;

// Written by hand as a partial specialization, so one codec serves every pair of types. It decodes
// only, and name labels each instantiation alike in errors.
template <class Attachment, class Upload>
struct JsonCodec<BasicUploadResponse<Attachment, Upload>> {
    static constexpr const char* name = "UploadResponse";
    static BasicUploadResponse<Attachment, Upload> decode(JsonRef value, const CodingPath& path) {
        const JsonRef object = requireObject(value, path, name);
        BasicUploadResponse<Attachment, Upload> response;
        // A JSON null is treated like a missing key. A member that is present but unreadable is
        // not caught here, so its failure is not mistaken for an absent result. The extended path
        // tells which member was being read.
        if (const auto a = object.member(QLatin1StringView("attachment")); a && !a->isNull())
            response.attachment = decodeValue<Attachment>(*a, path.key(QLatin1StringView("attachment")));
        if (const auto u = object.member(QLatin1StringView("upload")); u && !u->isNull())
            response.upload = decodeValue<Upload>(*u, path.key(QLatin1StringView("upload")));
        return response;
    }
};

// A 202 with an upload means the file is still being processed even when an attachment
// came along; otherwise a finished attachment wins. Throws APIError (decoding) when the
// answer holds neither.
[[noreturn]] void throwUploadWithoutResult(int status);

// Takes the response by value so that the chosen member can be moved out. With both members, 202
// gives the upload and 200 the attachment. With the attachment alone, even 202 gives the
// attachment.
template <class Attachment, class Upload>
BasicUploadOutcome<Attachment, Upload> chooseUploadOutcome(int status,
                                                           BasicUploadResponse<Attachment, Upload> response) {
    using Outcome = BasicUploadOutcome<Attachment, Upload>;
    // Must come before the attachment test, or a 202 that carries both would be reported as
    // finished.
    if (status == 202 && response.upload)
        return Outcome::processing(std::move(*response.upload));
    if (response.attachment)
        return Outcome::attachment(std::move(*response.attachment));
    // Reached for an upload without an attachment under a status other than 202: it still counts
    // as processing.
    if (response.upload)
        return Outcome::processing(std::move(*response.upload));
    throwUploadWithoutResult(status);
}

// Unwraps an answer whose attachment sits under an "attachment" key.
struct AttachmentEnvelope {
    IssueAttachment attachment;
};
ORVANE_CODING(AttachmentEnvelope, field("attachment", &AttachmentEnvelope::attachment))

// The old and new value of one field in an update entry; either may be missing.
struct ActivityChange {
    // Unset means that the key was missing from the entry, or that the entry was not an object. A
    // key that is present is taken over whatever its value.
    std::optional<JSONValue> oldValue;
    std::optional<JSONValue> newValue;
    friend bool operator==(const ActivityChange&, const ActivityChange&) = default;
};

// Fails only without "id" or "createdAt"; every other unreadable key takes its default.
struct ActivityEvent {
    QString id;
    std::optional<QString> workspaceId;
    std::optional<QString> actorId;
    // The same fallback stands in the coding list below. Keep the two equal, so that an event
    // built in code and one decoded without the key agree.
    ActivityEntityType entityType = ActivityEntityType::withUnknown(QString());
    QString entityId;
    QString eventType;
    QString summary;
    // Kept as raw JSON because its shape is not fixed here. If it cannot be read it becomes an
    // empty map, and change() then finds nothing.
    QMap<QString, JSONValue> metadata;
    QDateTime createdAt;

    // From metadata's "changes" object: none when the field is not listed there.
    std::optional<ActivityChange> change(const QString& fieldName) const;
    friend bool operator==(const ActivityEvent&, const ActivityEvent&) = default;
};
ORVANE_CODING(ActivityEvent, field("id", &ActivityEvent::id),
              tolerant("workspaceId", &ActivityEvent::workspaceId),
              tolerant("actorId", &ActivityEvent::actorId),
              tolerant("entityType", &ActivityEvent::entityType, ActivityEntityType::withUnknown(QString())),
              tolerant("entityId", &ActivityEvent::entityId, QString()),
              tolerant("eventType", &ActivityEvent::eventType, QString()),
              tolerant("summary", &ActivityEvent::summary, QString()),
              tolerant("metadata", &ActivityEvent::metadata, QMap<QString, JSONValue>()),
              field("createdAt", &ActivityEvent::createdAt))

struct ActivityPage {
    QList<ActivityEvent> activity;
    // Bound with field and not tolerant below, so this default serves pages built in code and is
    // no fallback for an unreadable key.
    bool hasMore = false;

    friend bool operator==(const ActivityPage&, const ActivityPage&) = default;
};
ORVANE_CODING(ActivityPage, field("activity", &ActivityPage::activity),
              field("hasMore", &ActivityPage::hasMore))

// Lets the system browser fetch one attachment without the account's bearer token.
struct DownloadTicket {
    QString token;
    // Nothing here compares this with the clock: url() builds an address for an expired ticket
    // too.
    QDateTime expiresAt;

    // baseURL/api/attachment-downloads/<token>
    QUrl url(const ServerEnvironment& environment) const;
    friend bool operator==(const DownloadTicket&, const DownloadTicket&) = default;
};
ORVANE_CODING(DownloadTicket, field("token", &DownloadTicket::token),
              field("expiresAt", &DownloadTicket::expiresAt))

} // namespace orvane
