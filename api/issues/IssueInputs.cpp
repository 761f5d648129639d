/*
 * Writes the body of a comment edit by hand, because the held alternative decides which single key
 * is sent.
 */
#include "api/issues/IssueInputs.h"

namespace orvane {

QJsonValue JsonCodec<EditCommentInput>::encode(const EditCommentInput& input) {
    QJsonObject object;
    if (const auto* body = std::get_if<EditCommentInput::Body>(&input.change))
        object.insert(QLatin1StringView("bodyMd"), body->bodyMd);
    else
        object.insert(QLatin1StringView("archived"),
                      std::get<EditCommentInput::Archived>(input.change).archived);
    return object;
}

QList<FieldDescription> JsonCodec<EditCommentInput>::describedFields() {
    // Lists both possible keys, though one encoded object holds just one of them.
    return {fieldOfType<QString>(QLatin1StringView("bodyMd")),
            fieldOfType<bool>(QLatin1StringView("archived"))};
}

} // namespace orvane
