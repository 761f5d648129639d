/*
 * Drives the shell's parts directly and reads back what they did: launch options, toasts, keys,
 * toolbar buttons, the window's screens, its snapshots and its theme. Keys and toolbar actions
 * meet in a MacRouter, which they change and whose sidebar, path and shown panels the tests then
 * read, along with the widgets that follow it. Tests that need an application model take it from a
 * fixture that keeps settings, cache and session storage apart from the person's own. The theme
 * belongs to the whole process, so the test that switches it puts light back at its end.
 */
#include "app/shell/AppCommands.h"
#include "app/shell/AppModel.h"
#include "app/shell/LaunchOptions.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainSplitView.h"
#include "app/shell/MainToolbar.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/ToastCenter.h"
#include "app/shell/WindowSnapshots.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <limits>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

using S = SidebarItem::Kind;
using C = ContentSelection::Kind;

class ShellTest : public ::testing::Test {
protected:
    // The random suite name gives every model settings of its own, so nothing one test stores can
    // be read by another.
    std::unique_ptr<AppModel> makeApp(LaunchOptions launch = {}) {
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.shell" + QUuid::createUuid().toString(QUuid::Id128)));
        return std::make_unique<AppModel>(
            launch, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                    std::make_shared<InMemorySessionStorage>()});
    }
    // A member of the fixture, so the folder outlives the models and windows that a test body
    // holds as locals.
    QTemporaryDir dir;
};

} // namespace

TEST(LaunchOptions, ReadsTheKeysFromTheCommandLine) {
    // Puts a program name in front, as a process's argument list has one, so the cases list only
    // the keys.
    const auto read = [](QStringList args) {
        return LaunchOptions::fromProcess(QStringList{"orvane"} + args);
    };
    EXPECT_TRUE(read({"--demo"}).demoMode);
    EXPECT_EQ(read({"--OrvaneAppearance", "dark"}).appearance, OrvaneTheme::dark);
    // Values are matched by exact case: "Dark" counts as no choice at all, not as dark.
    EXPECT_EQ(read({"--OrvaneAppearance", "Dark"}).appearance, std::nullopt);
    // A negative delay is raised to zero.
    EXPECT_EQ(read({"--OrvaneSnapshotDelay=-5"}).snapshotDelay, 0);
    EXPECT_EQ(read({"--OrvaneSnapshotDelay", "0.5"}).snapshotDelay, 0.5);
    EXPECT_EQ(read({}).snapshotDelay, 3);
    // Timers wait whole milliseconds up to the largest int: a longer delay waits that long.
    EXPECT_EQ(read({}).snapshotDelayMs(400), 3400);
    // A fraction of a millisecond is cut off, not rounded: 0.0015 s is 1.5 ms, which gives 1.
    EXPECT_EQ(read({"--OrvaneSnapshotDelay", "0.0015"}).snapshotDelayMs(), 1);
    EXPECT_EQ(read({"--OrvaneSnapshotDelay", "1e12"}).snapshotDelayMs(400), std::numeric_limits<int>::max());
    // 2147483.647 s is 2147483647 ms, already the largest int, so the 400 ms on top would overflow
    // it. The limit has to hold for the sum, not just for the delay that was given.
    EXPECT_EQ(read({"--OrvaneSnapshotDelay", "2147483.647"}).snapshotDelayMs(400),
              std::numeric_limits<int>::max());
    EXPECT_EQ(read({"--OrvaneSnapshotDir", "/tmp/x"}).snapshotDir, "/tmp/x");
    // Naming the output file does not by itself switch the self-test on.
    EXPECT_FALSE(read({"--OrvaneSelfTestOutput", "/tmp/o"}).selfTest);
    // The offline sign-in and sign-up preview.
    EXPECT_TRUE(read({"--OrvaneOnboardingPreview", "yes"}).onboardingPreview);
    EXPECT_TRUE(read({"--OrvaneOnboardingPreview=1"}).onboardingPreview);
    EXPECT_FALSE(read({"--OrvaneOnboardingPreview", "no"}).onboardingPreview);
    EXPECT_FALSE(read({}).onboardingPreview);

    // Exactly two numbers parted by a lower-case x are taken. An empty piece between two x's is
    // skipped, so "1200xx800" still gives 1200 by 800, while "1x2x3" has one number too many.
    const std::vector<std::pair<QString, std::optional<QSizeF>>> sizes = {
        {"1200x800", QSizeF(1200, 800)}, {"1200xx800", QSizeF(1200, 800)}, {"1200X800", std::nullopt},
        {"1200 x 800", std::nullopt},    {"1200", std::nullopt},           {"1x2x3", std::nullopt},
    };
    for (const auto& [text, size] : sizes)
        EXPECT_EQ(LaunchOptions::parseWindowSize(text), size) << text.toStdString();
}

TEST(ToastCenter, ToastsStackAndLeaveWhenDismissed) {
    ToastCenter center;
    const QUuid first = center.show(OrvaneTone::ok, "Saved");
    center.show(OrvaneTone::ok, "Saved");
    // Equal toasts are not merged: each show() adds one with its own id, and that id is what
    // dismiss() goes by.
    EXPECT_EQ(center.toasts().size(), 2);
    center.dismiss(first);
    EXPECT_EQ(center.toasts().size(), 1);
    // The timer goes with its toast, so none is left to fire for an id that is no longer there.
    EXPECT_FALSE(center.hasTimer(first));
    center.dismiss(QUuid::createUuid()); // unknown: nothing changes
    EXPECT_EQ(center.toasts().size(), 1);
}

TEST(MainSplitView, GoChordsSingleKeysAndPageKeys) {
    MacRouter router;
    MainSplitView view(nullptr, &router, ShellParts{});
    qint64 clock = 10'000;
    // The view reads the time through nowMs, so the test can let a chord run out by moving clock,
    // without waiting.
    view.nowMs = [&] { return clock; };
    // The key code is 0, so letters are recognised by their text alone; Escape, further down, is
    // sent with its real code.
    const auto press = [&](const QString& text, bool repeat = false) {
        return view.handleKey(0, text, Qt::NoModifier, repeat);
    };

    EXPECT_TRUE(press("g"));
    // A second key 500 ms after "g" still completes the chord; below, one after 1200 ms does not,
    // and is then judged as a key by itself.
    clock += 500;
    EXPECT_TRUE(press("i"));
    EXPECT_EQ(router.sidebar(), SidebarItem::of(S::issues));

    EXPECT_TRUE(press("g"));
    clock += 1200; // too late: "i" is no command of its own
    EXPECT_FALSE(press("i"));
    EXPECT_EQ(router.sidebar(), SidebarItem::of(S::issues));

    EXPECT_TRUE(press("g"));
    EXPECT_FALSE(press("g")); // ends the chord
    EXPECT_TRUE(press("g"));  // a new one
    EXPECT_TRUE(press("s"));
    EXPECT_EQ(router.sidebar().kind, S::settings);
    // Settings does not count as a section, so the router still knows where to go back to.
    EXPECT_EQ(router.lastSection(), SidebarItem::of(S::issues));

    // Control keeps "g" from starting a chord, but Shift does not: the capital G starts one, and
    // the "c" after it goes to cycles instead of opening the composer.
    EXPECT_FALSE(view.handleKey(0, "g", Qt::ControlModifier, false));
    EXPECT_TRUE(view.handleKey(0, "G", Qt::ShiftModifier, false));
    EXPECT_TRUE(press("c"));
    EXPECT_EQ(router.sidebar(), SidebarItem::of(S::cycles));

    EXPECT_TRUE(press("c"));
    EXPECT_TRUE(router.composerShown());
    router.setComposerShown(false);
    EXPECT_FALSE(press("c", true)); // held down: once

    // With a triage item open the same "c" goes to the page as cancel. Page keys, unlike the
    // composer's, also act while held down. The serial counts each one, so "c" and two repeats of
    // "j" make 3, and two equal keys in a row can still be told apart.
    router.select(SidebarItem::of(S::inbox));
    router.push(ContentSelection::of(C::triage, "I1"));
    EXPECT_TRUE(press("c"));
    EXPECT_EQ(router.pageKey()->key, PageKey::cancel);
    EXPECT_TRUE(press("j", true));
    EXPECT_TRUE(press("j", true));
    EXPECT_EQ(router.pageKey()->serial, 3u);

    // Escape goes back while the path has an entry. On an empty path it is reported as not
    // handled.
    EXPECT_TRUE(view.handleKey(Qt::Key_Escape, "\x1b", Qt::NoModifier, false));
    EXPECT_TRUE(router.path().isEmpty());
    EXPECT_FALSE(view.handleKey(Qt::Key_Escape, "\x1b", Qt::NoModifier, false));

    EXPECT_TRUE(press("/"));
    EXPECT_TRUE(router.paletteShown());
}

// The workspace's toolbar (back, inspector, assistant) has nothing to act on in settings.
TEST(MainSplitView, TheToolbarHidesInSettingsAndComesBackAfter) {
    MacRouter router;
    router.select(SidebarItem::of(S::issues));
    MainSplitView view(nullptr, &router, ShellParts{});
    view.resize(1000, 600);
    view.show();
    EXPECT_TRUE(view.toolbar()->isVisible());
    router.showSettings();
    EXPECT_FALSE(view.toolbar()->isVisible());
    router.select(router.lastSection());
    EXPECT_TRUE(view.toolbar()->isVisible());
}

TEST(MainToolbar, ButtonsFollowTheRouter) {
    MacRouter router;
    bool assistantOn = true;
    MainToolbar toolbar(&router, [&] { return assistantOn; });
    EXPECT_FALSE(toolbar.backAction()->isVisible());
    // The key a Linux desktop goes back with, as Go › Back has it.
    EXPECT_EQ(toolbar.backAction()->toolTip(), "Back (Alt+\u2190)");
    EXPECT_FALSE(toolbar.propertiesAction()->isEnabled());
    router.select(SidebarItem::of(S::inbox));
    router.push(ContentSelection::of(C::triage, "I1"));
    // A triage item opened from the inbox is one step on the path and brings no back button; the
    // issue pushed on top of it does.
    EXPECT_FALSE(toolbar.backAction()->isVisible());
    router.push(ContentSelection::of(C::issue, "I2"));
    EXPECT_TRUE(toolbar.backAction()->isVisible());
    EXPECT_TRUE(toolbar.propertiesAction()->isEnabled());
    toolbar.assistantAction()->trigger();
    EXPECT_EQ(toolbar.assistantAction()->toolTip(), "Hide the assistant (Ctrl+Shift+A)");
    toolbar.propertiesAction()->trigger(); // closes the assistant, shows the inspector
    EXPECT_FALSE(router.assistantShown());
    toolbar.backAction()->trigger();
    EXPECT_EQ(router.path().size(), 1);
    // The inspector's button depends on what is on top of the path: enabled for an issue, disabled
    // for a cycle.
    router.push(ContentSelection::of(C::cycle, "Y"));
    EXPECT_FALSE(toolbar.propertiesAction()->isEnabled());
}

// Without the pictures module the icon-only buttons would be blank: they show their names, and
// every tip, the assistant's as it changes too, says which file is missing.
TEST(MainToolbar, WithoutTheSymbolsTheButtonsShowTheirNamesAndSayWhy) {
    MacRouter router;
    MainToolbar toolbar(&router, [] { return true; });
    // The symbols are available in this run, so the change to text below can only come from
    // showSymbolsUnavailable().
    ASSERT_TRUE(OrvaneSymbols::unavailableReason().isEmpty());
    EXPECT_EQ(toolbar.toolButtonStyle(), Qt::ToolButtonIconOnly);
    const QString reason = "the module /opt/orvane/backends/pictures.so is missing from this installation";
    toolbar.showSymbolsUnavailable(reason);
    EXPECT_EQ(toolbar.toolButtonStyle(), Qt::ToolButtonTextOnly);
    const QString why = "Symbols cannot be shown: " + reason + ".";
    EXPECT_EQ(toolbar.backAction()->toolTip(), "Back (Alt+\u2190)\n" + why);
    EXPECT_EQ(toolbar.searchAction()->toolTip(), "Search and commands (Ctrl+K)\n" + why);
    EXPECT_EQ(toolbar.captureAction()->text(), "Capture");
    // Triggering the action writes its tip anew, and the reason has to be added again or it would
    // be lost here.
    toolbar.assistantAction()->trigger();
    EXPECT_EQ(toolbar.assistantAction()->toolTip(), "Hide the assistant (Ctrl+Shift+A)\n" + why);
}

TEST_F(ShellTest, TheWindowFollowsTheSessionAndCarriesOutSettingsActions) {
    auto app = makeApp();
    MainWindowView window(app.get());
    EXPECT_EQ(window.windowTitle(), "Orvane");
    // 960×600, or the screen's free area when that is smaller (the test screen is).
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.minimumSize(), MainWindowView::preferredMinimumSize.boundedTo(available.size()));
    EXPECT_EQ(window.currentScreen(), MainWindowView::Screen::launch);
    // The launch surface makes its text only when it appears.
    const auto waitingText = [&] {
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Finding your place\u2026") && label->isVisible())
                return true;
        }
        return false;
    };
    EXPECT_FALSE(waitingText());
    window.show();
    EXPECT_TRUE(waitingText());

    // Set before start(), so the window has to hold the action until the session's state is known.
    app->setPendingShellAction(ShellAction::settingsPage(SettingsTab::advanced)); // waits while restoring
    EXPECT_TRUE(app->pendingShellAction());
    await(app->start());
    EXPECT_EQ(window.currentScreen(), MainWindowView::Screen::settings); // the action went through
    EXPECT_EQ(window.router()->settingsTab(), SettingsTab::advanced);
    EXPECT_FALSE(app->pendingShellAction());

    // Leaving settings shows what lies beneath: nobody is signed in, so a workspace section gives
    // the sign-in screen. The advanced page opened without a person, while the account page below
    // stays pending.
    window.router()->select(SidebarItem::of(S::work));
    EXPECT_EQ(window.currentScreen(), MainWindowView::Screen::signIn);
    app->setPendingShellAction(ShellAction::settingsPage(SettingsTab::account)); // needs a person
    EXPECT_EQ(window.currentScreen(), MainWindowView::Screen::signIn);
    EXPECT_TRUE(app->pendingShellAction());
    app->setPendingShellAction(ShellAction::composer());
    EXPECT_TRUE(app->pendingShellAction()); // no stores: waits
}

TEST(WindowSnapshots, NamesAndOutline) {
    QWidget named;
    // The name comes from the object name, less its number or its dotted prefix and in lower case.
    // Without an object name the title serves, with its space turned into a hyphen. It becomes a
    // file name, so no slash may remain in it.
    named.setObjectName("main-1");
    EXPECT_EQ(snapshotName(&named), "main");
    named.setObjectName("com.orvane.Settings");
    EXPECT_EQ(snapshotName(&named), "settings");
    QWidget titled;
    titled.setWindowTitle("Quick Look");
    EXPECT_EQ(snapshotName(&titled), "quick-look");
    titled.setWindowTitle("../../etc/passwd");
    EXPECT_FALSE(snapshotName(&titled).contains('/'));

    QWidget root;
    root.resize(500, 400);
    auto* small = new QWidget(&root);
    small->resize(120, 80);
    auto* table = new QTableView(small);
    QStandardItemModel model(3, 1);
    table->setModel(&model);
    table->resize(500, 200);
    QStringList lines;
    viewTreeLines(&root, 0, lines);
    EXPECT_EQ(lines.first(), "QWidget 500x400 hidden=true"); // never shown
    // Each level is indented by two spaces, so the table, two levels below the root, has four. Its
    // three rows come from the model.
    EXPECT_TRUE(lines.contains("    QTableView rows=3 500x200"));
}

TEST_F(ShellTest, SnapshotsAreWrittenForVisibleWindows) {
    MainWindowView window;
    window.show();
    QApplication::processEvents();
    // Neither folder exists yet, so the export has to create the whole path.
    const QString folder = dir.filePath("shots/nested");
    exportWindowSnapshots(folder, QString());
    EXPECT_TRUE(QFile::exists(folder + "/main.png"));
    QFile outline(folder + "/main.txt");
    ASSERT_TRUE(outline.open(QIODevice::ReadOnly));
    // The expected size is worked out as the window does it, from the screen's free area and the
    // frame's margins. windowHandle() is null until the window has been shown.
    const QSize size = MainWindowView::initialGeometry(QGuiApplication::primaryScreen()->availableGeometry(),
                                                       window.windowHandle()->frameMargins())
                           .size();
    EXPECT_TRUE(outline.readAll().startsWith(
        QStringLiteral("orvane::MainWindowView %1x%2").arg(size.width()).arg(size.height()).toUtf8()));
}

TEST_F(ShellTest, TheMenuBarFollowsAThemeSwitchedWhileTheWindowIsUp) {
    auto app = makeApp();
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    // Made before the window, so it runs after the window is gone, and also when an ASSERT leaves
    // the test early.
    const auto restore = qScopeGuard([] { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); });
    MainWindowView window(app.get());
    AppCommands commands(app.get());
    commands.populate(window.menuBar());
    window.resize(960, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The bar's empty right end, as drawn, against the window's own background.
    const auto barEnd = [&] {
        // Grabbed as drawn, because a palette can be right while the bar still paints an old
        // colour. The point lies 4 pixels in from the right edge at half height, beyond the last
        // menu title.
        const QImage bar = window.menuBar()->grab().toImage();
        return bar.pixelColor(bar.width() - 4, bar.height() / 2);
    };
    const auto windowColour = [] { return QApplication::palette().color(QPalette::Window); };
    EXPECT_EQ(barEnd(), windowColour());
    // It starts from light, so every step is a real change, and the second dark shows that
    // switching works again after a return.
    for (const OrvaneTheme theme : {OrvaneTheme::dark, OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        // Lets posted palette and style changes reach the bar before it is grabbed.
        QApplication::processEvents();
        EXPECT_EQ(barEnd(), windowColour()) << toWire(theme).toStdString();
        EXPECT_EQ(window.menuBar()->palette().color(QPalette::ButtonText),
                  QApplication::palette().color(QPalette::ButtonText));
    }
}

} // namespace orvane::ORVANE_TEST_FILE
