/*
 * Runs the lookup tools for members, teams, statuses, labels and projects, and compares their JSON
 * answers with exact text, so key order and cut-off points are part of what is checked. Each test
 * first changes the inherited meta or api data and then calls run, which builds the answer from
 * that data. Changes stay in force for later calls in the same test, so the order of the blocks
 * matters.
 */
#include "tests/ai/tools/work/WorkToolFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class LookupToolsTest : public WorkToolTest {};

TEST_F(LookupToolsTest, MembersListTwelveAndCountAll) {
    struct Case {
        int users;
        QString json;
    };
    // Builds the quoted, comma-separated names the answer should hold: 2 gives "p1","p2", and 0
    // gives an empty string, which leaves members as [].
    auto names = [](int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out.append(QString(R"("p%1")").arg(i));
        return out.join(",");
    };
    // The sizes sit on both sides of the cut. Twelve members are listed in full without a more
    // key; with thirteen, count still says 13 while p13 is left out and more appears.
    const QList<Case> cases{
        {0, R"({"count":0,"members":[]})"},
        {12, R"({"count":12,"members":[)" + names(12) + "]}"},
        {13, R"({"count":13,"members":[)" + names(12) + R"(],"more":true})"},
    };
    for (const Case& c : cases) {
        meta.users.clear();
        for (int i = 1; i <= c.users; ++i)
            meta.users.append(user(QString("x%1").arg(i), QString("p%1").arg(i), "p@example.com"));
        EXPECT_EQ(run<ListMembersTool>("{}").json, c.json);
    }
    meta.users = {user("u1", "Ana", "ana@example.com"), user("u2", "", "ben@example.com")};
    // Without a name, the member is shown by the part of the email before the @, here ben. The
    // first user is the current one and gets the (you) mark.
    meta.users[1].name.reset();
    EXPECT_EQ(run<ListMembersTool>("{}").json, R"j({"count":2,"members":["Ana (you)","ben"]})j");
}

TEST_F(LookupToolsTest, TeamsStatusesAndLabels) {
    EXPECT_EQ(run<ListTeamsTool>("{}").json,
              R"j({"teams":["Engineering (ENG)","Operations (OPS)"],"current":"Engineering"})j");
    // Seven teams on top of the two already there make nine, one more than the eight that are
    // listed. The current team is then set to the ninth, which shows that it is still named after
    // falling outside the list.
    for (int i = 3; i <= 9; ++i) {
        Team team;
        team.id = QString("t%1").arg(i);
        team.name = QString("T%1").arg(i);
        team.key = QString("K%1").arg(i);
        meta.teams.append(team);
    }
    meta.teamId = "t9";
    EXPECT_EQ(run<ListTeamsTool>("{}").json,
              R"j({"teams":["Engineering (ENG)","Operations (OPS)","T3 (K3)","T4 (K4)","T5 (K5)","T6 (K6)",)j"
              R"j("T7 (K7)","T8 (K8)"],"current":"T9"})j");

    // This status gets no teamId, so it is expected under both teams. The copies below start from
    // it: one is archived and must disappear, the other belongs to t2 and must not show for
    // Engineering.
    WorkflowStatus shared;
    shared.id = "s-triage";
    shared.name = "Triage";
    shared.type = WorkflowStatusType::triage;
    shared.position = 0;
    WorkflowStatus archived = shared;
    archived.name = "Gone";
    archived.archivedAt = QDateTime::currentDateTimeUtc();
    WorkflowStatus other = shared;
    other.name = "Ops queue";
    other.teamId = "t2";
    other.type = WorkflowStatusType::withUnknown("waiting");
    other.position = 5;
    // The statuses go in out of order on purpose: Triage is fourth here but first in the answer,
    // so insertion order cannot produce the expected result.
    meta.statuses = {meta.statuses[2], archived, meta.statuses[0], shared, other, meta.statuses[1]};
    EXPECT_EQ(
        run<ListWorkflowStatusesTool>(R"({"team":"eng"})").json,
        R"j({"statuses":["Triage (triage)","Todo (unstarted)","In Progress (started)","Done (completed)"]})j");
    EXPECT_EQ(run<ListWorkflowStatusesTool>(R"({"team":"operations"})").json,
              R"j({"statuses":["Triage (triage)","Ops queue (waiting)"]})j");
    EXPECT_EQ(ToolJSON::clarificationQuestion(run<ListWorkflowStatusesTool>(R"({"team":"sales"})").json),
              "There is no team named \u201Csales\u201D.");

    // Three labels exist already, so these make 21. The answer stops at twenty, which is L16, and
    // L17 is replaced by the more flag.
    for (int i = 0; i < 18; ++i)
        meta.labels.append(label(QString("L%1").arg(i)));
    const QString labels = run<ListLabelsTool>("{}").json;
    EXPECT_TRUE(labels.startsWith(R"({"labels":["Bug","Frontend","Urgent fix","L0",)"));
    EXPECT_TRUE(labels.endsWith(R"("L16"],"more":true})")) << labels.toStdString();
}

TEST_F(LookupToolsTest, ProjectsNewestFirstFilteredAndCut) {
    auto project = [](const QString& name, const QString& team, ProjectStatus::Case status, int day) {
        Project p;
        p.id = name;
        p.name = name;
        p.teamId = team;
        p.status = ProjectStatus(status);
        p.updatedAt = QDateTime(QDate(2026, 3, day), QTime(9, 0), Qt::UTC);
        return p;
    };
    // One character over the limit: 61 letters come out as 59 plus the ellipsis, 60 in all.
    Project led = project(QString(61, QChar('L')), "t1", ProjectStatus::active, 9);
    led.leadId = "u2";
    led.targetDate = CalendarDay{2026, 6, 30};
    // The days are not in list order, so the answer has to sort by updatedAt. Days 9, 6, 5, 4 and
    // 3 are shown; A on day 2 and Café Rewrite on day 1 fall out. Ops board belongs to t2 and
    // still appears, as no team was asked for.
    api->projects = {project("Café Rewrite", "t1", ProjectStatus::active, 1),
                     led,
                     project("Ops board", "t2", ProjectStatus::paused, 5),
                     project("A", "t1", ProjectStatus::planned, 2),
                     project("B", "t1", ProjectStatus::planned, 3),
                     project("C", "t1", ProjectStatus::planned, 4),
                     project("D", "t1", ProjectStatus::planned, 6)};
    EXPECT_EQ(
        run<ListProjectsTool>("{}").json,
        R"({"projects":[{"name":")" + QString(59, QChar('L')) + "\u2026" +
            R"(","status":"active","lead":"Ben Ode","target":"2026-06-30"},{"name":"D","status":"planned"},)"
            R"({"name":"Ops board","status":"paused"},{"name":"C","status":"planned"},)"
            R"({"name":"B","status":"planned"}],"more":true})");
    // The plain word cafe has to find Café, so both case and accent are ignored in the match.
    EXPECT_EQ(run<ListProjectsTool>(R"({"query":"cafe","status":"active"})").json,
              R"({"projects":[{"name":"Café Rewrite","status":"active"}]})");
    // A blank query filters nothing, and the team is found by its key.
    EXPECT_EQ(run<ListProjectsTool>(R"({"team":"OPS","query":"  "})").json,
              R"({"projects":[{"name":"Ops board","status":"paused"}]})");
    EXPECT_EQ(run<ListProjectsTool>(R"({"status":"canceled"})").json, R"({"projects":[]})");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
