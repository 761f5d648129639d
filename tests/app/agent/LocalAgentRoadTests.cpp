// The local agent on the application's own composition, as a person runs it: connected through
// the browser, answering the real peer's inbox, over restarts, a cut-off send and a revoked grant.

#include "agent/store/AgentAttention.h"
#include "agent/store/AgentDirectories.h"
#include "agent/store/AgentJournalStore.h"
#include "app/settings/GeneralSettingsView.h"
#include "kit/app/AppServices.h"
#include "kit/session/SessionStore.h"
#include "tests/app/agent/LocalAgentRoadFixture.h"

#include <gtest/gtest.h>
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
