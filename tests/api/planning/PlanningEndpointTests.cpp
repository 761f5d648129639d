/*
 * Checks the planning calls (projects, milestones, cycles, initiatives and their updates) against
 * a local scripted HTTP server. One table pairs each call with the answer to serve and the exact
 * request expected; a shared loop queues the answer, runs the call and compares the recorded
 * request, while the lambdas check decoded values where these matter. A second test covers answers
 * that can't be decoded and an id refused before sending. The JSON constants are building blocks
 * for the envelopes in the table.
 */
#include "api/core/OrvaneClient.h"

#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <functional>
#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

// The issue tests use this name and CallCase too; the unnamed namespace keeps the definitions of
// each source file apart.
class StaticTokens : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override { co_return QStringLiteral("tok"); }
};

// A fragment without braces: whoever appends it must put a comma before it and close the object
// after it. It has to stay above its users, as globals in a file are initialized in order.
const QByteArray stamps = R"("createdAt":"2025-03-01T00:00:00Z","updatedAt":"2025-03-02T00:00:00Z")";
const QByteArray projectJson = R"({"id":"p1","workspaceId":"w1","name":"Launch",)" + stamps + "}";
const QByteArray milestoneJson = R"({"id":"m1","projectId":"p1","name":"M",)" + stamps + "}";
const QByteArray projectUpdateJson =
    R"({"id":"u1","projectId":"p1","health":"on_track","bodyMd":"b",)" + stamps + "}";
const QByteArray initiativeJson = R"({"id":"n1","workspaceId":"w1","name":"Grow",)" + stamps + "}";
// Differs from projectUpdateJson in the owner member, initiativeId instead of projectId.
const QByteArray initiativeUpdateJson =
    R"({"id":"u1","initiativeId":"n1","health":"on_track","bodyMd":"b",)" + stamps + "}";
const QByteArray cycleJson =
    R"({"id":"c1","workspaceId":"w1","teamId":"t1","number":3,"startsAt":"2025-03-01T00:00:00Z",)"
    R"("endsAt":"2025-03-15T00:00:00Z","status":"active",)" +
    stamps + "}";
// The entity's health is there to show that a member outside the typed fields is kept; the cycle
// resume row reads it back from extra.
const QByteArray resumeJson =
    R"({"entity":{"id":"c1","health":"at_risk"},"lastTouchedAt":"2025-03-01T00:00:00Z",)"
    R"("staleForDays":1,"currentStateSummary":"s","suggestedNextActions":[]})";

// One row of the request table. It has no field for an idempotency key because the loop expects
// none on any planning call.
struct CallCase {
    const char* name;
    std::function<void(PlanningAPI&)> call;
    QByteArray answer;
    QByteArray method;
    QByteArray target;
    std::optional<QByteArray> body; // none: no body at all
};

class PlanningEndpointTest : public ::testing::Test {
protected:
    // Runs before each test with a new server, whose address the client needs at creation.
    void SetUp() override {
        client = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                      ClientInfo{ClientInfo::Platform::macos, "1.0.0", "1", "Linux; Test"},
                                      std::make_shared<StaticTokens>());
        client->setLogSink([](const RequestLogEntry&) {});
    }
    PlanningAPI& api() { return *client; }

    // Must stay above client: members are destroyed in reverse order, so the fixture lets go of
    // the client first.
    TestHttpServer server;
    std::shared_ptr<OrvaneClient> client;
};

} // namespace

TEST_F(PlanningEndpointTest, EachCallSendsItsRequestAndUnwrapsItsAnswer) {
    // Has no milliseconds, yet the query must show .000Z: times are always written with three
    // decimals. The space in the id becomes %20.
    const HistoryCursor cursor{QDateTime::fromString("2025-03-01T09:30:00Z", Qt::ISODate), "u 9"};
    const OffsetPage first{50, 0};
    UpdateProjectInput teamless;
    // Null clears the team and is sent as {"teamId":null}; fields left alone don't appear.
    teamless.teamId = Patch<QString>::null();
    const QList<CallCase> cases = {
        {"listProjects bare",
         [first](PlanningAPI& p) {
             // Absent filters and false flags add nothing to the query, so only limit and offset
             // remain. The broken second project is dropped, which leaves one.
             EXPECT_EQ(
                 await(p.listProjects(std::nullopt, std::nullopt, false, std::nullopt, false, false, first))
                     .size(),
                 1);
         },
         R"({"projects":[)" + projectJson + R"(,{"id":"bad"}]})", "GET", "/api/projects?limit=50&offset=0",
         std::nullopt},
        {"listProjects filtered",
         [](PlanningAPI& p) {
             // The empty search text and the false flag vanish, while the true flags are sent as
             // "=true". The answer has null for the list, and the call must accept that without an
             // error.
             await(p.listProjects("", "ENG", true, "n 1", true, false, {20, 40}));
         },
         R"({"projects":null})", "GET",
         "/api/"
         "projects?teamKey=ENG&unassignedOnly=true&initiativeId=n%201&includeArchived=true&limit=20&offset="
         "40",
         std::nullopt},
        {"fetchProject", [](PlanningAPI& p) { EXPECT_EQ(await(p.fetchProject("a/b c")).id(), "p1"); },
         R"({"project":)" + projectJson + "}", "GET", "/api/projects/a%2Fb%20c", std::nullopt},
        {"listProjectUpdates without cursor",
         [](PlanningAPI& p) { EXPECT_TRUE(await(p.listProjectUpdates("p1", std::nullopt, 10)).hasMore); },
         R"({"updates":[)" + projectUpdateJson + R"(],"hasMore":true})", "GET",
         "/api/projects/p1/updates?limit=10", std::nullopt},
        {"listProjectUpdates with cursor",
         [cursor](PlanningAPI& p) { await(p.listProjectUpdates("p1", cursor, 10)); }, R"({"hasMore":false})",
         "GET",
         "/api/projects/p1/updates?limit=10&beforeCreatedAt=2025-03-01T09%3A30%3A00.000Z&beforeId=u%209",
         std::nullopt},
        {"createProject",
         [](PlanningAPI& p) { await(p.createProject(CreateProjectInput{.name = "Launch"})); },
         R"({"project":)" + projectJson + "}", "POST", "/api/projects", R"({"name":"Launch"})"},
        {"updateProject", [teamless](PlanningAPI& p) { await(p.updateProject("p1", teamless)); },
         R"({"project":)" + projectJson + "}", "PATCH", "/api/projects/p1", R"({"teamId":null})"},
        {"createMilestone",
         [](PlanningAPI& p) { await(p.createMilestone("p1", MilestoneInput{.name = "M"})); },
         R"({"milestone":)" + milestoneJson + "}", "POST", "/api/projects/p1/milestones", R"({"name":"M"})"},
        {"updateMilestone",
         [](PlanningAPI& p) {
             // Only the field that is set may reach the body, so the name stays out of it.
             await(p.updateMilestone("p1", "m 1", UpdateMilestoneInput{.completed = true}));
         },
         R"({"milestone":)" + milestoneJson + "}", "PATCH", "/api/projects/p1/milestones/m%201",
         R"({"completed":true})"},
        {"deleteMilestone", [](PlanningAPI& p) { EXPECT_EQ(await(p.deleteMilestone("p1", "m1")).id, "m1"); },
         R"({"milestone":)" + milestoneJson + "}", "DELETE", "/api/projects/p1/milestones/m1", "{}"},
        {"postProjectUpdate",
         [](PlanningAPI& p) {
             await(p.postProjectUpdate("p1", {Health::onTrack, "b"}));
         },
         R"({"update":)" + projectUpdateJson + "}", "POST", "/api/projects/p1/updates",
         R"({"bodyMd":"b","health":"on_track"})"},
        {"editProjectUpdate",
         [](PlanningAPI& p) {
             // An archive edit sends the flag alone, without text or health.
             await(p.editProjectUpdate("p1", "u1", EditStatusUpdateInput::archived(true)));
         },
         R"({"update":)" + projectUpdateJson + "}", "PATCH", "/api/projects/p1/updates/u1",
         R"({"archived":true})"},
        {"listCycles",
         [](PlanningAPI& p) {
             // The first filter is absent and adds no item, so the query starts with teamKey.
             EXPECT_EQ(await(p.listCycles(std::nullopt, "ENG", {50, 0})).size(), 1);
         },
         R"({"cycles":[)" + cycleJson + "]}", "GET", "/api/cycles?teamKey=ENG&limit=50&offset=0",
         std::nullopt},
        {"fetchCycle", [](PlanningAPI& p) { EXPECT_EQ(await(p.fetchCycle("c1")).number, 3); },
         R"({"cycle":)" + cycleJson + "}", "GET", "/api/cycles/c1", std::nullopt},
        {"createCycle",
         [](PlanningAPI& p) {
             // The body starts with endsAt although startsAt is set first, since members are
             // written in alphabetical order. Whole seconds gain .000 here too.
             await(p.createCycle({.teamKey = "ENG",
                                  .startsAt = QDateTime::fromString("2025-03-01T00:00:00Z", Qt::ISODate),
                                  .endsAt = QDateTime::fromString("2025-03-15T00:00:00Z", Qt::ISODate)}));
         },
         R"({"cycle":)" + cycleJson + "}", "POST", "/api/cycles",
         R"({"endsAt":"2025-03-15T00:00:00.000Z","startsAt":"2025-03-01T00:00:00.000Z","teamKey":"ENG"})"},
        {"updateCycle", [](PlanningAPI& p) { await(p.updateCycle("c1", UpdateCycleInput{.name = "Q"})); },
         R"({"cycle":)" + cycleJson + "}", "PATCH", "/api/cycles/c1", R"({"name":"Q"})"},
        {"closeCycle",
         [](PlanningAPI& p) {
             // The counts sit beside the cycle in the answer, so the result keeps all three
             // instead of unwrapping one record. An empty input still sends
             // moveIncompleteToCycleId as null, where other inputs leave unset fields out.
             const auto result = await(p.closeCycle("c1", CloseCycleInput{}));
             EXPECT_EQ(result.cycle.id, "c1");
             EXPECT_EQ(result.incompleteCount, 4);
             EXPECT_EQ(result.movedCount, 0);
         },
         R"({"cycle":)" + cycleJson + R"(,"incompleteCount":4,"movedCount":0})", "POST",
         "/api/cycles/c1/close", R"({"moveIncompleteToCycleId":null})"},
        {"listInitiatives",
         [](PlanningAPI& p) {
             // The false flag adds nothing and the true one becomes archivedOnly=true, so swapping
             // the two arguments would show in the query.
             EXPECT_EQ(await(p.listInitiatives("g", false, true, {10, 0})).size(), 1);
         },
         R"({"initiatives":[)" + initiativeJson + "]}", "GET",
         "/api/initiatives?q=g&archivedOnly=true&limit=10&offset=0", std::nullopt},
        {"fetchInitiative", [](PlanningAPI& p) { EXPECT_EQ(await(p.fetchInitiative("n1")).id(), "n1"); },
         R"({"initiative":)" + initiativeJson + "}", "GET", "/api/initiatives/n1", std::nullopt},
        {"listInitiativeUpdates",
         [](PlanningAPI& p) { await(p.listInitiativeUpdates("n1", std::nullopt, 5)); },
         R"({"updates":[)" + initiativeUpdateJson + R"(],"hasMore":false})", "GET",
         "/api/initiatives/n1/updates?limit=5", std::nullopt},
        {"createInitiative",
         [](PlanningAPI& p) { await(p.createInitiative(CreateInitiativeInput{.name = "Grow"})); },
         R"({"initiative":)" + initiativeJson + "}", "POST", "/api/initiatives", R"({"name":"Grow"})"},
        {"updateInitiative",
         [](PlanningAPI& p) { await(p.updateInitiative("n1", UpdateInitiativeInput{.archived = true})); },
         R"({"initiative":)" + initiativeJson + "}", "PATCH", "/api/initiatives/n1", R"({"archived":true})"},
        {"postInitiativeUpdate",
         [](PlanningAPI& p) {
             await(p.postInitiativeUpdate("n1", {Health::atRisk, "b"}));
         },
         R"({"update":)" + initiativeUpdateJson + "}", "POST", "/api/initiatives/n1/updates",
         R"({"bodyMd":"b","health":"at_risk"})"},
        {"editInitiativeUpdate",
         [](PlanningAPI& p) {
             // A content edit sends text and health together and leaves the archived flag out.
             await(p.editInitiativeUpdate("n1", "u1", EditStatusUpdateInput::content(Health::offTrack, "x")));
         },
         R"({"update":)" + initiativeUpdateJson + "}", "PATCH", "/api/initiatives/n1/updates/u1",
         R"({"bodyMd":"x","health":"off_track"})"},
        {"fetchPlanningResume cycle",
         [](PlanningAPI& p) {
             // Health has no field of its own on the entity, so it has to be found among the extra
             // values as plain JSON.
             EXPECT_EQ(await(p.fetchPlanningResume(EntityType::cycle, "c 1")).entity.extra.value("health"),
                       JSONValue("at_risk"));
         },
         resumeJson, "GET", "/api/resume/cycle/c%201", std::nullopt},
        {"fetchPlanningResume unknown kind",
         [](PlanningAPI& p) { await(p.fetchPlanningResume(EntityType::withUnknown("goal"), "g1")); },
         resumeJson, "GET", "/api/resume/goal/g1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the earlier requests, so that the count of one below refers to this row.
        server.clear();
        server.enqueue(ScriptedResponse::json(200, c.answer));
        c.call(api());
        // Stops the test if nothing was sent, before lastRequest is read.
        ASSERT_EQ(server.requests().size(), 1);
        const auto& request = server.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target);
        // Rows without a body must send no bytes at all; deleteMilestone does have one, the empty
        // object "{}".
        if (c.body) {
            EXPECT_EQ(request.body, *c.body);
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        } else {
            EXPECT_TRUE(request.body.isEmpty());
        }
        EXPECT_FALSE(request.hasHeader("Idempotency-Key"));
    }
}

// A member that is null counts as missing for a single record, and the error names the member in
// its path.
TEST_F(PlanningEndpointTest, MissingSingleMemberFailsAsDecoding) {
    server.enqueue(ScriptedResponse::json(200, R"({"milestone":null})"));
    const auto error = awaitError<APIError>(api().deleteMilestone("p1", "m1"));
    EXPECT_EQ(error.kind(), APIError::Kind::decoding);
    EXPECT_EQ(error.decodingPath(), "milestone");

    // An object where a list belongs is an error, unlike the null list that listProjects accepts
    // above.
    server.enqueue(ScriptedResponse::json(200, R"({"cycles":{}})"));
    EXPECT_EQ(awaitError<APIError>(api().listCycles(std::nullopt, std::nullopt, OffsetPage{})).kind(),
              APIError::Kind::decoding);
    // An empty identifier never reaches the server.
    EXPECT_EQ(awaitError<APIError>(api().fetchProject("")).urlError()->code, URLError::badURL);
}

} // namespace orvane::ORVANE_TEST_FILE
