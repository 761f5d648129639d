#include "agent/responder/AgentResponder.h"
#include "app/agent/LocalAgentPresence.h"
#include "kit/platform/NetworkReachability.h"
#include "kit/platform/SystemSleepMonitor.h"
#include "tests/agent/responder/FakeInboxTransport.h"
#include "tests/app/agent/LocalAgentApp.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::AnswerHold;
using test::ScriptedResponse;
using Announcement = SystemSleepMonitor::Announcement;
using Owner = LocalAgentSettings::Owner;

namespace {

// logind's announcements as the test makes them; the releases of the delay are counted.
class ScriptedSleep : public SystemSleepMonitor {
public:
    int releases = 0;
    void start() override {}
    void releaseDelay() override { ++releases; }
    void announce(Announcement announcement) { Q_EMIT announced(announcement); }
};

class ScriptedNetwork : public NetworkReachability {
public:
    void start() override {}
    void report(bool reachable) { Q_EMIT reported(reachable); }
};

const QString tokenKey = u"POST /api/auth/mcp/token"_s;

// The application as it runs, its agent connected and listening for its owner on an inbox with
// no forms; logind, the network and the token endpoint are the test's.
class PresenceRoad : public ::testing::Test {
public:
    void SetUp() override {
        transport->onHandshake = [] {
            AgentHandshake handshake;
            handshake.protocolVersion = u"2025-06-18"_s;
            handshake.tools = {u"read_inquiry_conversation"_s, u"list_inquiry_conversations"_s,
                               u"send_inquiry_message"_s, u"reply_discovery_request"_s};
            handshake.supportsEvents = true;
            return handshake;
        };
        transport->onList = [](const ListInquiryConversationsArguments&) { return InboxConversationPage{}; };
        app.makePresence = [this] {
            auto sleepMonitor = std::make_unique<ScriptedSleep>();
            auto reachability = std::make_unique<ScriptedNetwork>();
            sleep = sleepMonitor.get();
            network = reachability.get();
            return new LocalAgentPresence(std::move(sleepMonitor), std::move(reachability));
        };
        app.makeStore = [this](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                               std::shared_ptr<LanguageModelProvider> provider, const QString& folder) {
            return std::make_unique<AgentResponderStore>(
                environment, clientInfo, std::move(provider), app.credentials, folder,
                std::make_shared<test::ClosedBrowser>(), AgentClock::live(), &app.network,
                AgentResponderStore::Overrides{transport, nullptr});
        };
        app.saveConnection(u"ws1"_s, u"One"_s);
        // The refresh before sleep goes to the service's own token endpoint.
        MCPAgentCredentials saved = *test::await(app.credentials->load(app.environment().id));
        saved.endpoints = MCPOAuthEndpoints::fallback(app.environment().baseURL);
        test::await(app.credentials->save(saved, app.environment().id));
        app.start();
        app.agent->settings()->setOwner(Owner{u"u1"_s, u"ws1"_s, std::nullopt}, app.environment().id);
        app.signIn(test::LocalAgentApp::user(u"u1"_s));
        ASSERT_TRUE(app.agent->isOwner());
        ASSERT_TRUE(settlesAs(AgentStatus::listening()));
    }

    AgentResponderState responderState() const { return app.agent->store()->responder()->state(); }

    // The agent comes to `status` and the store shows it too.
    bool settlesAs(const AgentStatus& status) {
        return QTest::qWaitFor(
            [&] {
                return AgentResponderStore::statusFor(responderState()) == status &&
                       app.agent->store()->status() == status;
            },
            5000);
    }

    // The refresh before sleep is answered when `hold` is released.
    void holdTheRefresh(const std::shared_ptr<AnswerHold>& hold) {
        ScriptedResponse refused = ScriptedResponse::json(503, R"({"error":"temporarily_unavailable"})");
        refused.hold = hold;
        app.enqueue(tokenKey, refused);
    }

    test::LocalAgentApp app;
    std::shared_ptr<test::FakeInboxTransport> transport = std::make_shared<test::FakeInboxTransport>();
    ScriptedSleep* sleep = nullptr;
    ScriptedNetwork* network = nullptr;
};

} // namespace

// The token refresh before the pause for sleep answers late, after the wake or before it: the
// pause comes either way, and the agent listens again once the computer is awake.
TEST_F(PresenceRoad, TheAgentListensAfterWakeWhetherTheSleepPauseEndedBeforeOrAfterIt) {
    for (const bool wakeFirst : {true, false}) {
        SCOPED_TRACE(wakeFirst ? "woke while the refresh was under way" : "woke after the pause");
        const auto hold = std::make_shared<AnswerHold>();
        holdTheRefresh(hold);
        const int released = sleep->releases;
        const int refreshes = app.count(tokenKey);
        sleep->announce(Announcement::willSleep);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.count(tokenKey) == refreshes + 1; }, 5000));
        if (wakeFirst) {
            sleep->announce(Announcement::didWake);
            // quiet: time for what must not happen
            QTest::qWait(50);
            EXPECT_EQ(sleep->releases, released); // the pause is still under way
        }
        hold->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sleep->releases == released + 1; }, 5000));
        if (!wakeFirst) {
            ASSERT_TRUE(settlesAs(AgentStatus::paused(AgentPauseReason::systemSleep)));
            sleep->announce(Announcement::didWake);
        }
        EXPECT_TRUE(settlesAs(AgentStatus::listening()));
        // quiet: time for what must not happen
        QTest::qWait(50);
        EXPECT_EQ(responderState(), AgentResponderState::listening());
    }
}

// Events that follow each other at once act on the state the one before left, not on what the
// store has taken in so far.
TEST_F(PresenceRoad, BackToBackEventsEndInTheStateTheLastOneAsksFor) {
    struct Case {
        const char* name;
        std::function<void(PresenceRoad&)> before; // settled first
        std::function<void(PresenceRoad&)> backToBack;
        AgentStatus ends;
    };
    const std::vector<Case> cases = {
        {"the network drops and returns", [](PresenceRoad&) {},
         [](PresenceRoad& t) {
             t.network->report(false);
             t.network->report(true);
         },
         AgentStatus::listening()},
        {"the network returns and drops",
         [](PresenceRoad& t) {
             t.network->report(false);
             ASSERT_TRUE(t.settlesAs(AgentStatus::paused(AgentPauseReason::offline)));
         },
         [](PresenceRoad& t) {
             t.network->report(true);
             t.network->report(false);
         },
         AgentStatus::paused(AgentPauseReason::offline)},
        {"the computer wakes and sleeps again",
         [](PresenceRoad& t) {
             t.sleep->announce(Announcement::willSleep);
             ASSERT_TRUE(t.settlesAs(AgentStatus::paused(AgentPauseReason::systemSleep)));
         },
         [](PresenceRoad& t) {
             t.sleep->announce(Announcement::didWake);
             t.sleep->announce(Announcement::willSleep);
         },
         AgentStatus::paused(AgentPauseReason::systemSleep)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(*this);
        c.backToBack(*this);
        EXPECT_TRUE(settlesAs(c.ends));
        // quiet: time for what must not happen
        QTest::qWait(100);
        EXPECT_EQ(AgentResponderStore::statusFor(responderState()), c.ends);
        // Back to listening for the next case.
        if (c.ends == AgentStatus::paused(AgentPauseReason::offline))
            network->report(true);
        else if (c.ends == AgentStatus::paused(AgentPauseReason::systemSleep))
            sleep->announce(Announcement::didWake);
        ASSERT_TRUE(settlesAs(AgentStatus::listening()));
    }
}

} // namespace orvane::ORVANE_TEST_FILE
