/*
 * Checks how bytes from a model server become lines, first with the splitter alone and then with
 * the transport against a local HTTP server. A test queues a scripted reply, awaits the head of
 * the answer, and pulls lines from the returned stream until it yields nothing or throws a
 * ModelServerTransportError. The reply has to be queued before the request is sent. Between them
 * the tests cover the ways a stream ends: a complete body, a dropped connection, a cancel, a
 * silence that is too long, and the caller letting go of the stream.
 */
#include "ai/providers/ModelServerTransport.h"

#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

// The timeout is in seconds, while the delays in the scripted replies are in milliseconds. The 5
// second default is well above the delays of the tests that expect success.
HTTPRequest requestTo(const TestHttpServer& server, double timeout = 5) {
    HTTPRequest request;
    request.url = server.baseUrl().resolved(QUrl("/api/chat"));
    request.method = "POST";
    request.body = QByteArray("{}");
    request.timeout = timeout;
    return request;
}

// An empty optional marks the end of the body. If next throws, the lines gathered so far are lost
// with the exception, so a test that needs them reads them one by one. The stream is held by
// reference and must outlive the task.
QCoro::Task<QList<QByteArray>> readAll(LineStream& lines) {
    QList<QByteArray> out;
    while (auto line = co_await lines.next())
        out.append(*line);
    co_return out;
}

// A piece is a delay and the bytes sent after it, so a test chooses where the body is cut. With
// drop set, the connection is closed after the last piece and the body is not ended properly.
ScriptedResponse streamed(QList<ScriptedResponse::Piece> pieces, bool drop = false) {
    ScriptedResponse response;
    response.pieces = std::move(pieces);
    response.dropAfterPieces = drop;
    return response;
}

} // namespace

TEST(LineSplitter, CutsAtEveryTerminatorAndKeepsSplitSequencesWhole) {
    LineSplitter splitter;
    std::deque<QByteArray> lines;
    // This chunk ends inside a character: é is C3 A9 and its second byte comes with the next feed.
    // The splitter has to join raw bytes, since decoding each chunk by itself would spoil the
    // character.
    const QByteArray text = "one\r\ntwo\n\nthr\xC3";
    splitter.feed(text.constData(), text.size(), lines);
    const QByteArray rest = "\xA9\rfour";
    splitter.feed(rest.constData(), rest.size(), lines);
    // CR LF counts as one terminator, the empty line after "two" is dropped, and the lone CR in
    // the second chunk ends the third line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "one");
    EXPECT_EQ(lines[1], "two");
    EXPECT_EQ(QString::fromUtf8(lines[2]), QString::fromUtf8("thr\xC3\xA9"));
    // Text without a terminator comes out only through finish, which also empties the splitter, so
    // the second call has nothing to give.
    EXPECT_EQ(splitter.finish(), QByteArray("four"));
    EXPECT_FALSE(splitter.finish());
}

TEST(ModelServerTransport, StreamsLinesAsTheyArriveWithStatusFirst) {
    TestHttpServer server;
    // The second object is cut between two pieces, a blank line follows it, and the last object
    // has no newline. The reader still gets three whole lines, the last of them when the body
    // ends.
    server.enqueue(streamed({{0, "{\"a\":1}\r\n{\"b\""}, {30, ":2}\n\n"}, {30, "{\"c\":3}"}}));
    NetworkOllamaTransport transport;
    auto result = test::await(transport.lines(requestTo(server)));
    EXPECT_EQ(result.status, 200);
    const auto lines = test::await(readAll(*result.lines));
    EXPECT_EQ(lines, (QList<QByteArray>{"{\"a\":1}", "{\"b\":2}", "{\"c\":3}"}));
}

TEST(ModelServerTransport, ErrorStatusStillYieldsTheBody) {
    TestHttpServer server;
    server.enqueue(ScriptedResponse::json(500, R"({"error":"model crashed"})"));
    NetworkOllamaTransport transport;
    auto result = test::await(transport.lines(requestTo(server)));
    // An HTTP error status is not thrown as a transport error. The caller gets the status and the
    // body, and can read the server's own message from it.
    EXPECT_EQ(result.status, 500);
    EXPECT_EQ(test::await(readAll(*result.lines)), QList<QByteArray>{R"({"error":"model crashed"})"});

    server.enqueue(ScriptedResponse::json(404, ""));
    const auto data = test::await(transport.data(requestTo(server)));
    EXPECT_EQ(data.status, 404);
    EXPECT_TRUE(data.body.isEmpty());
}

TEST(ModelServerTransport, NoServerFailsBeforeTheHead) {
    quint16 port = 0;
    {
        // The server takes a free port and is destroyed at the end of this scope, which leaves a
        // port number where nothing listens. The request has to be made after that.
        TestHttpServer gone;
        port = gone.port();
    }
    HTTPRequest request;
    request.url = QUrl(QString("http://127.0.0.1:%1/api/tags").arg(port));
    NetworkOllamaTransport transport;
    const auto error = test::awaitError<ModelServerTransportError>(transport.lines(request));
    EXPECT_EQ(error.error().code, URLError::cannotConnectToHost);
    const auto dataError = test::awaitError<ModelServerTransportError>(transport.data(request));
    EXPECT_EQ(dataError.error().code, URLError::cannotConnectToHost);
}

// Qt reports a connection closed in the middle of a chunked body either as a lost connection
// or, when it sees the end of the socket first, as the end of the body. Either way the lines
// already sent come first, and a stop is never reported.
TEST(ModelServerTransport, DroppedConnectionEndsTheStreamAfterTheDeliveredLines) {
    TestHttpServer server;
    server.enqueue(streamed({{0, "{\"a\":1}\n{\"b\":"}}, true));
    NetworkOllamaTransport transport;
    auto result = test::await(transport.lines(requestTo(server)));
    EXPECT_EQ(test::await(result.lines->next()), QByteArray("{\"a\":1}"));
    try {
        const auto rest = test::await(readAll(*result.lines));
        // When the cut is taken for the end of the body, the unfinished tail is handed out as a
        // last line. A caller must therefore expect a final line that is not valid JSON.
        EXPECT_EQ(rest, QList<QByteArray>{"{\"b\":"});
    } catch (const ModelServerTransportError& error) {
        EXPECT_EQ(error.error().code, URLError::networkConnectionLost);
    }
}

TEST(ModelServerTransport, CancellingMidStreamEndsAsCancelled) {
    TestHttpServer server;
    server.enqueue(streamed({{0, "{\"a\":1}\n"}, {5000, "{\"b\":2}\n"}}));
    NetworkOllamaTransport transport;
    CancellationSource source;
    auto result = test::await(transport.lines(requestTo(server), source.token()));
    EXPECT_EQ(test::await(result.lines->next()), QByteArray("{\"a\":1}"));
    // awaitError blocks the test function while it runs the event loop, so the cancel has to come
    // from a timer. At 20 ms the stream is idle, with the next piece due only after 5 seconds.
    QTimer::singleShot(20, [&] { source.cancel(); });
    const auto error = test::awaitError<ModelServerTransportError>(result.lines->next());
    EXPECT_TRUE(error.isCancelled());
}

TEST(ModelServerTransport, SlowFirstByteIsWaitedForAndSilenceTimesOut) {
    TestHttpServer server;
    ScriptedResponse slow = streamed({{0, "{\"a\":1}\n"}});
    slow.delayMs = 300;
    server.enqueue(slow);
    NetworkOllamaTransport transport;
    auto result = test::await(transport.lines(requestTo(server)));
    EXPECT_EQ(test::await(readAll(*result.lines)), QList<QByteArray>{"{\"a\":1}"});

    server.enqueue(streamed({{0, "{\"a\":1}\n"}, {3000, "{\"b\":2}\n"}}));
    // The limit of 0.3 seconds falls inside the 3 second gap after the first line. The head and
    // that line arrive in time, and only the next read fails.
    auto stalled = test::await(transport.lines(requestTo(server, 0.3)));
    EXPECT_EQ(test::await(stalled.lines->next()), QByteArray("{\"a\":1}"));
    const auto error = test::awaitError<ModelServerTransportError>(stalled.lines->next());
    EXPECT_EQ(error.error().code, URLError::timedOut);
}

TEST(ModelServerTransport, DroppingTheStreamAbandonsTheRequest) {
    TestHttpServer server;
    server.enqueue(streamed({{0, "{\"a\":1}\n"}, {5000, "{\"b\":2}\n"}}));
    NetworkOllamaTransport transport;
    auto result = test::await(transport.lines(requestTo(server)));
    EXPECT_EQ(test::await(result.lines->next()), QByteArray("{\"a\":1}"));
    // No token is involved: releasing the stream is what closes the connection. The second piece
    // is due after 5 seconds and the wait lasts 2, so the close cannot come from a reply that
    // simply finished.
    result.lines.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.closedByClient() == 1; }, 2000));
}

} // namespace orvane::ORVANE_TEST_FILE
