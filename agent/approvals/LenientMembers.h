#pragma once

// Reading helpers for the agent inbox's lenient records: a member that is absent, null or of
// the wrong type takes its default instead of failing the record.

#include "api/core/Coding.h"

namespace orvane::lenient {

template <class T>
T memberOr(JsonRef object, QLatin1StringView key, const CodingPath& path, T fallback) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found || found->isNull())
        return fallback;
    try {
        return decodeValue<T>(*found, path.key(key));
    } catch (const DecodingError&) {
        return fallback;
    }
}

// A list of texts read as a whole: one element that is not a text empties it.
QList<QString> wholeStringList(JsonRef object, QLatin1StringView key, const CodingPath& path);

// A top-level array whose elements that fail to decode are dropped, the rest kept in order.
template <class T>
QList<T> droppingBadElements(JsonRef value, const CodingPath& path) {
    if (!value.isArray())
        coding::throwMismatch(path, "Array", value);
    QList<T> out;
    qsizetype index = 0;
    for (JsonRef element : value) {
        try {
            out.append(decodeValue<T>(element, path.index(index)));
        } catch (const DecodingError&) {
            // an element that cannot be read is left out
        }
        ++index;
    }
    return out;
}

} // namespace orvane::lenient
