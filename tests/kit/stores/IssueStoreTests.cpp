/*
 * Drives IssueStore against a scripted service and checks what the list shows before, during and
 * after each request. A test sets the answers through handlers such as onList, starts a call and
 * awaits it. Gates can hold requests on their way, so a test can look at the state in between and
 * choose which answer lands first; a held call has to be released before it is awaited. Requests
 * are recorded before they reach the gate, so they can be counted while still held. The cache,
 * workspace and session come from the shared fixture, and the store's clock stands still at kNow.
 */
#include "kit/stores/IssueStore.h"

#include "tests/kit/stores/IssueStoresFixture.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include <algorithm>

namespace orvane::ORVANE_TEST_FILE {

using test::kNow;
using test::makeIssue;
using test::makeItem;
using test::makeItems;
using test::makeLabel;
using test::bounded::await;
using test::bounded::awaitError;

namespace {

// Keeps the order of the rows, so comparing ids checks both which issues are listed and where they
// stand.
QList<QString> ids(const QList<IssueListItem>& items) {
    QList<QString> result;
    for (const IssueListItem& item : items)
        result.append(item.issue.id);
    return result;
}

class IssueStoreTest : public test::IssueStoresFixture {
protected:
    void SetUp() override {
        IssueStoresFixture::SetUp();
        // The base set-up runs first because the store is handed the service, the cache and plain
        // pointers to the workspace and session.
        store = std::make_unique<IssueStore>(api, cache, workspace.get(), session.get());
        // With a fixed clock, times the store fills in itself, such as lastLoadedAt and
        // completedAt, can be compared exactly.
        store->now = [] { return kNow; };
    }
    void TearDown() override {
        IssueStoresFixture::TearDown();
        store.reset();
    }
    // The default argument is the cache key of a default filter: active view, every team.
    CacheKey listKey(const QString& filterKey = "active-all") const {
        return CacheKey::issues(scope(), filterKey);
    }
    void answerList(QList<IssueListItem> items) {
        // The query is ignored, so the same rows answer first and later pages alike until the
        // handler is replaced.
        issues->onList = [items](const IssueListQuery&) { return items; };
    }
    // Loads a first page of `items` through a refresh.
    void loadFirstPage(const QList<IssueListItem>& items) {
        answerList(items);
        await(store->refresh());
        // A failed ASSERT leaves only this helper, and the calling test runs on. The load also
        // counts as one entry in listQueries, which the tests that count requests include.
        ASSERT_EQ(store->items(), items);
    }

    std::unique_ptr<IssueStore> store;
};

} // namespace

TEST_F(IssueStoreTest, ShowsTheCachedPageThenTheServicesAndCachesIt) {
    const QList<IssueListItem> cached = makeItems(1, 2);
    const QList<IssueListItem> fresh = makeItems(3, 3);
    await(cache->write(cached, listKey()));
    answerList(fresh);
    // Holding the answer leaves a moment in which only the cached page can be on screen.
    issues->listGate.hold = true;

    auto reload = store->reload();
    // Once the request is parked, the cached rows must already be showing, while the answer cannot
    // have arrived.
    ASSERT_TRUE(settle([&] { return issues->listGate.parked() == 1; }));
    EXPECT_EQ(store->items(), cached);
    EXPECT_TRUE(store->load().hasData);
    EXPECT_TRUE(store->load().isRefreshing);
    // Cached rows count as data but not as a load: the time stays unset until the service has
    // answered.
    EXPECT_FALSE(store->load().lastLoadedAt);
    EXPECT_FALSE(store->load().isInitialLoading());

    issues->listGate.hold = false;
    issues->listGate.releaseAll();
    await(std::move(reload));
    EXPECT_EQ(store->items(), fresh);
    // publishedFilter names the filter that the rows on screen belong to, which can differ from
    // filter() while a change is loading.
    EXPECT_EQ(store->publishedFilter(), store->filter());
    EXPECT_EQ(store->load().lastLoadedAt, kNow);
    EXPECT_FALSE(store->load().isRefreshing);
    ASSERT_EQ(store->groups().size(), 1);
    EXPECT_EQ(store->groups()[0].id(), "s-todo");
    EXPECT_EQ(await(cache->read<QList<IssueListItem>>(listKey())), fresh);

    // The list shown belongs to the filter: a reload asks the service without the cache.
    await(cache->write(cached, listKey()));
    QSignalSpy itemsSpy(store.get(), &IssueStore::itemsChanged);
    await(store->reload());
    EXPECT_EQ(store->items(), fresh);
    EXPECT_EQ(itemsSpy.count(), 0); // same answer, nothing re-published
    // One request from each reload. Without the direct path, the older rows just written to the
    // cache would have flashed up and raised itemsChanged.
    EXPECT_EQ(issues->listQueries.size(), 2);
}

TEST_F(IssueStoreTest, FilterChangesShowTheNewFiltersCacheOrAnEmptyIdleList) {
    loadFirstPage(makeItems(1, 3));
    const QList<IssueListItem> backlogCached = makeItems(10, 2, "s-backlog");
    await(cache->write(backlogCached, listKey("backlog-all")));
    issues->listGate.hold = true;

    // Editing the filter starts a load by itself and returns nothing to await, so the test polls
    // with settle instead.
    store->editFilter([](IssueFilter& filter) { filter.view = IssueFilter::View::backlog; });
    ASSERT_TRUE(settle([&] { return issues->listGate.parked() == 1; }));
    EXPECT_EQ(store->items(), backlogCached);
    EXPECT_TRUE(store->load().hasData);
    EXPECT_TRUE(store->load().isRefreshing);

    // A text query is never cached: empty at once, loading from nothing.
    const QList<IssueListItem> found = makeItems(20, 1, "s-backlog");
    answerList(found);
    store->editFilter([](IssueFilter& filter) { filter.query = "roof"; });
    EXPECT_TRUE(store->items().isEmpty());
    EXPECT_FALSE(store->hasMore());
    EXPECT_TRUE(store->load().isInitialLoading());
    EXPECT_EQ(issues->listQueries.last().q, "roof");

    issues->listGate.hold = false;
    issues->listGate.releaseAll();
    ASSERT_TRUE(settle([&] { return !store->load().isRefreshing; }));
    EXPECT_EQ(store->items(), found); // the backlog answer came late and was dropped
    // A filter's cache key leaves out its text, so the "roof" results would have been stored under
    // "backlog-all" too. The page saved there must be unchanged, both by them and by the late
    // backlog answer.
    EXPECT_EQ(await(cache->read<QList<IssueListItem>>(listKey("backlog-all"))), backlogCached);
}

TEST_F(IssueStoreTest, LateFirstPagesAreDropped) {
    issues->listGate.hold = true;
    answerList(makeItems(1, 2));
    auto first = store->refresh();
    answerList(makeItems(5, 2));
    auto second = store->refresh();
    // A second refresh neither waits for the first nor stops its request: both are on their way at
    // once.
    ASSERT_EQ(issues->listGate.parked(), 2);

    // The index counts parked requests from the oldest, so 1 is the second refresh.
    issues->listGate.release(1); // the newer answer first
    await(std::move(second));
    EXPECT_EQ(ids(store->items()), (QList<QString>{"i5", "i6"}));
    issues->listGate.releaseAll();
    await(std::move(first));
    // The older answer arrives last and is dropped quietly. It changes no rows, reports no error
    // and does not leave the list marked as refreshing.
    EXPECT_EQ(ids(store->items()), (QList<QString>{"i5", "i6"}));
    EXPECT_FALSE(store->load().isRefreshing);
    EXPECT_FALSE(store->load().error);
}

TEST_F(IssueStoreTest, CancelledOrFailedFirstPageKeepsTheList) {
    // Fifty rows fill a page exactly, and a full page is the sign that more may follow.
    loadFirstPage(makeItems(1, 50));
    EXPECT_TRUE(store->hasMore());

    issues->listGate.hold = true;
    auto refresh = store->refresh();
    // Cancelling ends the refresh without counting as a failure: no error is set, and the answer
    // released afterwards does not touch the rows.
    store->cancelRefresh();
    issues->listGate.releaseAll();
    await(std::move(refresh));
    EXPECT_FALSE(store->load().isRefreshing);
    EXPECT_FALSE(store->load().error);
    EXPECT_EQ(store->itemCount(), 50);

    issues->listGate.hold = false;
    issues->onList = [](const IssueListQuery&) -> QList<IssueListItem> { throw test::serverError(); };
    await(store->refresh());
    EXPECT_TRUE(store->load().error);
    // The clock stands still, so this shows only that a failure does not clear the time of the
    // last load.
    EXPECT_EQ(store->load().lastLoadedAt, kNow);
    EXPECT_EQ(store->itemCount(), 50);
    EXPECT_FALSE(store->hasMore()); // no further pages until a refresh succeeds
}

TEST_F(IssueStoreTest, PagesFollowTheLastRowAndAppendOnlyNewIssues) {
    loadFirstPage(makeItems(1, 50));
    const IssueListItem last = store->items().last();
    // Two issues the list already shows, and one the page holds twice.
    answerList(makeItems(49, 5) + makeItems(51, 1));
    await(store->loadMore());

    ASSERT_EQ(issues->listQueries.size(), 2);
    ASSERT_TRUE(issues->listQueries.last().before);
    // The next page is asked for by the last row's id and update time together, not by a row
    // count.
    EXPECT_EQ(issues->listQueries.last().before->id, last.issue.id);
    EXPECT_EQ(issues->listQueries.last().before->updatedAt, last.issue.updatedAt);
    // Six rows arrive. i49 and i50 are listed already and i51 comes twice, so only i51, i52 and
    // i53 join the fifty.
    EXPECT_EQ(store->itemCount(), 53);
    EXPECT_EQ(ids(store->items()).mid(48), (QList<QString>{"i49", "i50", "i51", "i52", "i53"}));
    // Six rows are fewer than a page of fifty, so the list has reached its end.
    EXPECT_FALSE(store->hasMore());
    EXPECT_FALSE(store->isLoadingMore());

    await(store->loadMore()); // no more pages
    EXPECT_EQ(issues->listQueries.size(), 2);

    // One row short of a full page is enough to rule out another one.
    loadFirstPage(makeItems(1, 49));
    EXPECT_FALSE(store->hasMore());
}

// Copies of a QString share their characters, while each fromLatin1 call makes new ones. Equal
// constData() pointers therefore prove that the store replaced equal ids with one shared string,
// which comparing the text could not show.
TEST_F(IssueStoreTest, IssuesOnEveryPageShareOneCopyOfEachRecordTheyName) {
    // As read from the service's answers: each issue with a copy of its own of every id.
    const auto own = [](const char* text) { return QString::fromLatin1(text).toUpper().toLower(); };
    const auto naming = [&](QList<IssueListItem> items, const char* record) {
        for (IssueListItem& item : items) {
            item.issue.projectId = own(record);
            item.issue.cycleId = own(record);
            item.issue.initiativeId = own(record);
            item.issue.projectMilestoneId = own(record);
        }
        return items;
    };
    loadFirstPage(naming(makeItems(1, 50), "p1"));
    answerList(naming(makeItems(51, 10), "p1") + naming(makeItems(61, 10), "p2"));
    await(store->loadMore());
    ASSERT_EQ(store->itemCount(), 70);

    using Field = std::optional<QString> Issue::*;
    for (const Field field :
         {&Issue::projectId, &Issue::cycleId, &Issue::initiativeId, &Issue::projectMilestoneId}) {
        const IssueListItem& first = store->items().first();
        const IssueListItem& last = store->items().last();
        for (const IssueListItem& item : store->items()) {
            // The first row stands for p1 and the last for p2. Rows i51 to i60 name p1 but come
            // with the second page, so they match the first row only if sharing reaches across
            // pages.
            const IssueListItem& alike = (item.issue.*field == u"p1") ? first : last;
            ASSERT_EQ(item.issue.*field, alike.issue.*field) << item.issue.id.toStdString();
            // constData() only reads. The non-const data() would detach a shared string and give
            // it a copy of its own, spoiling the comparison.
            EXPECT_EQ((item.issue.*field)->constData(), (alike.issue.*field)->constData())
                << item.issue.id.toStdString() << " holds a copy of its own";
        }
    }
    EXPECT_EQ(store->items().last().issue.projectId, u"p2");
}

TEST_F(IssueStoreTest, IssuesWithTheSameLabelsShareOneListOfTheDirectorysLabels) {
    // Each issue with a list and strings of its own, as read from the service's answers.
    const auto own = [](const char* text) { return QString::fromLatin1(text).toUpper().toLower(); };
    const auto labelled = [&](QList<IssueListItem> items) {
        for (IssueListItem& item : items)
            item.labels = {makeLabel(own("l1"), QString::fromLatin1("Bug"))};
        return items;
    };
    loadFirstPage(labelled(makeItems(1, 50)));
    QList<IssueListItem> page = labelled(makeItems(51, 6));
    // Only the last issue gets a second label, so its list must differ from the one the other 55
    // share.
    page.last().labels.append(makeLabel("l2", "Feature"));
    answerList(page);
    await(store->loadMore());
    ASSERT_EQ(store->itemCount(), 56);

    const Label bug = *workspace->lookup().label(QString("l1"));
    const QList<Label>& one = store->items().first().labels;
    ASSERT_EQ(one, QList<Label>{bug});
    // Equal values were checked above; this compares addresses, so the label has to be the
    // directory's own and not a copy of it.
    EXPECT_EQ(one.first().id.constData(), bug.id.constData()) << "a copy of the directory's label";
    // Rows 0 to 54 carry the single label and come from both pages. Row 55 is the one with two.
    for (qsizetype i = 0; i < 55; ++i)
        EXPECT_EQ(store->items().at(i).labels.constData(), one.constData()) << "a list of its own at " << i;
    EXPECT_EQ(store->items().last().labels, (QList<Label>{bug, *workspace->lookup().label(QString("l2"))}));
}

TEST_F(IssueStoreTest, PagesAreAskedOnlyWhenNothingElseRunsAndDroppedAfterAFilterChange) {
    loadFirstPage(makeItems(1, 50));
    issues->listGate.hold = true;
    auto refresh = store->refresh();
    // This returns at once although the gate is held, and sends nothing. The two recorded requests
    // are the first load and the refresh.
    await(store->loadMore()); // a first page is running
    EXPECT_EQ(issues->listQueries.size(), 2);
    issues->listGate.releaseAll();
    await(std::move(refresh));

    answerList(makeItems(51, 3));
    auto page = store->loadMore();
    // held: the list gate keeps the page
    EXPECT_TRUE(store->isLoadingMore());
    await(store->loadMore()); // another page is loading
    // The third request is the page being held. The second loadMore() adds none, so quick repeated
    // calls cannot fetch the same page twice.
    EXPECT_EQ(issues->listQueries.size(), 3);

    answerList({});
    // The filter changes while the page is still held, so its answer will belong to a list that is
    // no longer wanted.
    store->setFilter(IssueFilter{IssueFilter::View::all, {}, std::nullopt, false, std::nullopt});
    issues->listGate.releaseAll();
    issues->listGate.hold = false;
    await(std::move(page));
    // Both conditions are needed: the first says the rows belong to the new filter, the second
    // that its request is over.
    ASSERT_TRUE(
        settle([&] { return store->publishedFilter() == store->filter() && !store->load().isRefreshing; }));
    EXPECT_TRUE(store->items().isEmpty()); // the old filter's page never landed
    EXPECT_FALSE(store->isLoadingMore());
}

// A refresh puts the first page back: a page asked after the longer list before it, answered
// once the refresh has landed, would skip the rows between and is dropped.
TEST_F(IssueStoreTest, APageAskedBeforeARefreshNeverJoinsTheRefreshedList) {
    const QList<IssueListItem> first = makeItems(1, 50);
    // Ids carry their position, so the answer can follow the cursor: "i50" gives 50, and the next
    // page starts at i51. No cursor means the first page.
    issues->onList = [&](const IssueListQuery& query) {
        return query.before ? makeItems(query.before->id.mid(1).toInt() + 1, 50) : first;
    };
    await(store->refresh());
    await(store->loadMore());
    ASSERT_EQ(store->itemCount(), 100);

    issues->listGate.hold = true;
    auto page = store->loadMore(); // after i100
    ASSERT_TRUE(settle([&] { return issues->listGate.parked() == 1; }));
    auto refresh = store->refresh();
    // The refresh reads back both pages shown; it lands first.
    for (int asked = 0; asked < 2; ++asked) {
        // The old page stays parked at index 0 throughout. The refresh asks for its second page
        // only after the first is answered, so each of its requests in turn stands at index 1.
        ASSERT_TRUE(settle([&] { return issues->listGate.parked() == 2; }));
        issues->listGate.release(1);
    }
    await(std::move(refresh));
    ASSERT_EQ(ids(store->items()), ids(makeItems(1, 100)));
    issues->listGate.hold = false;
    issues->listGate.releaseAll();
    await(std::move(page));
    // The late page held i101 to i150. It is dropped even though it would happen to fit here,
    // because it was asked for before the refresh.
    EXPECT_EQ(ids(store->items()), ids(makeItems(1, 100)));
    EXPECT_TRUE(store->hasMore());
    EXPECT_FALSE(store->isLoadingMore());
    EXPECT_FALSE(store->moreError());

    // Dropping the page must not block paging: the same cursor is asked for again and its rows are
    // now added.
    await(store->loadMore());
    EXPECT_EQ(issues->listQueries.last().before->id, "i100");
    EXPECT_EQ(store->itemCount(), 150);
}

// A refresh reads the list back page by page as far as it was shown, within its bound, and goes on
// from where it stopped.
TEST_F(IssueStoreTest, ARefreshReadsBackAsManyRowsAsWereShownWithinItsBound) {
    struct Case {
        const char* name;
        int pagesShown;
        int serviceHas; // issues, by the time of the refresh
        int pagesAsked;
        int rows;
        bool more;
    };
    // With 120 issues left, the three pages bring 50, 50 and 20 rows, and the short third one ends
    // the list. Past the bound, the refresh stops after refreshPageLimit pages, so the list gets
    // shorter but can still be continued.
    const Case cases[] = {
        {"one page", 1, 2000, 1, 50, true},
        {"three pages", 3, 2000, 3, 150, true},
        {"fewer issues than were shown", 3, 120, 3, 120, false},
        {"past the bound", IssueStore::refreshPageLimit + 2, 2000, IssueStore::refreshPageLimit,
         IssueStore::refreshPageLimit * IssueFilter::pageSize, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new store, since a refresh reads back as many pages as the store has
        // shown so far.
        store = std::make_unique<IssueStore>(api, cache, workspace.get(), session.get());
        // The service starts out with plenty in every case so that pagesShown full pages can be
        // loaded. The case's own number applies only from the refresh on.
        int serviceHas = 2000;
        issues->onList = [&](const IssueListQuery& query) {
            const int from = query.before ? query.before->id.mid(1).toInt() + 1 : 1;
            // For 120 issues and a page starting at i101, 121 - 101 leaves 20 rows. A start past
            // the end would give a negative count, which the clamp turns into an empty page.
            return makeItems(from, std::clamp(serviceHas + 1 - from, 0, int(query.limit)));
        };
        await(store->refresh());
        for (int page = 1; page < c.pagesShown; ++page)
            await(store->loadMore());
        ASSERT_EQ(store->itemCount(), c.pagesShown * IssueFilter::pageSize);
        serviceHas = c.serviceHas;
        // The pages of one refresh may be published once at most, together; publishing them one by
        // one would make a long list shrink and grow again on screen. No signal is fine too, as
        // the rows can be unchanged.
        QSignalSpy published(store.get(), &IssueStore::itemsChanged);
        const qsizetype asked = issues->listQueries.size();

        await(store->refresh());
        EXPECT_EQ(issues->listQueries.size() - asked, c.pagesAsked);
        EXPECT_EQ(ids(store->items()), ids(makeItems(1, c.rows)));
        EXPECT_LE(published.count(), 1);
        EXPECT_EQ(store->hasMore(), c.more);
        if (c.more) {
            await(store->loadMore());
            EXPECT_EQ(issues->listQueries.last().before->id, QStringLiteral("i%1").arg(c.rows));
            EXPECT_EQ(store->itemCount(), c.rows + IssueFilter::pageSize);
        }
    }
}

// A write answered while a refresh reads its later pages shows on the refreshed list, though the
// page that holds its issue came before it.
TEST_F(IssueStoreTest, AnIssueWrittenDuringARefreshShowsAsWrittenOnTheRefreshedList) {
    issues->onList = [](const IssueListQuery& query) {
        return makeItems(query.before ? query.before->id.mid(1).toInt() + 1 : 1, 50);
    };
    await(store->refresh());
    await(store->loadMore());
    IssueDetail shown;
    shown.issue = makeIssue("i2", "s-todo");
    issues->onFetch = [shown](const QString&) { return shown; };
    await(store->detailStore("i2")->refresh());
    issues->onUpdate = [](const QString& id, const UpdateIssueInput&) {
        return makeIssue(id, "s-doing", kNow);
    };

    issues->listGate.hold = true;
    auto refresh = store->refresh();
    ASSERT_TRUE(settle([&] { return issues->listGate.parked() == 1; }));
    issues->listGate.release(); // the first page, with i2 as it was
    // The second page being parked shows that the first has been taken in, with i2 still in its
    // old status.
    ASSERT_TRUE(settle([&] { return issues->listGate.parked() == 1; }));
    UpdateIssueInput move;
    move.statusId = "s-doing";
    // Updates do not pass through the list gate, so this write finishes while the refresh is
    // halfway.
    await(store->updateIssue("i2", move));
    issues->listGate.hold = false;
    issues->listGate.releaseAll();
    await(std::move(refresh));

    ASSERT_EQ(store->itemCount(), 100);
    EXPECT_EQ(store->items()[1].issue.id, "i2");
    EXPECT_EQ(store->items()[1].issue.statusId, "s-doing");
}

TEST_F(IssueStoreTest, StaleOnlyPublishesOldIssuesButPagesFollowTheAnswer) {
    store->editFilter([](IssueFilter& filter) { filter.staleOnly = true; });
    ASSERT_TRUE(
        settle([&] { return store->publishedFilter() == store->filter() && !store->load().isRefreshing; }));
    QList<IssueListItem> recent = makeItems(1, 50);
    answerList(recent);
    await(store->refresh());
    // All fifty rows are too recent and get filtered out here, but hasMore goes by the fifty the
    // service sent. Counting the rows kept would end paging on an empty list.
    EXPECT_TRUE(store->items().isEmpty());
    EXPECT_TRUE(store->hasMore());

    // The next page follows the last issue sent, not the last one kept: a page the filter drops
    // whole is not asked for again, and the stale issues after it are reached.
    QList<IssueListItem> old;
    // The three are 40, 41 and 42 days old, all beyond the thirty-day limit.
    for (int i = 0; i < 3; ++i)
        old.append(test::makeItem(QStringLiteral("old%1").arg(i), "s-todo", kNow.addDays(-40 - i)));
    answerList(old);
    await(store->loadMore());
    ASSERT_TRUE(issues->listQueries.last().before);
    EXPECT_EQ(issues->listQueries.last().before->id, "i50");
    EXPECT_EQ(ids(store->items()), (QList<QString>{"old0", "old1", "old2"}));
    EXPECT_FALSE(store->hasMore());
    EXPECT_FALSE(store->moreError());
}

TEST_F(IssueStoreTest, CreatedIssuesGoOnTopOnlyWhenTheViewListsThem) {
    loadFirstPage(makeItems(1, 2));
    issues->onCreate = [](const CreateIssueInput&) { return makeIssue("i90", "s-backlog"); };
    // No team is given, so the store has to fill one in before sending the request.
    CreateIssueInput input;
    input.title = "Fix the gutter";
    const Issue created = await(store->createIssue(input));
    EXPECT_EQ(created.id, "i90");
    EXPECT_EQ(issues->creates.last().first.teamKey, "ORVN"); // the directory's first team
    EXPECT_EQ(store->itemCount(), 2);                        // backlog issue, active view

    // This view has no status limit, so the backlog issue that was left out before can now be
    // listed.
    store->setFilter(IssueFilter{IssueFilter::View::all, {}, std::nullopt, false, std::nullopt});
    ASSERT_TRUE(
        settle([&] { return store->publishedFilter() == store->filter() && !store->load().isRefreshing; }));
    input.labels = QList<QString>{"bug", "nope"};
    await(store->createIssue(input));
    await(store->createIssue(input)); // the service answers with the same issue
    // Both answers carry the id i90, which must appear once and above the loaded rows.
    EXPECT_EQ(ids(store->items()), (QList<QString>{"i90", "i1", "i2"}));
    // The workspace's label, then the name it does not know, shown as sent.
    ASSERT_EQ(store->items().first().labels.size(), 2);
    EXPECT_EQ(store->items().first().labels.first().name, "Bug");
    EXPECT_EQ(store->items().first().labels.last().name, "nope");
}

TEST_F(IssueStoreTest, AnIdempotencyKeyIsReusedOnlyToRetryTheSameInput) {
    int failures = 1;
    issues->onCreate = [&](const CreateIssueInput& input) {
        // Only the first call throws; the counter then drops below zero and the later ones
        // succeed.
        if (failures-- > 0)
            throw test::serverError(503);
        // The id comes from the title's length, so the two inputs get different issues: 18
        // characters give i18, and 14 give i14.
        return makeIssue("i" + QString::number(input.title.size()), "s-todo");
    };
    CreateIssueInput first;
    first.title = "Replace the boiler";
    CreateIssueInput other;
    other.title = "Paint the hall";

    awaitError<APIError>(store->createIssue(first));
    await(store->createIssue(other)); // a different issue in between
    await(store->createIssue(first)); // the person's retry
    await(store->createIssue(first)); // a new issue that happens to read the same

    ASSERT_EQ(issues->creates.size(), 4);
    const QUuid failedKey = issues->creates[0].second;
    EXPECT_NE(issues->creates[1].second, failedKey);
    // A failed create keeps its key together with its input, even with another create in between.
    // The first request may have reached the service despite the error, and the same key lets the
    // retry be recognised.
    EXPECT_EQ(issues->creates[2].second, failedKey);
    // Success uses the key up. Sending it again would make a deliberate second issue look like a
    // repeat of the first.
    EXPECT_NE(issues->creates[3].second, failedKey);
    EXPECT_NE(issues->creates[3].second, issues->creates[1].second);
}

TEST_F(IssueStoreTest, ARejectedUpdateRestoresTheListExactly) {
    loadFirstPage(makeItems(1, 3));
    const QList<IssueListItem> before = store->items();
    issues->updateGate.hold = true;
    issues->onUpdate = [](const QString&, const UpdateIssueInput&) -> Issue { throw test::serverError(422); };
    UpdateIssueInput input;
    input.statusId = "s-done";
    input.labels = QList<QString>{"feature"};
    auto update = store->updateIssue("i2", input);

    // The change shows as soon as updateIssue() returns, before the service has answered. The gate
    // keeps it in that state for the checks below.
    const IssueListItem local = store->items()[1];
    EXPECT_EQ(local.issue.statusId, "s-done");
    // The input names only a status. Moving to s-done also fills in the completion time locally,
    // so a rejection has that to undo as well.
    EXPECT_EQ(local.issue.completedAt, kNow);
    ASSERT_EQ(local.labels.size(), 1);
    // The label was given by name in lower case and is resolved to the workspace's own label l2.
    EXPECT_EQ(local.labels.first().id, "l2");

    issues->updateGate.releaseAll();
    awaitError<APIError>(std::move(update));
    EXPECT_EQ(store->items(), before);
}

TEST_F(IssueStoreTest, AFailedUpdateUndoesOnlyItsOwnChange) {
    loadFirstPage(makeItems(1, 50));
    issues->updateGate.hold = true;
    // The status change fails; the title change of the same issue succeeds after it.
    issues->onUpdate = [](const QString& id, const UpdateIssueInput& input) -> Issue {
        // The handler tells the two writes apart by their fields: the one with a status is
        // refused, the one with a title is saved.
        if (input.statusId)
            throw test::serverError(409);
        Issue saved = makeIssue(id, "s-todo", kNow);
        saved.title = *input.title;
        saved.revision = 7;
        return saved;
    };
    UpdateIssueInput status;
    status.statusId = "s-doing";
    UpdateIssueInput title;
    title.title = "Renamed";
    auto failing = store->updateIssue("i1", status);
    auto renaming = store->updateIssue("i1", title);
    EXPECT_EQ(store->items()[0].issue.statusId, "s-doing");
    EXPECT_EQ(store->items()[0].issue.title, "Renamed");

    // A page lands while both are in flight.
    answerList(makeItems(51, 2));
    await(store->loadMore());
    EXPECT_EQ(store->itemCount(), 52);

    // Writes to one issue go out one at a time, so the oldest parked request is the status change.
    issues->updateGate.release(0);
    awaitError<APIError>(std::move(failing));
    // Only the status goes back. Restoring the whole row as it was before the write would also
    // lose the new title, and restoring the whole list would lose the page that came in between.
    EXPECT_EQ(store->items()[0].issue.statusId, "s-todo");
    EXPECT_EQ(store->items()[0].issue.title, "Renamed"); // the other write's change stays
    EXPECT_EQ(store->itemCount(), 52);                   // and so does the page

    // The gate opens before the release because the rename may not have reached it yet; otherwise
    // it could be parked later with nothing left to free it.
    issues->updateGate.hold = false;
    issues->updateGate.releaseAll();
    await(std::move(renaming));
    // The revision comes from the service's answer, which shows that the saved issue has replaced
    // the local guess.
    EXPECT_EQ(store->items()[0].issue.revision, 7);
    EXPECT_EQ(store->items()[0].issue.title, "Renamed");
}

TEST_F(IssueStoreTest, AFailedUpdateLeavesTheServicesNewerVersionAlone) {
    loadFirstPage(makeItems(1, 3));
    issues->updateGate.hold = true;
    issues->onUpdate = [](const QString&, const UpdateIssueInput&) -> Issue { throw test::serverError(409); };
    UpdateIssueInput status;
    status.statusId = "s-doing";
    auto failing = store->updateIssue("i1", status);
    // Someone else moved it meanwhile, and said so.
    Issue elsewhere = makeIssue("i1", "s-done", kNow);
    elsewhere.priority = IssuePriority::urgent;
    store->applyIssueUpdate(elsewhere);
    issues->updateGate.releaseAll();
    awaitError<APIError>(std::move(failing));
    EXPECT_EQ(store->items()[0].issue.statusId, "s-done");
    EXPECT_EQ(store->items()[0].issue.priority, IssuePriority::urgent);
}

// Two quick choices from the table or the inspector end on the newer one, on screen and on the
// service, however the service would order them: the issue's writes go one at a time, and its
// page marks the field saving meanwhile.
TEST_F(IssueStoreTest, QuickChoicesEndOnTheNewerOneWhicheverWayTheServiceAnswers) {
    for (const bool newestFirst : {true, false}) {
        SCOPED_TRACE(newestFirst ? "the service takes the newest waiting request first"
                                 : "the service takes the oldest waiting request first");
        loadFirstPage(makeItems(1, 3));
        // Records the last write the service applied, so the end state is checked on both sides
        // and not just on screen.
        QString onService = "s-todo";
        issues->updateGate.hold = true;
        // The service applies a write when it takes the request, and answers with the result.
        issues->onUpdate = [&onService](const QString& id, const UpdateIssueInput& input) {
            onService = *input.statusId;
            return makeIssue(id, onService, kNow);
        };
        UpdateIssueInput doing;
        doing.statusId = "s-doing";
        UpdateIssueInput done;
        done.statusId = "s-done";
        auto first = store->updateIssue("i2", doing);
        auto second = store->updateIssue("i2", done);
        EXPECT_EQ(store->items()[1].issue.statusId, "s-done");
        // The same write is visible from the issue's own page, because the list and the detail
        // store follow it together.
        EXPECT_TRUE(store->detailStore("i2")->saving().contains(IssueField::status));
        EXPECT_EQ(issues->updateGate.parked(), 1) << "one write of an issue on its way at a time";

        // The service now takes requests as they are parked: the newest waiting one first, or the
        // oldest first.
        issues->updateGate.release(newestFirst ? issues->updateGate.parked() - 1 : 0);
        await(std::move(first));
        EXPECT_EQ(store->items()[1].issue.statusId, "s-done")
            << "an earlier answer never shows over a later choice";
        // The second write goes out only after the first is answered, so the gate must be open by
        // then for it to get through.
        issues->updateGate.hold = false;
        issues->updateGate.releaseAll();
        await(std::move(second));
        EXPECT_EQ(onService, "s-done");
        EXPECT_EQ(store->items()[1].issue.statusId, "s-done");
        EXPECT_TRUE(store->detailStore("i2")->saving().isEmpty());
    }
}

TEST_F(IssueStoreTest, SavedUpdatesReplaceRowsReachTheDetailAndArchivedOnesLeave) {
    loadFirstPage(makeItems(1, 3));
    auto detail = store->detailStore("i2");
    IssueDetail shown;
    shown.issue = makeIssue("i2", "s-todo");
    issues->onFetch = [shown](const QString&) { return shown; };
    // The detail has to hold an issue before the checks below can see a list update reach it.
    await(detail->refresh());

    issues->onUpdate = [](const QString& id, const UpdateIssueInput& input) {
        Issue saved = makeIssue(id, "s-doing", kNow);
        if (input.archived)
            saved.archivedAt = kNow;
        return saved;
    };
    UpdateIssueInput move;
    move.statusId = "s-doing";
    await(store->updateIssue("i2", move));
    EXPECT_EQ(store->items()[1].issue.statusId, "s-doing");
    EXPECT_EQ(detail->issue()->statusId, "s-doing");

    UpdateIssueInput archive;
    archive.archived = true;
    await(store->updateIssue("i2", archive));
    // A row leaves when the saved answer to this store's own write carries an archive time.
    EXPECT_EQ(ids(store->items()), (QList<QString>{"i1", "i3"}));

    // Outside updates replace rows but never remove them.
    Issue elsewhere = makeIssue("i3", "s-done", kNow);
    elsewhere.archivedAt = kNow;
    store->applyIssueUpdate(elsewhere);
    // With i2 gone, i3 is the second row. It is archived too but stays, because the news came from
    // outside.
    EXPECT_EQ(store->items()[1].issue, elsewhere);
    // An issue the list does not show is ignored rather than added.
    store->applyIssueUpdate(makeIssue("i77", "s-done"));
    EXPECT_EQ(store->itemCount(), 2);
}

TEST_F(IssueStoreTest, KeepsTheTwentyMostRecentlyOpenedDetailStores) {
    const auto first = store->detailStore("i0");
    // A weak pointer lets the test watch this store without keeping it alive, so it expires as
    // soon as the list store lets go.
    std::weak_ptr<IssueDetailStore> second = store->detailStore("i1");
    // i2 to i19 are eighteen more, which with i0 and i1 fills the limit of twenty.
    for (int i = 2; i < 20; ++i)
        store->detailStore(QStringLiteral("i%1").arg(i));
    EXPECT_EQ(store->detailStore("i0"), first); // opened again: now the most recent
    EXPECT_FALSE(second.expired());
    // i0 has just been reopened, so i1 is now the one unused for longest and makes room for i20.
    store->detailStore("i20"); // the twenty-first
    EXPECT_TRUE(second.expired());
    // The test's own pointer keeps the object alive either way. Getting the same one back shows
    // that it is still held and was not made anew.
    EXPECT_EQ(store->detailStore("i0"), first);
}

} // namespace orvane::ORVANE_TEST_FILE
