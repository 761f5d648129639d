/*
 * Checks how issue data is turned into the texts, ranks and tones of list rows and of re-entry
 * briefs and cards. directory() supplies the statuses and users, and item() an issue whose ids
 * point at them; the tests then alter their own copies to reach the fallbacks. Rows, briefs and
 * cards are mostly compared as whole models, so a difference in a field nobody named separately
 * also shows up. Ages are measured from one fixed moment.
 */
#include "kit/workspace/RowLabels.h"

#include "tests/kit/workspace/WorkspaceFixtures.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace test;

namespace {

const QDateTime now = at("2026-03-10T12:00:00Z");
const QLocale english("en_US");
const QTimeZone utc = QTimeZone::utc();

// One user has a name and the other has none, so a lookup can end in three ways: a full entry, a
// nameless one, or nothing.
WorkspaceLookup directory() {
    WorkspaceMeta meta;
    WorkflowStatus doing = status("s-doing", "In progress", "started", 1, "t1");
    doing.color = "#ffaa00";
    meta.statuses = {doing, status("s-done", "Done", "completed", 2, "t1")};
    meta.users = {user("u1", "ann@example.com", "Ann"), user("u2", "bo@example.com", std::nullopt)};
    return WorkspaceLookup(meta);
}

// The status and assignee ids have to match those in directory(), or the row takes its fallbacks.
// Each call builds a new item, so a test may change its own freely.
IssueListItem item() {
    IssueListItem row;
    row.issue.id = "i1";
    row.issue.identifier = "ENG-1";
    row.issue.title = "Fix login";
    // The empty lines, the line of spaces and the spaces around the first words are there to be
    // skipped or trimmed. The row's context becomes that first line with its asterisks kept.
    row.issue.descriptionMd = "\n\n   \n  **Steps** to reproduce  \nmore";
    row.issue.statusId = "s-doing";
    row.issue.priority = IssuePriority::high;
    row.issue.assigneeId = "u1";
    // The creation lies three hours back and the update five minutes, so the row's date text, 3h
    // or 5m, tells which of the two was used.
    row.issue.createdAt = now.addSecs(-3 * 3600);
    row.issue.updatedAt = now.addSecs(-5 * 60);
    Label bug = label("l1", "Bug");
    bug.color = "#ff0000";
    row.labels = {bug, label("l2", "UI")};
    return row;
}

} // namespace

TEST(RowLabels, DescribeIssue) {
    const WorkspaceLookup lookup = directory();
    const IssueRowModel row =
        describeIssue(item(), lookup, RowDateStyle::created, "Blocked", now, english, utc);
    IssueRowModel expected;
    expected.id = "i1";
    expected.identifier = "ENG-1";
    expected.title = "Fix login";
    expected.context = "**Steps** to reproduce";
    expected.priority = OrvanePriority::high;
    expected.statusType = OrvaneStatusType::started;
    expected.statusName = "In progress";
    expected.statusColorHex = "#ffaa00";
    // The second label has no colour, and its chip stays without one; no default is filled in.
    expected.labels = {LabelChipModel{"l1", "Bug", "bug", "#ff0000"},
                       LabelChipModel{"l2", "UI", "ui", std::nullopt}};
    expected.attention = "Blocked";
    expected.assigneeName = "Ann";
    expected.assigneeEmail = "ann@example.com";
    expected.dateText = "3h";
    EXPECT_EQ(row, expected);

    // Without a due day the due style shows the last update, not the creation.
    EXPECT_EQ(describeIssue(item(), lookup, RowDateStyle::due, std::nullopt, now, english, utc).dateText,
              "5m");
    IssueListItem due = item();
    due.issue.dueDate = CalendarDay{2026, 3, 20};
    EXPECT_EQ(describeIssue(due, lookup, RowDateStyle::due, std::nullopt, now, english, utc).dateText,
              "Mar 20");

    // Neither id is in the directory. The row is still built: the status reads Unknown, ranks as
    // unstarted and has no colour, and the assignee's name and email are both left out.
    IssueListItem stray = item();
    stray.issue.statusId = "gone";
    stray.issue.assigneeId = "nobody";
    const IssueRowModel strayRow =
        describeIssue(stray, lookup, RowDateStyle::created, std::nullopt, now, english, utc);
    EXPECT_EQ(strayRow.statusName, "Unknown");
    EXPECT_EQ(strayRow.statusType, OrvaneStatusType::unstarted);
    EXPECT_EQ(strayRow.statusColorHex, std::nullopt);
    EXPECT_EQ(strayRow.assigneeName, std::nullopt);
    EXPECT_EQ(strayRow.assigneeEmail, std::nullopt);

    // This user is found but has no name. The name stays unset and the email is not put in its
    // place, so whoever shows the row can tell the two apart.
    IssueListItem nameless = item();
    nameless.issue.assigneeId = "u2";
    const IssueRowModel namelessRow =
        describeIssue(nameless, lookup, RowDateStyle::created, std::nullopt, now, english, utc);
    EXPECT_EQ(namelessRow.assigneeName, std::nullopt);
    EXPECT_EQ(namelessRow.assigneeEmail, "bo@example.com");
}

TEST(RowLabels, Ranks) {
    EXPECT_EQ(priorityRank(IssuePriority::urgent), OrvanePriority::urgent);
    EXPECT_EQ(priorityRank(IssuePriority::noPriority), OrvanePriority::noPriority);
    // Text without a known priority ranks as noPriority. Known text such as low gets its own rank
    // even when it comes in through withUnknown.
    EXPECT_EQ(priorityRank(IssuePriority::withUnknown("critical")), OrvanePriority::noPriority);
    EXPECT_EQ(priorityRank(IssuePriority::withUnknown("low")), OrvanePriority::low);
    EXPECT_EQ(statusTypeRank(WorkflowStatusType(WorkflowStatusType::canceled)), OrvaneStatusType::canceled);
    // A type that isn't known and one that is missing both rank as unstarted.
    EXPECT_EQ(statusTypeRank(WorkflowStatusType::withUnknown("review")), OrvaneStatusType::unstarted);
    EXPECT_EQ(statusTypeRank(std::nullopt), OrvaneStatusType::unstarted);
    EXPECT_EQ(healthRank(Health::atRisk), OrvaneHealth::at_risk);
    EXPECT_EQ(healthRank(Health::unknownHealth), OrvaneHealth::unknown);
    EXPECT_EQ(healthRank(Health::withUnknown("sideways")), OrvaneHealth::unknown);
}

TEST(RowLabels, ContextLine) {
    // The result is the first line that holds more than white space, trimmed, or nothing if there
    // is no such line. Carriage returns, tabs, vertical tabs, form feeds and the Unicode line
    // separator in front are skipped too. Markup stays, so a heading keeps its number sign.
    const QList<std::pair<std::optional<QString>, std::optional<QString>>> cases{
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"\n\n   \n\t", std::nullopt},
        {"\r\n  First \r\nSecond", "First"},
        {QString::fromUtf8("\xE2\x80\xA8 x y \t"), "x y"},
        {"\v\fline", "line"},
        {"# Title\nbody", "# Title"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(contextLine(text), expected) << text.value_or("<none>").toStdString();
}

TEST(RowLabels, BriefsAndCards) {
    IssueResumeContext context;
    context.issue = item().issue;
    // Empty entries will do, because the brief only gives their counts: one relation and two
    // comments.
    context.relations = {IssueRelation{}};
    context.latestComments = {IssueComment{}, IssueComment{}};
    context.staleForDays = 1;
    context.currentStateSummary = "Waiting on review";
    context.suggestedNextActions = {"Ping Ann", "Merge"};

    const ReentryBriefModel brief = briefLine(context);
    EXPECT_EQ(brief, (ReentryBriefModel{
                         "Re-entry brief",
                         QString::fromUtf8("Deterministic \xC2\xB7 built from 1 relation, 2 comments"),
                         StaleState::quietFor(1),
                         "Waiting on review",
                         {"Ping Ann", "Merge"}}));

    // Each count names one or many.
    context.relations.clear();
    context.latestComments = {IssueComment{}};
    EXPECT_EQ(briefLine(context).meta,
              QString::fromUtf8("Deterministic \xC2\xB7 built from 0 relations, 1 comment"));
    context.relations = {IssueRelation{}};
    context.latestComments = {IssueComment{}, IssueComment{}};

    // The card shows just the first suggested action, where the brief lists both. Its warn tone
    // comes from the issue's status, which is of type started.
    const ReentryCardModel card = reentryCard(context, directory());
    EXPECT_EQ(card, (ReentryCardModel{"i1", "ENG-1", "Fix login", "Waiting on review", "1d quiet", "Ping Ann",
                                      OrvaneTone::warn}));

    // A negative number of days is read as touched today, the same as 0. With no suggested actions
    // the card has no next action, and a status missing from the directory gives info, the tone
    // that unstarted has.
    context.staleForDays = -2;
    context.suggestedNextActions.clear();
    context.issue.statusId = "unknown-status";
    EXPECT_EQ(briefLine(context).stale, StaleState::touchedToday());
    EXPECT_TRUE(briefLine(context).nextSteps.isEmpty());
    const ReentryCardModel quiet = reentryCard(context, directory());
    EXPECT_EQ(quiet.staleText, "Today");
    EXPECT_EQ(quiet.nextAction, std::nullopt);
    EXPECT_EQ(quiet.statusTone, OrvaneTone::info);

    // A generic context counts recent events instead of relations and comments, and the word
    // passed in leads the title.
    GenericResumeContext project;
    project.recentActivity = {ActivityEvent{}, ActivityEvent{}, ActivityEvent{}};
    project.staleForDays = 0;
    project.currentStateSummary = "On track";
    const ReentryBriefModel projectBrief = briefLine(project, "Project");
    EXPECT_EQ(projectBrief.title, "Project re-entry brief");
    EXPECT_EQ(projectBrief.meta, QString::fromUtf8("Deterministic \xC2\xB7 3 recent events"));
    EXPECT_EQ(projectBrief.stale, StaleState::touchedToday());
}

TEST(RowLabels, StatusTones) {
    // Only started warns and only completed is ok. Triage shares info with unstarted, and backlog
    // shares faint with canceled.
    const QList<std::pair<const char*, OrvaneTone>> cases{
        {"triage", OrvaneTone::info},  {"backlog", OrvaneTone::faint}, {"unstarted", OrvaneTone::info},
        {"started", OrvaneTone::warn}, {"completed", OrvaneTone::ok},  {"canceled", OrvaneTone::faint},
    };
    for (const auto& [type, tone] : cases) {
        // The directory holds this one status, so the tone can only come from its type. The
        // issue's status id must match it, or the lookup would fail and give info each time.
        WorkspaceMeta meta;
        meta.statuses = {status("s", "S", type, 0)};
        IssueResumeContext context;
        context.issue.statusId = "s";
        EXPECT_EQ(reentryCard(context, WorkspaceLookup(meta)).statusTone, tone) << type;
    }
}

} // namespace orvane::ORVANE_TEST_FILE
