/*
 * Drives the demo back end through its issue, planning and record attachment interfaces, and
 * checks both the answers and what is left in its lists. A call returns a task; run waits for its
 * result, while awaitError, expectNotFound and expectFailure take the tasks that must fail. Tests
 * also write to the fixture's backend directly to set up states that the calls would not produce.
 * Time comes from the fixture's clock, which moves when a test calls advance, so timestamps can be
 * compared exactly. Many expected counts rest on the seed of 15 issues, so a change to the seed
 * changes them too.
 */
#include "api/core/WorkerPool.h"
#include "tests/kit/demo/DemoRecordsFixture.h"

#include <chrono>
#include <QElapsedTimer>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using DemoIssues = DemoRecordsTest;

// Keeps the order of the rows, so comparing the result checks sorting as well as membership.
QStringList idsOf(const QList<IssueListItem>& rows) {
    QStringList ids;
    for (const IssueListItem& row : rows)
        ids.append(row.issue.id);
    return ids;
}

// The starting point for list queries: archived rows are included and the limit of 100 is well
// above the 15 seeded issues, so nothing is cut until a test narrows it.
IssueListQuery everything() {
    IssueListQuery query;
    query.includeArchived = true;
    query.limit = 100;
    return query;
}

TEST_F(DemoIssues, ListSortsByUpdateThenIdentifierAndPagesByKeysetOrOffset) {
    // Two issues updated in the same instant: the larger identifier comes first.
    backend->issues[0].issue.updatedAt = now();
    backend->issues[1].issue.updatedAt = now();
    IssueListQuery query = everything();
    query.limit = 2;
    const QList<IssueListItem> first = run(issuesAPI().listIssues(query));
    EXPECT_EQ(idsOf(first), (QStringList{QStringLiteral("issue-ab-2"), QStringLiteral("issue-ab-1")}));

    query.limit = 1;
    // The cursor stands on issue-ab-2, which shares its update time with issue-ab-1. The next page
    // must therefore compare identifiers as well; going by time alone would skip issue-ab-1 or
    // repeat issue-ab-2.
    query.before = IssueListQuery::KeysetCursor::after(first.first());
    query.offset = 5; // ignored with a cursor
    EXPECT_EQ(idsOf(run(issuesAPI().listIssues(query))), QStringList{QStringLiteral("issue-ab-1")});

    const QStringList all = idsOf(run(issuesAPI().listIssues(everything())));
    ASSERT_EQ(all.size(), 15);
    query.before.reset();
    query.offset = 3;
    query.limit = 4;
    // An offset of 3 with a limit of 4 gives the fourth to seventh rows of the full list, in the
    // same order.
    EXPECT_EQ(idsOf(run(issuesAPI().listIssues(query))), all.mid(3, 4));
    // An offset equal to the number of rows is past the end and gives an empty page, not an error.
    query.offset = 15;
    EXPECT_TRUE(run(issuesAPI().listIssues(query)).isEmpty());
    query.offset.reset();
    // A limit of zero means no rows; it does not mean unlimited.
    query.limit = 0;
    EXPECT_TRUE(run(issuesAPI().listIssues(query)).isEmpty());
}

TEST_F(DemoIssues, ListFilters) {
    // Runs one filter against the full list and returns how many rows remain. The query starts
    // afresh on each call, so filters do not add up.
    auto count = [this](const std::function<void(IssueListQuery&)>& adjust) {
        IssueListQuery query = everything();
        adjust(query);
        return run(issuesAPI().listIssues(query)).size();
    };
    EXPECT_EQ(count([](IssueListQuery& q) { q.q = QStringLiteral("CABINETS"); }), 1);
    EXPECT_EQ(count([](IssueListQuery& q) { q.q = QStringLiteral("ab-1"); }), 7); // AB-1, AB-10 … AB-15
    // A search text that is set but empty filters nothing out.
    EXPECT_EQ(count([](IssueListQuery& q) { q.q = QString(); }), 15);
    EXPECT_EQ(count([](IssueListQuery& q) { q.teamKey = QStringLiteral("AB"); }), 15);
    // The team key is compared exactly here, unlike the search text above. Creating an issue is
    // more lenient and accepts "ab".
    EXPECT_EQ(count([](IssueListQuery& q) { q.teamKey = QStringLiteral("ab"); }), 0);
    // "In Progress" and "In Review" are both started: 1, 3, 6, 12.
    EXPECT_EQ(count([](IssueListQuery& q) { q.statusTypes = {WorkflowStatusType::started}; }), 4);
    EXPECT_EQ(count([](IssueListQuery& q) { q.statusId = DemoData::StatusID::done; }), 3);
    EXPECT_EQ(count([](IssueListQuery& q) { q.priority = IssuePriority::urgent; }), 1);
    EXPECT_EQ(count([](IssueListQuery& q) { q.assigneeId = DemoData::teammateID; }), 6);
    EXPECT_EQ(count([](IssueListQuery& q) { q.projectId = DemoData::repaintProjectID; }), 4);
    // Open work and what was finished during the cycle (AB-7, AB-11); AB-8 was finished before.
    EXPECT_EQ(count([](IssueListQuery& q) { q.cycleId = QStringLiteral("cycle-7"); }), 12);
    EXPECT_EQ(count([](IssueListQuery& q) { q.cycleId = QStringLiteral("cycle-6"); }), 1);

    backend->issues[2].issue.archivedAt = now();
    backend->issues[3].issue.statusId = QStringLiteral("status-gone");
    EXPECT_EQ(count([](IssueListQuery& q) { q.statusTypes = {WorkflowStatusType::unstarted}; }), 3);
    // The issue whose status is unknown has no type to filter by, but it stays in the plain list:
    // 15 less the one archived is 14.
    EXPECT_EQ(count([](IssueListQuery& q) { q.includeArchived = false; }), 14);
    EXPECT_EQ(count([](IssueListQuery& q) {
                  q.includeArchived = false;
                  // archivedOnly prevails over includeArchived being false; otherwise the two
                  // together would leave nothing.
                  q.archivedOnly = true;
              }),
              1);
}

TEST_F(DemoIssues, ListWaitsTheLatencyAndCanBeCancelled) {
    backend->listLatency = std::chrono::milliseconds(80);
    QElapsedTimer timer;
    timer.start();
    run(issuesAPI().listIssues(everything()));
    // Sets a lower bound alone, since a busy machine may take longer than the 80 ms asked for.
    EXPECT_GE(timer.elapsed(), 80);

    CancellationSource source;
    auto task = issuesAPI().listIssues(everything(), source.token());
    // The latency of 80 ms is still set, so the cancel arrives before an answer is due. The task
    // then ends with an error marked as cancelled, not with a list.
    source.cancel();
    EXPECT_TRUE(awaitError<APIError>(std::move(task)).isCancelled());
}

TEST_F(DemoIssues, DetailGathersRelationsActivityCommentsAndAttachments) {
    const IssueDetail detail = run(issuesAPI().fetchIssue(QStringLiteral("issue-ab-2")));
    EXPECT_EQ(detail.relations.size(), 2);
    ASSERT_EQ(detail.relatedIssues.size(), 2);
    EXPECT_EQ(detail.relatedIssues.at(0).id, QStringLiteral("issue-ab-1")); // stored order
    EXPECT_EQ(detail.relatedIssues.at(1).id, QStringLiteral("issue-ab-4"));
    EXPECT_TRUE(detail.deletedComments.isEmpty());
    // The expected text names the kind of record that was not found, so these checks also tell a
    // missing issue from a missing comment or attachment.
    expectNotFound(issuesAPI().fetchIssue(QStringLiteral("issue-none")), QStringLiteral("Issue"));

    const IssueDetail tile = run(issuesAPI().fetchIssue(QStringLiteral("issue-ab-1")));
    ASSERT_EQ(tile.comments.size(), 2);
    EXPECT_EQ(tile.comments.at(0).id, QStringLiteral("comment-1"));
    ASSERT_EQ(tile.activity.size(), 3);
    EXPECT_EQ(tile.activity.first().eventType, QStringLiteral("comment.added")); // newest first

    // A self-relation and a dangling one are listed but add no related issue.
    IssueRelation self{QStringLiteral("r-self"),     std::nullopt,
                       QStringLiteral("issue-ab-9"), QStringLiteral("issue-ab-9"),
                       IssueRelationType::relatesTo, now()};
    IssueRelation dangling{QStringLiteral("r-dangling"), std::nullopt,
                           QStringLiteral("issue-ab-9"), QStringLiteral("issue-gone"),
                           IssueRelationType::blocks,    now()};
    backend->relations << self << dangling;
    const IssueDetail walkthrough = run(issuesAPI().fetchIssue(QStringLiteral("issue-ab-9")));
    // Both relations have issue-ab-9 at one end. The self-relation matches at both ends but is
    // listed once, so the count is 2 and not 3.
    EXPECT_EQ(walkthrough.relations.size(), 2);
    EXPECT_TRUE(walkthrough.relatedIssues.isEmpty());
}

// The reads scan copies on a worker: each answers the state it was asked in, whatever is
// written meanwhile, and still answers when the back end has gone.
TEST_F(DemoIssues, ReadsAnswerTheStateTheyWereAskedInEvenWithTheBackEndGone) {
    const QString id = QStringLiteral("issue-ab-1");
    // The row is compared after the title has been overwritten and the back end destroyed, so it
    // has to hold the title as it was before the write.
    const auto [position, row] = backend->issueIndex(id);
    const qsizetype projectCount = backend->projects.size();
    const qsizetype cycleCount = backend->cycles.size();
    const OffsetPage page{100, 0};
    // These calls are made without waiting; their results are collected at the very end. The
    // lookup of an unknown issue is among them, because a failure must also survive the back end's
    // end.
    auto detail = issuesAPI().fetchIssue(id);
    auto activity = issuesAPI().listIssueActivity(id, std::nullopt, 100);
    auto projects =
        planning().listProjects(std::nullopt, std::nullopt, false, std::nullopt, true, false, page);
    auto cycles = planning().listCycles(std::nullopt, std::nullopt, page);
    auto missing = issuesAPI().fetchIssue(QStringLiteral("issue-none"));
    // The lists on a project's page: its attachments and its status updates.
    const QString kitchen = DemoData::kitchenProjectID;
    const qsizetype attachmentCount =
        run(records().listRecordAttachments(AttachmentTarget::project(kitchen))).size();
    const qsizetype updateCount =
        run(planning().listProjectUpdates(kitchen, std::nullopt, 100)).updates.size();
    // The lists must not be empty to begin with. Otherwise a scan that wrongly read the cleared
    // lists would give the same size and pass.
    ASSERT_GT(attachmentCount, 0);
    ASSERT_GT(updateCount, 0);
    // Answered later, from the worker, not within the ask: with the workers held, the scans run
    // only after everything below has been written and the back end has gone.
    WorkerPool::Hold held;
    auto attachments = records().listRecordAttachments(AttachmentTarget::project(kitchen));
    auto updates = planning().listProjectUpdates(kitchen, std::nullopt, 100);
    // Shows that the ask itself did not compute the answer. Without this, a call that scanned at
    // once would pass the rest of the test without exercising the worker.
    EXPECT_FALSE(attachments.isReady());
    EXPECT_FALSE(updates.isReady());

    backend->issues[position].issue.title = QStringLiteral("Written meanwhile");
    backend->activity.clear();
    backend->projects.clear();
    backend->cycles.clear();
    backend->recordAttachments.clear();
    backend->projectUpdates.clear();
    // Destroys the back end while scans are still pending. The interfaces cannot be used after
    // this, so all the asks have to come before it.
    backend.reset();
    // The workers must be released before the results are awaited, since the held scans cannot
    // finish until then.
    held.release();

    EXPECT_EQ(run(std::move(detail)).issue.title, row.issue.title);
    EXPECT_FALSE(run(std::move(activity)).activity.isEmpty());
    EXPECT_EQ(run(std::move(projects)).size(), projectCount);
    EXPECT_EQ(run(std::move(cycles)).size(), cycleCount);
    EXPECT_EQ(run(std::move(attachments)).size(), attachmentCount);
    EXPECT_EQ(run(std::move(updates)).updates.size(), updateCount);
    expectNotFound(std::move(missing), QStringLiteral("Issue"));
}

TEST_F(DemoIssues, DetailCarriesAtMostFiftyEvents) {
    const QString id = QStringLiteral("issue-ab-8");
    // Appends events to the issue, using the list's current size for both the id and the time. As
    // the list grows, ids stay distinct and each new event is a second later than the one before.
    auto addEvents = [this, &id](int count) {
        for (int i = 0; i < count; ++i) {
            ActivityEvent event;
            event.id = QStringLiteral("e%1").arg(backend->activity.size());
            event.entityId = id;
            event.createdAt = now().addSecs(backend->activity.size());
            backend->activity.append(event);
        }
    };
    // 49 events and the creation event make exactly 50, which fills the page without leaving more.
    // The single event added next makes 51 and turns the flag on.
    addEvents(49); // plus its creation event
    IssueDetail detail = run(issuesAPI().fetchIssue(id));
    EXPECT_EQ(detail.activity.size(), 50);
    EXPECT_FALSE(detail.activityHasMore);
    addEvents(1);
    detail = run(issuesAPI().fetchIssue(id));
    EXPECT_EQ(detail.activity.size(), 50);
    EXPECT_TRUE(detail.activityHasMore);
    // Events come newest first, so the creation event is at the end and is the one dropped.
    EXPECT_NE(detail.activity.last().eventType, QStringLiteral("issue.created")); // the oldest is cut
}

TEST_F(DemoIssues, ActivityFeedPagesWithItsCursor) {
    const QString id = QStringLiteral("issue-ab-1");
    ActivityPage all = run(issuesAPI().listIssueActivity(id, std::nullopt, 3));
    EXPECT_EQ(all.activity.size(), 3);
    // The issue has three events. A page filled exactly to its limit must not claim that more
    // follow.
    EXPECT_FALSE(all.hasMore);
    const ActivityPage two = run(issuesAPI().listIssueActivity(id, std::nullopt, 2));
    EXPECT_EQ(two.activity, all.activity.mid(0, 2));
    EXPECT_TRUE(two.hasMore);
    // The cursor is the time and id of the last event received, and the next page starts after it.
    // With two of three events read, one remains.
    const HistoryCursor cursor{two.activity.last().createdAt, two.activity.last().id};
    EXPECT_EQ(run(issuesAPI().listIssueActivity(id, cursor, 5)).activity, all.activity.mid(2));

    const ActivityPage none =
        run(issuesAPI().listIssueActivity(QStringLiteral("issue-none"), std::nullopt, 5));
    // An unknown issue gives an empty page here, whereas fetching its detail fails as not found.
    EXPECT_TRUE(none.activity.isEmpty());
    EXPECT_FALSE(none.hasMore);
}

TEST_F(DemoIssues, CreateIssueNumbersOnceAndReplaysByKey) {
    const QUuid key = QUuid::createUuid();
    CreateIssueInput input;
    input.title = QStringLiteral("  Fix the gate ");
    input.teamKey = QStringLiteral("ab");
    // Labels are given by name and matched without regard to case. The two spellings of "site"
    // become one label, the unknown name is dropped, and the result follows the directory's order
    // rather than the input's.
    input.labels = QList<QString>{QStringLiteral("SITE"), QStringLiteral("permit"), QStringLiteral("site"),
                                  QStringLiteral("unknown")};
    const Issue issue = run(issuesAPI().createIssue(input, key));
    EXPECT_TRUE(isShortIdentifier(issue.id, QStringLiteral("issue"))) << issue.id.toStdString();
    EXPECT_EQ(issue.number, 16);
    EXPECT_EQ(issue.identifier, QStringLiteral("AB-16"));
    EXPECT_EQ(issue.teamId, DemoData::teamID);
    // The title is kept as typed, with its surrounding spaces.
    EXPECT_EQ(issue.title, input.title);
    EXPECT_EQ(issue.statusId, DemoData::StatusID::triage);
    EXPECT_EQ(issue.priority, IssuePriority(IssuePriority::noPriority));
    EXPECT_EQ(issue.revision, 1);
    // The sort rank is derived from the request's key, in lower case and without braces, so the
    // expected rank can be built from the key.
    EXPECT_EQ(issue.sortRank, QStringLiteral("idem-") + key.toString(QUuid::WithoutBraces).toLower());
    EXPECT_FALSE(issue.startedAt.has_value());
    // A new issue goes to the front of the stored list, which shifts the positions of the seeded
    // ones. Tests that index into the list have to allow for that.
    EXPECT_EQ(backend->issues.first().issue, issue);
    QStringList labels;
    for (const Label& label : backend->issues.first().labels)
        labels.append(label.name);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Permit"), QStringLiteral("Site")})); // directory order

    const qsizetype events = backend->activity.size();
    EXPECT_EQ(backend->activity.last().summary, QStringLiteral("Rowan Tessaly created AB-16"));
    // Repeating the key returns the first issue unchanged. The number is not used up again, so the
    // next one stays at 17, and neither an issue nor an event is added.
    EXPECT_EQ(run(issuesAPI().createIssue(input, key)), issue);
    EXPECT_EQ(backend->nextIssueNumber, 17);
    EXPECT_EQ(backend->issues.size(), 16);
    EXPECT_EQ(backend->activity.size(), events);

    CreateIssueInput started;
    started.title = QStringLiteral("Started");
    started.statusId = DemoData::StatusID::inReview;
    EXPECT_EQ(run(issuesAPI().createIssue(started, QUuid::createUuid())).startedAt, now());
    started.statusId = DemoData::StatusID::done;
    const Issue done = run(issuesAPI().createIssue(started, QUuid::createUuid()));
    // Creating an issue directly in Done sets no completion time, although creating one in a
    // started status does set its start. A later move to Done is what stamps completion.
    EXPECT_FALSE(done.completedAt.has_value());
    EXPECT_EQ(done.number, 18);
}

TEST_F(DemoIssues, UpdateIssueStampsStatusTimesAndRecordsTheMove) {
    const QString id = QStringLiteral("issue-ab-2");
    // Moves the clock first, so that a fresh stamp can be told from a seeded time.
    advance(60);
    UpdateIssueInput toDone;
    toDone.statusId = DemoData::StatusID::done;
    const Issue done = run(issuesAPI().updateIssue(id, toDone));
    EXPECT_EQ(done.completedAt, now());
    EXPECT_EQ(done.revision, 2);
    const ActivityEvent moved = backend->activity.last();
    EXPECT_EQ(moved.summary, QStringLiteral("moved to Done"));
    // The metadata records the old and new status ids, while the summary uses the status's name.
    EXPECT_EQ(moved.metadata.value(QStringLiteral("changes")),
              JSONValue::makeObject(
                  {{QStringLiteral("statusId"),
                    JSONValue::makeObject({{QStringLiteral("old"), JSONValue("status-todo")},
                                           {QStringLiteral("new"), JSONValue("status-done")}})}}));

    advance(60);
    UpdateIssueInput toCanceled;
    toCanceled.statusId = DemoData::StatusID::canceled;
    const Issue canceled = run(issuesAPI().updateIssue(id, toCanceled));
    EXPECT_EQ(canceled.canceledAt, now());
    // Cancelling a completed issue adds its own time and leaves the completion time in place, so
    // an issue can carry both.
    EXPECT_EQ(canceled.completedAt, done.completedAt);

    const Issue same = run(issuesAPI().updateIssue(id, toCanceled));
    EXPECT_EQ(same.canceledAt, canceled.canceledAt);
    // Sending the status it already has still counts as an update: the revision goes from 3 to 4.
    // No move took place, so the summary is the general "updated AB-2".
    EXPECT_EQ(same.revision, 4);
    EXPECT_EQ(backend->activity.last().summary, QStringLiteral("updated AB-2"));

    UpdateIssueInput unknown;
    unknown.statusId = QStringLiteral("status-gone");
    // An unknown status id is stored as given and not rejected. The summary has no name to show
    // and falls back to "a status".
    EXPECT_EQ(run(issuesAPI().updateIssue(id, unknown)).statusId, QStringLiteral("status-gone"));
    EXPECT_EQ(backend->activity.last().summary, QStringLiteral("moved to a status"));
    expectNotFound(issuesAPI().updateIssue(QStringLiteral("issue-none"), unknown), QStringLiteral("Issue"));
}

TEST_F(DemoIssues, UpdateIssuePatchesLabelsAndArchive) {
    const QString id = QStringLiteral("issue-ab-1");
    UpdateIssueInput keep;
    keep.title = QStringLiteral("Tile");
    run(issuesAPI().updateIssue(id, keep));
    // Fields left out of the input stay as they were, here the labels and the assignee.
    EXPECT_EQ(backend->issues.at(0).labels.size(), 2);
    EXPECT_EQ(backend->issues.at(0).issue.assigneeId, DemoData::currentUserID);

    UpdateIssueInput clear;
    // An explicit null clears the assignee, which differs from leaving the field out. In the same
    // way, an empty label list removes the labels, while an absent one keeps them.
    clear.assigneeId = Patch<QString>::null();
    clear.labels = QList<QString>();
    clear.archived = true;
    const Issue cleared = run(issuesAPI().updateIssue(id, clear));
    EXPECT_FALSE(cleared.assigneeId.has_value());
    EXPECT_TRUE(backend->issues.at(0).labels.isEmpty());
    const QDateTime archivedAt = *cleared.archivedAt;
    advance(5);
    UpdateIssueInput again;
    again.archived = true;
    // Archiving an archived issue keeps the first time, even though the clock has moved on five
    // seconds. Setting archived to false clears the time.
    EXPECT_EQ(run(issuesAPI().updateIssue(id, again)).archivedAt, archivedAt);
    again.archived = false;
    EXPECT_FALSE(run(issuesAPI().updateIssue(id, again)).archivedAt.has_value());
}

TEST_F(DemoIssues, CommentsTouchTheIssueAndEditsDoNot) {
    const QString id = QStringLiteral("issue-ab-14");
    advance(3600);
    AddCommentInput input;
    input.bodyMd = QStringLiteral(" Gallons ordered. ");
    // A parent id that matches no comment is accepted, so a reader of comments cannot assume that
    // the parent exists.
    input.parentCommentId = QStringLiteral("comment-nowhere");
    const IssueComment comment = run(issuesAPI().addComment(id, input));
    EXPECT_TRUE(isShortIdentifier(comment.id, QStringLiteral("comment")));
    EXPECT_EQ(comment.bodyMd, input.bodyMd);
    EXPECT_EQ(backend->comments.last(), comment);
    const ActivityEvent event = backend->activity.last();
    EXPECT_EQ(event.entityType, ActivityEntityType(ActivityEntityType::comment));
    // The event's type is comment but its entity id is the issue's, so that it appears in the
    // issue's activity. The comment's own id is kept in the metadata.
    EXPECT_EQ(event.entityId, id);
    EXPECT_EQ(event.metadata.value(QStringLiteral("commentId")), JSONValue(comment.id));

    IssueListQuery query = everything();
    query.limit = 1;
    const IssueListItem top = run(issuesAPI().listIssues(query)).first();
    // Adding a comment counts as an update of the issue: its time becomes now, which puts it first
    // in the list, and its revision rises from 1 to 2.
    EXPECT_EQ(top.issue.id, id);
    EXPECT_EQ(top.issue.revision, 2);
    EXPECT_EQ(top.issue.updatedAt, now());

    const qsizetype comments = backend->comments.size();
    expectNotFound(issuesAPI().addComment(QStringLiteral("issue-none"), input), QStringLiteral("Issue"));
    // The issue is looked up before anything is stored, so a failed call leaves no comment behind.
    EXPECT_EQ(backend->comments.size(), comments);

    // A comment can be edited through its own issue alone. Through another issue it is reported as
    // missing, even though the id exists.
    expectNotFound(
        issuesAPI().editComment(QStringLiteral("issue-ab-1"), comment.id, EditCommentInput::body(QString())),
        QStringLiteral("Comment"));
    advance(10);
    const IssueComment archived =
        run(issuesAPI().editComment(id, comment.id, EditCommentInput::archived(true)));
    EXPECT_EQ(archived.archivedAt, now());
    advance(10);
    // Archiving a comment again moves its time to now, ten seconds later. Issues behave
    // differently and keep their first archive time.
    EXPECT_EQ(run(issuesAPI().editComment(id, comment.id, EditCommentInput::archived(true))).archivedAt,
              now());
    EXPECT_FALSE(run(issuesAPI().editComment(id, comment.id, EditCommentInput::archived(false)))
                     .archivedAt.has_value());
    const IssueComment edited =
        run(issuesAPI().editComment(id, comment.id, EditCommentInput::body(QStringLiteral("x"))));
    EXPECT_EQ(edited.bodyMd, QStringLiteral("x"));
    // The revision is still 2 after several edits, so archiving, restoring or rewriting a comment
    // leaves the issue's revision alone.
    EXPECT_EQ(backend->issues.at(backend->issueIndex(id).first).issue.revision, 2);
    // Archived comments stay in the detail.
    run(issuesAPI().editComment(id, comment.id, EditCommentInput::archived(true)));
    EXPECT_EQ(run(issuesAPI().fetchIssue(id)).comments.size(), 1);
}

TEST_F(DemoIssues, RelationsLinkFreelyAndRemoveByIdentifier) {
    // An issue may be linked to itself, and the same link may be made twice. Each call stores a
    // separate relation with its own id, so callers cannot rely on links being unique.
    LinkRelationInput self{QStringLiteral("issue-ab-3"), IssueRelationType::blockedBy};
    const IssueRelation first = run(issuesAPI().linkRelation(QStringLiteral("issue-ab-3"), self));
    const IssueRelation second = run(issuesAPI().linkRelation(QStringLiteral("issue-ab-3"), self));
    EXPECT_TRUE(isShortIdentifier(first.id, QStringLiteral("relation")));
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(backend->activity.last().summary, QStringLiteral("linked blocked by"));
    EXPECT_EQ(backend->activity.last().eventType, QStringLiteral("issue.linked"));
    LinkRelationInput dangling{QStringLiteral("issue-none"), IssueRelationType::blocks};
    // The other issue must exist when a link is made. Relations to a missing issue are tolerated
    // when reading a detail but cannot be created by this call.
    expectNotFound(issuesAPI().linkRelation(QStringLiteral("issue-ab-3"), dangling), QStringLiteral("Issue"));

    // The relation is found by its id alone: the issue named here is not at either end of it. The
    // removed relation is returned, and a second removal fails as not found.
    EXPECT_EQ(run(issuesAPI().removeRelation(QStringLiteral("issue-ab-9"), first.id)), first);
    expectNotFound(issuesAPI().removeRelation(QStringLiteral("issue-ab-3"), first.id),
                   QStringLiteral("Relation"));
    // Two seeded relations and two added ones, less the one removed, make three. The rejected link
    // added nothing.
    EXPECT_EQ(backend->relations.size(), 3);
}

TEST_F(DemoIssues, UploadsReplayByKeyAndRespectTheLimit) {
    const QString issueId = QStringLiteral("issue-ab-5");
    const QUuid key = QUuid::createUuid();
    // Exactly 4 MB, 4,194,304 bytes, which is still accepted. Further down, a single byte more is
    // refused with status 413.
    const QByteArray limit(4 * 1024 * 1024, 'x');
    const UploadOutcome outcome =
        run(issuesAPI().uploadAttachment(issueId, limit, QStringLiteral("rot.jpg"), key));
    ASSERT_TRUE(outcome.isAttachment());
    const IssueAttachment attachment = *outcome.attachmentValue();
    EXPECT_TRUE(isShortIdentifier(attachment.id, QStringLiteral("file")));
    EXPECT_TRUE(isShortIdentifier(*attachment.providerFileId, QStringLiteral("plyven")));
    EXPECT_EQ(attachment.provider, QStringLiteral("plyven"));
    EXPECT_EQ(attachment.byteSize, limit.size());
    EXPECT_EQ(attachment.contentType, DemoData::contentType(QStringLiteral("rot.jpg")));
    EXPECT_EQ(backend->activity.last().summary, QStringLiteral("attached rot.jpg"));
    EXPECT_EQ(backend->activity.last().eventType, QStringLiteral("attachment.added"));

    const qsizetype events = backend->activity.size();
    const qsizetype stored = backend->attachments.size();
    // The key alone decides a replay. The issue, the body and the filename all differ here, yet
    // the first attachment comes back and nothing new is stored.
    const UploadOutcome replay = run(issuesAPI().uploadAttachment(
        QStringLiteral("issue-ab-1"), QByteArray("other"), QStringLiteral("other.txt"), key));
    EXPECT_EQ(*replay.attachmentValue(), attachment);
    EXPECT_EQ(backend->activity.size(), events);
    EXPECT_EQ(backend->attachments.size(), stored);

    expectFailure(
        issuesAPI().uploadAttachment(issueId, limit + 'x', QStringLiteral("big.jpg"), QUuid::createUuid()),
        413, QStringLiteral("Attachments can be up to 4 MB."),
        APIErrorCode(APIErrorCode::attachmentTooLarge));
    expectNotFound(issuesAPI().uploadAttachment(QStringLiteral("issue-none"), QByteArray("x"),
                                                QStringLiteral("a"), QUuid::createUuid()),
                   QStringLiteral("Issue"));

    const AttachmentContent content = run(issuesAPI().downloadAttachment(issueId, attachment.id));
    EXPECT_EQ(content.data, limit);
    EXPECT_EQ(content.filename, QStringLiteral("rot.jpg"));
    const DownloadTicket ticket = run(issuesAPI().createDownloadTicket(issueId, attachment.id));
    EXPECT_TRUE(ticket.token.startsWith(QStringLiteral("demo-") + attachment.id + u'-'));
    // The token is "demo-", the attachment's id, a hyphen and eight more characters; the 9 is the
    // hyphen plus those eight.
    EXPECT_EQ(ticket.token.size(), QStringLiteral("demo-").size() + attachment.id.size() + 9);
    EXPECT_EQ(ticket.expiresAt, now().addSecs(600));
    // Downloads need the issue that the file belongs to, unlike the removal below.
    expectNotFound(issuesAPI().downloadAttachment(QStringLiteral("issue-ab-1"), attachment.id),
                   QStringLiteral("Attachment"));

    // Removing through another issue works; the body stays behind.
    EXPECT_EQ(run(issuesAPI().removeAttachment(QStringLiteral("issue-ab-1"), attachment.id)), attachment);
    EXPECT_TRUE(backend->uploads.contains(attachment.id));
    // Once the attachment is gone, its key no longer counts as used: the same key now creates a
    // new attachment instead of replaying the old one.
    EXPECT_NE(*run(issuesAPI().uploadAttachment(issueId, QByteArray("y"), QStringLiteral("y.txt"), key))
                   .attachmentValue(),
              attachment);
}

TEST_F(DemoIssues, LinksHaveNoStoredBody) {
    const QString issueId = QStringLiteral("issue-ab-6");
    // The address is not checked for form; "not a url" is stored like any other link.
    const IssueAttachment link = run(issuesAPI().addAttachmentLink(
        issueId, AddAttachmentLinkInput{QStringLiteral("Hood"), QStringLiteral("not a url")}));
    EXPECT_TRUE(isShortIdentifier(link.id, QStringLiteral("attachment")));
    EXPECT_EQ(link.kind, AttachmentKind(AttachmentKind::link));
    EXPECT_EQ(link.createdByUserId, DemoData::currentUserID);
    // Downloading a link fails with a 404 that carries its own message, while asking for a ticket
    // gives the ordinary not-found error. Links on projects answer a download with 409 instead.
    expectFailure(
        issuesAPI().downloadAttachment(issueId, link.id), 404,
        QStringLiteral("This file is no longer in your Plyven workspace: it was deleted or moved there."));
    expectNotFound(issuesAPI().createDownloadTicket(issueId, link.id), QStringLiteral("Attachment"));
}

TEST_F(DemoIssues, RecordAttachmentsBelongToProjectsAndInitiatives) {
    const AttachmentTarget project = AttachmentTarget::project(DemoData::repaintProjectID);
    const AttachmentTarget issue = AttachmentTarget::issue(QStringLiteral("issue-ab-1"));
    // Listing through a record target serves projects and initiatives. An issue target is refused
    // as not found, although this issue exists.
    expectNotFound(records().listRecordAttachments(issue), QStringLiteral("Attachments"));
    expectNotFound(records().listRecordAttachments(AttachmentTarget::project(QStringLiteral("project-none"))),
                   QStringLiteral("Project"));
    expectNotFound(
        records().listRecordAttachments(AttachmentTarget::initiative(QStringLiteral("initiative-none"))),
        QStringLiteral("Initiative"));

    const RecordAttachment b = run(records().addRecordAttachmentLink(
        project, AddAttachmentLinkInput{QStringLiteral("B"), QStringLiteral("https://b.example")}));
    const RecordAttachment a = run(records().addRecordAttachmentLink(
        project, AddAttachmentLinkInput{QStringLiteral("A"), QStringLiteral("https://a.example")}));
    EXPECT_EQ(b.projectId, DemoData::repaintProjectID);
    EXPECT_FALSE(b.initiativeId.has_value());
    const QList<RecordAttachment> listed = run(records().listRecordAttachments(project));
    ASSERT_GE(listed.size(), 2);
    // Same creation time: ascending identifier.
    EXPECT_EQ(listed.indexOf(a) < listed.indexOf(b), a.id < b.id);

    expectFailure(records().downloadRecordAttachment(project, a.id), 409,
                  QStringLiteral("This attachment is a link, not a stored file. Open its URL instead."),
                  APIErrorCode(APIErrorCode::attachmentIsLink));
    expectNotFound(records().createRecordDownloadTicket(project, a.id), QStringLiteral("Attachment"));
    // The target must be the attachment's own: asked through an initiative, a project's link is
    // not found.
    expectNotFound(
        records().removeRecordAttachment(AttachmentTarget::initiative(DemoData::fallInitiativeID), a.id),
        QStringLiteral("Attachment"));

    const qsizetype events = backend->activity.size();
    const AttachmentTarget initiative = AttachmentTarget::initiative(DemoData::fallInitiativeID);
    const QUuid key = QUuid::createUuid();
    const RecordAttachment file = *run(records().uploadRecordAttachment(initiative, QByteArray("plan"),
                                                                        QStringLiteral("plan.pdf"), key))
                                       .attachmentValue();
    EXPECT_EQ(file.initiativeId, DemoData::fallInitiativeID);
    // Uploading to an initiative adds no activity event, unlike uploading to an issue.
    EXPECT_EQ(backend->activity.size(), events);
    // Keys are shared across targets too: reusing this one for a project returns the initiative's
    // file and ignores the new body.
    EXPECT_EQ(*run(records().uploadRecordAttachment(project, QByteArray("z"), QStringLiteral("z"), key))
                   .attachmentValue(),
              file);
    EXPECT_EQ(run(records().downloadRecordAttachment(initiative, file.id)).data, QByteArray("plan"));
    EXPECT_EQ(run(records().createRecordDownloadTicket(initiative, file.id)).expiresAt, now().addSecs(600));
    EXPECT_EQ(run(records().removeRecordAttachment(initiative, file.id)), file);

    // An issue target reaches the issue download.
    const IssueAttachment issueFile =
        *run(issuesAPI().uploadAttachment(QStringLiteral("issue-ab-1"), QByteArray("f"),
                                          QStringLiteral("f.txt"), QUuid::createUuid()))
             .attachmentValue();
    EXPECT_EQ(run(records().downloadRecordAttachment(issue, issueFile.id)).data, QByteArray("f"));
    // Removal does not follow the download in this. An issue's file has to be removed through the
    // issue interface.
    expectNotFound(records().removeRecordAttachment(issue, issueFile.id), QStringLiteral("Attachments"));
}

TEST_F(DemoIssues, ResumeContextSummarisesWhereTheIssueStands) {
    const QString id = QStringLiteral("issue-ab-8"); // no description, done, no seeded steps
    backend->issues[7].issue.updatedAt = now().addSecs(-36 * 3600);
    IssueResumeContext context = run(issuesAPI().fetchIssueResume(id));
    // Counts whole days: 36 hours is a day and a half and gives 1.
    EXPECT_EQ(context.staleForDays, 1);
    EXPECT_EQ(context.currentStateSummary, QStringLiteral("No description yet. AB-8 sits in Done."));
    EXPECT_EQ(context.suggestedNextActions,
              QList<QString>{QStringLiteral("Open AB-8 and leave a note on where it stands.")});

    backend->issues[7].issue.statusId = QStringLiteral("status-gone");
    backend->issues[7].issue.updatedAt = now().addSecs(60);
    context = run(issuesAPI().fetchIssueResume(id));
    // An update time a minute ahead of the clock counts as zero days, not as a negative number.
    EXPECT_EQ(context.staleForDays, 0);
    EXPECT_EQ(context.currentStateSummary, QStringLiteral("No description yet. AB-8 sits in its status."));
    backend->issues[7].issue.descriptionMd = QString();
    // A description that is present but empty is not the same as a missing one. It is used as it
    // is, so the summary is empty and the "No description yet" wording does not appear.
    EXPECT_EQ(run(issuesAPI().fetchIssueResume(id)).currentStateSummary, QString());

    for (int i = 0; i < 3; ++i)
        run(issuesAPI().addComment(QStringLiteral("issue-ab-1"),
                                   AddCommentInput{QStringLiteral("c%1").arg(i), {}}));
    const IssueResumeContext tile = run(issuesAPI().fetchIssueResume(QStringLiteral("issue-ab-1")));
    ASSERT_EQ(tile.latestComments.size(), 3);
    // The issue had two comments and now has five. The latest three are the ones just added,
    // listed in the order they were written.
    EXPECT_EQ(tile.latestComments.first().bodyMd, QStringLiteral("c0"));
    EXPECT_EQ(tile.recentActivity.size(), 5); // of six, in stored order
    EXPECT_EQ(tile.recentActivity.first().id, QStringLiteral("activity-comment-1"));
    // Seeded steps are looked up by the readable identifier, "AB-1", not by the issue's id. AB-8
    // has none, which is why it got the general suggestion above.
    EXPECT_EQ(tile.suggestedNextActions, DemoData::nextSteps().value(QStringLiteral("AB-1")));
    expectNotFound(issuesAPI().fetchIssueResume(QStringLiteral("issue-none")), QStringLiteral("Issue"));
}

TEST_F(DemoIssues, FollowsAreKeptPerSubjectTypeAndIdentifier) {
    const QString id = QStringLiteral("x-1");
    EXPECT_FALSE(run(issuesAPI().fetchFollowState(NotificationSubjectType::issue, id)).following);
    // The id names no seeded record, so following does not depend on the subject being present.
    // The same id under another type is a separate entry.
    const FollowState on = run(issuesAPI().setFollowing(NotificationSubjectType::deal, id, true));
    EXPECT_TRUE(on.following);
    EXPECT_FALSE(on.responsible);
    EXPECT_TRUE(run(issuesAPI().fetchFollowState(NotificationSubjectType::deal, id)).following);
    EXPECT_FALSE(run(issuesAPI().fetchFollowState(NotificationSubjectType::issue, id)).following);
    run(issuesAPI().setFollowing(NotificationSubjectType::deal, id, false));
    EXPECT_FALSE(run(issuesAPI().fetchFollowState(NotificationSubjectType::deal, id)).following);
    // Unfollowing stores false instead of removing the entry. The fallback of true would show if
    // the entry were missing.
    EXPECT_EQ(backend->follows.value(QStringLiteral("deal:x-1"), true), false);
    run(issuesAPI().setFollowing(NotificationSubjectType::crmActivity, id, true));
    // The stored key is the type's text form, a colon and the id; for a CRM activity that form is
    // written with an underscore.
    EXPECT_TRUE(backend->follows.value(QStringLiteral("crm_activity:x-1")));
}

// A back end that seeds its files on first use answers every file operation as one that seeded
// them with the rest, and keeps the seed ahead of what the operation adds.
TEST_F(DemoIssues, FilesSeededOnFirstUseAnswerEveryFileOperationFromTheSeed) {
    const QString issueId = QStringLiteral("issue-ab-1");
    const AttachmentTarget kitchen = AttachmentTarget::project(DemoData::kitchenProjectID);
    struct Case {
        const char* operation;
        // Takes the whole back end. The cases that need just one of its interfaces can declare
        // that as their parameter, since the back end converts to it.
        std::function<void(DemoBackend&)> check;
    };
    const QList<Case> cases = {
        {"issue detail",
         [&](IssuesAPI& api) {
             EXPECT_EQ(run(api.fetchIssue(issueId)).attachments, DemoData::attachments());
         }},
        {"download",
         [&](IssuesAPI& api) {
             EXPECT_EQ(run(api.downloadAttachment(issueId, DemoData::kitchenLayoutFileID)).data,
                       DemoData::kitchenLayoutPNG());
         }},
        {"ticket",
         [&](IssuesAPI& api) { run(api.createDownloadTicket(issueId, DemoData::cabinetScheduleFileID)); }},
        {"record download",
         [&](RecordAttachmentsAPI& api) {
             EXPECT_EQ(run(api.downloadRecordAttachment(kitchen, DemoData::kitchenBudgetFileID)).data,
                       DemoData::kitchenBudgetCSV());
         }},
        {"record ticket",
         [&](RecordAttachmentsAPI& api) {
             run(api.createRecordDownloadTicket(kitchen, DemoData::kitchenBudgetFileID));
         }},
        {"removal",
         [&](IssuesAPI& api) {
             EXPECT_EQ(run(api.removeAttachment(issueId, DemoData::kitchenScopeFileID)),
                       DemoData::attachments()[0]);
         }},
        {"link",
         [&](DemoBackend& b) {
             run(static_cast<IssuesAPI&>(b).addAttachmentLink(
                 issueId, AddAttachmentLinkInput{QStringLiteral("L"), QStringLiteral("https://l.example")}));
             // The first three entries must be the seed, in its order, which shows that the files
             // were seeded before the link was appended and not after.
             EXPECT_EQ(b.attachments.mid(0, 3), DemoData::attachments());
         }},
        {"upload",
         [&](DemoBackend& b) {
             const IssueAttachment added =
                 *run(static_cast<IssuesAPI&>(b).uploadAttachment(
                          issueId, QByteArray("x"), QStringLiteral("x.txt"), QUuid::createUuid()))
                      .attachmentValue();
             EXPECT_EQ(b.attachments, DemoData::attachments() + QList<IssueAttachment>{added});
             // Compares the complete map: the seeded bodies plus the new one, so an upload that
             // replaced or skipped the seed would be noticed.
             QMap<QString, QByteArray> expected = DemoData::uploads();
             expected.insert(added.id, QByteArray("x"));
             EXPECT_EQ(b.uploads, expected);
         }},
    };
    for (const Case& c : cases) {
        // Names the operation in a failure message, as the checks after the case are shared by all
        // of them.
        SCOPED_TRACE(c.operation);
        // Creates a new back end for each case, so that the operation under test is the first to
        // touch the files. Reusing one would leave the later cases with files already seeded.
        const auto lazy =
            DemoBackend::create([time = clock] { return *time; }, DemoBackend::SeedFiles::onFirstUse);
        EXPECT_FALSE(lazy->filesSeeded());
        EXPECT_TRUE(lazy->uploads.isEmpty());
        c.check(*lazy);
        EXPECT_TRUE(lazy->filesSeeded());
        // Putting the seed back defers the files again; the next use brings them back.
        lazy->reset();
        EXPECT_FALSE(lazy->filesSeeded());
        lazy->seedFiles();
        // After the reset the lists equal the seed exactly. What the case added is gone, and what
        // it removed is back.
        EXPECT_EQ(lazy->attachments, DemoData::attachments());
        EXPECT_EQ(lazy->uploads, DemoData::uploads());
    }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
