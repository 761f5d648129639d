#pragma once

#include <memory>
#include <optional>
#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace orvane {

// A named, typed key-value suite kept between runs: strings, booleans, integers, byte data and
// string arrays keep their kinds (a text "4096" is not a number). Every handle on the same
// suite name shares one file, "<config>/<organisation>/<application>.json", so the components
// that open a suite by name see each other's writes at once.
class DefaultsSuite {
public:
    explicit DefaultsSuite(const QString& suiteName);

    const QString& name() const { return m_name; }

    // The stored value, else the suite's registered default, else an invalid QVariant.
    QVariant object(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    bool boolean(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;

    // Writes at once (the file is synchronised before returning).
    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    bool contains(const QString& key) const { return m_settings->contains(key); }

    // Values answered while nothing is stored under a key; not written to the file.
    static void registerDefault(const QString& suiteName, const QString& key, const QVariant& value);
    static void clearRegisteredDefaults(const QString& suiteName);

    // The QSettings file format behind every suite.
    static QSettings::Format format();
    static std::unique_ptr<QSettings> open(const QString& suiteName);

private:
    QString m_name;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace orvane
