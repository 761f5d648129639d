/*
 * Feeds hand-written HTTP answers to the client's static decoding functions, with no client or
 * server running. decodeResponse covers the whole path: status and headers, the JSON-RPC payload
 * taken from plain JSON or an event stream, then an error object or a typed result. What cannot
 * become a result ends as a single MCPClientError, which failureOf catches for comparison.
 * jsonRPCPayload, serverPings, rpcErrorCode and parseRetryAfterHeader are also called on their
 * own, to pin the framing and header rules. The schema test adds a rule on lifetime: a decoded
 * schema must outlive the bytes it was read from.
 */
#include "agent/mcp/OrvaneMCPClient.h"
#include "api/core/OrvaneCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// Without headers the answer has no Content-Type, which is a case of its own for the decoding. The
// body is passed separately.
HTTPResponse answer(int status, QList<std::pair<QByteArray, QByteArray>> headers = {}) {
    HTTPResponse response;
    response.status = status;
    response.headers = std::move(headers);
    return response;
}

const std::pair<QByteArray, QByteArray> json{"Content-Type", "application/json"};
const std::pair<QByteArray, QByteArray> stream{"Content-Type", "text/event-stream"};

// The wanted type is MCPToolsList whatever the method says; the method only serves to name the
// call in errors. Should the decoding succeed, the test is marked as failed and cancelled() is
// returned merely to have a value.
MCPClientError failureOf(const QString& method, const QByteArray& body, const HTTPResponse& response) {
    try {
        OrvaneMCPClient::decodeResponse<MCPToolsList>(method, body, response);
    } catch (const MCPClientError& error) {
        return error;
    }
    // FAIL cannot be used here, because it returns without a value from a function that has to
    // give one.
    ADD_FAILURE() << "decoded " << body.toStdString();
    return MCPClientError::cancelled();
}

TEST(MCPResponseDecoding, StatusesAndErrorObjectsBecomeOneClientError) {
    // 426 bytes long, so the 404 case shows that the excerpt of a body stops at 300.
    const QByteArray html = "<html><body>" + QByteArray(400, 'x') + "</body></html>";
    const struct {
        const char* name;
        // A readable error object decides over the status: -32602 in a 400 is invalidParams and
        // -32002 in a 500 is forbidden. If the object cannot be read, as with the code "x", the
        // status decides and the body becomes the text. An error also wins over a result beside
        // it.
        int status;
        // A 429 takes its wait from the Retry-After header alone. For -32025 the header comes
        // first, so " 7 " beats 30, and then the data's retryAfter, which must be a number: the
        // text "30" gives no wait. A negative header becomes 0, an unreadable one gives none.
        QList<std::pair<QByteArray, QByteArray>> headers;
        // A stream that ends without a response is answerCut, whether it was empty or held only
        // comments or notifications. An empty body labelled JSON is a decoding error instead.
        // Plain JSON under the stream's label is still read, but a stream labelled JSON is not.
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
        {"stream closed after a keep-alive", 200, {stream}, ": ping\n\n", MCPClientError::answerCut()},
        {"stream closed after its priming event",
         200,
         {stream},
         "id: 7\nretry: 1000\ndata: \n\n",
         MCPClientError::answerCut()},
        {"stream closed after a notification",
         200,
         {stream},
         "data: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/progress\"}\n\n",
         MCPClientError::answerCut()},
        {"empty stream", 200, {stream}, "", MCPClientError::answerCut()},
        {"JSON under the stream's label",
         200,
         {stream},
         R"({"jsonrpc":"2.0","id":1,"error":{"code":-32602,"message":"bad"}})",
         MCPClientError::invalidParams("bad")},
        {"stream sent as JSON",
         200,
         {json},
         "data: {\"jsonrpc\":\"2.0\",\"result\":{\"tools\":[]}}\n\n",
         MCPClientError::decoding("x")}, // checked by prefix below
    };
    for (const auto& c : cases) {
        const MCPClientError error = failureOf("tools/list", c.body, answer(c.status, c.headers));
        // After the prefix the text describes what the JSON reader met, so only the kind and the
        // method's name are compared and the table's expected value is not used.
        if (QByteArray(c.name) == "stream sent as JSON") {
            EXPECT_EQ(error.kind(), MCPClientError::Kind::decoding);
            EXPECT_TRUE(error.text().startsWith("tools/list: ")) << error.text().toStdString();
            continue;
        }
        EXPECT_EQ(error, c.expected) << c.name << ": " << error.message().toStdString();
    }
}

TEST(MCPResponseDecoding, UnreadableAnswersNameTheMethodAndCutTheDescription) {
    // The label says JSON and the body is not, so the error names the method whose answer could
    // not be read.
    const MCPClientError html = failureOf("tools/list", "<html>", answer(200, {json}));
    EXPECT_EQ(html.kind(), MCPClientError::Kind::decoding);
    EXPECT_TRUE(html.text().startsWith("tools/list: "));

    // A body cut in the middle of a two-byte character at byte 300 ends its excerpt with U+FFFD.
    const QByteArray body = QByteArray(299, 'a') + "\xc3\xa9" + "tail";
    const MCPClientError cut = failureOf("tools/list", body, answer(500));
    // The 299 letters leave room for only the first of the character's two bytes. That lone byte
    // turns into one U+FFFD, which makes 300 characters in all.
    EXPECT_EQ(cut.text(), QString(299, 'a') + QChar(0xFFFD));

    // The JSON is valid and the tool readable, but nextCursor is an object. Its 1000 letters would
    // show up in the error if the description were not cut.
    const QByteArray longName =
        R"({"result":{"tools":[{"name":"x"}],"nextCursor":{"k":")" + QByteArray(1000, 'y') + R"("}}})";
    const MCPClientError wrongShape = failureOf("tools/list", longName, answer(200, {json}));
    EXPECT_EQ(wrongShape.kind(), MCPClientError::Kind::decoding);
    // The limit of 300 applies to the description; the method's prefix comes on top of it.
    EXPECT_LE(wrongShape.text().size(), QString("tools/list: ").size() + 300);

    // A result that decodes as the wanted type comes back; with JSONValue any non-null one does.
    EXPECT_EQ(OrvaneMCPClient::decodeResponse<JSONValue>("events/unsubscribe", R"({"id":"x","result":true})",
                                                         answer(200)),
              JSONValue(true));
}

TEST(MCPResponseDecoding, EventStreamPayloadsAcrossEveryLineBreak) {
    const QByteArray response = R"({"jsonrpc":"2.0","id":1,"result":{"tools":[]}})";
    // The literal is broken after each escape because b, c and d are hex digits: "\xa8b" in one
    // piece would be read as a single, longer escape.
    const QByteArray separators = "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{\"text\":\"a\xe2\x80\xa8"
                                  "b\xe2\x80\xa9"
                                  "c\xc2\x85"
                                  "d\"}}";
    const struct {
        const char* name;
        // A blank line ends an event, and CRLF is one break while LF CR is two. In "data:
        // ping\n\rdata: " the LF closes the line, the CR is the blank line, and the next data
        // belongs to a new event. Several data lines of one event are joined with LF, and blanks
        // around the payload are removed.
        QByteArray body;
        // No value means that the stream held nothing to return. An event without the "jsonrpc"
        // marker, such as ping, is passed over when a later one has it, yet "hello" on its own is
        // returned.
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
    // Without a Content-Type the body is not treated as a stream and comes back untouched, "data:
    // " included.
    EXPECT_EQ(OrvaneMCPClient::jsonRPCPayload("data: x", std::nullopt), QByteArray("data: x"));
    // The header's name and the media type are matched without regard to case, and parameters such
    // as charset are ignored.
    EXPECT_EQ(OrvaneMCPClient::decodeResponse<MCPToolsList>(
                  "tools/list", "data: " + response + "\r\n\r\n",
                  answer(200, {{"content-type", "TEXT/EVENT-STREAM; charset=UTF-8"}})),
              MCPToolsList{});
}

// What a server sends on the answer's stream before the response (log lines, progress, its
// own requests) and responses to other requests are passed over.
TEST(MCPResponseDecoding, EventStreamsYieldTheResponseToTheRequest) {
    // The id 7 marks the request being answered. The response to request 6 lists a tool, so a
    // mix-up of the two would show in the result.
    const QByteArray ours = R"({"jsonrpc":"2.0","id":7,"result":{"tools":[]}})";
    const QByteArray log =
        R"({"jsonrpc":"2.0","method":"notifications/message","params":{"level":"info","data":"x"}})";
    const QByteArray progress =
        R"({"jsonrpc":"2.0","method":"notifications/progress","params":{"progressToken":1,"progress":1}})";
    // Has an id like a response, but also a method, which makes it a request from the server.
    const QByteArray ping = R"({"jsonrpc":"2.0","id":0,"method":"ping"})";
    const QByteArray other = R"({"jsonrpc":"2.0","id":6,"result":{"tools":[{"name":"old"}]}})";
    // JSON-RPC uses a null id when the server could not read the request's own. Such an error
    // can't be matched by id, so it is accepted as the answer.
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
        // Without an id there is nothing to match, so the first response in the stream wins, even
        // one meant for another request.
        std::optional<qint64> id;
        // Data that has the marker but does not parse is kept as a last resort. A proper response
        // after it wins; alone it is returned, so that decodeResponse can report it as unreadable.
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
    // failureOf passes no id, so the error for id 1 counts as the answer although the other cases
    // use 7.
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
    // Pings are looked for in event streams only; the same ping as a plain JSON body gives none.
    EXPECT_TRUE(OrvaneMCPClient::serverPings(ping, QString("application/json"), 7).isEmpty());
}

// A tool's input schema is kept as its text and read on first use: it must come out as the
// value an eager reading of the same text gives, in every framing, and as Qt's reader gives
// it except where the project's reader decides otherwise on purpose (lone surrogates, a raw
// byte order mark, numbers Qt rounds or refuses).
TEST(MCPResponseDecoding, InputSchemasReadLateAsTheyWouldHaveReadAtOnce) {
    const QByteArray deep = QByteArray(100, '[') + "1.5" + QByteArray(100, ']');
    const struct {
        const char* name;
        QByteArray schema;
        // Where this is false, the eager reading is not compared with Qt's, but the late reading
        // must still equal the eager one.
        bool asQtReads;
    } cases[] = {
        {"a plain schema",
         R"({"type":"object","properties":{"n":{"type":"integer","minimum":1,"default":25},"f":{"const":2.5}},)"
         R"("required":["n"],"additionalProperties":false,"x":null})",
         true},
        {"escapes and a pair of escaped surrogates",
         R"({"d":"tab\tq\"b\\s\/ \u00e9 \ud83d\ude00","\u006b":"\b\f\n\r"})", true},
        {"lone and reversed surrogates", R"({"a":"\ud800x","b":"\udc00","c":"\udc00\ud800"})", false},
        {"a raw byte order mark opening a text and a key", "{\"\xEF\xBB\xBFk\":\"\xEF\xBB\xBFhi\"}", false},
        {"exponents, negative zero, long and tiny numbers",
         R"({"a":1e2,"b":-0,"c":0.1000000000000000055511151231257827021181583404541015625,"d":1E-400,)"
         R"("e":12345678901234567890,"f":-2.5E+3})",
         false},
        {"repeated keys keep the last", R"({"a":1,"a":2,"b":{"x":1,"x":[]}})", true},
        {"raw UTF-8 in keys and texts", "{\"cl\xc3\xa9\":\"a\xe2\x80\xa8z \xf0\x9f\x98\x80\"}", true},
        {"blanks inside", "{ \"a\" :\t[ 1 ,  2 ] , \"b\" : { } }", true},
        {"an empty object", "{}", true},
        {"an array", R"([{"type":"string"},[],3])", true},
        {"deep nesting", deep, true},
        {"a text", R"("any")", true},
        {"a number", "3", true},
        {"a boolean", "true", true},
    };
    // The second tool has no schema and follows directly, so the kept text has to end exactly
    // where the schema does.
    const auto page = [](const QByteArray& schema) {
        return R"({"jsonrpc":"2.0","id":1,"result":{"tools":[{"name":"t","inputSchema":)" + schema +
               R"(},{"name":"u"}]}})";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue eager = OrvaneCoding::decode<JSONValue>(c.schema);
        if (c.asQtReads) {
            // Qt's document reader takes only an object or an array at the top, and some of the
            // schemas are a bare text, number or boolean. The array around them is removed again
            // with at(0).
            const QJsonDocument qt = QJsonDocument::fromJson("[" + c.schema + "]");
            ASSERT_TRUE(qt.isArray());
            EXPECT_EQ(eager, JSONValue::fromQJsonValue(qt.array().at(0)));
        }
        const QByteArray plain = page(c.schema);
        const qsizetype tools = plain.indexOf("\"tools\"");
        // The break falls between two tokens, outside any string, so the LF that joins the two
        // data lines leaves the JSON valid. The schema then lies in a payload put together from
        // two lines.
        const QByteArray split = plain.left(tools) + "\ndata: " + plain.mid(tools);
        const struct {
            const char* framing;
            QByteArray body;
            std::pair<QByteArray, QByteArray> type;
        } framings[] = {
            {"JSON", plain, json},
            {"one event line", "event: message\ndata: " + plain + "\n\n", stream},
            {"two event lines", "data: " + split + "\n\n", stream},
        };
        for (const auto& f : framings) {
            SCOPED_TRACE(f.framing);
            QByteArray body = f.body;
            // Copies of a QByteArray share their bytes until one is written to. Without this, fill
            // would write to a fresh copy, and a schema still pointing into the old bytes would go
            // unnoticed.
            body.detach(); // only this test holds its bytes
            MCPToolsList list;
            ASSERT_NO_THROW(list = OrvaneMCPClient::decodeResponse<MCPToolsList>("tools/list", body,
                                                                                 answer(200, {f.type})));
            // The answer's buffer may be reused once it is decoded; the schema must not need it.
            body.fill('x');
            // Guards the two indexes below.
            ASSERT_EQ(list.tools.size(), 2);
            ASSERT_TRUE(list.tools[0].inputSchema);
            // The first reading of the schema happens here, after the body has been overwritten.
            EXPECT_EQ(list.tools[0].inputSchema->value(), eager);
            EXPECT_FALSE(list.tools[1].inputSchema);
        }
    }

    // Schemas compare by value: the same text, another spelling of it, and another value.
    const auto schemaOf = [&](const QByteArray& schema) {
        // Each call decodes a page of its own, so two schemas compared below share no earlier
        // reading.
        return OrvaneMCPClient::decodeResponse<MCPToolsList>("tools/list", page(schema), answer(200, {json}))
            .tools[0]
            .inputSchema;
    };
    EXPECT_EQ(schemaOf(R"({"a":[1,2],"b":"x"})"), schemaOf(R"({"a":[1,2],"b":"x"})"));
    EXPECT_EQ(schemaOf(R"({"a":[1,2],"b":"x"})"), schemaOf(R"({ "b" : "\u0078", "a" : [1.0, 2] })"));
    // A schema read from text equals one built from a value.
    EXPECT_EQ(schemaOf(R"({"a":1})"), LazyJSONValue(JSONValue::makeObject({{"a", 1}})));
    // The order of array items does count.
    EXPECT_NE(schemaOf(R"({"a":[1,2]})"), schemaOf(R"({"a":[2,1]})"));

    // A null schema is none; a malformed or non-UTF-8 one still fails the whole page at once.
    const MCPToolsList none =
        OrvaneMCPClient::decodeResponse<MCPToolsList>("tools/list", page("null"), answer(200, {json}));
    // The null must not cost the tool its place in the list; only its schema is empty.
    ASSERT_EQ(none.tools.size(), 2);
    EXPECT_FALSE(none.tools[0].inputSchema);
    EXPECT_EQ(failureOf("tools/list", page(R"({"a":})"), answer(200, {json})).text(),
              "tools/list: : The given data was not valid JSON.");
    // 0xFF never occurs in UTF-8, so this byte can't be part of any character.
    const QByteArray badUtf8 = page("{\"a\":\"\xff\"}");
    // The position is counted from the start of the whole body, not of the schema.
    EXPECT_EQ(failureOf("tools/list", badUtf8, answer(200, {json})).text(),
              QString("tools/list: : The given data was not valid JSON: invalid UTF-8 at byte %1.")
                  .arg(badUtf8.indexOf('\xff')));
}

TEST(MCPResponseDecoding, RetryAfterTakesSecondsOrAnHTTPDate) {
    const QDateTime future = QDateTime::currentDateTimeUtc().addSecs(90);
    // The C locale writes English day and month names, which an HTTP date requires, whatever the
    // machine's language is.
    const QString futureText = QLocale::c().toString(future, "ddd, dd MMM yyyy HH:mm:ss") + " GMT";
    const auto inFuture = parseRetryAfterHeader(futureText);
    ASSERT_TRUE(inFuture);
    // The text drops the fraction of the second and some time passes before it is parsed, so the
    // result may fall a little short of 90.
    EXPECT_NEAR(*inFuture, 90, 2);
    // A date in the past means no more waiting, so it gives 0 and not a negative number.
    EXPECT_EQ(parseRetryAfterHeader(QString("Sun, 06 Nov 1994 08:49:37 GMT")), 0.0);
    EXPECT_EQ(parseRetryAfterHeader(QString("\t2.5 ")), 2.5);
    EXPECT_EQ(parseRetryAfterHeader(QString("-1")), 0.0);
    // Blank, unreadable and missing headers give no value, which differs from 0: the caller then
    // knows no waiting time at all.
    EXPECT_EQ(parseRetryAfterHeader(QString("  ")), std::nullopt);
    EXPECT_EQ(parseRetryAfterHeader(QString("tomorrow")), std::nullopt);
    EXPECT_EQ(parseRetryAfterHeader(std::nullopt), std::nullopt);
}

TEST(MCPResponseDecoding, TheLogsErrorCodePeekReadsOnlyPlainSmallBodies) {
    const QByteArray error = R"({"jsonrpc":"2.0","id":1,"error":{"code":-32601,"message":"m"}})";
    EXPECT_EQ(OrvaneMCPClient::rpcErrorCode(error), -32601);
    // The code is looked for in a plain JSON body only, so the same error framed as a stream event
    // gives none.
    EXPECT_EQ(OrvaneMCPClient::rpcErrorCode("data: " + error + "\n\n"), std::nullopt);
    EXPECT_EQ(OrvaneMCPClient::rpcErrorCode(""), std::nullopt);
    // Blanks before JSON are allowed, so only the size can make a difference here. At 65536 bytes
    // the body is not read; one byte less and the code is found.
    const QByteArray padded = QByteArray(65536 - error.size(), ' ') + error;
    ASSERT_EQ(padded.size(), 65536);
    EXPECT_EQ(OrvaneMCPClient::rpcErrorCode(padded), std::nullopt);
    EXPECT_EQ(OrvaneMCPClient::rpcErrorCode(padded.mid(1)), -32601);
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
