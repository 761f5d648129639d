/*
 * Checks the tools that change projects, milestones and status updates in two stages: the plan
 * with its confirmation card or question, then the write and the answer once the plan is applied.
 * SetUp supplies two projects and the milestones of the first, and check drives both stages from a
 * table of cases. The project state tool only reads, so its test calls run directly and compares
 * the JSON. Request texts are compared literally, including the alphabetical order of their keys.
 */
#include "tests/ai/tools/work/WorkToolFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class ProjectToolsTest : public WorkToolTest {
protected:
    // The base SetUp must run first, since the projects are added to the api it prepares. The two
    // projects differ on purpose: Mobile App has a lead, health, summary and target date to
    // compare against, while Odd is archived and has none of these.
    void SetUp() override {
        WorkToolTest::SetUp();
        Project mobile;
        mobile.id = "p1";
        mobile.name = "Mobile App";
        mobile.status = ProjectStatus::active;
        mobile.health = Health::atRisk;
        mobile.leadId = "u1";
        mobile.summary = "Ship it";
        mobile.targetDate = CalendarDay{2026, 6, 30};
        Project odd;
        odd.id = "p2";
        odd.name = "Odd";
        // A status word outside the known set must still be readable: the update card shows it as
        // Frozen.
        odd.status = ProjectStatus::withUnknown("frozen");
        odd.archivedAt = QDateTime::currentDateTimeUtc();
        api->projects = {mobile, odd};
        ProjectMilestone beta;
        beta.id = "m1";
        beta.name = "Beta";
        beta.targetDate = CalendarDay{2026, 4, 1};
        // A completed milestone next to an open one lets the tests cover reopening, and completing
        // something that is already complete.
        ProjectMilestone done;
        done.id = "m2";
        done.name = "Alpha";
        done.completedAt = QDateTime::currentDateTimeUtc();
        ProjectDetail detail;
        detail.project = mobile;
        detail.milestones = {beta, done};
        // Details are stored under p1 only, so tests that need milestones or updates use Mobile
        // App.
        api->projectDetails.insert("p1", detail);
    }
    // One planned call. An empty request means that planning should end in a question, which then
    // stands in lines, and that nothing is to be applied.
    struct Case {
        QString arguments;
        QStringList lines; // or the question
        QString request;
        QString answer;
    };
    // Plans each case and compares the card, then applies the plan and compares the write, the
    // answer and the chip. The ASSERT checks return from this helper only, so a failure skips the
    // remaining cases of the table while the calling test goes on.
    template <class Tool>
    void check(const QList<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.arguments.toStdString());
            const ToolPlan p = plan<Tool>(c.arguments);
            EXPECT_EQ(cardLines(p), c.lines);
            if (c.request.isEmpty())
                continue;
            ASSERT_TRUE(p.isConfirm());
            // Planning may have left requests of its own; clearing them here means that only those
            // made by applying are compared.
            api->requests.clear();
            const ToolResult result = apply(p);
            // What it writes; an edit reads the update again as it is applied.
            QStringList written = api->requests;
            written.removeIf([](const QString& request) { return request.startsWith("fetch"); });
            // Comparing with a one-element list also proves that a confirmed plan writes exactly
            // once.
            EXPECT_EQ(written, QStringList{c.request});
            EXPECT_EQ(result.json, c.answer);
            // This has to stop on failure, because first() below needs a non-empty list.
            ASSERT_EQ(result.chips.size(), 1);
            EXPECT_TRUE(result.chips.first().navigate->startsWith("/projects/"));
        }
    }
};

TEST_F(ProjectToolsTest, CreateProject) {
    // With 121 characters the card has to shorten the summary to 119 plus the ellipsis, while the
    // request must carry all of it.
    const QString summary = QString(121, QChar('s'));
    // The card shows the name as it was typed, spaces included, but the request and the answer use
    // the trimmed one. Without a team the project goes to t1 and the card has no Team line. The
    // word today becomes 2026-03-11, the fixed day of these tests. An unknown team, an unknown
    // member and an unreadable date each end in a question, so no write is expected.
    check<CreateProjectTool>({
        {R"({"name":" Roof "})",
         {"Name:  Roof "},
         R"(createProject {"name":"Roof","teamId":"t1"})",
         R"({"status":"created","project":"Roof"})"},
        {R"({"name":"Roof","team":"ops","lead":"ben","summary":")" + summary +
             R"(","startDate":"today","targetDate":"2026-05-01"})",
         {"Name: Roof", "Team: Operations", "Lead: Ben Ode",
          "Summary: " + QString(119, QChar('s')) + "\u2026", "Start: Mar 11", "Target: May 1"},
         R"(createProject {"leadId":"u2","name":"Roof","startDate":"2026-03-11","summary":")" + summary +
             R"(","targetDate":"2026-05-01","teamId":"t2"})",
         R"({"status":"created","project":"Roof"})"},
        {R"({"name":"Roof","team":"Sales "})", {"There is no team named \u201CSales \u201D."}, "", ""},
        {R"({"name":"Roof","lead":"nobody"})", {"No member here is called \u201Cnobody\u201D."}, "", ""},
        {R"({"name":"Roof","targetDate":" soon "})",
         {"I couldn\u2019t read the date \u201Csoon\u201D. When exactly?"},
         "",
         ""},
    });
}

TEST_F(ProjectToolsTest, UpdateProject) {
    // Only real differences reach the card, the request and the changed list. No-One clears the
    // lead, which is sent as an explicit null rather than left out. In the second case the answer
    // says Updated project instead of Odd, so that name is not taken from the plan. The third case
    // repeats the current values and adds a blank start date, which counts as not given; the
    // fourth clears a lead that was not set. Both leave nothing to confirm.
    check<UpdateProjectTool>({
        {R"({"project":"mobile","name":"Mobile App 2","status":"paused","lead":"No-One","startDate":"2026-03-01",)"
         R"("targetDate":"2026-07-01","archived":true})",
         {"Project: Mobile App", "Name: Mobile App \u2192 Mobile App 2", "Status: Active \u2192 Paused",
          "Lead: Ana Ruiz \u2192 Nobody", "Start: \u2014 \u2192 Mar 1", "Target: Jun 30 \u2192 Jul 1",
          "Archive: Mobile App"},
         R"(updateProject p1 {"archived":true,"leadId":null,"name":"Mobile App 2","startDate":"2026-03-01",)"
         R"("status":"paused","targetDate":"2026-07-01"})",
         R"({"status":"updated","project":"Mobile App 2","changed":["name","status","lead","start date",)"
         R"("target date","archived"]})"},
        {R"({"project":"odd","status":"active","lead":"ben","summary":"New","archived":false})",
         {"Project: Odd", "Status: Frozen \u2192 Active", "Lead: Nobody \u2192 Ben Ode", "Summary: New",
          "Restore: Odd"},
         R"(updateProject p2 {"archived":false,"leadId":"u2","status":"active","summary":"New"})",
         R"({"status":"updated","project":"Updated project","changed":["status","lead","summary","restored"]})"},
        {R"({"project":"mobile","name":"Mobile App","status":"active","lead":"ana","summary":"Ship it",)"
         R"("targetDate":"2026-06-30","archived":false,"startDate":"  "})",
         {"Nothing to change on Mobile App \u2014 it already matches."},
         "",
         ""},
        {R"({"project":"odd","lead":"none"})",
         {"Nothing to change on Odd \u2014 it already matches."},
         "",
         ""},
        {R"({"project":"web"})", {"There is no project named \u201Cweb\u201D in this team."}, "", ""},
    });
}

TEST_F(ProjectToolsTest, Milestones) {
    // A blank description is dropped from both card and request, and tomorrow is counted from
    // March 11, giving March 12.
    check<CreateMilestoneTool>({
        {R"({"project":"mobile","name":" GA ","targetDate":"tomorrow","descriptionMd":"  "})",
         {"Project: Mobile App", "Milestone:  GA ", "Target: Mar 12"},
         R"(createMilestone p1 {"name":"GA","targetDate":"2026-03-12"})",
         R"({"status":"created","milestone":"GA","project":"Mobile App"})"},
    });
    // The completed flag is compared with the present state: true on Beta completes it, false on
    // Alpha reopens it, and true on Alpha changes nothing because it is already done. Milestones
    // are found by name whatever the case, but the card uses the stored spelling.
    check<UpdateMilestoneTool>({
        {R"({"project":"mobile","milestone":"beta","name":"Beta 2","targetDate":"2026-04-02","completed":true})",
         {"Project: Mobile App", "Milestone: Beta", "Name: Beta \u2192 Beta 2", "Target: Apr 1 \u2192 Apr 2",
          "Complete: Beta"},
         R"(updateMilestone p1 m1 {"completed":true,"name":"Beta 2","targetDate":"2026-04-02"})",
         R"({"status":"updated","milestone":"Beta 2","changed":["name","target date","completed"]})"},
        {R"({"project":"mobile","milestone":"alpha","completed":false})",
         {"Project: Mobile App", "Milestone: Alpha", "Reopen: Alpha"},
         R"(updateMilestone p1 m2 {"completed":false})",
         R"({"status":"updated","milestone":"Returned milestone","changed":["reopened"]})"},
        {R"({"project":"mobile","milestone":"alpha","completed":true})",
         {"Nothing to change on Alpha \u2014 it already matches."},
         "",
         ""},
        {R"({"project":"mobile","milestone":"gamma"})",
         {"There is no milestone named \u201Cgamma\u201D."},
         "",
         ""},
    });
}

TEST_F(ProjectToolsTest, ProjectState) {
    // Seven issues against a limit of five, so the answer lists five and reports moreIssues as 2.
    for (int i = 1; i <= 7; ++i) {
        IssueListItem item;
        item.issue = makeIssue(QString("i%1").arg(i), QString("ENG-%1").arg(i), "Open work");
        api->listed.append(item);
    }
    ProjectUpdate archived;
    archived.bodyMd = "old";
    archived.health = Health::offTrack;
    archived.archivedAt = QDateTime::currentDateTimeUtc();
    ProjectUpdate latest;
    latest.health = Health::atRisk;
    // The cut covers the whole lastUpdate line and not just the body: the prefix "at_risk: " takes
    // 9 characters, so 130 letters and the ellipsis fill up the 140.
    latest.bodyMd = QString(140, QChar('u'));
    // The archived update comes first, so taking the first entry without checking archivedAt would
    // report off_track and the old text.
    api->projectDetails["p1"].updates = {archived, latest};
    const ToolResult result = run<GetProjectStateTool>(R"({"project":"mobile"})");
    const QString issue = R"({"id":"ENG-%1","title":"Open work","status":"Todo"})";
    EXPECT_EQ(
        result.json,
        R"({"project":"Mobile App","status":"active","health":"at_risk","lead":"Ana Ruiz","target":"2026-06-30",)"
        R"("openIssues":[)" +
            issue.arg(1) + "," + issue.arg(2) + "," + issue.arg(3) + "," + issue.arg(4) + "," + issue.arg(5) +
            R"j(],"moreIssues":2,"milestones":["Beta (2026-04-01)","Alpha (done)"],)j"
            R"("lastUpdate":"at_risk: )" +
            QString(130, QChar('u')) + "\u2026" + R"("})");
    // All the issues come from a single listing, narrowed to this project and to four status
    // types.
    ASSERT_EQ(api->issueQueries.size(), 1);
    EXPECT_EQ(api->issueQueries.first().projectId, QString("p1"));
    EXPECT_EQ(api->issueQueries.first().statusTypes.size(), 4);

    // Second round with little to report. Milestones, lastUpdate and moreIssues vanish from the
    // answer when empty, but openIssues stays as an empty list. A lead id that matches no member
    // drops the lead key, while unknown health is still written out.
    api->listed.clear();
    api->projectDetails["p1"].milestones.clear();
    api->projectDetails["p1"].updates = {archived};
    // These edits touch the entry in api->projects; the copy inside the detail keeps the values
    // from SetUp, and the expected answer follows the entry.
    api->projects[0].leadId = "gone";
    api->projects[0].health = Health::unknownHealth;
    EXPECT_EQ(
        run<GetProjectStateTool>(R"({"project":"mobile"})").json,
        R"({"project":"Mobile App","status":"active","health":"unknown","target":"2026-06-30","openIssues":[]})");
}

TEST_F(ProjectToolsTest, StatusUpdates) {
    ProjectUpdate mine;
    mine.id = "up-mine";
    mine.authorId = "u1";
    mine.health = Health::onTrack;
    mine.bodyMd = "All good";
    ProjectUpdate removed = mine;
    removed.id = "up-removed";
    removed.archivedAt = QDateTime::currentDateTimeUtc();
    ProjectUpdate theirs = mine;
    theirs.id = "up-theirs";
    theirs.authorId = "u2";
    // The user's own live update stands last, behind one by another author and an archived one of
    // their own. The edits below must reach up-mine, so both the author and archivedAt have to be
    // checked.
    api->projectDetails["p1"].updates = {theirs, removed, mine};
    api->postedHealth = Health::atRisk;
    // Shared by the cases that ask for an edit and a removal at once, and by the one that asks for
    // neither.
    const QString g = "Give the new text or health to edit the update, or removed true, not both.";
    // The card cuts the 250 letters to 199 plus the ellipsis; the request holds the full text
    // without its trailing space.
    check<PostProjectUpdateTool>({
        {R"({"project":"mobile","health":"at_risk","bodyMd":")" + QString(250, QChar('b')) + R"( "})",
         {"Project: Mobile App", "Health: At risk", "Update: " + QString(199, QChar('b')) + "\u2026"},
         R"(postProjectUpdate p1 {"bodyMd":")" + QString(250, QChar('b')) + R"(","health":"at_risk"})",
         R"({"status":"posted","project":"Mobile App","health":"at_risk"})"},
    });
    // An edit sends both health and text, so whichever was not given is filled in from the present
    // update: a new health goes out with All good, and new words go out with on_track. Removal is
    // written as archived true. Blank text does not count as an edit, so it can stand beside
    // removed true.
    check<EditProjectUpdateTool>({
        {R"({"project":"mobile","health":"off_track"})",
         {"Project: Mobile App", "Health: Off track", "Update: All good"},
         R"(editProjectUpdate p1 up-mine {"bodyMd":"All good","health":"off_track"})",
         R"({"status":"edited","project":"Mobile App"})"},
        {R"({"project":"mobile","bodyMd":"New words","removed":false})",
         {"Project: Mobile App", "Health: On track", "Update: New words"},
         R"(editProjectUpdate p1 up-mine {"bodyMd":"New words","health":"on_track"})",
         R"({"status":"edited","project":"Mobile App"})"},
        {R"({"project":"mobile","bodyMd":"  ","removed":true})",
         {"Project: Mobile App", "Remove update: All good"},
         R"(editProjectUpdate p1 up-mine {"archived":true})",
         R"({"status":"removed","project":"Mobile App"})"},
        {R"({"project":"mobile","bodyMd":"x","removed":true})", {g}, "", ""},
        {R"({"project":"mobile","health":"on_track","removed":true})", {g}, "", ""},
        {R"({"project":"mobile","removed":false})", {g}, "", ""},
    });
    // With only another author's update and an archived one left, there is nothing this user may
    // change, and the tool asks instead of planning.
    api->projectDetails["p1"].updates = {theirs, removed};
    EXPECT_EQ(questionOf(plan<EditProjectUpdateTool>(R"({"project":"mobile","removed":true})")),
              "You have no update on Mobile App to change.");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
