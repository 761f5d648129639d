/*
 * Reads and writes the open resume entity, and reads the strict text list that resume contexts
 * share. Decoding sorts members into known fields and an extra map, and encoding merges them back
 * into one object. Only the id is required; the other known fields may be missing or of the wrong
 * kind.
 */
#include "api/issues/ResumeContext.h"

#include "api/core/OrvaneCoding.h"

namespace orvane {

namespace coding {

QList<QString> decodeRequiredTextList(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    // A missing key fails in requireMember before any element is read; the extended path lets an
    // error point at the list.
    return decodeWholeList<QString>(requireMember(object, key, path, "Array"), path.key(key));
}

} // namespace coding

ResumeEntity JsonCodec<ResumeEntity>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    ResumeEntity entity;
    // Kept apart from the id itself, so that an empty text still counts as present.
    bool hasId = false;
    object.forEachMember([&](const JsonMember& member) {
        const QString key = member.key.toString();
        const JsonRef v = member.value;
        // Known keys are taken out whatever they hold; a value of the wrong kind is dropped.
        if (key == QLatin1StringView("id")) {
            if (v.isString()) {
                entity.id = v.toString();
                hasId = true;
            }
        } else if (key == QLatin1StringView("name")) {
            entity.name = v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
        } else if (key == QLatin1StringView("status")) {
            entity.status = v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
        } else if (key == QLatin1StringView("updatedAt")) {
            entity.updatedAt = v.isString() ? OrvaneCoding::parseISO8601(v.toString()) : std::nullopt;
        } else {
            // Only unknown keys get here. {"id":"c1","name":5,"goal":"x"} leaves name empty and
            // puts just goal in extra, so the 5 is not written back later.
            entity.extra.insert(key, JSONValue::fromQJsonValue(v.toQJsonValue()));
        }
    });
    if (!hasId)
        throw DecodingError::keyNotFound(path, QStringLiteral("id"),
                                         QStringLiteral("Resume entity has no id"));
    return entity;
}

QJsonValue JsonCodec<ResumeEntity>::encode(const ResumeEntity& entity) {
    // The extra members go in first, because insert replaces an existing key and the known fields
    // must win.
    QJsonObject object = encodeValue(entity.extra).toObject();
    object.insert(QLatin1StringView("id"), entity.id);
    // An empty optional is left out instead of being written as null.
    if (entity.name)
        object.insert(QLatin1StringView("name"), *entity.name);
    if (entity.status)
        object.insert(QLatin1StringView("status"), *entity.status);
    if (entity.updatedAt)
        object.insert(QLatin1StringView("updatedAt"), encodeValue(*entity.updatedAt));
    return object;
}

} // namespace orvane
