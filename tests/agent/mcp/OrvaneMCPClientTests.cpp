/*
 * Drives an MCP client against a scripted HTTP server and checks the exact requests it sends, the
 * values or errors it returns and the entries it logs. Queued answers go out in order, so a test
 * must queue one for each request the client will make, including the handshake it starts by
 * itself. The fixture joins server, token source, client and log; its handshake uses up request id
 * 1 and empties both records, so the test's own calls start at id 2 and index 0. Later tests cover
 * long answers decoded on a worker thread, cancellation, concurrent calls and event streams that
 * arrive in pieces or stay open.
 */
#include "agent/core/AgentNetwork.h"
#include "agent/mcp/OrvaneMCPClient.h"
#include "api/core/APIError.h"

#include "tests/agent/mcp/FakeTokenSource.h"
#include "tests/agent/store/StoreTestFiles.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// The result is pasted in as raw text, so it must already be valid JSON: "true" gives
// {"jsonrpc":"2.0","id":1,"result":true}. Event-stream tests pass the id of the request being
// answered.
QByteArray rpcResult(const QByteArray& result, int id = 1) {
    return R"({"jsonrpc":"2.0","id":)" + QByteArray::number(id) + R"(,"result":)" + result + "}";
}

// The version matches the one in the client's own initialize body and returns as the
// MCP-Protocol-Version header on later requests. The events capability is what supportsEvents()
// reports.
const QByteArray initializeAnswer =
    rpcResult(R"({"protocolVersion":"2025-11-25","capabilities":{"events":{}}})");

// Coroutines take what they use as parameters: a capturing lambda would be gone before the
// coroutine resumes.
template <class T>
QCoro::Task<void> into(QCoro::Task<T> task, std::optional<T>& out) {
    // The optional is filled only if the task succeeds; a thrown error stays in the returned task
    // and leaves it empty. The caller's optional must outlive the coroutine, which keeps a
    // reference to it.
    out = co_await std::move(task);
}

// The answer carries id 1 even when the request it answers had a later id, and the calls still
// succeed. Plain JSON answers are therefore tied to their request by the HTTP exchange, not by the
// id.
ScriptedResponse ok(const QByteArray& result) {
    return ScriptedResponse::json(200, rpcResult(result));
}

struct ClientFixture {
    TestHttpServer server;
    // Shared with the client, so a test can still set a failure on it or read the refused tokens
    // after the client was created.
    std::shared_ptr<FakeTokenSource> tokens = std::make_shared<FakeTokenSource>();
    std::shared_ptr<OrvaneMCPClient> client;
    QList<MCPRequestLogEntry> log;

    ClientFixture() {
        const ClientInfo info{ClientInfo::Platform::macos, "1.2.3", "45", "Linux; Test"};
        client = OrvaneMCPClient::create(ServerEnvironment{"test", server.baseUrl()}, info, tokens,
                                         agentURLSession());
        // The sink holds the address of this fixture, so the fixture must stay where it was built;
        // a copy would leave the client logging into the first one.
        client->setLogSink([this](const MCPRequestLogEntry& entry) { log.append(entry); });
    }
    // The client has done its handshake; the requests list starts after it.
    void handshake() {
        server.enqueue(ScriptedResponse::json(200, initializeAnswer));
        await(client->initialize());
        // Clearing waits until the handshake has ended, otherwise its request and log entry would
        // shift the indexes the tests use.
        server.clear();
        log.clear();
    }
};

// No handshake is done by hand here: listEvents() on a fresh client sends initialize first and its
// own request second, which is why two answers are queued for one call.
TEST(OrvaneMCPClient, InitializeIsByteExactAndTheVersionHeaderComesOnlyAfterIt) {
    ClientFixture f;
    f.server.enqueue(ScriptedResponse::json(200, initializeAnswer));
    f.server.enqueue(ok(R"({"events":[{"name":"agent_inbox.message_received","delivery":["poll"]}]})"));
    const MCPEventsList events = await(f.client->listEvents());
    EXPECT_TRUE(events.supportsPollDelivery());
    ASSERT_EQ(f.server.requests().size(), 2);

    const RecordedRequest& initialize = f.server.requests()[0];
    EXPECT_EQ(initialize.method, "POST");
    EXPECT_EQ(initialize.target, "/mcp");
    // The comparison is on bytes, so key order counts: keys are expected in alphabetical order at
    // each level. A new field or another order in the encoder breaks this even if the JSON means
    // the same.
    EXPECT_EQ(initialize.body, R"({"id":1,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{},)"
                               R"("clientInfo":{"name":"orvane-linux-agent","version":"1.2.3"},)"
                               R"("protocolVersion":"2025-11-25"}})");
    // No version has been agreed before the first answer, so the header may appear only from the
    // second request on.
    EXPECT_FALSE(initialize.hasHeader("MCP-Protocol-Version"));
    EXPECT_EQ(initialize.header("Accept"), "application/json, text/event-stream");
    EXPECT_EQ(initialize.header("Content-Type"), "application/json");
    EXPECT_EQ(initialize.header("Authorization"), "Bearer token-1");
    // This header takes the version and the free text of ClientInfo, while X-Orvane-Client below
    // takes the platform, the version and the "45".
    EXPECT_EQ(initialize.header("User-Agent"), "Orvane/1.2.3 (Linux; Test)");
    EXPECT_EQ(initialize.header("X-Orvane-Client"), "macos/1.2.3 (45)");
    EXPECT_FALSE(initialize.hasHeader("Mcp-Session-Id"));

    const RecordedRequest& list = f.server.requests()[1];
    EXPECT_EQ(list.body, R"({"id":2,"jsonrpc":"2.0","method":"events/list","params":{}})");
    EXPECT_EQ(list.header("MCP-Protocol-Version"), "2025-11-25");
    ASSERT_TRUE(f.client->initializeResult());
    EXPECT_TRUE(f.client->initializeResult()->supportsEvents());
    ASSERT_EQ(f.log.size(), 2);
    // Sections 0 to 3 are the first four words; whatever the log line says after the status is
    // left out of the comparison.
    EXPECT_EQ(f.log[0].description().section(' ', 0, 3), "POST /mcp initialize 200");
}

// A base with and without a trailing slash must give the same endpoint, and a path already in the
// base is kept: both forms of ".../base" end in "/base/mcp". Nothing is sent, so no server is
// needed.
TEST(OrvaneMCPClient, EndpointAppendsOneSlashAndMcp) {
    const struct {
        const char* base;
        const char* endpoint;
    } cases[] = {{"https://orvane.app", "https://orvane.app/mcp"},
                 {"https://orvane.app/", "https://orvane.app/mcp"},
                 {"http://localhost:8787/base", "http://localhost:8787/base/mcp"},
                 {"http://localhost:8787/base/", "http://localhost:8787/base/mcp"}};
    for (const auto& c : cases) {
        const auto client = OrvaneMCPClient::create(ServerEnvironment{"x", QUrl(c.base)}, ClientInfo{},
                                                    std::make_shared<FakeTokenSource>(), agentURLSession());
        EXPECT_EQ(client->endpoint(), QUrl(c.endpoint)) << c.base;
    }
}

// Tool arguments of the test's own type. The path is declared before the count, yet the expected
// body has count first, so declaration order does not decide the order on the wire.
struct Arguments {
    QString path;
    qint64 count = 0;
};

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE

namespace orvane {
// The coding is declared in namespace orvane, so the test namespaces are closed before it and
// opened again after it. Reopening the unnamed namespace in the same translation unit gives the
// same namespace, so Arguments stays visible.
ORVANE_CODING(test::ORVANE_TEST_FILE::Arguments, field("path", &test::ORVANE_TEST_FILE::Arguments::path),
              field("count", &test::ORVANE_TEST_FILE::Arguments::count))
} // namespace orvane

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

TEST(OrvaneMCPClient, EveryCallsBodyIsExact) {
    ClientFixture f;
    f.handshake();
    f.server.enqueue(ok(R"({"content":[{"type":"text","text":"done"}]})"));
    const MCPCallToolResult result = await(f.client->callTool("list_members", Arguments{"a/b", 3}));
    EXPECT_EQ(result.firstText(), QString("done"));

    // The fields left empty here must not show up as keys in the body: its arguments hold only
    // profileId, and nothing follows the name.
    MCPSubscribeRequest subscribe{
        AgentInboxEventName::messageReceived, {"p1", {}}, MCPEventDelivery::poll(), {}, {}};
    f.server.enqueue(ok(R"({"id":"s1","truncated":false})"));
    EXPECT_EQ(await(f.client->subscribe(subscribe)).id, "s1");

    // The poll below asks for a wait of 30000 and a limit of 0, both out of range; the expected
    // body carries waitMs 25000 and limit 1, so the client clamps them instead of failing.
    f.server.enqueue(ok(R"({"events":[]})"));
    await(f.client->poll(QStringList{"s1"}, 30000, 0, QStringList{}));

    // The result of an unsubscribe need not be an object; a bare true is accepted.
    f.server.enqueue(ok("true"));
    await(f.client->unsubscribe(
        MCPUnsubscribeRequest{subscribe.name, subscribe.arguments, subscribe.delivery}));

    // Ids run from 2 to 5, one for each call in the order made. The order of this list must follow
    // the order of the calls above.
    const QList<QByteArray> expected = {
        R"({"id":2,"jsonrpc":"2.0","method":"tools/call","params":{"arguments":{"count":3,"path":"a/b"},"name":"list_members"}})",
        R"({"id":3,"jsonrpc":"2.0","method":"events/subscribe","params":{"arguments":{"profileId":"p1"},"delivery":{"mode":"poll"},"name":"agent_inbox.message_received"}})",
        R"({"id":4,"jsonrpc":"2.0","method":"events/poll","params":{"limit":1,"subscriptionIds":["s1"],"waitMs":25000}})",
        R"({"id":5,"jsonrpc":"2.0","method":"events/unsubscribe","params":{"arguments":{"profileId":"p1"},"delivery":{"mode":"poll"},"name":"agent_inbox.message_received"}})",
    };
    ASSERT_EQ(f.server.requests().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(f.server.requests()[i].body, expected[i]);
    // The tool name is logged for tools/call only; the subscribe entry after it has none.
    EXPECT_EQ(f.log[0].tool, QString("list_members"));
    EXPECT_FALSE(f.log[1].tool);
}

// The refused token is handed back to the token source, which then gives token-2. Both attempts
// are separate requests: each has its own id, so the resend starts with id 2, and each has its own
// log entry.
TEST(OrvaneMCPClient, A401RefreshesOnceAndResendsWithTheFreshToken) {
    ClientFixture f;
    f.server.enqueue(ScriptedResponse::json(401, R"({"error":"invalid_token"})"));
    f.server.enqueue(ScriptedResponse::json(200, initializeAnswer));
    await(f.client->initialize());
    EXPECT_EQ(f.tokens->refusedTokens, QStringList{"token-1"});
    ASSERT_EQ(f.server.requests().size(), 2);
    EXPECT_EQ(f.server.requests()[1].header("Authorization"), "Bearer token-2");
    EXPECT_TRUE(f.server.requests()[1].body.startsWith(R"({"id":2,)"));
    ASSERT_EQ(f.log.size(), 2);
    EXPECT_EQ(f.log[0].status, 401);
    // Log descriptions must not reveal the access token. Since the fake tokens are named token-1
    // and token-2, looking for "token" catches either one.
    for (const MCPRequestLogEntry& entry : f.log)
        EXPECT_FALSE(entry.description().contains("token")) << entry.description().toStdString();

    // A second refusal ends the call; there is never a third request.
    f.server.clear();
    f.server.enqueue(ScriptedResponse::json(401, ""));
    f.server.enqueue(ScriptedResponse::json(401, "not read"));
    const MCPClientError error = awaitError<MCPClientError>(f.client->listEvents());
    EXPECT_EQ(error, MCPClientError::unauthorized());
    EXPECT_EQ(f.server.requests().size(), 2);
    // One refusal came from the initialize above and one from this call. The second 401 of a call
    // is not reported to the token source, otherwise the count would be 3.
    EXPECT_EQ(f.tokens->refusedTokens.size(), 2);
}

// A failed handshake must not be remembered as done or as permanently failed. The three requests
// are the refused initialize, a new initialize and then events/list; the first call never got as
// far as its own request.
TEST(OrvaneMCPClient, AFailedHandshakeIsTriedAgainByTheNextCall) {
    ClientFixture f;
    f.server.enqueue(ScriptedResponse::json(500, ""));
    EXPECT_EQ(awaitError<MCPClientError>(f.client->listEvents()), MCPClientError::http(500, ""));
    EXPECT_FALSE(f.client->initializeResult());
    f.server.enqueue(ScriptedResponse::json(200, initializeAnswer));
    f.server.enqueue(ok(R"({"events":[]})"));
    EXPECT_FALSE(await(f.client->listEvents()).supportsPollDelivery());
    EXPECT_EQ(f.server.requests().size(), 3);
}

// Pages are joined in the order they arrive, here three tools and then two. The first request has
// no params at all, and the second passes on the cursor "p2" from the first answer.
TEST(OrvaneMCPClient, ToolListingJoinsPagesAndStopsAtTen) {
    ClientFixture f;
    f.handshake();
    f.server.enqueue(ok(R"({"tools":[{"name":"a"},{"name":"b"},{"name":"c"}],"nextCursor":"p2"})"));
    f.server.enqueue(ok(R"({"tools":[{"name":"d"},{"name":"e"}],"nextCursor":""})"));
    QStringList names;
    for (const MCPToolInfo& tool : await(f.client->listTools()))
        names.append(tool.name);
    EXPECT_EQ(names, QStringList({"a", "b", "c", "d", "e"}));
    ASSERT_EQ(f.server.requests().size(), 2);
    EXPECT_FALSE(f.server.requests()[0].body.contains("params"));
    EXPECT_TRUE(f.server.requests()[1].body.endsWith(R"("params":{"cursor":"p2"}})"));

    f.server.clear();
    // This handler hands out the same cursor for ever, so only the page limit can end the loop:
    // ten pages of one tool give ten tools and ten requests. The cut is logged as a warning, not
    // raised as an error.
    f.server.setHandler(
        [](const RecordedRequest&) { return ok(R"({"tools":[{"name":"t"}],"nextCursor":"again"})"); });
    {
        const test::LogCapture log("orvane.app.agent.mcp");
        EXPECT_EQ(await(f.client->listTools()).size(), 10);
        EXPECT_TRUE(log.lines().contains("Tool list cut at 10 pages; 10 tools came back"))
            << log.lines().join('\n').toStdString();
    }
    EXPECT_EQ(f.server.requests().size(), 10);

    // The third page fails, and the call fails with it; the two tools already read are not
    // returned as a partial list. The counter is captured by reference and must outlive the
    // requests that use it.
    int page = 0;
    f.server.setHandler([&page](const RecordedRequest&) {
        return ++page == 3 ? ScriptedResponse::json(502, "")
                           : ok(R"({"tools":[{"name":"t"}],"nextCursor":"more"})");
    });
    EXPECT_EQ(awaitError<MCPClientError>(f.client->listTools()), MCPClientError::http(502, ""));
}

// The thread the caller goes on on after the call, whether the call succeeds or fails.
template <class T>
QCoro::Task<T> noting(QCoro::Task<T> task, QThread*& resumedOn) {
    // Catching the failure lets the thread be noted on both paths before the error goes on to the
    // caller. Had the exception passed straight through, resumedOn would stay null for failed
    // calls.
    std::optional<T> value;
    std::exception_ptr failure;
    try {
        value = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    resumedOn = QThread::currentThread();
    if (failure)
        std::rethrow_exception(failure);
    T result = std::move(*value);
    co_return result;
}

// The threads that warned of an unreadable tool while it was installed.
QList<QThread*> warningThreads;
// Qt takes a plain function pointer as message handler, which cannot capture, so the threads are
// collected in a variable at namespace scope. It is filled on the decoding thread and read only
// after the call has ended.
void noteWarningThread(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1StringView("unreadable tool")))
        warningThreads.append(QThread::currentThread());
}

TEST(OrvaneMCPClient, LongAnswersAreDecodedOnAWorkerAndDeliveredOnTheCallersThread) {
    ClientFixture f;
    f.handshake();
    // One nameless tool, whose warning shows where the list was decoded, and one whose
    // description makes the answer long.
    const QByteArray padding(OrvaneMCPClient::workerDecodeBytes, 'x');
    const QByteArray tools = R"({"tools":[{"title":"nameless"},{"name":"long","description":")" + padding +
                             R"("}],"nextCursor":""})";
    // The stream asks for a ping first; its answer is owed before the call ends.
    const QByteArray stream = "data: {\"jsonrpc\":\"2.0\",\"id\":\"p1\",\"method\":\"ping\"}\r\n\r\n"
                              "event: message\r\ndata: " +
                              rpcResult(tools, 3) +
                              "\r\n\r\n"; // the third request: after the handshake and the JSON list
    for (const bool streamed : {false, true}) {
        f.server.clear();
        if (streamed) {
            f.server.enqueue(ScriptedResponse::json(200, stream, {{"Content-Type", "text/event-stream"}}));
            // Answers the client's own POST that replies to the ping, so the streamed round makes
            // two requests and the plain one makes a single request.
            f.server.enqueue(ScriptedResponse::json(202, ""));
        } else {
            f.server.enqueue(ok(tools));
        }
        warningThreads.clear();
        const QtMessageHandler previous = qInstallMessageHandler(&noteWarningThread);
        QThread* resumedOn = nullptr;
        const QList<MCPToolInfo> listed = await(noting(f.client->listTools(), resumedOn));
        // The old handler goes back before the checks, because a failed ASSERT returns at once and
        // would leave this test's handler installed for the tests that follow.
        qInstallMessageHandler(previous);
        ASSERT_EQ(listed.size(), 1) << streamed;
        EXPECT_EQ(listed[0].name, "long");
        EXPECT_EQ(listed[0].description, QString::fromLatin1(padding));
        EXPECT_EQ(resumedOn, QThread::currentThread());
        ASSERT_EQ(warningThreads.size(), 1);
        EXPECT_NE(warningThreads[0], QThread::currentThread());
        ASSERT_EQ(f.server.requests().size(), streamed ? 2 : 1);
        if (streamed) {
            EXPECT_TRUE(f.server.requests()[1].body.contains(R"("id":"p1","jsonrpc":"2.0","result":{})"))
                << f.server.requests()[1].body.constData();
        }
    }

    // A long answer that does not decode fails the call on the caller's thread.
    f.server.enqueue(ok(R"({"tools":"none","pad":")" + padding + R"("})"));
    QThread* resumedOn = nullptr;
    const MCPClientError error = awaitError<MCPClientError>(noting(f.client->listTools(), resumedOn));
    EXPECT_EQ(error.kind(), MCPClientError::decoding(QString()).kind());
    EXPECT_TRUE(error.message().contains("tools/list: result.tools: expected Array"))
        << error.message().toStdString();
    EXPECT_EQ(resumedOn, QThread::currentThread());
}

TEST(OrvaneMCPClient, ALongToolListHasItsSchemasReadOffTheCallersThread) {
    ClientFixture f;
    f.handshake();
    const QByteArray padding(OrvaneMCPClient::workerDecodeBytes, 'x');
    const QByteArray schema = R"({"type":"object","properties":{"q":{"type":"string"}}})";
    const QByteArray longList = R"({"tools":[{"name":"a","inputSchema":)" + schema +
                                R"(},{"name":"b","description":")" + padding + R"(","inputSchema":)" +
                                schema + R"(}],"nextCursor":""})";
    f.server.enqueue(ok(longList));
    const QList<MCPToolInfo> listed = await(f.client->listTools());
    ASSERT_EQ(listed.size(), 2);
    // The call may return before the schemas have been read, so the test waits for them. It looks
    // at isRead() before it calls value(), as asking for the value could itself cause the reading.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return listed[0].inputSchema->isRead() && listed[1].inputSchema->isRead(); }, 5000));
    EXPECT_TRUE(listed[0].inputSchema->isRead());
    EXPECT_TRUE(listed[1].inputSchema->isRead());
    EXPECT_EQ(listed[1].inputSchema->value().toQJsonValue(),
              QJsonValue(QJsonDocument::fromJson(schema).object()));

    // A short list is read by whoever asks first.
    f.server.enqueue(ok(R"({"tools":[{"name":"a","inputSchema":)" + schema + R"(}],"nextCursor":""})"));
    const QList<MCPToolInfo> shortList = await(f.client->listTools());
    ASSERT_EQ(shortList.size(), 1);
    // Nobody has asked for the value yet, so the schema must still be unread.
    EXPECT_FALSE(shortList[0].inputSchema->isRead());
}

// Calls the decoding step directly, with no server. The token is cancelled before the call, so the
// result does not hang on timing: the long answer goes to the worker and ends cancelled, while the
// short one ignores the token and returns its tool.
TEST(OrvaneMCPClient, ACallCancelledWhileItsLongAnswerIsDecodedEndsCancelled) {
    const QByteArray padding(OrvaneMCPClient::workerDecodeBytes, 'x');
    HTTPResponse response;
    response.status = 200;
    response.headers = {{"Content-Type", "application/json"}};
    const QString method = QStringLiteral("tools/list");
    CancellationSource source;
    source.cancel();
    MCPExchange longAnswer{rpcResult(R"({"tools":[],"pad":")" + padding + R"("})"), response, 1};
    EXPECT_EQ(awaitError<MCPClientError>(
                  OrvaneMCPClient::decodeAnswer<MCPToolsList>(method, longAnswer, source.token())),
              MCPClientError::cancelled());
    // A short answer is decoded at once, as it always was.
    MCPExchange shortAnswer{rpcResult(R"({"tools":[{"name":"a"}]})"), response, 1};
    EXPECT_EQ(
        await(OrvaneMCPClient::decodeAnswer<MCPToolsList>(method, shortAnswer, source.token())).tools.size(),
        1);
}

TEST(OrvaneMCPClient, TokenSourceFailuresAreMappedBeforeAnythingIsSent) {
    // Stands for an error type the client does not know but which can name its own MCPClientError.
    // The client is expected to throw what clientError() returns.
    struct SignInFailure : std::exception, MCPClientErrorConvertible {
        MCPClientError clientError() const override { return MCPClientError::reconsentRequired(); }
    };
    const struct {
        std::exception_ptr thrown;
        MCPClientError expected;
    } cases[] = {
        {std::make_exception_ptr(URLError{URLError::cancelled}), MCPClientError::cancelled()},
        {std::make_exception_ptr(URLError{URLError::notConnectedToInternet}),
         MCPClientError::transport(URLError::notConnectedToInternet)},
        {std::make_exception_ptr(APIError::cancelled()), MCPClientError::cancelled()},
        {std::make_exception_ptr(SignInFailure()), MCPClientError::reconsentRequired()},
        {std::make_exception_ptr(MCPClientError::credentialsUnavailable("locked")),
         MCPClientError::credentialsUnavailable("locked")},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh fixture, so the empty request list proves that this failure alone
        // stopped the call before anything went out.
        ClientFixture f;
        f.tokens->accessFailure = c.thrown;
        EXPECT_EQ(awaitError<MCPClientError>(f.client->initialize()), c.expected)
            << c.expected.message().toStdString();
        EXPECT_TRUE(f.server.requests().isEmpty());
    }
    // An exception that has no mapping reaches the caller with its own type instead of being
    // turned into an MCPClientError.
    ClientFixture f;
    f.tokens->accessFailure = std::make_exception_ptr(std::runtime_error("other"));
    EXPECT_THROW(await(f.client->initialize()), std::runtime_error);
}

TEST(OrvaneMCPClient, CancellingAnExchangeInFlightLogsOnceAndThrowsCancelled) {
    ClientFixture f;
    f.handshake();
    auto hold = std::make_shared<AnswerHold>();
    ScriptedResponse held = ok(R"({"events":[]})");
    // With the answer held back, the poll cannot finish before the timer cancels it. The one log
    // entry then has a failure and no status, since no response head was taken.
    held.hold = hold;
    f.server.enqueue(held);
    CancellationSource source;
    QTimer::singleShot(50, [&] { source.cancel(); });
    const MCPClientError error =
        awaitError<MCPClientError>(f.client->poll({}, 25000, 50, {}, source.token()));
    EXPECT_EQ(error, MCPClientError::cancelled());
    ASSERT_EQ(f.log.size(), 1);
    EXPECT_EQ(f.log[0].failure, QString("cancelled"));
    EXPECT_FALSE(f.log[0].status);
    hold->release();
}

TEST(OrvaneMCPClient, ConcurrentCallsEachTakeTheirOwnIdAndAnswersMayComeInAnyOrder) {
    ClientFixture f;
    f.handshake();
    auto firstHold = std::make_shared<AnswerHold>();
    ScriptedResponse first = ok(R"({"id":"first"})");
    first.hold = firstHold;
    f.server.enqueue(first);
    f.server.enqueue(ok(R"({"id":"second"})"));
    std::optional<MCPSubscription> a;
    std::optional<MCPSubscription> b;
    MCPSubscribeRequest request{"n", {"p", {}}, MCPEventDelivery::poll(), {}, {}};
    auto runA = into(f.client->subscribe(request), a);
    // Waiting for the first request to arrive fixes the order: call a has id 2 and the held
    // answer, call b has id 3 and the free one. Without the wait, the two could reach the server
    // the other way round.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.server.requests().size() == 1; }, 5000));
    auto runB = into(f.client->subscribe(request), b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.has_value(); }, 5000));
    // The second call has ended while the first still waits, so calls do not queue behind one
    // another.
    EXPECT_FALSE(a);
    firstHold->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.has_value(); }, 5000));
    EXPECT_EQ(a->id, "first");
    EXPECT_EQ(b->id, "second");
    EXPECT_TRUE(f.server.requests()[0].body.startsWith(R"({"id":2,)"));
    EXPECT_TRUE(f.server.requests()[1].body.startsWith(R"({"id":3,)"));
}

TEST(OrvaneMCPClient, ReadsEventStreamAnswersSplitAcrossSegments) {
    ClientFixture f;
    f.handshake();
    ScriptedResponse streamed;
    // The odd capitals and the charset parameter check that the media type is recognised without
    // regard to case or parameters.
    streamed.headers = {{"Content-Type", "Text/Event-Stream; charset=utf-8"}};
    const QByteArray event =
        "event: message\r\nid: 7\r\ndata: " +
        rpcResult(R"({"events":[{"eventId":"e1","name":"agent_inbox.message_received",)"
                  R"("data":{"conversationId":"c","profileId":"p","sequence":4}}],"acknowledged":2})",
                  2) +
        "\r\n\r\n";
    // Cut inside "data:", inside the JSON and between CR and LF.
    const qsizetype cut1 = event.indexOf("data:") + 2;
    const qsizetype cut2 = event.indexOf("sequence");
    const qsizetype cut3 = event.size() - 3;
    streamed.pieces = {{0, ": keep-alive\n\n"},
                       {5, event.left(cut1)},
                       {5, event.mid(cut1, cut2 - cut1)},
                       {5, event.mid(cut2, cut3 - cut2)},
                       {5, event.mid(cut3)}};
    f.server.enqueue(streamed);
    const MCPPollResult result = await(f.client->poll({QStringList{"s"}}, 0, 50, {}));
    ASSERT_EQ(result.events.size(), 1);
    EXPECT_EQ(result.events[0].data.sequence, 4);
    EXPECT_EQ(result.acknowledged, 2);
    // An event-stream answer is logged without an error code.
    EXPECT_FALSE(f.log.last().rpcCode);
}

// e2 lacks its sequence and e3 has a timestamp that is no date, so both are reported by id only.
// The event without an id appears in neither list, as there is nothing to acknowledge. e5 is kept:
// an unfamiliar event name does not make an event unreadable.
TEST(OrvaneMCPClient, ABadEventAmongGoodOnesIsSkippedAndKeptForAcknowledgement) {
    ClientFixture f;
    f.handshake();
    f.server.enqueue(ok(R"({"events":[
        {"eventId":"e1","name":"agent_inbox.message_received","data":{"conversationId":"c1","profileId":"p","sequence":1}},
        {"eventId":"e2","name":"agent_inbox.message_received","data":{"conversationId":"c2","profileId":"p"}},
        {"eventId":"e3","name":"agent_inbox.conversation_closed","timestamp":"yesterday","data":{"conversationId":"c3","profileId":"p","sequence":2}},
        {"name":"no id"},
        {"eventId":"e5","name":"custom.event","data":{"conversationId":"c5","profileId":"p","sequence":3}}],
        "subscriptions":[{"id":"s1","active":true}]})"));
    const MCPPollResult result = await(f.client->poll({QStringList{"s1"}}, 25000, 50, {}));
    QStringList ids;
    for (const AgentInboxEvent& event : result.events)
        ids.append(event.eventId);
    EXPECT_EQ(ids, QStringList({"e1", "e5"}));
    EXPECT_EQ(result.unreadableEventIds, QStringList({"e2", "e3"}));
    EXPECT_EQ(result.subscriptions.size(), 1);

    f.server.enqueue(ok(
        R"({"tools":[{"name":"a"},{"title":"nameless"},{"name":"c","annotations":{"readOnlyHint":true}}]})"));
    const QList<MCPToolInfo> tools = await(f.client->listTools());
    // The nameless tool is dropped and the others keep their order, so index 1 is now "c", the one
    // with the read-only hint.
    ASSERT_EQ(tools.size(), 2);
    EXPECT_TRUE(tools[1].isReadOnly());
}

} // namespace
// A result longer than the stream's reader judges as it comes, on a stream the server leaves
// open after it: the call ends with the result once its event is whole, not at its deadline. A
// long event that is not the response does not end it.
TEST(OrvaneMCPClient, ALongResultOnAStreamLeftOpenEndsTheCallOnceItIsWhole) {
    const QByteArray text(300 * 1024, 'x');
    const QByteArray result = R"({"content":[{"type":"text","text":")" + text + R"("}]})";
    const QByteArray oneLine = "data: " + rpcResult(result) + "\n\n";
    // The event-stream format joins data lines with a newline. Here it falls after a comma,
    // between two JSON tokens, so the joined text is still valid.
    const QByteArray twoLines = "data: {\"jsonrpc\":\"2.0\",\"id\":1,\ndata: \"result\":" + result + "}\n\n";
    // The "id":1 sits inside params, not at the top level. A reader that merely searched for the
    // id of the request would take this notice for the response.
    const QByteArray longNotice =
        "data: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/message\",\"params\":{"
        "\"id\":1,\"data\":\"" +
        text + "\"}}\n\n";
    const struct {
        const char* name;
        QList<QByteArray> pieces;
    } cases[] = {
        {"one line", {oneLine}},
        {"one line in 64 KiB pieces",
         {oneLine.mid(0, 65536), oneLine.mid(65536, 65536), oneLine.mid(131072, 65536), oneLine.mid(196608)}},
        {"two data lines", {twoLines}},
        {"after a long notice", {longNotice, oneLine}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientFixture f;
        ScriptedResponse stream;
        stream.headers = {{"Content-Type", "text/event-stream"}};
        for (const QByteArray& piece : c.pieces)
            stream.pieces.append({10, piece});
        const auto open = std::make_shared<AnswerHold>();
        // As long as this last piece is held, the server does not finish the response, so the call
        // can end only by recognising its result.
        stream.pieces.append({0, ": still here\n", open}); // the stream stays open while the call runs
        f.server.enqueue(stream);
        // Released as the case ends: the waiting piece holds the response that holds it.
        const auto release = qScopeGuard([open] { open->release(); });
        std::optional<JSONValue> answer;
        std::optional<MCPClientError> failure;
        bool done = false;
        auto run = [](std::shared_ptr<OrvaneMCPClient> client, std::optional<JSONValue>& out,
                      std::optional<MCPClientError>& error, bool& finished) -> QCoro::Task<void> {
            // Only MCPClientError is caught. Any other exception skips the finished flag, and the
            // test then fails in the wait below.
            try {
                // Sent without a handshake before it: the stream is the only answer queued, and
                // its id 1 fits the client's first request.
                out = co_await client->send<JSONValue>(QStringLiteral("tools/call"),
                                                       std::optional(EmptyParams()), QStringLiteral("tool"),
                                                       10.0, false);
            } catch (const MCPClientError& thrown) {
                error = thrown;
            }
            finished = true;
        };
        auto running = run(f.client, answer, failure, done);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        // The message is read only if the check fails, which is when the optional holds an error;
        // on success it is empty and is not touched.
        ASSERT_FALSE(failure.has_value()) << failure->message().toStdString();
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->value("content").has_value());
    }
}

} // namespace orvane::test::ORVANE_TEST_FILE
