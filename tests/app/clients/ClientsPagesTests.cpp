/*
 * Checks the clients pages at two levels: plain functions that turn records into texts, table rows
 * and pills, and real widgets run against a demo backend. The widget tests sign in through a
 * shared fixture, usually refresh the clients store so its lists are filled, then build a page
 * over the same stores and router. Pages load asynchronously, so tests poll with a time limit
 * before reading what is shown, and clicks are judged by what they push on the router. Two backend
 * subclasses replace single calls, one to return fixed activity and one to fail on demand.
 */
#include "app/clients/ClientRecordPage.h"
#include "app/clients/ClientsFilterBar.h"
#include "app/clients/CompaniesTableView.h"
#include "app/clients/CompanyDetailView.h"
#include "app/clients/ContactDetailView.h"
#include "app/clients/ContactsTableView.h"
#include "app/clients/DealDetailView.h"
#include "app/clients/ListEmptyTexts.h"
#include "app/work/FollowUpFormSheet.h"
#include "design/page/PageRow.h"
#include "design/page/PageTable.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/views/MarkdownTextView.h"
#include "kit/demo/DemoData.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/app/work/WorkViewsFixture.h"
#include "tests/support/MenuMarkLine.h"
#include "tests/support/ShownTexts.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// The filtered views build their title by putting the view's name after "No ", without special
// cases, which is how the noRecentContact view ends up with "No no recent contact". The unfiltered
// views have a text of their own that explains the record kind.
TEST(ListEmptyTexts, BuildTheTitleAndMessageOfEachListKind) {
    struct Case {
        EmptyTexts texts;
        QString title;
        QString message;
    };
    // The no-match cases fix how the query is trimmed: outer spaces and tabs go, so "  Pennick "
    // is quoted as "Pennick" and a query of blanks leaves empty quotes, while the line break after
    // "a b" stays. In the company text for all companies, the word passed in appears in lower
    // case, "Inquiries" as "inquiries".
    const QList<Case> cases{
        {companiesEmptyTexts(CompanyView::all, "Inquiries"), "No companies yet",
         "Companies are the accounts your contacts, inquiries and notes hang off. Add the first one to start "
         "a "
         "client record."},
        {companiesEmptyTexts(CompanyView::openDeals, "Deals"), "No open deals",
         "Companies matching the open deals view will appear here."},
        {contactsEmptyTexts(ContactView::noRecentContact, true), "No no recent contact",
         "Contacts matching the no recent contact view will appear here."},
        {contactsEmptyTexts(ContactView::all, false), "No contacts yet",
         "Contacts are the people you work with. Add one and record how strong the connection is."},
        {notesEmptyTexts(NoteView::all, false), "No notes yet",
         "Notes keep meeting outcomes and context next to the person they belong to. Write the first one."},
        {initiativesEmptyTexts(InitiativeView::planned), "No planned initiatives",
         "Choose another view or create a new initiative."},
        {projectsEmptyTexts(ProjectView::unassigned), "No unassigned projects",
         "Projects matching the unassigned view will appear here."},
        {noMatchTexts("contacts", "  Pennick "), "No matching contacts",
         "Nothing matches \u201CPennick\u201D."},
        {noMatchTexts("contacts", "\t  "), "No matching contacts", "Nothing matches \u201C\u201D."},
        {noMatchTexts("notes", "a b\n"), "No matching notes", "Nothing matches \u201Ca b\n\u201D."},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch.
    for (const Case& c : cases) {
        EXPECT_EQ(c.texts.first, c.title);
        EXPECT_EQ(c.texts.second, c.message);
    }
}

Contact contactNamed(const QString& id, const QString& name,
                     std::optional<QString> companyId = std::nullopt) {
    Contact contact;
    contact.id = id;
    contact.name = name;
    contact.companyId = std::move(companyId);
    return contact;
}

// Sorting ignores case, so "alice" comes before "Bob", and compares digits as numbers, so "Plot 9"
// comes before "Plot 10". A plain string comparison would reverse both pairs.
TEST(ContactsTableRows, NamesSortAsAPersonExpectsAndTheFirstCompanyOfAnIdWins) {
    Company first;
    first.id = "c1";
    first.name = "First";
    // Shares the id "c1" with the first company; only the name tells which of the two a lookup
    // picked.
    Company twin = first;
    twin.name = "Twin";
    const QList<Contact> contacts{contactNamed("1", "Plot 10", "c1"), contactNamed("2", "Bob"),
                                  contactNamed("3", "Plot 9"), contactNamed("4", "alice", "gone")};
    const auto rows = ContactsTableView::makeRows(contacts, {first, twin}, false);
    QStringList names;
    for (const auto& row : rows)
        names.append(row.name);
    EXPECT_EQ(names, (QStringList{"alice", "Bob", "Plot 9", "Plot 10"}));
    // The indexes follow the sorted order: row 3 is "Plot 10", linked to "c1", and row 0 is
    // "alice", whose company id matches no company and therefore gives an empty name instead of
    // dropping the row.
    EXPECT_EQ(rows[3].companyName, "First");
    EXPECT_EQ(rows[0].companyName, "");
    // The most active view keeps the store's order.
    EXPECT_EQ(ContactsTableView::makeRows(contacts, {}, true).first().name, "Plot 10");
}

// Four deals go in and one is counted: the first is closed, the second archived, and the fourth is
// open but has no company, so only the third belongs to "c1" and is still open.
TEST(CompaniesTableRows, CountDealsNeitherClosedNorArchived) {
    Company company;
    company.id = "c1";
    company.name = "Acme";
    const auto deal = [](std::optional<QString> companyId, bool closed, bool archived) {
        Deal d;
        d.companyId = std::move(companyId);
        if (closed)
            d.closedAt = QDateTime::currentDateTimeUtc();
        if (archived)
            d.archivedAt = QDateTime::currentDateTimeUtc();
        return d;
    };
    const auto rows =
        CompaniesTableView::makeRows({company}, {deal("c1", true, false), deal("c1", false, true),
                                                 deal("c1", false, false), deal({}, false, false)});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].openDeals, 1);
}

// The callback hears changes of the text, not calls. Typing "oak" gives three reports, setting the
// same "oak" again gives none, and clearing gives one more, so four entries are expected whether
// the change came from the keyboard or from code.
TEST(ClientsFilterBarTest, ReportsEveryChangeOfTheTextOnceAndStacksWhenNarrow) {
    QStringList heard;
    ClientsFilterBar bar({{0, "All"}, {1, "Most active"}, {2, "No recent contact"}, {3, "Archived"}}, 0, {},
                         [&](const QString& text) { heard.append(text); });
    bar.resize(900, 40);
    bar.show();
    QTest::keyClicks(bar.searchField(), "oak");
    bar.setQuery("oak");
    bar.setQuery("");
    EXPECT_EQ(heard, (QStringList{"o", "oa", "oak", ""}));
    EXPECT_FALSE(bar.isStacked());
    EXPECT_LE(bar.searchField()->width(), ClientsFilterBar::searchMaxWidth);
    // Too narrow for picker and search field side by side. The switch is polled for because layout
    // work may only run once events are processed; when stacked, the search field sits below the
    // picker.
    bar.resize(200, 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isStacked(); }, 1000));
    EXPECT_GT(bar.searchField()->y(), bar.picker()->y());
}

// Signs in after the base fixture is set up, but leaves the clients store unrefreshed, so a test
// that needs the lists at once must await a refresh itself.
class ClientsPagesTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        WorkViewsFixture::SetUp();
        signIn();
    }
};

TEST_F(ClientsPagesTest, TheContactsPageListsTheSeedAndSearchingEmptyShowsTheNoMatchState) {
    ContactsTableView page(app.get(), router.get(), stores);
    page.resize(960, 600);
    page.show();
    // Both conditions matter: the store can report data before the page has rows, and the count
    // text below is compared with the rows.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stores->clients()->load().hasData && !page.rows().isEmpty(); }, 5000));
    EXPECT_EQ(page.countText(), QString::number(page.rows().size()) + " contacts");
    EXPECT_EQ(page.table()->columns().size(), 6);
    EXPECT_EQ(page.table()->columns().at(1).title, "Company");

    // The page follows the store synchronously here: its rows are read right after the call, with
    // no wait between.
    stores->clients()->setContacts({});
    ASSERT_TRUE(page.rows().isEmpty());
    EXPECT_EQ(page.countText(), "0 contacts");
    // A single space already counts as a search. It reaches the store untrimmed and switches the
    // empty state from the "No contacts yet" wording to the no-match one.
    page.setQuery(" ");
    EXPECT_EQ(stores->clients()->query(), " ");
    ASSERT_TRUE(page.emptyState());
    EXPECT_TRUE(test::shownTexts(page.emptyState()).contains("No matching contacts"));
}

// With the store filled beforehand, a listed record shows its content straight from the
// constructor, before any fetch could finish. An id that no list holds can only be settled by the
// load, hence the wait before expecting notFound.
TEST_F(ClientsPagesTest, ARecordPageShowsTheListedRecordAtOnceAndAnUnknownOneEndsNotFound) {
    await(stores->clients()->refresh());
    const Contact known = stores->clients()->contacts().first();
    ContactDetailView page(known.id, stores, app.get(), router.get());
    EXPECT_EQ(page.shown(), ClientRecordPage::Shown::content);

    ContactDetailView missing("no-such-contact", stores, app.get(), router.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing.isLoaded(); }, 5000));
    EXPECT_EQ(missing.shown(), ClientRecordPage::Shown::notFound);

    const Company company = stores->clients()->companies().first();
    CompanyDetailView companyPage(company.id, stores, app.get(), router.get());
    EXPECT_EQ(companyPage.shown(), ClientRecordPage::Shown::content);
    companyPage.setTab(CompanyDetailView::Tab::contacts);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The bar is checked for null on each poll before its selection is read. The selection
            // carries the tab's enum value as an integer.
            return companyPage.tabBar() &&
                   companyPage.tabBar()->selection().toInt() == int(CompanyDetailView::Tab::contacts);
        },
        2000));
}

// Every label text under a widget, for what a tab shows.
QStringList shownTexts(const QWidget* widget) {
    return test::shownTexts(widget, true);
}

// The visible row of `widget` that shows `text`.
PageRow* rowShowing(QWidget* widget, const QString& text) {
    // isVisibleTo asks whether the row would be visible if `widget` were, so this also works for a
    // page that was never shown. The text must equal a whole label, not part of one, and the first
    // matching row wins.
    for (PageRow* row : widget->findChildren<PageRow*>()) {
        if (row->isVisibleTo(widget) && shownTexts(row).contains(text))
            return row;
    }
    return nullptr;
}

// The text shown beside `key` in a details panel, or none.
std::optional<QString> rowValue(const QWidget* widget, const QString& key) {
    // Relies on the order of the texts: the value is whatever follows the first occurrence of the
    // key. With "Company", "Quillhaven Street Cafe" in the list, the key "Company" gives the
    // cafe's name. A key that also appears earlier as an ordinary label would return the wrong
    // neighbour, and a key in last place gives none.
    const QStringList texts = shownTexts(widget);
    const qsizetype at = texts.indexOf(key);
    return at >= 0 && at + 1 < texts.size() ? std::optional(texts.at(at + 1)) : std::nullopt;
}

TEST_F(ClientsPagesTest, ADealPageShowsItsPeopleOwnerInitiativeProjectsAndNotes) {
    await(stores->clients()->refresh());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The won deal: an initiative, a closing day and a project started from it.
    DealDetailView won("deal-kitchen", stores, app.get(), router.get());
    won.resize(1000, 1400);
    won.show();
    // The initiative row and the project list arrive through separate reads, so each gets its own
    // wait before the deal is dereferenced and the rows are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowValue(&won, "Initiative").has_value(); }, 5000))
        << shownTexts(&won).join(" | ").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return won.projects().size() == 1; }, 5000));
    const Deal kitchen = *won.deal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts(&won).contains("Kitchen remodel"); }, 2000));
    const std::optional<QString> none;
    const QList<std::pair<QString, std::optional<QString>>> rows{
        {"Company", "Quillhaven Street Cafe"},
        {"People", "Odile Brask"},
        {"Owner", stores->workspace()->lookup().userName(DemoData::currentUserID)},
        {"Initiative", "Fall bookings"},
        {"Closed", RelativeDate::shortText(*kitchen.closedAt, now)},
    };
    // The related records' names come with their own reads, "…" until then.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(rows.begin(), rows.end(),
                               [&](const auto& row) { return rowValue(&won, row.first) == row.second; });
        },
        5000));
    // Repeats the polled comparison row by row, so a failure names the key that differs instead of
    // only reporting a timeout.
    for (const auto& [key, value] : rows)
        EXPECT_EQ(rowValue(&won, key), value) << key.toStdString();
    EXPECT_TRUE(shownTexts(&won).contains(won.projects().first().status.title()));
    EXPECT_FALSE(won.findChild<QWidget*>("DealNotes")) << "no notes, no notes section";
    // A project row is a link: clicking its centre, given in the row's own coordinates, pushes
    // exactly one entry on a router that was empty until now.
    PageRow* project = rowShowing(&won, "Kitchen remodel");
    ASSERT_TRUE(project);
    QTest::mouseClick(project, Qt::LeftButton, {}, project->rect().center());
    ASSERT_EQ(router->path().size(), 1);
    EXPECT_EQ(router->path().last(),
              ContentSelection::of(ContentSelection::Kind::project, "project-kitchen"));

    // An open deal: no initiative row, no closing day, no project yet, and its note.
    DealDetailView open("deal-reception", stores, app.get(), router.get());
    open.resize(1000, 1400);
    open.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.isLoaded(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts(&open).contains("Quote assumptions"); }, 2000));
    // The two missing values are treated differently: without an initiative the whole row is left
    // out, while the closing day keeps its row and shows a dash.
    EXPECT_FALSE(rowValue(&open, "Initiative"));
    EXPECT_EQ(rowValue(&open, "Closed"), "\u2014");
    EXPECT_TRUE(shownTexts(&open).contains("No projects started from this deal yet."));
    PageRow* note = rowShowing(&open, "Quote assumptions");
    ASSERT_TRUE(note);
    QTest::mouseClick(note, Qt::LeftButton, {}, note->rect().center());
    // Only the last entry is compared, because the project opened from the won deal is still on
    // the same router.
    EXPECT_EQ(router->path().last(), ContentSelection::of(ContentSelection::Kind::note, "note-brackenfold"));

    // Quotes and invoices are made on the web: the new-invoice page of this server, under the
    // external-link mark every web hand-off carries.
    int quotes = 0;
    // Counts the matching buttons as well as clicking them, so a second visible copy of the link
    // would fail the test, as would a missing one.
    for (QPushButton* button : open.findChildren<QPushButton*>()) {
        if (button->isVisibleTo(&open) && button->text() == "Quotes and invoices on the web") {
            ++quotes;
            EXPECT_TRUE(button->property("external").toBool());
            EXPECT_FALSE(button->icon().isNull());
            button->click();
        }
    }
    EXPECT_EQ(quotes, 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().host(), server.baseURL.host());
    EXPECT_EQ(opened.first().path(), "/invoices/new");

    DealDetailView missing("no-such-deal", stores, app.get(), router.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing.isLoaded(); }, 5000));
    EXPECT_EQ(missing.shown(), ClientRecordPage::Shown::notFound);
    EXPECT_TRUE(shownTexts(&missing).contains("Deal not found"));
}

// Won and lost have tones of their own; open, paused and a missing stage all fall back to info.
// The pill's text is the stage's own name, whatever its kind, and "No stage" when there is none.
TEST(DealStagePill, FollowsTheStageKind) {
    const auto stage = [](const char* kind) {
        DealStage stage;
        stage.name = "Stage";
        stage.kind = DealStageKind::fromWire(QString::fromLatin1(kind));
        return std::optional(stage);
    };
    EXPECT_EQ(DealDetailView::stagePill(std::nullopt), std::pair(QString("No stage"), OrvaneTone::info));
    EXPECT_EQ(DealDetailView::stagePill(stage("won")), std::pair(QString("Stage"), OrvaneTone::ok));
    EXPECT_EQ(DealDetailView::stagePill(stage("lost")), std::pair(QString("Stage"), OrvaneTone::bad));
    EXPECT_EQ(DealDetailView::stagePill(stage("open")), std::pair(QString("Stage"), OrvaneTone::info));
    EXPECT_EQ(DealDetailView::stagePill(stage("paused")), std::pair(QString("Stage"), OrvaneTone::info));
}

TEST_F(ClientsPagesTest, TheFollowUpLaunchOptionOpensTheSheetOnceTheDealHasLoaded) {
    await(stores->clients()->refresh());
    // The sheet is requested through launch options, which belong to an app model, so this test
    // builds a second model instead of using the fixture's. It is declared before the page that
    // points to it and is therefore destroyed after it.
    LaunchOptions options;
    options.sheet = "follow-up";
    AppModel launched(options,
                      AppModel::Parts{settings, std::make_shared<DiskCache>(server.id, appDir.path()),
                                      std::make_shared<InMemorySessionStorage>()});
    DealDetailView page("deal-deck", stores, &launched, router.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.sheet() != nullptr; }, 5000));
    EXPECT_TRUE(page.isLoaded()) << "once the load has ended";
    auto* sheet = qobject_cast<FollowUpFormSheet*>(page.sheet());
    ASSERT_TRUE(sheet);
    // Closing the sheet must also clear the page's pointer to it, which may take a turn of the
    // event loop.
    sheet->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.sheet(); }, 2000));

    // Without the option nothing opens.
    DealDetailView plain("deal-deck", stores, app.get(), router.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return plain.isLoaded(); }, 5000));
    // That nothing opens cannot be waited for, so the event loop runs a little longer after the
    // load to give a wrongly opened sheet time to appear.
    spinEventLoop(std::chrono::milliseconds(50));
    EXPECT_FALSE(plain.sheet());
}

TEST_F(ClientsPagesTest, ADealPageMovesItsDealToAnyStageFromItsMenu) {
    await(stores->clients()->refresh());
    const Deal deal = stores->clients()->deals().first();
    // An archived stage is still offered: every stage is listed, in the store's order.
    QList<DealStage> stages = stores->clients()->stages();
    ASSERT_GE(stages.size(), 2);
    stages.last().archivedAt = QDateTime::currentDateTimeUtc();
    stores->clients()->setStages(stages);
    const QString target = stages.last().id;
    // If the deal were already in the target stage, the wait for the move would succeed without
    // anything having moved.
    ASSERT_NE(target, deal.stageId);
    DealDetailView page(deal.id, stores, app.get(), router.get());
    ASSERT_EQ(page.shown(), ClientRecordPage::Shown::content);
    auto* move = page.findChild<QPushButton*>("MoveTo");
    ASSERT_TRUE(move && move->menu());
    QStringList offered;
    for (QAction* action : move->menu()->actions())
        offered.append(action->text());
    QStringList names;
    for (const DealStage& stage : stages)
        names.append(stage.name);
    EXPECT_EQ(offered, names);
    // The last action stands for the last stage, which holds because the menu was just compared
    // with the stages in order.
    move->menu()->actions().last()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.deal() && page.deal()->stageId == target; }, 5000));
    EXPECT_TRUE(toastTitles().isEmpty());

    // Its menu's mark sits on its text line. The header is made again as the page shows.
    page.resize(900, 600);
    page.show();
    // The button is looked up anew on each poll, since the one found earlier may be gone once the
    // header is rebuilt. The width condition waits until the button has been laid out; measuring
    // the mark before that would say nothing.
    QPushButton* shown = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shown = page.findChild<QPushButton*>("MoveTo");
            return shown && shown->isVisible() && shown->width() > 40;
        },
        2000));
    EXPECT_LE(test::menuMarkOffset(shown), 1.5);
}

// A company with ten recorded activities: with an actor, without one, and one who left.
class CompanyActivityBackend : public WorkViewsBackend {
public:
    using WorkViewsBackend::WorkViewsBackend;
    // Ignores its arguments, so each company gets the same ten events and a repeated call returns
    // them again. Index 0 is dated now and each later one a day earlier, which makes the list
    // newest first.
    QCoro::Task<ActivityPage> listCompanyActivity(QString, std::optional<HistoryCursor>, qint64,
                                                  CancellationToken) override {
        ActivityPage page;
        for (int index = 0; index < 10; ++index) {
            ActivityEvent event;
            event.id = QString("event-%1").arg(index);
            event.summary = QString("Step %1").arg(index);
            event.createdAt = QDateTime::currentDateTimeUtc().addDays(-index);
            // The events cover three ways to name an actor: event 1 has the signed-in demo user,
            // event 2 an id that the page shows as "Unknown", and the others none, so their rows
            // start with the summary itself.
            if (index == 1)
                event.actorId = DemoData::currentUserID;
            if (index == 2)
                event.actorId = QString("user-who-left");
            page.activity.append(event);
        }
        co_return page;
    }
};

class CompanyTabsTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        // The backend is set before the base SetUp runs, so that whatever is built there can pick
        // it up. The lambda reads the fixture's clock at each call, so later changes to the clock
        // are seen.
        backend = std::make_shared<CompanyActivityBackend>([this] { return clock; });
        WorkViewsFixture::SetUp();
        signIn();
        await(stores->clients()->refresh());
    }
};

TEST_F(CompanyTabsTest, EachTabListsItsRecordsAndOpensThem) {
    const QString id = QStringLiteral("company-quillhaven");
    CompanyDetailView page(id, stores, app.get(), router.get());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stores->clients()->companyActivity().value(id).size() == 10; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Projects and notes are optional until their reads arrive; value_or turns "not read
            // yet" into an empty list, so the poll covers both cases.
            return page.projects().value_or(QList<Project>()).size() > 0 &&
                   page.notes().value_or(QList<Note>()).size() > 0;
        },
        5000));
    // The overview shows the first six entries; the tab shows them all.
    const auto activityRows = [&] {
        QStringList rows;
        for (const QWidget* child : page.findChildren<QWidget*>()) {
            // Rows are recognised by their accessible name, which joins actor, summary and day
            // into one string. The visibility check keeps rows of a hidden tab out of the count.
            if (child->isVisibleTo(&page) && child->accessibleName().contains("Step "))
                rows.append(child->accessibleName());
        }
        return rows;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return activityRows().size() == 6; }, 2000));
    page.setTab(CompanyDetailView::Tab::activity);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activityRows().size() == 10; }, 2000));
    const QStringList rows = activityRows();
    // indexOf with a regular expression has to match the whole string, so this also proves that
    // the event without an actor has nothing in front of "Step 0".
    EXPECT_GE(rows.indexOf(QRegularExpression("Step 0 \u00B7 .+")), 0) << rows.join(" | ").toStdString();
    const QString actor = stores->workspace()->lookup().userName(DemoData::currentUserID);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(rows.contains(actor + " Step 1 \u00B7 " + RelativeDate::shortText(now.addDays(-1), now)))
        << rows.join(" | ").toStdString();
    EXPECT_GE(rows.indexOf(QRegularExpression("Unknown Step 2 \u00B7 .+")), 0);

    page.setTab(CompanyDetailView::Tab::projects);
    const Project project = page.projects()->first();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts(&page).contains(project.name); }, 2000));
    EXPECT_TRUE(shownTexts(&page).contains(project.status.title()));

    page.setTab(CompanyDetailView::Tab::notes);
    const Note note = page.notes()->first();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts(&page).contains(note.title); }, 2000));
    PageRow* row = nullptr;
    // Takes the first visible row, which is the first note only because the notes tab is current
    // and its title has already been seen.
    for (PageRow* candidate : page.findChildren<PageRow*>()) {
        if (!row && candidate->isVisibleTo(&page))
            row = candidate;
    }
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center()); // already on top: not pushed again
    ASSERT_EQ(router->path().size(), 1);
    EXPECT_EQ(router->path().last(), ContentSelection::of(ContentSelection::Kind::note, note.id));
}

// The description starts on the same inset as the sections under it, not at the pane's edge.
TEST_F(CompanyTabsTest, TheDescriptionKeepsThePagesInset) {
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light); // the application's style sheet
    CompanyDetailView page(DemoData::pennickCompanyID, stores, app.get(), router.get());
    page.resize(1000, 800);
    page.show();
    MarkdownTextView* description = nullptr;
    QWidget* highlights = nullptr;
    // Clears both pointers on every run, because the page may replace its widgets and a pointer
    // from an earlier run could then refer to a deleted one. It succeeds only when both are found
    // in the same pass.
    const auto find = [&] {
        description = nullptr;
        highlights = nullptr;
        for (MarkdownTextView* view : page.findChildren<MarkdownTextView*>())
            if (view->isVisibleTo(&page) && view->toPlainText().contains("Repeat client"))
                description = view;
        for (QLabel* label : page.findChildren<QLabel*>())
            if (label->text() == "Highlights" && label->isVisibleTo(&page))
                highlights = label;
        return description && highlights;
    };
    ASSERT_TRUE(QTest::qWaitFor(find, 5000));
    // quiet: time for what must not happen
    QTest::qWait(50); // laid out; the page may have built its overview again meanwhile
    // Searches again after the pause instead of reusing the earlier result, so the positions below
    // are measured on the current widgets.
    ASSERT_TRUE(QTest::qWaitFor(find, 5000));
    // A text view draws its text inside the document margin, so the visible left edge is the
    // viewport's origin plus that margin, mapped to the page. It may lie 0 to 6 pixels right of
    // the heading: with the heading at 24, anything from 24 to 30 passes.
    const int textLeft =
        description->viewport()->mapTo(&page, QPoint(int(description->document()->documentMargin()), 0)).x();
    const int sectionLeft = highlights->mapTo(&page, QPoint(0, 0)).x();
    EXPECT_GE(textLeft, sectionLeft);
    EXPECT_LE(textLeft, sectionLeft + 6);
}

TEST_F(CompanyTabsTest, EmptyTabsSayWhatIsMissing) {
    // Exists only in the store's list and has no related records, so each tab must fall back to
    // its own empty text. One page is switched through the tabs, which also checks that the text
    // changes with the tab.
    Company bare;
    bare.id = QStringLiteral("company-bare");
    bare.name = QStringLiteral("Bare Co");
    QList<Company> companies = stores->clients()->companies();
    companies.append(bare);
    stores->clients()->setCompanies(companies);
    CompanyDetailView page(bare.id, stores, app.get(), router.get());
    for (const auto& [tab, text] : QList<std::pair<CompanyDetailView::Tab, QString>>{
             {CompanyDetailView::Tab::contacts, "No contacts yet."},
             {CompanyDetailView::Tab::deals, "No deals yet."},
             {CompanyDetailView::Tab::projects, "No projects yet."},
             {CompanyDetailView::Tab::notes, "No notes yet."}}) {
        page.setTab(tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownTexts(&page).contains(text); }, 2000))
            << text.toStdString();
    }
}

// A contact fetch that fails as scripted.
class FailingContactBackend : public WorkViewsBackend {
public:
    using WorkViewsBackend::WorkViewsBackend;
    QCoro::Task<ContactDetail> getContact(QString id, CancellationToken cancel) override {
        // The error is copied and cleared before it is thrown, so it fails one call only. The next
        // call goes through to the demo backend, which is what a retry needs.
        if (failNext) {
            APIError error = *failNext;
            failNext.reset();
            throw error;
        }
        ContactDetail detail = co_await DemoBackend::getContact(id, cancel);
        co_return detail;
    }
    // Error for the next getContact call; when empty, calls are passed on as usual.
    std::optional<APIError> failNext;
};

class ContactFailureTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        // Both pointers share one object: `backend` is what the fixture works with, while
        // `failing` keeps the concrete type so that a test can set the error after SetUp.
        failing = std::make_shared<FailingContactBackend>([this] { return clock; });
        backend = failing;
        WorkViewsFixture::SetUp();
        signIn();
    }
    std::shared_ptr<FailingContactBackend> failing;
};

TEST_F(ContactFailureTest, ANetworkFailureOffersRetryAndOnlyANotFoundSaysGone) {
    // A contact no list holds: the page depends on the detail fetch alone.
    failing->failNext = APIError::transport(URLError{URLError::notConnectedToInternet});
    ContactDetailView page("contact-elsewhere", stores, app.get(), router.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isLoaded(); }, 5000));
    EXPECT_EQ(page.shown(), ClientRecordPage::Shown::failed);
    QPushButton* retry = nullptr;
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->text() == "Try again")
            retry = button;
    }
    ASSERT_TRUE(retry);
    // The retry reaches the service again, which says the contact does not exist.
    retry->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.shown() == ClientRecordPage::Shown::notFound; }, 5000));
}

// A company with nothing set reads as automatic with no interactions, in words instead of a zero.
// A count of 1 uses the singular "interaction".
TEST(CompanyInteractionSummary, NamesTheModeAndCountsInteractions) {
    Company company;
    EXPECT_EQ(CompanyDetailView::interactionSummary(company),
              "Automatic \u00B7 No interactions in the last 90 days");
    company.signalMode = SignalMode(SignalMode::manual);
    company.recentInteractionCount = 1;
    EXPECT_EQ(CompanyDetailView::interactionSummary(company),
              "Manual \u00B7 1 interaction in the last 90 days");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
