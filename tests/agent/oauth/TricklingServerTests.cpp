/*
 * Runs MCP calls, sign-in steps and a bare HTTP request against a loopback server that keeps one
 * answer open by sending a byte at a time, and checks how each wait ends. One table drives it: a
 * case gets a fresh Rig, stores the credentials that lead the client to the slow request, builds
 * the clients, scripts the slow answer and only then starts the exchange. The exchange's end lands
 * in a shared Ending, which outcome() turns into the words the table lists. A cancel is sent only
 * after the server has seen the slow request, so that it meets an answer already under way.
 */
#include "agent/core/AgentNetwork.h"
#include "agent/mcp/OrvaneMCPClient.h"
#include "tests/agent/oauth/OAuthFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using namespace std::chrono_literals;
using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;

// An answer whose head comes at once and whose body never ends: a byte every 50 ms, each of
// which is progress to a time-out that only counts silence.
ScriptedResponse trickle(const QByteArray& contentType, const QByteArray& byte) {
    ScriptedResponse response;
    response.status = 200;
    response.headers = {{"Content-Type", contentType}};
    // 2000 pieces 50 ms apart last 100 seconds, well beyond the 5-second waits of the test, so the
    // body cannot run out and end an exchange by itself.
    for (int i = 0; i < 2000; ++i)
        response.pieces.append({50, byte});
    return response;
}

// Shared by the running task and the test that watches it. A null failure means success only once
// done is true; before that it means nothing yet.
struct Ending {
    bool done = false;
    std::exception_ptr failure;
};

// The test drops the returned task and the coroutine runs on by itself, so both arguments are
// taken by value: the frame keeps the inner task and the Ending alive. Whatever is thrown is
// stored, since nobody awaits this task to receive it.
template <class T>
QCoro::Task<void> runInto(QCoro::Task<T> task, std::shared_ptr<Ending> out) {
    try {
        co_await std::move(task);
    } catch (...) {
        out->failure = std::current_exception();
    }
    // Set last on both ways out, so a reader that sees done also sees the failure.
    out->done = true;
}

// How a task ended, in words the table compares.
QString outcome(const Ending& ending) {
    // Checked before the failure, which is null both for a task still running and for one that
    // succeeded.
    if (!ending.done)
        return QStringLiteral("still waiting");
    if (!ending.failure)
        return QStringLiteral("done");
    try {
        std::rethrow_exception(ending.failure);
    } catch (const MCPClientError& error) {
        // Cancels and time-outs read the same from either error type, so a table row need not say
        // whether the MCP client or the sign-in reported them.
        if (error == MCPClientError::cancelled())
            return QStringLiteral("cancelled");
        if (error == MCPClientError::transport(URLError::timedOut))
            return QStringLiteral("timed out");
        // Any other error keeps its message, which matches no row and shows up in the failed
        // comparison.
        return QStringLiteral("MCP: ") + error.message();
    } catch (const MCPOAuthError& error) {
        if (error == MCPOAuthError::cancelled())
            return QStringLiteral("cancelled");
        if (error == MCPOAuthError::transport(URLError::timedOut))
            return QStringLiteral("timed out");
        return QStringLiteral("OAuth: ") + error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

// The service played by one loopback server: the MCP endpoint and the sign-in's endpoints,
// with one of them trickling its answer forever.
struct Rig : test::OAuthRig {
    std::shared_ptr<MCPOAuthClient> oauth;
    std::shared_ptr<OrvaneMCPClient> mcp;
    QString slowPath;
    // When set, it alone decides which request is slow and slowPath is ignored. It serves where
    // the path cannot tell two requests apart.
    std::function<bool(const RecordedRequest&)> slowRequest;
    ScriptedResponse slowAnswer;

    Rig() {
        // The slow test comes first and so overrides the ordinary answer of the same path, such as
        // /oauth/token. The handler holds this Rig's address, so the Rig must stay where it was
        // built.
        server.setHandler([this](const RecordedRequest& request) {
            if (slowRequest ? slowRequest(request) : request.path() == slowPath)
                return slowAnswer;
            if (request.path() == "/oauth/token")
                return test::tokenAnswer("fresh", "r2");
            if (request.path() == "/oauth/register")
                return ScriptedResponse::json(201, R"({"client_id":"client-2"})");
            if (request.path() == "/mcp")
                return ScriptedResponse::json(200, R"({"jsonrpc":"2.0","id":1,"result":{}})");
            return ScriptedResponse::json(404, "{}");
        });
    }
    // Called once the case's credentials are in storage, so that the clients find them from the
    // start.
    void makeClients() {
        oauth = std::make_shared<MCPOAuthClient>(environment(), storage, listener, browser, &network,
                                                 std::nullopt, clock);
        const ClientInfo info{ClientInfo::Platform::macos, "1.2.3", "45", "Linux; Test"};
        mcp = OrvaneMCPClient::create(environment(), info, oauth, agentURLSession());
        mcp->setLogSink([](const MCPRequestLogEntry&) {});
    }
    int requestsTo(const QString& path) const {
        return int(std::count_if(server.requests().begin(), server.requests().end(),
                                 [&](const RecordedRequest& request) { return request.path() == path; }));
    }
    // Uses the same condition as the server's handler; the two must change together, or the test
    // would wait for a request other than the one that trickles.
    bool slowAsked() const {
        return std::any_of(server.requests().begin(), server.requests().end(),
                           [&](const RecordedRequest& request) {
                               return slowRequest ? slowRequest(request) : request.path() == slowPath;
                           });
    }
};

// Every network exchange a call or a sign-in awaits, against a server that trickles its answer
// forever: the caller's cancel ends the wait at once, and where the wait has a deadline of its
// own (an MCP call's, given a short time-out here; a request's whole-exchange deadline) it ends
// there. A shared refresh goes on for its other callers when one leaves.
TEST(TricklingServer, EveryAwaitedExchangeEndsAtItsDeadlineAndHearsACancel) {
    // The client's reply must repeat the id p1, and that is how the slow request is recognised
    // below.
    const QByteArray ping = "data: {\"jsonrpc\":\"2.0\",\"id\":\"p1\",\"method\":\"ping\"}\n\n";
    const QByteArray result = "data: {\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{}}\n\n";
    enum class Road { mcpCall, refresh, pingAnswer, discovery, registration, codeExchange, redirects };
    const struct Case {
        const char* name;
        Road road;
        bool cancel; // else the deadline ends it
        const char* expected;
    } cases[] = {
        {"the call's own answer, cancelled", Road::mcpCall, true, "cancelled"},
        {"the call's own answer, at its deadline", Road::mcpCall, false, "timed out"},
        {"the token refresh, cancelled", Road::refresh, true, "cancelled"},
        {"the token refresh, at the call's deadline", Road::refresh, false, "timed out"},
        {"the answer to a server's ping, cancelled", Road::pingAnswer, true, "cancelled"},
        {"the answer to a server's ping, at the call's deadline", Road::pingAnswer, false, "done"},
        {"discovery, cancelled", Road::discovery, true, "cancelled"},
        {"the registration, cancelled", Road::registration, true, "cancelled"},
        {"the code exchange, cancelled", Road::codeExchange, true, "cancelled"},
        {"redirects, at the whole exchange's deadline", Road::redirects, false, "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        const bool connected =
            c.road == Road::mcpCall || c.road == Road::refresh || c.road == Road::pingAnswer;
        if (connected) {
            // With 0 the call has to refresh first and so reaches /oauth/token; with 3600 the
            // stored token still serves and the call goes straight to /mcp.
            rig.connect(test::OAuthRig::tokens("old", c.road == Road::refresh ? 0 : 3600));
        } else if (c.road == Road::registration) {
            // What is stored decides how far the sign-in gets before it stalls: with nothing it
            // starts at discovery, with endpoints alone it goes on to register, and with a
            // registration too it reaches the code exchange.
            await(rig.storage->save(MCPAgentCredentials{"peer", rig.endpoints(), std::nullopt, std::nullopt,
                                                        std::nullopt, std::nullopt, std::nullopt},
                                    "peer"));
        } else if (c.road == Road::codeExchange) {
            await(
                rig.storage->save(MCPAgentCredentials{"peer", rig.endpoints(), test::OAuthRig::registration(),
                                                      std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                                  "peer"));
        }
        rig.makeClients();
        switch (c.road) {
        case Road::mcpCall:
            rig.slowPath = "/mcp";
            // A line starting with a colon is a comment in an event stream: bytes keep coming, but
            // no event does.
            rig.slowAnswer = trickle("text/event-stream", ": k\n");
            break;
        case Road::refresh:
            rig.slowPath = "/oauth/token";
            // Leading spaces are legal before a JSON value, so the body is neither complete nor
            // malformed while it trickles.
            rig.slowAnswer = trickle("application/json", " ");
            break;
        // The call's own stream brings the ping and the result at once; what trickles is the
        // server's answer to the client's reply to that ping. A cancel still ends the call as
        // cancelled, while at the deadline the result already received stands, hence "done".
        case Road::pingAnswer: {
            rig.slowRequest = [](const RecordedRequest& request) { return request.body.contains("\"p1\""); };
            rig.slowAnswer = trickle("application/json", " ");
            ScriptedResponse stream;
            stream.headers = {{"Content-Type", "text/event-stream"}};
            stream.pieces = {{0, ping}, {0, result}};
            rig.server.enqueue(stream);
            break;
        }
        case Road::discovery:
            rig.slowPath = "/.well-known/oauth-protected-resource/mcp";
            rig.slowAnswer = trickle("application/json", " ");
            break;
        case Road::registration:
            rig.slowPath = "/oauth/register";
            rig.slowAnswer = trickle("application/json", " ");
            break;
        case Road::codeExchange:
            rig.slowPath = "/oauth/token";
            rig.slowAnswer = trickle("application/json", " ");
            break;
        case Road::redirects: {
            rig.slowPath = "/slow";
            rig.slowAnswer = trickle("application/json", " ");
            ScriptedResponse hop = trickle("text/plain", " ");
            hop.status = 302;
            hop.headers.append(std::pair<QByteArray, QByteArray>("Location", "/slow"));
            hop.pieces = hop.pieces.mid(0, 10); // half a second, then the redirect is followed
            rig.server.enqueue(hop);
            break;
        }
        }

        CancellationSource cancel;
        const OAuthHTTP http(&rig.network, std::nullopt);
        auto ending = std::make_shared<Ending>();
        // A short time-out: the MCP call's deadline is twice it.
        const double timeout = 0.5;
        switch (c.road) {
        case Road::mcpCall:
        case Road::refresh:
        case Road::pingAnswer:
            // The cancelled cases get 30 seconds, a deadline of 60, so that only the cancel can
            // end them within the test's wait. The others get 0.5, a deadline of one second.
            runInto(rig.mcp->exchange("tools/list", std::nullopt, std::nullopt, c.cancel ? 30.0 : timeout,
                                      false, cancel.token()),
                    ending);
            break;
        case Road::discovery:
        case Road::registration:
        case Road::codeExchange:
            runInto(rig.oauth->authorize(cancel.token()), ending);
            if (c.road == Road::codeExchange) {
                // The code can be handed over only once the sign-in is waiting for its redirect;
                // it then goes on to /oauth/token, which trickles.
                ASSERT_TRUE(QTest::qWaitFor([&] { return rig.listener->waiter.has_value(); }, 5000));
                rig.listener->redirect(QString("code"));
            }
            break;
        case Road::redirects: {
            HTTPRequest request;
            request.url = rig.server.baseUrl().resolved(QUrl("/hop"));
            // Too long to end the exchange within the 5-second wait, which leaves the one-second
            // deadline: about half of it goes on the first hop and the rest on /slow.
            request.timeout = 30;
            request.deadline = 1;
            runInto(http.perform(std::move(request), cancel.token()), ending);
            break;
        }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.slowAsked(); }, 5000));
        if (c.cancel) {
            test::spinEventLoop(120ms); // a few bytes have come
            EXPECT_FALSE(ending->done);
            cancel.cancel();
        }
        (void)QTest::qWaitFor([&] { return ending->done; }, 5000);
        // The wait's own result is ignored because an exchange that never ended shows here as
        // "still waiting", next to the words expected.
        EXPECT_EQ(outcome(*ending), QString::fromUtf8(c.expected));

        if (c.road == Road::refresh) {
            // The refresh goes on: a caller that comes now joins it rather than sending another.
            auto joined = std::make_shared<Ending>();
            CancellationSource second;
            runInto(rig.mcp->exchange("tools/list", std::nullopt, std::nullopt, 30.0, false, second.token()),
                    joined);
            // Time enough for the second caller to send a refresh of its own if it did not join;
            // the count below would then be 2.
            test::spinEventLoop(100ms);
            second.cancel();
            ASSERT_TRUE(QTest::qWaitFor([&] { return joined->done; }, 2000));
            EXPECT_EQ(rig.requestsTo("/oauth/token"), 1);
        }
        // Whatever still runs behind the callers that left ends with its client.
        cancel.cancel();
        await(rig.oauth->forgetTokens());
        rig.oauth->cancelAuthorization();
        rig.mcp.reset();
        rig.oauth.reset();
        // Lets the cancelled work unwind while the server and network it uses still exist, as the
        // Rig is destroyed at the end of this pass.
        test::spinEventLoop(50ms);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
