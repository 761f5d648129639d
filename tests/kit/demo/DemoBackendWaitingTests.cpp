/*
 * Checks the demo backend's waiting list, which combines due follow-ups from the activities with a
 * seeded inquiry and quote. Queries go through listWaiting, and resolveWaiting then snoozes,
 * closes or reassigns single items by key. What is listed depends on the fixture's clock, so tests
 * place due times around it or move it between calls. The keys have the form type:id, and results
 * are compared by key to check both content and order.
 */
#include "tests/kit/demo/DemoBackendFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;

namespace {

// The id doubles as the title and becomes the key, so "day" is listed as follow_up:day. Open
// status and no archive date make it eligible; the due time then decides where it appears.
CrmActivity followUp(const QString& id, const QDateTime& due,
                     const QString& owner = DemoData::currentUserID) {
    CrmActivity activity;
    activity.id = id;
    activity.revision = 1;
    activity.title = id;
    activity.kind = ActivityKind::call;
    activity.status = ActivityStatus::open;
    activity.dueAt = due;
    activity.ownerId = owner;
    activity.dealId = QString("deal-deck");
    activity.createdAt = DemoData::date(-1);
    activity.updatedAt = activity.createdAt;
    return activity;
}

QStringList keys(const QList<WaitingItem>& items) {
    QStringList list;
    for (const WaitingItem& item : items)
        list.append(item.key);
    return list;
}

// The include strings ask for optional parts of the answer, such as upcoming and no_next_step.
WaitingQuery waitingQuery(WaitingView view = WaitingView::everyone,
                          WaitingQuery::State state = WaitingQuery::State::open,
                          QList<QString> include = {}) {
    WaitingQuery query;
    query.view = view;
    query.state = state;
    query.include = std::move(include);
    return query;
}

} // namespace

class DemoWaiting : public test::DemoBackendTest {
protected:
    WaitingList list(WaitingQuery query) { return await(backend->listWaiting(std::move(query), {})); }
};

TEST_F(DemoWaiting, SeedListHasTheDueFollowUpsThenTheSeedItems) {
    // "other" is not a part the backend knows, and it is passed over without an error.
    const WaitingList waiting = list(
        waitingQuery(WaitingView::mine, WaitingQuery::State::open, {"upcoming", "no_next_step", "other"}));
    // The deck call is overdue and the timeline e-mail due in 3 h; the site visit (2 d) is upcoming.
    EXPECT_EQ(keys(waiting.items),
              (QStringList{"follow_up:activity-deck-call", "follow_up:activity-brackenfold-timeline",
                           "inquiry:conv-tamsin", "quote:quote-reception"}));
    ASSERT_TRUE(waiting.upcoming.has_value());
    EXPECT_EQ(keys(*waiting.upcoming), QStringList{"follow_up:activity-corwin-walk"});
    // The total counts the open items only, two follow-ups, one inquiry and one quote; the
    // upcoming site visit is left out.
    EXPECT_EQ(waiting.counts.total, 4);
    EXPECT_EQ(waiting.counts.byType, (QMap<QString, qint64>{{"follow_up", 2}, {"inquiry", 1}, {"quote", 1}}));
    EXPECT_EQ(waiting.view, WaitingView::mine);
    EXPECT_TRUE(waiting.canSeeEveryone);
    EXPECT_EQ(waiting.timeZone, "America/Los_Angeles");
    EXPECT_EQ(waiting.members, (QList<NamedRef>{{DemoData::currentUserID, "Rowan Tessaly"},
                                                {DemoData::teammateID, "Emeric Vold"}}));
    EXPECT_EQ(waiting.noNextStep, DemoData::noNextStep());
    EXPECT_EQ(await(backend->waitingCount({})), 4);

    const WaitingList plain = list(waitingQuery());
    // Parts that were not asked for are absent, which differs from present but empty.
    EXPECT_FALSE(plain.upcoming.has_value());
    EXPECT_FALSE(plain.noNextStep.has_value());
}

// Items due within 86,400 seconds of the clock, or overdue by however long, are open. From 86,401
// up to 604,800 seconds (seven days) they are upcoming. At 604,801 seconds, "past-week" is in
// neither list.
TEST_F(DemoWaiting, DueWindowsAreInclusive) {
    backend->activities = {
        followUp("week", clock.addSecs(7 * 86'400)),   followUp("past-week", clock.addSecs(7 * 86'400 + 1)),
        followUp("day", clock.addSecs(86'400)),        followUp("after-day", clock.addSecs(86'400 + 1)),
        followUp("long-overdue", clock.addDays(-300)),
    };
    // Both of these are due right now, so only the completed status and the archive date can keep
    // them out.
    CrmActivity done = followUp("done", clock);
    done.status = ActivityStatus::completed;
    CrmActivity archived = followUp("archived", clock);
    archived.archivedAt = clock;
    backend->activities << done << archived;

    WaitingQuery query = waitingQuery(WaitingView::everyone, WaitingQuery::State::open, {"upcoming"});
    // Keeps the seeded inquiry and quote out of the expected keys.
    query.types = {WaitingItemType::followUp};
    query.limit = 1; // not applied
    const WaitingList waiting = list(query);
    // Both lists follow the stored order, not the due time: "long-overdue" is due 300 days earlier
    // than "day" but comes second.
    EXPECT_EQ(keys(waiting.items), (QStringList{"follow_up:day", "follow_up:long-overdue"}));
    EXPECT_EQ(keys(*waiting.upcoming), (QStringList{"follow_up:week", "follow_up:after-day"}));

    backend->activities.clear();
    const WaitingList none = list(query);
    // Asked for but with nothing to show, upcoming is an empty list instead of being absent.
    ASSERT_TRUE(none.upcoming.has_value());
    EXPECT_TRUE(none.upcoming->isEmpty());
}

TEST_F(DemoWaiting, MineKeepsUnownedAndOwnItems) {
    backend->activities = {followUp("mine", clock), followUp("theirs", clock, DemoData::teammateID)};
    // The teammate's follow-up drops out of the mine view, while the seeded inquiry and quote
    // stay.
    EXPECT_EQ(keys(list(waitingQuery(WaitingView::mine)).items),
              (QStringList{"follow_up:mine", "inquiry:conv-tamsin", "quote:quote-reception"}));
    // An unknown view acts like everyone: two follow-ups, the inquiry and the quote make four.
    EXPECT_EQ(list(waitingQuery(WaitingView::withUnknown("team"))).items.size(), 4);
}

TEST_F(DemoWaiting, SnoozingHidesUntilItsTime) {
    const QString quote = "quote:quote-reception";
    const WaitingResolveResult snoozed =
        await(backend->resolveWaiting(quote, WaitingResolution::snooze(clock.addDays(2)), {}));
    // before is the item as it was when the call came in; item is empty once the item has left the
    // open list.
    EXPECT_EQ(snoozed.before.key, quote);
    EXPECT_FALSE(snoozed.item.has_value());

    WaitingList open = list(waitingQuery());
    EXPECT_FALSE(keys(open.items).contains(quote));
    const WaitingList asleep = list(waitingQuery(WaitingView::everyone, WaitingQuery::State::snoozed));
    ASSERT_EQ(keys(asleep.items), QStringList{quote});
    EXPECT_EQ(asleep.items[0].snoozedUntil, clock.addDays(2));
    EXPECT_EQ(asleep.counts.total, open.items.size()); // counts describe the open list
    EXPECT_EQ(asleep.counts.byType.value("quote"), 0);

    // The jump can also bring other follow-ups into the due window, so only the quote's key is
    // checked from here.
    clock = clock.addDays(2); // snoozed until exactly now: open again
    EXPECT_TRUE(keys(list(waitingQuery()).items).contains(quote));

    // A snooze time already in the past hides nothing: the item comes straight back without a
    // snooze time.
    const WaitingResolveResult past =
        await(backend->resolveWaiting(quote, WaitingResolution::snooze(clock.addDays(-1)), {}));
    ASSERT_TRUE(past.item.has_value());
    EXPECT_FALSE(past.item->snoozedUntil.has_value());

    // Unsnoozing needs an item that is really asleep, so it is first hidden for five days. The
    // call must still find it while hidden, and it must remove the entry in snoozed.
    await(backend->resolveWaiting(quote, WaitingResolution::snooze(clock.addDays(5)), {}));
    const WaitingResolveResult woken =
        await(backend->resolveWaiting(quote, WaitingResolution::unsnooze(), {}));
    EXPECT_TRUE(woken.item.has_value());
    EXPECT_FALSE(backend->snoozed.contains(quote));
}

TEST_F(DemoWaiting, ResolvingHidesForGoodAndTwiceIsNotFound) {
    const QString inquiry = "inquiry:conv-tamsin";
    const WaitingResolveResult done =
        await(backend->resolveWaiting(inquiry, WaitingResolution::noActionNeeded(QString("spam")), {}));
    EXPECT_EQ(done.before, DemoData::inquiryWaitingItem());
    EXPECT_FALSE(done.item.has_value());
    EXPECT_FALSE(keys(list(waitingQuery()).items).contains(inquiry));
    // A resolved item can no longer be found, so resolving it again gives the same 404 as a key
    // that never existed.
    expectFailure(awaitError<APIError>(backend->resolveWaiting(inquiry, WaitingResolution::replied(), {})),
                  404, "Action not found.");
    expectFailure(
        awaitError<APIError>(backend->resolveWaiting("follow_up:nothing", WaitingResolution::replied(), {})),
        404, "Action not found.");

    // Resolving a follow-up leaves the activity's status alone.
    await(backend->resolveWaiting("follow_up:activity-deck-call", WaitingResolution::replied(), {}));
    // The first seeded activity is the deck call, so this relies on the seed order.
    EXPECT_EQ(backend->activities[0].status, ActivityStatus::open);
}

TEST_F(DemoWaiting, ReassignChangesTheFollowUpsOwnerOnly) {
    clock = DemoData::dateHours(1);
    const QString key = "follow_up:activity-deck-call";
    const WaitingResolveResult result =
        await(backend->resolveWaiting(key, WaitingResolution::reassign(DemoData::teammateID), {}));
    EXPECT_EQ(result.before.ownerId, DemoData::currentUserID);
    ASSERT_TRUE(result.item.has_value());
    EXPECT_EQ(result.item->ownerId, DemoData::teammateID);
    EXPECT_EQ(result.item->ownerName, QString("Emeric Vold"));
    EXPECT_EQ(result.item->revision, 3);
    // Taken after the call, so it shows the stored record, which must agree with the returned item
    // on owner and revision.
    const CrmActivity& activity = backend->activities[0];
    EXPECT_EQ(activity.ownerId, DemoData::teammateID);
    EXPECT_EQ(activity.revision, 3);
    EXPECT_EQ(activity.updatedAt, clock);
    // The item now belongs to the teammate, so it leaves the current user's view although it is
    // still open.
    EXPECT_FALSE(keys(list(waitingQuery(WaitingView::mine)).items).contains(key));

    const WaitingResolveResult seeded = await(backend->resolveWaiting(
        "quote:quote-reception", WaitingResolution::reassign(DemoData::teammateID), {}));
    // For an item that is not a follow-up the call succeeds but hands it back unchanged, owner
    // included.
    EXPECT_EQ(seeded.item, seeded.before);
}

} // namespace orvane::ORVANE_TEST_FILE
