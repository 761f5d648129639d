/*
 * Sends key, mouse, hover and scroll events to a list of rows and checks the highlight, the ids
 * passed to the open and action callbacks, and what the list reports to assistive technologies.
 * RowsFixture fills a model, attaches it to the list, records both callbacks in order, then shows
 * the list and lets posted events run so that row positions are known. Highlight and selection are
 * held as ids, not positions, which is why tests can remove rows and still ask for the old mark.
 * Layout-dependent checks read geometry only after that first turn of the event loop.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include "design/page/PageRow.h"
#include "design/page/PageRows.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

// A list of rows "a", "b", "c", … with the given ids; `actionRow` has its own action.
struct RowsFixture {
    // Declared before the list that points to it: members are destroyed in reverse order, so the
    // model outlives the view.
    QStandardItemModel model;
    PageRows rows;
    // Ids in the order the open callback received them, so a test can check both which row opened
    // and that it opened once.
    QList<QVariant> opened;
    QList<QVariant> actions;

    // The default of -1 equals no loop index, so HasActionRole is false on each row unless a test
    // asks for one. The display text and the id are the same string.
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
        // Size and visibility come before the wait, so that the layout posted by them is done when
        // click() asks for a row's rectangle.
        rows.resize(400, 300);
        rows.show();
        QTest::qWait(0);
    }

    // Tells whether the list took the key. Delivery goes straight to the list, so neither focus
    // nor an active window is needed. A new event starts out accepted, so the flag is cleared
    // first; otherwise an ignored key could look handled.
    bool key(Qt::Key k) {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        event.setAccepted(false);
        QApplication::sendEvent(&rows, &event);
        return event.isAccepted();
    }

    // visualRect() answers in viewport coordinates, so the click must go to the viewport and not
    // to the list itself. The row has to be scrolled into view for its centre to be hit.
    void click(int row) {
        const QRect rect = rows.visualRect(model.index(row, 0));
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rect.center());
    }
};

} // namespace

// With no row to move to or open, the list must leave the keys unaccepted so that something around
// it can still use them.
TEST(PageRows, EmptyListPassesKeysOn) {
    RowsFixture f({});
    EXPECT_FALSE(f.key(Qt::Key_Down));
    EXPECT_FALSE(f.key(Qt::Key_Up));
    EXPECT_FALSE(f.key(Qt::Key_Return));
}

TEST(PageRows, ArrowsMoveTheHighlightWithoutWrapping) {
    RowsFixture f({"a", "b", "c"});
    // Return needs a highlighted row; without one it is passed on.
    EXPECT_FALSE(f.key(Qt::Key_Return));
    // With no highlight, Up enters from the bottom and lands on "c"; Down, further below, enters
    // from the top and lands on "a".
    EXPECT_TRUE(f.key(Qt::Key_Up));
    EXPECT_EQ(f.rows.highlight(), QVariant("c"));
    EXPECT_TRUE(f.key(Qt::Key_Down)); // already on the last row: stays, still handled
    EXPECT_EQ(f.rows.highlight(), QVariant("c"));
    // Clears the highlight, so the next arrow key enters the list afresh.
    f.rows.pathBecameEmpty();
    EXPECT_FALSE(f.rows.highlight().isValid());
    EXPECT_TRUE(f.key(Qt::Key_Down));
    EXPECT_EQ(f.rows.highlight(), QVariant("a"));
    // The upper end behaves like the lower one: "a" stays highlighted, and the key still counts as
    // handled.
    EXPECT_TRUE(f.key(Qt::Key_Up));
    EXPECT_EQ(f.rows.highlight(), QVariant("a"));
    EXPECT_TRUE(f.key(Qt::Key_Return));
    EXPECT_EQ(f.opened, (QList<QVariant>{"a"}));
    EXPECT_EQ(f.rows.highlight(), QVariant("a"));
    // A letter is not a list key and is passed on even while a row is highlighted.
    EXPECT_FALSE(f.key(Qt::Key_A));
}

TEST(PageRows, ClickHighlightsFocusesAndOpensOnce) {
    RowsFixture f({"a", "b", "c"}, 2);
    f.click(1);
    EXPECT_EQ(f.rows.highlight(), QVariant("b"));
    EXPECT_EQ(f.opened, (QList<QVariant>{"b"}));
    // A widget gets keyboard focus only in an active window, and a test platform may not activate
    // this one, so an inactive window passes as well.
    EXPECT_TRUE(f.rows.hasFocus() || QApplication::focusWidget() == &f.rows || !f.rows.isActiveWindow());
    // Down continues from the clicked "b" to "c", which shows that the click also moved the
    // keyboard cursor.
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.rows.highlight(), QVariant("c"));

    // A row with its own action runs only that.
    f.rows.pathBecameEmpty();
    f.click(2);
    EXPECT_EQ(f.actions, (QList<QVariant>{"c"}));
    EXPECT_FALSE(f.rows.highlight().isValid());
    // The single entry is still the "b" of the first click; the action row added nothing.
    EXPECT_EQ(f.opened.size(), 1);
}

TEST(PageRows, SelectionMovesTheHighlightAndFilteredRowsStartOver) {
    RowsFixture f({"a", "b", "c"});
    f.rows.setSelected("b");
    EXPECT_EQ(f.rows.highlight(), QVariant("b"));
    f.rows.setSelected(QVariant());
    EXPECT_EQ(f.rows.highlight(), QVariant("b")); // clearing the selection keeps the cursor

    f.model.removeRow(1); // the highlighted row is filtered out
    // The highlight is a stored id, so it survives the removal although indexOfId() no longer
    // finds a row for it.
    EXPECT_EQ(f.rows.highlight(), QVariant("b"));
    EXPECT_FALSE(f.rows.indexOfId("b").isValid());
    // The id has no row now, so Up starts over from the bottom of "a", "c" and gives "c".
    // Continuing from the old position 1 would have given "a".
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.rows.highlight(), QVariant("c"));
}

// Of the four calls two change the value: unset to unset is silent, unset to "a" notifies, "a" to
// "a" is silent, and "a" to unset notifies.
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

TEST(PageRow, OnItsOwnOnlyItsActionRuns) {
    int runs = 0;
    PageRow withAction(new QWidget, 40, [&] { ++runs; });
    withAction.resize(300, 40);
    QTest::mouseClick(&withAction, Qt::LeftButton, {}, QPoint(5, 5)); // inside the inset too
    EXPECT_EQ(runs, 1);
    // Without an action a click in the middle of the row does nothing, and the other row's counter
    // stays at 1.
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
    // The leave event is sent by hand, and to the list rather than its viewport; the hover mark
    // has to go with it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.rows, &leave);
    EXPECT_FALSE(f.rows.hoveredIndex().isValid());
}

TEST(PageRows, SectionHeadsStayPinnedWhileTheirRowsScroll) {
    QStandardItemModel model;
    // Gives 42 entries: the heads sit at rows 0 and 21, each followed by its 20 rows.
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
    // turn: for what is already posted (layout, paint)
    QTest::qWait(0);
    // Scrolls the first head out at the top while its own rows still fill the view, the case in
    // which a head can be pinned.
    rows.verticalScrollBar()->setValue(200);
    EXPECT_FALSE(rows.pinnedHead().isValid()); // pinning is off by default
    rows.setPinsHeaders(true);
    EXPECT_EQ(rows.pinnedHead(), model.index(0, 0));
    rows.scrollTo(model.index(21, 0), QAbstractItemView::PositionAtTop); // the second head at the top
    // A head lying exactly at the top is visible itself, so nothing is pinned over it.
    EXPECT_FALSE(rows.pinnedHead().isValid());
    // Another 100 pushes the second head out of view, and it takes over as the pinned one.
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
    // QRect::bottom() is the last pixel inside the rectangle, hence the + 1. At the end of the
    // scroll range 40 pixels stay free below the last row.
    EXPECT_EQ(f.rows.viewport()->height() - (last.bottom() + 1), 40);
}

TEST(PageRows, EntriesReadAsButtonsHeadingsAndTextWithTheirNames) {
    RowsFixture f({"a", "b"}, 1);
    f.model.item(0)->setData("ENG-1 Fix the login", Qt::AccessibleTextRole);
    f.model.item(0)->setData("Priority: High, Status: Todo", Qt::AccessibleDescriptionRole);
    auto* head = new QStandardItem("Updates");
    head->setData(int(PageRows::Kind::sectionHead), PageRows::KindRole);
    // Inserting at the front shifts the rows: the head is child 0, "a" child 1, "b" with its
    // action child 2, and the note appended below child 3.
    f.model.insertRow(0, head);
    auto* note = new QStandardItem("Nothing yet.");
    note->setData(int(PageRows::Kind::other), PageRows::KindRole);
    f.model.appendRow(note);

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&f.rows);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 4);
    struct Expected {
        QAccessible::Role role;
        QString name;
        QString description;
    };
    const QList<Expected> expected = {
        {QAccessible::Heading, "Updates", ""},
        {QAccessible::Button, "ENG-1 Fix the login", "Priority: High, Status: Todo"},
        {QAccessible::Button, "b", ""}, // the display text when the model names nothing else
        {QAccessible::StaticText, "Nothing yet.", ""},
    };
    for (int i = 0; i < expected.size(); ++i) {
        QAccessibleInterface* entry = list->child(i);
        ASSERT_TRUE(entry) << i;
        EXPECT_EQ(entry->role(), expected[i].role) << i;
        EXPECT_EQ(entry->text(QAccessible::Name), expected[i].name) << i;
        EXPECT_EQ(entry->text(QAccessible::Description), expected[i].description) << i;
        EXPECT_EQ(entry->parent(), list);
        EXPECT_EQ(list->indexOfChild(entry), i);
        EXPECT_EQ(list->child(i), entry) << "the same element each time";
        // Headings and plain text offer no action interface, so the press calls further down are
        // made on button entries only.
        EXPECT_EQ(entry->actionInterface() != nullptr, expected[i].role == QAccessible::Button) << i;
    }
    // rect() and childAt() both use screen coordinates, so the centre of an entry must lead back
    // to that same entry.
    const QRect shown = list->child(1)->rect();
    EXPECT_EQ(list->childAt(shown.center().x(), shown.center().y()), list->child(1));

    // The open record is selected; the press action is the row's click.
    f.rows.setSelected("a");
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_FALSE(list->child(2)->state().selected);
    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(f.actions, (QList<QVariant>{"b"}));
    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(f.opened, (QList<QVariant>{"a"}));
    EXPECT_TRUE(list->child(1)->state().focused || !f.rows.hasFocus());

    // New entries get new elements with their own texts.
    f.model.removeRow(1);
    // With "a" gone, the head, "b" and the note remain. An element remembered by position alone
    // would still answer with the removed row's name.
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), "b");
}

TEST(PageRows, TheKeyboardCursorIsTheFocusedElement) {
    RowsFixture f({"a", "b", "c"});
    f.model.item(1)->setData("ENG-2 Second", Qt::AccessibleTextRole);
    f.rows.activateWindow();
    // Focus cannot arrive before the window is active, so the test waits for the window first and
    // then up to a second for the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.rows));
    f.rows.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.rows.hasFocus(); }, 1000));
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Down);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&f.rows);
    // Two presses of Down went from no highlight to "a" and on to "b", so the focused child is the
    // second row, read by its accessible text.
    QAccessibleInterface* focused = list->focusChild();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->text(QAccessible::Name), "ENG-2 Second");
    EXPECT_TRUE(focused->state().focused);
    EXPECT_FALSE(list->child(0)->state().focused);
}

TEST(PageRows, TheSelectionBarKeepsClearOfTheRowsContent) {
    // A selected and a highlighted row share the fill; only the bar tells them apart, and it
    // must lie outside the content, which starts after the inset.
    RowsFixture f({"a", "b"});
    f.model.item(0)->setText("Wide text");
    f.model.item(1)->setText("Wide text");
    f.rows.setSelected("a");
    // Set on the context directly, so the second row is highlighted without being selected.
    f.rows.context()->setHighlight("b");
    const QImage shot = f.rows.viewport()->grab().toImage();
    const QRect first = f.rows.visualRect(f.model.index(0, 0));
    const QRect second = f.rows.visualRect(f.model.index(1, 0));
    const int inset = 28;
    // Ends up as the rightmost column in which the two rows differ. Their texts are equal, so a
    // difference comes from the marks alone.
    int differing = 0;
    int barColumns = 0;
    for (int x = 0; x < first.width(); ++x) {
        bool columnDiffers = false;
        // Compares the rows at equal heights, leaving out two pixels at the top and bottom edges.
        for (int y = 2; y < first.height() - 2; ++y) {
            columnDiffers |= shot.pixel(x, first.top() + y) != shot.pixel(x, second.top() + y);
        }
        if (columnDiffers) {
            ++barColumns;
            differing = std::max(differing, x);
        }
    }
    EXPECT_GT(barColumns, 0) << "the selected row shows its bar";
    EXPECT_LT(differing, inset) << "the bar reaches into the content";
}

// Rows that fit but leave less than the trailing space below them need no scroll bar; the list
// settles without one instead of hiding and showing it for ever.
TEST(PageRows, RowsThatAlmostFitSettleWithoutAScrollBar) {
    RowsFixture f({"a", "b", "c", "d", "e"});
    // The height of the five rows together: the last row's bottom pixel plus one.
    const int content = f.rows.visualRect(f.model.index(4, 0)).bottom() + 1;
    // Leaves 20 pixels below the rows, less than the 40 kept free after the last row of a
    // scrolling list. The rows fit, the trailing space does not.
    f.rows.resize(400, content + 20);
    // Lets the resize settle before counting starts, so that a change it causes itself is not held
    // against the list.
    QTest::qWait(50);
    struct Toggles : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            // The comparison adds 1 for a show or hide event and 0 for others. Returning false
            // lets the scroll bar still receive the event.
            count += event->type() == QEvent::Show || event->type() == QEvent::Hide;
            return false;
        }
    } toggles;
    f.rows.verticalScrollBar()->installEventFilter(&toggles);
    // quiet: time for what must not happen
    QTest::qWait(200);
    EXPECT_EQ(toggles.count, 0);
    EXPECT_FALSE(f.rows.verticalScrollBar()->isVisible());
    // The trailing space must not add a scroll range by itself when the rows fit.
    EXPECT_EQ(f.rows.verticalScrollBar()->maximum(), 0);
}

} // namespace orvane::ORVANE_TEST_FILE
