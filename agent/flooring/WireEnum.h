#pragma once

#include "agent/mcp/MCPCoding.h"
#include "api/core/Coding.h"

#include <array>
#include <optional>
#include <QLatin1StringView>
#include <QString>

// Declares a hand-written codec of a contract record; the body lives in the record's .cpp.
#define ORVANE_FLOORING_CODEC(Type)                                                                          \
    template <>                                                                                              \
    struct JsonCodec<Type> {                                                                                 \
        static constexpr const char* name = #Type;                                                           \
        static Type decode(JsonRef value, const CodingPath& path);                                           \
        static QJsonValue encode(const Type& value);                                                         \
    };

namespace orvane {

// The closed enumerations of the agent's contracts: an unknown wire text is a decoding
// failure, never kept. An enumeration opts in with a specialisation that lists its wire
// texts in the order of its cases, which run 0, 1, 2 …:
//
//     template <> struct WireCases<FlooringInquiry::Intent> {
//         static constexpr const char* name = "Intent";
//         static constexpr std::array values{"preliminary_estimate"_L1, …};
//     };
template <class E>
struct WireCases;

template <class E>
concept ClosedWireEnum = requires {
    WireCases<E>::values;
};

template <ClosedWireEnum E>
QString wireText(E value) {
    return QString(WireCases<E>::values[static_cast<size_t>(value)]);
}

// The case whose wire text is exactly `text` (case-sensitive), or none.
template <ClosedWireEnum E>
std::optional<E> fromWireText(QStringView text) {
    const auto& values = WireCases<E>::values;
    for (size_t i = 0; i < values.size(); ++i) {
        if (text == values[i])
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// Every case, in declaration order.
template <ClosedWireEnum E>
QList<E> allWireCases() {
    QList<E> cases;
    for (size_t i = 0; i < WireCases<E>::values.size(); ++i)
        cases.append(static_cast<E>(i));
    return cases;
}

[[noreturn]] void throwUnknownWireText(const CodingPath& path, const char* typeName, const QString& text);

template <ClosedWireEnum E>
struct JsonCodec<E> {
    static constexpr const char* name = WireCases<E>::name;
    static E decode(JsonRef value, const CodingPath& path) {
        if (!value.isString())
            coding::throwMismatch(path, "String", value);
        const QString text = value.toString();
        if (auto found = fromWireText<E>(text))
            return *found;
        throwUnknownWireText(path, name, text);
    }
    static QJsonValue encode(E value) { return wireText(value); }
};

namespace strictjson {

// A member that may be missing or null (both read as none); a present value must decode.
using mcpcoding::optionalMember;

// A required list whose elements must all decode.
template <class T>
QList<T> requiredList(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    return coding::decodeWholeList<T>(requireMember(object, key, path, "Array"), path.key(key));
}

template <class T>
std::optional<QList<T>> optionalList(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found || found->isNull())
        return std::nullopt;
    return coding::decodeWholeList<T>(*found, path.key(key));
}

template <class T>
void putOptional(QJsonObject& object, QLatin1StringView key, const std::optional<T>& value) {
    if (value)
        object.insert(key, encodeValue<T>(*value));
}

template <class T>
QJsonArray encodeList(const QList<T>& list) {
    QJsonArray array;
    for (const auto& element : list)
        array.append(encodeValue<T>(element));
    return array;
}

} // namespace strictjson

namespace lenientjson {

// A key that is missing or null keeps the target's default; a present value of the wrong
// type fails the whole read. Lists are read whole: one bad element fails them.
template <class T>
void read(JsonRef object, QLatin1StringView key, const CodingPath& path, T& target) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found || found->isNull())
        return;
    if constexpr (coding::IsList<T>::value)
        target = coding::decodeWholeList<typename T::value_type>(*found, path.key(key));
    else
        target = decodeValue<T>(*found, path.key(key));
}

} // namespace lenientjson

} // namespace orvane
