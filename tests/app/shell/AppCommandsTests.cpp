/*
 * Drives the application's menu commands against a demo account and checks what they change: the
 * router, the parked shell action, the toasts and the backend's data. In the fixture the hooks for
 * router, window, sheet, beep and links are small lambdas over plain fields, so a test sets a
 * field, triggers an item and reads a counter. Tests that need an account call start() first;
 * without it the application is signed out. The later tests build real windows, because
 * activation, focus and key ownership cannot be seen on a bare menu bar.
 */
#include "app/assistant/AssistantModel.h"
#include "app/shell/AppCommands.h"
#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/ToastCenter.h"
#include "app/work/CommentComposer.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/platform/AfterFirstPaint.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

using S = SidebarItem::Kind;
using C = ContentSelection::Kind;

// Holds one application model, its commands and a menu bar of their own. Members are destroyed
// from the bottom up, so the commands go before the model they point to, and the temporary
// directory outlives both.
class AppCommandsTest : public ::testing::Test {
protected:
    AppCommandsTest() {
        // The model must exist first, since the commands receive its raw pointer and do not share
        // ownership of it.
        app = test::demoAppModel(dir);
        commands = std::make_unique<AppCommands>(app.get());
        // Reads hasRouter at each call, so a test can take the main window away halfway through by
        // changing the field.
        commands->focusedRouter = [this] { return hasRouter ? &router : nullptr; };
        commands->openMainWindow = [this] { ++windowsOpened; };
        commands->mainWindowShowsSheet = [this] { return sheetShown; };
        commands->beep = [this] { ++beeps; };
        commands->openExternal = [this](const QUrl& url) { opened << url; };
        commands->populate(&bar);
    }
    // Starts the model and then polls, because the workspace's stores need not be there when
    // start() has finished. Most commands stay disabled until workspaceReady() holds.
    void start() {
        await(app->start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->services()->stores() != nullptr; }, 3000));
        ASSERT_TRUE(commands->workspaceReady());
    }
    QAction* item(const QString& text) {
        // Enabled states, check marks and changing labels are brought up to date here, so the item
        // returned reflects what the test has just done to the router or the model.
        commands->refresh();
        QAction* action = commands->action(text);
        // EXPECT rather than ASSERT, since an ASSERT can only stand in a function that returns
        // void.
        EXPECT_NE(action, nullptr) << text.toStdString();
        return action;
    }
    // Triggering a disabled QAction does nothing, so the check comes first: otherwise a later
    // failure would not tell a disabled command from a broken one.
    void choose(const QString& text) {
        QAction* action = item(text);
        ASSERT_TRUE(action->isEnabled()) << text.toStdString();
        action->trigger();
    }

    QTemporaryDir dir;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<AppCommands> commands;
    QMenuBar bar;
    MacRouter router;
    bool hasRouter = true;
    bool sheetShown = false;
    int windowsOpened = 0;
    int beeps = 0;
    QList<QUrl> opened;
};

} // namespace

TEST_F(AppCommandsTest, MenusInOrderWithTheirKeys) {
    QStringList menus;
    // The ampersand marks the mnemonic letter in a Qt title and is no part of the visible word.
    for (QAction* menu : bar.actions())
        menus << menu->text().remove('&');
    EXPECT_EQ(menus, (QStringList{"File", "Edit", "View", "Go", "Issue", "Account", "Window", "Help"}));
    EXPECT_EQ(item("New Issue")->shortcut(), QKeySequence("Ctrl+N"));
    // The label holds the single ellipsis character; three full stops would not find the item.
    EXPECT_EQ(item("Settings\u2026")->shortcut(), QKeySequence("Ctrl+,"));
    EXPECT_EQ(item("Cycles")->shortcut(), QKeySequence("Ctrl+4"));
    EXPECT_EQ(item("Mark Done")->shortcut(), QKeySequence("Ctrl+Return"));
    EXPECT_EQ(item("Sign Out")->shortcut(), QKeySequence("Alt+Shift+Q"));
    // Back as Linux desktops go back: Alt+Left, the platform's own key.
    EXPECT_EQ(item("Back")->shortcut(), QKeySequence("Alt+Left"));
    // shortcut() gives the first key of the list and shortcuts() the whole list. Both are checked,
    // so that Ctrl+[ cannot slip in as a second key.
    EXPECT_TRUE(item("Back")->shortcuts().contains(QKeySequence("Alt+Left")));
    EXPECT_FALSE(item("Back")->shortcuts().contains(QKeySequence("Ctrl+[")));
}

// The Go menu lists the sections as the sidebar does, its two groups apart, and every section
// has a key: Ctrl and a digit for the workspace's sections, Ctrl+Alt and a digit for the
// clients' ones. No key is taken twice in the menu bar.
TEST_F(AppCommandsTest, GoFollowsTheSidebarOrderAndEverySectionHasAKey) {
    QMenu* go = nullptr;
    for (QAction* menu : bar.actions()) {
        if (menu->text().remove('&') == "Go")
            go = menu->menu();
    }
    ASSERT_TRUE(go);
    commands->refresh();
    QStringList lines;
    // Turns each entry into its text and key, such as "Inbox Ctrl+2", and a separator into "--",
    // so one comparison covers order, grouping and keys together.
    for (QAction* action : go->actions())
        lines << (action->isSeparator() ? QString("--")
                                        : action->text() + " " + action->shortcut().toString());
    EXPECT_EQ(lines, (QStringList{"Back Alt+Left", "--", "Focus Ctrl+1", "Inbox Ctrl+2", "Issues Ctrl+3",
                                  "Cycles Ctrl+4", "Projects Ctrl+5", "Initiatives Ctrl+6", "Notes Ctrl+7",
                                  "--", "Actions Ctrl+Alt+1", "Companies Ctrl+Alt+2", "Contacts Ctrl+Alt+3",
                                  "Deals Ctrl+Alt+4", "Invoices Ctrl+Alt+5"}));

    // A std::function, because the lambda has to call itself for submenus. One list is passed
    // through the whole recursion, which lets a key in one menu clash with the same key in
    // another.
    const std::function<void(const QList<QAction*>&, QStringList&)> keys = [&](const QList<QAction*>& actions,
                                                                               QStringList& seen) {
        for (QAction* action : actions) {
            if (action->menu())
                keys(action->menu()->actions(), seen);
            // Goes through the whole list of keys, so a secondary key counts as taken as well. An
            // action without keys adds nothing.
            for (const QKeySequence& key : action->shortcuts()) {
                EXPECT_FALSE(seen.contains(key.toString())) << key.toString().toStdString();
                seen << key.toString();
            }
        }
    };
    QStringList seen;
    keys(bar.actions(), seen);
}

// The Go menu reaches every section the sidebar lists, File › Quit ends the application, and
// the Edit menu works on the focused field only.
TEST_F(AppCommandsTest, GoReachesEverySectionQuitQuitsAndEditActsOnTheFocusedField) {
    start();
    // Counts through the enum from 0 up to, but not including, settings. This relies on the
    // sections standing before settings without gaps; a section added there is tested without a
    // change here, and needs a menu item titled like its sidebar entry.
    for (int kind = 0; kind < static_cast<int>(S::settings); ++kind) {
        const SidebarItem section = SidebarItem::of(static_cast<S>(kind));
        QAction* go = item(section.title());
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->isEnabled()) << section.title().toStdString();
        go->trigger();
        EXPECT_EQ(router.sidebar(), section) << section.title().toStdString();
    }
    EXPECT_EQ(item("Invoices")->shortcut(), QKeySequence("Ctrl+Alt+5"));

    int quits = 0;
    // Replaced so that the test process survives the command. It is set after populate() and still
    // takes effect, so the hook is looked up when the command runs.
    commands->quit = [&] { ++quits; };
    EXPECT_EQ(item("Quit")->shortcut(), QKeySequence("Ctrl+Q"));
    choose("Quit");
    EXPECT_EQ(quits, 1);

    QWidget window;
    // Two widgets, so that focus can rest on something that is not a text field: with the button
    // focused the Edit items must be disabled.
    auto* field = new QLineEdit("kitchen sink", &window);
    auto* other = new QPushButton("Elsewhere", &window);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus counts only within the active window, so the focus steps below wait for the
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    commands->refresh();
    for (const char* text : {"Undo", "Redo", "Cut", "Copy", "Paste", "Select All"})
        EXPECT_FALSE(item(text)->isEnabled()) << text; // no field has the focus
    field->setFocus();
    // Copy needs a selection, so the field starts from none whatever taking the focus did to it.
    field->deselect();
    EXPECT_FALSE(item("Copy")->isEnabled());
    choose("Select All");
    EXPECT_EQ(field->selectedText(), "kitchen sink");
    // The steps build on each other: Cut empties the field and fills the clipboard, Undo brings
    // "kitchen sink" back, Redo empties the field again, and Paste puts in the text which Cut left
    // on the clipboard.
    choose("Cut");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kitchen sink");
    choose("Undo");
    EXPECT_EQ(field->text(), "kitchen sink");
    choose("Redo");
    EXPECT_EQ(field->text(), "");
    choose("Paste");
    EXPECT_EQ(field->text(), "kitchen sink");
}

// While the application starts, the bar shows the titles at once and the items come after the
// window's first picture: then every item is there, in its place, with its key.
TEST_F(AppCommandsTest, MenusFilledAfterTheFirstPaintHoldEveryItem) {
    // Lists a menu tree as text. Replacing the empty match at the start of each string indents a
    // submenu's lines by two spaces per level, so "Back Alt+Left" below Go reads "  Back
    // Alt+Left". An item in the wrong menu therefore shows as a difference.
    const std::function<QStringList(const QList<QAction*>&)> lines = [&](const QList<QAction*>& actions) {
        QStringList texts;
        for (QAction* action : actions) {
            texts << action->text() + " " + action->shortcut().toString();
            if (action->menu())
                texts += lines(action->menu()->actions()).replaceInStrings(QRegularExpression("^"), "  ");
        }
        return texts;
    };
    // Ties the release to the end of the scope, so the hold is given back however the block is
    // left.
    struct Hold {
        Hold() { AfterFirstPaint::hold(); }
        ~Hold() { AfterFirstPaint::release(); }
    };
    QMenuBar held;
    // A second set of commands on the same model. The fixture's own bar was filled in the
    // constructor without a hold and serves as the model to compare with.
    AppCommands later(app.get());
    {
        Hold hold;
        later.populate(&held);
        QStringList titles;
        for (QAction* menu : held.actions()) {
            titles << menu->text().remove('&');
            EXPECT_TRUE(menu->menu()->actions().isEmpty()) << menu->text().toStdString();
        }
        EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Go", "Issue", "Account", "Window", "Help"}));
        // An item not built yet is looked up as null, which is also what the wait below polls for.
        EXPECT_EQ(later.action("New Issue"), nullptr);
    }
    // The filling comes through the event loop after the release, and qWaitFor keeps that loop
    // running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.action("New Issue") != nullptr; }, 2000));
    EXPECT_EQ(lines(held.actions()), lines(bar.actions()));
}

// With no router to act on, a command stores a ShellAction in the model and asks for the main
// window. Commands that make sense only for a page already on screen are disabled instead.
TEST_F(AppCommandsTest, WithoutAMainWindowCommandsParkAnActionAndOpenIt) {
    hasRouter = false;
    // Before anybody is signed in only the settings and help items work.
    EXPECT_TRUE(item("Settings\u2026")->isEnabled());
    EXPECT_FALSE(item("New Issue")->isEnabled());
    EXPECT_FALSE(item("Sign Out")->isEnabled());
    choose("Settings\u2026");
    EXPECT_EQ(app->pendingShellAction(), ShellAction::settingsPage());
    EXPECT_EQ(windowsOpened, 1);

    start();
    for (const char* text : {"Command Palette", "Refresh", "Show or Hide Properties", "Back"})
        EXPECT_FALSE(item(text)->isEnabled()) << text;
    // Pairs a label with the action it must leave behind. The two settings items differ in the
    // tab: the account item names one, while the plain settings item checked above names none.
    const std::vector<std::pair<QString, ShellAction>> cases = {
        {"New Issue", ShellAction::composer()},
        {"Focus", ShellAction::go(SidebarItem::of(S::work))},
        {"Projects", ShellAction::go(SidebarItem::of(S::projects))},
        {"Show Assistant", ShellAction::assistant()},
        {"Account Settings\u2026", ShellAction::settingsPage(SettingsTab::account)},
    };
    for (const auto& [text, action] : cases) {
        // Emptied before each round, so that a command which parks nothing cannot pass on the
        // value of the round before.
        app->setPendingShellAction(std::nullopt);
        // The settings item above has already opened a window once, so the count is compared with
        // its value before the command.
        const int before = windowsOpened;
        choose(text);
        EXPECT_EQ(app->pendingShellAction(), action) << text.toStdString();
        EXPECT_EQ(windowsOpened, before + 1) << text.toStdString();
    }
}

TEST_F(AppCommandsTest, CommandsActOnTheRouterAndRespectSheets) {
    start();
    router.select(SidebarItem::of(S::inbox));
    router.push(ContentSelection::of(C::issue, "issue-ab-1"));
    // Choosing a section drops the pages pushed on top of the old one, which is why the path is
    // empty and Back has nowhere to go.
    choose("Issues");
    EXPECT_EQ(router.sidebar(), SidebarItem::of(S::issues));
    EXPECT_TRUE(router.path().isEmpty());
    EXPECT_FALSE(item("Back")->isEnabled());

    router.push(ContentSelection::of(C::project, "P1"));
    EXPECT_TRUE(item("Show or Hide Properties")->isEnabled());
    EXPECT_FALSE(item("Mark Done")->isEnabled()); // a project is on top
    choose("Show or Hide Properties");
    EXPECT_FALSE(router.inspectorShown());
    choose("Back");
    EXPECT_TRUE(router.path().isEmpty());

    // The refresh is seen as a counter going up by one, so the test compares with the earlier
    // value and assumes no starting number.
    const quint64 token = router.refreshToken();
    choose("Refresh");
    EXPECT_EQ(router.refreshToken(), token + 1);

    // With AI switched off the assistant cannot be shown, and comes back with it.
    app->assistant()->setEnabled(false);
    EXPECT_FALSE(item("Show Assistant")->isEnabled());
    app->assistant()->setEnabled(true);
    EXPECT_TRUE(item("Show Assistant")->isEnabled());
    choose("Show Assistant");
    EXPECT_TRUE(router.assistantShown());
    EXPECT_EQ(item("Hide Assistant")->text(), "Hide Assistant");
    // The hook is replaced while the assistant is on screen. It stays false for the rest of the
    // test, so after hiding, the item that shows the assistant is disabled.
    commands->assistantEnabled = [] { return false; };
    EXPECT_TRUE(item("Hide Assistant")->isEnabled()); // hiding always works
    choose("Hide Assistant");
    EXPECT_FALSE(item("Show Assistant")->isEnabled());

    // With a sheet up: the palette's own command and the composer's go on; others beep.
    sheetShown = true;
    // The composer is the sheet now, so New Issue goes through without a beep while the palette is
    // refused. Below, the roles are swapped: the palette is up, its command goes through and New
    // Issue beeps. The beeps add up over the test: 0, 1, 1, 2, 3.
    router.openComposer();
    choose("New Issue");
    EXPECT_EQ(beeps, 0);
    choose("Command Palette");
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(router.paletteShown());
    router.setComposerShown(false);
    router.setPaletteShown(true);
    choose("Command Palette");
    EXPECT_EQ(beeps, 1);
    choose("New Issue");
    EXPECT_EQ(beeps, 2);
    choose("Settings\u2026");
    EXPECT_EQ(beeps, 3);
    EXPECT_NE(router.sidebar().kind, S::settings);

    sheetShown = false;
    // Set beforehand to show that the plain settings item keeps the tab last used, here ai, while
    // the account item moves to its own tab.
    router.setSettingsTab(SettingsTab::ai);
    choose("Settings\u2026");
    EXPECT_EQ(router.sidebar().kind, S::settings);
    EXPECT_EQ(router.settingsTab(), SettingsTab::ai);
    choose("Account Settings\u2026");
    EXPECT_EQ(router.settingsTab(), SettingsTab::account);

    // The property marks items that lead out of the application; the settings page stays inside
    // and must not carry it.
    for (const char* web : {"Orvane Help", "Report a Problem"})
        EXPECT_TRUE(item(web)->property("external").toBool()) << web;
    EXPECT_FALSE(item("Account Settings\u2026")->property("external").toBool());
    choose("Report a Problem");
    // ASSERT, because the next line reads the first element.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].path(), "/support");
}

TEST_F(AppCommandsTest, IssueCommandsSaveTheTopIssueAndConfirm) {
    start();
    router.select(SidebarItem::of(S::inbox));
    // The same issue under another kind of page: the commands go by the kind on top of the path,
    // not by the id alone.
    router.push(ContentSelection::of(C::triage, "issue-ab-1"));
    EXPECT_FALSE(item("Archive Issue")->isEnabled()); // a triage page is not an issue page
    router.replaceTop(ContentSelection::of(C::issue, "issue-ab-1"));
    EXPECT_TRUE(item("Archive Issue")->isEnabled());
    // The issue's page holds its detail: the menu shows what the issue is.
    await(app->services()->stores()->issues()->detailStore("issue-ab-1")->refresh());
    // Collects every checked label instead of looking for one, so two marks at a time, or none,
    // fail the comparison. Each lookup refreshes the menu first.
    const auto checkedPriorities = [&] {
        QStringList checked;
        for (const char* label : {"No priority", "Urgent", "High", "Medium", "Low"}) {
            EXPECT_TRUE(item(label)->isCheckable()) << label;
            if (item(label)->isChecked())
                checked << label;
        }
        return checked;
    };
    // Asks the API again rather than the store, so the checks see what was saved and not a value
    // held on the client.
    const auto fetch = [&] {
        return await(app->services()->stores()->api().issues().fetchIssue("issue-ab-1")).issue;
    };
    // The starting priority is read from the backend, so the test does not depend on which one the
    // demo data gives this issue.
    const QString before = AppCommands::priorityLabel(orvanePriorityFromWire(fetch().priority.wireValue()));
    EXPECT_EQ(checkedPriorities(), QStringList{before});

    // An empty string stands for no toast yet; last() on an empty list is not allowed, and the
    // waits below poll before the first toast exists.
    const auto lastToast = [&] {
        return app->toasts()->toasts().isEmpty() ? QString() : app->toasts()->toasts().last().title;
    };
    choose("No priority");
    // The command returns before the save has finished. The toast confirms it, so the issue is
    // fetched only after the toast has come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastToast() == "AB-1 set to No priority"; }, 3000))
        << lastToast().toStdString();
    EXPECT_EQ(fetch().priority, IssuePriority(IssuePriority::noPriority));
    EXPECT_EQ(checkedPriorities(), QStringList{"No priority"});

    EXPECT_TRUE(item("Mark Done")->isEnabled());
    choose("Mark Done");
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastToast() == "AB-1 marked done"; }, 3000))
        << lastToast().toStdString();
    const Issue done = fetch();
    const auto statuses = app->services()->workspace()->lookup().statuses(done.teamId);
    // The issue carries just a status id. It is looked up among its team's statuses and judged by
    // type, so the status may have any name.
    const auto status = std::find_if(statuses.begin(), statuses.end(),
                                     [&](const WorkflowStatus& s) { return s.id == done.statusId; });
    ASSERT_NE(status, statuses.end());
    EXPECT_EQ(status->type.kind(), WorkflowStatusType::completed);
    EXPECT_FALSE(item("Mark Done")->isEnabled()); // done already
    EXPECT_TRUE(item("Archive Issue")->isEnabled());

    choose("Archive Issue");
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastToast() == "AB-1 archived"; }, 3000))
        << lastToast().toStdString();
    EXPECT_FALSE(item("Archive Issue")->isEnabled()); // archived already
    EXPECT_FALSE(item("Mark Done")->isEnabled());
    // Its shortcut, which does not go through the menu, sends nothing either.
    const auto toastsNow = app->toasts()->toasts().size();
    // Called directly, past the menu's disabled items, so the command itself has to notice that
    // the archived issue leaves nothing to do.
    commands->applyIssueCommand(IssueMenuAction::markDone());
    commands->applyIssueCommand(IssueMenuAction::archive());
    // quiet: time for what must not happen
    QTest::qWait(200);
    EXPECT_EQ(app->toasts()->toasts().size(), toastsNow);

    // A failure is shown, never confirmed. An issue not loaded offers every command.
    router.replaceTop(ContentSelection::of(C::issue, "no-such-issue"));
    EXPECT_TRUE(item("Mark Done")->isEnabled());
    EXPECT_TRUE(item("Archive Issue")->isEnabled());
    EXPECT_TRUE(checkedPriorities().isEmpty());
    // Earlier toasts are still in the list, so the failure is recognised by the count growing by
    // one, and then by its tone.
    const auto toastsBefore = app->toasts()->toasts().size();
    choose("Urgent");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->toasts()->toasts().size() == toastsBefore + 1; }, 3000));
    EXPECT_EQ(app->toasts()->toasts().last().tone, OrvaneTone::bad);
}

// One place in the Account menu serves both cases: in the demo it reads "Leave the Demo", and
// without a session it is "Sign Out" and disabled. The session ends asynchronously, hence the
// wait.
TEST_F(AppCommandsTest, LeavingTheDemoEndsTheSession) {
    start();
    EXPECT_EQ(item("Leave the Demo")->text(), "Leave the Demo");
    choose("Leave the Demo");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->services()->session()->state().session(); }, 3000));
    EXPECT_FALSE(app->services()->isDemo());
    EXPECT_EQ(item("Sign Out")->text(), "Sign Out");
    EXPECT_FALSE(item("Sign Out")->isEnabled());
}

// Ctrl+0 brings the main window forward whatever the state: signed out, behind a sheet, or
// pressed in another window of the application. The Window menu names it as Linux
// applications do, not after the application.
TEST_F(AppCommandsTest, CtrlZeroBringsTheMainWindowForward) {
    EXPECT_EQ(item("Main Window")->shortcut(), QKeySequence("Ctrl+0"));
    EXPECT_EQ(commands->action("Orvane"), nullptr);
    // start() is not called here, so this covers the signed-out state and the sheet at once. Other
    // commands would beep behind a sheet.
    sheetShown = true;
    choose("Main Window");
    EXPECT_EQ(windowsOpened, 1);
    EXPECT_EQ(beeps, 0);

    QMainWindow main;
    AppCommands keys(app.get());
    // A local counter that hides the fixture's list of opened links.
    int opened = 0;
    keys.openMainWindow = [&] { ++opened; };
    keys.populate(main.menuBar());
    main.show();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The key goes to a window without a menu bar. A shortcut limited to its own window would not
    // fire here, so the item's shortcut has to hold for the whole application.
    QTest::keyClick(&other, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
}

// Uses the hook as AppCommands sets it up itself. Minimising a maximised window keeps both states
// in Qt, so bringing it back has to clear the minimised one alone; simply showing it as normal
// would lose the other.
TEST(AppCommands, BringingTheMainWindowForwardKeepsItMaximised) {
    AppCommands commands(nullptr);
    MainWindowView window;
    window.showMaximized();
    window.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMinimized(); }, 2000));
    commands.openMainWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized(); }, 2000));
    EXPECT_TRUE(window.isMaximized());
}

TEST(AppCommands, TheFocusedRouterIsTheActiveMainWindowsAlsoBehindItsSheet) {
    AppCommands commands(nullptr);
    EXPECT_EQ(commands.focusedRouter(), nullptr);
    MainWindowView window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(commands.focusedRouter(), window.router());
    // The dialog becomes the active window in place of its parent, so the router has to be found
    // through the window the sheet belongs to.
    QDialog sheet(&window);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_EQ(commands.focusedRouter(), window.router());
}

// Every key sequence of the main window has one owner: two would make Qt call the keys
// ambiguous and run neither. Walked on the real window, with the menus and an issue page whose
// comment box is open; in the box, Ctrl+Return posts the comment rather than marking the
// issue done.
TEST(AppCommands, EveryShortcutOfTheMainWindowHasOneOwner) {
    test::DemoWindowFixture shell;
    std::shared_ptr<DemoBackend> demo;
    // Keeps a second reference to the backend, so that the end of the test can look into its data
    // directly. It is set before openWindow(), ahead of the use of the backend.
    shell.app->makeDemoBackend = [&demo] {
        demo = DemoBackend::create();
        return ServiceAPI(demo);
    };
    MainWindowView& window = *shell.makeWindow();
    AppModel& app = *shell.app;
    AppCommands commands(&app);
    commands.focusedRouter = [&window] { return window.router(); };
    commands.populate(window.menuBar());
    shell.openWindow(QSize(1400, 900));
    ASSERT_TRUE(app.services()->stores());
    window.router()->select(SidebarItem::of(S::issues));
    window.router()->push(ContentSelection::of(C::issue, "issue-ab-1"));
    CommentComposer* composer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Searched again on each pass, because the page builds its comment box some time after
            // the push.
            composer = window.findChild<CommentComposer*>();
            return composer && composer->isVisible();
        },
        5000));
    commands.refresh();

    QHash<QString, QStringList> owners;
    // The walks below overlap: one action can sit in a menu, on a widget and among the window's
    // children. Remembering the object counts it once, so two names under a key mean two different
    // owners.
    QSet<QObject*> seen;
    const auto own = [&](QObject* owner, const QList<QKeySequence>& keys, const QString& name) {
        if (seen.contains(owner))
            return;
        seen.insert(owner);
        for (const QKeySequence& key : keys)
            if (!key.isEmpty())
                owners[key.toString()].append(name);
    };
    std::function<void(QWidget*)> walk = [&](QWidget* widget) {
        for (QAction* action : widget->actions()) {
            own(action, action->shortcuts(), action->text());
            if (action->menu())
                walk(action->menu());
        }
    };
    walk(window.menuBar());
    for (QWidget* widget : window.findChildren<QWidget*>())
        walk(widget);
    // Catches actions that are children of the window but were added to no widget.
    for (QAction* action : window.findChildren<QAction*>())
        own(action, action->shortcuts(), action->text());
    for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        auto* parent = qobject_cast<QWidget*>(shortcut->parent());
        // findChildren also reaches into dialogs owned by the window. Those are windows of their
        // own, so their shortcuts are left out.
        if (parent && parent->window() == &window)
            own(shortcut, shortcut->keys(),
                QStringLiteral("shortcut of ") + parent->metaObject()->className());
    }
    // Without this an empty map would let the loop below pass without checking anything.
    ASSERT_FALSE(owners.isEmpty());
    // A key with one name passes. With two, the message gives the key and both names, which shows
    // where to look.
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        EXPECT_EQ(it->size(), 1) << it.key().toStdString() << ": " << it->join(", ").toStdString();

    composer->editor()->setFocus();
    QTest::keyClicks(composer->editor(), "Ships Friday.");
    QTest::keyClick(composer->editor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looks for the text in the backend, so the comment must have been sent, not merely
            // cleared from the box.
            const auto& comments = demo->comments;
            return std::any_of(comments.cbegin(), comments.cend(),
                               [](const IssueComment& c) { return c.bodyMd == "Ships Friday."; });
        },
        5000))
        << "the comment is posted";
    // Checked after the comment has arrived, when the key press has had its effect.
    for (const ToastModel& toast : app.toasts()->toasts())
        EXPECT_NE(toast.title, "AB-1 marked done");
}

} // namespace orvane::ORVANE_TEST_FILE
