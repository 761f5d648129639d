/*
 * Stores named suites of settings as JSON files through QSettings, with a second layer of
 * registered defaults held in memory. Reads go through object(), which prefers the stored value
 * and falls back to the default for the same suite name; the typed readers then convert or refuse
 * what it returns. Writes change the QSettings handle at once and synchronise it with the file,
 * except while AfterFirstPaint is holding, when both the explicit and the automatic
 * synchronisation are put off. The defaults are shared by the whole process and guarded by one
 * mutex.
 */
#include "kit/platform/DefaultsSuite.h"

#include "kit/platform/AfterFirstPaint.h"

#include <mutex>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

namespace orvane {

namespace {

// Byte data is the one kind that JSON has no spelling for: it is an object with one member.
const QString dataTag = QStringLiteral("data");

// Together with fromJson this sets which types survive the file. Integer kinds come back as 64-bit
// integers, and kinds without a case of their own are stored as their text.
QJsonValue toJson(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QByteArray:
        // Base64 keeps arbitrary bytes intact inside a JSON string: the bytes 1, 2, 3 become
        // {"data": "AQID"}.
        return QJsonObject{{dataTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QString& member : value.toStringList())
            array.append(member);
        return array;
    }
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& member : value.toList())
            array.append(toJson(member));
        return array;
    }
    default:
        return value.toString();
    }
}

QVariant fromJson(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // JSON has one number type, so the kind is worked out from the value. For 2.5 toInteger()
        // gives its default 0, which differs, and the double is kept; 5.0 equals 5 and comes back
        // as an integer.
        const qint64 whole = value.toInteger();
        if (static_cast<double>(whole) == number)
            return QVariant(whole);
        return number;
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        // Stays true for an empty array, which therefore reads as an empty string list. A single
        // member that is not a string makes the result a variant list.
        bool allStrings = true;
        QVariantList list;
        for (const QJsonValue& member : array) {
            allStrings = allStrings && member.isString();
            list.append(fromJson(member));
        }
        if (allStrings) {
            QStringList strings;
            for (const QJsonValue& member : array)
                strings.append(member.toString());
            return strings;
        }
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // Both the single member and its string value are required. Any other object gives an
        // invalid value, which readJson leaves out of the map.
        if (object.size() == 1 && object.value(dataTag).isString())
            return QByteArray::fromBase64(object.value(dataTag).toString().toLatin1());
        return {};
    }
    default:
        return {};
    }
}

bool readJson(QIODevice& device, QSettings::SettingsMap& map) {
    const QByteArray bytes = device.readAll();
    // An empty file is an empty suite, not a parse failure.
    if (bytes.trimmed().isEmpty())
        return true;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Returning false makes QSettings report a format error. The top level has to be an object,
    // since its members are the keys.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        QVariant value = fromJson(it.value());
        // Null and unsupported objects arrive here as invalid values; skipping them makes the key
        // read as unset, so a registered default can apply.
        if (value.isValid())
            map.insert(it.key(), value);
    }
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), toJson(it.value()));
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

// Each synchronisation waits for the disk twice (its lock and its file); while the application
// starts, that wait would hold up the window's first picture. The handles of this process share
// the unwritten values, so any of them sees a value at once; a fresh handle writes them all once
// the window is painted (a handle closed before then writes them as it closes).
void syncToFile(QSettings& settings, const QString& suiteName) {
    if (!AfterFirstPaint::holding()) {
        settings.sync();
        return;
    }
    // The name is captured by value because the handle that made the change may be gone when the
    // work runs.
    AfterFirstPaint::run(QCoreApplication::instance(),
                         [suiteName] { DefaultsSuite::open(suiteName)->sync(); });
}

// Keeps a handle's own synchronisation on the next turn of the event loop (which QSettings asks
// for after every change) from running while the application starts.
class StartupSyncHold : public QObject {
public:
    using QObject::QObject;

    static void watch(QSettings& settings) {
        auto* application = QCoreApplication::instance();
        // An event filter works only between objects of the same thread, and the filter lives in
        // the application's thread. Handles of other threads are left alone.
        if (!AfterFirstPaint::holding() || !application || settings.thread() != application->thread())
            return;
        // One filter serves all watched handles. The application owns it, and the QPointer turns
        // null when it is destroyed, so a later application object gets a new one.
        static QPointer<StartupSyncHold> hold;
        if (!hold)
            hold = new StartupSyncHold(application);
        settings.installEventFilter(hold);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        if (!AfterFirstPaint::holding()) {
            // Start-up is over, so the filter takes itself off this handle and lets the request
            // through.
            watched->removeEventFilter(this);
            return false;
        }
        // Swallows the request; syncToFile has queued the write that takes its place.
        return true;
    }
};

// Guards the map returned by registered(). That function does not lock, so its callers must hold
// this mutex while they use the reference.
std::mutex registeredMutex;
QHash<QString, QVariantMap>& registered() {
    static QHash<QString, QVariantMap> defaults;
    return defaults;
}

} // namespace

QSettings::Format DefaultsSuite::format() {
    // Registering again would add another format each time, so the static does it once and every
    // handle shares the result.
    static const QSettings::Format jsonFormat =
        QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson, Qt::CaseSensitive);
    return jsonFormat;
}

std::unique_ptr<QSettings> DefaultsSuite::open(const QString& suiteName) {
    // "orvane.app.settings" is organisation "orvane.app", application "settings".
    const qsizetype dot = suiteName.lastIndexOf(QLatin1Char('.'));
    // A name with no dot, or only a leading one, is taken whole as the application: "settings"
    // opens the same store as "orvane.app.settings". Registered defaults are still looked up by
    // the name as given.
    const QString organisation = dot <= 0 ? QStringLiteral("orvane.app") : suiteName.left(dot);
    const QString application = dot <= 0 ? suiteName : suiteName.mid(dot + 1);
    return std::make_unique<QSettings>(format(), QSettings::UserScope, organisation, application);
}

DefaultsSuite::DefaultsSuite(const QString& suiteName)
    : m_name(suiteName)
    , m_settings(open(suiteName)) {
    StartupSyncHold::watch(*m_settings);
}

QVariant DefaultsSuite::object(const QString& key) const {
    // A stored value wins even when it is false, zero or empty; only a missing one reaches the
    // defaults.
    QVariant value = m_settings->value(key);
    if (value.isValid())
        return value;
    std::lock_guard lock(registeredMutex);
    return registered().value(m_name).value(key);
}

std::optional<QString> DefaultsSuite::string(const QString& key) const {
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        // Numbers and booleans read as their text, as the platform's string reading does.
        return value.toString();
    // Byte data, lists and missing values give no string.
    default:
        return std::nullopt;
    }
}

bool DefaultsSuite::boolean(const QString& key) const {
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double:
        return value.toDouble() != 0;
    case QMetaType::QString: {
        // Text counts as true for "yes", "true" or a non-zero integer, whatever the case and outer
        // spaces. " Yes " and "2" are true; "on" and "2.5" are false, since toInt() gives 0 for
        // text it cannot read.
        const QString text = value.toString().trimmed().toLower();
        return text == u"yes" || text == u"true" || text.toInt() != 0;
    }
    default:
        return false;
    }
}

std::optional<QByteArray> DefaultsSuite::data(const QString& key) const {
    const QVariant value = object(key);
    // Accepts real byte data only; a stored string is not converted, so the caller can tell the
    // two apart.
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return std::nullopt;
}

void DefaultsSuite::set(const QString& key, const QVariant& value) {
    m_settings->setValue(key, value);
    syncToFile(*m_settings, m_name);
}

void DefaultsSuite::remove(const QString& key) {
    // Removes the stored value only. A registered default for the key shows through again
    // afterwards.
    m_settings->remove(key);
    syncToFile(*m_settings, m_name);
}

// Defaults live in memory and are never written to the suite's file, so they have to be registered
// again in each process. A second registration of the same key replaces the first.
void DefaultsSuite::registerDefault(const QString& suiteName, const QString& key, const QVariant& value) {
    std::lock_guard lock(registeredMutex);
    registered()[suiteName].insert(key, value);
}

void DefaultsSuite::clearRegisteredDefaults(const QString& suiteName) {
    std::lock_guard lock(registeredMutex);
    registered().remove(suiteName);
}

} // namespace orvane
