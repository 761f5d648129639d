/*
 * Drives the sign-in state machine: it restores a stored session, runs the browser hand-off,
 * checks the token with the service, and ends sessions on request or when the service rejects
 * them. State changes go through `setState`, which keeps the token provider and digest in step;
 * the one step from signing in to exchanging sets the state directly. Because nearly every
 * operation suspends, code after a co_await first checks that the store still exists and that the
 * token, environment or counter it started with is still current. `m_signInAttempt` numbers
 * browser sign-ins, `m_adoption` guards sessions being saved, and `m_endingToken` marks a session
 * being removed.
 */
#include "kit/session/SessionStore.h"

#include "api/core/OrvaneClient.h"
#include "kit/errors/PresentableError.h"
#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

#include <QPointer>

namespace orvane {

namespace {

// Flattens role and invoicing access to their wire strings for the cache; `userFromSnapshot` turns
// them back. The initializers follow the record's field order.
CachedSessionSnapshot snapshotOf(const SessionResponse& response, const QDateTime& savedAt) {
    return CachedSessionSnapshot{response.user.id,
                                 response.user.email,
                                 response.user.name,
                                 response.user.role.wireValue(),
                                 response.user.invoicingAccess
                                     ? std::optional<QString>(response.user.invoicingAccess->wireValue())
                                     : std::nullopt,
                                 response.workspaceId,
                                 savedAt};
}

// Rebuilds only the person; the caller takes the workspace id from the snapshot itself.
SessionUser userFromSnapshot(const CachedSessionSnapshot& snapshot) {
    return SessionUser{snapshot.userId, snapshot.email, snapshot.name, WorkspaceRole::fromWire(snapshot.role),
                       snapshot.invoicingAccess
                           ? std::optional(InvoicingAccess::fromWire(*snapshot.invoicingAccess))
                           : std::nullopt};
}

} // namespace

SessionStore::SessionStore(ServerEnvironment environment, ClientInfo clientInfo,
                           std::shared_ptr<SessionStorage> storage, std::shared_ptr<DiskCache> cache,
                           std::shared_ptr<WebAuthenticationRunner> webRunner, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_clientInfo(std::move(clientInfo))
    , m_storage(std::move(storage))
    , m_cache(std::move(cache))
    , m_webRunner(std::move(webRunner)) {
    // Single shot: each further retry is armed by `restore` when it finds the keyring still
    // locked.
    m_lockedRetry.setSingleShot(true);
    connect(&m_lockedRetry, &QTimer::timeout, this, &SessionStore::retryRestoreWhileLocked);
}

void SessionStore::configure(Backend backend, ServerEnvironment environment) {
    // The backend goes in first, so listeners of environmentChanged already find the new one. With
    // an unchanged environment the backend is still replaced, but no signal is sent.
    m_backend = std::move(backend);
    setEnvironment(std::move(environment));
}

void SessionStore::setEnvironment(ServerEnvironment environment) {
    if (environment == m_environment)
        return;
    m_environment = std::move(environment);
    ++m_adoption; // a session being saved belongs to the server it was signed in on
    // A browser sign-in belongs to the server it was started against.
    if (m_state.is<SessionState::SigningIn>() || m_state.is<SessionState::Exchanging>()) {
        // The number moves before the cancel, so a browser call that ends because of it finds
        // itself outdated and leaves the state alone.
        ++m_signInAttempt;
        m_webRunner->cancel();
        setState(SessionState::signedOut());
    }
    Q_EMIT environmentChanged();
}

void SessionStore::setKeychainNotice(std::optional<QString> notice) {
    if (notice == m_keychainNotice)
        return;
    m_keychainNotice = std::move(notice);
    Q_EMIT keychainNoticeChanged();
}

// The order matters: state, digest and token are all in place before anyone is notified, so a
// request sent from a listener carries the new token. A state without a session clears both digest
// and token.
void SessionStore::setState(SessionState state) {
    const SessionState old = m_state;
    m_state = std::move(state);
    const auto session = m_state.session();
    m_currentDigest = session ? std::optional(OrvaneClient::sessionDigest(session->token)) : std::nullopt;
    m_tokenProvider->setToken(session ? std::optional(session->token) : std::nullopt);
    sessionTurn(); // moves before anyone hears of the change
    // Leaving the restoring state ends the wait for a locked keyring, so a late retry cannot
    // disturb the new state.
    if (!m_state.is<SessionState::Restoring>()) {
        m_lockedRetry.stop();
        m_lockedSince = QDateTime();
    }
    // The signal is sent only for a real difference, while the hook below runs on every call, even
    // with equal states.
    if (!(old == m_state))
        Q_EMIT stateChanged();
    if (onStateChange)
        onStateChange(old, m_state);
}

// The test used after a suspension to see whether a result still concerns the current session. It
// is true for a gated session as well.
bool SessionStore::holdsToken(const QString& token) const {
    const auto session = m_state.session();
    return session && session->token == token;
}

// Drops `next` when another session, or none, has taken over in the meantime.
void SessionStore::installIfCurrent(const Session& session, SessionState next) {
    if (holdsToken(session.token))
        setState(std::move(next));
}

QCoro::Task<void> SessionStore::restore() {
    // The store can be destroyed or reconfigured during an await, so storage, cache and
    // environment are copied first and `self` tells whether members may still be touched.
    QPointer<SessionStore> self(this);
    auto storage = m_storage;
    auto cache = m_cache;
    const ServerEnvironment environment = m_environment;
    const SessionRestoreOutcome outcome = co_await storage->restore(environment.id);
    if (!self || !(m_environment == environment))
        co_return; // the server changed meanwhile; its own restore follows
    switch (outcome.kind) {
    case SessionRestoreOutcome::Kind::absent:
        setState(SessionState::signedOut());
        co_return;
    case SessionRestoreOutcome::Kind::unavailable:
        // A keyring module missing from the installation is named; the desktop keyring's own
        // failures read as before.
        setState(SessionState::signedOut(
            SignOutReason::keychainUnavailable(outcome.moduleUnavailable ? outcome.message : QString())));
        co_return;
    case SessionRestoreOutcome::Kind::interactionNotAllowed:
        // A locked keyring: keep waiting, retry now and then, and after a bounded wait let
        // the sign-in screen offer to try again (the stored session stays).
        if (!m_lockedSince.isValid())
            m_lockedSince = now();
        {
            const QDateTime since = m_lockedSince; // setState keeps it only while restoring
            setState(SessionState::restoring());
            m_lockedSince = since;
        }
        m_lockedRetry.start(lockedRetryMs);
        co_return;
    case SessionRestoreOutcome::Kind::session:
        break;
    }
    const std::optional<CachedSessionSnapshot> snapshot =
        co_await cache->read<CachedSessionSnapshot>(CacheKey::session(), environment.id);
    // The cache read suspended again, so the earlier check no longer holds.
    if (!self || !(m_environment == environment))
        co_return;
    // Without a snapshot the session is installed with no user and no workspace; a later
    // successful check fills them in.
    Session session{outcome.session->token, outcome.session->expiresAt,
                    snapshot ? std::optional(userFromSnapshot(*snapshot)) : std::nullopt,
                    snapshot ? snapshot->workspaceId : std::nullopt, m_environment};
    setState(SessionState::signedIn(std::move(session)));
}

void SessionStore::retryRestoreWhileLocked() {
    if (!m_state.is<SessionState::Restoring>())
        return;
    // The wait is measured from the first locked answer. Once it reaches the limit, the state
    // becomes signed out and no further retry is armed.
    if (m_lockedSince.isValid() && m_lockedSince.msecsTo(now()) >= lockedKeyringWaitMs) {
        setState(SessionState::signedOut(SignOutReason::keychainUnavailable()));
        return;
    }
    // Not awaited: the task starts at once and reports through the state. If the keyring is still
    // locked, it arms the timer again.
    restore();
}

QCoro::Task<void> SessionStore::reload() {
    QPointer<SessionStore> self(this);
    // Forgetting the earlier start gives a reload the full waiting time again.
    m_lockedSince = QDateTime();
    setState(SessionState::restoring());
    co_await restore();
}

// The hook hears the outcome of real checks only; without a backend, without a session or in the
// demo, the caller just gets `notSignedIn`.
QCoro::Task<SessionStore::ValidationOutcome> SessionStore::validate() {
    QPointer<SessionStore> self(this);
    const auto captured = m_state.session();
    if (!m_backend || !captured || captured->isDemo())
        co_return ValidationOutcome::notSignedIn;
    const ValidationOutcome outcome = co_await check(*captured);
    if (self && onCheckFinished)
        onCheckFinished(outcome);
    co_return outcome;
}

QCoro::Task<SessionStore::ValidationOutcome> SessionStore::check(Session captured) {
    QPointer<SessionStore> self(this);
    auto api = m_backend->api;
    auto cache = m_cache;
    SessionResponse response;
    // The error is carried out of the handler because `classify` must be awaited, and co_await is
    // not allowed inside a catch block.
    std::optional<APIError> failure;
    try {
        response = co_await api->getSession();
    } catch (const APIError& error) {
        failure = error;
    } catch (...) {
        // Anything other than an APIError says nothing about the session, so it is kept and the
        // check counts as offline.
        co_return ValidationOutcome::offline;
    }
    if (!self)
        co_return ValidationOutcome::offline;
    if (failure) {
        const ValidationOutcome outcome = co_await classify(*failure, captured);
        co_return outcome;
    }
    // The check speaks only for the session it asked about: a session replaced or ended
    // meanwhile keeps its state and its snapshot.
    if (!holdsToken(captured.token) || m_endingToken == captured.token)
        co_return ValidationOutcome::ok;
    // Token and expiry stay those of the captured session; only the person and workspace come from
    // the answer.
    Session updated = captured;
    updated.user = response.user;
    updated.workspaceId = response.workspaceId;
    if (const auto* gated = m_state.get<SessionState::Gated>()) {
        // A successful check lifts the other gates, but an unverified email stays gated: the
        // gate's message asks for a new sign-in.
        if (gated->gate != Gate::emailUnverified)
            setState(SessionState::signedIn(updated));
    } else if (m_state.is<SessionState::SignedIn>()) {
        setState(SessionState::signedIn(updated));
    }
    CachedSessionSnapshot snapshot = snapshotOf(response, now());
    // Filed under the session's own environment, which may differ from the store's by now.
    co_await cache->write(std::move(snapshot), CacheKey::session(), captured.environment.id);
    co_return ValidationOutcome::ok;
}

// Turns a failed check into an outcome and applies its effect on the state. The order decides: 401
// comes first, then the specific gates, and a plain 403 last because it needs another request.
// What matches nothing, such as a 500, counts as offline and leaves the session alone.
QCoro::Task<SessionStore::ValidationOutcome> SessionStore::classify(APIError error, Session session) {
    QPointer<SessionStore> self(this);
    const ServerFailure* failure = error.serverFailure();
    // No failure from the server means no verdict on the token, so nobody is signed out over it.
    if (!failure)
        co_return ValidationOutcome::offline;
    const auto gate = failure->gate();
    if (failure->status == 401) {
        // The one 401 that does not end the session: the token is kept behind the gate.
        if (gate == APIGate::emailUnverified) {
            installIfCurrent(session, SessionState::gated(Gate::emailUnverified, session));
            co_return ValidationOutcome::gated;
        }
        co_await endIfCurrent(session);
        co_return ValidationOutcome::lost;
    }
    if (failure->isNotWorkspaceMember())
        co_return ValidationOutcome::workspaceRejected;
    if (gate == APIGate::stagingAccessDenied) {
        installIfCurrent(session, SessionState::gated(Gate::stagingAccessDenied, session));
        co_return ValidationOutcome::gated;
    }
    if (gate == APIGate::accountSuspended) {
        // Only the ending depends on the token still being current; the outcome is `lost` either
        // way.
        if (holdsToken(session.token))
            co_await endSession(session, SignOutReason::accountSuspended(failure->message));
        co_return ValidationOutcome::lost;
    }
    if (gate == APIGate::onboardingRequired) {
        installIfCurrent(session, SessionState::gated(Gate::onboardingRequired, session));
        co_return ValidationOutcome::gated;
    }
    // A 403 without a known gate may mean that the account has no workspace at all. Only a
    // confirmed empty list raises that gate; otherwise the result is offline.
    if (failure->status == 403) {
        const bool noWorkspaces = co_await accountHasNoWorkspaces();
        if (self && noWorkspaces) {
            installIfCurrent(session, SessionState::gated(Gate::noWorkspace, session));
            co_return ValidationOutcome::gated;
        }
    }
    co_return ValidationOutcome::offline;
}

QCoro::Task<bool> SessionStore::accountHasNoWorkspaces() {
    if (!m_backend)
        co_return false;
    auto api = m_backend->api;
    try {
        const AccountWorkspacesResponse answer = co_await api->listAccountWorkspaces();
        co_return answer.workspaces.isEmpty();
    } catch (...) {
        // A failed request is no proof of an empty list, so the account is not gated for it.
        co_return false;
    }
}

// Reacts to what a request learned about the session. State changes are queued with a zero timer,
// so they run from the event loop rather than inside the reporting call, and each one checks the
// token again when it runs.
void SessionStore::handleAuthEvent(const AuthEvent& event) {
    // Handled before the session test: a rejected workspace is passed on in any state and does not
    // change the sign-in.
    if (const auto* rejected = std::get_if<AuthEvent::WorkspaceRejected>(&event.value)) {
        if (onWorkspaceRejected)
            onWorkspaceRejected(rejected->workspaceId);
        return;
    }
    const auto session = m_state.session();
    if (!session || session->isDemo())
        return;
    QPointer<SessionStore> self(this);
    if (const auto* gated = std::get_if<AuthEvent::Gated>(&event.value)) {
        std::optional<Gate> gate;
        switch (gated->gate) {
        case APIGate::onboardingRequired:
            gate = Gate::onboardingRequired;
            break;
        case APIGate::emailUnverified:
            gate = Gate::emailUnverified;
            break;
        case APIGate::stagingAccessDenied:
            gate = Gate::stagingAccessDenied;
            break;
        case APIGate::accountSuspended: {
            // Message and session are copied because the event and the local session are gone when
            // the timer fires.
            const QString message = gated->message;
            const Session current = *session;
            QTimer::singleShot(0, this, [self, current, message] {
                if (self && self->holdsToken(current.token))
                    self->endSession(current, SignOutReason::accountSuspended(message));
            });
            return;
        }
        // Leaves the state as it is.
        case APIGate::mfaRequired:
            return;
        }
        const Session current = *session;
        const Gate chosen = *gate;
        QTimer::singleShot(0, this, [self, current, chosen] {
            if (self)
                self->installIfCurrent(current, SessionState::gated(chosen, current));
        });
        return;
    }
    // The other two alternatives have returned by now; std::get would throw for anything but a
    // lost session.
    const auto& lost = std::get<AuthEvent::SessionLost>(event.value);
    // The event names its session by digest, so a late rejection of a replaced token cannot end
    // the current session.
    if (!m_currentDigest || lost.sessionId != *m_currentDigest)
        return; // an earlier token's answer
    const Session current = *session;
    QTimer::singleShot(0, this, [self, current] {
        if (self)
            self->endIfCurrent(current);
    });
}

QCoro::Task<void> SessionStore::endIfCurrent(Session session) {
    if (holdsToken(session.token))
        co_await endSession(session, SignOutReason::sessionRevoked());
}

QCoro::Task<void> SessionStore::forgetStoredSession(Session session) {
    QPointer<SessionStore> self(this);
    auto storage = m_storage;
    auto cache = m_cache;
    // Everything is removed from the session's own server, whichever the cache points at now.
    const QString environmentId = session.environment.id;
    // The stored session goes first, then its snapshot, then the person's cached data. A keyring
    // failure does not stop the rest; it only raises the notice at the end.
    const bool removed = co_await storage->clear(environmentId);
    co_await cache->remove(CacheKey::session(), environmentId);
    // The cache scope is keyed by user id, so without a known user only the session snapshot is
    // removed.
    if (session.user)
        co_await cache->removeScope(session.user->id, environmentId);
    if (self && !removed)
        setKeychainNotice(keychainClearNoticeText);
}

QCoro::Task<void> SessionStore::endSession(Session session, SignOutReason reason) {
    QPointer<SessionStore> self(this);
    // Several requests can report the same lost session, and signing out sets the same mark; the
    // first one does the work and the others return at once.
    if (m_endingToken == session.token)
        co_return;
    m_endingToken = session.token;
    co_await forgetStoredSession(session);
    if (!self)
        co_return;
    m_endingToken.reset();
    // The state may have moved on while the data was removed; a newer session is not signed out.
    if (holdsToken(session.token))
        setState(SessionState::signedOut(reason));
}

quint64 SessionStore::sessionTurn() const {
    // Token and user id form the key, each an empty string when missing. Learning the user of a
    // session therefore changes the key even though the token stays the same.
    const std::optional<Session> session = m_state.session();
    return m_sessionTurns.at(
        {session ? session->token : QString(), session && session->user ? session->user->id : QString()});
}

// Created on first use and owned by the store as its QObject parent. The scope has an empty
// workspace id because these writes belong to the account, and there is no scope until the user is
// known.
RecordWrites& SessionStore::writes() {
    if (m_writes)
        return *m_writes;
    QPointer<SessionStore> self(this);
    m_writes = new RecordWrites(
        [self]() -> std::optional<WorkspaceScope> {
            const std::optional<Session> session = self ? self->m_state.session() : std::nullopt;
            if (!session || !session->user)
                return std::nullopt;
            return WorkspaceScope{session->user->id, QString()};
        },
        [self] { return self ? self->sessionTurn() : quint64(0); }, this);
    // Connected once, at creation, so the queue hears of each later state change.
    connect(this, &SessionStore::stateChanged, m_writes, &RecordWrites::scopeMoved);
    return *m_writes;
}

QCoro::Task<void> SessionStore::signOut() {
    QPointer<SessionStore> self(this);
    const auto session = m_state.session();
    ++m_adoption; // a sign-in still being saved does not outlive the sign-out
    // A check answering while this runs must not write the snapshot back.
    if (session)
        m_endingToken = session->token;
    // The demo session is unknown to the service and was not stored, so this step and the removal
    // below are both skipped for it.
    if (m_backend && session && !session->isDemo()) {
        auto api = m_backend->api;
        // Captures the API object by value, since the closure may run again for the second try.
        const std::function<QCoro::Task<bool>()> send = [api]() -> QCoro::Task<bool> {
            co_await api->signOut();
            co_return true;
        };
        // A line of its own, so that signing out never waits behind an account write whose answer
        // is slow; the writes still waiting are dropped, and told, as the state moves on. Ending
        // the session at the service is worth one more try after a lost answer; signing out here
        // happens whatever it answers.
        RecordWrite<bool> write{RecordKey::signOut(QString::number(++m_signOuts)),
                                QStringLiteral("signing out"),
                                resentOnceAfterLoss(send),
                                {},
                                {},
                                {}};
        // While the provider still holds the token it must carry.
        co_await attempt([&] { return writes().write(std::move(write)); });
        // Reached whether or not the service confirmed; from here on the sign-out is local.
        if (!self)
            co_return;
    }
    if (session && !session->isDemo()) {
        co_await forgetStoredSession(*session);
        if (!self)
            co_return;
    }
    // Only its own mark is lifted; one set for another token during the awaits stays.
    if (session && m_endingToken == session->token)
        m_endingToken.reset();
    // Stays set until a browser callback is accepted, so a cancelled sign-in does not use it up.
    m_freshBrowserSessionNeeded = true;
    setState(SessionState::signedOut(SignOutReason::userRequested()));
}

QCoro::Task<void> SessionStore::enterDemo(std::optional<SessionUser> user, std::optional<QString> workspaceId,
                                          bool markSignedIn) {
    // Outdates a real sign-in that is still being saved, which would otherwise replace the demo
    // session.
    ++m_adoption;
    // An expiry in the year 4000 keeps the demo from running out. Nothing is written to storage.
    Session session{Session::demoToken, QDateTime(QDate(4000, 1, 1), QTime(0, 0), QTimeZone::utc()),
                    std::move(user), std::move(workspaceId), m_environment};
    if (markSignedIn) {
        m_signedInAt = now();
        Q_EMIT signedInAtChanged();
    }
    setState(SessionState::signedIn(std::move(session)));
    co_return;
}

QCoro::Task<void> SessionStore::beginWebSignIn() {
    QPointer<SessionStore> self(this);
    if (!m_backend)
        co_return;
    // Ends an earlier browser session before this attempt takes its number.
    m_webRunner->cancel();
    const quint64 attempt = ++m_signInAttempt;
    const PendingSignIn pending = PendingSignIn::start(m_environment, now());
    setState(SessionState::signingIn(pending));
    const auto url = pending.startURL(m_clientInfo.platform);
    if (!url) {
        setState(SessionState::signedOut(
            SignOutReason::failed(QStringLiteral("Could not build the sign-in address."))));
        co_return;
    }
    auto runner = m_webRunner;
    // The attempt number alone is not enough: the callback may already have arrived by another
    // route and moved the state to exchanging, which an error from the browser must not undo.
    const auto stillSigningIn = [&] {
        return self && attempt == m_signInAttempt && m_state.is<SessionState::SigningIn>();
    };
    QUrl callback;
    try {
        callback =
            co_await runner->authenticate(*url, m_clientInfo.clientHeader(), m_freshBrowserSessionNeeded);
    } catch (const HandoffSignInError& error) {
        if (!stillSigningIn())
            co_return;
        switch (error.kind()) {
        case HandoffSignInError::Kind::cancelled:
            // Cancelling is the person's own choice, so no reason is shown.
            setState(SessionState::signedOut());
            break;
        case HandoffSignInError::Kind::presentationUnavailable:
            setState(
                SessionState::signedOut(SignOutReason::failed(QStringLiteral("Could not open sign-in."))));
            break;
        case HandoffSignInError::Kind::failed:
            setState(SessionState::signedOut(SignOutReason::failed(error.message())));
            break;
        }
        co_return;
    } catch (const std::exception& error) {
        if (stillSigningIn())
            setState(SessionState::signedOut(SignOutReason::failed(QString::fromUtf8(error.what()))));
        co_return;
    }
    if (!self)
        co_return;
    if (handleCallback(callback)) {
        m_freshBrowserSessionNeeded = false;
        co_return;
    }
    // A refused callback is an error only while this attempt is still waiting. If the state has
    // already moved on, the refusal is expected and nothing changes.
    if (stillSigningIn())
        setState(SessionState::signedOut(
            SignOutReason::failed(QStringLiteral("Sign-in did not complete. Try again."))));
}

// Accepts a callback only while signing in, so the same address arriving twice is used once: the
// second finds the exchanging state and gets false.
bool SessionStore::handleCallback(const QUrl& url) {
    const auto* signingIn = m_state.get<SessionState::SigningIn>();
    if (!signingIn)
        return false;
    // Copied, because replacing the state below destroys the object `signingIn` points into.
    const PendingSignIn pending = signingIn->pending;
    const auto code = pending.authorizationCode(url, now());
    if (!code)
        return false;
    // Straight to exchanging: neither state holds a session, so token and digest stay empty.
    const SessionState old = m_state;
    m_state = SessionState::exchanging();
    Q_EMIT stateChanged();
    if (onStateChange)
        onStateChange(old, m_state);
    m_webRunner->cancel();
    const quint64 attempt = m_signInAttempt;
    QPointer<SessionStore> self(this);
    const QString verifier = pending.verifier;
    const ServerEnvironment environment = pending.environment;
    const QString received = *code;
    // The exchange starts from the event loop, after the caller has its answer. It carries the
    // attempt number, so a cancel in between makes its result obsolete.
    QTimer::singleShot(0, this, [self, received, verifier, environment, attempt] {
        if (self)
            self->exchange(received, verifier, environment, attempt);
    });
    return true;
}

QCoro::Task<void> SessionStore::exchange(QString code, QString verifier, ServerEnvironment environment,
                                         quint64 attempt) {
    QPointer<SessionStore> self(this);
    if (!m_backend)
        co_return;
    auto exchanger = m_backend->exchanger;
    // An answer for a sign-in that was cancelled, replaced or started against another
    // server is dropped: its token must never become the current one.
    const auto superseded = [&] {
        return !self || attempt != m_signInAttempt || !(m_environment == environment);
    };
    std::optional<HandoffExchangeResponse> response;
    // The general text applies unless the service or the lost-answer error supplies a better one.
    QString failureText = exchangeFailureText;
    try {
        response = co_await exchanger->exchange(code, verifier);
    } catch (const APIError& error) {
        if (const auto* failure = error.serverFailure())
            failureText = failure->message;
    } catch (const PresentableError& lost) {
        // The answer was lost after the service may have used the code: the person signs in
        // again, with a new code, rather than being told Orvane could not be reached.
        failureText = lost.message();
    } catch (...) {
    }
    // Checked before success and failure alike, so an outdated attempt cannot show its error
    // either.
    if (superseded())
        co_return;
    if (!response) {
        setState(SessionState::signedOut(SignOutReason::failed(failureText)));
        co_return;
    }
    // Passes the server the code was issued for, so the token is stored under that environment.
    co_await adoptSession(*response, environment);
}

void SessionStore::cancelWebSignIn() {
    m_webRunner->cancel();
    // After the cancel the state may already have changed, and an exchange under way is not
    // stopped here.
    if (!m_state.is<SessionState::SigningIn>())
        return;
    // Makes the pending browser call stale, so the queued step below is what leaves the signing-in
    // state, if nothing else has done so by then.
    ++m_signInAttempt;
    QPointer<SessionStore> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_state.is<SessionState::SigningIn>())
            self->setState(SessionState::signedOut());
    });
}

// Saves first and installs afterwards. A failed save does not prevent signing in: the session then
// lives in memory only, and the notice says so.
QCoro::Task<void> SessionStore::adoptSession(HandoffExchangeResponse response,
                                             std::optional<ServerEnvironment> environment) {
    QPointer<SessionStore> self(this);
    const ServerEnvironment serving = m_environment;
    const ServerEnvironment target = environment.value_or(m_environment);
    // Takes a number of its own; a sign-out, server change, demo start or newer adoption moves the
    // counter and so invalidates this one.
    const quint64 adoption = ++m_adoption;
    auto storage = m_storage;
    bool saved = true;
    try {
        StoredSession stored{response.token, response.expiresAt, target.baseURL};
        co_await storage->save(std::move(stored), target.id);
    } catch (...) {
        saved = false;
    }
    // While the keyring saved, the person may have switched servers, signed out or signed in
    // again: the token is then never installed, so it never reaches another server.
    if (!self || adoption != m_adoption || !(m_environment == serving))
        co_return;
    setKeychainNotice(saved ? std::nullopt : std::optional<QString>(keychainNoticeText));
    m_signedInAt = now();
    Q_EMIT signedInAtChanged();
    // The exchange answer is installed without user or workspace; the check that follows asks the
    // service for both and writes the snapshot.
    setState(SessionState::signedIn(
        Session{response.token, response.expiresAt, std::nullopt, std::nullopt, target}));
    co_await validate();
}

} // namespace orvane
