#pragma once

#include "kit/session/Keychain.h"
#include "kit/session/StoredSessionRecords.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QMap>
#include <QMutex>
#include <QSettings>

namespace orvane {

// What reading an environment's stored session found.
struct SessionRestoreOutcome {
    enum class Kind { session, unavailable, absent, interactionNotAllowed };
    Kind kind = Kind::absent;
    std::optional<StoredSession> session; // for `session`
    QString message;                      // for `unavailable`: the keyring's message
    // For `unavailable`: the installation lacks its keyring module (the message says which file),
    // which the person is told.
    bool moduleUnavailable = false;

    static SessionRestoreOutcome found(StoredSession stored) {
        return {Kind::session, std::move(stored), {}};
    }
    static SessionRestoreOutcome unavailable(QString message, bool moduleUnavailable = false) {
        return {Kind::unavailable, std::nullopt, message, moduleUnavailable};
    }
    static SessionRestoreOutcome absent() { return {Kind::absent, std::nullopt, {}}; }
    static SessionRestoreOutcome interactionNotAllowed() {
        return {Kind::interactionNotAllowed, std::nullopt, {}};
    }

    friend bool operator==(const SessionRestoreOutcome&, const SessionRestoreOutcome&) = default;
};

// Where the session store keeps one signed-in session per server environment.
class SessionStorage {
public:
    virtual ~SessionStorage() = default;
    virtual QCoro::Task<SessionRestoreOutcome> restore(QString environmentId) = 0; // never throws
    virtual QCoro::Task<void> save(StoredSession session, QString environmentId) = 0;
    // Never throws; false when the stored session could not be removed (it is then kept
    // from being restored all the same).
    virtual QCoro::Task<bool> clear(QString environmentId) = 0;
};

// Sessions in the system keyring, one item per environment, plus a marker of the
// environments a session was ever saved for: an unreadable keyring is then reported as
// "unavailable" for those and as a plain first launch for the others.
class KeychainSessionStorage : public SessionStorage {
public:
    static inline const QString markerKey = QStringLiteral("sessionSavedEnvironments");
    // Environments whose signed-out session could not be deleted from the keyring: restore
    // ignores (and again tries to delete) their item until a new session is saved.
    static inline const QString signedOutKey = QStringLiteral("sessionSignedOutEnvironments");

    // No marker suite: the application's own settings ("orvane.app" / "Orvane").
    explicit KeychainSessionStorage(std::shared_ptr<SessionKeychain> keychain,
                                    std::optional<QString> markerSuite = std::nullopt);

    QCoro::Task<SessionRestoreOutcome> restore(QString environmentId) override;
    QCoro::Task<void> save(StoredSession session, QString environmentId) override;
    QCoro::Task<bool> clear(QString environmentId) override;

    bool isMarked(const QString& environmentId) const;
    void mark(const QString& environmentId, bool saved) const;
    bool isSignedOut(const QString& environmentId) const;
    void markSignedOut(const QString& environmentId, bool signedOut) const;

private:
    std::shared_ptr<SessionKeychain> m_keychain;
    std::optional<QString> m_markerSuite;
};

// Sessions in memory, for previews and tests; can be told to answer every restore alike.
class InMemorySessionStorage : public SessionStorage {
public:
    explicit InMemorySessionStorage(QMap<QString, StoredSession> sessions = {})
        : m_sessions(std::move(sessions)) {}

    QCoro::Task<SessionRestoreOutcome> restore(QString environmentId) override;
    QCoro::Task<void> save(StoredSession session, QString environmentId) override;
    QCoro::Task<bool> clear(QString environmentId) override;

    void force(std::optional<SessionRestoreOutcome> outcome);
    std::optional<StoredSession> storedSession(const QString& environmentId) const;

private:
    mutable QMutex m_lock;
    QMap<QString, StoredSession> m_sessions;
    std::optional<SessionRestoreOutcome> m_forcedOutcome;
};

// The QSettings of a defaults suite name ("orvane.app.settings" → "orvane.app" / "settings").
std::unique_ptr<QSettings> settingsForSuite(const QString& suite);

} // namespace orvane
