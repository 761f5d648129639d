/*
 * Drives MCPAgentInboxTransport through a real OrvaneMCPClient against an HTTP server on loopback,
 * so a call passes through the request, the JSON-RPC envelope and the reading of the tool's
 * result. A test stores a tools/call result under the tool's name, calls a transport method and
 * awaits it; the fixture's handler finds the result by the name in the request. Expected failures
 * are caught as MCPClientError or turned into text by failureOf. The handshake test changes the
 * fixture's capabilities or its handler instead, and reads the list of methods the server has
 * seen. The last test works on a plain AgentHandshake and needs no server.
 */
#include "agent/core/AgentNetwork.h"
#include "agent/inbox/AgentInboxTransport.h"
#include "agent/mcp/OrvaneMCPClient.h"

#include "tests/agent/mcp/FakeTokenSource.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject text(const QString& value) {
    return QJsonObject{{"type", "text"}, {"text", value}};
}

// The tests recognise this record by its id c1 and its sequence 3. It is used bare, under a
// "conversation" member and as an item of a page.
const QJsonObject kConversation{{"id", "c1"},
                                {"profileId", "p1"},
                                {"requestId", "r1"},
                                {"state", "open"},
                                {"sequence", 3},
                                {"messages", QJsonArray{}},
                                {"submission", QJsonObject{{"requestId", "r1"}}}};

// A loopback MCP endpoint: initialize, tools/list and events/list, and each tool's answer
// (a tools/call result object) as the test sets it.
struct InboxServer {
    // Declared first, so it is destroyed last, after the client and the transport that talk to it.
    TestHttpServer server;
    std::shared_ptr<FakeTokenSource> tokens = std::make_shared<FakeTokenSource>();
    std::shared_ptr<OrvaneMCPClient> client;
    // Starts without a client because the real one needs server.baseUrl(); the constructor body
    // assigns the working transport over it.
    MCPAgentInboxTransport transport{nullptr};
    // If a test empties this object, the initialize answer leaves out the capabilities member
    // altogether.
    QJsonObject capabilities{{"events", QJsonObject{}}};
    QJsonObject eventsAnswer{{"events", QJsonArray{}},
                             {"workspace", QJsonObject{{"id", "w1"}, {"name", "Alderwick"}}}};
    std::optional<std::pair<int, QByteArray>> eventsFailure; // an HTTP status and body
    // Keyed by tool name. A tool without an entry is answered with an empty object, the default
    // that value() returns.
    QHash<QString, QJsonObject> toolResults;
    // Methods in the order in which answer received them. A handler that replies by itself,
    // without calling answer, leaves no entry here.
    QStringList methods;

    // The client needs the server's address and the transport needs the client, which fixes this
    // order. The handler keeps the this pointer, so a fixture must stay where it was built and not
    // be copied or moved.
    InboxServer() {
        const ClientInfo info{ClientInfo::Platform::macos, "1.0.0", "1", "Linux; Test"};
        client = OrvaneMCPClient::create(ServerEnvironment{"test", server.baseUrl()}, info, tokens,
                                         agentURLSession());
        client->setLogSink([](const MCPRequestLogEntry&) {});
        transport = MCPAgentInboxTransport(client);
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    }

    // Picks the result by the JSON-RPC method and wraps it in an envelope. A method it does not
    // know still gets status 200, with a null result.
    ScriptedResponse answer(const RecordedRequest& request) {
        const QJsonObject rpc = QJsonDocument::fromJson(request.body).object();
        const QString method = rpc["method"].toString();
        methods.append(method);
        QJsonValue result;
        if (method == "initialize"_L1) {
            QJsonObject init{{"protocolVersion", "2025-11-25"},
                             {"serverInfo", QJsonObject{{"name", "inbox"}, {"version", "9"}}},
                             {"instructions", "Be kind"}};
            if (!capabilities.isEmpty())
                init["capabilities"] = capabilities;
            result = init;
        } else if (method == "tools/list"_L1) {
            // Only the two reading tools are offered; the handshake test relies on the sending and
            // replying tools being absent.
            QJsonArray tools;
            for (const char* name : {"read_inquiry_conversation", "list_inquiry_conversations"})
                tools.append(QJsonObject{{"name", name}});
            result = QJsonObject{{"tools", tools}};
        } else if (method == "events/list"_L1) {
            // Sent as it is, without the envelope, so a test can set any status and body.
            if (eventsFailure)
                return ScriptedResponse::json(eventsFailure->first, eventsFailure->second);
            result = eventsAnswer;
        } else if (method == "tools/call"_L1) {
            result = toolResults.value(rpc["params"]["name"].toString());
        }
        // The request's id is echoed, since a JSON-RPC client matches a response to its request by
        // id.
        return ScriptedResponse::json(
            200, compact(QJsonObject{{"jsonrpc", "2.0"}, {"id", rpc["id"]}, {"result", result}}));
    }
};

// Awaits the task and returns the message of the MCPClientError it ended with, or "succeeded".
// Exceptions of other types are not caught here and fail the test that called it.
template <class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const MCPClientError& error) {
        return error.message();
    }
    return u"succeeded"_s;
}

// isError outranks the content: the first answer also carries a readable conversation and must
// still throw. The message is the first text without its "Error: " prefix, and the code comes from
// the second text, which is a JSON object.
TEST(MCPAgentInboxTransport, RefusedCallsFailWithTheToolsOwnWords) {
    InboxServer s;
    s.toolResults["read_inquiry_conversation"] =
        QJsonObject{{"isError", true},
                    {"structuredContent", QJsonObject{{"conversation", kConversation}}},
                    {"content", QJsonArray{text(u"Error: The conversation moved on."_s),
                                           text(u"{\"code\":\"INBOX_STALE_SEQUENCE\",\"at\":4}"_s)}}};
    try {
        await(s.transport.readConversation(u"c1"_s));
        // Reached only when the call did not throw; FAIL also leaves the test at once.
        FAIL() << "read";
    } catch (const MCPClientError& error) {
        ASSERT_EQ(error.kind(), MCPClientError::Kind::tool);
        const auto failure = error.toolFailure();
        // Stops the test before the optional is dereferenced below.
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->tool, "read_inquiry_conversation");
        EXPECT_EQ(failure->message, "The conversation moved on.");
        EXPECT_EQ(failure->code, u"INBOX_STALE_SEQUENCE"_s);
    }
    // With no text to quote, the failure falls back to a fixed sentence and has no code.
    s.toolResults["read_inquiry_conversation"] = QJsonObject{{"isError", true}, {"content", QJsonArray{}}};
    try {
        await(s.transport.readConversation(u"c1"_s));
        FAIL() << "read";
    } catch (const MCPClientError& error) {
        EXPECT_EQ(error.toolFailure()->message, "The tool refused the call.");
        EXPECT_FALSE(error.toolFailure()->code);
    }
}

TEST(MCPAgentInboxTransport, ConversationsFromStructuredContentOrText) {
    InboxServer s;
    const QString conversationText = QString::fromUtf8(compact(kConversation));
    // Structured content is read from its "conversation" member, so the empty content list does
    // not matter here.
    s.toolResults["read_inquiry_conversation"] = QJsonObject{
        {"structuredContent", QJsonObject{{"conversation", kConversation}}}, {"content", QJsonArray{}}};
    EXPECT_EQ(await(s.transport.readConversation(u"c1"_s)).sequence, 3);
    // Without structured content the text itself is parsed, and there the conversation is the
    // top-level object.
    s.toolResults["read_inquiry_conversation"] = QJsonObject{{"content", QJsonArray{text(conversationText)}}};
    EXPECT_EQ(await(s.transport.readConversation(u"c1"_s)).id, "c1");
    // With neither source the call fails. endsWith leaves room for the words a decoding error puts
    // before its own text.
    s.toolResults["read_inquiry_conversation"] = QJsonObject{{"content", QJsonArray{}}};
    EXPECT_TRUE(failureOf(s.transport.readConversation(u"c1"_s)).endsWith("The tool returned no text"));
    // The "conversation" wrapper is accepted in structuredContent only. The same wrapper inside a
    // text is not unpacked, so the read fails.
    s.toolResults["read_inquiry_conversation"] = QJsonObject{
        {"content",
         QJsonArray{text(QString::fromUtf8(compact(QJsonObject{{"conversation", kConversation}})))}}};
    EXPECT_NE(failureOf(s.transport.readConversation(u"c1"_s)), "succeeded");

    // The written message comes back inside the conversation after the write.
    s.toolResults["send_inquiry_message"] = QJsonObject{
        {"structuredContent", QJsonObject{{"conversation", kConversation}}}, {"content", QJsonArray{}}};
    const SendInquiryMessageArguments send{u"c1"_s, u"m-1"_s, u"Hello"_s, 3};
    EXPECT_EQ(await(s.transport.sendMessage(send)).id, "c1");
}

TEST(MCPAgentInboxTransport, ListingsAtTheTopUnderConversationOrInText) {
    InboxServer s;
    const QJsonObject page{{"conversations", QJsonArray{kConversation}}, {"hasMore", true}};
    // The three answers hold the same page of one conversation, so each reading has to give one
    // item and hasMore true whichever place it came from.
    for (const QJsonObject& result :
         {QJsonObject{{"structuredContent", page}, {"content", QJsonArray{}}},
          QJsonObject{{"structuredContent", QJsonObject{{"conversation", page}}}, {"content", QJsonArray{}}},
          QJsonObject{{"content", QJsonArray{text(QString::fromUtf8(compact(page)))}}}}) {
        s.toolResults["list_inquiry_conversations"] = result;
        const InboxConversationPage read = await(s.transport.listConversations({}));
        // The answer is printed on failure, because the loop alone would not tell which shape
        // broke.
        EXPECT_EQ(read.conversations.size(), 1) << compact(result).constData();
        EXPECT_TRUE(read.hasMore);
    }
}

TEST(MCPAgentInboxTransport, DiscoveryListingsComeFromTheFencedBlock) {
    InboxServer s;
    const QString queue = u"{\"requests\":[],\"hasMore\":false,\"offset\":0,\"limit\":20}"_s;
    // Each answer also carries structured content whose "requests" is a text rather than a list. A
    // listing that succeeds therefore shows that the fenced block was read and the structured part
    // ignored.
    auto listing = [&](QJsonArray blocks) {
        s.toolResults["list_discovery_requests"] =
            QJsonObject{{"content", blocks}, {"structuredContent", QJsonObject{{"requests", "ignored"}}}};
        return failureOf(s.transport.listDiscoveryRequests({}));
    };
    EXPECT_EQ(listing({text(u"Here they are:\n```json\n"_s + queue + u"\n```\n"_s)}), "succeeded");
    // The fence's language tag is matched by case, so ```JSON does not open a block.
    EXPECT_TRUE(
        listing({text(u"```JSON\n"_s + queue + u"\n```"_s)}).endsWith("The tool returned no ```json block"));
    // A fence that is never closed does not count as a block, even with complete JSON after it.
    EXPECT_TRUE(listing({text(u"```json\n"_s + queue)}).endsWith("The tool returned no ```json block"));
    // The first complete fence decides. Its broken JSON fails the listing although the second
    // block is readable.
    EXPECT_NE(listing({text(u"```json\n{broken\n```"_s), text(u"```json\n"_s + queue + u"\n```"_s)}),
              "succeeded");
}

TEST(MCPAgentInboxTransport, DiscoveryRepliesNeverFailOnTheirAnswer) {
    InboxServer s;
    const ReplyDiscoveryRequestArguments reply(u"q1"_s, u"resp-1"_s, u"Thanks"_s, std::nullopt);
    // The structured content is an array and cannot be read as a receipt. Instead of failing, the
    // transport builds a receipt with the tool's name as operation and the text as summary, and it
    // counts as awaiting approval.
    s.toolResults["reply_discovery_request"] = QJsonObject{
        {"structuredContent", QJsonArray{1}}, {"content", QJsonArray{text(u"Drafted for review."_s)}}};
    const MCPWriteReceipt fromText = await(s.transport.replyDiscovery(reply));
    EXPECT_EQ(fromText.operation, u"reply_discovery_request"_s);
    EXPECT_EQ(fromText.summary, u"Drafted for review."_s);
    EXPECT_TRUE(fromText.awaitingApproval());
    // The same fallback without any text leaves the summary unset.
    s.toolResults["reply_discovery_request"] = QJsonObject{{"content", QJsonArray{}}};
    EXPECT_FALSE(await(s.transport.replyDiscovery(reply)).summary);
    // An empty object can be read as a receipt, so it is taken as it stands and equals a default
    // one; the fallback values are not mixed in.
    s.toolResults["reply_discovery_request"] =
        QJsonObject{{"structuredContent", QJsonObject{}}, {"content", QJsonArray{}}};
    EXPECT_EQ(await(s.transport.replyDiscovery(reply)), MCPWriteReceipt{});
}

TEST(MCPAgentInboxTransport, HandshakeSummarisesTheServer) {
    InboxServer s;
    const AgentHandshake full = await(s.transport.handshake());
    EXPECT_EQ(full.serverName, u"inbox"_s);
    EXPECT_EQ(full.protocolVersion, "2025-11-25");
    EXPECT_TRUE(full.supportsEvents);
    EXPECT_EQ(full.workspaceId, u"w1"_s);
    EXPECT_EQ(full.instructions, u"Be kind"_s);
    // The fixture's tools/list has neither of these. The comparison covers their order too.
    EXPECT_EQ(full.missingRequiredTools(),
              QList<QString>({"send_inquiry_message", "reply_discovery_request"}));
    // The whole list is compared, so a further request during the handshake would fail here even
    // if its answer were never used.
    EXPECT_EQ(s.methods, QStringList({"initialize", "tools/list", "events/list"}));

    // An unknown events method leaves the workspace out; a refused token ends the handshake.
    s.eventsFailure =
        std::pair{200, QByteArray(R"({"jsonrpc":"2.0","id":6,"error":{"code":-32601,"message":"no"}})")};
    // Answers events/list itself and hands the other methods to the fixture. The error sits in a
    // 200 answer, as JSON-RPC errors usually do.
    s.server.setHandler([&s](const RecordedRequest& request) {
        const QJsonObject rpc = QJsonDocument::fromJson(request.body).object();
        if (rpc["method"].toString() == "events/list"_L1)
            return ScriptedResponse::json(
                200, compact(QJsonObject{{"jsonrpc", "2.0"},
                                         {"id", rpc["id"]},
                                         {"error", QJsonObject{{"code", -32601}, {"message", "no"}}}}));
        return s.answer(request);
    });
    const AgentHandshake noEvents = await(s.transport.handshake());
    // This comes from the initialize answer's capabilities, so a failing events/list does not
    // change it.
    EXPECT_TRUE(noEvents.supportsEvents);
    EXPECT_FALSE(noEvents.workspaceId);
    // A 401 concerns the sign-in and not the events method, so the same step now makes the whole
    // handshake throw.
    s.server.setHandler([&s](const RecordedRequest& request) {
        const QJsonObject rpc = QJsonDocument::fromJson(request.body).object();
        if (rpc["method"].toString() == "events/list"_L1)
            return ScriptedResponse::json(401, "{}");
        return s.answer(request);
    });
    EXPECT_NE(failureOf(s.transport.handshake()), "succeeded");

    // A second fixture, whose method list starts empty; the first one has events/list in it
    // already.
    InboxServer quiet;
    // Capabilities are present but have no events member, so the transport must not send
    // events/list and there is no workspace to report.
    quiet.capabilities = QJsonObject{{"tools", QJsonObject{}}};
    const AgentHandshake plain = await(quiet.transport.handshake());
    EXPECT_FALSE(plain.supportsEvents);
    EXPECT_FALSE(plain.workspaceId);
    EXPECT_FALSE(quiet.methods.contains("events/list"));
}

TEST(AgentHandshakeTest, MissingRequiredTools) {
    AgentHandshake h;
    EXPECT_EQ(h.missingRequiredTools(), InboxToolName::required());
    // Extra, repeated and reordered names do no harm; only the presence of the required ones
    // counts.
    h.tools = {u"reply_discovery_request"_s,   u"x"_s,
               u"send_inquiry_message"_s,      u"list_inquiry_conversations"_s,
               u"read_inquiry_conversation"_s, u"read_inquiry_conversation"_s};
    EXPECT_TRUE(h.missingRequiredTools().isEmpty());
    // Index 4 is the first of the two read_inquiry_conversation entries, and removeLast drops the
    // second. Only the upper-case spelling is left, and it does not count because names are
    // matched by case.
    h.tools[4] = u"READ_INQUIRY_CONVERSATION"_s;
    h.tools.removeLast();
    EXPECT_EQ(h.missingRequiredTools(), QList<QString>{"read_inquiry_conversation"});
}

} // namespace orvane::test::ORVANE_TEST_FILE
