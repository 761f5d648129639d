/*
 * Checks creating, updating and commenting on issues, from the arguments through the card or
 * question to the request recorded by a fake service. The fixture supplies two projects and the
 * issue the fake hands back on creation, and tests register further issues when they need them.
 * Plans are compared first and then applied, so that what a person confirms and what is written
 * are checked together. Other tests fix the order of questions, the key sent with a creation and
 * the merging of labels at apply time.
 */
#include "tests/ai/tools/work/WorkToolFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class IssueToolsTest : public WorkToolTest {
protected:
    void SetUp() override {
        WorkToolTest::SetUp();
        Project mobile;
        mobile.id = "p1";
        mobile.name = "Mobile App";
        // Mobile App belongs to an initiative and Web Site does not. An issue created in Mobile
        // App is expected to send this initiative's id as well.
        mobile.initiativeId = "init-1";
        Project web;
        web.id = "p2";
        web.name = "Web Site";
        api->projects = {mobile, web};
        // The fake returns this issue whatever was asked for, which is why the answers say ENG-9
        // even for the case in the Operations team.
        api->createdIssue = makeIssue("i9", "ENG-9", "Fix login");
    }
    // Gives an empty string when nothing was recorded, since taking the last element of an empty
    // list is not allowed.
    QString lastRequest() const { return api->requests.isEmpty() ? QString() : api->requests.last(); }
};

TEST_F(IssueToolsTest, CreateIssueCardAndRequest) {
    // One character over the card's limit of 120: the card shows 119 and an ellipsis, and the
    // request keeps all 121.
    const QString longText = QString(121, QChar('d'));
    struct Case {
        QString arguments;
        QStringList lines;
        QString request; // the body sent on apply
    };
    // "frontend" and "Frontend" become one existing label, and the unknown "legacy" is skipped
    // with a note. Unlike an update, a creation is not held up by a date it can't read: the card
    // shows a dash and a note, and the body leaves the date out. A description of spaces is left
    // out too. The project brings its initiative's id along.
    const QList<Case> cases{
        {R"({"title":"  Fix login "})",
         {"Title:   Fix login "},
         R"({"labels":[],"teamKey":"ENG","title":"Fix login"})"},
        {R"({"title":"Fix login","assignee":"ben","project":"mobile","status":"in prog","priority":"high",)"
         R"("descriptionMd":")" +
             longText + R"(","dueDate":"tomorrow","labels":["frontend","Frontend","legacy"]})",
         {"Title: Fix login", "Assignee: Ben Ode", "Project: Mobile App", "Status: In Progress",
          "Priority: High", "Description: " + QString(119, QChar('d')) + "\u2026", "Due: Mar 12",
          "Labels: Frontend",
          "Skipped labels: legacy [Not existing labels \u2014 add them from the composer if wanted.]"},
         R"({"assigneeId":"u2","descriptionMd":")" + longText +
             R"(","dueDate":"2026-03-12","initiativeId":"init-1","labels":["Frontend"],"priority":"high",)"
             R"("projectId":"p1","statusId":"s-doing","teamKey":"ENG","title":"Fix login"})"},
        {R"({"title":"Fix login","team":"ops","dueDate":"someday","descriptionMd":"   "})",
         {"Title: Fix login", "Team: Operations", "Description:    ",
          "Due: \u2014 [Couldn\u2019t read \u201Csomeday\u201D \u2014 set it after creating.]"},
         R"({"labels":[],"teamKey":"OPS","title":"Fix login"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        // Cleared before planning rather than after it, so the check below can show that planning
        // itself recorded nothing.
        api->requests.clear();
        const ToolPlan p = plan<CreateIssueTool>(c.arguments);
        ASSERT_TRUE(p.isConfirm()) << questionOf(p).toStdString();
        EXPECT_EQ(cardLines(p), c.lines);
        EXPECT_TRUE(api->requests.isEmpty()) << "planning writes nothing";
        const ToolResult result = apply(p);
        ASSERT_EQ(api->requests.size(), 1);
        // The body is compared from the end because a key that differs between plans stands before
        // it in the recorded request.
        EXPECT_TRUE(lastRequest().endsWith(" " + c.request)) << lastRequest().toStdString();
        EXPECT_EQ(result.json, R"({"status":"created","id":"ENG-9","title":"Fix login"})");
        ASSERT_EQ(result.chips.size(), 2);
        EXPECT_EQ(result.chips[0].navigate, QString("/issues/i9"));
        EXPECT_EQ(result.chips[1].send, QString("Add a comment to ENG-9: "));
    }
    // Creating an issue also makes its identifier known, so a later message can refer to ENG-9.
    // The lookup ignores case and surrounding spaces.
    EXPECT_EQ(identifiers->resolve(" eng-9 "), QString("i9"));
}

TEST_F(IssueToolsTest, CreateIssueAsksInTheOrderAssigneeProjectTeamStatus) {
    // The first three rows each hold two values that can't be resolved, and the question must be
    // about the earlier one. With both Zed and "nope" wrong, the assignee is asked about and the
    // project is not mentioned.
    const QList<std::pair<QString, QString>> cases{
        {R"({"title":"x","assignee":"Zed","project":"nope"})",
         "No member here is called \u201CZed\u201D. Who should it be?"},
        {R"({"title":"x","project":"nope","team":"sales"})",
         "There is no project named \u201Cnope\u201D in this team."},
        {R"({"title":"x","team":"Sales","status":"blocked"})", "There is no team named \u201CSales\u201D."},
        {R"({"title":"x","status":"Blocked"})",
         "No status called \u201CBlocked\u201D. Available: Todo, In Progress, Done."},
    };
    for (const auto& [arguments, question] : cases) {
        SCOPED_TRACE(arguments.toStdString());
        EXPECT_EQ(questionOf(plan<CreateIssueTool>(arguments)), question);
    }
}

TEST_F(IssueToolsTest, CreateIssueKeepsOneKeyPerProposalAndADraftForTheComposer) {
    const ToolPlan p = plan<CreateIssueTool>(R"({"title":" Call Ana ","assignee":"me","dueDate":"someday"})");
    // Applying one plan twice must send the same key, the second word of the request, so the key
    // belongs to the plan and not to the apply. A fresh plan gets another key even for the same
    // title.
    apply(p);
    apply(p);
    ASSERT_EQ(api->requests.size(), 2);
    EXPECT_EQ(api->requests[0].section(' ', 1, 1), api->requests[1].section(' ', 1, 1));
    apply(plan<CreateIssueTool>(R"({"title":"Call Ana"})"));
    // Requests are not cleared in this test, so after the two counted above the new plan's request
    // is at index 2.
    EXPECT_NE(api->requests[2].section(' ', 1, 1), api->requests[0].section(' ', 1, 1));

    // The draft keeps the title as typed for its transcript and trimmed for its title. "me"
    // becomes u1, and the unread date is kept as text instead of being dropped.
    const PendingIssueDraft draft = p.confirmation()->composerDraft();
    EXPECT_EQ(draft.transcript, " Call Ana ");
    EXPECT_EQ(draft.title, "Call Ana");
    EXPECT_EQ(draft.teamId, QString("t1"));
    EXPECT_EQ(draft.assignee, (ResolvedField{"u1", "Ana Ruiz"}));
    EXPECT_EQ(draft.dueDate, DraftDueDate::unresolved("someday"));
}

TEST_F(IssueToolsTest, UpdateIssueProposesOnlyRealChanges) {
    // A title of 51 characters is cut in two ways: the issue line shows 49 and an ellipsis, 50 in
    // all, while the old side of a title change shows 39 and an ellipsis, 40 in all.
    Issue base = makeIssue("i1", "ENG-1", QString(51, QChar('t')));
    base.assigneeId = "u1";
    base.priority = IssuePriority::low;
    base.projectId = "p2";
    base.dueDate = CalendarDay{2026, 3, 20};
    known(base).labels = {label("Bug")};
    const QString issueLine = "Issue: ENG-1 \u2014 " + QString(49, QChar('t')) + "\u2026";
    struct Case {
        QString arguments;
        QStringList lines;
        QString request;
        QString answer;
    };
    // The cases share one stored issue: the third still expects Ana Ruiz as the old assignee after
    // the second cleared her, so they rely on apply leaving that issue as it was. "No-One" is sent
    // as null. Labels are only added: with Bug already there, the card lists Frontend alone, but
    // the request holds the full list of both.
    const QList<Case> cases{
        {R"({"issue":"eng-1","title":"New title","status":"in progress","priority":"none"})",
         {issueLine, "Title: " + QString(39, QChar('t')) + "\u2026 \u2192 New title",
          "Status: Todo \u2192 In Progress", "Priority: Low \u2192 No priority"},
         R"({"priority":"none","statusId":"s-doing","title":"New title"})",
         R"({"status":"updated","id":"ENG-1","changed":["title","status","priority"]})"},
        {R"({"issue":"ENG-1","assignee":"No-One","project":"mobile","dueDate":"tomorrow","archived":true})",
         {issueLine, "Assignee: Ana Ruiz \u2192 Unassigned", "Project: Mobile App",
          "Due: Mar 20 \u2192 Mar 12", "Archive: ENG-1"},
         R"({"archived":true,"assigneeId":null,"dueDate":"2026-03-12","projectId":"p1"})",
         R"({"status":"updated","id":"ENG-1","changed":["assignee","project","due date","archived"]})"},
        {R"({"issue":"ENG-1","assignee":"ben","labels":["bug","frontend","legacy"]})",
         {issueLine, "Assignee: Ana Ruiz \u2192 Ben Ode", "Add labels: Frontend",
          "Skipped labels: legacy [Not existing labels.]"},
         R"({"assigneeId":"u2","labels":["Bug","Frontend"]})",
         R"({"status":"updated","id":"ENG-1","changed":["assignee","labels"]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        const ToolPlan p = plan<UpdateIssueTool>(c.arguments);
        ASSERT_TRUE(p.isConfirm()) << questionOf(p).toStdString();
        EXPECT_EQ(cardLines(p), c.lines);
        api->requests.clear();
        const ToolResult result = apply(p);
        // Looks at the last request alone, because an update that touches labels fetches the issue
        // before it writes.
        EXPECT_EQ(lastRequest(), "updateIssue i1 " + c.request);
        EXPECT_EQ(result.json, c.answer);
        ASSERT_EQ(result.chips.size(), 1);
        EXPECT_EQ(result.chips[0].label, "Open ENG-1");
        EXPECT_EQ(result.chips[0].navigate, QString("/issues/i1"));
    }
}

TEST_F(IssueToolsTest, UpdateIssueQuestions) {
    // The stored values are picked to equal those in the second case below. Tomorrow is March 12,
    // "Ana" is u1, and "legacy" is no existing label, so it adds nothing and the tool has no
    // change to propose.
    Issue base = makeIssue("i1", "ENG-1", "Login");
    base.assigneeId = "u1";
    base.dueDate = CalendarDay{2026, 3, 12};
    known(base).labels = {label("Frontend")};
    // An update asks about a date it can't read, where a creation would go ahead without it.
    // Unknown names are repeated in the question as they were typed.
    const QList<std::pair<QString, QString>> cases{
        {R"({"issue":"ENG-404","title":"x"})", "I couldn\u2019t find ENG-404. Search for the issue first."},
        {R"({"issue":"ENG-1","title":"Login","assignee":"Ana","dueDate":"tomorrow","status":"todo",)"
         R"("labels":["Frontend","legacy"],"archived":false})",
         "Nothing to change on ENG-1 \u2014 it already matches."},
        {R"({"issue":"ENG-1","dueDate":"someday"})",
         "I couldn\u2019t read the date \u201Csomeday\u201D. When exactly?"},
        {R"({"issue":"ENG-1","assignee":"Zed"})", "No member here is called \u201CZed\u201D."},
        {R"({"issue":"ENG-1","status":"Blocked"})",
         "No status called \u201CBlocked\u201D. Available: Todo, In Progress, Done."},
    };
    for (const auto& [arguments, question] : cases) {
        SCOPED_TRACE(arguments.toStdString());
        EXPECT_EQ(questionOf(plan<UpdateIssueTool>(arguments)), question);
    }
}

// The request replaces the whole label list, so a list built at planning time, Bug and Frontend,
// would wipe out a label added since. Apply must therefore read the issue again and add to what it
// finds.
TEST_F(IssueToolsTest, ALabelAddedWhileTheCardWaitsSurvivesTheApply) {
    known(makeIssue("i1", "ENG-1", "Login")).labels = {label("Bug")};
    const ToolPlan p = plan<UpdateIssueTool>(R"({"issue":"ENG-1","labels":["frontend"]})");
    ASSERT_TRUE(p.isConfirm());
    // Someone else labels the issue before the person applies the card.
    api->details["i1"].labels = {label("Bug"), label("Urgent fix")};
    api->requests.clear();
    apply(p);
    // The order matters as much as the content: the fetch comes first, and the new label goes
    // after the two found by it.
    EXPECT_EQ(api->requests,
              (QStringList{"fetchIssue i1", R"(updateIssue i1 {"labels":["Bug","Urgent fix","Frontend"]})"}));
}

TEST_F(IssueToolsTest, AddIssueComment) {
    known(makeIssue("i5", "ENG-5", "Login"));
    // Two spaces follow this text in the arguments and must be gone from the request, which
    // otherwise carries all 201 characters. The card shows 199 and an ellipsis.
    const QString long201 = QString(201, QChar('c'));
    const ToolPlan p = plan<AddIssueCommentTool>(R"({"issue":"eng-5","bodyMd":")" + long201 + R"(  "})");
    // The card names the issue the reference resolved to.
    EXPECT_EQ(cardLines(p),
              (QStringList{"Issue: ENG-5 \u2014 Login", "Comment: " + QString(199, QChar('c')) + "\u2026"}));
    const ToolResult result = apply(p);
    EXPECT_EQ(lastRequest(), "addComment i5 " + long201);
    EXPECT_EQ(result.json, R"({"status":"commented","id":"ENG-5"})");
    EXPECT_EQ(result.chips.first().navigate, QString("/issues/i5"));
    // An identifier that is not known leads to a question at planning time, so no card is offered
    // for it.
    EXPECT_EQ(questionOf(plan<AddIssueCommentTool>(R"({"issue":"ENG-77","bodyMd":"x"})")),
              "I couldn\u2019t find ENG-77. Search for the issue first.");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
