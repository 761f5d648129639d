/*
 * Checks the MCP layer's records and error values without a network: JSON text goes through
 * OrvaneCoding::decode, or a value is built in place, and its fields, wording or encoded bytes are
 * compared. Two kinds of refusal have to be told apart. DecodingError comes from decoding a
 * record, while MCPClientError comes from reading the content of a tool result that was itself
 * decoded. Tool failures arise in two ways, from a result's texts in checkToolResult and from a
 * message holding JSON in MCPToolFailure::parse.
 */
#include "agent/mcp/JSONRPC.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/mcp/MCPEventRecords.h"
#include "agent/mcp/MCPProtocolResults.h"
#include "agent/mcp/MCPRequestLogEntry.h"
#include "api/core/APIError.h"
#include "api/core/OrvaneCoding.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

TEST(MCPClientError, MessagesAndTransience) {
    // An HTTP error with an empty body gets a sentence with its status; otherwise the body is the
    // message. For rateLimited an empty text differs from an absent one: QString() stays "", while
    // {} gives the default sentence. Transience depends on the number (502 and 408 yes, 404 and 0
    // no; -32603 yes, -32000 no) and, for a tool's failure, on its wording.
    const struct {
        MCPClientError error;
        QString message;
        bool transient;
    } cases[] = {
        {MCPClientError::unauthorized(), "Orvane no longer accepts this computer's sign-in.", false},
        {MCPClientError::reconsentRequired(), "Connect this computer to Orvane again.", false},
        {MCPClientError::rateLimited(30.0, QString()), "", true},
        {MCPClientError::rateLimited({}, {}), "Orvane asked the agent to slow down.", true},
        {MCPClientError::methodNotFound("events/poll"),
         "This Orvane server does not support events/poll yet.", false},
        {MCPClientError::http(502, ""), "Orvane answered 502.", true},
        {MCPClientError::http(404, "gone"), "gone", false},
        {MCPClientError::http(408, ""), "Orvane answered 408.", true},
        {MCPClientError::http(0, ""), "Orvane answered 0.", false},
        {MCPClientError::rpc(-32603, "boom"), "boom", true},
        {MCPClientError::rpc(-32000, "server said"), "server said", false},
        {MCPClientError::decoding("The response was not JSON"),
         "Could not read Orvane's answer: The response was not JSON", false},
        {MCPClientError::credentialsUnavailable("locked"),
         "The sign-in in the Keychain could not be read: locked", true},
        {MCPClientError::tool({"t", "Inbox is temporarily unavailable", {}, {}}),
         "Inbox is temporarily unavailable", true},
        {MCPClientError::tool({"t", "No", {}, {}}), "No", false},
        {MCPClientError::cancelled(), "Cancelled.", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.message(), c.message);
        EXPECT_EQ(c.error.isTransient(), c.transient) << c.message.toStdString();
    }
    // These codes are transient, unknown included. Only the presence of a message is checked, not
    // its wording.
    for (int code : {int(URLError::timedOut), int(URLError::cannotFindHost), int(URLError::unknown)}) {
        EXPECT_TRUE(MCPClientError::transport(code).isTransient());
        EXPECT_FALSE(MCPClientError::transport(code).message().isEmpty());
    }
    // Equality covers the payload as well as the kind, so 30 and 31 seconds differ, as do an
    // absent message and "m". Equal errors must also hash alike, or a QSet or QHash would hold
    // them twice.
    EXPECT_EQ(MCPClientError::rateLimited(30.0, {}), MCPClientError::rateLimited(30.0, {}));
    EXPECT_EQ(qHash(MCPClientError::rateLimited(30.0, {})), qHash(MCPClientError::rateLimited(30.0, {})));
    EXPECT_NE(MCPClientError::rateLimited(30.0, {}), MCPClientError::rateLimited(31.0, {}));
    EXPECT_NE(MCPClientError::rateLimited(30.0, {}), MCPClientError::rateLimited(30.0, QString("m")));
    EXPECT_EQ(MCPClientError::rateLimited(30.0, {}).retryAfter(), 30.0);
    // Only a value is missing here, not zero: zero would mean that a retry may follow at once.
    EXPECT_EQ(MCPClientError::http(500, "").retryAfter(), std::nullopt);
}

TEST(MCPRequestLogEntry, LinesAndLevels) {
    using Level = MCPRequestLogEntry::Level;
    // The duration is in seconds and is printed as whole milliseconds, cut rather than rounded:
    // 0.2345 gives 234ms, 45.0127 gives 45012ms and 0.0009 gives 0ms. A missing status is printed
    // as a dash, and the tool's name and the error parts appear only when set.
    const struct {
        MCPRequestLogEntry entry;
        QString line;
        // A plain 200 is debug. A 401, or an RPC error inside a 200, is info. A 503, or a call
        // that ended without a status, is error.
        Level level;
    } cases[] = {
        {{"tools/call", QString("list_members"), 200, {}, 0.2345, {}},
         "POST /mcp tools/call list_members 200 234ms",
         Level::debug},
        {{"initialize", {}, 401, {}, 0.08, {}}, "POST /mcp initialize 401 80ms", Level::info},
        {{"events/poll", {}, {}, {}, 45.0127, QString("cancelled")},
         QString("POST /mcp events/poll \u2014 45012ms error=cancelled"),
         Level::error},
        {{"tools/list", {}, 200, -32601, 0.0009, {}}, "POST /mcp tools/list 200 0ms rpc=-32601", Level::info},
        {{"tools/list", {}, 503, {}, 0.001, {}}, "POST /mcp tools/list 503 1ms", Level::error},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.entry.description(), c.line);
        EXPECT_EQ(c.entry.level(), c.level) << c.line.toStdString();
        MCPRequestLogEntry::log(c.entry); // never throws, at any level
    }
}

TEST(MCPToolFailure, ParseReadsTheErrorMemberOnlyFromAJSONMessage) {
    // parse replaces the JSON message with the inner one, lifts out the code and keeps the whole
    // error object as details.
    const MCPToolFailure stale{
        "send", R"({"error":{"message":"Stale","code":"INBOX_STALE_SEQUENCE"}})", {}, {}};
    const MCPToolFailure parsed = stale.parse();
    EXPECT_EQ(parsed.message, "Stale");
    EXPECT_TRUE(parsed.isStaleSequence());
    EXPECT_EQ(parsed.details,
              OrvaneCoding::decode<JSONValue>(R"({"message":"Stale","code":"INBOX_STALE_SEQUENCE"})"));
    EXPECT_EQ(parsed.description(), "send: INBOX_STALE_SEQUENCE Stale");

    // One blank before the brace is enough for the message to be taken as plain text, and the
    // failure comes back unchanged.
    const MCPToolFailure spaced{"t", R"( {"error":{"code":"X"}})", {}, {}};
    EXPECT_EQ(spaced.parse(), spaced);
    // A code that is already set wins: Y stays and the message is not taken apart.
    const MCPToolFailure coded{"t", R"({"error":{"code":"X"}})", QString("Y"), {}};
    EXPECT_EQ(coded.parse(), coded);
    // An error member that is a text goes into details only; message and code stay as they were.
    const MCPToolFailure plain{"t", R"({"error":"just text"})", {}, {}};
    EXPECT_EQ(plain.parse().message, plain.message);
    EXPECT_FALSE(plain.parse().code);
    EXPECT_EQ(plain.parse().details, JSONValue("just text"));

    // Codes are compared by case, so the lower-case spelling is not a stale sequence.
    EXPECT_FALSE((MCPToolFailure{"t", "m", QString("inbox_stale_sequence"), {}}.isStaleSequence()));
    EXPECT_TRUE((MCPToolFailure{"t", "m", QString("DISCOVERY_DRAFT_MISMATCH"), {}}.isDiscoveryConflict()));
    // Without a code the wording of the message decides. The word "scope" alone is not enough for
    // isMissingScope, as the second of its two cases shows.
    EXPECT_TRUE((MCPToolFailure{"t", "The inbox is Not Enabled here", {}, {}}.isTransient()));
    EXPECT_TRUE((MCPToolFailure{"t", "Token is missing scope inbox:write", {}, {}}.isMissingScope()));
    EXPECT_FALSE((MCPToolFailure{"t", "scope is fine", {}, {}}.isMissingScope()));
    EXPECT_TRUE((MCPToolFailure{"t", "Not named in the buyer's approved disclosure", {}, {}}
                     .isNotAssignedResponder()));
    EXPECT_TRUE((MCPToolFailure{"t", "This conversation is closed.", {}, {}}.isConversationClosed()));
}

// Uses the same decoding as the client's records. A DecodingError passes through to the caller,
// which the EXPECT_THROW lines rely on.
MCPCallToolResult callResult(const QByteArray& json) {
    return OrvaneCoding::decode<MCPCallToolResult>(json);
}

TEST(MCPProtocolResults, CheckToolResultBuildsTheFailureFromTheTexts) {
    // Only isError makes a failure; a text that begins with "Error: " in a normal result does not.
    EXPECT_FALSE(checkToolResult("t", callResult(R"({"content":[{"type":"text","text":"Error: no"}]})")));
    // An error result without content is still a failure, with a fixed sentence as its message.
    const auto empty = checkToolResult("t", callResult(R"({"content":[],"isError":true})"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->message, "The tool refused the call.");
    EXPECT_FALSE(empty->code);

    // The first text gives the message without its "Error: " prefix. The code must be a text:
    // {"code":7} is passed over, and the third block supplies both the code and the details.
    const auto coded = checkToolResult(
        "reply", callResult(R"({"isError":true,"content":[{"type":"text","text":"Error: Draft changed"},
            {"type":"text","text":"{\"code\":7}"},{"type":"text","text":"{\"code\":\"DISCOVERY_DRAFT_MISMATCH\",\"at\":1}"}]})"));
    ASSERT_TRUE(coded);
    EXPECT_EQ(coded->message, "Draft changed");
    EXPECT_EQ(coded->code, QString("DISCOVERY_DRAFT_MISMATCH"));
    EXPECT_EQ(coded->details,
              OrvaneCoding::decode<JSONValue>(R"({"code":"DISCOVERY_DRAFT_MISMATCH","at":1})"));

    // A single text is kept whole as the message even though it is an object with a code, and the
    // code stays unset.
    const auto lone = checkToolResult(
        "t", callResult(R"({"isError":true,"content":[{"type":"text","text":"{\"code\":\"X\"}"}]})"));
    EXPECT_EQ(lone->message, R"({"code":"X"})");
    EXPECT_FALSE(lone->code);
}

TEST(MCPProtocolResults, CallResultShapesAndTypedReading) {
    // content is required, isError has to be a boolean, and each block needs a type. An isError of
    // null is read as absent and not as an error.
    EXPECT_THROW(callResult(R"({"isError":false})"), DecodingError);
    EXPECT_THROW(callResult(R"({"content":[],"isError":"true"})"), DecodingError);
    EXPECT_THROW(callResult(R"({"content":[{"text":"no type"}]})"), DecodingError);
    EXPECT_EQ(callResult(R"({"content":[{"type":"image"}],"isError":null})").isError, std::nullopt);

    // A null structuredContent counts as none, so the record decodes and the typed read is what
    // fails, with MCPClientError.
    const auto noStructured = callResult(R"({"content":[],"structuredContent":null})");
    EXPECT_EQ(noStructured.structuredContent, std::nullopt);
    try {
        noStructured.decodeStructured<JSONValue>();
        // ADD_FAILURE records the failure but lets the test go on to the remaining cases, where
        // FAIL would end it.
        ADD_FAILURE();
    } catch (const MCPClientError& error) {
        EXPECT_EQ(error, MCPClientError::decoding("The tool returned no structuredContent"));
    }
    // Structured content exists but is an array without named members, so the error names the
    // member that was asked for.
    const auto array = callResult(R"({"content":[],"structuredContent":[1]})");
    try {
        array.decodeStructured<JSONValue>(QString("items"));
        ADD_FAILURE();
    } catch (const MCPClientError& error) {
        EXPECT_EQ(error, MCPClientError::decoding("structuredContent has no items"));
    }
    const auto structured =
        callResult(R"({"content":[],"structuredContent":{"workspace":{"id":"w","name":"W"}}})");
    EXPECT_EQ(structured.decodeStructured<AgentWorkspace>(QString("workspace")),
              (AgentWorkspace{"w", QString("W")}));

    // The blocks come in a telling order: a text block without text, a text without a fence, a
    // resource with an unclosed fence, and then two complete fences.
    const auto fenced = callResult(R"({"content":[{"type":"text"},{"type":"text","text":"{}"},
        {"type":"resource","text":"open ```json only"},
        {"type":"text","text":"Here:\n```json\n{\"id\":\"w2\"}\n```\nthanks"},
        {"type":"text","text":"```json\n{\"id\":\"later\"}\n```"}]})");
    // Only the first block of type text is looked at. It has no text, and the "{}" in the next one
    // is not used in its place.
    EXPECT_EQ(firstTextContent(fenced), std::nullopt);
    try {
        fenced.decodeText<AgentWorkspace>();
        ADD_FAILURE();
    } catch (const MCPClientError& error) {
        EXPECT_EQ(error, MCPClientError::decoding("The tool returned no text"));
    }
    // The blocks before it are passed over and the first complete fence is read, so the id is w2
    // and not later. Text around the fence does no harm.
    EXPECT_EQ(fenced.decodeJSONBlock<AgentWorkspace>().id, "w2");
    // A complete fence with broken JSON ends the search with an error; the readable one after it
    // is not tried.
    const auto badFence = callResult(R"({"content":[{"type":"text","text":"```json\n{oops}\n```"},
        {"type":"text","text":"```json\n{\"id\":\"fine\"}\n```"}]})");
    EXPECT_THROW(badFence.decodeJSONBlock<AgentWorkspace>(), MCPClientError);
}

TEST(MCPEventRecords, LenientAndStrictFields) {
    // The id is all a subscription needs.
    const auto onlyId = OrvaneCoding::decode<MCPSubscription>(R"({"id":"s"})");
    EXPECT_FALSE(onlyId.truncated);
    EXPECT_FALSE(onlyId.delivery);
    EXPECT_THROW(OrvaneCoding::decode<MCPSubscription>(R"({"cursor":"c"})"), DecodingError);
    // A delivery or workspace of the wrong shape is read as absent and the subscription survives,
    // whereas a refreshBefore that is not a time fails it.
    const auto lenient =
        OrvaneCoding::decode<MCPSubscription>(R"({"id":"s","delivery":"poll","workspace":{"name":"no id"}})");
    EXPECT_FALSE(lenient.delivery);
    EXPECT_FALSE(lenient.workspace);
    EXPECT_THROW(OrvaneCoding::decode<MCPSubscription>(R"({"id":"s","refreshBefore":"soon"})"),
                 DecodingError);

    // An empty object reads as the default result. Encoding it still writes the zero and the empty
    // lists, with the keys in alphabetical order.
    const auto empty = OrvaneCoding::decode<MCPPollResult>("{}");
    EXPECT_EQ(empty, MCPPollResult{});
    EXPECT_EQ(OrvaneCoding::encode(empty),
              QByteArray(R"({"acknowledged":0,"events":[],"subscriptions":[]})"));
    // One subscription without an id fails the whole result; it is not dropped from the list.
    EXPECT_THROW(OrvaneCoding::decode<MCPPollResult>(R"({"subscriptions":[{"id":"a"},{"active":true}]})"),
                 DecodingError);

    // The events list itself is required, although the workspace may be missing or unreadable.
    EXPECT_THROW(OrvaneCoding::decode<MCPEventsList>(R"({"workspace":{"id":"w"}})"), DecodingError);
    const auto mixed = OrvaneCoding::decode<MCPEventsList>(
        R"({"events":[{"name":"a","delivery":["poll"]},{"name":"b","delivery":["push"]}],"workspace":3})");
    // One event without poll is enough to make this false. An empty list is false too, which a
    // bare all-of check would have let through as true.
    EXPECT_FALSE(mixed.supportsPollDelivery());
    EXPECT_FALSE(mixed.workspace);
    EXPECT_TRUE(OrvaneCoding::decode<MCPEventsList>(R"({"events":[{"name":"a","delivery":["push","poll"]}]})")
                    .supportsPollDelivery());
    EXPECT_FALSE(OrvaneCoding::decode<MCPEventsList>(R"({"events":[]})").supportsPollDelivery());

    // Values out of range are pulled to the nearest limit: a wait of 30000 becomes 25000, and a
    // limit of 0 becomes 1 and one of 500 becomes 100. The empty arguments are left out of the
    // encoded request.
    const MCPPollRequest clamped({}, 30000, 0, QStringList{});
    EXPECT_EQ(OrvaneCoding::encode(clamped), QByteArray(R"({"limit":1,"waitMs":25000})"));
    EXPECT_EQ(MCPPollRequest({}, -4, 500, {}).limit, 100);

    const auto event = OrvaneCoding::decode<AgentInboxEvent>(
        R"({"eventId":"e","name":"x.y","timestamp":"2026-01-02T03:04:05Z","data":{"conversationId":"c","profileId":"p","sequence":1}})");
    EXPECT_EQ(event.name, "x.y");
    // The Z in the text makes this a UTC time, so the comparison does not depend on the machine's
    // time zone.
    EXPECT_EQ(event.timestamp, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
}

TEST(JSONRPC, ResponsesAndErrorObjects) {
    using Response = JSONRPCResponse<JSONValue>;
    // Ids may be texts as well as numbers. A null result is read as no result, which leaves this
    // response with neither result nor error.
    const auto textId = OrvaneCoding::decode<Response>(R"({"id":"abc","result":null})");
    EXPECT_EQ(textId.id, JSONValue("abc"));
    EXPECT_FALSE(textId.result);
    EXPECT_FALSE(textId.error);
    // The id may be missing. The error's data is kept as a raw JSON value, so members such as
    // retryAfter can be looked up later.
    const auto withData =
        OrvaneCoding::decode<Response>(R"({"error":{"code":-32025,"message":"m","data":{"retryAfter":3}}})");
    EXPECT_EQ(withData.error->data->value("retryAfter"), JSONValue(3));
    EXPECT_FALSE(
        OrvaneCoding::decode<Response>(R"({"error":{"code":1,"message":"m","data":null}})").error->data);
    // An error object needs a numeric code and a message; otherwise the response as a whole fails
    // to decode.
    EXPECT_THROW(OrvaneCoding::decode<Response>(R"({"error":{"code":"1","message":"m"}})"), DecodingError);
    EXPECT_THROW(OrvaneCoding::decode<Response>(R"({"error":{"code":1}})"), DecodingError);
    // A result of the wrong shape fails the decoding even though a readable error stands beside
    // it.
    EXPECT_THROW(OrvaneCoding::decode<JSONRPCResponse<MCPToolsList>>(
                     R"({"result":{"tools":3},"error":{"code":1,"message":"m"}})"),
                 DecodingError);
    // EmptyParams takes any JSON value and ignores what is in it.
    for (const char* any : {"{}", "[]", "3", "\"s\""})
        EXPECT_NO_THROW(OrvaneCoding::decode<EmptyParams>(any));
    // A request with empty params is written without a params member.
    EXPECT_EQ(OrvaneCoding::serialize(JSONRPCRequest<EmptyParams>(3, "tools/list").toJSON()),
              QByteArray(R"({"id":3,"jsonrpc":"2.0","method":"tools/list"})"));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
