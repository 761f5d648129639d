#pragma once

// The one JSON coding mechanism of the client. A record lists its fields once and gets
// both directions from that list:
//
//     struct Label {
//         QString id;
//         QString name;
//         std::optional<QString> color;
//         QList<QString> aliases;
//         friend bool operator==(const Label&, const Label&) = default;
//     };
//     ORVANE_CODING(Label,
//                   field("id", &Label::id),
//                   field("name", &Label::name),
//                   field("color", &Label::color),
//                   field("aliases", &Label::aliases))
//
// How a field is read follows from its member type:
//   T                 required: a missing key, a null or a wrong type fails the record
//   std::optional<T>  a missing key or null is none; a wrong type fails the record
//   QList<T>          lossy: missing or null is empty, bad elements are skipped, and
//                     only a value that is not an array fails the record
//   Patch<T>          written only when not absent (null clears the field)
// and written: optional fields only when present, lists always.
//
// Other rules are spelled out at the field:
//   tolerant("k", &R::m, fallback)  a missing, null or bad value takes the fallback
//   tolerant("k", &R::m)            the same with none (an optional) or empty (a list)
//   tolerantWhole("k", &R::m)       a list read whole: one bad element empties it
//   nullWhenAbsent("k", &R::m)      an optional that is written as null when none
//   referencesIn("k", &R::m)        a QList<RecordReference> read from the list at "k" (which
//                                   another field reads and writes): each element's id and name,
//                                   whether or not the rest of it decodes; never written
//
// Records with rules of their own specialise JsonCodec<T> by hand, with decode and
// encode built from the same helpers.

#include "api/core/CalendarDay.h"
#include "api/core/DecodingError.h"
#include "api/core/JsonDom.h"
#include "api/core/JSONValue.h"
#include "api/core/LenientEnum.h"
#include "api/core/Patch.h"
#include "api/core/RecordReference.h"

#include <algorithm>
#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <type_traits>
#include <utility>

namespace orvane {

template <class T>
struct Coding; // a record's field list: `static const auto& fields()`, made by ORVANE_CODING

template <class T>
struct JsonCodec; // decode(JsonRef, const CodingPath&) and encode(const T&)

template <class T>
concept CodedRecord = requires {
    Coding<T>::fields();
};

namespace coding {

// "a string", "a number" …: how a JSON value is named in a type mismatch.
QString describe(QJsonValue::Type type);
[[noreturn]] void throwMismatch(const CodingPath& path, const char* expected, QJsonValue::Type found);
inline void throwMismatch(const CodingPath& path, const char* expected, JsonRef found) {
    throwMismatch(path, expected, found.type());
}
[[noreturn]] void throwNotFinite();

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<QList<T>> : std::true_type {};
template <class T>
struct IsPatch : std::false_type {};
template <class T>
struct IsPatch<Patch<T>> : std::true_type {};

template <class T>
const char* typeName() {
    if constexpr (requires { JsonCodec<T>::name; })
        return JsonCodec<T>::name;
    else if constexpr (requires { Coding<T>::name; })
        return Coding<T>::name;
    else
        return "Value";
}

} // namespace coding

template <class T>
T decodeValue(JsonRef value, const CodingPath& path) {
    return JsonCodec<T>::decode(value, path);
}

// Decodes a value built in memory; it is written out and read back by the same rules.
QByteArray serializeForDecoding(const QJsonValue& value);
template <class T>
T decodeValue(const QJsonValue& value) {
    const auto dom = JsonDom::parse(serializeForDecoding(value));
    return JsonCodec<T>::decode(JsonRef(dom.get(), 0), CodingPath());
}

template <class T>
QJsonValue encodeValue(const T& value) {
    return JsonCodec<T>::encode(value);
}

// ---- values -------------------------------------------------------------------------

template <>
struct JsonCodec<QString> {
    static constexpr const char* name = "String";
    static QString decode(JsonRef value, const CodingPath& path) {
        if (!value.isString())
            coding::throwMismatch(path, name, value);
        return value.toString();
    }
    static QJsonValue encode(const QString& value) { return value; }
};

template <>
struct JsonCodec<bool> {
    static constexpr const char* name = "Bool";
    static bool decode(JsonRef value, const CodingPath& path) {
        if (!value.isBool())
            coding::throwMismatch(path, name, value);
        return value.toBool();
    }
    static QJsonValue encode(bool value) { return value; }
};

// Integers are strict: 2.5 is not an integer, and neither is a number past 64 bits.
template <>
struct JsonCodec<qint64> {
    static constexpr const char* name = "Int";
    static qint64 decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(qint64 value) { return value; }
};

template <>
struct JsonCodec<int> {
    static constexpr const char* name = "Int";
    static int decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(int value) { return value; }
};

template <>
struct JsonCodec<double> {
    static constexpr const char* name = "Double";
    static double decode(JsonRef value, const CodingPath& path) {
        if (!value.isDouble())
            coding::throwMismatch(path, name, value);
        return value.toDouble();
    }
    static QJsonValue encode(double value);
};

// Instants: ISO 8601 text in UTC; a bare day reads as noon UTC.
template <>
struct JsonCodec<QDateTime> {
    static constexpr const char* name = "Date";
    static QDateTime decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const QDateTime& value);
};

template <>
struct JsonCodec<CalendarDay> {
    static constexpr const char* name = "CalendarDay";
    static CalendarDay decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const CalendarDay& value) { return value.isoString(); }
};

template <>
struct JsonCodec<JSONValue> {
    static constexpr const char* name = "JSONValue";
    static JSONValue decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const JSONValue& value);
};

// Addresses travel as their full text; an empty or invalid text does not decode.
template <>
struct JsonCodec<QUrl> {
    static constexpr const char* name = "URL";
    static QUrl decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const QUrl& value) { return value.toString(QUrl::FullyEncoded); }
};

// Byte buffers travel as Base64 text.
template <>
struct JsonCodec<QByteArray> {
    static constexpr const char* name = "Data";
    static QByteArray decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const QByteArray& value) { return QString::fromLatin1(value.toBase64()); }
};

template <LenientEnumType T>
struct JsonCodec<T> {
    static constexpr const char* name = "String";
    static T decode(JsonRef value, const CodingPath& path) {
        if (!value.isString())
            coding::throwMismatch(path, name, value);
        const auto& wires = T::wireValues;
        for (size_t i = 0; i < wires.size(); ++i) {
            if (value.stringEquals(wires[i]))
                return T(static_cast<typename T::Case>(i));
        }
        return T::withUnknown(value.toString());
    }
    static QJsonValue encode(const T& value) { return value.wireValue(); }
};

template <class T>
struct JsonCodec<std::optional<T>> {
    static std::optional<T> decode(JsonRef value, const CodingPath& path) {
        if (value.isNull())
            return std::nullopt;
        return decodeValue<T>(value, path);
    }
    static QJsonValue encode(const std::optional<T>& value) {
        return value ? encodeValue<T>(*value) : QJsonValue(QJsonValue::Null);
    }
};

// Lists are lossy: an element that does not decode is skipped.
template <class T>
struct JsonCodec<QList<T>> {
    static constexpr const char* name = "Array";
    static QList<T> decode(JsonRef value, const CodingPath& path) {
        if (!value.isArray())
            coding::throwMismatch(path, name, value);
        QList<T> out;
        out.reserve(value.size());
        qsizetype i = 0;
        for (JsonRef element : value) {
            try {
                out.append(decodeValue<T>(element, path.index(i)));
            } catch (const DecodingError&) {
                // skipped on purpose: one unreadable element must not lose the others
            }
            ++i;
        }
        return out;
    }
    static QJsonValue encode(const QList<T>& list) {
        QJsonArray array;
        for (const auto& element : list)
            array.append(encodeValue<T>(element));
        return array;
    }
};

// Maps keyed by text are strict: one bad member fails the map.
template <class T>
struct JsonCodec<QMap<QString, T>> {
    static constexpr const char* name = "Dictionary";
    static QMap<QString, T> decode(JsonRef value, const CodingPath& path) {
        if (!value.isObject())
            coding::throwMismatch(path, name, value);
        QMap<QString, T> out;
        value.forEachMember([&](const JsonMember& member) {
            const QString key = member.key.toString();
            out.insert(key, decodeValue<T>(member.value, path.key(key)));
        });
        return out;
    }
    static QJsonValue encode(const QMap<QString, T>& map) {
        QJsonObject object;
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), encodeValue<T>(it.value()));
        return object;
    }
};

// `references` and then each of `records` they lack: every element of a list read whole and
// beside (when decoded, the references already hold each record; a detail made in memory may
// hold only the records).
template <class T>
QList<RecordReference> withReferencesTo(QList<RecordReference> references, const QList<T>& records) {
    for (const T& record : records) {
        const bool held =
            std::any_of(references.cbegin(), references.cend(),
                        [&](const RecordReference& reference) { return reference.id == record.id; });
        if (!held)
            references.append({record.id, record.name});
    }
    return references;
}

// ---- fields of records ----------------------------------------------------------------

namespace coding {

// The id and name of `element` when it is an object with a text id, whatever else it holds.
std::optional<RecordReference> decodeReference(JsonRef element);
// The id and name of each element of `list` that has a text id, whatever else it holds; empty
// when `list` is not an array.
QList<RecordReference> decodeReferences(JsonRef list);

struct DefaultRule {};
template <class M>
struct TolerantRule {
    M fallback;
};
struct NullWhenAbsentRule {};
template <class M>
struct TolerantWholeRule {};
struct ReferencesRule {};

// A list whose elements must all decode; the first bad one fails it.
template <class T>
QList<T> decodeWholeList(JsonRef value, const CodingPath& path) {
    if (!value.isArray())
        throwMismatch(path, "Array", value);
    QList<T> out;
    out.reserve(value.size());
    qsizetype i = 0;
    for (JsonRef element : value)
        out.append(decodeValue<T>(element, path.index(i++)));
    return out;
}

template <class R, class M, class Rule>
struct FieldSpec {
    QLatin1StringView key;
    M R::*member;
    Rule rule;

    void decodeInto(R& record, ObjectReader& object, const CodingPath& path) const {
        const std::optional<JsonRef> found = object.find(key);
        const bool present = found.has_value();
        const bool missing = !present || found->isNull();
        M& target = record.*member;
        if constexpr (std::is_same_v<Rule, ReferencesRule>) {
            target = missing ? M{} : decodeReferences(*found);
        } else if constexpr (std::is_same_v<Rule, TolerantWholeRule<M>>) {
            target = M{};
            if (!missing) {
                try {
                    target = decodeWholeList<typename M::value_type>(*found, path.key(key));
                } catch (const DecodingError&) {
                    // the whole list falls back to empty, by design of this field
                }
            }
        } else if constexpr (std::is_same_v<Rule, TolerantRule<M>>) {
            if (missing) {
                target = rule.fallback;
                return;
            }
            try {
                target = decodeValue<M>(*found, path.key(key));
            } catch (const DecodingError&) {
                target = rule.fallback; // a bad value takes the fallback, by design of this field
            }
        } else if constexpr (IsOptional<M>::value) {
            if (missing)
                target = std::nullopt;
            else
                target = decodeValue<typename M::value_type>(*found, path.key(key));
        } else if constexpr (IsList<M>::value) {
            if (missing)
                target = M{};
            else
                target = decodeValue<M>(*found, path.key(key));
        } else if constexpr (IsPatch<M>::value) {
            if (!present)
                target = M::absent();
            else if (missing)
                target = M::null();
            else
                target = M(decodeValue<std::remove_cvref_t<decltype(std::declval<M>().value())>>(
                    *found, path.key(key)));
        } else {
            if (!present)
                throw DecodingError::keyNotFound(path, QString(key));
            if (missing)
                throw DecodingError::valueNotFound(path.key(key), QString::fromLatin1(typeName<M>()));
            target = decodeValue<M>(*found, path.key(key));
        }
    }

    void encodeInto(const R& record, QJsonObject& object) const {
        const M& source = record.*member;
        if constexpr (std::is_same_v<Rule, ReferencesRule>) {
            // the list's own field writes the key
        } else if constexpr (IsPatch<M>::value) {
            if (source.isNull())
                object.insert(key, QJsonValue(QJsonValue::Null));
            else if (source.hasValue())
                object.insert(key, encodeValue(source.value()));
        } else if constexpr (IsOptional<M>::value) {
            if (source)
                object.insert(key, encodeValue(*source));
            else if constexpr (std::is_same_v<Rule, NullWhenAbsentRule>)
                object.insert(key, QJsonValue(QJsonValue::Null));
        } else {
            object.insert(key, encodeValue<M>(source));
        }
    }
};

// The field list of a record. A flat aggregate, not a std::tuple: the tuple's constructor
// constraints grow with the square of the field count, and every file that includes a
// record header paid for them.
template <size_t I, class Spec>
struct FieldSlot {
    Spec spec;
};

template <class Indices, class... Specs>
struct FieldList;

template <size_t... I, class... Specs>
struct FieldList<std::index_sequence<I...>, Specs...> : FieldSlot<I, Specs>... {
    template <class F>
    void forEach(F&& f) const {
        (f(static_cast<const FieldSlot<I, Specs>&>(*this).spec), ...);
    }
};

// `Record` is the record's type as a template parameter of `Coding<R>::fields()`, which makes
// the call dependent: the list is instantiated where a codec is, not in every file that
// includes the record's header.
template <class Record, class... Specs>
auto fieldList(Specs... specs) {
    return FieldList<std::index_sequence_for<Specs...>, Specs...>{{std::move(specs)}...};
}

template <size_t N>
constexpr QLatin1StringView keyOf(const char (&key)[N]) {
    return QLatin1StringView(key, static_cast<qsizetype>(N - 1));
}

} // namespace coding

template <size_t N, class R, class M>
auto field(const char (&key)[N], M R::*member) {
    return coding::FieldSpec<R, M, coding::DefaultRule>{coding::keyOf(key), member, {}};
}

template <size_t N, class R, class M>
auto tolerant(const char (&key)[N], M R::*member, std::type_identity_t<M> fallback) {
    return coding::FieldSpec<R, M, coding::TolerantRule<M>>{
        coding::keyOf(key), member, {std::move(fallback)}};
}

template <size_t N, class R, class M>
requires(coding::IsOptional<M>::value || coding::IsList<M>::value) auto tolerant(const char (&key)[N],
                                                                                 M R::*member) {
    return coding::FieldSpec<R, M, coding::TolerantRule<M>>{coding::keyOf(key), member, {M{}}};
}

template <size_t N, class R, class M>
requires coding::IsList<M>::value auto tolerantWhole(const char (&key)[N], M R::*member) {
    return coding::FieldSpec<R, M, coding::TolerantWholeRule<M>>{coding::keyOf(key), member, {}};
}

template <size_t N, class R>
auto referencesIn(const char (&key)[N], QList<RecordReference> R::*member) {
    return coding::FieldSpec<R, QList<RecordReference>, coding::ReferencesRule>{
        coding::keyOf(key), member, {}};
}

template <size_t N, class R, class M>
requires coding::IsOptional<M>::value auto nullWhenAbsent(const char (&key)[N], M R::*member) {
    return coding::FieldSpec<R, M, coding::NullWhenAbsentRule>{coding::keyOf(key), member, {}};
}

// Reads every field of `Coding<R>` from `object` into `record`; for hand-written codecs
// that add rules of their own around the listed fields.
template <CodedRecord R>
void decodeFields(R& record, JsonRef object, const CodingPath& path) {
    ObjectReader reader(object);
    Coding<R>::fields().forEach([&](const auto& spec) { spec.decodeInto(record, reader, path); });
}

template <CodedRecord R>
void encodeFields(const R& record, QJsonObject& object) {
    Coding<R>::fields().forEach([&](const auto& spec) { spec.encodeInto(record, object); });
}

// What a record's field holds, as its type says: the lists a write sends whole and the
// enumerations it sends back are found from the body's own type, not from a list kept by hand.
enum class FieldShape { value, list, enumeration };
struct FieldDescription {
    QLatin1StringView key;
    FieldShape shape = FieldShape::value;
    QList<QLatin1StringView> wireValues; // an enumeration's known values
    // An enumeration's wire text read and written again by its type: what a value the client
    // does not know becomes on its way back, or none when reading refuses it (then nothing is
    // built on it to send back). Absent for one the client only ever writes.
    std::optional<QString> (*writtenBackAs)(const QString& wire) = nullptr;
};

namespace coding {

template <class M>
struct Unwrapped {
    using type = M;
};
template <class T>
struct Unwrapped<std::optional<T>> {
    using type = T;
};
template <class T>
struct Unwrapped<Patch<T>> {
    using type = T;
};

template <class V>
std::optional<QString> readAndWrittenBack(const QString& wire) {
    try {
        return encodeValue<V>(decodeValue<V>(QJsonValue(wire))).toString();
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

template <class V>
FieldDescription describedAs(QLatin1StringView key) {
    if constexpr (IsList<V>::value) {
        return {key, FieldShape::list, {}};
    } else if constexpr (LenientEnumType<V>) {
        return {key,
                FieldShape::enumeration,
                {V::wireValues.begin(), V::wireValues.end()},
                &readAndWrittenBack<V>};
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (requires(JsonRef value, const CodingPath& path) { JsonCodec<V>::decode(value, path); })
            return {key, FieldShape::enumeration, {}, &readAndWrittenBack<V>};
        else
            return {key, FieldShape::enumeration, {}, nullptr};
    } else {
        return {key, FieldShape::value, {}};
    }
}

} // namespace coding

// The fields `R` writes, in the order it lists them.
template <CodedRecord R>
QList<FieldDescription> describeFields() {
    QList<FieldDescription> described;
    Coding<R>::fields().forEach([&]<class M, class Rule>(const coding::FieldSpec<R, M, Rule>& spec) {
        if constexpr (!std::is_same_v<Rule, coding::ReferencesRule>)
            described.append(coding::describedAs<typename coding::Unwrapped<M>::type>(spec.key));
    });
    return described;
}

// A body whose codec is written by hand describes its fields itself, in the same terms.
template <class T>
concept DescribedBody = requires {
    { JsonCodec<T>::describedFields() } -> std::same_as<QList<FieldDescription>>;
};

// The description of the field `key` holding a `V`, for a codec written by hand.
template <class V>
FieldDescription fieldOfType(QLatin1StringView key) {
    return coding::describedAs<typename coding::Unwrapped<V>::type>(key);
}

// Checks that the value is a JSON object, or fails with a type mismatch at `path`.
JsonRef requireObject(JsonRef value, const CodingPath& path, const char* typeName = "Dictionary");

// The member at `key`: fails with key-not-found when it is absent, and with value-not-found
// (expecting `typeName`) when it is null.
JsonRef requireMember(JsonRef object, QLatin1StringView key, const CodingPath& path, const char* typeName);

template <class T>
T decodeRequired(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    return decodeValue<T>(requireMember(object, key, path, coding::typeName<T>()), path.key(key));
}

template <CodedRecord T>
struct JsonCodec<T> {
    static T decode(JsonRef value, const CodingPath& path) {
        const JsonRef object = requireObject(value, path, coding::typeName<T>());
        T record{};
        decodeFields(record, object, path);
        return record;
    }
    static QJsonValue encode(const T& record) {
        QJsonObject object;
        encodeFields(record, object);
        return object;
    }
};

// Optional field of a hand-written codec that is none when missing, null or unreadable.
template <class T>
std::optional<T> decodeLossyIfPresent(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found || found->isNull())
        return std::nullopt;
    try {
        return decodeValue<T>(*found, path.key(key));
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace orvane

// Declares the field list of a record. Use inside namespace orvane, after the record.
// The list is built on first use: as a static data member it was initialised (and its code
// generated) in every file that includes the record's header. `fields()` is a template so
// that its body, and the field list's types, are instantiated only where a codec uses it.
#define ORVANE_CODING(Type, ...)                                                                             \
    template <>                                                                                              \
    struct Coding<Type> {                                                                                    \
        static constexpr const char* name = #Type;                                                           \
        template <class Self = Type>                                                                         \
        static const auto& fields() {                                                                        \
            static const auto list = coding::fieldList<Self>(__VA_ARGS__);                                   \
            return list;                                                                                     \
        }                                                                                                    \
    };
