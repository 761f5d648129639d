/*
 * Builds chat widgets from hand-made steps, entries and items, then reads the result back through
 * accessors, object names and accessible names. Two helpers make the steps and tool items. The
 * tests cover opening links, looking up and listing retrieved results, choosing a view per row
 * kind, confirm card warnings, and the layout of bubbles, notices, chips and clarify rows. Clicks
 * are sent with QTest and observed through callbacks that fill local lists or counters. The link
 * opener, the reduced-motion flag and the application font are shared between tests, so a test
 * that changes one puts the old value back at its end.
 */
#include "ai/session/AssistantItem.h"
#include "app/assistant/chat/ChatConfirmCard.h"
#include "app/assistant/chat/ChatMessageViews.h"
#include "app/assistant/chat/ChatRowView.h"
#include "app/assistant/chat/ChatStepViews.h"
#include "app/assistant/chat/ChatStyle.h"
#include "app/assistant/chat/ChatToolRowView.h"
#include "app/assistant/chat/ConfirmCardView.h"
#include "design/tokens/OrvaneColor.h"
#include "design/views/MarkdownTextView.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {
namespace {

// The tool name is fixed here, so a test that depends on it has to overwrite the field afterwards,
// as withLabels does further down. Message, details, chips and heading keep their defaults.
ChatToolStep step(const QString& id, const QString& label, ChatToolStep::Status status) {
    ChatToolStep value;
    value.id = id;
    value.label = label;
    value.status = status;
    value.tool = QStringLiteral("search_work");
    return value;
}

// Each card starts as running and differs just in its presentation. An absent presentation and a
// present one with no rows are separate inputs, and the lookup test passes both.
AssistantItem toolItem(const QString& id, std::optional<ToolPresentation> presentation) {
    ToolCard card = ToolCard::running(id, QStringLiteral("search_work"));
    card.presentation = std::move(presentation);
    return AssistantItem{id, AssistantItem::Tool{card}};
}

TEST(ChatRowViewTest, OpensOnlyWebAndMailLinks) {
    QList<QUrl> opened;
    // Plain auto takes a copy. defaultOpener() hands out the shared object itself, so a reference
    // here would be overwritten by the next line and nothing would be left to restore.
    auto saved = MarkdownTextView::defaultOpener();
    MarkdownTextView::defaultOpener() = [&](const QUrl& url) { opened << url; };
    // The upper-case scheme passes because QUrl stores schemes in lower case. The last entry
    // parses as a relative URL with an empty scheme, so it is refused like the unlisted schemes.
    const QList<std::pair<QString, bool>> cases = {
        {"HTTPS://example.com/a", true},  {"http://example.com", true},   {"mailto:ada@example.com", true},
        {"file:///etc/passwd", false},    {"javascript:alert(1)", false}, {"orvane://issues/1", false},
        {"example.com/no-scheme", false},
    };
    for (const auto& [text, opens] : cases)
        EXPECT_EQ(ChatRowView::openLink(QUrl(text)), opens) << text.toStdString();
    // Three of the seven cases expect true, so a count of three shows that a refused link returns
    // false and also does not reach the opener.
    EXPECT_EQ(opened.size(), 3);
    MarkdownTextView::defaultOpener() = saved;
}

TEST(ChatRowViewTest, RetrievedResultsComeFromTheMatchingToolItem) {
    const ToolPresentation three({{"1", "ORVN-1", "Open", QStringLiteral("/issues/1")},
                                  {"2", "ORVN-2", "Done", std::nullopt},
                                  {"3", "ORVN-3", "Open", QStringLiteral("/issues/3")}},
                                 false);
    const QList<AssistantItem> items = {
        AssistantItem{QStringLiteral("u"), AssistantItem::User{QStringLiteral("hi")}},
        toolItem(QStringLiteral("t1"), three),
        toolItem(QStringLiteral("t2"), ToolPresentation({}, false)),
        toolItem(QStringLiteral("t3"), std::nullopt),
    };
    EXPECT_EQ(ChatRowView::retrievedResults(items, QStringLiteral("t1")), three);
    // Four ways of having nothing to show: t2 has a presentation with no rows, t3 has no
    // presentation, u is a user message and the last id matches no item. Each gives nullopt, so an
    // empty presentation is not passed on.
    for (const char* id : {"t2", "t3", "u", "missing"})
        EXPECT_EQ(ChatRowView::retrievedResults(items, QString::fromLatin1(id)), std::nullopt) << id;
}

TEST(ChatRowViewTest, ResultsDisclosureListsRowsAndSendsNavigateChips) {
    ChatMotion::setReduced(true);
    QList<ChatChip> chips;
    // The trailing true is what makes the limitedNote label appear below; the second presentation
    // passes false and gets no such label.
    const ToolPresentation one({{"1", "ORVN-1", "Open", QStringLiteral("/issues/1")}}, true);
    std::unique_ptr<QWidget> widget(
        ChatRowView::resultsDisclosure(one, [&](const ChatChip& chip) { chips << chip; }));
    // resultsDisclosure is received as a plain QWidget, so the cast both checks the real type and
    // gives access to the header and the details. The unique_ptr keeps ownership.
    auto* disclosure = qobject_cast<ChatDisclosure*>(widget.get());
    ASSERT_NE(disclosure, nullptr);
    disclosure->show();
    EXPECT_EQ(disclosure->headerButton()->accessibleName(), QStringLiteral("Show 1 retrieved results"));
    EXPECT_FALSE(disclosure->isExpanded());
    disclosure->setExpanded(true);
    // A row's button carries the result's id as its object name, so "1" finds the row for ORVN-1.
    auto* button = disclosure->details()->findChild<QAbstractButton*>(QStringLiteral("1"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(chips.size(), 1);
    // The chip is assembled from the result: its name comes first, its path last, and the two
    // optional fields between them stay empty.
    EXPECT_EQ(chips[0], (ChatChip{"ORVN-1", std::nullopt, std::nullopt, QStringLiteral("/issues/1")}));
    EXPECT_NE(disclosure->details()->findChild<QLabel*>(QStringLiteral("limitedNote")), nullptr);

    const ToolPresentation noPath({{"2", "ORVN-2", "Done", std::nullopt}}, false);
    std::unique_ptr<QWidget> other(
        ChatRowView::resultsDisclosure(noPath, [&](const ChatChip& chip) { chips << chip; }));
    auto* second = qobject_cast<ChatDisclosure*>(other.get());
    second->setExpanded(true);
    auto* disabled = second->details()->findChild<QAbstractButton*>(QStringLiteral("2"));
    ASSERT_NE(disabled, nullptr);
    // A result without a path still gets its row, but the button is disabled because there is
    // nowhere to navigate to.
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_EQ(second->details()->findChild<QLabel*>(QStringLiteral("limitedNote")), nullptr);
    ChatMotion::setReduced(false);
}

TEST(ChatRowViewTest, PicksTheViewForEachRowKind) {
    ChatToolStep clarify = step("c", "Which project?", ChatToolStep::Status::clarify);
    const QList<ChatEntry> entries = {
        ChatEntry::user(QStringLiteral("u"), QStringLiteral("hi")),
        ChatEntry::assistant(QStringLiteral("a"), QStringLiteral("**Hello**"), false),
        ChatEntry::notice(QStringLiteral("n"), OrvaneTone::warn, QStringLiteral("Model is slow")),
        ChatEntry::tool(step("t", "Search", ChatToolStep::Status::running)),
        ChatEntry::tool(step("p", "Create issue", ChatToolStep::Status::proposed)),
        ChatEntry::tool(clarify),
    };
    // Three tool entries stand next to each other here, and folding still keeps them as separate
    // rows. Six entries give six rows, so the indexes below match the order of the list above.
    const QList<ChatRow> rows = ChatTranscriptFolding::fold(entries);
    ASSERT_EQ(rows.size(), 6);
    // The returned owner is a temporary that lives until the end of the expression using it. The
    // cast on rowContent() therefore runs while the row view still exists, and no pointer is kept
    // afterwards.
    auto content = [](const ChatRow& row) {
        auto* view = new ChatRowView(row, nullptr, {}, {});
        return std::unique_ptr<ChatRowView>(view);
    };
    EXPECT_TRUE(qobject_cast<ChatUserBubble*>(content(rows[0])->rowContent()));
    EXPECT_TRUE(qobject_cast<ChatAssistantProse*>(content(rows[1])->rowContent()));
    EXPECT_TRUE(qobject_cast<ChatNoticeLine*>(content(rows[2])->rowContent()));
    EXPECT_TRUE(qobject_cast<ChatToolUnitRow*>(content(rows[3])->rowContent()));
    EXPECT_TRUE(qobject_cast<ConfirmCardView*>(content(rows[4])->rowContent()));
    EXPECT_TRUE(qobject_cast<ChatClarifyRow*>(content(rows[5])->rowContent()));

    // A streaming reply updates in place; an empty one shows "…" until text arrives.
    ChatRowView prose(ChatRow{ChatRow::Assistant{"a", QString(), true}}, nullptr, {}, {});
    // This pointer is kept on purpose: after setRow with the same id it is compared with the
    // current content, which shows that the prose view was updated and not replaced.
    auto* view = qobject_cast<ChatAssistantProse*>(prose.rowContent());
    EXPECT_TRUE(view->showsPlaceholder());
    prose.setRow(ChatRow{ChatRow::Assistant{"a", QStringLiteral("H"), true}});
    EXPECT_EQ(prose.rowContent(), view);
    EXPECT_FALSE(view->showsPlaceholder());
    EXPECT_EQ(view->markdownView()->markdownText(), QStringLiteral("H"));
    // The placeholder needs both empty text and a reply that is still streaming. With the flag
    // false, an empty reply shows no placeholder.
    ChatAssistantProse finished(QString(), false);
    EXPECT_FALSE(finished.showsPlaceholder());
}

TEST(ConfirmCardViewTest, WarningAndButtonsFollowTheStep) {
    // Every detail gets the same value, "yes", so the warning can depend on nothing but the
    // labels.
    auto withLabels = [](QStringList labels, const QString& tool) {
        ChatToolStep proposed = step("p", "Update deal", ChatToolStep::Status::proposed);
        proposed.tool = tool;
        for (const QString& label : labels)
            proposed.details << ChatDetailLine{label, QStringLiteral("yes"), std::nullopt};
        return proposed;
    };
    struct Case {
        QStringList labels;
        ConfirmCardView::Warning warning;
    };
    // The third case carries both labels and expects goesToBuyer, so that warning wins over
    // changesExistingWork when both apply.
    const QList<Case> cases = {
        {{"Title"}, ConfirmCardView::Warning::none},
        {{"Changes existing work"}, ConfirmCardView::Warning::changesExistingWork},
        {{"Changes existing work", "Goes to the buyer"}, ConfirmCardView::Warning::goesToBuyer},
    };
    for (const Case& c : cases) {
        ConfirmCardView view(withLabels(c.labels, QStringLiteral("update_deal")), nullptr, {});
        EXPECT_EQ(ConfirmCardView::warning(view.step()), c.warning);
        // The warning line is created on demand. With no warning the lookup gives null, which is
        // why accessibleName() is read just inside the goesToBuyer branch.
        auto* warningLine = view.findChild<QWidget*>(QStringLiteral("warning"));
        EXPECT_EQ(warningLine != nullptr, c.warning != ConfirmCardView::Warning::none);
        if (c.warning == ConfirmCardView::Warning::goesToBuyer) {
            EXPECT_EQ(warningLine->accessibleName(),
                      QStringLiteral("Goes to the buyer: they see this message as written"));
            EXPECT_EQ(view.card()->outline(), OrvaneColor::warn());
        } else if (c.warning == ConfirmCardView::Warning::changesExistingWork) {
            EXPECT_EQ(view.card()->outline(), OrvaneColor::bad());
        } else {
            // The outline is an optional colour, and nullopt means that the card has none.
            EXPECT_EQ(view.card()->outline(), std::nullopt);
        }
    }

    int composed = 0;
    ConfirmCardView issue(withLabels({"Title"}, QStringLiteral("create_issue")), nullptr,
                          [&](const QString&) { ++composed; });
    issue.show();
    EXPECT_TRUE(issue.composerButton()->isVisible());
    EXPECT_TRUE(issue.cancelButton()->isEnabled() && issue.applyButton()->isEnabled());
    QTest::mouseClick(issue.composerButton(), Qt::LeftButton);
    EXPECT_EQ(composed, 1);
    // This card differs from the one above in two ways, its tool name and its empty compose
    // callback, and its composer button is hidden.
    ConfirmCardView deal(withLabels({"Title"}, QStringLiteral("update_deal")), nullptr, {});
    // isVisible() is false for any child of a window that has not been shown, so without this call
    // the next check would pass whatever the card did.
    deal.show();
    EXPECT_FALSE(deal.composerButton()->isVisible());
    // Without a session the decisions are inert, not crashes.
    QTest::mouseClick(deal.applyButton(), Qt::LeftButton);
    QTest::mouseClick(deal.cancelButton(), Qt::LeftButton);
}

TEST(ChatMessageViewsTest, BubbleSitsTrailingAndLeavesLeadingSpace) {
    ChatUserBubble shortBubble(QStringLiteral("Hi"));
    // No parent layout sizes the bubble, so the test asks for the height that belongs to a width
    // of 400 and applies it by hand.
    shortBubble.resize(400, shortBubble.heightForWidth(400));
    shortBubble.show();
    EXPECT_EQ(shortBubble.accessibleName(), QStringLiteral("You: Hi"));
    const QRect shortLabel = shortBubble.label()->geometry();
    // QRect::right() is the last pixel inside, hence the + 1. With 14 points of padding the label
    // must end at pixel 385: 385 + 1 + 14 = 400.
    EXPECT_EQ(shortLabel.right() + 1 + 14, 400);
    EXPECT_LT(shortLabel.width(), 100);

    ChatUserBubble longBubble(QString(QStringLiteral("gutter ")).repeated(60));
    longBubble.resize(400, longBubble.heightForWidth(400));
    longBubble.show();
    // Taking the 14 points of padding off the label's left edge gives the edge of the bubble,
    // which has to leave at least leadingSpace free even when the text fills many lines.
    EXPECT_GE(longBubble.label()->geometry().left() - 14, ChatUserBubble::leadingSpace);
    EXPECT_GT(longBubble.height(), 3 * longBubble.label()->fontMetrics().height());
}

TEST(ChatMessageViewsTest, NoticeTonesShareSymbolsButNotColours) {
    // Faint and neutral notices share a symbol, so colour is what tells them apart.
    EXPECT_EQ(toneSymbol(OrvaneTone::faint), toneSymbol(OrvaneTone::neutral));
    EXPECT_NE(toneColor(OrvaneTone::faint), toneColor(OrvaneTone::neutral));
    ChatNoticeLine line(OrvaneTone::info, QStringLiteral("Switched model"));
    EXPECT_EQ(line.accessibleName(), QStringLiteral("Switched model"));
    EXPECT_TRUE(line.textLabel()->wordWrap());
}

TEST(ChatMessageViewsTest, ChipsWrapAndGrowWithTheTextSize) {
    QList<ChatChip> chips;
    for (const char* label : {"Roofing", "Gutters", "Siding"})
        chips << ChatChip{QString::fromLatin1(label), QString::fromLatin1(label), std::nullopt, std::nullopt};
    QList<ChatChip> tapped;
    ChatChipsRow row(chips, [&](const ChatChip& chip) { tapped << chip; });
    row.resize(1000, row.heightForWidth(1000));
    row.show();
    // Layout changes are posted as events. A null receiver delivers the pending requests of every
    // widget, so the positions below are settled before they are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QList<ChatChipButton*> buttons = row.buttons();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[1]->x(), buttons[0]->geometry().right() + 1 + 8);
    EXPECT_EQ(buttons[2]->y(), buttons[0]->y());
    // Narrower: the third chip moves to a second line 8 points below the first.
    const int narrow = buttons[0]->width() + buttons[1]->width() + 8 + 4;
    row.resize(narrow, row.heightForWidth(narrow));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(buttons[2]->x(), 0);
    EXPECT_EQ(buttons[2]->y(), buttons[0]->geometry().bottom() + 1 + 8);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_EQ(tapped, QList<ChatChip>{chips[2]});

    EXPECT_GE(ChatChipButton::minimumChipHeight(), 28);
    // The font belongs to the whole application, so it is saved here and restored on the last
    // line. The minimum height is read again after the change and must have grown with it.
    const QFont saved = QApplication::font();
    QFont larger = saved;
    larger.setPointSizeF(20);
    QApplication::setFont(larger);
    EXPECT_GT(ChatChipButton::minimumChipHeight(), 28);
    QApplication::setFont(saved);
}

TEST(ChatMessageViewsTest, ClarifyRowShowsQuestionAndChipsUnderItsHeader) {
    ChatToolStep question = step("c", "Which project?", ChatToolStep::Status::running);
    // Without a message and chips the row leaves those widgets out instead of adding empty ones.
    ChatClarifyRow bare(question, {});
    EXPECT_EQ(bare.findChild<QLabel*>(QStringLiteral("message")), nullptr);
    EXPECT_EQ(bare.findChild<ChatChipsRow*>(), nullptr);
    // The header is a question whatever the step's own status.
    EXPECT_EQ(bare.findChild<ChatStepHeader*>()->accessibleName(),
              QStringLiteral("Question: Which project?"));

    question.message = QStringLiteral("Roofing or Gutters?");
    question.chips = {{QStringLiteral("Roofing"), QStringLiteral("Roofing"), std::nullopt, std::nullopt}};
    ChatClarifyRow full(question, {});
    full.resize(400, 200);
    full.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* message = full.findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->contentsMargins().left(), 24);
    auto* chips = full.findChild<ChatChipsRow*>();
    ASSERT_NE(chips, nullptr);
    // The chip sits inside ChatChipsRow, so its own x() would be relative to that parent. mapTo
    // gives its place in the whole row, where 24 lines it up with the message text above.
    EXPECT_EQ(chips->buttons().first()->mapTo(&full, QPoint()).x(), 24);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
