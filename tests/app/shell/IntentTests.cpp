/*
 * Follows an action asked for from outside the window: command line arguments are parsed into a
 * request, the request is parked in the one shared PendingIntent, and the main window carries it
 * out once the session, open sheets and the composer allow. The hand-off holds a single request,
 * so a newer one replaces what still waits. The last two tests cover ObservationWatch, which runs
 * its handler from the event loop after something it follows has changed, so they run events
 * between a change and its check.
 */
#include "app/assistant/AssistantModel.h"
#include "app/shell/AppIntents.h"
#include "app/shell/AppModel.h"
#include "app/shell/AppRecording.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/ObservationWatch.h"
#include "app/shell/PendingIntent.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/interactions/DeviceRecordingModel.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using Request = PendingIntent::Request;

namespace {

// The second pass picks up work that handlers in the first one queued and left behind.
void processEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The shared hand-off outlives every test; each starts from a clean one.
class PendingIntentTest : public ::testing::Test {
protected:
    // Cleared on both sides, so neither a request left from earlier nor one left by this test
    // reaches another window.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        PendingIntent::shared().setRequest(std::nullopt);
        // Tests install lambdas that capture a local counter by reference, so the hook must be
        // gone before another test submits.
        PendingIntent::shared().openMainWindow = {};
    }

    // A running application signed in to the offline demo, its workspace loaded.
    std::unique_ptr<AppModel> makeSignedInApp() { return test::demoAppModel(dir); }
    // The stores are waited for separately, as they may appear only after start() has finished. A
    // failing ASSERT leaves this function alone, not the test that called it.
    static void start(AppModel& app) {
        await(app.start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.services()->stores() != nullptr; }, 3000));
        ASSERT_TRUE(app.services()->session()->state().isSignedIn());
        ASSERT_TRUE(app.services()->stores());
    }

    // A member rather than a local, so the folder outlives the application model each test body
    // makes on it.
    QTemporaryDir dir;
};

} // namespace

TEST(AppIntentArguments, ParsesActionsAndLeavesTheRest) {
    struct Case {
        QStringList arguments;
        std::optional<Request> request;
        QStringList rest;
    };
    // An option's value may follow as its own argument or after an equals sign, with the same
    // result. A missing or blank title gives a composer request with an empty title, not a
    // failure. Whatever belongs to the action is taken out of the rest, also when the action is
    // unknown: "--intent delete-everything" leaves just "orvane".
    const std::vector<Case> cases = {
        {{"orvane", "--intent", "create-issue", "--title", "Fix the gate"},
         Request::composer("Fix the gate"),
         {"orvane"}},
        {{"orvane", "--intent=create-issue", "--title=A b"}, Request::composer("A b"), {"orvane"}},
        {{"orvane", "--intent", "create-issue"}, Request::composer(""), {"orvane"}},
        {{"orvane", "--intent", "create-issue", "--title", "   "}, Request::composer(""), {"orvane"}},
        {{"orvane", "--intent", "open-my-work"}, Request::work(), {"orvane"}},
        {{"orvane", "--intent", "ask-orvane", "--question", "What is due?"},
         Request::assistant("What is due?"),
         {"orvane"}},
        {{"orvane", "--intent", "record-meetings"},
         Request::record(PendingIntent::RecordTarget::calendar),
         {"orvane"}},
        {{"orvane", "--intent", "record-email"},
         Request::record(PendingIntent::RecordTarget::mail),
         {"orvane"}},
        {{"orvane", "--intent", "delete-everything"}, std::nullopt, {"orvane"}},
        // No action: links and launch options pass through untouched.
        {{"orvane", "orvane://open/issues", "--demo"},
         std::nullopt,
         {"orvane", "orvane://open/issues", "--demo"}},
        // A title is text, never a link or an option of its own.
        {{"orvane", "--intent", "create-issue", "--title", "orvane://open/x", "--demo"},
         Request::composer("orvane://open/x"),
         {"orvane", "--demo"}},
    };
    for (const Case& c : cases) {
        const AppIntentArguments parsed = AppIntentArguments::parse(c.arguments);
        EXPECT_EQ(parsed.request, c.request) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(parsed.rest, c.rest) << c.arguments.join(' ').toStdString();
    }
    // An unknown action is reported by name, which tells it apart from arguments that ask for no
    // action, although both parse to no request.
    EXPECT_EQ(AppIntentArguments::parse({"orvane", "--intent", "nope"}).unknownIntent, "nope");
}

TEST_F(PendingIntentTest, SubmitParksOneRequestAndOpensTheWindowOnlyWhenNoneIsVisible) {
    PendingIntent& pending = PendingIntent::shared();
    QSignalSpy changes(&pending, &PendingIntent::requestChanged);

    // Nothing installed yet: the request just waits.
    pending.submit(Request::assistant("Q1"));
    EXPECT_EQ(pending.request(), Request::assistant("Q1"));

    int opened = 0;
    pending.openMainWindow = [&] { ++opened; };
    // Submitting an equal request again emits no change, so the count stays at 1 from before the
    // hook was set, yet the window is still asked for: opened goes from 0 to 1.
    pending.submit(Request::assistant("Q1")); // the same request: no news
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(opened, 1);
    pending.submit(Request::assistant("Q2")); // replaces the first
    EXPECT_EQ(pending.request(), Request::assistant("Q2"));
    EXPECT_EQ(changes.count(), 2);

    QWidget other;
    other.setObjectName("settings");
    other.show();
    pending.submit(Request::work());
    // The three calls are the repeated Q1, Q2 and this one; the visible "settings" window
    // prevented none of them.
    EXPECT_EQ(opened, 3); // a window of another name does not count

    QWidget main;
    // The object name is what marks a window as the main one; while it is visible, submit leaves
    // the hook alone.
    main.setObjectName("main");
    main.show();
    pending.submit(Request::record(PendingIntent::RecordTarget::mail));
    EXPECT_EQ(opened, 3);
    main.showMinimized();
    processEvents();
    if (main.isMinimized()) { // the offscreen platform may not minimise
        pending.submit(Request::work());
        // A minimised main window counts as not visible, so the hook is called again.
        EXPECT_EQ(opened, 4);
    }
}

TEST_F(PendingIntentTest, ArgumentsFromASecondStartSubmitTheirActionAndKeepTheLinks) {
    int opened = 0;
    PendingIntent::shared().openMainWindow = [&] { ++opened; };
    const QStringList rest =
        AppIntents::perform({"orvane", "--intent", "open-my-work", "orvane://open/inbox"});
    EXPECT_EQ(rest, (QStringList{"orvane", "orvane://open/inbox"}));
    EXPECT_EQ(PendingIntent::shared().request(), Request::work());
    EXPECT_EQ(opened, 1); // no main window is up
    // Without an action nothing is submitted, so a plain link does not ask for the main window by
    // this route.
    AppIntents::perform({"orvane", "orvane://open/inbox"});
    EXPECT_EQ(opened, 1);
}

TEST_F(PendingIntentTest, TheWindowCarriesRequestsOutOnceSignedInAndWaitsForSheets) {
    auto app = makeSignedInApp();
    // The window exists before the application starts, so the request below is parked during
    // restoring and goes out when the session turns signed in, with no second submit.
    MainWindowView window(app.get());
    PendingIntent& pending = PendingIntent::shared();
    MacRouter* router = window.router();

    pending.submit(Request::work());
    EXPECT_TRUE(pending.request()); // restoring: waits
    start(*app);
    EXPECT_FALSE(pending.request());
    EXPECT_EQ(router->sidebar().kind, SidebarItem::Kind::work);

    // Gives the work request something to clear: a pushed issue and an open palette, both of which
    // must go so that the section itself is in view.
    router->push(ContentSelection::of(ContentSelection::Kind::issue, "I1"));
    router->setPaletteShown(true);
    pending.submit(Request::work());
    EXPECT_FALSE(router->paletteShown());
    EXPECT_TRUE(router->path().isEmpty());

    // A sheet of another kind holds everything but a question back.
    window.show();
    auto* sheet = new QDialog(&window);
    // A window-modal dialog stands in for the sheet. The window owns it as its parent, hence the
    // bare pointer.
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
    pending.submit(Request::record(PendingIntent::RecordTarget::calendar));
    EXPECT_TRUE(pending.request());
    QSignalSpy asked(&window, &MainWindowView::assistantQuestionAsked);
    // The question takes the place of the parked calendar request, which is therefore never
    // carried out; the recording spy below counts only the mail one.
    pending.submit(Request::assistant("What is due?"));
    EXPECT_FALSE(pending.request());
    EXPECT_TRUE(router->assistantShown());
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().first().toString(), "What is due?");
    // The question is the coordinator's to keep until the chat can take it.
    AssistantModel* assistant = app->assistant();
    ASSERT_TRUE(assistant);
    // Where the question is found depends on how far the chat has come: still pending, placed in
    // the draft, or already sent as an item of the session.
    EXPECT_TRUE(assistant->pendingQuestion() == "What is due?" || assistant->draft() == "What is due?" ||
                (assistant->session() && !assistant->session()->items().isEmpty()));

    QSignalSpy recorded(&window, &MainWindowView::recordInteractionsAsked);
    pending.submit(Request::record(PendingIntent::RecordTarget::mail));
    EXPECT_TRUE(pending.request());
    sheet->close(); // the sheet ends: the request goes through
    // Events are run before the check, so the request need not go through inside close() itself.
    processEvents();
    EXPECT_FALSE(pending.request());
    EXPECT_EQ(recorded.count(), 1);
    // A recording request also brings its controls into view, on the AI tab of the settings.
    EXPECT_EQ(router->sidebar().kind, SidebarItem::Kind::settings);
    EXPECT_EQ(router->settingsTab(), SettingsTab::ai);
    // The application's recorder has started on the mail folders.
    EXPECT_NE(recordingOf(app.get())->state(RecordedInteractionSource::appleMail),
              DeviceRecordingModel::SourceState{});

    // While the composer pulls a draft out of a note, a new composer waits.
    router->setComposerExtracting(true);
    pending.submit(Request::composer("Call back"));
    EXPECT_TRUE(pending.request());
    // Clearing the flag is enough to release the request: no events are run before the next check,
    // so the composer opens within this call.
    router->setComposerExtracting(false);
    EXPECT_FALSE(pending.request());
    EXPECT_TRUE(router->composerShown());
    EXPECT_EQ(router->composerSeedTitle(), "Call back");
}

TEST_F(PendingIntentTest, AComposerRequestMadeOverThePaletteOpensAfterItLeaves) {
    auto app = makeSignedInApp();
    MainWindowView window(app.get());
    start(*app);
    MacRouter* router = window.router();
    router->setPaletteShown(true);
    PendingIntent::shared().submit(Request::composer("Order timber"));
    // The palette closes at once, while the composer opens from a later turn of the event loop, so
    // the test waits for it.
    EXPECT_FALSE(router->paletteShown());
    EXPECT_FALSE(router->composerShown()); // not yet
    EXPECT_TRUE(QTest::qWaitFor([&] { return router->composerShown(); }, 2000));
    EXPECT_EQ(router->composerSeedTitle(), "Order timber");
}

TEST_F(PendingIntentTest, ARequestIsNeverCarriedOutForAnotherPerson) {
    auto app = makeSignedInApp();
    MainWindowView window(app.get());
    start(*app);
    SessionStore* session = app->services()->session();
    // A copy, because the state it is read from is replaced several times below.
    const Session first = *session->state().session();
    PendingIntent& pending = PendingIntent::shared();

    // Parked while a sheet is up, then the person signs out: dropped.
    window.show();
    auto* sheet = new QDialog(&window);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
    // The sheet stays open to the end of the test, so each request remains parked and can only
    // disappear by being dropped.
    pending.submit(Request::work());
    ASSERT_TRUE(pending.request());
    session->setState(SessionState::signedOut());
    EXPECT_FALSE(pending.request());

    // A refresh of the same session keeps it; another person's session drops it.
    session->setState(SessionState::signedIn(first));
    pending.submit(Request::composer("Mine"));
    ASSERT_TRUE(pending.request());
    Session refreshed = first;
    // Only the expiry moves while the token stays, so this counts as the same person's session.
    refreshed.expiresAt = first.expiresAt.addDays(1);
    session->setState(SessionState::signedIn(refreshed));
    EXPECT_EQ(pending.request(), Request::composer("Mine"));

    Session someoneElse = first;
    // A different token alone makes it another person's session, though everything else is copied
    // from the first.
    someoneElse.token = "another-token";
    session->setState(SessionState::signedIn(someoneElse));
    EXPECT_FALSE(pending.request());

    // Into a gate with the same session keeps it; out of a session altogether drops it.
    pending.submit(Request::work());
    session->setState(SessionState::gated(Gate::emailUnverified, someoneElse));
    EXPECT_TRUE(pending.request());
    // This state is made without a session, so nothing ties the parked request to a person any
    // more.
    session->setState(SessionState::exchanging());
    EXPECT_FALSE(pending.request());
    sheet->close();
}

TEST(ObservationWatch, CallsOnceAfterAChangeAndFollowsWhatTheReadReads) {
    MacRouter a;
    std::unique_ptr<MacRouter> b;
    auto watch = std::make_unique<ObservationWatch>();
    int calls = 0;
    QString seen;
    // The first function names the signals to follow, and the second runs after one of them has
    // fired. The first is run again for each round, which is how the set of followed objects can
    // change.
    watch->arm(
        [&](ObservationWatch::Tracker& tracker) {
            tracker.follow(&a, &MacRouter::sidebarChanged);
            if (b)
                tracker.follow(b.get(), &MacRouter::pathChanged);
        },
        [&] {
            ++calls;
            seen = a.sidebar().title();
        });

    // Three changes before the event loop runs give one call, and the handler sees the state as it
    // is then: projects, not inbox or issues.
    a.select(SidebarItem::of(SidebarItem::Kind::inbox));
    a.select(SidebarItem::of(SidebarItem::Kind::issues));
    a.select(SidebarItem::of(SidebarItem::Kind::projects));
    EXPECT_EQ(calls, 0); // never inside the change
    processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, SidebarItem::of(SidebarItem::Kind::projects).title());

    a.setPaletteShown(true); // not read
    processEvents();
    EXPECT_EQ(calls, 1);

    // A model that turns up is followed from the next read on.
    b = std::make_unique<MacRouter>();
    // Creating b emits nothing the watch follows, so it takes a change on a to run the read again
    // and pick b up. That makes call 2, and the push on b then makes call 3.
    a.select(SidebarItem::of(SidebarItem::Kind::work));
    processEvents();
    EXPECT_EQ(calls, 2);
    b->push(ContentSelection::of(ContentSelection::Kind::issue, "I1"));
    processEvents();
    EXPECT_EQ(calls, 3);

    // Cancelling also ends the tracking, so the change that follows queues no call.
    watch->setCancelled(true);
    a.select(SidebarItem::of(SidebarItem::Kind::inbox));
    processEvents();
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(watch->isTracking());
}

TEST(ObservationWatch, AHandlerThatCancelsOrReleasingTheWatchEndsTheChain) {
    MacRouter router;
    int calls = 0;
    auto watch = std::make_unique<ObservationWatch>();
    watch->arm([&](ObservationWatch::Tracker& tracker) { tracker.follow(&router, &MacRouter::changed); },
               [&] {
                   ++calls;
                   // Cancelling from inside the handler must stop the watch from arming again, so
                   // the second change leaves the count at 1.
                   watch->setCancelled(true);
               });
    router.setAssistantShown(true);
    processEvents();
    router.setAssistantShown(false);
    processEvents();
    EXPECT_EQ(calls, 1);

    calls = 0;
    watch = std::make_unique<ObservationWatch>();
    watch->arm([&](ObservationWatch::Tracker& tracker) { tracker.follow(&router, &MacRouter::changed); },
               [&] { ++calls; });
    router.setAssistantShown(true);
    // The change has already queued its step, but the watch is destroyed before events run. The
    // step must then not call the handler, and the later change must find nothing listening.
    watch.reset(); // released with a step queued
    processEvents();
    router.setAssistantShown(false);
    processEvents();
    EXPECT_EQ(calls, 0);
}

} // namespace orvane::ORVANE_TEST_FILE
