#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/LaunchOptions.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageTable.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/session/SessionStorage.h"
#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using S = SidebarItem::Kind;

namespace {

// The table of the page the window shows, once it has rows.
PageTable* shownTable(QWidget& window) {
    for (PageTable* table : window.findChildren<PageTable*>())
        if (table->isVisible() && table->rowCount() > 0)
            return table;
    return nullptr;
}

QStringList headTexts(QWidget& window) {
    QStringList texts;
    for (PageHead* head : window.findChildren<PageHead*>())
        if (head->isVisible())
            for (QLabel* label : head->findChildren<QLabel*>())
                if (label->isVisible())
                    texts.append(label->text());
    return texts;
}

} // namespace

// Every list table a 960×600 window is too narrow for names the columns it leaves out beside
// the page's count, and a row tells their values on hover; a wide window shows them all again.
TEST(HiddenColumns, EveryListTableNamesWhatANarrowWindowLeavesOut) {
    test::DemoWindowFixture demo;
    demo.openWindow(QSize(960, 600));
    ASSERT_TRUE(demo.app->services()->stores());
    MainWindowView& window = *demo.window;

    // What the narrow window leaves out once every column has given room down to its text:
    // empty and mostly empty columns first (a contact's job title, an issue's labels), then
    // those that give way, then from the right; the columns that name the record or tell whose
    // it is (the projects' client and lead, the invoices' client) stay. The invoices' group,
    // whose longest title the narrow window cannot hold, goes rather than being cut.
    const struct {
        S kind;
        QStringList hidden;
    } pages[] = {{S::issues, {"Labels"}},  {S::projects, {"Updated"}}, {S::notes, {}},
                 {S::contacts, {"Title"}}, {S::companies, {}},         {S::invoices, {"Group"}}};
    for (const auto& page : pages) {
        const SidebarItem item = SidebarItem::of(page.kind);
        SCOPED_TRACE(item.title().toStdString());
        window.resize(960, 600);
        window.router()->select(item);
        PageTable* table = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (table = shownTable(window)) && table->hiddenColumns() == page.hidden; }, 5000))
            << (table ? table->hiddenColumns().join(", ").toStdString() : "no table");
        const QStringList hidden = table->hiddenColumns();
        if (hidden.isEmpty()) {
            EXPECT_TRUE(headTexts(window).filter(" hidden").isEmpty());
            continue;
        }
        const QString named = hidden.join(", ") + " hidden";
        EXPECT_TRUE(headTexts(window).filter(named).size() == 1)
            << headTexts(window).join(" | ").toStdString();
        // Hovering any cell of a row tells the hidden columns' values.
        const int row = table->sorted().first();
        const QString tip = table->toolTip(row, 0);
        for (const QString& title : hidden) {
            const int column = int(std::find_if(table->columns().begin(), table->columns().end(),
                                                [&](const PageColumn& c) { return c.title == title; }) -
                                   table->columns().begin());
            const QString value = table->columns().at(column).cell(row).spokenText();
            if (!value.isEmpty()) {
                EXPECT_TRUE(tip.contains(title + ": " + value)) << tip.toStdString();
            }
        }

        window.resize(1800, 1100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return table->hiddenColumns().isEmpty(); }, 3000));
        EXPECT_TRUE(headTexts(window).filter(" hidden").isEmpty())
            << headTexts(window).join(" | ").toStdString();
        EXPECT_TRUE(table->hiddenCellsText(row).isEmpty());
    }
}

// At the smallest window no cell that says how wide it is gets less: the contacts' names,
// companies and addresses, the notes' authors and records are whole, a short name or number
// giving the room it does not need to a text that would be cut.
TEST(HiddenColumns, ANarrowTableCutsNoTextThatRoomElsewhereWouldFit) {
    test::DemoWindowFixture demo;
    demo.openWindow(QSize(960, 600));
    for (const S kind : {S::contacts, S::notes}) {
        SCOPED_TRACE(SidebarItem::of(kind).title().toStdString());
        demo.window->router()->select(SidebarItem::of(kind));
        PageTable* table = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                table = shownTable(*demo.window);
                return table && table->parentWidget() && table->isVisible();
            },
            5000));
        QTest::qWait(50);
        const QList<double> widths = table->columnWidths();
        int said = 0;
        for (qsizetype c = 0; c < table->columns().size(); ++c) {
            const PageColumn& column = table->columns().at(c);
            if (widths[c] <= 0 || !column.cell)
                continue;
            for (int row = 0; row < table->rowCount(); ++row) {
                const PageCell cell = column.cell(row);
                said += cell.contentWidth >= 0 ? 1 : 0;
                EXPECT_GE(widths[c], cell.contentWidth)
                    << column.title.toStdString() << ": " << cell.spokenText().toStdString();
            }
        }
        EXPECT_GT(said, 0);
    }
}

// Every table page the sidebar lists, at the narrow sizes, with and without the assistant beside
// it: a column that names the record or tells whose it is (a client, a lead, an assignee) is
// neither hidden nor cut while another column holds blank beyond its own text, and no text is
// cut while blank is left elsewhere. Every drawn cell says how wide it is, so the table can
// give its column's room away.
TEST(HiddenColumns, ColumnsGiveRoomDownToTheirTextBeforeANameIsHiddenOrCut) {
    test::DemoWindowFixture demo;
    demo.openWindow(QSize(960, 600));
    MainWindowView& window = *demo.window;
    const QFontMetrics headerFont(OrvaneFont::subheadline());
    const QFontMetrics body(OrvaneFont::body());
    const struct {
        QSize size;
        bool assistant;
    } layouts[] = {{{960, 600}, false}, {{960, 600}, true}, {{1280, 800}, true}};
    QStringList walked;
    for (int k = int(S::work); k <= int(S::settings); ++k) {
        const SidebarItem item = SidebarItem::of(S(k));
        for (const auto& layout : layouts) {
            SCOPED_TRACE(item.title().toStdString() + " at " + std::to_string(layout.size.width()) +
                         (layout.assistant ? " with the assistant" : ""));
            window.router()->setAssistantShown(layout.assistant);
            window.resize(layout.size);
            window.router()->select(item);
            QTest::qWait(20);
            // A table page holds its table from the start, hidden while its first answer is on
            // its way (the demo answers its lists from a worker, so not always within the wait).
            PageTable* table = nullptr;
            if (window.findChildren<PageTable*>().isEmpty() ||
                !QTest::qWaitFor([&] { return (table = shownTable(window)) != nullptr; }, 5000))
                break;        // not a table page
            QTest::qWait(50); // the layout after the rows
            if (!walked.contains(item.title()))
                walked.append(item.title());
            const QList<double> widths = table->columnWidths();
            const QList<PageColumn>& columns = table->columns();
            QList<double> texts;  // how wide each column's widest cell is
            QList<double> floors; // what it can give room down to: its cells, or its header's label
            for (const PageColumn& column : columns) {
                double widest = 0;
                for (int row = 0; column.cell && row < std::min(table->rowCount(), 200); ++row) {
                    const PageCell cell = column.cell(row);
                    if (cell.paint) {
                        EXPECT_GE(cell.contentWidth, 0)
                            << column.title.toStdString() << " does not say its width";
                    }
                    const double width =
                        cell.paint ? cell.contentWidth
                                   : (cell.symbol.isEmpty() ? 0 : 20) + body.horizontalAdvance(cell.text);
                    widest = std::max(widest, width);
                }
                texts.append(widest);
                const QString header = column.headerText();
                floors.append(
                    std::max(widest, header.isEmpty() ? 0.0 : headerFont.horizontalAdvance(header) + 13.0));
            }
            // The widest blank any shown column holds beyond its text and its header.
            double blank = 0;
            QString roomy;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                if (widths[c] > 0 && widths[c] - floors[c] - 2 > blank) {
                    blank = widths[c] - floors[c] - 2;
                    roomy = columns[c].title;
                }
            }
            for (qsizetype c = 0; c < columns.size(); ++c) {
                const PageColumn& column = columns[c];
                const bool hidden = widths[c] <= 0;
                const bool cut = !hidden && widths[c] + 2 < texts[c];
                if (hidden && (column.namesRow || column.keptLongest)) {
                    EXPECT_LE(blank, 0) << column.title.toStdString() << " is hidden while "
                                        << roomy.toStdString() << " holds " << blank << " px of blank";
                }
                if (cut) {
                    EXPECT_LE(blank, 0)
                        << column.title.toStdString() << " is cut (" << widths[c] << " of " << texts[c]
                        << ") while " << roomy.toStdString() << " holds " << blank << " px of blank";
                }
            }
        }
    }
    window.router()->setAssistantShown(false);
    // The walk met the tables of the sections the sidebar lists.
    for (const S kind : {S::issues, S::projects, S::notes, S::contacts, S::companies, S::invoices})
        EXPECT_TRUE(walked.contains(SidebarItem::of(kind).title()))
            << SidebarItem::of(kind).title().toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
