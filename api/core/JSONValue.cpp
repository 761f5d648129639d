/*
 * Wraps Qt's JSON values in a type with strict access, equality and hashing. Parsed values enter
 * through `fromQJsonValue`, which rebuilds the whole tree with every number held as a double.
 * Accessors never convert between kinds: asking for the wrong one gives none. Equality and `qHash`
 * both start from `kind()` and walk the tree recursively, and must stay in step so that equal
 * values hash alike.
 */
#include "api/core/JSONValue.h"

#include <cmath>
#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonObject>

namespace orvane {

namespace {

// The first whole number above the qint64 range, and exact as a double, which the largest qint64
// is not. Hence the limit is tested with ">=".
constexpr double kTwoTo63 = 9223372036854775808.0;

// Integers outside a double's exact range are stored by Qt as integers; holding every
// number as a float keeps equality and re-encoding as the wire rules ask.
QJsonValue normalised(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Double:
        // Precision beyond a double is given up here: 9007199254740993 becomes 9007199254740992.
        return QJsonValue(value.toDouble());
    case QJsonValue::Array: {
        QJsonArray out;
        for (const auto& element : value.toArray())
            out.append(normalised(element));
        return out;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QJsonObject out;
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), normalised(it.value()));
        return out;
    }
    // Qt's mark for a value that is not there, such as a failed lookup. It is held as null, since
    // inserting an undefined value into a QJsonObject would remove the key.
    case QJsonValue::Undefined:
        return QJsonValue(QJsonValue::Null);
    default:
        return value;
    }
}

} // namespace

// The elements are wrapped values already, so what they hold is copied without another normalising
// pass.
JSONValue::JSONValue(const QList<JSONValue>& elements) {
    QJsonArray array;
    for (const auto& element : elements)
        array.append(element.m_value);
    m_value = array;
}

// A repeated key keeps its last value: {"a", 1}, {"a", 2} gives {"a": 2}. The list overload below
// does the same.
JSONValue JSONValue::makeObject(std::initializer_list<std::pair<QString, JSONValue>> pairs) {
    QJsonObject object;
    for (const auto& [key, value] : pairs)
        object.insert(key, value.m_value);
    return JSONValue(QJsonValue(object));
}

JSONValue JSONValue::makeObject(const QList<std::pair<QString, JSONValue>>& pairs) {
    QJsonObject object;
    for (const auto& [key, value] : pairs)
        object.insert(key, value.m_value);
    return JSONValue(QJsonValue(object));
}

JSONValue JSONValue::array(std::initializer_list<JSONValue> elements) {
    return JSONValue(QList<JSONValue>(elements));
}

JSONValue JSONValue::fromQJsonValue(const QJsonValue& value) {
    return JSONValue(normalised(value));
}

JSONValue::Kind JSONValue::kind() const {
    switch (m_value.type()) {
    case QJsonValue::String:
        return Kind::string;
    case QJsonValue::Double:
        return Kind::number;
    case QJsonValue::Bool:
        return Kind::boolean;
    case QJsonValue::Array:
        return Kind::array;
    case QJsonValue::Object:
        return Kind::object;
    // Undefined falls in here with null, so it never shows as a kind of its own.
    default:
        return Kind::null;
    }
}

// None means the key is absent or this is no object. A member that is present but null comes back
// as a value of kind null, so callers can tell the two apart.
std::optional<JSONValue> JSONValue::value(const QString& key) const {
    if (!m_value.isObject())
        return std::nullopt;
    const QJsonObject object = m_value.toObject();
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return std::nullopt;
    return JSONValue(it.value());
}

std::optional<JSONValue> JSONValue::element(qsizetype index) const {
    if (!m_value.isArray())
        return std::nullopt;
    const QJsonArray array = m_value.toArray();
    // Qt's `at` answers an index out of range with an undefined value, which would pass for a null
    // element; the check turns it into none.
    if (index < 0 || index >= array.size())
        return std::nullopt;
    return JSONValue(array.at(index));
}

std::optional<QString> JSONValue::stringValue() const {
    return m_value.isString() ? std::optional(m_value.toString()) : std::nullopt;
}

std::optional<double> JSONValue::numberValue() const {
    return m_value.isDouble() ? std::optional(m_value.toDouble()) : std::nullopt;
}

// Only whole numbers in range: 3.0 gives 3, while 3.5 and 1e19 give none. The range is checked
// ahead of the cast because converting a double that does not fit is undefined behaviour. The
// limit is symmetric, so -2^63 is refused too.
std::optional<qint64> JSONValue::intValue() const {
    if (!m_value.isDouble())
        return std::nullopt;
    const double number = m_value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= kTwoTo63)
        return std::nullopt;
    return static_cast<qint64>(number);
}

// Numbers do not count as booleans: 0 and 1 give none.
std::optional<bool> JSONValue::boolValue() const {
    return m_value.isBool() ? std::optional(m_value.toBool()) : std::nullopt;
}

// An empty array gives an empty list; none is kept for values that are not arrays.
std::optional<QList<JSONValue>> JSONValue::arrayValue() const {
    if (!m_value.isArray())
        return std::nullopt;
    QList<JSONValue> out;
    const QJsonArray array = m_value.toArray();
    out.reserve(array.size());
    for (const auto& element : array)
        out.append(JSONValue(element));
    return out;
}

// The map is sorted by key, whatever order the members were written in.
std::optional<QMap<QString, JSONValue>> JSONValue::objectValue() const {
    if (!m_value.isObject())
        return std::nullopt;
    QMap<QString, JSONValue> out;
    const QJsonObject object = m_value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(it.key(), JSONValue(it.value()));
    return out;
}

// Compares by content, with no conversion between kinds: the number 1 and the string "1" differ.
bool operator==(const JSONValue& a, const JSONValue& b) {
    const auto kind = a.kind();
    if (kind != b.kind())
        return false;
    switch (kind) {
    case JSONValue::Kind::null:
        return true;
    case JSONValue::Kind::boolean:
        return a.m_value.toBool() == b.m_value.toBool();
    case JSONValue::Kind::number:
        return a.m_value.toDouble() == b.m_value.toDouble();
    case JSONValue::Kind::string:
        return a.m_value.toString() == b.m_value.toString();
    case JSONValue::Kind::array: {
        const QJsonArray x = a.m_value.toArray();
        const QJsonArray y = b.m_value.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!(JSONValue(x.at(i)) == JSONValue(y.at(i))))
                return false;
        }
        return true;
    }
    case JSONValue::Kind::object: {
        const QJsonObject x = a.m_value.toObject();
        const QJsonObject y = b.m_value.toObject();
        // Keys are unique within an object, so equal sizes and every key of `x` found in `y` with
        // an equal value are enough; `y` needs no pass of its own.
        if (x.size() != y.size())
            return false;
        for (auto it = x.begin(); it != x.end(); ++it) {
            const auto other = y.constFind(it.key());
            // A missing key is not the same as a null member: {"a": null} and {"b": null} differ.
            if (other == y.constEnd() || !(JSONValue(it.value()) == JSONValue(other.value())))
                return false;
        }
        return true;
    }
    }
    return false;
}

size_t qHash(const JSONValue& value, size_t seed) {
    const auto kind = value.kind();
    // Mixing in the kind keeps values of different kinds, such as false and 0, from starting out
    // alike.
    seed = qHashMulti(seed, static_cast<int>(kind));
    switch (kind) {
    case JSONValue::Kind::null:
        return seed;
    case JSONValue::Kind::boolean:
        return qHashMulti(seed, *value.boolValue());
    case JSONValue::Kind::number: {
        const double number = *value.numberValue();
        // 0.0 and -0.0 compare equal, so both are hashed as 0.0.
        return qHashMulti(seed, number == 0.0 ? 0.0 : number);
    }
    case JSONValue::Kind::string:
        return qHashMulti(seed, *value.stringValue());
    case JSONValue::Kind::array: {
        const auto elements = *value.arrayValue();
        seed = qHashMulti(seed, elements.size());
        // Each hash seeds the next, so order counts, as it does in the comparison: [1, 2] and [2,
        // 1] are hashed differently.
        for (const auto& element : elements)
            seed = qHash(element, seed);
        return seed;
    }
    case JSONValue::Kind::object: {
        // Order-independent: the members are summed.
        size_t sum = 0;
        // Members are hashed apart from the running seed, which joins only after the sum;
        // threading it through them would make the result depend on their order.
        const auto members = *value.objectValue();
        for (auto it = members.begin(); it != members.end(); ++it)
            sum += qHashMulti(0, it.key(), qHash(it.value()));
        return qHashMulti(seed, sum);
    }
    }
    return seed;
}

} // namespace orvane
