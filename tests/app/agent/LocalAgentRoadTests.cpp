// The local agent on the application's own composition, as a person runs it: connected through
// the browser, answering the real peer's inbox, over restarts, a cut-off send and a revoked grant.

#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentAttention.h"
#include "agent/store/AgentDirectories.h"
#include "agent/store/AgentJournalStore.h"
#include "app/settings/GeneralSettingsView.h"
#include "kit/app/AppServices.h"
#include "kit/session/SessionStore.h"
#include "tests/app/agent/LocalAgentRoadFixture.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::await;

class RealMcpPeerLocalAgentRoad : public test::LocalAgentRoad {
protected:
    std::optional<ConversationRecord> journalRecord(const QString& conversationId) {
        return AgentJournalStore(AgentDirectories::environmentFolder(environment().id))
            .conversationRecord(conversationId);
    }

    // Every event the peer queued was taken and acknowledged.
    bool eventsTaken() { return peer.control(u"/peer/inbox"_s)[u"queuedEventIds"_s].toArray().isEmpty(); }

    // A launch on the same home and keyring: the person and the agent are still signed in.
    void relaunchSignedIn() {
        launch();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return agent->signedIn() && agent->currentUserId() == service.person.id; }, 10000))
            << "the person's session was not kept";
        ASSERT_TRUE(waitForState(LocalAgentState::listening())) << "the agent's sign-in was not kept";
    }
};

TEST_F(RealMcpPeerLocalAgentRoad, ConnectsThroughTheBrowserAnswersOnceAndBothSignInsOutliveARestart) {
    launch();
    signIn();
    ASSERT_EQ(agent->state(), LocalAgentState::disconnected());
    connectAgent();
    EXPECT_EQ(peerCounter(u"registrations"_s), 1);
    const std::optional<MCPAgentCredentials> connected = agentSignIn();
    ASSERT_TRUE(connected && connected->tokens);

    // An inquiry for the watched form is answered by the flooring rules, once.
    watchFloors();
    injectFlooringInquiry(u"c-floor"_s, u"evt-1"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies().size() == 1 && eventsTaken(); }, 30000))
        << QJsonDocument(peer.control(u"/peer/inbox"_s)).toJson().toStdString();
    const QJsonObject reply = replies()[0].toObject();
    EXPECT_EQ(reply[u"inquiryId"_s].toString(), journalRecord(u"c-floor"_s)->requestId);

    // A restart: both sign-ins are found again, no second client is registered, and the same
    // event told once more is not answered again.
    quit();
    relaunchSignedIn();
    EXPECT_EQ(peerCounter(u"registrations"_s), 1);
    EXPECT_EQ(agentSignIn()->registration, connected->registration);
    injectFlooringInquiry(u"c-floor"_s, u"evt-1-again"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return eventsTaken(); }, 30000));
    EXPECT_TRUE(waitForState(LocalAgentState::listening()));
    ASSERT_EQ(replies().size(), 1);
    EXPECT_EQ(replies()[0].toObject(), reply);
}

// A reply reaches the service but its answer is lost; the buyer writes again; the person
// pauses the agent while it works on the new message, then resumes: the new message is
// answered, once.
TEST_F(RealMcpPeerLocalAgentRoad, ABuyersNewMessageAfterALostAnswerIsAnsweredOnceAcrossAPause) {
    // A local model that answers what this conversation asks and leaves the peer's own
    // conversations to people; its first turn on the new message waits until it is let go.
    const auto held = std::make_shared<test::AnswerHold>();
    int heldTurns = 0;
    modelServer.setHandler([&](const test::RecordedRequest& request) {
        const QString path = request.path();
        if (path == u"/api/tags"_s)
            return test::ScriptedResponse::json(
                200, R"({"models":[{"name":"qwen3:4b-instruct-2507-q4_K_M","size":1}]})");
        if (path == u"/api/version"_s)
            return test::ScriptedResponse::json(200, R"({"version":"0.9.2"})");
        if (path == u"/api/show"_s)
            return test::ScriptedResponse::json(200, R"({"capabilities":["completion"]})");
        if (path != u"/api/chat"_s)
            return test::ScriptedResponse::json(404, R"({"error":"not found"})");
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString asked = QString::fromUtf8(QJsonDocument(body[u"messages"_s].toArray()).toJson());
        const bool plan = body[u"format"_s].toObject()[u"properties"_s].toObject().contains(u"decision"_s);
        const bool ours = asked.contains(u"hallway"_s) || asked.contains(u"stairs"_s);
        QJsonObject answer;
        if (plan)
            answer = {{u"decision"_s, u"reply"_s}, {u"reason"_s, u"An ordinary inquiry."_s}};
        else if (!ours)
            answer = {{u"message"_s, u""_s}, {u"needsHuman"_s, true}, {u"reason"_s, u"Not this test's."_s}};
        else if (asked.contains(u"stairs"_s))
            answer = {{u"message"_s, u"The stairs too, gladly."_s}, {u"needsHuman"_s, false}};
        else
            answer = {{u"message"_s, u"Happy to refinish your hallway."_s}, {u"needsHuman"_s, false}};
        const QJsonObject message{
            {u"role"_s, u"assistant"_s},
            {u"content"_s, QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact))}};
        test::ScriptedResponse response = test::ScriptedResponse::json(
            200, QJsonDocument(QJsonObject{{u"model"_s, u"qwen3:4b-instruct-2507-q4_K_M"_s},
                                           {u"message"_s, message},
                                           {u"done"_s, true}})
                     .toJson(QJsonDocument::Compact));
        if (ours && asked.contains(u"stairs"_s) && heldTurns++ == 0)
            response.hold = held;
        return response;
    });

    launch();
    signIn();
    connectAgent();
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.autonomy.captureLeads = playbook.autonomy.followUps = false;
    playbook.autonomy.quoteDrafts = playbook.autonomy.memory = false;
    agent->store()->savePlaybook(playbook);
    LeadFormSummary floors;
    floors.id = u"profile-1"_s;
    floors.name = u"Floors"_s;
    await(agent->monitorLeadForm(floors, true));
    const auto conversation = [&] {
        return peer.control(u"/peer/conversation/c-again"_s)[u"conversation"_s].toObject();
    };
    const auto businessAfter = [&](int sequence) {
        int count = 0;
        for (const QJsonValue& m : conversation()[u"messages"_s].toArray()) {
            const QJsonObject message = m.toObject();
            if (message[u"senderRole"_s] == u"business"_s && message[u"sequence"_s].toInt() > sequence)
                ++count;
        }
        return count;
    };

    // The reply reaches the service; its answer is lost, and so is the network's second try.
    peer.control(
        u"/peer/drop-answer"_s,
        QJsonObject{{u"tool"_s, u"send_inquiry_message"_s}, {u"when"_s, u"after"_s}, {u"times"_s, 2}});
    InboxConversation inquiry = SampleInquiries::genericConversation();
    inquiry.id = u"c-again"_s;
    inquiry.profileId = floors.id;
    inquiry.requiresHumanApproval = false;
    inquiry.messages[0].message = u"Can you refinish our hallway floor?"_s;
    peer.control(u"/peer/conversations"_s,
                 QJsonObject{{u"conversations"_s, QJsonArray{encodeValue(inquiry)}}});
    peer.control(u"/peer/events"_s,
                 QJsonObject{{u"events"_s, QJsonArray{QJsonObject{
                                               {u"eventId"_s, u"evt-a1"_s},
                                               {u"name"_s, u"agent_inbox.message_received"_s},
                                               {u"data"_s, QJsonObject{{u"conversationId"_s, inquiry.id},
                                                                       {u"profileId"_s, floors.id},
                                                                       {u"sequence"_s, 1}}}}}}});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto record = journalRecord(inquiry.id);
            return businessAfter(1) == 1 && record && record->pendingAttempt();
        },
        30000))
        << QJsonDocument(conversation()).toJson().toStdString() << [&] {
               QString seen;
               for (const auto& r : modelServer.requests())
                   seen += r.path() + u' ';
               const auto record = journalRecord(inquiry.id);
               if (record)
                   seen += u" state "_s + QString::number(int(record->state)) + u" note "_s +
                           record->note.value_or(QString());
               return seen.toStdString();
           }();
    peer.control(u"/peer/drop-answer"_s, QJsonObject{});

    // The buyer writes again; the person pauses while the agent works on that message.
    peer.control(u"/peer/buyer-writes"_s, QJsonObject{{u"conversationId"_s, inquiry.id},
                                                      {u"message"_s, u"And the stairs too?"_s},
                                                      {u"eventId"_s, u"evt-a2"_s}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldTurns > 0; }, 30000));
    agent->store()->pause();
    held->release();
    QTest::qWait(500);
    const auto paused = journalRecord(inquiry.id);
    ASSERT_TRUE(paused);
    EXPECT_LT(paused->lastSeenSequence, 3) << "the buyer's new message was taken as seen";
    EXPECT_EQ(businessAfter(2), 0);

    // Resumed, the new message is answered once.
    await(agent->resume());
    ASSERT_TRUE(QTest::qWaitFor([&] { return businessAfter(3) >= 1 && eventsTaken(); }, 30000))
        << QJsonDocument(conversation()).toJson().toStdString();
    QTest::qWait(1000);
    EXPECT_EQ(businessAfter(3), 1);
    EXPECT_EQ(businessAfter(0), 2) << QJsonDocument(conversation()).toJson().toStdString();
}

// The application goes while a reply is on its way, after its write-ahead save: before the
// service had it, or once it had it and only its answer was lost.
class RealMcpPeerLocalAgentRoadCutOff : public RealMcpPeerLocalAgentRoad,
                                        public ::testing::WithParamInterface<bool> {};

TEST_P(RealMcpPeerLocalAgentRoadCutOff, AReplyCutOffAfterItsWriteAheadSaveGoesOutOnceOnTheNextStart) {
    const bool reachedService = GetParam();
    launch();
    signIn();
    connectAgent();
    watchFloors();
    peer.control(u"/peer/hold"_s,
                 QJsonObject{{u"tool"_s, u"reply_discovery_request"_s}, {u"applied"_s, reachedService}});
    injectFlooringInquiry(u"c-cut"_s, u"evt-cut"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peerCounter(u"held"_s) == 1; }, 30000));
    const std::optional<ConversationRecord> saved = journalRecord(u"c-cut"_s);
    ASSERT_TRUE(saved && saved->pendingAttempt()) << "the reply was not saved before it was sent";
    const QString attemptId = saved->pendingAttempt()->id;
    quit();
    ASSERT_EQ(replies().size(), reachedService ? 1 : 0);

    // The next start takes the event again and settles the saved reply under its own id.
    relaunchSignedIn();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto record = journalRecord(u"c-cut"_s);
            return record && !record->pendingAttempt() && eventsTaken();
        },
        30000))
        << QJsonDocument(peer.control(u"/peer/inbox"_s)).toJson().toStdString();
    const auto record = journalRecord(u"c-cut"_s);
    ASSERT_EQ(record->attempts.size(), 1);
    EXPECT_EQ(record->attempts[0].id, attemptId);
    EXPECT_NE(record->attempts[0].outcome, ReplyAttempt::Outcome::failed);
    const QJsonArray sent = replies();
    // Sent once; where the service already had it, only sent again under the same id.
    ASSERT_EQ(sent.size(), reachedService ? 2 : 1);
    for (const QJsonValue& each : sent)
        EXPECT_EQ(each.toObject()[u"responseId"_s].toString(), attemptId);
}

INSTANTIATE_TEST_SUITE_P(RealMcpPeer, RealMcpPeerLocalAgentRoadCutOff, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ServiceHadIt" : "NotSent"; });

TEST_F(RealMcpPeerLocalAgentRoad, ARevokedGrantRaisesTheReconnectAttentionWhileListeningAndAtTheNextStart) {
    const LocalAgentState reconnect =
        LocalAgentState::needsAttention(AgentAttention::reconsentRequired().message());
    const auto revoke = [&] {
        const std::optional<MCPAgentCredentials> credentials = agentSignIn();
        ASSERT_TRUE(credentials && credentials->tokens && credentials->tokens->refreshToken);
        EXPECT_EQ(
            peer.postForm(u"/token/revocation"_s, {{u"token"_s, *credentials->tokens->refreshToken},
                                                   {u"token_type_hint"_s, u"refresh_token"_s},
                                                   {u"client_id"_s, credentials->registration->clientId}}),
            200);
    };
    launch();
    signIn();
    connectAgent();
    watchFloors();

    // Revoked while the agent listens.
    revoke();
    ASSERT_TRUE(waitForState(reconnect));
    EXPECT_GE(peerCounter(u"unauthorized"_s), 1);

    // Connected again; then revoked while the application is not running.
    connectAgent();
    EXPECT_EQ(peerCounter(u"registrations"_s), 1) << "reconnecting keeps the registered client";
    quit();
    revoke();
    launch();
    ASSERT_TRUE(waitForState(reconnect));
}

TEST_F(RealMcpPeerLocalAgentRoad, AServerSwitchAndBackKeepsTheAgentConnected) {
    launch();
    signIn();
    connectAgent();
    const std::optional<MCPAgentCredentials> connected = agentSignIn();
    ASSERT_TRUE(connected && connected->tokens);

    // Settings › General: another server, then this one again, where the person signs in anew.
    test::TestHttpServer elsewhere;
    GeneralSettingsView general(app.get());
    await(general.switchServer(ServerEnvironment::custom(elsewhere.baseUrl())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->environment() != environment(); }, 10000));
    await(agent->reconciled());
    await(general.switchServer(environment()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->environment() == environment(); }, 10000));
    signIn();
    ASSERT_TRUE(waitForState(LocalAgentState::listening())) << "the agent's connection was forgotten";
    EXPECT_TRUE(agent->isOwner());
    const std::optional<MCPAgentCredentials> kept = agentSignIn();
    ASSERT_TRUE(kept && kept->tokens);
    EXPECT_EQ(kept->registration, connected->registration);
    EXPECT_EQ(peerCounter(u"registrations"_s), 1);
}

} // namespace orvane::ORVANE_TEST_FILE
