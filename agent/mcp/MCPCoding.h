#pragma once

// Reading and writing helpers for the MCP records whose rules the declarative field list does
// not cover (strict lists, defaults for missing members).

#include "api/core/Coding.h"

#include <optional>
#include <QJsonObject>

namespace orvane::mcpcoding {

// A member that may be missing or null; any other value must decode.
template <class T>
std::optional<T> optionalMember(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found || found->isNull())
        return std::nullopt;
    return decodeValue<T>(*found, path.key(key));
}

// A list whose elements must all decode; missing or null gives none.
template <class T>
std::optional<QList<T>> optionalWholeList(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found || found->isNull())
        return std::nullopt;
    return coding::decodeWholeList<T>(*found, path.key(key));
}

// A required list whose elements must all decode.
template <class T>
QList<T> requiredWholeList(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    return coding::decodeWholeList<T>(requireMember(object, key, path, "Array"), path.key(key));
}

// A list read element by element: an element that does not decode goes to
// `onFailure(element, error)` and is left out; only a value that is not a list fails.
template <class T, class OnFailure>
QList<T> decodeEach(JsonRef list, const CodingPath& path, OnFailure&& onFailure) {
    if (!list.isArray())
        coding::throwMismatch(path, "Array", list);
    QList<T> out;
    out.reserve(list.size());
    qsizetype index = 0;
    for (JsonRef element : list) {
        try {
            out.append(decodeValue<T>(element, path.index(index)));
        } catch (const DecodingError& error) {
            onFailure(element, error);
        }
        ++index;
    }
    return out;
}

template <class T>
void insertOptional(QJsonObject& object, QLatin1StringView key, const std::optional<T>& value) {
    if (value)
        object.insert(key, encodeValue<T>(*value));
}

} // namespace orvane::mcpcoding
