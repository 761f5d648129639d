/*
 * Assembles the main window from the default shell parts over a signed-in test app and checks that
 * the real pages turn up where they belong. Each test signs in first, then steers through a router
 * or the session and looks for the resulting view by its class among the window's descendants.
 * Views that depend on loading are waited for, while the first test expects its changes at once.
 * The last tests cover the command palette, on its own and as a view kept between showings.
 */
#include "app/inbox/InboxView.h"
#include "app/inbox/NotificationDetailView.h"
#include "app/inbox/TriagePane.h"
#include "app/issues/IssueDetailView.h"
#include "app/issues/IssueInspector.h"
#include "app/issues/IssuesTableView.h"
#include "app/pages/FocusView.h"
#include "app/pages/ItemPageView.h"
#include "app/pages/PageStackView.h"
#include "app/pages/TrailingPanelView.h"
#include "app/settings/GeneralSettingsView.h"
#include "app/shell/CommandPaletteView.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/GatedView.h"
#include "app/shell/MainSplitView.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/SidebarRow.h"
#include "app/shell/SidebarView.h"
#include "app/work/ActionDetailView.h"
#include "app/work/ActionsView.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Joins GoogleTest's life cycle to the shell fixture, which supplies signIn() and the app the
// tests work on.
class DetailColumnAssemblyTest : public ::testing::Test, public test::ShellFixture {};

} // namespace

TEST_F(DetailColumnAssemblyTest, TheMainWindowPlacesTheStackThePanelAndTheGate) {
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"));
    MainWindowView window(app.get(), defaultShellParts());
    window.resize(1200, 800);
    window.show();
    auto* stack = window.findChild<PageStackView*>();
    auto* panel = window.findChild<TrailingPanelView*>();
    ASSERT_TRUE(stack);
    ASSERT_TRUE(panel);
    MacRouter* router = window.router();
    // Pushing an issue has to fill both the first layer of the stack and the panel's inspector
    // before the call returns, as nothing here waits on the event loop.
    router->push(ContentSelection::of(ContentSelection::Kind::issue, "i1"));
    ASSERT_TRUE(stack->layer(0));
    EXPECT_TRUE(stack->layer(0)->isVisible());
    EXPECT_EQ(panel->content(), TrailingPanelView::Content::inspector);
    EXPECT_TRUE(panel->isVisible());
    // The kind of page comes first and the stack's own title after it, so the expected text
    // follows whatever the issue is called.
    EXPECT_EQ(window.windowTitle(), "Issue — " + stack->windowTitleText());

    router->select(SidebarItem::of(SidebarItem::Kind::settings));
    EXPECT_TRUE(window.findChild<GeneralSettingsView*>());
    EXPECT_EQ(window.windowTitle(), "Settings");

    SessionStore* session = app->services()->session();
    // The gated state is built around the session already in place, so this relies on signIn()
    // having run: without a session the dereference would have nothing to read.
    session->setState(SessionState::gated(Gate::noWorkspace, *session->state().session()));
    auto* gate = window.findChild<GatedView*>();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->gate(), Gate::noWorkspace);
    // No page of the workspace is shown, so none names the window.
    EXPECT_EQ(window.windowTitle(), "Orvane");
}

TEST_F(DetailColumnAssemblyTest, TheSidebarShowsTheInboxCountOfTheWorkspaceStores) {
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"));
    MainWindowView window(app.get(), defaultShellParts());
    window.show();
    auto* sidebar = window.findChild<SidebarView*>();
    ASSERT_TRUE(sidebar);
    SidebarRow* inbox = sidebar->row(SidebarItem::of(SidebarItem::Kind::inbox));
    ASSERT_TRUE(inbox);
    auto stores = app->services()->stores();
    // Taken before the waits so that both of them read the same stores, even though the counts
    // load later.
    ASSERT_TRUE(stores);
    // QTest's QTRY_ macros do not report to GoogleTest, so the waits are asserted here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stores->inbox()->badgeCount() > 0; }, 5000));
    // Comes after the wait for a count above zero. A row without a badge reads as 0 here and would
    // match an inbox not yet loaded, so the comparison alone would prove nothing.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return inbox->badge().value_or(0) == stores->inbox()->badgeCount(); }, 5000));
}

TEST_F(DetailColumnAssemblyTest, SectionsAndItemsShowTheirOwnPages) {
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"));
    MainWindowView window(app.get(), defaultShellParts());
    window.resize(1200, 800);
    window.show();
    MacRouter* router = window.router();
    // A window opens on the focus page before any section is selected. findChild also finds hidden
    // widgets, so these waits show that a page was made, not that it is in front.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<FocusView*>() != nullptr; }, 5000));
    router->select(SidebarItem::of(SidebarItem::Kind::issues));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<IssuesTableView*>() != nullptr; }, 5000));
    router->select(SidebarItem::of(SidebarItem::Kind::inbox));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<InboxView*>() != nullptr; }, 5000));
    // A lone capture opens beside the inbox list; a notification page stacks over the section.
    router->push(ContentSelection::of(ContentSelection::Kind::triage, "i1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<TriagePane*>() != nullptr; }, 5000));
    // Goes back to another section first, so the notification is opened over something other than
    // the inbox that lists it.
    router->select(SidebarItem::of(SidebarItem::Kind::issues));
    router->push(ContentSelection::of(ContentSelection::Kind::notification, "n1"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.findChild<NotificationDetailView*>() != nullptr; }, 5000));
    // The Actions section lists what waits; a waiting item opens its pane over it.
    router->select(SidebarItem::of(SidebarItem::Kind::actions));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<ActionsView*>() != nullptr; }, 5000));
    router->push(ContentSelection::of(ContentSelection::Kind::action, "follow_up:a1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<ActionDetailView*>() != nullptr; }, 5000));
    // An issue opens its page, and the inspector column shows its properties from the same store.
    router->push(ContentSelection::of(ContentSelection::Kind::issue, "issue-ab-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<IssueDetailView*>() != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<IssueInspector*>() != nullptr; }, 5000));
    // Both views are waited for above, since either lookup would be null before its page exists.
    // Sharing one store is what keeps the page and the inspector in step.
    EXPECT_EQ(window.findChild<IssueDetailView*>()->store(), window.findChild<IssueInspector*>()->store());
}

TEST_F(DetailColumnAssemblyTest, ThePaletteSearchesTheCurrentWorkspace) {
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"));
    // No window is involved: the palette gets a router of its own, with the query already set
    // before it is built. The router is declared first so that it outlives the dialog, which is
    // handed its address.
    MacRouter router;
    router.setPaletteQuery("tile");
    // The parent is null, so the pointer is the dialog's only owner.
    std::unique_ptr<QDialog> dialog(defaultShellParts().palette(app.get(), &router, nullptr));
    auto* palette = qobject_cast<CommandPaletteView*>(dialog.get());
    ASSERT_TRUE(palette);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !palette->results().isEmpty(); }, 5000));
    EXPECT_TRUE(palette->results().first().title.contains("tile"));
}

TEST_F(DetailColumnAssemblyTest, TheKeptPaletteIsMadeAnewForAnotherWorkspace) {
    signIn({workspace("w1", "Alder"), workspace("w2", "Birch")}, "w1", test::directory("w1"));
    MainWindowView window(app.get(), defaultShellParts());
    window.resize(1200, 800);
    window.show();
    auto* split = window.findChild<MainSplitView*>();
    ASSERT_TRUE(split);
    MacRouter* router = window.router();
    // Opens the palette, notes which dialog is shown, then closes it again. The sheet reads as
    // null while closed even if the dialog is kept. The QPointer clears itself when the dialog is
    // deleted, so a result that is still set after closing means the dialog was kept.
    const auto showPalette = [&]() -> QPointer<QDialog> {
        router->setPaletteShown(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return split->paletteSheet() != nullptr; }, 5000));
        QPointer<QDialog> shown = split->paletteSheet();
        router->setPaletteShown(false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return split->paletteSheet() == nullptr; }, 5000));
        return shown;
    };
    const QPointer<QDialog> first = showPalette();
    ASSERT_TRUE(first);
    // Shown again in the same workspace, it is the same view.
    EXPECT_EQ(showPalette(), first);

    // Holding the old stores keeps them alive, so the new ones cannot land at the same address and
    // the comparison below is reliable.
    const std::shared_ptr<WorkspaceStores> before = app->services()->stores();
    test::await(app->services()->workspace()->switchTo("w2"));
    // The stores may be absent for a while during the switch, so the wait asks for stores that
    // exist and are not the old ones.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app->services()->stores() && app->services()->stores() != before; }, 5000));
    const QPointer<QDialog> again = showPalette();
    ASSERT_TRUE(again);
    // This holds whether the first dialog was deleted, leaving its pointer null, or still exists
    // beside the new one.
    EXPECT_NE(again, first);
}

} // namespace orvane::ORVANE_TEST_FILE
