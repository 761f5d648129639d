/*
 * Pins the HTTP requests the assistant API sends, the trimming and checks that record input passes
 * through, and two implementations that work without a server. Fixture tests script the server's
 * answers first, await a call, then compare the recorded requests. The record grows with each
 * call, so a test that compares targets a second time clears the server in between. Queued answers
 * are used up in order, so the calls must be made in the order their answers were queued.
 */
#include "ai/dispatch/OrvaneAssistantAPI.h"

#include "ai/dispatch/DiagnosticsAssistantAPI.h"
#include "tests/api/account/ClientFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// A fragment without braces, spliced into the records below, so the text before it has to end with
// a comma.
const QByteArray stamps = R"("createdAt":"2025-03-01T00:00:00Z","updatedAt":"2025-03-02T00:00:00Z")";

// Ids count up from the start value, so projects(2) holds p0 and p1. Joining puts commas only
// between items, so a count of 0 still gives a valid empty page.
QByteArray projects(int count, int from = 0) {
    QByteArrayList items;
    for (int i = 0; i < count; ++i)
        items.append(R"({"id":"p)" + QByteArray::number(from + i) + R"(","workspaceId":"w1","name":"P",)" +
                     stamps + "}");
    return R"({"projects":[)" + items.join(',') + "]}";
}

class OrvaneAssistantAPITest : public ClientFixture {
protected:
    // A new API object for each call lets one test switch team scope while the recorded requests
    // stay in one place. No key means all teams.
    OrvaneAssistantAPI assistant(std::optional<QString> teamKey) {
        return OrvaneAssistantAPI(ServiceAPI(client), teamKey);
    }
    // Method and full target, query included, in the order sent. Comparing the whole list
    // therefore also pins how many requests were made.
    QStringList targets() const {
        QStringList out;
        for (const auto& request : server.requests())
            out.append(request.method + " " + QString::fromUtf8(request.target));
        return out;
    }
};

TEST_F(OrvaneAssistantAPITest, ProjectListingsPageByAHundredAndFollowTheTeamScope) {
    // All teams: no team filter. A full page asks for the next one.
    server.enqueue(ScriptedResponse::json(200, projects(100)));
    // The first page is full, so it can't be known to be the last. The empty second page ends the
    // paging, giving 100 + 0 items, with the offset moved on by the page size.
    server.enqueue(ScriptedResponse::json(200, projects(0)));
    EXPECT_EQ(await(assistant(std::nullopt).listProjects(std::nullopt)).size(), 100);
    EXPECT_EQ(targets(), (QStringList{"GET /api/projects?limit=100&offset=0",
                                      "GET /api/projects?limit=100&offset=100"}));

    // One team in scope; an explicit key wins over it.
    server.clear();
    // Three items are fewer than the limit of 100, so paging stops after one request and the
    // cycles answer is still queued for the next call.
    server.enqueue(ScriptedResponse::json(200, projects(3)));
    server.enqueue(ScriptedResponse::json(200, R"({"cycles":[]})"));
    await(assistant(QString("ENG")).listProjects(std::nullopt));
    await(assistant(QString("ENG")).listCycles(QString("OPS")));
    EXPECT_EQ(targets(), (QStringList{"GET /api/projects?teamKey=ENG&limit=100&offset=0",
                                      "GET /api/cycles?teamKey=OPS&limit=100&offset=0"}));

    // Ten pages at most.
    server.clear();
    // This handler ignores the offset and never gives a short page, so only the cap can end the
    // loop: 10 pages of 100 make 1000. The same ids come back on every page, so the total also
    // shows that repeats are not merged.
    server.setHandler([](const RecordedRequest&) { return ScriptedResponse::json(200, projects(100)); });
    EXPECT_EQ(await(assistant(std::nullopt).listProjects(std::nullopt)).size(), 1000);
    EXPECT_EQ(server.requests().size(), 10);
}

TEST_F(OrvaneAssistantAPITest, OperationsSendTheirPathsAndBodies) {
    // Answers are chosen by path instead of from a queue. A path that none of the branches knows
    // gets a 500, so a request to the wrong address makes its call fail.
    server.setHandler([](const RecordedRequest& request) {
        if (request.path().endsWith("/comments"))
            return ScriptedResponse::json(200, R"({"comment":{"id":"c1","issueId":"i1","bodyMd":"hi",)" +
                                                   stamps + "}}");
        if (request.path().startsWith("/api/search"))
            return ScriptedResponse::json(200, R"({"results":[],"hasMore":false})");
        if (request.path().startsWith("/api/members"))
            return ScriptedResponse::json(
                200,
                R"({"members":[],"me":{"userId":"u1","email":"a@example.com","role":"member","workspaceId":"ws1"}})");
        return ScriptedResponse::json(500, R"({"error":"boom"})");
    });
    auto api = assistant(QString("ENG"));
    await(api.addComment("i1", "hi"));
    // 0 is the offset and 3 the limit, as the expected target shows. The ENG scope is not added to
    // a search.
    await(api.search("ORVN-4", {SearchEntityType(SearchEntityType::issue)}, 0, 3));
    await(api.listMembers());
    const auto requests = server.requests();
    EXPECT_EQ(targets(),
              (QStringList{"POST /api/issues/i1/comments",
                           "GET /api/search?q=ORVN-4&types=issue&limit=3&offset=0", "GET /api/members"}));
    EXPECT_EQ(requests[0].body, R"({"bodyMd":"hi"})");

    // A waiting item's key from model output is one encoded path segment.
    server.clear();
    // The slashes become %2F and the question mark %3F. Unencoded, this key would climb out of the
    // waiting path and start a query string. The call fails, but its request is recorded all the
    // same.
    EXPECT_THROW(await(api.resolveWaiting("../issues/x?y", WaitingResolution::replied())), APIError);
    EXPECT_EQ(server.lastRequest().path(), "/api/waiting/..%2Fissues%2Fx%3Fy/resolve");
}

// The contact id contains a slash on purpose: it has to arrive as %2F, or the server would see one
// more path segment.
TEST_F(OrvaneAssistantAPITest, AContactOrCompanyIsReadAfreshByItsIdentifier) {
    server.enqueue(ScriptedResponse::json(
        200, R"({"contact":{"id":"c/1","workspaceId":"w1","name":"Ana","emails":["a@x.com","b@x.com"],)" +
                 stamps + R"(},"deals":[]})"));
    server.enqueue(ScriptedResponse::json(
        200,
        R"({"company":{"id":"co1","workspaceId":"w1","name":"Acme","slug":"acme","domains":["acme.com"],)" +
            stamps + R"(},"contacts":[],"deals":[],"notes":[],"projects":[]})"));
    auto api = assistant(std::nullopt);
    EXPECT_EQ(await(api.fetchContact("c/1")).emails, (QList<QString>{"a@x.com", "b@x.com"}));
    EXPECT_EQ(await(api.fetchCompany("co1")).domains, QList<QString>{"acme.com"});
    EXPECT_EQ(targets(), (QStringList{"GET /api/contacts/c%2F1", "GET /api/companies/co1"}));
}

TEST_F(OrvaneAssistantAPITest, ClientRecordWritesCheckTheirInputBeforeSending) {
    auto api = assistant(std::nullopt);
    // A name of two spaces is empty once trimmed, so it counts as missing.
    const auto noName =
        awaitError<AssistantInputError>(api.createContact(AssistantContactInput{QString("  ")}));
    EXPECT_EQ(noName.message(), "A contact needs a name.");
    // Both domains are blank and get dropped, and the other fields are unset, so no change remains
    // to send.
    const auto nothing = awaitError<AssistantInputError>(
        api.updateCompany("co1", AssistantCompanyInput{std::nullopt, QList<QString>{" ", ""}, std::nullopt}));
    EXPECT_EQ(nothing.message(), "There is nothing to change on that company.");
    EXPECT_TRUE(server.requests().isEmpty());

    // The conversion can be called without a client, so its result is checked directly. The blank
    // email is dropped and the other trimmed, unset phones become an empty list, and a blank
    // company counts as none.
    const auto created = OrvaneAssistantAPI::contactCreation(
        AssistantContactInput{QString(" Ana "), QList<QString>{" ", " ana@example.com "}, std::nullopt,
                              QString(" "), std::nullopt});
    EXPECT_EQ(created.name, "Ana");
    EXPECT_EQ(created.emails, QList<QString>{"ana@example.com"});
    EXPECT_TRUE(created.phones.isEmpty());
    EXPECT_FALSE(created.companyId);
    // An update never clears: a blank company leaves it as it is.
    const auto update =
        OrvaneAssistantAPI::contactUpdate(AssistantContactInput{QString("Ana"), {}, {}, QString(" "), {}});
    EXPECT_TRUE(update.companyId.isAbsent());
    // A deal's contact list goes as given.
    const auto deal =
        OrvaneAssistantAPI::dealUpdate(AssistantDealInput{{}, {}, {}, {}, QList<QString>{" "}, {}});
    // Unlike the emails and domains above, the blank entry is neither trimmed nor dropped.
    EXPECT_EQ(deal.contactIds, QList<QString>{" "});
}

TEST(UnavailableAssistantAPI, EveryOperationRefusesNamingItsTool) {
    // A refusal carries the tool's name, not the method's: fetchIssue reports get_issue and search
    // reports search_work.
    UnavailableAssistantAPI api;
    EXPECT_EQ(awaitError<AssistantAPIError>(api.fetchIssue("x")).message(),
              "Not available in this app yet (needs get_issue).");
    EXPECT_EQ(awaitError<AssistantAPIError>(api.search("q", {}, 0, 3)).endpoint(), "search_work");
    EXPECT_EQ(awaitError<AssistantAPIError>(api.listCycles(std::nullopt)).endpoint(), "list_cycles");
    EXPECT_EQ(awaitError<AssistantAPIError>(api.captureInquiry({})).endpoint(), "capture_inquiry");
    EXPECT_EQ(awaitError<AssistantAPIError>(api.fetchPlanningResume(EntityType(EntityType::project), "p"))
                  .endpoint(),
              "get_resume_context");
    // The two questions about device recordings are answered instead of refused, with no date and
    // an empty list.
    EXPECT_FALSE(await(api.lastDeviceRecordingDate(DeviceRecordingKind::mail)));
    EXPECT_TRUE(api.deviceRecordingKinds().isEmpty());
}

TEST(DiagnosticsAssistantAPI, ReadsTheCannedWorkspaceAndRefusesWrites) {
    DiagnosticsAssistantAPI api;
    EXPECT_EQ(await(api.listIssues(IssueListQuery())).size(), 3);
    // Lookup goes by id, not by identifier: "diag-2" finds the issue whose identifier is DIAG-2,
    // while "DIAG-2" itself is not found.
    EXPECT_EQ(await(api.fetchIssue("diag-2")).issue.identifier, "DIAG-2");
    EXPECT_THROW(await(api.fetchIssue("DIAG-2")), DiagnosticsAssistantAPI::NotFound);
    EXPECT_THROW(await(api.addComment("diag-1", "hi")), DiagnosticsAssistantAPI::ReadOnly);
    EXPECT_TRUE(await(api.search("DIAG-1", {}, 0, 3)).results.isEmpty());
    EXPECT_EQ(DiagnosticsAssistantAPI::workspace().teamKey, "DIAG");
    // The reference date is a fixed instant, not the current time.
    EXPECT_EQ(DiagnosticsAssistantAPI::referenceDate(),
              QDateTime(QDate(2026, 9, 10), QTime(0, 26, 40), Qt::UTC));
    EXPECT_EQ(awaitError<AssistantAPIError>(api.listCycles(std::nullopt)).endpoint(), "list_cycles");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
