/*
 * Checks the cycle tools: week phrases become date ranges, and cycles are created, closed and
 * given issues. SetUp provides one active, one upcoming and one completed cycle, and each test
 * registers the issues it needs through known. The table tests plan a tool, compare its card or
 * question, and for a card clear the api's request log and apply it, so that the log holds just
 * what applying sent. Days on a card are inclusive, while the end sent to the api is the midnight
 * after the last day.
 */
#include "ai/tools/work/CycleWeeks.h"

#include "tests/ai/tools/work/WorkToolFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// Midnight local time in the wire format. Expected requests are built with it because the text
// depends on the machine's time zone.
QString instant(int year, int month, int day) {
    return OrvaneCoding::formatISO8601(QDateTime(QDate(year, month, day), QTime(0, 0)));
}

class CycleToolsTest : public WorkToolTest {
protected:
    void SetUp() override {
        WorkToolTest::SetUp();
        auto cycle = [](const QString& id, qint64 number, std::optional<QString> name,
                        CycleStatus::Case status) {
            Cycle c;
            c.id = id;
            c.number = number;
            c.name = name;
            c.status = CycleStatus(status);
            return c;
        };
        // The active cycle has no name and is called "Cycle 14" after its number. The completed
        // one is there to be refused as a target.
        api->cycles = {cycle("c14", 14, std::nullopt, CycleStatus::active),
                       cycle("c15", 15, QString("Spring push"), CycleStatus::upcoming),
                       cycle("c13", 13, QString("Old"), CycleStatus::completed)};
    }
};

TEST_F(CycleToolsTest, WeekPhrasesRunMondayToSunday) {
    const QDateTime wednesday(QDate(2026, 3, 11), QTime(10, 0));
    const QDateTime sunday(QDate(2026, 3, 15), QTime(10, 0));
    struct Case {
        QString phrase;
        QDateTime now;
        std::optional<std::pair<CalendarDay, CalendarDay>> week;
    };
    // Sunday closes the week that began six days before, so on March 15 "this week" is still March
    // 9 to 15 and "next week" starts the day after. The phrase is found inside longer text in any
    // case, but "weekend" isn't a week.
    const QList<Case> cases{
        {"this week", wednesday, std::pair{CalendarDay{2026, 3, 9}, CalendarDay{2026, 3, 15}}},
        {"Starting THIS week", wednesday, std::pair{CalendarDay{2026, 3, 9}, CalendarDay{2026, 3, 15}}},
        {"this week", sunday, std::pair{CalendarDay{2026, 3, 9}, CalendarDay{2026, 3, 15}}},
        {"next week", sunday, std::pair{CalendarDay{2026, 3, 16}, CalendarDay{2026, 3, 22}}},
        {"weekend", wednesday, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase.toStdString());
        EXPECT_EQ(cycleweeks::weekRange(c.phrase, c.now), c.week);
    }
}

TEST_F(CycleToolsTest, CreateCycleCardsAndRequests) {
    known(makeIssue("i1", "ENG-1", "a"));
    known(makeIssue("i2", "ENG-2", "b"));
    struct Case {
        QString arguments;
        QStringList lines;
        QString request;
    };
    // A start phrase takes the Monday and an end phrase the Sunday. An end of March 15 is sent as
    // the start of March 16. Without a name, a single week is called "Week of Mar 9" and a longer
    // span "Cycle from Mar 9". In the second case " eng-1" and "ENG-1" count as one issue, the
    // blank entry is dropped and ENG-404 is reported as not found; when no issue is found the card
    // shows a dash.
    const QList<Case> cases{
        {R"({"startsAt":"this week","endsAt":"this week"})",
         {"Name: Week of Mar 9", "Team: Engineering", "Starts: Mar 9", "Ends: Mar 15"},
         R"({"endsAt":")" + instant(2026, 3, 16) + R"(","name":"Week of Mar 9","startsAt":")" +
             instant(2026, 3, 9) + R"(","teamKey":"ENG"})"},
        {R"({"team":"ops","name":"  ","startsAt":"this week","endsAt":"next week","issues":[" eng-1","ENG-1","ENG-404"," "]})",
         {"Name: Cycle from Mar 9", "Team: Operations", "Starts: Mar 9", "Ends: Mar 22",
          "Issues: ENG-1 [Not found: ENG-404]"},
         R"({"endsAt":")" + instant(2026, 3, 23) + R"(","name":"Cycle from Mar 9","startsAt":")" +
             instant(2026, 3, 9) + R"(","teamKey":"OPS"})"},
        {R"({"name":"Sprint","startsAt":"2026-04-01","endsAt":"2026-04-14","issues":["ENG-9"]})",
         {"Name: Sprint", "Team: Engineering", "Starts: Apr 1", "Ends: Apr 14",
          "Issues: \u2014 [Not found: ENG-9]"},
         R"({"endsAt":")" + instant(2026, 4, 15) + R"(","name":"Sprint","startsAt":")" + instant(2026, 4, 1) +
             R"(","teamKey":"ENG"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        const ToolPlan p = plan<CreateCycleTool>(c.arguments);
        EXPECT_EQ(cardLines(p), c.lines);
        if (!p.isConfirm())
            continue;
        api->requests.clear();
        apply(p);
        ASSERT_FALSE(api->requests.isEmpty());
        // Only the first request is compared, because moving the found issues follows the creation
        // and adds requests of its own.
        EXPECT_EQ(api->requests.first(), "createCycle " + c.request);
    }
}

TEST_F(CycleToolsTest, CreateCycleQuestions) {
    // The unreadable date is quoted as it was given, with its leading space. Equal start and end
    // days are refused too. In the third case the start is Monday the 16th and the end is Sunday
    // the 15th.
    const QList<std::pair<QString, QString>> cases{
        {R"({"startsAt":" someday","endsAt":"this week"})",
         "I couldn\u2019t read the date \u201C someday\u201D. When exactly?"},
        {R"({"startsAt":"2026-03-20","endsAt":"2026-03-20"})",
         "The cycle would end before it starts (2026-03-20 \u2192 2026-03-20)."},
        {R"({"startsAt":"next week","endsAt":"this week"})",
         "The cycle would end before it starts (2026-03-16 \u2192 2026-03-15)."},
        {R"({"team":"sales","startsAt":"this week","endsAt":"this week"})",
         "There is no team named \u201Csales\u201D."},
    };
    for (const auto& [arguments, question] : cases) {
        SCOPED_TRACE(arguments.toStdString());
        EXPECT_EQ(questionOf(plan<CreateCycleTool>(arguments)), question);
    }
}

TEST_F(CycleToolsTest, ACycleThatCannotTakeAnIssueIsStillReportedCreated) {
    known(makeIssue("i1", "ENG-1", "a"));
    known(makeIssue("i2", "ENG-2", "b"));
    known(makeIssue("i3", "ENG-3", "c"));
    // The update of ENG-2 fails in the middle of the list, so the test can tell that the tool goes
    // on to ENG-3 and doesn't give up the new cycle.
    api->failingUpdates = {"i2"};
    const ToolPlan p = plan<CreateCycleTool>(
        R"({"name":"Sprint","startsAt":"this week","endsAt":"this week","issues":["ENG-1","ENG-2","ENG-3"]})");
    api->requests.clear();
    const ToolResult result = apply(p);
    EXPECT_EQ(result.json,
              R"({"status":"created","cycle":"Sprint","starts":"2026-03-09","ends":"2026-03-15",)"
              R"("moved":["ENG-1","ENG-3"],"failed":["ENG-2"]})");
    EXPECT_EQ(api->requests.size(), 4) << "one cycle made, every issue tried once";
    // The issues can be moved only after the creation, since they need the id it returned,
    // "c-new".
    EXPECT_EQ(api->requests[1], R"(updateIssue i1 {"cycleId":"c-new"})");
    ASSERT_EQ(result.chips.size(), 1);
    EXPECT_EQ(result.chips.first().navigate, QString("/cycles/c-new"));
}

TEST_F(CycleToolsTest, AssignAndCloseCycles) {
    // ENG-1 starts out in c14 and ENG-2 in no cycle, which the removal and "already in" cases rely
    // on.
    Issue inCycle = makeIssue("i1", "ENG-1", "a");
    inCycle.cycleId = "c14";
    known(inCycle);
    known(makeIssue("i2", "ENG-2", "b"));
    struct Case {
        QString tool;
        QString arguments;
        QStringList lines; // or the question
        QString request;
        QString answer;
    };
    // The counts in the closing answer come from this result and not from the card, so both
    // closing cases tell 3 and 2.
    api->closeResult.cycle.id = "c14";
    api->closeResult.cycle.number = 14;
    api->closeResult.incompleteCount = 3;
    api->closeResult.movedCount = 2;
    // "No One" and "none" both mean no cycle: that sends a null id, or is answered with a remark
    // when the issue has no cycle. The completed cycle "old" isn't found as a target. ENG-99 is
    // asked about before "old", so the issue is looked up first. For closing, "spring" is enough
    // to find "Spring push", a blank target leaves the work where it is, and the closing cycle
    // can't be its own target.
    const QList<Case> cases{
        {"assign",
         R"({"issue":"eng-2","cycle":"cycle 14"})",
         {"Issue: ENG-2", "Cycle: Cycle 14"},
         R"(updateIssue i2 {"cycleId":"c14"})",
         R"({"status":"moved","id":"ENG-2","cycle":"Cycle 14"})"},
        {"assign",
         R"({"issue":"ENG-1","cycle":"No One"})",
         {"Issue: ENG-1", "Cycle: Removed from its cycle"},
         R"(updateIssue i1 {"cycleId":null})",
         R"({"status":"removed","id":"ENG-1"})"},
        {"assign", R"({"issue":"ENG-2","cycle":"none"})", {"ENG-2 isn\u2019t in a cycle."}, "", ""},
        {"assign", R"({"issue":"ENG-1","cycle":"cycle 14"})", {"ENG-1 is already in Cycle 14."}, "", ""},
        {"assign",
         R"({"issue":"ENG-1","cycle":"old"})",
         {"There is no cycle named \u201Cold\u201D."},
         "",
         ""},
        {"assign",
         R"({"issue":"ENG-99","cycle":"old"})",
         {"I couldn\u2019t find ENG-99. Search for the issue first."},
         "",
         ""},
        {"close",
         R"({"cycle":"cycle 14","moveIncompleteTo":"spring"})",
         {"Close: Cycle 14", "Unfinished work: \u2192 Spring push"},
         R"(closeCycle c14 {"moveIncompleteToCycleId":"c15"})",
         R"({"status":"closed","cycle":"Cycle 14","incomplete":3,"moved":2})"},
        {"close",
         R"({"cycle":"cycle 14","moveIncompleteTo":"  "})",
         {"Close: Cycle 14", "Unfinished work: Stays in the cycle"},
         R"(closeCycle c14 {"moveIncompleteToCycleId":null})",
         R"({"status":"closed","cycle":"Cycle 14","incomplete":3,"moved":2})"},
        {"close",
         R"({"cycle":"cycle 14","moveIncompleteTo":"Cycle 14"})",
         {"Unfinished work can\u2019t move into the cycle being closed."},
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        const ToolPlan p = c.tool == "assign" ? plan<AssignIssueToCycleTool>(c.arguments)
                                              : plan<CloseCycleTool>(c.arguments);
        EXPECT_EQ(cardLines(p), c.lines);
        // An empty request marks a case that ends in a question, which has nothing to apply.
        if (c.request.isEmpty())
            continue;
        api->requests.clear();
        const ToolResult result = apply(p);
        // The whole log is compared, so a second request would fail the case as surely as a wrong
        // one.
        EXPECT_EQ(api->requests, QStringList{c.request});
        EXPECT_EQ(result.json, c.answer);
    }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
