#pragma once

#include <initializer_list>
#include <optional>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <utility>

namespace orvane {

// A JSON value whose shape is not fixed in advance. Nested arrays and objects live in
// Qt's implicitly shared storage, so copies are cheap. Numbers are held as 64-bit floats.
class JSONValue {
public:
    enum class Kind { string, number, boolean, array, object, null };

    JSONValue() = default; // null
    JSONValue(std::nullptr_t) {}
    JSONValue(const QString& text)
        : m_value(text) {}
    JSONValue(const char* text)
        : m_value(QString::fromUtf8(text)) {}
    JSONValue(double number)
        : m_value(number) {}
    JSONValue(int number)
        : m_value(static_cast<double>(number)) {}
    JSONValue(qint64 number)
        : m_value(static_cast<double>(number)) {}
    JSONValue(bool flag)
        : m_value(flag) {}
    JSONValue(const QList<JSONValue>& elements);

    // An object of the pairs; a later pair replaces an earlier one with the same key.
    static JSONValue makeObject(std::initializer_list<std::pair<QString, JSONValue>> pairs);
    static JSONValue makeObject(const QList<std::pair<QString, JSONValue>>& pairs);
    static JSONValue array(std::initializer_list<JSONValue> elements);

    // From Qt's value: integers become floats, undefined becomes null.
    static JSONValue fromQJsonValue(const QJsonValue& value);
    const QJsonValue& toQJsonValue() const { return m_value; }
    // Qt's value as it stands, without the walk fromQJsonValue makes: only for a value already
    // in this form (numbers as floats, nothing undefined), such as one made of parts of others.
    static JSONValue fromNormalQJsonValue(QJsonValue value) { return JSONValue(std::move(value)); }

    Kind kind() const;

    std::optional<JSONValue> value(const QString& key) const;
    std::optional<JSONValue> element(qsizetype index) const;
    std::optional<QString> stringValue() const;
    std::optional<double> numberValue() const;
    std::optional<qint64> intValue() const;
    std::optional<bool> boolValue() const;
    std::optional<QList<JSONValue>> arrayValue() const;
    std::optional<QMap<QString, JSONValue>> objectValue() const;
    bool isNull() const { return kind() == Kind::null; }

    friend bool operator==(const JSONValue& a, const JSONValue& b);

private:
    explicit JSONValue(QJsonValue value)
        : m_value(std::move(value)) {}
    QJsonValue m_value{QJsonValue::Null};
};

size_t qHash(const JSONValue& value, size_t seed = 0);

} // namespace orvane
