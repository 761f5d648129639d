/*
 * Checks the assistant panel in two layers: first the static functions that turn session items
 * into what is drawn, called on plain values, then the real widgets over a coordinator whose model
 * is scripted. In the second layer a test usually calls wake(), then makePanel(), acts as the
 * person or as the model, and waits on the event loop until the session and then the widgets have
 * caught up. State to be found at start-up, such as a switched-off AI, saved chats or a damaged
 * history file, has to be in place before the coordinator is configured. The fixture owns the
 * model, coordinator, router and panel that the steps share.
 */
#include "app/assistant/AssistantPanelView.h"

#include "ai/models/AvailabilityText.h"
#include "ai/session/AssistantCopy.h"
#include "ai/session/AssistantSession.h"
#include "app/assistant/AssistantHistoryView.h"
#include "app/assistant/AssistantModel.h"
#include "app/assistant/chat/ChatRowView.h"
#include "app/assistant/chat/ChatTranscriptView.h"
#include "app/assistant/chat/ConfirmCardView.h"
#include "app/assistant/ChatInputBar.h"
#include "app/shell/MacRouter.h"
#include "design/theme/OrvaneAppearance.h"
#include "kit/app/Settings.h"
#include "kit/platform/DefaultsSuite.h"
#include "tests/ai/session/FakeModel.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/kit/stores/IssueStoresFixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using Body = AssistantPanelView::Body;

AssistantItem item(QString id, AssistantItem::Kind kind) {
    return AssistantItem{std::move(id), std::move(kind)};
}

// Starts from a running card and overwrites just the state, so error, question, summary, result
// and chips stay as running() leaves them. The call id is "c1" for each card made here; the step
// ids come from the first argument of toolStep instead.
ToolCard card(const QString& name, ToolCardState state) {
    ToolCard out = ToolCard::running("c1", name);
    out.state = state;
    return out;
}

// --- derived values ---

TEST(AssistantPanelValues, ToolStepFollowsTheCardState) {
    // For a tool with a progress line, a cancelled step keeps that line as its heading and repeats
    // it in the label with " · cancelled" added.
    ToolCard cancelled = card("create_issue", ToolCardState::cancelled);
    const ChatToolStep step = AssistantPanelView::toolStep("t1", cancelled);
    EXPECT_EQ(step.id, "t1");
    EXPECT_EQ(step.status, ChatToolStep::Status::cancelled);
    EXPECT_EQ(step.label, AssistantCopy::progressText("create_issue") + " · cancelled");
    EXPECT_EQ(step.heading, AssistantCopy::progressText("create_issue"));
    EXPECT_EQ(step.tool, "create_issue");

    // A tool the copy table does not know has no progress line: its done text stands in.
    const ChatToolStep unknown =
        AssistantPanelView::toolStep("t2", card("mystery_tool", ToolCardState::cancelled));
    EXPECT_EQ(unknown.label, AssistantCopy::doneText("mystery_tool") + " · cancelled");
    EXPECT_EQ(unknown.heading, std::nullopt);

    // The card carries both an error and a question, so the checks below can tell which of the two
    // the state picks as the message.
    ToolCard failed = card("create_issue", ToolCardState::failed);
    failed.error = "The server said no.";
    failed.question = "Which team?";
    failed.summary = {{"Title", "Gutter", std::nullopt}};
    failed.result = {{"Issue", "ORVN-9", QStringLiteral("new")}};
    failed.chips =
        QList<SuggestionChip>{{"Open", std::nullopt, std::nullopt, QStringLiteral("/issues/ORVN-9")}};
    const ChatToolStep failedStep = AssistantPanelView::toolStep("t3", failed);
    EXPECT_EQ(failedStep.status, ChatToolStep::Status::failed);
    EXPECT_EQ(failedStep.label, failed.statusText());
    EXPECT_EQ(failedStep.message, "The server said no.");
    // Details are the summary lines followed by the result lines, in one list. The third field of
    // a line survives the conversion: unset for "Title", "new" for "Issue".
    EXPECT_EQ(failedStep.details, (QList<ChatDetailLine>{{"Title", "Gutter", std::nullopt},
                                                         {"Issue", "ORVN-9", QStringLiteral("new")}}));
    ASSERT_EQ(failedStep.chips.size(), 1);
    EXPECT_EQ(failedStep.chips[0].navigate, "/issues/ORVN-9");

    // A copy that differs in its state alone and still holds the error text. Getting "Which team?"
    // therefore shows that clarify selects the question, not that the error was empty.
    ToolCard asking = failed;
    asking.state = ToolCardState::clarify;
    EXPECT_EQ(AssistantPanelView::toolStep("t4", asking).message, "Which team?");
    EXPECT_EQ(AssistantPanelView::toolStep("t4", asking).status, ChatToolStep::Status::clarify);

    // The states not covered above. The one pair whose names differ is applied, which becomes
    // done.
    const struct {
        ToolCardState state;
        ChatToolStep::Status status;
    } states[] = {{ToolCardState::running, ChatToolStep::Status::running},
                  {ToolCardState::proposed, ChatToolStep::Status::proposed},
                  {ToolCardState::applied, ChatToolStep::Status::done}};
    for (const auto& s : states)
        EXPECT_EQ(AssistantPanelView::toolStep("t", card("search_issues", s.state)).status, s.status);
}

TEST(AssistantPanelValues, EntriesKeepOrderIdsAndNoticeTones) {
    const QList<ChatEntry> entries = AssistantPanelView::entries(
        {item("u1", AssistantItem::User{"Hi"}), item("a1", AssistantItem::Assistant{"Hello", true}),
         item("n1", AssistantItem::Notice{NoticeTone::error, "Failed"}),
         item("n2", AssistantItem::Notice{NoticeTone::info, "FYI"}),
         item("t1", AssistantItem::Tool{card("search_issues", ToolCardState::running)})});
    // Fatal, because the indexed reads below need five entries. It also shows that no item was
    // dropped or merged on the way.
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0], ChatEntry::user("u1", "Hi"));
    EXPECT_EQ(entries[1], ChatEntry::assistant("a1", "Hello", true));
    // The session's error tone turns into the theme's bad tone, while info keeps its name. Two
    // notices with different tones are needed to see that the tone is mapped and not fixed.
    EXPECT_EQ(entries[2], ChatEntry::notice("n1", OrvaneTone::bad, "Failed"));
    EXPECT_EQ(entries[3], ChatEntry::notice("n2", OrvaneTone::info, "FYI"));
    EXPECT_EQ(entries[4].id(), "t1");
}

TEST(AssistantPanelValues, FollowKeyCountsWhatTheReaderSees) {
    // The key joins four fields with bars: number of entries, id of the last entry, drawn length
    // of a streaming answer, and the flag passed as second argument. With no entries the id is
    // empty and both numbers are 0.
    EXPECT_EQ(AssistantPanelView::followKey({}, false), "0||0|false");
    // The length stays 0 for a user entry, although "Hi" has two characters.
    EXPECT_EQ(AssistantPanelView::followKey({ChatEntry::user("u1", "Hi")}, true), "1|u1|0|true");
    // A streaming answer counts characters as drawn: a flag and an accented letter are one each.
    const QList<ChatEntry> streaming{
        ChatEntry::user("u1", "Hi"),
        ChatEntry::assistant("a1", QStringLiteral("e\u0301 \U0001F1E9\U0001F1EA"), true)};
    // Drawn characters: the letter with its combining accent, the space and the flag make 3.
    // QString::size() would give 2 + 1 + 4 = 7, as it counts UTF-16 units.
    EXPECT_EQ(AssistantPanelView::followKey(streaming, true), "2|a1|3|true");
    // Once streaming ends the length field drops back to 0 even though "Done" has four characters,
    // so the key also changes when an answer finishes.
    const QList<ChatEntry> finished{ChatEntry::assistant("a1", "Done", false)};
    EXPECT_EQ(AssistantPanelView::followKey(finished, false), "1|a1|0|false");
}

TEST(AssistantPanelValues, ThinkingLineShowsOnlyWhileWaitingForText) {
    using S = AssistantSessionState;
    const QList<ChatEntry> asked{ChatEntry::user("u1", "Hi")};
    const QList<ChatEntry> streaming{ChatEntry::user("u1", "Hi"), ChatEntry::assistant("a1", "He", true)};
    const QList<ChatEntry> answered{ChatEntry::user("u1", "Hi"), ChatEntry::assistant("a1", "Hello", false)};
    // The last entry and the session state decide together. While responding, a streaming answer
    // with text hides the line, but a finished one does not, because the turn is still going on.
    // While starting, the line needs a question at the end: a finished answer or an empty chat
    // gives nothing to wait for. Ready and idle hide it even after an unanswered question.
    const struct {
        QList<ChatEntry> entries;
        S state;
        bool shows;
    } cases[] = {
        {streaming, S::responding, false}, {asked, S::responding, true},   {answered, S::responding, true},
        {asked, S::starting, true},        {answered, S::starting, false}, {{}, S::starting, false},
        {asked, S::ready, false},          {asked, S::idle, false},
    };
    // The state and the entry count go into the failure message, since the expectation is the same
    // source line for all eight cases.
    for (const auto& c : cases)
        EXPECT_EQ(AssistantPanelView::showsThinking(c.entries, c.state), c.shows)
            << int(c.state) << " " << c.entries.size();
}

// The arguments are the AI switch, the availability if known, and whether the chat has a session
// to show. The switch wins over the rest, then a known unavailability, then the session. An
// availability not known yet does not block: with a session the result is chat, without one it is
// waking.
TEST(AssistantPanelValues, BodyFollowsTheFirstRuleThatHolds) {
    const auto unavailable = ModelAvailability::unavailable(
        ModelAvailability::UnavailableReason::serverUnreachable("http://10.0.0.5:1234"));
    const auto available = ModelAvailability::available();
    EXPECT_EQ(AssistantPanelView::bodyFor(false, unavailable, true), Body::off);
    EXPECT_EQ(AssistantPanelView::bodyFor(true, unavailable, true), Body::unavailable);
    EXPECT_EQ(AssistantPanelView::bodyFor(true, std::nullopt, true), Body::chat);
    EXPECT_EQ(AssistantPanelView::bodyFor(true, available, true), Body::chat);
    EXPECT_EQ(AssistantPanelView::bodyFor(true, std::nullopt, false), Body::waking);
    EXPECT_EQ(AssistantPanelView::bodyFor(true, available, false), Body::waking);
}

// --- the panel over a live coordinator ---

// A signed-in demo workspace, a coordinator whose model the test scripts, and the panel.
class PanelTest : public ::testing::Test, public test::ShellFixture {
protected:
    // The settings suite gets a fresh UUID in its name, so a switch or draft stored by one test
    // cannot be read by the next. The provider factory hands out the fixture's own model, which is
    // how a test can play the model's part through the same object the coordinator talks to.
    void SetUp() override {
        signIn({workspace("w1", "Alder")}, "w1", test::issueDirectory());
        AssistantModel::Options options;
        options.suite =
            std::make_shared<DefaultsSuite>("orvane.test.panel" + QUuid::createUuid().toString(QUuid::Id128));
        options.historyStore = std::make_shared<ChatHistoryStore>(dir.path() + "/history");
        options.makeProvider = [this](const Settings&) { return model; };
        assistant = std::make_unique<AssistantModel>(options);
    }
    // The panel goes first because it was built on raw pointers to the coordinator and the router.
    // The sign-out reset is awaited so that its work ends while the fixture still exists. The null
    // check covers a SetUp that stopped before the coordinator was made.
    void TearDown() override {
        panel.reset();
        if (assistant)
            test::await(assistant->resetForSignOut());
        test::settle();
    }

    // Configures the coordinator and waits until the chat can be used.
    void wake() {
        // Needs the signed-in services from SetUp. Anything the coordinator should find at start,
        // such as seeded chats, must exist before this call.
        assistant->configure(app->services());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The session pointer is tested first because the last condition dereferences it.
                // Waiting for a session alone would be too early: history, availability and the
                // end of the starting state arrive on their own.
                return assistant->session() && assistant->history()->ready() && assistant->availability() &&
                       assistant->session()->state() != AssistantSessionState::starting;
            },
            3000));
    }

    // Kept out of SetUp so that a test can first switch the AI off or look at a panel that is not
    // shown yet. The show() matters to the checks: isVisible() is false for a child as long as an
    // ancestor is hidden.
    void makePanel() {
        panel = std::make_unique<AssistantPanelView>(assistant.get(), app.get(), &router);
        panel->resize(360, 640);
        panel->show();
    }

    template <class T>
    QList<T*> visible() const {
        // Searches all descendants, not just direct children, and leaves out hidden ones, so the
        // size of the result is the number of such widgets on show. The pointers belong to the
        // panel; fetch a new list after the chat has changed.
        QList<T*> out;
        for (T* widget : panel->findChildren<T*>())
            if (widget->isVisible())
                out.append(widget);
        return out;
    }

    // Declaration order matters here: members are destroyed in reverse, so the panel goes before
    // the router and the coordinator it points to, also when TearDown did not clear it.
    std::shared_ptr<test::ScriptedModel> model = std::make_shared<test::ScriptedModel>();
    std::unique_ptr<AssistantModel> assistant;
    MacRouter router;
    std::unique_ptr<AssistantPanelView> panel;
};

TEST_F(PanelTest, OffBodyTurnsAIOnAndHidesTheBadge) {
    // Switched off before configure(), so the coordinator never starts with the AI on in this
    // test.
    assistant->setEnabled(false);
    assistant->configure(app->services());
    makePanel();
    EXPECT_EQ(panel->body(), Body::off);
    EXPECT_TRUE(panel->bodyWidget(Body::off)->isVisible());
    EXPECT_EQ(panel->bodyMessage()->text(),
              "AI is off in Orvane. No model is loaded and nothing is sent to a model server.");
    EXPECT_FALSE(panel->privacyBadge()->isVisible());
    // The history buttons follow the history alone, not the switch.
    EXPECT_EQ(panel->historyButton()->isEnabled(), assistant->history()->ready());

    // The switch flips within the click, but the chat body needs a session, which comes later;
    // hence a direct check for the first and a wait for the second.
    panel->bodyButton()->click();
    EXPECT_TRUE(assistant->enabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->body() == Body::chat; }, 3000));
    EXPECT_TRUE(panel->privacyBadge()->isVisible());
    EXPECT_EQ(panel->privacyBadgeText(), "Private · Secured");
    EXPECT_EQ(panel->privacyBadge()->toolTip(), assistant->session()->privacyLine());
}

TEST_F(PanelTest, UnavailableModelHidesTheChatUntilCheckedAgain) {
    wake();
    makePanel();
    ASSERT_EQ(panel->body(), Body::chat);
    const auto unavailable = ModelAvailability::unavailable(
        ModelAvailability::UnavailableReason::serverUnreachable("http://10.0.0.5:1234"));
    // Sets the availability by hand without asking the scripted model, which itself stays
    // available. The panel has to follow at once, as no event loop runs before the next check.
    assistant->setAvailability(unavailable);
    EXPECT_EQ(panel->body(), Body::unavailable);
    // The same sentence the AI settings show.
    EXPECT_EQ(panel->bodyMessage()->text(), unavailableText(unavailable).value_or(QString()));
    // Guards the comparison above: if the text function returned nothing, value_or would make it
    // an empty string and an empty message would pass.
    EXPECT_FALSE(panel->bodyMessage()->text().isEmpty());
    EXPECT_EQ(panel->bodyButton()->text(), "Check again");
    // The header says the same as the body: with no server answering, nothing is private or
    // secured. A server that answers without the model still keeps the conversation private.
    using Reason = ModelAvailability::UnavailableReason;
    const struct {
        Reason reason;
        const char* badge;
    } cases[] = {{Reason::serverUnreachable("http://10.0.0.5:1234"), "No model server"},
                 {Reason::ollamaUnreachable("http://127.0.0.1:11434"), "No model server"},
                 {Reason::ollamaModelMissing("qwen3:8b"), "Private · Secured"}};
    for (const auto& c : cases) {
        const auto availability = ModelAvailability::unavailable(c.reason);
        assistant->setAvailability(availability);
        EXPECT_TRUE(panel->privacyBadge()->isVisible()) << c.badge;
        EXPECT_EQ(panel->privacyBadgeText(), c.badge);
        // Wrapped in QString to compare the text; two const char pointers would be compared by
        // address. Just the unreachable servers are expected to explain themselves in the badge's
        // tooltip with the full sentence.
        if (QString(c.badge) == "No model server") {
            EXPECT_EQ(panel->privacyBadge()->toolTip(), unavailableText(availability).value_or(QString()));
        }
    }
    // The scripted model is available again: the check brings the chat back.
    panel->bodyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->body() == Body::chat; }, 3000));
    EXPECT_EQ(panel->privacyBadgeText(), "Private · Secured");
}

TEST_F(PanelTest, WakingUntilASessionExistsAndShowingAsksForAvailability) {
    // Built by hand instead of with makePanel(), because the moment before show() is part of the
    // test: the coordinator is not configured, so there is no session, and nobody has asked for
    // the availability.
    panel = std::make_unique<AssistantPanelView>(assistant.get(), app.get(), &router);
    EXPECT_EQ(panel->body(), Body::waking);
    EXPECT_FALSE(assistant->availability());
    panel->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant->availability().has_value(); }, 3000));
    // Here the coordinator is configured after the panel exists, the reverse of the other tests,
    // so the panel has to move from waking to chat by itself.
    wake();
    EXPECT_EQ(panel->body(), Body::chat);
}

TEST_F(PanelTest, AQuestionTypedInTheBarIsAnsweredInThePanel) {
    wake();
    makePanel();
    EXPECT_TRUE(panel->emptyChatTexts()->isVisible());
    ASSERT_TRUE(panel->inputBar()->isEnabled());

    // Real key events, so the text travels from the field to the coordinator's draft as it does
    // for a person. Sending must empty that draft within the click, before the model has received
    // anything.
    QTest::keyClicks(panel->inputBar()->field(), "What is open?");
    EXPECT_EQ(assistant->draft(), "What is open?");
    panel->inputBar()->sendButton()->click();
    EXPECT_EQ(assistant->draft(), "");
    // The empty check comes first because last() is used right behind it; a conversation is not
    // there until the question has gone out.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !model->conversations.isEmpty() && !model->last()->sent.isEmpty(); }, 3000));
    EXPECT_TRUE(model->last()->sent.last().contains("What is open?"));
    EXPECT_FALSE(panel->emptyChatTexts()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->thinkingLine()->isVisible(); }, 1000));

    // A first piece of the answer, with the turn still open. The thinking line has to give way to
    // the text now, not at done().
    model->last()->text("Two issues are open.");
    test::settle();
    EXPECT_FALSE(panel->thinkingLine()->isVisible());
    model->last()->done("Two issues are open.");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return assistant->session()->state() != AssistantSessionState::responding; }, 3000));
    // Each assistant row overwrites the flag, so the last answer decides. It must hold the full
    // text and no longer be marked as streaming.
    bool answered = false;
    for (const ChatRow& row : panel->rowsStack()->rows())
        if (const auto* answer = std::get_if<ChatRow::Assistant>(&row.kind))
            answered = answer->text == "Two issues are open." && !answer->streaming;
    EXPECT_TRUE(answered);
    EXPECT_TRUE(panel->rowsStack()->rowView(panel->rowsStack()->rows().last().id()));
    EXPECT_FALSE(panel->thinkingLine()->isVisible());
}

// The chat ends at its last answer: no blank below it at any panel size, the answer is in view
// after each question, the jump control never covers it, and a person who scrolled up to read
// stays where they are.
TEST_F(PanelTest, TheTranscriptEndsAtItsLastAnswer) {
    wake();
    makePanel();
    ChatTranscriptView* transcript = panel->transcript();
    QScrollBar* bar = transcript->verticalScrollBar();
    // Bottom edge of the last row in the coordinates of the scrolled content, which do not change
    // with the scroll position. Gives -1 when the row has no view; the chat must have at least one
    // row.
    const auto lastRowBottom = [&] {
        QWidget* row = panel->rowsStack()->rowView(panel->rowsStack()->rows().last().id());
        return row ? row->mapTo(transcript->widget(), QPoint(0, row->height())).y() : -1;
    };
    const auto ask = [&](const QString& question, const QString& answer) {
        // The number of messages already sent is taken before sending, so the wait ends with this
        // question and not with an earlier one. For the second question it is 1, and the wait
        // lasts until the count reaches 2. Without a conversation it starts at 0.
        const qsizetype before = model->last() ? model->last()->sent.size() : 0;
        assistant->session()->send(question);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !model->conversations.isEmpty() && model->last()->sent.size() > before; }, 3000));
        // Answers in one go without streaming. The settle() after the state change gives the rows
        // and the scroll range time to update before the caller measures them.
        model->last()->done(answer);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return assistant->session()->state() != AssistantSessionState::responding; }, 3000));
        test::settle();
    };
    const QString answer = QStringLiteral(
        "The tile selection waits for Odile, the extractor hood options are priced, and the worktop "
        "sample is on its way; the rest of the kitchen is on plan for the week.");
    // The chat is not cleared between sizes, so it grows to nine questions. Early rounds can cover
    // a chat shorter than the view, later ones a chat that has to scroll, and each resize changes
    // how the earlier answers wrap.
    for (const QSize size : {QSize(360, 640), QSize(300, 800), QSize(420, 520)}) {
        panel->resize(size);
        for (int i = 0; i < 3; ++i) {
            ask(QStringLiteral("What is open? %1x%2 #%3").arg(size.width()).arg(size.height()).arg(i),
                answer);
            // Following the answer happens after layout, so the position is awaited. Measuring
            // earlier could catch the old scroll range.
            ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }, 2000));
            const int end = lastRowBottom();
            // With a view of 500 and a last row ending at 300, the content may be up to 500 high,
            // because it fills the view. With the row ending at 900 the limit is 924, and anything
            // more would be blank space under the answer.
            const int column = transcript->widget()->height();
            const int view = transcript->viewport()->height();
            // Past the last answer only the content's own bottom margin, unless the chat is
            // shorter than the view.
            EXPECT_LE(column, std::max(view, end + 24)) << size.width() << "x" << size.height() << " #" << i;
            // The answer's end is in view, and no control floats over it.
            EXPECT_LE(end - bar->value(), view) << size.width() << "x" << size.height() << " #" << i;
            EXPECT_TRUE(transcript->isAtBottom());
            EXPECT_EQ(transcript->scrollControlWidget(), nullptr);
        }
    }
    // Scrolled up to read: the next answer does not move the view, and the control shows above
    // the text's end without covering the last line.
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(0);
    ask(QStringLiteral("And the hood?"), answer);
    EXPECT_EQ(bar->value(), 0);
    ASSERT_NE(transcript->scrollControlWidget(), nullptr);
    // Clicking the control must bring back both things: the position at the end and the panel's
    // own idea of being at the bottom, which was lost by scrolling up.
    QTest::mouseClick(transcript->scrollControlWidget(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return bar->value() == bar->maximum() && transcript->isAtBottom(); }, 2000));
    EXPECT_LE(lastRowBottom() - bar->value(), transcript->viewport()->height());
    EXPECT_LE(transcript->widget()->height(), lastRowBottom() + 24);
}

TEST_F(PanelTest, AProposedWriteShowsItsConfirmCard) {
    wake();
    makePanel();
    assistant->session()->send("Create an issue called Fix the gutter");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !model->conversations.isEmpty() && !model->last()->sent.isEmpty(); }, 3000));
    // The scripted model asks for a tool that writes. The session holds such a call back as a
    // pending card, so the test waits for the session first and for the widget second; a failure
    // then tells which half did not follow.
    model->last()->callTool("call-1", "create_issue", R"({"title":"Fix the gutter"})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant->session()->hasPendingCard(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !visible<ConfirmCardView>().isEmpty(); }, 3000));
    ConfirmCardView* confirm = visible<ConfirmCardView>().first();
    EXPECT_EQ(confirm->step().status, ChatToolStep::Status::proposed);
    // The card waits for the person, not the model: nothing says it is thinking under it.
    test::settle();
    EXPECT_FALSE(panel->thinkingLine()->isVisible());
    // A write waiting for its answer keeps the chat where it is.
    confirm->cancelButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !assistant->session()->hasPendingCard(); }, 3000));
}

TEST_F(PanelTest, EachConfirmCardDecidesItsOwnWrite) {
    wake();
    makePanel();
    assistant->session()->send("Create two issues");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !model->conversations.isEmpty() && !model->last()->sent.isEmpty(); }, 3000));
    // Two calls in the same turn, both left undecided, so that two cards are on show together. The
    // different call ids are what ties each card to its write.
    model->last()->callTool("call-1", "create_issue", R"({"title":"Fix the gutter"})");
    model->last()->callTool("call-2", "create_issue", R"({"title":"Paint the fence"})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible<ConfirmCardView>().size() == 2; }, 3000));
    ConfirmCardView* first = visible<ConfirmCardView>().first();
    EXPECT_EQ(first->callId(), "call-1");
    // Cancelling the first must leave the second exactly as it was: still proposed in the
    // transcript, the sole pending id, and the one confirm card left on show.
    first->cancelButton()->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return assistant->session()->transcript().card("call-1")->state == ToolCardState::cancelled; },
        3000));
    EXPECT_EQ(assistant->session()->transcript().card("call-2")->state, ToolCardState::proposed);
    EXPECT_EQ(assistant->session()->pendingCallIds(), QStringList{"call-2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible<ConfirmCardView>().size() == 1; }, 3000));
    EXPECT_EQ(visible<ConfirmCardView>().first()->callId(), "call-2");
}

TEST_F(PanelTest, ADamagedHistoryIsSaidOnceWithWhereTheOldFileWasKept) {
    // Has to happen before wake(), which loads the history. The file is 8192 bytes of the letter
    // x, so it lacks the header an SQLite database begins with, and closing it puts the bytes on
    // disk before the store reads them.
    QDir().mkpath(dir.path() + "/history");
    QFile damaged(dir.path() + "/history/chats.sqlite3");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();
    wake();
    makePanel();
    // The old file is expected to be set aside under a name with a suffix, not deleted. The suffix
    // is not known here, so the name is looked up by pattern and then searched for in the notice.
    const QStringList kept =
        QDir(dir.path() + "/history").entryList({"chats.sqlite3.damaged-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    ASSERT_TRUE(panel->recoveryNotice()->isVisible());
    // The notice shows the path in the platform's own form, so the expected one is converted too;
    // on Windows the slashes would differ otherwise.
    EXPECT_TRUE(panel->recoveryNoticeText()->text().contains(
        QDir::toNativeSeparators(dir.path() + "/history/" + kept.first())));
    // Dismissing hides the block around the notices as well, since no other notice is left in it.
    panel->recoveryNoticeButton()->click();
    EXPECT_FALSE(panel->recoveryNotice()->isVisible());
    EXPECT_FALSE(panel->noticesBlock()->isVisible());
}

TEST_F(PanelTest, ChipsSendFillAndOpenTheirPlace) {
    wake();
    makePanel();
    // The draft already holds text, which shows that a filling chip replaces it and does not
    // append.
    assistant->setDraft("half written");
    panel->handleChip(ChatChip{"Both", std::nullopt, QStringLiteral("Follow up with Dana"),
                               QStringLiteral("/settings/profile")});
    EXPECT_EQ(assistant->draft(), "Follow up with Dana");
    // The prefill is a hand-over value: once its text has reached the field it must be empty
    // again, while the draft and the field both hold the new text.
    EXPECT_EQ(panel->prefill(), "");
    EXPECT_EQ(panel->inputBar()->field()->toPlainText(), "Follow up with Dana");

    // An item page opens beside the panel; from Settings it leaves Settings instead.
    router.select(SidebarItem::of(SidebarItem::Kind::issues));
    panel->openLink("/issues/ORVN-12");
    // Fatal, because last() on the next line needs a path with at least one element.
    ASSERT_FALSE(router.path().isEmpty());
    EXPECT_EQ(router.path().last().kind, ContentSelection::Kind::issue);
    router.showSettings();
    panel->openLink("/issues/ORVN-13");
    EXPECT_NE(router.sidebar().kind, SidebarItem::Kind::settings);
    // A path that is no place of the application is the service's web page: it goes to the
    // browser (a stand-in here) and the pages stay as they are.
    QList<QUrl> opened;
    router.openExternal = [&](const QUrl& url) { opened.append(url); };
    // Taken as a copy before the call, to show afterwards that the link left the page path alone.
    const auto path = router.path();
    panel->openLink("/no/such/place/at/all");
    EXPECT_EQ(router.path(), path);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].path(), "/no/such/place/at/all");
    // A relative path gets its host from the environment of the signed-in services, so the test
    // compares with that value and names no host itself.
    EXPECT_EQ(opened[0].host(), app->services()->environment().baseURL.host());

    // The second field of a chip is text to send. It goes to the model without a click on the send
    // button, unlike the third field above, which stops at the draft.
    panel->handleChip(ChatChip{"Ask", QStringLiteral("Show my issues"), std::nullopt, std::nullopt});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !model->conversations.isEmpty() && !model->last()->sent.isEmpty(); }, 3000));
    EXPECT_TRUE(model->last()->sent.last().contains("Show my issues"));
}

TEST_F(PanelTest, HeaderButtonsCloseStartAfreshAndOpenTheHistory) {
    wake();
    makePanel();
    // Shown first, so that the close button has something to change. Closing just hides the
    // assistant and leaves the draft; starting a new chat further down clears it.
    router.setAssistantShown(true);
    assistant->setDraft("keep me");
    panel->closeButton()->click();
    EXPECT_FALSE(router.assistantShown());
    EXPECT_EQ(assistant->draft(), "keep me");
    EXPECT_EQ(panel->closeButton()->toolTip(), "Hide the assistant (Ctrl+Shift+A)");
    EXPECT_EQ(panel->newChatButton()->toolTip(), "New chat — this conversation stays in history");

    // The id is kept from before the click, because a new chat is recognised here by the history
    // having moved to another current id.
    const QString before = assistant->history()->currentID();
    ASSERT_TRUE(panel->newChatButton()->isEnabled());
    panel->newChatButton()->click();
    EXPECT_EQ(assistant->draft(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant->history()->ready(); }, 3000));
    EXPECT_NE(assistant->history()->currentID(), before);

    panel->historyButton()->click();
    EXPECT_TRUE(panel->historyShown());
    ASSERT_TRUE(panel->historyPopover());
    EXPECT_TRUE(panel->historyPopover()->findChild<AssistantHistoryView*>());
    // Hidden directly and not through the button, so historyShown() has to follow the popover
    // itself.
    panel->historyPopover()->hide();
    EXPECT_FALSE(panel->historyShown());
}

// --- the chat history list ---

class HistoryListTest : public PanelTest {
protected:
    // Saves chats of the signed-in scope, oldest first, before the coordinator loads them.
    void seed(const QStringList& titles) {
        // Chats are stored per scope, so they are saved under the scope the coordinator will
        // compute from the same services. The local store writes to the folder that SetUp gave to
        // the coordinator's store.
        const std::optional<QString> scope = AssistantModel::historyScope(app->services());
        ASSERT_TRUE(scope);
        ChatHistoryStore store(dir.path() + "/history");
        QDateTime at = QDateTime(QDate(2026, 3, 4), QTime(15, 7), Qt::UTC);
        int n = 0;
        for (const QString& title : titles) {
            AssistantSnapshot snapshot;
            snapshot.items = {item("u" + QString::number(n), AssistantItem::User{title})};
            // The chats are one minute apart: the first is dated 15:07, the second 15:08. That
            // makes the list order certain, newest first, so the last title passed to seed() ends
            // up in the first row. The title itself comes from the user's message in the snapshot.
            const SavedChat chat = AssistantHistoryModel::record(
                QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), snapshot, at.addSecs(60 * n++));
            ASSERT_EQ(store.saveNow(chat, *scope), std::nullopt);
        }
    }

    // The first callback clears the draft as the panel's owner would, the second counts requests
    // to close the list. Both capture the fixture, so the view must not outlive the test body; the
    // tests keep it in a local variable.
    std::unique_ptr<AssistantHistoryView> list() {
        return std::make_unique<AssistantHistoryView>(
            assistant->history(), [this] { assistant->setDraft(QString()); }, [this] { ++dismissals; });
    }

    int dismissals = 0;
};

TEST_F(HistoryListTest, EmptyHistoryShowsOnlyTheInvitation) {
    wake();
    auto view = list();
    view->show();
    EXPECT_TRUE(view->emptyText()->isVisible());
    EXPECT_FALSE(view->list()->isVisible());
    EXPECT_EQ(view->width(), 360);
}

TEST_F(HistoryListTest, PickingAChatClearsTheDraftAndClosesAtOnce) {
    seed({"Older chat", "Newest chat"});
    wake();
    auto view = list();
    view->show();
    const QList<ChatHistoryRowButton*> rows = view->rowButtons();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->chat().title, "Newest chat");
    EXPECT_EQ(rows[1]->chat().title, "Older chat");
    EXPECT_EQ(view->deleteButton(rows[0]->chat().id)->toolTip(), "Delete \u201CNewest chat\u201D");
    EXPECT_EQ(view->deleteButton(rows[0]->chat().id)->accessibleName(), "Delete chat");

    // The current chat is not opened again.
    const QString current = assistant->history()->currentID();
    // After loading, the newest chat is the current one. The rest of the test depends on it: row 0
    // is the chat already open, row 1 is a different one.
    ASSERT_EQ(rows[0]->chat().id, current);
    assistant->setDraft("draft");
    // Picking the open chat still clears the draft and closes the list. The history being ready
    // straight afterwards, without a wait, shows that no switch was started.
    rows[0]->click();
    EXPECT_EQ(assistant->draft(), "");
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(assistant->history()->ready());

    // Another chat: closed and cleared before the switch has finished.
    assistant->setDraft("draft");
    // The draft and the dismissal are checked before any event loop runs, so they cannot depend on
    // the switch, which is awaited after them.
    rows[1]->click();
    EXPECT_EQ(assistant->draft(), "");
    EXPECT_EQ(dismissals, 2);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return assistant->history()->currentID() == rows[1]->chat().id; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant->history()->ready(); }, 3000));
    ASSERT_FALSE(assistant->session()->items().isEmpty());
    EXPECT_EQ(assistant->session()->items().first().userText(), "Older chat");
}

TEST_F(HistoryListTest, DeletingKeepsTheListOpenAndDropsTheRow) {
    seed({"First", "Second"});
    wake();
    auto view = list();
    view->show();
    ASSERT_EQ(view->rowButtons().size(), 2);
    // A copy of the chat, since the row it is read from is about to be removed.
    const SavedChat older = view->rowButtons()[1]->chat();
    view->deleteButton(older.id)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rowButtons().size() == 1; }, 3000));
    EXPECT_EQ(view->rowButtons().first()->chat().title, "Second");
    EXPECT_EQ(dismissals, 0);
}

TEST_F(HistoryListTest, LongTitlesWrapToTwoLinesAndTheListStopsGrowing) {
    QStringList titles;
    for (int i = 0; i < 14; ++i)
        titles << QStringLiteral("Chat %1 about the gutter on the north side of the barn").arg(i);
    // Added last, so it gets the latest time and the first row, where the test picks it up. With
    // the fourteen short titles the list has 15 rows.
    titles << QStringLiteral("A very long question about every open issue of the roofing project and who is "
                             "waiting on which supplier before the next cycle starts in spring");
    seed(titles);
    wake();
    auto view = list();
    view->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rowButtons().size() == 15; }, 3000));
    // Fifteen rows are more than the maximum height holds, so the list must stop exactly there and
    // not grow with its content.
    EXPECT_EQ(view->list()->height(), AssistantHistoryView::listMaximumHeight);
    ChatHistoryRowButton* longest = view->rowButtons().first();
    EXPECT_LE(longest->titleLines(longest->width()).size(), 2);
    // Narrower than the title needs: two lines, the second cut short.
    const QStringList lines = longest->titleLines(120);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("…")));
    // Both widths need the full two lines, so the height must be equal. A height taken from the
    // uncut title would be larger at 100 than at 120.
    EXPECT_EQ(longest->heightForWidth(120), longest->heightForWidth(100));
    // The delete button stays at the top of its row.
    QToolButton* remove = view->deleteButton(longest->chat().id);
    // Both positions are mapped into the view, so they can be compared whatever the parents of the
    // button and the row are.
    EXPECT_EQ(remove->mapTo(view.get(), QPoint()).y(), longest->mapTo(view.get(), QPoint()).y());
}

TEST(AssistantHistoryDate, MonthDayAndShortTimeWithoutYear) {
    // Day, hour, minute and year contain no 42, so finding it in the text would mean that the
    // seconds are shown. The month and day are compared through the system locale, as their
    // wording depends on it.
    const QString text = AssistantHistoryView::dateText(QDateTime(QDate(2026, 9, 4), QTime(15, 7, 42)));
    EXPECT_TRUE(text.startsWith(QLocale::system().toString(QDate(2026, 9, 4), QStringLiteral("MMM d"))));
    EXPECT_FALSE(text.contains("2026"));
    EXPECT_FALSE(text.contains("42"));
}

} // namespace

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {
namespace {

// Pictures of a worked chat for review by eye: an answer in Markdown, a finished lookup, a
// proposed write with its card and a streaming reply, light and dark, at two panel heights.
TEST_F(PanelTest, SnapshotsForReview) {
    // The pictures are for people and prove nothing by themselves, so a normal run stops here:
    // GTEST_SKIP returns from the test and marks it as skipped.
    const QString folder = qEnvironmentVariable("ORVANE_PANEL_SNAPSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set ORVANE_PANEL_SNAPSHOTS to write the pictures";
    QDir().mkpath(folder);
    wake();
    makePanel();
    assistant->session()->send("What is open for the Quillhaven kitchen?");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !model->conversations.isEmpty() && !model->last()->sent.isEmpty(); }, 5000));
    model->last()->callTool("call-1", "search_work", R"({"query":"Quillhaven"})");
    // A lookup runs without a confirm card. Either a result or a failure ends the wait, because
    // the turn can go on after both.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return model->last()->toolResults.contains("call-1") ||
                   model->last()->toolFailures.contains("call-1");
        },
        5000));
    model->last()->done("Three things are open:\n\n1. **AB-1** Confirm the tile selection with Odile\n"
                        "2. **AB-6** Price the extractor hood options\n3. A `waiting` item on the worktop "
                        "sample\n\nSee [the project](https://orvane.example/p/1) for the rest.");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return assistant->session()->state() != AssistantSessionState::responding; }, 5000));
    assistant->session()->send("Create an issue to order the worktop sample");
    // The second question joins the same conversation, so the count must reach 2; testing for a
    // non-empty list would pass at once on the first question.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->last()->sent.size() >= 2; }, 5000));
    model->last()->callTool("call-2", "create_issue", R"({"title":"Order the worktop sample"})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant->session()->hasPendingCard(); }, 5000));
    // Writes four pictures per call, two themes at two heights, for example card-light-600.png.
    // The short wait lets layout and repaint run before the grab. The theme belongs to a shared
    // instance, so it is put back to light at the end for the tests that follow.
    const auto save = [&](const QString& name) {
        for (const bool dark : {false, true}) {
            OrvaneAppearance::instance().setTheme(dark ? OrvaneTheme::dark : OrvaneTheme::light);
            for (const int height : {600, 1000}) {
                panel->resize(360, height);
                QTest::qWait(50);
                // The form of arg() with several strings replaces all places in one pass, so a
                // percent sign in the folder name is not taken for a placeholder. It accepts
                // strings alone, hence QString::number for the height.
                panel->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                       .arg(folder, name, dark ? "dark" : "light", QString::number(height)));
            }
        }
        OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    };
    // Must come before the apply click, while the write is still proposed and its card is on show.
    save("card");
    // value(0) gives a null pointer for an empty list, which the next line reports as a failure;
    // first() requires a list that is not empty.
    ConfirmCardView* confirm = visible<ConfirmCardView>().value(0);
    ASSERT_TRUE(confirm);
    confirm->applyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !assistant->session()->hasPendingCard(); }, 5000));
    // Text without a done() after it leaves the reply open, so the second set of pictures shows a
    // sentence that is still being written.
    model->last()->text("Done: **Order the worktop sample** is in the backlog. I will also");
    save("streaming");
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
