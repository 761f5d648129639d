#include "app/issues/IssuesTableView.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageTable.h"
#include "design/page/SectionLoading.h"
#include "kit/app/WorkspaceStores.h"
#include "tests/kit/stores/IssueStoresFixture.h"
#include "tests/support/ShownTexts.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// A service of many issues that answers a page at a time, after the keyset cursor it is given,
// newest first, as the real one does.
class IssuesTablePagingTest : public test::IssueStoresFixture {
protected:
    void SetUp() override {
        test::IssueStoresFixture::SetUp();
        issues->onList = [this](const IssueListQuery& query) {
            if (failPages && query.before)
                throw test::serverError(503, "Unavailable");
            qsizetype start = 0;
            if (query.before) {
                while (start < listed.size() && listed[start].issue.id != query.before->id)
                    ++start;
                ++start;
            }
            QList<IssueListItem> page;
            for (qsizetype i = start; i < listed.size() && page.size() < query.limit; ++i) {
                if (!query.priority || *query.priority == listed[i].issue.priority)
                    page.append(listed[i]);
            }
            return page;
        };
    }
    void TearDown() override {
        view.reset();
        stores.reset();
        test::IssueStoresFixture::TearDown();
    }

    void open() {
        view.reset();
        stores =
            std::make_shared<WorkspaceStores>(api, cache, workspace.get(), session.get(), settings.get());
        view = std::make_unique<IssuesTableView>(nullptr, &router, stores);
        view->resize(1200, 700);
        view->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == IssueFilter::pageSize; }, 5000));
    }

    IssueStore* store() const { return stores->issues(); }
    PageRows* rows() const { return view->table()->rows(); }

    // Scrolls the rows to their end, as a person drags or wheels them there.
    void scrollToEnd() {
        QScrollBar* bar = rows()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }

    // Scrolls to the end until the page shows `count` rows.
    bool scrollUntil(qsizetype count) {
        return QTest::qWaitFor(
            [&] {
                scrollToEnd();
                return view->rows().size() == count && !store()->isLoadingMore();
            },
            10'000);
    }

    QStringList displayedTitles() const {
        QStringList titles;
        for (const IssueTableRow& row : view->displayedRows())
            titles.append(row.title);
        return titles;
    }

    // Waits until the page's own load, on opening or after a refresh, has ended.
    bool settled() const {
        auto* loads = view->findChild<LoadsOnce*>();
        return QTest::qWaitFor([&] { return loads && !loads->isLoading() && !store()->load().isRefreshing; },
                               10'000);
    }

    // Scrolls the rows so that the issue `id` is the top row, a few pixels under the top edge.
    void scrollTo(const QString& id) {
        const QModelIndex index = rows()->indexOfId(id);
        ASSERT_TRUE(index.isValid());
        rows()->scrollTo(index, QAbstractItemView::PositionAtTop);
        QScrollBar* bar = rows()->verticalScrollBar();
        bar->setValue(bar->value() + 5);
    }
    QVariant topRow() const { return rows()->indexAt(QPoint(0, 0)).data(PageRows::IdRole); }
    int topOffset() const { return rows()->visualRect(rows()->indexAt(QPoint(0, 0))).top(); }

    QSet<QString> shownIds() const {
        QSet<QString> ids;
        for (const IssueTableRow& row : view->rows())
            ids.insert(row.id);
        return ids;
    }

    // Opens the page and scrolls it through `count` rows, every page the service has.
    void openScrolledThrough(qsizetype count) {
        listed = test::makeItems(0, int(count));
        open();
        ASSERT_TRUE(settled());
        // Until the service says there is no more: the page after the last issue is asked by
        // scrolling near the end.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                scrollToEnd();
                return view->rows().size() == count && !store()->hasMore() && !store()->isLoadingMore();
            },
            10'000));
    }

    bool failPages = false;
    QList<IssueListItem> listed = test::makeItems(0, 120);
    MacRouter router;
    std::shared_ptr<WorkspaceStores> stores;
    std::unique_ptr<IssuesTableView> view;
};

} // namespace

// Scrolling reaches the last issue page by page; each page keeps the filter it was asked under
// and the sort the table shows, and the count says when more may follow.
TEST_F(IssuesTablePagingTest, ScrollingLoadsEveryPageUnderTheFilterAndSortShown) {
    // Every other issue is high priority: 120 of 240 match.
    listed = test::makeItems(0, 240);
    for (qsizetype i = 0; i < listed.size(); ++i) {
        listed[i].issue.priority = IssuePriority::fromWire(i % 2 ? "low" : "high");
        listed[i].issue.title = QStringLiteral("Title %1").arg(1000 - i);
    }
    stores = std::make_shared<WorkspaceStores>(api, cache, workspace.get(), session.get(), settings.get());
    store()->editFilter([](IssueFilter& filter) { filter.priority = IssuePriority::fromWire("high"); });
    view = std::make_unique<IssuesTableView>(nullptr, &router, stores);
    view->resize(1200, 700);
    view->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() == 50; }, 5000));
    EXPECT_EQ(view->countText(), "50+ matching");
    ASSERT_TRUE(view->moreRow());
    view->table()->setSort(PageSort{"Title", true});

    ASSERT_TRUE(scrollUntil(120));
    EXPECT_EQ(view->countText(), "120 matching");
    EXPECT_EQ(view->moreRow(), nullptr);
    QStringList sorted = displayedTitles();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(displayedTitles(), sorted);
    EXPECT_EQ(displayedTitles().size(), 120);
    QSet<QString> ids;
    for (const IssueTableRow& row : view->displayedRows())
        ids.insert(row.id);
    EXPECT_EQ(ids.size(), 120);
    // Each later page asked under the filter, after the last issue of the page before. The page's
    // own load on opening may refresh the list while it is scrolled, and paging starts over.
    QStringList cursors;
    for (const IssueListQuery& query : issues->listQueries) {
        EXPECT_EQ(query.priority, IssuePriority::fromWire("high"));
        if (query.before)
            cursors.append(query.before->id);
    }
    const qsizetype restart = cursors.lastIndexOf(QStringLiteral("i98"));
    ASSERT_GE(restart, 0);
    EXPECT_EQ(cursors.mid(restart), QStringList({"i98", "i198"}));
    for (const QString& cursor : std::as_const(cursors))
        EXPECT_TRUE(cursor == u"i98" || cursor == u"i198") << cursor.toStdString();
}

// End and Page Down take the highlight to the last row shown; the pages it brings near load, so
// pressing on reaches the last issue of all.
TEST_F(IssuesTablePagingTest, EndAndPageDownReachTheLastIssue) {
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_PageDown}) {
        SCOPED_TRACE(key == Qt::Key_End ? "End" : "Page Down");
        open();
        rows()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QTest::keyClick(rows(), key);
                return rows()->highlight() == QVariant(QStringLiteral("i119"));
            },
            10'000));
        EXPECT_EQ(view->rows().size(), 120);
        EXPECT_EQ(view->countText(), "120 matching");
    }
}

// A page that is late shows the spinner; one that fails says so and offers a retry, and is not
// asked for again by scrolling until the person does.
TEST_F(IssuesTablePagingTest, ALateThenFailedPageSaysSoAndTryAgainLoadsIt) {
    open();
    issues->listGate.hold = true;
    failPages = true;
    scrollToEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return issues->listGate.parked() == 1; }, 5000));
    ASSERT_TRUE(view->moreRow());
    EXPECT_TRUE(view->moreRow()->isLoading()); // held: the list gate keeps the page
    issues->listGate.hold = false;
    issues->listGate.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->moreRow()->hasFailed(); }, 5000));
    EXPECT_TRUE(
        test::shownTexts(view->moreRow(), true).contains(QStringLiteral("Couldn\u2019t load more issues")));
    QPushButton* retry = view->moreRow()->retryButton();
    EXPECT_TRUE(retry->isVisibleTo(view.get()));
    EXPECT_EQ(view->rows().size(), 50);
    EXPECT_EQ(view->countText(), "50+ matching");

    const qsizetype asked = issues->listQueries.size();
    QScrollBar* bar = rows()->verticalScrollBar();
    bar->setValue(0);
    scrollToEnd();
    EXPECT_FALSE(store()->isLoadingMore());
    EXPECT_TRUE(view->moreRow()->hasFailed());

    failPages = false;
    retry->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rows().size() >= 100; }, 5000));
    EXPECT_GT(issues->listQueries.size(), asked);
    ASSERT_TRUE(scrollUntil(120));
    EXPECT_EQ(view->moreRow(), nullptr);
}

// A refresh of a list scrolled to its third page reads back as many rows as were shown, shows
// them once, whole, and keeps the row the person was reading where it was, though issues came in
// above it.
TEST_F(IssuesTablePagingTest, ARefreshOfAScrolledListKeepsItsRowsAndTheRowInView) {
    ASSERT_NO_FATAL_FAILURE(openScrolledThrough(150));
    ASSERT_NO_FATAL_FAILURE(scrollTo(QStringLiteral("i100")));
    ASSERT_EQ(topRow(), QVariant(QStringLiteral("i100")));
    const int offset = topOffset();
    ASSERT_LT(offset, 0);
    // Newer issues above all the others.
    QList<IssueListItem> newer;
    for (int i = 0; i < 7; ++i)
        newer.append(
            test::makeItem(QStringLiteral("n%1").arg(i), "s-todo", test::kNow.addSecs(60 * (i + 1))));
    listed = newer + listed;
    QList<qsizetype> published;
    QObject::connect(store(), &IssueStore::itemsChanged, view.get(),
                     [&] { published.append(store()->itemCount()); });
    const qsizetype asked = issues->listQueries.size();

    router.bumpRefreshToken();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownIds().contains(QStringLiteral("n0")); }, 10'000));
    ASSERT_TRUE(settled());
    EXPECT_EQ(published, QList<qsizetype>{150});
    EXPECT_EQ(view->rows().size(), 150);
    EXPECT_EQ(view->countText(), "150+ matching");
    EXPECT_EQ(issues->listQueries.size() - asked, 3);
    EXPECT_EQ(topRow(), QVariant(QStringLiteral("i100")));
    EXPECT_EQ(topOffset(), offset);
}

// A later page of a refresh that fails leaves the rows shown and says so as a failed first page
// does: the load holds the error, and the rows stay in place of an error view.
TEST_F(IssuesTablePagingTest, ARefreshWhoseSecondPageFailsKeepsTheRowsAndTheError) {
    ASSERT_NO_FATAL_FAILURE(openScrolledThrough(150));
    const QSet<QString> before = shownIds();
    failPages = true;
    const qsizetype asked = issues->listQueries.size();

    router.bumpRefreshToken();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store()->load().error.has_value(); }, 10'000));
    ASSERT_TRUE(settled());
    ASSERT_EQ(issues->listQueries.size() - asked, 2);
    EXPECT_TRUE(issues->listQueries.at(asked + 1).before.has_value());
    EXPECT_EQ(
        store()->load().error->message(),
        PresentableError::from(std::make_exception_ptr(test::serverError(503, "Unavailable"))).message());
    EXPECT_EQ(view->loadView()->shown(), LoadStateView::Shown::content);
    EXPECT_EQ(shownIds(), before);
    EXPECT_EQ(view->rows().size(), 150);
}

// A filter chosen while a refresh reads its second page replaces that refresh: only lists of the
// new filter are shown from then on.
TEST_F(IssuesTablePagingTest, AFilterChosenDuringARefreshShowsOnlyTheNewFiltersList) {
    ASSERT_NO_FATAL_FAILURE(openScrolledThrough(150));
    for (qsizetype i = 0; i < listed.size(); ++i)
        listed[i].issue.priority = IssuePriority::fromWire(i % 2 ? "low" : "high");
    issues->listGate.hold = true;
    router.bumpRefreshToken();
    ASSERT_TRUE(QTest::qWaitFor([&] { return issues->listGate.parked() == 1; }, 10'000));
    issues->listGate.release();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return issues->listGate.parked() == 1 && issues->listQueries.last().before.has_value(); },
        10'000));

    const auto high = IssuePriority::fromWire("high");
    QList<QList<IssueListItem>> published;
    QObject::connect(store(), &IssueStore::itemsChanged, view.get(),
                     [&] { published.append(store()->items()); });
    store()->editFilter([&](IssueFilter& filter) { filter.priority = high; });
    issues->listGate.hold = false;
    issues->listGate.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return store()->publishedFilter() && store()->publishedFilter()->priority == high &&
                   !view->rows().isEmpty() && !view->isBuildingRows();
        },
        10'000));
    ASSERT_TRUE(settled());
    ASSERT_FALSE(published.isEmpty());
    for (const QList<IssueListItem>& list : std::as_const(published)) {
        for (const IssueListItem& item : list)
            EXPECT_EQ(item.issue.priority, high) << item.issue.id.toStdString();
    }
    for (const IssueTableRow& row : view->rows())
        EXPECT_EQ(listed.at(row.id.mid(1).toInt()).issue.priority, high) << row.id.toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
