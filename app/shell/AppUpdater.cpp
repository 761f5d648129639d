/*
 * Keeps the update state that controls show and passes their requests to an engine made by the
 * caller's factory. The factory is asked once, in the constructor, and only for a configured
 * build; without an engine both flags start false and a check does nothing. Afterwards the
 * engine's signal keeps the can-check flag current, while the automatic-check flag is a copy, read
 * once and then changed through its setter.
 */
#include "app/shell/AppUpdater.h"

#include <QUrl>

namespace orvane {

namespace {

QString stringOrEmpty(const QVariantMap& info, const QString& key) {
    const QVariant value = info.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

AppUpdater::AppUpdater(const QVariantMap& info, ControllerFactory makeController, QObject* parent)
    : QObject(parent) {
    if (!isConfigured(info) || !makeController)
        return;
    m_feedHost = QUrl(stringOrEmpty(info, QStringLiteral("SUFeedURL")), QUrl::StrictMode).host();
    m_controller = makeController(this);
    if (!m_controller)
        return;
    m_automaticallyChecks = m_controller->automaticallyChecksForUpdates();
    // Queued, so the slot runs from the event loop and not inside the engine's own emit; the
    // direct read below supplies the first value.
    connect(m_controller, &UpdaterController::canCheckForUpdatesChanged, this,
            &AppUpdater::setCanCheckForUpdates, Qt::QueuedConnection);
    setCanCheckForUpdates(m_controller->canCheckForUpdates());
}

AppUpdater::~AppUpdater() = default;

bool AppUpdater::isConfigured(const QVariantMap& info) {
    // The scheme is compared as written: QUrl would lower-case it.
    const QString feedText = stringOrEmpty(info, QStringLiteral("SUFeedURL"));
    const QUrl feed(feedText, QUrl::StrictMode);
    if (!feed.isValid() || !feedText.startsWith(QStringLiteral("https:")) ||
        feed.scheme() != QLatin1StringView("https"))
        return false;
    const QString key = stringOrEmpty(info, QStringLiteral("SUPublicEDKey"));
    // A missing key, one that is not a string and one made of spaces and tabs all count as blank.
    for (const QChar c : key) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return true;
    }
    return false;
}

// The engine is told even when the copy already holds this value; only the signal depends on a
// difference.
void AppUpdater::setAutomaticallyChecks(bool value) {
    if (m_controller)
        m_controller->setAutomaticallyChecksForUpdates(value);
    if (m_automaticallyChecks == value)
        return;
    m_automaticallyChecks = value;
    Q_EMIT automaticallyChecksChanged();
}

void AppUpdater::checkForUpdates() {
    if (m_controller)
        m_controller->checkForUpdates();
}

void AppUpdater::setCanCheckForUpdates(bool value) {
    if (m_canCheckForUpdates == value)
        return;
    m_canCheckForUpdates = value;
    Q_EMIT canCheckForUpdatesChanged();
}

} // namespace orvane
