#include "app/assistant/chat/ChatRowView.h"
#include "app/assistant/chat/ChatStyle.h"
#include "app/assistant/chat/ChatTranscriptView.h"
#include "app/assistant/chat/ScrollToBottomPill.h"

#include <gtest/gtest.h>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace orvane::ORVANE_TEST_FILE {
namespace {

class ChatTranscriptViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChatMotion::setReduced(true);
        content = new QWidget;
        content->setFixedHeight(1000);
        view = std::make_unique<ChatTranscriptView>(0, content, [this](std::function<void()> action) {
            ++controlsMade;
            return new ScrollToBottomPill(std::move(action));
        });
        view->resize(300, 200);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override { ChatMotion::setReduced(false); }

    QScrollBar* bar() const { return view->verticalScrollBar(); }
    // Lines up the bottom of the visible area `below` points above the end of the content.
    void scrollTo(int below) {
        const int contentEnd = view->widget()
                                   ->findChild<QWidget*>(QStringLiteral("chat-transcript-bottom"))
                                   ->geometry()
                                   .bottom() +
                               1;
        bar()->setValue(contentEnd - below - view->viewport()->height());
    }

    QWidget* content = nullptr;
    std::unique_ptr<ChatTranscriptView> view;
    int controlsMade = 0;
};

TEST_F(ChatTranscriptViewTest, FollowsTheBottomOnlyWhileThere) {
    view->setFollowKey(1);
    EXPECT_EQ(bar()->value(), bar()->maximum());
    EXPECT_TRUE(view->isAtBottom());
    EXPECT_EQ(view->scrollControlWidget(), nullptr);

    // 40 points below the visible area still counts as the bottom; 41 does not.
    scrollTo(40);
    EXPECT_TRUE(view->isAtBottom());
    scrollTo(41);
    EXPECT_FALSE(view->isAtBottom());
    ASSERT_NE(view->scrollControlWidget(), nullptr);
    EXPECT_EQ(controlsMade, 1);

    // Content grows and the key changes while scrolled up: nothing moves, the control stays.
    const int held = bar()->value();
    content->setFixedHeight(1400);
    view->setFollowKey(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(bar()->value(), held);
    ASSERT_NE(view->scrollControlWidget(), nullptr);

    // The control sits below the text, 12 points above the bottom edge, and brings the person
    // back.
    QWidget* control = view->scrollControlWidget();
    EXPECT_GT(control->geometry().top(), view->viewport()->geometry().bottom());
    EXPECT_EQ(control->geometry().bottom() + 1, view->height() - 12);
    QTest::mouseClick(control, Qt::LeftButton);
    EXPECT_EQ(bar()->value(), bar()->maximum());
    EXPECT_TRUE(view->isAtBottom());
    EXPECT_EQ(view->scrollControlWidget(), nullptr);

    // Back at the bottom, new content is followed again.
    content->setFixedHeight(1800);
    view->setFollowKey(3);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return bar()->maximum() > 1400 && bar()->value() == bar()->maximum(); }, 1000));
}

TEST(ChatTranscriptViewShortTest, ShortContentNeverShowsTheControl) {
    ChatMotion::setReduced(true);
    auto* content = new QWidget;
    content->setFixedHeight(50);
    int controlsMade = 0;
    ChatTranscriptView view(0, content, [&](std::function<void()> action) {
        ++controlsMade;
        return new ScrollToBottomPill(std::move(action));
    });
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFollowKey(1);
    view.verticalScrollBar()->setValue(0);
    EXPECT_TRUE(view.isAtBottom());
    EXPECT_EQ(view.scrollControlWidget(), nullptr);
    EXPECT_EQ(controlsMade, 0);
    ChatMotion::setReduced(false);
}

TEST(ChatTranscriptViewAnimationTest, AnimatedScrollReachesTheEndOfGrowingContent) {
    ChatMotion::setReduced(false);
    auto* content = new QWidget;
    content->setFixedHeight(800);
    ChatTranscriptView view(
        0, content, [](std::function<void()> action) { return new ScrollToBottomPill(std::move(action)); });
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFollowKey(1);
    content->setFixedHeight(1200);
    view.setFollowKey(2);
    // Laid out after the key changed, the taller content still ends in view.
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return bar->maximum() >= 1000 && bar->value() == bar->maximum(); }, 2000));
    EXPECT_TRUE(view.isAtBottom());
}

ChatToolStep step(const QString& id, const QString& label, ChatToolStep::Status status) {
    ChatToolStep value;
    value.id = id;
    value.label = label;
    value.status = status;
    value.tool = QStringLiteral("search_work");
    return value;
}

TEST(ChatRowsStackTest, GapsAndRowIdentity) {
    ChatToolStep running =
        step(QStringLiteral("t1"), QStringLiteral("Searching"), ChatToolStep::Status::running);
    running.message = QStringLiteral("Still looking");
    QList<ChatEntry> entries = {
        ChatEntry::user(QStringLiteral("u1"), QStringLiteral("Find the gutter issue")),
        ChatEntry::tool(running),
        ChatEntry::tool(
            step(QStringLiteral("t2"), QStringLiteral("Create issue"), ChatToolStep::Status::proposed)),
        ChatEntry::assistant(QStringLiteral("a1"), QStringLiteral("Here it is."), false),
    };
    int built = 0;
    ChatRowsStack stack(ChatTranscriptFolding::fold(entries), [&](const ChatRow& row) -> QWidget* {
        ++built;
        return new ChatRowView(row, nullptr, {}, {});
    });
    stack.resize(400, 600);
    stack.show();
    ASSERT_EQ(built, 4);
    const QStringList ids = {"u1", "t1", "t2", "a1"};
    const QList<int> gaps = {0, 16, 8, 16};
    for (int i = 0; i < ids.size(); ++i) {
        QWidget* view = stack.rowView(ids[i]);
        ASSERT_NE(view, nullptr) << ids[i].toStdString();
        EXPECT_EQ(view->parentWidget()->layout()->contentsMargins().top(), gaps[i]) << ids[i].toStdString();
    }

    // The running step is opened, then its status changes: same view, updated in place.
    auto* toolRow = qobject_cast<ChatRowView*>(stack.rowView(QStringLiteral("t1")));
    ASSERT_NE(toolRow, nullptr);
    ChatToolStep failed = running;
    failed.status = ChatToolStep::Status::failed;
    entries[1] = ChatEntry::tool(failed);
    entries.removeAt(2);
    stack.setRows(ChatTranscriptFolding::fold(entries));
    EXPECT_EQ(built, 4);
    EXPECT_EQ(stack.rowView(QStringLiteral("t1")), toolRow);
    EXPECT_EQ(stack.rowView(QStringLiteral("t2")), nullptr);
    EXPECT_EQ(stack.rowView(QStringLiteral("a1"))->parentWidget()->layout()->contentsMargins().top(), 16);
}

// A long chat opens with only its newest rows built; scrolling up builds the older ones
// without moving what the person reads, and another chat starts again from its newest rows.
TEST(ChatRowsStackTest, OlderRowsOfALongChatAreBuiltAsThePersonScrollsUp) {
    ChatMotion::setReduced(true);
    auto chat = [](const QString& prefix, int count) {
        QList<ChatEntry> entries;
        for (int i = 0; i < count; ++i)
            entries << ChatEntry::user(prefix + QString::number(i), QStringLiteral("Message %1").arg(i));
        return ChatTranscriptFolding::fold(entries);
    };
    const int total = ChatRowsStack::rowBatch * 2 + 10;
    int built = 0;
    auto* stack = new ChatRowsStack(chat(QStringLiteral("m"), total), [&](const ChatRow& row) -> QWidget* {
        ++built;
        return new ChatRowView(row, nullptr, {}, {});
    });
    ChatTranscriptView view(
        0, stack, [](std::function<void()> action) { return new ScrollToBottomPill(std::move(action)); });
    view.resize(300, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(built, ChatRowsStack::rowBatch);
    EXPECT_EQ(stack->unbuiltRows(), total - ChatRowsStack::rowBatch);
    EXPECT_EQ(stack->rowView(QStringLiteral("m0")), nullptr);
    ASSERT_NE(stack->rowView(QStringLiteral("m%1").arg(total - 1)), nullptr);

    // Scrolled to the top of what is built: the next batch appears above, and the row that was
    // at the top of the view is still there.
    QWidget* firstBuilt = stack->rowView(QStringLiteral("m%1").arg(total - ChatRowsStack::rowBatch));
    ASSERT_NE(firstBuilt, nullptr);
    // Several moves near the top before the stack runs again build one batch, not one each.
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(2);
    bar->setValue(1);
    bar->setValue(0);
    QCoreApplication::sendPostedEvents(stack, QEvent::MetaCall);
    EXPECT_EQ(stack->unbuiltRows(), total - 2 * ChatRowsStack::rowBatch);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stack->unbuiltRows() < total - ChatRowsStack::rowBatch; }, 2000));
    // Once laid out, the row is where it was, give or take its new gap.
    const auto top = [&] { return firstBuilt->mapTo(view.viewport(), QPoint(0, 0)).y(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(top()) <= 16; }, 1000)) << top();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            bar->setValue(0);
            return stack->unbuiltRows() == 0;
        },
        4000));
    EXPECT_NE(stack->rowView(QStringLiteral("m0")), nullptr);
    EXPECT_EQ(built, total);

    // A new message keeps everything built; another chat opens at its newest rows.
    stack->setRows(chat(QStringLiteral("m"), total + 1));
    EXPECT_EQ(stack->unbuiltRows(), 0);
    stack->setRows(chat(QStringLiteral("other"), total));
    EXPECT_EQ(stack->unbuiltRows(), total - ChatRowsStack::rowBatch);
    ChatMotion::setReduced(false);
}

TEST(ScrollToBottomPillTest, NamedRoundButtonCallsItsAction) {
    int pressed = 0;
    ScrollToBottomPill pill([&] { ++pressed; });
    pill.show();
    EXPECT_EQ(pill.size(), QSize(28, 28));
    EXPECT_EQ(pill.accessibleName(), QStringLiteral("Scroll to the latest message"));
    QTest::mouseClick(&pill, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
