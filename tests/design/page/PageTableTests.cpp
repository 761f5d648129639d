/*
 * Builds tables from column descriptions and checks sorting, grouping, width sharing, cell hooks,
 * menus and accessible texts. The data stays with the test: the table knows a row count and asks
 * the column functions about input row numbers, whatever order is displayed. After the data
 * changes, setRows() has to be called again, and a sort already set is applied to the new rows.
 * Clicks and help or menu events are aimed with rectangles taken from the laid-out table, so the
 * fixture shows it and lets posted events run first.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QToolTip>

#include "design/page/PageTable.h"
#include "design/tokens/OrvaneTokens.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

struct Person {
    QString id;
    QString name;
    int rank;
    QString group;
};

struct TableFixture {
    // The data holds ties on purpose: two people named Ann and two of rank 2 show whether sorting
    // is stable. The groups alternate b, a, b, a, so grouped order differs from input order. The
    // list is declared before the table because the column functions read it.
    QList<Person> people = {
        {"p1", "Cleo", 2, "b"}, {"p2", "Ann", 1, "a"}, {"p3", "Bea", 2, "b"}, {"p4", "Ann", 3, "a"}};
    PageTable table;
    QList<QString> opened;

    TableFixture() {
        // The comparators and cell functions receive indexes into people, not displayed positions.
        // The third column has no comparator, which makes it unsortable.
        table.setColumns({
            PageColumn{"Name",
                       {},
                       PageColumnWidth::flex(120, 1),
                       Qt::AlignLeft,
                       [this](int a, int b) { return people[a].name < people[b].name; },
                       [this](int r) { return PageCell{people[r].name}; }},
            PageColumn{"Rank",
                       {},
                       PageColumnWidth::fixed(60),
                       Qt::AlignRight,
                       [this](int a, int b) { return people[a].rank < people[b].rank; },
                       [this](int r) { return PageCell{QString::number(people[r].rank)}; }},
            PageColumn{"Note",
                       {},
                       PageColumnWidth::fixed(60),
                       Qt::AlignLeft,
                       nullptr,
                       [](int) { return PageCell{"-"}; }},
        });
        table.setRows(int(people.size()), [this](int r) { return QVariant(people[r].id); });
        // openAs unwraps the QVariant id into the QString the callback expects.
        table.setOpen(openAs<QString>([this](const QString& id) { opened.append(id); }));
        table.resize(600, 400);
        table.show();
        QTest::qWait(0);
    }

    // sorted() yields input row numbers in displayed order; looking up their ids gives a list that
    // is easy to compare.
    QStringList displayedIds() const {
        QStringList ids;
        for (int row : table.sorted()) {
            ids.append(people[row].id);
        }
        return ids;
    }

    // Aims at the label's rectangle, not the middle of the column, so the click also works where
    // the label fills only part of the header.
    void clickHeader(int column) {
        QTest::mouseClick(table.header(), Qt::LeftButton, {}, table.header()->labelRect(column).center());
    }
};

} // namespace

TEST(PageTable, HeaderClicksSortStablyAndAlternate) {
    TableFixture f;
    EXPECT_EQ(f.displayedIds(), (QStringList{"p1", "p2", "p3", "p4"}));
    f.clickHeader(0);
    // Stops the test when no sort was set, because the following lines dereference it.
    ASSERT_TRUE(f.table.sort());
    EXPECT_EQ(*f.table.sort(), (PageSort{"Name", true}));
    // By name: Ann (p2), Ann (p4), Bea (p3), Cleo (p1). The two Anns stay in input order.
    EXPECT_EQ(f.displayedIds(), (QStringList{"p2", "p4", "p3", "p1"}));
    f.clickHeader(0);
    EXPECT_EQ(*f.table.sort(), (PageSort{"Name", false}));
    // The two Anns keep their input order in the descending sort too.
    EXPECT_EQ(f.displayedIds(), (QStringList{"p1", "p3", "p2", "p4"}));
    // A different column starts ascending again, although the last sort was descending. Ranks 1,
    // 2, 2, 3 give p2, p1, p3, p4, with p1 before p3 as in the input.
    f.clickHeader(1);
    EXPECT_EQ(*f.table.sort(), (PageSort{"Rank", true}));
    EXPECT_EQ(f.displayedIds(), (QStringList{"p2", "p1", "p3", "p4"}));
    f.clickHeader(2); // not sortable
    EXPECT_EQ(*f.table.sort(), (PageSort{"Rank", true}));
}

TEST(PageTable, ColumnsFollowTheMeasuredWidth) {
    TableFixture f;
    // 600 wide: 56 of padding, two gaps of 12, fixed 60 + 60; the flex column takes the rest.
    EXPECT_NEAR(f.table.columnWidths()[0], 600 - 56 - 24 - 120, 0.5);
    f.table.resize(900, 400);
    // turn: for what is already posted (layout, paint)
    QTest::qWait(0);
    EXPECT_NEAR(f.table.columnWidths()[0], 900 - 56 - 24 - 120, 0.5);
}

// A column whose cells are wider than its weighted share takes the room a wider column has
// to spare beyond its own cells: a client's name shows whole beside a short project name.
TEST(PageTable, AColumnCutWithRoomToSpareTakesItFromAWiderOne) {
    const QStringList names{"Kitchen remodel", "Exterior repaint"};
    const QStringList clients{"Quillhaven Street Cafe", "Pennick Residence"};
    const QStringList groups{"Due in the next 14 days", "Paid"};
    PageTable table;
    // At 900 wide, 56 of padding, four gaps of 12 and fixed columns of 90 and 130 leave 576. Split
    // 3 : 1.2 : 1 by weight alone, the flexible columns would get about 332, 133 and 111, which is
    // where the long client name would be cut.
    PageColumn name{"Name",        {},      PageColumnWidth::flex(200, 3),
                    Qt::AlignLeft, nullptr, [&](int r) { return PageCell{names[r], {}, "folder"}; }};
    name.namesRow = true;
    PageColumn client{"Client",      {},      PageColumnWidth::flex(100, 1.2),
                      Qt::AlignLeft, nullptr, [&](int r) { return PageCell{clients[r]}; }};
    // A drawn cell says how wide its content is.
    PageColumn group{"Group", {}, PageColumnWidth::flex(90, 1), Qt::AlignLeft, nullptr, [&](int r) {
                         PageCell cell;
                         cell.accessibleText = groups[r];
                         cell.contentWidth =
                             QFontMetrics(OrvaneFont::subheadline()).horizontalAdvance(groups[r]);
                         // Paints nothing, but its presence makes this a drawn cell, whose width
                         // the table learns from contentWidth. It is measured in the same font as
                         // the check below.
                         cell.paint = [](QPainter&, const QRect&) {};
                         return cell;
                     }};
    // Status and Lead have no cell function; they are there to occupy their fixed widths.
    table.setColumns({name, PageColumn{"Status", {}, PageColumnWidth::fixed(90)}, client,
                      PageColumn{"Lead", {}, PageColumnWidth::fixed(130)}, group});
    table.setRows(int(names.size()), [&](int r) { return QVariant(names[r]); });
    const QFontMetrics body(OrvaneFont::body());
    // The same table is resized for the second round, so the widths must be worked out afresh. The
    // trace names the width in a failure message.
    for (const int width : {900, 1060}) {
        SCOPED_TRACE(width);
        table.resize(width, 300);
        table.show();
        // turn: for what is already posted (layout, paint)
        QTest::qWait(0);
        const QList<double> widths = table.columnWidths();
        // The first client and the first group are the longer of their two texts, so if these fit,
        // the others do too.
        EXPECT_GE(widths[2], body.horizontalAdvance(clients[0]));
        EXPECT_GE(widths[4], QFontMetrics(OrvaneFont::subheadline()).horizontalAdvance(groups[0]));
        // The name keeps its own cells whole.
        EXPECT_GE(widths[0], 14 + 6 + body.horizontalAdvance(names[1]));
        // Five columns have four gaps of 12 between them. Room may only move from one column to
        // another: the sum must still fill the table, to within a pixel.
        double total = 56 + 12 * 4;
        for (const double w : widths)
            total += w;
        EXPECT_NEAR(total, width, 1);
    }
}

// Short names are not kept at the name's minimum while an address beside them is cut: the
// name gives room down to its own cells, and never below its header's label.
TEST(PageTable, ANarrowerNameThanItsMinimumGivesRoomToACutColumn) {
    const QStringList names{"Ana Rhee", "Jon Ebbe"};
    const QStringList emails{"solenne@brackenfolddental.example", "jon@ebbe.example"};
    PageTable table;
    PageColumn name{"Name",        {},      PageColumnWidth::flex(160, 2),
                    Qt::AlignLeft, nullptr, [&](int r) { return PageCell{names[r]}; }};
    name.namesRow = true;
    PageColumn email{"Email",       {},      PageColumnWidth::flex(140, 1.6),
                     Qt::AlignLeft, nullptr, [&](int r) { return PageCell{emails[r]}; }};
    // Its minimum of 40 and its one-letter cells are narrower than its title, so the header label
    // is what must keep this column from shrinking too far.
    PageColumn shortest{"A very long header", {},      PageColumnWidth::flex(40, 0.2),
                        Qt::AlignLeft,        nullptr, [](int) { return PageCell{"x"}; }};
    table.setColumns({name, email, shortest, PageColumn{"Phone", {}, PageColumnWidth::fixed(120)}});
    table.setRows(int(names.size()), [&](int r) { return QVariant(names[r]); });
    // Adds up to 632: 56 of padding, three gaps of 12, the name's and email's minimums of 160 and
    // 140, 120 for Phone and 120 for the long header. The space is tight enough that the email can
    // only be shown whole if the name gives way.
    table.resize(56 + 36 + 160 + 140 + 120 + 120, 300);
    table.show();
    // turn: for what is already posted (layout, paint)
    QTest::qWait(0);
    const QFontMetrics body(OrvaneFont::body());
    const QList<double> widths = table.columnWidths();
    // Below the minimum given to flex(), so that value is a starting point and not a hard floor;
    // the next check sets the real floor, the name's own text.
    EXPECT_LT(widths[0], 160);
    EXPECT_GE(widths[0], body.horizontalAdvance(names[0]));
    EXPECT_GE(widths[1], body.horizontalAdvance(emails[0]));
    // Header labels use the subheadline font, so the title is measured in that and not in the body
    // font.
    EXPECT_GE(widths[2], QFontMetrics(OrvaneFont::subheadline()).horizontalAdvance(shortest.title));
}

// Covers two ways a sort can lead nowhere: "Note" exists but has no comparator, and "Missing"
// matches no column. Neither may reorder the rows, whatever the direction.
TEST(PageTable, SortNamingNoSortableColumnKeepsInputOrder) {
    TableFixture f;
    f.table.setSort(PageSort{"Note", true});
    EXPECT_EQ(f.displayedIds(), (QStringList{"p1", "p2", "p3", "p4"}));
    f.table.setSort(PageSort{"Missing", false});
    EXPECT_EQ(f.displayedIds(), (QStringList{"p1", "p2", "p3", "p4"}));
}

TEST(PageTable, NewRowsAreSortedAtOnce) {
    TableFixture f;
    f.table.setSort(PageSort{"Name", true});
    f.people.append({"p5", "Aaron", 1, "a"});
    // Appending to people tells the table nothing; this call passes the new count of 5. The sort
    // by name set earlier then puts "Aaron" first without another setSort().
    f.table.setRows(int(f.people.size()), [&](int r) { return QVariant(f.people[r].id); });
    EXPECT_EQ(f.displayedIds().first(), "p5");
}

TEST(PageTable, GroupsDrawHeadsAndKeyboardFollowsDrawnOrder) {
    TableFixture f;
    f.table.setGroupBy([&](int r) { return f.people[r].group; });
    const auto& entries = f.table.model()->entries();
    // Two heads and four rows. Groups come in the order their first member appears, so "b" leads
    // because p1 belongs to it, although "a" sorts before it.
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[0].kind, PageTableModel::EntryKind::groupHead);
    EXPECT_EQ(f.table.model()->groups()[0].title, "b");
    EXPECT_EQ(f.table.model()->groups()[0].rows.size(), 2);

    f.table.rows()->setFocus();
    QTest::keyClick(f.table.rows(), Qt::Key_Down);
    // The drawn order is head b, p1, p3, head a, p2, p4. The arrows skip the head and go to p1,
    // then p3; following input order would have reached p2.
    QTest::keyClick(f.table.rows(), Qt::Key_Down);
    EXPECT_EQ(f.table.rows()->highlight(), QVariant("p3")); // group b holds p1, p3
    QTest::keyClick(f.table.rows(), Qt::Key_Return);
    EXPECT_EQ(f.opened, (QList<QString>{"p3"}));
}

TEST(PageTable, ClickOpensRowAndForeignIdsAreIgnored) {
    TableFixture f;
    // Without sorting or grouping, entry 1 is input row 1, that is p2.
    const QModelIndex second = f.table.model()->index(1);
    QTest::mouseClick(f.table.rows()->viewport(), Qt::LeftButton, {},
                      f.table.rows()->visualRect(second).center());
    EXPECT_EQ(f.opened, (QList<QString>{"p2"}));

    auto open = openAs<QString>([&](const QString& id) { f.opened.append(id); });
    // An int is not the QString this handler was made for. It is dropped rather than converted to
    // "42", so the count stays at 1.
    open(QVariant(42));
    EXPECT_EQ(f.opened.size(), 1);
}

TEST(PageTable, EmptyViewAndFooterSurroundTheRows) {
    TableFixture f;
    auto* empty = new QLabel("Nothing here");
    auto* footer = new QLabel("More…");
    f.table.setEmptyView(empty);
    f.table.setFooterView(footer);
    f.table.setRows(0, [](int) { return QVariant(); });
    const auto& entries = f.table.model()->entries();
    // With no rows, the empty view takes their place and the footer still follows it.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].kind, PageTableModel::EntryKind::empty);
    EXPECT_EQ(entries[1].kind, PageTableModel::EntryKind::footer);
    // Rebuilding keeps the page's views alive.
    f.table.setRows(int(f.people.size()), [&](int r) { return QVariant(f.people[r].id); });
    // turn: for what is already posted (layout, paint)
    QTest::qWait(0);
    // Read after the posted events have run, so a label deleted late by the rebuild would show up
    // here as well.
    EXPECT_EQ(empty->text(), "Nothing here");
    // Four rows and the footer; the empty entry has left the list again.
    EXPECT_EQ(f.table.model()->entries().size(), 5);
}

// A footer one row tall keeps the rows at their height: a list of one height measures every row
// by its last item.
TEST(PageTable, AFooterOneRowTallKeepsTheRowsTheirHeight) {
    TableFixture f;
    f.table.setRowHeight(36);
    // Laid out, it would ask for less.
    auto* footer = new QWidget;
    auto* layout = new QHBoxLayout(footer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel("More…"));
    footer->setFixedHeight(36);
    // Guards the setup: the fixed height must differ from what the layout asks for, or the test
    // could not tell which of the two the table uses.
    ASSERT_LT(footer->sizeHint().height(), 36);
    f.table.setFooterView(footer);
    f.table.setRows(int(f.people.size()), [&](int r) { return QVariant(f.people[r].id); });
    // The precondition for the case: with uniform sizes one measured item stands for the rest, so
    // a footer measured too low would shrink the rows.
    ASSERT_TRUE(f.table.rows()->uniformItemSizes());
    EXPECT_EQ(f.table.rows()->visualRect(f.table.model()->index(0)).height(), 36);
}

TEST(PageTable, ContextMenuIsBuiltForTheRow) {
    TableFixture f;
    QVariant asked;
    f.table.setMenu([&](const QVariant& id, QMenu* menu) {
        asked = id;
        menu->addAction("Copy link");
    });
    const QRect rect = f.table.rows()->visualRect(f.table.model()->index(2));
    // Built by hand with both the viewport position, which picks the row, and the matching screen
    // position.
    QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(),
                            f.table.rows()->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(f.table.rows()->viewport(), &event);
    EXPECT_EQ(asked, QVariant("p3"));
    // The menu is still open once sendEvent() has returned, so opening it does not block the
    // caller until a choice is made.
    ASSERT_TRUE(f.table.openMenu());
    f.table.openMenu()->close();
}

TEST(PageTable, ATableDeletedWithItsMenuOpenTakesTheMenuAlong) {
    // Held by pointer so that the test can destroy the table halfway through.
    auto f = std::make_unique<TableFixture>();
    f->table.setMenu([](const QVariant&, QMenu* menu) { menu->addAction("Copy link"); });
    const QRect rect = f->table.rows()->visualRect(f->table.model()->index(1));
    QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(),
                            f->table.rows()->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(f->table.rows()->viewport(), &event);
    // A QPointer turns null when its object is destroyed, so it can be checked after the table is
    // gone without touching freed memory.
    const QPointer<QMenu> menu = f->table.openMenu();
    ASSERT_TRUE(menu);
    f.reset();
    EXPECT_FALSE(menu);
}

TEST(PageTable, ACellWithAClickHookTakesThePressInsteadOfOpeningTheRow) {
    TableFixture f;
    QList<int> clicked;
    QRect clickedCell;
    // Works on a copy of the columns; the hook takes effect only when the list is handed back
    // through setColumns().
    QList<PageColumn> columns = f.table.columns();
    columns[1].click = [&](int row, const QRect& cell) {
        clicked.append(row);
        clickedCell = cell;
    };
    f.table.setColumns(columns);

    const QRect rank = f.table.cellRect(QStringLiteral("p3"), 1);
    ASSERT_FALSE(rank.isEmpty());
    QTest::mouseClick(f.table.rows()->viewport(), Qt::LeftButton, {}, rank.center());
    // The hook gets the input row number, 2 for p3, and the press does not go on to open the row.
    EXPECT_EQ(clicked, (QList<int>{2}));
    EXPECT_TRUE(f.opened.isEmpty());
    EXPECT_EQ(clickedCell.size(), rank.size());
    // The hook receives the cell's rectangle in screen coordinates, ready for placing something
    // beside it, while cellRect() answers in viewport coordinates. Hence the mapping before
    // comparing.
    EXPECT_EQ(clickedCell.topLeft(), f.table.rows()->viewport()->mapToGlobal(rank.topLeft()));

    // Elsewhere in the row the press opens it as before.
    QTest::mouseClick(f.table.rows()->viewport(), Qt::LeftButton, {},
                      f.table.cellRect(QStringLiteral("p3"), 0).center());
    EXPECT_EQ(f.opened, (QList<QString>{"p3"}));
    EXPECT_EQ(clicked.size(), 1);
    // An id with no row gives an empty rectangle, which callers can test for.
    EXPECT_TRUE(f.table.cellRect(QStringLiteral("nobody"), 1).isEmpty());
}

TEST(PageTable, ACellsHelpTextIsShownOverIt) {
    TableFixture f;
    QList<PageColumn> columns = f.table.columns();
    columns[1].cell = [&f](int r) {
        PageCell cell{QString::number(f.people[r].rank)};
        cell.toolTip = QStringLiteral("Rank of ") + f.people[r].name;
        return cell;
    };
    f.table.setColumns(columns);
    QWidget* viewport = f.table.rows()->viewport();
    const QPoint at = f.table.cellRect(QStringLiteral("p2"), 1).center();
    // Sending the help event directly spares the test the hover delay; the position alone decides
    // which cell is asked for its text.
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    EXPECT_EQ(QToolTip::text(), "Rank of Ann");
    // The tooltip is shared by the whole application, so it is hidden before another test looks at
    // it.
    QToolTip::hideText();
}

TEST(PageTable, AColumnWithoutHeaderTextSortsFromAnywhereInItsHeader) {
    TableFixture f;
    QList<PageColumn> columns = f.table.columns();
    columns[1].header = QStringLiteral("");
    f.table.setColumns(columns);
    const QRect label = f.table.header()->labelRect(1);
    // The label's rectangle spans the full column here. A press 2 pixels from the left edge
    // therefore sorts, although the column is right-aligned.
    EXPECT_EQ(label.width(), int(f.table.columnWidths()[1]));
    QTest::mouseClick(f.table.header(), Qt::LeftButton, {}, QPoint(label.left() + 2, label.center().y()));
    ASSERT_TRUE(f.table.sort());
    // The sort names the column by its title, not by the header text that was replaced above.
    EXPECT_EQ(f.table.sort()->column, "Rank");
}

TEST(PageTable, RowsReadTheirCellsToAssistiveTechnologies) {
    TableFixture f;
    // Set while there are rows, so it does not count among the four children yet; it appears once
    // the rows are gone at the end.
    f.table.setEmptyView(new QLabel("Nothing here"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.table.rows());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->childCount(), 4);
    // Without a naming column every cell names the row.
    QAccessibleInterface* cleo = list->child(0);
    EXPECT_EQ(cleo->role(), QAccessible::Button);
    // The cell texts are joined in column order: name, rank, note.
    EXPECT_EQ(cleo->text(QAccessible::Name), "Cleo, 2, -");
    EXPECT_EQ(cleo->text(QAccessible::Description), "");

    // A naming column names it; the others describe it under their titles, a drawn cell by
    // what it says it shows, and empty cells are left out.
    QList<PageColumn> columns = f.table.columns();
    columns[0].namesRow = true;
    columns[1].cell = [&f](int r) {
        PageCell cell;
        cell.paint = [](QPainter&, const QRect&) {};
        cell.accessibleText = QStringLiteral("rank ") + QString::number(f.people[r].rank);
        return cell;
    };
    columns[2].cell = [](int) { return PageCell{}; };
    f.table.setColumns(columns);
    // Puts p2, the only person of rank 1, first, so the same child position must now answer for
    // another row.
    f.table.setSort(PageSort{"Rank", true});
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "Ann");
    // The column title comes first, then the drawn cell's accessible text, which itself begins
    // with "rank"; hence the repeated word.
    EXPECT_EQ(list->child(0)->text(QAccessible::Description), "Rank: rank 1");
    f.table.setRows(0, [](int) { return QVariant(); });
    // The empty view is an entry too, so the list reports one child rather than none, and it must
    // not be offered as something to press.
    EXPECT_EQ(list->childCount(), 1);
    EXPECT_NE(list->child(0)->role(), QAccessible::Button); // the empty view
}

} // namespace orvane::ORVANE_TEST_FILE
