// The responder against the real MCP peer (tests/peers/mcp): fails, never skips, when Node or
// the peer's packages are missing.

#include "agent/flooring/FlooringResultValidator.h"
#include "agent/inbox/AgentInboxTransport.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/responder/AgentResponder.h"
#include "agent/store/AgentJournalStore.h"
#include "tests/agent/oauth/RealMcpPeerFixture.h"
#include "tests/agent/store/StoreTestFiles.h"

#include <QJsonArray>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

TEST(RealMcpPeerResponder, AnswersAnInjectedFlooringInquiryAndSkipsAMalformedEvent) {
    RealMcpPeer peer;
    ASSERT_TRUE(peer.failure().isEmpty()) << peer.failure().toStdString();
    RealMcpPeerAgent agent(peer);
    agent.connect();

    const QDateTime now = QDateTime::currentDateTimeUtc();
    InboxConversation inquiry =
        SampleInquiries::flooringConversation(SampleInquiries::estimateLVP(), u"c-floor"_s, true, now);
    inquiry.profileId = u"profile-1"_s;
    peer.control(u"/peer/conversations"_s,
                 QJsonObject{{u"conversations"_s, QJsonArray{encodeValue(inquiry)}}});
    const QJsonObject received{{u"eventId"_s, u"evt-1"_s},
                               {u"name"_s, u"agent_inbox.message_received"_s},
                               {u"data"_s, QJsonObject{{u"conversationId"_s, u"c-floor"_s},
                                                       {u"profileId"_s, u"profile-1"_s},
                                                       {u"sequence"_s, inquiry.sequence}}}};
    const QJsonObject malformed{
        {u"eventId"_s, u"evt-bad"_s}, {u"name"_s, u"agent_inbox.message_received"_s}, {u"data"_s, u"oops"_s}};
    peer.control(u"/peer/events"_s, QJsonObject{{u"events"_s, QJsonArray{malformed, received}}});

    AgentFolder folder;
    AgentResponderDependencies deps;
    deps.transport = std::make_shared<MCPAgentInboxTransport>(agent.mcp);
    deps.journal = std::make_shared<AgentJournalStore>(folder.path);
    deps.configuration = std::make_shared<AgentConfigurationStore>(folder.path, [] { return false; });
    deps.configuration->setMonitoredProfiles({MonitoredProfile{u"profile-1"_s, u"Floors"_s, now}});
    deps.playbook = []() -> QCoro::Task<ResponderPlaybook> {
        co_return ResponderPlaybook::sampleFlooringContractor();
    };
    deps.clock = AgentClock::live();
    deps.strategy = std::make_shared<RulesThenModelStrategy>(AgentClock::live());
    AgentResponder responder(deps);
    responder.start();

    QJsonObject inbox;
    const bool settled = QTest::qWaitFor(
        [&] {
            inbox = peer.control(u"/peer/inbox"_s);
            return inbox[u"replies"_s].toArray().size() == 1 &&
                   inbox[u"queuedEventIds"_s].toArray().isEmpty();
        },
        20000);
    responder.stop();
    ASSERT_TRUE(settled) << QJsonDocument(inbox).toJson().toStdString();

    EXPECT_EQ(deps.configuration->current().subscriptions.value(u"profile-1"_s).size(), 2);
    const QJsonObject reply = inbox[u"replies"_s].toArray()[0].toObject();
    EXPECT_EQ(reply[u"inquiryId"_s].toString(), inquiry.requestId);
    EXPECT_EQ(reply[u"requestId"_s], reply[u"responseId"_s]);
    const auto body = decodeValue<FlooringResultBody>(reply[u"structuredResponse"_s]);
    EXPECT_TRUE(
        FlooringResultValidator::isValid(body, *inquiry.flooringInquiry(), QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(reply[u"message"_s].toString(), body.message());

    // The receipt's words say "drafted for review"; the conversation asks for approval, so held.
    const auto record = deps.journal->conversationRecord(u"c-floor"_s);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, ReplyState::draftAwaitingApproval);
    ASSERT_EQ(record->attempts.size(), 1);
    EXPECT_EQ(record->attempts[0].id, reply[u"responseId"_s].toString());
    EXPECT_EQ(record->attempts[0].kind, ReplyAttempt::Kind::discoveryReply);
}

} // namespace orvane::test::ORVANE_TEST_FILE
