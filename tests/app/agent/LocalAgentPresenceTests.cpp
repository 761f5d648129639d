#include "api/core/SharedOutcome.h"
#include "app/agent/LocalAgentPresence.h"
#include "app/agent/LocalAgentPresenceHandler.h"
#include "kit/platform/LoginItem.h"
#include "kit/platform/NetworkReachability.h"
#include "kit/platform/SystemSleepMonitor.h"
#include "tests/kit/platform/FakeLogind.h"
#include "tests/kit/platform/PrivateBusFixture.h"
#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using Event = LocalAgentPresence::Event;
using namespace std::chrono_literals;

namespace {

// Network reports as the test gives them.
class ScriptedReachability : public NetworkReachability {
public:
    // Counted so that a repeated startPresence() would show up as a second start.
    int starts = 0;
    void start() override { ++starts; }
    void report(bool reachable) { Q_EMIT reported(reachable); }
};

// The agent the events act on: its status moves as a store's would.
class ScriptedAgent : public LocalAgentPresenceSubject {
public:
    QObject storeObject;
    // Only the pointer's identity matters here: tests aim it at another object to mimic a replaced
    // store, or at null for no store.
    QObject* store = &storeObject;
    AgentStatus status = AgentStatus::listening();
    bool owner = true;
    QStringList calls;
    // While set, a pause for sleep waits until the test settles it.
    std::optional<SharedOutcome<void>> pauseGate;

    QObject* presenceStore() const override { return store; }
    AgentStatus presenceStatus() const override { return status; }
    bool presenceOwner() const override { return owner; }
    QCoro::Task<void> pauseForSleep() override {
        // Recorded before the gate, so a test can see that the pause has begun while it is still
        // unfinished.
        calls << "pauseForSleep";
        if (pauseGate) {
            // The copy lives in the coroutine frame, so the wait does not depend on the optional
            // staying set. It shares its outcome with the field, so setValue() on the field
            // resumes it.
            const SharedOutcome<void> gate = *pauseGate;
            co_await gate;
        }
        // Set only after the gate opens: a paused status therefore means that the pause has
        // finished.
        status = AgentStatus::paused(AgentPauseReason::systemSleep);
    }
    QCoro::Task<void> pauseOffline() override {
        calls << "pauseOffline";
        status = AgentStatus::paused(AgentPauseReason::offline);
        co_return;
    }
    QCoro::Task<void> restart() override {
        calls << "restart";
        status = AgentStatus::listening();
        co_return;
    }
};

// Presence over logind's stand-in on a private bus, handled for a scripted agent on a hand clock.
struct PresenceOnPrivateBus {
    // Members are destroyed in reverse order, so the order matters: presence goes first, then the
    // handler its callback uses, then the agent that the handler refers to, and the bus last.
    test::PrivateBus bus;
    std::unique_ptr<test::FakeLogind> logind;
    // Not owned: it points into the presence object and is valid only as long as that lives.
    ScriptedReachability* network = nullptr;
    std::shared_ptr<test::ManualSpeechClock> hand = std::make_shared<test::ManualSpeechClock>();
    ScriptedAgent agent;
    std::unique_ptr<LocalAgentPresenceHandler> handler;
    std::unique_ptr<LocalAgentPresence> presence;

    bool start() {
        if (bus.address().isEmpty())
            return false;
        logind = std::make_unique<test::FakeLogind>(bus.connect());
        auto reachability = std::make_unique<ScriptedReachability>();
        // Taken before the move below, after which the unique_ptr is empty.
        network = reachability.get();
        presence = std::make_unique<LocalAgentPresence>(
            std::make_unique<LogindSleepMonitor>("pausing the agent", bus.connect()),
            std::move(reachability));
        handler = std::make_unique<LocalAgentPresenceHandler>(
            agent, AgentClock::driven(hand, QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc())));
        // Set before startPresence(), because an event that arrives with no handler is lost. The
        // returned task lets presence hold the sleep delay until the pause has finished.
        presence->setOnEvent([this](Event event) { return handler->handlePresence(event); });
        presence->startPresence();
        // Success means that exactly one inhibitor was taken and is held, so tests can start from
        // index 0 without waiting again.
        return logind->isRegistered() &&
               QTest::qWaitFor([&] { return logind->inhibitors().size() == 1 && logind->isHeld(0); }, 5000);
    }
};

// Points $XDG_CONFIG_HOME somewhere else while it lives.
class ConfigHome {
public:
    explicit ConfigHome(const QString& path)
        : m_had(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
        , m_old(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    }
    ~ConfigHome() {
        if (m_had)
            qputenv("XDG_CONFIG_HOME", m_old);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

private:
    // Kept beside the value because qgetenv() returns an empty array for an unset variable as well
    // as for an empty one, and the destructor must restore the right one of the two.
    bool m_had;
    QByteArray m_old;
};

} // namespace

// Sleep pauses the agent, the system may sleep once the pause has finished, and waking
// restarts the agent and takes the delay again.
TEST(LocalAgentPresence, SleepPausesTheAgentBeforeTheDelayIsReleasedAndWakeRestartsIt) {
    PresenceOnPrivateBus f;
    ASSERT_TRUE(f.start()) << f.bus.error().toStdString();
    f.presence->startPresence(); // once only
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return f.logind->inhibitors().size() == 1 && f.network->starts == 1; }, 5000));
    // quiet: a second start would have asked by now
    QTest::qWait(50);
    EXPECT_EQ(f.logind->inhibitors().size(), 1);
    EXPECT_EQ(f.network->starts, 1);

    // Must be set before the sleep signal; without a gate the pause would finish at once and the
    // held delay could not be observed.
    f.agent.pauseGate = SharedOutcome<void>();
    f.logind->prepareForSleep(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.agent.calls == QStringList{"pauseForSleep"}; }, 5000));
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_TRUE(f.logind->isHeld(0)); // the pause is still under way
    f.agent.pauseGate->setValue();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.logind->isHeld(0); }, 5000));
    // The delay is already released here, so a paused status shows that the pause came first.
    EXPECT_EQ(f.agent.status, AgentStatus::paused(AgentPauseReason::systemSleep));

    f.logind->prepareForSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.agent.calls.size() == 2; }, 5000));
    EXPECT_EQ(f.agent.calls, (QStringList{"pauseForSleep", "restart"}));
    // The list keeps released inhibitors: after the wake it has two entries, the first let go and
    // the second held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.logind->heldCount() == 1; }, 5000));
    EXPECT_EQ(f.logind->inhibitors().size(), 2);
}

// A power-off that was announced but never came: the agent restarts 90 seconds later, unless
// something else brought it back or replaced it meanwhile.
TEST(LocalAgentPresence, APowerOffThatNeverCameRestartsTheAgentAfterNinetySeconds) {
    struct Case {
        const char* name;
        std::function<void(ScriptedAgent&)> meanwhile;
        QStringList calls;
    };
    // Declared outside the loop so that it outlives each agent that is pointed at it.
    QObject otherStore;
    const std::vector<Case> cases = {
        {"nothing happens", [](ScriptedAgent&) {}, {"pauseForSleep", "restart"}},
        {"the store was replaced",
         [&](ScriptedAgent& agent) { agent.store = &otherStore; },
         {"pauseForSleep"}},
        {"slept and woke",
         [](ScriptedAgent& agent) { agent.status = AgentStatus::listening(); },
         {"pauseForSleep"}},
        {"the owner signed out", [](ScriptedAgent& agent) { agent.owner = false; }, {"pauseForSleep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresenceOnPrivateBus f;
        ASSERT_TRUE(f.start()) << f.bus.error().toStdString();
        f.logind->prepareForShutdown(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.logind->isHeld(0); }, 5000)); // paused, then let go
        EXPECT_EQ(f.agent.calls, QStringList{"pauseForSleep"});

        // 89 seconds must do nothing and one more makes 90, which pins the delay from both sides.
        f.hand->advance(89s);
        // quiet: time for what must not happen
        QTest::qWait(20);
        EXPECT_EQ(f.agent.calls, QStringList{"pauseForSleep"});
        // The change comes after the countdown has begun, so store, status and owner have to be
        // looked at when it ends, not only when it starts.
        c.meanwhile(f.agent);
        f.hand->advance(1s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.agent.calls == c.calls; }, 5000));
        EXPECT_EQ(f.agent.calls, c.calls);
    }
}

// What each event does, by the agent's status; nothing unless the person owns the agent.
TEST(LocalAgentPresenceHandler, EachEventActsOnlyFromItsStatuses) {
    struct Case {
        Event event;
        AgentStatus status;
        bool owner;
        QStringList calls;
    };
    const AgentStatus listening = AgentStatus::listening();
    const AgentStatus handling = AgentStatus::handling("c1");
    const AgentStatus connecting = AgentStatus::connecting();
    const AgentStatus idle = AgentStatus::idle();
    const AgentStatus asleep = AgentStatus::paused(AgentPauseReason::systemSleep);
    const AgentStatus offline = AgentStatus::paused(AgentPauseReason::offline);
    const AgentStatus byUser = AgentStatus::paused(AgentPauseReason::user);
    // A pause is undone by its own counterpart: didWake restarts an agent paused for sleep but not
    // one paused by the user, and online restarts one that is offline but not one asleep.
    // Likewise, offline leaves a sleeping agent's pause reason alone.
    const std::vector<Case> cases = {
        {Event::willSleep, listening, true, {"pauseForSleep"}},
        {Event::willSleep, handling, true, {"pauseForSleep"}},
        {Event::willSleep, connecting, true, {"pauseForSleep"}},
        {Event::willSleep, idle, true, {}},
        {Event::willSleep, listening, false, {}},
        {Event::didWake, asleep, true, {"restart"}},
        {Event::didWake, byUser, true, {}},
        {Event::didWake, asleep, false, {}},
        {Event::willPowerOff, byUser, true, {}},
        {Event::offline, handling, true, {"pauseOffline"}},
        {Event::offline, asleep, true, {}},
        {Event::online, offline, true, {"restart"}},
        {Event::online, asleep, true, {}},
    };
    // Shared by the cases and never advanced, so no delayed restart can add a call.
    auto hand = std::make_shared<test::ManualSpeechClock>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.event) << " from " << int(c.status.kind()) << " owner " << c.owner);
        ScriptedAgent agent;
        agent.status = c.status;
        agent.owner = c.owner;
        LocalAgentPresenceHandler handler(agent, AgentClock::driven(hand, QDateTime::currentDateTimeUtc()));
        // Awaited to its end, so the list of calls can be compared without polling.
        test::await(handler.handlePresence(c.event));
        EXPECT_EQ(agent.calls, c.calls);
    }
    // Without a store nothing happens at all.
    ScriptedAgent storeless;
    // Status and owner keep their defaults, listening and true, for which willSleep pauses in the
    // first row above; the null store alone makes the difference.
    storeless.store = nullptr;
    LocalAgentPresenceHandler handler(storeless, AgentClock::driven(hand, QDateTime::currentDateTimeUtc()));
    test::await(handler.handlePresence(Event::willSleep));
    EXPECT_TRUE(storeless.calls.isEmpty());
}

// Reachability yields one event per change; `online` starts true and follows the network even
// while no handler listens.
TEST(LocalAgentPresence, ReachabilityReportsOnlyChanges) {
    auto reachability = std::make_unique<ScriptedReachability>();
    ScriptedReachability* network = reachability.get();
    // The connection name is not registered with Qt, so the monitor has no bus and only the
    // scripted network supplies events.
    LocalAgentPresence presence(
        std::make_unique<LogindSleepMonitor>("x", QDBusConnection("orvane-no-such-bus")),
        std::move(reachability));
    QList<Event> events;
    presence.startPresence();
    EXPECT_TRUE(presence.online());
    // The change is taken into online() but its event is dropped, not queued: the handler set
    // below never receives it.
    network->report(false); // no handler yet
    EXPECT_FALSE(presence.online());

    presence.setOnEvent([&](Event event) -> QCoro::Task<void> {
        events << event;
        co_return;
    });
    // Already offline, so this yields nothing. Of the next five reports the first true, the
    // following false and the last true are changes, which gives online, offline, online.
    network->report(false);
    network->report(true);
    network->report(true);
    network->report(false);
    network->report(false);
    network->report(true);
    // Compared without a wait, so events must reach the handler within report() itself.
    EXPECT_EQ(events, (QList{Event::online, Event::offline, Event::online}));
    EXPECT_TRUE(presence.online());
}

// The token starts empty, compares by value and can be cleared again with nullopt.
TEST(LocalAgentPresence, KeepsTheProcessActivityTokenAsGiven) {
    LocalAgentPresence presence(
        std::make_unique<LogindSleepMonitor>("x", QDBusConnection("orvane-no-such-bus")),
        std::make_unique<ScriptedReachability>());
    EXPECT_EQ(presence.activity(), std::nullopt);
    presence.setActivity(LocalAgentPresence::ProcessActivity{"listening"});
    EXPECT_EQ(presence.activity(), LocalAgentPresence::ProcessActivity{"listening"});
    presence.setActivity(std::nullopt);
    EXPECT_EQ(presence.activity(), std::nullopt);
}

TEST(LocalAgentPresence, OpeningAtLoginWritesAndRemovesTheAutostartEntry) {
    QTemporaryDir home;
    // Declared after the folder, so the variable is restored before the folder is deleted.
    ConfigHome config(home.path());
    // Built only after the variable points to the temporary folder. The assertion on its path
    // stops the test before it could write to the user's own autostart folder.
    const XdgAutostartEntry entry = XdgAutostartEntry::forApplication();
    ASSERT_TRUE(entry.filePath().startsWith(home.path() + "/autostart/"));
    LocalAgentPresence::setOpensAtLogin(true);
    // The entry was created before the file was written, so status() has to look at the disk anew
    // instead of remembering.
    EXPECT_EQ(entry.status(), LoginItem::Status::enabled);
    QFile file(entry.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The path is expected in quotes, which keeps one with spaces a single argument.
    EXPECT_TRUE(file.readAll().contains("Exec=\"" +
                                        QFile::encodeName(QCoreApplication::applicationFilePath()) + "\""));
    file.close();
    LocalAgentPresence::setOpensAtLogin(false);
    // Switching off deletes the file instead of leaving a disabled entry behind.
    EXPECT_FALSE(QFile::exists(entry.filePath()));
    EXPECT_EQ(entry.status(), LoginItem::Status::notRegistered);
}

} // namespace orvane::ORVANE_TEST_FILE
