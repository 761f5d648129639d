#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include "design/page/PageRows.h"

using namespace orvane;

namespace {

// A list of rows "a", "b", "c", … with the given ids; `actionRow` has its own action.
struct RowsFixture {
    QStandardItemModel model;
    PageRows rows;
    QList<QVariant> opened;
    QList<QVariant> actions;

    explicit RowsFixture(const QStringList& ids, int actionRow = -1) {
        for (int i = 0; i < ids.size(); ++i) {
            auto* item = new QStandardItem(ids[i]);
            item->setData(ids[i], PageRows::IdRole);
            item->setData(i == actionRow, PageRows::HasActionRole);
            model.appendRow(item);
        }
        rows.setModel(&model);
        rows.setOpen([this](const QVariant& id) { opened.append(id); });
        QObject::connect(&rows, &PageRows::rowActionTriggered,
                         [this](const QVariant& id) { actions.append(id); });
        rows.resize(400, 300);
        rows.show();
        QTest::qWait(0);
    }

    bool key(Qt::Key k) {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        event.setAccepted(false);
        QApplication::sendEvent(&rows, &event);
        return event.isAccepted();
    }

    void click(int row) {
        const QRect rect = rows.visualRect(model.index(row, 0));
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rect.center());
    }
};

} // namespace

TEST(PageRows, EmptyListPassesKeysOn) {
    RowsFixture f({});
    EXPECT_FALSE(f.key(Qt::Key_Down));
    EXPECT_FALSE(f.key(Qt::Key_Up));
    EXPECT_FALSE(f.key(Qt::Key_Return));
}

TEST(PageRows, ArrowsMoveTheHighlightWithoutWrapping) {
    RowsFixture f({"a", "b", "c"});
    EXPECT_FALSE(f.key(Qt::Key_Return));
    EXPECT_TRUE(f.key(Qt::Key_Up));
    EXPECT_EQ(f.rows.highlight(), QVariant("c"));
    EXPECT_TRUE(f.key(Qt::Key_Down)); // already on the last row: stays, still handled
    EXPECT_EQ(f.rows.highlight(), QVariant("c"));
    f.rows.pathBecameEmpty();
    EXPECT_FALSE(f.rows.highlight().isValid());
    EXPECT_TRUE(f.key(Qt::Key_Down));
    EXPECT_EQ(f.rows.highlight(), QVariant("a"));
    EXPECT_TRUE(f.key(Qt::Key_Up));
    EXPECT_EQ(f.rows.highlight(), QVariant("a"));
    EXPECT_TRUE(f.key(Qt::Key_Return));
    EXPECT_EQ(f.opened, (QList<QVariant>{"a"}));
    EXPECT_EQ(f.rows.highlight(), QVariant("a"));
    EXPECT_FALSE(f.key(Qt::Key_A));
}

TEST(PageRows, ClickHighlightsFocusesAndOpensOnce) {
    RowsFixture f({"a", "b", "c"}, 2);
    f.click(1);
    EXPECT_EQ(f.rows.highlight(), QVariant("b"));
    EXPECT_EQ(f.opened, (QList<QVariant>{"b"}));
    EXPECT_TRUE(f.rows.hasFocus() || QApplication::focusWidget() == &f.rows || !f.rows.isActiveWindow());
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.rows.highlight(), QVariant("c"));

    // A row with its own action runs only that.
    f.rows.pathBecameEmpty();
    f.click(2);
    EXPECT_EQ(f.actions, (QList<QVariant>{"c"}));
    EXPECT_FALSE(f.rows.highlight().isValid());
    EXPECT_EQ(f.opened.size(), 1);
}

TEST(PageRows, SelectionMovesTheHighlightAndFilteredRowsStartOver) {
    RowsFixture f({"a", "b", "c"});
    f.rows.setSelected("b");
    EXPECT_EQ(f.rows.highlight(), QVariant("b"));
    f.rows.setSelected(QVariant());
    EXPECT_EQ(f.rows.highlight(), QVariant("b")); // clearing the selection keeps the cursor

    f.model.removeRow(1); // the highlighted row is filtered out
    EXPECT_EQ(f.rows.highlight(), QVariant("b"));
    EXPECT_FALSE(f.rows.indexOfId("b").isValid());
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.rows.highlight(), QVariant("c"));
}

TEST(PageRows, MarksNotifyOnlyOnRealChange) {
    PageRowsContext context;
    int changes = 0;
    QObject::connect(&context, &PageRowsContext::highlightChanged, [&] { ++changes; });
    context.setHighlight(QVariant());
    context.setHighlight("a");
    context.setHighlight("a");
    context.setHighlight(QVariant());
    EXPECT_EQ(changes, 2);
}

#include "design/page/PageRow.h"

TEST(PageRow, OnItsOwnOnlyItsActionRuns) {
    int runs = 0;
    PageRow withAction(new QWidget, 40, [&] { ++runs; });
    withAction.resize(300, 40);
    QTest::mouseClick(&withAction, Qt::LeftButton, {}, QPoint(5, 5)); // inside the inset too
    EXPECT_EQ(runs, 1);
    PageRow plain(new QWidget);
    plain.resize(300, 40);
    QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_EQ(runs, 1);
}

TEST(PageRows, HoverFollowsThePointer) {
    RowsFixture f({"a", "b"});
    const QRect second = f.rows.visualRect(f.model.index(1, 0));
    QTest::mouseMove(f.rows.viewport(), second.center());
    EXPECT_EQ(f.rows.hoveredIndex(), f.model.index(1, 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.rows, &leave);
    EXPECT_FALSE(f.rows.hoveredIndex().isValid());
}

TEST(PageRows, SectionHeadsStayPinnedWhileTheirRowsScroll) {
    QStandardItemModel model;
    for (int section = 0; section < 2; ++section) {
        auto* head = new QStandardItem(QString("Section %1").arg(section));
        head->setData(int(PageRows::Kind::sectionHead), PageRows::KindRole);
        head->setSizeHint(QSize(100, 30));
        model.appendRow(head);
        for (int i = 0; i < 20; ++i) {
            auto* item = new QStandardItem(QString("row %1.%2").arg(section).arg(i));
            item->setData(QString("%1.%2").arg(section).arg(i), PageRows::IdRole);
            model.appendRow(item);
        }
    }
    PageRows rows;
    rows.setModel(&model);
    rows.resize(300, 200);
    rows.show();
    QTest::qWait(0);
    rows.verticalScrollBar()->setValue(200);
    EXPECT_FALSE(rows.pinnedHead().isValid()); // pinning is off by default
    rows.setPinsHeaders(true);
    EXPECT_EQ(rows.pinnedHead(), model.index(0, 0));
    rows.scrollTo(model.index(21, 0), QAbstractItemView::PositionAtTop); // the second head at the top
    EXPECT_FALSE(rows.pinnedHead().isValid());
    rows.verticalScrollBar()->setValue(rows.verticalScrollBar()->value() + 100);
    EXPECT_EQ(rows.pinnedHead(), model.index(21, 0));
}

TEST(PageRows, EmptySpaceFollowsTheLastRow) {
    QStringList ids;
    for (int i = 0; i < 30; ++i) {
        ids.append(QString::number(i));
    }
    RowsFixture f(ids);
    f.rows.verticalScrollBar()->setValue(f.rows.verticalScrollBar()->maximum());
    const QRect last = f.rows.visualRect(f.model.index(29, 0));
    EXPECT_EQ(f.rows.viewport()->height() - (last.bottom() + 1), 40);
}
