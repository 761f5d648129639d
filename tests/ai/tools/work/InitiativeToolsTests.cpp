/*
 * Runs the initiative tools against a fake service and checks both halves of each: the plan, shown
 * as card lines or as a question, and the apply, seen as a recorded request and a JSON answer. The
 * fixture fills the fake with two initiatives and one project, and the tables of cases pass
 * through one shared check helper. Planning comes first and apply works on the plan it returned,
 * so a wrong card fails before its request is looked at. The last test stands apart, because its
 * apply is expected to throw.
 */
#include "tests/ai/tools/work/WorkToolFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// Growth has its main fields filled in and Quiet has little more than a name, so the update cases
// can show both changing a value and setting one that was absent.
class InitiativeToolsTest : public WorkToolTest {
protected:
    void SetUp() override {
        WorkToolTest::SetUp();
        Initiative growth;
        growth.id = "in1";
        growth.name = "Growth";
        growth.status = InitiativeStatus::active;
        growth.objectiveMd = "Grow";
        growth.ownerId = "u1";
        growth.targetDate = CalendarDay{2026, 9, 1};
        Initiative quiet;
        quiet.id = "in2";
        quiet.name = "Quiet";
        api->initiatives = {growth, quiet};
        Project mobile;
        mobile.id = "p1";
        mobile.name = "Mobile App";
        // Mobile App starts inside Growth, which makes linking it to Quiet a real change and
        // linking it to Growth a refusal.
        mobile.initiativeId = "in1";
        api->projects = {mobile};
    }
    // One row of a table. A row that expects a question leaves request and answer empty.
    struct Case {
        QString arguments;
        QStringList lines; // or the question
        QString request;
        QString answer;
    };
    // Plans with the given tool, compares the card, then applies and compares what was sent and
    // answered. A fatal assertion in here leaves this helper but not the calling test, so later
    // rows are skipped while the test goes on.
    template <class Tool>
    void check(const QList<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.arguments.toStdString());
            const ToolPlan p = plan<Tool>(c.arguments);
            EXPECT_EQ(cardLines(p), c.lines);
            // A row without a request expects a question, and a question has nothing to apply.
            if (c.request.isEmpty())
                continue;
            ASSERT_TRUE(p.isConfirm());
            // Clearing after planning leaves just what apply sends, so the list can be compared as
            // a whole with one request.
            api->requests.clear();
            const ToolResult result = apply(p);
            EXPECT_EQ(api->requests, QStringList{c.request});
            EXPECT_EQ(result.json, c.answer);
            EXPECT_EQ(result.chips.size(), 1);
        }
    }
};

TEST_F(InitiativeToolsTest, CreateInitiative) {
    // 150 characters are longer than the card shows: it prints 119 and an ellipsis, 120 in all,
    // while the request must carry all 150.
    const QString objective = QString(150, QChar('o'));
    // The card shows the name as typed, spaces included, and the request sends it trimmed. A date
    // that can't be read or an unknown owner turns the whole plan into a question.
    check<CreateInitiativeTool>({
        {R"({"name":" Reach "})",
         {"Name:  Reach "},
         R"(createInitiative {"name":"Reach"})",
         R"({"status":"created","initiative":"Reach"})"},
        {R"({"name":"Reach","objectiveMd":")" + objective +
             R"(","priority":"none","owner":"ben","targetDate":"2026-12-01"})",
         {"Name: Reach", "Objective: " + QString(119, QChar('o')) + "\u2026", "Priority: No priority",
          "Owner: Ben Ode", "Target: Dec 1"},
         R"(createInitiative {"name":"Reach","objectiveMd":")" + objective +
             R"(","ownerId":"u2","priority":"none","targetDate":"2026-12-01"})",
         R"({"status":"created","initiative":"Reach"})"},
        {R"({"name":"Reach","targetDate":" later "})",
         {"I couldn\u2019t read the date \u201Clater\u201D. When exactly?"},
         "",
         ""},
        {R"({"name":"Reach","owner":"Nobody"})", {"No member here is called \u201CNobody\u201D."}, "", ""},
    });
}

TEST_F(InitiativeToolsTest, UpdateInitiative) {
    // A change of letter case alone, Growth to growth, counts as a rename. UNASSIGNED clears the
    // owner and is sent as null, while "none" on Quiet, which has no owner, changes nothing.
    // Fields equal to the stored ones drop out, and when none are left the plan is a question. The
    // changed list follows the order of the card, not the sorted keys of the request.
    check<UpdateInitiativeTool>({
        {R"({"initiative":"growth","name":"growth","status":"completed","owner":"UNASSIGNED","targetDate":"2026-10-01"})",
         {"Initiative: Growth", "Name: Growth \u2192 growth", "Status: Active \u2192 Completed",
          "Owner: Ana Ruiz \u2192 Nobody", "Target: Sep 1 \u2192 Oct 1"},
         R"(updateInitiative in1 {"name":"growth","ownerId":null,"status":"completed","targetDate":"2026-10-01"})",
         R"({"status":"updated","initiative":"growth","changed":["name","status","owner","target date"]})"},
        {R"({"initiative":"quiet","objectiveMd":"Calm","owner":"ben"})",
         {"Initiative: Quiet", "Objective: Calm", "Owner: Nobody \u2192 Ben Ode"},
         R"(updateInitiative in2 {"objectiveMd":"Calm","ownerId":"u2"})",
         R"({"status":"updated","initiative":"Updated initiative","changed":["objective","owner"]})"},
        {R"({"initiative":"growth","name":"Growth","status":"active","objectiveMd":"Grow","owner":"ana","targetDate":"2026-09-01"})",
         {"Nothing to change on Growth \u2014 it already matches."},
         "",
         ""},
        {R"({"initiative":"quiet","owner":"none"})",
         {"Nothing to change on Quiet \u2014 it already matches."},
         "",
         ""},
        {R"({"initiative":"loud"})", {"There is no initiative named \u201Cloud\u201D."}, "", ""},
    });
}

TEST_F(InitiativeToolsTest, LinkProjectAndPostUpdates) {
    // Linking is written as an update of the project, so the request names p1 and carries the
    // initiative's id.
    check<LinkProjectToInitiativeTool>({
        {R"({"project":"mobile","initiative":"quiet"})",
         {"Project: Mobile App", "Initiative: Quiet"},
         R"(updateProject p1 {"initiativeId":"in2"})",
         R"({"status":"linked","project":"Mobile App","initiative":"Quiet"})"},
        {R"({"project":"mobile","initiative":"growth"})", {"Mobile App is already part of Growth."}, "", ""},
    });
    // Set to the same health that the case below sends, since the answer is expected to report
    // off_track.
    api->postedHealth = Health::offTrack;
    check<PostInitiativeUpdateTool>({
        {R"({"initiative":"growth","health":"off_track","bodyMd":" Slipping "})",
         {"Initiative: Growth", "Health: Off track", "Update:  Slipping "},
         R"(postInitiativeUpdate in1 {"bodyMd":"Slipping","health":"off_track"})",
         R"({"status":"posted","initiative":"Growth","health":"off_track"})"},
    });
}

TEST_F(InitiativeToolsTest, EditInitiativeUpdateIsPlannedButHasNoServiceOperation) {
    InitiativeUpdate mine;
    mine.id = "up1";
    mine.authorId = "u1";
    // The edit below gives new text but no health, so the card's "At risk" has to come from this
    // stored update.
    mine.health = Health::atRisk;
    mine.bodyMd = "Behind";
    InitiativeDetail detail;
    detail.updates = {mine};
    api->initiativeDetails.insert("in1", detail);
    const ToolPlan p = plan<EditInitiativeUpdateTool>(R"({"initiative":"growth","bodyMd":"Caught up"})");
    EXPECT_EQ(cardLines(p), (QStringList{"Initiative: Growth", "Health: At risk", "Update: Caught up"}));
    // The plan is a normal card, but applying it must throw. If apply returns, the next line
    // records a failure, and the endpoint in the error shows which operation was refused.
    try {
        apply(p);
        ADD_FAILURE() << "applied";
    } catch (const AssistantAPIError& error) {
        EXPECT_EQ(error.endpoint(), "edit_initiative_update");
    }
    // Quiet was given no stored updates, so there is nothing of the user's own to remove.
    EXPECT_EQ(questionOf(plan<EditInitiativeUpdateTool>(R"({"initiative":"quiet","removed":true})")),
              "You have no update on Quiet to change.");
    EXPECT_EQ(questionOf(plan<EditInitiativeUpdateTool>(
                  R"({"initiative":"growth","health":"at_risk","removed":true})")),
              "Give the new text or health to edit the update, or removed true, not both.");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
