/*
 * Checks how clicks on desktop notifications travel from the notification service through the
 * delegate to a place in the application, how quitting is held back for a preparation, and when an
 * update feed counts as configured. A fake service emits the clicks; the delegate keeps them until
 * a handler is set and flushed, and afterwards passes them straight on. The quit tests replace the
 * terminate step with a counter, so that quitting can be watched from inside the running test.
 */
#include "api/core/WebAddresses.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppModel.h"
#include "app/shell/AppUpdater.h"
#include "app/shell/LocalAgentNotificationTap.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/platform/DesktopNotifications.h"
#include "kit/session/SessionStorage.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <qcoro/qcorotimer.h>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

using Tap = LocalAgentNotificationTap;

// Stands in for the desktop's notification service: the test clicks notifications itself.
class FakeDesktopNotifications : public DesktopNotifications {
public:
    QList<DesktopNotification> posted;
    // Records the notification and ignores the failure callback, so posting succeeds as far as the
    // caller can tell.
    void post(const DesktopNotification& notification, OnFailure) override { posted.append(notification); }
    QCoro::Task<bool> serviceAvailable() override { co_return true; }
    // The signal is delivered within the call, as sender and receiver share a thread. Tests can
    // therefore read the result on the next line without waiting.
    void click(const QString& action, std::optional<QString> category, QVariantMap payload) {
        Q_EMIT activated(NotificationActivation{action, std::move(category), std::move(payload)});
    }
};

// Values are QVariants, so a test can also put in something other than a string, such as the
// number 42 below.
QVariantMap payload(std::initializer_list<std::pair<const char*, QVariant>> entries) {
    QVariantMap map;
    for (const auto& [key, value] : entries)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

// Resolves when `finish` is called; until then the awaiting coroutine stays suspended.
struct Latch {
    std::shared_ptr<bool> open = std::make_shared<bool>(false);
    QCoro::Task<void> wait() {
        // Copies the shared pointer into the coroutine's frame, so the flag stays valid there even
        // if the Latch goes first.
        auto flag = open;
        // Looks at the flag every 5 ms. After it is set the coroutine still needs the event loop
        // to run before it goes on.
        while (!*flag) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(5);
            co_await timer;
        }
    }
};

class AppDelegateTapsTest : public ::testing::Test {
protected:
    std::unique_ptr<AppModel> makeApp() {
        // A new random suite name, a cache in the temporary directory and a session kept in
        // memory: no test sees what another one left behind.
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.delegate" + QUuid::createUuid().toString(QUuid::Id128)));
        return std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                             std::make_shared<InMemorySessionStorage>()});
    }
    QTemporaryDir dir;
    FakeDesktopNotifications bus;
};

} // namespace

TEST_F(AppDelegateTapsTest, TapsBeforeTheHandlerWaitAndArriveInOrderOnce) {
    AppDelegate delegate(&bus);
    bus.click(DesktopNotifications::defaultAction, Tap::draftCategory,
              payload({{"requestId", "r1"}, {"conversationId", 42}, {"environmentId", "production"}}));
    bus.click(Tap::openSettingsAction, std::nullopt, {});
    // The list is indexed next, so a wrong size has to stop the test here.
    ASSERT_EQ(delegate.pendingTaps().size(), 2);
    // A value that is not a string counts as absent.
    EXPECT_EQ(delegate.pendingTaps()[0],
              (Tap{DesktopNotifications::defaultAction, Tap::draftCategory, QStringLiteral("r1"),
                   std::nullopt, QStringLiteral("production")}));

    QList<Tap> delivered;
    delegate.flushPendingTaps(); // without a handler: nothing happens
    EXPECT_EQ(delegate.pendingTaps().size(), 2);
    delegate.setOnNotificationTap([&](const Tap& tap) { delivered.append(tap); });
    // Flushed twice on purpose: the first call empties the queue in the order of the clicks, and
    // the second must deliver nothing, so the count stays at 2.
    delegate.flushPendingTaps();
    delegate.flushPendingTaps();
    ASSERT_EQ(delivered.size(), 2);
    EXPECT_EQ(delivered[0].category, Tap::draftCategory);
    EXPECT_EQ(delivered[1].action, Tap::openSettingsAction);
    EXPECT_TRUE(delegate.pendingTaps().isEmpty());

    // With a handler in place the tap arrives at once, needs no flush and is not queued.
    bus.click(Tap::openWebAction, std::nullopt, {});
    EXPECT_EQ(delivered.size(), 3);
    EXPECT_TRUE(delegate.pendingTaps().isEmpty());
}

TEST_F(AppDelegateTapsTest, TapsBecomeRoutes) {
    auto app = makeApp();
    const ServerEnvironment environment = app->services()->environment();
    QList<QUrl> opened;
    QList<std::pair<QString, std::optional<QString>>> reviews;
    int broughtForward = 0;
    // The three ways out of the application are replaced by recorders, so no browser or window
    // opens and each route can be told from the others.
    app->openExternalURL = [&](const QUrl& url) { opened.append(url); };
    app->openDraftReview = [&](const QString& conversation, const std::optional<QString>& request) {
        reviews.append({conversation, request});
    };
    app->openMainWindow = [&] { ++broughtForward; };

    AppDelegate delegate(&bus);
    delegate.setOnNotificationTap([&](const Tap& tap) { app->handleLocalAgentTap(tap); });

    // The request id "r/1" contains a slash to show that it is percent-encoded in the query, as
    // "r%2F1".
    const QUrl inquiry = WebAddresses::webURL(environment, QStringLiteral("/settings/discovery"),
                                              QStringLiteral("inquiry=r%2F1"));
    enum class Expect { settings, web, review, nothing };
    // The rules behind the table: opening the settings wins over whatever the payload holds. A
    // review goes to the conversation if there is one, else to the inquiry's web page if there is
    // a request, else to the agent settings. A payload naming another environment ends in the
    // settings too, even when it has a conversation and a request.
    const struct {
        const char* name;
        QString action;
        std::optional<QString> category;
        QVariantMap payload;
        Expect expect;
    } cases[] = {
        {"body of a draft with a conversation", DesktopNotifications::defaultAction, Tap::draftCategory,
         payload({{"requestId", "r/1"}, {"conversationId", "c1"}}), Expect::review},
        {"review without a conversation opens the inquiry", Tap::reviewAction, std::nullopt,
         payload({{"requestId", "r/1"}, {"conversationId", ""}}), Expect::web},
        {"draft without conversation or request",
         DesktopNotifications::defaultAction,
         Tap::draftCategory,
         {},
         Expect::settings},
        {"open settings", Tap::openSettingsAction, Tap::draftCategory,
         payload({{"requestId", "r/1"}, {"conversationId", "c1"}}), Expect::settings},
        {"open web", Tap::openWebAction, std::nullopt, payload({{"requestId", "r/1"}}), Expect::web},
        {"open web without a request", Tap::openWebAction, std::nullopt, payload({{"requestId", ""}}),
         Expect::settings},
        {"another server's tap", Tap::reviewAction, Tap::draftCategory,
         payload({{"requestId", "r/1"}, {"conversationId", "c1"}, {"environmentId", "staging"}}),
         Expect::settings},
        {"this server named", Tap::openWebAction, std::nullopt,
         payload({{"requestId", "r/1"}, {"environmentId", environment.id}}), Expect::web},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything recorded is reset for each row, so a route left over from the row before
        // cannot satisfy this one.
        opened.clear();
        reviews.clear();
        broughtForward = 0;
        app->setPendingShellAction(std::nullopt);
        bus.click(c.action, c.category, c.payload);
        // Compares two truths, so the row fails both when the settings are expected and not
        // parked, and when they are parked without being expected.
        EXPECT_EQ(app->pendingShellAction() == ShellAction::settingsPage(SettingsTab::agent),
                  c.expect == Expect::settings);
        EXPECT_EQ(opened, c.expect == Expect::web ? QList<QUrl>{inquiry} : QList<QUrl>{});
        EXPECT_EQ(reviews.size(), c.expect == Expect::review ? 1 : 0);
        // The browser page leaves the window where it is; every other route brings it forward.
        EXPECT_EQ(broughtForward, c.expect == Expect::web ? 0 : 1);
    }

    // In demo mode the web page gives way to the agent settings.
    await(app->services()->enterDemo(ServiceAPI(DemoBackend::create())));
    ASSERT_TRUE(app->services()->isDemo());
    opened.clear();
    app->setPendingShellAction(std::nullopt);
    bus.click(Tap::openWebAction, std::nullopt, payload({{"requestId", "r1"}}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(app->pendingShellAction(), ShellAction::settingsPage(SettingsTab::agent));
}

TEST(AppDelegateQuit, QuitsAtOnceWithoutAPreparation) {
    AppDelegate delegate;
    int terminated = 0;
    delegate.setTerminate([&] { ++terminated; });
    delegate.requestQuit();
    // Read without running the event loop: with nothing to prepare, the quit happens inside
    // requestQuit().
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(delegate.preparingToQuit());
}

TEST(AppDelegateQuit, WaitsForThePreparationAndStartsItOnce) {
    AppDelegate delegate;
    int terminated = 0;
    int started = 0;
    Latch gate;
    delegate.setTerminate([&] { ++terminated; });
    // Counts its starts and then hangs on the latch, which keeps the delegate in its preparing
    // state for as long as the test wants.
    delegate.setPrepareToQuit([&]() -> QCoro::Task<void> {
        ++started;
        co_await gate.wait();
    });
    delegate.requestQuit();
    EXPECT_TRUE(delegate.preparingToQuit());
    // A second request during the preparation is told to wait as well, and started staying at 1
    // shows that it joins the one under way.
    EXPECT_EQ(delegate.applicationShouldTerminate(), AppDelegate::TerminateReply::later);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(terminated, 0);

    *gate.open = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminated > 0; }, 2000));
    // One termination answers both requests; the pause below gives a second one time to show
    // itself.
    EXPECT_EQ(terminated, 1);
    // quiet: time for what must not happen
    QTest::qWait(30);
    EXPECT_EQ(terminated, 1);
}

TEST(AppDelegateQuit, AHungPreparationDoesNotKeepTheApplicationAlive) {
    AppDelegate delegate;
    int terminated = 0;
    Latch never;
    // Cuts the waiting time to 50 ms, so the test sees the limit run out without a long pause.
    delegate.setQuitWaitMs(50);
    delegate.setTerminate([&] { ++terminated; });
    delegate.setPrepareToQuit([&]() -> QCoro::Task<void> { co_await never.wait(); });
    delegate.requestQuit();
    // The limit needs the event loop to pass, so directly after the request nothing has ended yet.
    EXPECT_EQ(terminated, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminated > 0; }, 2000));
    delegate.requestQuit(); // already on its way out
    EXPECT_EQ(terminated, 1);
    *never.open = true; // let the suspended preparation end before the test does
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(terminated, 1);
}

TEST(AppDelegateQuit, EveryQuitOfTheApplicationGoesThroughTheDelegate) {
    AppDelegate delegate;
    int terminated = 0;
    delegate.setTerminate([&] { ++terminated; });
    delegate.install();
    // Closing the last window quits too, through the same quit event.
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    QEvent quit(QEvent::Quit);
    // sendEvent hands the event over before it returns, so the counter can be read at once. The
    // application object is the target, because that is where Qt sends its quit events.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_EQ(terminated, 1);
    // While something leads back to the application (the agent's tray icon) it outlives its
    // windows; once that is gone, closing the last window quits again.
    delegate.setKeepsRunningWithoutWindows(true);
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    delegate.setKeepsRunningWithoutWindows(false);
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
}

TEST(AppUpdater, LinuxBuildsHaveNoController) {
    const auto https = QStringLiteral("https://updates.example.com/feed.xml");
    // Each refused row breaks one condition. The address must begin with https in lower case, so
    // "HTTPS" is refused. The key must be a string with more than spaces and tabs in it; a line
    // break counts as content, so "\n" is accepted, and the number 5 is refused for its type.
    const struct {
        QVariantMap info;
        bool configured;
    } cases[] = {
        {{{"SUFeedURL", https}, {"SUPublicEDKey", "key"}}, true},
        {{{"SUFeedURL", "http://updates.example.com/feed.xml"}, {"SUPublicEDKey", "key"}}, false},
        {{{"SUFeedURL", "HTTPS://updates.example.com/feed.xml"}, {"SUPublicEDKey", "key"}}, false},
        {{{"SUFeedURL", https}, {"SUPublicEDKey", " \t "}}, false},
        {{{"SUFeedURL", https}, {"SUPublicEDKey", "\n"}}, true},
        {{{"SUFeedURL", https}, {"SUPublicEDKey", 5}}, false},
        {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppUpdater::isConfigured(c.info), c.configured)
            << c.info.value("SUFeedURL").toString().toStdString();

    AppUpdater updater(cases[0].info); // configured, but this system has no update engine
    EXPECT_FALSE(updater.isAvailable());
    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.checkForUpdates(); // nothing to act on
    // The choice is remembered even though there is no engine to carry it out.
    updater.setAutomaticallyChecks(true);
    EXPECT_TRUE(updater.automaticallyChecks());
}

} // namespace orvane::ORVANE_TEST_FILE
