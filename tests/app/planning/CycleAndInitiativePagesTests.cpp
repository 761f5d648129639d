/*
 * Drives the planning pages and form sheets as live widgets over stores fed by a test backend, and
 * checks what they show and what they would send. A test loads the stores, builds a sheet on the
 * stack or hands a page to keep(), and waits for results that arrive later. Sheets are judged by
 * createInput() and updateInput(), where an unset field is one that is not sent. Failures and
 * special answers are planted in the backend before the call that is to meet them.
 */
#include "app/planning/CycleDetailView.h"
#include "app/planning/CycleFormSheet.h"
#include "app/planning/CycleProgress.h"
#include "app/planning/CyclesListView.h"
#include "app/planning/InitiativeDetailView.h"
#include "app/planning/InitiativeFormSheet.h"
#include "app/planning/InitiativesListView.h"
#include "app/planning/PlanningText.h"
#include "app/planning/PlanningWidgets.h"
#include "app/shell/MacRouter.h"
#include "design/fields/CrmFields.h"
#include "design/page/FormSheetChrome.h"
#include "design/page/PageRows.h"
#include "design/page/PageViewPicker.h"
#include "design/views/Glyphs.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/CycleStore.h"
#include "kit/stores/InitiativeStore.h"
#include "tests/kit/stores/PlanningStoresFixture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using test::await;
using test::waitUntil;

Initiative initiative(const QString& id, std::optional<QString> parent = std::nullopt) {
    Initiative i;
    i.id = id;
    i.name = id;
    i.parentInitiativeId = parent;
    return i;
}

QStringList ids(const QList<Initiative>& list) {
    QStringList result;
    for (const Initiative& i : list)
        result.append(i.id);
    return result;
}

// Pages and sheets are built on the same stores the test reads, so a change made on either side is
// seen by the other.
class PlanningPagesTest : public test::PlanningStoresTest {
protected:
    // The base comes first because the stores are built from the api, cache, workspace, session
    // and settings it provides. planningConfirm() is replaced with an answer of yes, so an action
    // that asks through it runs on without a dialog waiting for a click.
    void SetUp() override {
        PlanningStoresTest::SetUp();
        signIn();
        stores =
            std::make_shared<WorkspaceStores>(api, cache, workspace.get(), session.get(), settings.get());
        planningConfirm() = [](QWidget*, const QString&, const QString&, const QString&) { return true; };
    }
    // Pages are destroyed while the stores and the router they were given still exist; the test's
    // own hold on the stores goes last.
    void TearDown() override {
        widgets.clear();
        PlanningStoresTest::TearDown();
        stores.reset();
    }
    // Takes ownership and shows the widget; the returned pointer stays valid until TearDown()
    // clears the list. Showing matters to tests that read geometry or wait for loads, such as the
    // cycles list, whose rows load their issues when on screen.
    template <class W>
    W* keep(W* widget) {
        widgets.emplace_back(widget);
        widget->resize(1100, 700);
        widget->show();
        return widget;
    }
    // Refreshes the store and returns a copy of the first cycle with the given status. If there is
    // none, the failure is recorded without stopping the test, which then goes on with a default
    // Cycle.
    Cycle storedCycle(CycleStatus::Case status) {
        await(stores->cycles()->refresh());
        for (const Cycle& cycle : stores->cycles()->cycles())
            if (cycle.status.kind() == status)
                return cycle;
        ADD_FAILURE() << "no such cycle in the seed";
        return {};
    }

    std::shared_ptr<WorkspaceStores> stores;
    MacRouter router;
    std::vector<std::unique_ptr<QWidget>> widgets;
};

} // namespace

// The order of the list is part of the test: grandchild stands before its parent child, so a
// single pass from front to back would not find it below root. The two loop entries name each
// other as parent.
TEST(ParentChoices, LeaveOutTheEditedInitiativeAndEverythingBelowIt) {
    const QList<Initiative> all{initiative("grandchild", "child"), initiative("root"),
                                initiative("child", "root"),       initiative("other"),
                                initiative("sibling", "other"),    initiative("loop-a", "loop-b"),
                                initiative("loop-b", "loop-a")};
    // root goes, child goes through its parent root, and grandchild through child. What remains
    // keeps its order from the full list.
    EXPECT_EQ(ids(parentChoices(all, QString("root"))),
              (QStringList{"other", "sibling", "loop-a", "loop-b"}));
    EXPECT_EQ(ids(parentChoices(all, QString("child"))),
              (QStringList{"root", "other", "sibling", "loop-a", "loop-b"}));
    // loop-b counts as below loop-a, so both are left out. Going on from loop-b leads back to
    // loop-a, where the walk must stop or it would not end.
    EXPECT_EQ(ids(parentChoices(all, QString("loop-a"))),
              (QStringList{"grandchild", "root", "child", "other", "sibling"}))
        << "a loop already on the service ends the walk";
    EXPECT_EQ(parentChoices(all, std::nullopt).size(), all.size()) << "a new initiative may sit under any";
}

// Runs the same rule through stored records: fall is the parent of made, which is the parent of
// deeper.
TEST_F(PlanningPagesTest, TheParentPickerNeverOffersADescendant) {
    await(stores->initiatives()->restoreAndRefresh());
    CreateInitiativeInput child;
    child.name = "Kitchens";
    child.parentInitiativeId = DemoData::fallInitiativeID;
    const Initiative made = await(stores->initiatives()->create(child));
    CreateInitiativeInput grandchild;
    grandchild.name = "Counters";
    grandchild.parentInitiativeId = made.id;
    const Initiative deeper = await(stores->initiatives()->create(grandchild));

    const Initiative fall = *std::find_if(
        stores->initiatives()->initiatives().cbegin(), stores->initiatives()->initiatives().cend(),
        [](const Initiative& i) { return i.id == DemoData::fallInitiativeID; });
    InitiativeFormSheet edit(nullptr, &router, stores, fall);
    EXPECT_FALSE(edit.parentChoices().contains(fall.id));
    EXPECT_FALSE(edit.parentChoices().contains(made.id));
    EXPECT_FALSE(edit.parentChoices().contains(deeper.id));
    // From the middle of the chain the rule cuts downwards: the initiative above remains
    // selectable, the one below does not.
    InitiativeFormSheet middle(nullptr, &router, stores, made);
    EXPECT_TRUE(middle.parentChoices().contains(fall.id));
    EXPECT_FALSE(middle.parentChoices().contains(deeper.id));
    EXPECT_EQ(middle.parentField()->currentData().toString(), fall.id) << "the current parent stays chosen";
}

// An archived parent or a departed owner is in no picker list: the sheet keeps the record's ids
// and saves them unchanged, until the person picks something else.
TEST_F(PlanningPagesTest, AnEditKeepsAParentAndOwnerThePickersDoNotList) {
    await(stores->initiatives()->restoreAndRefresh());
    // Just this copy gets the two ids. Neither is in the lists behind the pickers, so both show a
    // placeholder text while the id is kept behind it.
    Initiative edited = stores->initiatives()->initiatives().first();
    edited.parentInitiativeId = "initiative-archived";
    edited.ownerId = "user-departed";
    InitiativeFormSheet sheet(nullptr, &router, stores, edited);
    EXPECT_EQ(sheet.parentField()->currentText(), "Unavailable initiative");
    EXPECT_EQ(sheet.ownerField()->currentText(), "Unavailable owner");
    UpdateInitiativeInput kept = sheet.updateInput();
    EXPECT_EQ(kept.parentInitiativeId, Patch<QString>(QString("initiative-archived")));
    EXPECT_EQ(kept.ownerId, Patch<QString>(QString("user-departed")));

    // The list arriving again keeps the choice.
    await(stores->initiatives()->refresh());
    EXPECT_EQ(sheet.updateInput().parentInitiativeId, Patch<QString>(QString("initiative-archived")));

    // Index 0 is the entry for none. Picking it puts an explicit null into the update, which
    // clears the field.
    sheet.parentField()->setCurrentIndex(0);
    sheet.ownerField()->setCurrentIndex(0);
    EXPECT_EQ(sheet.updateInput().parentInitiativeId, Patch<QString>::null());
    EXPECT_EQ(sheet.updateInput().ownerId, Patch<QString>::null());
}

// companyIds carries the whole list of targets, so a sheet that has not read the current ones must
// not send any. The test goes from a failed read of the detail, through a successful one, to a
// real change.
TEST_F(PlanningPagesTest, CompaniesAreNeitherOfferedNorSentUntilTheCurrentOnesAreKnown) {
    await(stores->initiatives()->restoreAndRefresh());
    await(stores->clients()->restoreAndRefresh());
    ASSERT_FALSE(stores->clients()->companies().isEmpty());
    const QString company = stores->clients()->companies().first().id;
    const Initiative fall = stores->initiatives()->initiatives().first();

    backend->failures.insert("fetchInitiative", test::serverRefusal("Down."));
    InitiativeFormSheet blind(nullptr, &router, stores, fall);
    ASSERT_TRUE(waitUntil([&] { return backend->calls.value("fetchInitiative") == 1; }));
    EXPECT_FALSE(blind.offersCompanies());
    EXPECT_FALSE(blind.companiesField()->isEnabled());
    // Setting the ids directly bypasses the disabled field, and updateInput() must still hold them
    // back.
    blind.setCompanyIds({company});
    EXPECT_FALSE(blind.updateInput().companyIds) << "one company must not replace a list never seen";

    // The detail arrives through the store while the sheet is already open, and the sheet has to
    // pick it up from there.
    await(stores->initiatives()->loadDetail(fall.id));
    ASSERT_TRUE(waitUntil([&] { return blind.offersCompanies(); }));
    const QStringList current = *blind.existingCompanyIds();
    InitiativeFormSheet seen(nullptr, &router, stores, fall);
    EXPECT_TRUE(seen.companiesField()->isEnabled());
    QStringList reordered = current;
    std::reverse(reordered.begin(), reordered.end());
    seen.setCompanyIds(reordered);
    EXPECT_FALSE(seen.updateInput().companyIds) << "the same companies in another order send nothing";
    // Adds the first company that is not yet a target. The seed must have one, otherwise added
    // would equal current and nothing would be sent. The update then carries the full new list,
    // not just the addition.
    QStringList added = current;
    for (const Company& candidate : stores->clients()->companies())
        if (!added.contains(candidate.id)) {
            added.append(candidate.id);
            break;
        }
    seen.setCompanyIds(added);
    EXPECT_EQ(seen.updateInput().companyIds, added);
}

// A target company the companies list does not hold (archived, or made since the list was read)
// is shown under the name the service gave and sent back with the next change of the targets.
TEST_F(PlanningPagesTest, ATargetCompanyTheCompaniesListLacksIsShownAndKept) {
    await(stores->initiatives()->restoreAndRefresh());
    await(stores->clients()->restoreAndRefresh());
    ASSERT_FALSE(stores->clients()->companies().isEmpty());
    const Company listed = stores->clients()->companies().first();
    Company unlisted;
    unlisted.id = "company-made-since";
    unlisted.name = "Made Since";
    // Set before loadDetail(), so that the detail brings both companies while the companies list
    // knows just the first.
    backend->targetCompanies = {listed, unlisted};
    const Initiative fall = stores->initiatives()->initiatives().first();
    await(stores->initiatives()->loadDetail(fall.id));

    InitiativeFormSheet sheet(nullptr, &router, stores, fall);
    ASSERT_TRUE(sheet.offersCompanies());
    EXPECT_EQ(sheet.companiesField()->summary(), listed.name + ", Made Since");
    // Takes off the listed company and keeps the unlisted one, which must survive although no
    // entry of the companies list has its id.
    sheet.setCompanyIds({unlisted.id});
    EXPECT_EQ(sheet.updateInput().companyIds, QList<QString>{unlisted.id}) << "the one taken off goes alone";
    backend->targetCompanies.clear();
}

TEST_F(PlanningPagesTest, AnInitiativeEditsItsParentFromItsPage) {
    await(stores->initiatives()->restoreAndRefresh());
    CreateInitiativeInput other;
    other.name = "Spring";
    const Initiative spring = await(stores->initiatives()->create(other));
    auto* page = keep(new InitiativeDetailView(nullptr, &router, stores, DemoData::fallInitiativeID));
    ASSERT_TRUE(
        waitUntil([&] { return stores->initiatives()->details().contains(DemoData::fallInitiativeID); }));
    page->edit();
    auto* sheet = qobject_cast<InitiativeFormSheet*>(page->openSheet());
    ASSERT_TRUE(sheet);
    // The parent is found by the id in the item data, so the order of the picker does not matter.
    sheet->parentField()->setCurrentIndex(sheet->parentField()->findData(spring.id));
    sheet->save();
    ASSERT_TRUE(waitUntil([&] { return page->initiative()->parentInitiativeId == spring.id; }));
    QPointer<QDialog> open = sheet;
    ASSERT_TRUE(waitUntil([&] { return !open || open->result() == QDialog::Accepted; }))
        << "the sheet closes";
}

// A project row's health dot and status sit inside the row's frame, not on it.
TEST_F(PlanningPagesTest, AnInitiativesProjectRowsKeepTheirDotInsideTheFrame) {
    auto* page = keep(new InitiativeDetailView(nullptr, &router, stores, DemoData::fallInitiativeID));
    page->resize(900, 900);
    page->show();
    // One dot belongs to the header and two to project rows, so more than two means the rows have
    // been built.
    ASSERT_TRUE(waitUntil([&] { return page->findChildren<HealthDot*>().size() > 2; }));
    QApplication::processEvents();
    int rows = 0;
    for (const HealthDot* dot : page->findChildren<HealthDot*>()) {
        const auto* row = qobject_cast<const QPushButton*>(dot->parentWidget());
        if (!row)
            continue; // the header's dot
        ++rows;
        // geometry() is relative to the parent, so this is the distance from the row's own left
        // edge.
        EXPECT_GE(dot->geometry().left(), 8) << row->accessibleName().toStdString();
        for (const QWidget* child : row->findChildren<QWidget*>())
            EXPECT_LE(child->geometry().right(), row->width() - 8) << row->accessibleName().toStdString();
    }
    // Guards the loop itself: with no rows found, the checks above would pass without having
    // looked at anything.
    EXPECT_EQ(rows, 2);
}

TEST_F(PlanningPagesTest, TheInitiativesListFiltersByViewAndOpensARow) {
    auto* page = keep(new InitiativesListView(nullptr, &router, stores));
    ASSERT_TRUE(waitUntil(
        [&] { return stores->initiatives()->load().hasData && page->countText() == "1 initiative"; }));
    // The view is set in the store, and the page has to follow at once, as nothing is awaited
    // before its texts are read.
    stores->initiatives()->setView(InitiativeView::planned);
    EXPECT_EQ(page->countText(), "0 initiatives");
    EXPECT_EQ(page->emptyTitle(), "No planned initiatives");
    // Back to the full view first, because under planned the row to activate is not listed.
    stores->initiatives()->setView(InitiativeView::all);
    page->rows()->activateRow(QVariant(DemoData::fallInitiativeID));
    ASSERT_EQ(router.path().size(), 1);
    EXPECT_EQ(router.path().first(),
              ContentSelection::of(ContentSelection::Kind::initiative, DemoData::fallInitiativeID));
}

// An unset status in the update leaves the stored one alone. Three sheets cover a known status, an
// unknown one, and a completed cycle, which has no status field at all.
TEST_F(PlanningPagesTest, EditingACycleSendsTheStatusOnlyWhenItWasChanged) {
    const Cycle active = storedCycle(CycleStatus::active);
    CycleFormSheet untouched(nullptr, stores, active);
    EXPECT_EQ(untouched.statusField()->currentText(), "Active");
    EXPECT_FALSE(untouched.updateInput().status);
    untouched.statusField()->setCurrentIndex(0);
    EXPECT_EQ(untouched.updateInput().status, CycleStatus(CycleStatus::upcoming));

    // The wire text matches no status in the picker. Falling back to index 0 instead of no
    // selection would present the cycle as upcoming.
    Cycle odd = active;
    odd.status = CycleStatus::withUnknown("paused");
    CycleFormSheet unknown(nullptr, stores, odd);
    EXPECT_EQ(unknown.statusField()->currentIndex(), -1) << "no status is made up for it";
    EXPECT_FALSE(unknown.updateInput().status);

    CycleFormSheet completed(nullptr, stores, storedCycle(CycleStatus::completed));
    EXPECT_FALSE(completed.statusField());
    EXPECT_FALSE(completed.updateInput().status);
    EXPECT_EQ(completed.datesFooter()->text(),
              "Completed cycles keep their final state, but their details can be corrected.");
}

TEST_F(PlanningPagesTest, ANewCycleNeedsATeamAndAnEndAfterItsStart) {
    CycleFormSheet sheet(nullptr, stores, std::nullopt);
    EXPECT_EQ(sheet.teamField()->currentData().toString(), DemoData::teamID);
    // The default length is two weeks: 14 days of 86,400 seconds make 1,209,600.
    EXPECT_EQ(sheet.startsField()->dateTime().secsTo(sheet.endsField()->dateTime()), 1'209'600);
    EXPECT_TRUE(sheet.canSave());
    // Blank text is treated in two ways: a name of spaces counts as none and is not sent, while
    // the description goes out with its spaces.
    sheet.nameField()->setText("  ");
    sheet.descriptionField()->setPlainText("   ");
    const auto input = sheet.createInput();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->teamKey, DemoData::teamKey);
    EXPECT_FALSE(input->name);
    EXPECT_EQ(input->descriptionMd, QString("   ")) << "sent as typed";
    EXPECT_FALSE(input->status);
    // An end equal to the start is the boundary case: the end must be strictly later.
    sheet.endsField()->setDateTime(sheet.startsField()->dateTime());
    EXPECT_FALSE(sheet.canSave());
    EXPECT_EQ(sheet.datesFooter()->text(), "Must be after the start.");
}

TEST_F(PlanningPagesTest, AFailedIssueLoadOffersRetryInsteadOfAnEmptyCycle) {
    const Cycle active = storedCycle(CycleStatus::active);
    backend->failures.insert("listIssues", test::serverRefusal("Issues are down."));
    auto* page = keep(new CycleDetailView(nullptr, &router, stores, active.id));
    ASSERT_TRUE(waitUntil([&] { return page->issuesState() == "error"; }));
    // The count would read the same for an empty cycle; issuesState() is what tells the two apart.
    EXPECT_EQ(page->issueCountText(), "0 issues");

    QPushButton* tryAgain = nullptr;
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->text() == "Try again")
            tryAgain = button;
    ASSERT_TRUE(tryAgain);
    // The planted failure is not removed first, so the retry relies on one call having used it up.
    tryAgain->click();
    ASSERT_TRUE(waitUntil([&] { return page->issuesState() == "rows"; }));
    EXPECT_FALSE(page->issues().isEmpty());
}

TEST_F(PlanningPagesTest, TheBreakdownChoiceOutlivesAStoreChange) {
    const Cycle active = storedCycle(CycleStatus::active);
    auto* page = keep(new CycleDetailView(nullptr, &router, stores, active.id));
    ASSERT_TRUE(waitUntil([&] { return page->issuesState() == "rows"; }));
    const auto breakdown = [&] { return page->sideColumn()->findChild<CycleBreakdownView*>(); };
    ASSERT_TRUE(breakdown());
    // QPointer turns null when the old view is deleted. The comparison below then holds even if
    // the new view lands at the same address, which a raw pointer could not tell.
    QPointer<CycleBreakdownView> first = breakdown();
    // The signal is emitted by hand to act as the user's pick, and the assertion after it makes
    // sure the view took the choice before the rebuild.
    first->picker()->setSelection(QVariant::fromValue(int(CycleBreakdown::Kind::priority)));
    Q_EMIT first->picker()->selectionChanged(QVariant::fromValue(int(CycleBreakdown::Kind::priority)));
    ASSERT_EQ(first->kind(), CycleBreakdown::Kind::priority);

    // Any change of the stores rebuilds the side column.
    Q_EMIT stores->cycles()->changed();
    ASSERT_TRUE(waitUntil([&] { return breakdown() && breakdown() != first.data(); }));
    EXPECT_EQ(breakdown()->kind(), CycleBreakdown::Kind::priority);
}

TEST_F(PlanningPagesTest, TheCyclesListShowsEachCyclesProgress) {
    auto* list = keep(new CyclesListView(nullptr, &router, stores));
    ASSERT_TRUE(waitUntil([&] { return list->visibleCycles().size() == 3; }));
    EXPECT_EQ(list->countText(), "3 cycles");
    ASSERT_TRUE(waitUntil([&] { return stores->cycles()->issuesByCycle().size() == 3; }))
        << "each row on screen loads its issues";
    // The demo's finished work counts where it was finished: the closed cycle is done, the
    // active one under way, the upcoming one not started.
    QMap<QString, qint64> percents;
    for (const Cycle& cycle : list->visibleCycles()) {
        const CycleProgress progress =
            CycleProgress::make(cycle, stores->cycles()->issuesByCycle().value(cycle.id),
                                QDateTime::currentDateTimeUtc(), workspace->lookup());
        percents.insert(cycle.status.wireValue(), progress.percent(progress.completed));
    }
    EXPECT_EQ(percents.value("completed"), 100);
    EXPECT_GT(percents.value("active"), 0);
    EXPECT_LT(percents.value("active"), 100);
    // The default of -1 makes an absent upcoming cycle fail; a plain value() would return 0 and
    // pass.
    EXPECT_EQ(percents.value("upcoming", -1), 0);
    stores->cycles()->setView(CycleView::upcoming);
    EXPECT_EQ(list->countText(), "1 cycle");
}

TEST(CyclesListText, TheDateLineGoesToTheMinuteWhateverTheLocale) {
    Cycle cycle;
    // dateLine() takes no zone, so the times are built in the system's own for the expected text
    // to hold wherever the test runs.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    cycle.startsAt = QDateTime(QDate(2030, 3, 3), QTime(9, 30, 15), zone);
    cycle.endsAt = QDateTime(QDate(2030, 3, 17), QTime(18, 5, 59), zone);
    // The C locale's short time carries seconds; the line does not.
    EXPECT_EQ(CyclesListView::dateLine(cycle, QLocale::c()), "Starts Mar 3, 09:30 \u00B7 Ends Mar 17, 18:05");
    // Just the start is compared, because the space before AM or PM depends on Qt's locale data;
    // the seconds are ruled out separately.
    const QString us = CyclesListView::dateLine(cycle, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(us.startsWith("Starts Mar 3, 9:30")) << us.toStdString();
    EXPECT_FALSE(us.contains(":15") || us.contains(":59")) << us.toStdString();
}

// A cycle of whole days (the same time of day at both ends) shows its days only; its scope
// reads as a count of issues.
TEST(CyclesListText, AWholeDayCycleShowsDaysAndTheScopeCountsIssues) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The two times of day are compared to the minute. 08:45:10 and 08:45:50 count as the same and
    // give days only, while 08:45 and 08:46 differ and bring both times into the line.
    const struct {
        QTime starts;
        QTime ends;
        const char* expected;
    } cases[] = {
        {QTime(0, 0), QTime(0, 0), "Starts Mar 3 \u00B7 Ends Mar 17"},
        {QTime(8, 45, 10), QTime(8, 45, 50), "Starts Mar 3 \u00B7 Ends Mar 17"},
        {QTime(8, 45), QTime(8, 46), "Starts Mar 3, 08:45 \u00B7 Ends Mar 17, 08:46"},
    };
    for (const auto& c : cases) {
        Cycle cycle;
        cycle.startsAt = QDateTime(QDate(2030, 3, 3), c.starts, zone);
        cycle.endsAt = QDateTime(QDate(2030, 3, 17), c.ends, zone);
        EXPECT_EQ(CyclesListView::dateLine(cycle, QLocale::c()), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(CyclesListView::scopeText(0), "No issues");
    EXPECT_EQ(CyclesListView::scopeText(1), "1 issue");
    EXPECT_EQ(CyclesListView::scopeText(12), "12 issues");
}

TEST_F(PlanningPagesTest, ACycleClosesFromItsPage) {
    const Cycle active = storedCycle(CycleStatus::active);
    auto* page = keep(new CycleDetailView(nullptr, &router, stores, active.id));
    ASSERT_TRUE(waitUntil([&] { return page->issuesState() == "rows"; }));
    page->askToClose();
    ASSERT_TRUE(waitUntil([&] { return page->cycle()->status.kind() == CycleStatus::completed; }));
    auto items = [&] {
        QStringList texts;
        for (QAction* action : page->actionsButton()->menu()->actions())
            texts.append(action->text());
        return texts;
    };
    // Waited for separately, as the menu may be rebuilt after the status has changed.
    ASSERT_TRUE(waitUntil([&] { return items() == QStringList{"Edit…"}; }))
        << items().join(", ").toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
