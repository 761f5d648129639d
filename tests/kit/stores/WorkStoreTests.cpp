/*
 * Checks how a person's issues are grouped for the work page and how WorkStore loads, caches and
 * updates them. The grouping is tested as a pure function of items, lookup and time. The store
 * tests sign in first where they need a workspace, then refresh through the fake backend and read
 * its call counters. A refresh fetches the issue list and then a brief for each issue in the
 * continue list, which the cards are built from.
 */
#include "kit/stores/WorkStore.h"

#include "tests/kit/stores/PlanningStoresFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::waitUntil;

namespace {

// Starts from the demo triage issue and overwrites four fields; the rest, the assignee included,
// stays as in the demo data.
IssueListItem item(const QString& id, const QString& status, const QDateTime& updatedAt,
                   IssuePriority priority = IssuePriority::medium) {
    IssueListItem i = DemoData::triageIssue();
    i.issue.id = id;
    i.issue.statusId = status;
    i.issue.updatedAt = updatedAt;
    i.issue.priority = priority;
    return i;
}

QStringList ids(const QList<IssueListItem>& items) {
    QStringList out;
    for (const auto& i : items)
        out.append(i.issue.id);
    return out;
}

class WorkStoreTest : public test::PlanningStoresTest {
protected:
    void SetUp() override {
        PlanningStoresTest::SetUp();
        store = std::make_unique<WorkStore>(api, cache, workspace.get(), session.get());
        store->now = [this] { return clock; };
    }
    void TearDown() override {
        PlanningStoresTest::TearDown();
        store.reset();
    }
    std::unique_ptr<WorkStore> store;
};

} // namespace

// Expected orders run from the newest update to the oldest. The continue list takes open work with
// a known status, so "unknown-quiet" is missing there but still needs attention after 31 quiet
// days. Triage items have their own list and don't count as open threads.
TEST(WorkGroupsMake, SortsAndCutsTheFourLists) {
    const QDateTime now = DemoData::anchor();
    WorkspaceLookup lookup(DemoData::meta());
    namespace S = DemoData::StatusID;
    QList<IssueListItem> items{
        item("old-started", S::inProgress, now.addDays(-40)),
        item("urgent-done", S::done, now.addDays(-1), IssuePriority::urgent),
        item("new-todo", S::todo, now.addSecs(-60)),
        item("unknown-quiet", "status-gone", now.addDays(-31)),
        item("triage", S::triage, now.addDays(-2)),
    };
    // Updated at now, this would lead the recent list if archived issues weren't left out of every
    // group.
    IssueListItem archived = item("archived", S::todo, now);
    archived.issue.archivedAt = now;
    items.append(archived);

    const WorkGroups groups = WorkGroups::make(items, lookup, now);
    EXPECT_EQ(ids(groups.continueItems), (QStringList{"new-todo", "old-started"}));
    EXPECT_EQ(groups.openThreadCount, 2);
    EXPECT_EQ(ids(groups.needsAttention), (QStringList{"unknown-quiet", "old-started"}));
    EXPECT_EQ(ids(groups.recentlyTouched),
              (QStringList{"new-todo", "urgent-done", "triage", "unknown-quiet", "old-started"}));
    EXPECT_EQ(ids(groups.triage), QStringList{"triage"});

    // The tag is judged on the item alone: "urgent-done" gets one here although its finished
    // status keeps it out of needsAttention. The item quiet for 40 days reads "40d quiet", and one
    // touched 60 seconds ago gets none.
    EXPECT_EQ(WorkGroups::attentionTag(items[1], now), (AttentionTag{"Urgent", OrvaneTone::bad}));
    EXPECT_EQ(WorkGroups::attentionTag(items[0], now), (AttentionTag{"40d quiet", OrvaneTone::warn}));
    EXPECT_FALSE(WorkGroups::attentionTag(items[2], now));
}

TEST_F(WorkStoreTest, ShowsCachedWorkThenFetchesThePersonsIssuesAndTheirBriefs) {
    signIn();
    const QList<IssueListItem> cached{item("cached", DemoData::StatusID::todo, clock)};
    await(cache->write(cached, CacheKey::myWork(scope(), std::nullopt)));
    // Holding the list request keeps the refresh unfinished, so the checks below see the cached
    // items and not the fetched ones.
    backend->gate.hold("listIssues");
    auto running = store->restoreAndRefresh();
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listIssues") == 1; }));
    EXPECT_EQ(store->items(), cached);
    EXPECT_EQ(ids(store->continueItems()), QStringList{"cached"});
    EXPECT_TRUE(store->load().hasData);

    auto joining = store->refresh(); // joins the running refresh
    backend->gate.release("listIssues");
    await(std::move(running));
    await(std::move(joining));
    EXPECT_EQ(backend->calls.value("listIssues"), 1);
    EXPECT_EQ(backend->issueQueries[0].assigneeId, DemoData::currentUserID);
    EXPECT_EQ(store->load().lastLoadedAt, clock);
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(store->continueItems().isEmpty());
    for (const IssueListItem& continued : store->continueItems())
        EXPECT_EQ(backend->calls.value("fetchIssueResume:" + continued.issue.id), 1);
    EXPECT_EQ(await(cache->read<QList<IssueListItem>>(CacheKey::myWork(scope(), std::nullopt))),
              store->items());

    // Fresh enough: no request.
    await(store->refreshIfStale(clock.addSecs(30), 60));
    EXPECT_EQ(backend->calls.value("listIssues"), 1);
    // The last load was at clock, so an age of 61 seconds passes the limit of 60 and sends a
    // second request, where 30 did not.
    await(store->refreshIfStale(clock.addSecs(61), 60));
    EXPECT_EQ(backend->calls.value("listIssues"), 2);
}

TEST_F(WorkStoreTest, AMissingBriefMarksTheBriefsIncomplete) {
    signIn();
    await(store->refresh());
    ASSERT_FALSE(store->continueItems().isEmpty());
    EXPECT_FALSE(store->briefsFailed());
    const QString first = store->continueItems().first().issue.id;
    // The refresh above already loaded this brief. After the failed reload it is gone, so an
    // earlier brief isn't kept in its place, and the issue has no card.
    backend->failures.insert("fetchIssueResume:" + first, test::serverRefusal());
    await(store->loadBriefs());
    EXPECT_TRUE(store->briefsFailed());
    EXPECT_FALSE(store->briefs().contains(first));
    EXPECT_FALSE(store->card(store->continueItems().first()));
}

TEST_F(WorkStoreTest, AnUpdatedIssueReplacesItsItemAndRegroups) {
    signIn();
    await(store->refresh());
    ASSERT_FALSE(store->items().isEmpty());
    Issue changed = store->items().first().issue;
    changed.title = "Changed elsewhere";
    store->applyIssueUpdate(changed);
    EXPECT_EQ(store->items().first().issue.title, "Changed elsewhere");
    Issue stranger = changed;
    // An update for an id that isn't in the list is ignored, not added.
    stranger.id = "not-mine";
    const auto before = store->items();
    store->applyIssueUpdate(stranger);
    EXPECT_EQ(store->items(), before);
}

TEST_F(WorkStoreTest, TheHeaderCountsOpenThreads) {
    signIn();
    backend->issues = {item("a", DemoData::StatusID::todo, clock)};
    // The store asks for issues by assignee, so the replaced issue is given to the signed-in
    // person.
    backend->issues[0].issue.assigneeId = DemoData::currentUserID;
    await(store->refresh());
    EXPECT_TRUE(store->headerLine().endsWith(" · 1 thread open")) << store->headerLine().toStdString();
}

// The Focus page's day reads in the person's locale, not always in US order.
TEST_F(WorkStoreTest, TheHeadersDayFollowsTheLocale) {
    clock = QDateTime(QDate(2026, 12, 31), QTime(12, 0), QTimeZone::utc());
    const struct {
        const char* locale;
        const char* day;
    } cases[] = {
        {"en_US", "Thursday, December 31 · "},
        {"en_GB", "Thursday, 31 December · "},
        {"de_DE", "Donnerstag, 31. Dezember · "},
    };
    // A default-constructed QLocale copies the current default. The default is shared by the whole
    // process, so it is put back after the loop; EXPECT, unlike ASSERT, lets a failing case still
    // reach that line.
    const QLocale before;
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_TRUE(store->headerLine().startsWith(QString::fromUtf8(c.day)))
            << c.locale << ": " << store->headerLine().toStdString();
    }
    QLocale::setDefault(before);
}

} // namespace orvane::ORVANE_TEST_FILE
