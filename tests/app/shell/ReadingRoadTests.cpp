#include "app/invoices/InvoicesTableView.h"
#include "app/issues/RelationsSection.h"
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
#include "kit/stores/ClientsStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using C = ContentSelection::Kind;

// The main window in a demo session, as the program composes it: every page reads the demo's
// records the same way whatever was opened before it.
class ReadingRoadTest : public ::testing::Test, public test::DemoWindowFixture {
protected:
    ReadingRoadTest() { openWindow(QSize(1280, 800)); }

    template <class Page>
    Page* shown() const {
        for (Page* page : window->findChildren<Page*>())
            if (page->isVisible())
                return page;
        return nullptr;
    }

    // The relations an issue's page lists, each as "kind · identifier".
    QStringList relationsOf(const QString& issueId, qsizetype count) {
        window->router()->select(SidebarItem::of(SidebarItem::Kind::issues));
        window->router()->push(ContentSelection::of(C::issue, issueId));
        if (!QTest::qWaitFor(
                [&] {
                    RelationsSection* section = shown<RelationsSection>();
                    return section && section->rowTexts().size() == count &&
                           !section->rowTexts().join(u'\n').contains(u"· \n"_s);
                },
                5000)) {
            ADD_FAILURE() << "no relations shown for " << issueId.toStdString();
            return {};
        }
        QStringList kinds;
        for (const QString& row : shown<RelationsSection>()->rowTexts())
            kinds.append(row.section(u'\n', 1));
        return kinds;
    }

    // The Invoices list's client of each invoice number, once its load has ended.
    QMap<QString, QString> invoiceClients() {
        window->router()->select(SidebarItem::of(SidebarItem::Kind::invoices));
        ClientsStore* clients = app->services()->stores()->clients();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                InvoicesTableView* page = shown<InvoicesTableView>();
                return page && !page->rows().isEmpty() && clients->load().hasData &&
                       !clients->load().isRefreshing;
            },
            5000));
        QMap<QString, QString> names;
        if (InvoicesTableView* page = shown<InvoicesTableView>())
            for (const InvoiceTableRow& row : page->rows())
                names.insert(row.number, row.clientName);
        return names;
    }
};

} // namespace

// "AB-2 is blocked by AB-1" and "AB-4 is blocked by AB-2", each read from the page's own end.
TEST_F(ReadingRoadTest, EachIssueReadsItsRelationsFromItsOwnSide) {
    const struct {
        QString issue;
        QStringList relations;
    } pages[] = {
        {"issue-ab-1", {"Blocks · AB-2"}},
        {"issue-ab-2", {"Blocked by · AB-1", "Blocks · AB-4"}},
        {"issue-ab-4", {"Blocked by · AB-2"}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.issue.toStdString());
        QStringList shownKinds = relationsOf(page.issue, page.relations.size());
        shownKinds.sort();
        EXPECT_EQ(shownKinds, page.relations);
    }
}

// The Invoices list names the same client for an invoice whether Companies was opened before
// it or not.
TEST_F(ReadingRoadTest, TheInvoicesListNamesEachClientAlikeWhateverWasOpenedFirst) {
    const QMap<QString, QString> first = invoiceClients();
    ASSERT_TRUE(first.contains("INV-0002"));
    window->router()->select(SidebarItem::of(SidebarItem::Kind::companies));
    // turn: for what is already posted (layout, paint)
    QTest::qWait(0);
    const QMap<QString, QString> again = invoiceClients();
    EXPECT_EQ(first, again);
    EXPECT_EQ(first.value("INV-0002"), "Pennick Residence");
}

// The palette's commands that open the browser carry its mark, as every such control does; the
// others carry none.
TEST_F(ReadingRoadTest, ThePalettesWebCommandsCarryTheBrowserMark) {
    window->router()->setPaletteShown(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<CommandPaletteView>() != nullptr; }, 2000));
    QAbstractItemModel* rows = shown<CommandPaletteView>()->list()->model();
    QStringList marked;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, 0);
        if (index.data(Qt::ToolTipRole).toString() == "Opens in your browser")
            marked.append(index.data(Qt::DisplayRole).toString());
    }
    EXPECT_EQ(marked, QStringList({"Open Help Center", "Open API documentation", "Manage API keys",
                                   "Report a problem or send feedback"}));
}

// A relation kind from both of its ends.
TEST(RelationLabels, EachKindReadsFromBothEnds) {
    const struct {
        IssueRelationType kind;
        QString fromSource;
        QString fromTarget;
    } kinds[] = {
        {IssueRelationType::blocks, "Blocks", "Blocked by"},
        {IssueRelationType::blockedBy, "Blocked by", "Blocks"},
        {IssueRelationType::duplicates, "Duplicates", "Duplicated by"},
        {IssueRelationType::relatesTo, "Relates to", "Relates to"},
        {IssueRelationType::withUnknown("waits_on"), "Waits on", "Waits on"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.fromSource.toStdString());
        IssueRelation relation;
        relation.sourceIssueId = "a";
        relation.targetIssueId = "b";
        relation.relation = kind.kind;
        EXPECT_EQ(RelationsSection::label(relation, "a"), kind.fromSource);
        EXPECT_EQ(RelationsSection::label(relation, "b"), kind.fromTarget);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
