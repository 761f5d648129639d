/*
 * Checks the demo work data in two forms: the lists that the DemoData functions return, and the
 * copy that a new DemoBackend holds. Expected times are offsets from the seed's anchor, built with
 * date, dateHours and day, so the results do not depend on the day the tests run. List sizes are
 * asserted before rows are read by position, because a shorter list would otherwise be read past
 * its end. The later tests follow links between records: issue to project to initiative, and
 * notification to activity.
 */
#include "kit/workspace/MemberMention.h"
#include "kit/workspace/RelativeDate.h"
#include "tests/kit/demo/DemoRecordsFixture.h"

#include <algorithm>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using namespace DemoData;

// Issue numbers start at 1 and list positions at 0, so seeded(7) reads position 6. The result is a
// reference into the list from issues(), which therefore has to outlive this call.
const Issue& seeded(qint64 number) {
    return issues().at(number - 1).issue;
}

// Keeps the row's own label order, so comparing the result checks the order as well as the names.
QStringList labelNames(const IssueListItem& row) {
    QStringList names;
    for (const Label& label : row.labels)
        names.append(label.name);
    return names;
}

TEST(DemoWorkSeed, IssuesAreTheFourteenSeedsThenTheTriageIssue) {
    DemoBackend backend;
    ASSERT_EQ(backend.issues.size(), 15);
    // Positions 0 to 13 must hold issue-ab-1 to issue-ab-14, which leaves position 14 for the
    // triage issue.
    for (qsizetype i = 0; i < 14; ++i)
        EXPECT_EQ(backend.issues.at(i).issue.id, QStringLiteral("issue-ab-%1").arg(i + 1));
    EXPECT_EQ(backend.issues.last(), triageIssue());
    // The triage issue is AB-15, so 16 is the first number that does not repeat a seeded
    // identifier.
    EXPECT_EQ(backend.nextIssueNumber, 16);
}

TEST(DemoWorkSeed, SeedRecordFollowsItsRowRules) {
    // The worked example: done, updated 72 hours ago, created 20 days ago.
    const Issue& permit = seeded(7);
    EXPECT_EQ(permit.identifier, QStringLiteral("AB-7"));
    EXPECT_EQ(permit.workspaceId, workspaceID);
    EXPECT_EQ(permit.teamId, teamID);
    EXPECT_EQ(permit.creatorId, currentUserID);
    EXPECT_EQ(permit.initiativeId, fallInitiativeID);
    // Finished work sits in the cycle it was finished in: this one, and the last one.
    EXPECT_EQ(permit.cycleId, QStringLiteral("cycle-7"));
    EXPECT_EQ(seeded(8).cycleId, QStringLiteral("cycle-6"));
    EXPECT_EQ(seeded(11).cycleId, QStringLiteral("cycle-7"));
    // Work starts one day after creation here: created at day -20, started at day -19.
    EXPECT_EQ(permit.startedAt, date(-19));
    EXPECT_EQ(permit.completedAt, dateHours(-72));
    EXPECT_EQ(permit.updatedAt, dateHours(-72));
    EXPECT_EQ(permit.createdAt, date(-20));
    EXPECT_FALSE(permit.dueDate.has_value());

    // In review has the type started: a start, a cycle, no completion.
    const Issue& hood = seeded(6);
    EXPECT_EQ(hood.startedAt, date(-8));
    EXPECT_EQ(hood.cycleId, QStringLiteral("cycle-7"));
    EXPECT_FALSE(hood.completedAt.has_value());

    // Cancelled work keeps neither a start nor a cycle, only the time it was cancelled.
    const Issue& sink = seeded(10);
    EXPECT_TRUE(sink.canceledAt.has_value());
    EXPECT_FALSE(sink.startedAt.has_value());
    EXPECT_FALSE(sink.cycleId.has_value());

    // Issues not yet started still belong to the current cycle, so a cycle alone does not show
    // that work has begun. The number is printed on failure because the loop runs on after a
    // failed expectation.
    for (const qint64 number : {2, 4, 5, 9, 13, 14}) {
        EXPECT_FALSE(seeded(number).startedAt.has_value()) << number;
        EXPECT_FALSE(seeded(number).completedAt.has_value()) << number;
        EXPECT_EQ(seeded(number).cycleId, QStringLiteral("cycle-7")) << number;
    }

    EXPECT_EQ(seeded(9).dueDate, day(26));
    EXPECT_EQ(seeded(9).updatedAt, date(-16));
    // These lines index the list directly, without seeded(): position 3 is issue 4, position 9 is
    // issue 10 and position 4 is issue 5.
    EXPECT_TRUE(issues().at(3).labels.isEmpty());
    EXPECT_TRUE(issues().at(9).labels.isEmpty());
    EXPECT_EQ(labelNames(issues().at(4)),
              (QStringList{QStringLiteral("Site"), QStringLiteral("Materials"), QStringLiteral("Permit")}));
    EXPECT_FALSE(issues().at(0).labels.at(0).color.has_value()); // "Client decision" has no colour
}

TEST(DemoWorkSeed, TriageIssueStandsApart) {
    const Issue& triage = triageIssue().issue;
    EXPECT_EQ(triage.identifier, QStringLiteral("AB-15"));
    EXPECT_EQ(triage.statusId, StatusID::triage);
    EXPECT_FALSE(triage.cycleId.has_value());
    // With a project but no initiative, this row is passed over by the initiative test below.
    EXPECT_FALSE(triage.initiativeId.has_value());
    EXPECT_EQ(triage.projectId, kitchenProjectID);
    EXPECT_EQ(triage.createdAt, dateHours(-2));
    EXPECT_EQ(labelNames(triageIssue()), QStringList{QStringLiteral("Client decision")});
}

// Checks the link from both ends: the project must name the issue's initiative, and the initiative
// fetched from the back end must list that project.
TEST(DemoWorkSeed, AnIssuesInitiativeIsTheOneItsProjectAndTheInitiativeList) {
    DemoBackend backend;
    for (const IssueListItem& row : backend.issues) {
        const Issue& issue = row.issue;
        if (!issue.initiativeId)
            continue;
        // Has to stop the test on failure, since the project id is dereferenced in the search that
        // follows.
        ASSERT_TRUE(issue.projectId) << issue.identifier.toStdString();
        // The two iterators come from separate projects() calls, which works only while both calls
        // refer to the same list.
        const auto project = std::find_if(projects().cbegin(), projects().cend(),
                                          [&](const Project& p) { return p.id == *issue.projectId; });
        ASSERT_NE(project, projects().cend());
        EXPECT_EQ(project->initiativeId, issue.initiativeId) << issue.identifier.toStdString();
        // The call goes to the concrete back end, so the cancellation token is passed explicitly
        // as {}.
        const InitiativeDetail detail = test::await(backend.fetchInitiative(*issue.initiativeId, {}));
        EXPECT_TRUE(std::any_of(detail.projects.cbegin(), detail.projects.cend(), [&](const Project& p) {
            return p.id == *issue.projectId;
        })) << issue.identifier.toStdString();
    }
}

TEST(DemoWorkSeed, PlanningRecords) {
    ASSERT_EQ(projects().size(), 2);
    EXPECT_EQ(projects().at(0).startDate, day(-20));
    EXPECT_EQ(projects().at(1).health, Health(Health::atRisk));
    ASSERT_EQ(milestones().size(), 3);
    EXPECT_EQ(milestones().at(2).completedAt, date(-1));
    EXPECT_FALSE(milestones().at(1).descriptionMd.has_value());

    ASSERT_EQ(cycles().size(), 3);
    // The first two cycles cover both forms of display name, a numbered one and a worded one.
    EXPECT_EQ(cycles().at(0).displayName(), QStringLiteral("Cycle 6"));
    EXPECT_EQ(cycles().at(1).displayName(), QStringLiteral("Quillhaven push"));
    EXPECT_EQ(cycles().at(2).startsAt, date(10));
    EXPECT_EQ(cycles().at(2).status, CycleStatus(CycleStatus::upcoming));

    ASSERT_EQ(initiatives().size(), 1);
    EXPECT_EQ(initiatives().at(0).targetDate, day(60));
    ASSERT_EQ(initiativeUpdates().size(), 1);
    EXPECT_EQ(initiativeUpdates().at(0).initiativeId, fallInitiativeID);
}

TEST(DemoWorkSeed, CommentsRelationsStepsAndNotifications) {
    ASSERT_EQ(comments().size(), 3);
    // The mention is the workspace's own markup for the teammate.
    EXPECT_EQ(comments().at(1).bodyMd,
              QStringLiteral("Thanks ") +
                  *MemberMention::markdown(teammateID, QStringLiteral("Emeric Vold")) +
                  QStringLiteral(" — I'll meet you there at 9."));
    // Reads the member id back out of the markup, so writing and parsing a mention must agree.
    EXPECT_EQ(MemberMention::memberIds(comments().at(1).bodyMd), QList<QString>{teammateID});
    ASSERT_EQ(relations().size(), 2);
    EXPECT_EQ(relations().at(0).relation, IssueRelationType(IssueRelationType::blockedBy));
    EXPECT_EQ(nextSteps().value(QStringLiteral("AB-12")).size(), 2);
    // Asks for the key itself, because value() would give an empty list both for a missing issue
    // and for one without steps.
    EXPECT_FALSE(nextSteps().contains(QStringLiteral("AB-2")));

    ASSERT_EQ(notifications().size(), 3);
    EXPECT_EQ(std::count_if(notifications().cbegin(), notifications().cend(),
                            [](const NotificationInboxEntry& entry) { return entry.isUnread(); }),
              2);
    const NotificationPayload& reminder = notifications().at(2).payload;
    EXPECT_EQ(reminder.subjectType, NotificationSubjectType(NotificationSubjectType::crmActivity));
    EXPECT_EQ(reminder.reminder, JSONValue::makeObject({{QStringLiteral("kind"), JSONValue("follow_up")}}));
    EXPECT_FALSE(reminder.actorName.has_value());
    // The reminder words the call's due moment as Actions files it: overdue.
    const CrmActivity& call = crmActivities().at(0);
    // The summary can be compared only once this activity is known to be the one the notification
    // points at.
    ASSERT_EQ(call.id, reminder.subjectId);
    ASSERT_TRUE(call.dueAt.isValid());
    // Measured against the anchor and not the real clock, so the call stays overdue by the same
    // amount on every run.
    ASSERT_TRUE(RelativeDate::isPastDue(call.dueAt, anchor()));
    EXPECT_EQ(reminder.summary, RelativeDate::dueMoment(call.dueAt, anchor()) + ".");
    // The expectation above follows whatever words dueMoment returns. This one fixes the opening
    // words, so a change of wording there shows up here.
    EXPECT_TRUE(reminder.summary.startsWith("Overdue since ")) << reminder.summary.toStdString();
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
