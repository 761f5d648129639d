/*
 * Drives the command palette through its own view and a real router, with a scripted search in
 * place of the real one. The router holds the query, whether the palette is shown and where the
 * user is; the view takes the query from it, passes it to the search, and writes the outcome of a
 * chosen row back. A typical test sets the query, opens a view, presses keys or activates a row,
 * and then checks the router, the fake's records or the opened links. Rows are numbered with the
 * search results first and the commands after them.
 */
#include "app/shell/AppModel.h"
#include "app/shell/CommandPaletteView.h"
#include "app/shell/MacRouter.h"
#include "design/theme/OrvaneSymbols.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using S = SidebarItem::Kind;

// Answers with no delay and no server: the results, the error and the active state are plain
// fields that a test sets at will, and calls coming from the view are only written down. Changing
// a field directly sends no signal; answer() is the one place that emits changed().
class FakePaletteSearch : public PaletteSearch {
public:
    void setQuery(const QString& query) override { queries << query; }
    bool isActive() const override { return active; }
    bool isSearching() const override { return false; }
    QList<SearchResult> results() const override { return found; }
    bool hasError() const override { return failed; }
    void remember(const OrvaneRoute& route, const QString& title, const std::optional<QString>&) override {
        remembered << qMakePair(route, title);
    }
    // The list is stored before the signal goes out, because a listener that reads results() from
    // inside changed() must find the new one.
    void answer(QList<SearchResult> results) {
        found = std::move(results);
        Q_EMIT changed();
    }

    QStringList queries;
    bool active = true;
    bool failed = false;
    QList<SearchResult> found;
    QList<QPair<OrvaneRoute, QString>> remembered;
};

SearchResult result(const char* type, const QString& id, const QString& title) {
    SearchResult r;
    r.entityType = SearchEntityType::fromWire(QString::fromLatin1(type));
    r.entityId = id;
    r.title = title;
    return r;
}

class CommandPaletteTest : public ::testing::Test {
protected:
    CommandPaletteTest() {
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.palette" + QUuid::createUuid().toString(QUuid::Id128)));
        app = std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                             std::make_shared<InMemorySessionStorage>()});
        // Takes the place of the router's hook for opening web pages, so a test can read the
        // address instead of having a browser open.
        router.openExternal = [this](const QUrl& url) { opened << url; };
    }
    // Marks the palette as shown first, so that a later false from paletteShown() proves something
    // closed it. Each call makes a new view on the same router and search, so the query and the
    // search records carry over; when a test reassigns its palette, the new view is built before
    // the old one is destroyed.
    std::unique_ptr<CommandPaletteView> open() {
        router.setPaletteShown(true);
        return std::make_unique<CommandPaletteView>(app.get(), &router, &search);
    }
    static QStringList titles(const QList<PaletteCommand>& commands) {
        QStringList list;
        for (const auto& command : commands)
            list << command.title;
        return list;
    }

    QTemporaryDir dir;
    std::unique_ptr<AppModel> app;
    MacRouter router;
    FakePaletteSearch search;
    QList<QUrl> opened;
};

} // namespace

TEST(PaletteCommand, FiltersTitlesByEveryTypedWordInAnyOrderIgnoringCaseAndBlanks) {
    const auto all = PaletteCommand::all("Opportunities");
    // The sections, capture, the settings and each of their tabs, and the web pages.
    ASSERT_EQ(all.size(), 18 + qsizetype(allSettingsTabs.size()));
    EXPECT_EQ(all[10].title, "Go to Opportunities");
    const auto count = [&](const QString& query) { return PaletteCommand::filtered(all, query).size(); };
    EXPECT_EQ(count(""), all.size());
    EXPECT_EQ(count("   "), all.size());
    EXPECT_EQ(count("go"), 12);
    EXPECT_EQ(count("GO"), 12);
    EXPECT_EQ(count("  go "), 12);
    EXPECT_EQ(count("api"), 2);     // documentation and keys
    EXPECT_EQ(count("g then"), 0);  // hints are not matched
    EXPECT_EQ(count("support"), 0); // nor ids
    EXPECT_EQ(count("focus"), 1);   // the sidebar's word for the first section
    EXPECT_EQ(count("settings"), 1 + qsizetype(allSettingsTabs.size()));
    EXPECT_EQ(count("go\n"), 0); // newlines stay part of the text
    // Every word, in any order, as the title shows them.
    const auto titles = [&](const QString& query) {
        QStringList out;
        for (const PaletteCommand& command : PaletteCommand::filtered(all, query))
            out << command.title;
        return out;
    };
    EXPECT_EQ(titles("settings ai"), QStringList{PaletteCommand::settingsTabCommandTitle(SettingsTab::ai)});
    EXPECT_EQ(titles("AI  settings"), titles("settings ai"));
    EXPECT_EQ(count("go opportunities"), 1);
    EXPECT_EQ(count("settings zzz"), 0);
}

// The palette reaches every section of the sidebar, and a query that matches no command
// leaves no heading over nothing.
TEST_F(CommandPaletteTest, ReachesEverySidebarSectionAndShowsNoEmptyHeading) {
    auto palette = open();
    const WorkspaceStore* workspace = app->services()->workspace();
    // Makes sure at least one section is hidden, so the comparison below is tried both ways: a
    // shown section must have its command and a hidden one must not.
    ASSERT_FALSE(SidebarItem::shownFor(S::invoices, workspace)); // a workspace without invoices
    // Walks the kinds by number and stops before settings, so a section placed after settings in
    // the enum would not be visited.
    for (int kind = 0; kind < static_cast<int>(S::settings); ++kind) {
        const SidebarItem section = SidebarItem::of(static_cast<S>(kind));
        const auto commands = palette->filteredCommands();
        EXPECT_EQ(std::any_of(commands.cbegin(), commands.cend(),
                              [&](const PaletteCommand& command) {
                                  return command.action == PaletteCommand::Action::go(section);
                              }),
                  SidebarItem::shownFor(section.kind, workspace))
            << section.title().toStdString();
    }
    router.setPaletteQuery("zzzz");
    EXPECT_TRUE(palette->filteredCommands().isEmpty());
    EXPECT_EQ(palette->commandsHeader(), "");
}

TEST_F(CommandPaletteTest, ShowsCommandsUnderResultsAndFeedsTheQuery) {
    router.setPaletteQuery("go");
    auto palette = open();
    EXPECT_EQ(search.queries, QStringList{"go"}); // searches at once
    EXPECT_EQ(palette->searchField()->text(), "go");
    EXPECT_EQ(palette->commandsHeader(), "Quick access");
    EXPECT_EQ(palette->filteredCommands().size(), 11); // this workspace has no invoices
    EXPECT_EQ(palette->resultsHeader(), "");

    QList<SearchResult> twelve;
    for (int i = 0; i < 12; ++i)
        twelve << result("issue", QString::number(i), QString("Gate %1").arg(i));
    search.answer(twelve);
    // At most 8 of the 12 answers are taken; with the 11 commands that makes the 19 rows.
    EXPECT_EQ(palette->results().size(), 8);
    EXPECT_EQ(palette->rowCount(), 19);
    EXPECT_EQ(palette->resultsHeader(), "Results");
    // Set on the fake without a signal, so the header has to be worked out when it is asked for.
    // The twelve results stay in the fake, and the switch to inactive below hides them all the
    // same.
    search.failed = true;
    EXPECT_EQ(palette->resultsHeader(), "Search unavailable");
    search.active = false; // a query too short to search shows no results
    EXPECT_EQ(palette->results().size(), 0);

    // Typing edits the router's query and starts over at the first row.
    QTest::keyClick(palette->searchField(), Qt::Key_Down);
    EXPECT_EQ(palette->highlighted(), 1);
    QTest::keyClicks(palette->searchField(), "x");
    EXPECT_EQ(router.paletteQuery(), "gox");
    EXPECT_EQ(search.queries.last(), "gox");
    EXPECT_EQ(palette->highlighted(), 0);
    EXPECT_TRUE(palette->showsEmptyText());

    palette->searchField()->clear();
    router.setPaletteQuery("");
    // A cleared query brings back the full list under another heading: the 18 fixed commands less
    // the one for the hidden invoices make the 17 below.
    EXPECT_EQ(palette->commandsHeader(), "Commands");
    // Signed out, only the tabs the settings list then are offered.
    EXPECT_EQ(palette->filteredCommands().size(), 17 + availableSettingsTabs(false).size());
}

TEST_F(CommandPaletteTest, ArrowsStayWithinTheRowsAndReturnRunsTheHighlightedOne) {
    router.setPaletteQuery("open settings");
    router.select(SidebarItem::of(S::inbox));
    router.setSettingsTab(SettingsTab::advanced);
    auto palette = open();
    ASSERT_EQ(palette->rowCount(), 1);
    // With a single row both arrows are at an end, and the highlight has to stay at 0 rather than
    // become -1 or 1.
    QTest::keyClick(palette->searchField(), Qt::Key_Up);
    EXPECT_EQ(palette->highlighted(), 0);
    QTest::keyClick(palette->searchField(), Qt::Key_Down);
    EXPECT_EQ(palette->highlighted(), 0);
    QTest::keyClick(palette->searchField(), Qt::Key_Return);
    EXPECT_EQ(router.sidebar().kind, S::settings);
    EXPECT_EQ(router.settingsTab(), SettingsTab::advanced); // the last tab stays
    EXPECT_FALSE(router.paletteShown());
    EXPECT_EQ(router.paletteQuery(), "open settings"); // kept for the next opening

    // A tab's own command opens that tab.
    router.select(SidebarItem::of(S::inbox));
    router.setPaletteQuery(PaletteCommand::settingsTabCommandTitle(SettingsTab::general));
    palette = open();
    ASSERT_EQ(palette->rowCount(), 1);
    QTest::keyClick(palette->searchField(), Qt::Key_Return);
    EXPECT_EQ(router.sidebar().kind, S::settings);
    EXPECT_EQ(router.settingsTab(), SettingsTab::general);

    // No rows at all: Return only closes.
    router.setPaletteQuery("zzz");
    palette = open();
    // No rows is the edge of the same rule: the highlight rests at 0 though there is no row 0, and
    // Return has to cope with that.
    QTest::keyClick(palette->searchField(), Qt::Key_Down);
    EXPECT_EQ(palette->highlighted(), 0);
    QTest::keyClick(palette->searchField(), Qt::Key_Return);
    EXPECT_FALSE(router.paletteShown());
    EXPECT_EQ(router.sidebar().kind, S::settings);

    // Escape closes too.
    palette = open();
    palette->show();
    QTest::keyClick(palette->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(router.paletteShown());
}

TEST_F(CommandPaletteTest, ActivatingResultsAndCommands) {
    search.found = {result("deal", "D7", "Harbour fit-out"), result("spaceship", "X", "Unknown")};
    router.setPaletteQuery("ha");
    auto palette = open();
    palette->activate(0);
    ASSERT_EQ(search.remembered.size(), 1);
    EXPECT_EQ(search.remembered[0].first, OrvaneRoute::deal("D7"));
    EXPECT_EQ(search.remembered[0].second, "Harbour fit-out");
    ASSERT_FALSE(router.path().isEmpty());
    EXPECT_EQ(router.path().last(), ContentSelection::of(ContentSelection::Kind::deal, "D7"));
    EXPECT_FALSE(router.paletteShown());

    palette = open();
    // A copy, not a reference, so the check after activate compares the path before with the path
    // after.
    const auto path = router.path();
    palette->activate(1); // a kind not known here opens nothing, and still closes
    EXPECT_EQ(router.path(), path);
    EXPECT_EQ(search.remembered.size(), 1);
    EXPECT_FALSE(router.paletteShown());

    search.found.clear();
    router.setPaletteQuery("");
    palette = open();
    // With no results the rows are the commands alone, so an index in this list is also the row to
    // activate. The list is read once and used for the later palettes too, which holds while the
    // query stays empty.
    const auto commands = palette->filteredCommands();
    const auto indexOf = [&](const QString& id) {
        for (int i = 0; i < commands.size(); ++i)
            if (commands[i].id == id)
                return i;
        return -1;
    };
    palette->activate(indexOf("capture"));
    EXPECT_TRUE(router.composerShown());
    palette = open();
    palette->activate(indexOf("keys"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].path(), "/settings/api-keys");
    palette = open();
    palette->activate(indexOf("api"));
    EXPECT_EQ(opened.last().path(), "/help/api");
    palette = open();
    palette->activate(indexOf("cycles"));
    EXPECT_EQ(router.sidebar(), SidebarItem::of(S::cycles));
    EXPECT_EQ(router.lastSection(), SidebarItem::of(S::cycles));
    EXPECT_TRUE(router.path().isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

TEST_F(CommandPaletteTest, EveryRowFitsTheListAndEveryCommandHasItsSymbol) {
    auto palette = open();
    palette->show();
    QListView* list = palette->list();
    // The wait is for the vertical bar as well as the list: a bar that takes its width from the
    // viewport would make rows measured earlier look as if they had more room.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return list->isVisible() && list->verticalScrollBar()->isVisible(); }, 2000))
        << "all the commands take more than the list's height";
    // turn: for what is already posted (layout, paint)
    QTest::qWait(0);
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // The range is checked too, since a bar switched off by policy would be hidden even with
    // content running past the edge.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QRect shown = list->visualRect(list->model()->index(row, 0));
        EXPECT_GE(shown.left(), 0) << row;
        // QRect::right() is the last pixel inside, left + width - 1: in a viewport 300 wide a row
        // may end at 299 at most.
        EXPECT_LE(shown.right(), list->viewport()->width() - 1) << row; // the hints are not cut off
    }
    for (const PaletteCommand& command : palette->filteredCommands())
        EXPECT_FALSE(OrvaneSymbols::resourcePath(command.symbol).isEmpty()) << command.symbol.toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
