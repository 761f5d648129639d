/*
 * Drives a ChatInputBar through a fixture that stands in for its owner: the fixture holds the
 * draft and prefill strings, and the bar reads and writes them through bindings and hands over
 * finished messages by callback. When a test changes a string itself, it must then call
 * textChanged or prefillChanged so the bar catches up. The cases cover sending, blank drafts,
 * prefill, dictation, disabling and the field's height.
 */
#include "app/assistant/ChatInputBar.h"

#include "app/dictation/MicButton.h"

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// A host that owns the text and the prefill, as the panel does.
class InputBarHost : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(360, 200);
        // The window is the bar's parent and deletes it, so the raw pointer needs no cleanup.
        bar = new ChatInputBar(
            nullptr, TextBinding{[this] { return text; }, [this](const QString& value) { text = value; }},
            TextBinding{[this] { return prefill; }, [this](const QString& value) { prefill = value; }},
            [this](const QString& message) { sent << message; }, &window);
        bar->setGeometry(0, 100, 360, 100);
    }

    void show() {
        window.show();
        // Keyboard focus is reported only inside the active window, so the focus checks depend on
        // this wait.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Replaces the whole draft from the host's side, without key events; the string has to be set
    // before the bar is told to read it.
    void type(const QString& value) {
        text = value;
        bar->textChanged();
    }

    QWidget window;
    QString text;
    QString prefill;
    QStringList sent;
    ChatInputBar* bar = nullptr;
};

TEST_F(InputBarHost, SendingTrimsEmptiesAndRebuildsTheFocusedField) {
    show();
    type("  word \n");
    ASSERT_TRUE(bar->sendButton()->isEnabled());
    // QPointer turns null if the old field is deleted, so the later comparison never holds a
    // dangling address.
    QPointer<QPlainTextEdit> first = bar->field();
    bar->sendButton()->click();
    EXPECT_EQ(sent, QStringList{"word"});
    EXPECT_EQ(text, "");
    EXPECT_EQ(bar->fieldGeneration(), 1);
    EXPECT_NE(bar->field(), first.data());
    EXPECT_TRUE(bar->field()->toPlainText().isEmpty());
    EXPECT_FALSE(bar->sendButton()->isEnabled());
    // Focus may arrive only once events have run, hence the polling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->field()->hasFocus(); }, 1000));

    // Typing into the rebuilt field and pressing Return sends again.
    QTest::keyClicks(bar->field(), "second");
    EXPECT_EQ(text, "second");
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_EQ(sent, (QStringList{"word", "second"}));
    EXPECT_EQ(bar->fieldGeneration(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->field()->hasFocus(); }, 1000));
}

TEST_F(InputBarHost, BlankTextSendsNothingButDictationStaysAvailable) {
    show();
    type(" \n\t ");
    EXPECT_FALSE(bar->sendButton()->isEnabled());
    EXPECT_TRUE(bar->micButton()->isEnabled());
    QTest::keyClick(bar->field(), Qt::Key_Return);
    // Calling submit directly shows that a blank draft is refused there too, not just by the
    // disabled button.
    bar->submit();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(text, " \n\t ");
    EXPECT_EQ(bar->fieldGeneration(), 0);

    // Shift+Return is the field's own line break, not a send.
    type("line");
    // The break goes in at the cursor; from the start of the text the result would be "\nline".
    bar->field()->moveCursor(QTextCursor::End);
    QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(text, "line\n");
}

TEST_F(InputBarHost, PrefillReplacesTheDraftOnceItChanges) {
    prefill = "waiting before the bar shows";
    type("my draft");
    show();
    EXPECT_EQ(text, "my draft");
    EXPECT_EQ(prefill, "waiting before the bar shows");

    // Focus is dropped first so that the check below proves prefillChanged brings it back.
    bar->field()->clearFocus();
    prefill = "Follow up with Dana";
    bar->prefillChanged();
    EXPECT_EQ(text, "Follow up with Dana");
    EXPECT_EQ(bar->field()->toPlainText(), "Follow up with Dana");
    EXPECT_EQ(prefill, "");
    EXPECT_TRUE(bar->field()->hasFocus());

    // Taking a prefill leaves it empty, so an empty one must count as nothing to take, or it would
    // wipe the draft.
    prefill = "";
    bar->prefillChanged();
    EXPECT_EQ(text, "Follow up with Dana");
}

TEST_F(InputBarHost, DictationAppendsAfterABlankLineWithoutSendingOrMovingFocus) {
    // "word  " loses its trailing spaces before the blank line is added, an empty draft gets no
    // separator, and a blank transcript changes nothing.
    const struct {
        QString before;
        QString transcript;
        QString after;
    } cases[] = {
        {"", "Create an issue.", "Create an issue."},
        {"word  ", "Create an issue.", "word\n\nCreate an issue."},
        {"word", "   ", "word"},
    };
    for (const auto& c : cases) {
        type(c.before);
        bar->insertTranscript(c.transcript);
        EXPECT_EQ(text, c.after) << c.before.toStdString();
        EXPECT_EQ(bar->field()->toPlainText(), c.after);
    }
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(InputBarHost, DisablingTheBarDisablesFieldDictationAndSend) {
    show();
    // The draft is not blank, so only setEnabled can account for the send button's state.
    type("ready to go");
    bar->setEnabled(false);
    EXPECT_FALSE(bar->field()->isEnabled());
    EXPECT_FALSE(bar->micButton()->isEnabled());
    EXPECT_FALSE(bar->sendButton()->isEnabled());
    bar->setEnabled(true);
    EXPECT_TRUE(bar->micButton()->isEnabled());
    EXPECT_TRUE(bar->sendButton()->isEnabled());
}

TEST_F(InputBarHost, FieldGrowsToFiveLinesThenScrolls) {
    show();
    const int one = bar->field()->height();
    type("1\n2\n3");
    const int three = bar->field()->height();
    EXPECT_GT(three, one);
    type("1\n2\n3\n4\n5");
    const int five = bar->field()->height();
    // Eight lines must give the same height as five.
    type("1\n2\n3\n4\n5\n6\n7\n8");
    EXPECT_EQ(bar->field()->height(), five);
    EXPECT_GT(five, three);
}

} // namespace

} // namespace orvane::ORVANE_TEST_FILE
