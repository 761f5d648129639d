/*
 * Drives the inbox store against a fake backend and reads back its triage list, notifications,
 * cursor, unread count and load state. Calls that return a task are run to their end with `await`;
 * a filter change returns none, so those tests spin the event loop until its effect shows. Overlap
 * is staged with the backend's gate: a test holds a call, changes the store meanwhile, then
 * releases the answers in the order it wants. A failure put into `backend->failures` is used up by
 * the call it hits, so the next call of that name succeeds again.
 */
#include "kit/stores/InboxStore.h"

#include "tests/kit/stores/PlanningStoresFixture.h"

#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::waitUntil;

namespace {

// An entry is unread as long as `readAt` is empty. A read one is stamped 60 seconds before the
// demo anchor, so it has a time of its own that a test can look for later.
NotificationInboxEntry entry(const QString& id, bool unread = true) {
    NotificationInboxEntry e;
    e.id = id;
    e.createdAt = DemoData::anchor();
    if (!unread)
        e.readAt = DemoData::anchor().addSecs(-60);
    e.payload.title = id;
    return e;
}

// The unread count is given separately from the entries, so a page can claim a number its entries
// don't add up to and show which of the two the store believes. Leaving out `next` makes this the
// last page.
NotificationInboxPage page(QList<NotificationInboxEntry> entries, qint64 unread,
                           std::optional<QString> next = std::nullopt) {
    NotificationInboxPage p;
    p.notifications = std::move(entries);
    p.unreadCount = unread;
    p.nextCursor = std::move(next);
    return p;
}

// Keeps the list's order, so comparing the result checks the sequence as well as the members.
QStringList ids(const QList<NotificationInboxEntry>& entries) {
    QStringList out;
    for (const auto& e : entries)
        out.append(e.id);
    return out;
}

QStringList issueIds(const QList<IssueListItem>& items) {
    QStringList out;
    for (const auto& i : items)
        out.append(i.issue.id);
    return out;
}

class InboxStoreTest : public test::PlanningStoresTest {
protected:
    // The base set-up has to run first: it provides the API, cache, workspace and session the
    // store is built from. The store gets plain pointers to the last two and doesn't own them.
    void SetUp() override {
        PlanningStoresTest::SetUp();
        store = std::make_unique<InboxStore>(api, cache, workspace.get(), session.get());
        // Reads the fixture's `clock` at the time of the call, so times the store stamps can be
        // compared exactly.
        store->now = [this] { return clock; };
    }
    void TearDown() override {
        PlanningStoresTest::TearDown();
        store.reset();
    }
    // A second capture of the demo team, after the seeded one.
    IssueListItem addCapture(const QString& id, const QString& identifier) {
        // Copies the seeded capture, so team and status stay the same and just the two names
        // differ. The row goes to the end of the backend's list, where a caller can still replace
        // it through `issues.last()`; changing the returned copy alone doesn't reach the backend.
        IssueListItem item = DemoData::triageIssue();
        item.issue.id = id;
        item.issue.identifier = identifier;
        backend->issues.append(item);
        return item;
    }

    std::unique_ptr<InboxStore> store;
};

} // namespace

// Stops the store between its two sources: the cached row must show while the service's answer is
// held, then give way to it.
TEST_F(InboxStoreTest, ShowsTheCachedCapturesThenTheServicesAndWritesThemBack) {
    signIn();
    IssueListItem cached = DemoData::triageIssue();
    cached.issue.title = "From the cache";
    // The cache key is made from the signed-in scope, so the sign-in has to come before this
    // write.
    await(cache->write(QList<IssueListItem>{cached}, CacheKey::inbox(scope())));

    backend->gate.hold("listIssues");
    auto running = store->restoreAndRefresh();
    // Waiting for the parked call proves that the cache was already read, as the list request
    // comes after it.
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listIssues") == 1; }));
    ASSERT_EQ(store->triage().size(), 1);
    EXPECT_EQ(store->triage()[0].issue.title, "From the cache");
    EXPECT_TRUE(store->load().hasData);
    EXPECT_TRUE(store->load().isRefreshing);
    // Cached rows count as data but not as a load, so there is no load time until the service has
    // answered.
    EXPECT_FALSE(store->load().lastLoadedAt);

    backend->gate.release("listIssues");
    await(std::move(running));
    ASSERT_EQ(store->triage().size(), 1);
    EXPECT_EQ(store->triage()[0].issue.title, DemoData::triageIssue().issue.title);
    EXPECT_EQ(store->load().lastLoadedAt, clock);
    EXPECT_FALSE(store->load().isRefreshing);
    const auto written = await(cache->read<QList<IssueListItem>>(CacheKey::inbox(scope())));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, store->triage());

    // The triage query: the captures of every team, a hundred at most.
    const IssueListQuery& query = backend->issueQueries.last();
    EXPECT_EQ(query.statusTypes, QList<WorkflowStatusType>{WorkflowStatusType::triage});
    EXPECT_EQ(query.limit, 100);
    EXPECT_FALSE(query.teamKey);
}

// With nobody signed in there is no scope to build a cache key from. The restore step is passed
// over, and both list calls still go out once.
TEST_F(InboxStoreTest, WithoutAWorkspaceReadsNoCacheAndStillRefreshes) {
    await(store->restoreAndRefresh()); // nobody signed in
    EXPECT_EQ(backend->calls.value("listIssues"), 1);
    EXPECT_EQ(backend->calls.value("listNotifications"), 1);
    EXPECT_TRUE(store->load().hasData);
}

// A failed refresh touches nothing but the error: the rows, the load time and `hasData` stay from
// the successful refresh before it.
TEST_F(InboxStoreTest, ATriageFailureKeepsTheListAndReportsIt) {
    signIn();
    await(store->refresh());
    const auto before = store->triage();
    const auto loadedAt = store->load().lastLoadedAt;
    backend->failures.insert("listIssues", test::serverRefusal("No captures today."));
    await(store->refresh());
    EXPECT_EQ(store->triage(), before);
    ASSERT_TRUE(store->load().error);
    EXPECT_EQ(store->load().error->message(), "No captures today.");
    EXPECT_EQ(store->load().lastLoadedAt, loadedAt);
    EXPECT_TRUE(store->load().hasData);
}

// The pages overlap by one entry each time, as they do when new notifications push older ones down
// between two requests. The later pages claim 99 unread so that a count taken from them would be
// noticed.
TEST_F(InboxStoreTest, PagesOnWithTheCursorAndSkipsEntriesAlreadyListed) {
    backend->notificationPages = [](const NotificationQuery& q) {
        if (!q.cursor)
            return page({entry("n1"), entry("n2")}, 7, QString("c1"));
        if (*q.cursor == "c1")
            return page({entry("n2"), entry("n3")}, 99, QString("c2"));
        return page({entry("n3")}, 99, std::nullopt);
    };
    await(store->loadNotifications());
    EXPECT_EQ(ids(store->notifications()), (QStringList{"n1", "n2"}));
    EXPECT_EQ(store->unreadCount(), 7);
    EXPECT_EQ(store->nextCursor(), QString("c1"));

    // The page for "c1" brings n2 and n3. n2 is listed already, so just n3 is appended, and the
    // cursor moves on to "c2".
    await(store->loadMore());
    EXPECT_EQ(ids(store->notifications()), (QStringList{"n1", "n2", "n3"}));
    EXPECT_EQ(store->unreadCount(), 7) << "a further page leaves the count";
    EXPECT_EQ(store->nextCursor(), QString("c2"));
    EXPECT_EQ(backend->notificationQueries.last().limit, 50);

    // A page of known entries adds nothing but still moves the cursor; then paging stops.
    await(store->loadMore());
    EXPECT_EQ(ids(store->notifications()), (QStringList{"n1", "n2", "n3"}));
    EXPECT_FALSE(store->nextCursor());
    // With no cursor left, `loadMore` must return without a call, so the number of calls stays
    // what it was here.
    const int asked = backend->calls.value("listNotifications");
    await(store->loadMore());
    EXPECT_EQ(backend->calls.value("listNotifications"), asked);
}

// Two first pages are in flight for different filters and answer in reverse order. The one asked
// last has to win, whichever arrives last.
TEST_F(InboxStoreTest, DropsAFirstPageAnsweredForAnEarlierFilterOrLoad) {
    backend->notificationPages = [](const NotificationQuery& q) {
        if (q.filter == NotificationFilter::unread)
            return page({entry("unread-1")}, 1);
        return page({entry("all-1"), entry("all-2", false)}, 1);
    };
    backend->gate.hold("listNotifications");
    auto first = store->loadNotifications(); // for "all"
    store->setFilter(NotificationFilter::unread);
    // `setFilter` starts its load without handing back a task, so the second parked call is the
    // sign that it has been sent.
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listNotifications") == 2; }));
    EXPECT_EQ(backend->notificationQueries[1].filter, NotificationFilter::unread);

    // The index picks among the parked calls in the order they arrived: 1 is the unread request, 0
    // the earlier one. Accepting the late answer would replace "unread-1" with "all-1" and
    // "all-2".
    backend->gate.release("listNotifications", 1); // the unread page answers first
    ASSERT_TRUE(waitUntil([&] { return !store->notifications().isEmpty(); }));
    backend->gate.release("listNotifications", 0); // then the stale "all" page
    await(std::move(first));
    EXPECT_EQ(ids(store->notifications()), QStringList{"unread-1"});

    // The same filter again sends nothing.
    const int asked = backend->calls.value("listNotifications");
    store->setFilter(NotificationFilter::unread);
    // There is nothing to await after `setFilter`, so the loop runs for 10 ms to give an unwanted
    // request time to show up in the count.
    test::spinEventLoop(std::chrono::milliseconds(10));
    EXPECT_EQ(backend->calls.value("listNotifications"), asked);
}

// The list is reloaded while a further page is on its way. That page continues a list that is
// gone, so neither its entries nor its cursor may be used.
TEST_F(InboxStoreTest, DropsAFurtherPageWhenTheListWasReloadedMeanwhile) {
    int reloads = 0;
    backend->notificationPages = [&](const NotificationQuery& q) {
        if (q.cursor)
            return page({entry("old-page")}, 5, QString("c-old"));
        // Counts first pages alone, so "fresh-1" is the original list and "fresh-2" the reload.
        ++reloads;
        return page({entry(QString("fresh-%1").arg(reloads))}, 5, QString("c1"));
    };
    await(store->loadNotifications());
    backend->gate.hold("listNotifications");
    auto more = store->loadMore();
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listNotifications") == 1; }));
    // Opening the gate lets later calls through but leaves the parked one waiting. The reload can
    // therefore finish before the old page is released.
    backend->gate.open("listNotifications");
    await(store->loadNotifications());
    backend->gate.release("listNotifications");
    await(std::move(more));
    EXPECT_EQ(ids(store->notifications()), QStringList{"fresh-2"});
    EXPECT_EQ(store->nextCursor(), QString("c1"));
}

// Follows the count through overlapping changes: 2 at first, 1 once a is marked read, 2 once r is
// marked unread, and 3 when a's failure is undone. Putting back a saved list or count instead of
// the single change would also lose r's success.
TEST_F(InboxStoreTest, ReadTogglesAdjustTheCountAndAFailureUndoesOnlyItsOwnChange) {
    backend->notifications = {entry("a"), entry("b"), entry("r", false)};
    await(store->loadNotifications());
    ASSERT_EQ(ids(store->notifications()), (QStringList{"a", "b", "r"}));
    EXPECT_EQ(store->unreadCount(), 2);

    // An ID that isn't listed sends nothing.
    await(store->setRead("nowhere", true));
    EXPECT_EQ(backend->calls.value("setNotificationRead"), 0);

    backend->gate.hold("setNotificationRead");
    auto failing = store->setRead("a", true);
    // The mark and the count change before the service answers, while the call is still parked.
    EXPECT_EQ(store->unreadCount(), 1);
    EXPECT_EQ(store->notifications()[0].readAt, clock);
    backend->gate.open("setNotificationRead");
    await(store->setRead("r", false)); // succeeds meanwhile
    EXPECT_EQ(store->unreadCount(), 2);
    // Added after r's call has succeeded and before a's is released, so the parked call is the one
    // that meets the failure.
    backend->failures.insert("setNotificationRead", test::serverRefusal());
    backend->gate.release("setNotificationRead");
    await(std::move(failing));
    EXPECT_FALSE(store->notifications()[0].readAt) << "a is unread again";
    EXPECT_FALSE(store->notifications()[2].readAt) << "r keeps the change that succeeded";
    EXPECT_EQ(store->unreadCount(), 3);
    EXPECT_TRUE(store->load().error);

    // Marking a read entry read again asks anyway and keeps the count, never below zero.
    await(store->setRead("b", true));
    await(store->setRead("b", true));
    EXPECT_EQ(store->unreadCount(), 2);
}

// The undo has to tell the entries this call marked from those read before: a becomes unread
// again, while r keeps its earlier time.
TEST_F(InboxStoreTest, AFailedMarkAllReadUndoesItsMarksAndAsksForTheCount) {
    backend->notificationPages = [](const NotificationQuery&) {
        return page({entry("a"), entry("r", false)}, 1);
    };
    await(store->loadNotifications());
    const auto readBefore = store->notifications()[1].readAt;
    backend->failures.insert("markAllNotificationsRead", test::serverRefusal());
    await(store->markAllRead());
    EXPECT_FALSE(store->notifications()[0].readAt);
    EXPECT_EQ(store->notifications()[1].readAt, readBefore);
    EXPECT_TRUE(store->load().error);
    // After the failure the store asks the service for the unread count, which accounts for this
    // one call.
    EXPECT_EQ(backend->calls.value("unreadCount"), 1);

    // The failure was used up by the first attempt, so this one succeeds and stamps a with the
    // clock.
    await(store->markAllRead());
    EXPECT_EQ(store->notifications()[0].readAt, clock);
    EXPECT_EQ(store->notifications()[1].readAt, readBefore) << "already read keeps its time";
    EXPECT_EQ(store->unreadCount(), 0);
}

// The middle of three rows is decided first and fails last, while the row above it is decided
// successfully in between. An undo that restored the whole list would bring that one back too.
TEST_F(InboxStoreTest, DecisionsInFlightEachPutBackOnlyTheirOwnRow) {
    signIn();
    addCapture("issue-x", "AB-90");
    addCapture("issue-y", "AB-91");
    await(store->refresh());
    // The order is taken from the store, so the test doesn't depend on how captures are sorted.
    const QStringList order = issueIds(store->triage());
    ASSERT_EQ(order.size(), 3);
    const QString failing = order[1];
    const QString identifier = store->triage()[1].issue.identifier;
    QList<QString> changed;
    store->onIssueChanged = [&](const Issue& issue) { changed.append(issue.id); };

    // The gate and the failure are keyed by issue ID, so the other decisions pass freely.
    backend->gate.hold("updateIssue:" + failing);
    backend->failures.insert("updateIssue:" + failing, test::serverRefusal("Locked."));
    auto running = store->decide(failing, TriageTarget::backlog);
    // A decided row leaves the list at once, before the service has answered.
    EXPECT_EQ(issueIds(store->triage()), (QStringList{order[0], order[2]}));
    await(store->decide(order[0], TriageTarget::todo)); // succeeds meanwhile
    EXPECT_EQ(issueIds(store->triage()), QStringList{order[2]});
    // The callback reports the change that succeeded; the decision still in flight hasn't been
    // announced.
    EXPECT_EQ(changed, QList<QString>{order[0]});

    backend->gate.release("updateIssue:" + failing);
    await(std::move(running));
    // The row stood at index 1, but the one above it is gone for good, so it returns at index 0,
    // still ahead of `order[2]`.
    EXPECT_EQ(issueIds(store->triage()), (QStringList{failing, order[2]}))
        << "the failed row comes back where it stood; the decided one stays gone";
    EXPECT_EQ(store->decisionError(), identifier + " wasn't changed: Locked.");
    // The updates are in the order they were sent, not answered: the held backlog decision comes
    // first although it finished last.
    EXPECT_EQ(backend->issueUpdates[0].second.statusId, DemoData::StatusID::backlog);
    EXPECT_EQ(backend->issueUpdates[1].second.statusId, DemoData::StatusID::todo);

    // The next decision clears the message.
    await(store->decide(order[2], TriageTarget::cancel));
    EXPECT_FALSE(store->decisionError());
    EXPECT_EQ(issueIds(store->triage()), QStringList{failing});
}

TEST_F(InboxStoreTest, WithoutTheTeamsStatusesADecisionSendsNothingAndUnknownTeamsGroupLast) {
    // Nobody signed in: no directory, so no team has a status for any decision.
    IssueListItem b = addCapture("issue-b", "BB-1");
    // The returned item is a copy, so the changed team has to be written back over the backend's
    // last row. Team b is added before team a, so the sorted result can't come from the order of
    // insertion.
    b.issue.teamId = "team-b";
    backend->issues.last() = b;
    IssueListItem a = addCapture("issue-a", "AA-1");
    a.issue.teamId = "team-a";
    backend->issues.last() = a;
    await(store->refresh());
    ASSERT_EQ(store->triage().size(), 3);

    // The target is turned into a status of the issue's team before anything is sent. Without one
    // the decision ends with a message, and the row stays listed.
    await(store->decide("issue-a", TriageTarget::todo));
    EXPECT_EQ(store->decisionError(),
              QString("AA-1 wasn't changed: the team has no status for that decision."));
    EXPECT_EQ(store->triage().size(), 3);
    EXPECT_TRUE(backend->issueUpdates.isEmpty());

    const auto groups = store->triageGroups();
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].items[0].issue.id, "issue-a");
    EXPECT_EQ(groups[1].items[0].issue.id, "issue-ab-15"); // "team-ab" sorts between them
    EXPECT_EQ(groups[2].items[0].issue.id, "issue-b");
    // Rows are grouped by their team ID even when the team is unknown: three IDs make three
    // groups, though all of them answer with the same `id()`.
    for (const TriageGroup& group : groups) {
        EXPECT_FALSE(group.team);
        EXPECT_EQ(group.id(), "unknown-team");
    }
}

TEST_F(InboxStoreTest, AssignmentKeepsTheRowWithItsLabelsAndPassesFailuresOn) {
    signIn();
    await(store->refresh());
    QList<Issue> changed;
    store->onIssueChanged = [&](const Issue& issue) { changed.append(issue); };
    // The change callback carries a bare issue, without labels, so the row's own labels have to
    // survive the update.
    const auto labels = store->triage()[0].labels;
    await(store->assign("issue-ab-15", DemoData::currentUserID));
    ASSERT_EQ(store->triage().size(), 1);
    EXPECT_EQ(store->triage()[0].issue.assigneeId, DemoData::currentUserID);
    EXPECT_EQ(store->triage()[0].labels, labels);
    ASSERT_EQ(changed.size(), 1);

    await(store->assign("issue-ab-15", std::nullopt));
    // Unassigning sends an explicit null.
    EXPECT_TRUE(backend->issueUpdates.last().second.assigneeId.isNull());

    backend->failures.insert("updateIssue:issue-ab-15", test::serverRefusal());
    // Unlike a decision, a failed assignment is thrown to the caller. The row keeps its last
    // confirmed state, which is unassigned.
    test::awaitError<APIError>(store->assign("issue-ab-15", DemoData::currentUserID));
    EXPECT_FALSE(store->triage()[0].issue.assigneeId);
}

// The rules are tried in a fixed order, whatever the order of the entry's reasons. A mention beats
// both an assignment and a reminder, an assignment or a reminder beats a status change, and an
// update ID beats a plain comment. A category no rule knows ends as an update.
TEST(InboxStoreKinds, TheFirstMatchingRuleNamesTheKind) {
    auto make = [](QList<std::pair<QString, QString>> reasons, bool reminder = false, bool updateId = false) {
        NotificationInboxEntry e;
        for (const auto& [category, reason] : reasons)
            e.reasons.append(NotificationReason{category, reason});
        if (reminder)
            e.payload.reminder = JSONValue(true);
        if (updateId)
            e.payload.updateId = "u1";
        return e;
    };
    struct Case {
        NotificationInboxEntry entry;
        UpdateKind kind;
    };
    const QList<Case> cases{
        {make({{"assignments", "x"}, {"statusChanges", "y"}}), UpdateKind::assigned},
        {make({{"assignments", "x"}, {"commentsAndReplies", "mention"}}, true), UpdateKind::mention},
        {make({{"statusChanges", "x"}}, true), UpdateKind::reminder},
        {make({{"remindersAndDeadlines", "x"}}), UpdateKind::reminder},
        {make({{"statusChanges", "x"}}), UpdateKind::status},
        {make({{"commentsAndReplies", "x"}}, false, true), UpdateKind::update},
        {make({{"commentsAndReplies", "x"}}), UpdateKind::comment},
        {make({{"billing", "x"}}), UpdateKind::update},
    };
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(updateKind(cases[i].entry), cases[i].kind) << "case " << i;
    EXPECT_EQ(title(UpdateKind::assigned), "Assigned");
    EXPECT_EQ(updateKindFromRaw("comment"), UpdateKind::comment);
    // Raw names are matched with their case.
    EXPECT_FALSE(updateKindFromRaw("Comment"));
}

TEST_F(InboxStoreTest, TheBadgeCountsCapturesAndUnreadNotifications) {
    signIn();
    addCapture("issue-x", "AB-90");
    addCapture("issue-y", "AB-91");
    // The page has no entries but claims 5 unread, so the badge must use the reported count: the
    // seeded capture and the two added ones make 3, and 3 + 5 = 8.
    backend->notificationPages = [](const NotificationQuery&) { return page({}, 5); };
    await(store->refresh());
    EXPECT_EQ(store->badgeCount(), 8);
}

} // namespace orvane::ORVANE_TEST_FILE
