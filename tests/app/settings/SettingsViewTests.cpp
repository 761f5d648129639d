#include "app/settings/SettingsNavigationList.h"
#include "app/settings/SettingsSidebarView.h"
#include "app/settings/SettingsView.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/SidebarRow.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/session/SessionStore.h"
#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using S = SidebarItem::Kind;

class SettingsViewTest : public ::testing::Test, public test::ShellFixture {
protected:
    // Pages that name their tab, counting how often each was made.
    SettingsView::PageFactory pages() {
        return [this](SettingsTab tab, QWidget* parent) -> QWidget* {
            // A tab not seen before starts at 0 in the map. Counted before the agent check, so a
            // tab without a page counts as asked for too.
            ++made[tab];
            if (tab == SettingsTab::agent)
                return nullptr; // no page yet: a placeholder shows
            auto* page = new QLabel(toWire(tab), parent);
            page->setObjectName("Page");
            return page;
        };
    }
    QString shownPage(const SettingsView& view) {
        auto* label = qobject_cast<QLabel*>(view.page());
        return label ? label->text() : view.page()->objectName();
    }
    void click(QAbstractButton* button) {
        // A missing button ends only this helper, so the calling test continues and fails at its
        // next expectation.
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
    }
    QMap<SettingsTab, int> made;
};

} // namespace

TEST_F(SettingsViewTest, SignedOutListsThePublicTabsAndFallsBackToGeneral) {
    MacRouter router;
    router.setSettingsTab(SettingsTab::account);
    int done = 0;
    // A done callback is passed, and with it the view carries its own navigation list, including
    // the back row that calls it.
    SettingsView view(
        app.get(), &router, [&] { ++done; }, pages());
    SettingsNavigationList* list = view.navigation();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->listedTabs(),
              (QList<SettingsTab>{SettingsTab::general, SettingsTab::ai, SettingsTab::advanced}));
    EXPECT_EQ(list->headings(), (QStringList{"Personal", "AI & agents", "App"}));
    EXPECT_TRUE(list->row(SettingsTab::general)->isSelected());
    EXPECT_EQ(view.shownTab(), SettingsTab::general);
    EXPECT_EQ(shownPage(view), "general");
    // The fallback is only in what is shown: the router keeps account, which is what lets the tab
    // return after sign-in.
    EXPECT_EQ(router.settingsTab(), SettingsTab::account);
    EXPECT_TRUE(list->workspaceName().isEmpty());
    // isHidden tells whether the label itself was hidden, so it works although the view is never
    // shown; isVisible would be false here in any case.
    EXPECT_TRUE(list->findChild<QLabel*>("SettingsWorkspaceName")->isHidden());

    click(list->row(SettingsTab::advanced));
    EXPECT_EQ(router.settingsTab(), SettingsTab::advanced);
    EXPECT_EQ(shownPage(view), "advanced");
    EXPECT_TRUE(list->row(SettingsTab::advanced)->isSelected());
    EXPECT_FALSE(list->row(SettingsTab::general)->isSelected());

    click(list->backRow());
    EXPECT_EQ(done, 1);

    // After signing in the remembered tab comes back without the router changing.
    router.setSettingsTab(SettingsTab::account);
    // The click on advanced had replaced the remembered tab, so account was set again first. This
    // time the session changes and not the router, and the view has to react to that alone.
    signIn({workspace("w1", "Alder Builders")}, "w1", test::directory("w1"));
    EXPECT_EQ(list->listedTabs().size(), 5);
    EXPECT_EQ(shownPage(view), "account");
    EXPECT_EQ(list->workspaceName(), "Alder Builders");
}

TEST_F(SettingsViewTest, ChoosingTheShownTabChangesNothingAndAMissingPageShowsAPlaceholder) {
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"));
    MacRouter router;
    // Without a done callback the view builds no list of its own.
    SettingsView view(app.get(), &router, std::nullopt, pages());
    EXPECT_FALSE(view.navigation()); // inside the split view the list lives in the sidebar column
    SettingsSidebarView sidebar(app.get(), &router);
    SettingsNavigationList* list = sidebar.navigation();
    EXPECT_EQ(made[SettingsTab::general], 1);

    // Attached after both views exist, so signals from building them cannot spoil the count of
    // zero.
    QSignalSpy spy(&router, &MacRouter::changed);
    click(list->row(SettingsTab::general));
    EXPECT_EQ(spy.count(), 0);
    // Still 1: a second call of the factory would mean a new page, and whatever was typed in the
    // old one would be lost.
    EXPECT_EQ(made[SettingsTab::general], 1); // the page keeps its state

    click(list->row(SettingsTab::agent));
    EXPECT_EQ(view.shownTab(), SettingsTab::agent);
    EXPECT_EQ(view.page()->objectName(), "Placeholder");
}

// A screen reader hears which tab is the current one, and hears it change.
TEST_F(SettingsViewTest, TheCurrentTabIsSelectedForAssistiveTechnology) {
    MacRouter router;
    router.setSettingsTab(SettingsTab::ai);
    SettingsSidebarView sidebar(app.get(), &router);
    sidebar.show();
    SettingsNavigationList* list = sidebar.navigation();
    // Asks for the interface again at each call, so the answer is current. A row without one gives
    // a state with all flags off, which would satisfy a check for "not selected"; the selectable
    // check next to it rules that out.
    const auto state = [&](SettingsTab tab) {
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(list->row(tab));
        return row ? row->state() : QAccessible::State{};
    };
    EXPECT_TRUE(state(SettingsTab::ai).selected);
    EXPECT_TRUE(state(SettingsTab::ai).selectable);
    EXPECT_FALSE(state(SettingsTab::general).selected);
    EXPECT_TRUE(state(SettingsTab::general).selectable);

    QAccessibleInterface* general = QAccessible::queryAccessibleInterface(list->row(SettingsTab::general));
    ASSERT_TRUE(general && general->actionInterface());
    EXPECT_EQ(general->text(QAccessible::Name), "General");
    // Presses the row the way a screen reader does, without a mouse event, so this path to the
    // router is covered too.
    general->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(router.settingsTab(), SettingsTab::general);
    EXPECT_TRUE(state(SettingsTab::general).selected);
    EXPECT_FALSE(state(SettingsTab::ai).selected);
}

TEST_F(SettingsViewTest, BackToWorkspaceReturnsToTheLastSectionAndKeepsTheTab) {
    MacRouter router;
    // Order matters: the issues section must be chosen before the settings open, for it to be the
    // one to go back to.
    router.select(SidebarItem::of(S::issues, "t1"));
    router.setSettingsTab(SettingsTab::ai);
    router.showSettings();
    // Gives the path an entry, so finding it empty after the click shows that going back cleared
    // it.
    router.push(ContentSelection::of(ContentSelection::Kind::issue, "I1"));
    SettingsSidebarView sidebar(app.get(), &router);
    EXPECT_EQ(sidebar.navigation()->backRow()->title(), "Back to workspace");

    click(sidebar.navigation()->backRow());
    EXPECT_EQ(router.sidebar(), SidebarItem::of(S::issues, "t1"));
    EXPECT_EQ(router.lastSection(), SidebarItem::of(S::issues, "t1"));
    EXPECT_TRUE(router.path().isEmpty());
    EXPECT_EQ(router.settingsTab(), SettingsTab::ai);
}

TEST_F(SettingsViewTest, EveryPageSitsInTheSameColumnAndButtonsKeepTheirWidth) {
    // Signed out, the account tab would fall back to general and the column comparison would miss
    // it.
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"));
    MacRouter router;
    SettingsView view(app.get(), &router, std::nullopt, defaultSettingsPages(app.get(), &router));
    // One narrow and one wide window. The list of columns starts afresh for each, so pages are
    // compared only at the same size.
    for (const QSize size : {QSize(740, 600), QSize(1400, 900)}) {
        view.resize(size);
        view.show();
        QList<std::pair<SettingsTab, QRect>> columns;
        for (SettingsTab tab : {SettingsTab::general, SettingsTab::account, SettingsTab::advanced}) {
            router.setSettingsTab(tab);
            ASSERT_EQ(view.shownTab(), tab);
            auto* section = view.page()->findChild<QGroupBox*>();
            ASSERT_TRUE(section) << toWire(tab).toStdString();
            // The layout settles while events are processed; measured right after the tab change,
            // the section could still have no width.
            ASSERT_TRUE(QTest::qWaitFor([&] { return section->isVisible() && section->width() > 0; }, 2000));
            // Mapped to the view's coordinates, since positions within different parents could not
            // be compared.
            columns.append({tab, QRect(section->mapTo(&view, QPoint(0, 0)), section->size())});
            if (tab == SettingsTab::account) {
                auto* save = view.page()->findChild<QPushButton*>("saveButton");
                ASSERT_TRUE(save);
                // A button stretched by the form's layout would be wider than its own size hint.
                EXPECT_EQ(save->width(), save->sizeHint().width()) << "Save changes spans the form";
            }
        }
        for (const auto& [tab, column] : columns) {
            // The first page, general, is the yardstick: same left edge and same width for the
            // others.
            EXPECT_EQ(column.left(), columns.first().second.left()) << toWire(tab).toStdString();
            EXPECT_EQ(column.width(), columns.first().second.width()) << toWire(tab).toStdString();
        }
        // Checking the first column is enough, because the loop above holds the other widths equal
        // to it.
        EXPECT_LE(columns.first().second.width(), OrvaneLayout::readingWidth);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
