/*
 * Drives the composer sheet, the link menus, the notes list and the note page as a user would,
 * over the demo workspace. A click or call starts an asynchronous request through the stores to
 * the test backend, where a named gate can hold it or a planted failure can refuse it. The tests
 * therefore wait for a visible state before they check the result, the recorded inputs or the call
 * counts. Store, router and settings are shared between the pages of one test, so a change made
 * through one shows in another.
 */
#include "app/notes/NoteCard.h"
#include "app/notes/NoteComposerSheet.h"
#include "app/notes/NoteDetailView.h"
#include "app/notes/NoteLinksRow.h"
#include "app/notes/NotesListView.h"
#include "design/page/PageTable.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SectionLoading.h"
#include "kit/demo/DemoData.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/stores/ClientsStore.h"
#include "tests/app/notes/NotesPagesFixture.h"
#include "tests/support/ShownTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

QStringList labelTexts(QWidget* root) {
    return test::shownTexts(root);
}

// Keeps the menu's order, so comparing the whole list checks which actions are there and where
// they stand.
QStringList actionTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->text());
    return texts;
}

// ---- the composer sheet -------------------------------------------------------------------

TEST_F(NotesPagesTest, PressingSaveAgainWhileTheNoteIsCreatedMakesOneNote) {
    // The store is loaded first, so that the new note joins a complete list.
    await(stores->clients()->refresh());
    NoteComposerSheet sheet(stores, app.get(), router.get());
    sheet.show();
    QTest::keyClicks(sheet.titleField(), "Call notes");
    // Holding the call keeps the first save unfinished for as long as the test needs; without it
    // the save could end before the second press.
    notesBackend->gate.hold("createNote");
    sheet.saveButton()->click();
    // Waiting runs the event loop until the request has reached the gate. Pressing again before
    // that would not prove that a save was under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notesBackend->gate.waiting("createNote") == 1; }, 5000));
    // The button, its shortcut and a direct call all meet the running save.
    sheet.saveButton()->click();
    QTest::keyClick(sheet.titleField(), Qt::Key_Return, Qt::ControlModifier);
    sheet.save();
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    notesBackend->gate.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.result() == QDialog::Accepted; }, 5000));
    // Counted after the gate is open and the sheet has closed, so a second request held behind the
    // first would show up here as 2.
    EXPECT_EQ(notesBackend->calls.value("createNote"), 1);
    const Note created = stores->clients()->notes().first();
    EXPECT_EQ(created.title, "Call notes");
    ASSERT_FALSE(router->path().isEmpty());
    // A finished save also opens the new note, as the last step of the router's path.
    EXPECT_EQ(router->path().last(), ContentSelection::of(ContentSelection::Kind::note, created.id));
}

TEST_F(NotesPagesTest, TheSheetSendsWhatWasTypedAndKeepsItWhenTheServiceRefuses) {
    await(stores->clients()->refresh());
    // The sheet starts with a company already linked and the other links empty, which is what the
    // request must carry.
    NoteComposerSheet sheet(stores, app.get(), router.get(),
                            NoteLinks{DemoData::pennickCompanyID, {}, {}, {}});
    sheet.show();
    // Spaces and tabs alone do not make a title, so they leave the button disabled just as an
    // empty field does.
    for (const QString blank : {"", " \t "}) {
        sheet.titleField()->setText(blank);
        EXPECT_FALSE(sheet.saveButton()->isEnabled());
    }
    sheet.titleField()->setText("  Padded ");
    EXPECT_TRUE(sheet.saveButton()->isEnabled());
    // The backend records the input before it reaches the point of failure, so a refused call
    // still leaves its entry in createInputs.
    notesBackend->failures.insert("createNote", serverRefusal("Title is taken."));
    sheet.save();
    // The refusal is reported in a toast, and the save ends separately. Both are awaited, because
    // the checks below need the sheet to be idle again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastTitles().isEmpty(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    EXPECT_TRUE(sheet.isVisible());
    // The title is trimmed only to decide whether it is blank: "  Padded " stays in the field and
    // is sent with its spaces.
    EXPECT_EQ(sheet.titleField()->text(), "  Padded ");
    EXPECT_TRUE(sheet.saveButton()->isEnabled());
    ASSERT_EQ(notesBackend->createInputs.size(), 1);
    const CreateNoteInput sent = notesBackend->createInputs.first();
    EXPECT_EQ(sent.title, "  Padded ");
    EXPECT_EQ(sent.bodyMd, QString(""));
    EXPECT_EQ(sent.companyId, DemoData::pennickCompanyID);
    EXPECT_EQ(sent.contactId, std::nullopt);

    sheet.insertTranscript("  spoken words \n");
    // Text already in the body loses its trailing whitespace before a transcript is added after
    // one blank line, so "Typed  " with two line breaks and "more" give "Typed", an empty line and
    // "more".
    sheet.bodyField()->setPlainText("Typed  \n\n");
    sheet.insertTranscript("more");
    EXPECT_EQ(sheet.bodyField()->toPlainText(), "Typed\n\nmore");
}

// An empty body says what goes there; once written, only the writing shows.
TEST_F(NotesPagesTest, TheEmptyBodyOfANewNoteShowsAPrompt) {
    NoteComposerSheet sheet(stores, app.get(), router.get());
    sheet.show();
    QPlainTextEdit* body = sheet.bodyField();
    // Counts the pixels that stand out from the ground in the top rows of the body, since a prompt
    // is drawn and is not part of the field's text.
    const auto inkPixels = [&] {
        // As the sheet shows it: a field's fill is a tint over the sheet, not a ground of its own.
        const QWidget* viewport = body->viewport();
        const QImage image =
            sheet.grab(QRect(viewport->mapTo(&sheet, QPoint(0, 0)), viewport->size())).toImage();
        // The ground colour is sampled 3 pixels in from the lower right corner, far from where the
        // first line of text starts.
        const QColor base = image.pixelColor(image.width() - 3, image.height() - 3);
        int count = 0;
        // The prompt sits at the top, so 40 rows of the image are enough; the second condition
        // covers an image shorter than that.
        for (int y = 0; y < 40 && y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The differences of the three channels are added up and must exceed 60. Against a
                // ground of 250, 250, 250 a pixel of 225, 230, 235 gives 25 + 20 + 15 = 60 and
                // does not count, which keeps faint shading out.
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - base.red()) + std::abs(c.green() - base.green()) +
                        std::abs(c.blue() - base.blue()) >
                    60)
                    ++count;
            }
        return count;
    };
    EXPECT_GT(inkPixels(), 20);
}

TEST_F(NotesPagesTest, ACompanyLinkNarrowsTheOtherMenusAndArchivedRecordsAreNotOffered) {
    await(stores->clients()->refresh());
    ClientsStore* clients = stores->clients();
    NoteLinksRow row(stores, {});
    ASSERT_TRUE(row.chip(NoteLinksRow::Link::company));
    EXPECT_EQ(row.chipTitle(NoteLinksRow::Link::deal), "Deal");
    // This list is taken before a company is chosen, so it can serve as the full set to compare
    // the narrowed one with.
    const auto everyDeal = row.choices(NoteLinksRow::Link::deal);
    EXPECT_EQ(everyDeal.first().second, "None");

    row.choose(NoteLinksRow::Link::company, DemoData::pennickCompanyID);
    for (const auto& [id, name] : row.choices(NoteLinksRow::Link::deal)) {
        // The "None" entry has no id and stays on offer whichever company is chosen.
        if (!id)
            continue;
        const Deal deal = *std::find_if(clients->deals().begin(), clients->deals().end(),
                                        [&](const Deal& d) { return d.id == *id; });
        // A deal without a company fits any company, so narrowing keeps it and drops just the
        // deals of other companies.
        EXPECT_TRUE(!deal.companyId || *deal.companyId == DemoData::pennickCompanyID) << name.toStdString();
    }
    // This relies on the seed holding at least one deal of another company; without one the loop
    // above would pass even if nothing were narrowed.
    EXPECT_LT(row.choices(NoteLinksRow::Link::deal).size(), everyDeal.size());
    EXPECT_TRUE(row.chipValue(NoteLinksRow::Link::company).has_value());

    // An archived deal is never offered, but one already linked still shows its name.
    QList<Deal> deals = clients->deals();
    // The change is made on a copy of the list, and the row sees it once setDeals hands that copy
    // to the store.
    deals[0].archivedAt = QDateTime::currentDateTimeUtc();
    clients->setDeals(deals);
    // The company is cleared first, so that its narrowing cannot be the reason why the archived
    // deal is missing from the menu.
    row.choose(NoteLinksRow::Link::company, std::nullopt);
    for (const auto& choice : row.choices(NoteLinksRow::Link::deal))
        EXPECT_NE(choice.first, deals[0].id);
    // Choosing accepts an id that the menu does not offer, and the chip still finds the name among
    // all the store's deals.
    row.choose(NoteLinksRow::Link::deal, deals[0].id);
    EXPECT_EQ(row.chipValue(NoteLinksRow::Link::deal), deals[0].name);
}

// ---- the notes page -----------------------------------------------------------------------

TEST_F(NotesPagesTest, TheListShowsTheSeedAndKeepsTheLayoutChoice) {
    {
        // The inner block destroys this page before the next one is made, so the layout can reach
        // the second page only through the saved setting.
        NotesListView page(app.get(), router.get(), stores);
        page.resize(1100, 700);
        page.show();
        // No refresh is awaited here: showing the page is enough to have the notes loaded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page.rows().isEmpty(); }, 5000));
        EXPECT_EQ(page.countText(), QString::number(page.rows().size()) + " notes");
        EXPECT_EQ(page.table()->columns().size(), 5);
        EXPECT_EQ(page.notesLayout(), NotesListView::NotesLayout::table);
        page.layoutButton(NotesListView::NotesLayout::grid)->click();
        EXPECT_EQ(page.cards().size(), page.rows().size());
    }
    EXPECT_EQ(app->settings()->defaults().string(NotesListView::layoutKey), "grid");
    NotesListView again(app.get(), router.get(), stores);
    EXPECT_EQ(again.notesLayout(), NotesListView::NotesLayout::grid);
    // The cards are there without a wait, because the store still holds the notes that the first
    // page loaded.
    ASSERT_FALSE(again.cards().isEmpty());
    // A card opens its note.
    NoteCard* card = again.cards().first();
    again.resize(1100, 700);
    again.show();
    // The click point is worked out from the card's size, so the card must be laid out first. At a
    // height of 0 the point would be at −4, outside the card.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return card->isVisible() && card->height() >= NoteCard::minimumCardHeight; }, 2000));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() - 4));
    ASSERT_FALSE(router->path().isEmpty());
    EXPECT_EQ(router->path().last().id, card->row().id);
}

TEST_F(NotesPagesTest, ScopesFavouritesAndArchivingFollowTheServicesAnswers) {
    NotesListView page(app.get(), router.get(), stores);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.rows().isEmpty(); }, 5000));
    const qsizetype all = page.rows().size();

    // The scope belongs to the store, not to the page. The page follows at once, so the rows can
    // be read on the next line.
    stores->clients()->setNoteView(NoteView::favorites);
    ASSERT_FALSE(page.rows().isEmpty());
    const QString favorite = page.rows().first().id;
    // The test owns the menu it gets back, and the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(page.makeNoteMenu(favorite, nullptr));
    ASSERT_TRUE(menu);
    EXPECT_EQ(actionTexts(menu.get()), (QStringList{"Remove from favorites", "Archive"}));
    // Removing this one favourite must empty the list, so the seed has to hold exactly one.
    menu->actions().first()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.rows().isEmpty(); }, 5000));
    ASSERT_TRUE(page.emptyState());
    EXPECT_TRUE(labelTexts(page.emptyState()).contains("No favorites"));

    stores->clients()->setNoteView(NoteView::archived);
    // Taken before anything is archived by the test, as the base for the "archived + 1" check
    // below.
    const qsizetype archived = page.rows().size();
    stores->clients()->setNoteView(NoteView::all);
    EXPECT_EQ(page.rows().size(), all);
    // An archived note leaves the general list as well, hence all − 1. The wait covers the
    // service's answer; after it the archived scope can be checked without another.
    page.setArchived(favorite, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.rows().size() == all - 1; }, 5000));
    stores->clients()->setNoteView(NoteView::archived);
    ASSERT_EQ(page.rows().size(), archived + 1);
    menu.reset(page.makeNoteMenu(favorite, nullptr));
    EXPECT_EQ(actionTexts(menu.get()).last(), "Restore");
    // An id that no note has gives no menu at all, so callers must be ready for null.
    EXPECT_FALSE(page.makeNoteMenu("no-such-note", nullptr));
}

TEST_F(NotesPagesTest, ASearchOfSpacesCountsAsASearchAndClearSearchEmptiesIt) {
    NotesListView page(app.get(), router.get(), stores);
    page.show();
    // The load has to be over before the list is emptied, or its answer could bring the seeded
    // notes back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stores->clients()->load().hasData; }, 5000));
    stores->clients()->setNotes({});
    EXPECT_EQ(page.countText(), "0 notes");
    // The query is kept as typed, and two spaces already count as a search. That decides which
    // empty state is shown: "No matching notes" instead of "No notes yet".
    page.setQuery("  ");
    EXPECT_EQ(stores->clients()->query(), "  ");
    ASSERT_TRUE(page.emptyState());
    EXPECT_TRUE(labelTexts(page.emptyState()).contains("No matching notes"));
    for (QPushButton* button : page.emptyState()->findChildren<QPushButton*>()) {
        if (button->text() == "Clear search")
            button->click();
    }
    EXPECT_EQ(page.query(), "");
    // The empty state may be absent for a moment while it is replaced, so the pointer is tested
    // before its labels are read.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page.emptyState() && labelTexts(page.emptyState()).contains("No notes yet"); }, 2000));
}

// ---- the note page ------------------------------------------------------------------------

TEST_F(NotesPagesTest, ANetworkFailureOffersRetryAndOnlyANotFoundSaysGone) {
    await(stores->clients()->refresh());
    // The planted failure meets the first call only; the retry gets through to the demo data,
    // which does not know this note.
    notesBackend->failures.insert("getNote", APIError::transport(URLError{URLError::notConnectedToInternet}));
    // The id is not in the loaded list, so the page has to ask the service for it.
    NoteDetailView page("note-elsewhere", stores, app.get(), router.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isSearched(); }, 5000));
    EXPECT_EQ(page.shown(), NoteDetailView::Shown::failed);
    EXPECT_FALSE(labelTexts(&page).contains("Note not found"));
    QPushButton* retry = nullptr;
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->text() == "Try again")
            retry = button;
    }
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.shown() == NoteDetailView::Shown::notFound; }, 5000));
    // The state can change before the labels do, so the text gets its own wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelTexts(&page).contains("Note not found"); }, 2000));
    // One call for the first attempt and one for the retry; the page must not repeat the request
    // by itself.
    EXPECT_EQ(notesBackend->calls.value("getNote"), 2);
}

TEST_F(NotesPagesTest, ANoteIsReadEditedAndSavedWithOnlyItsChangedLinks) {
    await(stores->clients()->refresh());
    const Note listed = stores->clients()->notes().first();
    ASSERT_TRUE(listed.companyId);
    NoteDetailView page(listed.id, stores, app.get(), router.get());
    // The note is already in the store, so it shows before any waiting, and the later count of 0
    // proves that the service was not asked for it.
    EXPECT_EQ(page.shown(), NoteDetailView::Shown::reading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isSearched(); }, 5000));
    EXPECT_EQ(notesBackend->calls.value("getNote"), 0);

    // Cancel without changes leaves at once; with a removed link it asks first.
    int asked = 0;
    // Replaces the question to the user with a counter that answers no, so a discard that asks
    // leaves the page in editing.
    page.discardGuard()->ask = [&](QWidget*, const QString&, const QString&) {
        ++asked;
        return false;
    };
    page.beginEditing();
    page.cancelEditing();
    EXPECT_EQ(page.shown(), NoteDetailView::Shown::reading);
    page.beginEditing();
    // Removing a link is enough to count as an unsaved change, even with title and body untouched.
    page.linksRow()->choose(NoteLinksRow::Link::company, std::nullopt);
    page.cancelEditing();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(page.shown(), NoteDetailView::Shown::editing);

    page.bodyField()->setPlainText("New body with [a link](https://example.com)");
    // Links have three states in the input: null clears the link, absent leaves it as it is, and a
    // value sets it. Only the company was touched, so only it is null, while the title is sent
    // even though it did not change.
    const UpdateNoteInput input = page.updateInput();
    EXPECT_EQ(input.title, listed.title);
    EXPECT_TRUE(input.companyId.isNull());
    EXPECT_TRUE(input.contactId.isAbsent());
    EXPECT_TRUE(input.projectId.isAbsent());
    page.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.shown() == NoteDetailView::Shown::reading; }, 5000));
    ASSERT_TRUE(page.note());
    EXPECT_EQ(page.note()->bodyMd, "New body with [a link](https://example.com)");
    EXPECT_EQ(page.note()->companyId, std::nullopt);

    // An https address passes even with its scheme in capitals. The file address and the one
    // without a scheme are dropped, so one entry remains in the list.
    page.openLink(QUrl("HTTPS://example.com/x"));
    page.openLink(QUrl("file:///etc/passwd"));
    page.openLink(QUrl("no-scheme"));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("HTTPS://example.com/x")}));
}

TEST_F(NotesPagesTest, TheNotePageShowsItsRecordItsStarAndTheListsDate) {
    await(stores->clients()->refresh());
    // This copy keeps the state from before the test's changes, which the later checks compare
    // against.
    const Note listed = stores->clients()->notes().first();
    ASSERT_TRUE(listed.companyId);
    QString company;
    for (const Company& record : stores->clients()->companies())
        if (record.id == *listed.companyId)
            company = record.name;
    NoteDetailView page(listed.id, stores, app.get(), router.get());
    page.show();
    ASSERT_EQ(page.shown(), NoteDetailView::Shown::reading);

    // The date as the notes list words it.
    auto* date = page.findChild<QLabel*>("NoteDate");
    ASSERT_TRUE(date);
    // The expected text comes from the function the list uses, so the check holds whatever the age
    // of the seeded note.
    EXPECT_EQ(date->text(), namedRelativeText(listed.createdAt, QDateTime::currentDateTimeUtc()));

    // The linked record, by its own record's name once that is read, which opens its page.
    const auto record = [&] { return page.findChild<QPushButton*>("NoteRecordLink"); };
    // The link is looked up again on each try, since the button may appear or be replaced while
    // the page loads. The name must match the company's own record.
    ASSERT_TRUE(QTest::qWaitFor([&] { return record() && record()->text() == company; }, 5000))
        << (record() ? record()->text().toStdString() : "no link");
    record()->click();
    ASSERT_FALSE(router->path().isEmpty());
    EXPECT_EQ(router->path().last(),
              ContentSelection::of(ContentSelection::Kind::company, *listed.companyId));

    // The star shows the note's state and changes it.
    const auto star = [&] { return page.findChild<QToolButton*>("NoteStar"); };
    ASSERT_TRUE(star());
    // Remembered before the click, because both the spoken label and the expected state turn on
    // its old value. The test works whether the seeded note starts as a favourite or not.
    const bool favorite = listed.isFavorite;
    EXPECT_EQ(star()->accessibleName(), favorite ? "Remove from favorites" : "Add to favorites");
    star()->click();
    // The note's state is awaited first, then the button's label, which describes the next action:
    // a note that has become a favourite offers "Remove from favorites".
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.note() && page.note()->isFavorite != favorite; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return star() &&
                   star()->accessibleName() == (favorite ? "Add to favorites" : "Remove from favorites");
        },
        5000));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
