/*
 * Drives a SearchStore against the fixture's fake backend and checks what it sends and what it
 * keeps. A query is sent after a pause, so the tests run the event loop until an answer shows. The
 * backend's gate and failure table set the order and the outcome of those answers.
 */
#include "kit/stores/SearchStore.h"

#include "tests/kit/stores/PlanningStoresFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::waitUntil;

namespace {

class SearchStoreTest : public test::PlanningStoresTest {
protected:
    void SetUp() override {
        PlanningStoresTest::SetUp();
        store = std::make_unique<SearchStore>(api, cache, workspace.get(), session.get());
        // The lambda reads clock at call time, so a test can move the fixture's clock after SetUp.
        store->now = [this] { return clock; };
    }
    void TearDown() override {
        PlanningStoresTest::TearDown();
        store.reset();
    }
    std::unique_ptr<SearchStore> store;
};

} // namespace

TEST_F(SearchStoreTest, SearchesOnlyTheLastTextAfterThePauseAndClearsForShortText) {
    store->setQuery("k");
    EXPECT_FALSE(store->isActive());
    store->setQuery(" ki ");
    EXPECT_TRUE(store->isActive());
    // Replaces " ki " before its pause ends, so the backend records one search, for "kitchen".
    store->setQuery("kitchen");
    ASSERT_TRUE(waitUntil([&] { return !store->results().isEmpty(); }));
    EXPECT_EQ(backend->searches, QList<QString>{"kitchen"});
    EXPECT_FALSE(store->isSearching());

    store->setQuery("k");
    EXPECT_TRUE(store->results().isEmpty());
    EXPECT_FALSE(store->hasMore());
    // Gives a late request 250 ms to show itself; the count of 1 is still the kitchen search.
    test::spinEventLoop(std::chrono::milliseconds(250));
    EXPECT_EQ(backend->searches.size(), 1);
}

TEST_F(SearchStoreTest, AnAnswerForAnEarlierTextIsDropped) {
    backend->gate.hold("search");
    store->setQuery("kitchen");
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("search") == 1; }));
    EXPECT_TRUE(store->isSearching());
    // Opening lets the next search through while the kitchen one stays held until its release, so
    // the newer text is answered first.
    backend->gate.open("search");
    backend->failures.insert("search", test::serverRefusal("Search is resting."));
    store->setQuery("zzz-nothing");
    ASSERT_TRUE(waitUntil([&] { return store->error().has_value(); }));
    backend->gate.release("search"); // the kitchen answer arrives last
    // Lets the released answer reach the store; without this the checks could pass before it
    // arrived.
    test::spinEventLoop(std::chrono::milliseconds(20));
    EXPECT_TRUE(store->results().isEmpty());
    EXPECT_EQ(store->error()->message(), "Search is resting.");
}

TEST_F(SearchStoreTest, RoutesAndRecentVisitsOfTheCurrentWorkspace) {
    SearchResult hit;
    hit.entityType = SearchEntityType::deal;
    hit.entityId = "d1";
    EXPECT_EQ(SearchStore::route(hit), OrvaneRoute::deal("d1"));
    hit.entityType = SearchEntityType::withUnknown("meeting");
    EXPECT_FALSE(SearchStore::route(hit));

    store->settings = settings.get();
    store->recordVisit(OrvaneRoute::project("p1"), "Kitchen", std::nullopt); // no workspace yet
    EXPECT_TRUE(store->recents().isEmpty());
    signIn();
    store->recordVisit(OrvaneRoute::project("p1"), "Kitchen", QString("Project"));
    ASSERT_EQ(store->recents().size(), 1);
    EXPECT_EQ(store->recents()[0].visitedAt, clock);
    store->clearRecents();
    EXPECT_TRUE(store->recents().isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE
