/*
 * Drives the store behind one issue's page through loading, caching, activity paging, queued
 * writes, comments, relations, uploads and follow state. Each test installs lambdas as the fake
 * service's answers, calls the store, and compares its state with values from the small builders
 * at the top. Where order matters, a gate holds the service's answer: the test starts a call,
 * waits until the request is parked, checks the state in between, then releases it and awaits the
 * call. Expected times are exact because the store's clock is replaced by a fixed one.
 */
#include "kit/stores/IssueDetailStore.h"

#include "tests/kit/stores/IssueStoresFixture.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

using test::kNow;
using test::makeIssue;
using test::bounded::await;
using test::bounded::awaitError;

namespace {

// A larger minutesAgo means an older event: 3 gives a time 180 seconds before kNow, which the
// paging test expects to find in its cursor.
ActivityEvent event(const QString& id, ActivityEntityType type, int minutesAgo) {
    ActivityEvent e;
    e.id = id;
    e.entityType = type;
    e.createdAt = kNow.addSecs(-60 * minutesAgo);
    return e;
}

IssueComment comment(const QString& id, const QString& body) {
    IssueComment c;
    c.id = id;
    c.issueId = "i1";
    c.bodyMd = body;
    c.createdAt = c.updatedAt = kNow;
    return c;
}

// The same id gives an equal value on each call, so a test can compare the stored attachment with
// a newly built one.
IssueAttachment attachment(const QString& id) {
    IssueAttachment a;
    a.id = id;
    a.issueId = "i1";
    a.title = id;
    a.kind = AttachmentKind::file;
    a.createdAt = a.updatedAt = kNow;
    return a;
}

// Two calls with the same title must compare equal, since tests check the store against a second
// makeDetail() rather than a saved copy.
IssueDetail makeDetail(const QString& title = "Issue i1") {
    IssueDetail detail;
    detail.issue = makeIssue("i1", "s-todo");
    detail.issue.title = title;
    // Newest first, as the thread is shown, so the last event is the oldest and marks where older
    // pages begin. The third has a type outside the known ones, to show that such events are kept
    // and filtered too.
    detail.activity = {event("a1", ActivityEntityType::comment, 1), event("a2", ActivityEntityType::issue, 2),
                       event("a3", ActivityEntityType::withUnknown("robot"), 3)};
    // Needed by the paging tests: when this is false, asking for older activity sends no request.
    detail.activityHasMore = true;
    detail.comments = {comment("c1", "first")};
    return detail;
}

// Cuts events down to their ids, so that a comparison is about order and duplicates and not about
// times or types.
QList<QString> eventIds(const QList<ActivityEvent>& events) {
    QList<QString> result;
    for (const ActivityEvent& e : events)
        result.append(e.id);
    return result;
}

class IssueDetailStoreTest : public test::IssueStoresFixture {
protected:
    void SetUp() override {
        // The store is built from the fixture's api, cache, workspace and session, so the
        // fixture's own set-up goes first.
        IssueStoresFixture::SetUp();
        store = std::make_unique<IssueDetailStore>("i1", api, cache, workspace.get(), session.get());
        // Times the store takes itself, such as lastLoadedAt and completedAt, can then be compared
        // with kNow exactly. A test that builds another store for such checks has to set this
        // again.
        store->now = [] { return kNow; };
    }
    void TearDown() override {
        IssueStoresFixture::TearDown();
        store.reset();
    }
    // The lambda holds its own copy, so changing the caller's detail afterwards does not change
    // the answer; call this again to do that. The requested id is ignored.
    void answerDetail(const IssueDetail& detail) {
        issues->onFetch = [detail](const QString&) { return detail; };
    }
    // Gives a test its starting point: one refresh whose answer is stored unchanged. A failed
    // ASSERT here returns from this helper only, and the calling test goes on.
    void loadDetail(const IssueDetail& detail = makeDetail()) {
        answerDetail(detail);
        await(store->refresh());
        ASSERT_EQ(store->detail(), detail);
    }
    // Must be the key the store itself uses, because tests plant a copy under it for the store to
    // find and read back what the store wrote.
    CacheKey detailKey() const { return CacheKey::issue(scope(), "i1"); }

    std::unique_ptr<IssueDetailStore> store;
};

} // namespace

TEST_F(IssueDetailStoreTest, ShowsTheCachedDetailUntilTheAnswerAndCachesTheAnswer) {
    const IssueDetail cached = makeDetail("Cached");
    const IssueDetail fresh = makeDetail("Fresh");
    await(cache->write(cached, detailKey()));
    answerDetail(fresh);
    // With the answer held, the state between the cache read and the service's answer stays still
    // long enough to be checked.
    issues->fetchGate.hold = true;

    auto loading = store->restoreAndRefresh();
    // The request for the fresh detail is sent after the cached copy is in place, so once it is
    // parked the copy can be expected on the page.
    ASSERT_TRUE(settle([&] { return issues->fetchGate.parked() == 1; }));
    EXPECT_EQ(store->detail(), cached);
    // Having data and refreshing are separate: a page with a cached copy shows it while the
    // request runs.
    EXPECT_TRUE(store->load().hasData);
    EXPECT_TRUE(store->load().isRefreshing);
    issues->fetchGate.releaseAll();
    await(std::move(loading));
    EXPECT_EQ(store->detail(), fresh);
    EXPECT_EQ(store->load().lastLoadedAt, kNow);
    EXPECT_EQ(await(cache->read<IssueDetail>(detailKey())), fresh);

    // With a detail in memory the cache is not read again.
    issues->fetchGate.hold = true;
    // Makes the cache differ from memory. If the store read it again, the title would fall back
    // from "Fresh" to "Cached".
    await(cache->write(cached, detailKey()));
    auto again = store->restoreAndRefresh();
    ASSERT_TRUE(settle([&] { return issues->fetchGate.parked() == 1; }));
    EXPECT_EQ(store->detail(), fresh);
    issues->fetchGate.releaseAll();
    await(std::move(again));
}

// The kept copy comes after the page has shown what it has: a write running as it is read shows
// over it, and one made while it is read (newer than the copy) keeps it from showing at all.
TEST_F(IssueDetailStoreTest, TheKeptCopyNeverUndoesAWrite) {
    const IssueDetail cached = makeDetail("Cached");
    await(cache->write(cached, detailKey()));
    answerDetail(makeDetail("Fresh"));
    // Answers with the priority already saved, so the urgent value stays once the write is no
    // longer pending.
    issues->onUpdate = [](const QString& id, const UpdateIssueInput&) {
        Issue saved = makeIssue(id, "s-todo");
        saved.priority = IssuePriority::urgent;
        return saved;
    };
    UpdateIssueInput input;
    input.priority = IssuePriority::urgent;

    // Running before the read: the copy shows with the write on it.
    issues->updateGate.hold = true;
    issues->fetchGate.hold = true;
    auto running = store->update(input, {IssueField::priority});
    auto loading = store->restoreAndRefresh();
    // The fetch is held, so a detail can come only from the cache here.
    ASSERT_TRUE(settle([&] { return store->detail().has_value(); }));
    // The title shows that this is the cached copy, and the priority that the running write was
    // laid over it.
    EXPECT_EQ(store->detail()->issue.title, "Cached");
    EXPECT_EQ(store->detail()->issue.priority, IssuePriority::urgent);
    // Cleared before the release, because a request that arrives while hold is still set would be
    // parked again.
    issues->updateGate.hold = false;
    issues->updateGate.releaseAll();
    issues->fetchGate.hold = false;
    issues->fetchGate.releaseAll();
    await(std::move(running));
    await(std::move(loading));

    // Made while the copy is read: the copy is older than the write and is not shown.
    store = std::make_unique<IssueDetailStore>("i1", api, cache, workspace.get(), session.get());
    store->now = [] { return kNow; };
    // The refresh above wrote its answer to the cache, so the older copy has to be put back.
    await(cache->write(cached, detailKey()));
    issues->fetchGate.hold = true;
    auto reading = store->restoreAndRefresh();
    // The update gate is open by now, so this write starts and finishes between the call to
    // restore and the service's answer.
    await(store->update(input, {IssueField::priority}));
    ASSERT_TRUE(settle([&] { return issues->fetchGate.parked() == 1; }));
    EXPECT_FALSE(store->detail().has_value());
    issues->fetchGate.hold = false;
    issues->fetchGate.releaseAll();
    await(std::move(reading));
    // Only the kept copy is turned away; the service's answer is still taken.
    EXPECT_EQ(store->detail()->issue.title, "Fresh");
}

TEST_F(IssueDetailStoreTest, FailuresKeepWhatIsShownAndTheBriefSaysItIsUnavailable) {
    IssueResumeContext brief;
    brief.issue = makeIssue("i1", "s-todo");
    brief.currentStateSummary = "Waiting on the roofer";
    issues->onResume = [brief] { return brief; };
    loadDetail();
    EXPECT_EQ(store->brief(), brief);
    EXPECT_FALSE(store->briefError());

    // The two requests fail in different ways, which shows that the detail and the brief each keep
    // their own error.
    issues->onFetch = [](const QString&) -> IssueDetail { throw test::serverError(); };
    issues->onResume = []() -> IssueResumeContext { throw test::offline(); };
    await(store->refresh());
    EXPECT_EQ(store->detail(), makeDetail());
    EXPECT_TRUE(store->load().error);
    EXPECT_TRUE(store->load().hasData);
    EXPECT_EQ(store->load().lastLoadedAt, kNow);
    // Unlike the detail, a brief that could not be refreshed is dropped, and its error stands in
    // its place.
    EXPECT_FALSE(store->brief());
    ASSERT_TRUE(store->briefError());
    EXPECT_EQ(store->briefError()->title(), "Brief unavailable.");
    EXPECT_EQ(store->briefError()->message(), "Brief unavailable.");
    EXPECT_TRUE(store->briefError()->isRetryable());

    // A failed retry of the brief alone keeps the brief and words the error.
    await(store->reloadBrief());
    // The fixed wording belongs to the full refresh; reloading the brief by itself reports the
    // actual failure.
    EXPECT_NE(store->briefError()->message(), "Brief unavailable.");
    issues->onResume = [brief] { return brief; };
    await(store->reloadBrief());
    EXPECT_EQ(store->brief(), brief);
    EXPECT_FALSE(store->briefError());
    EXPECT_FALSE(store->attachmentsError());
}

// The result of the check is kept for each store, failure included, so refreshing again costs no
// further request.
TEST_F(IssueDetailStoreTest, UploadCapabilityIsCheckedOnceOnTheFirstRefresh) {
    // An available app with an active connection is what makes uploading possible.
    workspaceService->apps = AppsResponse{PlyvenAppView{QString("available"), PlyvenConnection{"active"}}};
    loadDetail();
    EXPECT_TRUE(store->canUploadFiles());
    await(store->refresh());
    EXPECT_EQ(workspaceService->appsRequests, 1);

    IssueDetailStore other("i2", api, cache, workspace.get(), session.get());
    workspaceService->apps.reset(); // the check fails: no upload, and no second try
    await(other.refresh());
    await(other.refresh());
    EXPECT_FALSE(other.canUploadFiles());
    // The count covers both stores: one request from the first and one from the second, whose
    // check failed. A retry would have made it three.
    EXPECT_EQ(workspaceService->appsRequests, 2);
}

TEST_F(IssueDetailStoreTest, ActivityFilterSplitsCommentsFromEverythingElse) {
    loadDetail();
    QSignalSpy spy(store.get(), &IssueDetailStore::activityFilterChanged);
    EXPECT_EQ(eventIds(store->visibleActivity()), (QList<QString>{"a1", "a2", "a3"}));
    store->setActivityFilter(ActivityFilter::comments);
    EXPECT_EQ(eventIds(store->visibleActivity()), (QList<QString>{"a1"}));
    store->setActivityFilter(ActivityFilter::changes);
    // The changes filter takes whatever is not a comment, so the event with the unknown type is
    // shown here and does not vanish from both filters.
    EXPECT_EQ(eventIds(store->visibleActivity()), (QList<QString>{"a2", "a3"}));
    // Setting the filter it already has sends no signal: three calls, but two signals counted
    // below.
    store->setActivityFilter(ActivityFilter::changes);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(activityFilterFromRaw("comments"), ActivityFilter::comments);
    // The raw value is matched with its case, and an unknown one gives an empty result instead of
    // a default.
    EXPECT_FALSE(activityFilterFromRaw("Comments"));
}

TEST_F(IssueDetailStoreTest, OlderActivityAppendsNewEventsToTheDetailAsItIsNow) {
    await(store->loadOlderActivity()); // no detail yet
    EXPECT_TRUE(issues->activityCursors.isEmpty());

    loadDetail();
    issues->activityGate.hold = true;
    // The page overlaps the thread: a3 is already shown and must not appear twice, while a4 is
    // new. The false says that nothing older is left.
    issues->onActivity = [](const std::optional<HistoryCursor>&) {
        return ActivityPage{
            {event("a3", ActivityEntityType::issue, 3), event("a4", ActivityEntityType::issue, 4)}, false};
    };
    auto older = store->loadOlderActivity();
    // held: the activity gate keeps the answer
    EXPECT_TRUE(store->isLoadingOlderActivity());
    // Returns without a request while the first call runs, which is why a single cursor is
    // recorded below.
    await(store->loadOlderActivity()); // one at a time
    ASSERT_EQ(issues->activityCursors.size(), 1);
    // The cursor is taken from the oldest event shown, a3, made three minutes before kNow, hence
    // 180 seconds.
    EXPECT_EQ(issues->activityCursors[0]->beforeId, "a3");
    EXPECT_EQ(issues->activityCursors[0]->beforeCreatedAt, kNow.addSecs(-180));

    // A comment lands while the page is on its way; the page must not undo it.
    issues->onAddComment = [](const AddCommentInput& input) { return comment("c2", input.bodyMd); };
    await(store->addComment("second"));
    issues->activityGate.releaseAll();
    await(std::move(older));
    // The posted comment is on top of the thread at once.
    const QList<ActivityEvent> thread = store->detail()->activity;
    // One line for the posted comment, the three events already there, and a4. The repeated a3
    // adds nothing.
    ASSERT_EQ(thread.size(), 5);
    EXPECT_EQ(thread[0].entityType, ActivityEntityType::comment);
    // This line was made by the store and not sent by the service, so it is recognised by the
    // comment it points to, and its own id is skipped in the comparison below.
    EXPECT_EQ(thread[0].entityId, "c2");
    EXPECT_EQ(eventIds(thread.mid(1)), (QList<QString>{"a1", "a2", "a3", "a4"}));
    EXPECT_FALSE(store->detail()->activityHasMore);
    EXPECT_EQ(store->detail()->comments.size(), 2);
    EXPECT_FALSE(store->isLoadingOlderActivity());

    await(store->loadOlderActivity()); // nothing more to ask
    EXPECT_EQ(issues->activityCursors.size(), 1);
}

TEST_F(IssueDetailStoreTest, ARefreshKeepsTheOlderPagesAndTheLinesMadeSinceItBegan) {
    loadDetail();
    issues->onActivity = [](const std::optional<HistoryCursor>&) {
        return ActivityPage{
            {event("a4", ActivityEntityType::issue, 4), event("a5", ActivityEntityType::issue, 5)}, true};
    };
    await(store->loadOlderActivity());
    ASSERT_EQ(eventIds(store->detail()->activity), (QList<QString>{"a1", "a2", "a3", "a4", "a5"}));

    // The first page again, with a new event on top: the older pages stay below it.
    IssueDetail fresh = makeDetail();
    // Shares a1 and a2 with the thread and leaves out a3, which has moved off the first page. The
    // store has to join the two: a0 goes on top, and a3 to a5 stay below.
    fresh.activity = {event("a0", ActivityEntityType::issue, 0), event("a1", ActivityEntityType::comment, 1),
                      event("a2", ActivityEntityType::issue, 2)};
    answerDetail(fresh);
    await(store->refresh());
    EXPECT_EQ(eventIds(store->detail()->activity), (QList<QString>{"a0", "a1", "a2", "a3", "a4", "a5"}));
    EXPECT_TRUE(store->detail()->activityHasMore);

    // A change answered while a refresh asked before it is on its way: the refresh's answer may
    // not hold it, and is asked again, bringing the service's own line for the change.
    issues->onUpdate = [](const QString&, const UpdateIssueInput&) {
        Issue saved = makeIssue("i1", "s-todo");
        saved.priority = IssuePriority::urgent;
        return saved;
    };
    const IssueDetail before = fresh;
    answerDetail(before);
    // Parks the refresh before the update is made, so its answer dates from before the change.
    issues->fetchGate.hold = true;
    auto refreshing = store->refresh();
    ASSERT_TRUE(settle([&] { return issues->fetchGate.parked() == 1; }));
    UpdateIssueInput input;
    input.priority = IssuePriority::urgent;
    await(store->update(input, {IssueField::priority}));
    // Until the service's own line arrives, the store puts one of its own on top. Only the end of
    // the text is compared, as the name of the person comes before it.
    const ActivityEvent line = store->detail()->activity.first();
    EXPECT_TRUE(line.summary.endsWith(" set priority to Urgent")) << line.summary.toStdString();
    IssueDetail after = fresh;
    after.issue.priority = IssuePriority::urgent;
    // Its time is older than those below it, yet it is expected first: the order of the answer
    // decides, not createdAt.
    after.activity.prepend(event("a9", ActivityEntityType::issue, 9));
    answerDetail(after);
    // The refresh asks a second time after the stale answer, and that request has to pass through
    // without being parked.
    issues->fetchGate.hold = false;
    issues->fetchGate.releaseAll(); // answers what the service held when it was asked
    await(std::move(refreshing));
    EXPECT_EQ(store->detail()->issue.priority, IssuePriority::urgent);
    // The service's line has taken the place of the one the store made.
    EXPECT_EQ(store->detail()->activity.first().id, "a9");

    // An answer that holds the whole thread replaces it.
    fresh.activity = {event("a0", ActivityEntityType::issue, 0)};
    // With nothing more to load, the answer is the complete thread, so events missing from it are
    // gone and not merely on an older page.
    fresh.activityHasMore = false;
    answerDetail(fresh);
    await(store->refresh());
    EXPECT_EQ(eventIds(store->detail()->activity), QList<QString>{"a0"});
    EXPECT_FALSE(store->detail()->activityHasMore);
}

TEST_F(IssueDetailStoreTest, FollowStateFollowsTheService) {
    issues->onFollowState = [] { return FollowState{NotificationSubjectType::issue, "i1", true, false}; };
    await(store->loadFollowState());
    EXPECT_TRUE(store->following()->following);
    // A refused change is thrown to the caller and leaves the shown state as it was.
    issues->onSetFollowing = [](bool) -> FollowState { throw test::serverError(); };
    awaitError<APIError>(store->setFollowing(false));
    EXPECT_TRUE(store->following()->following);
    issues->onFollowState = []() -> FollowState { throw test::offline(); };
    await(store->loadFollowState());
    // A failed load clears the state, so the page does not claim to know whether the person
    // follows the issue. This differs from a failed refresh of the detail, which keeps what is
    // shown.
    EXPECT_FALSE(store->following());
}

TEST_F(IssueDetailStoreTest, AnUpdateShowsAtOnceAndARejectedOneGoesBack) {
    loadDetail();
    issues->updateGate.hold = true;
    issues->onUpdate = [](const QString&, const UpdateIssueInput&) -> Issue { throw test::serverError(422); };
    UpdateIssueInput input;
    input.statusId = "s-done";
    QSet<IssueField> fields{IssueField::status};
    auto update = store->update(input, fields);
    // The input carries only the status. The store works out the completion time from its own
    // clock, so that the page looks finished before the answer.
    EXPECT_EQ(store->issue()->completedAt, kNow);
    EXPECT_EQ(store->saving(), fields);

    issues->updateGate.releaseAll();
    awaitError<APIError>(std::move(update));
    // Comparing the whole detail covers more than the status: the completion time and any activity
    // line for the change have to be gone too.
    EXPECT_EQ(store->detail(), makeDetail());
    EXPECT_TRUE(store->saving().isEmpty());
}

TEST_F(IssueDetailStoreTest, AFailedUpdateUndoesOnlyItsOwnChange) {
    loadDetail();
    issues->updateGate.hold = true;
    // Tells the two writes apart by their input: the one with labels is refused, and the other is
    // saved with revision 9.
    issues->onUpdate = [](const QString& id, const UpdateIssueInput& input) -> Issue {
        if (input.labels)
            throw test::serverError(409);
        Issue saved = makeIssue(id, "s-doing", kNow);
        saved.revision = 9;
        return saved;
    };
    UpdateIssueInput move;
    move.statusId = "s-doing";
    QSet<IssueField> statusField{IssueField::status};
    auto moving = store->update(move, statusField);
    // "BUG" finds the workspace's "Bug" whatever its case; "unknown" matches nothing and is shown
    // with an empty id.
    auto labels = store->setLabels({"BUG", "unknown"});
    // The workspace's label, then the name it does not know, shown as sent.
    ASSERT_EQ(store->detail()->labels.size(), 2);
    EXPECT_EQ(store->detail()->labels[0].name, "Bug");
    EXPECT_EQ(store->detail()->labels[1].name, "unknown");
    EXPECT_TRUE(store->detail()->labels[1].id.isEmpty());
    EXPECT_EQ(store->saving(), (QSet<IssueField>{IssueField::labels, IssueField::status}));

    // A comment and the status change land before the label change fails.
    issues->onAddComment = [](const AddCommentInput& input) { return comment("c2", input.bodyMd); };
    await(store->addComment("meanwhile"));
    // Lets a single request through; the gate stays closed for the label write that follows.
    issues->updateGate.release();
    const Issue saved = await(std::move(moving));
    EXPECT_EQ(saved.revision, 9);
    EXPECT_EQ(store->detail()->labels.size(), 2); // still being saved, still shown
    // The label write is sent only after the status write is answered. Releasing before it is
    // parked would miss it and leave it held.
    ASSERT_TRUE(settle([&] { return issues->updateGate.parked() == 1; }));
    issues->updateGate.releaseAll();
    awaitError<APIError>(std::move(labels));

    // Only the labels return to what they were, an empty list. The status, its revision and the
    // comment that came in between stay, so undoing cannot mean putting back an old copy of the
    // detail.
    EXPECT_TRUE(store->detail()->labels.isEmpty());
    EXPECT_EQ(store->issue()->statusId, "s-doing");
    EXPECT_EQ(store->issue()->revision, 9);
    EXPECT_EQ(store->detail()->comments.size(), 2);
    EXPECT_TRUE(store->saving().isEmpty());
}

// The labels editor sends what the person changed, not the list the page showed: each change is
// put on the labels the service holds when its turn comes. A label whose adding was refused is not
// sent again by the next change made on top of it; one that landed is kept by it.
TEST_F(IssueDetailStoreTest, ALabelChangeIsSentOnTheLabelsTheServiceHoldsNotOnThePage) {
    for (const bool firstRefused : {true, false}) {
        SCOPED_TRACE(firstRefused ? "the first change refused" : "the first change saved");
        // Each round has to start without labels, or those saved in the round before would be part
        // of what is sent.
        loadDetail();
        QList<QList<QString>> sent;
        issues->updateGate.hold = true;
        issues->onUpdate = [&sent, firstRefused](const QString& id, const UpdateIssueInput& input) -> Issue {
            // Recorded before the refusal is decided, so a refused request is in the list as well
            // and the first one is seen with size 1.
            sent.append(input.labels.value_or(QList<QString>{}));
            if (firstRefused && sent.size() == 1)
                throw test::serverError(409);
            return makeIssue(id, "s-todo", kNow);
        };
        auto bug = store->changeLabels({"Bug"}, {});
        auto feature = store->changeLabels({"Feature"}, {});
        ASSERT_EQ(store->detail()->labels.size(), 2); // both shown while they are saved
        issues->updateGate.release();
        if (firstRefused)
            awaitError<APIError>(std::move(bug));
        else
            await(std::move(bug));
        ASSERT_TRUE(settle([&] { return issues->updateGate.parked() == 1; }));
        issues->updateGate.releaseAll();
        await(std::move(feature));
        // If adding Bug was refused, the service holds no labels and the second request is Feature
        // alone. If it was saved, the second request is Bug and Feature. In both cases the page
        // ends with the last list sent.
        const QList<QList<QString>> expected = firstRefused
                                                   ? QList<QList<QString>>{{"Bug"}, {"Feature"}}
                                                   : QList<QList<QString>>{{"Bug"}, {"Bug", "Feature"}};
        EXPECT_EQ(sent, expected);
        QList<QString> shown;
        for (const Label& label : store->detail()->labels)
            shown.append(label.name);
        EXPECT_EQ(shown, expected.last());
        issues->updateGate.hold = false;
    }
}

// Quick choices on one issue: sent one at a time in the order made, each shown until its own
// answer, a field marked as saving while any of its writes runs, and a refused write taking
// back only its own field, to what the service and the later writes say.
TEST_F(IssueDetailStoreTest, WritesOnOneIssueRunInOrderAndNeverUndoEachOther) {
    loadDetail();
    // Stands for the service's own record: accepted writes add up in it, and its final state is
    // what the store must end with.
    Issue server = makeDetail().issue;
    issues->updateGate.hold = true;
    issues->onUpdate = [&server](const QString&, const UpdateIssueInput& input) -> Issue {
        // Refused before the record is touched, so this write changes neither a field nor the
        // revision.
        if (input.priority == IssuePriority::high)
            throw test::serverError(422);
        if (input.statusId)
            server.statusId = *input.statusId;
        if (input.title)
            server.title = *input.title;
        server.revision += 1;
        return server;
    };
    // Builds the input from a small edit, so that each call below shows only its field and the set
    // marked as saving.
    auto update = [&](auto edit, QSet<IssueField> fields) {
        UpdateIssueInput input;
        edit(input);
        return store->update(input, fields);
    };
    auto first = update([](UpdateIssueInput& i) { i.statusId = "s-doing"; }, {IssueField::status});
    auto refused =
        update([](UpdateIssueInput& i) { i.priority = IssuePriority::high; }, {IssueField::priority});
    auto second = update([](UpdateIssueInput& i) { i.statusId = "s-done"; }, {IssueField::status});
    auto renamed = update([](UpdateIssueInput& i) { i.title = "Renamed"; }, {IssueField::title});

    // The page shows the latest choice for each field, although only the first write has been
    // sent.
    EXPECT_EQ(store->issue()->statusId, "s-done");
    EXPECT_EQ(store->issue()->priority, IssuePriority::high);
    EXPECT_EQ(store->issue()->title, "Renamed");
    EXPECT_EQ(issues->updateGate.parked(), 1); // one write on its way at a time
    EXPECT_EQ(store->saving(),
              (QSet<IssueField>{IssueField::status, IssueField::priority, IssueField::title}));

    // The first answer lands; the later choices stay shown and status stays marked.
    issues->updateGate.release();
    await(std::move(first));
    EXPECT_EQ(store->issue()->statusId, "s-done");
    EXPECT_EQ(store->issue()->priority, IssuePriority::high);
    EXPECT_EQ(store->issue()->title, "Renamed");
    // The first status write is done, but the second one on the same field is still waiting, so
    // the mark has to stay.
    EXPECT_TRUE(store->saving().contains(IssueField::status));

    // An issue saved elsewhere (the list's menus) does not hide the writes still running.
    Issue elsewhere = server;
    elsewhere.assigneeId = "u2";
    store->applyIssue(elsewhere);
    EXPECT_EQ(store->issue()->assigneeId, "u2");
    EXPECT_EQ(store->issue()->priority, IssuePriority::high);

    // The refused priority goes back; the status and title chosen later stay.
    ASSERT_TRUE(settle([&] { return issues->updateGate.parked() == 1; }));
    issues->updateGate.release();
    awaitError<APIError>(std::move(refused));
    EXPECT_EQ(store->issue()->priority, makeDetail().issue.priority);
    EXPECT_EQ(store->issue()->statusId, "s-done");
    EXPECT_EQ(store->issue()->title, "Renamed");
    // A refusal brings no issue with it, so what was applied from elsewhere stays.
    EXPECT_EQ(store->issue()->assigneeId, "u2");
    EXPECT_FALSE(store->saving().contains(IssueField::priority));

    // Opens the gate for both remaining writes: the rename is sent only after the second status
    // write is answered.
    issues->updateGate.hold = false;
    issues->updateGate.releaseAll();
    await(std::move(second));
    await(std::move(renamed));
    // All four were sent in the order made, the refused priority at index 1 included.
    ASSERT_EQ(issues->updates.size(), 4);
    EXPECT_EQ(issues->updates[0].second.statusId, "s-doing");
    EXPECT_EQ(issues->updates[2].second.statusId, "s-done");
    EXPECT_EQ(store->issue()->statusId, "s-done");
    EXPECT_EQ(store->issue()->title, "Renamed");
    // The last answer is taken whole. The assignee is again the one in the service's record, since
    // "u2" was set only on the copy.
    EXPECT_EQ(store->issue(), server);
    EXPECT_TRUE(store->saving().isEmpty());
}

TEST_F(IssueDetailStoreTest, AnUpdateWithoutADetailStillSavesAndReturnsTheIssue) {
    issues->onUpdate = [](const QString& id, const UpdateIssueInput&) {
        return makeIssue(id, "s-done", kNow);
    };
    UpdateIssueInput input;
    input.statusId = "s-done";
    QSet<IssueField> fields{IssueField::status};
    EXPECT_EQ(await(store->update(input, fields)).statusId, "s-done");
    // A saved issue is not enough to build a detail from, so the store stays empty until it loads
    // one.
    EXPECT_FALSE(store->detail());
}

TEST_F(IssueDetailStoreTest, CommentRelationAndAttachmentChangesPatchTheDetail) {
    loadDetail();
    issues->onEditComment = [](const QString& id, const EditCommentInput& input) {
        IssueComment c = comment(id, "first");
        // The change is one of several kinds, and get_if gives null for the others, so a text edit
        // leaves the comment unarchived. Restoring sends the same kind with false.
        if (const auto* archived = std::get_if<EditCommentInput::Archived>(&input.change);
            archived && archived->archived)
            c.archivedAt = kNow;
        return c;
    };
    // A removed comment becomes a tombstone at once, and a restored one a comment again.
    await(store->archiveComment("c1"));
    EXPECT_TRUE(store->detail()->comments.isEmpty());
    ASSERT_EQ(store->detail()->deletedComments.size(), 1);
    EXPECT_EQ(store->detail()->deletedComments[0].id, "c1");
    EXPECT_EQ(store->detail()->deletedComments[0].archivedAt, kNow);
    await(store->restoreComment("c1"));
    ASSERT_EQ(store->detail()->comments.size(), 1);
    EXPECT_FALSE(store->detail()->comments[0].archivedAt);
    EXPECT_TRUE(store->detail()->deletedComments.isEmpty());
    await(store->editComment("c9", "not shown")); // not in the list: not added
    EXPECT_EQ(store->detail()->comments.size(), 1);

    issues->onRemoveRelation = [](const QString& id) {
        IssueRelation r;
        r.id = id;
        return r;
    };
    const IssueDetail before = *store->detail();
    await(store->removeRelation("gone"));
    // Removing a relation that is not shown must leave the whole detail as it was.
    EXPECT_EQ(store->detail(), before);

    IssueRelation link;
    link.id = "r1";
    link.sourceIssueId = "i1";
    link.targetIssueId = "i2";
    link.relation = IssueRelationType::blocks;
    issues->onLink = [link](const LinkRelationInput&) { return link; };
    // With the reload failing, the new relation can come only from the answer to the link request.
    issues->onFetch = [](const QString&) -> IssueDetail { throw test::offline(); };
    await(store->linkRelation("i2", IssueRelationType::blocks)); // the reload fails; the link stands
    EXPECT_EQ(store->detail()->relations, QList<IssueRelation>{link});
    EXPECT_TRUE(store->load().error);

    IssueAttachmentUpload pending;
    pending.id = "u1";
    // The service has taken the file but has no attachment yet, so nothing may be added to the
    // list.
    issues->onUpload = [pending] { return UploadOutcome::processing(pending); };
    EXPECT_EQ(await(store->storeFile("bytes", "plan.pdf")), AttachmentUploadResult::processing);
    EXPECT_TRUE(store->detail()->attachments.isEmpty());
    issues->onUpload = [] { return UploadOutcome::attachment(attachment("f1")); };
    // Created after the first upload, so it counts only the signal from the finished one.
    QSignalSpy itemsSpy(store.get(), &IssueDetailStore::attachmentItemsChanged);
    EXPECT_TRUE(await(store->uploadAttachment("bytes", "plan.pdf")).isAttachment());
    EXPECT_EQ(store->detail()->attachments, QList<IssueAttachment>{attachment("f1")});
    EXPECT_EQ(itemsSpy.count(), 1);
    ASSERT_EQ(store->attachmentItems().size(), 1);
    ASSERT_TRUE(store->attachmentItems()[0].file);
    // The items built for the page carry the record they belong to, in this case the issue.
    EXPECT_EQ(store->attachmentItems()[0].file->record, AttachmentTarget::issue("i1"));
    ASSERT_EQ(issues->uploadKeys.size(), 2);
    // The same bytes and name were sent twice, yet each upload has its own key, so the second is
    // not taken for a repeat of the first.
    EXPECT_NE(issues->uploadKeys[0], issues->uploadKeys[1]);

    issues->onRemoveAttachment = [](const QString& id) { return attachment(id); };
    await(store->removeAttachment("f1"));
    EXPECT_TRUE(store->detail()->attachments.isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE
