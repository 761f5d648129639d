// The MCP client's exchanges with a real MCP server (tests/peers/mcp): answers lost on the
// wire, and answer streams on which the server talks to the client before its result, or
// instead of it.

#include "tests/agent/oauth/RealMcpPeerFixture.h"

#include "agent/mcp/OrvaneMCPClient.h"
#include "api/core/APIError.h"

#include <gtest/gtest.h>
#include <QJsonArray>

namespace orvane::ORVANE_TEST_FILE {

using namespace std::chrono_literals;
using test::await;

#define REQUIRE_PEER(peer) ASSERT_TRUE((peer).failure().isEmpty()) << (peer).failure().toStdString()

// How a call ended, filled in once it has; the call runs on by itself.
struct Ended {
    std::optional<MCPCallToolResult> result;
    std::optional<MCPClientError> error;
    bool done = false;
};

std::shared_ptr<Ended> begin(QCoro::Task<MCPCallToolResult> task) {
    auto ended = std::make_shared<Ended>();
    [](QCoro::Task<MCPCallToolResult> task, std::shared_ptr<Ended> ended) -> QCoro::Task<void> {
        try {
            MCPCallToolResult result = co_await std::move(task);
            ended->result = std::move(result);
        } catch (const MCPClientError& error) {
            ended->error = error;
        }
        ended->done = true;
    }(std::move(task), ended);
    return ended;
}

int toolRuns(test::RealMcpPeer& peer, const QString& tool) {
    return peer.control("/peer/state").value("toolRuns").toObject().value(tool).toInt();
}

JSONValue replyArguments(const QString& responseId) {
    return JSONValue::makeObject({{"inquiryId", "q-1"},
                                  {"responseId", responseId},
                                  {"message", "We can measure on Tuesday."},
                                  {"requestId", responseId}});
}

// The connection closes with no answer byte, once the service has carried the call out or
// before it has: the network stack must not send the call again by itself.
TEST(RealMcpPeerLostAnswer, AToolCallWhoseAnswerIsLostReachesTheServerOnce) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    test::RealMcpPeerAgent agent(peer);
    agent.connect();
    await(agent.mcp->initialize());
    const QString tool = "reply_discovery_request";
    struct Case {
        QString when;
        int runs; // how often the service carried the call out
    };
    int before = 0;
    for (const Case& c : {Case{"after", 1}, Case{"before", 0}, Case{"after", 1}}) {
        peer.control("/peer/drop-answer", QJsonObject{{"tool", tool}, {"when", c.when}, {"times", 1}});
        const int requests = peer.control("/peer/state").value("mcpRequests").toInt();
        const auto lost =
            test::awaitError<MCPClientError>(agent.mcp->invokeTool(tool, replyArguments("resp-" + c.when)));
        EXPECT_EQ(lost.kind(), MCPClientError::Kind::transport) << c.when.toStdString();
        EXPECT_EQ(lost.urlErrorCode(), int(URLError::networkConnectionLost)) << c.when.toStdString();
        EXPECT_EQ(peer.control("/peer/state").value("mcpRequests").toInt() - requests, 1)
            << c.when.toStdString();
        EXPECT_EQ(toolRuns(peer, tool) - before, c.runs) << c.when.toStdString();
        before = toolRuns(peer, tool);
    }
    // The next call goes through as usual.
    const MCPCallToolResult next = await(agent.mcp->invokeTool(tool, replyArguments("resp-next")));
    EXPECT_NE(next.isError, true);
    EXPECT_EQ(toolRuns(peer, tool) - before, 1);
}

// The server pings the client in the middle of its answer and sends the result only once the
// ping is answered: the client answers it as it reads it, beside a plain call.
TEST(RealMcpPeerEventStream, APingTheServerWaitsForIsAnsweredWhileTheAnswerStreams) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    test::RealMcpPeerAgent agent(peer);
    agent.connect();
    peer.control("/peer/mode", QJsonObject{{"answers", "sse"}});
    const auto waiting =
        begin(agent.mcp->invokeTool("waits_for_ping", JSONValue::makeObject({{"timeoutMs", 10000}})));
    const MCPCallToolResult plain =
        await(agent.mcp->invokeTool("chatty_echo", JSONValue::makeObject({{"text", "beside"}})));
    EXPECT_EQ(plain.structuredContent->value("echoed"), JSONValue("beside"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting->done; }, 20000));
    ASSERT_TRUE(waiting->result.has_value()) << waiting->error->message().toStdString();
    EXPECT_EQ(waiting->result->structuredContent->value("pinged"), JSONValue(true));
}

// Sampling, roots and elicitation are refused at once as unknown methods, so the server does
// not wait for them.
TEST(RealMcpPeerEventStream, RequestsOfTheServerOtherThanPingAreRefusedAtOnce) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    test::RealMcpPeerAgent agent(peer);
    agent.connect();
    peer.control("/peer/mode", QJsonObject{{"answers", "sse"}});
    const MCPCallToolResult asked =
        await(agent.mcp->invokeTool("asks_the_client", JSONValue::makeObject({{"timeoutMs", 5000}})));
    const std::optional<JSONValue> answers = asked.structuredContent->value("answers");
    ASSERT_TRUE(answers.has_value());
    const QList<JSONValue> list = answers->arrayValue().value_or(QList<JSONValue>());
    ASSERT_EQ(list.size(), 3);
    for (const JSONValue& answer : list)
        EXPECT_EQ(answer.value("code"), JSONValue(-32601.0))
            << answer.value("method")->stringValue()->toStdString();
}

// A stuck tool whose stream the server keeps alive with comments: the idle limit never runs
// out, and the call's overall deadline (twice its time-out) ends it.
TEST(RealMcpPeerEventStream, KeepAliveCommentsDoNotHoldACallPastItsDeadline) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    test::RealMcpPeerAgent agent(peer);
    agent.connect();
    await(agent.mcp->initialize());
    peer.control("/peer/mode", QJsonObject{{"answers", "sse"}});
    const QString tool = "keeps_alive";
    const auto stuck = begin(agent.mcp->send<MCPCallToolResult>(
        QStringLiteral("tools/call"),
        std::optional(CallToolParams<JSONValue>{tool, JSONValue::makeObject({{"everyMs", 200}})}), tool, 1.0,
        true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stuck->done; }, 15000)) << "the call never ended";
    ASSERT_TRUE(stuck->error.has_value());
    EXPECT_EQ(stuck->error->kind(), MCPClientError::Kind::transport);
    EXPECT_EQ(stuck->error->urlErrorCode(), int(URLError::timedOut));
    EXPECT_EQ(toolRuns(peer, tool), 1);
}

// A server that keeps its events for resumption opens the stream with a priming event and may
// close it before the result; the tool has run all the same.
TEST(RealMcpPeerEventStream, AStreamClosedAfterItsPrimingEventSaysTheToolMayHaveRun) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    test::RealMcpPeerAgent agent(peer);
    agent.connect();
    peer.control("/peer/mode", QJsonObject{{"answers", "sse"}});
    peer.control("/peer/priming", QJsonObject{{"on", true}});
    // A stream that primes and then carries its result is read as before.
    const MCPCallToolResult echoed =
        await(agent.mcp->invokeTool("chatty_echo", JSONValue::makeObject({{"text", "primed"}})));
    EXPECT_EQ(echoed.structuredContent->value("echoed"), JSONValue("primed"));

    const auto cut = test::awaitError<MCPClientError>(
        agent.mcp->invokeTool("closes_after_priming", JSONValue::makeObject({})));
    EXPECT_EQ(cut, MCPClientError::answerCut());
    EXPECT_TRUE(cut.isTransient());
    EXPECT_TRUE(cut.message().contains("may have run")) << cut.message().toStdString();
    EXPECT_EQ(toolRuns(peer, "closes_after_priming"), 1);
}

} // namespace orvane::ORVANE_TEST_FILE
