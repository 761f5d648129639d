/*
 * Checks the demo back end's shared state: the seed it starts from, the activity built from that
 * seed, what signing out resets, and the wait set by listLatency. The tests change the back end
 * both through awaited calls and by writing its members directly, then compare whole lists with
 * what DemoData yields. The two helpers build rows with fixed times, so the activity test depends
 * on its own input and not on the seed. Time comes from the fixture's clock, except in the latency
 * tests, which measure real elapsed time.
 */
#include "tests/kit/demo/DemoBackendFixture.h"

#include <QElapsedTimer>
#include <QTimer>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;

namespace {

// The update time is a minute after the creation time, so an event dated from the wrong field
// would fail the createdAt check.
IssueListItem issueRow(const QString& id, const QString& identifier, const QDateTime& createdAt) {
    IssueListItem item;
    item.issue.id = id;
    item.issue.identifier = identifier;
    item.issue.creatorId = DemoData::currentUserID;
    item.issue.createdAt = createdAt;
    item.issue.updatedAt = createdAt.addSecs(60);
    return item;
}

// The author is the teammate while issueRow uses the current user, so a mixed-up actor shows in
// the events.
IssueComment comment(const QString& id, const QString& issueId, const QDateTime& createdAt) {
    IssueComment comment;
    comment.id = id;
    comment.issueId = issueId;
    comment.authorId = DemoData::teammateID;
    comment.bodyMd = "Noted.";
    comment.createdAt = createdAt;
    comment.updatedAt = createdAt;
    return comment;
}

} // namespace

class DemoBackendCore : public test::DemoBackendTest {};

TEST_F(DemoBackendCore, NotFoundIsA404WithTheThingsName) {
    expectFailure(DemoBackend::notFound("Invoice"), 404, "Invoice not found.");
    expectFailure(DemoBackend::notFound("Follow-up"), 404, "Follow-up not found.");
}

TEST_F(DemoBackendCore, NewBackendStartsFromTheSeed) {
    QList<IssueListItem> expectedIssues = DemoData::issues();
    expectedIssues.append(DemoData::triageIssue());
    // List equality covers order too: the triage issue has to come after the regular ones.
    EXPECT_EQ(backend->issues, expectedIssues);
    EXPECT_EQ(backend->activity.size(), expectedIssues.size() + DemoData::comments().size());
    EXPECT_EQ(backend->companies, DemoData::companies());
    EXPECT_EQ(backend->activities, DemoData::crmActivities());
    EXPECT_EQ(backend->invoices, DemoData::invoices());
    EXPECT_EQ(backend->uploads, DemoData::uploads());
    EXPECT_EQ(backend->preferences, DemoData::preferences());
    EXPECT_EQ(backend->account, DemoData::account());
    EXPECT_EQ(backend->nextIssueNumber, 16);
    EXPECT_TRUE(backend->snoozed.isEmpty());
    EXPECT_TRUE(backend->resolved.isEmpty());
    EXPECT_TRUE(backend->follows.isEmpty());
    EXPECT_TRUE(backend->recordedRows.isEmpty());
    EXPECT_EQ(backend->listLatency, std::chrono::milliseconds::zero());
    EXPECT_EQ(backend->now(), clock);
}

TEST_F(DemoBackendCore, SeedActivityHasOneEventPerIssueThenOnePerComment) {
    const QDateTime created = DemoData::date(-12);
    // The second issue is dated 2 hours back and the comment 5 hours back, yet the comment's event
    // comes last: events follow the input, issues before comments, and are not sorted by time.
    const QList<IssueListItem> issues{issueRow("issue-ab-1", "AB-1", created),
                                      issueRow("issue-ab-15", "AB-15", DemoData::dateHours(-2))};
    const QList<ActivityEvent> events =
        DemoBackend::seedActivity(issues, {comment("comment-1", "issue-ab-1", DemoData::dateHours(-5))});
    ASSERT_EQ(events.size(), 3);

    EXPECT_EQ(events[0].id, "activity-created-issue-ab-1");
    EXPECT_EQ(events[0].actorId, DemoData::currentUserID);
    EXPECT_EQ(events[0].entityType, ActivityEntityType::issue);
    EXPECT_EQ(events[0].entityId, "issue-ab-1");
    EXPECT_EQ(events[0].eventType, "issue.created");
    EXPECT_EQ(events[0].summary, "Rowan Tessaly created AB-1");
    EXPECT_TRUE(events[0].metadata.isEmpty());
    EXPECT_FALSE(events[0].workspaceId.has_value());
    EXPECT_EQ(events[0].createdAt, created); // the issue's own time, not the construction's
    EXPECT_EQ(events[1].summary, "Rowan Tessaly created AB-15");

    EXPECT_EQ(events[2].id, "activity-comment-1");
    EXPECT_EQ(events[2].actorId, DemoData::teammateID);
    EXPECT_EQ(events[2].entityType, ActivityEntityType::comment);
    // A comment's event points at the issue it belongs to; the comment's own id is found in the
    // metadata.
    EXPECT_EQ(events[2].entityId, "issue-ab-1");
    EXPECT_EQ(events[2].eventType, "comment.added");
    EXPECT_EQ(events[2].summary, "commented");
    EXPECT_EQ(events[2].metadata, (QMap<QString, JSONValue>{{"commentId", JSONValue("comment-1")}}));
    EXPECT_EQ(events[2].createdAt, DemoData::dateHours(-5));
}

TEST_F(DemoBackendCore, SignOutRestoresTheSeedButKeepsClockAndLatency) {
    // A second back end, made without the fixture's clock, serves as the untouched seed to compare
    // with.
    const auto fresh = std::make_shared<DemoBackend>();
    backend->listLatency = std::chrono::milliseconds(5);

    UpdateAccountPreferencesInput preferences;
    preferences.firstDayOfWeek = 0;
    await(backend->updatePreferences(preferences, {}));
    UpdateProfileInput profile;
    profile.name = QString("Someone Else");
    await(backend->updateProfile(profile, {}));
    ActivityInput input;
    input.title = "Call back";
    input.dueAt = clock;
    input.ownerId = DemoData::currentUserID;
    input.dealId = QString("deal-deck");
    await(backend->createActivity(input, {}));
    await(backend->resolveWaiting("inquiry:conv-tamsin", WaitingResolution::replied(), {}));
    await(backend->resolveWaiting("quote:quote-reception", WaitingResolution::snooze(clock.addDays(1)), {}));
    backend->follows.insert("issue-ab-1", true);
    backend->nextIssueNumber = 40;
    backend->recordedRows.append(RecordedRow{RecordedInteractionSource::gmail, "message:x", "contact-odile",
                                             RecordedInteractionKind::emailSent, clock, clock,
                                             "Orvane for Mac"});
    backend->companies.removeFirst();

    await(backend->signOut({}));

    EXPECT_EQ(backend->issues, fresh->issues);
    EXPECT_EQ(backend->activity, fresh->activity);
    EXPECT_EQ(backend->companies, fresh->companies);
    EXPECT_EQ(backend->contacts, fresh->contacts);
    EXPECT_EQ(backend->activities, fresh->activities);
    EXPECT_EQ(backend->notifications, fresh->notifications);
    EXPECT_EQ(backend->invoices, fresh->invoices);
    EXPECT_EQ(backend->preferences, fresh->preferences);
    EXPECT_EQ(backend->account, fresh->account);
    EXPECT_EQ(backend->snoozed, fresh->snoozed);
    EXPECT_EQ(backend->resolved, fresh->resolved);
    EXPECT_EQ(backend->follows, fresh->follows);
    EXPECT_EQ(backend->recordedRows, fresh->recordedRows);
    EXPECT_EQ(backend->nextIssueNumber, 16);
    EXPECT_EQ(backend->listLatency, std::chrono::milliseconds(5));
    // Moving the clock after the reset shows that the back end still calls the fixture's function;
    // a time copied during sign-out would be an hour behind.
    clock = clock.addSecs(3600);
    EXPECT_EQ(backend->now(), clock);
}

TEST_F(DemoBackendCore, TwoBackendsShareNoState) {
    DemoBackend other;
    UpdateProfileInput profile;
    // The title is set to null on one back end, while the other must still answer with the seeded
    // one.
    profile.title = Patch<QString>::null();
    await(backend->updateProfile(profile, {}));
    await(backend->markAllNotificationsRead({}));
    backend->contacts.clear();

    EXPECT_EQ(await(other.getAccount({})).title, QString("Owner"));
    EXPECT_EQ(other.contacts, DemoData::contacts());
    EXPECT_EQ(other.notifications, DemoData::notifications());
}

TEST_F(DemoBackendCore, ListLatencyWaitsOnlyWhenPositive) {
    QElapsedTimer elapsed;
    elapsed.start();
    await(backend->waitListLatency({}));
    EXPECT_LT(elapsed.elapsed(), 1000);

    // A negative latency must complete like zero does, without failing.
    backend->listLatency = std::chrono::milliseconds(-5);
    await(backend->waitListLatency({}));

    backend->listLatency = std::chrono::milliseconds(60);
    elapsed.restart();
    await(backend->waitListLatency({}));
    // Just the lower bound is checked, since a timer may fire late but the wait must not end
    // early.
    EXPECT_GE(elapsed.elapsed(), 60);
}

TEST_F(DemoBackendCore, CancellingTheLatencyWaitEndsItCancelled) {
    backend->listLatency = std::chrono::seconds(30);
    CancellationSource source;
    // The timer needs a running event loop, so the cancel arrives while awaitError waits. It holds
    // source by reference, which lives until the test ends.
    QTimer::singleShot(20, [&source] { source.cancel(); });
    QElapsedTimer elapsed;
    elapsed.start();
    const APIError error = awaitError<APIError>(backend->waitListLatency(source.token()));
    EXPECT_EQ(error.kind(), APIError::Kind::cancelled);
    // Ten seconds lies far above the 20 ms cancel and below the 30 s latency, so sitting out the
    // full wait would fail.
    EXPECT_LT(elapsed.elapsed(), 10'000);

    // A token cancelled before the call gives the same error kind, though no cancel arrives during
    // the wait.
    CancellationSource already;
    already.cancel();
    EXPECT_EQ(awaitError<APIError>(backend->waitListLatency(already.token())).kind(),
              APIError::Kind::cancelled);
}

} // namespace orvane::ORVANE_TEST_FILE
