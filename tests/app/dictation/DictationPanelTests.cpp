/*
 * Exercises the dictation widgets against a scripted speech backend, so that neither a real
 * microphone nor a recogniser is involved. The first tests check the panel's static text
 * functions. The fixture tests then share one model among buttons and panels: a click or a direct
 * start opens the model, the panel for the matching host appears over its window, and stopping,
 * Escape, Return or destroying the window closes it again. Recognised text comes from the fake
 * engine and reaches the result handler through the event loop, so those tests wait before
 * asserting. The orb is tested alone, on its animation phase.
 */
#include "app/assistant/chat/ChatStyle.h"
#include "app/dictation/DictationPanel.h"
#include "app/dictation/MicButton.h"
#include "app/dictation/RecordingOrb.h"

#include "tests/kit/speech/FakeSpeech.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using Stage = DictationModel::Stage;
using Mode = DictationModel::Mode;

TEST(DictationPanelTest, ElapsedTimeAndButtonTitles) {
    // Seconds are cut off, not rounded: 59.9 stays at 0:59. Minutes run on past the hour, so 3600
    // seconds reads 60:00 with no hours field.
    const QList<std::pair<double, QString>> times{{0, "0:00"}, {59.9, "0:59"}, {61, "1:01"}, {3600, "60:00"}};
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(DictationPanel::elapsedText(seconds), text);
    // The title depends on both stage and mode: while capturing, dictation promises an insertion
    // and a command does not.
    EXPECT_EQ(DictationPanel::stopTitle(Stage::capturing, Mode::dictate), "Stop & insert");
    EXPECT_EQ(DictationPanel::stopTitle(Stage::capturing, Mode::command), "Stop");
    EXPECT_EQ(DictationPanel::stopTitle(Stage::finishing, Mode::dictate), "Finishing…");
    EXPECT_EQ(DictationPanel::explainerTitle(Mode::command), "Talk to Orvane");
    EXPECT_FALSE(DictationPanel::explainerMessage(Mode::dictate).contains("your phone"));
}

TEST(DictationPanelTest, ASpokenRequestSaysWhereItIsUnderstood) {
    // On this computer by default; a model server elsewhere is named, and "local" is not claimed.
    EXPECT_TRUE(DictationPanel::explainerMessage(Mode::command).contains("on this device"));
    // The optional second argument is the model server's host, and passing one swaps the on-device
    // wording for a sentence that names it.
    const QString remote = DictationPanel::explainerMessage(Mode::command, QStringLiteral("10.0.0.5"));
    EXPECT_TRUE(remote.contains("model server at 10.0.0.5"));
    EXPECT_FALSE(remote.contains("on this device"));
    EXPECT_FALSE(remote.contains("local model"));
    // Dictation alone never leaves the computer, wherever the model server is.
    EXPECT_EQ(DictationPanel::explainerMessage(Mode::dictate, QStringLiteral("10.0.0.5")),
              DictationPanel::explainerMessage(Mode::dictate));
}

// Member order matters here. Members are initialised in the order they are declared, and the
// model's initialiser uses the clock and the backend, so both must stand above it. The permission
// is above it too, since the model's microphone callback reads that field.
class DictationWidgetsTest : public ::testing::Test {
public:
    std::shared_ptr<test::ManualSpeechClock> clock = std::make_shared<test::ManualSpeechClock>();
    std::shared_ptr<test::ScriptedSpeechBackend> backend =
        std::make_shared<test::ScriptedSpeechBackend>(clock);
    MicrophoneAccess::Status permission = MicrophoneAccess::Status::granted;
    DictationModel model{
        std::make_shared<SpeechTranscriptionService>(backend, SpeechTranscriptionConfiguration(), clock),
        microphone()};

    DictationModel::Microphone microphone() {
        DictationModel::Microphone m;
        // The status is looked up at each call, not copied, so a test can change the permission
        // after the model has been built and before it starts a dictation.
        m.status = [this] { return permission; };
        m.request = []() -> QCoro::Task<bool> { co_return true; };
        return m;
    }
};

TEST_F(DictationWidgetsTest, ButtonsOpenThePanelOverTheirWindowAndAreDisabledWhileItIsOpen) {
    QWidget window;
    window.resize(600, 400);
    QStringList received;
    // With no size given the button shows its title as text; the one below passes 28 and becomes a
    // 28 by 28 square that explains itself in a tooltip.
    auto* comment = new MicButton(
        &model, DictationTarget::comment("ISS-1"), DictationHost::main, std::nullopt,
        [&](const QString& text) { received << text; }, &window);
    // The prefix tells the two handlers apart: had the wrong one been called, the list compared at
    // the end would hold "assistant: hello world".
    auto* assistant = new MicButton(
        &model, DictationTarget::assistant(), DictationHost::main, 28,
        [&](const QString& text) { received << "assistant: " + text; }, &window);
    QWidget sheet;
    window.show();
    EXPECT_EQ(comment->accessibleName(), "Dictate");
    EXPECT_EQ(comment->text(), "Dictate");
    EXPECT_EQ(assistant->size(), QSize(28, 28));
    EXPECT_EQ(assistant->toolTip(), "Dictate on this computer; audio never leaves it");

    comment->click();
    // Both buttons watch the same model, so opening a dictation from one disables the other as
    // well.
    EXPECT_FALSE(comment->isEnabled());
    EXPECT_FALSE(assistant->isEnabled());
    // The test never creates this panel itself; using the button has put one over the window.
    DictationPanel* panel = window.findChild<DictationPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), window.rect());
    // A panel for the other host stays hidden.
    DictationPanel* sheetPanel = DictationPanel::over(&model, DictationHost::sheet, &sheet);
    EXPECT_TRUE(sheetPanel->isHidden());
    EXPECT_EQ(panel->primaryButton()->text(), "Stop & insert");

    backend->engines.last()->results().yield({"hello world", true});
    // The result travels through the event loop, so the transcript must have reached the model
    // before the stop button is pressed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel->findChild<QLabel*>() && model.capture().partialTranscript == "hello world"; },
        1000));
    panel->primaryButton()->click();
    // Finishing is asynchronous too. The model closes before it calls the handler, so once text
    // has arrived the panel and buttons can be checked without another wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 1000));
    EXPECT_EQ(received, QStringList{"hello world"});
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(comment->isEnabled());
    EXPECT_TRUE(assistant->isEnabled());
}

TEST_F(DictationWidgetsTest, EscapeOrTheCarrierGoingAwayCancelsWithoutDelivering) {
    QStringList received;
    auto collect = [&](const QString& text) { received << text; };
    {
        // The window lives only in this inner scope. Leaving it destroys the window and its child
        // panel while the second dictation is still open, which is the case checked after the
        // brace.
        QWidget window;
        window.show();
        DictationPanel* panel = DictationPanel::over(&model, DictationHost::main, &window);
        model.start(DictationTarget::assistant(), DictationHost::main, Mode::dictate, collect);
        QTest::keyClick(panel, Qt::Key_Escape);
        EXPECT_FALSE(model.isOpen());

        // This second start gets its own engine, so the checks on the last engine below concern
        // this dictation and not the one Escape ended.
        model.start(DictationTarget::assistant(), DictationHost::main, Mode::dictate, collect);
        // A sheet closing while the dictation belongs to the main window changes nothing.
        auto* sheet = new QWidget;
        DictationPanel::over(&model, DictationHost::sheet, sheet);
        delete sheet;
        EXPECT_TRUE(model.isOpen());
        EXPECT_TRUE(backend->engines.last()->audioStarted);
    }
    EXPECT_FALSE(model.isOpen());
    // Exactly one cancel on that engine: the sheet's deletion added none, and the window's
    // destruction did not cancel twice.
    EXPECT_EQ(backend->engines.last()->cancelCount, 1);
    EXPECT_TRUE(received.isEmpty());
}

// With no microphone the refusal says so, naming no permission this desktop lacks; it is modal
// to the window: Return closes it through its default button, Tab stays in it, and the window's
// shortcuts do not act beneath it.
TEST_F(DictationWidgetsTest, TheRefusalSaysNoMicrophoneWasFoundAndIsModalToTheWindow) {
    permission = MicrophoneAccess::Status::denied;
    QWidget window;
    window.resize(960, 600);
    auto* beneath = new QPushButton(QStringLiteral("Beneath"), &window);
    int shortcutFired = 0;
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), &window);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcutFired; });
    window.show();
    // Focus and shortcuts depend on a shown, active window, so exposure and activation come before
    // any key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    beneath->setFocus();
    DictationPanel* panel = DictationPanel::over(&model, DictationHost::main, &window);
    // No handler is needed, because a refused dictation has no text to deliver.
    model.start(DictationTarget::assistant(), DictationHost::main, Mode::dictate, nullptr);
    QApplication::processEvents();

    QStringList texts;
    // Labels hidden within the panel are skipped, so only the wording a person would see at this
    // stage is judged.
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->isVisibleTo(panel))
            texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("No microphone found"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(SpeechError::microphoneAccess()));
    EXPECT_TRUE(SpeechError::microphoneAccess().contains(QStringLiteral("no microphone")));
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(QStringLiteral("allow Orvane"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("access is off"))) << text.toStdString();
    }
    EXPECT_EQ(panel->primaryButton()->text(), "OK");
    EXPECT_TRUE(panel->primaryButton()->isDefault());
    // Its crossed-out microphone is drawn, not an empty square.
    int drawn = 0;
    for (QLabel* l : panel->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(panel) || l->pixmap().isNull())
            continue;
        const QImage image = l->pixmap().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
    }
    // A fully transparent pixmap would count 0 here; the threshold asks for a real drawing without
    // fixing its exact shape.
    EXPECT_GT(drawn, 20);

    // Tab and Shift+Tab keep the focus in the panel.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == panel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == panel);
    }
    // The panel is a child of the window, so the window's shortcut would normally fire for a key
    // pressed inside it. A count still at 0 shows that the panel holds it back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(shortcutFired, 0);
    EXPECT_TRUE(model.isOpen());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(model.isOpen());
    // Closed, the window's shortcuts act again.
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(shortcutFired, 1);

    // OK closes it as well.
    model.start(DictationTarget::assistant(), DictationHost::main, Mode::dictate, nullptr);
    // The same panel serves again after closing, so reopening needs no new one.
    ASSERT_TRUE(model.isOpen());
    panel->primaryButton()->click();
    EXPECT_FALSE(model.isOpen());
}

// The refusal is a panel as wide as it is meant to be, and its message shows whole, however
// small the window it covers.
TEST_F(DictationWidgetsTest, TheRefusalIsASizedPanelShowingTheWholeMessage) {
    permission = MicrophoneAccess::Status::denied;
    QWidget window;
    window.resize(960, 600);
    window.show();
    DictationPanel* panel = DictationPanel::over(&model, DictationHost::main, &window);
    model.start(DictationTarget::assistant(), DictationHost::main, Mode::dictate, nullptr);
    QApplication::processEvents();
    QLabel* message = nullptr;
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->text() == SpeechError::microphoneAccess())
            message = l;
    ASSERT_NE(message, nullptr);
    QWidget* card = message->parentWidget();
    EXPECT_TRUE(card->property("panel").toBool());
    // The window is 960 wide, so a card stretched to fill it would fail this.
    EXPECT_EQ(card->width(), DictationPanel::messageWidth);
    // A wrapped label needs more height as it gets narrower. Comparing with the height required at
    // its actual width catches a cut-off last line, and the next check catches text running
    // outside the card.
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
    EXPECT_TRUE(card->rect().contains(QRect(message->pos(), message->size())));
}

TEST(RecordingOrb, RingsPulseWhileRecordingAndStayStillUnderReducedMotion) {
    RecordingOrb orb;
    EXPECT_EQ(orb.size(), QSize(118, 118));
    EXPECT_FALSE(orb.isPulsing());
    EXPECT_EQ(orb.ringScale(0), 1.0);
    orb.setActive(true);
    EXPECT_TRUE(orb.isPulsing());
    // At phase 0 the innermost ring has sin(0) = 0 and a scale of 1, the same as at rest, so the
    // test waits until the animation has visibly moved.
    ASSERT_TRUE(QTest::qWaitFor([&] { return orb.phase() > 0.3; }, 2000));
    // Each ring a radian ahead of the one inside it, within 8% of its size.
    for (int ring = 0; ring < 3; ++ring) {
        // At phase 0.5, for example, the three rings stand at about 1.038, 1.080 and 1.048. No
        // events are processed inside the loop, so the phase stays put between the two sides of
        // the comparison.
        EXPECT_NEAR(orb.ringScale(ring), 1 + 0.08 * std::sin(ring + orb.phase()), 1e-9);
        EXPECT_LE(std::abs(orb.ringScale(ring) - 1), 0.08);
    }
    orb.setActive(false);
    EXPECT_FALSE(orb.isPulsing());
    EXPECT_EQ(orb.ringScale(1), 1.0);

    ChatMotion::setReduced(true);
    orb.setActive(true);
    EXPECT_FALSE(orb.isPulsing());
    EXPECT_EQ(orb.ringScale(2), 1.0);
    // The setting is static and outlives this orb, so it is put back for the tests that run later
    // in the same process.
    ChatMotion::setReduced(false);
}

} // namespace

} // namespace orvane::ORVANE_TEST_FILE
