/*
 * Drives the inbox page against workspace stores on a demo back end and checks its rows, menus,
 * pane, keys and accessible names. The usual order is to seed the back end, sign in, load the
 * inbox and then build the page: signing in reads the directory and creates the stores, so a team
 * or status set later would not be in them. Rows are read as data through the page's entries
 * rather than from pixels. Decisions and reads travel from page to store to back end
 * asynchronously, so their results are polled while the event loop turns.
 */
#include "app/inbox/InboxView.h"
#include "app/inbox/TriagePane.h"
#include "design/page/PageRows.h"
#include "design/page/PageViewPicker.h"

#include "tests/app/inbox/InboxFixture.h"

#include "kit/app/AppServices.h"
#include "kit/workspace/RelativeDate.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using Entry = InboxView::ListEntry;

namespace {

// Builds an update created ten minutes before the fixture's starting clock. A read one gets a read
// time one minute before it, and an unread one has none, which is the sole difference between
// them. The title comes from the id ("n1" gives "Update n1"), so tests can recognise rows by text.
// By default it points at issue-ab-15, the demo's seeded capture.
NotificationInboxEntry update(const QString& id, bool unread,
                              const QString& subjectType = QStringLiteral("issue"),
                              const QString& subjectId = QStringLiteral("issue-ab-15"),
                              const QString& path = QString()) {
    NotificationInboxEntry entry;
    entry.id = id;
    entry.createdAt = DemoData::anchor().addSecs(-600);
    if (!unread)
        entry.readAt = DemoData::anchor().addSecs(-60);
    entry.payload.subjectType = NotificationSubjectType::fromWire(subjectType);
    entry.payload.subjectId = subjectId;
    entry.payload.title = QStringLiteral("Update ") + id;
    entry.payload.path = path;
    return entry;
}

class InboxViewTest : public test::InboxFixture {
protected:
    // Call this after signIn, since the stores are null until then. The page is sized but not
    // shown, which is enough for reading entries and menus; tests of layout or of the first load
    // show it themselves. It is handed plain pointers to the fixture's application model and
    // router, so it has to be destroyed before the fixture, as a local of the test body is.
    std::unique_ptr<InboxView> view() {
        auto page = std::make_unique<InboxView>(app.get(), router.get(), stores);
        page->resize(1200, 800);
        return page;
    }
    // Keeps the page's order, so a comparison with a list checks the sequence of rows as well as
    // their texts.
    static QStringList textsOf(const QList<Entry>& entries, Entry::Type type) {
        QStringList out;
        for (const Entry& entry : entries) {
            if (entry.type == type)
                out.append(entry.text);
        }
        return out;
    }
    // Returns a copy taken from the given entries, so it does not follow later changes: ask again
    // with fresh entries after an action.
    static std::optional<Entry> sectionHead(const QList<Entry>& entries, const QString& title) {
        for (const Entry& entry : entries) {
            if (entry.type == Entry::Type::sectionHead && entry.text == title)
                return entry;
        }
        return std::nullopt;
    }
    // Matches the whole text and gives null when the menu lacks it, so callers assert on the
    // result before triggering. The action belongs to the menu and goes with it.
    static QAction* action(QMenu* menu, const QString& text) {
        for (QAction* candidate : menu->actions()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }
};

} // namespace

TEST(InboxViewRules, ListWidthRowLayoutAndUpdateSentences) {
    // With a capture open the list takes 46 % of the body, held between 360 and 620. 600 would
    // give 276 and is raised to 360, 1000 gives 460, and 2000 would give 920 and is cut to 620. A
    // zero width, as before a first layout, still gives the minimum.
    EXPECT_DOUBLE_EQ(InboxView::listWidth(600), 360);
    EXPECT_DOUBLE_EQ(InboxView::listWidth(1000), 460);
    EXPECT_DOUBLE_EQ(InboxView::listWidth(2000), 620);
    EXPECT_DOUBLE_EQ(InboxView::listWidth(0), 360);
    // With no capture open, the list takes the room the empty pane does not need.
    EXPECT_DOUBLE_EQ(InboxView::listWidth(600, false), 360);
    EXPECT_DOUBLE_EQ(InboxView::listWidth(736, false), 480); // a 960 window: wide rows
    // The cap without a capture is 760 instead of 620, and the minimum stays 360.
    EXPECT_DOUBLE_EQ(InboxView::listWidth(1056, false), 760);
    EXPECT_DOUBLE_EQ(InboxView::listWidth(2000, false), 760);
    EXPECT_DOUBLE_EQ(InboxView::listWidth(0, false), 360);
    // The limit for wide rows is inclusive: 480 is the first width that has them, which is the
    // width a 736 body gives above.
    EXPECT_FALSE(InboxView::usesWideRows(479));
    EXPECT_TRUE(InboxView::usesWideRows(480));
    EXPECT_EQ(InboxView::emptyUpdatesText(NotificationFilter::mentions), "Nobody has mentioned you yet.");
    EXPECT_EQ(InboxView::emptyUpdatesText(NotificationFilter::unread), "You've read everything.");
    EXPECT_EQ(InboxView::emptyUpdatesText(NotificationFilter::all), "No updates yet.");
    // A filter value the application does not know falls back to the sentence for all updates
    // rather than to an empty text.
    EXPECT_EQ(InboxView::emptyUpdatesText(NotificationFilter::withUnknown("starred")), "No updates yet.");
}

TEST_F(InboxViewTest, TheListFollowsTheBodyWidth) {
    signIn();
    auto page = view();
    page->resize(2000, 800);
    page->show();
    // Nothing open: the list has the room the empty pane does not need.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentListWidth() == 760; }, 2000));
    EXPECT_EQ(page->rows()->width(), 760);
    // A capture open beside it: 46 % of the body, at most 620.
    openTriage(QStringLiteral("issue-ab-15"));
    // 46 % of 2000 is 920, so this is the cap at work. The width is polled because the layout
    // follows the router's change through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentListWidth() == 620; }, 2000));
    EXPECT_EQ(page->rows()->width(), 620);
    EXPECT_TRUE(page->drawsWideRows());
    // 46 % of 700 is 322, so the minimum applies, and 360 is below the 480 that wide rows need.
    page->resize(700, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentListWidth() == 360; }, 2000));
    EXPECT_EQ(page->rows()->width(), 360);
    EXPECT_FALSE(page->drawsWideRows());
    // Closed again at a 960 window's body: wide rows where the titles were cut.
    router->pop();
    // The capture is closed first, so the other rule holds: with one still open, 736 would give
    // the 360 minimum and narrow rows.
    page->resize(736, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentListWidth() == 480; }, 2000));
    EXPECT_TRUE(page->drawsWideRows());
}

TEST_F(InboxViewTest, CapturesOfSeveralTeamsAreGroupedWithHeaders) {
    WorkspaceMeta meta = twoTeamMeta();
    Team quiet = DemoData::team();
    quiet.id = QStringLiteral("team-quiet");
    quiet.name = QStringLiteral("Quiet");
    quiet.key = QStringLiteral("QT");
    meta.teams.append(quiet); // no statuses at all: no triage either
    // Has to be in place before signIn, which refreshes the workspace from this directory.
    backend->meta = meta;
    addCapture("issue-b1", "BR-1", otherTeamID);
    // Neither team-zz nor team-yy is in the directory. They are added in reverse of their sorted
    // order, so the expected order below cannot come from the order of arrival.
    addCapture("issue-x1", "XX-1", QStringLiteral("team-zz"));
    addCapture("issue-y1", "YY-1", QStringLiteral("team-yy"));
    signIn();
    loadInbox();
    auto page = view();
    const QList<Entry> entries = page->entries();
    // Two unknown teams share a title but keep separate groups, because grouping goes by the
    // team's identifier and not by the name shown.
    EXPECT_EQ(textsOf(entries, Entry::Type::groupHeader),
              (QStringList{DemoData::team().name, "Bravo", "Unknown team", "Unknown team"}));
    const auto head = sectionHead(entries, "Needs a decision");
    ASSERT_TRUE(head);
    // The seeded capture plus the three added above; captures of unknown teams count too.
    EXPECT_EQ(head->count, 4);
    EXPECT_EQ(head->detail, "Move each capture to Todo or Backlog, or cancel it. Grouped by team.");
    // Unknown teams sort by their identifiers; the order is the keyboard order.
    QStringList captureOrder;
    for (const ContentSelection& row : page->order()) {
        if (row.kind == ContentSelection::Kind::triage)
            captureOrder.append(row.id);
    }
    EXPECT_EQ(captureOrder, (QStringList{"issue-ab-15", "issue-b1", "issue-y1", "issue-x1"}));
    // Just Quiet gets the note. Bravo has a triage status of its own, and the unknown teams have
    // no directory entry to warn about.
    EXPECT_EQ(textsOf(entries, Entry::Type::note).filter("has no active triage status").size(), 1);
    EXPECT_TRUE(
        textsOf(entries, Entry::Type::note)
            .contains("Quiet has no active triage status, so new captures for that team will not arrive "
                      "in Inbox. Add or restore a triage status under Settings → Statuses."));
    EXPECT_EQ(page->placeholderTitle(), "Pick a capture");
}

TEST_F(InboxViewTest, OneTeamHasNoHeadersAndNoCapturesShowTheEmptyStates) {
    signIn();
    loadInbox();
    auto page = view();
    EXPECT_TRUE(textsOf(page->entries(), Entry::Type::groupHeader).isEmpty());
    // With a single team the sentence also loses its "Grouped by team." ending, in step with the
    // missing headers.
    EXPECT_EQ(sectionHead(page->entries(), "Needs a decision")->detail,
              "Move each capture to Todo or Backlog, or cancel it.");

    // Deciding the only capture from its menu empties the section.
    std::unique_ptr<QMenu> menu(
        page->contextMenu(ContentSelection::of(ContentSelection::Kind::triage, "issue-ab-15")));
    ASSERT_TRUE(action(menu.get(), "Move to Todo"));
    action(menu.get(), "Move to Todo")->trigger();
    // The decision goes through the back end, so the section is read after the store's triage list
    // has emptied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inbox()->triage().isEmpty(); }, 2000));
    const auto head = sectionHead(page->entries(), "Needs a decision");
    ASSERT_TRUE(head);
    // The section head stays with a count of zero and an empty state beneath it, and the pane's
    // placeholder changes from "Pick a capture" to the same words.
    EXPECT_EQ(head->count, 0);
    EXPECT_EQ(textsOf(page->entries(), Entry::Type::emptyState), QStringList{"Nothing to decide"});
    EXPECT_EQ(page->placeholderTitle(), "Nothing to decide");
}

TEST_F(InboxViewTest, CaptureMenusOfferOnlyTheTeamsDecisions) {
    backend->meta = twoTeamMeta();
    addCapture("issue-b1", "BR-1", otherTeamID);
    signIn();
    loadInbox();
    auto page = view();
    std::unique_ptr<QMenu> full(
        page->contextMenu(ContentSelection::of(ContentSelection::Kind::triage, "issue-ab-15")));
    QStringList texts;
    for (QAction* a : full->actions())
        texts.append(a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(texts, (QStringList{"Move to Todo", "Move to Backlog", "Assign", "|", "Cancel capture"}));
    QMenu* assign = action(full.get(), "Assign")->menu();
    ASSERT_TRUE(assign);
    EXPECT_EQ(assign->actions().value(0)->text(), "Unassigned");
    // One entry for each demo user, plus "Unassigned" at the top.
    EXPECT_EQ(assign->actions().size(), DemoData::users().size() + 1);

    std::unique_ptr<QMenu> partial(
        page->contextMenu(ContentSelection::of(ContentSelection::Kind::triage, "issue-b1")));
    texts.clear();
    for (QAction* a : partial->actions())
        texts.append(a->isSeparator() ? QStringLiteral("|") : a->text());
    // Bravo's backlog status is named "Someday", so the entry carries the status's own name.
    // Without a to-do or cancelled status there is no entry for either decision. The separator is
    // still among the actions, though QMenu by default does not draw one at the end of a menu.
    EXPECT_EQ(texts, (QStringList{"Move to Someday", "Assign", "|"}));
}

TEST_F(InboxViewTest, ARefusedDecisionShowsAboveTheListAndInTheOpenPane) {
    // A second capture gives the step to the next one at the end of the test somewhere to go.
    addCapture("issue-a2", "AB-20");
    signIn();
    loadInbox();
    auto page = view();
    page->openRow(ContentSelection::of(ContentSelection::Kind::triage, "issue-ab-15"));
    ASSERT_EQ(router->triageIssueId(), "issue-ab-15");
    // Kept to compare by address later: the refusal has to appear in this very pane, not in a
    // rebuilt one.
    TriagePane* pane = page->triagePane();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->issueId(), "issue-ab-15");
    EXPECT_TRUE(page->placeholderTitle().isEmpty());

    // The key names the call and the issue, so the refusal is tied to updating issue-ab-15.
    backend->failures.insert("updateIssue:issue-ab-15", test::serverRefusal("The issue is locked."));
    // Page keys reach the page through the router; this one asks for the to-do decision on the
    // open capture.
    router->sendPageKey(PageKey::todo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inbox()->decisionError().has_value(); }, 2000));
    const QString error = "AB-15 wasn't changed: The issue is locked.";
    const QList<Entry> entries = page->entries();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first().type, Entry::Type::note);
    EXPECT_EQ(entries.first().text, error);
    EXPECT_EQ(entries.first().tone, Entry::Tone::danger);
    // A refused decision neither replaces the pane nor moves on: the capture stays open, with the
    // message both here and as the list's first entry.
    EXPECT_EQ(page->triagePane(), pane);
    ASSERT_TRUE(pane->errorLabel());
    EXPECT_EQ(pane->errorLabel()->text(), error);
    EXPECT_EQ(router->triageIssueId(), "issue-ab-15");

    // Stepping to another capture builds a fresh pane for it.
    router->sendPageKey(PageKey::next);
    // The pane is fetched anew on each poll and checked for null, because the earlier pointer may
    // no longer be valid once the page has swapped panes.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page->triagePane() && page->triagePane()->issueId() == "issue-a2"; }, 2000));
}

TEST_F(InboxViewTest, UnreadCountsMarkAllReadAndLoadMore) {
    backend->notifications = {update("n1", true), update("n2", false)};
    signIn();
    loadInbox();
    auto page = view();
    ASSERT_EQ(inbox()->unreadCount(), 1);
    EXPECT_TRUE(page->markAllReadButton()->isEnabled());
    // The head counts unread updates, not rows: two rows are listed and one is unread.
    EXPECT_EQ(sectionHead(page->entries(), "Updates")->count, 1);
    EXPECT_EQ(textsOf(page->entries(), Entry::Type::notification), (QStringList{"Update n1", "Update n2"}));
    EXPECT_FALSE(page->loadMoreButton());

    page->markAllReadButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->markAllReadButton()->isEnabled(); }, 2000));
    EXPECT_EQ(sectionHead(page->entries(), "Updates")->count, 0); // still given at zero

    // A further page while the service names a cursor.
    backend->notificationPages = [](const NotificationQuery& query) {
        NotificationInboxPage result;
        if (!query.cursor) {
            result.notifications = {update("n1", false)};
            result.nextCursor = QStringLiteral("page-2");
        } else {
            result.notifications = {update("n3", false)};
        }
        return result;
    };
    loadInbox();
    ASSERT_TRUE(page->loadMoreButton());
    // A new width resets the list's row heights, which takes the placed button away: it is
    // placed again, and the rows stay.
    page->show();
    // Waiting for the wide layout first makes the next resize a real change of list width, down to
    // 360.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentListWidth() > 360; }, 2000));
    page->resize(500, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentListWidth() == 360; }, 2000));
    ASSERT_TRUE(page->loadMoreButton());
    EXPECT_EQ(textsOf(page->entries(), Entry::Type::notification), (QStringList{"Update n1"}));
    page->loadMoreButton()->click();
    // The further page is appended to the first: n1 and n3 make two. As its answer named no
    // cursor, the button then goes away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inbox()->notifications().size() == 2; }, 2000));
    EXPECT_EQ(backend->notificationQueries.last().cursor, "page-2");
    EXPECT_FALSE(page->loadMoreButton());
}

TEST_F(InboxViewTest, TheFilterPickerSetsTheStoresFilterAndTheEmptySentenceFollows) {
    // Each query gets an empty page, so the sentence shown depends on the filter alone.
    backend->notificationPages = [](const NotificationQuery&) { return NotificationInboxPage{}; };
    signIn();
    loadInbox();
    auto page = view();
    EXPECT_TRUE(textsOf(page->entries(), Entry::Type::note).contains("No updates yet."));
    page->filterPicker()->setSelection(QStringLiteral("mentions"));
    // Emitted by hand so that the page hears of the choice as it would from a person using the
    // picker.
    Q_EMIT page->filterPicker()->selectionChanged(QStringLiteral("mentions"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return textsOf(page->entries(), Entry::Type::note).contains("Nobody has mentioned you yet."); },
        2000));
    EXPECT_EQ(inbox()->filter(), NotificationFilter(NotificationFilter::mentions));
}

TEST_F(InboxViewTest, OpeningANotificationMarksItReadAndGoesWhereItPoints) {
    // One entry for each way of opening: an item page, a path on the own server, an address that
    // names another host, and nothing to go to. "//other.example/page" starts like a path, but
    // resolved against a base address it keeps the scheme and replaces the host.
    backend->notifications = {
        update("n-issue", true),
        update("n-web", true, QStringLiteral("unknown"), QString(), QStringLiteral("/help/faq")),
        update("n-elsewhere", true, QStringLiteral("unknown"), QString(),
               QStringLiteral("//other.example/page")),
        update("n-read", false, QStringLiteral("unknown"), QString(), QString())};
    signIn();
    loadInbox();
    QList<QUrl> opened;
    // Collects the addresses, so no browser starts during the test. Set before a row is opened.
    router->openExternal = [&opened](const QUrl& url) { opened.append(url); };
    auto page = view();

    page->openRow(ContentSelection::of(ContentSelection::Kind::notification, "n-issue"));
    EXPECT_EQ(router->path(),
              QList<ContentSelection>{ContentSelection::of(ContentSelection::Kind::issue, "issue-ab-15")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inbox()->notifications().first().isUnread(); }, 2000));
    router->pop();

    // A page of the person's own server opens in the browser.
    page->openRow(ContentSelection::of(ContentSelection::Kind::notification, "n-web"));
    EXPECT_TRUE(router->path().isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().host(), app->services()->environment().baseURL.host());
    EXPECT_EQ(opened.first().path(), "/help/faq");

    // An address of another host never leaves the application: its own detail page opens.
    page->openRow(ContentSelection::of(ContentSelection::Kind::notification, "n-elsewhere"));
    // Still the one address from the step before, so nothing was handed to the browser this time.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(router->path(), QList<ContentSelection>{
                                  ContentSelection::of(ContentSelection::Kind::notification, "n-elsewhere")});
    router->pop();

    // Read entries are not marked again; unknown ones are ignored.
    const int reads = backend->calls.value("setNotificationRead");
    // n-read has neither a known subject nor a path, so its own detail page opens. n-gone is not
    // in the inbox, so opening it must leave n-read on top of the path.
    page->openRow(ContentSelection::of(ContentSelection::Kind::notification, "n-read"));
    page->openRow(ContentSelection::of(ContentSelection::Kind::notification, "n-gone"));
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(backend->calls.value("setNotificationRead"), reads);
    EXPECT_EQ(router->path(),
              QList<ContentSelection>{ContentSelection::of(ContentSelection::Kind::notification, "n-read")});

    std::unique_ptr<QMenu> menu(
        page->contextMenu(ContentSelection::of(ContentSelection::Kind::notification, "n-read")));
    ASSERT_TRUE(action(menu.get(), "Mark unread"));
    action(menu.get(), "Mark unread")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inbox()->notifications().last().isUnread(); }, 2000));
}

TEST_F(InboxViewTest, TheFirstLoadShowsItsRowAndARefreshWhileACaptureIsOpenRefreshesTheInbox) {
    signIn();
    // Held before the page is shown, because showing it starts the first load. Otherwise the demo
    // could answer before the loading row is looked at.
    backend->gate.hold("listIssues");
    auto page = view();
    page->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend->gate.waiting("listIssues") == 1; }, 2000));
    EXPECT_TRUE(page->showsLoading());
    backend->gate.release("listIssues");
    ASSERT_TRUE(QTest::qWaitFor([&] { return inbox()->load().lastLoadedAt.has_value(); }, 2000));
    EXPECT_FALSE(page->showsLoading());
    openTriage("issue-ab-15");
    // Counted after the first load has finished, so the difference below belongs to the refresh
    // alone.
    const int before = backend->calls.value("listIssues");
    // The page is still built while the triage pane is open, and one bump must cause exactly one
    // more listing: none would leave the inbox stale, two would mean the refresh was answered
    // twice.
    router->bumpRefreshToken();
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend->calls.value("listIssues") == before + 1; }, 2000));
    // quiet: time for what must not happen
    QTest::qWait(30);
    EXPECT_EQ(backend->calls.value("listIssues"), before + 1);
}

TEST_F(InboxViewTest, RowsReadAsButtonsNamedByWhatTheyShow) {
    NotificationInboxEntry mention = update("n1", true);
    // The summary begins with the actor's name, so the row's spoken name must not add the actor a
    // second time.
    mention.payload.summary = QStringLiteral("Emeric Vold mentioned you");
    mention.payload.actorName = QStringLiteral("Emeric Vold");
    backend->notifications = {mention};
    signIn();
    loadInbox();
    auto page = view();
    page->show();
    // Qt owns this interface and those of its children, so the test does not delete them.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(page->rows());
    ASSERT_TRUE(list);
    QMap<QString, QAccessibleInterface*> buttons;
    QStringList headings;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* entry = list->child(i);
        ASSERT_TRUE(entry);
        if (entry->role() == QAccessible::Button)
            buttons.insert(entry->text(QAccessible::Name), entry);
        else if (entry->role() == QAccessible::Heading)
            headings.append(entry->text(QAccessible::Name));
    }
    EXPECT_EQ(headings, (QStringList{"Needs a decision", "Updates"}));
    const QString capture = QStringLiteral("AB-15 Odile asked about a second prep sink");
    ASSERT_TRUE(buttons.contains(capture)) << buttons.keys().join(" | ").toStdString();
    const QString described = buttons.value(capture)->text(QAccessible::Description);
    EXPECT_TRUE(described.contains("Priority: No priority")) << described.toStdString();
    EXPECT_TRUE(described.contains("Status: ")) << described.toStdString();
    // The name is built as read state, title, summary, kind and age. The kind is "Update" because
    // this entry carries no reasons. The age is measured against the fixture's clock, which the
    // inbox store uses as well.
    const QString notification =
        QStringLiteral("Unread, Update n1, Emeric Vold mentioned you, Update, ") + // the actor once
        RelativeDate::shortText(mention.createdAt, clock);
    EXPECT_TRUE(buttons.contains(notification)) << buttons.keys().join(" | ").toStdString();

    // The press action opens the capture as a click does.
    buttons.value(capture)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(topTriage(), QStringLiteral("issue-ab-15"));
}

} // namespace orvane::ORVANE_TEST_FILE
