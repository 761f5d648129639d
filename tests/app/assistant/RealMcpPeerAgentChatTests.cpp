// Chat as the local agent in the application as `AppModel` makes it: the agent connected to
// the real peer (tests/peers/mcp) through the stand-in browser, and the assistant's chat then
// held with the agent's own tools, groups and limits. Fails, never skips, when the peer is
// missing.

#include "agent/service/AgentResponderStore.h"
#include "app/assistant/AssistantModel.h"
#include "tests/agent/oauth/RealMcpPeerFixture.h"
#include "tests/app/agent/LocalAgentApp.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using test::await;

TEST(RealMcpPeerAgentChat, OffersTheAgentsInboxAndMemoryToolsWithinItsOwnLimits) {
    test::RealMcpPeer peer;
    ASSERT_TRUE(peer.failure().isEmpty()) << peer.failure().toStdString();
    auto browser = std::make_shared<test::StandInBrowser>();

    test::LocalAgentApp app;
    app.workspaceId = u"ws-peer"_s;
    app.workspaceName = u"Peer Flooring"_s;
    app.makeStore = [&](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                        std::shared_ptr<LanguageModelProvider> provider, const QString& folder) {
        return std::make_unique<AgentResponderStore>(ServerEnvironment{environment.id, peer.base()},
                                                     clientInfo, std::move(provider), app.credentials, folder,
                                                     browser, AgentClock::live(), &app.network);
    };
    app.start();
    LocalAgentModel* agent = app.agent;
    app.signIn(test::LocalAgentApp::user(u"u1"_s));
    await(agent->connect());
    ASSERT_EQ(agent->connectError(), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->state() == LocalAgentState::listening(); }, 20000));

    AssistantModel* assistant = app.app->assistant();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return assistant->chatMode().isAgent() && assistant->session(); }, 10000))
        << "chat acts as the connected agent";
    const AssistantSession* session = assistant->session();
    const std::optional<AssistantToolSource> source =
        agent->chatLink().toolSource(ChatModelProfile::resolve(*assistant->provider()));
    ASSERT_TRUE(source);
    EXPECT_EQ(session->router().groups, source->groups);
    EXPECT_EQ(session->router().maximumGroups, source->maxGroups);
    EXPECT_EQ(session->router().vocabulary, source->vocabulary);
    EXPECT_EQ(session->turnTimeout(), source->turnTimeout);
    EXPECT_EQ(session->turnTimeout(), 120s) << "a model server's turn limit";

    // Questions about the inbox and the memory reach the agent's tools for them.
    const struct {
        QString message;
        ToolGroup group;
        QString tool;
        QString parameter; // one of those the peer lists for the tool
    } cases[] = {
        {u"Reply to the buyer's inquiry about the floors"_s, ToolGroup::inbox,
         u"list_inquiry_conversations"_s, u"profileId"_s},
        {u"What does our memory say about pricing?"_s, ToolGroup::knowledge, u"get_memory"_s, u"company"_s},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.message.toStdString());
        const ToolRouter::Decision decision =
            await(session->router().route(item.message, assistant->provider()));
        EXPECT_TRUE(decision.groups.contains(item.group)) << decision.groups.description().toStdString();
        const auto offered = std::find_if(source->tools.begin(), source->tools.end(),
                                          [&](const BridgedTool& tool) { return tool.name == item.tool; });
        ASSERT_NE(offered, source->tools.end());
        EXPECT_EQ(offered->group, item.group);
        // Its parameters come from the schema the peer listed, read once the chat asked for it.
        EXPECT_TRUE(offered->jsonSchema.contains(u"\""_s + item.parameter + u"\":"_s))
            << offered->jsonSchema.toStdString();
    }
}

} // namespace orvane::ORVANE_TEST_FILE
