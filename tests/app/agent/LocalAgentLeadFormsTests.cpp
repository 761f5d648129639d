// The local agent's lead-form steps in the application: the forms follow the signed-in
// person's client, and monitoring a form, making this computer its responder and the
// last-seen line go through the controller to a loopback service, with the inbox scripted.

#include "agent/approvals/LeadFormsModel.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/responder/AgentResponder.h"
#include "agent/store/AgentConfigurationStore.h"
#include "app/agent/LocalAgentStatusCard.h"
#include "kit/demo/DemoBackend.h"
#include "tests/agent/responder/FakeInboxTransport.h"
#include "tests/app/agent/LocalAgentApp.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::AnswerHold;
using test::await;
using test::ScriptedResponse;
using Load = LeadFormsModel::Load;
using Owner = LocalAgentSettings::Owner;

namespace {

ScriptedResponse held(const std::shared_ptr<AnswerHold>& hold, const QByteArray& body, int status = 200) {
    ScriptedResponse response = ScriptedResponse::json(status, body);
    response.hold = hold;
    return response;
}

LeadFormSummary form(const QString& id, const QString& name) {
    LeadFormSummary summary;
    summary.id = id;
    summary.name = name;
    return summary;
}

// The application signed in as the agent's owner, whose agent is connected for
// `agentWorkspace` with its inbox scripted; AI is off, so nothing polls.
class LeadFormsRoad : public ::testing::Test {
protected:
    void begin(const QString& agentWorkspace = u"ws1"_s) {
        app.makeStore = [this](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                               std::shared_ptr<LanguageModelProvider> provider, const QString& folder) {
            return std::make_unique<AgentResponderStore>(
                environment, clientInfo, std::move(provider), app.credentials, folder,
                std::make_shared<test::ClosedBrowser>(), AgentClock::live(), &app.network,
                AgentResponderStore::Overrides{transport, nullptr});
        };
        app.saveConnection(agentWorkspace, agentWorkspace == u"ws1"_s ? u"One"_s : u"Nine"_s);
        app.make();
        app.app->assistant()->setEnabled(false);
        app.start();
        agent()->settings()->setOwner(Owner{u"u1"_s, agentWorkspace, std::nullopt}, app.environment().id);
        app.signIn(test::LocalAgentApp::user(u"u1"_s));
        ASSERT_TRUE(agent()->store()->isConnected());
        ASSERT_TRUE(agent()->isOwner());
    }

    LocalAgentModel* agent() const { return app.agent; }
    LeadFormsModel* forms() const { return app.agent->leadForms(); }

    test::LocalAgentApp app;
    std::shared_ptr<test::FakeInboxTransport> transport = std::make_shared<test::FakeInboxTransport>();
};

} // namespace

// Signing in binds the person's own client and loads the forms; switching to demo mode
// binds none, and a forms answer that comes after that is dropped.
TEST_F(LeadFormsRoad, TheFormsFollowTheSignedInClientAndALateAnswerAfterARebindIsDropped) {
    begin();
    LeadFormsModel* const made = forms();
    EXPECT_EQ(forms()->source(), app.app->services()->client());
    EXPECT_EQ(forms()->load(), Load::loaded());
    ASSERT_EQ(forms()->forms().size(), 2);
    EXPECT_GE(app.count(test::LocalAgentApp::connectionsKey), 1);

    // A reload under way when the application enters demo mode.
    const auto hold = std::make_shared<AnswerHold>();
    app.enqueue(test::LocalAgentApp::formsKey, held(hold, R"([{"id":"late","slug":"late","name":"Late"}])"));
    auto reloading = forms()->reload();
    await(app.app->services()->enterDemo(ServiceAPI(DemoBackend::create())));
    await(agent()->reconciled());
    EXPECT_EQ(forms(), made) << "one lead forms model for the agent's whole life";
    EXPECT_EQ(forms()->source(), nullptr);
    hold->release();
    await(std::move(reloading));
    EXPECT_TRUE(forms()->forms().isEmpty());
    EXPECT_EQ(forms()->load(), Load::idle());
}

// With no form monitored there is nothing to check, so "Last checked" does not wait for a
// first check that never comes; once a form is watched it does.
TEST_F(LeadFormsRoad, LastCheckedWaitsOnlyWhileAFormIsMonitored) {
    begin();
    LocalAgentStatusCard card(*app.app);
    card.show();
    const auto lastChecked = [&] {
        QCoreApplication::processEvents();
        const auto* value = card.findChild<QLabel*>(u"lastCheckedValue"_s);
        return value ? value->text() : QString();
    };
    EXPECT_EQ(lastChecked(), LocalAgentStatusCard::noFormsCheckedText);

    transport->onSubscribe = [](const MCPSubscribeRequest&) { return MCPSubscription{u"sub-1"_s, u"me"_s}; };
    await(agent()->monitorLeadForm(form(u"f1"_s, u"Floors"_s), true));
    ASSERT_EQ(agent()->store()->monitoredForms().size(), 1);
    EXPECT_EQ(lastChecked(), u"Not yet"_s);
}

TEST_F(LeadFormsRoad, AFailingFormsListShowsTheServiceSentence) {
    app.formsStatus = 500;
    app.forms = R"({"error":{"code":"boom","message":"The forms are down."}})";
    begin();
    EXPECT_EQ(forms()->load(), Load::failed(u"The forms are down."_s));
}

// Each way a watch ends leaves its own mark on the form; the busy mark always ends and the
// connections are read again. Then this computer becomes a form's responder, and the
// connection the watch reported tells when the service last saw it.
TEST_F(LeadFormsRoad, MonitoringRecordsHowTheWatchEndedAndSettingTheResponderUsesItsConnection) {
    begin();
    const LeadFormSummary floors = form(u"f1"_s, u"Floors"_s);
    const MCPClientError unrelated = MCPClientError::rpc(-32000, u"The inbox is busy."_s);
    struct Case {
        const char* name;
        std::optional<MCPClientError> failure;
        std::optional<QString> error;
    };
    const std::vector<Case> cases{
        {"a grant bound elsewhere, in capitals",
         MCPClientError::forbidden(u"Profile is on a BOUND MCP GRANT."_s),
         LocalAgentModel::otherWorkspaceText(u"One"_s)},
        {"another responder", MCPClientError::forbidden(u"The form has another responding agent."_s),
         u"The form has another responding agent. Set the form to Handled by people on the web first, then "
         u"monitor it here."_s},
        {"anything else", unrelated, unrelated.message()},
        {"watched", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->onSubscribe = [&](const MCPSubscribeRequest&) -> MCPSubscription {
            if (c.failure)
                throw *c.failure;
            return MCPSubscription{u"sub-"_s + c.name, u"me"_s};
        };
        forms()->setNotice(u"An earlier notice."_s, floors.id);
        const int reads = app.count(test::LocalAgentApp::connectionsKey);
        await(agent()->monitorLeadForm(floors, true));
        EXPECT_EQ(forms()->errors().value(floors.id), c.error.value_or(QString()));
        EXPECT_EQ(forms()->notices().contains(floors.id), c.failure.has_value())
            << "a failure keeps the notice; a watch without poll trouble removes it";
        EXPECT_FALSE(forms()->busy().contains(floors.id));
        EXPECT_EQ(app.count(test::LocalAgentApp::connectionsKey), reads + 1);
        EXPECT_EQ(agent()->isMonitoring(floors), !c.failure.has_value());
    }
    ASSERT_EQ(agent()->store()->identity()->connectionId, u"me"_s);

    // The service reports when it last saw this computer's connection.
    EXPECT_EQ(agent()->lastSeenText(), std::nullopt) << "not reported yet";
    const QDateTime seen = QDateTime::currentDateTimeUtc().addSecs(-45 * 60);
    app.connections = QJsonDocument(QJsonArray{QJsonObject{{u"id"_s, u"me"_s},
                                                           {u"kind"_s, u"mcp"_s},
                                                           {u"lastSeenAt"_s, seen.toString(Qt::ISODate)}},
                                               QJsonObject{{u"id"_s, u"other"_s}}})
                          .toJson();
    await(agent()->refreshForMenu());
    EXPECT_EQ(agent()->lastSeenText(seen.addSecs(45 * 60)),
              std::pair(u"Orvane last saw this computer 45 min ago."_s, true));

    // Making this computer the responder of another form.
    app.enqueue(u"PUT /api/agent-inbox/profiles/f2/responder"_s,
                ScriptedResponse::json(200, R"({"profileId":"f2","connectionId":"me"})"));
    app.enqueue(u"GET /api/agent-discovery/profiles/f2"_s,
                ScriptedResponse::json(200, R"({"id":"f2","slug":"kitchens","primaryConnectionId":"me"})"));
    await(agent()->setAsResponder(form(u"f2"_s, u"Kitchens"_s)));
    ASSERT_EQ(app.count(u"PUT /api/agent-inbox/profiles/f2/responder"_s), 1);
    for (const test::RecordedRequest& request : app.service.requests()) {
        if (request.method == "PUT") {
            EXPECT_EQ(request.body, R"({"connectionId":"me"})");
        }
    }
    EXPECT_EQ(forms()->forms()[1].primaryConnectionId, u"me"_s);

    // Stopping removes the notice and the watch.
    forms()->setNotice(u"An earlier notice."_s, floors.id);
    await(agent()->monitorLeadForm(floors, false));
    EXPECT_FALSE(agent()->isMonitoring(floors));
    EXPECT_FALSE(forms()->notices().contains(floors.id));

    // A server without poll delivery: the first watch already shows the waiting notice.
    transport->onSubscribe = [](const MCPSubscribeRequest&) -> MCPSubscription {
        throw MCPClientError::methodNotFound(u"events/subscribe"_s);
    };
    await(agent()->monitorLeadForm(form(u"f2"_s, u"Kitchens"_s), true));
    EXPECT_TRUE(agent()->store()->sweepOnly());
    EXPECT_EQ(
        forms()->notices().value(u"f2"_s),
        u"Waiting for the server to support polling; set this computer as responder once a connection id "
        u"appears."_s);
    EXPECT_TRUE(forms()->errors().isEmpty());
}

// Two watches whose connection reads are answered in either order: each form's busy mark
// ends with its own read, and one whose read fails ends all the same.
TEST_F(LeadFormsRoad, WatchesAnsweredInEitherOrderEachEndTheirOwnBusyMark) {
    begin();
    transport->onSubscribe = [](const MCPSubscribeRequest& request) {
        return MCPSubscription{u"sub-"_s + request.arguments.profileId, u"me"_s};
    };
    for (const bool firstAnswersFirst : {true, false}) {
        SCOPED_TRACE(firstAnswersFirst ? "in order" : "reversed");
        const auto first = std::make_shared<AnswerHold>();
        const auto second = std::make_shared<AnswerHold>();
        app.enqueue(test::LocalAgentApp::connectionsKey, held(first, "[]"));
        app.enqueue(test::LocalAgentApp::connectionsKey,
                    held(second, R"({"error":{"code":"down","message":"Down."}})", 503));
        auto floors = agent()->monitorLeadForm(form(u"f1"_s, u"Floors"_s), true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return app.queue[test::LocalAgentApp::connectionsKey].size() == 1; }, 2000));
        auto kitchens = agent()->monitorLeadForm(form(u"f2"_s, u"Kitchens"_s), true);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return app.queue[test::LocalAgentApp::connectionsKey].isEmpty(); }, 2000));
        EXPECT_EQ(forms()->busy(), (QSet<QString>{u"f1"_s, u"f2"_s}));
        (firstAnswersFirst ? first : second)->release();
        const QSet<QString> stillBusy{firstAnswersFirst ? u"f2"_s : u"f1"_s};
        EXPECT_TRUE(QTest::qWaitFor([&] { return forms()->busy() == stillBusy; }, 5000));
        EXPECT_EQ(forms()->busy(), stillBusy);
        (firstAnswersFirst ? second : first)->release();
        await(std::move(floors));
        await(std::move(kitchens));
        EXPECT_TRUE(forms()->busy().isEmpty());
        EXPECT_TRUE(forms()->errors().isEmpty());
        await(agent()->monitorLeadForm(form(u"f1"_s, u"Floors"_s), false));
        await(agent()->monitorLeadForm(form(u"f2"_s, u"Kitchens"_s), false));
    }
}

// A watch still under way when the person's forms are bound again (another sign-in) leaves
// nothing on the new forms: no error, no notice, no busy mark.
TEST_F(LeadFormsRoad, AWatchThatEndsAfterARebindLeavesTheNewFormsAlone) {
    begin();
    // A late watch result: the rebind comes while the inbox answers.
    transport->onSubscribe = [this](const MCPSubscribeRequest&) -> MCPSubscription {
        forms()->bind(app.app->services()->client());
        throw MCPClientError::forbidden(u"Refused."_s);
    };
    await(agent()->monitorLeadForm(form(u"f1"_s, u"Floors"_s), true));
    EXPECT_TRUE(forms()->errors().isEmpty());
    EXPECT_TRUE(forms()->busy().isEmpty());
}

// While the agent answers another workspace, monitoring and the responder change nothing,
// not even the busy mark.
TEST_F(LeadFormsRoad, AnotherWorkspacesAgentLeavesTheFormsAlone) {
    begin(u"ws9"_s);
    ASSERT_TRUE(agent()->answersAnotherWorkspace());
    bool subscribed = false;
    transport->onSubscribe = [&](const MCPSubscribeRequest&) {
        subscribed = true;
        return MCPSubscription{u"s"_s, u"me"_s};
    };
    int changes = 0;
    QObject::connect(forms(), &LeadFormsModel::changed, [&] { ++changes; });
    await(agent()->monitorLeadForm(form(u"f1"_s, u"Floors"_s), true));
    await(agent()->setAsResponder(form(u"f1"_s, u"Floors"_s)));
    EXPECT_FALSE(subscribed);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(app.count(u"PUT /api/agent-inbox/profiles/f1/responder"_s), 0);
    EXPECT_EQ(
        LocalAgentModel::otherWorkspaceText(agent()->connectedWorkspace()->name),
        u"This computer answers lead forms in Nine. Switch to Nine to manage them, or Disconnect and connect "
        u"again here."_s);
}

// The agent's connection now belongs to another workspace: answering for it moves the owner
// record there and reads the lead forms again; without such a change both buttons do nothing.
TEST_F(LeadFormsRoad, AnsweringForTheCurrentWorkspaceMovesTheOwnerAndReloadsTheForms) {
    begin();
    const int loads = app.count(test::LocalAgentApp::formsKey);
    await(agent()->answerForCurrentWorkspace());
    await(agent()->connectAgain());
    EXPECT_EQ(app.count(test::LocalAgentApp::formsKey), loads);

    agent()->store()->configuration()->resetForWorkspace(u"ws1"_s, u"One"_s);
    agent()->store()->configuration()->setMonitoredProfiles(
        {MonitoredProfile{u"f1"_s, u"Floors"_s, QDateTime::currentDateTimeUtc()}});
    transport->onHandshake = [] {
        AgentHandshake handshake;
        handshake.protocolVersion = u"2025-06-18"_s;
        handshake.tools = {u"read_inquiry_conversation"_s, u"list_inquiry_conversations"_s,
                           u"send_inquiry_message"_s, u"reply_discovery_request"_s};
        handshake.supportsEvents = true;
        handshake.workspaceId = u"ws2"_s;
        handshake.workspaceName = u"Two"_s;
        return handshake;
    };
    await(agent()->store()->start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent()->workspaceChange().has_value(); }, 5000));
    EXPECT_EQ(agent()->workspaceChange(), std::pair(u"One"_s, u"Two"_s));

    await(agent()->answerForCurrentWorkspace());
    EXPECT_EQ(agent()->workspaceChange(), std::nullopt);
    EXPECT_EQ(agent()->settings()->owners().value(app.environment().id),
              (Owner{u"u1"_s, u"ws2"_s, u"Two"_s}));
    EXPECT_EQ(app.count(test::LocalAgentApp::formsKey), loads + 1);
    agent()->store()->responder()->stop();
}

} // namespace orvane::ORVANE_TEST_FILE
