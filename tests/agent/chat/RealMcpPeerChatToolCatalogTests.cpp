// The agent chat's tool source built from the real MCP peer's tool list (tests/peers/mcp),
// driven by a scripted model through the assistant session as a chat held as the agent.
// Fails, never skips, when Node or the peer is missing.

#include "tests/agent/oauth/RealMcpPeerFixture.h"

#include "agent/chat/MCPChatToolCatalog.h"
#include "ai/dispatch/ToolJSON.h"
#include "ai/session/AssistantSession.h"
#include "tests/ai/session/FakeModel.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <iostream>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::await;

#define REQUIRE_PEER(peer) ASSERT_TRUE((peer).failure().isEmpty()) << (peer).failure().toStdString()

const QString issueId = "0b7c6a2e-1d7f-4c55-9f5e-6b2a8f0c1d11";

// The agent connected to the peer and the tool source a store would build from it.
struct SourceOverPeer {
    test::RealMcpPeer& peer;
    test::RealMcpPeerAgent agent{peer};
    std::shared_ptr<MCPHandleTable> handles = std::make_shared<MCPHandleTable>();
    AgentIdentity identity;
    AgentHandshake handshake;

    explicit SourceOverPeer(test::RealMcpPeer& peer)
        : peer(peer) {
        agent.connect();
        identity.clientId = "client-1";
        identity.clientName = "Front desk";
        handshake.protocolVersion = "2025-06-18";
        handshake.workspaceName = "Acme Floors";
        handshake.toolInfos = await(agent.mcp->listTools());
    }

    std::optional<AssistantToolSource> source(const ChatModelProfile& profile) const {
        const MCPChatToolCatalog catalog{
            agent.mcp,
            profile,
            handles,
            identity.clientName,
            AgentOwner{"u-1", QString("alex@peer.example")},
            [] { return QDateTime::fromString("2026-03-04T17:00:00Z", Qt::ISODate); },
            AgentCalendar{QCalendar(QCalendar::System::Gregorian), QTimeZone("America/Denver"), QLocale::c()},
        };
        return makeChatToolSource(catalog, identity, handshake);
    }

    int mcpRequests() { return peer.control("/peer/state").value("mcpRequests").toInt(); }

    qint64 issueRevision() {
        const MCPCallToolResult read =
            await(agent.mcp->invokeTool("get_issue", JSONValue::makeObject({{"issueId", issueId}})));
        return *read.structuredContent->value("issue")->value("revision")->intValue();
    }
};

QStringList names(const QList<BridgedTool>& tools) {
    QStringList out;
    for (const BridgedTool& tool : tools)
        out.append(tool.name);
    return out;
}

TEST(RealMcpPeerChatToolCatalog, OnlyProfiledToolsOfThePeersListAreOffered) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    SourceOverPeer chat(peer);
    QStringList listed;
    for (const MCPToolInfo& tool : chat.handshake.toolInfos)
        listed.append(tool.name);
    ASSERT_TRUE(listed.contains("archive_everything"));

    for (const ChatModelProfile& profile :
         {ChatModelProfile::localServer(16383), ChatModelProfile::localServer(16384)}) {
        const auto source = chat.source(profile);
        ASSERT_TRUE(source);
        const QStringList offered = names(source->tools);
        EXPECT_FALSE(offered.contains("archive_everything"));
        EXPECT_FALSE(offered.contains("reply_discovery_request"));
        EXPECT_TRUE(offered.contains("update_issue"));
        for (const QString& name : offered) {
            const auto known = MCPToolProfiles::profile(name);
            ASSERT_TRUE(known) << name.toStdString();
            EXPECT_TRUE(known->isOffered(profile)) << name.toStdString();
        }
        // The endpoint's order is kept.
        QStringList inOrder = listed;
        inOrder.removeIf([&](const QString& name) { return !offered.contains(name); });
        EXPECT_EQ(offered, inOrder);
        // Guard arguments are never shown to the model.
        for (const BridgedTool& tool : source->tools) {
            for (const QString& guard : MCPSchemaSlimmer::runtimeKeys())
                EXPECT_FALSE(tool.jsonSchema.contains('"' + guard + '"')) << tool.name.toStdString();
        }
    }
}

// A scripted model's chat as the agent: a read gives handles, a write waits on its card and
// Apply sends it with the revision the program read.
TEST(RealMcpPeerChatToolCatalog, AScriptedChatReadsWithHandlesAndAppliesAConfirmedWrite) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    SourceOverPeer chat(peer);
    auto model = std::make_shared<test::ScriptedModel>();
    AssistantSession::Options options;
    options.router =
        AssistantSession::RouterSettings{ToolRouter::Strategy::keywords, {ToolGroup::work}, 1, {}};
    options.brokerTimers = [](std::chrono::milliseconds, std::function<void()>) {
        return std::make_unique<QObject>();
    };
    auto source = chat.source(ChatModelProfile::localServer(32768));
    ASSERT_TRUE(source);
    AssistantSession session(model, std::move(*source), options);

    session.send("fix the stairs issue");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->last() != nullptr; }, 5000));
    auto conversation = model->last();
    QStringList offered;
    for (const AssistantToolDescriptor& tool : conversation->tools)
        offered.append(tool.name);
    EXPECT_TRUE(offered.contains("search_work")) << offered.join(',').toStdString();
    EXPECT_FALSE(offered.contains("archive_everything"));
    EXPECT_TRUE(conversation->instructions.contains("Front desk"))
        << conversation->instructions.toStdString();

    conversation->callTool("c1", "search_work", R"({"query":"stairs"})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return conversation->toolResults.contains("c1"); }, 10000))
        << conversation->toolFailures.value("c1").toStdString();
    EXPECT_TRUE(conversation->toolResults.value("c1").contains("issue1"));
    EXPECT_FALSE(conversation->toolResults.value("c1").contains(issueId));

    const int before = chat.mcpRequests();
    conversation->callTool("c2", "update_issue",
                           R"({"issueId":"issue1","title":"Fix the front stairs","expectedRevision":99,)"
                           R"("requestId":"mine"})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.hasPendingCard(); }, 10000))
        << conversation->toolFailures.value("c2").toStdString();
    const auto card = session.transcript().card("c2");
    ASSERT_TRUE(card);
    bool titled = false;
    for (const ConfirmLine& line : card->summary)
        titled = titled || (line.label == "Title" && line.value == "Fix the front stairs");
    EXPECT_TRUE(titled);
    EXPECT_EQ(chat.mcpRequests(), before + 1); // the revision read, nothing written
    EXPECT_EQ(chat.issueRevision(), 3);

    session.applyPendingCard("c2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return conversation->toolResults.contains("c2"); }, 10000))
        << conversation->toolFailures.value("c2").toStdString();
    const auto receipt = ToolJSON::parseObject(conversation->toolResults.value("c2"));
    EXPECT_EQ(receipt.value("status"), JSONValue("done"))
        << conversation->toolResults.value("c2").toStdString();
    EXPECT_EQ(chat.issueRevision(), 4);

    conversation->done("Done.");
    await(session.flushPendingWork());
    test::settle();
}

TEST(RealMcpPeerChatToolCatalog, ASourcesToolRefusesInventedReferencesAndBadArguments) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    SourceOverPeer chat(peer);
    const auto source = chat.source(ChatModelProfile::localServer(8192));
    ASSERT_TRUE(source);
    const BridgedTool* getIssue = nullptr;
    for (const BridgedTool& tool : source->tools) {
        if (tool.name == "get_issue")
            getIssue = &tool;
    }
    ASSERT_TRUE(getIssue);
    EXPECT_THROW(getIssue->validate("[1]"), MCPArgumentNormalizer::Malformed);
    EXPECT_NO_THROW(getIssue->validate("  "));

    const int before = chat.mcpRequests();
    const auto refused =
        test::awaitError<ToolCallFailure>(getIssue->runJSON(R"({"issueId":"issue9"})", nullptr));
    EXPECT_EQ(refused.json.section(',', 0, 0), R"({"status":"unknown_reference")");
    EXPECT_EQ(chat.mcpRequests(), before);
}

// Every write tool the chat knows names the record it writes, so that its card queues with the
// pages' writes of that record: a write tool of the profiles (or of the peer's list) without a row
// fails, as does a row whose id argument the listed schema lacks. Every whole-list argument of a
// listed write belongs to a record the road can place.
TEST(RealMcpPeerChatToolCatalog, EveryWriteToolNamesTheRecordItWrites) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    SourceOverPeer chat(peer);
    QHash<QString, MCPToolInfo> listed;
    for (const MCPToolInfo& info : chat.handshake.toolInfos)
        listed.insert(info.name, info);

    int writes = 0;
    int placed = 0;
    int lists = 0;
    QStringList names = MCPToolProfiles::profileNames();
    for (const QString& name : listed.keys()) {
        if (MCPToolProfiles::profile(name) && !names.contains(name))
            names.append(name);
    }
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto info = listed.constFind(name);
        if (MCPToolProfiles::readsOnly(name))
            continue;
        ++writes;
        if (info != listed.constEnd()) {
            EXPECT_FALSE(info->isReadOnly()) << "a write by its name, a read by its listing";
        }
        const std::optional<MCPWrittenRecord> row = MCPToolProfiles::writtenRecord(name);
        if (!row) {
            ADD_FAILURE() << "a write tool that names no record it writes";
            continue;
        }
        const QString line = row->line(u"0b7c6a2e-1d7f-4c55-9f5e-6b2a8f0c1d11"_s).value_or(QString());
        if (!row->kind.isEmpty()) {
            ++placed;
            EXPECT_FALSE(line.isEmpty());
            EXPECT_EQ(row->creation, row->idArgument.isEmpty());
        }
        if (info == listed.constEnd() || !info->inputSchema)
            continue;
        const JSONValue schema = info->inputSchema->value();
        const auto properties = schema.value(u"properties"_s).value_or(JSONValue()).objectValue();
        ASSERT_TRUE(properties);
        if (!row->idArgument.isEmpty()) {
            EXPECT_TRUE(properties->contains(row->idArgument)) << row->idArgument.toStdString();
        }
        const QStringList wholeLists = MCPChatToolRuntime::wholeListArguments(schema, *properties);
        lists += int(wholeLists.size());
        // A whole list of an existing record is refused when built on a read older than a page
        // change: only a record the road places can be told apart so.
        if (!row->creation && !wholeLists.isEmpty()) {
            EXPECT_FALSE(line.isEmpty()) << wholeLists.join(u", "_s).toStdString();
        }
    }
    for (const QString& name : MCPToolProfiles::writtenRecords().keys())
        EXPECT_TRUE(MCPToolProfiles::profile(name)) << name.toStdString() << ": a row of no known tool";
    std::cout << "[          ] write tools: " << writes << ", placed on the road: " << placed
              << ", whole-list arguments listed: " << lists << "\n";
    EXPECT_GT(lists, 0);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
