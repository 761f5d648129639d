#pragma once

#include "api/auth/HandoffExchanger.h"
#include "api/auth/SessionAPI.h"
#include "api/core/AuthEvent.h"
#include "api/core/ClientInfo.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/HandoffSignIn.h"
#include "kit/session/SessionState.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionTokenProvider.h"
#include "kit/writes/SessionTurns.h"

#include <functional>
#include <memory>
#include <optional>
#include <QObject>
#include <QTimer>

namespace orvane {

class RecordWrites;

// Owns the session of the application: the one SessionState the interface and the service
// container observe, the token the client sends, the session kept in the keyring and the
// cached description of the signed-in person. Main thread only; every state change goes
// through setState().
class SessionStore : public QObject {
    Q_OBJECT
public:
    enum class ValidationOutcome { ok, lost, gated, workspaceRejected, offline, notSignedIn };

    struct Backend {
        std::shared_ptr<SessionAPI> api;
        std::shared_ptr<HandoffExchanger> exchanger;
    };

    static inline const QString exchangeFailureText =
        QStringLiteral("Could not reach Orvane to finish sign-in. Check your connection and try again.");
    static inline const QString keychainNoticeText =
        QStringLiteral("Signed in, but the session could not be saved \u2014 you may need to sign in again "
                       "after relaunching.");
    static inline const QString keychainClearNoticeText =
        QStringLiteral("Signed out, but the saved session could not be removed from the keyring.");
    // How long a locked keyring may keep the store restoring before the sign-in screen offers
    // to try again.
    static constexpr int lockedKeyringWaitMs = 30'000;
    static constexpr int lockedKeyringRetryMs = 3'000;

    SessionStore(ServerEnvironment environment, ClientInfo clientInfo,
                 std::shared_ptr<SessionStorage> storage, std::shared_ptr<DiskCache> cache,
                 std::shared_ptr<WebAuthenticationRunner> webRunner, QObject* parent = nullptr);

    // Points the store at a back end and a server. A pending browser sign-in for another
    // server is cancelled: its result would belong to the old server.
    void configure(Backend backend, ServerEnvironment environment);

    const SessionState& state() const { return m_state; }
    const ServerEnvironment& environment() const { return m_environment; }
    void setEnvironment(ServerEnvironment environment);
    const std::optional<QString>& keychainNotice() const { return m_keychainNotice; }
    void setKeychainNotice(std::optional<QString> notice);
    const std::optional<QDateTime>& signedInAt() const { return m_signedInAt; }
    bool freshBrowserSessionNeeded() const { return m_freshBrowserSessionNeeded; }
    std::shared_ptr<SessionTokenProvider> tokenProvider() const { return m_tokenProvider; }
    const std::optional<QString>& currentDigest() const { return m_currentDigest; }

    std::function<void(const SessionState& old, const SessionState& now)> onStateChange;
    // A workspace refused the person ("not a member"): the one the refused request went to, empty
    // when it went to none.
    std::function<void(const QString& workspaceId)> onWorkspaceRejected;
    // After every check with the service, with what it found.
    std::function<void(ValidationOutcome)> onCheckFinished;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    int lockedRetryMs = lockedKeyringRetryMs;

    void setState(SessionState state);
    QCoro::Task<void> restore();
    QCoro::Task<void> reload();
    QCoro::Task<ValidationOutcome> validate();
    void handleAuthEvent(const AuthEvent& event);
    QCoro::Task<void> signOut();
    QCoro::Task<void> enterDemo(std::optional<SessionUser> user, std::optional<QString> workspaceId,
                                bool markSignedIn);

    QCoro::Task<void> beginWebSignIn();
    bool handleCallback(const QUrl& url);
    void cancelWebSignIn();
    QCoro::Task<void> adoptSession(HandoffExchangeResponse response,
                                   std::optional<ServerEnvironment> environment = std::nullopt);

    // The road of the account's own writes: bound to the signed-in person rather than to a
    // workspace, so that signing out (or in as someone else) drops what still waits.
    RecordWrites& writes();
    // The count of the account's session turns: it moves at every sign-out and sign-in (see
    // `SessionTurns`).
    quint64 sessionTurn() const;

Q_SIGNALS:
    void stateChanged();
    void environmentChanged();
    void keychainNoticeChanged();
    void signedInAtChanged();

private:
    QCoro::Task<ValidationOutcome> check(Session captured);
    QCoro::Task<ValidationOutcome> classify(APIError error, Session session);
    QCoro::Task<bool> accountHasNoWorkspaces();
    QCoro::Task<void> endIfCurrent(Session session);
    QCoro::Task<void> endSession(Session session, SignOutReason reason);
    QCoro::Task<void> forgetStoredSession(Session session);
    QCoro::Task<void> exchange(QString code, QString verifier, ServerEnvironment environment,
                               quint64 attempt);
    bool holdsToken(const QString& token) const;
    void installIfCurrent(const Session& session, SessionState next);
    void retryRestoreWhileLocked();

    SessionState m_state = SessionState::restoring();
    ServerEnvironment m_environment;
    std::optional<QString> m_keychainNotice;
    std::optional<QDateTime> m_signedInAt;
    std::shared_ptr<SessionTokenProvider> m_tokenProvider = std::make_shared<SessionTokenProvider>();
    ClientInfo m_clientInfo;
    std::shared_ptr<SessionStorage> m_storage;
    std::shared_ptr<DiskCache> m_cache;
    std::shared_ptr<WebAuthenticationRunner> m_webRunner;
    std::optional<Backend> m_backend;
    bool m_freshBrowserSessionNeeded = false;
    std::optional<QString> m_currentDigest;
    quint64 m_signInAttempt = 0;          // which browser sign-in may still finish
    quint64 m_adoption = 0;               // which adoption may still install its session
    std::optional<QString> m_endingToken; // a session being ended is ended once
    quint64 m_signOuts = 0;
    RecordWrites* m_writes = nullptr; // made on first use, a child of the store
    mutable SessionTurns m_sessionTurns;
    QTimer m_lockedRetry;
    QDateTime m_lockedSince;
};

} // namespace orvane
