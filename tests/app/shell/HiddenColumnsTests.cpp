#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/LaunchOptions.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageTable.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/session/SessionStorage.h"
#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>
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

    // What the narrow window leaves out: empty and mostly empty columns first (the notes'
    // favourite mark, a contact's job title), then those that give way, then from the right;
    // the columns that name the record stay.
    const struct {
        S kind;
        QStringList hidden;
    } pages[] = {{S::issues, {"Labels"}},  {S::projects, {"Client", "Lead"}},
                 {S::notes, {"Favorite"}}, {S::contacts, {"Title"}},
                 {S::companies, {}},       {S::invoices, {"Client", "Group"}}};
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

} // namespace orvane::ORVANE_TEST_FILE
