/*
 * Makes an empty composer draft, judges whether one is blank, hashes it and turns it to and from
 * JSON. The hash has to agree with the struct's field-by-field equality, which is why unset fields
 * and a zero estimate get special care. The codec leans on the shared field list, and decode then
 * reads the label names once more by itself.
 */
#include "kit/app/ComposerDraft.h"

#include <array>

namespace orvane {

ComposerDraft ComposerDraft::empty(QDateTime updatedAt) {
    ComposerDraft draft;
    draft.updatedAt = std::move(updatedAt);
    return draft;
}

// White space counts as nothing, so a title of two spaces is still blank, while a single label is
// enough to make the draft count.
bool ComposerDraft::isBlank() const {
    return title.trimmed().isEmpty() && descriptionMd.trimmed().isEmpty() && labelNames.isEmpty();
}

size_t qHash(const ComposerDraft& draft, size_t seed) {
    // Which optional fields are set, so that an absent field and an empty one hash apart.
    const std::array<bool, 10> present{draft.teamId.has_value(),       draft.statusId.has_value(),
                                       draft.priority.has_value(),     draft.assigneeId.has_value(),
                                       draft.projectId.has_value(),    draft.cycleId.has_value(),
                                       draft.initiativeId.has_value(), draft.projectMilestoneId.has_value(),
                                       draft.dueDate.has_value(),      draft.estimate.has_value()};
    // One bit per optional field, the first listed ending up highest: only teamId set gives 512,
    // only estimate set gives 1.
    uint mask = 0;
    for (bool set : present)
        mask = (mask << 1) | (set ? 1u : 0u);
    // 0.0 and -0.0 are equal drafts, so they must hash alike.
    const double estimate = draft.estimate.value_or(0.0) == 0.0 ? 0.0 : *draft.estimate;
    return qHashMulti(seed, draft.title, draft.descriptionMd, draft.teamId.value_or(QString()),
                      draft.statusId.value_or(QString()), draft.priority.value_or(IssuePriority()),
                      draft.assigneeId.value_or(QString()), draft.projectId.value_or(QString()),
                      draft.cycleId.value_or(QString()), draft.initiativeId.value_or(QString()),
                      draft.projectMilestoneId.value_or(QString()), draft.labelNames,
                      draft.dueDate.value_or(CalendarDay()), estimate, draft.updatedAt, mask);
}

ComposerDraft JsonCodec<ComposerDraft>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    ComposerDraft draft;
    decodeFields(draft, object, path);
    // This pass runs after decodeFields because it overwrites labelNames; its errors tell a
    // missing list from a null one.
    const QLatin1StringView key("labelNames");
    const std::optional<JsonRef> labels = object.member(key);
    if (!labels)
        throw DecodingError::keyNotFound(path, QString(key));
    if (labels->isNull())
        throw DecodingError::valueNotFound(path.key(key), QStringLiteral("Array"));
    draft.labelNames = coding::decodeWholeList<QString>(*labels, path.key(key));
    return draft;
}

QJsonValue JsonCodec<ComposerDraft>::encode(const ComposerDraft& draft) {
    QJsonObject object;
    encodeFields(draft, object);
    return object;
}

} // namespace orvane
