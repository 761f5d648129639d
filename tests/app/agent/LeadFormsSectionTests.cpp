/*
 * Drives the lead forms section as a widget and checks what it shows against the model and the
 * agent store beneath it. Forms and connections come from a loopback HTTP server with queued
 * answers, while the store's subscriptions go to a fake transport. A click on a form's switch runs
 * the fixture's `monitor`, which changes the store, reads the connections again and so brings the
 * section up to date. Answers must be queued before the action that asks for them, since a request
 * with none left gets a 404.
 */
#include "agent/approvals/LeadFormsModel.h"
#include "agent/responder/AgentResponder.h"
#include "agent/service/AgentResponderStore.h"
#include "app/agent/LeadFormsSection.h"
#include "tests/agent/approvals/LoopbackClient.h"
#include "tests/agent/responder/FakeInboxTransport.h"
#include "tests/agent/responder/ResponderTestSupport.h"
#include "tests/agent/store/StoreTestFiles.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using test::RecordedRequest;
using test::ScriptedResponse;
using test::TestHttpServer;

// Opening a browser always fails here. The store is restored from saved credentials, so the tests
// need no sign-in page.
class NoBrowser : public AgentBrowserOpener {
public:
    QCoro::Task<bool> open(QUrl) override { co_return false; }
};

// Credentials of an agent that is already connected. The times are taken from the test's fixed
// now, which also starts the store's clock, so the token has 30 days left when the store is
// restored.
MCPAgentCredentials credentials(const QString& environmentId) {
    MCPAgentCredentials c;
    c.environmentId = environmentId;
    c.registration =
        MCPClientRegistration{"client-1", "Orvane for Linux (local agent)", {}, {}, test::testNow()};
    MCPOAuthTokens tokens;
    tokens.accessToken = "access";
    tokens.scopes = {"deals:read", "deals:write", "contacts:read", "notes:read"};
    tokens.issuedAt = test::testNow();
    tokens.expiresAt = test::testNow().addDays(30);
    c.tokens = tokens;
    c.connectedAt = test::testNow();
    c.workspace = AgentWorkspace{"ws-1", "Floors"};
    return c;
}

// The section over a lead forms model on a loopback service and a connected agent store
// whose inbox is a fake; `monitor` does what the controller does for the switch.
class LeadFormsSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.setHandler([this](const RecordedRequest& request) {
            // A reference, so that taking an answer removes it from the queue. Each answer serves
            // one request, in the order queued for that method and path.
            auto& queue = answers[QString::fromLatin1(request.method) + " " + request.path()];
            return queue.isEmpty() ? ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})")
                                   : queue.takeFirst();
        });
        // Each subscription succeeds under the connection id "me". The connections queued by the
        // tests use the same id, which is how the section can recognise its own agent among them.
        transport->onSubscribe = [this](const MCPSubscribeRequest&) {
            MCPSubscription s;
            s.id = "sub-" + QString::number(transport->subscribes.size());
            s.connectionId = QString("me");
            s.refreshBefore = test::testNow().addSecs(3600);
            return s;
        };
        // Filed under the environment's own id, the one the store is made with, so that the
        // restore finds the credentials.
        auto storage = std::make_shared<InMemoryAgentCredentialStorage>(
            QMap<QString, MCPAgentCredentials>{{environment.id, credentials(environment.id)}});
        store = std::make_unique<AgentResponderStore>(environment, ClientInfo::current(), nullptr, storage,
                                                      folder.path, std::make_shared<NoBrowser>(),
                                                      test::InstantClock::agentClock(clock), &network,
                                                      AgentResponderStore::Overrides{transport, nullptr});
        // Restored before the section is made, so the section starts over a connected store.
        test::await(store->restore());
        forms.bind(test::loopbackClient(server));

        LeadFormsSection::Agent agent;
        // The callbacks read the fixture's fields at each call, so a test can change `demo` or
        // `otherWorkspace` and render again.
        agent.isDemo = [this] { return demo; };
        agent.otherWorkspaceText = [this] { return otherWorkspace; };
        agent.aiEnabled = [] { return true; };
        agent.environment = [this] {
            return std::optional<ServerEnvironment>(ServerEnvironment::custom(server.baseUrl()));
        };
        agent.monitor = [this](const LeadFormSummary& form, bool on) { monitor(form, on); };
        section = std::make_unique<LeadFormsSection>(&forms, store.get(), agent);
        section->resize(600, 400);
        section->show();
    }
    // The section goes first because it holds plain pointers to the store and the model. The
    // responder is stopped before its store is destroyed, and the short wait lets work already
    // queued on the event loop finish.
    void TearDown() override {
        section.reset();
        store->responder()->stop();
        store.reset();
        QTest::qWait(30);
    }
    // Takes the form by value, since the coroutine goes on after the click that started it has
    // returned. The busy mark is lifted last, so a form that is no longer busy also has its
    // connections read again.
    QCoro::Task<void> monitor(LeadFormSummary form, bool on) {
        forms.beginBusy(form.id);
        if (on)
            co_await store->watchForm(form.id, form.name);
        else
            co_await store->unwatchForm(form.id);
        co_await forms.reloadConnections();
        forms.endBusy(form.id);
    }
    void answer(const QString& key, const QByteArray& body) {
        answers[key].append(ScriptedResponse::json(200, body));
    }
    // Looks the switch up afresh each time and gives null when the form has no row. Callers should
    // not keep the pointer across a render.
    QCheckBox* monitorSwitch(const QString& formId) const {
        auto* row = section->findChild<QWidget*>("form:" + formId);
        return row ? row->findChild<QCheckBox*>("monitor") : nullptr;
    }
    QString state() const {
        for (auto* label : section->findChildren<QLabel*>("state"))
            return label->text();
        return {};
    }

    TestHttpServer server;
    QHash<QString, QList<ScriptedResponse>> answers;
    test::AgentFolder folder;
    ServerEnvironment environment{"local-test", QUrl("http://127.0.0.1:9")};
    std::shared_ptr<test::FakeInboxTransport> transport = std::make_shared<test::FakeInboxTransport>();
    std::shared_ptr<test::InstantClock> clock = test::InstantClock::make(test::testNow());
    // Declared before the store, which is given its address, so it outlives the store.
    QNetworkAccessManager network;
    std::unique_ptr<AgentResponderStore> store;
    LeadFormsModel forms;
    std::unique_ptr<LeadFormsSection> section;
    bool demo = false;
    std::optional<QString> otherWorkspace;
};

TEST_F(LeadFormsSectionTest, FormsAreWatchedAndUnwatchedThroughTheStore) {
    // Nothing read yet is not a load under way: no spinner.
    EXPECT_EQ(state(), LeadFormsSection::idleText);
    answer(
        "GET /api/agent-discovery/profiles",
        R"([{"id":"f1","slug":"floors","name":"Floors","contract":{"capability":"flooring-estimate-v1"}}])");
    answer("GET /api/agent-inbox/connections", "[]");
    test::await(forms.reload());
    ASSERT_NE(monitorSwitch("f1"), nullptr);
    EXPECT_FALSE(monitorSwitch("f1")->isChecked());
    // No connection is known as this agent's yet, so there is nothing to offer as responder.
    EXPECT_EQ(section->findChild<QPushButton*>("setAsResponder"), nullptr);

    // Turning the switch on watches the form; the switch follows the store.
    answer("GET /api/agent-inbox/connections", R"([{"id":"me","kind":"mcp","monitoredProfileIds":["f1"]}])");
    monitorSwitch("f1")->click();
    // Both conditions are needed: the store's count shows that the watch took effect, and the
    // empty busy set shows that the connections were read again after it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return forms.busy().isEmpty() && store->monitoredForms().size() == 1; }, 3000));
    EXPECT_FALSE(transport->subscribes.isEmpty());
    // The section may draw after the model has changed, so the wait allows for a switch that is
    // missing for a moment.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return monitorSwitch("f1") && monitorSwitch("f1")->isChecked(); }, 1000));
    EXPECT_EQ(section->connectionId(), "me");
    EXPECT_NE(section->findChild<QLabel*>("subscribed"), nullptr);
    EXPECT_NE(section->findChild<QPushButton*>("setAsResponder"), nullptr);

    // Off again: the store forgets it.
    answer("GET /api/agent-inbox/connections", R"([{"id":"me","kind":"mcp"}])");
    monitorSwitch("f1")->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return forms.busy().isEmpty() && store->monitoredForms().isEmpty(); }, 3000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return monitorSwitch("f1") && !monitorSwitch("f1")->isChecked(); }, 1000));
    EXPECT_EQ(section->findChild<QLabel*>("subscribed"), nullptr);
}

TEST_F(LeadFormsSectionTest, LoadStatesShowTheirTexts) {
    answers["GET /api/agent-discovery/profiles"].append(
        ScriptedResponse::json(500, R"({"error":{"code":"X","message":"Server broke"}})"));
    test::await(forms.reload());
    EXPECT_EQ(state(), "Server broke");
    auto* again = section->findChild<QPushButton*>("tryAgain");
    ASSERT_NE(again, nullptr);

    // Only the forms are queued. A request for connections would get a 404, and the load must
    // still end as loaded.
    answer("GET /api/agent-discovery/profiles", "[]");
    again->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms.load() == LeadFormsModel::Load::loaded(); }, 3000));
    const QString none =
        "No lead forms yet. Create one on the web and save it as a draft, then monitor it here.";
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() == none; }, 3000));
    EXPECT_NE(section->findChild<QPushButton*>("openLeadForms"), nullptr);
}

TEST_F(LeadFormsSectionTest, AnotherWorkspaceHidesTheFormsAndDemoModeTheWebButtons) {
    answer("GET /api/agent-discovery/profiles", R"([{"id":"f1","slug":"floors","name":"Floors"}])");
    answer("GET /api/agent-inbox/connections", "[]");
    test::await(forms.reload());
    forms.setError(QString("Taken. ") + LeadFormsSection::peopleFirst, "f1");
    EXPECT_NE(section->findChild<QPushButton*>("openLeadForms"), nullptr);

    demo = true;
    // Changing a plain field signals nothing, so the section is told to draw again. The web button
    // goes, but the form's error stays.
    section->render();
    EXPECT_EQ(section->findChild<QPushButton*>("openLeadForms"), nullptr);
    EXPECT_NE(section->findChild<QLabel*>("error"), nullptr);

    otherWorkspace = QString("This Mac answers lead forms in Old Floors.");
    // The other workspace's sentence takes the place of the list: the form is still in the model,
    // yet it has no row and so no switch.
    section->render();
    EXPECT_EQ(state(), "This Mac answers lead forms in Old Floors.");
    EXPECT_EQ(monitorSwitch("f1"), nullptr);
}

} // namespace orvane::ORVANE_TEST_FILE
