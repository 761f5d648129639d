#include "app/shell/AppModel.h"
#include "app/shell/CommandPaletteView.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/session/SessionStorage.h"
#include "kit/stores/SearchStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using C = ContentSelection::Kind;

// The palette of the main window in a demo session, searching the demo's records as a person
// types.
class PaletteRoadTest : public ::testing::Test, public test::DemoWindowFixture {
protected:
    PaletteRoadTest() { openWindow(QSize(1280, 800)); }

    // The palette shown over the window; a closed one is kept, hidden, for the next time.
    CommandPaletteView* palette() const {
        for (CommandPaletteView* shown : window->findChildren<CommandPaletteView*>())
            if (shown->isVisible())
                return shown;
        return nullptr;
    }

    // Types the query into a freshly opened palette and gives the first row's title once the
    // search has answered.
    QString firstRowFor(const QString& query) {
        window->router()->setPaletteShown(false);
        window->router()->setPaletteQuery(QString());
        EXPECT_TRUE(QTest::qWaitFor([&] { return palette() == nullptr; }, 2000));
        window->router()->setPaletteShown(true);
        if (!QTest::qWaitFor([&] { return palette() != nullptr; }, 2000)) {
            ADD_FAILURE() << "no palette";
            return {};
        }
        CommandPaletteView* shown = palette();
        // The search waits for a pause in the typing, then asks the service: it has answered once
        // a search has run for the whole text (one still running for an earlier text keeps
        // searching on until the newest answers). A loaded machine can take longer than the
        // pause to come back to the timer.
        SearchStore* store = app->services()->stores()->search();
        QString searchedFor;
        const QMetaObject::Connection watch = QObject::connect(store, &SearchStore::changed, [&] {
            if (store->isSearching())
                searchedFor = store->query();
        });
        QTest::keyClicks(shown->searchField(), query);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return searchedFor == store->query() && !store->isSearching(); }, 5000));
        QObject::disconnect(watch);
        if (!shown->results().isEmpty())
            return shown->results().first().title;
        return shown->filteredCommands().isEmpty() ? QString() : shown->filteredCommands().first().title;
    }
};

} // namespace

// What a person types, and what comes first: an exact identifier before those it begins, the
// sidebar's own word for a page, and an invoice by its number.
TEST_F(PaletteRoadTest, TheFirstRowForEachQuery) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"AB-1", "AB-1 "},
        {"ab-1", "AB-1 "},
        {"Focus", "Go to Focus"},
        {"Invoices", "Go to Invoices"},
        {"INV-0002", "Exterior repaint — progress"},
        {"inv-0001", "Kitchen remodel — deposit"},
    };
    for (const auto& [query, first] : cases) {
        SCOPED_TRACE(query.toStdString());
        const QString shown = firstRowFor(query);
        EXPECT_TRUE(shown.startsWith(first)) << shown.toStdString();
    }
}

// Return opens the highlighted first row: the issue whose identifier was typed.
TEST_F(PaletteRoadTest, ReturnOnAnExactIdentifierOpensThatIssue) {
    firstRowFor("AB-1");
    ASSERT_TRUE(palette());
    QTest::keyClick(palette()->searchField(), Qt::Key_Return);
    ASSERT_FALSE(window->router()->path().isEmpty());
    EXPECT_EQ(window->router()->path().last(), ContentSelection::of(C::issue, "issue-ab-1"));
}

} // namespace orvane::ORVANE_TEST_FILE
