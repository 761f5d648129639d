/*
 * Checks the functions that predict an issue's state from an edit, without a server. applying
 * takes the issue, the edit, the current time and the new status's type, and returns a changed
 * copy; overloads for list items also take labels. replacingIssue and replacing swap parts of a
 * list item or a detail and keep the rest. Time is passed in, so results can be compared exactly.
 */
#include "kit/workspace/LocalIssueUpdates.h"

#include "tests/kit/workspace/WorkspaceFixtures.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace test;

namespace {

const QDateTime now = at("2026-03-10T12:00:00Z");
// Used for stamps that exist before an edit, so a kept stamp can be told from one newly set to
// now.
const QDateTime earlier = at("2026-03-01T09:00:00Z");

// Has no started, completed, canceled or archived stamp; tests add the ones they need.
Issue sampleIssue() {
    Issue issue;
    issue.id = "i1";
    issue.revision = 4;
    issue.workspaceId = "w1";
    issue.teamId = "t1";
    issue.number = 7;
    issue.identifier = "ENG-7";
    issue.title = "Fix login";
    issue.descriptionMd = "Steps";
    issue.statusId = "todo";
    issue.estimate = 3;
    issue.assigneeId = "u1";
    issue.creatorId = "u2";
    issue.dueDate = CalendarDay{2026, 3, 20};
    issue.createdAt = at("2026-02-01T00:00:00Z");
    issue.updatedAt = earlier;
    return issue;
}

WorkflowStatusType type(WorkflowStatusType::Case c) {
    return WorkflowStatusType(c);
}

} // namespace

// An edit with no fields still counts as one: revision goes from 4 to 5 and updatedAt to now.
TEST(LocalIssueUpdates, EmptyUpdateOnlyBumpsRevisionAndTime) {
    const Issue issue = sampleIssue();
    Issue expected = issue;
    expected.revision = 5;
    expected.updatedAt = now;
    EXPECT_EQ(applying(issue, UpdateIssueInput{}, now, std::nullopt), expected);
}

// A patch has three states: a value replaces the field, null clears it, and unset leaves it alone.
// So the estimate of 3 becomes empty, while the untouched description stays "Steps".
TEST(LocalIssueUpdates, FieldsFollowTheirPatchState) {
    UpdateIssueInput update;
    update.title = "New title";
    update.priority = IssuePriority(IssuePriority::urgent);
    update.estimate = Patch<double>::null();
    update.assigneeId = QString("u9");
    update.dueDate = Patch<CalendarDay>::null();
    update.projectId = QString("p1");
    // A bare Issue carries no labels; the list item overload takes them as a separate argument.
    update.labels = QList<QString>{"ignored"};
    const Issue result = applying(sampleIssue(), update, now, std::nullopt);
    EXPECT_EQ(result.title, "New title");
    EXPECT_EQ(result.priority, IssuePriority(IssuePriority::urgent));
    EXPECT_EQ(result.estimate, std::nullopt);
    EXPECT_EQ(result.assigneeId, "u9");
    EXPECT_EQ(result.dueDate, std::nullopt);
    EXPECT_EQ(result.projectId, "p1");
    EXPECT_EQ(result.descriptionMd, "Steps");
    EXPECT_EQ(result.statusId, "todo");
    EXPECT_EQ(result.identifier, "ENG-7");
    EXPECT_EQ(result.creatorId, "u2");
}

// A stamp is set when the status id changes and the type of the new status is known. Started keeps
// an existing stamp, while backlog and unrecognised types set none. In "same status" the id stays
// "done", so completedAt stays empty even though the type is completed.
TEST(LocalIssueUpdates, StatusTimestamps) {
    struct Case {
        const char* name;
        QString currentStatus;
        std::optional<QDateTime> startedBefore;
        std::optional<QString> newStatus;
        std::optional<WorkflowStatusType> newType;
        std::optional<QDateTime> started, completed, canceled;
    };
    const QList<Case> cases{
        {"complete", "todo", {}, "done", type(WorkflowStatusType::completed), {}, now, {}},
        {"cancel", "todo", {}, "drop", type(WorkflowStatusType::canceled), {}, {}, now},
        {"first start", "todo", {}, "doing", type(WorkflowStatusType::started), now, {}, {}},
        {"second start keeps first",
         "todo",
         earlier,
         "doing",
         type(WorkflowStatusType::started),
         earlier,
         {},
         {}},
        {"same status", "done", {}, "done", type(WorkflowStatusType::completed), {}, {}, {}},
        {"unknown type", "todo", {}, "done", std::nullopt, {}, {}, {}},
        {"backlog", "todo", {}, "back", type(WorkflowStatusType::backlog), {}, {}, {}},
        {"raw type", "todo", {}, "rev", WorkflowStatusType::withUnknown("review"), {}, {}, {}},
        {"type without status", "todo", {}, std::nullopt, type(WorkflowStatusType::completed), {}, {}, {}},
    };
    for (const Case& c : cases) {
        Issue issue = sampleIssue();
        issue.statusId = c.currentStatus;
        issue.startedAt = c.startedBefore;
        UpdateIssueInput update;
        update.statusId = c.newStatus;
        const Issue result = applying(issue, update, now, c.newType);
        EXPECT_EQ(result.statusId, c.newStatus.value_or(c.currentStatus)) << c.name;
        EXPECT_EQ(result.startedAt, c.started) << c.name;
        EXPECT_EQ(result.completedAt, c.completed) << c.name;
        EXPECT_EQ(result.canceledAt, c.canceled) << c.name;
    }
}

// Moving from "done" back to a started status keeps the old completedAt. Completing again
// overwrites it with now, unlike startedAt, which keeps its first value.
TEST(LocalIssueUpdates, StatusChangeNeverClearsAStamp) {
    Issue issue = sampleIssue();
    issue.statusId = "done";
    issue.completedAt = earlier;
    UpdateIssueInput update;
    update.statusId = "doing";
    EXPECT_EQ(applying(issue, update, now, type(WorkflowStatusType::started)).completedAt, earlier);
    // applying returned a copy, so issue is still "done" here and "done-too" counts as a change of
    // status.
    update.statusId = "done-too";
    EXPECT_EQ(applying(issue, update, now, type(WorkflowStatusType::completed)).completedAt, now);
}

TEST(LocalIssueUpdates, Archiving) {
    Issue archived = sampleIssue();
    archived.archivedAt = earlier;
    UpdateIssueInput archive;
    archive.archived = true;
    UpdateIssueInput restore;
    restore.archived = false;
    EXPECT_EQ(applying(sampleIssue(), archive, now, std::nullopt).archivedAt, now);
    // Archiving again keeps the first archive time; an unset archived flag, checked last, leaves
    // it alone as well.
    EXPECT_EQ(applying(archived, archive, now, std::nullopt).archivedAt, earlier);
    EXPECT_EQ(applying(archived, restore, now, std::nullopt).archivedAt, std::nullopt);
    EXPECT_EQ(applying(archived, UpdateIssueInput{}, now, std::nullopt).archivedAt, earlier);
}

TEST(LocalIssueUpdates, ListItemsAndDetails) {
    const IssueListItem item{sampleIssue(), {label("l1", "Bug")}};
    UpdateIssueInput update;
    update.title = "T";
    // No label list means keep the labels, while an empty list means remove them all.
    EXPECT_EQ(applying(item, update, std::nullopt, now, std::nullopt).labels, item.labels);
    EXPECT_TRUE(applying(item, update, QList<Label>{}, now, std::nullopt).labels.isEmpty());
    EXPECT_EQ(applying(item, update, std::nullopt, now, std::nullopt).issue.title, "T");

    Issue changed = sampleIssue();
    changed.title = "Changed";
    EXPECT_EQ(replacingIssue(item, changed), (IssueListItem{changed, item.labels}));

    IssueDetail detail;
    detail.issue = sampleIssue();
    detail.labels = {label("l1", "Bug")};
    detail.activityHasMore = true;
    detail.relatedIssues = {sampleIssue()};
    detail.deletedComments = {DeletedIssueComment{}};

    IssueDetail withIssue = replacingIssue(detail, changed, std::nullopt);
    EXPECT_EQ(withIssue.issue, changed);
    EXPECT_EQ(withIssue.labels, detail.labels);
    EXPECT_EQ(replacingIssue(detail, changed, QList<Label>{}).labels, QList<Label>{});

    // Parts that aren't named stay unset and keep their old value. Comparing with a full copy of
    // detail proves that the labels and deleted comments survive too.
    const IssueDetail replaced =
        replacing(detail, IssueDetailParts{.relatedIssues = QList<Issue>{}, .activityHasMore = false});
    IssueDetail expected = detail;
    expected.relatedIssues.clear();
    expected.activityHasMore = false;
    EXPECT_EQ(replaced, expected);
    EXPECT_EQ(replacing(detail, IssueDetailParts{}), detail);
}

} // namespace orvane::ORVANE_TEST_FILE
