/*
 * Checks how the initiative store keeps its full list, the filtered view of it and the loaded
 * details in step as initiatives are fetched, archived, restored, created and updated. The tests
 * call the store against a fake backend and wait for each task before reading the result. A queued
 * failure is used up by one call, which lets a test follow a failed request with a successful one.
 */
#include "kit/stores/InitiativeStore.h"

#include "tests/kit/stores/PlanningStoresFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;

namespace {

// The name repeats the ID, and both times are the demo anchor, so two initiatives made here differ
// in ID and status alone.
Initiative initiative(const QString& id, InitiativeStatus status) {
    Initiative i;
    i.id = id;
    i.workspaceId = DemoData::workspaceID;
    i.name = id;
    i.status = status;
    i.createdAt = i.updatedAt = DemoData::anchor();
    return i;
}

QStringList ids(const QList<Initiative>& list) {
    QStringList out;
    for (const Initiative& i : list)
        out.append(i.id);
    return out;
}

class InitiativeStoreTest : public test::PlanningStoresTest {
protected:
    void SetUp() override {
        // The base has to be set up first, as the store is built from its API, cache, workspace
        // and session.
        PlanningStoresTest::SetUp();
        store = std::make_unique<InitiativeStore>(api, cache, workspace.get(), session.get());
        store->now = [this] { return clock; };
    }
    void TearDown() override {
        PlanningStoresTest::TearDown();
        store.reset();
    }
    std::unique_ptr<InitiativeStore> store;
};

} // namespace

// No view is set before the first check, so it also fixes "active" as the default. The planned
// view takes in proposed initiatives too, which gives p and q; the unknown status "someday"
// appears once all five are shown.
TEST_F(InitiativeStoreTest, ViewsFilterOnTheDeviceAndUnknownStatusesShowOnlyUnderAll) {
    backend->initiatives = {
        initiative("a", InitiativeStatus::active), initiative("p", InitiativeStatus::planned),
        initiative("x", InitiativeStatus::withUnknown("someday")),
        initiative("q", InitiativeStatus::proposed), initiative("c", InitiativeStatus::completed)};
    await(store->refresh());
    EXPECT_EQ(ids(store->visibleInitiatives()), QStringList{"a"});
    store->setView(InitiativeView::planned);
    EXPECT_EQ(ids(store->visibleInitiatives()), (QStringList{"p", "q"}));
    store->setView(InitiativeView::all);
    EXPECT_EQ(store->visibleInitiatives().size(), 5);
    ASSERT_EQ(backend->initiativeAsks.size(), 1) << "changing the view asks nothing";
    EXPECT_EQ(backend->initiativeAsks[0].page, (OffsetPage{100, 0}));
    EXPECT_FALSE(backend->initiativeAsks[0].includeArchived);
    EXPECT_FALSE(backend->initiativeAsks[0].archivedOnly);
}

// The first refresh fails after the cached list has been shown: the list stays, and the error is
// reported next to it. The second one succeeds and writes the service's list over the cached one.
TEST_F(InitiativeStoreTest, ACachedListShowsFirstAndAFailedRefreshKeepsIt) {
    signIn();
    const QList<Initiative> cached{initiative("cached", InitiativeStatus::active)};
    await(cache->write(cached, CacheKey::initiatives(scope())));
    backend->failures.insert("listInitiatives", test::serverRefusal());
    await(store->restoreAndRefresh());
    EXPECT_EQ(store->initiatives(), cached);
    EXPECT_TRUE(store->load().hasData);
    EXPECT_TRUE(store->load().error);
    EXPECT_FALSE(store->load().isRefreshing);

    await(store->restoreAndRefresh()); // the list is not empty: no cache read, fresh list
    EXPECT_EQ(store->initiatives().size(), backend->initiatives.size());
    EXPECT_EQ(await(cache->read<QList<Initiative>>(CacheKey::initiatives(scope()))), store->initiatives());
}

TEST_F(InitiativeStoreTest, ArchivingTakesItOutOfTheListAndRestoringPutsItFirst) {
    Initiative second = backend->initiatives.first();
    second.id = "initiative-second";
    backend->initiatives.append(second);
    await(store->refresh());
    ASSERT_GE(store->initiatives().size(), 2);
    // The last of at least two is picked, so finding it first after the restore shows that it
    // moved there.
    const QString id = store->initiatives().last().id;
    // Loading the detail beforehand gives the archive step a held detail to update; the list and
    // the detail are separate copies.
    const auto detail = await(store->loadDetail(id));
    ASSERT_TRUE(detail);

    const Initiative archived = await(store->setArchived(id, true));
    EXPECT_FALSE(ids(store->initiatives()).contains(id));
    ASSERT_TRUE(store->details().contains(id));
    // The held detail takes over the initiative the service returned, although the list no longer
    // has it.
    EXPECT_EQ(store->details()[id].initiative, archived);

    await(store->setArchived(id, false));
    EXPECT_EQ(store->initiatives().first().id, id);

    // The detail is already held, so this failed fetch falls back to it instead of returning
    // nothing.
    backend->failures.insert("fetchInitiative", test::serverRefusal());
    EXPECT_EQ(await(store->loadDetail(id))->initiative.id, id) << "a failed load returns the detail held";
    EXPECT_TRUE(store->briefs().contains(id));
}

TEST_F(InitiativeStoreTest, CreatedInitiativesComeFirstWhateverTheView) {
    await(store->refresh());
    CreateInitiativeInput input;
    input.name = "Spring fit-outs";
    // A completed initiative doesn't belong in the default active view. It is therefore first in
    // the full list and missing from the visible one.
    input.status = InitiativeStatus::completed;
    const Initiative created = await(store->create(input));
    EXPECT_EQ(store->initiatives().first(), created);
    EXPECT_FALSE(ids(store->visibleInitiatives()).contains(created.id));
}

TEST_F(InitiativeStoreTest, APostedUpdateReloadsTheDetail) {
    await(store->refresh());
    const QString id = store->initiatives().first().id;
    // No detail was loaded before this call, so finding one afterwards shows that posting fetched
    // it.
    await(store->postUpdate(id, Health::atRisk, "Tiles are late."));
    ASSERT_TRUE(store->details().contains(id));
    const auto& updates = store->details()[id].updates;
    EXPECT_TRUE(std::any_of(updates.cbegin(), updates.cend(),
                            [](const InitiativeUpdate& u) { return u.bodyMd == "Tiles are late."; }));
}

} // namespace orvane::ORVANE_TEST_FILE
