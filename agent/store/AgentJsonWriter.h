#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

namespace orvane::agentfile {

// Writes the agent's files straight into bytes: compact, "/" not escaped, numbers and strings
// as Qt's JSON writer gives them. The caller writes each object's keys in ascending order.
// The journal is saved on every change, and building Qt's JSON values for 10,000 entries first
// took several times longer than writing the text.
class JsonWriter {
public:
    explicit JsonWriter(qsizetype reserve = 0) { m_out.reserve(reserve); }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next member; keys go in ascending order.
    void key(QLatin1StringView name);
    void key(const QString& name);

    void value(const QString& text);
    void value(qint64 number);
    void value(double number);
    void value(bool truth);
    void date(const QDateTime& instant); // seconds since 2001-01-01T00:00:00Z
    // Any value that Qt holds; objects' keys come out sorted as Qt keeps them.
    void value(const QJsonValue& json);

    template <class T>
    void member(QLatin1StringView name, const T& v) {
        key(name);
        value(v);
    }
    template <class T>
    void optional(QLatin1StringView name, const std::optional<T>& v) {
        if (v)
            member(name, *v);
    }
    void dateMember(QLatin1StringView name, const QDateTime& instant) {
        key(name);
        date(instant);
    }
    void optionalDate(QLatin1StringView name, const std::optional<QDateTime>& instant) {
        if (instant)
            dateMember(name, *instant);
    }

    QByteArray take() { return std::move(m_out); }

private:
    void separate();
    void string(QStringView text);

    QByteArray m_out;
    bool m_first = true; // no member or element written yet at this level
};

} // namespace orvane::agentfile
