/*
 * Runs the cycle store against a fake backend and a real cache read and write: restoring and
 * refreshing the list, filtering it by view, creating and closing cycles, and loading a cycle's
 * issues. The list and its load state belong together, while issues are kept separately per cycle
 * id. Failures are injected by operation name, and a gate can hold a request so that the state in
 * between can be observed. The expectations differ by call: a failed refresh ends up in the load
 * state, a failed issue load reaches the caller.
 */
#include "kit/stores/CycleStore.h"

#include "tests/kit/stores/PlanningStoresFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::waitUntil;

namespace {

// Status is set independently of the dates, which lets a test pair an old start with an upcoming
// status. The end is 14 days after the start.
Cycle cycle(const QString& id, const QDateTime& startsAt, CycleStatus status = CycleStatus::upcoming) {
    Cycle c;
    c.id = id;
    c.workspaceId = DemoData::workspaceID;
    c.teamId = DemoData::teamID;
    c.startsAt = startsAt;
    c.endsAt = startsAt.addDays(14);
    c.status = status;
    c.createdAt = c.updatedAt = startsAt;
    return c;
}

QStringList ids(const QList<Cycle>& cycles) {
    QStringList out;
    for (const Cycle& c : cycles)
        out.append(c.id);
    return out;
}

class CycleStoreTest : public test::PlanningStoresTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the store is built from the inherited api,
        // cache, workspace and session.
        PlanningStoresTest::SetUp();
        store = std::make_unique<CycleStore>(api, cache, workspace.get(), session.get());
        store->now = [this] { return clock; };
    }
    void TearDown() override {
        PlanningStoresTest::TearDown();
        store.reset();
    }
    std::unique_ptr<CycleStore> store;
};

} // namespace

TEST_F(CycleStoreTest, ShowsACachedEmptyListThenTheServicesCyclesLatestStartFirst) {
    signIn();
    // A cached empty list is different from no cache at all: it counts as data, so hasData is true
    // below although there is nothing to show.
    await(cache->write(QList<Cycle>{}, CacheKey::cycles(scope())));
    const QDateTime t = DemoData::anchor();
    // Two with the same start keep the service's order.
    backend->cycles = {cycle("early", t.addDays(-30)), cycle("same-a", t), cycle("same-b", t),
                       cycle("late", t.addDays(10), CycleStatus::active)};
    // Holding the request freezes the moment after the cache was restored and before the service
    // answers. The gate must be released before running is awaited, or the refresh could not
    // finish.
    backend->gate.hold("listCycles");
    auto running = store->restoreAndRefresh();
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listCycles") == 1; }));
    EXPECT_TRUE(store->load().hasData);
    EXPECT_TRUE(store->cycles().isEmpty());
    // Restoring from the cache does not count as a load, so the time stays unset until the service
    // has answered.
    EXPECT_FALSE(store->load().lastLoadedAt);
    backend->gate.release("listCycles");
    await(std::move(running));

    EXPECT_EQ(ids(store->cycles()), (QStringList{"late", "same-a", "same-b", "early"}));
    EXPECT_EQ(store->load().lastLoadedAt, clock);
    EXPECT_EQ(await(cache->read<QList<Cycle>>(CacheKey::cycles(scope()))), store->cycles());
    ASSERT_EQ(backend->cycleAsks.size(), 1);
    EXPECT_FALSE(backend->cycleAsks[0].teamKey);
    EXPECT_EQ(backend->cycleAsks[0].page, (OffsetPage{100, 0}));

    // Views filter on the device, in the list's order.
    store->setView(CycleView::current);
    EXPECT_EQ(ids(store->visibleCycles()), QStringList{"late"});
    EXPECT_EQ(store->currentCycle()->id, "late");
    store->setView(CycleView::upcoming);
    // The filter goes by status, not dates: "early" starts 30 days before the anchor and still
    // shows as upcoming, while "late" starts 10 days after it and is the current one.
    EXPECT_EQ(ids(store->visibleCycles()), (QStringList{"same-a", "same-b", "early"}));
    EXPECT_EQ(backend->cycleAsks.size(), 1);
}

TEST_F(CycleStoreTest, AFailedRefreshKeepsTheCachedCycles) {
    signIn();
    const QList<Cycle> cached{cycle("c1", DemoData::anchor())};
    await(cache->write(cached, CacheKey::cycles(scope())));
    backend->failures.insert("listCycles", test::serverRefusal("Cycles are resting."));
    // The refusal does not come out of this await. It is recorded in the load state, next to the
    // cached cycles that stay on show.
    await(store->restoreAndRefresh());
    EXPECT_EQ(store->cycles(), cached);
    EXPECT_TRUE(store->load().hasData);
    EXPECT_FALSE(store->load().isRefreshing);
    EXPECT_FALSE(store->load().lastLoadedAt);
    ASSERT_TRUE(store->load().error);
    EXPECT_EQ(store->load().error->message(), "Cycles are resting.");
}

TEST_F(CycleStoreTest, WritesKeepTheOrderAndCloseDropsOnlyTheClosedCyclesIssues) {
    signIn();
    await(store->refresh());
    const QList<Cycle> before = store->cycles();
    ASSERT_GE(before.size(), 2);

    CreateCycleInput input;
    input.teamKey = DemoData::team().key;
    // A start one year after the anchor sorts ahead of the demo cycles, so the new cycle must
    // appear first without another refresh.
    input.startsAt = DemoData::anchor().addYears(1);
    input.endsAt = input.startsAt.addDays(14);
    const Cycle created = await(store->createCycle(input));
    EXPECT_EQ(store->cycles().first().id, created.id);

    // The ids come from the list copied before the create, so the cycle being closed is an
    // existing one, not the one just made.
    const QString closing = before[0].id;
    const QString receiving = before[1].id;
    await(store->loadIssues(closing));
    await(store->loadIssues(receiving));
    EXPECT_EQ(backend->issueQueries.last().cycleId, receiving);
    EXPECT_EQ(backend->issueQueries.last().limit, 100);
    CloseCycleInput close;
    close.moveIncompleteToCycleId = receiving;
    await(store->closeCycle(closing, close));
    EXPECT_FALSE(store->issuesByCycle().contains(closing));
    EXPECT_TRUE(store->issuesByCycle().contains(receiving));

    backend->failures.insert("listIssues", test::serverRefusal());
    const auto kept = store->issuesByCycle();
    // Here the error does reach the caller, and the issues loaded earlier for this cycle stay as
    // they were.
    awaitError<APIError>(store->loadIssues(receiving));
    EXPECT_EQ(store->issuesByCycle(), kept);
}

TEST_F(CycleStoreTest, AnUnlistedCycleComesFromTheServiceOrIsNone) {
    signIn();
    backend->cycles = {cycle("only", DemoData::anchor())};
    const auto fetched = await(store->cycle("only"));
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(store->cycles().isEmpty()) << "a fetched cycle is not listed";
    const LoadState load = store->load();
    // A refused fetch for an unlisted id yields no cycle and leaves the load state alone, so a
    // failed lookup does not show up as an error of the list.
    backend->failures.insert("fetchCycle", test::serverRefusal());
    EXPECT_FALSE(await(store->cycle("nowhere")));
    EXPECT_EQ(store->load(), load);
}

TEST_F(CycleStoreTest, ACyclesIssuesAreReadPageByPageUntilTheLastOne) {
    await(store->refresh());
    const QString cycleId = store->cycles().first().id;
    // The cycle may already hold demo issues, so their number is taken as a baseline and the
    // checks below add 150 to it.
    const qsizetype before = await(store->loadIssues(cycleId)).size();
    for (int i = 0; i < 150; ++i) {
        CreateIssueInput input;
        input.title = QString("Snag %1").arg(i);
        input.teamKey = DemoData::teamKey;
        input.cycleId = cycleId;
        await(api.issues().createIssue(input, QUuid::createUuid()));
    }
    // Forgets the baseline's queries so that only the second load is counted. At 100 issues a
    // page, 150 or more need at least two requests.
    backend->issueQueries.clear();
    const QList<IssueListItem> items = await(store->loadIssues(cycleId));
    EXPECT_EQ(items.size(), before + 150);
    EXPECT_EQ(store->issuesByCycle().value(cycleId).size(), before + 150);
    ASSERT_GE(backend->issueQueries.size(), 2);
    EXPECT_EQ(backend->issueQueries.first().limit, CycleStore::pageLimit);
}

TEST_F(CycleStoreTest, TheBreakdownCountsKnownTypesAndEveryIssueInTotal) {
    signIn();
    // A cycle whose issues were never loaded gives an all-zero breakdown rather than an error.
    EXPECT_EQ(store->statusBreakdown("none"), CycleStatusBreakdown{});
    IssueListItem started = DemoData::triageIssue();
    started.issue.id = "i-started";
    started.issue.statusId = DemoData::StatusID::inProgress;
    started.issue.cycleId = "c-x";
    IssueListItem unknown = started;
    unknown.issue.id = "i-unknown";
    // No known status has this id, so the issue has no type to be counted under. It still adds to
    // the total of 3, while the started and the done issue account for the two ones.
    unknown.issue.statusId = "status-gone";
    IssueListItem done = started;
    done.issue.id = "i-done";
    done.issue.statusId = DemoData::StatusID::done;
    backend->issues = {started, unknown, done};
    await(store->loadIssues("c-x"));
    EXPECT_EQ(store->statusBreakdown("c-x"), (CycleStatusBreakdown{3, 1, 1, 0}));
}

TEST(CycleStoreViews, RawValuesAndTitles) {
    EXPECT_EQ(cycleViewFromRaw("upcoming"), CycleView::upcoming);
    // Raw values are matched with case, so a capital letter gives no view.
    EXPECT_FALSE(cycleViewFromRaw("Upcoming"));
    EXPECT_EQ(title(CycleView::all), "All cycles");
}

} // namespace orvane::ORVANE_TEST_FILE
