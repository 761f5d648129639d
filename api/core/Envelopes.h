#pragma once

// Response envelopes: most answers wrap their record or list in one named member. A
// payload's module declares its envelope next to the record, with the field rules that
// give each shape its behaviour:
//
//     struct IssueEnvelope { Issue issue; };                      // required member
//     ORVANE_CODING(IssueEnvelope, field("issue", &IssueEnvelope::issue))
//
//     struct IssuesEnvelope { QList<IssueListItem> issues; };     // lossy list
//     ORVANE_CODING(IssuesEnvelope, field("issues", &IssuesEnvelope::issues))
//
//     struct UploadResponse {                                     // two optional members
//         std::optional<IssueAttachment> attachment;
//         std::optional<IssueAttachmentUpload> upload;
//     };

#include "api/core/Coding.h"

namespace orvane {

// The number of records a bulk operation changed.
struct ChangedCount {
    qint64 changedCount = 0;
};
ORVANE_CODING(ChangedCount, field("changedCount", &ChangedCount::changedCount))

// The status update of a project or an initiative, under "update".
template <class Payload>
struct UpdateEnvelope {
    Payload update;
};

template <class Payload>
struct JsonCodec<UpdateEnvelope<Payload>> {
    static UpdateEnvelope<Payload> decode(JsonRef value, const CodingPath& path) {
        const JsonRef object = requireObject(value, path);
        const auto update = object.member(QLatin1StringView("update"));
        if (!update)
            throw DecodingError::keyNotFound(path, QStringLiteral("update"));
        if (update->isNull())
            throw DecodingError::valueNotFound(path.key(QLatin1StringView("update")),
                                               QString::fromLatin1(coding::typeName<Payload>()));
        return UpdateEnvelope<Payload>{decodeValue<Payload>(*update, path.key(QLatin1StringView("update")))};
    }
};

} // namespace orvane
