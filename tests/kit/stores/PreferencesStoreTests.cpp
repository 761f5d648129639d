#include "kit/stores/PreferencesStore.h"

#include "tests/kit/stores/PlanningStoresFixture.h"

#include <QDir>
#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::waitUntil;

namespace {

class PreferencesStoreTest : public test::PlanningStoresTest {
protected:
    void SetUp() override {
        PlanningStoresTest::SetUp();
        store = std::make_unique<PreferencesStore>(api, cache, workspace.get(), session.get());
        store->now = [this] { return clock; };
    }
    void TearDown() override {
        PlanningStoresTest::TearDown();
        store.reset();
    }
    std::unique_ptr<PreferencesStore> store;
};

} // namespace

TEST_F(PreferencesStoreTest, DerivedValuesBeforeAnythingLoaded) {
    EXPECT_TRUE(store->showInitiatives());
    EXPECT_EQ(store->firstDayOfWeek(), 0);
    EXPECT_EQ(store->appearance(), OrvaneTheme::system);
    EXPECT_FALSE(store->mobileNotifications());
}

TEST_F(PreferencesStoreTest, ShowsTheCachedPreferencesThenTheServicesAndCachesThem) {
    signIn();
    AccountPreferences cached;
    cached.showInitiatives = false;
    cached.appearance = "System"; // not a known word
    await(cache->write(cached, CacheKey::preferences(DemoData::currentUserID)));
    backend->preferences.showInitiatives = true;
    backend->preferences.appearance = "dark";

    backend->gate.hold("getPreferences");
    auto running = store->restoreAndRefresh();
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("getPreferences") == 1; }));
    EXPECT_EQ(store->preferences(), cached);
    EXPECT_FALSE(workspace->showInitiatives()) << "the cached flag reaches the workspace at once";
    EXPECT_EQ(store->appearance(), OrvaneTheme::system);
    EXPECT_TRUE(store->load().hasData);
    EXPECT_FALSE(store->load().lastLoadedAt);

    backend->gate.release("getPreferences");
    await(std::move(running));
    EXPECT_TRUE(workspace->showInitiatives());
    EXPECT_EQ(store->appearance(), OrvaneTheme::dark);
    EXPECT_EQ(store->load().lastLoadedAt, clock);
    EXPECT_EQ(await(cache->read<AccountPreferences>(CacheKey::preferences(DemoData::currentUserID))),
              store->preferences());

    // Held preferences are not read from the cache again.
    await(cache->write(cached, CacheKey::preferences(DemoData::currentUserID)));
    backend->failures.insert("getPreferences", test::serverRefusal());
    await(store->restoreAndRefresh());
    EXPECT_EQ(store->appearance(), OrvaneTheme::dark);
    EXPECT_TRUE(store->load().error);
}

TEST_F(PreferencesStoreTest, ARefusedChangeGoesBackToNoPreferencesAndTheDefaultFlag) {
    backend->failures.insert("updatePreferences", test::serverRefusal("Not now."));
    backend->gate.hold("updatePreferences");
    auto failing = store->setShowInitiatives(false);
    ASSERT_TRUE(store->preferences());
    EXPECT_FALSE(store->preferences()->showInitiatives);
    EXPECT_FALSE(workspace->showInitiatives());

    backend->gate.release("updatePreferences");
    const APIError error = awaitError<APIError>(std::move(failing));
    EXPECT_EQ(error.message(), "Not now.");
    EXPECT_FALSE(store->preferences()) << "a refused preference does not stay shown";
    EXPECT_TRUE(store->showInitiatives());
    EXPECT_TRUE(workspace->showInitiatives());
}

TEST_F(PreferencesStoreTest, ARefusedChangeTakesBackOnlyItsOwnField) {
    await(store->refresh());
    const AccountPreferences loaded = *store->preferences();
    ASSERT_TRUE(loaded.showInitiatives);

    backend->gate.hold("updatePreferences");
    backend->failures.insert("updatePreferences", test::serverRefusal());
    auto first = store->setShowInitiatives(false);
    auto second = store->setFirstDayOfWeek(1);
    // The second goes out once the first has its answer.
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("updatePreferences") == 1; }));
    EXPECT_FALSE(store->preferences()->showInitiatives);
    EXPECT_EQ(store->preferences()->firstDayOfWeek, 1);

    backend->gate.release("updatePreferences", 0); // the first fails
    awaitError<APIError>(std::move(first));
    EXPECT_TRUE(store->preferences()->showInitiatives);
    EXPECT_TRUE(workspace->showInitiatives());
    EXPECT_EQ(store->preferences()->firstDayOfWeek, 1) << "the later change still shows";

    await(std::move(second));
    EXPECT_EQ(store->firstDayOfWeek(), 1);
    EXPECT_TRUE(store->showInitiatives());

    // Each setter sent only its own field.
    ASSERT_EQ(backend->preferenceInputs.size(), 2);
    EXPECT_EQ(backend->preferenceInputs[0].showInitiatives, false);
    EXPECT_FALSE(backend->preferenceInputs[0].firstDayOfWeek);
    EXPECT_EQ(backend->preferenceInputs[1].firstDayOfWeek, 1);
    EXPECT_FALSE(backend->preferenceInputs[1].showInitiatives);
}

TEST_F(PreferencesStoreTest, MobileSettersShowTheirChangeAndSendOnlyTheirSwitch) {
    backend->preferences.mobileNotifications.reset();
    await(store->refresh());
    ASSERT_FALSE(store->mobileNotifications());

    // Shown at once; the service's answer has the last word (the demo never creates a channel).
    backend->gate.hold("updatePreferences");
    auto category = store->setMobileCategory(NotificationCategory::billing, true);
    ASSERT_TRUE(store->mobileNotifications());
    EXPECT_TRUE(store->mobileNotifications()->enabled);
    EXPECT_TRUE(store->mobileNotifications()->categorySwitch(NotificationCategory::billing));
    ASSERT_TRUE(backend->preferenceInputs.last().mobileNotifications);
    EXPECT_FALSE(backend->preferenceInputs.last().mobileNotifications->enabled);
    backend->gate.releaseAll();
    await(std::move(category));
    EXPECT_FALSE(store->mobileNotifications());

    NotificationChannelPreferences channel;
    channel.enabled = true;
    channel.categories.insert(NotificationCategory::billing, true);
    backend->preferences.mobileNotifications = channel;
    await(store->refresh());
    ASSERT_TRUE(store->mobileNotifications());
    backend->gate.hold("updatePreferences");
    auto enabled = store->setMobileNotificationsEnabled(false);
    ASSERT_TRUE(store->mobileNotifications());
    EXPECT_FALSE(store->mobileNotifications()->enabled);
    EXPECT_EQ(store->mobileNotifications()->categories, channel.categories);
    EXPECT_TRUE(backend->preferenceInputs.last().mobileNotifications->categories.isEmpty());
    backend->gate.releaseAll();
    await(std::move(enabled));
    ASSERT_TRUE(store->mobileNotifications());
    EXPECT_FALSE(store->mobileNotifications()->enabled);
    EXPECT_EQ(store->mobileNotifications()->categories, channel.categories);
}

TEST_F(PreferencesStoreTest, ASetterWithoutAStoredValueThatFailsAfterARefreshKeepsTheRefresh) {
    // A refresh that lands while a change is in flight is not undone by the change's failure.
    backend->gate.hold("updatePreferences");
    backend->failures.insert("updatePreferences", test::serverRefusal());
    auto failing = store->setAppearance(OrvaneTheme::dark);
    backend->preferences.firstDayOfWeek = 3;
    backend->preferences.appearance = "light";
    await(store->refresh());
    backend->gate.releaseAll();
    awaitError<APIError>(std::move(failing));
    ASSERT_TRUE(store->preferences());
    EXPECT_EQ(store->firstDayOfWeek(), 3);
    EXPECT_EQ(store->appearance(), OrvaneTheme::light);
}

TEST_F(PreferencesStoreTest, WithoutASignedInUserNothingIsCached) {
    await(store->restoreAndRefresh());
    EXPECT_TRUE(store->load().lastLoadedAt);
    EXPECT_TRUE(QDir(cache->environmentFolder()).isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE
