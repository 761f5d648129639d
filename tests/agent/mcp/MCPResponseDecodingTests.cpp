#include "agent/mcp/OrvaneMCPClient.h"

#include <QLocale>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

HTTPResponse answer(int status, QList<std::pair<QByteArray, QByteArray>> headers = {}) {
    HTTPResponse response;
    response.status = status;
    response.headers = std::move(headers);
    return response;
}

const std::pair<QByteArray, QByteArray> json{"Content-Type", "application/json"};
const std::pair<QByteArray, QByteArray> stream{"Content-Type", "text/event-stream"};

MCPClientError failureOf(const QString& method, const QByteArray& body, const HTTPResponse& response) {
    try {
        OrvaneMCPClient::decodeResponse<MCPToolsList>(method, body, response);
    } catch (const MCPClientError& error) {
        return error;
    }
    ADD_FAILURE() << "decoded " << body.toStdString();
    return MCPClientError::cancelled();
}

TEST(MCPResponseDecoding, StatusesAndErrorObjectsBecomeOneClientError) {
    const QByteArray html = "<html><body>" + QByteArray(400, 'x') + "</body></html>";
    const struct {
        const char* name;
        int status;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        MCPClientError expected;
    } cases[] = {
        {"null result",
         200,
         {json},
         R"({"jsonrpc":"2.0","id":1,"result":null})",
         MCPClientError::decoding("The response had neither result nor error")},
        {"no result",
         200,
         {json},
         R"({"id":1})",
         MCPClientError::decoding("The response had neither result nor error")},
        {"empty 200", 200, {json}, "", MCPClientError::decoding("The response was not JSON")},
        {"method not found in a 200",
         200,
         {json},
         R"({"error":{"code":-32601,"message":"whatever"}})",
         MCPClientError::methodNotFound("tools/list")},
        {"invalid params in a 400",
         400,
         {json},
         R"({"error":{"code":-32602,"message":"cursor is bad"}})",
         MCPClientError::invalidParams("cursor is bad")},
        {"429 with Retry-After", 429, {{"Retry-After", "120"}}, "", MCPClientError::rateLimited(120.0, {})},
        {"429 with a bad Retry-After",
         429,
         {{"Retry-After", "soon"}},
         "",
         MCPClientError::rateLimited({}, {})},
        {"429 with a negative Retry-After",
         429,
         {{"Retry-After", "-5"}},
         "",
         MCPClientError::rateLimited(0.0, {})},
        {"429 ignores the data's retryAfter",
         429,
         {json},
         R"({"error":{"code":-32025,"message":"slow","data":{"retryAfter":30}}})",
         MCPClientError::rateLimited({}, QString("slow"))},
        {"-32025 takes the data's retryAfter",
         200,
         {json},
         R"({"error":{"code":-32025,"message":"slow","data":{"retryAfter":30}}})",
         MCPClientError::rateLimited(30.0, QString("slow"))},
        {"-32025 with a text retryAfter",
         200,
         {json},
         R"({"error":{"code":-32025,"message":"slow","data":{"retryAfter":"30"}}})",
         MCPClientError::rateLimited({}, QString("slow"))},
        {"-32025 prefers the header",
         200,
         {json, {"retry-after", " 7 "}},
         R"({"error":{"code":-32025,"message":"slow","data":{"retryAfter":30}}})",
         MCPClientError::rateLimited(7.0, QString("slow"))},
        {"-32024",
         200,
         {json},
         R"({"error":{"code":-32024,"message":"no scope"}})",
         MCPClientError::forbidden("no scope")},
        {"-32002",
         500,
         {json},
         R"({"error":{"code":-32002,"message":"denied"}})",
         MCPClientError::forbidden("denied")},
        {"-32603",
         200,
         {json},
         R"({"error":{"code":-32603,"message":"boom"}})",
         MCPClientError::rpc(-32603, "boom")},
        {"error wins over result",
         200,
         {json},
         R"({"result":{"tools":[]},"error":{"code":-32000,"message":"m"}})",
         MCPClientError::rpc(-32000, "m")},
        {"403 empty", 403, {}, "", MCPClientError::forbidden("Orvane refused this request.")},
        {"403 with text", 403, {}, "Nope", MCPClientError::forbidden("Nope")},
        {"503 empty", 503, {}, "", MCPClientError::http(503, "")},
        {"404 html",
         404,
         {{"Content-Type", "text/html"}},
         html,
         MCPClientError::http(404, QString::fromUtf8(html.left(300)))},
        {"malformed error object falls to the status",
         502,
         {json},
         R"({"error":{"code":"x","message":"m"}})",
         MCPClientError::http(502, R"({"error":{"code":"x","message":"m"}})")},
        {"stream without data",
         200,
         {stream},
         ": ping\n\n",
         MCPClientError::decoding("The response was not JSON")},
        {"stream sent as JSON",
         200,
         {json},
         "data: {\"jsonrpc\":\"2.0\",\"result\":{\"tools\":[]}}\n\n",
         MCPClientError::decoding("x")}, // checked by prefix below
    };
    for (const auto& c : cases) {
        const MCPClientError error = failureOf("tools/list", c.body, answer(c.status, c.headers));
        if (QByteArray(c.name) == "stream sent as JSON") {
            EXPECT_EQ(error.kind(), MCPClientError::Kind::decoding);
            EXPECT_TRUE(error.text().startsWith("tools/list: ")) << error.text().toStdString();
            continue;
        }
        EXPECT_EQ(error, c.expected) << c.name << ": " << error.message().toStdString();
    }
}

TEST(MCPResponseDecoding, UnreadableAnswersNameTheMethodAndCutTheDescription) {
    const MCPClientError html = failureOf("tools/list", "<html>", answer(200, {json}));
    EXPECT_EQ(html.kind(), MCPClientError::Kind::decoding);
    EXPECT_TRUE(html.text().startsWith("tools/list: "));

    // A body cut in the middle of a two-byte character at byte 300 ends its excerpt with U+FFFD.
    const QByteArray body = QByteArray(299, 'a') + "\xc3\xa9" + "tail";
    const MCPClientError cut = failureOf("tools/list", body, answer(500));
    EXPECT_EQ(cut.text(), QString(299, 'a') + QChar(0xFFFD));

    const QByteArray longName =
        R"({"result":{"tools":[{"name":"x"}],"nextCursor":{"k":")" + QByteArray(1000, 'y') + R"("}}})";
    const MCPClientError wrongShape = failureOf("tools/list", longName, answer(200, {json}));
    EXPECT_EQ(wrongShape.kind(), MCPClientError::Kind::decoding);
    EXPECT_LE(wrongShape.text().size(), QString("tools/list: ").size() + 300);

    // A result that decodes as the wanted type comes back; with JSONValue any non-null one does.
    EXPECT_EQ(OrvaneMCPClient::decodeResponse<JSONValue>("events/unsubscribe", R"({"id":"x","result":true})",
                                                         answer(200)),
              JSONValue(true));
}

TEST(MCPResponseDecoding, EventStreamPayloadsAcrossEveryLineBreak) {
    const QByteArray response = R"({"jsonrpc":"2.0","id":1,"result":{"tools":[]}})";
    const QByteArray separators = "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{\"text\":\"a\xe2\x80\xa8"
                                  "b\xe2\x80\xa9"
                                  "c\xc2\x85"
                                  "d\"}}";
    const struct {
        const char* name;
        QByteArray body;
        std::optional<QByteArray> payload;
    } cases[] = {
        {"LF", "event: message\ndata: " + response + "\n\n", response},
        {"CRLF", "event: message\r\ndata: " + response + "\r\n\r\n", response},
        {"CR", "event: message\rdata: " + response + "\r\r", response},
        {"LF CR ends an event", "data: ping\n\rdata: " + response + "\n\r", response},
        {"CRLF then a lone CR", "data: " + response + "\r\n\r", response},
        // Only CR, LF and CRLF end a line: the SDK writes these raw inside JSON strings.
        {"U+2028, U+2029 and NEL inside a string", "data: " + separators + "\n\n", separators},
        {"NEL and U+2028 between fields are text",
         "id: 1\xc2\x85"
         "data: " +
             response + "\n\n",
         std::nullopt},
        {"no space, extra blanks", "data:" + response + "\n\ndata:   \t" + response + "  \n\n", response},
        {"keep-alive first", "data: ping\n\ndata: " + response + "\n\n", response},
        {"split over two lines", "data: {\"jsonrpc\":\"2.0\",\ndata: \"result\":{\"tools\":[]}}\n\n",
         QByteArray("{\"jsonrpc\":\"2.0\",\n\"result\":{\"tools\":[]}}")},
        {"unterminated last event", "data: ping\n\ndata: " + response, response},
        {"only comments", ": hi\n\n", std::nullopt},
        {"a data line without the marker, unterminated", "data: hello", QByteArray("hello")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrvaneMCPClient::jsonRPCPayload(c.body, QString("text/event-stream")), c.payload) << c.name;
    EXPECT_EQ(OrvaneMCPClient::jsonRPCPayload("", QString("text/event-stream")), std::nullopt);
    EXPECT_EQ(OrvaneMCPClient::jsonRPCPayload("data: x", std::nullopt), QByteArray("data: x"));
    EXPECT_EQ(OrvaneMCPClient::decodeResponse<MCPToolsList>(
                  "tools/list", "data: " + response + "\r\n\r\n",
                  answer(200, {{"content-type", "TEXT/EVENT-STREAM; charset=UTF-8"}})),
              MCPToolsList{});
}

// What a server sends on the answer's stream before the response (log lines, progress, its
// own requests) and responses to other requests are passed over.
TEST(MCPResponseDecoding, EventStreamsYieldTheResponseToTheRequest) {
    const QByteArray ours = R"({"jsonrpc":"2.0","id":7,"result":{"tools":[]}})";
    const QByteArray log =
        R"({"jsonrpc":"2.0","method":"notifications/message","params":{"level":"info","data":"x"}})";
    const QByteArray progress =
        R"({"jsonrpc":"2.0","method":"notifications/progress","params":{"progressToken":1,"progress":1}})";
    const QByteArray ping = R"({"jsonrpc":"2.0","id":0,"method":"ping"})";
    const QByteArray other = R"({"jsonrpc":"2.0","id":6,"result":{"tools":[{"name":"old"}]}})";
    const QByteArray refusal =
        R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})";
    const auto events = [](QList<QByteArray> items) {
        QByteArray body;
        for (const QByteArray& item : items)
            body += "event: message\ndata: " + item + "\n\n";
        return body;
    };
    const struct {
        const char* name;
        QByteArray body;
        std::optional<qint64> id;
        std::optional<QByteArray> payload;
    } cases[] = {
        {"log and progress first", events({log, progress, ours}), 7, ours},
        {"a ping first", events({ping, ours}), 7, ours},
        {"another request's response first", events({other, ours}), 7, ours},
        {"no id to compare: the first response", events({log, other, ours}), std::nullopt, other},
        {"an error without an id", events({log, refusal}), 7, refusal},
        {"notifications only", events({log, ping}), 7, std::nullopt},
        {"unreadable data with the marker, then ours", events({"{\"jsonrpc\": oops", ours}), 7, ours},
        {"unreadable data with the marker alone", events({"{\"jsonrpc\": oops"}), 7,
         QByteArray("{\"jsonrpc\": oops")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrvaneMCPClient::jsonRPCPayload(c.body, QString("text/event-stream"), c.id), c.payload)
            << c.name;

    // Through the whole decoding: the result, and an error object after a log line.
    EXPECT_EQ(OrvaneMCPClient::decodeResponse<MCPToolsList>("tools/list", events({log, ping, ours}),
                                                            answer(200, {stream}), 7),
              MCPToolsList{});
    EXPECT_EQ(failureOf("tools/list",
                        events({log, R"({"jsonrpc":"2.0","id":1,"error":{"code":-32602,"message":"No."}})"}),
                        answer(200, {stream})),
              MCPClientError::invalidParams("No."));
    // The pings to answer, in order, up to the response.
    EXPECT_EQ(
        OrvaneMCPClient::serverPings(events({ping, log, R"({"jsonrpc":"2.0","id":"p2","method":"ping"})",
                                             ours, R"({"jsonrpc":"2.0","id":9,"method":"ping"})"}),
                                     QString("text/event-stream"), 7),
        (QList<QJsonValue>{0, QStringLiteral("p2")}));
    EXPECT_TRUE(OrvaneMCPClient::serverPings(ping, QString("application/json"), 7).isEmpty());
}

TEST(MCPResponseDecoding, RetryAfterTakesSecondsOrAnHTTPDate) {
    const QDateTime future = QDateTime::currentDateTimeUtc().addSecs(90);
    const QString futureText = QLocale::c().toString(future, "ddd, dd MMM yyyy HH:mm:ss") + " GMT";
    const auto inFuture = parseRetryAfterHeader(futureText);
    ASSERT_TRUE(inFuture);
    EXPECT_NEAR(*inFuture, 90, 2);
    EXPECT_EQ(parseRetryAfterHeader(QString("Sun, 06 Nov 1994 08:49:37 GMT")), 0.0);
    EXPECT_EQ(parseRetryAfterHeader(QString("\t2.5 ")), 2.5);
    EXPECT_EQ(parseRetryAfterHeader(QString("-1")), 0.0);
    EXPECT_EQ(parseRetryAfterHeader(QString("  ")), std::nullopt);
    EXPECT_EQ(parseRetryAfterHeader(QString("tomorrow")), std::nullopt);
    EXPECT_EQ(parseRetryAfterHeader(std::nullopt), std::nullopt);
}

TEST(MCPResponseDecoding, TheLogsErrorCodePeekReadsOnlyPlainSmallBodies) {
    const QByteArray error = R"({"jsonrpc":"2.0","id":1,"error":{"code":-32601,"message":"m"}})";
    EXPECT_EQ(OrvaneMCPClient::rpcErrorCode(error), -32601);
    EXPECT_EQ(OrvaneMCPClient::rpcErrorCode("data: " + error + "\n\n"), std::nullopt);
    EXPECT_EQ(OrvaneMCPClient::rpcErrorCode(""), std::nullopt);
    const QByteArray padded = QByteArray(65536 - error.size(), ' ') + error;
    ASSERT_EQ(padded.size(), 65536);
    EXPECT_EQ(OrvaneMCPClient::rpcErrorCode(padded), std::nullopt);
    EXPECT_EQ(OrvaneMCPClient::rpcErrorCode(padded.mid(1)), -32601);
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
