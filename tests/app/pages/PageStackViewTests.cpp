/*
 * Drives the page stack and the trailing panel through a real router and checks what they show
 * after each selection, push, pop and replacement. The fixture supplies factories that build plain
 * text fields in place of real pages, so a test can type into a page and later tell whether the
 * same one came back. Creation counters reveal rebuilds that the text alone might miss.
 * Expectations follow directly after most router calls, so the views have to react before the call
 * returns; the paint test alone waits for later turns of the event loop. Most tests sign in before
 * building the view, because without open stores the pages show a loading row instead.
 */
#include "app/pages/InspectorColumnView.h"
#include "app/pages/ItemPageView.h"
#include "app/pages/PageStackView.h"
#include "app/pages/SectionRootView.h"
#include "app/pages/TrailingPanelView.h"
#include "app/pages/WorkspaceLoadingRow.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using S = SidebarItem::Kind;
using C = ContentSelection::Kind;

// Pages with a text field, so a test can leave state in one and find it again.
class PageStackViewTest : public ::testing::Test, public test::ShellFixture {
protected:
    // The root and item factories capture this to count their calls, so the returned set must not
    // be used after the fixture is gone. Each field starts with the section title or the item id,
    // which lets a test recognise a fresh page by its text. Settings and inspector pages are not
    // counted.
    DetailPages pages() {
        DetailPages made;
        made.root = [this](const SidebarItem& section, const std::shared_ptr<WorkspaceStores>&,
                           QWidget* parent) {
            ++rootsMade;
            auto* field = new QLineEdit(section.title(), parent);
            field->setObjectName("Root");
            return field;
        };
        made.item = [this](const ContentSelection& item, const std::shared_ptr<WorkspaceStores>&,
                           QWidget* parent) {
            ++itemsMade;
            auto* field = new QLineEdit(item.id, parent);
            field->setObjectName("Item");
            return field;
        };
        made.settings = [](QWidget* parent) {
            auto* page = new QWidget(parent);
            page->setObjectName("Settings");
            return page;
        };
        made.inspector = [](const ContentSelection& item, const std::shared_ptr<WorkspaceStores>&,
                            QWidget* parent) {
            auto* page = new QLineEdit(item.id, parent);
            page->setObjectName("Inspector");
            return page;
        };
        return made;
    }
    void signInToAlder() { signIn({workspace("w1", "Alder")}, "w1", test::directory("w1")); }
    // Gives null for content that is not a line edit, such as the settings page, so callers use it
    // only where a factory field is expected.
    static QLineEdit* field(QWidget* content) { return qobject_cast<QLineEdit*>(content); }
    // Asks isHidden rather than isVisible because many tests never show a window, and isVisible
    // would then be false for every layer. A null layer counts as not shown.
    static bool shown(const QWidget* layer) { return layer && !layer->isHidden() && layer->isEnabled(); }

    // GoogleTest builds a new fixture for each test, so both counters start at zero every time.
    int rootsMade = 0;
    int itemsMade = 0;
};

ContentSelection issue(const QString& id) {
    return ContentSelection::of(C::issue, id);
}

} // namespace

TEST_F(PageStackViewTest, CoveredPagesStayAliveHiddenAndDisabled) {
    signInToAlder();
    ASSERT_TRUE(app->services()->stores());
    // The router is declared before the view that receives its address, so it is destroyed after
    // it. The other tests keep the same order.
    MacRouter router;
    router.select(SidebarItem::of(S::issues));
    PageStackView stack(app.get(), &router, pages());
    EXPECT_EQ(stack.windowTitleText(), "Issues");
    EXPECT_EQ(stack.root()->shown(), SectionRootView::Shown::page);
    // Typed text differs from the initial "Issues", so finding it again after the pops proves that
    // the page was kept and not rebuilt.
    field(stack.root()->content())->setText("root draft");
    EXPECT_TRUE(shown(stack.root()));

    router.push(issue("i1"));
    ItemPageView* first = stack.layer(0);
    ASSERT_TRUE(first);
    field(first->content())->setText("first draft");
    router.push(issue("i2"));
    EXPECT_EQ(stack.layerCount(), 2);
    EXPECT_EQ(stack.layer(0), first);
    EXPECT_FALSE(shown(stack.root()));
    EXPECT_FALSE(shown(first));
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(shown(stack.layer(1)));

    router.pop();
    EXPECT_EQ(stack.layerCount(), 1);
    EXPECT_EQ(stack.layer(0), first);
    EXPECT_TRUE(shown(first));
    EXPECT_EQ(field(first->content())->text(), "first draft");
    router.pop();
    EXPECT_TRUE(shown(stack.root()));
    EXPECT_EQ(field(stack.root()->content())->text(), "root draft");
    // One root, and one item each for i1 and i2: neither pop called a factory.
    EXPECT_EQ(rootsMade, 1);
    EXPECT_EQ(itemsMade, 2);
}

TEST_F(PageStackViewTest, ReplacingTheTopBuildsAFreshPageEvenOfTheSameKind) {
    signInToAlder();
    MacRouter router;
    PageStackView stack(app.get(), &router, pages());
    router.push(issue("i1"));
    ItemPageView* before = stack.layer(0);
    // A page that was reused would still read "typed"; a fresh one starts with its own id, "i2".
    field(before->content())->setText("typed");
    router.replaceTop(issue("i2"));
    ASSERT_TRUE(stack.layer(0));
    EXPECT_NE(stack.layer(0), before);
    EXPECT_EQ(field(stack.layer(0)->content())->text(), "i2");
    EXPECT_EQ(itemsMade, 2);
}

TEST_F(PageStackViewTest, SectionChangeEmptiesTheStackAndOnlyANewCaseRebuildsTheRoot) {
    signInToAlder();
    MacRouter router;
    // The selection carries a team scope, t1. Moving to t2 below keeps the kind, so the root
    // widget must survive while the two pushed pages go.
    router.select(SidebarItem::of(S::issues, QString("t1")));
    PageStackView stack(app.get(), &router, pages());
    router.push(issue("i1"));
    router.push(issue("i2"));
    QWidget* issuesRoot = stack.root()->content();

    router.select(SidebarItem::of(S::issues, QString("t2")));
    EXPECT_TRUE(router.path().isEmpty());
    EXPECT_EQ(stack.layerCount(), 0);
    EXPECT_TRUE(shown(stack.root()));
    EXPECT_EQ(stack.root()->content(), issuesRoot);
    EXPECT_EQ(rootsMade, 1);

    router.select(SidebarItem::of(S::projects));
    EXPECT_EQ(rootsMade, 2);
    EXPECT_EQ(field(stack.root()->content())->text(), "Projects");
    router.select(SidebarItem::of(S::issues));
    // The count goes from 2 to 3 because the first issues root was not kept while projects was
    // selected.
    EXPECT_EQ(rootsMade, 3);
    EXPECT_EQ(stack.windowTitleText(), "Issues");
    EXPECT_EQ(stack.windowSubtitleText(), "All teams");
}

namespace {

// Counts the paints a widget receives.
class PaintCount : public QObject {
public:
    // The counter is a child of the widget it watches, so it is deleted with it and needs no other
    // owner.
    explicit PaintCount(QWidget* widget)
        : QObject(widget) {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so counting does not stop the widget from painting.
        return false;
    }
};

} // namespace

// The page a switch replaces is deleted on a later turn; its going must not paint the page that
// replaced it a second time.
TEST_F(PageStackViewTest, TheReplacedPageGoesWithoutPaintingTheNewOneAgain) {
    signInToAlder();
    MacRouter router;
    router.select(SidebarItem::of(S::issues));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* stack = new PageStackView(app.get(), &router, pages());
    layout->addWidget(stack);
    auto* other = new QWidget;
    other->setFixedHeight(10);
    // This sibling lies outside the stack and gives the test a way to repaint the window without
    // asking the page to paint.
    layout->addWidget(other);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A QPointer turns null when its widget is deleted, which is how the wait below learns that
    // the old page has gone.
    QPointer<QWidget> old = stack->root()->content();

    router.select(SidebarItem::of(S::projects));
    QWidget* page = stack->root()->content();
    ASSERT_NE(page, old.data());
    auto* count = new PaintCount(page);
    // Both conditions are needed: the new page must have had its first paint and the old one must
    // be deleted, or the count taken next would be too early to serve as a baseline.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count->paints > 0 && old.isNull(); }));
    const int first = count->paints;
    // Painting any widget of the window paints everything marked for painting with it.
    QCoreApplication::sendPostedEvents();
    other->repaint();
    EXPECT_EQ(count->paints, first);
    // What is marked does reach the page: the count would see a second paint.
    page->update();
    other->repaint();
    EXPECT_GT(count->paints, first);
}

// The window names the section as the sidebar does, and a record's page by its kind, not by the
// team scope of a list it does not show.
TEST_F(PageStackViewTest, TheWindowTitleNamesTheSectionAsTheSidebarDoesAndThePageOnTop) {
    signInToAlder();
    MacRouter router;
    router.select(SidebarItem::of(S::pipeline));
    QWidget window;
    // The window is passed as parent and is never shown; the stack still has to set its title on
    // construction and after each router change.
    auto* stack = new PageStackView(app.get(), &router, pages(), &window);
    EXPECT_EQ(window.windowTitle(), "Deals — All teams");
    router.push(ContentSelection::of(C::deal, "d1"));
    EXPECT_EQ(window.windowTitle(), "Deal — Deals");
    router.pop();
    EXPECT_EQ(window.windowTitle(), "Deals — All teams");
    router.select(SidebarItem::of(S::issues));
    router.push(issue("i1"));
    EXPECT_EQ(window.windowTitle(), "Issue — Issues");
    // The subtitle is empty although the window title still ends in "Issues", so on a record's
    // page that second part is the section name and not the subtitle.
    EXPECT_EQ(stack->windowSubtitleText(), "");
}

TEST_F(PageStackViewTest, TheInboxShowsALoneTriageEntryItself) {
    signInToAlder();
    MacRouter router;
    router.select(SidebarItem::of(S::inbox));
    PageStackView stack(app.get(), &router, pages());
    router.push(ContentSelection::of(C::triage, "i1"));
    EXPECT_EQ(stack.layerCount(), 1);
    // The layer count follows the path, so it is 1 even though no page exists at that index. Code
    // that walks the layers must allow for null.
    EXPECT_EQ(stack.layer(0), nullptr);
    EXPECT_TRUE(shown(stack.root()));

    router.push(issue("i2"));
    ASSERT_TRUE(stack.layer(0));
    // Once something covers the triage entry it gets a layer of its own, hidden like any covered
    // page, and the root is hidden too.
    EXPECT_EQ(stack.layer(0)->item().kind, C::triage);
    EXPECT_FALSE(shown(stack.layer(0)));
    EXPECT_FALSE(shown(stack.root()));
    EXPECT_TRUE(shown(stack.layer(1)));

    // Elsewhere a triage entry is an ordinary page over the hidden root.
    router.select(SidebarItem::of(S::work));
    router.push(ContentSelection::of(C::triage, "i1"));
    ASSERT_TRUE(stack.layer(0));
    EXPECT_TRUE(shown(stack.layer(0)));
    EXPECT_FALSE(shown(stack.root()));
}

TEST_F(PageStackViewTest, BeforeAWorkspaceIsOpenPagesSayTheyAreLoadingAndSettingsStillShow) {
    ASSERT_FALSE(app->services()->stores());
    MacRouter router;
    router.select(SidebarItem::of(S::issues));
    PageStackView stack(app.get(), &router, pages());
    EXPECT_EQ(stack.root()->shown(), SectionRootView::Shown::loading);
    EXPECT_EQ(workspaceLoadingText(stack.root()->content()), "Loading your workspace…");
    router.push(issue("i1"));
    ASSERT_TRUE(stack.layer(0));
    EXPECT_TRUE(stack.layer(0)->showsLoading());
    EXPECT_EQ(workspaceLoadingText(stack.layer(0)->content()), "Loading your workspace…");
    // The loading page stands in without calling the item factory, which would otherwise be handed
    // null stores.
    EXPECT_EQ(itemsMade, 0);

    router.select(SidebarItem::of(S::settings));
    EXPECT_EQ(stack.root()->shown(), SectionRootView::Shown::settings);
    EXPECT_EQ(stack.root()->content()->objectName(), "Settings");
    EXPECT_EQ(stack.windowSubtitleText(), "");

    // The workspace arrives: the pages are built on its stores.
    router.select(SidebarItem::of(S::issues));
    // Selecting settings emptied the path, so the issue is pushed again to have a loading page in
    // place when the sign-in happens.
    router.push(issue("i1"));
    signInToAlder();
    EXPECT_EQ(stack.root()->shown(), SectionRootView::Shown::page);
    ASSERT_TRUE(stack.layer(0));
    EXPECT_FALSE(stack.layer(0)->showsLoading());
    EXPECT_EQ(field(stack.layer(0)->content())->text(), "i1");
}

TEST_F(PageStackViewTest, APushTakesTheFocusFromThePageButNotFromTheNeighbours) {
    signInToAlder();
    MacRouter router;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* outside = new QLineEdit(&window);
    auto* stack = new PageStackView(app.get(), &router, pages(), &window);
    layout->addWidget(outside);
    layout->addWidget(stack);
    window.show();
    // QApplication reports a focus widget only while one of its windows is active, so the test has
    // to wait for activation before it checks focus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    router.push(issue("i1"));
    QWidget* top = stack->layer(0)->content();
    top->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), top);
    router.push(issue("i2"));
    // Qt may hand focus to the next widget in the tab order when the focused one is hidden or
    // disabled, which here could be the outside field. The push must leave no focus at all
    // instead.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);

    outside->setFocus();
    router.pop();
    EXPECT_EQ(QApplication::focusWidget(), outside);
}

TEST_F(PageStackViewTest, ARefreshReachesEveryPageShowingTheTopSelection) {
    signInToAlder();
    MacRouter router;
    PageStackView stack(app.get(), &router, pages());
    router.push(issue("i1"));
    router.push(issue("i2"));
    // The path is now i1, i2, i1, so layers 0 and 2 show the same selection as the top and layer 1
    // does not.
    router.push(issue("i1"));
    QList<int> refreshed;
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the loop variable is gone when the refresh runs.
        // A QCoro task starts at once, so the append happens during the call itself.
        stack.layer(i)->refresh = [&refreshed, i](ContentSelection,
                                                  std::shared_ptr<WorkspaceStores>) -> QCoro::Task<void> {
            refreshed.append(i);
            co_return;
        };
    }
    router.bumpRefreshToken();
    EXPECT_EQ(refreshed, (QList<int>{0, 2}));
}

TEST_F(PageStackViewTest, TheTrailingColumnFollowsTheTopPageAndThePanels) {
    signInToAlder();
    MacRouter router;
    TrailingPanelView panel(app.get(), &router, pages());
    EXPECT_EQ(panel.content(), TrailingPanelView::Content::none);
    EXPECT_TRUE(panel.isHidden());

    router.push(issue("i1"));
    EXPECT_EQ(panel.content(), TrailingPanelView::Content::inspector);
    EXPECT_FALSE(panel.isHidden());
    auto* column = qobject_cast<InspectorColumnView*>(panel.panel());
    ASSERT_TRUE(column);
    EXPECT_EQ(column->width(), 320);
    QWidget* firstInspector = column->content();
    ASSERT_TRUE(firstInspector);

    router.replaceTop(issue("i2"));
    // The column pointer from before the replacement is still used here: the column stays and only
    // its content is swapped.
    EXPECT_NE(column->content(), firstInspector);
    EXPECT_EQ(qobject_cast<QLineEdit*>(column->content())->text(), "i2");

    // A cycle has no inspector, so the whole panel hides; popping back to the issue brings it
    // back.
    router.push(ContentSelection::of(C::cycle, "c1"));
    EXPECT_EQ(panel.content(), TrailingPanelView::Content::none);
    EXPECT_TRUE(panel.isHidden());
    router.pop();
    EXPECT_EQ(panel.content(), TrailingPanelView::Content::inspector);

    router.setAssistantShown(true);
    EXPECT_EQ(panel.content(), TrailingPanelView::Content::assistant);
    EXPECT_EQ(panel.panel()->width(), 360);
    // With the assistant open, the toggle closes it and reveals the inspector rather than hiding
    // the column.
    router.toggleInspector();
    EXPECT_FALSE(router.assistantShown());
    EXPECT_EQ(panel.content(), TrailingPanelView::Content::inspector);
}

} // namespace orvane::ORVANE_TEST_FILE
