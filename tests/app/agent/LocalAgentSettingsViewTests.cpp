#include "agent/approvals/LeadFormsModel.h"
#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentDirectories.h"
#include "app/agent/LeadFormsSection.h"
#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentSettingsView.h"
#include "app/agent/PlaybookEditorView.h"
#include "app/settings/SettingsNavigationList.h"
#include "app/settings/SettingsView.h"
#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/LocalAgentNotificationTap.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/SidebarRow.h"
#include "design/page/SectionLoading.h"
#include "design/page/SheetOverlay.h"
#include "design/theme/FocusRing.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/platform/DesktopNotifications.h"
#include "kit/platform/NetworkReachability.h"
#include "kit/platform/SystemSleepMonitor.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "tests/agent/approvals/LoopbackClient.h"
#include "tests/support/Await.h"
#include "tests/support/SignInPortsLock.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using Snapshot = LocalAgentModel::Snapshot;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

class SilentNotifications : public DesktopNotifications {
public:
    void post(const DesktopNotification&, OnFailure) override {}
    QCoro::Task<bool> serviceAvailable() override { co_return true; }
};

// The person's browser: it shows the consent page (and the sign-in then waits for its answer),
// or it cannot be opened.
class Browser : public AgentBrowserOpener {
public:
    bool opens = true;
    int opened = 0;
    QCoro::Task<bool> open(QUrl) override {
        ++opened;
        co_return opens;
    }
};

class SteadyNetwork : public NetworkReachability {
public:
    using NetworkReachability::NetworkReachability;
    void start() override {}
};

// This computer's agent signed in, with the scopes given and when it was connected.
MCPAgentCredentials credentials(const QString& environmentId, QList<QString> scopes,
                                std::optional<QDateTime> connectedAt, QList<QString> requested = {},
                                QList<QString> supported = {},
                                const QUrl& server = QUrl(u"http://127.0.0.1:9/"_s)) {
    MCPAgentCredentials c;
    c.environmentId = environmentId;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    c.registration = MCPClientRegistration{u"client-1"_s, MCPOAuthConfiguration::clientName, {}, {}, now};
    MCPOAuthTokens tokens;
    tokens.accessToken = u"access"_s;
    tokens.expiresAt = now.addSecs(3600);
    tokens.issuedAt = now;
    tokens.scopes = std::move(scopes);
    if (!requested.isEmpty())
        tokens.requestedScopes = std::move(requested);
    c.tokens = tokens;
    c.connectedAt = connectedAt;
    if (!supported.isEmpty()) {
        MCPOAuthEndpoints endpoints = MCPOAuthEndpoints::fallback(server);
        endpoints.scopesSupported = std::move(supported);
        c.endpoints = endpoints;
    }
    return c;
}

const QList<QString> everyScope{u"deals:read"_s, u"deals:write"_s, u"contacts:read"_s, u"notes:read"_s};

// The application with a local agent whose stores keep their sign-in in memory and their
// files in a temporary folder. The agent's server is a loopback one: it has no sign-in
// documents (the sign-in takes its usual addresses), registers the agent, and answers the lead
// forms, counting each read.
class Rig {
public:
    Rig() {
        server.setHandler([this](const RecordedRequest& request) {
            const QString path = request.path();
            // The running agent's calls wait, so that nothing of it reaches the page meanwhile.
            if (path == u"/mcp"_s) {
                ScriptedResponse held = ScriptedResponse::json(404, "{}");
                held.hold = mcpHold;
                return held;
            }
            if (path == u"/api/auth/mcp/register"_s)
                return ScriptedResponse::json(201, R"({"client_id":"client-1"})");
            if (path == u"/api/agent-discovery/profiles"_s) {
                ++formReads;
                return ScriptedResponse::json(200, "[]");
            }
            if (path == u"/api/agent-inbox/connections"_s)
                return ScriptedResponse::json(200, "[]");
            return ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
        });
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            u"orvane.test.agentpage"_s + QUuid::createUuid().toString(QUuid::Id128)));
        AppModel::Parts parts{settings, std::make_shared<DiskCache>(u"production"_s, dir.path()),
                              std::make_shared<InMemorySessionStorage>()};
        parts.makeLocalAgent = [this](QObject* parent) { return new LocalAgentModel(options(), parent); };
        app = std::make_unique<AppModel>(LaunchOptions{}, std::move(parts));
    }
    ~Rig() {
        if (LocalAgentModel* agent = app->localAgent(); agent && agent->store())
            agent->store()->cancelConnect();
        app.reset();
        mcpHold->release();
        QTest::qWait(20);
    }

    LocalAgentModel::Options options() {
        LocalAgentModel::Options options;
        options.suite = std::make_shared<DefaultsSuite>(u"orvane.test.agentpage.agent"_s +
                                                        QUuid::createUuid().toString(QUuid::Id128));
        options.credentials = storage;
        options.notifications = &desktop;
        options.presence = new LocalAgentPresence(
            std::make_unique<LogindSleepMonitor>(u"x"_s, QDBusConnection(u"orvane-no-such-bus"_s)),
            std::make_unique<SteadyNetwork>());
        options.makeStore = [this](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                                   std::shared_ptr<LanguageModelProvider> provider) {
            return std::make_unique<AgentResponderStore>(
                environment, clientInfo, std::move(provider), storage,
                dir.path() + u"/"_s + AgentDirectories::folderName(environment.id), browser,
                AgentClock::live(), &network);
        };
        options.openURL = [this](const QUrl& url) { opened << url; };
        return options;
    }

    // Starts the application, and so its local agent.
    LocalAgentModel* start() {
        test::await(app->start());
        LocalAgentModel* agent = app->localAgent();
        test::await(agent->reconciled());
        return agent;
    }

    ServerEnvironment environment(const QUrl& base = {}) const {
        return ServerEnvironment{u"page-test"_s, base.isEmpty() ? server.baseUrl() : base};
    }

    Snapshot snapshot(bool aiEnabled, std::optional<QString> userId = u"u1"_s, bool demo = false,
                      const QUrl& base = {}) const {
        Snapshot s;
        s.environment = environment(base);
        s.isDemo = demo;
        s.aiEnabled = aiEnabled;
        s.signedIn = userId.has_value();
        s.userId = userId;
        s.workspaceId = u"w1"_s;
        return s;
    }

    // The agent brought in line with `s`, its lead forms read from the loopback server; not
    // shown, so that the page leaves the agent with this snapshot.
    LocalAgentModel* bind(Snapshot s) {
        LocalAgentModel* agent = app->localAgent() ? app->localAgent() : start();
        // The assistant would bring the agent back in line with the application's services.
        app->assistant()->onConfigure = nullptr;
        agent->bindSnapshot(std::move(s));
        test::await(agent->reconciled());
        agent->leadForms()->bind(test::loopbackClient(server));
        return agent;
    }

    // This computer's agent connected by the person who is signed in.
    void connectAgent(MCPAgentCredentials signedIn) {
        test::await(storage->save(std::move(signedIn), u"page-test"_s));
        LocalAgentModel* agent = app->localAgent() ? app->localAgent() : start();
        agent->settings()->setOwner(LocalAgentSettings::Owner{u"u1"_s, u"w1"_s, u"Oak & Ash Floors"_s},
                                    u"page-test"_s);
    }

    QTemporaryDir dir;
    test::TestHttpServer server;
    std::shared_ptr<Browser> browser = std::make_shared<Browser>();
    std::shared_ptr<test::AnswerHold> mcpHold = std::make_shared<test::AnswerHold>();
    int formReads = 0;
    std::shared_ptr<InMemoryAgentCredentialStorage> storage =
        std::make_shared<InMemoryAgentCredentialStorage>();
    SilentNotifications desktop;
    QNetworkAccessManager network;
    QList<QUrl> opened;
    std::unique_ptr<AppModel> app;
};

// Whether the focus lands on `widget` in time: it moves a turn or two after the change, or, when
// the card has nothing to take it for a moment, once something there can (within three seconds).
bool focusReaches(QWidget* widget) {
    if (QTest::qWaitFor([&] { return QApplication::focusWidget() == widget; }, 5000))
        return true;
    QWidget* focused = QApplication::focusWidget();
    ADD_FAILURE() << "the focus is on " << (focused ? focused->objectName().toStdString() : "nothing");
    return false;
}

template <class T = QWidget>
T* part(const QWidget& page, const char* name) {
    return page.findChild<T*>(QString::fromLatin1(name));
}

bool shown(const QWidget& page, const char* name) {
    const QWidget* widget = part(page, name);
    return widget && widget->isVisibleTo(&page);
}

QString text(const QWidget& page, const char* name) {
    const QLabel* label = part<QLabel>(page, name);
    return label ? label->text() : QString();
}

} // namespace

// Which rows the "Connection" section shows, and whether Connect may be pressed, by demo mode,
// the AI switch and the person.
TEST(LocalAgentSettingsView, ConnectAndTheWebRowsFollowDemoAISwitchAndPerson) {
    struct Case {
        const char* name;
        bool demo;
        bool ai;
        std::optional<QString> user;
        bool connectEnabled;
    };
    const Case cases[] = {
        {"demo without a person", true, true, std::nullopt, true},
        {"signed in", false, true, u"u1"_s, true},
        {"no person outside demo", false, true, std::nullopt, false},
        {"AI off", false, false, u"u1"_s, false},
        {"AI off in demo", true, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.bind(rig.snapshot(c.ai, c.user, c.demo));
        MacRouter router;
        LocalAgentSettingsView page(rig.app.get(), &router);
        EXPECT_TRUE(shown(page, "notConnectedRows"));
        EXPECT_FALSE(shown(page, "connectedRows"));
        EXPECT_EQ(part<QPushButton>(page, "connect")->isEnabled(), c.connectEnabled);
        EXPECT_EQ(part<QPushButton>(page, "connect")->text(), "Connect");
        EXPECT_EQ(shown(page, "aiRow"), !c.ai);
        EXPECT_FALSE(shown(page, "cancel"));
        EXPECT_FALSE(shown(page, "connectProgress"));
        // Demo mode names no server and opens no web page.
        EXPECT_EQ(shown(page, "signInHint"), !c.demo);
        EXPECT_EQ(shown(page, "openService"), !c.demo);
        EXPECT_EQ(shown(page, "openWebAgents"), !c.demo);
        // The demo connects at once, without a browser, and appears on no web page.
        EXPECT_TRUE(shown(page, "connectHint"));
        EXPECT_EQ(shown(page, "listingHint"), !c.demo);
        EXPECT_EQ(text(page, "connectHint"),
                  c.demo ? LocalAgentSettingsView::demoConnectHint : LocalAgentModel::connectHint());
        EXPECT_FALSE(shown(page, "connectError"));
        // Without a connection: the status card and the background, nothing of a connected agent.
        EXPECT_TRUE(page.statusCard());
        EXPECT_TRUE(page.backgroundSection());
        EXPECT_FALSE(page.leadFormsSection());
        EXPECT_FALSE(page.playbookEditor());
        EXPECT_FALSE(page.testReplySection());
    }
}

TEST(LocalAgentSettingsView, WithoutTheAgentNothingCanBeConnected) {
    Rig rig; // not started: the agent is made after the window's first picture
    MacRouter router;
    LocalAgentSettingsView page(rig.app.get(), &router);
    EXPECT_FALSE(part<QPushButton>(page, "connect")->isEnabled());
    rig.bind(rig.snapshot(true));
    EXPECT_TRUE(part<QPushButton>(page, "connect")->isEnabled()); // the page follows the agent once made
}

TEST(LocalAgentSettingsView, TheSignInHintNamesTheServerWithAPortOnlyWhenItIsNotTheSchemes) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://localhost:8787", "localhost:8787"},
        {"https://orvane.example.com:443", "orvane.example.com"},
        {"https://orvane.example.com", "orvane.example.com"},
    };
    for (const auto& [base, host] : cases) {
        SCOPED_TRACE(base);
        Rig rig;
        rig.bind(rig.snapshot(true, u"u1"_s, false, QUrl(QString::fromLatin1(base))));
        MacRouter router;
        LocalAgentSettingsView page(rig.app.get(), &router);
        EXPECT_EQ(text(page, "signInHint"), u"Sign in to Orvane at "_s + QString::fromLatin1(host) +
                                                u" in your default browser first, then press Connect."_s);
    }
}

// "Open Settings › AI" moves the settings to the AI tab, and changes nothing when it is there.
TEST(LocalAgentSettingsView, TheAIRowOpensTheAITab) {
    Rig rig;
    rig.bind(rig.snapshot(false));
    MacRouter router;
    router.setSettingsTab(SettingsTab::agent);
    LocalAgentSettingsView page(rig.app.get(), &router);
    QSignalSpy tabs(&router, &MacRouter::settingsTabChanged);
    part<QPushButton>(page, "openAISettings")->click();
    EXPECT_EQ(router.settingsTab(), SettingsTab::ai);
    part<QPushButton>(page, "openAISettings")->click();
    EXPECT_EQ(tabs.count(), 1);
}

TEST(LocalAgentSettingsView, ConnectedRowsTellWhatTheConsentLeftOut) {
    Rig rig;
    // Granted without "deals:write" and "notes:read"; "contacts:write" asked for and refused;
    // no connection time; the server offers more than was asked.
    rig.connectAgent(credentials(u"page-test"_s, {u"deals:read"_s, u"contacts:read"_s}, std::nullopt,
                                 {u"deals:read"_s, u"contacts:read"_s, u"contacts:write"_s},
                                 {u"deals:read"_s, u"notes:write"_s}));
    LocalAgentModel* agent = rig.bind(rig.snapshot(false));
    ASSERT_TRUE(agent->store()->isConnected());
    MacRouter router;
    LocalAgentSettingsView page(rig.app.get(), &router);
    EXPECT_TRUE(shown(page, "connectedRows"));
    EXPECT_FALSE(shown(page, "notConnectedRows"));
    EXPECT_EQ(text(page, "connectedAsValue"), agent->connectedClientName());
    EXPECT_FALSE(shown(page, "since"));
    EXPECT_EQ(text(page, "missingScopes"),
              "The consent left out deals:write, notes:read. Disconnect and connect "
              "again, keeping every permission ticked.");
    EXPECT_TRUE(shown(page, "narrowedScopes")); // beside the missing scopes, its own row
    EXPECT_EQ(text(page, "narrowedScopes"),
              LocalAgentModel::narrowedScopesText({u"contacts:write"_s}).value());
    // The upgrade is offered, worded without naming anyone else's assistant, and waits for AI.
    EXPECT_TRUE(shown(page, "scopeUpgrade"));
    EXPECT_EQ(text(page, "scopeUpgradeTitle"),
              "Give the local agent the same access as your other connected agents");
    EXPECT_FALSE(part<QPushButton>(page, "updateAccess")->isEnabled());
    EXPECT_FALSE(shown(page, "aiRow"));
    EXPECT_TRUE(shown(page, "disconnect"));
    EXPECT_TRUE(text(page, "disconnectNote").contains("on this computer"));
    // What connecting leads to is said only before.
    EXPECT_FALSE(shown(page, "listingHint"));
    EXPECT_TRUE(shown(page, "openWebAgents"));
    // The sections of a connected agent come on the next turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.leadFormsSection(); }, 1000));
    EXPECT_TRUE(page.playbookEditor());
    EXPECT_TRUE(page.testReplySection());

    part<QPushButton>(page, "openWebAgents")->click();
    EXPECT_EQ(rig.opened, QList<QUrl>{QUrl(rig.server.baseUrl().toString() + u"/settings/agents"_s)});
}

TEST(LocalAgentSettingsView, AFullGrantShowsOnlyWhomAndSince) {
    Rig rig;
    const QDateTime at = QDateTime::currentDateTimeUtc().addDays(-3);
    rig.connectAgent(credentials(u"page-test"_s, everyScope, at, everyScope));
    rig.bind(rig.snapshot(true));
    MacRouter router;
    LocalAgentSettingsView page(rig.app.get(), &router);
    EXPECT_TRUE(shown(page, "since"));
    EXPECT_TRUE(text(page, "sinceValue").contains(QString::number(at.toLocalTime().date().day())));
    EXPECT_FALSE(shown(page, "missingScopes"));
    EXPECT_FALSE(shown(page, "narrowedScopes"));
    EXPECT_FALSE(shown(page, "scopeUpgrade")); // the server lists no scopes to offer
}

// A connect that waits on the browser shows Cancel beside it; cancelled, its error shows with the
// browser hint, which leaves out the second "Open Orvane in your browser" while not connected.
TEST(LocalAgentSettingsView, CancelShowsOnlyWhileConnectingAndTheBrowserHintFollowsItsError) {
    const test::SignInPortsLock ports;
    Rig rig;
    LocalAgentModel* agent = rig.bind(rig.snapshot(true));
    MacRouter router;
    LocalAgentSettingsView page(rig.app.get(), &router);
    part<QPushButton>(page, "connect")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->connecting(); }, 2000));
    EXPECT_EQ(part<QPushButton>(page, "connect")->text(), "Waiting for the browser…");
    EXPECT_FALSE(part<QPushButton>(page, "connect")->isEnabled());
    EXPECT_TRUE(shown(page, "connectProgress"));
    EXPECT_TRUE(shown(page, "cancel"));

    part<QPushButton>(page, "cancel")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !agent->connecting(); }, 2000));
    EXPECT_FALSE(shown(page, "cancel"));
    EXPECT_FALSE(shown(page, "connectProgress"));
    ASSERT_TRUE(agent->connectError());
    EXPECT_TRUE(shown(page, "connectError"));
    EXPECT_EQ(text(page, "connectError"), *agent->connectError());
    EXPECT_TRUE(LocalAgentModel::isBrowserStepFailure(agent->connectError()));
    EXPECT_TRUE(shown(page, "browserHint"));
    EXPECT_FALSE(shown(page, "openServiceAfterError"));
    EXPECT_TRUE(shown(page, "openService"));

    // A failure that is not the browser's shows no hint; a new connect clears the error first.
    rig.browser->opens = false;
    part<QPushButton>(page, "connect")->click();
    EXPECT_FALSE(shown(page, "connectError"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !agent->connecting(); }, 5000));
    EXPECT_EQ(agent->connectError(), u"The browser could not be opened for sign-in."_s);
    EXPECT_TRUE(shown(page, "connectError"));
    EXPECT_FALSE(shown(page, "browserHint"));
}

// While connected, "Update access…" runs the consent again without a Cancel; its browser
// failure is followed by a way to the service.
TEST(LocalAgentSettingsView, AConnectedAgentsBrowserFailureOffersTheService) {
    Rig rig;
    rig.connectAgent(
        credentials(u"page-test"_s, everyScope, std::nullopt, {}, {u"deals:read"_s}, rig.server.baseUrl()));
    LocalAgentModel* agent = rig.bind(rig.snapshot(true));
    MacRouter router;
    LocalAgentSettingsView page(rig.app.get(), &router);
    ASSERT_TRUE(shown(page, "scopeUpgrade"));
    part<QPushButton>(page, "updateAccess")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->connecting(); }, 2000));
    EXPECT_EQ(part<QPushButton>(page, "updateAccess")->text(), "Waiting for the browser…");
    EXPECT_FALSE(part<QPushButton>(page, "updateAccess")->isEnabled());
    EXPECT_FALSE(shown(page, "cancel"));
    agent->store()->cancelConnect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !agent->connecting(); }, 2000));
    EXPECT_TRUE(shown(page, "connectedRows"));
    EXPECT_TRUE(shown(page, "browserHint"));
    ASSERT_TRUE(shown(page, "openServiceAfterError"));
    part<QPushButton>(page, "openServiceAfterError")->click();
    ASSERT_EQ(rig.opened.size(), 1);
    EXPECT_EQ(rig.opened.first().host(), rig.server.baseUrl().host());
    EXPECT_EQ(rig.opened.first().port(), rig.server.baseUrl().port());
}

TEST(LocalAgentSettingsView, DisconnectRemovesTheConnectedSectionsAndReloadsTheLeadForms) {
    Rig rig;
    rig.connectAgent(credentials(u"page-test"_s, everyScope, std::nullopt));
    LocalAgentModel* agent = rig.bind(rig.snapshot(true));
    MacRouter router;
    LocalAgentSettingsView page(rig.app.get(), &router);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.leadFormsSection(); }, 1000));
    QPointer<QWidget> forms = page.leadFormsSection();
    QPointer<QWidget> editor = page.playbookEditor();
    QPointer<QWidget> testReply = page.testReplySection();
    ASSERT_TRUE(testReply);
    const int readsBefore = rig.formReads;

    // Disconnect asks first; Cancel (also the default and Escape) keeps the connection.
    part<QPushButton>(page, "disconnect")->click();
    ASSERT_TRUE(page.disconnectConfirmation());
    QDialog* box = page.disconnectConfirmation();
    // Asked in the page's window, over it, with the whole title: no window of its own.
    EXPECT_FALSE(box->isWindow());
    EXPECT_EQ(box->window(), page.window());
    EXPECT_TRUE(SheetOverlay::of(box));
    auto* title = part<QLabel>(*box, "SheetPromptTitle");
    EXPECT_EQ(title->text(), LocalAgentSettingsView::disconnectTitle);
    EXPECT_TRUE(title->wordWrap());
    auto* cancel = part<QPushButton>(*box, "SheetPromptReject");
    EXPECT_TRUE(cancel->isDefault());
    EXPECT_EQ(cancel->text(), u"Cancel"_s);
    EXPECT_TRUE(part<QPushButton>(*box, "confirmDisconnect")->property("destructive").toBool());
    cancel->click();
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_TRUE(agent->store()->isConnected());
    EXPECT_EQ(rig.formReads, readsBefore);
    EXPECT_TRUE(page.leadFormsSection());

    part<QPushButton>(page, "disconnect")->click();
    ASSERT_TRUE(page.disconnectConfirmation());
    part<QPushButton>(*page.disconnectConfirmation(), "confirmDisconnect")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.formReads > readsBefore; }, 3000));
    EXPECT_FALSE(agent->store()->isConnected());
    EXPECT_TRUE(shown(page, "notConnectedRows"));
    EXPECT_FALSE(shown(page, "connectedRows"));
    EXPECT_FALSE(page.leadFormsSection());
    EXPECT_FALSE(page.playbookEditor());
    EXPECT_FALSE(page.testReplySection());
    EXPECT_FALSE(forms);
    EXPECT_FALSE(editor);
    EXPECT_FALSE(testReply);
    EXPECT_TRUE(page.backgroundSection());
}

// Demo mode keeps the agent on this computer: the real connection stored for the server is not
// restored, Connect makes the demo's own connection without a browser and the agent listens,
// and nothing reaches the service; leaving demo finds the real connection as it was.
TEST(LocalAgentSettingsView, TheDemoAgentConnectsWithoutTheBrowserAndNeverReachesTheService) {
    Rig rig;
    rig.connectAgent(credentials(u"page-test"_s, everyScope, QDateTime::currentDateTimeUtc()));
    LocalAgentModel* agent = rig.bind(rig.snapshot(false));
    ASSERT_TRUE(agent->store()->isConnected());
    const std::optional<MCPAgentCredentials> stored = rig.storage->item(u"page-test"_s);
    const int writes = rig.storage->writes();
    QTest::qWait(20);
    const qsizetype requests = rig.server.requests().size();

    // AI on and anyone the owner: a restored connection would start answering at once.
    Snapshot demo = rig.snapshot(true, std::nullopt, true);
    demo.workspaceId = u"ws-demo"_s;
    demo.workspaceName = u"Alderwick Studio"_s;
    agent->bindSnapshot(demo);
    test::await(agent->reconciled());
    ASSERT_TRUE(agent->isDemo());
    EXPECT_FALSE(agent->store()->isConnected());
    EXPECT_EQ(agent->store()->status(), AgentStatus::disconnected());

    MacRouter router;
    LocalAgentSettingsView page(rig.app.get(), &router);
    part<QPushButton>(page, "connect")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return agent->store()->status().kind() == AgentStatus::Kind::listening; }, 3000));
    ASSERT_TRUE(agent->store()->identity());
    const AgentIdentity identity = *agent->store()->identity();
    EXPECT_EQ(identity.clientName, MCPOAuthConfiguration::clientName);
    EXPECT_EQ(identity.grantedScopes, MCPOAuthConfiguration::allScopes());
    EXPECT_TRUE(identity.missingScopes().isEmpty());
    EXPECT_EQ(identity.workspaceId, u"ws-demo"_s);
    EXPECT_EQ(identity.workspaceName, u"Alderwick Studio"_s);
    EXPECT_FALSE(identity.reconnectBy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(page, "connectedRows"); }, 2000));
    EXPECT_EQ(text(page, "bindingLine"), u"Bound to the demo workspace as "_s +
                                             MCPOAuthConfiguration::clientName +
                                             u". Nothing leaves this computer."_s);
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_EQ(rig.browser->opened, 0);
    EXPECT_EQ(rig.server.requests().size(), requests);
    EXPECT_EQ(rig.storage->writes(), writes);
    EXPECT_EQ(rig.storage->item(u"page-test"_s), stored);

    agent->bindSnapshot(rig.snapshot(false));
    test::await(agent->reconciled());
    EXPECT_FALSE(agent->isDemo());
    ASSERT_TRUE(agent->store()->isConnected());
    EXPECT_EQ(agent->store()->identity()->clientId, u"client-1"_s);
    EXPECT_EQ(agent->store()->identity()->grantedScopes, everyScope);
    EXPECT_TRUE(agent->settings()->owners().contains(u"page-test"_s));
    EXPECT_EQ(rig.storage->item(u"page-test"_s), stored);
}

// ---- in the application ----

class LocalAgentSettingsInTheWindow : public ::testing::Test {
protected:
    void SetUp() override {
        rig.start();
        // The demo agent is connected, so the playbook editor is on the page.
        test::await(rig.app->services()->enterDemo(ServiceAPI(DemoBackend::create())));
        ASSERT_TRUE(rig.app->services()->session()->state().isSignedIn());
        LocalAgentModel* agent = rig.app->localAgent();
        ASSERT_TRUE(QTest::qWaitFor([&] { return agent->isDemo() && agent->store(); }, 3000));
        test::await(agent->reconciled());
        test::await(agent->connect());
        ASSERT_TRUE(agent->store()->isConnected());
        window = std::make_unique<MainWindowView>(rig.app.get(), defaultShellParts());
    }
    void TearDown() override { window.reset(); }

    LocalAgentSettingsView* page() const { return window->findChild<LocalAgentSettingsView*>(); }

    Rig rig;
    std::unique_ptr<MainWindowView> window;
};

// The notification that leads to the agent's settings opens this page in the window->
TEST_F(LocalAgentSettingsInTheWindow, TheAgentTabIsReachedThroughTheShellAction) {
    window->show();
    LocalAgentNotificationTap tap;
    tap.action = LocalAgentNotificationTap::openSettingsAction;
    rig.app->handleLocalAgentTap(tap);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 3000));
    EXPECT_EQ(window->router()->settingsTab(), SettingsTab::agent);
    EXPECT_EQ(window->router()->sidebar().kind, SidebarItem::Kind::settings);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page()->playbookEditor(); }, 1000));
    EXPECT_FALSE(page()->findChild<QWidget*>("signInHint")->isVisible()); // the demo names no server

    // Away and back through the settings' own tab list: a new page each time.
    auto* list = window->findChild<SettingsNavigationList*>();
    if (list) {
        QTest::mouseClick(list->row(SettingsTab::ai), Qt::LeftButton);
        EXPECT_EQ(window->router()->settingsTab(), SettingsTab::ai);
    } else {
        window->router()->setSettingsTab(SettingsTab::ai);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page(); }, 2000));
    window->router()->setSettingsTab(SettingsTab::agent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() && page()->isVisible(); }, 2000));
}

// Leaving the tab or the settings with unsaved playbook edits asks first, and "Keep editing"
// keeps the page with its edits.
TEST_F(LocalAgentSettingsInTheWindow, LeavingWithUnsavedPlaybookEditsAsksFirst) {
    window->show();
    window->router()->setSettingsTab(SettingsTab::agent);
    window->router()->showSettings();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page() && page()->playbookEditor() && page()->playbookEditor()->isVisible(); }, 3000));
    PlaybookEditorView* editor = page()->playbookEditor();
    QList<bool> asked;
    bool answer = false;
    editor->discardGuard()->ask = [&](QWidget*, const QString&, const QString&) {
        asked.append(answer);
        return answer;
    };
    // Nothing unsaved: nothing asked.
    window->router()->setSettingsTab(SettingsTab::ai);
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page(); }, 2000));
    window->router()->setSettingsTab(SettingsTab::agent);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page() && page()->playbookEditor() && page()->playbookEditor()->isVisible(); }, 3000));
    editor = page()->playbookEditor();
    editor->discardGuard()->ask = [&](QWidget*, const QString&, const QString&) {
        asked.append(answer);
        return answer;
    };
    editor->businessNameField()->setText(u"Oak & Ash Floors"_s);
    Q_EMIT editor->businessNameField()->textEdited(editor->businessNameField()->text());
    ASSERT_TRUE(editor->isDirty());

    window->router()->setSettingsTab(SettingsTab::ai); // kept editing
    EXPECT_EQ(asked, QList<bool>{false});
    EXPECT_EQ(window->router()->settingsTab(), SettingsTab::agent);
    window->router()->select(SidebarItem::of(SidebarItem::Kind::work));
    EXPECT_EQ(asked, (QList<bool>{false, false}));
    EXPECT_EQ(window->router()->sidebar().kind, SidebarItem::Kind::settings);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() != nullptr; }, 5000));
    EXPECT_EQ(page()->playbookEditor(), editor);
    EXPECT_EQ(editor->businessNameField()->text(), "Oak & Ash Floors");

    answer = true; // discarded: the section changes
    window->router()->select(SidebarItem::of(SidebarItem::Kind::work));
    EXPECT_EQ(asked, (QList<bool>{false, false, true}));
    EXPECT_EQ(window->router()->sidebar().kind, SidebarItem::Kind::work);
}

// Tab goes down the page as it is drawn: from the connection card into the lead forms and the
// playbook made for the connection, and only after them to the background section at the
// bottom; so too after Connect, when the sections are made again.
TEST_F(LocalAgentSettingsInTheWindow, TabFromTheConnectionCardGoesOnDownThePage) {
    window->resize(960, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->router()->setSettingsTab(SettingsTab::agent);
    window->router()->showSettings();
    const auto sectionsShown = [&] {
        return page() && page()->testReplySection() && page()->testReplySection()->isVisible();
    };
    ASSERT_TRUE(QTest::qWaitFor(sectionsShown, 3000));
    QApplication::processEvents();
    // The first control Tab reaches outside the connection card, from Disconnect.
    const auto afterTheCard = [&]() -> QWidget* {
        auto* disconnect = part<QPushButton>(*page(), "disconnect");
        disconnect->setFocus(Qt::TabFocusReason);
        QWidget* focused = disconnect;
        for (int step = 0; step < 20 && focused && page()->connectionSection()->isAncestorOf(focused);
             ++step) {
            QTest::keyClick(focused, Qt::Key_Tab);
            focused = QApplication::focusWidget();
        }
        return focused;
    };
    const auto inTheSections = [&](QWidget* widget) {
        return widget && (page()->leadFormsSection()->isAncestorOf(widget) ||
                          page()->playbookEditor()->isAncestorOf(widget) ||
                          page()->testReplySection()->isAncestorOf(widget));
    };
    QWidget* reached = afterTheCard();
    EXPECT_TRUE(inTheSections(reached)) << (reached ? reached->objectName().toStdString() : "nothing");

    // Disconnect and Connect again from the keyboard: the sections are new, the order the same.
    auto* disconnect = part<QPushButton>(*page(), "disconnect");
    disconnect->setFocus(Qt::TabFocusReason);
    QTest::keyClick(disconnect, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->disconnectConfirmation() != nullptr; }, 1000));
    part<QPushButton>(*page()->disconnectConfirmation(), "confirmDisconnect")->click();
    auto* connect = part<QPushButton>(*page(), "connect");
    ASSERT_TRUE(QTest::qWaitFor([&] { return connect->isVisible() && connect->isEnabled(); }, 3000));
    connect->setFocus(Qt::TabFocusReason);
    QTest::keyClick(connect, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor(sectionsShown, 3000));
    ASSERT_TRUE(focusReaches(disconnect));
    QApplication::processEvents();
    reached = afterTheCard();
    EXPECT_TRUE(inTheSections(reached)) << (reached ? reached->objectName().toStdString() : "nothing");
    // The background section follows the last of them.
    QWidget* last = nullptr;
    for (QWidget* widget = reached; widget && !page()->backgroundSection()->isAncestorOf(widget);
         widget = widget->nextInFocusChain()) {
        if (widget == page() || !page()->isAncestorOf(widget))
            break;
        last = widget;
    }
    ASSERT_TRUE(last);
    EXPECT_TRUE(page()->backgroundSection()->isAncestorOf(last->nextInFocusChain()) || inTheSections(last));
}

// When the pressed control goes away, the focus goes to the one that takes its place (Connect and
// Disconnect for each other) or to its neighbour in the same card, keeps the ring it came with,
// and the page stays where it was; a click draws no ring anywhere.
TEST_F(LocalAgentSettingsInTheWindow, FocusStaysInTheCardWhenThePressedControlGoesAway) {
    FocusRing& ring = FocusRing::install();
    window->resize(960, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    window->router()->setSettingsTab(SettingsTab::agent);
    window->router()->showSettings();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page() && page()->testReplySection() && page()->testReplySection()->isVisible(); },
        3000));
    QScrollArea* area = nullptr;
    for (QWidget* up = page()->parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QScrollArea*>(up);
    ASSERT_TRUE(area);
    QApplication::processEvents();

    auto* disconnect = part<QPushButton>(*page(), "disconnect");
    area->ensureWidgetVisible(disconnect);
    QApplication::processEvents();
    const int scroll = area->verticalScrollBar()->value();
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);

    // Disconnect from the keyboard, then Escape on the question: the focus comes back to
    // Disconnect with the ring, as a key put it there.
    disconnect->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(ring.target(), disconnect);
    QTest::keyClick(disconnect, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->disconnectConfirmation() != nullptr; }, 1000));
    {
        QPointer<QDialog> question = page()->disconnectConfirmation();
        QWidget* inQuestion = question->focusWidget();
        QTest::keyClick(inQuestion ? inQuestion : question.data(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !question || !question->isVisible(); }, 1000));
    }
    EXPECT_TRUE(disconnect->hasFocus());
    EXPECT_EQ(ring.target(), disconnect);

    // Disconnect from the keyboard, confirmed: Connect takes its place, with the ring.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->disconnectConfirmation() == nullptr; }, 1000));
    disconnect->clearFocus();
    disconnect->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(ring.target(), disconnect);
    QTest::keyClick(disconnect, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->disconnectConfirmation() != nullptr; }, 1000));
    part<QPushButton>(*page()->disconnectConfirmation(), "confirmDisconnect")->click();
    auto* connect = part<QPushButton>(*page(), "connect");
    ASSERT_TRUE(QTest::qWaitFor([&] { return connect->isVisible(); }, 3000));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(focusReaches(connect));
    EXPECT_EQ(area->verticalScrollBar()->value(), std::min(scroll, area->verticalScrollBar()->maximum()));

    // Connect from the keyboard: Disconnect takes its place, with the ring.
    connect->clearFocus();
    connect->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(ring.target(), connect);
    QTest::keyClick(connect, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnect->isVisible(); }, 3000));
    EXPECT_TRUE(focusReaches(disconnect));
    EXPECT_EQ(ring.target(), disconnect);
    EXPECT_EQ(area->verticalScrollBar()->value(), std::min(scroll, area->verticalScrollBar()->maximum()));

    // Disconnect and connect again by mouse: the same places, and no ring is drawn.
    QTest::mouseClick(disconnect, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->disconnectConfirmation() != nullptr; }, 1000));
    part<QPushButton>(*page()->disconnectConfirmation(), "confirmDisconnect")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return connect->isVisible(); }, 3000));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // Connect by mouse: Disconnect takes its place, and no ring is drawn.
    QTest::mouseClick(connect, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnect->isVisible(); }, 3000));
    EXPECT_TRUE(focusReaches(disconnect));
    EXPECT_EQ(ring.target(), nullptr);

    // A control that gives way inside a card (the sample reply's button while it composes)
    // leaves the focus with its neighbour there, and the page does not move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->testReplySection() != nullptr; }, 3000));
    QApplication::processEvents();
    // A disabled control hands its focus on only in the active window (the confirmation's
    // closing can give the activation back late on a busy machine).
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The section redraws its buttons whenever the connected agent changes, which on a busy
    // machine can come between the steps below: held still, only this test moves its button.
    QObject::disconnect(rig.app->localAgent(), nullptr, page()->testReplySection(), nullptr);
    auto* textReply = part<QPushButton>(*page()->testReplySection(), "composeTextReply");
    auto* estimate = part<QPushButton>(*page()->testReplySection(), "composeEstimate");
    area->ensureWidgetVisible(textReply);
    QApplication::processEvents();
    const int atReply = area->verticalScrollBar()->value();
    textReply->setEnabled(true);
    textReply->setFocus(Qt::TabFocusReason);
    textReply->setEnabled(false);
    EXPECT_TRUE(focusReaches(estimate));
    EXPECT_EQ(ring.target(), estimate);
    EXPECT_EQ(area->verticalScrollBar()->value(), atReply);

    // Dismiss takes its row away and the status card is drawn again: the focus stays in the card.
    area->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    if (auto* dismiss = part<QPushButton>(*page()->statusCard(), "dismiss")) {
        dismiss->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dismiss, Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QWidget* focused = QApplication::focusWidget();
            return focused && focused->isVisible();
        }));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        EXPECT_TRUE(page()->statusCard()->isAncestorOf(focused))
            << focused->metaObject()->className() << " "
            << (focused->parentWidget() ? focused->parentWidget()->objectName().toStdString() : "") << " "
            << focused->mapTo(window.get(), QPoint()).y();
        EXPECT_TRUE(focused->isVisible());
        EXPECT_EQ(ring.target(), focused);
        EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    } else {
        ADD_FAILURE() << "the demo agent's attention row is missing";
    }

    // A click on the page's blank space gives nothing a page-sized ring.
    QTest::mouseClick(page(), Qt::LeftButton, {}, QPoint(2, 2));
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(ring.target(), nullptr);
    // The page's scroll area may take a click's focus (its keys scroll it) but is no Tab stop.
    EXPECT_FALSE(area->focusPolicy() & Qt::TabFocus);
}

} // namespace orvane::ORVANE_TEST_FILE
