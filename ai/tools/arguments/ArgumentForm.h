#pragma once

// The common form of the assistant tools' argument records and of the closed choices
// their fields take. A record is a plain struct with an ORVANE_CODING field list (JSON
// in and out) and a `generationSchema()` built from the helpers below; a choice is an
// `enum class` declared with ORVANE_ARGUMENT_ENUM.
//
// Decoding is strict where the shared codec is lenient: a list must hold only elements of
// its kind (`ArgumentList`), and a choice outside its raw values fails the whole record.

#include "ai/tools/GenerationSchema.h"
#include "api/core/Coding.h"

#include <array>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

template <class E>
struct ArgumentEnumInfo; // name and raw values of an argument enumeration

template <class E>
concept ArgumentEnum = std::is_enum_v<E> && requires {
    ArgumentEnumInfo<E>::name;
    ArgumentEnumInfo<E>::rawValues;
};

template <ArgumentEnum E>
QString rawValue(E value) {
    return QString::fromLatin1(ArgumentEnumInfo<E>::rawValues[static_cast<size_t>(value)]);
}

// Exact, case-sensitive; none for any other text.
template <ArgumentEnum E>
std::optional<E> fromRawValue(const QString& text) {
    const auto& raws = ArgumentEnumInfo<E>::rawValues;
    for (size_t i = 0; i < raws.size(); ++i) {
        if (text == QLatin1StringView(raws[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

template <ArgumentEnum E>
QList<E> allCases() {
    QList<E> out;
    for (size_t i = 0; i < ArgumentEnumInfo<E>::rawValues.size(); ++i)
        out.append(static_cast<E>(i));
    return out;
}

template <ArgumentEnum E>
QStringList rawValues() {
    QStringList out;
    for (const char* raw : ArgumentEnumInfo<E>::rawValues)
        out.append(QString::fromLatin1(raw));
    return out;
}

// "Unexpected rawValue "X" for TypeName": what a model is told when its choice is unknown.
QString unexpectedRawValue(const QString& text, const char* typeName);

// A choice among the raw values in case order, named by the type, without a description.
template <ArgumentEnum E>
DynamicSchema argumentEnumSchema() {
    return DynamicSchema::choice(QString::fromLatin1(ArgumentEnumInfo<E>::name), std::nullopt,
                                 rawValues<E>());
}

template <ArgumentEnum E>
struct JsonCodec<E> {
    static constexpr const char* name = ArgumentEnumInfo<E>::name;
    static E decode(JsonRef value, const CodingPath& path) {
        if (!value.isString())
            coding::throwMismatch(path, "String", value);
        const QString text = value.toString();
        if (const auto found = fromRawValue<E>(text))
            return *found;
        throw DecodingError::dataCorrupted(path, unexpectedRawValue(text, name));
    }
    static QJsonValue encode(E value) { return rawValue(value); }
};

// A list field of an argument record: every element must decode, or the record fails.
template <class T>
class ArgumentList : public QList<T> {
public:
    using QList<T>::QList;
    ArgumentList(const QList<T>& list)
        : QList<T>(list) {}
};

template <class T>
struct JsonCodec<ArgumentList<T>> {
    static constexpr const char* name = "Array";
    static ArgumentList<T> decode(JsonRef value, const CodingPath& path) {
        return ArgumentList<T>(coding::decodeWholeList<T>(value, path));
    }
    static QJsonValue encode(const ArgumentList<T>& list) { return encodeValue<QList<T>>(list); }
};

// Properties of a record's schema. A null guide means the property has no description.
namespace argument {

SchemaProperty text(const char* name, const char* guide, bool required);
SchemaProperty flag(const char* name, const char* guide);
SchemaProperty textList(const char* name, const char* guide, std::optional<qint64> maximumCount);

template <ArgumentEnum E>
SchemaProperty choice(const char* name, const char* guide, bool required) {
    return SchemaProperty{QString::fromLatin1(name),
                          guide ? std::optional(QString::fromUtf8(guide)) : std::nullopt,
                          argumentEnumSchema<E>(), !required};
}

template <ArgumentEnum E>
SchemaProperty choiceList(const char* name, const char* guide, std::optional<qint64> maximumCount) {
    return SchemaProperty{QString::fromLatin1(name),
                          guide ? std::optional(QString::fromUtf8(guide)) : std::nullopt,
                          DynamicSchema::array(argumentEnumSchema<E>(), std::nullopt, maximumCount), true};
}

DynamicSchema record(const char* typeName, std::vector<SchemaProperty> properties);

} // namespace argument

template <class T>
concept ArgumentRecord = requires {
    { T::generationSchema() } -> std::convertible_to<DynamicSchema>;
};

// The JSON Schema text of a record for server models: sorted keys, "/" unescaped; the
// plain object schema when the record's tree does not build.
QString toolJSONSchema(const DynamicSchema& schema);
template <ArgumentRecord T>
QString toolJSONSchema() {
    return toolJSONSchema(T::generationSchema());
}

// Decodes a model's JSON arguments into a record; throws DecodingError.
template <class T>
T decodeArguments(const QString& json) {
    const auto dom = JsonDom::parse(json.toUtf8());
    return JsonCodec<T>::decode(JsonRef(dom.get(), 0), CodingPath());
}

} // namespace orvane

// Declares an argument enumeration's type name and raw values, in case order.
#define ORVANE_ARGUMENT_ENUM(Type, ...)                                                                      \
    template <>                                                                                              \
    struct ArgumentEnumInfo<Type> {                                                                          \
        static constexpr const char* name = #Type;                                                           \
        static constexpr std::array rawValues{__VA_ARGS__};                                                  \
    };
