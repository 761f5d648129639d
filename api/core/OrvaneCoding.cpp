/*
 * Converts between JSON bytes and the program's values, with stricter rules than Qt applies by
 * default. Reading goes from bytes to a JsonDom, then through JsonRef views into the JsonCodec
 * specialisations, which throw DecodingError with the path of the value that did not fit. Writing
 * goes through serialize, which refuses non-finite numbers before Qt turns the tree into text.
 * Reference decoding is the lenient side: it drops what it cannot read instead of throwing. Date
 * output depends on a per-thread writer that DateWriterScope installs and puts back.
 */
#include "api/core/OrvaneCoding.h"

#include "api/core/DateWriterScope.h"

#include <cmath>
#include <QJsonDocument>
#include <QJsonParseError>

namespace orvane {

namespace {

// Reads exactly `count` ASCII digits. On failure `out` is left untouched, so a caller must not
// read it after false; parseISO8601 relies on that with its uninitialised ints. Only the shape is
// checked here, so "99" passes as a month and is refused later.
bool readFixed(QStringView text, qsizetype at, qsizetype count, int& out) {
    if (at + count > text.size())
        return false;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    out = value;
    return true;
}

// Doubles as the bounds check: a position past the end is simply false, which lets the parser
// probe for optional characters without testing the length first.
bool expect(QStringView text, qsizetype at, char c) {
    return at < text.size() && text.at(at) == QLatin1Char(c);
}

// Walks the whole tree and throws at the first NaN or infinity. Without it Qt would write such a
// number as null, and the loss would go unnoticed.
void ensureFinite(const QJsonValue& value) {
    if (value.isDouble() && !std::isfinite(value.toDouble()))
        coding::throwNotFinite();
    if (value.isArray()) {
        for (const auto& element : value.toArray())
            ensureFinite(element);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            ensureFinite(it.value());
    }
}

} // namespace

std::optional<QDateTime> OrvaneCoding::parseISO8601(QStringView text) {
    // yyyy-MM-ddTHH:mm:ss[.f+](Z|±HHMM|±HH:MM), read by hand: Qt's own ISO reader
    // accepts far more than the service's form.
    int year, month, day, hour, minute, second;
    if (!readFixed(text, 0, 4, year) || !expect(text, 4, '-') || !readFixed(text, 5, 2, month) ||
        !expect(text, 7, '-') || !readFixed(text, 8, 2, day) || !expect(text, 10, 'T') ||
        !readFixed(text, 11, 2, hour) || !expect(text, 13, ':') || !readFixed(text, 14, 2, minute) ||
        !expect(text, 16, ':') || !readFixed(text, 17, 2, second))
        return std::nullopt;
    qsizetype at = 19;
    int millis = 0;
    if (expect(text, at, '.')) {
        ++at;
        const qsizetype start = at;
        // isDigit also accepts digits of other scripts; the limit of 128 keeps the run to ASCII,
        // which the subtraction of '0' below depends on.
        while (at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128)
            ++at;
        const qsizetype digits = at - start;
        if (digits == 0)
            return std::nullopt;
        // Milliseconds are kept; finer parts are truncated.
        for (qsizetype i = 0; i < 3; ++i)
            millis = millis * 10 + (i < digits ? text.at(start + i).unicode() - '0' : 0);
    }
    int offsetSeconds = 0;
    if (expect(text, at, 'Z')) {
        ++at;
    } else if (expect(text, at, '+') || expect(text, at, '-')) {
        const int sign = text.at(at) == QLatin1Char('-') ? -1 : 1;
        int offsetHours, offsetMinutes;
        if (!readFixed(text, at + 1, 2, offsetHours))
            return std::nullopt;
        // Steps over the sign and the two hour digits. The colon is optional but the minutes are
        // not, so "+01" alone is refused.
        at += 3;
        if (expect(text, at, ':'))
            ++at;
        if (!readFixed(text, at, 2, offsetMinutes))
            return std::nullopt;
        at += 2;
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800. The offset is subtracted from the local
        // time below, which moves this one later to reach UTC.
        offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    } else {
        return std::nullopt;
    }
    // The whole text must be used up; anything after the zone makes it invalid.
    if (at != text.size())
        return std::nullopt;
    const QDate date(year, month, day);
    // The digits were read without range checks, so this is where 30 February, hour 24 and a leap
    // second written as :60 are refused.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // Built from the epoch offset: cheaper than a QDateTime in a zone, and exact.
    constexpr qint64 unixEpochJulianDay = 2440588;
    // Whole days since 1970-01-01 become hours, then seconds. For 1970-01-02T00:00:00+01:00 that
    // is (1 * 24 + 0) * 3600 - 3600 = 82800, or 23:00 UTC on the day before. The day count is
    // 64-bit, which keeps the products from overflowing an int.
    const qint64 seconds =
        ((date.toJulianDay() - unixEpochJulianDay) * 24 + hour) * 3600 + minute * 60 + second - offsetSeconds;
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + millis, Qt::UTC);
}

QString OrvaneCoding::formatISO8601(const QDateTime& instant) {
    // The Z in the pattern is a literal letter, so the conversion to UTC has to come first or a
    // local time would be labelled as UTC.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QJsonValue OrvaneCoding::parse(const QByteArray& bytes) {
    // The JsonRef reads through a raw pointer into the document, so `dom` must stay alive until
    // the conversion is done.
    const auto dom = JsonDom::parse(bytes);
    return JsonRef(dom.get(), 0).toQJsonValue();
}

QByteArray OrvaneCoding::serialize(const QJsonValue& value) {
    ensureFinite(value);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument holds only an object or an array at the top. A scalar is therefore written
    // inside a one-element array and the brackets are cut off: 5 becomes "[5]", then "5".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// ---- value codecs ------------------------------------------------------------------------

namespace coding {

QString describe(QJsonValue::Type type) {
    switch (type) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Does not return normally. Callers carry on after the call as if the type had matched, so it must
// keep throwing.
void throwMismatch(const CodingPath& path, const char* expected, QJsonValue::Type found) {
    throw DecodingError::typeMismatch(path, QString::fromLatin1(expected), describe(found));
}

// Only the id decides whether there is a reference. A name of the wrong type is dropped and the
// record kept: {"id":"r1","name":5} gives r1 without a name.
std::optional<RecordReference> decodeReference(JsonRef element) {
    if (!element.isObject())
        return std::nullopt;
    const std::optional<JsonRef> id = element.member(QLatin1StringView("id"));
    if (!id || !id->isString() || id->toString().isEmpty())
        return std::nullopt; // nothing to keep it by
    const std::optional<JsonRef> name = element.member(QLatin1StringView("name"));
    return RecordReference{id->toString(),
                           name && name->isString() ? std::optional(name->toString()) : std::nullopt};
}

// Elements without a usable id are skipped, so the result can be shorter than the list and its
// positions need not match. Anything but an array gives an empty list.
QList<RecordReference> decodeReferences(JsonRef list) {
    QList<RecordReference> references;
    if (!list.isArray())
        return references;
    for (JsonRef element : list) {
        if (std::optional<RecordReference> reference = decodeReference(element))
            references.append(std::move(*reference));
    }
    return references;
}

void throwNotFinite() {
    throw EncodingError(QStringLiteral("A number that is not finite cannot be written as JSON."));
}

} // namespace coding

JsonRef requireObject(JsonRef value, const CodingPath& path, const char* typeName) {
    if (!value.isObject())
        coding::throwMismatch(path, typeName, value);
    return value;
}

// Tells two failures apart: an absent key is reported at the object's own path, while a null is
// reported at the path extended by the key.
JsonRef requireMember(JsonRef object, QLatin1StringView key, const CodingPath& path, const char* typeName) {
    const auto found = object.member(key);
    if (!found)
        throw DecodingError::keyNotFound(path, QString(key));
    if (found->isNull())
        throw DecodingError::valueNotFound(path.key(key), QString::fromLatin1(typeName));
    return *found;
}

// Inherits the finite check of serialize, so it can throw EncodingError even though the caller is
// decoding.
QByteArray serializeForDecoding(const QJsonValue& value) {
    return OrvaneCoding::serialize(value);
}

qint64 JsonCodec<qint64>::decode(JsonRef value, const CodingPath& path) {
    if (!value.isDouble())
        coding::throwMismatch(path, name, value);
    // Only a number that is exactly an integer of this width is returned; others are reported as
    // corrupt data rather than rounded.
    if (const auto exact = value.toExactInteger())
        return *exact;
    throw DecodingError::dataCorrupted(
        path,
        QStringLiteral("Parsed JSON number <%1> does not fit in Int.").arg(value.toDouble(), 0, 'g', 17));
}

int JsonCodec<int>::decode(JsonRef value, const CodingPath& path) {
    // Decodes wide first so that the range can be tested before narrowing: 2147483648 fits qint64
    // but is refused here instead of wrapping to a negative int.
    const qint64 wide = JsonCodec<qint64>::decode(value, path);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        throw DecodingError::dataCorrupted(
            path, QStringLiteral("Parsed JSON number <%1> does not fit in Int32.").arg(wide));
    return static_cast<int>(wide);
}

QJsonValue JsonCodec<double>::encode(double value) {
    if (!std::isfinite(value))
        coding::throwNotFinite();
    return value;
}

QDateTime JsonCodec<QDateTime>::decode(JsonRef value, const CodingPath& path) {
    if (!value.isString())
        coding::throwMismatch(path, name, value);
    const QString text = value.toString();
    if (auto instant = OrvaneCoding::parseISO8601(text))
        return *instant;
    // Text that is no full instant may still be a calendar day, which is placed in UTC so that the
    // result does not depend on the machine's zone.
    if (auto day = CalendarDay::fromString(text))
        return day->date(OrvaneCoding::utcCalendar());
    throw DecodingError::dataCorrupted(path, QStringLiteral("Not an ISO 8601 instant: ") + text);
}

namespace {
// Null means the default ISO form. Being thread-local, a writer set on one thread does not affect
// dates encoded on another.
thread_local coding::DateWriter currentDateWriter = nullptr;
} // namespace

// Remembers the writer it replaces, so scopes can nest. They must end in reverse order and on the
// thread that opened them, or the wrong writer is put back.
coding::DateWriterScope::DateWriterScope(DateWriter writer)
    : m_previous(std::exchange(currentDateWriter, writer)) {}

coding::DateWriterScope::~DateWriterScope() {
    currentDateWriter = m_previous;
}

QJsonValue JsonCodec<QDateTime>::encode(const QDateTime& value) {
    // Checked before the writer is consulted, so an installed writer is not handed an invalid
    // date. Qt would format one as an empty string.
    if (!value.isValid())
        throw EncodingError(QStringLiteral("An invalid date cannot be written as JSON."));
    if (currentDateWriter)
        return currentDateWriter(value);
    return OrvaneCoding::formatISO8601(value);
}

CalendarDay JsonCodec<CalendarDay>::decode(JsonRef value, const CodingPath& path) {
    if (!value.isString())
        coding::throwMismatch(path, name, value);
    const QString text = value.toString();
    // Keeps the first ten characters, so a full instant also yields its day:
    // "2025-03-07T23:30:00-05:00" gives 2025-03-07. The written day is taken as it stands, with no
    // zone conversion.
    if (auto day = CalendarDay::fromString(QStringView(text).left(10)))
        return *day;
    throw DecodingError::dataCorrupted(path, QStringLiteral("Not a YYYY-MM-DD day: ") + text);
}

namespace {

// Built straight from the document with every number a float, as JSONValue holds them: going
// through QJsonValue first built each tree twice (Qt's value, then its normalised copy).
JSONValue jsonValueOf(JsonRef value) {
    return JSONValue::fromNormalQJsonValue(value.toFloatQJsonValue());
}

} // namespace

JSONValue JsonCodec<JSONValue>::decode(JsonRef value, const CodingPath& path) {
    Q_UNUSED(path)
    return jsonValueOf(value);
}

QJsonValue JsonCodec<JSONValue>::encode(const JSONValue& value) {
    // Throws for a non-finite number at any depth before the tree is handed on.
    ensureFinite(value.toQJsonValue());
    return value.toQJsonValue();
}

QUrl JsonCodec<QUrl>::decode(JsonRef value, const CodingPath& path) {
    if (!value.isString())
        coding::throwMismatch(path, name, value);
    const QString text = value.toString();
    // Strict mode rejects malformed text, where Qt's default mode would repair it, for example by
    // encoding a stray space.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        throw DecodingError::dataCorrupted(path, QStringLiteral("Invalid URL string."));
    return url;
}

QByteArray JsonCodec<QByteArray>::decode(JsonRef value, const CodingPath& path) {
    if (!value.isString())
        coding::throwMismatch(path, name, value);
    // Without the abort option Qt skips illegal characters and returns whatever is left.
    // Characters outside Latin-1 become '?', which is not Base64 and so fails too.
    const auto result =
        QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        throw DecodingError::dataCorrupted(path, QStringLiteral("Encountered Data is not valid Base64."));
    return *result;
}

// Turns a DecodingError into "no reference", so it can be used on an answer whose full decoding
// has already failed. Other exceptions still pass through.
std::optional<RecordReference> OrvaneCoding::referenceAt(const QByteArray& bytes, QLatin1StringView key) {
    try {
        const auto dom = JsonDom::parse(bytes);
        const JsonRef top(dom.get(), 0);
        if (!top.isObject())
            return std::nullopt;
        const std::optional<JsonRef> record = top.member(key);
        return record ? coding::decodeReference(*record) : std::nullopt;
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace orvane
