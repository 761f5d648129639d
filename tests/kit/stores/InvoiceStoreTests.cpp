/*
 * Tests how the invoice store sorts invoices into due-date groups, fetches and pages its list, and
 * decides which answers may be shown or cached. The grouping tests call static functions with a
 * fixed day. The others use a store on a fake service that hands out queued pages, with a gate to
 * keep several requests in flight at once. Setters start a refresh without returning a task, so
 * tests spin the event loop until the effect shows. Most of them open a workspace first, because
 * the store sends no list request before the directory says that invoicing is offered.
 */
#include "kit/stores/InvoiceStore.h"

#include "tests/kit/stores/InvoiceAttachmentsFixture.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

// The status goes through `fromWire`, so a test can also pass one the client doesn't know, such as
// "on_hold". By default the invoice is sent and has no due day.
CustomerInvoice invoice(const QString& id, const char* status = "sent", std::optional<CalendarDay> dueOn = {},
                        InvoiceKind kind = InvoiceKind::invoice) {
    CustomerInvoice record;
    record.id = id;
    record.workspaceId = "w1";
    record.kind = kind;
    record.status = InvoiceStatus::fromWire(QString::fromLatin1(status));
    record.displayStatus = record.status;
    record.title = id;
    record.currency = "USD";
    record.total = "10.00";
    record.amountDue = "10.00";
    record.dueOn = dueOn;
    record.createdAt = record.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    return record;
}

// Doesn't check the date, so a day that doesn't exist, such as 31 February, can be built as well.
CalendarDay day(int y, int m, int d) {
    return CalendarDay{y, m, d};
}

QList<QString> ids(const QList<CustomerInvoice>& list) {
    QList<QString> result;
    for (const CustomerInvoice& record : list)
        result.append(record.id);
    return result;
}

// Answers list queries with the queued pages, in order; a page of nullopt fails.
class FakeInvoices : public InvoicesAPI {
public:
    QList<InvoiceListQuery> queries;
    QList<std::optional<InvoiceListPage>> pages;
    test::Gate gate;
    QHash<QString, CustomerInvoiceDetail> detailAnswers;
    int detailCalls = 0;

    QCoro::Task<InvoiceListPage> listInvoices(InvoiceListQuery query, CancellationToken) override {
        // The query is recorded before the gate, so a test can see a request while its answer is
        // still parked.
        queries.append(query);
        // The page is also taken before the gate: pages belong to requests in the order they were
        // sent, even if the answers are released together. An empty queue fails just as a queued
        // nullopt does.
        std::optional<InvoiceListPage> answer = pages.isEmpty() ? std::nullopt : pages.takeFirst();
        co_await gate.pass();
        if (!answer)
            throw test::offline();
        InvoiceListPage page = *answer;
        co_return page;
    }
    QCoro::Task<CustomerInvoiceDetail> getInvoice(QString id, CancellationToken) override {
        // Counted before the lookup, so failed fetches are included.
        ++detailCalls;
        if (!detailAnswers.contains(id))
            throw test::offline();
        CustomerInvoiceDetail answer = detailAnswers.value(id);
        co_return answer;
    }
    QCoro::Task<QByteArray> downloadInvoicePDF(QString, CancellationToken) override { throw test::offline(); }
};

InvoiceListPage page(QList<CustomerInvoice> invoices, std::optional<QString> cursor = {},
                     std::optional<QMap<QString, InvoiceTotals>> totals = {}) {
    return InvoiceListPage{std::move(invoices), std::move(cursor), std::move(totals)};
}

class InvoiceStoreTest : public ::testing::Test {
protected:
    // The store is built before any workspace is open. Tests that need one call `harness.open()`
    // themselves, and some rely on it being missing.
    void SetUp() override {
        ServiceAPI api(ServiceAPI::Parts{.owner = fake, .invoices = fake.get()});
        store = std::make_unique<InvoiceStore>(api, harness.cache, harness.workspace.get(),
                                               harness.session.get());
    }
    // A test may end with answers still parked. Opening the gate and waiting for them lets those
    // coroutines finish while the fake and the store still exist.
    void TearDown() override {
        fake->gate.closed = false;
        test::spinUntil([&] { return fake->gate.waiting == 0; });
    }

    // Members are destroyed from the last to the first, so the store goes before the harness whose
    // session and workspace it points to.
    test::WorkspaceHarness harness;
    std::shared_ptr<FakeInvoices> fake = std::make_shared<FakeInvoices>();
    std::unique_ptr<InvoiceStore> store;
};

} // namespace

// The raw values are listed in the order the groups are shown. The enumerator `voided` has the raw
// value "void", so its own name isn't accepted, and neither is a different case.
TEST(InvoiceStoreGroups, RawValuesTitlesAndOrder) {
    QStringList raws;
    for (InvoiceStore::Group group : InvoiceStore::allGroups())
        raws.append(InvoiceStore::rawValue(group));
    EXPECT_EQ(raws, (QStringList{"overdue", "dueSoon", "dueLater", "drafts", "paid", "void", "other"}));
    EXPECT_EQ(InvoiceStore::title(InvoiceStore::Group::dueSoon), "Due in the next 14 days");
    EXPECT_EQ(InvoiceStore::groupFromRawValue("void"), InvoiceStore::Group::voided);
    EXPECT_FALSE(InvoiceStore::groupFromRawValue("Void"));
    EXPECT_FALSE(InvoiceStore::groupFromRawValue("voided"));
}

// A status that settles the matter decides alone: a draft long past its due day stays a draft.
// Sent, partly paid and unknown statuses go by the days left: below 0 is overdue, 0 to 14 is due
// soon, and more is due later.
TEST(InvoiceStoreGroups, StatusFirstThenDueDayEdges) {
    using G = InvoiceStore::Group;
    // With today on 10 March, the 14-day window ends on 24 March.
    const CalendarDay today = day(2026, 3, 10);
    struct Case {
        const char* status;
        std::optional<CalendarDay> due;
        G expected;
    };
    const std::vector<Case> cases = {
        {"draft", day(2026, 1, 1), G::drafts},
        {"paid", day(2026, 1, 1), G::paid},
        {"accepted", {}, G::paid},
        {"converted", {}, G::paid},
        {"void", {}, G::voided},
        {"declined", {}, G::voided},
        {"expired", {}, G::voided},
        {"overdue", day(2026, 4, 30), G::overdue}, // the status is final, whatever the due day
        {"sent", day(2026, 3, 9), G::overdue},     // yesterday
        {"sent", day(2026, 3, 10), G::dueSoon},    // today
        {"sent", day(2026, 3, 24), G::dueSoon},    // the 14th day ahead is still in the window
        {"sent", day(2026, 3, 25), G::dueLater},   // the 15th is not
        {"partially_paid", day(2026, 3, 24), G::dueSoon},
        {"partially_paid", day(2025, 12, 31), G::overdue},
        {"on_hold", day(2026, 3, 25), G::dueLater}, // an unknown status goes by due day
        {"sent", {}, G::other},
        {"on_hold", {}, G::other},
        {"sent", day(2026, 2, 31), G::dueSoon}, // a day the calendar cannot form counts as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InvoiceStore::groupOf(invoice("i", c.status, c.due), today), c.expected)
            << c.status << " " << (c.due ? c.due->isoString().toStdString() : "none");
    }
    // Year and month ends count whole calendar days.
    EXPECT_EQ(InvoiceStore::groupOf(invoice("i", "sent", day(2027, 1, 14)), day(2026, 12, 31)), G::dueSoon);
    // From 31 December, 14 January is 14 days ahead and 15 January is 15, one past the window.
    EXPECT_EQ(InvoiceStore::groupOf(invoice("i", "sent", day(2027, 1, 15)), day(2026, 12, 31)), G::dueLater);
    // 1 March is one day after the leap day, so 14 March is exactly 14 days ahead.
    EXPECT_EQ(InvoiceStore::groupOf(invoice("i", "sent", day(2028, 3, 14)), day(2028, 2, 29)), G::dueSoon);
}

// Days must be counted on the calendar, not from elapsed hours. In New York the clocks go forward
// on 8 March 2026, so from that midnight to 23 March there are 15 × 24 − 1 = 359 hours. Dividing
// by 24 would give 14 full days and put the invoice in the wrong group.
TEST(InvoiceStoreGroups, DaysCountAcrossClockChangesAndTodayFollowsTheZone) {
    using G = InvoiceStore::Group;
    // The spring-forward night makes one day 23 hours long; it still counts as a day.
    const QByteArray oldTz = qgetenv("TZ");
    for (const char* zone :
         {"America/New_York", "Europe/Berlin", "Australia/Lord_Howe", "Pacific/Kiritimati"}) {
        qputenv("TZ", zone);
        // Makes the C library take up the changed variable.
        tzset();
        EXPECT_EQ(InvoiceStore::groupOf(invoice("i", "sent", day(2026, 3, 22)), day(2026, 3, 8)), G::dueSoon)
            << zone;
        EXPECT_EQ(InvoiceStore::groupOf(invoice("i", "sent", day(2026, 3, 23)), day(2026, 3, 8)), G::dueLater)
            << zone;
        EXPECT_EQ(InvoiceStore::groupOf(invoice("i", "sent", day(2026, 10, 24)), day(2026, 10, 25)),
                  G::overdue)
            << zone;
    }
    // `qgetenv` returns a null array for a variable that wasn't set, which differs from an empty
    // one. The zone belongs to the whole process, so later tests would inherit it if it weren't
    // put back.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();

    // Late evening in one zone is already tomorrow in another: today is the person's own day.
    const QDateTime moment(QDate(2026, 3, 10), QTime(23, 30), QTimeZone::utc());
    // 23:30 UTC on the 10th is 08:30 on the 11th in Tokyo and 16:30 on the 10th in Los Angeles,
    // where summer time has begun.
    EXPECT_EQ(InvoiceStore::today(moment, QTimeZone::utc()), day(2026, 3, 10));
    EXPECT_EQ(InvoiceStore::today(moment, QTimeZone("Asia/Tokyo")), day(2026, 3, 11));
    EXPECT_EQ(InvoiceStore::today(moment, QTimeZone("America/Los_Angeles")), day(2026, 3, 10));
    // So an invoice due on the 10th is due today in Los Angeles and overdue in Tokyo.
    const CustomerInvoice due10 = invoice("i", "sent", day(2026, 3, 10));
    EXPECT_EQ(InvoiceStore::groupOf(due10, InvoiceStore::today(moment, QTimeZone("America/Los_Angeles"))),
              G::dueSoon);
    EXPECT_EQ(InvoiceStore::groupOf(due10, InvoiceStore::today(moment, QTimeZone("Asia/Tokyo"))), G::overdue);
}

// b is overdue by its due day and d by its status, and they share a group in list order. e has
// neither a deciding status nor a due day, so it lands in "other". The three groups without
// invoices are left out.
TEST_F(InvoiceStoreTest, GroupedKeepsListOrderAndSkipsEmptyGroups) {
    harness.open();
    fake->pages = {page({invoice("a", "paid"), invoice("b", "sent", day(2026, 3, 1)), invoice("c", "draft"),
                         invoice("d", "overdue"), invoice("e", "sent")})};
    await(store->refresh());
    const auto groups = store->grouped(day(2026, 3, 10));
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].group, InvoiceStore::Group::overdue);
    EXPECT_EQ(ids(groups[0].invoices), (QList<QString>{"b", "d"}));
    EXPECT_EQ(groups[1].group, InvoiceStore::Group::drafts);
    EXPECT_EQ(groups[2].group, InvoiceStore::Group::paid);
    EXPECT_EQ(groups[3].group, InvoiceStore::Group::other);
    EXPECT_EQ(ids(groups[3].invoices), (QList<QString>{"e"}));
}

TEST_F(InvoiceStoreTest, RefreshAsksForTheTableQueryAndCachesOnlyUnfilteredLists) {
    harness.open();
    QMap<QString, InvoiceTotals> totals{
        {"invoice", InvoiceTotals{QString("5.00"), std::nullopt, QString("1")}}};
    fake->pages = {page({invoice("a"), invoice("b")}, QString("c1"), totals)};
    await(store->refresh());
    ASSERT_EQ(fake->queries.size(), 1);
    // The whole query is compared, so everything not set here has to be at its default, including
    // the absent status and cursor.
    InvoiceListQuery expected;
    expected.kind = InvoiceKind::invoice;
    expected.limit = 50;
    EXPECT_EQ(fake->queries[0], expected);
    EXPECT_EQ(ids(store->invoices()), (QList<QString>{"a", "b"}));
    EXPECT_EQ(store->totals(), totals);
    EXPECT_EQ(store->nextCursor(), "c1");
    EXPECT_TRUE(store->load().hasData);
    EXPECT_TRUE(store->load().lastLoadedAt);
    auto cached = await(harness.cache->read<QList<CustomerInvoice>>(CacheKey::invoices(harness.scope())));
    ASSERT_TRUE(cached);
    EXPECT_EQ(ids(*cached), (QList<QString>{"a", "b"}));

    // A filtered list replaces what is shown but not the cached document; no totals means none.
    fake->pages = {page({invoice("p", "paid")})};
    store->setStatus(QString("paid"));
    // Both conditions are needed. Before the new refresh starts, `isRefreshing` is already false,
    // and once the query is recorded its answer may still be on the way.
    ASSERT_TRUE(test::spinUntil([&] { return !store->load().isRefreshing && fake->queries.size() == 2; }));
    EXPECT_EQ(fake->queries[1].status, "paid");
    EXPECT_EQ(ids(store->invoices()), (QList<QString>{"p"}));
    EXPECT_TRUE(store->totals().isEmpty());
    EXPECT_FALSE(store->nextCursor());
    cached = await(harness.cache->read<QList<CustomerInvoice>>(CacheKey::invoices(harness.scope())));
    // The cached document still holds the earlier unfiltered list.
    EXPECT_EQ(ids(*cached), (QList<QString>{"a", "b"}));
}

TEST_F(InvoiceStoreTest, TheCacheWriteGoesWhereAndForWhatTheRequestAsked) {
    harness.open();
    // The unfiltered request is in flight when the person picks a status: its answer was
    // asked without a filter, so it may be cached, but the newer filtered list is what shows.
    fake->gate.closed = true;
    // The queue is in sending order: the first page answers the unfiltered refresh, the second the
    // one started by `setStatus`.
    fake->pages = {page({invoice("all1"), invoice("all2")}), page({invoice("p", "paid")})};
    auto first = store->refresh();
    store->setStatus(QString("paid"));
    // Both requests have to be sent before the gate opens, or the first could finish without being
    // overtaken.
    ASSERT_TRUE(test::spinUntil([&] { return fake->queries.size() == 2; }));
    fake->gate.closed = false;
    await(std::move(first));
    ASSERT_TRUE(test::spinUntil([&] { return !store->load().isRefreshing; }));
    EXPECT_EQ(ids(store->invoices()), (QList<QString>{"p"}));
    // Nothing filtered ever reaches the cache, and the superseded answer is not shown.
    const auto cached =
        await(harness.cache->read<QList<CustomerInvoice>>(CacheKey::invoices(harness.scope())));
    EXPECT_FALSE(cached && ids(*cached).contains("p"));

    // A filtered request in flight when the filter is cleared was asked with the filter: its
    // answer never becomes the cached unfiltered list, even when the newer request fails.
    fake->gate.closed = true;
    // The status is still "paid" here, so the first request asks with the filter. The nullopt
    // makes the newer, unfiltered request fail, which leaves the late filtered answer as the only
    // list that could reach the cache.
    fake->pages = {page({invoice("late", "paid")}), std::nullopt};
    auto filtered = store->refresh();
    ASSERT_TRUE(test::spinUntil([&] { return fake->gate.waiting == 1; }));
    store->setStatus(std::nullopt);
    fake->gate.closed = false;
    await(std::move(filtered));
    // Two requests from each half make four.
    ASSERT_TRUE(test::spinUntil([&] { return !store->load().isRefreshing && fake->queries.size() == 4; }));
    const auto after =
        await(harness.cache->read<QList<CustomerInvoice>>(CacheKey::invoices(harness.scope())));
    EXPECT_FALSE(after && ids(*after).contains("late"));
}

// The workspace changes while a request is in flight. Its answer belongs to w1, so it may not fill
// the list now shown for w2, nor be stored under w2's key.
TEST_F(InvoiceStoreTest, AnAnswerForAnotherWorkspaceIsNeitherShownNorCachedThere) {
    harness.open("w1");
    fake->gate.closed = true;
    fake->pages = {page({invoice("from-w1")})};
    auto running = store->refresh();
    // The request has to be parked before the switch, so that it was really asked for w1.
    ASSERT_TRUE(test::spinUntil([&] { return fake->gate.waiting == 1; }));
    harness.open("w2");
    fake->gate.closed = false;
    await(std::move(running));
    EXPECT_TRUE(store->invoices().isEmpty());
    EXPECT_FALSE(await(harness.cache->read<QList<CustomerInvoice>>(CacheKey::invoices(harness.scope("w2")))));
}

// One cached document holds invoices and quotes together, and a restore picks out the wanted kind.
TEST_F(InvoiceStoreTest, RestoreShowsTheCachedKindOnlyWhileNothingIsListed) {
    harness.open();
    await(harness.cache->write(
        QList<CustomerInvoice>{invoice("i1"), invoice("q1", "sent", {}, InvoiceKind::quote)},
        CacheKey::invoices(harness.scope())));
    // Quotes wanted, the cache holds one: shown before the refresh, which then fails.
    fake->gate.closed = true;
    // No page is queued, so this refresh will fail once the gate opens.
    store->setKind(InvoiceKind::quote); // its refresh parks
    ASSERT_TRUE(test::spinUntil([&] { return fake->gate.waiting == 1; }));
    fake->gate.closed = false;
    ASSERT_TRUE(test::spinUntil([&] { return !store->load().isRefreshing; }));
    // Changing the kind goes straight to the service. The cached quote doesn't show until
    // `restoreAndRefresh` reads it.
    EXPECT_TRUE(store->invoices().isEmpty());
    await(store->restoreAndRefresh());
    EXPECT_EQ(ids(store->invoices()), (QList<QString>{"q1"}));
    EXPECT_TRUE(store->load().hasData);
    EXPECT_TRUE(store->load().error); // the failed refresh keeps the cached list
}

// A cached document without a record of the kind still counts as an answer: the list is empty, but
// `hasData` turns true. Without the restore, the failed refresh alone leaves it false.
TEST_F(InvoiceStoreTest, RestoreWithNoCachedRecordOfTheKindShowsAnEmptyList) {
    harness.open();
    await(harness.cache->write(QList<CustomerInvoice>{invoice("i1")}, CacheKey::invoices(harness.scope())));
    store->setKind(InvoiceKind::quote); // its refresh fails at once
    ASSERT_TRUE(test::spinUntil([&] { return !store->load().isRefreshing; }));
    EXPECT_FALSE(store->load().hasData);
    await(store->restoreAndRefresh()); // the cache holds no quote; the refresh fails again
    EXPECT_EQ(fake->queries.size(), 2);
    EXPECT_TRUE(store->invoices().isEmpty());
    EXPECT_TRUE(store->load().hasData);
}

TEST_F(InvoiceStoreTest, RestoreLeavesAListedStoreToTheRefresh) {
    harness.open();
    fake->pages = {page({invoice("live")})};
    await(store->refresh());
    // Written after the refresh, which stores its own list under the same key and would otherwise
    // replace this one.
    await(
        harness.cache->write(QList<CustomerInvoice>{invoice("stale")}, CacheKey::invoices(harness.scope())));
    // The refresh fails, so the list that shows afterwards can be the live one or the cached one,
    // but nothing newer.
    fake->pages = {std::nullopt};
    await(store->restoreAndRefresh());
    EXPECT_EQ(ids(store->invoices()), (QList<QString>{"live"}));
}

// The store starts with invoices and no status, so setting those same values is no change: no
// request and no signal.
TEST_F(InvoiceStoreTest, SettersRefreshOnlyOnARealChange) {
    harness.open();
    QSignalSpy kindSpy(store.get(), &InvoiceStore::kindChanged);
    store->setKind(InvoiceKind::invoice);
    store->setStatus(std::nullopt);
    // Nothing should happen here, so there is no condition to wait for; the loop just runs long
    // enough for a stray request to appear.
    test::settle();
    EXPECT_EQ(fake->queries.size(), 0);
    EXPECT_EQ(kindSpy.size(), 0);
    fake->pages = {page({})};
    store->setStatus(QString("paid"));
    ASSERT_TRUE(test::spinUntil([&] { return fake->queries.size() == 1 && !store->load().isRefreshing; }));
    store->setStatus(QString("paid"));
    test::settle();
    EXPECT_EQ(fake->queries.size(), 1);
}

// Opening the workspace again without invoicing turns the next refresh into a success that sends
// nothing. The list is emptied, while the cursor and the totals stay from the last real answer.
TEST_F(InvoiceStoreTest, WithoutInvoicingARefreshEmptiesTheListAndKeepsTotalsAndCursor) {
    harness.open();
    fake->pages = {page({invoice("a")}, QString("c1"), QMap<QString, InvoiceTotals>{{"invoice", {}}})};
    await(store->refresh());
    harness.open("w1", false);
    await(store->refresh());
    EXPECT_EQ(fake->queries.size(), 1);
    EXPECT_TRUE(store->invoices().isEmpty());
    EXPECT_EQ(store->nextCursor(), "c1");
    EXPECT_EQ(store->totals().size(), 1);
    EXPECT_FALSE(store->load().error);
    EXPECT_TRUE(store->load().hasData);
}

// Before the workspace directory says whether invoicing is offered, the list is loading (or
// failed with the directory), never an empty success; it is fetched once the directory is here.
TEST_F(InvoiceStoreTest, WithoutTheDirectoryTheListLoadsUntilItArrives) {
    fake->pages = {page({invoice("a")}), page({invoice("b")})};
    // No workspace is open yet, so the refresh returns without a request, and the store goes on
    // reporting its first load.
    await(store->refresh());
    EXPECT_TRUE(store->load().isInitialLoading());
    EXPECT_TRUE(fake->queries.isEmpty());
    // Nobody calls refresh again: the directory's arrival has to start the fetch that was put off.
    harness.open();
    ASSERT_TRUE(test::spinUntil([&] { return store->load().hasData && !store->load().isRefreshing; }));
    EXPECT_EQ(ids(store->invoices()), QList<QString>{"a"});
    EXPECT_EQ(fake->queries.size(), 1);

    // A directory that cannot be read: its error, no data, until a later read succeeds.
    test::WorkspaceHarness other;
    // The second store shares the fake, and its queue now holds just the page with b.
    ServiceAPI api(ServiceAPI::Parts{.owner = fake, .invoices = fake.get()});
    InvoiceStore waiting(api, other.cache, other.workspace.get(), other.session.get());
    // Opens the workspace without a directory, so reading it fails, and that error is what the
    // store has to pass on.
    other.open("w1", true, "plyven", false);
    await(waiting.refresh());
    EXPECT_FALSE(waiting.load().hasData);
    EXPECT_FALSE(waiting.load().isRefreshing);
    EXPECT_TRUE(waiting.load().error);
    WorkspaceMeta meta = test::directory("w1");
    meta.deployment.invoicingAvailable = true;
    other.directory->metas["w1"] = meta;
    // A successful read of the directory starts the waiting fetch and clears the error.
    await(other.workspace->refreshMeta());
    ASSERT_TRUE(test::spinUntil([&] { return waiting.load().hasData && !waiting.load().isRefreshing; }));
    EXPECT_EQ(ids(waiting.invoices()), QList<QString>{"b"});
    EXPECT_FALSE(waiting.load().error);
}

TEST_F(InvoiceStoreTest, LoadMoreAppendsNewRecordsAndFailuresKeepTheCursor) {
    harness.open();
    await(store->loadMore()); // no cursor, no call
    EXPECT_TRUE(fake->queries.isEmpty());

    fake->pages = {page({invoice("a"), invoice("b")}, QString("c1"))};
    await(store->refresh());
    // A failed page leaves the cursor in place, so the same page can be asked for again. It isn't
    // reported as a load error, since the list itself is fine.
    fake->pages = {std::nullopt};
    await(store->loadMore());
    EXPECT_EQ(fake->queries.last().cursor, "c1");
    EXPECT_EQ(store->nextCursor(), "c1");
    EXPECT_FALSE(store->load().error);

    // New records are compared with the list as it stood before the page, not with each other: b
    // is dropped, while both copies of c are appended.
    fake->pages = {page({invoice("b"), invoice("c"), invoice("c")}, QString("c2"))};
    await(store->loadMore());
    EXPECT_EQ(ids(store->invoices()), (QList<QString>{"a", "b", "c", "c"}));
    EXPECT_EQ(store->nextCursor(), "c2");

    QSignalSpy listSpy(store.get(), &InvoiceStore::invoicesChanged);
    // A page of known records changes no rows, so no list signal is sent. The cursor is still
    // taken over, and its absence ends the paging.
    fake->pages = {page({invoice("a")})};
    await(store->loadMore());
    EXPECT_EQ(listSpy.size(), 0);
    EXPECT_FALSE(store->nextCursor());
}

TEST_F(InvoiceStoreTest, APageOfAReplacedListIsDropped) {
    harness.open();
    fake->pages = {page({invoice("a")}, QString("c1"))};
    await(store->refresh());
    fake->gate.closed = true;
    // The first page goes to `loadMore`, the second to the refresh that `setStatus` starts.
    fake->pages = {page({invoice("old-page")}, QString("c2")), page({invoice("x")})};
    auto more = store->loadMore();
    store->setStatus(QString("sent"));
    // With both requests parked, the further page is certain to arrive after its list has been
    // given up. Its cursor "c2" has to be dropped along with its record.
    ASSERT_TRUE(test::spinUntil([&] { return fake->gate.waiting == 2; }));
    fake->gate.closed = false;
    await(std::move(more));
    ASSERT_TRUE(test::spinUntil([&] { return !store->load().isRefreshing; }));
    EXPECT_EQ(ids(store->invoices()), (QList<QString>{"x"}));
    EXPECT_FALSE(store->nextCursor());
}

// Needs no open workspace: details are fetched by ID alone. The first call fails with nothing held
// and returns nothing, the second is stored, and the third fails and returns the stored answer.
TEST_F(InvoiceStoreTest, DetailKeepsTheEarlierAnswerWhenAFetchFails) {
    EXPECT_FALSE(await(store->detail("d1")));
    CustomerInvoiceDetail detail;
    detail.invoice = invoice("d1");
    fake->detailAnswers["d1"] = detail;
    EXPECT_EQ(await(store->detail("d1")), detail);
    fake->detailAnswers.clear();
    EXPECT_EQ(await(store->detail("d1")), detail);
    EXPECT_EQ(store->details().size(), 1);
    // All three calls reached the service, so a held detail is a fallback and doesn't save a
    // request.
    EXPECT_EQ(fake->detailCalls, 3);
    // A PDF has no earlier answer to fall back on, so its failure is thrown to the caller.
    EXPECT_THROW(await(store->pdf("d1")), APIError);
}

} // namespace orvane::ORVANE_TEST_FILE
