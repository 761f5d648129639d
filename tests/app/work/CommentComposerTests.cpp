/*
 * Covers the comment box of an issue: posting, what remains in the box afterwards, the dictation
 * button, mentions and the layout of a narrow row. The fixture shows a composer on a loaded issue.
 * Tests hold the back end's "addComment" gate to type while a post is in flight, then release it
 * and wait for sending to end. The rules for joining and cutting text are static functions, tested
 * without a window.
 */
#include "app/dictation/MicButton.h"
#include "app/work/CommentComposer.h"
#include "kit/stores/IssueDetailStore.h"
#include "tests/app/work/WorkViewsFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class CommentComposerTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        WorkViewsFixture::SetUp();
        signIn();
        store = loadedIssue();
        composer = std::make_unique<CommentComposer>(store.get(), issueId, stores, app.get());
        composer->resize(700, 160);
        composer->show();
    }
    void TearDown() override {
        // Destroyed while the store and app model it points to still exist, and before the base
        // class runs the event loop.
        composer.reset();
        WorkViewsFixture::TearDown();
    }
    qsizetype commentCount() const { return store->detail()->comments.size(); }

    std::shared_ptr<IssueDetailStore> store;
    std::unique_ptr<CommentComposer> composer;
};

TEST_F(CommentComposerTest, TextTypedWhileAPostIsInFlightIsKept) {
    // The gate must be closed before the post starts, or the comment could be through before the
    // extra text is typed.
    backend->gate.hold("addComment");
    composer->setText("\n  Samples are here.  \n");
    const qsizetype before = commentCount();
    QTest::keyClick(composer->editor(), Qt::Key_Return, Qt::ControlModifier);
    // Sending is set within the key press, with no wait, so a second press straight away would
    // already find it on.
    ASSERT_TRUE(composer->isSending());
    EXPECT_FALSE(composer->commentButton()->isEnabled());
    // The box stays open for writing while the post is in flight.
    composer->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(composer->editor(), "And the grout.");
    backend->gate.release("addComment");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !composer->isSending(); }, 5000));

    EXPECT_EQ(commentCount(), before + 1);
    EXPECT_EQ(store->detail()->comments.last().bodyMd, "Samples are here.");
    // The posted body was trimmed, while the box held blank space around it. What is left once the
    // posted part is gone loses its leading blanks too.
    EXPECT_EQ(composer->text(), "And the grout.");
    EXPECT_EQ(toastTitles(), QStringList{"Comment posted"});
}

TEST_F(CommentComposerTest, AFailedPostKeepsEverythingTyped) {
    backend->gate.hold("addComment");
    // Gate and failure work together: the call waits at the gate and is refused once released.
    backend->failures.insert("addComment", serverRefusal("Comments are closed."));
    composer->setText("First thought");
    composer->post();
    // Changed after the post began. A failure must leave this newer text and not bring back the
    // one that was sent.
    composer->setText("First thought, second thought");
    backend->gate.release("addComment");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !composer->isSending(); }, 5000));
    EXPECT_EQ(composer->text(), "First thought, second thought");
    EXPECT_EQ(toastBodies(), QStringList{"Comments are closed."});
    EXPECT_TRUE(composer->commentButton()->isEnabled());
}

TEST_F(CommentComposerTest, BlankTextCannotBePosted) {
    composer->setText(" \n\t ");
    EXPECT_FALSE(composer->commentButton()->isEnabled());
    // The shortcut does not pass through the disabled button, so it needs its own check for blank
    // text.
    QTest::keyClick(composer->editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(composer->isSending());
    EXPECT_EQ(backend->calls.value("addComment"), 0);
}

TEST_F(CommentComposerTest, TheDictationButtonFollowsTheApplicationsOneDictation) {
    auto* mic = composer->findChild<MicButton*>();
    ASSERT_TRUE(mic);
    EXPECT_EQ(mic->accessibleName(), "Dictate");
    EXPECT_TRUE(mic->isEnabled());
    DictationModel* dictation = DictationModel::of(app.get());
    // Dictation is started for the assistant, not for this composer, and still turns the button
    // off, since both share the application's model.
    dictation->start(DictationTarget::assistant(), DictationHost::main, DictationModel::Mode::dictate,
                     nullptr);
    EXPECT_FALSE(mic->isEnabled());
    dictation->cancel();
    EXPECT_TRUE(mic->isEnabled());
}

TEST_F(CommentComposerTest, ANarrowRowDropsTheShortcutHintAndKeepsEveryButtonWhole) {
    QLabel* hint = nullptr;
    // Found by its exact wording; labels that do not match leave the earlier find in place.
    for (QLabel* label : composer->findChildren<QLabel*>())
        hint = label->text() == "Ctrl+↩ to post" ? label : hint;
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    // The composer of an issue page in an 800-pixel window.
    composer->resize(300, 160);
    // The row rearranges itself as events are processed, so the change is awaited rather than read
    // right after resize().
    ASSERT_TRUE(QTest::qWaitFor([&] { return hint->isHidden(); }, 2000));
    QPushButton* comment = composer->commentButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return comment->width() >= comment->sizeHint().width(); }, 2000))
        << comment->width() << " of " << comment->sizeHint().width();
    for (QPushButton* button : composer->findChildren<QPushButton*>()) {
        // Hidden buttons are not laid out, so their width says nothing.
        if (!button->isVisible())
            continue;
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    // With the hint gone, the tooltip still tells the shortcut.
    EXPECT_EQ(comment->toolTip(), "Post the comment (Ctrl+Return)");
    composer->resize(700, 160);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hint->isVisible(); }, 2000));
}

TEST(CommentComposerText, WhatStaysAfterAPost) {
    EXPECT_EQ(CommentComposer::textAfterPost("Hello", "Hello"), "");
    // Cutting the posted "Hello" leaves "\n\nMore", and the blank lines in front go as well.
    EXPECT_EQ(CommentComposer::textAfterPost("Hello\n\nMore", "Hello"), "More");
    // The posted part was changed meanwhile: nothing is thrown away.
    EXPECT_EQ(CommentComposer::textAfterPost("Hallo and more", "Hello"), "Hallo and more");
    EXPECT_EQ(CommentComposer::textAfterPost("", "Hello"), "");
}

TEST(CommentComposerText, MentionsAndTranscriptsAreAppended) {
    const QString link = "[@Emeric](orvane://member/x)";
    EXPECT_EQ(CommentComposer::withMention("", link), link + " ");
    EXPECT_EQ(CommentComposer::withMention("Hi ", link), "Hi " + link + " ");
    // Only a space counts as a gap: "Hi " gets no second one, but after a line break a space is
    // still added.
    EXPECT_EQ(CommentComposer::withMention("Hi\n", link), "Hi\n " + link + " ");
    // Blanks at the end of the note and around the transcript are dropped, then a blank line joins
    // the two. If either side is blank, the other stands alone.
    EXPECT_EQ(CommentComposer::withTranscript("Note   ", "  spoken words "), "Note\n\nspoken words");
    EXPECT_EQ(CommentComposer::withTranscript("  ", " spoken "), "spoken");
    EXPECT_EQ(CommentComposer::withTranscript("Note", "   "), "Note");
}

TEST_F(CommentComposerTest, AMemberWithoutAUuidIsNotMentioned) {
    composer->insertMention(User{"not-a-uuid", "x@example.com", std::nullopt, {}, {}});
    EXPECT_EQ(composer->text(), "");
    composer->insertMention(User{DemoData::teammateID, "emeric@example.com", std::nullopt, {}, {}});
    // This user has no name, so the address is used as the mention's text.
    EXPECT_TRUE(composer->text().contains("emeric@example.com"));
    // The bracket closes the Markdown link, and the space lets typing go on after it.
    EXPECT_TRUE(composer->text().endsWith(") "));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
