/*
 * Turns pending issue drafts and their due dates into JSON and back, and hashes them field by
 * field. Decoding a draft first runs the shared field decoder, then reads the two label lists
 * again through a stricter path that throws on a missing or null list. A due date travels as an
 * object whose single case key says whether a day or only a spoken phrase follows.
 */
#include "kit/stores/PendingIssueDraft.h"

#include <QHashFunctions>

namespace orvane {

namespace {

// A missing key is reported at the object's own path, since there is no member to point at; a null
// is reported at the key's path. An empty array passes, so "no labels" has to be written out as
// [].
QList<QString> requiredTextList(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found)
        throw DecodingError::keyNotFound(path, QString(key));
    if (found->isNull())
        throw DecodingError::valueNotFound(path.key(key), QStringLiteral("Array"));
    return coding::decodeWholeList<QString>(*found, path.key(key));
}

template <class T>
T requiredMember(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found)
        throw DecodingError::keyNotFound(path, QString(key));
    if (found->isNull())
        throw DecodingError::valueNotFound(path.key(key), QString::fromLatin1(coding::typeName<T>()));
    return decodeValue<T>(*found, path.key(key));
}

} // namespace

// get_if gives a null pointer for the other alternative, so asking an unresolved date for its day
// yields none instead of throwing. spoken() mirrors this, and exactly one of the two has a value.
std::optional<CalendarDay> DraftDueDate::day() const {
    if (const auto* value = std::get_if<CalendarDay>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<QString> DraftDueDate::spoken() const {
    if (const auto* value = std::get_if<Unresolved>(&m_value))
        return value->spoken;
    return std::nullopt;
}

DraftDueDate JsonCodec<DraftDueDate>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    const QLatin1StringView resolvedKey("resolved");
    const QLatin1StringView unresolvedKey("unresolved");
    const std::optional<JsonRef> resolved = object.member(resolvedKey);
    const std::optional<JsonRef> unresolved = object.member(unresolvedKey);
    // Any other key is ignored; exactly one of the two cases must be there.
    if (resolved.has_value() == unresolved.has_value())
        throw DecodingError::dataCorrupted(path,
                                           QStringLiteral("Invalid number of keys found, expected one."));
    if (resolved) {
        // The case key joins the path before the body is read, so an error inside names the case
        // as well as the member, as in resolved, then _0.
        const CodingPath casePath = path.key(resolvedKey);
        const JsonRef body = requireObject(*resolved, casePath);
        return DraftDueDate::resolved(requiredMember<CalendarDay>(body, QLatin1StringView("_0"), casePath));
    }
    const CodingPath casePath = path.key(unresolvedKey);
    const JsonRef body = requireObject(*unresolved, casePath);
    return DraftDueDate::unresolved(requiredMember<QString>(body, QLatin1StringView("spoken"), casePath));
}

// The body is filled before it is inserted, because QJsonObject stores a copy: a member added to
// the body afterwards would not reach the result.
QJsonValue JsonCodec<DraftDueDate>::encode(const DraftDueDate& date) {
    QJsonObject body;
    QJsonObject object;
    if (const auto day = date.day()) {
        body.insert(QLatin1StringView("_0"), encodeValue(*day));
        object.insert(QLatin1StringView("resolved"), body);
    } else {
        body.insert(QLatin1StringView("spoken"), date.spoken().value_or(QString()));
        object.insert(QLatin1StringView("unresolved"), body);
    }
    return object;
}

PendingIssueDraft JsonCodec<PendingIssueDraft>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    PendingIssueDraft draft;
    decodeFields(draft, object, path);
    // Must follow decodeFields, so that these strict readings are the ones that stay in the draft.
    draft.labelNames = requiredTextList(object, QLatin1StringView("labelNames"), path);
    draft.unmatchedLabels = requiredTextList(object, QLatin1StringView("unmatchedLabels"), path);
    return draft;
}

size_t qHash(const ResolvedField& field, size_t seed) {
    return qHashMulti(seed, field.id, field.label);
}

size_t qHash(const DraftDueDate& date, size_t seed) {
    // The leading 0 or 1 marks which case is hashed, matching equality, where a day never equals a
    // phrase.
    if (const auto day = date.day())
        return qHashMulti(seed, 0, *day);
    return qHashMulti(seed, 1, date.spoken().value_or(QString()));
}

namespace {
// The flag goes in ahead of the value so that an absent text and a present but empty one, which
// compare unequal, feed different input to the hash.
template <class T>
size_t hashOptional(const std::optional<T>& value, size_t seed) {
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}
} // namespace

// Each result seeds the next step, so the order of fields matters: the same text as teamId or as
// comment leads to different input. Hash only what equality compares, or equal drafts could get
// different hashes.
size_t qHash(const PendingIssueDraft& draft, size_t seed) {
    seed = qHashMulti(seed, draft.transcript);
    seed = hashOptional(draft.teamId, seed);
    seed = qHashMulti(seed, draft.title);
    seed = hashOptional(draft.descriptionMd, seed);
    seed = hashOptional(draft.priority, seed);
    seed = hashOptional(draft.assignee, seed);
    seed = hashOptional(draft.project, seed);
    seed = hashOptional(draft.initiativeId, seed);
    seed = qHashMulti(seed, draft.labelNames, draft.unmatchedLabels);
    seed = hashOptional(draft.dueDate, seed);
    return hashOptional(draft.comment, seed);
}

QJsonValue JsonCodec<PendingIssueDraft>::encode(const PendingIssueDraft& draft) {
    QJsonObject object;
    encodeFields(draft, object);
    return object;
}

} // namespace orvane
