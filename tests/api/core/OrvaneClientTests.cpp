/*
 * Runs an OrvaneClient against a scripted HTTP server and checks four things: what reaches the
 * wire, what error the caller gets, what is logged and which AuthEvents are raised. A test queues
 * its answers or sets a handler, starts a call, and then waits in await or awaitError until the
 * call's coroutine ends. The fixture gathers log entries and events through two handlers on the
 * client, so a test can compare both lists with the requests the server recorded. Answers must be
 * queued before the call that needs them, in the order the requests will arrive.
 */
#include "api/core/OrvaneClient.h"
#include "api/core/WorkspacePin.h"
#include "tests/support/RoadTurnForTests.h"

#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/UndeclaredWrites.h"

#include <gtest/gtest.h>
#include <QTimer>
#include <vector>

namespace orvane {

using test::await;
using test::awaitError;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

// Hands out whatever token the test has set at that moment, so a test can change the session
// between two requests, and counts how often it was asked.
class FixedTokenProvider : public TokenProvider {
public:
    // A missing value and an empty string both mean that there is no session;
    // MissingTokenFailsBeforeAnyTransfer tries the two.
    std::optional<QString> token = QStringLiteral("tok-A");
    int asked = 0;
    QCoro::Task<std::optional<QString>> accessToken() override {
        ++asked;
        // A copy: QCoro moves from an lvalue handed to co_return.
        std::optional<QString> current = token;
        co_return current;
    }
};

// The smallest record that can decode or fail: a number under "name" gives a decoding error whose
// path is "name", and other members of the answer are ignored.
struct Item {
    QString name;
};
} // namespace
ORVANE_CODING(Item, field("name", &Item::name))
namespace {

// GoogleTest builds a new fixture for each test, so the log, the events and the server's record
// start empty. The client's handlers capture the fixture, so a call has to be finished before its
// test returns.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        tokens = std::make_shared<FixedTokenProvider>();
        client = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                      ClientInfo{ClientInfo::Platform::macos, "1.4.0", "57", "Linux; Test"},
                                      tokens);
        client->setLogSink([this](const RequestLogEntry& entry) { log.append(entry); });
        client->setAuthEventHandler([this](const AuthEvent& event) { events.append(event); });
    }

    // Queues one answer, sends one request and returns the APIError it ends in. It suits only
    // answers that make send itself fail, since nothing is decoded here.
    APIError failWith(ScriptedResponse response, Endpoint endpoint = Endpoint::get("/items")) {
        server.enqueue(std::move(response));
        return awaitError<APIError>(client->send(std::move(endpoint)));
    }

    TestHttpServer server;
    std::shared_ptr<FixedTokenProvider> tokens;
    std::shared_ptr<OrvaneClient> client;
    QList<RequestLogEntry> log;
    QList<AuthEvent> events;
};

} // namespace

TEST_F(ClientTest, SendsStandardHeadersInOrderAndExtrasReplaceThem) {
    client->setWorkspaceId("ws1");
    Endpoint endpoint =
        test::undeclaredJson(HTTPMethod::post, "/issues", QMap<QString, QString>{{"title", "a/b"}}, "key-1");
    // The names differ in case from the client's own on purpose: "accept" must replace "Accept"
    // instead of being sent beside it. The other two must lose, because the workspace and the
    // token are the client's to set.
    endpoint.headers = {{"accept", "text/plain"}, {"x-workspace-id", "forged"}, {"Authorization", "forged"}};
    server.enqueue(ScriptedResponse::json(201, R"({"name":"n"})"));
    const Item item = await(client->sendAndDecode<Item>(endpoint));
    EXPECT_EQ(item.name, "n");

    const auto& request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/api/issues");
    EXPECT_EQ(request.body, R"({"title":"a/b"})");
    // This line and the next are built from the ClientInfo given in SetUp: version 1.4.0 and the
    // system text here, then platform, version and build 57.
    EXPECT_EQ(request.header("User-Agent"), "Orvane/1.4.0 (Linux; Test)");
    EXPECT_EQ(request.header("X-Orvane-Client"), "macos/1.4.0 (57)");
    EXPECT_EQ(request.header("Accept"), "text/plain");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // The last argument given to undeclaredJson travels as this header.
    EXPECT_EQ(request.header("Idempotency-Key"), "key-1");
    EXPECT_EQ(request.header("x-workspace-id"), "ws1");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-A");
    EXPECT_FALSE(request.hasHeader("Cookie"));
}

// A request started under a pin goes to the pin's workspace, whatever the client's current one is
// by then; once the pin is gone, to the client's again.
TEST_F(ClientTest, ARequestStartedUnderAPinGoesToThePinsWorkspace) {
    client->setWorkspaceId("ws2");
    for (const std::optional<QString>& pinned : {std::optional<QString>("ws1"), std::optional<QString>()}) {
        server.enqueue(ScriptedResponse::json(204, ""));
        // The pin lives only inside this lambda, which is called at once. A QCoro task runs up to
        // its first suspension when it is created, so the workspace has to be taken then; by the
        // time the task is awaited the pin is gone.
        QCoro::Task<void> sent = [&] {
            std::optional<WorkspacePin> pin;
            if (pinned)
                pin.emplace(RoadTurnForTests::make(*pinned));
            return client->sendDiscardingBody(test::undeclaredEmptyObject(HTTPMethod::patch, "/thing"));
        }();
        await(std::move(sent));
        // The first round expects "ws1" from the pin, the second falls back to the client's "ws2".
        EXPECT_EQ(server.lastRequest().header("x-workspace-id"), pinned.value_or("ws2").toUtf8());
    }
}

// A refusal names the workspace the request went to, not the one current when it answers: a
// read asked in "ws1" and answered after a switch to "ws2", and a write pinned to "ws1", each
// report "ws1" as the workspace that refused, so the one the person is in now stays.
TEST_F(ClientTest, AWorkspaceRefusalNamesTheWorkspaceTheRequestWentTo) {
    const auto refused =
        ScriptedResponse::json(403, R"({"error":{"message":"You are not a member of that workspace."}})");
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "a write pinned to ws1" : "a read asked in ws1");
        events.clear();
        // The pinned write starts while "ws2" is current, so "ws1" can come only from its pin. The
        // plain read has no pin and takes "ws1" from the client.
        client->setWorkspaceId(pinned ? "ws2" : "ws1");
        server.enqueue(refused);
        QCoro::Task<void> sent = [&] {
            std::optional<WorkspacePin> pin;
            if (pinned)
                pin.emplace(RoadTurnForTests::make(QStringLiteral("ws1")));
            return client->sendDiscardingBody(
                pinned ? test::undeclaredEmptyObject(HTTPMethod::patch, "/thing") : Endpoint::get("/items"));
        }();
        // The switch comes after the request was started and before its answer is handled. A
        // client that read its current workspace when the refusal arrived would report "ws2".
        client->setWorkspaceId("ws2");
        EXPECT_THROW(await(std::move(sent)), APIError);
        EXPECT_EQ(server.lastRequest().header("x-workspace-id"), "ws1");
        EXPECT_EQ(events, QList<AuthEvent>{AuthEvent::workspaceRejected("ws1")});
    }
}

// A refusal answered after the session turn its request was asked in ended (a switch there and
// back, a sign-in again) is reported to no one: it speaks of a turn gone. Still refused to its
// caller.
TEST_F(ClientTest, ARefusalAnsweredAfterItsTurnEndedIsReportedToNoOne) {
    client->setWorkspaceId("ws1");
    // One 403 and one 401, because a refused workspace and a lost session are reported by
    // different events and both have to stay silent here.
    const ScriptedResponse refusals[] = {
        ScriptedResponse::json(403, R"({"error":{"message":"You are not a member of that workspace."}})"),
        ScriptedResponse::json(401, R"({"error":{"message":"Session expired."}})")};
    for (const ScriptedResponse& refused : refusals) {
        SCOPED_TRACE(refused.status);
        events.clear();
        // Stands for the turn being alive. The turn's check holds a reference to it, so it is
        // declared before the task and outlives it. It must be true at the start, or the read
        // would never be sent.
        bool current = true;
        server.enqueue(refused);
        QCoro::Task<void> sent = [&] {
            WorkspacePin pin(
                RoadTurnForTests::make(QStringLiteral("ws1"), {}, [&current] { return current; }));
            return client->sendDiscardingBody(Endpoint::get("/items"));
        }();
        // Ends the turn between sending the request and handling its answer.
        current = false;
        EXPECT_THROW(await(std::move(sent)), APIError);
        EXPECT_EQ(events, QList<AuthEvent>());
    }
}

// A read whose session turn ended before it could leave is not sent at all (it fails as
// cancelled, with nothing logged): no request of an old turn reaches the service in the new one.
// A write's turn is its road's to check, and a write so pinned still goes.
TEST_F(ClientTest, AReadOfATurnThatEndedIsNeverSent) {
    client->setWorkspaceId("ws1");
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "a write" : "a read");
        // Both records are emptied in each round, so the counts below speak of this round's call
        // alone.
        server.clear();
        log.clear();
        server.enqueue(ScriptedResponse::json(204, ""));
        QCoro::Task<void> sent = [&] {
            // The turn is already over when the call starts, unlike in the test before, where it
            // ends on the way.
            WorkspacePin pin(RoadTurnForTests::make(QStringLiteral("ws1"), {}, [] { return false; }));
            return client->sendDiscardingBody(write ? test::undeclaredEmptyObject(HTTPMethod::patch, "/thing")
                                                    : Endpoint::get("/items"));
        }();
        if (write) {
            await(std::move(sent));
            EXPECT_EQ(server.requests().size(), 1);
        } else {
            // The caller still gets an error, so a dropped read can't be mistaken for an empty
            // success.
            EXPECT_TRUE(awaitError<APIError>(std::move(sent)).isCancelled());
            EXPECT_EQ(server.requests().size(), 0);
            EXPECT_TRUE(log.isEmpty());
        }
    }
}

// Sends the same endpoint under each scope; only the scope decides the path prefix, the token and
// the workspace header.
TEST_F(ClientTest, ScopesDecideAuthorizationWorkspaceAndPath) {
    client->setWorkspaceId("ws1");
    struct Case {
        Endpoint::Scope scope;
        QString path;
        bool authorization;
        bool workspace;
    };
    // With the path "/thing", api puts it under "/api" and the two handoff scopes under
    // "/mobile-connect", while signOut ignores it and uses its fixed path. Only api names a
    // workspace, and only handoff goes without a token.
    const QList<Case> cases{
        {Endpoint::Scope::api, "/api/thing", true, true},
        {Endpoint::Scope::signOut, "/api/auth/sign-out", true, false},
        {Endpoint::Scope::handoff, "/mobile-connect/thing", false, false},
        {Endpoint::Scope::handoffBearer, "/mobile-connect/thing", true, false},
    };
    for (const auto& c : cases) {
        tokens->asked = 0;
        Endpoint endpoint = test::undeclaredEmptyObject(HTTPMethod::del, "/thing");
        endpoint.scope = c.scope;
        // A caller's own Authorization is tried in every scope. Where a token is due it is
        // replaced by "Bearer tok-A"; under handoff it has to be dropped, so that the header is
        // absent altogether.
        endpoint.headers = {{"Authorization", "Bearer extra"}};
        server.enqueue(ScriptedResponse::json(204, ""));
        await(client->sendDiscardingBody(endpoint));
        const auto& request = server.lastRequest();
        EXPECT_EQ(request.path(), c.path);
        EXPECT_EQ(request.method, "DELETE");
        EXPECT_EQ(request.body, "{}"); // DELETE carries its body
        EXPECT_EQ(request.header("Authorization").has_value(), c.authorization) << c.path.toStdString();
        if (c.authorization) {
            EXPECT_EQ(request.header("Authorization"), "Bearer tok-A");
        }
        EXPECT_EQ(request.hasHeader("x-workspace-id"), c.workspace);
        // Leaving the header out is not enough: a scope without authorization must not ask the
        // provider at all, and the others ask once per request.
        EXPECT_EQ(tokens->asked, c.authorization ? 1 : 0);
    }
}

TEST_F(ClientTest, GetCarriesNoBodyAndPatchIsSent) {
    server.enqueue(ScriptedResponse::json(200, "{}"));
    await(client->send(Endpoint::get("/x", {{"q", "a b"}})));
    // The space is encoded as %20, not as a plus sign.
    EXPECT_EQ(server.lastRequest().query(), "q=a%20b");
    EXPECT_FALSE(server.lastRequest().hasHeader("Content-Type"));
    EXPECT_TRUE(server.lastRequest().body.isEmpty());

    server.enqueue(ScriptedResponse::json(200, "{}"));
    await(client->send(test::undeclaredJson(HTTPMethod::patch, "/x", QMap<QString, QString>{{"a", "b"}})));
    EXPECT_EQ(server.lastRequest().method, "PATCH");
}

TEST_F(ClientTest, MissingTokenFailsBeforeAnyTransfer) {
    // No token and an empty token are treated alike; an empty one must not go out as a bare
    // "Bearer ".
    for (const std::optional<QString>& token :
         {std::optional<QString>(), std::optional<QString>(QString())}) {
        tokens->token = token;
        const APIError error = awaitError<APIError>(client->send(Endpoint::get("/x")));
        // The failure is made by the client but has the shape of a server's 401, so callers need
        // no separate case for it. As no request was sent, it leaves no log entry and raises no
        // event.
        ASSERT_NE(error.serverFailure(), nullptr);
        EXPECT_EQ(error.status(), 401);
        EXPECT_EQ(error.message(), "Authentication required.");
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ClientTest, EmptySuccessBodies) {
    server.enqueue(ScriptedResponse::json(204, ""));
    EXPECT_TRUE(await(client->send(Endpoint::get("/x"))).body.isEmpty());
    server.enqueue(ScriptedResponse::json(200, ""));
    // An empty body on a 200 is fine while nobody decodes it; the same answer fails below once an
    // Item is wanted.
    await(client->sendDiscardingBody(Endpoint::get("/x")));
    server.enqueue(ScriptedResponse::json(200, ""));
    const APIError error = awaitError<APIError>(client->sendAndDecode<Item>(Endpoint::get("/x")));
    EXPECT_EQ(error.kind(), APIError::Kind::decoding);
    server.enqueue(ScriptedResponse::json(200, R"({"name":3})"));
    const APIError mismatch = awaitError<APIError>(client->sendAndDecode<Item>(Endpoint::get("/x")));
    EXPECT_EQ(mismatch.decodingPath(), "name");
    EXPECT_TRUE(mismatch.message().startsWith("Could not read the server's answer (name): expected String"));
    EXPECT_EQ(log.last().status, 200); // logged as a success before decoding
}

TEST_F(ClientTest, AnswersThatAreNotUtf8OrHoldHugeNumbersAreDecodingFailures) {
    // In the first body the 0xE9 follows twelve ASCII bytes, numbered 0 to 11, hence byte 12. In
    // the second, "size" is no field of Item, yet its number still fails the whole answer.
    const QList<std::pair<QByteArray, QString>> cases{
        {"{\"name\":\"caf\xE9\"}", "The given data was not valid JSON: invalid UTF-8 at byte 12."},
        {R"({"name":"x","size":1e400})", "Parsed JSON number <1e400> does not fit in Double."},
    };
    for (const auto& [body, description] : cases) {
        server.enqueue(ScriptedResponse::json(200, body));
        const APIError error = awaitError<APIError>(client->sendAndDecode<Item>(Endpoint::get("/x")));
        EXPECT_EQ(error.kind(), APIError::Kind::decoding);
        // The brackets are empty because the document itself is unreadable, so there is no member
        // to name. Compare the "(name)" of a type mismatch.
        EXPECT_EQ(error.message(), "Could not read the server's answer (): " + description);
    }
}

TEST_F(ClientTest, LongAnswersDecodeOnAWorkerAndFailTheSameWay) {
    // Long enough to leave the caller's thread: the name and a padding field the record ignores.
    const QByteArray padding(OrvaneClient::workerDecodeBytes, 'x');
    // The padding alone is workerDecodeBytes long, so the whole body exceeds the limit.
    server.enqueue(ScriptedResponse::json(200, R"({"name":"long","pad":")" + padding + R"("})"));
    EXPECT_EQ(await(client->sendAndDecode<Item>(Endpoint::get("/x"))).name, "long");

    server.enqueue(ScriptedResponse::json(200, R"({"name":3,"pad":")" + padding + R"("})"));
    // The error arises off the caller's thread and still has to arrive as an APIError with its
    // decoding path intact.
    const APIError mismatch = awaitError<APIError>(client->sendAndDecode<Item>(Endpoint::get("/x")));
    EXPECT_EQ(mismatch.kind(), APIError::Kind::decoding);
    EXPECT_EQ(mismatch.decodingPath(), "name");
}

TEST_F(ClientTest, ListPagesDecodeOnAWorkerHoweverShortAndFailTheSameWay) {
    // sendAndDecodeOnWorker takes no account of length, so a body with no padding will do.
    server.enqueue(ScriptedResponse::json(200, R"({"name":"short"})"));
    EXPECT_EQ(await(client->sendAndDecodeOnWorker<Item>(Endpoint::get("/x"))).name, "short");

    server.enqueue(ScriptedResponse::json(200, R"({"name":3})"));
    const APIError mismatch = awaitError<APIError>(client->sendAndDecodeOnWorker<Item>(Endpoint::get("/x")));
    EXPECT_EQ(mismatch.kind(), APIError::Kind::decoding);
    EXPECT_EQ(mismatch.decodingPath(), "name");
    EXPECT_EQ(log.size(), 2); // each logged once, as a success before decoding
}

TEST_F(ClientTest, FailedAnswersBecomeServerFailuresAndAreLogged) {
    ScriptedResponse html;
    html.status = 500;
    html.body = "<html>oops</html>";
    html.headers = {{"X-Request-Id", "req-9"}};
    const APIError error = failWith(html);
    ASSERT_NE(error.serverFailure(), nullptr);
    // The body is not JSON, so the message is made from the status, and there is no code to
    // report.
    EXPECT_EQ(error.message(), "Request failed (500).");
    EXPECT_EQ(error.serverFailure()->requestId, "req-9");
    EXPECT_FALSE(error.serverFailure()->code.has_value());
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.last().status, 500);
    EXPECT_EQ(log.last().requestId, "req-9");
    EXPECT_EQ(log.last().path, "/api/items");
    // The entry's failure text is for calls that got no answer, such as a cancelled one. A 500 is
    // an answer and shows only as a status.
    EXPECT_FALSE(log.last().failure.has_value());
}

TEST_F(ClientTest, RetryAfterForms) {
    const QByteArray body = R"({"error":{"message":"Slow down","retryAfter":30}})";
    // The body offers 30 seconds as a fallback. "120" is taken as it is, "-5" is raised to 0 and "
    // 2.5\t" is trimmed first. The date form shown and "120s" can't be read as header values, so
    // both give the body's 30.
    const QList<std::pair<QByteArray, std::optional<double>>> cases{
        {"120", 120}, {"Wed, 21 Oct 2015 07:28:00 GMT", 30}, {"-5", 0}, {" 2.5\t", 2.5}, {"120s", 30}};
    for (const auto& [header, expected] : cases) {
        const APIError error = failWith(ScriptedResponse::json(429, body, {{"Retry-After", header}}));
        EXPECT_EQ(error.serverFailure()->retryAfter, expected) << header.constData();
        EXPECT_TRUE(error.isRateLimited());
    }
    // A fixed present makes the dates exact: 12:00:00 less 11:59:00 is 60 seconds, and 13:00 at
    // +0100 is the same moment. A time already past gives 0, while a date with fractional seconds
    // is not accepted.
    const QDateTime now(QDate(2025, 3, 1), QTime(11, 59, 0), QTimeZone::utc());
    EXPECT_EQ(OrvaneClient::parseRetryAfter("2025-03-01T12:00:00Z", now), 60.0);
    EXPECT_EQ(OrvaneClient::parseRetryAfter("2025-03-01T13:00:00+0100", now), 60.0);
    EXPECT_EQ(OrvaneClient::parseRetryAfter("2025-03-01T11:00:00Z", now), 0.0);
    EXPECT_EQ(OrvaneClient::parseRetryAfter("2025-03-01T12:00:00.500Z", now), std::nullopt);
    EXPECT_EQ(OrvaneClient::parseRetryAfter("1e2", now), 100.0);
    EXPECT_EQ(OrvaneClient::parseRetryAfter("   ", now), std::nullopt);
}

TEST_F(ClientTest, SessionLostIsReportedOncePerToken) {
    const auto unauthorized = [] { return ScriptedResponse::json(401, R"({"error":"Unauthorized"})"); };
    const QString digestA = OrvaneClient::sessionDigest("tok-A");
    const QString digestB = OrvaneClient::sessionDigest("tok-B");
    // Events carry this digest in place of the token, so the two can be matched without exposing
    // the token.
    EXPECT_EQ(digestA.size(), 64);

    failWith(unauthorized());
    failWith(unauthorized());
    tokens->token = "tok-B";
    failWith(unauthorized());
    // Only the token reported last is remembered. The sequence A, A, B, A therefore gives three
    // events, A, B, A: the second A is a repeat, the last one is not.
    tokens->token = "tok-A";
    failWith(unauthorized());
    EXPECT_EQ(events, (QList<AuthEvent>{AuthEvent::sessionLost(digestA), AuthEvent::sessionLost(digestB),
                                        AuthEvent::sessionLost(digestA)}));
}

TEST_F(ClientTest, ConcurrentUnauthorizedAnswersRaiseOneEvent) {
    // A handler gives every request the same answer. The delay keeps the answers back so that the
    // calls overlap.
    server.setHandler([](const test::RecordedRequest&) {
        auto response = ScriptedResponse::json(401, R"({"error":"Unauthorized"})");
        response.delayMs = 20;
        return response;
    });
    // All ten calls are started before the first is awaited; awaiting each in turn would test a
    // sequence instead.
    std::vector<QCoro::Task<APIResponse>> calls;
    int failures = 0;
    for (int i = 0; i < 10; ++i) {
        calls.push_back(client->send(Endpoint::get("/x")));
    }
    for (auto& call : calls) {
        try {
            await(std::move(call));
        } catch (const APIError&) {
            ++failures;
        }
    }
    // Every caller still gets its own error; only the event is shared.
    EXPECT_EQ(failures, 10);
    EXPECT_EQ(events.size(), 1);
}

TEST_F(ClientTest, GatesAndWorkspaceRejection) {
    // The same gate is answered twice and reported twice: unlike a lost session, a gate is not
    // held back as a repeat.
    failWith(ScriptedResponse::json(
        401, R"({"error":{"message":"Verify your email address by signing in again."}})"));
    failWith(ScriptedResponse::json(
        401, R"({"error":{"message":"Verify your email address by signing in again."}})"));
    failWith(
        ScriptedResponse::json(403, R"({"error":{"message":"You are not a member of that workspace."}})"));
    failWith(ScriptedResponse::json(403, R"({"error":{"message":"Held","code":"ONBOARDING_REQUIRED"}})"));
    // This answer and the next raise nothing: a 403 coded RATE_LIMITED and a 400 coded
    // ACCOUNT_SUSPENDED. Six answers thus give four events.
    failWith(ScriptedResponse::json(403, R"({"error":{"message":"No","code":"RATE_LIMITED"}})"));
    failWith(ScriptedResponse::json(400, R"({"error":{"message":"No","code":"ACCOUNT_SUSPENDED"}})"));
    const AuthEvent verify = AuthEvent::gated(APIGate::emailUnverified, emailUnverifiedMessage);
    // The rejected workspace is the empty string because this test never set one on the client.
    EXPECT_EQ(events, (QList<AuthEvent>{verify, verify, AuthEvent::workspaceRejected(""),
                                        AuthEvent::gated(APIGate::onboardingRequired, "Held")}));

    // The e-mail gate does not use up the session-lost report of the token.
    events.clear();
    failWith(ScriptedResponse::json(401, "{}"));
    EXPECT_EQ(events.size(), 1);
}

TEST_F(ClientTest, OtherScopesNeverRaiseAuthEvents) {
    // The api scope is left out because it is the one whose refusals raise events. The 401 and the
    // 403 below would each raise one there.
    for (auto scope : {Endpoint::Scope::handoff, Endpoint::Scope::handoffBearer, Endpoint::Scope::signOut}) {
        Endpoint endpoint = Endpoint::get("/x");
        endpoint.scope = scope;
        failWith(ScriptedResponse::json(401, "{}"), endpoint);
        failWith(
            ScriptedResponse::json(403, R"({"error":{"message":"You are not a member of that workspace."}})"),
            endpoint);
    }
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ClientTest, WithoutHandlerNothingIsRemembered) {
    // Both 401s carry the same token. If the first were marked as reported while no handler was
    // there to hear it, the second would count as a repeat and the loss would never be announced.
    client->setAuthEventHandler({});
    failWith(ScriptedResponse::json(401, "{}"));
    client->setAuthEventHandler([this](const AuthEvent& event) { events.append(event); });
    failWith(ScriptedResponse::json(401, "{}"));
    EXPECT_EQ(events.size(), 1);
}

TEST_F(ClientTest, CancellationDuringTransfer) {
    ScriptedResponse slow = ScriptedResponse::json(200, "{}");
    // Far longer than the 50 ms until the cancel, so the cancel arrives while the answer is still
    // awaited, and the test need not sit out the delay.
    slow.delayMs = 5000;
    server.enqueue(slow);
    CancellationSource source;
    QTimer::singleShot(50, [&] { source.cancel(); });
    const APIError error = awaitError<APIError>(client->send(Endpoint::get("/slow"), source.token()));
    EXPECT_TRUE(error.isCancelled());
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.last().failure, "cancelled");
    // A cancelled transfer is logged at error level, since it was under way; the call below,
    // cancelled before it starts, adds no entry.
    EXPECT_EQ(log.last().level(), RequestLogEntry::Level::error);

    // Already cancelled: nothing is sent or logged.
    const APIError early = awaitError<APIError>(client->send(Endpoint::get("/x"), source.token()));
    EXPECT_TRUE(early.isCancelled());
    EXPECT_EQ(log.size(), 1);
}

TEST_F(ClientTest, TimeoutIsATransportFailure) {
    ScriptedResponse slow = ScriptedResponse::json(200, "{}");
    slow.delayMs = 3000;
    server.enqueue(slow);
    Endpoint endpoint = Endpoint::get("/slow");
    // In seconds, while delayMs is in milliseconds: the request gives up after 200 ms of the 3000.
    endpoint.timeout = 0.2;
    const APIError error = awaitError<APIError>(client->send(endpoint));
    EXPECT_EQ(error.kind(), APIError::Kind::transport);
    EXPECT_EQ(error.urlError()->code, URLError::timedOut);
    // The log shows the number of the URLError, here the one for timedOut.
    EXPECT_EQ(log.last().failure, "transport -1001");
}

TEST_F(ClientTest, ConnectionFailuresAreTransportFailures) {
    ScriptedResponse drop;
    drop.dropConnection = true;
    // A handler instead of a single queued answer, so that a repeated attempt by the network layer
    // would be dropped as well.
    server.setHandler([drop](const test::RecordedRequest&) { return drop; });
    const APIError dropped = awaitError<APIError>(client->send(Endpoint::get("/x")));
    EXPECT_EQ(dropped.kind(), APIError::Kind::transport);
    // Only the prefix is checked, because the code that follows depends on how the network layer
    // reports the drop.
    EXPECT_TRUE(log.last().failure->startsWith("transport "));

    // Port 1 on the loopback address stands for a host that is reachable but has no listener.
    auto closed = OrvaneClient::create(ServerEnvironment::custom(QUrl("http://127.0.0.1:1")),
                                       client->clientInfo(), tokens);
    const APIError refused = awaitError<APIError>(closed->send(Endpoint::get("/x")));
    EXPECT_EQ(refused.urlError()->code, URLError::cannotConnectToHost);

    // Plain http is accepted for the loopback servers above but not for this host, so the call
    // ends in badURL instead of an attempt to connect.
    auto insecure = OrvaneClient::create(ServerEnvironment::custom(QUrl("http://example.com")),
                                         client->clientInfo(), tokens);
    const APIError badURL = awaitError<APIError>(insecure->send(Endpoint::get("/x")));
    EXPECT_EQ(badURL.urlError()->code, URLError::badURL);
}

TEST_F(ClientTest, RedirectsKeepTheTokenOnlyOnTheSameOrigin) {
    // A second server on its own port is already a different origin, even on the same machine.
    TestHttpServer other;
    other.enqueue(ScriptedResponse::json(200, "{}"));
    server.enqueue(ScriptedResponse::json(
        307, "", {{"Location", other.baseUrl().toString(QUrl::FullyEncoded).toUtf8() + "/elsewhere"}}));
    await(client->send(Endpoint::get("/x")));
    ASSERT_EQ(other.requests().size(), 1);
    EXPECT_FALSE(other.lastRequest().hasHeader("Authorization"));
    EXPECT_FALSE(other.lastRequest().hasHeader("x-workspace-id"));

    // This Location has no host, so it resolves to the same server, which then takes the second
    // queued answer for the redirected request.
    server.enqueue(ScriptedResponse::json(302, "", {{"Location", "/api/moved"}}));
    server.enqueue(ScriptedResponse::json(200, "{}"));
    await(client->send(Endpoint::get("/x")));
    EXPECT_EQ(server.lastRequest().path(), "/api/moved");
    EXPECT_EQ(server.lastRequest().header("Authorization"), "Bearer tok-A");
}

TEST_F(ClientTest, ClientOutlivesItsOwnerWhileACallIsInFlight) {
    ScriptedResponse slow = ScriptedResponse::json(200, R"({"name":"late"})");
    slow.delayMs = 50;
    server.enqueue(slow);
    auto call = client->sendAndDecode<Item>(Endpoint::get("/x"));
    // The fixture's reference was the last one outside the call, so the running coroutine has to
    // keep the client alive until the answer is decoded.
    client.reset(); // a server switch drops the old client
    EXPECT_EQ(await(std::move(call)).name, "late");
}

} // namespace orvane

namespace orvane {

namespace {
// At namespace scope because a Qt message handler is a plain function pointer and can't capture
// the test's own variables.
QStringList capturedApiLines;
void captureApiLines(QtMsgType, const QMessageLogContext& context, const QString& message) {
    // The category may be null, so it is tested before it is compared. Messages of other
    // categories are dropped and not passed on, which keeps them out of the count.
    if (context.category && QLatin1StringView(context.category) == QLatin1StringView("orvane.app.api"))
        capturedApiLines.append(message);
}
} // namespace

TEST_F(ClientTest, DefaultSinkWritesOneLineUnlessReplaced) {
    capturedApiLines.clear();
    const auto previous = qInstallMessageHandler(captureApiLines);
    client->setLogSink({}); // back to the "orvane.app.api" log
    server.enqueue(ScriptedResponse::json(404, R"({"error":"gone"})", {{"X-Request-Id", "r-7"}}));
    awaitError<APIError>(client->send(Endpoint::get("/items", {{"secret", "s"}})));
    // A sink that does nothing silences the log, whereas the empty function above brings the
    // default back. The request to "/quiet" must add no line, which the count of 1 below confirms.
    client->setLogSink([](const RequestLogEntry&) {});
    server.enqueue(ScriptedResponse::json(200, "{}"));
    await(client->send(Endpoint::get("/quiet")));
    // Restored before the checks, because a failed ASSERT leaves the test at once and would keep
    // the capturing handler installed for later tests.
    qInstallMessageHandler(previous);

    ASSERT_EQ(capturedApiLines.size(), 1);
    EXPECT_TRUE(capturedApiLines.first().startsWith("GET /api/items 404 "));
    EXPECT_TRUE(capturedApiLines.first().endsWith(" rid=r-7"));
    EXPECT_FALSE(capturedApiLines.first().contains("secret")); // never the query
    EXPECT_FALSE(capturedApiLines.first().contains("tok-A"));  // never the token
}

} // namespace orvane
