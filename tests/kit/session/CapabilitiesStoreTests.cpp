/*
 * Runs CapabilitiesStore against an in-memory cache and a stub sign-in API. A store first shows
 * the cached record of its environment; refresh() then fetches, and a good answer replaces both
 * what is shown and what is cached. The tests follow that path through failed fetches, an answer
 * that arrives after rebind(), the build's own limits on what is offered, and a preview mode that
 * must leave the cache alone. The test holds the cache and the API together with the store, so it
 * can seed them beforehand and look into them afterwards.
 */
#include "kit/session/CapabilitiesStore.h"
#include "kit/session/SignInStubs.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>
#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

const ServerEnvironment kServer = ServerEnvironment::custom(QUrl("https://orvane.example"));
const ServerEnvironment kOther = ServerEnvironment::custom(QUrl("https://other.example"));

// The flags come in the order apple, google, microsoft, passkeys: record(false, true, false,
// false) offers google alone.
OnboardingCapabilities record(bool apple, bool google, bool microsoft, bool passkeys,
                              const QString& notice = "Terms apply.") {
    return OnboardingCapabilities{apple, google, microsoft,    passkeys,
                                  "v1",  notice, std::nullopt, std::nullopt};
}

// The code is set only when given, so a failure judged by its status can be told from one judged
// by its code.
APIError serverError(int status, std::optional<APIErrorCode> code = std::nullopt) {
    ServerFailure failure;
    failure.status = status;
    failure.message = "Nope.";
    if (code)
        failure.code = *code;
    return APIError::server(failure);
}

// A signal is not remembered: opening the gate wakes a fetch that is already waiting, and one that
// starts later waits for the next opening.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// Holds every capabilities fetch until the gate opens, and counts them.
class HeldAPI : public StubNativeAuthAPI {
public:
    using StubNativeAuthAPI::StubNativeAuthAPI;
    Gate gate;
    int fetches = 0;
    QCoro::Task<OnboardingCapabilities> fetchCapabilities(CancellationToken cancel) override {
        // Counted before the wait, so a test can read the number while the fetch is still held.
        ++fetches;
        // This wait does not look at the cancellation token, so a cancelled fetch stays here until
        // the gate opens. That is what lets an answer come in late.
        co_await qCoro(&gate, &Gate::opened);
        co_return co_await StubNativeAuthAPI::fetchCapabilities(cancel);
    }
};

struct Fixture {
    std::shared_ptr<InMemoryCapabilitiesCache> cache = std::make_shared<InMemoryCapabilitiesCache>();
    std::shared_ptr<StubNativeAuthAPI> api =
        std::make_shared<StubNativeAuthAPI>(record(true, true, true, true));

    // Stores made by one fixture share its cache and API. The two flags say what the build
    // supports, as against what the server's record offers.
    std::unique_ptr<CapabilitiesStore> store(bool apple = true, bool domains = true) {
        return std::make_unique<CapabilitiesStore>(cache, kServer, api, apple, domains);
    }
};

} // namespace

TEST(CapabilitiesStoreTests, startsFromTheCacheOfItsEnvironment) {
    Fixture f;
    auto empty = f.store();
    EXPECT_FALSE(empty->capabilities());
    EXPECT_EQ(empty->nativeOnboarding(), NativeOnboardingAvailability::unknown);
    // Unknown still counts as on offer: onboarding stays open without a record, while providers,
    // Apple sign-in and passkeys stay hidden until a record names them.
    EXPECT_TRUE(empty->offersNativeOnboarding());
    EXPECT_TRUE(empty->availableProviders().isEmpty());
    EXPECT_FALSE(empty->appleSignInAvailable());
    EXPECT_FALSE(empty->passkeysAvailable());
    EXPECT_FALSE(empty->legalNotice());

    // A second store on the same cache acts like a new launch: it shows the record without a
    // refresh().
    f.cache->records.insert(kServer.id, record(false, true, false, false));
    auto cached = f.store();
    EXPECT_EQ(cached->capabilities(), record(false, true, false, false));
    EXPECT_EQ(cached->nativeOnboarding(), NativeOnboardingAvailability::available);
    EXPECT_EQ(cached->legalNotice(), QString("Terms apply."));
}

TEST(CapabilitiesStoreTests, refreshShowsAndCachesTheAnswer) {
    Fixture f;
    auto store = f.store();
    QSignalSpy changed(store.get(), &CapabilitiesStore::changed);
    await(store->refresh());
    EXPECT_EQ(store->capabilities(), record(true, true, true, true));
    EXPECT_EQ(f.cache->records.value(kServer.id), record(true, true, true, true));
    EXPECT_EQ(store->nativeOnboarding(), NativeOnboardingAvailability::available);
    EXPECT_FALSE(store->isRefreshing());
    // The baseline is taken after the first refresh, so the difference belongs to the second one
    // alone.
    const auto notifications = changed.count();
    await(store->refresh());                       // the same answer notifies nobody
    EXPECT_EQ(changed.count(), notifications + 2); // only isRefreshing, on and off
}

TEST(CapabilitiesStoreTests, onlyProofOfNoNativeOnboardingDropsTheRecord) {
    struct Case {
        const char* name;
        APIError error;
        bool unavailable;
    };
    // 403 stands on both sides: with notAvailable the record goes, with mfaRequired it stays.
    // There the error code decides, not the status.
    const QList<Case> cases{
        {"404", serverError(404), true},
        {"notAvailable", serverError(403, APIErrorCode::notAvailable), true},
        {"decoding", APIError::decoding("$", "not a record"), true},
        {"500", serverError(500), false},
        {"other code", serverError(403, APIErrorCode::mfaRequired), false},
        {"transport", APIError::transport(URLError{}), false},
        {"cancelled", APIError::cancelled(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.cache->records.insert(kServer.id, record(true, true, true, true));
        f.cache->records.insert(kOther.id, record(false, false, false, false));
        auto store = f.store();
        // One fetch uses this failure up: the second refresh() below succeeds though nothing
        // resets it.
        f.api->fail("capabilities", c.error);
        await(store->refresh());
        EXPECT_EQ(store->lastError(), c.error.message());
        EXPECT_FALSE(store->isRefreshing());
        if (c.unavailable) {
            EXPECT_EQ(store->nativeOnboarding(), NativeOnboardingAvailability::unavailable);
            EXPECT_FALSE(store->offersNativeOnboarding());
            EXPECT_FALSE(store->capabilities());
            EXPECT_FALSE(f.cache->records.contains(kServer.id));
        } else {
            EXPECT_EQ(store->nativeOnboarding(), NativeOnboardingAvailability::available);
            EXPECT_EQ(store->capabilities(), record(true, true, true, true));
            EXPECT_TRUE(f.cache->records.contains(kServer.id));
        }
        // Whatever the error, the record of the other environment is left alone.
        EXPECT_TRUE(f.cache->records.contains(kOther.id));
        await(store->refresh()); // the next success clears the error
        EXPECT_FALSE(store->lastError());
        EXPECT_EQ(store->nativeOnboarding(), NativeOnboardingAvailability::available);
    }
}

TEST(CapabilitiesStoreTests, overlappingRefreshAndLateAnswerAfterRebind) {
    Fixture f;
    auto held = std::make_shared<HeldAPI>(record(true, true, true, true));
    CapabilitiesStore store(f.cache, kServer, held, true, true);
    // The task runs up to the closed gate without being awaited, so the store is already
    // refreshing on the next line. It is kept to be awaited after the gate opens.
    auto first = store.refresh();
    EXPECT_TRUE(store.isRefreshing());
    // Waiting for the held fetch here would get nowhere, since the gate opens only further down.
    await(store.refresh()); // returns at once
    EXPECT_EQ(held->fetches, 1);

    // Seeded before rebind(), which shows the new environment's cached record at once.
    f.cache->records.insert(kOther.id, record(false, false, true, false));
    store.rebind(f.api, kOther);
    EXPECT_FALSE(store.isRefreshing());
    EXPECT_EQ(store.capabilities(), record(false, false, true, false));
    auto second = store.refresh(); // the new environment can refresh at once
    // Opened only after the rebind, so the answer for kServer reaches a store that now belongs to
    // kOther.
    Q_EMIT held->gate.opened();
    // Both tasks finish before the checks, so the old answer has had its chance to write to the
    // cache.
    await(std::move(first));
    await(std::move(second));
    EXPECT_FALSE(f.cache->records.contains(kServer.id)); // the old server's late answer is dropped
    EXPECT_EQ(store.environmentId(), kOther.id);
    EXPECT_EQ(store.capabilities(), record(true, true, true, true)); // from f.api
}

TEST(CapabilitiesStoreTests, offersNeedBothTheServerAndTheBuild) {
    Fixture f;
    f.cache->records.insert(kServer.id, record(true, true, true, true, ""));
    auto unsignedBuild = f.store(false, false);
    EXPECT_FALSE(unsignedBuild->appleSignInAvailable());
    EXPECT_FALSE(unsignedBuild->passkeysAvailable());
    EXPECT_EQ(unsignedBuild->availableProviders(),
              (QList<WebSignInProvider>{WebSignInProvider::google, WebSignInProvider::microsoft}));
    EXPECT_FALSE(unsignedBuild->legalNotice());
    // With this set, the web providers depend on Apple sign-in: this build cannot offer it, so
    // google and microsoft go too.
    unsignedBuild->setWebProvidersNeedApple(true);
    EXPECT_TRUE(unsignedBuild->availableProviders().isEmpty());

    auto signedBuild = f.store(true, true);
    signedBuild->setWebProvidersNeedApple(true);
    EXPECT_TRUE(signedBuild->appleSignInAvailable());
    EXPECT_TRUE(signedBuild->passkeysAvailable());
    EXPECT_EQ(signedBuild->availableProviders().size(), 2);
}

// Capabilities answered by the offline stubs describe no real server: showing them must not
// overwrite what is remembered for the environment the preview runs against.
TEST(CapabilitiesStoreTests, previewStubsNeverPersistForTheRealServer) {
    Fixture f;
    f.cache->records.insert(kServer.id, record(false, true, false, false));
    auto store = f.store();
    auto preview = makeSignInPreview();
    // The environment is the same kServer, so the caching mode alone keeps the stub's answers away
    // from its record.
    store->rebind(preview.nativeAuth, kServer, CapabilitiesStore::Caching::previewOnly);
    store->showPreviewCapabilities(preview.capabilities);
    await(store->refresh());
    EXPECT_EQ(store->capabilities(), StubNativeAuthAPI::defaultCapabilities());
    // With normal caching a 404 would remove the record; in preview it must not.
    preview.nativeAuth->fail("capabilities", serverError(404));
    await(store->refresh());
    // Seeding writes to records directly and is not counted as a save.
    EXPECT_EQ(f.cache->saves, 0);
    EXPECT_EQ(f.cache->records.value(kServer.id), record(false, true, false, false));

    store->rebind(f.api, kServer);
    EXPECT_EQ(store->capabilities(), record(false, true, false, false));
}

} // namespace orvane::ORVANE_TEST_FILE

#include "CapabilitiesStoreTests.moc"
