/*
 * Keeps one session per environment, either in the system keyring or in a locked map. The keyring
 * version also keeps two lists of environment ids in QSettings: one of environments with a saved
 * session, one of those whose signed-out session could not be deleted. `save` and `clear` update
 * both lists after touching the keyring, and `restore` reads them to decide whether an item may be
 * used and how a read failure is reported. The lists hold ids only, not tokens.
 */
#include "kit/session/SessionStorage.h"

#include "api/core/OrvaneCoding.h"
#include "kit/platform/DefaultsSuite.h"

#include <QSettings>
#include <QStringList>

#include <set>

namespace orvane {

std::unique_ptr<QSettings> settingsForSuite(const QString& suite) {
    return DefaultsSuite::open(suite);
}

namespace {

std::unique_ptr<QSettings> markerSettings(const std::optional<QString>& suite) {
    // An empty suite name is treated like a missing one and falls back to the application's own
    // settings.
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

namespace {

// Rewrites the whole list through a std::set, which sorts it and drops duplicates: adding "a" to
// ["b", "a"] stores ["a", "b"]. Removing an absent member is harmless.
void updateSortedSet(QSettings& settings, const QString& key, const QString& member, bool present) {
    const QStringList current = settings.value(key).toStringList();
    std::set<QString> members(current.begin(), current.end());
    if (present)
        members.insert(member);
    else
        members.erase(member);
    settings.setValue(key, QStringList(members.begin(), members.end()));
    // Written out at once, so that the marker does not wait for a later flush.
    settings.sync();
}

} // namespace

void KeychainSessionStorage::mark(const QString& environmentId, bool saved) const {
    updateSortedSet(*markerSettings(m_markerSuite), markerKey, environmentId, saved);
}

bool KeychainSessionStorage::isSignedOut(const QString& environmentId) const {
    return markerSettings(m_markerSuite)->value(signedOutKey).toStringList().contains(environmentId);
}

void KeychainSessionStorage::markSignedOut(const QString& environmentId, bool signedOut) const {
    auto settings = markerSettings(m_markerSuite);
    // Clearing a list that was never created would only write an empty one. The test is on the
    // key, not on this environment's membership.
    if (!signedOut && !settings->contains(signedOutKey))
        return;
    updateSortedSet(*settings, signedOutKey, environmentId, signedOut);
}

QCoro::Task<SessionRestoreOutcome> KeychainSessionStorage::restore(QString environmentId) {
    // Each failure is turned into an outcome, because callers rely on this task not throwing.
    auto keychain = m_keychain; // the storage may be replaced while the keyring answers
    if (isSignedOut(environmentId)) {
        // A session the person signed out of is never restored, even if its item survived.
        try {
            co_await keychain->deleteItem(environmentId);
            // Reached only when the deletion succeeded; after a failure the marker stays and the
            // next restore tries again.
            markSignedOut(environmentId, false);
        } catch (const KeychainFailure&) {
        }
        co_return SessionRestoreOutcome::absent();
    }
    std::optional<QByteArray> data;
    try {
        data = co_await keychain->read(environmentId);
    } catch (const KeychainFailure& failure) {
        qCCritical(keychainLog, "Session restore failed for %s: %s (%d)", qUtf8Printable(environmentId),
                   qUtf8Printable(failure.message()), failure.osStatus());
        // Tested before the saved marker, so a locked keyring is reported as locked even for an
        // environment that was never marked.
        if (failure.isInteractionNotAllowed())
            co_return SessionRestoreOutcome::interactionNotAllowed();
        // The marker separates a lost session from a first launch: the same read failure is
        // `unavailable` for a marked environment and `absent` for an unmarked one.
        if (isMarked(environmentId))
            co_return SessionRestoreOutcome::unavailable(failure.message(), failure.isModuleUnavailable());
        co_return SessionRestoreOutcome::absent();
    }
    if (!data)
        co_return SessionRestoreOutcome::absent();
    try {
        co_return SessionRestoreOutcome::found(OrvaneCoding::decode<StoredSession>(*data));
    } catch (const DecodingError&) {
        // Unreadable data is discarded; the marker stays, the person signs in again.
    }
    // Deletion happens here because co_await is not allowed inside a catch handler. If it fails,
    // the outcome is still `absent`, and the next restore meets the same item again.
    try {
        co_await keychain->deleteItem(environmentId);
    } catch (const KeychainFailure&) {
    }
    co_return SessionRestoreOutcome::absent();
}

// The markers change only after the keyring write succeeded. A failing write throws to the caller
// and leaves both as they were, so a signed-out environment stays blocked.
QCoro::Task<void> KeychainSessionStorage::save(StoredSession session, QString environmentId) {
    auto keychain = m_keychain;
    const QByteArray data = OrvaneCoding::encode(session);
    co_await keychain->write(data, environmentId);
    mark(environmentId, true);
    markSignedOut(environmentId, false);
}

QCoro::Task<bool> KeychainSessionStorage::clear(QString environmentId) {
    auto keychain = m_keychain;
    bool removed = true;
    try {
        co_await keychain->deleteItem(environmentId);
    } catch (const KeychainFailure&) {
        removed = false;
    }
    // The saved marker goes regardless: a leftover item then reads as absent, not
    // unavailable; the signed-out marker keeps that leftover from being restored.
    mark(environmentId, false);
    // A successful deletion also lifts an older signed-out marker; a failed one sets it.
    markSignedOut(environmentId, !removed);
    co_return removed;
}

QCoro::Task<SessionRestoreOutcome> InMemorySessionStorage::restore(QString environmentId) {
    // Starts as `absent`, which is the answer when nothing is forced and the map has no entry. A
    // forced outcome wins over a stored session.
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
    // Replaces an earlier session of the same environment.
    m_sessions.insert(environmentId, session);
    co_return;
}

QCoro::Task<bool> InMemorySessionStorage::clear(QString environmentId) {
    QMutexLocker locker(&m_lock);
    m_sessions.remove(environmentId);
    co_return true;
}

// An empty optional ends the forcing, and restores read the map again.
void InMemorySessionStorage::force(std::optional<SessionRestoreOutcome> outcome) {
    QMutexLocker locker(&m_lock);
    m_forcedOutcome = std::move(outcome);
}

// Looks at the map alone, so a forced outcome does not show here.
std::optional<StoredSession> InMemorySessionStorage::storedSession(const QString& environmentId) const {
    QMutexLocker locker(&m_lock);
    const auto it = m_sessions.constFind(environmentId);
    return it == m_sessions.constEnd() ? std::nullopt : std::optional<StoredSession>(*it);
}

} // namespace orvane
