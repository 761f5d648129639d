/*
 * Drives AppServices through construction, start, demo mode, server switches, sign-in previews and
 * incoming links, and checks what is left in settings, cache and session storage afterwards. The
 * fixture owns those three collaborators, so a test can seed them, build the services with make()
 * and then inspect the same objects. Demo mode is served by an in-process fake, while the server
 * switch with a stored session talks to two local HTTP servers and counts their requests.
 * Asynchronous calls are awaited before their results are checked.
 */
#include "kit/app/AppServices.h"

#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/session/SignInStubs.h"
#include "kit/session/StoredSessionRecords.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

SessionUser demoPerson() {
    return SessionUser{"u1", "rowan@example.com", QStringLiteral("Rowan"), WorkspaceRole::owner,
                       InvoicingAccess::manage};
}

// The demo back end of these tests: the directory, and a waiting list that is never reachable
// (the bundle's actions store asks for it as soon as a workspace is bound).
class FakeDemoBackend : public test::FakeDirectory, public ActionsAPI {
public:
    QCoro::Task<WaitingList> listWaiting(WaitingQuery, CancellationToken) override { throw test::offline(); }
    QCoro::Task<qint64> waitingCount(CancellationToken) override { throw test::offline(); }
    QCoro::Task<WaitingResolveResult> resolveWaiting(QString, WaitingResolution, CancellationToken) override {
        throw test::offline();
    }
};

class AppServicesTest : public ::testing::Test {
protected:
    // The random part of the suite name keeps stored settings from leaking between tests or runs.
    // The suite is kept as a member so that a test can open a second Settings on it and see what
    // was really stored.
    void SetUp() override {
        suite = std::make_shared<DefaultsSuite>("orvane.test.a" + QUuid::createUuid().toString(QUuid::Id128));
        settings = std::make_shared<Settings>(suite);
    }
    // Kept out of SetUp because several tests must write settings, cache entries or a stored
    // session before the constructor or start() reads them. Calling it again after a reset
    // imitates a new launch over the same cache and storage.
    void make() {
        services = std::make_unique<AppServices>(
            ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"}, settings, cache, storage, nullptr,
            std::make_shared<AppleSignInCoordinator>(), std::make_shared<PasskeyCoordinator>());
    }
    // Each call builds a new ServiceAPI around the same fake. The tests compare services->api()
    // with a fresh result, so equality has to follow from the parts and not from one particular
    // ServiceAPI object.
    ServiceAPI demoBackend() {
        return ServiceAPI(ServiceAPI::Parts{
            .owner = fake, .actions = fake.get(), .session = fake.get(), .workspace = fake.get()});
    }

    // Must stay above cache, whose initializer uses dir.path(). Members are destroyed in reverse
    // order, so the folder is also removed only after the fixture has let go of the cache and the
    // services.
    QTemporaryDir dir;
    std::shared_ptr<DiskCache> cache =
        std::make_shared<DiskCache>(ServerEnvironment::production().id, dir.path());
    std::shared_ptr<DefaultsSuite> suite;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<InMemorySessionStorage> storage = std::make_shared<InMemorySessionStorage>();
    std::shared_ptr<FakeDemoBackend> fake = std::make_shared<FakeDemoBackend>();
    // Declared last so that it is destroyed first, while the fixture still holds everything passed
    // to it.
    std::unique_ptr<AppServices> services;
};

} // namespace

TEST_F(AppServicesTest, DemoModeDoesNotSurviveARestart) {
    // Set before make(), so the flag looks like one left by an earlier run; construction alone has
    // to clear it, as start() is not called here.
    settings->setDemoMode(true);
    make();
    EXPECT_FALSE(settings->demoMode());
    // A second Settings on the same suite shows that the cleared flag was stored and not merely
    // changed in one object.
    EXPECT_FALSE(Settings(suite).demoMode());
    EXPECT_FALSE(services->isDemo());
    EXPECT_EQ(services->api(), ServiceAPI(services->client()));
}

TEST_F(AppServicesTest, DemoModeBindsTheDemoWorkspaceAndLeavingItRestoresTheClient) {
    make();
    // The id "ws-demo" has to agree in the workspace list, the directory, the addressed workspace
    // and the session for the binding to succeed.
    fake->workspaces = WorkspacesResponse{"ws-demo", {{"ws-demo", "Demo", "demo", WorkspaceRole::owner}}};
    fake->metas["ws-demo"] = test::directory("ws-demo");
    // The in-process back end answers for whichever workspace is chosen.
    fake->addressed = "ws-demo";
    fake->session = SessionResponse{demoPerson(), "ws-demo"};
    await(services->start());
    await(services->enterDemo(demoBackend()));

    EXPECT_TRUE(services->isDemo());
    EXPECT_TRUE(settings->demoMode());
    EXPECT_EQ(services->api(), demoBackend());
    ASSERT_TRUE(services->session()->state().session());
    EXPECT_TRUE(services->session()->state().session()->isDemo());
    EXPECT_EQ(services->workspace()->currentId(), "ws-demo");
    ASSERT_TRUE(services->stores());
    EXPECT_EQ(services->stores()->api(), demoBackend());

    await(services->exitDemo());
    EXPECT_FALSE(services->isDemo());
    EXPECT_FALSE(settings->demoMode());
    EXPECT_FALSE(services->stores());
    EXPECT_EQ(services->api(), ServiceAPI(services->client()));
    EXPECT_FALSE(services->session()->state().session());
}

TEST_F(AppServicesTest, TheDemoSignOutLeavesDemoModeAndClearsTheSessionState) {
    make();
    fake->workspaces = WorkspacesResponse{"ws-demo", {{"ws-demo", "Demo", "demo", WorkspaceRole::owner}}};
    fake->metas["ws-demo"] = test::directory("ws-demo");
    fake->addressed = "ws-demo";
    fake->session = SessionResponse{demoPerson(), "ws-demo"};
    await(services->start());
    await(services->enterDemo(demoBackend()));
    // These two values are seeded so that the empty checks after signing out prove a removal.
    settings->setTeamScopeEntry("ws-demo", QString("t1"));
    settings->setAppleUserID(services->environment().id, QString("apple"));

    // Signs out through the session and never calls exitDemo(), so the sign-out itself has to end
    // demo mode and unbind the workspace.
    await(services->session()->signOut());
    EXPECT_FALSE(services->isDemo());
    EXPECT_FALSE(services->stores());
    EXPECT_FALSE(services->workspace()->currentId());
    EXPECT_TRUE(settings->teamScope().isEmpty());
    EXPECT_TRUE(settings->appleUserIDs().isEmpty());
    EXPECT_EQ(settings->selectedWorkspace(services->environment().id, "rowan@example.com"), std::nullopt);
}

TEST_F(AppServicesTest, SwitchingServersStoresTheChoiceAndRebuildsTheClient) {
    make();
    await(services->start());
    // Attached after start(), so that only changes caused by the switch to the current server are
    // counted.
    QSignalSpy settingsSpy(settings.get(), &Settings::changed);
    await(services->switchEnvironment(ServerEnvironment::production())); // the same server
    EXPECT_EQ(settingsSpy.count(), 0);

    const auto before = services->client();
    settings->setOnboardingDraft(QByteArray("{}"));
    const auto staging = ServerEnvironment::staging();
    QList<QString> seen;
    // The id is read inside the handler, so environment() must already return the new server when
    // the signal is emitted.
    QObject::connect(services.get(), &AppServices::environmentChanged,
                     [&] { seen.append(services->environment().id); });
    // Both switches are requested before either is awaited. The second names production, the
    // server in force at the outset, so it must be judged after the first has finished: dismissed
    // early as "the same server", it would leave seen with only "staging".
    auto first = services->switchEnvironment(staging);
    auto second = services->switchEnvironment(ServerEnvironment::production());
    await(std::move(first));
    await(std::move(second));
    EXPECT_EQ(seen, (QList<QString>{"staging", "production"})); // one after the other, in order
    EXPECT_EQ(services->environment(), ServerEnvironment::production());
    EXPECT_NE(services->client(), before);
    EXPECT_EQ(services->client()->environment(), ServerEnvironment::production());
    EXPECT_EQ(settings->environmentId(), "production");
    EXPECT_EQ(settings->onboardingDraft(), std::nullopt);
    EXPECT_EQ(services->cache()->environmentId(), "production");
}

TEST_F(AppServicesTest, ASwitchSignsOutAndClearsTheAccountOnTheServerTheSessionBelongsTo) {
    test::TestHttpServer oldServer;
    test::TestHttpServer newServer;
    const auto before = ServerEnvironment::custom(oldServer.baseUrl());
    const auto after = ServerEnvironment::custom(newServer.baseUrl());
    settings->setEnvironment(before);
    const QDateTime expiry(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc());
    // The token, the session snapshot and the directory are all filed under before.id, which is
    // also the chosen environment, so start() can restore a signed-in session from them.
    await(storage->save(StoredSession{"old-token", expiry, before.baseURL}, before.id));
    const CachedSessionSnapshot person{"u1",         "rowan@example.com", QString("Rowan"),   "owner",
                                       std::nullopt, QString("ws1"),      expiry.addYears(-5)};
    await(cache->write(person, CacheKey::session(), before.id));
    await(cache->write(test::directory("ws1"), CacheKey::meta({"u1", "ws1"}), before.id));
    // Someone else's snapshot on the server switched to stays.
    CachedSessionSnapshot other = person;
    other.userId = "u2";
    await(cache->write(other, CacheKey::session(), after.id));
    make();
    await(services->start());
    ASSERT_TRUE(services->session()->state().isSignedIn());
    // Drops what start() sent, so the count below covers the switch alone.
    oldServer.clear();

    await(services->switchEnvironment(after));
    // Any POST counts as a sign-out, so the switch must send no other POST to either server.
    const auto signOuts = [](const test::TestHttpServer& server) {
        return std::count_if(server.requests().cbegin(), server.requests().cend(),
                             [](const test::RecordedRequest& request) { return request.method == "POST"; });
    };
    // The sign-out has to reach the server that the token belongs to, even though the services end
    // up on the other one.
    EXPECT_EQ(signOuts(oldServer), 1);
    EXPECT_EQ(signOuts(newServer), 0);
    EXPECT_FALSE(QFile::exists(cache->fileURL(CacheKey::session(), before.id)));
    EXPECT_FALSE(QDir(cache->environmentFolder(before.id) + "/u1").exists());
    EXPECT_EQ(await(cache->read<CachedSessionSnapshot>(CacheKey::session(), after.id)), other);
    EXPECT_EQ(await(storage->restore(before.id)), SessionRestoreOutcome::absent());
    EXPECT_EQ(cache->environmentId(), after.id);
}

TEST_F(AppServicesTest, SignInPreviewsLeaveNothingForARealStart) {
    make();
    const SignInPreview preview = makeSignInPreview();
    services->useSignInStubs(preview.nativeAuth, preview.capabilities, preview.providerSheet, preview.apple,
                             preview.passkeys);
    EXPECT_EQ(services->capabilities()->capabilities(), preview.capabilities);
    await(services->capabilities()->refresh()); // the stub answers
    await(services->switchEnvironment(ServerEnvironment::staging()));
    EXPECT_EQ(services->capabilities()->capabilities(), preview.capabilities); // still shown after a switch
    EXPECT_TRUE(settings->cachedCapabilities().isEmpty());
    // Checked through a fresh Settings as well, since a stored preview would reappear at the next
    // start.
    EXPECT_TRUE(Settings(suite).cachedCapabilities().isEmpty());

    // The next start, without the preview, offers nothing it has not heard from the server.
    services.reset();
    // A new Settings on the same suite carries over only what was stored, as a relaunch would.
    settings = std::make_shared<Settings>(suite);
    make();
    EXPECT_EQ(services->capabilities()->capabilities(), std::nullopt);
}

TEST_F(AppServicesTest, LinksBecomePendingRoutes) {
    make();
    QSignalSpy spy(services.get(), &AppServices::pendingRouteChanged);
    EXPECT_FALSE(services->handleOpenURL(QUrl("https://elsewhere.example/issues/AB-1")));
    EXPECT_EQ(services->takePendingRoute(), std::nullopt);
    EXPECT_EQ(spy.count(), 0);

    ASSERT_TRUE(services->handleOpenURL(QUrl("orvane://open/inbox")));
    ASSERT_TRUE(services->pendingRoute());
    // A repeated link still counts as handled and returns true, but the signal count stays at 1.
    EXPECT_TRUE(services->handleOpenURL(QUrl("orvane://open/inbox"))); // the same route: no news
    // Counted before the route is taken, so a signal from taking it cannot affect the number.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(services->takePendingRoute());
    EXPECT_FALSE(services->pendingRoute());
}

TEST_F(AppServicesTest, LinkedAppleUserOnlyWhileSignedInOutsideDemo) {
    make();
    // The id is stored under the current environment, the same one the session below is given, so
    // only the session state differs between the two checks.
    settings->setAppleUserID(services->environment().id, QString("apple-1"));
    EXPECT_EQ(services->linkedAppleUserID(), std::nullopt); // restoring
    // Gated holds a session without binding a workspace, so nothing goes to the network.
    services->session()->setState(SessionState::gated(
        Gate::noWorkspace, Session{"t", QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()),
                                   demoPerson(), std::nullopt, services->environment()}));
    EXPECT_EQ(services->linkedAppleUserID(), "apple-1");
}

} // namespace orvane::ORVANE_TEST_FILE
