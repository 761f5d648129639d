/*
 * Exercises the tools that read work: searching, listing the user's own issues, opening one issue
 * and fetching resume context. The tests fill api with issues, hits or resumes, call run, and then
 * check two sides: the requests and queries that were recorded, and the JSON that came back.
 * Several also look at identifiers, which must know the issues a tool has read so that later calls
 * can name them. Long texts are one character over their limit, so each expected cut ends in an
 * ellipsis.
 */
#include "tests/ai/tools/work/WorkToolFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class WorkReadingToolsTest : public WorkToolTest {
protected:
    // One project is enough for arguments that name a project to resolve to p1.
    void SetUp() override {
        WorkToolTest::SetUp();
        Project mobile;
        mobile.id = "p1";
        mobile.name = "Mobile App";
        api->projects = {mobile};
    }
    // Derives id, identifier and title from one number, so row("7") is i7, ENG-7 and Issue 7.
    // Without a due date the issue belongs to no due window.
    static IssueListItem row(const QString& n, std::optional<CalendarDay> due = std::nullopt) {
        IssueListItem item;
        item.issue = makeIssue("i" + n, "ENG-" + n, "Issue " + n);
        item.issue.dueDate = due;
        return item;
    }
    static SearchResult hit(const QString& type, const QString& title) {
        SearchResult result;
        result.entityType = SearchEntityType::fromWire(type);
        result.entityId = title;
        result.title = title;
        return result;
    }
};

TEST_F(WorkReadingToolsTest, SearchWorkChoosesItsModeAndBuildsTheQuery) {
    // What one call should send. Empty optionals are compared too, so a filter that was not asked
    // for must stay unset in the query. The last three fields matter only when the request is
    // listIssues.
    struct Case {
        QString arguments;
        QString request; // the search request, or "listIssues"
        QList<WorkflowStatusType> statusTypes;
        std::optional<QString> statusId;
        std::optional<QString> q;
    };
    // The table fixes which way a call goes. Cycle alone, or project together with issue, is a
    // text search, even with an empty query. Issue alone, or no types at all, lists issues, and
    // any query text goes into q. Priority and status turn even a deal search into an issue list.
    // A status is read either as a type, like Started, or as the beginning of a status name: "in
    // prog" finds s-doing.
    const QList<Case> cases{
        {R"({"types":["project","issue"],"query":" roof "})", "search roof [project,issue] 0 10", {}, {}, {}},
        {R"({"types":["cycle"]})", "search  [cycle] 0 10", {}, {}, {}},
        {R"({"types":["issue"],"query":"roof"})", "listIssues", {}, {}, QString("roof")},
        {R"({"types":["deal"],"priority":"high","status":"Started"})",
         "listIssues",
         {WorkflowStatusType::started},
         {},
         {}},
        {R"({"status":"in prog"})", "listIssues", {}, QString("s-doing"), {}},
        {R"({})", "listIssues", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        // Both records grow with each call; without clearing them, first() below would return the
        // query of an earlier case.
        api->requests.clear();
        api->issueQueries.clear();
        run<SearchWorkTool>(c.arguments);
        EXPECT_EQ(api->requests, QStringList{c.request});
        if (c.request != "listIssues")
            continue;
        const IssueListQuery& query = api->issueQueries.first();
        EXPECT_EQ(query.teamKey, QString("ENG"));
        EXPECT_EQ(query.limit, 50);
        EXPECT_EQ(query.statusTypes, c.statusTypes);
        EXPECT_EQ(query.statusId, c.statusId);
        EXPECT_EQ(query.q, c.q);
    }
}

TEST_F(WorkReadingToolsTest, SearchWorkTextResultsShowFiveAndCutTitles) {
    // Six hits against a limit of five: the contact is left out and more is set. The first title
    // has 61 characters and comes back as 59 plus the ellipsis.
    api->searchResults = {hit("project", QString(61, QChar('p'))),
                          hit("deal", "Roof deal"),
                          hit("note", "A"),
                          hit("cycle", "B"),
                          hit("company", "C"),
                          hit("contact", "D")};
    const ToolResult result = run<SearchWorkTool>(R"({"types":["project","deal"]})");
    EXPECT_EQ(result.json,
              R"({"results":[{"type":"project","title":")" + QString(59, QChar('p')) + "\u2026" +
                  R"("},{"type":"deal","title":"Roof deal"},{"type":"note","title":"A"},)"
                  R"({"type":"cycle","title":"B"},{"type":"company","title":"C"}],"more":true})");
}

TEST_F(WorkReadingToolsTest, AStatusNoTeamStatusNamesIsAskedAboutNotDropped) {
    const QString question = "No status called \u201Cblocked\u201D. Available: Todo, In Progress, Done.";
    // Both tools must ask before they send anything, also when the project beside the bad status
    // can be resolved. Dropping the filter instead would list issues the user did not ask for.
    for (const QString& arguments :
         {QString(R"({"status":"blocked"})"), QString(R"({"project":"mobile","status":"blocked"})")}) {
        api->requests.clear();
        EXPECT_EQ(ToolJSON::clarificationQuestion(run<SearchWorkTool>(arguments).json), question);
        EXPECT_EQ(ToolJSON::clarificationQuestion(run<ListMyWorkTool>(arguments).json), question);
        EXPECT_TRUE(api->requests.isEmpty()) << "nothing is listed without the filter";
    }
    // Unknown projects and members are treated the same way: the tool asks and does not search
    // without them.
    EXPECT_EQ(ToolJSON::clarificationQuestion(run<SearchWorkTool>(R"({"project":"nope"})").json),
              "No project named \u201Cnope\u201D in this team.");
    EXPECT_EQ(ToolJSON::clarificationQuestion(run<SearchWorkTool>(R"({"assignee":"Zed"})").json),
              "No member here is called \u201CZed\u201D.");
}

TEST_F(WorkReadingToolsTest, DueWindowsKeepTheirDaysAndSayWhenTheFirstPageCutThem) {
    // Wednesday 2026-03-11: this week runs to Sunday the 15th.
    api->listed = {row("1", CalendarDay{2026, 3, 10}), row("2", CalendarDay{2026, 3, 11}), row("3"),
                   row("4", CalendarDay{2026, 3, 15}), row("5", CalendarDay{2026, 3, 16})};
    EXPECT_EQ(run<SearchWorkTool>(R"({"dueWithin":"this_week"})").json,
              R"({"issues":[{"id":"ENG-2","title":"Issue 2","status":"Todo","due":"2026-03-11"},)"
              R"({"id":"ENG-4","title":"Issue 4","status":"Todo","due":"2026-03-15"}]})");
    EXPECT_EQ(run<SearchWorkTool>(R"({"dueWithin":"overdue"})").json,
              R"({"issues":[{"id":"ENG-1","title":"Issue 1","status":"Todo","due":"2026-03-10"}]})");
    EXPECT_EQ(run<SearchWorkTool>(R"({"dueWithin":"next_week"})").json,
              R"({"issues":[{"id":"ENG-5","title":"Issue 5","status":"Todo","due":"2026-03-16"}]})");

    // A full page: issues due this week may lie beyond it, and the answer says so.
    api->listed.clear();
    // Fifty rows equal the query limit, so the page is full. Only the seventh is due this week,
    // yet the answer must be marked limited, as the days are filtered after the page was fetched.
    for (int i = 1; i <= 50; ++i)
        api->listed.append(
            row(QString::number(i), i == 7 ? std::optional(CalendarDay{2026, 3, 12}) : std::nullopt));
    EXPECT_EQ(
        run<SearchWorkTool>(R"({"dueWithin":"this_week"})").json,
        R"({"issues":[{"id":"ENG-7","title":"Issue 7","status":"Todo","due":"2026-03-12"}],"limited":true})");
    // Passing true adds the retrieved and shown counts and a presentation for cards. Both numbers
    // count issues left after the date filter, 1 here and not 50.
    const ToolResult shown = run<SearchWorkTool>(R"({"dueWithin":"this_week"})", true);
    EXPECT_EQ(shown.json,
              R"({"issues":[{"id":"ENG-7","title":"Issue 7","status":"Todo","due":"2026-03-12"}],)"
              R"("retrieved":1,"shown":1,"limited":true})");
    // The next line dereferences the presentation, so the test has to stop here if there is none.
    ASSERT_TRUE(shown.presentation);
    EXPECT_TRUE(shown.presentation->mayHaveMore);
}

TEST_F(WorkReadingToolsTest, ListMyWorkQueries) {
    using T = WorkflowStatusType;
    // The types that count as open, in the order the query has to list them, since the lists are
    // compared element by element.
    const QList<WorkflowStatusType> open{T::triage, T::backlog, T::unstarted, T::started};
    struct Case {
        QString arguments;
        QList<WorkflowStatusType> types;
        std::optional<QString> statusId;
        std::optional<QString> projectId;
    };
    // With no arguments only open work is asked for; includeCompleted lifts that by sending no
    // types at all. The word completed names a type, whereas Done names a status, so it goes out
    // as an id with the type list left empty.
    const QList<Case> cases{
        {"{}", open, {}, {}},
        {R"({"includeCompleted":true})", {}, {}, {}},
        {R"({"status":"completed"})", {T::completed}, {}, {}},
        {R"({"status":"Done","project":"mobile"})", {}, QString("s-done"), QString("p1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        api->issueQueries.clear();
        run<ListMyWorkTool>(c.arguments);
        ASSERT_EQ(api->issueQueries.size(), 1);
        const IssueListQuery& query = api->issueQueries.first();
        EXPECT_EQ(query.assigneeId, QString("u1"));
        EXPECT_EQ(query.teamKey, QString("ENG"));
        EXPECT_EQ(query.limit, 50);
        EXPECT_EQ(query.statusTypes, c.types);
        EXPECT_EQ(query.statusId, c.statusId);
        EXPECT_EQ(query.projectId, c.projectId);
    }
    // Without a current user there is nobody to filter by. The tool must answer with an empty list
    // and send no query, because one without an assignee would not be limited to the user's own
    // work.
    meta.currentUserId.reset();
    api->issueQueries.clear();
    EXPECT_EQ(run<ListMyWorkTool>(R"({"status":"started"})").json, R"({"issues":[]})");
    EXPECT_TRUE(api->issueQueries.isEmpty());
}

TEST_F(WorkReadingToolsTest, ListMyWorkShowsFiveAndCountsWithCards) {
    for (int i = 1; i <= 7; ++i)
        api->listed.append(row(QString::number(i)));
    // Three assignee states are told apart: a known member is shown by name, an id that matches no
    // member becomes null, and an issue with no assignee has no assignee key at all.
    api->listed[0].issue.assigneeId = "u1";
    api->listed[1].issue.assigneeId = "gone";
    const ToolResult result = run<ListMyWorkTool>("{}", true);
    EXPECT_EQ(
        result.json,
        R"({"issues":[{"id":"ENG-1","title":"Issue 1","status":"Todo","assignee":"Ana Ruiz"},)"
        R"({"id":"ENG-2","title":"Issue 2","status":"Todo","assignee":null},)"
        R"({"id":"ENG-3","title":"Issue 3","status":"Todo"},{"id":"ENG-4","title":"Issue 4","status":"Todo"},)"
        R"({"id":"ENG-5","title":"Issue 5","status":"Todo"}],"retrieved":7,"shown":5,"more":true})");
    ASSERT_TRUE(result.presentation);
    // The cards get all seven rows, although the JSON stops at five.
    EXPECT_EQ(result.presentation->rows.size(), 7);
    EXPECT_EQ(result.presentation->rows.first().title, "ENG-1 \u2014 Issue 1");
    // Listing has to register the identifiers, and looking them up ignores case.
    EXPECT_EQ(identifiers->resolve("eng-5"), QString("i5"));
}

TEST_F(WorkReadingToolsTest, GetIssueReadsOneIssue) {
    // The title, the description and the first attachment name are each one over their limits of
    // 80, 280 and 40 characters.
    Issue main = makeIssue("i42", "ENG-42", QString(81, QChar('t')));
    main.priority = IssuePriority::high;
    main.descriptionMd = QString(281, QChar('d'));
    // The reference leads to the stored detail, so the labels, comments and relations set below
    // are what the tool will read.
    IssueDetail& detail = known(main);
    detail.labels = {label("Bug")};
    IssueComment first;
    first.bodyMd = "first";
    IssueComment last;
    last.bodyMd = "last";
    // Comments run from oldest to newest, and lastComment takes the end of the list.
    detail.comments = {first, last};
    auto relation = [](const QString& source, const QString& target, IssueRelationType::Case type) {
        IssueRelation r;
        r.sourceIssueId = source;
        r.targetIssueId = target;
        r.relation = IssueRelationType(type);
        return r;
    };
    // Links are worded from the side of ENG-42. Where it is the target the relation is turned
    // round: i7 blocks i42 becomes blocked_by ENG-7. Where it is the source the relation stays as
    // stored. The link to i-gone is skipped because no related issue has that id, and it does not
    // use up one of the three places; the fifth relation comes too late and is dropped.
    detail.relations = {relation("i7", "i42", IssueRelationType::blocks),
                        relation("i42", "i-gone", IssueRelationType::relatesTo),
                        relation("i8", "i42", IssueRelationType::duplicates),
                        relation("i42", "i9", IssueRelationType::blockedBy),
                        relation("i42", "i10", IssueRelationType::blocks)};
    detail.relatedIssues = {makeIssue("i7", "ENG-7", "a"), makeIssue("i8", "ENG-8", "b"),
                            makeIssue("i9", "ENG-9", "c"), makeIssue("i10", "ENG-10", "d")};
    // Five attachments against a limit of four, so file 5 does not appear.
    for (int i = 1; i <= 5; ++i) {
        IssueAttachment attachment;
        attachment.title = i == 1 ? QString(41, QChar('a')) : "file " + QString::number(i);
        detail.attachments.append(attachment);
    }
    const ToolResult result = run<GetIssueTool>(R"({"issue":" eng-42 "})");
    EXPECT_EQ(
        result.json,
        R"({"id":"ENG-42","title":")" + QString(79, QChar('t')) + "\u2026" +
            R"(","status":"Todo","priority":"high","assignee":null,"due":null,"labels":["Bug"],)"
            R"("description":")" +
            QString(279, QChar('d')) + "\u2026" +
            R"(","lastComment":"last","links":["blocked_by ENG-7","duplicated_by ENG-8","blocked_by ENG-9"],)"
            R"("attachments":[")" +
            QString(39, QChar('a')) + "\u2026" + R"(","file 2","file 3","file 4"]})");
    ASSERT_EQ(result.chips.size(), 1);
    EXPECT_EQ(result.chips.first().navigate, QString("/issues/i42"));
    // ENG-10 was cut from the links but must still be resolvable, so the related issues are
    // registered regardless of what the answer shows.
    EXPECT_EQ(identifiers->resolve("ENG-10"), QString("i10"));

    // An unknown identifier is not an error: the tool first searches for it, as the recorded
    // request shows, and then reports not_found with a hint.
    EXPECT_EQ(run<GetIssueTool>(R"({"issue":"ENG-404"})").json,
              R"({"status":"not_found","hint":"search_work first"})");
    EXPECT_TRUE(api->requests.contains("search ENG-404 [issue] 0 3"));
}

TEST_F(WorkReadingToolsTest, ResumeContextOfEachKind) {
    // The known issue has the title Login, while the resume below brings a longer one. The answer
    // must use the title from the resume; the known issue serves to turn eng-3 into an id.
    known(makeIssue("i3", "ENG-3", "Login"));
    api->issueResume.issue = makeIssue("i3", "ENG-3", QString(61, QChar('t')));
    api->issueResume.currentStateSummary = QString(241, QChar('s'));
    api->issueResume.staleForDays = 12;
    // Four actions, of which three are kept, and the first is also cut from 81 to 80 characters.
    api->issueResume.suggestedNextActions = {QString(81, QChar('a')), "b", "c", "d"};
    IssueComment older;
    older.bodyMd = "older";
    IssueComment newest;
    newest.bodyMd = "newest";
    api->issueResume.latestComments = {older, newest};
    EXPECT_EQ(run<GetResumeContextTool>(R"({"entityType":"issue","name":"eng-3"})").json,
              R"({"id":"ENG-3","title":")" + QString(59, QChar('t')) + "\u2026" + R"(","summary":")" +
                  QString(239, QChar('s')) + "\u2026" + R"(","staleForDays":12,"nextActions":[")" +
                  QString(79, QChar('a')) + "\u2026" + R"(","b","c"],"lastComment":"newest"})");

    Initiative growth;
    growth.id = "in1";
    growth.name = "Growth";
    api->initiatives = {growth};
    // Projects and initiatives share this one resume, so their summaries look alike. What tells
    // them apart is the recorded request, checked below, which holds the kind and the resolved id.
    // With no comments or actions, lastComment is missing but nextActions stays as an empty list.
    api->planningResume.currentStateSummary = "Quiet";
    EXPECT_EQ(run<GetResumeContextTool>(R"({"entityType":"project","name":"mobile"})").json,
              R"({"project":"Mobile App","summary":"Quiet","staleForDays":0,"nextActions":[]})");
    EXPECT_EQ(run<GetResumeContextTool>(R"({"entityType":"initiative","name":"growth"})").json,
              R"({"initiative":"Growth","summary":"Quiet","staleForDays":0,"nextActions":[]})");
    EXPECT_TRUE(api->requests.contains("fetchPlanningResume project p1"));
    EXPECT_TRUE(api->requests.contains("fetchPlanningResume initiative in1"));

    // A name that cannot be found leads to a question for each kind. The issue name is repeated as
    // typed, which is why a space stands before the full stop.
    const QList<std::pair<QString, QString>> questions{
        {R"({"entityType":"issue","name":"ENG-404 "})",
         "I couldn\u2019t find ENG-404 . Search for the issue first."},
        {R"({"entityType":"project","name":"web"})", "There is no project named \u201Cweb\u201D."},
        {R"({"entityType":"initiative","name":"x"})", "There is no initiative named \u201Cx\u201D."},
    };
    for (const auto& [arguments, question] : questions)
        EXPECT_EQ(ToolJSON::clarificationQuestion(run<GetResumeContextTool>(arguments).json), question);
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
