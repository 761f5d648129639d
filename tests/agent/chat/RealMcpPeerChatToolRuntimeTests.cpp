// The agent chat's tool runtime against the real MCP peer (tests/peers/mcp, its chat tools):
// a scripted model's tool calls, given as the argument texts a model writes, run through the
// runtime as the assistant runs them. Fails, never skips, when Node or the peer is missing.

#include "tests/agent/oauth/RealMcpPeerFixture.h"

#include "agent/chat/MCPChatToolCatalog.h"
#include "agent/chat/MCPChatToolRuntime.h"
#include "agent/chat/MCPSchemaSlimmer.h"
#include "agent/chat/MCPToolProfiles.h"
#include "ai/dispatch/LostAnswer.h"
#include "ai/dispatch/ToolJSON.h"
#include "ai/tools/BridgedTool.h"

#include <gtest/gtest.h>
#include <QCalendar>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

#define REQUIRE_PEER(peer) ASSERT_TRUE((peer).failure().isEmpty()) << (peer).failure().toStdString()

const QString issueId = "0b7c6a2e-1d7f-4c55-9f5e-6b2a8f0c1d11";
const QString conversationId = "c9e0d1f2-3a4b-4c5d-8e6f-7a8b9c0d1e2f";
const QString companyId = "7f3e2d1c-0b9a-4876-9543-210fedcba987";
const QRegularExpression lowerUUID("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");

// The agent connected to the peer, the tools it lists, and one handle table for the chat.
struct ChatOverPeer {
    test::RealMcpPeer& peer;
    test::RealMcpPeerAgent agent{peer};
    QList<MCPToolInfo> tools;
    std::shared_ptr<MCPHandleTable> handles = std::make_shared<MCPHandleTable>();

    explicit ChatOverPeer(test::RealMcpPeer& peer)
        : peer(peer) {
        agent.connect();
        tools = await(agent.mcp->listTools());
    }

    std::optional<MCPToolInfo> info(const QString& name) const {
        for (const MCPToolInfo& tool : tools) {
            if (tool.name == name)
                return tool;
        }
        return std::nullopt;
    }

    // The runtime as the chat catalogue makes it: offered names from the slimmed schema.
    MCPChatToolRuntime runtime(const QString& name) const {
        const auto tool = info(name);
        EXPECT_TRUE(tool) << name.toStdString();
        const auto profile = MCPToolProfiles::profile(name);
        EXPECT_TRUE(profile) << name.toStdString();
        const JSONValue schema = tool->inputSchema ? tool->inputSchema->value() : JSONValue::makeObject({});
        const JSONValue slim = MCPSchemaSlimmer::slim(schema, 12, profile->mustKeep, {});
        const QStringList names = slim.value("properties")->objectValue()->keys();
        return MCPChatToolRuntime{
            agent.mcp,
            ChatModelProfile::localServer(32768),
            handles,
            "Front desk",
            QString("alex@peer.example"),
            *tool,
            *profile,
            schema,
            QSet<QString>(names.begin(), names.end()),
            MCPArgumentNormalizer{handles,
                                  [] { return QDateTime::fromString("2026-03-04T17:00:00Z", Qt::ISODate); },
                                  AgentCalendar{QCalendar(QCalendar::System::Gregorian),
                                                QTimeZone("America/Denver"), QLocale::c()}},
        };
    }

    int mcpRequests() { return peer.control("/peer/state").value("mcpRequests").toInt(); }

    // The business messages of the chat's conversation with this text.
    int messagesSaying(const QString& text) {
        const MCPCallToolResult read = await(agent.mcp->invokeTool(
            "read_inquiry_conversation", JSONValue::makeObject({{"conversationId", conversationId}})));
        const QList<JSONValue> messages =
            *read.structuredContent->value("conversation")->value("messages")->arrayValue();
        int count = 0;
        for (const JSONValue& message : messages)
            count += message.value("senderRole") == JSONValue("business") &&
                     message.value("message") == JSONValue(text);
        return count;
    }

    qint64 issueRevision() {
        const MCPCallToolResult read =
            await(agent.mcp->invokeTool("get_issue", JSONValue::makeObject({{"issueId", issueId}})));
        return *read.structuredContent->value("issue")->value("revision")->intValue();
    }
};

QMap<QString, JSONValue> object(const QString& json) {
    return ToolJSON::parseObject(json);
}

QString lineValue(const QList<ConfirmLine>& lines, const QString& label) {
    for (const ConfirmLine& line : lines) {
        if (line.label == label)
            return line.value;
    }
    return QString();
}

ToolCallFailure failureOf(QCoro::Task<ToolResult>&& task) {
    return test::awaitError<ToolCallFailure>(std::move(task));
}

TEST(RealMcpPeerChatTools, ReadsGiveHandlesAndAConfirmedWriteSendsProgramFilledGuards) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    ChatOverPeer chat(peer);

    // A read: the model sees handles, never the service's ids.
    const ToolResult found = await(chat.runtime("search_work").run(R"({"query":"stairs"})"));
    EXPECT_TRUE(found.json.contains("issue1")) << found.json.toStdString();
    EXPECT_FALSE(found.json.contains(issueId));
    EXPECT_EQ(chat.handles->resolve("issue1"), issueId);

    // A proposal: the guard values come from the program, whatever the model wrote, and the
    // revision is read first; nothing is written yet.
    const int before = chat.mcpRequests();
    ToolPlan plan =
        await(chat.runtime("update_issue")
                  .plan(R"({"issueId":"issue1","title":"Fix the front stairs","requestId":"mine",)"
                        R"("expectedRevision":99,"dueDate":"tomorrow"})"));
    EXPECT_EQ(chat.mcpRequests(), before + 1); // the revision reader, and nothing else
    ASSERT_TRUE(plan.confirmation());
    const QList<ConfirmLine> lines = plan.confirmation()->summary;
    EXPECT_EQ(lineValue(lines, "Title"), "Fix the front stairs");
    EXPECT_EQ(lineValue(lines, "Issue"), "Fix the stairs (FLR-7)");
    EXPECT_EQ(lineValue(lines, "Due date"), "Thu Mar 5, 2026 (2026-03-05)");
    EXPECT_EQ(lineValue(lines, "Saved as"), "alex@peer.example via Front desk");
    EXPECT_EQ(lineValue(lines, "Goes to the buyer"), "");
    for (const ConfirmLine& line : lines)
        EXPECT_FALSE(line.label.contains("Request") || line.label.contains("revision"))
            << line.label.toStdString();
    EXPECT_EQ(chat.issueRevision(), 3);

    // Apply: the write goes once, guarded by the revision read, and its receipt reads back.
    const ToolResult applied = await(plan.confirmation()->execute());
    const auto receipt = object(applied.json);
    EXPECT_EQ(receipt.value("status"), JSONValue("done")) << applied.json.toStdString();
    const QString summary = receipt.value("summary").stringValue().value_or(QString());
    EXPECT_TRUE(summary.startsWith("Updated FLR-7 to revision 4 (request ")) << summary.toStdString();
    const QString requestId = summary.section("(request ", 1).chopped(2);
    EXPECT_TRUE(lowerUUID.match(requestId).hasMatch()) << requestId.toStdString();
    EXPECT_EQ(receipt.value("record"), JSONValue("issue1"));
    ASSERT_EQ(applied.chips.size(), 1);
    EXPECT_EQ(applied.chips.first().navigate, "/issues/" + issueId);
    EXPECT_EQ(chat.handles->revision(issueId), 4);
    EXPECT_EQ(chat.issueRevision(), 4);

    // The chat's own write moved the revision it holds: a second change goes through.
    ToolPlan again = await(chat.runtime("update_issue").plan(R"({"issueId":"issue1","status":"Done"})"));
    const ToolResult second = await(again.confirmation()->execute());
    EXPECT_EQ(object(second.json).value("status"), JSONValue("done")) << second.json.toStdString();
    EXPECT_EQ(chat.issueRevision(), 5);
}

TEST(RealMcpPeerChatTools, InventedReferencesAndBadInputSendNothing) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    ChatOverPeer chat(peer);
    const int before = chat.mcpRequests();

    // A handle no result gave, and a well-formed id no result showed.
    for (const QString& invented : {QString("issue9"), QString("11111111-2222-4333-8444-555555555555")}) {
        const ToolCallFailure refused =
            failureOf(chat.runtime("get_issue").run(QString(R"({"issueId":"%1"})").arg(invented)));
        const auto json = object(refused.json);
        EXPECT_EQ(refused.json.section(',', 0, 0), R"({"status":"unknown_reference")");
        EXPECT_EQ(json.value("field"), JSONValue("issueId"));
        EXPECT_EQ(json.value("value"), JSONValue(invented));
        EXPECT_EQ(
            json.value("hint").stringValue(),
            QString::fromUtf8("No result in this conversation gave “") + invented +
                QString::fromUtf8(
                    "”, so nothing was sent. Call search_work with query set to what the person called the "
                    "issue, or list_my_work, then call get_issue again with the handle it returns."));
        EXPECT_EQ(refused.message, QString::fromUtf8("Nothing found for “") + invented +
                                       QString::fromUtf8("” as the issue, so nothing was sent."));
    }
    EXPECT_EQ(chat.mcpRequests(), before);

    // Arguments that do not parse.
    EXPECT_THROW(await(chat.runtime("update_issue").plan("[1]")), MCPArgumentNormalizer::Malformed);
    EXPECT_EQ(chat.mcpRequests(), before);

    // Known records, but a value too long for a card, and a date nobody can read: questions back.
    await(chat.runtime("search_work").run(R"({"query":"stairs"})"));
    const int afterSearch = chat.mcpRequests();
    const QString long4001 = QString(4001, 'a');
    const ToolPlan tooLong = await(
        chat.runtime("update_issue").plan(QString(R"({"issueId":"issue1","title":"%1"})").arg(long4001)));
    ASSERT_TRUE(tooLong.clarification());
    EXPECT_EQ(
        object(tooLong.clarification()->json).value("question"),
        JSONValue("That title is 4001 characters, too long to show in full on a card (at most 4000), so "
                  "nothing was proposed. Shorten it, or split it into smaller changes."));
    const ToolPlan someday =
        await(chat.runtime("update_issue").plan(R"({"issueId":"issue1","dueDate":"someday"})"));
    ASSERT_TRUE(someday.clarification());
    EXPECT_EQ(object(someday.clarification()->json).value("question"),
              JSONValue(QString::fromUtf8(
                  "Which day is “someday” for the due date? Say a date such as 2026-03-11.")));
    EXPECT_EQ(chat.mcpRequests(), afterSearch);
    // Exactly 4000 characters fit on a card.
    EXPECT_TRUE(await(chat.runtime("update_issue")
                          .plan(QString(R"({"issueId":"issue1","title":"%1"})").arg(QString(4000, 'a'))))
                    .confirmation());
}

TEST(RealMcpPeerChatTools, AnIssueKeyIsLookedUpOnceThenRefused) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    ChatOverPeer chat(peer);
    // An issue key no result gave: one search finds it, and the read goes ahead.
    const ToolResult read = await(chat.runtime("get_issue").run(R"({"issueId":"FLR-7"})"));
    EXPECT_TRUE(read.json.contains("member1")) << read.json.toStdString();
    EXPECT_TRUE(read.json.contains("FLR-7"));

    const int before = chat.mcpRequests();
    const ToolCallFailure refused = failureOf(chat.runtime("get_issue").run(R"({"issueId":"FLR-99"})"));
    EXPECT_EQ(chat.mcpRequests(), before + 1); // the search, not the read
    EXPECT_EQ(
        object(refused.json).value("hint"),
        JSONValue(QString::fromUtf8("search_work found no issue “FLR-99”, so nothing was sent. Search for "
                                    "the issue by its title with search_work, or tell the person it was not "
                                    "found.")));
}

TEST(RealMcpPeerChatTools, AStaleRevisionGivesTheConflictAndTheNextProposalUsesTheNewOne) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    ChatOverPeer chat(peer);
    await(chat.runtime("get_issue").run(R"({"issueId":"FLR-7"})"));
    EXPECT_EQ(chat.handles->revision(issueId), 3);

    // Someone else changes the issue; the chat's proposal still carries the revision it read.
    await(chat.agent.mcp->invokeTool("peer_touch_issue", JSONValue::makeObject({})));
    const int before = chat.mcpRequests();
    ToolPlan stale = await(chat.runtime("update_issue").plan(R"({"issueId":"issue1","title":"Stale"})"));
    EXPECT_EQ(chat.mcpRequests(), before); // the held revision wins: no read
    const ToolResult conflict = await(stale.confirmation()->execute());
    EXPECT_EQ(conflict.json,
              R"({"status":"revision_conflict","error":"Someone else changed it since it was read. )"
              R"(Nothing was changed; read it again, then propose the change again."})");
    EXPECT_EQ(chat.handles->revision(issueId), 4);

    ToolPlan fresh = await(chat.runtime("update_issue").plan(R"({"issueId":"issue1","title":"Fresh"})"));
    const ToolResult saved = await(fresh.confirmation()->execute());
    EXPECT_EQ(object(saved.json).value("status"), JSONValue("done")) << saved.json.toStdString();
    EXPECT_EQ(chat.issueRevision(), 5);
}

TEST(RealMcpPeerChatTools, AnInboxWriteReadsTheConversationsPositionAndGoesToTheBuyer) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    ChatOverPeer chat(peer);
    await(chat.runtime("search_work").run(R"({"query":"inquiry"})"));
    ASSERT_EQ(chat.handles->resolve("conversation1"), conversationId);

    ToolPlan plan = await(chat.runtime("send_inquiry_message")
                              .plan(R"({"conversationId":"conversation1","message":"We can come Friday.",)"
                                    R"("expectedSequence":41,"clientMessageId":"x"})"));
    ASSERT_TRUE(plan.confirmation());
    const QList<ConfirmLine> lines = plan.confirmation()->summary;
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().label, "Goes to the buyer");
    EXPECT_EQ(lines.first().value,
              "Sent to the buyer as soon as you apply: this form doesn't ask for review.");
    EXPECT_EQ(lineValue(lines, "Message"), "We can come Friday.");

    const ToolResult sent = await(plan.confirmation()->execute());
    EXPECT_TRUE(sent.json.contains("We can come Friday.")) << sent.json.toStdString();
    const MCPCallToolResult read = await(chat.agent.mcp->invokeTool(
        "read_inquiry_conversation", JSONValue::makeObject({{"conversationId", conversationId}})));
    const JSONValue conversation = *read.structuredContent->value("conversation");
    EXPECT_EQ(conversation.value("sequence"), JSONValue(2));
    const auto messages = *conversation.value("messages")->arrayValue();
    EXPECT_TRUE(lowerUUID.match(*messages.last().value("clientMessageId")->stringValue()).hasMatch());

    // Closing always says so, whatever the conversation's review setting.
    ToolPlan close =
        await(chat.runtime("close_inquiry_conversation").plan(R"({"conversationId":"conversation1"})"));
    ASSERT_TRUE(close.confirmation());
    EXPECT_EQ(close.confirmation()->summary.first(),
              (ConfirmLine{
                  "Goes to the buyer",
                  "Closes this conversation now and tells the buyer. There is no review step, and the buyer "
                  "can't reply after it.",
                  std::nullopt}));

    // Without a conversation the program can read, nothing is proposed.
    const ToolCallFailure refused = test::awaitError<ToolCallFailure>(
        chat.runtime("send_inquiry_message").plan(R"({"message":"Hello"})"));
    EXPECT_EQ(refused.message, "Say which conversation: pass its handle from list_inquiry_conversations.");
}

TEST(RealMcpPeerChatTools, AMemoryWriteIsGuardedByTheVersionReadOrHeld) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    ChatOverPeer chat(peer);
    const auto replace = chat.runtime("replace_memory_section");

    int before = chat.mcpRequests();
    ToolPlan plan =
        await(replace.plan(R"({"workspace":true,"section":"Terms","content":"Net 30","expectedVersion":1})"));
    EXPECT_EQ(chat.mcpRequests(), before + 1); // the memory's outline
    ASSERT_TRUE(plan.confirmation());
    EXPECT_EQ(lineValue(plan.confirmation()->summary, "Changes existing work"), "replace_memory_section");
    EXPECT_EQ(chat.handles->memoryVersion("workspace"), 7);
    const ToolResult saved = await(plan.confirmation()->execute());
    EXPECT_EQ(object(saved.json).value("summary"), JSONValue("Section Terms replaced (version 8)."))
        << saved.json.toStdString();
    EXPECT_EQ(chat.handles->memoryVersion("workspace"), 8);

    // The version the chat holds is used without a read.
    before = chat.mcpRequests();
    ToolPlan again = await(replace.plan(R"({"workspace":true,"section":"Terms","content":"Net 45"})"));
    EXPECT_EQ(chat.mcpRequests(), before);
    EXPECT_EQ(object(await(again.confirmation()->execute()).json).value("status"), JSONValue("done"));

    // A memory the service cannot pick: the question comes back instead of a card.
    const ToolPlan which = await(replace.plan(R"({"section":"Terms","content":"Net 60"})"));
    ASSERT_TRUE(which.clarification());
    EXPECT_EQ(object(which.clarification()->json).value("question"),
              JSONValue(QString::fromUtf8(
                  "Which company: Acme Floors (Denver) — company1, or Acme Tile — company2? "
                  "Nothing was changed.")));
    EXPECT_EQ(which.clarification()->chips.size(), 2);
}

TEST(RealMcpPeerChatTools, AMessageWhoseAnswerIsLostIsSettledFromTheConversation) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    ChatOverPeer chat(peer);
    await(chat.runtime("search_work").run(R"({"query":"inquiry"})"));
    // The connection closes after the service carried the message out, or before it did; the
    // network stack may send the request again once on a fresh connection, and that answer may
    // be lost too. The conversation read back may list the message without its client id.
    const struct {
        const char* when;
        int times;
        const char* message;
        const char* status;
        int copies;
        bool hideIds = false;
    } cases[] = {
        {"after", 1, "We can come Friday.", "already_done", 1},
        {"after", 2, "Or Thursday morning.", "already_done", 1},
        {"before", 5, "Or Monday, if that suits.", "outcome_unknown", 0},
        {"after", 1, "Or Tuesday at nine.", "already_done", 1, true},
        {"before", 5, "Or Wednesday at ten.", "outcome_unknown", 0, true},
    };
    for (const auto& c : cases) {
        chat.peer.control("/peer/hide-ids", QJsonObject{{"on", c.hideIds}});
        ToolPlan plan = await(chat.runtime("send_inquiry_message")
                                  .plan(QString(R"({"conversationId":"conversation1","message":"%1"})")
                                            .arg(QString::fromUtf8(c.message))));
        ASSERT_TRUE(plan.confirmation()) << c.when;
        chat.peer.control(
            "/peer/drop-answer",
            QJsonObject{{"tool", "send_inquiry_message"}, {"when", c.when}, {"times", c.times}});
        const ToolResult sent = await(plan.confirmation()->execute());
        chat.peer.control("/peer/drop-answer", QJsonObject{});
        EXPECT_EQ(object(sent.json).value("status").stringValue().value_or(QString()), QString(c.status))
            << c.when << c.times << " " << sent.json.toStdString();
        EXPECT_EQ(chat.messagesSaying(c.message), c.copies) << c.when << c.times;
    }
}

TEST(RealMcpPeerChatTools, AMemoryConflictOnACompanyNamedByNameMovesTheVersionOn) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    ChatOverPeer chat(peer);
    const auto replace = chat.runtime("replace_memory_section");
    const QString key = "company:" + companyId;
    const QString write = R"({"company":"Acme Floors","section":"Terms","content":"Net 45"})";

    ToolPlan stale = await(replace.plan(write));
    ASSERT_TRUE(stale.confirmation());
    EXPECT_EQ(chat.handles->memoryVersion(key), 3);
    await(chat.agent.mcp->invokeTool("peer_touch_company_memory", JSONValue::makeObject({})));
    const ToolResult conflict = await(stale.confirmation()->execute());
    EXPECT_EQ(object(conflict.json).value("status"), JSONValue("revision_conflict"))
        << conflict.json.toStdString();
    EXPECT_EQ(chat.handles->memoryVersion(key), 4);

    // The next proposal is guarded by the version the conflict gave, and goes through.
    ToolPlan fresh = await(replace.plan(write));
    ASSERT_TRUE(fresh.confirmation());
    const ToolResult saved = await(fresh.confirmation()->execute());
    EXPECT_EQ(object(saved.json).value("summary"), JSONValue("Section Terms replaced (version 5)."))
        << saved.json.toStdString();
    EXPECT_EQ(chat.handles->memoryVersion(key), 5);
}

TEST(RealMcpPeerChatTools, AToolTheProfilesDoNotKnowIsNeverOffered) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    ChatOverPeer chat(peer);
    ASSERT_TRUE(chat.info("archive_everything"));
    QStringList offered;
    for (const MCPToolInfo& tool : chat.tools) {
        const auto profile = MCPToolProfiles::profile(tool.name);
        if (profile && profile->isOffered(ChatModelProfile::localServer(32768)))
            offered.append(tool.name);
    }
    EXPECT_FALSE(offered.contains("archive_everything"));
    EXPECT_FALSE(offered.contains("reply_discovery_request")); // known, but never in the chat
    EXPECT_TRUE(offered.contains("update_issue"));
    EXPECT_TRUE(offered.contains("search_work"));
}

// The calls of `tool` that reached the service, their arguments in order.
QList<QJsonObject> callsOf(test::RealMcpPeer& peer, const QString& tool) {
    QList<QJsonObject> out;
    for (const QJsonValue& call : peer.control("/peer/calls").value("calls").toArray()) {
        if (call.toObject().value("name").toString() == tool)
            out.append(call.toObject().value("arguments").toObject());
    }
    return out;
}

// Every write the chat offers, found from its own catalogue over the service's tool list, has a
// row here. With its answer lost after the service acted (and lost again when asked once more)
// the model reads outcome_unknown and the card says it may have been saved; the same write
// proposed and applied again cannot be carried out a second time: it goes under the first send's
// request id, which the service takes once, or it is looked for first and held.
TEST(RealMcpPeerChatTools, EveryWriteOfTheChatHasALostAnswerRow) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    ChatOverPeer chat(peer);
    await(chat.runtime("search_work").run(R"({"query":"stairs"})"));
    await(chat.runtime("search_work").run(R"({"query":"inquiry"})"));
    // The service's records these rows name, as earlier results would have shown them.
    const QString contact = chat.handles->handle("contact-1", "contact");
    const QString inquiry = chat.handles->handle("q-1", "inquiry");
    const QString company = chat.handles->handle(companyId, "company");
    // A draft for the rows that change one.
    const MCPCallToolResult draft = await(chat.agent.mcp->invokeTool(
        "create_invoice_draft",
        JSONValue::makeObject(
            {{"requestId", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"kind", "quote"}})));
    const QString invoice = chat.handles->handle(
        *draft.structuredContent->value("entity")->value("id")->stringValue(), "invoice");

    const QMap<QString, QString> rows{
        {"update_issue", R"({"issueId":"issue1","title":"Fix the back stairs"})"},
        {"replace_memory_section", R"({"workspace":true,"section":"Terms","content":"Net 21"})"},
        {"send_inquiry_message",
         R"({"conversationId":"conversation1","message":"We can measure on Monday."})"},
        {"close_inquiry_conversation", R"({"conversationId":"conversation1"})"},
        {"create_issue", R"({"title":"Measure the hall","team":"FLR"})"},
        {"create_invoice_draft", R"({"kind":"quote"})"},
        {"append_memory", QString(R"({"companyId":"%1","entry":"Prefers mornings"})").arg(company)},
        {"list_members", R"({})"},
        {"list_teams", R"({})"},
        {"list_contacts", R"({"q":"Dana"})"},
        {"list_inquiry_conversations", R"({})"},
        {"list_discovery_requests", R"({})"},
        {"read_inquiry_conversation", R"({"conversationId":"conversation1"})"},
        {"get_contact", QString(R"({"contactId":"%1"})").arg(contact)},
        {"update_contact", QString(R"({"contactId":"%1","jobTitle":"Buyer"})").arg(contact)},
        {"get_invoice", QString(R"({"invoiceId":"%1"})").arg(invoice)},
        {"capture_discovery_request", QString(R"({"inquiryId":"%1","nextStep":"Call back"})").arg(inquiry)},
        {"update_invoice_draft",
         QString(R"({"invoiceId":"%1","document":{"title":"Oak floor"}})").arg(invoice)},
        {"attach_discovery_quote", QString(R"({"inquiryId":"%1","quoteId":"%2"})").arg(inquiry, invoice)},
    };
    const MCPChatToolCatalog catalog{
        chat.agent.mcp,
        ChatModelProfile::localServer(32768),
        chat.handles,
        "Front desk",
        AgentOwner{"u-1", QString("alex@peer.example")},
        [] { return QDateTime::fromString("2026-03-04T17:00:00Z", Qt::ISODate); },
        AgentCalendar{QCalendar(QCalendar::System::Gregorian), QTimeZone("America/Denver"), QLocale::c()},
    };
    QStringList writes;
    for (const BridgedTool& tool : catalog.tools(chat.tools)) {
        if (tool.isWrite)
            writes.append(tool.name);
    }
    ASSERT_TRUE(writes.contains("update_issue"));
    for (const QString& name : writes) {
        SCOPED_TRACE(name.toStdString());
        if (!rows.contains(name)) {
            ADD_FAILURE() << "no lost-answer row for the chat's write " << name.toStdString();
            continue;
        }
        const MCPChatToolRuntime runtime = chat.runtime(name);
        const bool keyed = runtime.schema.value("properties")->value("requestId").has_value();
        const qsizetype earlier = callsOf(chat.peer, name).size();
        ToolPlan first = await(runtime.plan(rows.value(name)));
        ASSERT_TRUE(first.confirmation())
            << (first.clarification() ? first.clarification()->json.toStdString() : "");
        chat.peer.control("/peer/drop-answer", QJsonObject{{"tool", name}, {"when", "after"}, {"times", 5}});
        const ToolResult lost = await(first.confirmation()->execute());
        chat.peer.control("/peer/drop-answer", QJsonObject{});
        const auto answer = object(lost.json);
        const QString error = answer.value("error").stringValue().value_or("");
        const bool conversation = runtime.schema.value("properties")->value("clientMessageId").has_value();
        // A message the conversation shows after its answer was lost is settled from there.
        if (conversation && answer.value("status") == JSONValue("already_done"))
            continue;
        EXPECT_EQ(answer.value("status"), JSONValue("outcome_unknown")) << lost.json.toStdString();
        EXPECT_TRUE(conversation ? error.contains("may still arrive")
                                 : error.startsWith(lostAnswerCardText()))
            << lost.json.toStdString();
        const QList<QJsonObject> sent = callsOf(chat.peer, name).mid(earlier);
        ASSERT_FALSE(sent.isEmpty());

        // Asked again and applied.
        ToolPlan again = await(runtime.plan(rows.value(name)));
        ASSERT_TRUE(again.confirmation());
        const ToolResult retried = await(again.confirmation()->execute());
        const QList<QJsonObject> after = callsOf(chat.peer, name).mid(earlier);
        if (keyed) {
            EXPECT_NE(object(retried.json).value("status"), JSONValue("outcome_unknown"))
                << retried.json.toStdString();
            // Sent again whole, so the service answers it with the first one's receipt.
            for (const QJsonObject& call : after)
                EXPECT_EQ(call, sent.first());
        } else {
            EXPECT_EQ(after.size(), sent.size()) << "sent a second time: " << retried.json.toStdString();
        }
    }
    EXPECT_EQ(chat.messagesSaying("We can measure on Monday."), 1);
}

// A message whose first send was lost before the service took it, applied again while the
// conversation does not show it: it is held and the person told; applied once more, it goes out
// under the first send's client message id, and the buyer gets it once.
TEST(RealMcpPeerChatTools, AMessageAppliedAgainWhileItsFirstSendIsUnknownIsHeldOnce) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    ChatOverPeer chat(peer);
    await(chat.runtime("search_work").run(R"({"query":"inquiry"})"));
    const auto send = chat.runtime("send_inquiry_message");
    const QString text = R"({"conversationId":"conversation1","message":"Tuesday works too."})";

    ToolPlan first = await(send.plan(text));
    ASSERT_TRUE(first.confirmation());
    chat.peer.control("/peer/drop-answer",
                      QJsonObject{{"tool", "send_inquiry_message"}, {"when", "before"}, {"times", 5}});
    EXPECT_EQ(object(await(first.confirmation()->execute()).json).value("status"),
              JSONValue("outcome_unknown"));
    chat.peer.control("/peer/drop-answer", QJsonObject{});

    ToolPlan second = await(send.plan(text));
    ASSERT_TRUE(second.confirmation());
    const ToolResult held = await(second.confirmation()->execute());
    EXPECT_EQ(object(held.json).value("status"), JSONValue("outcome_unknown"));
    EXPECT_TRUE(object(held.json).value("error").stringValue().value_or("").startsWith("Not sent again"))
        << held.json.toStdString();
    EXPECT_TRUE(callsOf(chat.peer, "send_inquiry_message").isEmpty());
    EXPECT_EQ(chat.messagesSaying("Tuesday works too."), 0);

    ToolPlan third = await(send.plan(text));
    ASSERT_TRUE(third.confirmation());
    const ToolResult sent = await(third.confirmation()->execute());
    EXPECT_NE(object(sent.json).value("status"), JSONValue("outcome_unknown")) << sent.json.toStdString();
    EXPECT_EQ(chat.messagesSaying("Tuesday works too."), 1);
}

} // namespace orvane::ORVANE_TEST_FILE
