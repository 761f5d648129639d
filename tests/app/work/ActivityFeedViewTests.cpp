#include "app/work/ActivityFeedView.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/workspace/MemberMention.h"
#include "tests/app/work/WorkViewsFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class ActivityFeedViewTest : public WorkViewsFixture {
protected:
    void open(WorkspaceRole role = WorkspaceRole::member) {
        signIn(role);
        store = loadedIssue();
        feed = std::make_unique<ActivityFeedView>(store.get(), stores, app.get());
        feed->resize(640, 900);
        feed->show();
    }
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

    std::shared_ptr<IssueDetailStore> store;
    std::unique_ptr<ActivityFeedView> feed;
};

TEST_F(ActivityFeedViewTest, ARemovedCommentBecomesATombstoneAndComesBack) {
    open();
    CommentCard* card = feed->card("comment-2");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->menuButton()->isVisibleTo(card)); // the viewer wrote it
    card->remove(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->tombstoneRow("comment-2") != nullptr; }, 5000));
    EXPECT_EQ(feed->card("comment-2"), nullptr);
    const QString author = workspace->lookup().userName(DemoData::currentUserID);
    EXPECT_TRUE(feed->tombstoneRow("comment-2")->text().startsWith("Comment by " + author + ", written "))
        << feed->tombstoneRow("comment-2")->text().toStdString();

    feed->tombstoneRow("comment-2")->restore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed->card("comment-2") != nullptr; }, 5000));
    EXPECT_EQ(feed->tombstoneRow("comment-2"), nullptr);
    EXPECT_FALSE(feed->card("comment-2")->comment().archivedAt);
    EXPECT_TRUE(toastTitles().isEmpty());
}

TEST_F(ActivityFeedViewTest, AFailedRemovalLeavesTheCardAndSaysWhy) {
    open();
    backend->failures.insert("editComment", serverRefusal("Not yours."));
    feed->card("comment-2")->remove(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastBodies().isEmpty(); }, 5000));
    EXPECT_EQ(toastBodies(), QStringList{"Not yours."});
    EXPECT_NE(feed->card("comment-2"), nullptr);
    EXPECT_EQ(feed->tombstoneRow("comment-2"), nullptr);
}

TEST_F(ActivityFeedViewTest, UnknownAuthorsAreCalledUnknown) {
    IssueComment orphan = DemoData::comments().first();
    orphan.id = "comment-orphan";
    orphan.authorId = "5b1c0d2e-0000-4000-8000-000000000001"; // left the workspace
    IssueComment anonymous = orphan;
    anonymous.id = "comment-anonymous";
    anonymous.authorId.reset();
    backend->comments.append({orphan, anonymous});
    for (const IssueComment& comment : {orphan, anonymous}) {
        ActivityEvent event;
        event.id = "activity-" + comment.id;
        event.entityType = ActivityEntityType::comment;
        // As the demo names them: the issue, with the comment in the details.
        event.entityId = issueId;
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
    ASSERT_TRUE(feed->tombstoneRow("comment-anonymous"));
    EXPECT_TRUE(feed->tombstoneRow("comment-anonymous")->text().startsWith("Comment by Unknown, "));
}

TEST_F(ActivityFeedViewTest, ALongThreadIsBuiltInBatchesInItsOrderAndARebuildStartsOver) {
    const int extra = 3 * ActivityFeedView::laterBatch;
    for (int i = 0; i < extra; ++i) {
        ActivityEvent event;
        event.id = QString("activity-long-%1").arg(i, 4, 10, QChar('0'));
        event.entityType = ActivityEntityType::issue;
        event.entityId = issueId;
        event.summary = "changed the estimate";
        event.createdAt = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-i);
        backend->activity.append(event);
    }
    open();
    const qsizetype total = store->visibleActivity().size();
    ASSERT_GT(total, ActivityFeedView::firstBatch);
    // The first batch is there at once; the rest follows without blocking the window.
    EXPECT_EQ(feed->entries().size(), ActivityFeedView::firstBatch);
    EXPECT_TRUE(feed->isBuilding());
    EXPECT_TRUE(feed->card("comment-2")); // cards of the first batch answer at once

    // A change in the middle of the build starts it over from the new thread.
    store->setActivityFilter(ActivityFilter::changes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !feed->isBuilding(); }, 5000));
    const QList<ActivityEvent> visible = store->visibleActivity();
    ASSERT_EQ(feed->entries().size(), visible.size());
    for (qsizetype i = 0; i < visible.size(); ++i)
        ASSERT_EQ(feed->entries().at(i).eventId, visible.at(i).id) << i;
    EXPECT_FALSE(kinds().contains(ActivityFeedView::EntryKind::comment));

    store->setActivityFilter(ActivityFilter::all);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !feed->isBuilding(); }, 5000));
    EXPECT_EQ(feed->entries().size(), total);
    ASSERT_TRUE(feed->card("comment-2"));
    EXPECT_TRUE(feed->card("comment-2")->isVisibleTo(feed.get()));
}

TEST_F(ActivityFeedViewTest, AdminsManageEveryComment) {
    open(WorkspaceRole::admin);
    EXPECT_TRUE(feed->card("comment-1")->menuButton()->isVisibleTo(feed->card("comment-1")));
}

TEST_F(ActivityFeedViewTest, MentionsReadAsTheirLabels) {
    open();
    EXPECT_EQ(feed->card("comment-2")->renderedText(), "Thanks @Emeric Vold — I'll meet you there at 9.");
    QString many;
    const QString link = MemberMention::markdown(DemoData::teammateID, "Em").value();
    for (int i = 0; i < 31; ++i)
        many += link + " ";
    const QString shown = CommentCard::rendered(many);
    EXPECT_EQ(shown.count("@Em "), 30);
    EXPECT_TRUE(shown.endsWith(link + " "));
}

TEST_F(ActivityFeedViewTest, TheFilterHidesAndCountsStay) {
    open();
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
    EXPECT_EQ(card->editor()->toPlainText(), DemoData::comments().at(1).bodyMd);
    card->editor()->setPlainText("  New words ");
    card->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !feed->card("comment-2")->isEditing(); }, 5000));
    EXPECT_EQ(store->detail()->comments.at(1).bodyMd, "  New words ");
}

TEST(TombstoneSentence, ReadsAsOneSentence) {
    const QDateTime now = QDateTime(QDate(2030, 5, 10), QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(TombstoneRow::sentence("Ada", now.addSecs(-3 * 3600), now.addSecs(-120), now),
              "Comment by Ada, written 3h ago, was removed 2m ago.");
    EXPECT_EQ(TombstoneRow::sentence("Ada", now.addSecs(-30), std::nullopt, now),
              "Comment by Ada, written just now, was removed.");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
