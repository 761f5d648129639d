/*
 * Runs workspace, member, app and preference calls of the client against a scripted server and
 * checks both directions: the method, path and body that go out, and the record or error that an
 * answer becomes. The first test describes its calls as a table for expectRequests; the second
 * queues each answer before the call that uses it.
 */
#include "tests/api/account/ClientFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::CallCase;
using test::ScriptedResponse;

namespace {

using Client = std::shared_ptr<OrvaneClient>;

class WorkspaceCallsTest : public test::ClientFixture {};

const QByteArray preferences = R"({"preferences":{"showInitiatives":false}})";

} // namespace

TEST_F(WorkspaceCallsTest, EachCallSendsItsRequest) {
    // The lambdas capture nothing and take the client by value, so each coroutine frame holds its
    // own share of the client while suspended.
    const QList<CallCase> cases{
        {"getWorkspaceMeta",
         [](Client c) -> QCoro::Task<void> { co_await c->getWorkspaceMeta(CancellationToken()); }, "GET",
         "/api/meta", std::nullopt, true, true,
         ScriptedResponse::json(200, R"({"deployment":{"profile":"cloud"}})")},
        {"listMembers", [](Client c) -> QCoro::Task<void> { co_await c->listMembers(CancellationToken()); },
         "GET", "/api/members", std::nullopt, true, true,
         ScriptedResponse::json(200,
                                R"({"me":{"userId":"u","email":"e","role":"owner","workspaceId":"w"}})")},
        {"getApps", [](Client c) -> QCoro::Task<void> { co_await c->getApps(CancellationToken()); }, "GET",
         "/api/apps", std::nullopt},
        {"getPreferences",
         [](Client c) -> QCoro::Task<void> { co_await c->getPreferences(CancellationToken()); }, "GET",
         "/api/account/preferences", std::nullopt, true, true, ScriptedResponse::json(200, preferences)},
        {"updatePreferences",
         [](Client c) -> QCoro::Task<void> {
             UpdateAccountPreferencesInput input;
             input.showInitiatives = false;
             co_await c->updatePreferences(input, CancellationToken());
         },
         "PATCH", "/api/account/preferences", R"({"showInitiatives":false})", true, true,
         ScriptedResponse::json(200, preferences)},
    };
    expectRequests(cases);
}

TEST_F(WorkspaceCallsTest, AnswersDecodeAsTheirRecords) {
    server.enqueue(ScriptedResponse::json(200, preferences));
    server.enqueue(ScriptedResponse::json(200, preferences));
    const auto read = await(client->getPreferences(CancellationToken()));
    const auto updated =
        await(client->updatePreferences(UpdateAccountPreferencesInput(), CancellationToken()));
    EXPECT_EQ(read, updated);
    EXPECT_FALSE(read.preferences.showInitiatives);
    // The last request is the update, whose untouched input goes out as an empty object.
    EXPECT_EQ(server.lastRequest().body, "{}");

    // A malformed app entry is an answer like any other and reads as not connected.
    server.enqueue(ScriptedResponse::json(200, R"({"plyven":5})"));
    EXPECT_FALSE(await(client->getApps(CancellationToken())).plyven.isConnected());

    // Without a deployment the metadata cannot be decoded, so a 200 still ends as an APIError of
    // kind decoding.
    server.enqueue(ScriptedResponse::json(200, R"({"teams":[]})"));
    const APIError error = awaitError<APIError>(client->getWorkspaceMeta(CancellationToken()));
    EXPECT_EQ(error.kind(), APIError::Kind::decoding);
}

} // namespace orvane::ORVANE_TEST_FILE
