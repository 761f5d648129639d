/*
 * Checks the activity feed of one issue: its comment cards, the lines for field changes and the
 * tombstones of removed comments. The feed draws what the issue's store holds, so tests change the
 * store or act on a card and then read the feed's entries. Extra events and comments go into the
 * back end before the issue is loaded, because the feed gets them through that load. Entries
 * appear at once while their heights are measured in steps, so tests that read positions first
 * wait until building is over.
 */
#include "app/work/ActivityFeedView.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/workspace/MemberMention.h"
#include "tests/app/work/WorkViewsFixture.h"
#include "tests/support/InWindowPrompt.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// Changes of the issue, older than every seeded event.
void addChanges(WorkViewsBackend* backend, int count) {
    for (int i = 0; i < count; ++i) {
        ActivityEvent event;
        // Padding keeps the ids the same length: 7 becomes "activity-long-0007".
        event.id = QString("activity-long-%1").arg(i, 4, 10, QChar('0'));
        event.entityType = ActivityEntityType::issue;
        event.entityId = "issue-ab-1";
        // Every seventh summary is long enough to wrap in a narrow feed, so row heights differ and
        // have to be measured. Of 300 events, 43 are long.
        event.summary = i % 7 == 0
                            ? "changed the estimate of this issue, then wrote at some length about why the "
                              "first guess was off by a week and what the crew learned from it"
                            : "changed the estimate";
        // Each event is one second older than the one before, so they are appended newest first
        // and no two share a time.
        event.createdAt = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-i);
        backend->activity.append(event);
    }
}

// Pages through the whole thread, as "Load older activity" does.
void loadEveryPage(IssueDetailStore* store) {
    // Each page is awaited before the flag is read again. The loop also ends if the store has no
    // detail.
    while (store->detail() && store->detail()->activityHasMore)
        await(store->loadOlderActivity());
}

// Opening is left to each test instead of SetUp, so that a test can seed the back end or choose a
// role before the issue loads.
class ActivityFeedViewTest : public WorkViewsFixture {
protected:
    void open(WorkspaceRole role = WorkspaceRole::member) {
        signIn(role);
        store = loadedIssue();
        feed = std::make_unique<ActivityFeedView>(store.get(), stores, app.get());
        feed->resize(640, 900);
        feed->show();
    }
    // The feed goes before the base fixture takes down the app and stores it was given.
    void TearDown() override {
        feed.reset();
        WorkViewsFixture::TearDown();
    }
    QList<ActivityFeedView::EntryKind> kinds() const {
        QList<ActivityFeedView::EntryKind> out;
        for (const auto& entry : feed->entries())
            out.append(entry.kind);
        return out;
    }

    // The feed gets only a raw pointer to this store. Members are destroyed in reverse order, so
    // declaring the store first makes it outlive the feed.
    std::shared_ptr<IssueDetailStore> store;
    std::unique_ptr<ActivityFeedView> feed;
};

TEST_F(ActivityFeedViewTest, ARemovedCommentBecomesATombstoneAndComesBack) {
    open();
    CommentCard* card = feed->card("comment-2");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->menuButton()->isVisibleTo(card)); // the viewer wrote it
    // Asked inside the window first: Cancel keeps it, Remove comment removes it.
    auto seen = answerInWindow(feed.get(), "SheetPromptReject");
    // The answer has to be arranged before this call, because the question has already been asked
    // when it returns. False means that the card asks first.
    card->remove(false);
    EXPECT_TRUE(seen->asked);
    EXPECT_FALSE(seen->ownWindow);
    EXPECT_EQ(seen->title, "Remove this comment?");
    // quiet: time for what must not happen
    QTest::qWait(50);
    // The same pointer, not just a card with the same id: cancelling leaves the widget itself in
    // place.
    EXPECT_EQ(feed->card("comment-2"), card);
    // The earlier answer served the first question; the second one needs its own.
    seen = answerInWindow(feed.get(), "SheetPromptAccept");
    card->remove(false);
    EXPECT_TRUE(seen->asked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->tombstoneRow("comment-2") != nullptr; }, 5000));
    EXPECT_EQ(feed->card("comment-2"), nullptr);
    const QString author = workspace->lookup().userName(DemoData::currentUserID);
    EXPECT_TRUE(feed->tombstoneRow("comment-2")->text().startsWith("Comment by " + author + ", written "))
        << feed->tombstoneRow("comment-2")->text().toStdString();

    feed->tombstoneRow("comment-2")->restore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->card("comment-2") != nullptr; }, 5000));
    EXPECT_EQ(feed->tombstoneRow("comment-2"), nullptr);
    // Restoring clears the archive date on the comment and doesn't just bring the card back into
    // view.
    EXPECT_FALSE(feed->card("comment-2")->comment().archivedAt);
    // Neither the removal nor the return raises a toast; the tombstone is the only notice.
    EXPECT_TRUE(toastTitles().isEmpty());
}

TEST_F(ActivityFeedViewTest, AFailedRemovalLeavesTheCardAndSaysWhy) {
    open();
    backend->failures.insert("editComment", serverRefusal("Not yours."));
    // True skips the question, so no answer is arranged here and the request goes straight to the
    // back end.
    feed->card("comment-2")->remove(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastBodies().isEmpty(); }, 5000));
    EXPECT_EQ(toastBodies(), QStringList{"Not yours."});
    // The toast alone is not enough: the card must still be there, with no tombstone beside it.
    EXPECT_NE(feed->card("comment-2"), nullptr);
    EXPECT_EQ(feed->tombstoneRow("comment-2"), nullptr);
}

TEST_F(ActivityFeedViewTest, UnknownAuthorsAreCalledUnknown) {
    IssueComment orphan = DemoData::comments().first();
    orphan.id = "comment-orphan";
    orphan.authorId = "5b1c0d2e-0000-4000-8000-000000000001"; // left the workspace
    IssueComment anonymous = orphan;
    anonymous.id = "comment-anonymous";
    // Two ways to have no known author: an id that matches no member, and no id at all. Both must
    // read the same.
    anonymous.authorId.reset();
    backend->comments.append({orphan, anonymous});
    for (const IssueComment& comment : {orphan, anonymous}) {
        ActivityEvent event;
        event.id = "activity-" + comment.id;
        event.entityType = ActivityEntityType::comment;
        // As the demo names them: the issue, with the comment in the details.
        event.entityId = issueId;
        // This entry links the event to its comment. The event's entity id names the issue, so it
        // can't tell the two comments apart.
        event.metadata.insert("commentId", JSONValue(comment.id));
        event.summary = "commented";
        event.createdAt = comment.createdAt;
        backend->activity.append(event);
    }
    open();
    ASSERT_TRUE(feed->card("comment-orphan"));
    ASSERT_TRUE(feed->card("comment-anonymous"));
    EXPECT_EQ(feed->card("comment-orphan")->authorText(), "Unknown");
    EXPECT_EQ(feed->card("comment-anonymous")->authorText(), "Unknown");
    // Only admins and owners manage a comment that is nobody's.
    EXPECT_FALSE(feed->card("comment-anonymous")->menuButton()->isVisibleTo(feed->card("comment-anonymous")));
    // Its tombstone names nobody else either.
    await(store->archiveComment("comment-anonymous"));
    // No polling is needed: when the archive call has finished, the feed already shows the
    // tombstone.
    ASSERT_TRUE(feed->tombstoneRow("comment-anonymous"));
    EXPECT_TRUE(feed->tombstoneRow("comment-anonymous")->text().startsWith("Comment by Unknown, "));
}

TEST_F(ActivityFeedViewTest, ALongThreadIsMeasuredInStepsAndAFilterKeepsWhatItMeasured) {
    // Added before opening, so that the events are part of the thread when it loads.
    addChanges(backend.get(), 300);
    open();
    loadEveryPage(store.get());
    // Every entry is there at once, in the store's order; the heights follow in steps.
    const auto ids = [this] {
        QList<QString> out;
        for (const auto& entry : feed->entries())
            out.append(entry.eventId);
        return out;
    };
    const auto visibleIds = [this] {
        QList<QString> out;
        for (const ActivityEvent& event : store->visibleActivity())
            out.append(event.id);
        return out;
    };
    // Compared without waiting for the measuring, which shows that entries don't arrive bit by
    // bit.
    EXPECT_EQ(ids(), visibleIds());
    // The 300 added changes plus the seeded events, so nothing was lost in paging.
    EXPECT_GT(ids().size(), 300);
    EXPECT_TRUE(feed->card("comment-2"));

    store->setActivityFilter(ActivityFilter::changes);
    // The filter takes effect within the call; only the heights are waited for below.
    EXPECT_EQ(ids(), visibleIds());
    EXPECT_FALSE(kinds().contains(ActivityFeedView::EntryKind::comment));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !feed->isBuilding(); }, 10000));
    // Measured entries do not overlap and keep the order.
    const QList<ActivityFeedView::Entry> shown = feed->entries();
    // QRect's bottom is its last row of pixels: an entry at 0 with height 20 ends at 19, so a
    // neighbour starting at 20 passes the strict comparison. An overlap of a single row fails.
    for (qsizetype i = 1; i < shown.size(); ++i)
        ASSERT_GT(feed->entryRect(shown[i].eventId).top(), feed->entryRect(shown[i - 1].eventId).bottom())
            << i;

    store->setActivityFilter(ActivityFilter::all);
    EXPECT_EQ(ids(), visibleIds());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !feed->isBuilding(); }, 10000));
    // The comment was filtered out while the changes were measured. Its card must be back and
    // really visible, not just known to the feed.
    ASSERT_TRUE(feed->card("comment-2"));
    EXPECT_TRUE(feed->card("comment-2")->isVisibleTo(feed.get()));
}

TEST_F(ActivityFeedViewTest, APostedCommentAndAFieldChangeShowAtOnce) {
    open();
    const QString me = workspace->lookup().userName(DemoData::currentUserID);

    const IssueComment posted = await(store->addComment("Sill is out, **new oak** goes in tomorrow."));
    ASSERT_FALSE(feed->entries().isEmpty());
    // The newest entry comes first, so whatever was just posted or changed is read from the front.
    EXPECT_EQ(feed->entries().first().kind, ActivityFeedView::EntryKind::comment);
    ASSERT_TRUE(feed->card(posted.id));
    // The text still has its asterisks: bold marks are left as written at this stage.
    EXPECT_EQ(feed->card(posted.id)->renderedText(), posted.bodyMd);

    // Held at the service: the line is there before the answer, and stays after it.
    backend->gate.hold("updateIssue:" + issueId);
    UpdateIssueInput input;
    input.priority = IssuePriority::urgent;
    // Not awaited yet. The call is held at the gate, so the line checked next can't come from the
    // service's answer.
    auto saving = store->update(input, {IssueField::priority});
    ASSERT_EQ(feed->entries().first().kind, ActivityFeedView::EntryKind::change);
    const QString line = feed->entries().first().eventId;
    EXPECT_EQ(feed->changeText(line), me + " set priority to Urgent");
    backend->gate.releaseAll();
    await(std::move(saving));
    // The id is unchanged after the answer, so the line was kept and not swapped for another.
    EXPECT_EQ(feed->entries().first().eventId, line);

    // One that the service refuses goes again.
    backend->gate.hold("updateIssue:" + issueId);
    // The gate delays the refusal, which leaves time to see the line before it is taken back.
    backend->failures.insert("updateIssue:" + issueId, serverRefusal("No."));
    UpdateIssueInput refused;
    refused.assigneeId = Patch<QString>(DemoData::teammateID);
    QSet<IssueField> fields{IssueField::assignee};
    auto failing = store->update(refused, fields);
    const QString assigned = feed->entries().first().eventId;
    EXPECT_EQ(feed->changeText(assigned),
              me + " set assignee to " + workspace->lookup().userName(DemoData::teammateID));
    backend->gate.releaseAll();
    // The failure reaches whoever awaits the update. The feed drops the refused line by itself,
    // and the earlier priority change is first again.
    EXPECT_THROW(await(std::move(failing)), APIError);
    EXPECT_EQ(feed->entries().first().eventId, line);
}

TEST_F(ActivityFeedViewTest, TheReadingPositionHoldsAcrossChanges) {
    addChanges(backend.get(), 200);
    signIn();
    store = loadedIssue();
    loadEveryPage(store.get());
    QScrollArea area;
    area.setWidgetResizable(true);
    // Built here and not through open(), because the feed must sit in a scroll area. The area
    // takes ownership in setWidget and deletes it at the end of the test.
    auto* feedInArea = new ActivityFeedView(store.get(), stores, app.get());
    area.setWidget(feedInArea);
    area.resize(640, 500);
    area.show();
    // The scroll range depends on the measured heights, so the middle is only meaningful when
    // building is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !feedInArea->isBuilding(); }, 10000));
    QScrollBar* bar = area.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();

    // The entry at the top of the window, and where it stands.
    QString reading;
    // Finds the first entry that reaches below the top of the viewport. With the bar at 500, an
    // entry ending at 480 is passed over and one ending at 530 is taken.
    for (const auto& entry : feedInArea->entries()) {
        if (feedInArea->entryRect(entry.eventId).bottom() - bar->value() > 0) {
            reading = entry.eventId;
            break;
        }
    }
    ASSERT_FALSE(reading.isEmpty());
    // The distance from the viewport's top, read afresh at each call. It is negative when the
    // entry is partly scrolled off: a top of 470 with the bar at 500 gives -30.
    const auto place = [&] { return feedInArea->entryRect(reading).top() - bar->value(); };
    const int before = place();

    const IssueComment posted =
        await(store->addComment("A long one.\n\nWith a second paragraph,\n\nand a third."));
    QCoreApplication::processEvents();
    // The new comment pushes every older entry down, so the scroll bar has to move by the same
    // amount for this to hold.
    EXPECT_EQ(place(), before);
    EXPECT_EQ(feedInArea->entries().first().kind, ActivityFeedView::EntryKind::comment);
    UpdateIssueInput input;
    input.priority = IssuePriority::low; // the seeded issue's is high
    await(store->update(input, {IssueField::priority}));
    QCoreApplication::processEvents();
    EXPECT_EQ(place(), before);
    // Opening a card's editor above the reader grows it; what is read stays in place.
    CommentCard* card = feedInArea->card(posted.id);
    ASSERT_TRUE(card);
    card->startEditing();
    QCoreApplication::processEvents();
    EXPECT_EQ(place(), before);
    // Closing the editor shrinks the card again, so the correction has to work in both directions.
    card->cancelEditing();
    QCoreApplication::processEvents();
    EXPECT_EQ(place(), before);

    // A refresh brings the first page again; the older pages, and the place, stay.
    const qsizetype held = store->detail()->activity.size();
    await(store->refresh());
    QCoreApplication::processEvents();
    // The count stays the same because the comment and the priority change were already there as
    // local events. A smaller count would mean lost older pages, a larger one that local and
    // service events stood side by side.
    EXPECT_EQ(store->detail()->activity.size(), held);
    for (const ActivityEvent& event : store->detail()->activity)
        ASSERT_FALSE(event.id.startsWith("local-"))
            << "the service's own events take the place of the local ones";
    EXPECT_EQ(feedInArea->entries().size(), held);
    EXPECT_EQ(place(), before);
}

TEST_F(ActivityFeedViewTest, AdminsManageEveryComment) {
    open(WorkspaceRole::admin);
    // Visibility is asked relative to the card, so it doesn't matter whether the card itself is on
    // screen.
    EXPECT_TRUE(feed->card("comment-1")->menuButton()->isVisibleTo(feed->card("comment-1")));
}

TEST_F(ActivityFeedViewTest, MentionsReadAsTheirLabels) {
    open();
    EXPECT_EQ(feed->card("comment-2")->renderedText(), "Thanks @Emeric Vold — I'll meet you there at 9.");
    QString many;
    const QString link = MemberMention::markdown(DemoData::teammateID, "Em").value();
    // One link more than a text turns into labels: the first 30 are replaced and the last stays as
    // written.
    for (int i = 0; i < 31; ++i)
        many += link + " ";
    const QString shown = CommentCard::rendered(many);
    EXPECT_EQ(shown.count("@Em "), 30);
    EXPECT_TRUE(shown.endsWith(link + " "));
}

TEST_F(ActivityFeedViewTest, TheFilterHidesAndCountsStay) {
    open();
    // Taken before any filter is set. The number describes the thread, not the rows shown at the
    // moment.
    const QString count = feed->headerCount();
    EXPECT_FALSE(count.isEmpty());
    store->setActivityFilter(ActivityFilter::changes);
    EXPECT_FALSE(kinds().contains(ActivityFeedView::EntryKind::comment));
    EXPECT_EQ(feed->headerCount(), count);
    store->setActivityFilter(ActivityFilter::comments);
    for (const auto kind : kinds())
        EXPECT_EQ(kind, ActivityFeedView::EntryKind::comment);
}

TEST_F(ActivityFeedViewTest, EditingSavesTheDraftAsTyped) {
    open();
    CommentCard* card = feed->card("comment-2");
    card->startEditing();
    // The editor starts from the comment's stored source, not from the text shown on the card.
    EXPECT_EQ(card->editor()->toPlainText(), DemoData::comments().at(1).bodyMd);
    // The spaces at both ends are deliberate: saving must not trim them.
    card->editor()->setPlainText("  New words ");
    card->save();
    // The card is looked up again at each poll, so the wait doesn't rely on the pointer taken
    // before saving.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !feed->card("comment-2")->isEditing(); }, 5000));
    EXPECT_EQ(store->detail()->comments.at(1).bodyMd, "  New words ");
}

TEST(TombstoneSentence, ReadsAsOneSentence) {
    const QDateTime now = QDateTime(QDate(2030, 5, 10), QTime(12, 0), QTimeZone::utc());
    // Both ages count back from the time passed in: 10,800 seconds reads "3h ago" and 120 seconds
    // "2m ago".
    EXPECT_EQ(TombstoneRow::sentence("Ada", now.addSecs(-3 * 3600), now.addSecs(-120), now),
              "Comment by Ada, written 3h ago, was removed 2m ago.");
    // Under a minute reads "just now", and without a removal time the sentence simply ends after
    // "removed".
    EXPECT_EQ(TombstoneRow::sentence("Ada", now.addSecs(-30), std::nullopt, now),
              "Comment by Ada, written just now, was removed.");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
