/*
 * Drives the sidebar, its rows, the workspace switcher and the account footer as live widgets,
 * then reads the outcome from the router, the workspace store or the widgets' own texts. The
 * router carries the selection, the last section and the pushed path; a click changes it, and a
 * change made to it directly must reach the rows as well. Badge counts and the issue team key pass
 * through callbacks in StoreAccess, so a test can supply a number or record a call. Several tests
 * build the view before signing in, which checks that it picks up the stores by itself. The
 * appearance and the application font are shared by the whole process, so the tests that change
 * them put them back.
 */
#include "app/shell/AccountFooterView.h"
#include "app/shell/MacRouter.h"
#include "app/shell/SidebarRow.h"
#include "app/shell/SidebarView.h"
#include "app/shell/WorkspaceSwitcherMenu.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ActionsStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using S = SidebarItem::Kind;

class SidebarViewTest : public ::testing::Test, public test::ShellFixture {
protected:
    // Sends a real press and release to the middle of the button, so the widget's own mouse
    // handling runs. The assertion returns from this helper alone: with a missing button the test
    // records a failure and carries on with its next line.
    void click(QAbstractButton* button) {
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
    }
    // Gathers every selected row, so a comparison with a one-element list also proves that no
    // second row is selected. Titles do not tell a team's row from the row for all teams: both
    // cycles rows read "Cycles".
    QStringList selectedTitles(const SidebarView& view) {
        QStringList titles;
        for (SidebarRow* row : view.rows()) {
            if (row->isSelected())
                titles.append(row->title());
        }
        return titles;
    }
    // Two teams give the sidebar its team groups. Companies are switched off and the pipeline is
    // called leads, so a test can see one row vanish and another change its title.
    WorkspaceMeta directoryWithTeams() {
        WorkspaceMeta meta = test::directory("w1", {test::team("t1"), test::team("t2")});
        meta.workspace->crmCompanies = false;
        meta.workspace->crmPipelineNoun = PipelineNoun::leads;
        return meta;
    }
};

} // namespace

TEST_F(SidebarViewTest, ARowSelectsItsSectionWithAnEmptyStackAndFollowsTheRouter) {
    MacRouter router;
    // With no application there is no directory to read, so the selection is tested with the
    // router alone.
    SidebarView view(nullptr, &router);
    router.select(SidebarItem::of(S::inbox));
    // Something has to be on the path first, or the empty path expected after the click would
    // prove nothing.
    router.push(ContentSelection::of(ContentSelection::Kind::issue, "I1"));

    click(view.row(SidebarItem::of(S::contacts)));
    EXPECT_EQ(router.sidebar(), SidebarItem::of(S::contacts));
    EXPECT_EQ(router.lastSection(), SidebarItem::of(S::contacts));
    EXPECT_TRUE(router.path().isEmpty());
    EXPECT_EQ(selectedTitles(view), QStringList{"Contacts"});

    // A key chord or the palette moves the selection too.
    router.select(SidebarItem::of(S::cycles));
    EXPECT_EQ(selectedTitles(view), QStringList{"Cycles"});
    // Without a directory the Teams section is absent and every flag row shows.
    EXPECT_FALSE(view.row(SidebarItem::of(S::issues, "t1")));
    // The failing kind is printed as its number, since the three passes share one line.
    for (S kind : {S::initiatives, S::companies, S::invoices})
        EXPECT_TRUE(view.row(SidebarItem::of(kind))) << int(kind);
}

// Without the pictures module the rows lose their symbols; the sidebar says why, naming the file.
TEST_F(SidebarViewTest, WithoutTheSymbolsALineAboveTheFooterSaysWhy) {
    SidebarView view(nullptr, nullptr);
    // The label exists from the start and is merely hidden, so it can be looked up before there is
    // anything to say.
    auto* notice = view.findChild<QLabel*>("SidebarSymbolsUnavailable");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isHidden());
    // The reason goes in without a closing full stop; the view puts "Symbols cannot be shown: "
    // before it and the full stop after it.
    view.showSymbolsUnavailable(
        "the module /opt/orvane/backends/pictures.so is missing from this installation");
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->text(),
              "Symbols cannot be shown: the module /opt/orvane/backends/pictures.so is missing from this "
              "installation.");
}

TEST_F(SidebarViewTest, BadgesShowOnlyWhileTheStoresExistAndAboveZero) {
    MacRouter router;
    // Captured by reference below, so a later change to this number is what the next badge update
    // reads.
    qint64 inbox = 5;
    SidebarView::StoreAccess access;
    access.inboxBadge = [&](WorkspaceStores&) { return std::optional<qint64>(inbox); };
    // A count of zero is a valid answer and must still leave the badge empty, which the test
    // checks after signing in.
    access.actionsBadge = [](WorkspaceStores&) { return std::optional<qint64>(0); };
    SidebarView view(app.get(), &router, access);
    // Nobody is signed in yet, so there are no stores to hand to the callback and the 5 must not
    // show.
    EXPECT_EQ(view.row(SidebarItem::of(S::inbox))->badgeText(), "");

    // Signing in after the view was built makes the stores appear under it; the badge has to turn
    // to "5" without a call to updateBadges.
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"));
    ASSERT_TRUE(app->services()->stores());
    EXPECT_EQ(view.row(SidebarItem::of(S::inbox))->badgeText(), "5");
    EXPECT_EQ(view.row(SidebarItem::of(S::actions))->badgeText(), "");
    // No callback was set for this row, so it has no count to show.
    EXPECT_EQ(view.row(SidebarItem::of(S::work))->badgeText(), "");

    inbox = 0;
    // Changing a local number sends no signal, so the view has to be told to ask again. The count
    // goes from 5 to 0 and the text from "5" to empty.
    view.updateBadges();
    EXPECT_EQ(view.row(SidebarItem::of(S::inbox))->badgeText(), "");
}

TEST(SidebarRowSize, TheWidthFollowsTheBadgeAndTheApplicationFont) {
    // The row stands alone here, without a sidebar or the shell fixture, so its size hint depends
    // on just the title, the badge and the font.
    SidebarRow row("Inbox", "tray", std::nullopt, false);
    const int bare = row.sizeHint().width();
    row.setBadge(7);
    const int counted = row.sizeHint().width();
    EXPECT_GT(counted, bare);
    row.setBadge(12345);
    EXPECT_GT(row.sizeHint().width(), counted);
    // Taking the badge away must give back exactly the first width, so no room stays reserved for
    // a count that is gone.
    row.setBadge(std::nullopt);
    EXPECT_EQ(row.sizeHint().width(), bare);

    const QFont before = QApplication::font();
    QFont larger = before;
    larger.setPointSizeF(before.pointSizeF() * 2);
    QApplication::setFont(larger);
    // The row was built under the old font, so a wider hint shows that the width is worked out
    // from the current font and not kept from construction.
    EXPECT_GT(row.sizeHint().width(), bare);
    // The font belongs to the whole application, so it is put back for the tests that follow. The
    // check above is an EXPECT, which lets the test reach this line even when it fails.
    QApplication::setFont(before);
    EXPECT_EQ(row.sizeHint().width(), bare);
}

TEST_F(SidebarViewTest, TheActionsCountFollowsTheActionsStore) {
    MacRouter router;
    SidebarView::StoreAccess access;
    // Reads the count from the real store, unlike the fixed numbers of the badge test, so the row
    // has to follow the store's own changes.
    access.actionsBadge = [](WorkspaceStores& stores) -> std::optional<qint64> {
        return stores.actions()->badgeCount();
    };
    SidebarView view(app.get(), &router, access);
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"));
    ActionsStore* actions = app->services()->stores()->actions();
    SidebarRow* row = view.row(SidebarItem::of(S::actions));
    // Waits for a loaded list with no refresh under way; a refresh finishing later could change
    // the count between reading it and comparing it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return actions->list() && !actions->load().isRefreshing; }, 5000));
    const qint64 waiting = actions->badgeCount();
    // At least one item must be waiting, as the test goes on to resolve the first one and expects
    // one less.
    ASSERT_GT(waiting, 0);
    EXPECT_EQ(row->badgeText(), QString::number(waiting));

    // An item dealt with: the store reloads its list and the row shows one less.
    const QString key = actions->list()->items.first().key;
    test::await(actions->resolve(key, WaitingResolution::noActionNeeded()));
    ASSERT_EQ(actions->badgeCount(), waiting - 1);
    // With 3 waiting the row shows "2"; with 1 waiting the count falls to 0 and the badge is
    // empty.
    EXPECT_EQ(row->badgeText(), waiting > 1 ? QString::number(waiting - 1) : QString());
}

TEST_F(SidebarViewTest, WorkspaceFlagsShapeTheRowsAndTeamRowsNarrowTheScope) {
    signIn({workspace("w1", "Alder")}, "w1", directoryWithTeams());
    WorkspaceStore* store = app->services()->workspace();
    // Set before the view is built, so the rows are shaped by it from the start. The flag takes
    // away the teams' initiatives rows along with the main one.
    store->setShowInitiatives(false);
    MacRouter router;
    std::vector<std::optional<QString>> teamKeys;
    SidebarView::StoreAccess access;
    // Records each key the view passes on, so the size of the list tells whether a click touched
    // the issue filter at all.
    access.setIssueTeamKey = [&](WorkspaceStores&, const std::optional<QString>& key) {
        teamKeys.push_back(key);
    };
    SidebarView view(app.get(), &router, access);

    EXPECT_FALSE(view.row(SidebarItem::of(S::initiatives)));
    EXPECT_FALSE(view.row(SidebarItem::of(S::initiatives, "t1")));
    EXPECT_FALSE(view.row(SidebarItem::of(S::companies)));
    EXPECT_FALSE(view.row(SidebarItem::of(S::invoices)));
    EXPECT_EQ(view.row(SidebarItem::of(S::pipeline))->title(), "Leads");
    EXPECT_TRUE(view.row(SidebarItem::of(S::actions)));
    EXPECT_FALSE(view.isTeamExpanded("t1"));

    // The team's row exists even while its group is collapsed, and the click is sent straight to
    // it.
    click(view.row(SidebarItem::of(S::cycles, "t1")));
    EXPECT_EQ(router.sidebar(), SidebarItem::of(S::cycles, "t1"));
    EXPECT_EQ(router.lastSection(), SidebarItem::of(S::cycles, "t1"));
    ASSERT_TRUE(store->teamScope());
    EXPECT_EQ(store->teamScope()->id, "t1");
    ASSERT_EQ(teamKeys.size(), 1u);
    // The scope is compared by the team's id, "t1", while the issue filter receives its key, "T1".
    EXPECT_EQ(teamKeys.back(), "T1");
    EXPECT_EQ(selectedTitles(view), QStringList{"Cycles"});

    // The group with the selection stays open while the person collapses it.
    view.setTeamExpanded("t1", false);
    EXPECT_TRUE(view.isTeamExpanded("t1"));
    // Opened by hand and without a selection inside, so t2 shows below which groups outlast a
    // change of selection.
    view.setTeamExpanded("t2", true);

    click(view.row(SidebarItem::of(S::inbox)));
    EXPECT_TRUE(store->teamScope()); // Inbox leaves the scope as it was
    EXPECT_EQ(teamKeys.size(), 1u);
    // Once the selection has left t1 nothing holds the group open, while t2 keeps the state it was
    // given.
    EXPECT_FALSE(view.isTeamExpanded("t1"));
    EXPECT_TRUE(view.isTeamExpanded("t2"));

    click(view.row(SidebarItem::of(S::issues)));
    EXPECT_FALSE(store->teamScope());
    // A row without a team clears the scope and passes on an empty key, which lifts the earlier
    // "T1" from the issue filter.
    EXPECT_EQ(teamKeys.back(), std::nullopt);
    EXPECT_EQ(selectedTitles(view), QStringList{"Issues"});
    // The title alone could belong to either issues row, so the team's own row is checked by
    // itself.
    EXPECT_FALSE(view.row(SidebarItem::of(S::issues, "t1"))->isSelected());

    // A visit to the settings collapses the groups again, as a new sidebar would show them.
    router.showSettings();
    router.select(router.lastSection());
    EXPECT_FALSE(view.isTeamExpanded("t2"));
    EXPECT_TRUE(view.expandedTeams().isEmpty());

    // An unknown team in the selection means all teams.
    store->setTeamScope(test::team("t2"));
    router.select(SidebarItem::of(S::projects, "gone"));
    EXPECT_FALSE(store->teamScope());
}

TEST_F(SidebarViewTest, TheSwitcherListsTheWorkspacesAndSwitches) {
    signIn({workspace("w1", "Alder"), workspace("w2", "birch"), workspace("w3", "Cedar")}, "w2",
           test::directory("w2"));
    MacRouter router;
    SidebarView view(app.get(), &router);
    WorkspaceSwitcherMenu* switcher = view.switcher();
    EXPECT_EQ(switcher->shownTitle(), "birch");
    // The initial is a capital although the workspace is written "birch".
    EXPECT_EQ(switcher->findChild<QLabel*>("WorkspaceInitial")->text(), "B");

    // The menu is built without a parent, so the pointer here owns it.
    std::unique_ptr<QMenu> menu(switcher->buildMenu(nullptr));
    QStringList titles;
    QStringList checked;
    for (QAction* action : menu->actions()) {
        // A dash stands for a separator without text; one that carries a text is listed by that
        // text.
        titles.append(action->isSeparator() && action->text().isEmpty() ? "-" : action->text());
        if (action->isChecked())
            checked.append(action->text());
    }
    // Demo mode: no workspace creation, and the last item leaves the demo.
    EXPECT_EQ(titles, (QStringList{"rowan@example.com", "Alder", "birch", "Cedar", "-", "Settings…",
                                   "Invite and manage members", "-", "Leave the demo"}));
    EXPECT_EQ(checked, QStringList{"birch"});
    for (QAction* action : menu->actions())
        EXPECT_EQ(action->property("external").toBool(), action->text() == "Invite and manage members")
            << action->text().toStdString();

    // Entry 3 is Cedar: the address comes first, then the workspaces in the order they were given.
    // The switch finishes later, hence the wait.
    menu->actions()[3]->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->services()->workspace()->currentId() == "w3"; }, 2000));
    EXPECT_EQ(switcher->shownTitle(), "Cedar");

    // A tab other than the account tab is chosen beforehand, to show that the menu opens the
    // settings where they were left.
    router.setSettingsTab(SettingsTab::ai);
    router.push(ContentSelection::of(ContentSelection::Kind::issue, "I1"));
    menu.reset(switcher->buildMenu(nullptr));
    menu->actions()[5]->trigger(); // Settings…
    EXPECT_EQ(router.sidebar().kind, S::settings);
    EXPECT_EQ(router.settingsTab(), SettingsTab::ai);
    EXPECT_TRUE(router.path().isEmpty());

    menu->actions().last()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->services()->isDemo(); }, 2000));
}

TEST_F(SidebarViewTest, SignedOutTheSwitcherShowsTheProductAndOpensOnlyTheServersPages) {
    MacRouter router;
    QList<QUrl> opened;
    // Takes the place of the real opener, so the address is recorded and no browser starts.
    router.openExternal = [&](const QUrl& url) { opened.append(url); };
    WorkspaceSwitcherMenu switcher(app.get(), &router);
    EXPECT_EQ(switcher.shownTitle(), "Orvane");
    EXPECT_EQ(switcher.findChild<QLabel*>("WorkspaceInitial")->text(), "O");

    std::unique_ptr<QMenu> menu(switcher.buildMenu(nullptr));
    QStringList titles;
    for (QAction* action : menu->actions())
        titles.append(action->text());
    EXPECT_EQ(titles.first(), "Workspaces");
    EXPECT_TRUE(titles.contains("Create workspace…"));
    EXPECT_EQ(titles.last(), "Log out");

    menu->actions()[4]->trigger(); // Invite and manage members
    ASSERT_EQ(opened.size(), 1);
    // The host is compared with the current environment's, so the link must follow the server in
    // use.
    EXPECT_EQ(opened[0].host(), app->services()->environment().baseURL.host());
    EXPECT_TRUE(opened[0].path().endsWith("/members")) << opened[0].toString().toStdString();
}

TEST_F(SidebarViewTest, TheFooterNamesThePersonAndOpensTheAccountTab) {
    MacRouter router;
    {
        // This footer lives in its own block and is gone before the sign-in, so the next one is
        // built with a person already there.
        AccountFooterView footer(app.get(), &router);
        EXPECT_EQ(footer.firstLine(), "Account");
        EXPECT_EQ(footer.secondLine(), "");
    }
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"), person(std::nullopt));
    AccountFooterView footer(app.get(), &router);
    // The person is made without a value here, and the first line falls back to the address that
    // the second line shows too.
    EXPECT_EQ(footer.firstLine(), "rowan@example.com");
    EXPECT_EQ(footer.secondLine(), "rowan@example.com");

    router.select(SidebarItem::of(S::notes));
    router.push(ContentSelection::of(ContentSelection::Kind::note, "N1"));
    click(&footer);
    EXPECT_EQ(router.settingsTab(), SettingsTab::account);
    EXPECT_EQ(router.sidebar().kind, S::settings);
    // Opening the settings changes the selection but not the last section, which is what leads
    // back to the notes.
    EXPECT_EQ(router.lastSection(), SidebarItem::of(S::notes));
    EXPECT_TRUE(router.path().isEmpty());
}

// The sidebar's texts take the new appearance's colours when it changes.
TEST_F(SidebarViewTest, AChangeOfAppearanceRecoloursTheSidebarTexts) {
    // The appearance is one shared instance. A destructor puts the light theme back even when an
    // assertion ends the test early.
    struct Restore {
        ~Restore() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
    } restore;
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    signIn({workspace("w1", "Alder")}, "w1", directoryWithTeams());
    MacRouter router;
    SidebarView view(app.get(), &router);
    AccountFooterView footer(app.get(), &router);
    // The workspace's title is coloured by its palette; the footer's lines and a team's name by
    // a sheet, as the sheets of the controls they sit in reach them.
    const auto colour = [](QWidget* parent, const char* name) {
        auto* label = parent->findChild<QLabel*>(QString::fromLatin1(name));
        // A missing label gives an invalid colour, so the comparison fails instead of reading
        // through a null pointer.
        return label ? label->palette().color(QPalette::WindowText) : QColor();
    };
    const auto sheet = [](QWidget* parent, const char* name) {
        auto* label = parent->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->styleSheet() : QStringLiteral("missing");
    };
    const QColor light = OrvaneColor::textPrimary();
    EXPECT_EQ(colour(&view, "WorkspaceTitle"), light);

    OrvaneAppearance::instance().setTheme(OrvaneTheme::dark);
    const QColor dark = OrvaneColor::textPrimary();
    // If both themes had the same text colour, the checks below would pass without anything being
    // recoloured.
    ASSERT_NE(dark, light);
    EXPECT_EQ(colour(&view, "WorkspaceTitle"), dark);
    EXPECT_TRUE(sheet(&footer, "AccountFirstLine").contains(styleColor(dark)));
    EXPECT_TRUE(sheet(&view, "TeamName").contains(styleColor(OrvaneColor::textSecondary())));
}

} // namespace orvane::ORVANE_TEST_FILE
