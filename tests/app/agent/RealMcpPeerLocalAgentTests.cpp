// The local agent inside the application, from connecting to another person's sign-in: the
// services and the agent as `AppModel` makes them, signed in to a loopback service, with the
// agent's MCP side on the real peer (tests/peers/mcp) through the stand-in browser and its
// notifications on a stand-in notification service on a private bus. Fails, never skips, when
// the peer or the bus is missing.

#include "agent/approvals/AgentApprovalsModel.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/SampleInquiries.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/MainWindowView.h"
#include "tests/agent/oauth/RealMcpPeerFixture.h"
#include "tests/app/agent/LocalAgentApp.h"
#include "tests/kit/platform/FakeNotificationServer.h"
#include "tests/kit/platform/PrivateBusFixture.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::await;
using Kind = LocalAgentState::Kind;

TEST(RealMcpPeerLocalAgent, ConnectsAnswersNotifiesParksAndRefusesAnotherPerson) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();
    test::FakeNotificationServer notificationServer(bus.connect());
    ASSERT_TRUE(notificationServer.isRegistered());
    FreedesktopNotifications desktop(bus.connect());
    AppDelegate delegate(&desktop);

    test::RealMcpPeer peer;
    ASSERT_TRUE(peer.failure().isEmpty()) << peer.failure().toStdString();
    auto browser = std::make_shared<test::StandInBrowser>();

    test::LocalAgentApp app;
    app.workspaceId = u"ws-peer"_s;
    app.workspaceName = u"Peer Flooring"_s;
    app.notifications = &desktop;
    // The agent's MCP endpoint is the peer; everything else of the server is the service fake.
    app.makeStore = [&](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                        std::shared_ptr<LanguageModelProvider> provider, const QString& folder) {
        return std::make_unique<AgentResponderStore>(ServerEnvironment{environment.id, peer.base()},
                                                     clientInfo, std::move(provider), app.credentials, folder,
                                                     browser, AgentClock::live(), &app.network);
    };
    app.make();
    delegate.setOnNotificationTap(
        [&](const LocalAgentNotificationTap& tap) { app.app->handleLocalAgentTap(tap); });
    MainWindowView window(app.app.get());
    window.show();
    app.start();
    LocalAgentModel* agent = app.agent;
    agent->settings()->setKeepListeningWhenClosed(false);
    app.signIn(test::LocalAgentApp::user(u"u1"_s));
    ASSERT_EQ(agent->state(), LocalAgentState::disconnected());
    EXPECT_EQ(agent->leadForms()->source(), app.app->services()->client());

    // Connecting through the stand-in browser, then connecting → listening.
    QList<Kind> seen;
    const QMetaObject::Connection watching = QObject::connect(agent, &LocalAgentModel::changed, [&] {
        if (seen.isEmpty() || seen.last() != agent->state().kind())
            seen.append(agent->state().kind());
    });
    const int formLoads = app.count(test::LocalAgentApp::formsKey);
    await(agent->connect());
    ASSERT_EQ(agent->connectError(), std::nullopt);
    ASSERT_TRUE(agent->store()->isConnected());
    EXPECT_FALSE(browser->opened.isEmpty());
    EXPECT_TRUE(agent->isOwner());
    EXPECT_EQ(agent->settings()->owners().value(app.environment().id).userId, u"u1"_s);
    EXPECT_EQ(app.count(test::LocalAgentApp::formsKey), formLoads + 1) << "connecting reloads the lead forms";
    EXPECT_FALSE(agent->answersAnotherWorkspace());
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->state() == LocalAgentState::listening(); }, 20000))
        << int(agent->state().kind()) << " " << agent->state().text().toStdString();
    EXPECT_TRUE(seen.contains(Kind::authorizing));
    EXPECT_TRUE(seen.indexOf(Kind::connecting) >= 0 &&
                seen.indexOf(Kind::connecting) < seen.indexOf(Kind::listening));
    QObject::disconnect(watching);
    // The owner's chat may use the agent's tools.
    EXPECT_TRUE(agent->chatLink().toolSource(ChatModelProfile::localServer(32768)).has_value());

    // The owner monitors a form; the service then reports when it last saw the connection.
    app.connections =
        QJsonDocument(
            QJsonArray{QJsonObject{{u"id"_s, u"connection-1"_s},
                                   {u"kind"_s, u"mcp"_s},
                                   {u"lastSeenAt"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}}})
            .toJson();
    LeadFormSummary floors;
    floors.id = u"profile-1"_s;
    floors.name = u"Floors"_s;
    agent->store()->savePlaybook(ResponderPlaybook::sampleFlooringContractor());
    await(agent->monitorLeadForm(floors, true));
    EXPECT_TRUE(agent->isMonitoring(floors));
    EXPECT_TRUE(agent->leadForms()->errors().isEmpty());
    EXPECT_EQ(agent->store()->identity()->connectionId, u"connection-1"_s);
    ASSERT_TRUE(agent->lastSeenText());
    EXPECT_EQ(agent->lastSeenText()->first, u"Orvane last saw this computer just now."_s);

    // An inquiry arrives and is answered: one notification, for the draft. (The agent's sweep
    // also finds the peer's own open conversations; without a model they are left to people.)
    const auto drafts = [&] {
        QList<test::FakeNotificationServer::Shown> found;
        for (const auto& shown : notificationServer.shown())
            if (shown.summary == u"Draft awaiting your approval"_s)
                found << shown;
        return found;
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    InboxConversation inquiry =
        SampleInquiries::flooringConversation(SampleInquiries::estimateLVP(), u"c-floor"_s, true, now);
    inquiry.profileId = floors.id;
    peer.control(u"/peer/conversations"_s,
                 QJsonObject{{u"conversations"_s, QJsonArray{encodeValue(inquiry)}}});
    const QJsonObject received{{u"eventId"_s, u"evt-1"_s},
                               {u"name"_s, u"agent_inbox.message_received"_s},
                               {u"data"_s, QJsonObject{{u"conversationId"_s, u"c-floor"_s},
                                                       {u"profileId"_s, floors.id},
                                                       {u"sequence"_s, inquiry.sequence}}}};
    peer.control(u"/peer/events"_s, QJsonObject{{u"events"_s, QJsonArray{received}}});
    QJsonObject inbox;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            inbox = peer.control(u"/peer/inbox"_s);
            return inbox[u"replies"_s].toArray().size() == 1 && !drafts().isEmpty();
        },
        20000))
        << QJsonDocument(inbox).toJson().toStdString();
    EXPECT_EQ(inbox[u"replies"_s].toArray()[0].toObject()[u"inquiryId"_s].toString(), inquiry.requestId);
    // quiet: time for what must not happen
    QTest::qWait(300);
    ASSERT_EQ(drafts().size(), 1);
    const auto shown = drafts().first();
    EXPECT_TRUE(shown.body.startsWith(u"The local agent drafted a reply on “"_s)) << shown.body.toStdString();
    EXPECT_TRUE(
        shown.body.endsWith(u"”. Review it on this computer or on the web before the buyer sees it."_s));

    // Its click opens the draft's review.
    EXPECT_EQ(agent->approvals()->sheet(), std::nullopt);
    notificationServer.click(shown.id, u"default"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->approvals()->sheet().has_value(); }, 5000));
    EXPECT_EQ(agent->approvals()->sheet()->conversationId, u"c-floor"_s);

    // Closing the window pauses the agent; opening it again lets it listen.
    window.close();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return agent->state() == LocalAgentState::paused(LocalAgentState::Pause::user); }, 5000));
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->state() == LocalAgentState::listening(); }, 20000));

    // The service revokes the session: the agent is parked, its connection kept.
    app.app->services()->session()->setState(SessionState::signedOut(SignOutReason::sessionRevoked()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !agent->signedIn(); }, 5000));
    await(agent->reconciled());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return agent->state() == LocalAgentState::paused(LocalAgentState::Pause::signedOut); }, 5000))
        << int(agent->state().kind());
    EXPECT_TRUE(agent->store()->isConnected());
    EXPECT_TRUE(app.hasTokens());
    EXPECT_TRUE(agent->showsMenuBarExtra());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return notificationServer.shown().last().body ==
                   u"Signed out of Orvane: the agent is paused. Inquiries wait in Orvane for up to 7 days. "
                   u"Sign in "
                   u"to resume."_s;
        },
        5000));
    const qsizetype posted = notificationServer.shown().size();

    // Another person signs in: not the owner, the agent's sign-in forgotten, no tools for chat.
    app.signIn(test::LocalAgentApp::user(u"u2"_s));
    EXPECT_FALSE(agent->isOwner());
    EXPECT_FALSE(agent->store()->isConnected());
    EXPECT_FALSE(app.hasTokens());
    EXPECT_FALSE(agent->settings()->owners().contains(app.environment().id));
    EXPECT_EQ(agent->state(), LocalAgentState::disconnected());
    const AssistantModel::AgentChatLink link = agent->chatLink();
    EXPECT_FALSE(link.agent);
    EXPECT_EQ(link.toolSource(ChatModelProfile::localServer(32768)), std::nullopt);
    ASSERT_TRUE(app.app->assistant()->agentChat);
    EXPECT_FALSE(app.app->assistant()->agentChat()->agent);
    // quiet: time for what must not happen
    QTest::qWait(200);
    EXPECT_EQ(notificationServer.shown().size(), posted) << "nothing more is told";
}

} // namespace orvane::ORVANE_TEST_FILE
