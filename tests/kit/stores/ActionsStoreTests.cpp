/*
 * Drives an ActionsStore against a scripted service, a cache on disk and a session, and checks
 * what the store shows, caches and sends. The service records its list queries and, while `hold`
 * is set, parks the answers, so a test can look at the store in the middle of a load. Cached lists
 * are keyed by user, workspace and view, so a test that expects one signs in first. Tasks are
 * awaited directly, while reloads started by a setter hand back no task and are watched with
 * `spinUntil`. The last test runs the store over the demo back end instead.
 */
#include "kit/stores/ActionsStore.h"

#include "kit/demo/DemoBackend.h"
#include "kit/errors/PresentableError.h"
#include "tests/kit/stores/ActionsStoreFixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::instant;
using test::quietDeal;
using test::serverError;
using test::spinUntil;
using test::waitingItem;

namespace {

class ActionsStoreTest : public test::ActionsStoreFixture {
protected:
    // A list that names itself through its only item, so tests can tell answers apart.
    static WaitingList listNamed(const QString& key, qint64 total = 1) {
        // The total is set apart from the number of items: listNamed("fresh", 7) holds one item
        // and reports 7, so a test can tell a count taken from the service from one counted off
        // the list.
        WaitingList list;
        list.items = {
            waitingItem(key, WaitingItemType::reply, "conversation", instant("2026-03-10T11:00:00Z"))};
        list.counts.total = total;
        return list;
    }
    // No list and a list without items both give an empty string. Where that difference matters,
    // tests look at `store->list()` itself.
    static QString nameOf(const std::optional<WaitingList>& list) {
        return list && !list->items.isEmpty() ? list->items.first().key : QString();
    }
};

} // namespace

TEST_F(ActionsStoreTest, ShowsTheCachedListThenTheServiceAnswerAndCachesIt) {
    signIn();
    // The seed must sit under the user, workspace and view that the signed-in store starts with,
    // or the restore finds nothing and the "cached" expectation fails.
    await(cache->write(listNamed("cached"), CacheKey::actions(WorkspaceScope{"u1", "w1"}, "mine")));
    service->hold = true;
    service->answer = [](const WaitingQuery&) { return listNamed("fresh", 7); };

    auto loading = store->restoreAndRefresh();
    // The store reads the cache before it asks the service, so once the request is parked the
    // cached list can be checked without a race.
    ASSERT_TRUE(spinUntil([&] { return service->parked.size() == 1; }));
    EXPECT_EQ(nameOf(store->list()), "cached");
    EXPECT_EQ(store->sections().size(), 1);
    EXPECT_TRUE(store->load().hasData);
    EXPECT_TRUE(store->load().isRefreshing);
    // Only a service answer sets the time: a restored list counts as data but leaves
    // `lastLoadedAt` empty.
    EXPECT_FALSE(store->load().lastLoadedAt);

    service->releaseAll();
    await(std::move(loading));
    EXPECT_EQ(nameOf(store->list()), "fresh");
    EXPECT_EQ(store->load().lastLoadedAt, clock);
    EXPECT_FALSE(store->load().isRefreshing);
    // The count comes from the total of 7 in the answer, not from the single item it holds.
    EXPECT_EQ(store->waitingCount(), 7);
    // Reading the same key back shows that the answer replaced the seed on disk.
    EXPECT_EQ(nameOf(cached("w1", "mine")), "fresh");

    // The query of the open state asks for upcoming items and quiet deals.
    EXPECT_EQ(service->queries.last().include, (QList<QString>{"upcoming", "no_next_step"}));
    EXPECT_TRUE(service->queries.last().types.isEmpty());
    EXPECT_FALSE(service->queries.last().limit);

    // A second load skips the cache entirely.
    await(cache->write(listNamed("older"), CacheKey::actions(WorkspaceScope{"u1", "w1"}, "mine")));
    service->hold = true;
    auto again = store->restoreAndRefresh();
    // `parked` keeps released requests too, so the second request brings the size to 2, not back
    // to 1.
    ASSERT_TRUE(spinUntil([&] { return service->parked.size() == 2; }));
    // Disk now says "older" and the new answer is still parked, so a second read of the cache
    // would show up here as "older".
    EXPECT_EQ(nameOf(store->list()), "fresh");
    service->releaseAll();
    await(std::move(again));
}

TEST_F(ActionsStoreTest, AFailedRefreshKeepsTheCachedSectionsBesideTheError) {
    signIn();
    // An empty list is still a held answer. It separates "nothing is waiting", which is caught up,
    // from "nothing is known yet", which the next test covers.
    WaitingList empty;
    await(cache->write(empty, CacheKey::actions(WorkspaceScope{"u1", "w1"}, "mine")));
    service->listError = test::offline();

    await(store->restoreAndRefresh());
    EXPECT_TRUE(store->list());
    EXPECT_TRUE(store->isCaughtUp());
    EXPECT_TRUE(store->load().hasData);
    EXPECT_FALSE(store->load().lastLoadedAt);
    // The error stands beside the data and does not replace it, so the expectations on the list
    // and on the error must hold together.
    ASSERT_TRUE(store->load().error);
    EXPECT_EQ(store->load().error->title(), "Could not reach Orvane");
}

TEST_F(ActionsStoreTest, IsNotCaughtUpWhileTheFirstLoadRuns) {
    signIn();
    service->hold = true;
    auto loading = store->restoreAndRefresh();
    ASSERT_TRUE(spinUntil([&] { return service->parked.size() == 1; }));
    // Sections are empty here just as they are for an empty list, so `isCaughtUp` cannot go by the
    // sections alone. If it did, the first load would already report that nothing is waiting.
    EXPECT_TRUE(store->sections().isEmpty());
    EXPECT_TRUE(store->load().isInitialLoading());
    EXPECT_FALSE(store->isCaughtUp());
    service->releaseAll();
    await(std::move(loading));
    EXPECT_TRUE(store->isCaughtUp());
}

TEST_F(ActionsStoreTest, WithoutAWorkspaceNothingIsReadOrWrittenButTheListLoads) {
    service->answer = [](const WaitingQuery&) { return listNamed("fresh"); };
    // There is no sign-in here, so there is no user or workspace to build a cache key from, and
    // the load has to go straight to the service.
    await(store->restoreAndRefresh());
    EXPECT_EQ(nameOf(store->list()), "fresh");
    EXPECT_EQ(service->queries.size(), 1);
    QDir root(cache->environmentFolder());
    // A cache that was never used may not have made its folder at all, so a missing folder and an
    // empty one both pass.
    EXPECT_TRUE(!root.exists() || root.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

TEST_F(ActionsStoreTest, StateAndViewChangesReloadAndOnlyOpenListsAreCached) {
    signIn();
    service->answer = [](const WaitingQuery& query) {
        // Naming the list after the state asked for lets the waits below see which answer has
        // arrived.
        return listNamed(query.state == WaitingQuery::State::open ? "open" : "snoozed");
    };
    await(store->refresh());
    ASSERT_EQ(service->queries.size(), 1);

    store->setView(WaitingView::mine); // unchanged: no request
    store->setState(WaitingQuery::State::open);
    // Nothing signals that a request was not made, so the event loop gets a little time in which a
    // wrongly started reload would be counted.
    test::spinEventLoop(std::chrono::milliseconds(10));
    EXPECT_EQ(service->queries.size(), 1);

    // The spy is attached after the unchanged `setState` above, so the one signal counted later
    // belongs to the switch to snoozed.
    QSignalSpy stateSpy(store.get(), &ActionsStore::stateChanged);
    store->setState(WaitingQuery::State::snoozed);
    ASSERT_TRUE(spinUntil([&] { return nameOf(store->list()) == "snoozed"; }));
    EXPECT_EQ(stateSpy.size(), 1);
    EXPECT_TRUE(service->queries.last().include.isEmpty());
    // The key names workspace and view but not the state. A stored snoozed answer would therefore
    // overwrite the open list and be restored as if it were open.
    EXPECT_EQ(nameOf(cached("w1", "mine")), "open"); // the snoozed answer is not cached

    store->setState(WaitingQuery::State::open);
    ASSERT_TRUE(spinUntil([&] { return nameOf(store->list()) == "open"; }));
    EXPECT_EQ(service->queries.last().include, (QList<QString>{"upcoming", "no_next_step"}));

    store->setView(WaitingView::everyone);
    // The four queries are the first refresh, snoozed, open again and everyone. A query is
    // recorded before its answer is applied, so the count alone would not show that the load has
    // ended.
    ASSERT_TRUE(spinUntil([&] { return service->queries.size() == 4 && !store->load().isRefreshing; }));
    EXPECT_EQ(service->queries.last().view, WaitingView::everyone);
    // The cache file is polled for, since the end of the refresh is no promise that the write has
    // finished.
    EXPECT_TRUE(spinUntil([&] { return cached("w1", "everyone").has_value(); }));
}

TEST_F(ActionsStoreTest, KindFilterNarrowsLocallyAndHidesQuietDeals) {
    signIn();
    service->answer = [](const WaitingQuery&) {
        WaitingList list;
        const QDateTime since = instant("2026-03-10T11:00:00Z");
        // The answer has three sources, and each gives one section: two waiting items, two
        // upcoming items and one quiet deal.
        list.items = {waitingItem("reply", WaitingItemType::reply, "conversation", since),
                      waitingItem("quote", WaitingItemType::quote, "quote", since)};
        list.upcoming = QList<WaitingItem>{
            waitingItem("fu", WaitingItemType::followUp, "follow_up", since, instant("2026-03-12T09:00:00Z")),
            waitingItem("kick", WaitingItemType::kickoff, "deal", since)};
        list.noNextStep = NoNextStepSummary{1, {quietDeal("d1")}};
        return list;
    };
    await(store->refresh());
    ASSERT_EQ(store->sections().size(), 3);

    store->setKindFilter(WaitingItemType(WaitingItemType::followUp));
    // Of the four items only "fu" is a follow-up, so the waiting section vanishes and the upcoming
    // one shrinks from two items to one. A quiet deal has no item type to match, so a filter hides
    // that section as well.
    ASSERT_EQ(store->sections().size(), 1);
    EXPECT_EQ(store->sections()[0].kind, ActionSection::Kind::comingUp);
    EXPECT_EQ(store->sections()[0].items.size(), 1);

    store->setKindFilter(WaitingItemType(WaitingItemType::payment));
    EXPECT_TRUE(store->sections().isEmpty());
    // Caught up is judged after filtering: the held list still has four items, but none of them is
    // a payment.
    EXPECT_TRUE(store->isCaughtUp());

    store->setKindFilter(std::nullopt);
    EXPECT_EQ(store->sections().size(), 3);
    EXPECT_EQ(service->queries.size(), 1); // never asked the service again
}

TEST_F(ActionsStoreTest, BadgeFollowsTheCountUntilAListIsHeld) {
    signIn();
    EXPECT_EQ(store->badgeCount(), 0);
    await(store->refreshBadge()); // fails: nothing changes
    EXPECT_EQ(store->badgeCount(), 0);
    service->count = 5;
    await(store->refreshBadge());
    EXPECT_EQ(store->badgeCount(), 5);
    // An empty `count` makes the next badge request fail again. The known 5 must survive that
    // failure and not fall back to 0.
    service->count.reset();
    await(store->refreshBadge());
    EXPECT_EQ(store->waitingCount(), 5);

    service->answer = [](const WaitingQuery&) { return listNamed("x", 9); };
    await(store->refresh());
    // Once a list is held its own total counts, so 9 takes the place of the 5 fetched earlier.
    EXPECT_EQ(store->badgeCount(), 9);
}

// Another turn's answer is kept nowhere: a return to "w1" reads afresh.
TEST_F(ActionsStoreTest, ALateAnswerAfterAWorkspaceSwitchIsCachedNowhere) {
    signIn("w1");
    service->hold = true;
    service->answer = [](const WaitingQuery&) { return listNamed("w1-list"); };
    auto late = store->refresh();
    // The request has to be on its way for "w1" before the switch. Otherwise it would be asked for
    // "w2" and the test would prove nothing.
    ASSERT_TRUE(spinUntil([&] { return service->parked.size() == 1; }));

    switchTo("w2");
    service->releaseAll();
    await(std::move(late));

    EXPECT_FALSE(cached("w1", "mine"));
    // Both keys are checked because a write that looks up the workspace only when the answer
    // arrives would file the list of "w1" under "w2".
    EXPECT_FALSE(cached("w2", "mine"));
    EXPECT_FALSE(store->list()); // not shown as the new workspace's list
    // Dropping the answer must still leave the store idle, or the new workspace would show a
    // refresh that never ends.
    EXPECT_FALSE(store->load().isRefreshing);
}

// Signing out clears the person's folder; their answer arriving afterwards must not put it back.
TEST_F(ActionsStoreTest, ALateAnswerAfterSigningOutIsNotCached) {
    signIn("w1");
    service->hold = true;
    service->answer = [](const WaitingQuery&) { return listNamed("w1-list"); };
    auto late = store->refresh();
    ASSERT_TRUE(spinUntil([&] { return service->parked.size() == 1; }));

    await(session->signOut());
    // Sign-out has to be complete before the answer is released, or the answer would not be late
    // and the checks below would pass or fail for the wrong reason.
    ASSERT_FALSE(session->state().isSignedIn());
    service->releaseAll();
    await(std::move(late));

    EXPECT_FALSE(cached("w1", "mine"));
    // The folder is looked at directly because a late write would create it again, even if the
    // list in it could not be read back.
    EXPECT_FALSE(QFileInfo::exists(cache->environmentFolder() + "/u1"));
}

TEST_F(ActionsStoreTest, OnlyTheLatestRequestIsShownAndCached) {
    signIn();
    service->hold = true;
    // Each list carries the name of the view it was asked for, so its origin can be read from the
    // store and from the cache.
    service->answer = [](const WaitingQuery& query) { return listNamed(query.view.wireValue()); };
    auto first = store->refresh(); // mine
    ASSERT_TRUE(spinUntil([&] { return service->parked.size() == 1; }));
    store->setView(WaitingView::everyone);
    ASSERT_TRUE(spinUntil([&] { return service->parked.size() == 2; }));

    // Parked requests keep the order in which they were asked: 0 is "mine" and 1 is "everyone".
    // Releasing 1 first makes the older answer arrive last.
    service->parked[1]->released = true; // the newer answer first
    ASSERT_TRUE(spinUntil([&] { return nameOf(store->list()) == "everyone"; }));
    // The refresh ends with the newest answer, although the older request is still parked.
    EXPECT_FALSE(store->load().isRefreshing);
    service->parked[0]->released = true;
    await(std::move(first));

    EXPECT_EQ(nameOf(store->list()), "everyone");
    EXPECT_EQ(nameOf(cached("w1", "everyone")), "everyone");
    EXPECT_FALSE(cached("w1", "mine")); // the older answer lost its turn
}

TEST_F(ActionsStoreTest, WebOnlyActionsByTypeAndSubject) {
    // An empty `page` means that the item has no web-only action.
    struct Case {
        WaitingItemType type;
        const char* subjectKind;
        std::optional<WebHandoff::WebPage> page;
    };
    // `waitingItem` derives the subject id from the key, so the item "k" made below has the
    // subject "subject-k", and that id must reach the invoice page.
    const auto invoice = WebHandoff::WebPage::invoice("subject-k");
    const auto actions = WebHandoff::WebPage::actions();
    // Type and subject decide together: a payment on an invoice opens that invoice, while a
    // payment on a follow-up opens nothing. A type unknown to the application, such as "fax",
    // gives nothing even on an invoice.
    const std::vector<Case> cases = {
        {WaitingItemType::payment, "invoice", invoice},
        {WaitingItemType::quote, "quote", invoice},
        {WaitingItemType::kickoff, "deal", actions},
        {WaitingItemType::payment, "follow_up", std::nullopt},
        {WaitingItemType::reply, "conversation", actions},
        {WaitingItemType::inquiry, "email", std::nullopt},
        {WaitingItemType::followUp, "conversation", std::nullopt},
        {WaitingItemType::fromWire("fax"), "invoice", std::nullopt},
    };
    for (const Case& c : cases) {
        const WaitingItem item = waitingItem("k", c.type, c.subjectKind, instant("2026-03-10T11:00:00Z"));
        // The type and subject are printed on failure, since the line number is the same for each
        // row of the table.
        EXPECT_EQ(ActionsStore::webOnlyAction(item), c.page)
            << c.type.wireValue().toStdString() << " " << c.subjectKind;
    }
}

TEST_F(ActionsStoreTest, ResolveReturnsTheServiceResultAndReloads) {
    signIn();
    // Filling in `before` makes the expected result differ from a default one, so the comparison
    // below would notice a result that was not passed on.
    service->resolveResult.before = waitingItem("k", WaitingItemType::reply, "conversation", clock);
    const WaitingResolveResult result =
        await(store->resolve("k", WaitingResolution::snooze(instant("2026-03-11T09:00:00Z"))));
    EXPECT_EQ(result, service->resolveResult);
    EXPECT_EQ(service->resolutions.size(), 1);
    // The reload runs inside the awaited task, so its query is already counted when `resolve`
    // returns.
    EXPECT_EQ(service->queries.size(), 1);

    service->resolveError = serverError(500);
    const APIError error = awaitError<APIError>(store->resolve("k", WaitingResolution::replied()));
    EXPECT_EQ(error.status(), 500);
    EXPECT_EQ(service->queries.size(), 1); // no reload after a failed write
}

TEST_F(ActionsStoreTest, FollowUpUpdatesSendTheFreshRevisionAndKeepOtherFields) {
    signIn();
    service->activity.id = "act-1";
    // The revision exists only on the fetched activity and not on the list item, so sending 12
    // proves that the store fetched before it updated.
    service->activity.revision = 12;
    service->activity.status = ActivityStatus::completed;
    service->activity.dueAt = instant("2026-03-01T10:00:00Z");
    const WaitingItem item =
        waitingItem("k", WaitingItemType::followUp, "follow_up", clock, instant("2026-03-01T10:00:00Z"));

    await(store->rescheduleFollowUp(item, instant("2026-03-20T10:00:00Z")));
    ASSERT_EQ(service->updates.size(), 1);
    // The fetch uses the subject id of the item, while the update below uses the id of the
    // activity that came back.
    EXPECT_EQ(service->fetched, (QList<QString>{"subject-k"}));
    auto [id, input, expected] = service->updates[0];
    EXPECT_EQ(id, "act-1");
    EXPECT_EQ(expected, 12);
    // The activity was completed beforehand, so a reschedule that reopened it or sent a default
    // status would be caught here.
    EXPECT_EQ(input.status, ActivityStatus::completed); // status kept
    EXPECT_EQ(input.dueAt, instant("2026-03-20T10:00:00Z"));
    EXPECT_TRUE(input.mentionIds.isEmpty());
    EXPECT_EQ(service->queries.size(), 1);

    // With the activity open again, the completed status in the second update can only come from
    // `completeFollowUp`.
    service->activity.status = ActivityStatus::open;
    await(store->completeFollowUp(item));
    ASSERT_EQ(service->updates.size(), 2);
    EXPECT_EQ(std::get<1>(service->updates[1]).status, ActivityStatus::completed);
    // The scripted activity is not changed by the first update, so the date to keep is 1 March and
    // not the 20 March sent before.
    EXPECT_EQ(std::get<1>(service->updates[1]).dueAt, instant("2026-03-01T10:00:00Z")); // due date kept
    EXPECT_EQ(service->queries.size(), 2);
}

TEST_F(ActionsStoreTest, OnlyFollowUpsAreUpdated) {
    signIn();
    // The type alone is not enough: a follow-up item whose subject is a conversation carries an id
    // that names no activity. Each of the four calls must end quietly, without a fetch, an update
    // or a reload.
    for (const char* kind : {"conversation", "invoice"}) {
        await(store->completeFollowUp(waitingItem("k", WaitingItemType::followUp, kind, clock)));
        await(store->rescheduleFollowUp(waitingItem("k", WaitingItemType::payment, kind, clock), clock));
    }
    EXPECT_TRUE(service->fetched.isEmpty());
    EXPECT_TRUE(service->updates.isEmpty());
    EXPECT_TRUE(service->queries.isEmpty());
}

TEST_F(ActionsStoreTest, AConflictingUpdateReloadsThenSaysSomethingChanged) {
    signIn();
    const WaitingItem item = waitingItem("k", WaitingItemType::followUp, "follow_up", clock);
    // Status 409 on the update means that the expected revision is out of date. The store reloads
    // first and throws afterwards, so the one query is already counted when the error arrives.
    service->updateError = serverError(409);
    const PresentableError conflict = awaitError<PresentableError>(store->completeFollowUp(item));
    EXPECT_EQ(conflict.title(), "Something changed");
    EXPECT_EQ(conflict.message(), "Someone changed this follow-up. Refresh and try again.");
    EXPECT_FALSE(conflict.isRetryable());
    EXPECT_EQ(service->queries.size(), 1);

    // Any other failure of the update, and any failure of the fetch, comes through unchanged.
    service->updateError = serverError(422);
    EXPECT_EQ(awaitError<APIError>(store->completeFollowUp(item)).status(), 422);
    service->updateError.reset();
    // The same 409 from the fetch is passed on as it is. What turns it into "Something changed" is
    // that the update failed with it, not the status alone.
    service->getError = serverError(409);
    EXPECT_EQ(awaitError<APIError>(store->completeFollowUp(item)).status(), 409);
    EXPECT_EQ(service->queries.size(), 1);
}

TEST_F(ActionsStoreTest, CreatingAFollowUpReturnsItAndReloads) {
    signIn();
    ActivityInput input;
    input.title = "Call back";
    const CrmActivity created = await(store->createFollowUp(input));
    // The input has no id, so "created" shows that the activity returned is the one the service
    // answered with.
    EXPECT_EQ(created.id, "created");
    EXPECT_EQ(service->created.size(), 1);
    EXPECT_EQ(service->queries.size(), 1);

    service->createError = serverError(400);
    EXPECT_EQ(awaitError<APIError>(store->createFollowUp(input)).status(), 400);
    EXPECT_EQ(service->queries.size(), 1);

    // A reload that fails after a successful write does not make the write fail.
    service->createError.reset();
    service->listError = test::offline();
    EXPECT_EQ(await(store->createFollowUp(input)).id, "created");
    // The failed reload is reported through the load state, while the caller still gets the
    // created activity.
    EXPECT_TRUE(store->load().error);
}

TEST_F(ActionsStoreTest, OverTheDemoBackEndACompletedFollowUpLeavesTheList) {
    signIn();
    ActionsStore demo(ServiceAPI(DemoBackend::create()), cache, workspace.get(), session.get());
    await(demo.restoreAndRefresh());
    ASSERT_FALSE(demo.sections().isEmpty());
    EXPECT_FALSE(demo.load().error);

    // The item is copied because completing it reloads the list and replaces the sections, which
    // would leave a pointer or reference into them dangling.
    std::optional<WaitingItem> followUp;
    for (const ActionSection& section : demo.sections()) {
        for (const WaitingItem& item : section.items) {
            if (!followUp && item.isFollowUp())
                followUp = item;
        }
    }
    // Without a follow-up in the demo data there would be nothing to complete, so the test stops
    // here before the optional is read.
    ASSERT_TRUE(followUp);
    await(demo.completeFollowUp(*followUp));
    for (const ActionSection& section : demo.sections()) {
        for (const WaitingItem& item : section.items)
            EXPECT_NE(item.key, followUp->key);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
