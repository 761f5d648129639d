/*
 * Runs the actions page and the pane for a single action against a scripted back end, then reads
 * entries, button texts, toasts and the router's path back as plain data. Page, pane and test
 * share the same stores and router, so an action taken in the pane can be checked on the page and
 * in the path. Back-end calls can be counted, held at a gate or made to fail, which lets a test
 * look at the state while a write is under way. The last test needs no window: it checks the
 * static text helpers against a fixed time.
 */
#include "app/work/ActionDetailView.h"
#include "app/work/ActionsView.h"
#include "app/work/FollowUpFormSheet.h"
#include "design/page/PageViewPicker.h"
#include "kit/stores/ActionsStore.h"
#include "tests/app/work/WorkViewsFixture.h"
#include "tests/support/MenuMarkLine.h"

#include "design/views/PullDownButton.h"
#include <QAbstractButton>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Entry = ActionsView::ListEntry;

// The page is built for each test, while the pane stays null until a test creates it for a certain
// key. Both are given raw pointers to the app and the router, so they must be gone before the base
// fixture takes those down.
class ActionsViewTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        WorkViewsFixture::SetUp();
        signIn();
        // Set before the page exists, so the store never judges the page's dates by the real time.
        // The lambda captures the fixture and reads its clock at each call, so a later change of
        // the clock counts too.
        stores->actions()->now = [this] { return clock; };
        router->select(SidebarItem::of(SidebarItem::Kind::actions));
        page = std::make_unique<ActionsView>(app.get(), router.get(), stores);
        page->resize(900, 700);
        page->show();
        // The tests read sections and rows straight away and rely on this wait. A fatal failure in
        // SetUp makes GoogleTest skip the test body, so no test runs on an empty store.
        ASSERT_TRUE(QTest::qWaitFor([&] { return stores->actions()->load().hasData; }, 5000));
    }
    // The order matters: the widgets go first, then the base fixture with what they point to.
    // Resetting the pane does nothing in tests that never made one.
    void TearDown() override {
        pane.reset();
        page.reset();
        WorkViewsFixture::TearDown();
    }
    // Gives each section head as its title and count, such as "Title 3". A head without a count
    // reads -1, which cannot match an expected line, since those are sums of list sizes.
    QStringList heads() const {
        QStringList out;
        for (const Entry& entry : page->entries()) {
            if (entry.type == Entry::Type::sectionHead)
                out.append(entry.text + " " + QString::number(entry.count.value_or(-1)));
        }
        return out;
    }
    // Skips sections that hold only deals. With no item in any section the key comes back empty.
    QString firstItemKey() const {
        for (const ActionSection& section : stores->actions()->sections()) {
            if (!section.items.isEmpty())
                return section.items.first().key;
        }
        return {};
    }

    std::unique_ptr<ActionsView> page;
    std::unique_ptr<ActionDetailView> pane;
};

TEST_F(ActionsViewTest, ShowsTheSectionsInOrderWithItemsBeforeDeals) {
    QStringList expected;
    QStringList order;
    for (const ActionSection& section : stores->actions()->sections()) {
        // The head counts both kinds of row: two items and one deal make 3.
        expected.append(ActionSection::title(section.kind) + " " +
                        QString::number(section.items.size() + section.deals.size()));
        // Items are added before deals within each section, with the same prefixes as the page's
        // row ids, so comparing the lists checks the order as well as the content.
        for (const WaitingItem& item : section.items)
            order.append("action:" + item.key);
        for (const NoNextStepDeal& deal : section.deals)
            order.append("deal:" + deal.id);
    }
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(heads(), expected);
    EXPECT_EQ(page->order(), order);
    EXPECT_TRUE(expected.last().startsWith("No next step"));
    // The demo lets the person see everyone's.
    EXPECT_TRUE(page->viewPicker()->menu()->findText("Everyone") >= 0);
}

TEST_F(ActionsViewTest, AKindFilterNarrowsWithoutAskingAgainAndCanEmptyThePage) {
    // Taken after SetUp's load, so the comparison at the end shows that the filter worked on data
    // already held.
    const int asked = backend->calls.value("listWaiting");
    stores->actions()->setKindFilter(WaitingItemType(WaitingItemType::kickoff));
    EXPECT_EQ(page->kindButton()->text(), "Accepted, not started");
    // Deals leave the page under a kind filter as well, not just items of other kinds.
    for (const Entry& entry : page->entries())
        EXPECT_NE(entry.type, Entry::Type::deal);
    ASSERT_FALSE(page->entries().isEmpty());
    // A page with nothing to list still has entries: the last one is the empty state that carries
    // the message.
    EXPECT_EQ(page->entries().last().type, Entry::Type::emptyState);
    EXPECT_EQ(page->entries().last().text, "You're caught up");
    EXPECT_EQ(backend->calls.value("listWaiting"), asked);
}

TEST_F(ActionsViewTest, OpeningRowsPushesTheirPages) {
    const QString key = firstItemKey();
    page->openRow("action:" + key);
    ASSERT_EQ(router->path().size(), 1);
    EXPECT_EQ(router->path().last(), ContentSelection::of(ContentSelection::Kind::action, key));
    // An id with neither row prefix is ignored, so the path keeps its one element.
    page->openRow("something-else");
    EXPECT_EQ(router->path().size(), 1);
}

TEST_F(ActionsViewTest, ADealOffersAFollowUpLinkedToIt) {
    QString dealRow;
    // Any deal will do; the loop ends up with the last one on the page.
    for (const QString& id : page->order()) {
        if (id.startsWith("deal:"))
            dealRow = id;
    }
    ASSERT_FALSE(dealRow.isEmpty());
    // The caller owns the returned menu, so the unique_ptr deletes it when the test ends.
    std::unique_ptr<QMenu> menu(page->contextMenu(dealRow));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), "Add follow-up…");
    EXPECT_EQ(menu->actions().at(1)->text(), "Open deal");
    menu->actions().at(0)->trigger();
    ASSERT_TRUE(page->newFollowUp());
    // The row id without its five-character prefix is the deal's id: "deal:d7" gives "d7".
    EXPECT_EQ(page->newFollowUp()->dealId, dealRow.mid(5));
    ASSERT_TRUE(page->followUpSheet());
    page->followUpSheet()->reject();
    // Rejecting the sheet may clear the request only once events have run, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->newFollowUp(); }, 2000));
}

TEST_F(ActionsViewTest, ResolvingFromThePaneClosesItAndTheItemGoes) {
    const QString key = firstItemKey();
    // The path gets the same element that opening the row would push, so there is something to
    // remove when the pane closes after the action.
    router->push(ContentSelection::of(ContentSelection::Kind::action, key));
    pane = std::make_unique<ActionDetailView>(key, stores, app.get(), router.get());
    ASSERT_EQ(pane->shown(), ActionDetailView::Shown::item);
    EXPECT_TRUE(pane->moreTexts().contains("No action needed"));
    {
        // The More button's menu mark sits on its text line.
        pane->resize(700, 500);
        pane->show();
        QAbstractButton* more = nullptr;
        for (QAbstractButton* button : pane->findChildren<QAbstractButton*>())
            if (button->text() == "More")
                more = button;
        ASSERT_TRUE(more);
        // A visible button may not have its final size yet; the offset of the mark means something
        // only after layout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return more->isVisible() && more->width() > 30; }, 2000));
        EXPECT_LE(test::menuMarkOffset(more), 1.5);
    }

    // Without the hold the write could finish before the busy state is looked at.
    backend->gate.hold("resolveWaiting");
    pane->noActionNeeded();
    // held: the back end's gate keeps the write
    EXPECT_TRUE(pane->isBusy());
    pane->noActionNeeded(); // a second action cannot start meanwhile
    backend->gate.release("resolveWaiting");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->isBusy(); }, 5000));
    // One call, though the action was asked for twice: the second request was dropped, not queued
    // until the first ended.
    EXPECT_EQ(backend->calls.value("resolveWaiting"), 1);
    EXPECT_EQ(toastTitles(), QStringList{"Done"});
    EXPECT_TRUE(router->path().isEmpty());
    EXPECT_EQ(pane->shown(), ActionDetailView::Shown::resolved);
    EXPECT_FALSE(page->order().contains("action:" + key));
}

TEST_F(ActionsViewTest, TheDateSheetsOpenAgainAfterEscapeOrTheCloseButton) {
    const QString key = firstItemKey();
    router->push(ContentSelection::of(ContentSelection::Kind::action, key));
    pane = std::make_unique<ActionDetailView>(key, stores, app.get(), router.get());
    pane->show();
    // Two ways out that don't go through the pane's own cancelSheet. The pane must notice both, or
    // it would go on holding a sheet that is already closed.
    const std::function<void(QDialog*)> dismissals[] = {
        [](QDialog* sheet) { QTest::keyClick(sheet, Qt::Key_Escape); },
        [](QDialog* sheet) { sheet->close(); },
    };
    for (const bool reschedule : {false, true}) {
        for (const auto& dismiss : dismissals) {
            reschedule ? pane->openReschedule() : pane->openSnooze();
            ASSERT_TRUE(pane->sheet());
            dismiss(pane->sheet());
            // Checked without running the event loop: the pane has to let go of the sheet during
            // the dismissal itself.
            EXPECT_FALSE(pane->sheet());
        }
        // Opens once more after both dismissals, then cancels through the pane so that the next
        // kind of sheet starts with none open.
        reschedule ? pane->openReschedule() : pane->openSnooze();
        ASSERT_TRUE(pane->sheet()) << "reschedule " << reschedule;
        pane->cancelSheet();
    }
}

TEST_F(ActionsViewTest, AFailedActionKeepsThePaneOpen) {
    const QString key = firstItemKey();
    router->push(ContentSelection::of(ContentSelection::Kind::action, key));
    pane = std::make_unique<ActionDetailView>(key, stores, app.get(), router.get());
    // The refusal is in place before the action starts, and its text is what the toast's body must
    // show.
    backend->failures.insert("resolveWaiting", serverRefusal("Try later."));
    pane->noActionNeeded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->isBusy(); }, 5000));
    EXPECT_EQ(toastBodies(), QStringList{"Try later."});
    // Path and pane both stay as they were, so the person can try again from the same place.
    EXPECT_EQ(router->path().size(), 1);
    EXPECT_EQ(pane->shown(), ActionDetailView::Shown::item);
}

TEST_F(ActionsViewTest, FollowUpsCompleteOrRescheduleAndOthersFollowTheirKind) {
    for (const ActionSection& section : stores->actions()->sections()) {
        for (const WaitingItem& item : section.items) {
            ActionDetailView view(item.key, stores, app.get(), router.get());
            const QStringList buttons = view.buttonTexts();
            // This case comes first, so a follow-up that can only be handled on the web is
            // expected to have the single web button.
            if (ActionsStore::webOnlyAction(item)) {
                EXPECT_EQ(buttons, QStringList{"Open on the web"}) << item.key.toStdString();
            } else if (item.isFollowUp()) {
                // Only the first two buttons are compared, so more may follow them. The
                // parentheses keep the macro from splitting the list at its comma.
                EXPECT_EQ(buttons.mid(0, 2), (QStringList{"Complete", "Reschedule…"}))
                    << item.key.toStdString();
            }
            // Checked for every item whatever its kind: the entry is there exactly when the item
            // has a deal.
            EXPECT_EQ(view.moreTexts().contains("Open deal"), item.dealId.has_value());
        }
    }
}

TEST(ActionsViewText, RowsAndAmounts) {
    EXPECT_EQ(ActionsView::currencyText("not a number", "USD"), "—");
    NoNextStepDeal deal;
    deal.stageName = "Proposal";
    const QDateTime now = QDateTime(QDate(2030, 5, 10), QTime(12, 0), QTimeZone::utc());
    deal.stageEnteredAt = now.addDays(-3);
    // With neither contact nor company the line says so; once both are set, the company's name is
    // the one shown.
    EXPECT_EQ(ActionsView::dealLine(deal, now), "Proposal · No client · since 3d");
    deal.contact = NamedRef{"c", "Odile"};
    deal.company = NamedRef{"k", "Quillhaven"};
    EXPECT_EQ(ActionsView::dealLine(deal, now), "Proposal · Quillhaven · since 3d");
    WaitingItem item;
    item.since = now.addDays(-2);
    // The waiting time serves as the row's date until there is a due time, which then takes
    // precedence.
    EXPECT_EQ(ActionsView::rowDate(item), item.since);
    item.dueAt = now.addDays(1);
    EXPECT_EQ(ActionsView::rowDate(item), *item.dueAt);
    // A row says how long it has waited, or how soon it is due; a due time ahead never reads "now".
    for (const auto& [due, text] :
         QList<std::pair<std::optional<QDateTime>, QString>>{{std::nullopt, "2d"},
                                                             {now.addDays(-1), "1d"},
                                                             {now.addSecs(30), "now"},
                                                             {now.addSecs(5 * 60), "in 5m"},
                                                             {now.addSecs(3 * 3600 + 60), "in 3h"},
                                                             {now.addDays(2), "in 2d"},
                                                             {now.addDays(15), "in 2w"}}) {
        // Without a due time the text counts from the waiting time, two days back, so "2d". Units
        // round down: 10,860 seconds is three hours and a minute and gives "in 3h", and 15 days
        // gives "in 2w".
        item.dueAt = due;
        EXPECT_EQ(ActionsView::dateText(item, now), text) << text.toStdString();
    }
    // The three parts are joined by two hyphens, and a missing part leaves its place empty.
    EXPECT_EQ((NewFollowUp{std::nullopt, std::nullopt, std::nullopt}).identity(), "--");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
