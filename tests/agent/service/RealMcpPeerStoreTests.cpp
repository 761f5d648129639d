// The agent store against the real MCP peer (tests/peers/mcp): connecting through the stand-in
// browser, then listening and answering an inquiry. Fails, never skips, when the peer is missing.

#include "agent/reply/SampleInquiries.h"
#include "agent/responder/AgentResponder.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentJournalStore.h"
#include "tests/agent/oauth/RealMcpPeerFixture.h"
#include "tests/agent/responder/FakeInboxTransport.h"
#include "tests/agent/store/StoreTestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

// Runs one session in order: restore, connect, watch a form, listen, answer, disconnect. Each
// stage uses state left by the one before, so ASSERT ends the test where later lines would have
// nothing to work on, while EXPECT lets independent checks carry on.
TEST(RealMcpPeerStore, ConnectsListensAndAnswersAnInquiry) {
    RealMcpPeer peer;
    ASSERT_TRUE(peer.failure().isEmpty()) << peer.failure().toStdString();
    AgentFolder folder;
    auto storage = std::make_shared<InMemoryAgentCredentialStorage>();
    auto browser = std::make_shared<StandInBrowser>();
    QNetworkAccessManager network;
    AgentResponderStore store(peer.environment(), ClientInfo::current(), nullptr, storage, folder.path,
                              browser, AgentClock::live(), &network);
    await(store.restore());
    ASSERT_EQ(store.status(), AgentStatus::disconnected());

    // Holds status kinds in the order they appeared, with repeats collapsed, because the changed
    // signal may fire while the kind stays the same. The recorder is connected after restore, so
    // the first entry belongs to connect. isEmpty must be tested first, since last() needs a
    // non-empty list.
    QList<AgentStatus::Kind> seen;
    QObject::connect(&store, &AgentResponderStore::changed, [&] {
        if (seen.isEmpty() || seen.last() != store.status().kind())
            seen.append(store.status().kind());
    });
    ASSERT_TRUE(await(store.connect())) << store.lastError().value_or(QString()).toStdString();
    EXPECT_EQ(seen.value(0), AgentStatus::Kind::authorizing);
    ASSERT_TRUE(store.isConnected());
    EXPECT_EQ(store.attention(), std::nullopt);
    ASSERT_TRUE(store.handshake().has_value());
    EXPECT_FALSE(store.identity()->grantedScopes.isEmpty());

    // Connected, the assistant can chat as the agent over the endpoint's tools it knows.
    const std::optional<QString> key = store.chatKey();
    ASSERT_TRUE(key.has_value());
    // Only the prefix is fixed here: the client id followed by a bar. What comes after the bar is
    // left open.
    EXPECT_TRUE(key->startsWith(store.identity()->clientId + u"|"_s)) << key->toStdString();
    const std::optional<AssistantToolSource> source =
        store.chatToolSource(ChatModelProfile::localServer(32768));
    ASSERT_TRUE(source.has_value());
    EXPECT_TRUE(source->kind.isAgent);
    QStringList offered;
    for (const BridgedTool& tool : source->tools)
        offered.append(tool.name);
    // The two checks need each other: a source offering every tool would pass the first and fail
    // the second, and an empty source would do the reverse.
    EXPECT_TRUE(offered.contains(u"search_work"_s)) << offered.join(u',').toStdString();
    EXPECT_FALSE(offered.contains(u"archive_everything"_s));

    store.savePlaybook(ResponderPlaybook::sampleFlooringContractor());
    await(store.watchForm(u"profile-1"_s, u"Floors"_s));
    ASSERT_EQ(store.monitoredForms().size(), 1);
    await(store.start());
    // Finishing start is not taken as proof of listening. The wait keeps the event loop running
    // for up to 20 seconds until the status arrives, and a timeout prints the last kind and error.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.status() == AgentStatus::listening(); }, 20000))
        << int(store.status().kind()) << " " << store.lastError().value_or(QString()).toStdString();
    // By now the status has moved on to listening, so the passing connecting stage can only be
    // found in the recorded list.
    EXPECT_TRUE(seen.contains(AgentStatus::Kind::connecting));

    const QDateTime now = QDateTime::currentDateTimeUtc();
    InboxConversation inquiry =
        SampleInquiries::flooringConversation(SampleInquiries::estimateLVP(), u"c-floor"_s, true, now);
    // Replaces the sample's profile so that the conversation, the event below and the watched form
    // all name profile-1.
    inquiry.profileId = u"profile-1"_s;
    // The conversation goes to the peer before the event that announces it. The event carries ids
    // and a sequence but no message text, so whoever reacts to it must already be able to find the
    // conversation.
    peer.control(u"/peer/conversations"_s,
                 QJsonObject{{u"conversations"_s, QJsonArray{encodeValue(inquiry)}}});
    // The sequence is copied from the inquiry, which keeps the event and the stored conversation
    // in agreement.
    const QJsonObject received{{u"eventId"_s, u"evt-1"_s},
                               {u"name"_s, u"agent_inbox.message_received"_s},
                               {u"data"_s, QJsonObject{{u"conversationId"_s, u"c-floor"_s},
                                                       {u"profileId"_s, u"profile-1"_s},
                                                       {u"sequence"_s, inquiry.sequence}}}};
    peer.control(u"/peer/events"_s, QJsonObject{{u"events"_s, QJsonArray{received}}});

    QJsonObject inbox;
    // Waits for both sides, because the reply reaches the peer and the activity reaches the store
    // separately. Exactly one reply must be present, so a poll that finds two does not count. The
    // last snapshot stays in inbox for the failure text and the checks below.
    const bool answered = QTest::qWaitFor(
        [&] {
            inbox = peer.control(u"/peer/inbox"_s);
            return inbox[u"replies"_s].toArray().size() == 1 && !store.activity().isEmpty();
        },
        20000);
    ASSERT_TRUE(answered) << QJsonDocument(inbox).toJson().toStdString();
    EXPECT_EQ(inbox[u"replies"_s].toArray()[0].toObject()[u"inquiryId"_s].toString(), inquiry.requestId);
    EXPECT_EQ(store.activity().first().conversationId, u"c-floor"_s);
    // The id the peer received is used to look up the store's own copy, which shows that the text
    // kept locally is the text that was sent.
    const QString attemptId = inbox[u"replies"_s].toArray()[0].toObject()[u"responseId"_s].toString();
    EXPECT_EQ(await(store.storedReply(attemptId)),
              inbox[u"replies"_s].toArray()[0].toObject()[u"message"_s].toString());

    await(store.disconnect(true, false));
    EXPECT_EQ(store.status(), AgentStatus::disconnected());
    // The same two chat queries gave values while connected, so the empty results here come from
    // the disconnect.
    EXPECT_EQ(store.chatKey(), std::nullopt);
    EXPECT_FALSE(store.chatToolSource(ChatModelProfile::localServer(32768)).has_value());
}

// The sign-in is the real peer's; the handshake that follows is scripted, case by case.
TEST(RealMcpPeerStore, WhatTheHandshakeTellsDecidesTheNotice) {
    // One store serves all the cases, so each pass has to set its own starting workspace and stop
    // the responder before the next.
    RealMcpPeer peer;
    ASSERT_TRUE(peer.failure().isEmpty()) << peer.failure().toStdString();
    AgentFolder folder;
    // Shared with the store, so the test can change the handshake answer and count subscriptions
    // while the store is using it.
    auto transport = std::make_shared<FakeInboxTransport>();
    QNetworkAccessManager network;
    AgentResponderStore store(peer.environment(), ClientInfo::current(), nullptr,
                              std::make_shared<InMemoryAgentCredentialStorage>(), folder.path,
                              std::make_shared<StandInBrowser>(), AgentClock::live(), &network,
                              AgentResponderStore::Overrides{transport, nullptr});
    await(store.restore());

    // The order matters to the last case: mid(0, 2) offers the first two names, and mid(2) is then
    // the list of the two that must be reported missing.
    const QList<QString> inboxTools{u"read_inquiry_conversation"_s, u"list_inquiry_conversations"_s,
                                    u"send_inquiry_message"_s, u"reply_discovery_request"_s};
    // Notice and status are separate expectations. Missing tools or a disabled inbox raise a
    // notice but leave the status idle, while a changed workspace under watched forms needs
    // attention. With nothing watched, the same change raises no notice.
    const struct Case {
        const char* name;
        bool watching;
        std::optional<QString> workspaceName;
        bool supportsEvents;
        QList<QString> tools;
        std::optional<AgentAttention> attention;
        AgentStatus::Kind status;
    } cases[] = {
        {"another workspace under watched forms", true, u"New Floors"_s, true, inboxTools,
         AgentAttention::workspaceChanged(u"Old Floors"_s, u"New Floors"_s),
         AgentStatus::Kind::needsAttention},
        {"an unnamed workspace under watched forms", true, std::nullopt, true, inboxTools,
         AgentAttention::workspaceChanged(u"Old Floors"_s, u"another workspace"_s),
         AgentStatus::Kind::needsAttention},
        {"another workspace with nothing watched", false, u"New Floors"_s, true, inboxTools, std::nullopt,
         AgentStatus::Kind::idle},
        {"no inbox at all",
         false,
         u"New Floors"_s,
         false,
         {},
         AgentAttention::inboxDisabled(),
         AgentStatus::Kind::idle},
        {"two inbox tools missing", false, u"New Floors"_s, true, inboxTools.mid(0, 2),
         AgentAttention::insufficientScopes(inboxTools.mid(2)), AgentStatus::Kind::idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from ws-1 while the handshake reports ws-2, so the workspace differs
        // every time. The third case also relies on this reset leaving no form watched from the
        // second.
        store.configuration()->resetForWorkspace(u"ws-1"_s, u"Old Floors"_s);
        if (c.watching)
            store.configuration()->setMonitoredProfiles(
                {MonitoredProfile{u"form-1"_s, u"Floors"_s, QDateTime::currentDateTimeUtc()}});
        // Set again before each connect, so the handshake answers with the values of the current
        // case.
        transport->onHandshake = [&] {
            AgentHandshake h;
            h.protocolVersion = u"2025-06-18"_s;
            h.tools = c.tools;
            h.supportsEvents = c.supportsEvents;
            h.workspaceId = u"ws-2"_s;
            h.workspaceName = c.workspaceName;
            return h;
        };
        // The transport's list carries over between cases, so the count before connecting is the
        // baseline. An equal count afterwards means that connecting alone subscribed to nothing.
        const qsizetype subscribes = transport->subscribes.size();
        ASSERT_TRUE(await(store.connect())) << store.lastError().value_or(QString()).toStdString();
        EXPECT_EQ(store.attention(), c.attention);
        EXPECT_EQ(store.status().kind(), c.status);
        EXPECT_EQ(transport->subscribes.size(), subscribes);
        // An idle result means the identity has moved to ws-2. Otherwise the configuration must
        // still hold ws-1 and its one watched form, so the owner's choice is not lost to a
        // workspace change.
        if (c.status == AgentStatus::Kind::idle) {
            EXPECT_EQ(store.identity()->workspaceId, u"ws-2"_s);
        } else {
            EXPECT_EQ(store.configuration()->current().workspaceId, u"ws-1"_s);
            EXPECT_EQ(store.configuration()->current().monitoredProfiles.size(), 1);
        }
        // Stopping and then running the event loop for 20 ms gives queued work a chance to finish
        // before the next case replaces the handshake.
        store.responder()->stop();
        QTest::qWait(20);
    }
}

} // namespace orvane::test::ORVANE_TEST_FILE
