#include "kit/session/SessionStore.h"

#include "api/auth/MobileHandoff.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

// Its id is the key for storage and cache alike, so a test that reads back what the store saved
// has to ask with kServer.id.
const ServerEnvironment kServer = ServerEnvironment::custom(QUrl("https://orvane.example"));

// The admin role matters beyond this helper: a snapshot written after a successful check is
// expected to read "admin".
SessionUser person(const QString& id = "u1") {
    return SessionUser{id, "ada@example.com", QStringLiteral("Ada"), WorkspaceRole::admin,
                       InvoicingAccess::send};
}

// The code is left unset when none is given, so such a failure can be told apart by status and
// message alone. failure(401, emailUnverifiedMessage) relies on that, while the staging and
// suspended cases add a wire code.
APIError failure(int status, const QString& message, const QString& code = {}) {
    ServerFailure f;
    f.status = status;
    f.message = message;
    if (!code.isEmpty())
        f.code = APIErrorCode::fromWire(code);
    return APIError::server(f);
}

// The service side: answers are scripted; a held check waits until released.
class FakeService : public QObject, public SessionAPI, public HandoffExchanger {
    Q_OBJECT
public:
    // Dereferenced without a test in getSession, so it must hold a value whenever sessionError is
    // empty.
    std::optional<SessionResponse> session = SessionResponse{person(), "w1"};
    std::optional<APIError> sessionError;
    // Left empty, it makes the list call fail with a timeout; an empty response object instead
    // means an account without workspaces.
    std::optional<AccountWorkspacesResponse> accountWorkspaces;
    // Has no default: a test that lets an exchange run to its end sets this or exchangeError
    // first.
    std::optional<HandoffExchangeResponse> exchangeAnswer;
    std::optional<APIError> exchangeError;
    // Both hold flags wait on the same signal, so one emit of released wakes a held check and a
    // held exchange together.
    bool holdChecks = false;
    bool holdExchange = false;
    int checks = 0;
    int signOuts = 0;

    QCoro::Task<SessionResponse> getSession(CancellationToken) override {
        // Counted before the wait, so a held check already shows in the number.
        ++checks;
        if (holdChecks)
            co_await qCoro(this, &FakeService::released);
        // Read after the wait, which means the answer is the one scripted at the moment of
        // release, not at the moment of the call. An error wins over a scripted session.
        if (sessionError)
            throw *sessionError;
        SessionResponse answer = *session;
        co_return answer;
    }
    QCoro::Task<WorkspacesResponse> listWorkspaces(CancellationToken) override {
        co_return WorkspacesResponse{};
    }
    QCoro::Task<AccountWorkspacesResponse> listAccountWorkspaces(CancellationToken) override {
        if (!accountWorkspaces)
            throw APIError::transport(URLError{URLError::timedOut});
        AccountWorkspacesResponse answer = *accountWorkspaces;
        co_return answer;
    }
    QCoro::Task<void> signOut(CancellationToken) override {
        ++signOuts;
        co_return;
    }
    QCoro::Task<HandoffExchangeResponse> exchange(QString, QString, CancellationToken) override {
        if (holdExchange)
            co_await qCoro(this, &FakeService::released);
        if (exchangeError)
            throw *exchangeError;
        HandoffExchangeResponse answer = *exchangeAnswer;
        co_return answer;
    }

Q_SIGNALS:
    // The signal is not remembered: an emit before the coroutine has reached its wait is lost and
    // the call stays held. Tests therefore start the operation, and where needed spin the event
    // loop, before they emit.
    void released();
};

// A browser that is told what to answer.
class FakeRunner : public WebAuthenticationRunner {
public:
    std::function<QUrl(const QUrl&)> answer; // empty: the person closes the browser
    QList<QUrl> opened;
    bool lastEphemeral = false;
    int cancels = 0;
    QCoro::Task<QUrl> authenticate(QUrl url, QString, bool ephemeral) override {
        opened.append(url);
        lastEphemeral = ephemeral;
        // An empty std::function tests false, so the default runner acts as a closed browser and
        // ends the sign-in with a cancellation instead of a URL.
        if (!answer)
            throw HandoffSignInError::cancelled();
        QUrl callback = answer(url);
        co_return callback;
    }
    void cancel() override { ++cancels; }
};

// Reports failure through the return value and does not throw, which is the path that leads the
// store to its notice about a session the keyring kept.
class ClearFailingStorage : public InMemorySessionStorage {
public:
    QCoro::Task<bool> clear(QString) override { co_return false; }
};

// Copies the state out of the start URL, because the store accepts a callback just for the attempt
// whose state it carries. The code is 43 characters long unless a test passes its own.
QUrl callbackFor(const QUrl& start, const QString& code = QString(43, QLatin1Char('c'))) {
    const QString state = QUrlQuery(start).queryItemValue("state");
    return QUrl("orvane://auth/callback?code=" + code + "&state=" + state);
}

// GoogleTest builds a new fixture for each test, so the clock, counters and scripted answers start
// from the initial values below.
class SessionStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage = std::make_shared<InMemorySessionStorage>();
        makeStore();
    }
    // Writes still in flight land before the folder goes, later ones not at all.
    void TearDown() override { cache->close(); }
    // Can be called again in the middle of a test. The store takes the storage that is current at
    // this moment, so a test swaps storage first and calls this afterwards.
    void makeStore() {
        // The new cache uses the same folder and server id, so the old one is closed before
        // another opens on them.
        if (cache)
            cache->close();
        cache = std::make_shared<DiskCache>(kServer.id, dir.path());
        store = std::make_unique<SessionStore>(
            kServer, ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"}, storage, cache, runner);
        // Captures the fixture and not the time, so moving clock in a test moves the store's time
        // at once, without rebuilding it.
        store->now = [this] { return clock; };
        // The same object fills both places, once for session calls and once for the code
        // exchange, so its flags, counters and signal cover both.
        store->configure({service, service}, kServer);
    }
    // Sessions made here differ in nothing but the token, so two calls with one token compare
    // equal. The expected states below depend on that. The expiry in 2030 lies well after the
    // fixture's clock.
    Session sessionWith(const QString& token) {
        return Session{token, QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()), person(), "w1",
                       kServer};
    }
    // An empty result means that nothing was cached for the session key, which one test uses to
    // prove that a stale answer was not written.
    std::optional<CachedSessionSnapshot> snapshot() {
        return await(cache->read<CachedSessionSnapshot>(CacheKey::session()));
    }

    // Declared before cache and store: members are destroyed in reverse order, so the folder
    // outlives both of them.
    QTemporaryDir dir;
    QDateTime clock = QDateTime(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());
    std::shared_ptr<FakeService> service = std::make_shared<FakeService>();
    std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>();
    std::shared_ptr<SessionStorage> storage;
    std::shared_ptr<DiskCache> cache;
    std::unique_ptr<SessionStore> store;
};

} // namespace

TEST_F(SessionStoreTest, RestoreOutcomes) {
    // Nothing has been saved yet, so this is the first-run case: signed out, with no reason to
    // show.
    await(store->restore());
    EXPECT_EQ(store->state(), SessionState::signedOut());

    auto memory = std::static_pointer_cast<InMemorySessionStorage>(storage);
    // A forced outcome replaces what restore would find and stays in force until it is set to
    // std::nullopt further down.
    memory->force(SessionRestoreOutcome::unavailable("locked"));
    await(store->restore());
    EXPECT_EQ(store->state(), SessionState::signedOut(SignOutReason::keychainUnavailable()));
    // A module missing from the installation is named to the person; the keyring's own words are not.
    const QString missing = "The keyring could not be reached: the module /opt/orvane/backends/keyring.so is "
                            "missing from this installation.";
    // The second argument is what lets the text through to the reason. Without it, as with
    // "locked" above, the reason carries no text.
    memory->force(SessionRestoreOutcome::unavailable(missing, true));
    await(store->restore());
    EXPECT_EQ(store->state(), SessionState::signedOut(SignOutReason::keychainUnavailable(missing)));

    memory->force(std::nullopt);
    // Expires on 29 December 2025, three days before the fixture's clock of 1 January 2026, to
    // show that restoring does not judge by the date.
    await(memory->save(StoredSession{"tok", clock.addDays(-3), kServer.baseURL}, kServer.id));
    // The stored record holds a token, a date and an address, so user and workspace have to come
    // from this snapshot. The role "reviewer" is deliberately one the enum lacks; it must survive
    // as an unknown role and not be dropped.
    await(cache->write(CachedSessionSnapshot{"u1", "ada@example.com", QStringLiteral("Ada"), "reviewer",
                                             std::nullopt, QStringLiteral("w9"), clock},
                       CacheKey::session()));
    await(store->restore());
    const auto session = store->state().session();
    ASSERT_TRUE(session.has_value()); // an expired token stays until the service says 401
    EXPECT_EQ(session->token, "tok");
    EXPECT_EQ(session->workspaceId, "w9");
    EXPECT_EQ(session->user->role, WorkspaceRole::withUnknown("reviewer"));
    EXPECT_EQ(await(store->tokenProvider()->accessToken()), "tok");
    EXPECT_EQ(store->currentDigest(), OrvaneClient::sessionDigest("tok"));
}

TEST_F(SessionStoreTest, LockedKeyringRetriesThenOffersToTryAgain) {
    auto memory = std::static_pointer_cast<InMemorySessionStorage>(storage);
    memory->force(SessionRestoreOutcome::interactionNotAllowed());
    // Short enough that several retries fit into the 30 ms spin below, about six at most.
    store->lockedRetryMs = 5;
    await(store->restore());
    EXPECT_TRUE(store->state().is<SessionState::Restoring>());
    // The fixture's clock stands still while real time passes, so by the store's reckoning no
    // waiting has happened and it must keep trying.
    test::spinEventLoop(std::chrono::milliseconds(30));
    EXPECT_TRUE(store->state().is<SessionState::Restoring>()); // still within the wait

    // The keyring opens: the next retry restores the session.
    memory->force(std::nullopt);
    // Saved under kServer.id, where the running retry looks; no second call to restore is made.
    await(memory->save(StoredSession{"tok", clock, kServer.baseURL}, kServer.id));
    // Waits go by the state, not by a fixed time: a slow build takes longer to retry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->state().isSignedIn(); }, 30'000));

    // Locked for longer than the wait: the sign-in screen offers to try again.
    memory->force(SessionRestoreOutcome::interactionNotAllowed());
    await(store->reload());
    // The constant is in milliseconds and the clock moves in whole seconds. The division can drop
    // up to 999 ms, so the extra second is what puts the clock past the limit.
    clock = clock.addSecs(SessionStore::lockedKeyringWaitMs / 1000 + 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store->state() == SessionState::signedOut(SignOutReason::keychainUnavailable()); },
        30'000));
}

TEST_F(SessionStoreTest, ValidationOutcomes) {
    EXPECT_EQ(await(store->validate()), SessionStore::ValidationOutcome::notSignedIn);
    await(store->enterDemo(person(), "w1", true));
    EXPECT_EQ(await(store->validate()), SessionStore::ValidationOutcome::notSignedIn);
    // Neither a missing session nor a demo session may cause a request, so the counter is still
    // zero after two validations.
    EXPECT_EQ(service->checks, 0);

    // The first optional is the answer to the session check; the second is the workspace list,
    // which matters for a 403 that neither its message nor its code explains.
    struct Case {
        const char* name;
        std::optional<APIError> error;
        std::optional<AccountWorkspacesResponse> workspaces;
        SessionStore::ValidationOutcome outcome;
        std::function<bool(const SessionState&)> expected;
    };
    const auto gatedWith = [](Gate gate) {
        // The gate is captured by value because the inner lambda outlives this call. A state that
        // is not gated gives a null result, so that is tested before the gate is read.
        return [gate](const SessionState& s) {
            return s.get<SessionState::Gated>() && s.get<SessionState::Gated>()->gate == gate;
        };
    };
    // The status alone does not decide. A 403 with the membership message keeps the session but
    // rejects the workspace, one with a known code gates or ends the session, and a bare
    // "Forbidden" makes the store ask for the account's workspaces: an empty list gives the
    // noWorkspace gate, a failed list counts as offline and keeps the session.
    const QList<Case> cases{
        {"ok", std::nullopt, std::nullopt, SessionStore::ValidationOutcome::ok,
         [](const SessionState& s) { return s.isSignedIn(); }},
        {"revoked", failure(401, "Unauthorized"), std::nullopt, SessionStore::ValidationOutcome::lost,
         [](const SessionState& s) { return s == SessionState::signedOut(SignOutReason::sessionRevoked()); }},
        {"verify e-mail", failure(401, emailUnverifiedMessage), std::nullopt,
         SessionStore::ValidationOutcome::gated, gatedWith(Gate::emailUnverified)},
        {"not a member", failure(403, ServerFailure::notWorkspaceMemberMessage), std::nullopt,
         SessionStore::ValidationOutcome::workspaceRejected,
         [](const SessionState& s) { return s.isSignedIn(); }},
        {"staging", failure(403, "No", "STAGING_ACCESS_DENIED"), std::nullopt,
         SessionStore::ValidationOutcome::gated, gatedWith(Gate::stagingAccessDenied)},
        {"suspended", failure(403, "Suspended.", "ACCOUNT_SUSPENDED"), std::nullopt,
         SessionStore::ValidationOutcome::lost,
         [](const SessionState& s) {
             // The service's own sentence travels into the reason, so the person reads
             // "Suspended." and not a fixed text.
             return s == SessionState::signedOut(SignOutReason::accountSuspended("Suspended."));
         }},
        {"no workspace", failure(403, "Forbidden"), AccountWorkspacesResponse{},
         SessionStore::ValidationOutcome::gated, gatedWith(Gate::noWorkspace)},
        {"list failed", failure(403, "Forbidden"), std::nullopt, SessionStore::ValidationOutcome::offline,
         [](const SessionState& s) { return s.isSignedIn(); }},
        {"offline", APIError::transport(URLError{URLError::timedOut}), std::nullopt,
         SessionStore::ValidationOutcome::offline, [](const SessionState& s) { return s.isSignedIn(); }},
    };
    for (const auto& c : cases) {
        // Set anew for each case, since some cases end signed out or gated and would leave the
        // next one nothing to check.
        store->setState(SessionState::signedIn(sessionWith("tok")));
        service->sessionError = c.error;
        service->accountWorkspaces = c.workspaces;
        EXPECT_EQ(await(store->validate()), c.outcome) << c.name;
        EXPECT_TRUE(c.expected(store->state())) << c.name;
    }
}

TEST_F(SessionStoreTest, AGateIsLiftedByACheckExceptTheEmailGate) {
    // The fake answers with a valid session by default, so this check succeeds and is enough to
    // lift the gate.
    store->setState(SessionState::gated(Gate::noWorkspace, sessionWith("tok")));
    EXPECT_EQ(await(store->validate()), SessionStore::ValidationOutcome::ok);
    EXPECT_TRUE(store->state().isSignedIn());

    store->setState(SessionState::gated(Gate::emailUnverified, sessionWith("tok")));
    EXPECT_EQ(await(store->validate()), SessionStore::ValidationOutcome::ok);
    // The outcome is ok and yet the gate stays: a passing session check does not prove that the
    // e-mail address was confirmed.
    EXPECT_TRUE(store->state().is<SessionState::Gated>());
    ASSERT_TRUE(snapshot().has_value());
    // The cached role is the wire text taken from the service's answer, not an enum value.
    EXPECT_EQ(snapshot()->role, "admin");
}

TEST_F(SessionStoreTest, ACheckSpeaksOnlyForTheSessionItAskedAbout) {
    store->setState(SessionState::signedIn(sessionWith("old")));
    // Has to be set before validate is called, because QCoro tasks start running at once and not
    // when they are awaited.
    service->holdChecks = true;
    auto check = store->validate();
    store->setState(SessionState::signedIn(sessionWith("new"))); // replaced while the check runs
    Q_EMIT service->released();
    EXPECT_EQ(await(std::move(check)), SessionStore::ValidationOutcome::ok);
    EXPECT_EQ(store->state().session()->token, "new");
    // The answer belonged to "old", so caching it would attach that user's details to the session
    // of "new".
    EXPECT_FALSE(snapshot().has_value());
}

TEST_F(SessionStoreTest, AuthEvents) {
    QStringList rejected;
    // No session has been set at this point; the rejected workspace id is handed on all the same.
    store->onWorkspaceRejected = [&](const QString& workspaceId) { rejected.append(workspaceId); };
    store->handleAuthEvent(AuthEvent::workspaceRejected("w1"));
    EXPECT_EQ(rejected, QStringList{"w1"});

    store->setState(SessionState::signedIn(sessionWith("tok")));
    // Events name a session by the digest of its token. This one belongs to another token, so it
    // must not end the session of "tok".
    store->handleAuthEvent(AuthEvent::sessionLost(OrvaneClient::sessionDigest("earlier")));
    // Unlike onboardingRequired below, this gate does not change the state of the session.
    store->handleAuthEvent(AuthEvent::gated(APIGate::mfaRequired, "mfa"));
    // Nothing is expected to change, so there is no condition to wait for; the spin gives a wrong
    // reaction time to show up.
    test::spinEventLoop(std::chrono::milliseconds(10));
    EXPECT_TRUE(store->state().isSignedIn());

    store->handleAuthEvent(AuthEvent::gated(APIGate::onboardingRequired, "finish"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store->state() == SessionState::gated(Gate::onboardingRequired, sessionWith("tok")); },
        30'000));

    QList<SessionState> changes;
    // Attached after the gate has taken hold, so the list records what the loss causes and nothing
    // earlier.
    store->onStateChange = [&](const SessionState&, const SessionState& now) { changes.append(now); };
    store->handleAuthEvent(AuthEvent::sessionLost(OrvaneClient::sessionDigest("tok")));
    // Several requests can fail with the same lost session, so the event is sent twice and must
    // still give a single change.
    store->handleAuthEvent(AuthEvent::sessionLost(OrvaneClient::sessionDigest("tok")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 30'000));
    test::spinEventLoop(std::chrono::milliseconds(30)); // room for a second change, which must not come
    EXPECT_EQ(changes, (QList<SessionState>{SessionState::signedOut(SignOutReason::sessionRevoked())}));

    await(store->enterDemo(person(), "w1", false));
    // Even a digest that matches the demo token is ignored, because the service has no say over a
    // demo session.
    store->handleAuthEvent(AuthEvent::sessionLost(OrvaneClient::sessionDigest(Session::demoToken)));
    test::spinEventLoop(std::chrono::milliseconds(10));
    EXPECT_TRUE(store->state().session()->isDemo());
}

TEST_F(SessionStoreTest, SignOutForgetsTheSessionAndSaysWhenTheKeyringKeptIt) {
    // Something has to be in the keyring first, or finding it absent after the sign-out would
    // prove nothing.
    await(storage->save(StoredSession{"tok", clock, kServer.baseURL}, kServer.id));
    store->setState(SessionState::signedIn(sessionWith("tok")));
    await(store->signOut());
    EXPECT_EQ(service->signOuts, 1);
    EXPECT_EQ(store->state(), SessionState::signedOut(SignOutReason::userRequested()));
    EXPECT_EQ(await(storage->restore(kServer.id)), SessionRestoreOutcome::absent());
    EXPECT_TRUE(store->freshBrowserSessionNeeded());
    EXPECT_EQ(await(store->tokenProvider()->accessToken()), std::nullopt);
    EXPECT_FALSE(store->keychainNotice().has_value());

    // The existing store keeps the storage it was built with, so a new store is needed for the
    // failing one to take effect.
    storage = std::make_shared<ClearFailingStorage>();
    makeStore();
    store->setState(SessionState::signedIn(sessionWith("tok")));
    await(store->signOut());
    EXPECT_EQ(store->keychainNotice(), SessionStore::keychainClearNoticeText);

    await(store->enterDemo(std::nullopt, std::nullopt, false));
    await(store->signOut()); // the demo session never reaches the service
    // One call from each of the two real sign-outs; the demo sign-out adds none.
    EXPECT_EQ(service->signOuts, 2);
}

TEST_F(SessionStoreTest, BrowserSignInRoundTrip) {
    // The exchange yields a token and an expiry but no user, which is why the session check has to
    // follow.
    service->exchangeAnswer = HandoffExchangeResponse{"fresh", clock.addDays(30)};
    runner->answer = [](const QUrl& start) { return callbackFor(start); };
    await(store->beginWebSignIn());
    // The exchange and the check may still be running when beginWebSignIn returns, so the state is
    // polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->state().isSignedIn(); }, 30'000));
    ASSERT_EQ(runner->opened.size(), 1);
    const QUrlQuery query(runner->opened.first());
    EXPECT_EQ(query.queryItemValue("platform"), "macos");
    EXPECT_EQ(runner->opened.first().path(), "/mobile-connect");
    EXPECT_TRUE(store->state().isSignedIn());
    EXPECT_EQ(store->state().session()->token, "fresh");
    EXPECT_EQ(store->state().session()->user, person()); // filled in by the check
    EXPECT_EQ(await(storage->restore(kServer.id)).session->token, "fresh");
    EXPECT_TRUE(store->signedInAt().has_value());
}

TEST_F(SessionStoreTest, CallbacksAreCheckedAgainstTheAttempt) {
    runner->answer = {};
    QUrl start;
    runner->answer = [&](const QUrl& url) {
        start = url;
        // An address that is not the sign-in callback ends the attempt with a general text, and
        // nothing from the address is shown.
        return QUrl("https://example.com/elsewhere");
    };
    await(store->beginWebSignIn());
    EXPECT_EQ(store->state(),
              SessionState::signedOut(SignOutReason::failed("Sign-in did not complete. Try again.")));

    // The callback arrives through the application's link handling while the browser waits.
    service->holdExchange = true;
    service->exchangeAnswer = HandoffExchangeResponse{"t", clock};
    // The attempt takes its start time from the clock passed here, and the 180 seconds below count
    // from it.
    const auto pending = PendingSignIn::start(kServer, clock);
    store->setState(SessionState::signingIn(pending));
    const QUrl good = QUrl("orvane://auth/callback?code=" + QString(43, 'c') + "&state=" + pending.state);
    // A wrong state is refused but does not end the attempt, since the right link is still
    // accepted later.
    EXPECT_FALSE(
        store->handleCallback(QUrl("orvane://auth/callback?code=" + QString(43, 'c') + "&state=other")));
    clock = clock.addSecs(181);
    EXPECT_FALSE(store->handleCallback(good)); // too late
    // Goes from 181 back to 180 seconds to pin the edge: the limit itself still counts as in time.
    clock = clock.addSecs(-1);
    EXPECT_TRUE(store->handleCallback(good)); // exactly 180 s
    EXPECT_TRUE(store->state().is<SessionState::Exchanging>());
    // The first use moved the store out of SigningIn, so no attempt is left that this link could
    // answer.
    EXPECT_FALSE(store->handleCallback(good)); // replay
}

TEST_F(SessionStoreTest, CancelAndFailures) {
    runner->answer = {}; // the person closes the browser
    await(store->beginWebSignIn());
    // Closing the browser is a choice and not an error, so the state carries no failure reason.
    EXPECT_EQ(store->state(), SessionState::signedOut());

    runner->answer = [](const QUrl& start) { return callbackFor(start); };
    // The service answered with a message of its own, and that message is what the person gets to
    // see.
    service->exchangeError = failure(400, "That code was already used.");
    await(store->beginWebSignIn());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return store->state() ==
                   SessionState::signedOut(SignOutReason::failed("That code was already used."));
        },
        30'000));

    // Here no answer arrived, so there is no message from the service and the store falls back on
    // its fixed text.
    service->exchangeError = APIError::transport(URLError{URLError::cannotConnectToHost});
    await(store->beginWebSignIn());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return store->state() ==
                   SessionState::signedOut(SignOutReason::failed(SessionStore::exchangeFailureText));
        },
        30'000));

    store->setState(SessionState::signingIn(PendingSignIn::start(kServer, clock)));
    store->cancelWebSignIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->state() == SessionState::signedOut(); }, 30'000));
}

TEST_F(SessionStoreTest, ALateExchangeForAnotherServerIsDropped) {
    service->holdExchange = true;
    service->exchangeAnswer = HandoffExchangeResponse{"foreign", clock};
    const auto pending = PendingSignIn::start(kServer, clock);
    store->setState(SessionState::signingIn(pending));
    // An assertion and not an expectation: without an accepted callback no exchange is under way
    // and the rest would pass without testing anything.
    ASSERT_TRUE(store->handleCallback(
        QUrl("orvane://auth/callback?code=" + QString(43, 'c') + "&state=" + pending.state)));
    // Lets the exchange reach its wait, as an emit before that would not be seen.
    test::spinEventLoop(std::chrono::milliseconds(5));

    const auto staging = ServerEnvironment::staging();
    store->configure({service, service}, staging); // the person switches servers meanwhile
    EXPECT_EQ(store->state(), SessionState::signedOut());
    Q_EMIT service->released();
    test::spinEventLoop(std::chrono::milliseconds(10));
    EXPECT_EQ(store->state(), SessionState::signedOut());
    EXPECT_EQ(await(store->tokenProvider()->accessToken()), std::nullopt);
    // Checked under the old server's id, because a late exchange could also leave its token there
    // without any visible change of state.
    EXPECT_EQ(await(storage->restore(kServer.id)), SessionRestoreOutcome::absent());
}

TEST_F(SessionStoreTest, AdoptionWithAFailingKeyringStillSignsIn) {
    class SaveFailingStorage : public InMemorySessionStorage {
    public:
        // A switch on one object, so that the same store can see a save fail first and succeed
        // later.
        bool fail = true;
        QCoro::Task<void> save(StoredSession session, QString id) override {
            if (fail)
                throw KeychainFailure::status(-25293);
            // The qualified name is needed; a plain call would come back to this override and
            // never end.
            co_await InMemorySessionStorage::save(session, id);
        }
    };
    auto failing = std::make_shared<SaveFailingStorage>();
    storage = failing;
    makeStore();
    // The save throws, but the session lives on in memory. The person is signed in and told
    // through the notice that the keyring did not take it.
    await(store->adoptSession(HandoffExchangeResponse{"t1", clock}));
    EXPECT_TRUE(store->state().isSignedIn());
    EXPECT_EQ(store->keychainNotice(), SessionStore::keychainNoticeText);
    failing->fail = false;
    await(store->adoptSession(HandoffExchangeResponse{"t2", clock}));
    // A save that works withdraws the earlier notice, so it does not linger after the cause has
    // gone.
    EXPECT_FALSE(store->keychainNotice().has_value());
}

TEST_F(SessionStoreTest, AnAdoptionOvertakenWhileTheKeyringSavesInstallsNothing) {
    // The keyring takes its time; the test says when it is done.
    class SlowStorage : public InMemorySessionStorage {
    public:
        explicit SlowStorage(FakeService* service)
            : service(service) {}
        // Borrowed and not owned: the fixture's shared pointer keeps the service alive while this
        // storage is used.
        FakeService* service;
        QCoro::Task<void> save(StoredSession session, QString id) override {
            // Uses the service's signal as its gate. The service's own hold flags stay off here,
            // so the emit releases this save alone.
            co_await qCoro(service, &FakeService::released);
            co_await InMemorySessionStorage::save(session, id);
        }
    };
    struct Case {
        const char* name;
        // Runs after the adoption has started and before the save is released, which is the gap
        // this test is about.
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"the person switches servers",
         [&] {
             store->configure({service, service}, ServerEnvironment::staging());
         }},
        {"the person signs out", [&] { store->signOut(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage = std::make_shared<SlowStorage>(service.get());
        makeStore();
        store->setState(SessionState::signedOut());
        // The service is shared by both cases, so its counter has to start again from zero for the
        // last expectation.
        service->checks = 0;
        auto adoption = store->adoptSession(HandoffExchangeResponse{"old-server-token", clock});
        c.meanwhile();
        // Gives the adoption and the overtaking step time to reach their waits before the keyring
        // is let go.
        test::spinEventLoop(std::chrono::milliseconds(5));
        Q_EMIT service->released();
        await(std::move(adoption));
        EXPECT_FALSE(store->state().isSignedIn());
        EXPECT_EQ(await(store->tokenProvider()->accessToken()), std::nullopt);
        EXPECT_EQ(service->checks, 0); // nothing was sent with the token
    }
}

} // namespace orvane::ORVANE_TEST_FILE

#include "SessionStoreTests.moc"
