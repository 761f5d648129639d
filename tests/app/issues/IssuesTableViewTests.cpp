#include "api/core/WorkerPool.h"
#include "app/issues/IssuesTableView.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageTable.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SectionLoading.h"
#include "design/theme/FocusRing.h"
#include "design/theme/OrvaneAppearance.h"
#include "kit/app/WorkspaceStores.h"
#include "tests/kit/stores/IssueStoresFixture.h"
#include "tests/support/ShownTexts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace orvane::ORVANE_TEST_FILE {

namespace {

IssueListItem issueItem(const QString& id, const QString& statusId, const QString& priority,
                        const QString& title = {}) {
    IssueListItem item = test::makeItem(id, statusId);
    item.issue.priority = IssuePriority::fromWire(priority);
    if (!title.isEmpty())
        item.issue.title = title;
    return item;
}

QStringList idsOf(const QList<IssueTableRow>& rows) {
    QStringList ids;
    for (const IssueTableRow& row : rows)
        ids.append(row.id);
    return ids;
}

QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QPushButton* buttonNamed(QWidget* root, const QString& text) {
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QStringList labelTexts(QWidget* root) {
    return test::shownTexts(root);
}

class IssuesTableViewTest : public test::IssueStoresFixture {
protected:
    void SetUp() override {
        test::IssueStoresFixture::SetUp();
        // Someone to assign issues to.
        workspaceService->metas["w1"].users = {User{"u1", "ada@example.com", QStringLiteral("Ada"), {}, {}}};
        test::bounded::await(workspace->refreshMeta());
        ASSERT_TRUE(workspace->lookup().user(QStringLiteral("u1")));
        issues->onList = [this](const IssueListQuery& query) {
            QList<IssueListItem> result;
            for (const IssueListItem& item : listed) {
                if (!query.priority || *query.priority == item.issue.priority)
                    result.append(item);
            }
            return result;
        };
    }
    void TearDown() override {
        view.reset();
        stores.reset();
        test::IssueStoresFixture::TearDown();
    }

    // The page over the workspace's stores, shown and loaded.
    void open(bool waitForData = true) {
        stores =
            std::make_shared<WorkspaceStores>(api, cache, workspace.get(), session.get(), settings.get());
        view = std::make_unique<IssuesTableView>(nullptr, &router, stores);
        view->resize(1200, 700);
        view->show();
        if (waitForData) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return stores->issues()->load().hasData; }, 3000));
        }
    }

    IssueStore* store() const { return stores->issues(); }

    void clickHeader(const QString& title) {
        PageTable* table = view->table();
        for (int c = 0; c < table->columns().size(); ++c) {
            if (table->columns()[c].title == title) {
                QTest::mouseClick(table->header(), Qt::LeftButton, {},
                                  table->header()->labelRect(c).center());
                return;
            }
        }
        ADD_FAILURE() << "no column " << title.toStdString();
    }

    QList<IssueListItem> listed;
    MacRouter router;
    std::shared_ptr<WorkspaceStores> stores;
    std::unique_ptr<IssuesTableView> view;
};

} // namespace

TEST(IssuesTableViewArrangement, FirstArrangementThatFitsTheWidth) {
    struct Case {
        int width;
        IssuesTableView::Arrangement expected;
    };
    // Leading 300, trailing 400: one row needs 710, two rows 400.
    for (const Case& c :
         {Case{900, IssuesTableView::Arrangement::oneRow}, Case{710, IssuesTableView::Arrangement::oneRow},
          Case{709, IssuesTableView::Arrangement::twoRows}, Case{400, IssuesTableView::Arrangement::twoRows},
          Case{399, IssuesTableView::Arrangement::wrap}}) {
        EXPECT_EQ(IssuesTableView::arrangementFor(c.width, 300, 400), c.expected) << c.width;
    }
    EXPECT_EQ(IssuesTableView::labelsOverflow(5), "+2");
    EXPECT_EQ(IssuesTableView::labelsOverflow(4), "+1");
    EXPECT_TRUE(IssuesTableView::labelsOverflow(3).isEmpty());
}

TEST_F(IssuesTableViewTest, RowsFollowWorkflowPositionThenPriorityAndTheHeadCountsThem) {
    listed = {issueItem("i1", "s-gone", "urgent"),    issueItem("i2", "s-doing", "low"),
              issueItem("i3", "s-todo", "none"),      issueItem("i4", "s-todo", "urgent"),
              issueItem("i5", "s-backlog", "medium"), issueItem("i6", "s-todo", "high")};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 6; }, 3000));
    EXPECT_EQ(idsOf(view->displayedRows()), QStringList({"i5", "i4", "i6", "i3", "i2", "i1"}));
    EXPECT_EQ(view->table()->rowHeight(), 36);
    EXPECT_EQ(view->countText(), "6 matching");
    EXPECT_TRUE(labelTexts(view.get()).contains("6 matching"));
    EXPECT_FALSE(view->table()->sort());
    EXPECT_EQ(view->table()->columns().size(), 7);

    // The same items again do not rebuild the rows.
    const int builds = view->rowBuilds();
    test::bounded::await(store()->refresh());
    EXPECT_EQ(view->rowBuilds(), builds);
}

// A long list is built off the main thread: the rows before stay until it is ready, and a list
// given meanwhile wins over the one still being built.
TEST_F(IssuesTableViewTest, ALongListShowsWhenBuiltAndALaterListWinsOverIt) {
    listed = {issueItem("i1", "s-todo", "high")};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 1; }, 3000));
    QList<IssueListItem> many;
    for (int i = 0; i < IssueTableRowCache::parallelFrom + 100; ++i)
        many.append(issueItem(QString("m%1").arg(i), i % 2 ? "s-todo" : "s-doing", "low"));
    const WorkspaceLookup lookup = workspace->lookup();

    // Sorted by title, the rows come sorted from the worker as the table sorts them itself.
    clickHeader("Title");
    auto held = std::make_unique<WorkerPool::Hold>();
    view->applySource(many, lookup);
    EXPECT_TRUE(view->isBuildingRows());
    EXPECT_EQ(view->rows().size(), 1);
    held.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isBuildingRows(); }, 5000));
    EXPECT_EQ(view->rows(), IssueTableRow::rows(many, lookup));
    const QList<IssueTableRow> shown = view->displayedRows();
    view->table()->setSort(std::nullopt);
    EXPECT_FALSE(view->isSortingRows());
    EXPECT_EQ(idsOf(view->displayedRows()), idsOf(view->rows()));
    // A new sort of a long list is worked out off the main thread; of two sorts asked for in
    // turn the later one is shown, whenever the first one ends.
    view->table()->setSort(PageSort{"Title", false});
    view->table()->setSort(PageSort{"Title", true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isSortingRows(); }, 5000));
    WorkerPool::instance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(idsOf(view->displayedRows()), idsOf(shown));
    // A list given while a sort may still be under way wins over it.
    view->table()->setSort(PageSort{"Title", false});
    view->applySource({issueItem("s1", "s-todo", "low")}, lookup);
    EXPECT_FALSE(view->isSortingRows());
    WorkerPool::instance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(idsOf(view->displayedRows()), QStringList({"s1"}));
    view->table()->setSort(PageSort{"Title", true});
    view->applySource(many, lookup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isBuildingRows(); }, 5000));
    EXPECT_EQ(idsOf(view->displayedRows()), idsOf(shown));
    EXPECT_TRUE(labelTexts(view.get()).contains(QString("%1 matching").arg(many.size())));

    many.first().issue.title = "Changed while the page was open";
    const QList<IssueListItem> few = {issueItem("f1", "s-todo", "urgent"), issueItem("f2", "s-doing", "low")};
    view->applySource(many, lookup);
    view->applySource(few, lookup);
    EXPECT_FALSE(view->isBuildingRows());
    EXPECT_EQ(idsOf(view->rows()), QStringList({"f1", "f2"}));
    // The superseded build, once done, changes nothing.
    WorkerPool::instance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(idsOf(view->rows()), QStringList({"f1", "f2"}));
    EXPECT_TRUE(labelTexts(view.get()).contains("2 matching"));
}

// A sort asked for while a long list is built orders the new rows too: whether it comes before
// the worker is done, after it is done but before the rows are shown, or while the new rows are
// being ordered for an earlier sort, they show in the table's last sort.
TEST_F(IssuesTableViewTest, ASortAskedForWhileALongListIsBuiltOrdersTheNewRows) {
    listed = {issueItem("i1", "s-todo", "high")};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 1; }, 3000));
    const WorkspaceLookup lookup = workspace->lookup();
    // Distinct titles in an order unlike the base order's; `salt` makes a list no page has shown.
    const int count = IssueTableRowCache::parallelFrom + 100;
    const auto list = [&](int salt) {
        QList<IssueListItem> items;
        for (int i = 0; i < count; ++i)
            items.append(
                issueItem(QString("m%1").arg(i), i % 2 ? "s-todo" : "s-doing", "low",
                          QString("Floor %1 %2").arg((i * 7919) % count, 5, 10, QChar(u'0')).arg(salt)));
        return items;
    };
    const auto byTitle = [](const QList<IssueListItem>& items, bool ascending) {
        QList<IssueListItem> sorted = items;
        std::sort(sorted.begin(), sorted.end(), [ascending](const IssueListItem& a, const IssueListItem& b) {
            return ascending ? a.issue.title < b.issue.title : b.issue.title < a.issue.title;
        });
        QStringList ids;
        for (const IssueListItem& item : sorted)
            ids.append(item.issue.id);
        return ids;
    };
    const auto settle = [&] {
        return QTest::qWaitFor([&] { return !view->isBuildingRows() && !view->isSortingRows(); }, 5000);
    };

    // Before the worker is done: the page had one row, the click sorts it at once.
    const QList<IssueListItem> first = list(1);
    auto held = std::make_unique<WorkerPool::Hold>();
    view->applySource(first, lookup);
    ASSERT_TRUE(view->isBuildingRows());
    clickHeader("Title");
    held.reset();
    ASSERT_TRUE(settle());
    EXPECT_EQ(view->table()->sort(), (PageSort{"Title", true}));
    EXPECT_EQ(idsOf(view->displayedRows()), byTitle(first, true));

    // Built, not yet shown: the long list shown is sorted on a worker meanwhile.
    // Held while the page asks, so the build cannot end within the ask; once the workers are
    // done, its answer waits for this thread's next turn.
    const QList<IssueListItem> second = list(2);
    held = std::make_unique<WorkerPool::Hold>();
    view->applySource(second, lookup);
    held.reset();
    WorkerPool::instance()->waitForDone();
    ASSERT_TRUE(view->isBuildingRows());
    clickHeader("Title");
    ASSERT_TRUE(settle());
    EXPECT_EQ(idsOf(view->displayedRows()), byTitle(second, false));
    EXPECT_TRUE(labelTexts(view.get()).contains(QString("%1 matching").arg(count)));

    // Shown to the page and being ordered for the sort before: a third sort wins.
    const QList<IssueListItem> third = list(3);
    view->applySource(third, lookup);
    view->table()->setSort(PageSort{"Title", true});
    WorkerPool::instance()->waitForDone();
    QCoreApplication::processEvents();
    view->table()->setSort(PageSort{"Title", false});
    ASSERT_TRUE(settle());
    EXPECT_EQ(idsOf(view->displayedRows()), byTitle(third, false));
    EXPECT_EQ(view->rows(), IssueTableRow::rows(third, lookup));

    // Sorting no more: the new rows show in their base order.
    view->applySource(first, lookup);
    view->table()->setSort(std::nullopt);
    ASSERT_TRUE(settle());
    EXPECT_EQ(idsOf(view->displayedRows()), idsOf(view->rows()));
}

TEST_F(IssuesTableViewTest, HeaderClicksSortByPlainTextAndKeepTiesInBaseOrder) {
    IssueListItem nine = issueItem("i1", "s-todo", "high", "apple");
    nine.issue.identifier = "ORVN-9";
    nine.issue.assigneeId = "u1"; // Ada, in the fixture's directory
    nine.issue.dueDate = CalendarDay{2026, 5, 2};
    IssueListItem ten = issueItem("i2", "s-todo", "urgent", "Banana");
    ten.issue.identifier = "ORVN-10";
    IssueListItem eleven = issueItem("i3", "s-doing", "high", "cherry");
    eleven.issue.identifier = "ORVN-11";
    eleven.issue.dueDate = CalendarDay{2026, 4, 1};
    listed = {nine, ten, eleven};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 3; }, 3000));
    ASSERT_EQ(idsOf(view->displayedRows()), QStringList({"i2", "i1", "i3"}));

    struct Case {
        QString column;
        QStringList ascending;
        QStringList descending;
    };
    const QList<Case> cases = {
        {"ID", {"i2", "i3", "i1"}, {"i1", "i3", "i2"}},       // "ORVN-10" before "ORVN-9"
        {"Title", {"i2", "i1", "i3"}, {"i3", "i1", "i2"}},    // capitals first
        {"Assignee", {"i1", "i2", "i3"}, {"i2", "i3", "i1"}}, // unassigned ("~") last, ties kept
        {"Due", {"i3", "i1", "i2"}, {"i2", "i1", "i3"}},      // no due date last
        {"Priority", {"i2", "i1", "i3"}, {"i1", "i3", "i2"}}, // the two highs keep their order
    };
    for (const Case& c : cases) {
        clickHeader(c.column);
        ASSERT_TRUE(view->table()->sort());
        EXPECT_EQ(view->table()->sort()->column, c.column);
        EXPECT_TRUE(view->table()->sort()->ascending);
        EXPECT_EQ(idsOf(view->displayedRows()), c.ascending) << c.column.toStdString();
        clickHeader(c.column);
        EXPECT_FALSE(view->table()->sort()->ascending);
        EXPECT_EQ(idsOf(view->displayedRows()), c.descending) << c.column.toStdString();
    }
}

TEST_F(IssuesTableViewTest, SearchAppliesOnReturnAndEmptyingItDropsItAtOnce) {
    listed = {issueItem("i1", "s-todo", "none")};
    open();
    QLineEdit* search = view->searchField();
    EXPECT_EQ(search->placeholderText(), "Find issues");
    EXPECT_FALSE(view->clearButton()->isVisible());
    EXPECT_FALSE(view->clearButton()->isEnabled());

    QTest::keyClicks(search, "crash");
    EXPECT_TRUE(store()->filter().query.isEmpty());
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(store()->filter().query, "crash");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return issues->listQueries.last().q == QStringLiteral("crash"); }, 3000));
    EXPECT_TRUE(view->clearButton()->isVisible());
    EXPECT_TRUE(view->clearButton()->isEnabled());

    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(store()->filter().query, "crash"); // other edits wait for Return
    search->selectAll();
    QTest::keyClick(search, Qt::Key_Delete);
    EXPECT_TRUE(store()->filter().query.isEmpty());
    EXPECT_FALSE(view->clearButton()->isVisible());
}

TEST_F(IssuesTableViewTest, NoPriorityListsOnlyIssuesWithoutOneAndNamesTheMenu) {
    listed = {issueItem("i1", "s-todo", "high"), issueItem("i2", "s-todo", "none")};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 2; }, 3000));
    QPushButton* priority = view->priorityButton();
    EXPECT_EQ(priority->text(), "All priorities");
    QStringList entries;
    for (QAction* action : priority->menu()->actions())
        entries.append(action->text());
    EXPECT_EQ(entries, QStringList({"All priorities", "Urgent", "High", "Medium", "Low", "No priority"}));

    actionNamed(priority->menu(), "No priority")->trigger();
    EXPECT_EQ(store()->filter().priority, IssuePriority(IssuePriority::noPriority));
    EXPECT_EQ(priority->text(), "No priority");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 1; }, 3000));
    EXPECT_EQ(view->rows()[0].id, "i2");

    actionNamed(priority->menu(), "All priorities")->trigger();
    EXPECT_FALSE(store()->filter().priority);
    EXPECT_EQ(priority->text(), "All priorities");
}

TEST_F(IssuesTableViewTest, EmptyStatesNameTheViewOrOfferToClearTheFilters) {
    open();
    // The backlog view with nothing in it.
    view->viewPicker()->setSelection(QVariant::fromValue(int(IssueFilter::View::backlog)));
    store()->editFilter([](IssueFilter& filter) { filter.view = IssueFilter::View::backlog; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->emptyState() != nullptr; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->emptyState() && labelTexts(view->emptyState()).contains("No backlog"); }, 3000));
    EXPECT_TRUE(labelTexts(view->emptyState()).contains("Capture an issue to start building this view."));
    EXPECT_TRUE(buttonNamed(view->emptyState(), "Create issue"));

    view->staleToggle()->click();
    EXPECT_TRUE(store()->filter().staleOnly);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->emptyState() && labelTexts(view->emptyState()).contains("No matching issues"); },
        3000));
    EXPECT_TRUE(labelTexts(view->emptyState()).contains("No work matches the current filters."));
    QPushButton* clear = buttonNamed(view->emptyState(), "Clear filters");
    ASSERT_TRUE(clear);
    clear->click();
    EXPECT_FALSE(store()->filter().staleOnly);
    EXPECT_FALSE(view->staleToggle()->isChecked());
    EXPECT_EQ(store()->filter().view, IssueFilter::View::backlog);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->emptyState() && labelTexts(view->emptyState()).contains("No backlog"); }, 3000));

    // The active view words its own message.
    store()->editFilter([](IssueFilter& filter) { filter.view = IssueFilter::View::active; });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->emptyState() && labelTexts(view->emptyState()).contains("No active"); }, 3000));
    EXPECT_TRUE(labelTexts(view->emptyState())
                    .contains("Active work will appear here as it moves out of the backlog."));
}

TEST_F(IssuesTableViewTest, NothingLoadedShowsTheLoadingRowAndNoEmptyState) {
    issues->listGate.hold = true;
    open(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return issues->listGate.parked() == 1; }, 3000));
    EXPECT_FALSE(store()->load().hasData);
    EXPECT_EQ(view->emptyState(), nullptr);
    EXPECT_EQ(view->loadView()->shown(), LoadStateView::Shown::loading);
    EXPECT_TRUE(labelTexts(view->loadView()).contains("Loading issues…"));
    issues->listGate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store()->load().hasData; }, 3000));
    EXPECT_EQ(view->loadView()->shown(), LoadStateView::Shown::content);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->emptyState() != nullptr; }, 3000));
}

TEST_F(IssuesTableViewTest, AFailedFirstLoadOffersARetryThatRefreshes) {
    issues->onList = [](const IssueListQuery&) -> QList<IssueListItem> { throw test::serverError(); };
    open(false);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view->loadView()->shown() == LoadStateView::Shown::error; }, 3000));
    const qsizetype before = issues->listQueries.size();
    listed = {issueItem("i1", "s-todo", "none")};
    issues->onList = [this](const IssueListQuery&) { return listed; };
    QPushButton* retry = nullptr;
    for (QPushButton* button : view->loadView()->findChildren<QPushButton*>()) {
        if (button->isVisible())
            retry = button;
    }
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 1; }, 3000));
    EXPECT_GT(issues->listQueries.size(), before);
    EXPECT_EQ(view->loadView()->shown(), LoadStateView::Shown::content);
}

TEST_F(IssuesTableViewTest, OpeningARowPushesTheIssueAndTheHeadNamesTheSidebarTeam) {
    listed = {issueItem("i1", "s-todo", "none")};
    router.select(SidebarItem::of(SidebarItem::Kind::issues, QStringLiteral("t1")));
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 1; }, 3000));
    EXPECT_EQ(view->detailText(), workspace->lookup().team(QStringLiteral("t1"))->name);
    router.select(SidebarItem::of(SidebarItem::Kind::issues));
    EXPECT_TRUE(view->detailText().isNull());

    // A click on the title opens the issue.
    PageTable* table = view->table();
    const QRect title = table->cellRect(QStringLiteral("i1"), 3);
    ASSERT_FALSE(title.isEmpty());
    QTest::mouseClick(table->rows()->viewport(), Qt::LeftButton, {}, title.center());
    ASSERT_EQ(router.path().size(), 1);
    EXPECT_EQ(router.path()[0], ContentSelection::of(ContentSelection::Kind::issue, QStringLiteral("i1")));
}

TEST_F(IssuesTableViewTest, APageMadeWhileTheStoreSearchesStartsWithAnEmptyField) {
    listed = {issueItem("i1", "s-todo", "none")};
    open();
    store()->editFilter([](IssueFilter& filter) { filter.query = QStringLiteral("crash"); });
    view = std::make_unique<IssuesTableView>(nullptr, &router, stores);
    view->resize(1200, 700);
    view->show();
    EXPECT_TRUE(view->searchField()->text().isEmpty());
    EXPECT_TRUE(view->clearButton()->isVisible());
    view->clearButton()->click();
    EXPECT_TRUE(store()->filter().query.isEmpty());
    EXPECT_FALSE(view->clearButton()->isVisible());
}

TEST_F(IssuesTableViewTest, NarrowPagesStackOrWrapTheFilterControls) {
    open();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view->arrangement() == IssuesTableView::Arrangement::oneRow; }, 1000));
    view->resize(560, 700);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view->arrangement() != IssuesTableView::Arrangement::oneRow; }, 1000));
    view->resize(260, 700);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view->arrangement() == IssuesTableView::Arrangement::wrap; }, 1000));
    // Every control stays inside the page.
    for (QWidget* control : QList<QWidget*>{view->viewPicker(), view->searchField(), view->priorityButton(),
                                            view->staleToggle()}) {
        const QRect inPage(control->mapTo(view.get(), QPoint(0, 0)), control->size());
        EXPECT_LE(inPage.right(), view->width()) << control->metaObject()->className();
    }
}

// A table too narrow for every column says which it leaves out, beside the count, and a row's
// title tells their values on hover; widened, the columns and the plain count are back.
TEST_F(IssuesTableViewTest, ColumnsANarrowWindowLeavesOutAreNamedAndTheirValuesShownOnTheTitle) {
    // A title longer than a narrow window's room: the columns give room down to their text, so
    // only a row that needs more makes the table leave one out.
    IssueListItem due =
        issueItem("i1", "s-todo", "low",
                  "Rebuild the quarterly pipeline deck for the board with every region's figures, "
                  "the churn review and the hiring plan");
    due.issue.dueDate = CalendarDay{2030, 1, 15};
    listed = {due};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 1; }, 3000));
    view->resize(736, 600); // the content of a 960 window beside the sidebar
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->table()->hiddenColumns().isEmpty(); }, 1000));
    // The labels, which give way first, go; the assignee and the due day stay.
    EXPECT_EQ(view->table()->hiddenColumns(), (QStringList{"Labels"}));
    EXPECT_TRUE(labelTexts(view.get()).contains("1 matching · Labels hidden"))
        << labelTexts(view.get()).join(" | ").toStdString();
    const PageColumn& title = view->table()->columns().at(3);
    ASSERT_EQ(title.title, "Title");
    const QString tip = view->table()->toolTip(0, 3);
    EXPECT_FALSE(tip.contains("Assignee")) << tip.toStdString();
    EXPECT_FALSE(tip.contains("Due")) << tip.toStdString();

    view->resize(1200, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->table()->hiddenColumns().isEmpty(); }, 1000));
    EXPECT_TRUE(labelTexts(view.get()).contains("1 matching"));
    EXPECT_TRUE(view->table()->toolTip(0, 3).isEmpty());
}

// The count sits on the line of the search field it counts for, also when the filters take
// two lines (a window 960 wide), never between the lines.
TEST_F(IssuesTableViewTest, TheCountStaysOnTheSearchFieldsLine) {
    open();
    for (const int width : {739, 1059, 1579}) {
        SCOPED_TRACE(width);
        view->resize(width, 600);
        // turn: for what is already posted (layout, paint)
        QTest::qWait(20);
        QLabel* count = nullptr;
        for (QLabel* label : view->head()->findChildren<QLabel*>())
            if (label->text().contains(" matching") && label->isVisibleTo(view.get()))
                count = label;
        ASSERT_TRUE(count);
        const auto middle = [&](QWidget* widget) {
            return widget->mapTo(view.get(), QPoint(0, 0)).y() + widget->height() / 2;
        };
        EXPECT_LE(std::abs(middle(count) - middle(view->searchField())), 2);
    }
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

TEST_F(IssuesTableViewTest, PriorityAndStatusCellsAndTheRowMenuEditTheIssue) {
    listed = {issueItem("i1", "s-todo", "low")};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 1; }, 3000));
    PageTable* table = view->table();
    QWidget* viewport = table->rows()->viewport();
    const QString id = QStringLiteral("i1");

    // A click on the priority glyph opens the priority menu, not the issue.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, table->cellRect(id, 0).center());
    EXPECT_TRUE(router.path().isEmpty());
    ASSERT_TRUE(view->cellMenu());
    QAction* urgent = actionNamed(view->cellMenu(), "Urgent");
    ASSERT_TRUE(urgent);
    urgent->trigger();
    view->cellMenu()->close();
    ASSERT_FALSE(issues->updates.isEmpty());
    EXPECT_EQ(issues->updates.last().first, id);
    EXPECT_EQ(issues->updates.last().second.priority, IssuePriority(IssuePriority::urgent));

    // The status cell offers the team's statuses.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->cellMenu(); }, 1000));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, table->cellRect(id, 2).center());
    EXPECT_TRUE(router.path().isEmpty());
    ASSERT_TRUE(view->cellMenu());
    QAction* doing = actionNamed(view->cellMenu(), "In Progress");
    ASSERT_TRUE(doing);
    doing->trigger();
    view->cellMenu()->close();
    EXPECT_EQ(issues->updates.last().second.statusId, QStringLiteral("s-doing"));

    // The row's context menu is the issue's.
    const QPoint at = table->cellRect(id, 3).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    ASSERT_TRUE(table->openMenu());
    QAction* openAction = actionNamed(table->openMenu(), "Open");
    ASSERT_TRUE(openAction);
    openAction->trigger();
    table->openMenu()->close();
    ASSERT_EQ(router.path().size(), 1);
    EXPECT_EQ(router.path()[0], ContentSelection::of(ContentSelection::Kind::issue, id));
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

TEST_F(IssuesTableViewTest, ANewRefreshTokenReloadsOnlyOnceNoIssueCoversThePage) {
    listed = {issueItem("i1", "s-todo", "none")};
    open();
    // A load still finishing would take the next one in.
    auto* loads = view->findChild<LoadsOnce*>();
    ASSERT_TRUE(loads);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loads->isLoading(); }, 3000));
    const qsizetype first = issues->listQueries.size();

    router.bumpRefreshToken();
    ASSERT_TRUE(QTest::qWaitFor([&] { return issues->listQueries.size() > first; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loads->isLoading(); }, 3000));

    // Covered by an issue page, the refresh waits for the way back.
    const qsizetype second = issues->listQueries.size();
    router.push(ContentSelection::of(ContentSelection::Kind::issue, QStringLiteral("i1")));
    router.bumpRefreshToken();
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_EQ(issues->listQueries.size(), second);
    router.pop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return issues->listQueries.size() > second; }, 3000));
}

TEST_F(IssuesTableViewTest, RowsReadTheirIdentifierAndTitleAndDescribeTheOtherCells) {
    listed = {issueItem("i1", "s-todo", "high", "Fix the login")};
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 1; }, 3000));
    const IssueTableRow& row = view->rows().first();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view->table()->rows());
    ASSERT_TRUE(list);
    QAccessibleInterface* entry = nullptr;
    for (int i = 0; i < list->childCount() && !entry; ++i) {
        if (list->child(i)->role() == QAccessible::Button)
            entry = list->child(i);
    }
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(QAccessible::Name), row.identifier + " Fix the login");
    EXPECT_EQ(entry->text(QAccessible::Description),
              "Priority: High, Status: " + row.statusName + ", Assignee: Unassigned");
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// Tab walks the page in reading order, top to bottom and left to right, and every stop (the
// buttons, the view's segments, the filters and the table) shows the focus ring.
TEST_F(IssuesTableViewTest, TabWalksThePageInReadingOrderAndEveryStopDrawsTheRing) {
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    FocusRing& ring = FocusRing::install();
    listed = {issueItem("i1", "s-todo", "high", "Order the tiles")};
    open();
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus(Qt::OtherFocusReason);

    QList<QWidget*> stops;
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (stops.contains(focused))
            break; // round the page once
        stops.append(focused);
        EXPECT_EQ(ring.target(), focused) << focused->metaObject()->className();
        ASSERT_NE(ring.ringWidget(), nullptr);
        EXPECT_TRUE(ring.ringWidget()->isVisible());
        EXPECT_EQ(ring.ringWidget()->geometry(), focused->rect());
    }
    // Every control of the page is reached, the table last.
    for (QWidget* control : QList<QWidget*>{view->searchField(), view->priorityButton(), view->staleToggle()})
        EXPECT_TRUE(stops.contains(control)) << control->metaObject()->className();
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_TRUE(view->table()->isAncestorOf(stops.last()) || stops.last() == view->table());
    // Reading order: a stop is never above the one before it on another line, nor left of it on
    // the same line.
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QRect before(stops[i - 1]->mapTo(view.get(), QPoint(0, 0)), stops[i - 1]->size());
        const QRect after(stops[i]->mapTo(view.get(), QPoint(0, 0)), stops[i]->size());
        const bool sameLine = after.top() < before.bottom() && before.top() < after.bottom();
        if (sameLine)
            EXPECT_GE(after.left(), before.left()) << i;
        else
            EXPECT_GE(after.top(), before.top()) << i;
    }
}

} // namespace orvane::ORVANE_TEST_FILE
