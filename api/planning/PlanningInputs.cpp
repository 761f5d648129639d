/*
 * Encodes an edit of a status update by hand, because its keys depend on which alternative the
 * variant holds.
 */
#include "api/planning/PlanningInputs.h"

namespace orvane {

QJsonValue JsonCodec<EditStatusUpdateInput>::encode(const EditStatusUpdateInput& input) {
    QJsonObject object;
    if (const auto* content = std::get_if<EditStatusUpdateInput::Content>(&input.change)) {
        object.insert(QLatin1StringView("health"), encodeValue(content->health));
        object.insert(QLatin1StringView("bodyMd"), content->bodyMd);
    } else {
        // The variant has just two alternatives, so failing the first test leaves Archived for
        // std::get.
        object.insert(QLatin1StringView("archived"),
                      std::get<EditStatusUpdateInput::Archived>(input.change).archived);
    }
    return object;
}

// Names the keys of both alternatives, though one encoded object never has all three.
QList<FieldDescription> JsonCodec<EditStatusUpdateInput>::describedFields() {
    return {fieldOfType<Health>(QLatin1StringView("health")),
            fieldOfType<QString>(QLatin1StringView("bodyMd")),
            fieldOfType<bool>(QLatin1StringView("archived"))};
}

} // namespace orvane
