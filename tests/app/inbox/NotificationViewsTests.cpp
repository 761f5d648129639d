/*
 * Checks how a notification is summed up in a list row and how its detail page behaves. The row
 * tests call the row's static rules directly and need no workspace. The detail tests fill the
 * demo's notifications, sign in with a recording inbox placed between the stores and the demo, and
 * then show pages on stores that are either loaded or still empty. Showing an unread entry marks
 * it read through the store, and the recorded writes tell whether that happened exactly once.
 */
#include "app/inbox/NotificationDetailView.h"
#include "app/inbox/NotificationRow.h"
#include "app/shell/MacRouter.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/demo/DemoData.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/DrawnText.h"

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Builds an entry created three hours before the demo's anchor time, unread unless told otherwise.
// Title and summary come from the id, so "n1" gives "Title n1" and "Summary n1". No actor, channel
// or subject is set; tests add what they need.
NotificationInboxEntry entry(const QString& id, QList<NotificationReason> reasons = {}, bool unread = true) {
    NotificationInboxEntry e;
    e.id = id;
    e.createdAt = DemoData::anchor().addSecs(-3 * 3600);
    if (!unread)
        e.readAt = DemoData::anchor().addSecs(-60);
    e.payload.title = "Title " + id;
    e.payload.summary = "Summary " + id;
    e.reasons = std::move(reasons);
    return e;
}

// A reason whose second part, "other", matches no special rule, so the category alone decides the
// kind.
NotificationReason category(const QString& name) {
    return {name, "other"};
}

// The demo's inbox, with every call to mark a notification read or unread written down.
class CountingInbox : public InboxAPI {
public:
    // Shares ownership of the demo, so calls can be passed on for as long as this object lives.
    explicit CountingInbox(std::shared_ptr<DemoBackend> demo)
        : demo_(std::move(demo)) {}

    QCoro::Task<NotificationInboxPage> listNotifications(NotificationQuery query,
                                                         CancellationToken cancel) override {
        ++lists;
        return demo_->listNotifications(std::move(query), std::move(cancel));
    }
    QCoro::Task<qint64> unreadCount(CancellationToken cancel) override {
        return demo_->unreadCount(std::move(cancel));
    }
    QCoro::Task<void> setNotificationRead(QString id, bool read, CancellationToken cancel) override {
        // Recorded before the call is passed on, because the next line moves the id away. As this
        // is a plain function that returns the demo's task, the write is noted at the moment of
        // the call, whether or not the demo has finished.
        writes.append({id, read});
        return demo_->setNotificationRead(std::move(id), read, std::move(cancel));
    }
    QCoro::Task<qint64> markAllNotificationsRead(CancellationToken cancel) override {
        return demo_->markAllNotificationsRead(std::move(cancel));
    }

    QList<std::pair<QString, bool>> writes;
    int lists = 0;

private:
    std::shared_ptr<DemoBackend> demo_;
};

class NotificationDetailTest : public ::testing::Test, public test::ShellFixture {
protected:
    // Signs in to the demo workspace with the counting inbox in front of the demo's.
    void signInCounting() {
        // The directory and session come from the fake service, which knows one workspace, w1.
        // Session, membership and directory have to agree on that id.
        fake->workspaces = WorkspacesResponse{"w1", {workspace("w1", "Alder")}};
        fake->metas["w1"] = test::directory("w1");
        fake->addressed = "w1";
        fake->session = SessionResponse{person(), "w1"};
        // Start from the demo's full set of parts and replace three: session and workspace by the
        // fake, inbox by the recording one. Other calls still reach the demo.
        ServiceAPI rest(demo);
        ServiceAPI::Parts parts = rest.parts();
        // The parts below are plain pointers. This tuple holds the fake, the demo and the
        // recording inbox, so they live as long as the service does.
        parts.owner =
            std::make_shared<std::tuple<std::shared_ptr<test::FakeDirectory>, std::shared_ptr<DemoBackend>,
                                        std::shared_ptr<CountingInbox>>>(fake, demo, inbox);
        parts.session = fake.get();
        parts.workspace = fake.get();
        parts.inbox = inbox.get();
        ServiceAPI backend(parts);
        test::await(app->services()->enterDemo(backend));
        // The stores may not exist yet when entering the demo returns, and later helpers take
        // their service from them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->services()->stores() != nullptr; }, 5000));
    }

    // Fresh stores of the signed-in workspace: nothing loaded yet.
    std::shared_ptr<WorkspaceStores> freshStores() {
        auto* services = app->services();
        // Uses the signed-in workspace's service, cache and session but has an inbox of its own
        // that nobody has loaded. It is kept in the list so that TearDown can wait for it even
        // after the test has let go of it. Needs signInCounting first.
        made.append(std::make_shared<WorkspaceStores>(services->stores()->api(), services->cache(),
                                                      services->workspace(), services->session(),
                                                      services->settings()));
        return made.last();
    }

    // Stores whose inbox holds the demo's list.
    std::shared_ptr<WorkspaceStores> loadedStores() {
        auto stores = freshStores();
        // Waits for the refresh, so a page made on these stores finds its entry at once instead of
        // starting in the loading state.
        test::await(stores->inbox()->restoreAndRefresh());
        return stores;
    }

    // The page is really shown, because loading and marking as read depend on it being on screen.
    // It keeps a pointer to the fixture's router, so it must go before the fixture does.
    std::unique_ptr<NotificationDetailView> show(const std::shared_ptr<WorkspaceStores>& stores,
                                                 const QString& id) {
        auto view = std::make_unique<NotificationDetailView>(app.get(), &router, stores, id);
        view->resize(800, 600);
        view->show();
        return view;
    }

    QStringList writtenIds() const {
        QStringList out;
        for (const auto& [id, read] : inbox->writes) {
            // Also fails the test if a notification was marked unread, so the returned ids stand
            // for reads alone.
            EXPECT_TRUE(read) << id.toStdString();
            out.append(id);
        }
        return out;
    }

    // Cache writes still running would land in the fixture's folder after it is removed.
    void TearDown() override {
        // Covers the stores made by the test and the application's own, which refresh
        // independently of each other.
        QList<std::shared_ptr<WorkspaceStores>> all = made;
        if (auto stores = app->services()->stores()) {
            all.append(stores);
        }
        for (const auto& stores : all) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !stores->inbox()->load().isRefreshing; }, 5000));
        }
        // The end of a refresh does not show that its cache write has landed, so the event loop
        // gets a little longer.
        QTest::qWait(100);
    }

    // The demo comes from the shell fixture, a base class, so it is already built when this member
    // is initialised.
    std::shared_ptr<CountingInbox> inbox = std::make_shared<CountingInbox>(demo);
    QList<std::shared_ptr<WorkspaceStores>> made;
    MacRouter router;
};

} // namespace

TEST(NotificationRowKinds, RulesPickTheKindLabelAndSymbolInOrder) {
    struct Case {
        const char* name;
        NotificationInboxEntry entry;
        const char* label;
        const char* symbol;
    };
    // Assignment is listed first and mention second, yet the result must be "Mention": the rules'
    // order decides, not the order of the reasons.
    NotificationInboxEntry mentionAndAssigned =
        entry("m", {category("assignments"), NotificationReason{"commentsAndReplies", "mention"}});
    NotificationInboxEntry reminderPayload = entry("r", {category("assignments")});
    // A reminder in the payload is enough by itself; the only category here is assignment, which
    // would otherwise give "Assigned".
    reminderPayload.payload.reminder = JSONValue("2026-01-01");
    NotificationInboxEntry updateReply = entry("u", {category("commentsAndReplies")});
    // The same category gives "Comment" without an update id and "Update" with one, so this case
    // and the plain comment below differ in that field alone.
    updateReply.payload.updateId = "up-1";
    // Most cases pair a winning rule with one that must lose. Read downwards, the precedence is
    // mention, reminder, assignment, status, reply to an update, comment, and "Update" for
    // whatever is left, including unknown categories and no reasons.
    const QList<Case> cases = {
        {"mention wins over assignment", mentionAndAssigned, "Mention", "at"},
        {"reminder in the payload", reminderPayload, "Reminder", "bell"},
        {"reminder category", entry("rc", {category("remindersAndDeadlines"), category("assignments")}),
         "Reminder", "bell"},
        {"assignment before status", entry("a", {category("statusChanges"), category("assignments")}),
         "Assigned", "person.badge.plus"},
        {"status", entry("s", {category("statusChanges"), category("commentsAndReplies")}), "Status",
         "circle.inset.filled"},
        {"reply to an update", updateReply, "Update", "doc.text"},
        {"comment", entry("c", {category("commentsAndReplies")}), "Comment", "bubble.left"},
        {"unknown category", entry("x", {category("somethingNew")}), "Update", "doc.text"},
        {"no reasons", entry("n"), "Update", "doc.text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(title(updateKind(c.entry)), c.label) << c.name;
        EXPECT_EQ(NotificationRow::kindSymbol(c.entry), c.symbol) << c.name;
    }
    // Every kind's symbol has a picture.
    for (UpdateKind kind : allUpdateKinds())
        EXPECT_FALSE(OrvaneSymbols::resourcePath(NotificationRow::symbol(kind)).isEmpty())
            << rawValue(kind).toStdString();
}

TEST(NotificationRowText, SummaryLineAndUnreadState) {
    NotificationInboxEntry plain = entry("p");
    EXPECT_EQ(NotificationRow::summaryParts(plain), QStringList{"Summary p"});

    NotificationInboxEntry full = entry("f");
    full.payload.actorName = "Mira";
    full.payload.via = "Email";
    // The actor brings its own leading dot and the channel its "via", so an absent part leaves no
    // stray separator, as the next case shows.
    EXPECT_EQ(NotificationRow::summaryParts(full), (QStringList{"Summary f", "· Mira", "via Email"}));
    NotificationInboxEntry channelOnly = entry("c");
    channelOnly.payload.via = "Slack";
    EXPECT_EQ(NotificationRow::summaryParts(channelOnly), (QStringList{"Summary c", "via Slack"}));
    // A summary that already begins with the actor's name names them once, on the line and aloud.
    struct Named {
        QString summary;
        bool actorRepeated;
    };
    // The name has to stand as a whole word at the start. "Mira:" counts, "Miranda" merely shares
    // its first letters, and in "Moved by Mira" the name comes last, so the latter two still get
    // the actor added.
    for (const Named& c : {Named{"Mira mentioned you in AB-1", false}, Named{"Mira: the tiles are in", false},
                           Named{"Miranda moved AB-2 to Done", true}, Named{"Moved by Mira", true}}) {
        NotificationInboxEntry named = entry("n");
        named.payload.summary = c.summary;
        named.payload.actorName = "Mira";
        const QStringList expected =
            c.actorRepeated ? QStringList{c.summary, "· Mira"} : QStringList{c.summary};
        EXPECT_EQ(NotificationRow::summaryParts(named), expected) << c.summary.toStdString();
        // The count is of letters, not of words: "Miranda moved AB-2 to Done" holds "Mira" once
        // and the added actor makes two. The title, "Title n", adds none.
        EXPECT_EQ(NotificationRow::accessibleText(named, QDateTime::currentDateTimeUtc()).count("Mira"),
                  c.actorRepeated ? 2 : 1)
            << c.summary.toStdString();
    }

    const NotificationInboxEntry unread = entry("u");
    const NotificationInboxEntry read = entry("r", {}, false);
    EXPECT_EQ(NotificationRow::dotColor(unread), OrvaneColor::info());
    // A read entry still gets a colour, fully transparent, rather than no dot at all.
    EXPECT_EQ(NotificationRow::dotColor(read).alpha(), 0);
    // An unread title is drawn with the face Medium is drawn with (the family's Medium, or the
    // nearest face where it has none), a read one in Regular.
    QFont medium = OrvaneFont::body();
    medium.setWeight(QFont::Medium);
    EXPECT_EQ(QFontInfo(NotificationRow::titleFont(unread)).styleName(), QFontInfo(medium).styleName());
    EXPECT_EQ(NotificationRow::titleFont(read).weight(), QFont::Normal);

    // The widget form draws without a delegate and is at least a row high.
    NotificationRow row(full);
    row.resize(row.sizeHint());
    EXPECT_GE(row.sizeHint().height(), NotificationRow::minimumHeight);
    QImage image(row.size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is filled before the row is drawn on it.
    image.fill(Qt::white);
    row.render(&image);
    EXPECT_TRUE(row.accessibleName().contains("Title f"));
}

TEST(NotificationRowText, TextsAreCutOnlyWhenTheRowLacksRoom) {
    NotificationInboxEntry moved = entry("m");
    moved.payload.title = "AB-11 Wash the wall";
    moved.payload.actorName = "Emeric Vold";
    moved.payload.via = "Email";
    const QDateTime now = DemoData::anchor();
    // Paints one row at the given width on a device that records the strings drawn, and returns
    // them. The entry is captured by reference, so each call draws the summary the loop has set
    // last.
    const auto drawn = [&](int width) {
        test::DrawnText device(QSize(width, NotificationRow::contentHeight()));
        QPainter painter(&device);
        NotificationRow::paint(painter, QRect(0, 0, width, NotificationRow::contentHeight()), moved, now);
        painter.end();
        return device.texts();
    };
    // Short, long and accented summaries, with and without the actor at the start, since the room
    // needed depends on the measured text.
    for (const QString& summary :
         {QString("Emeric Vold moved it to Done"), QString("moved it to Do"), QString("Site"),
          QString("Materials arrived"), QString("Ünïcode ✓ done")}) {
        moved.payload.summary = summary;
        // A summary that begins with the actor names them itself.
        const bool named = summary.startsWith("Emeric Vold");
        // A row with room for all of it.
        const QStringList shown = drawn(420);
        // The list is searched for whole strings, so a text cut short with an ellipsis would not
        // match: 420 has to be wide enough for title, summary and channel uncut.
        for (const QString& whole : {moved.payload.title, summary, QString("via Email")})
            EXPECT_TRUE(shown.contains(whole))
                << summary.toStdString() << ": " << shown.join(" | ").toStdString();
        EXPECT_EQ(shown.contains("· Emeric Vold"), !named) << shown.join(" | ").toStdString();
        // Squeezed, the summary gives way first.
        const QStringList squeezed = drawn(230);
        EXPECT_EQ(squeezed.contains("· Emeric Vold"), !named) << squeezed.join(" | ").toStdString();
        // Even "Site" is not drawn whole at 230, while the actor still is where it belongs on the
        // line.
        EXPECT_FALSE(squeezed.contains(summary)) << squeezed.join(" | ").toStdString();
    }
}

TEST_F(NotificationDetailTest, ShowingAnUnreadNotificationMarksItReadOnce) {
    NotificationInboxEntry unread = entry("n-unread", {category("assignments")});
    unread.payload.actorName = "Mira";
    unread.payload.workspaceName = "Alder";
    // The unread entry comes first, as the wait below looks at the first one in the store.
    demo->notifications = {unread, entry("n-read", {}, false)};
    signInCounting();
    auto stores = loadedStores();
    // Leaves just the writes caused by the pages shown from here on.
    inbox->writes.clear();

    auto view = show(stores, "n-unread");
    // No waiting is needed, because the store already holds the list.
    EXPECT_EQ(view->shown(), NotificationDetailView::Shown::entry);
    // Asks this page's own store, which is separate from the application's, whether the entry has
    // become read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stores->inbox()->notifications().value(0).isUnread(); }, 3000));
    // The store's change redraws the page; that is no reason to write again.
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_EQ(writtenIds(), QStringList{"n-unread"});
    // Actor, workspace and time are joined by dots; parts that are missing are left out, as the
    // next test shows with the time alone.
    EXPECT_EQ(view->metaText(), "Mira · Alder · " + RelativeDate::absolute(unread.createdAt));

    auto readView = show(stores, "n-read");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return readView->shown() == NotificationDetailView::Shown::entry; }, 5000));
    // quiet: a read entry is not written; a write would have gone by now
    QTest::qWait(50);
    // The first page is still open here, so this also shows that it has not written again in the
    // meantime.
    EXPECT_EQ(writtenIds(), QStringList{"n-unread"});
}

TEST_F(NotificationDetailTest, KeepsTheLastSeenVersionAndSaysWhenAnUnknownOneIsGone) {
    // Already read, so opening the page causes no write that could interfere with the refresh
    // below.
    demo->notifications = {entry("n1", {}, false)};
    signInCounting();
    auto stores = loadedStores();

    auto view = show(stores, "n1");
    ASSERT_EQ(view->shown(), NotificationDetailView::Shown::entry);
    // No actor and no workspace: only the day.
    EXPECT_EQ(view->metaText(), RelativeDate::absolute(demo->notifications[0].createdAt));

    // The service now lists n2 alone. After the refresh the store no longer has n1, and the open
    // page must go on showing the copy it has seen.
    demo->notifications = {entry("n2")};
    test::await(stores->inbox()->refresh());
    ASSERT_TRUE(stores->inbox()->notifications().value(0).id == "n2");
    EXPECT_EQ(view->shown(), NotificationDetailView::Shown::entry);
    ASSERT_TRUE(view->currentEntry());
    EXPECT_EQ(view->currentEntry()->payload.title, "Title n1");

    // This id was never in the loaded list, so there is no earlier copy to keep and the page says
    // the entry is gone.
    auto gone = show(stores, "missing");
    EXPECT_EQ(gone->shown(), NotificationDetailView::Shown::gone);
    EXPECT_FALSE(gone->currentEntry());
}

TEST_F(NotificationDetailTest, WaitsForTheInboxThenShowsTheEntryOrTheGoneState) {
    demo->notifications = {entry("n1")};
    signInCounting();

    // Unloaded on purpose: with loaded stores the page would have its entry straight away and
    // never show the loading state.
    auto stores = freshStores();
    // Nothing is asked for until the page is on screen (the demo may then answer at once).
    NotificationDetailView view(app.get(), &router, stores, "n1");
    EXPECT_EQ(view.shown(), NotificationDetailView::Shown::loading);
    EXPECT_EQ(view.loadingText(), "Loading update…");
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(view.shown(), NotificationDetailView::Shown::loading);
    // Showing the page is what starts the load; until then it stays in the loading state however
    // long the event loop runs.
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown() == NotificationDetailView::Shown::entry; }, 5000));
    // Shown unread once the list arrived: marked read then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return writtenIds() == QStringList{"n1"}; }, 3000));

    // A second set of stores, because the first has loaded its inbox by now and could no longer
    // show a page waiting for it.
    auto other = freshStores();
    NotificationDetailView missing(app.get(), &router, other, "nowhere");
    EXPECT_EQ(missing.shown(), NotificationDetailView::Shown::loading);
    // The id can be called gone only once the list has arrived without it, so the page goes from
    // loading to gone and not there at once.
    missing.show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return missing.shown() == NotificationDetailView::Shown::gone; }, 5000));
}

TEST_F(NotificationDetailTest, OpenPushesItemPagesAndNavigatesElsewhere) {
    NotificationInboxEntry issue = entry("n-issue");
    // An issue with an id has a page of its own, an activity belongs to a section of the sidebar,
    // and the third entry has no subject and so no destination.
    issue.payload.subjectType = NotificationSubjectType(NotificationSubjectType::issue);
    issue.payload.subjectId = "iss-1";
    NotificationInboxEntry activity = entry("n-activity");
    activity.payload.subjectType = NotificationSubjectType(NotificationSubjectType::crmActivity);
    NotificationInboxEntry nowhere = entry("n-nowhere");
    demo->notifications = {issue, activity, nowhere};
    signInCounting();
    auto stores = loadedStores();

    auto issueView = show(stores, "n-issue");
    ASSERT_TRUE(issueView->openButton());
    issueView->openButton()->click();
    // An item page is put on the path, so going back returns to where the person was.
    EXPECT_EQ(router.path(),
              QList<ContentSelection>{ContentSelection::of(ContentSelection::Kind::issue, "iss-1")});

    auto activityView = show(stores, "n-activity");
    ASSERT_TRUE(activityView->openButton());
    activityView->openButton()->click();
    // A section is navigated to instead: the sidebar changes and the path is emptied, which also
    // removes the issue pushed a moment ago.
    EXPECT_EQ(router.sidebar().kind, SidebarItem::Kind::actions);
    EXPECT_TRUE(router.path().isEmpty());

    // From the settings section an item route is opened, not stacked over the settings.
    router.showSettings();
    // Called on the page directly, without its button. The same route that was pushed before must
    // now leave the settings section and start the path with the issue.
    issueView->open();
    EXPECT_NE(router.sidebar().kind, SidebarItem::Kind::settings);
    EXPECT_EQ(router.path().value(0), ContentSelection::of(ContentSelection::Kind::issue, "iss-1"));

    auto nowhereView = show(stores, "n-nowhere");
    // No destination means no route, and the page then has no button rather than one that does
    // nothing.
    EXPECT_FALSE(nowhereView->route());
    EXPECT_EQ(nowhereView->openButton(), nullptr);
}

} // namespace orvane::ORVANE_TEST_FILE
