#pragma once

#include "api/core/Coding.h"

#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QTimeZone>

namespace orvane {

// The service's JSON dialect, shared by every writer and reader of the system: compact
// output with sorted keys and unescaped slashes, instants as ISO 8601 UTC text with
// milliseconds, days as "YYYY-MM-DD".
struct OrvaneCoding {
    // The fractional form (2025-03-07T09:05:03.250Z), then the plain one; a zone of "Z"
    // or a numeric offset (+0100 or +01:00).
    static std::optional<QDateTime> parseISO8601(QStringView text);
    static QString formatISO8601(const QDateTime& instant);
    static QTimeZone utcCalendar() { return QTimeZone::utc(); }

    // Parses a document into Qt's values; any JSON value may stand at the top.
    static QJsonValue parse(const QByteArray& bytes);
    static QByteArray serialize(const QJsonValue& value);

    // Throws DecodingError when the bytes are not JSON or do not fit the record.
    template <class T>
    static T decode(const QByteArray& bytes) {
        const auto dom = JsonDom::parse(bytes);
        return JsonCodec<T>::decode(JsonRef(dom.get(), 0), CodingPath());
    }

    // The id and name of the record at `key` of an answer's top object, however little else of
    // it decodes; none when the bytes are not JSON or hold no record with a text id there.
    static std::optional<RecordReference> referenceAt(const QByteArray& bytes, QLatin1StringView key);

    template <class T>
    static QByteArray encode(const T& value) {
        return serialize(encodeValue<T>(value));
    }
};

} // namespace orvane
