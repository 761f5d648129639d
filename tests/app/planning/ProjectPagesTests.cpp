/*
 * Runs the planning pages, inspector and sheets over the demo workspace and checks what they show
 * and which writes reach the backend. The first tests call row-building and text functions
 * directly; the later ones build widgets over shared stores, act on them as a person would, and
 * compare the recorded writes with an expected input. Store work is asynchronous, so a test first
 * refreshes the store or waits for the page to fill, then acts, then waits for the write or the
 * changed text. Patch fields matter throughout: an absent field is left alone, while a null one is
 * cleared. Confirmation questions go to a replaced hook, so a test chooses the answer and can read
 * what was asked.
 */
#include "app/clients/ClientFormSheets.h"
#include "app/notes/NoteComposerSheet.h"
#include "app/planning/PlanningText.h"
#include "app/planning/PlanningWidgets.h"
#include "app/planning/ProjectDetailView.h"
#include "app/planning/ProjectInspector.h"
#include "app/planning/ProjectSheets.h"
#include "app/planning/ProjectsTableView.h"
#include "app/planning/StatusUpdateViews.h"
#include "app/shell/MacRouter.h"
#include "design/page/FormSheetChrome.h"
#include "design/page/PageTable.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/ProjectDetailStore.h"
#include "kit/stores/ProjectStore.h"
#include "tests/kit/stores/PlanningStoresFixture.h"

#include <gtest/gtest.h>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using test::await;
using test::waitUntil;

// The id doubles as the name, and a larger minutesAgo means an older project: 300 gives an
// updatedAt five hours before the demo anchor, 0 the anchor itself.
Project project(QString id, ProjectStatus status, int minutesAgo) {
    Project p;
    p.id = id;
    p.name = id;
    p.status = status;
    p.updatedAt = DemoData::anchor().addSecs(-60 * minutesAgo);
    return p;
}

// Reduces rows to their ids in order, so one comparison checks both which rows are present and how
// they are sorted.
QStringList ids(const QList<ProjectTableRow>& rows) {
    QStringList result;
    for (const ProjectTableRow& row : rows)
        result.append(row.id);
    return result;
}

// The demo workspace's stores, with the planning pages shown off screen over them.
class ProjectPagesTest : public test::PlanningStoresTest {
protected:
    // The base set-up comes first because the api, cache, workspace, session and settings handed
    // to the stores are its members, and the sign-in is done before the stores are built over
    // them.
    void SetUp() override {
        PlanningStoresTest::SetUp();
        signIn();
        stores =
            std::make_shared<WorkspaceStores>(api, cache, workspace.get(), session.get(), settings.get());
        // Replaces the confirmation question with one that answers at once. Each question is kept
        // as title, newline, message, and the reply is whatever the answer field holds at that
        // moment.
        planningConfirm() = [this](QWidget*, const QString& title, const QString& message, const QString&) {
            asked.append(title + QStringLiteral("\n") + message);
            return answer;
        };
    }
    // The widgets go first, since they were built over the stores and hold a pointer to the
    // router; the stores are released last, once the base has torn down.
    void TearDown() override {
        widgets.clear();
        PlanningStoresTest::TearDown();
        stores.reset();
    }
    // Takes ownership of the widget and shows it at a fixed size. The returned pointer is only
    // borrowed: it is good until TearDown clears the list, so a test must not delete it.
    template <class W>
    W* keep(W* widget) {
        widgets.emplace_back(widget);
        widget->resize(900, 700);
        widget->show();
        return widget;
    }
    std::shared_ptr<ProjectDetailStore> kitchen() {
        return stores->projects()->detailStore(DemoData::kitchenProjectID);
    }
    // Finds a menu entry by its exact text. The aboutToShow signal is sent by hand so that a menu
    // filled on opening has its entries without being popped up. With no match the result is null,
    // and callers trigger the result directly, so the text must match to the letter.
    static QAction* item(QToolButton* button, const QString& text) {
        Q_EMIT button->menu()->aboutToShow();
        for (QAction* action : button->menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Declared before the widgets, as is the router, so that by C++ member order both outlive any
    // widget still in the list.
    std::shared_ptr<WorkspaceStores> stores;
    MacRouter router;
    std::vector<std::unique_ptr<QWidget>> widgets;
    // One entry for each confirmation asked, in order; its size tells whether an action asked at
    // all.
    QStringList asked;
    // The reply to the next confirmation: false stands for cancelling. It can be changed between
    // two actions of one test.
    bool answer = true;
};

} // namespace

// Covers the pure function that turns projects into table rows: sort order, the team filter, and
// what a row holds when a client, lead, date or known status is lacking.
TEST(ProjectTableRows, DefaultOrderTeamFilterAndFallbacks) {
    // The oldest of the five, at 600 minutes, yet expected first: status decides the order before
    // recency does.
    Project planned = project("planned", ProjectStatus::planned, 600);
    Project oldActive = project("old-active", ProjectStatus::active, 300);
    Project newActive = project("new-active", ProjectStatus::active, 1);
    Project canceled = project("canceled", ProjectStatus::canceled, 0);
    // A status outside the known set keeps its wire text. Its label is made from that text,
    // "on_hold" becoming "On hold", and its rank of 5 puts it after the canceled project although
    // both were updated at the same moment.
    Project odd = project("odd", ProjectStatus::withUnknown("on_hold"), 0);
    newActive.teamId = "t1";
    newActive.companyId = "missing";
    oldActive.teamId = "t1";
    oldActive.companyId = "c1";
    Company company;
    company.id = "c1";
    company.name = "Quillhaven";
    // The list starts with the row that must end last, so returning the input order would fail.
    // Between the two active projects the newer wins: one minute ago comes before 300.
    const QList<Project> all{odd, canceled, oldActive, planned, newActive};

    const auto rows = ProjectTableRow::rows(all, {company}, std::nullopt, WorkspaceLookup::empty());
    EXPECT_EQ(ids(rows), (QStringList{"planned", "new-active", "old-active", "canceled", "odd"}));
    EXPECT_EQ(rows.last().statusLabel, "On hold");
    EXPECT_EQ(rows.last().statusRank, 5);
    EXPECT_EQ(rows[1].clientName, "") << "a company not in the list is no client";
    EXPECT_EQ(rows[2].clientName, "Quillhaven");
    EXPECT_FALSE(rows[0].leadName) << "no lead in the directory";
    // A project without a target date still needs a sort key. It is given one later than a real
    // timestamp such as the next row's updatedAt, which places it at the end when sorting by date.
    EXPECT_GT(rows[0].targetSort, rows[1].updatedAt) << "undated projects sort last";

    // Only the two projects with team "t1" remain; those without a team are dropped. The order
    // within the filtered list is still newest first.
    EXPECT_EQ(ids(ProjectTableRow::rows(all, {}, QString("t1"), WorkspaceLookup::empty())),
              (QStringList{"new-active", "old-active"}));
}

// The wording has separate forms for none, one and several records, so each function is tried on
// both sides of those borders.
TEST(PlanningTexts, ArchiveExplanationsCountTheirRecords) {
    const QString none = projectArchiveMessage(0);
    // Three line breaks mean four lines, which also catches a line lost or added when the wording
    // is edited.
    EXPECT_EQ(none.count(u'\n'), 3);
    EXPECT_TRUE(
        none.contains("• Archiving does not cascade — this project has no active issues to leave behind."));
    EXPECT_TRUE(projectArchiveMessage(1).contains(
        "Archiving does not cascade. 1 issue stays active and keeps appearing"));
    // The full stop and space before the number pin where it starts, and 1200 is expected without
    // a thousands separator.
    EXPECT_TRUE(projectArchiveMessage(1200).contains(". 1200 issues stay active and keep appearing"));
    EXPECT_TRUE(initiativeArchiveMessage(0).contains("no projects sit under this initiative."));
    EXPECT_TRUE(initiativeArchiveMessage(1).contains("1 project stays where it is."));
    EXPECT_TRUE(initiativeArchiveMessage(3).contains("3 projects stay where they are."));
    EXPECT_EQ(removedUpdatesText(1), "1 removed update");
    EXPECT_EQ(removedUpdatesText(2), "2 removed updates");
    EXPECT_EQ(projectsEmptyTexts(ProjectView::archived).first, "No archived projects");
    EXPECT_EQ(initiativesEmptyTexts(InitiativeView::planned).first, "No planned initiatives");
}

// Follows the table from its first load to opening a project through the router.
TEST_F(ProjectPagesTest, TheTableListsTheSeedsProjectsAndOpensOne) {
    auto* page = keep(new ProjectsTableView(nullptr, &router, stores));
    ASSERT_TRUE(waitUntil([&] { return page->rows().size() == 2; }));
    EXPECT_EQ(page->countText(), "2 projects");
    EXPECT_EQ(page->columnTitles(), (QStringList{"Name", "Client", "Status", "Health", "Priority", "Lead",
                                                 "Target date", "Updated"}));
    // This is a wait of its own because a row's client name is looked up in the companies, not
    // carried by the project, so rows may be present before their names are.
    ASSERT_TRUE(waitUntil([&] { return page->rows().first().clientName == "Quillhaven Street Cafe"; }));
    EXPECT_FALSE(page->loadMoreButton()) << "one page holds them all";
    // Rows are activated by project id, not by position, so the check does not depend on the sort
    // order.
    page->table()->rows()->activateRow(QVariant(DemoData::repaintProjectID));
    ASSERT_EQ(router.path().size(), 1);
    EXPECT_EQ(router.path().first(),
              ContentSelection::of(ContentSelection::Kind::project, DemoData::repaintProjectID));
}

// Each menu choice must write its own field and nothing else, and only archiving may ask for
// confirmation.
TEST_F(ProjectPagesTest, InspectorChoicesSendOneFieldAndArchiveAsksFirst) {
    auto store = kitchen();
    // The store is filled before the inspector is built over it, which is why the inspector can be
    // expected not to show its loading state.
    await(store->refresh());
    auto* inspector = keep(new ProjectInspector(nullptr, store, stores));
    EXPECT_FALSE(inspector->showsLoading());
    EXPECT_EQ(inspector->button("team")->text(), "Alderwick");

    item(inspector->button("team"), "No team")->trigger();
    ASSERT_TRUE(waitUntil([&] { return backend->projectWrites.size() == 1; }));
    // An input with only teamId set. As the whole inputs are compared, any other field sent along
    // would make them differ; the null asks for the team to be removed, where an absent field
    // would change nothing.
    UpdateProjectInput noTeam;
    noTeam.teamId = Patch<QString>::null();
    EXPECT_EQ(backend->projectWrites.last(), noTeam);
    // The button text follows the store, so it is waited for apart from the write; the next choice
    // is made only once the first has been shown.
    ASSERT_TRUE(waitUntil([&] { return inspector->button("team")->text() == "Assign team"; }));

    item(inspector->button("priority"), "No priority")->trigger();
    ASSERT_TRUE(waitUntil([&] { return backend->projectWrites.size() == 2; }));
    // The optional must be filled before it is read on the next line, hence an assertion that ends
    // the test.
    ASSERT_TRUE(backend->projectWrites.last().priority);
    EXPECT_EQ(backend->projectWrites.last().priority->wireValue(), "none") << "a value, not a null";

    // Both branches of the question are walked through: the refusal leaves the write count at 2,
    // the consent then archives.
    answer = false;
    inspector->archiveOrRestore();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith("Archive Kitchen remodel?\n"));
    EXPECT_EQ(backend->projectWrites.size(), 2) << "cancelling sends nothing";
    answer = true;
    inspector->archiveOrRestore();
    ASSERT_TRUE(waitUntil([&] { return inspector->archiveButton()->text() == "Restore"; }));
    EXPECT_EQ(backend->projectWrites.last().archived, true);
    inspector->archiveOrRestore();
    ASSERT_TRUE(waitUntil([&] { return inspector->archiveButton()->text() == "Archive…"; }));
    // One question came from the cancelled attempt and one from the accepted one. The restore in
    // between added none, so the count is still 2.
    EXPECT_EQ(asked.size(), 2) << "restoring asks nothing";
}

// The project's deal, company and customer are named by their own records while the Clients
// page's lists, searched, hold none of them; each menu offers the project's own record first.
TEST_F(ProjectPagesTest, TheInspectorNamesTheProjectsClientRecordsByTheirOwnRecords) {
    ClientsStore* clients = stores->clients();
    // A query without matches empties the three lists, and the assertion below makes sure of it.
    // Otherwise the names could come from the lists and the test would prove nothing about reading
    // the records themselves.
    clients->setQuery("no such client");
    await(clients->refresh());
    ASSERT_TRUE(clients->deals().isEmpty() && clients->companies().isEmpty() &&
                clients->contacts().isEmpty());
    auto store = kitchen();
    await(store->refresh());
    auto* inspector = keep(new ProjectInspector(nullptr, store, stores));
    const QList<std::pair<QString, QString>> rows{{"deal", "Kitchen remodel \u2014 Quillhaven"},
                                                  {"company", "Quillhaven Street Cafe"},
                                                  {"customer", "Odile Brask"}};
    for (const auto& [row, name] : rows) {
        SCOPED_TRACE(row.toStdString());
        // The name is waited for row by row, since the inspector may be on show before the record
        // behind a row has been read.
        EXPECT_TRUE(waitUntil([&] { return inspector->button(row)->accessibleName() == name; }))
            << inspector->button(row)->accessibleName().toStdString();
        Q_EMIT inspector->button(row)->menu()->aboutToShow();
        const QList<QAction*> actions = inspector->button(row)->menu()->actions();
        ASSERT_GE(actions.size(), 2);
        // The project's own record is expected at index 1, so two actions must exist before it is
        // read.
        EXPECT_EQ(actions.at(1)->text(), name);
    }
}

// Opening the popover chooses which field the calendar works on; setting and clearing then act on
// that field alone. The start date tries the one, the target date the other.
TEST_F(ProjectPagesTest, TheDatePopoverSetsOrClearsOneDay) {
    auto store = kitchen();
    await(store->refresh());
    auto* inspector = keep(new ProjectInspector(nullptr, store, stores));
    inspector->openDatePopover("startDate");
    inspector->dateCalendar()->setSelectedDate(QDate(2031, 2, 3));
    // Choosing a day in the calendar sends nothing by itself; the write is expected after this
    // call.
    inspector->setDate();
    ASSERT_TRUE(waitUntil([&] { return backend->projectWrites.size() == 1; }));
    UpdateProjectInput sent;
    sent.startDate = Patch<CalendarDay>(CalendarDay{2031, 2, 3});
    EXPECT_EQ(backend->projectWrites.last(), sent);
    inspector->openDatePopover("targetDate");
    inspector->clearDate();
    ASSERT_TRUE(waitUntil([&] { return backend->projectWrites.size() == 2; }));
    UpdateProjectInput cleared;
    // Clearing a date must travel as a null. Had the field been left absent, the stored date would
    // stay.
    cleared.targetDate = Patch<CalendarDay>::null();
    EXPECT_EQ(backend->projectWrites.last(), cleared);
}

// Nothing is saved here: the sheets are asked for the input they would send, which shows how typed
// text is turned into fields.
TEST_F(ProjectPagesTest, EditSheetsSendTrimmedTextsAndNullsForEmptyOnes) {
    auto store = kitchen();
    await(store->refresh());
    ProjectEditSheet edit(store);
    EXPECT_EQ(edit.nameField()->text(), "Kitchen remodel");
    // Tabs count as surrounding space just as blanks do, so " \tKitchen\t " comes out as
    // "Kitchen".
    edit.nameField()->setText(" \tKitchen\t ");
    // Text of nothing but spaces or line breaks is treated as empty and clears the field with a
    // null, not an empty string.
    edit.summaryField()->setText("   ");
    edit.descriptionField()->setPlainText("\n\n  \n");
    UpdateProjectInput expected;
    expected.name = "Kitchen";
    expected.summary = Patch<QString>::null();
    expected.descriptionMd = Patch<QString>::null();
    EXPECT_EQ(edit.input(), expected);
    // A name cannot be cleared the way a summary can, so a blank one disables saving instead of
    // producing a null.
    edit.nameField()->setText("  ");
    EXPECT_FALSE(edit.chrome()->saveButton()->isEnabled());

    // Without a milestone the sheet is in its creating form: another title, no delete button, and
    // createInput() as the source of what is sent. The optional parts left empty come out as
    // nullopt.
    MilestoneSheet fresh(store, std::nullopt);
    EXPECT_EQ(fresh.windowTitle(), "New milestone");
    EXPECT_FALSE(fresh.deleteButton());
    fresh.nameField()->setText(" Handover ");
    EXPECT_EQ(fresh.createInput(), (MilestoneInput{"Handover", std::nullopt, std::nullopt, std::nullopt}));

    // Given a milestone, the same class is in its editing form, and updateInput() yields patches
    // in place of plain values.
    MilestoneSheet existing(store, store->detail()->milestones.first());
    EXPECT_EQ(existing.windowTitle(), "Edit milestone");
    existing.targetField()->setDay(std::nullopt);
    existing.descriptionField()->setPlainText("  ");
    const UpdateMilestoneInput update = existing.updateInput();
    EXPECT_TRUE(update.targetDate.isNull());
    // Two spaces stay two spaces, unlike in the project sheet, where blank text becomes null.
    EXPECT_EQ(update.descriptionMd, Patch<QString>(QString("  ")))
        << "a milestone's description is not trimmed";
    EXPECT_FALSE(update.completed);
    // Absent, not null: an edit in this sheet must leave the milestone's place in the list alone.
    EXPECT_TRUE(update.sortRank.isAbsent());
}

// Off until mended: on a loaded machine the update sheet sometimes stays open after its post
// was shown, even with ten seconds' wait, so the page's close after posting has a race.
// The edit sheet sends what the person changed against the project it was opened on: a field
// changed elsewhere meanwhile is not written back from the sheet's copy, and a field changed on
// both sides is refused as changed elsewhere, with nothing sent.
TEST_F(ProjectPagesTest, TheEditSheetSendsOnlyWhatThePersonChangedAndRefusesAFieldChangedElsewhere) {
    // The case with different fields runs first and ends in a save; the second ends in a refusal,
    // so it needs no putting back.
    for (const bool sameField : {false, true}) {
        SCOPED_TRACE(sameField ? "the same field changed elsewhere" : "another field changed elsewhere");
        auto store = kitchen();
        await(store->refresh());
        // The sheet must be opened before the other change is made, because the values it opened
        // with are what its own edits and the store's newer state are compared to.
        ProjectEditSheet edit(store);
        UpdateProjectInput elsewhere;
        // The first round leaves the summary as "Changed elsewhere", and the next sheet opens on
        // that. The second round therefore writes another text, "Theirs", or there would be no
        // change to clash with.
        elsewhere.summary = Patch<QString>(sameField ? QString("Theirs") : QString("Changed elsewhere"));
        await(store->update(elsewhere));
        // The other change went through the same backend and was recorded too. Clearing the record
        // leaves only what the sheet itself sends.
        backend->projectWrites.clear();
        const QString nameBefore = store->project()->name;
        if (sameField)
            edit.summaryField()->setText("Mine");
        else
            edit.nameField()->setText("Kitchen, renamed");
        edit.save();
        if (sameField) {
            // Checked straight after save(), with no wait: the refusal is made before anything is
            // sent.
            EXPECT_TRUE(backend->projectWrites.isEmpty());
            EXPECT_TRUE(edit.chrome()->errorLabel()->text().contains("changed elsewhere"))
                << edit.chrome()->errorLabel()->text().toStdString();
            EXPECT_EQ(store->project()->summary, QString("Theirs"));
            EXPECT_EQ(store->project()->name, nameBefore);
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit.result() == QDialog::Accepted; }, 5000));
        UpdateProjectInput renamed;
        renamed.name = "Kitchen, renamed";
        // Exactly one write with only the name in it. If the sheet also sent its old copy of the
        // summary, the newer one would be overwritten, which the next check looks at from the
        // store's side.
        EXPECT_EQ(backend->projectWrites, QList<UpdateProjectInput>{renamed});
        EXPECT_EQ(store->project()->summary, QString("Changed elsewhere"));
        // Put back for the next case.
        UpdateProjectInput back;
        back.name = nameBefore;
        await(store->update(back));
    }
}

// The milestone sheet alike: an edit sends only the fields the person changed, and refuses one
// changed elsewhere too since it opened.
TEST_F(ProjectPagesTest, TheMilestoneSheetSendsOnlyWhatThePersonChangedAndRefusesAFieldChangedElsewhere) {
    for (const bool sameField : {false, true}) {
        SCOPED_TRACE(sameField ? "the same field changed elsewhere" : "another field changed elsewhere");
        auto store = kitchen();
        await(store->refresh());
        // A copy, not a reference: it keeps the name and id as they were at opening, for both the
        // expected rename and the putting back.
        const ProjectMilestone opened = store->detail()->milestones.first();
        // Opened ahead of the other change for the same reason as the project sheet: its starting
        // values are the base of the comparison.
        MilestoneSheet edit(store, opened);
        UpdateMilestoneInput elsewhere;
        elsewhere.descriptionMd =
            Patch<QString>(sameField ? QString("Theirs") : QString("Changed elsewhere"));
        await(store->updateMilestone(opened.id, elsewhere));
        // Drops the write made on behalf of the other party, so an empty list below means the
        // sheet sent nothing.
        backend->milestoneWrites.clear();
        if (sameField)
            edit.descriptionField()->setPlainText("Mine");
        else
            edit.nameField()->setText(opened.name + " (renamed)");
        edit.save();
        if (sameField) {
            EXPECT_TRUE(backend->milestoneWrites.isEmpty());
            EXPECT_TRUE(edit.chrome()->errorLabel()->text().contains("changed elsewhere"))
                << edit.chrome()->errorLabel()->text().toStdString();
            EXPECT_EQ(store->detail()->milestones.first().descriptionMd, QString("Theirs"));
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit.result() == QDialog::Accepted; }, 5000));
        UpdateMilestoneInput renamed;
        renamed.name = opened.name + " (renamed)";
        EXPECT_EQ(backend->milestoneWrites, QList<UpdateMilestoneInput>{renamed});
        EXPECT_EQ(store->detail()->milestones.first().descriptionMd, QString("Changed elsewhere"));
        // The name is put back for the second round. The description stays changed, and the next
        // sheet simply opens on it.
        UpdateMilestoneInput back;
        back.name = opened.name;
        await(store->updateMilestone(opened.id, back));
    }
}

// A new milestone whose answer was lost ("Change not confirmed"): when the project read again
// holds it, the sheet closes on it; when it does not, the sheet says so and offers no second
// Create of the same milestone until the person changes something.
TEST_F(ProjectPagesTest, AMilestoneSheetAfterAnUnconfirmedCreateOffersNoSecondCreate) {
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made ? "the service made it" : "the service did not make it");
        auto store = kitchen();
        await(store->refresh());
        const qsizetype before = store->detail()->milestones.size();
        // The three backend settings are set anew in each round: the answer gets lost, the
        // milestone is or is not really created, and the count of create requests starts from
        // zero.
        backend->milestoneAnswerLost = true;
        backend->milestoneMade = made;
        backend->milestonesAsked = 0;
        MilestoneSheet sheet(store, std::nullopt);
        // The names differ because the first round's "Handover" stays in the project. Reusing it
        // would let the second sheet find that one and take it for its own.
        const QString name = made ? QStringLiteral("Handover") : QStringLiteral("Snagging");
        sheet.nameField()->setText(name);
        sheet.save();
        // Either ending stops the wait, acceptance or an error text; which of them was right is
        // checked afterwards.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return sheet.result() == QDialog::Accepted || !sheet.chrome()->errorLabel()->text().isEmpty();
            },
            5000));
        EXPECT_EQ(backend->milestonesAsked, 1);
        // Counted in the store after the project was read again: one more when the service made
        // it, unchanged when it did not.
        EXPECT_EQ(store->detail()->milestones.size(), before + (made ? 1 : 0));
        if (made) {
            EXPECT_EQ(sheet.result(), QDialog::Accepted);
            continue;
        }
        EXPECT_NE(sheet.result(), QDialog::Accepted);
        EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
        sheet.save(); // pressed anyway: nothing is sent
        EXPECT_EQ(backend->milestonesAsked, 1);
        // Editing the name makes it a different milestone, so creating is offered again. Typing
        // the former name back withdraws the offer: the sheet compares with what it sent and does
        // not merely note that something was typed.
        sheet.nameField()->setText(name + " list");
        EXPECT_TRUE(sheet.chrome()->saveButton()->isEnabled());
        sheet.nameField()->setText(name);
        EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
    }
    backend->milestoneAnswerLost = false;
}

TEST_F(ProjectPagesTest, TheDetailPageTogglesAMilestoneAndPostsAnUpdate) {
    auto* page = keep(new ProjectDetailView(nullptr, &router, stores, DemoData::kitchenProjectID));
    ProjectDetailStore* store = page->store();
    // Waiting for the refresh to end as well keeps a late reload from replacing the milestones
    // while the test is working on them.
    ASSERT_TRUE(waitUntil([&] { return store->detail().has_value() && !store->load().isRefreshing; }));
    const ProjectMilestone first = store->detail()->milestones.first();
    ASSERT_FALSE(first.completedAt);
    page->toggleMilestone(first);
    ASSERT_TRUE(waitUntil([&] { return store->detail()->milestones.first().completedAt.has_value(); }));

    page->postUpdate();
    // The page hands out its open sheet as a general type, so the cast also checks that the right
    // kind of sheet was opened.
    auto* sheet = qobject_cast<StatusUpdateSheet*>(page->openSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->primaryButton()->text(), "Post");
    sheet->bodyField()->setPlainText("  \n ");
    EXPECT_FALSE(sheet->primaryButton()->isEnabled());
    // Only the outer blanks are trimmed; the empty line between the two sentences must survive, as
    // the expected text below shows.
    sheet->bodyField()->setPlainText("\n Tiles chosen.\n\nCabinets ordered. \n");
    sheet->segment(Health::atRisk)->click();
    // Taken before submitting, so the wait looks for one more update whatever number the demo data
    // holds.
    const qsizetype before = store->detail()->updates.size();
    sheet->submit();
    ASSERT_TRUE(waitUntil([&] { return store->detail()->updates.size() == before + 1; }));
    // A new update is expected at the front of the list, so first() is the one just posted.
    EXPECT_EQ(store->detail()->updates.first().bodyMd, "Tiles chosen.\n\nCabinets ordered.");
    EXPECT_EQ(store->detail()->updates.first().health, Health::atRisk);
    // Closed once posted; the page no longer counts it as open, deleted or not yet.
    QPointer<StatusUpdateSheet> closed(sheet);
    ASSERT_TRUE(waitUntil([&] { return !page->openSheet(); }));
    EXPECT_TRUE(!closed || (!closed->isVisible() && closed->result() == QDialog::Accepted));
}

TEST_F(ProjectPagesTest, AddNoteOpensTheNoteSheetLinkedToTheProject) {
    auto* page = keep(new ProjectDetailView(nullptr, &router, stores, DemoData::kitchenProjectID));
    // The note's links are taken from the project, so its detail has to be there before the note
    // sheet is opened.
    ASSERT_TRUE(waitUntil([&] { return page->store()->detail().has_value(); }));
    page->addNote();
    auto* sheet = qobject_cast<NoteComposerSheet*>(page->openSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->input().projectId, std::optional<QString>(DemoData::kitchenProjectID));
    // The project's client too, so the note shows on the company's Notes tab.
    const auto company = page->store()->project()->companyId;
    ASSERT_TRUE(company);
    EXPECT_EQ(sheet->input().companyId, company);
    sheet->reject();
}

// The sheet is tried alone, with a submit function of the test's own in place of a store.
TEST(StatusUpdateSheetTest, AFailureStaysInTheSheetAndAnUnofferedHealthIsKept) {
    QList<Health> sent;
    bool fail = true;
    StatusUpdateSheet sheet("Edit status update",
                            StatusUpdateSheet::Initial{Health::withUnknown("stalled"), "Body"},
                            [&](Health health, QString) -> QCoro::Task<void> {
                                // Recorded ahead of the refusal, so the attempt that fails is
                                // counted too.
                                sent.append(health);
                                if (fail)
                                    throw test::serverRefusal("Not yours to edit.");
                                // This statement makes the lambda a coroutine. The exception is
                                // therefore held in the task and met by the sheet when it awaits
                                // it, not thrown out of the call itself.
                                co_return;
                            });
    // None of the three offered choices stands for "stalled", so none may look chosen; the value
    // must still be sent back unchanged if the person does not pick another.
    for (const Health& health : {Health(Health::onTrack), Health(Health::atRisk), Health(Health::offTrack)})
        EXPECT_FALSE(sheet.segment(health)->isChecked());
    EXPECT_EQ(sheet.primaryButton()->text(), "Save update");
    sheet.submit();
    ASSERT_TRUE(waitUntil([&] { return !sheet.isSaving(); }));
    EXPECT_EQ(sheet.errorLabel()->text(), "Not yours to edit.");
    // After a failure the button has its normal text again, so the person can try once more.
    EXPECT_EQ(sheet.primaryButton()->text(), "Save update");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().wireValue(), "stalled");
}

} // namespace orvane::ORVANE_TEST_FILE
