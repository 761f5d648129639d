#include "kit/session/SessionStorage.h"

#include "api/core/OrvaneCoding.h"

#include <QSettings>
#include <QStringList>

#include <set>

namespace orvane {

std::unique_ptr<QSettings> settingsForSuite(const QString& suite) {
    const qsizetype dot = suite.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return std::make_unique<QSettings>(QStringLiteral("orvane.app"), suite);
    return std::make_unique<QSettings>(suite.left(dot), suite.mid(dot + 1));
}

namespace {

std::unique_ptr<QSettings> markerSettings(const std::optional<QString>& suite) {
    if (suite && !suite->isEmpty())
        return settingsForSuite(*suite);
    return std::make_unique<QSettings>(QStringLiteral("orvane.app"), QStringLiteral("Orvane"));
}

} // namespace

KeychainSessionStorage::KeychainSessionStorage(std::shared_ptr<SessionKeychain> keychain,
                                               std::optional<QString> markerSuite)
    : m_keychain(std::move(keychain))
    , m_markerSuite(std::move(markerSuite)) {}

bool KeychainSessionStorage::isMarked(const QString& environmentId) const {
    return markerSettings(m_markerSuite)->value(markerKey).toStringList().contains(environmentId);
}

void KeychainSessionStorage::mark(const QString& environmentId, bool saved) const {
    auto settings = markerSettings(m_markerSuite);
    const QStringList current = settings->value(markerKey).toStringList();
    std::set<QString> marked(current.begin(), current.end());
    if (saved)
        marked.insert(environmentId);
    else
        marked.erase(environmentId);
    settings->setValue(markerKey, QStringList(marked.begin(), marked.end()));
    settings->sync();
}

QCoro::Task<SessionRestoreOutcome> KeychainSessionStorage::restore(QString environmentId) {
    auto keychain = m_keychain; // the storage may be replaced while the keyring answers
    std::optional<QByteArray> data;
    try {
        data = co_await keychain->read(environmentId);
    } catch (const KeychainFailure& failure) {
        qCCritical(keychainLog, "Session restore failed for %s: %s (%d)", qUtf8Printable(environmentId),
                   qUtf8Printable(failure.message()), failure.osStatus());
        if (failure.isInteractionNotAllowed())
            co_return SessionRestoreOutcome::interactionNotAllowed();
        if (isMarked(environmentId))
            co_return SessionRestoreOutcome::unavailable(failure.message());
        co_return SessionRestoreOutcome::absent();
    }
    if (!data)
        co_return SessionRestoreOutcome::absent();
    try {
        co_return SessionRestoreOutcome::found(OrvaneCoding::decode<StoredSession>(*data));
    } catch (const DecodingError&) {
        // Unreadable data is discarded; the marker stays, the person signs in again.
    }
    try {
        co_await keychain->deleteItem(environmentId);
    } catch (const KeychainFailure&) {
    }
    co_return SessionRestoreOutcome::absent();
}

QCoro::Task<void> KeychainSessionStorage::save(StoredSession session, QString environmentId) {
    auto keychain = m_keychain;
    const QByteArray data = OrvaneCoding::encode(session);
    co_await keychain->write(data, environmentId);
    mark(environmentId, true);
}

QCoro::Task<void> KeychainSessionStorage::clear(QString environmentId) {
    auto keychain = m_keychain;
    try {
        co_await keychain->deleteItem(environmentId);
    } catch (const KeychainFailure&) {
        // The marker goes regardless: a leftover item then reads as absent, not unavailable.
    }
    mark(environmentId, false);
}

QCoro::Task<SessionRestoreOutcome> InMemorySessionStorage::restore(QString environmentId) {
    SessionRestoreOutcome outcome;
    {
        QMutexLocker locker(&m_lock);
        if (m_forcedOutcome)
            outcome = *m_forcedOutcome;
        else if (const auto it = m_sessions.constFind(environmentId); it != m_sessions.constEnd())
            outcome = SessionRestoreOutcome::found(*it);
    }
    co_return outcome;
}

QCoro::Task<void> InMemorySessionStorage::save(StoredSession session, QString environmentId) {
    QMutexLocker locker(&m_lock);
    m_sessions.insert(environmentId, session);
    co_return;
}

QCoro::Task<void> InMemorySessionStorage::clear(QString environmentId) {
    QMutexLocker locker(&m_lock);
    m_sessions.remove(environmentId);
    co_return;
}

void InMemorySessionStorage::force(std::optional<SessionRestoreOutcome> outcome) {
    QMutexLocker locker(&m_lock);
    m_forcedOutcome = std::move(outcome);
}

std::optional<StoredSession> InMemorySessionStorage::storedSession(const QString& environmentId) const {
    QMutexLocker locker(&m_lock);
    const auto it = m_sessions.constFind(environmentId);
    return it == m_sessions.constEnd() ? std::nullopt : std::optional<StoredSession>(*it);
}

} // namespace orvane
