// Every way of signing out and of changing the server, on the application as it runs: the local
// agent lets go of the account before the session ends, and keeps its sign-in and owner record
// of every server across a change of server.

#include "app/agent/LocalAgentSettings.h"
#include "app/settings/AccountSettingsView.h"
#include "app/settings/GeneralSettingsView.h"
#include "app/shell/AppCommands.h"
#include "app/shell/GatedView.h"
#include "app/shell/SignInView.h"
#include "app/shell/WorkspaceSwitcherMenu.h"
#include "tests/app/agent/LocalAgentApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::await;
using Owner = LocalAgentSettings::Owner;

namespace {

// The application signed in on the loopback service, its agent connected there by the person,
// and a sign-in of the agent kept for a second server.
struct AccountRoad {
    void setUp() {
        other.setHandler([](const test::RecordedRequest&) {
            return test::ScriptedResponse::json(404,
                                                R"({"error":{"code":"not_found","message":"Not found"}})");
        });
        app.make();
        app.saveConnection(u"ws1"_s, u"One"_s);
        MCPAgentCredentials elsewhere = *app.credentials->item(app.environment().id);
        elsewhere.environmentId = otherEnvironment().id;
        await(app.credentials->save(elsewhere, otherEnvironment().id));
        app.start();
        agent = app.agent;
        agent->settings()->setOwner(Owner{u"u1"_s, u"ws1"_s, u"One"_s}, app.environment().id);
        agent->settings()->setOwner(Owner{u"u1"_s, u"ws9"_s, u"Nine"_s}, otherEnvironment().id);
        app.signIn(test::LocalAgentApp::user(u"u1"_s));
        ASSERT_TRUE(agent->store()->isConnected());
        ASSERT_TRUE(agent->isOwner());
    }

    ServerEnvironment otherEnvironment() const { return ServerEnvironment::custom(other.baseUrl()); }
    bool holdsSignIn(const ServerEnvironment& environment) const {
        const auto stored = app.credentials->item(environment.id);
        return stored && stored->tokens;
    }
    bool holdsOwner(const ServerEnvironment& environment) const {
        return agent->settings()->owners().contains(environment.id);
    }

    // The views and menus a way goes through; they go before the application.
    template <class T>
    T* keep(T* object) {
        kept.emplace_back(object);
        return object;
    }

    test::TestHttpServer other;
    test::LocalAgentApp app;
    LocalAgentModel* agent = nullptr;
    std::vector<std::unique_ptr<QObject>> kept;
};

struct Way {
    const char* name;
    std::function<void(AccountRoad&)> take;
};

} // namespace

// Whichever command signs out, the agent has forgotten every server's sign-in and owner by the
// time the session ends, so nothing of this person is left for whoever signs in next.
TEST(AccountRoad, EverySignOutCommandLetsTheAgentGoBeforeTheSessionEnds) {
    const Way ways[] = {
        {"gate screen",
         [](AccountRoad& road) {
             SessionStore* session = road.app.app->services()->session();
             session->setState(SessionState::gated(Gate::noWorkspace, *session->state().session()));
             auto* gate = road.keep(new GatedView(road.app.app.get()));
             QTest::mouseClick(gate->signOutButton(), Qt::LeftButton);
         }},
        {"workspace menu",
         [](AccountRoad& road) {
             road.keep(new WorkspaceSwitcherMenu(road.app.app.get(), nullptr))->signOut();
         }},
        {"application menu",
         [](AccountRoad& road) {
             auto* bar = road.keep(new QMenuBar);
             auto* commands = road.keep(new AppCommands(road.app.app.get()));
             commands->populate(bar);
             commands->refresh();
             QAction* signOut = commands->action(u"Sign Out"_s);
             ASSERT_NE(signOut, nullptr);
             ASSERT_TRUE(signOut->isEnabled());
             signOut->trigger();
         }},
        {"account settings",
         [](AccountRoad& road) { road.keep(new AccountSettingsView(road.app.app.get()))->signOut(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        AccountRoad road;
        road.setUp();
        if (::testing::Test::HasFatalFailure())
            return;
        // Looked at as the session's end reaches the service.
        std::optional<bool> letGoFirst;
        road.app.service.setHandler([&](const test::RecordedRequest& request) {
            if (!letGoFirst && request.path().endsWith(u"/sign-out"_s))
                letGoFirst = road.agent->settings()->owners().isEmpty() &&
                             !road.holdsSignIn(road.app.environment()) &&
                             !road.holdsSignIn(road.otherEnvironment());
            return road.app.answer(request);
        });
        way.take(road);
        ASSERT_TRUE(QTest::qWaitFor([&] { return letGoFirst.has_value(); }, 5000));
        EXPECT_TRUE(*letGoFirst);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return road.app.app->services()->session()->state().is<SessionState::SignedOut>(); },
            5000));
        await(road.agent->reconciled());
        EXPECT_FALSE(road.agent->store()->isConnected());
        EXPECT_TRUE(road.agent->settings()->owners().isEmpty());
    }
}

// Settings › General and the sign-in page both move to the other server and back; the agent's
// sign-in and owner record of both servers stay, and once the person is back the agent answers
// for them again.
TEST(AccountRoad, AServerSwitchAndBackKeepsTheAgentOfEveryServer) {
    using Switch = std::function<void(AccountRoad&, const ServerEnvironment&)>;
    const std::pair<const char*, Switch> ways[] = {
        {"Settings › General",
         [](AccountRoad& road, const ServerEnvironment& to) {
             auto* view = road.keep(new GeneralSettingsView(road.app.app.get()));
             view->customField()->setText(to.baseURL.toString());
             view->applyCustomURL();
         }},
        {"sign-in page",
         [](AccountRoad& road, const ServerEnvironment& to) {
             auto* view = road.keep(new SignInView(road.app.app.get()));
             view->setCustomURL(to.baseURL.toString());
             ASSERT_EQ(view->useCustomServer(), std::nullopt);
         }},
    };
    for (const auto& [name, take] : ways) {
        SCOPED_TRACE(name);
        AccountRoad road;
        road.setUp();
        if (::testing::Test::HasFatalFailure())
            return;
        AppServices* services = road.app.app->services();
        const ServerEnvironment home = road.app.environment();
        const ServerEnvironment away = road.otherEnvironment();
        for (const ServerEnvironment& to : {away, home}) {
            take(road, to);
            ASSERT_TRUE(QTest::qWaitFor([&] { return services->environment() == to; }, 5000));
            ASSERT_TRUE(QTest::qWaitFor([&] { return road.agent->environment() == to; }, 5000));
            await(road.agent->reconciled());
            EXPECT_TRUE(road.holdsSignIn(home) && road.holdsOwner(home)) << to.id.toStdString();
            EXPECT_TRUE(road.holdsSignIn(away) && road.holdsOwner(away)) << to.id.toStdString();
        }
        road.app.signIn(test::LocalAgentApp::user(u"u1"_s));
        EXPECT_TRUE(road.agent->store()->isConnected());
        EXPECT_TRUE(road.agent->isOwner());
        EXPECT_EQ(road.agent->settings()->owners().value(home.id), (Owner{u"u1"_s, u"ws1"_s, u"One"_s}));
    }
}

} // namespace orvane::ORVANE_TEST_FILE
