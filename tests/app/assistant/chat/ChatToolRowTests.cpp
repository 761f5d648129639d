/*
 * Builds tool-step widgets directly from steps and checks them from the smallest part up: glyph
 * and header, single unit, repeated unit, group, step details and confirm card. A unit wraps one
 * or more steps, a group wraps several units, and both open through a ChatDisclosure whose details
 * can be searched once it is expanded. Updates go through set, setUnit, setUnits or setStep on a
 * live widget, and several tests check what survives such an update. The fixture keeps motion
 * reduced, and where a layout may settle late the test waits for a condition before it measures.
 */
#include "app/assistant/chat/ChatConfirmCard.h"
#include "app/assistant/chat/ChatMessageViews.h"
#include "app/assistant/chat/ChatStepViews.h"
#include "app/assistant/chat/ChatStyle.h"
#include "app/assistant/chat/ChatToolRowView.h"
#include "design/tokens/OrvaneColor.h"

#include <gtest/gtest.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using Status = ChatToolStep::Status;

ChatToolStep step(const QString& id, const QString& label, Status status = Status::done) {
    ChatToolStep value;
    value.id = id;
    value.label = label;
    value.status = status;
    value.tool = QStringLiteral("search_work");
    return value;
}

// TearDown also runs after a failed ASSERT has left the test body, so a test may change the motion
// flag itself without passing it on to the next one.
class ChatToolRowTest : public ::testing::Test {
protected:
    void SetUp() override { ChatMotion::setReduced(true); }
    void TearDown() override { ChatMotion::setReduced(false); }
};

TEST_F(ChatToolRowTest, HeaderGlyphAndAccessibleLabelFollowStatus) {
    struct Case {
        Status status;
        QString symbol;
        QColor color;
        QString label;
    };
    // Done and proposed steps are announced by title alone, while the other four statuses put a
    // word in front of it. Running has an empty symbol.
    const QList<Case> cases = {
        {Status::done, "checkmark", OrvaneColor::textFaint(), "Search"},
        {Status::proposed, "pencil.circle", OrvaneColor::textMuted(), "Search"},
        {Status::cancelled, "xmark", OrvaneColor::textFaint(), "Cancelled: Search"},
        {Status::failed, "exclamationmark.triangle", OrvaneColor::warning(), "Failed: Search"},
        {Status::clarify, "questionmark.circle", OrvaneColor::info(), "Question: Search"},
        {Status::running, "", OrvaneColor::textFaint(), "In progress: Search"},
    };
    for (const Case& c : cases) {
        ChatStepHeader header(c.status, QStringLiteral("Search"), c.status == Status::running);
        header.show();
        EXPECT_EQ(ChatStepGlyph::symbol(c.status), c.symbol);
        // A running step has no symbol to colour, so the colour listed for it in the table is not
        // compared.
        if (!c.symbol.isEmpty()) {
            EXPECT_EQ(ChatStepGlyph::color(c.status), c.color);
        }
        EXPECT_EQ(header.accessibleName(), c.label);
        EXPECT_EQ(header.titleLabel()->isActive(), c.status == Status::running);
    }
}

// A short title stays on one line beside its chevron; a long one wraps in a narrow row.
TEST_F(ChatToolRowTest, ATitleWrapsOnlyWhenTheRowIsTooNarrow) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new ChatStepHeader(Status::done, QStringLiteral("Searched for Quillhaven"), false);
    layout->addWidget(header);
    // The stretch takes up the spare width, so the header's width comes from its title and not
    // from the row.
    layout->addStretch(1);
    row.resize(328, 60);
    row.show();
    // Measured from the label's own font, so the limits hold for whatever font is installed. With
    // a line spacing of 16, one line must stay under 32 and a wrapped title must reach it.
    const int line = QFontMetrics(header->titleLabel()->font()).lineSpacing();
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->titleLabel()->isVisible(); }, 2000));
    EXPECT_LT(header->titleLabel()->height(), 2 * line);

    header->set(Status::done, QStringLiteral("Searched for the kitchen renovation at Quillhaven Street"),
                false);
    row.resize(200, 60);
    // The new text and width take effect when the layout runs, so the height is polled instead of
    // being read once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->titleLabel()->height() >= 2 * line; }, 2000));
    // The title has to wrap inside the row: a header that grew wider than its 200 points would be
    // cut off or push its neighbours out.
    EXPECT_LE(header->width(), 200);
}

TEST_F(ChatToolRowTest, ShimmerRunsOnlyWhileActiveAndMotionAllowed) {
    // Undoes the fixture's setting, because shimmering needs motion to be allowed as well as an
    // active header.
    ChatMotion::setReduced(false);
    ChatStepHeader header(Status::running, QStringLiteral("Searching"), true);
    header.show();
    EXPECT_TRUE(header.titleLabel()->isShimmering());
    header.set(Status::done, QStringLiteral("Searching"), false);
    EXPECT_FALSE(header.titleLabel()->isShimmering());

    // The flag is set before the second header is built. That header is active just like the first
    // one, so reduced motion alone accounts for the missing shimmer.
    ChatMotion::setReduced(true);
    ChatStepHeader reduced(Status::running, QStringLiteral("Searching"), true);
    reduced.show();
    EXPECT_FALSE(reduced.titleLabel()->isShimmering());
}

TEST_F(ChatToolRowTest, UnitWithoutDetailsCannotOpen) {
    ChatToolUnitRow row(ChatToolUnit({step("1", "Search")}), {});
    row.show();
    ChatDisclosure* disclosure = row.disclosure();
    EXPECT_FALSE(disclosure->headerButton()->isEnabled());
    // A unit that cannot open reports no value at all. "Collapsed" would tell a screen reader that
    // there is something to expand.
    EXPECT_EQ(disclosure->accessibleValue(), QString());
    // The header button is disabled, so the click has no effect and the details are not built.
    QTest::mouseClick(disclosure->headerButton(), Qt::LeftButton);
    EXPECT_FALSE(disclosure->isExpanded());
    EXPECT_EQ(disclosure->details(), nullptr);
}

TEST_F(ChatToolRowTest, MessageOnlyUnitOpensAndCloses) {
    ChatToolStep failed = step("1", "Search", Status::failed);
    // A message is enough to make a unit expandable, even with no details or chips.
    failed.message = QStringLiteral("The server did not answer.");
    ChatToolUnitRow row(ChatToolUnit({failed}), {});
    row.show();
    ChatDisclosure* disclosure = row.disclosure();
    EXPECT_EQ(disclosure->accessibleValue(), QStringLiteral("Collapsed"));
    QTest::mouseClick(disclosure->headerButton(), Qt::LeftButton);
    ASSERT_TRUE(disclosure->isExpanded());
    EXPECT_EQ(disclosure->accessibleValue(), QStringLiteral("Expanded"));
    ASSERT_NE(disclosure->details(), nullptr);
    auto* message = disclosure->details()->findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), *failed.message);
    // A failure's message is drawn in the body colour.
    EXPECT_EQ(message->palette().color(QPalette::WindowText), OrvaneColor::text());
    auto* details = disclosure->details()->findChild<ChatStepDetails*>();
    // The 24 point inset is measured from the row, across the nested parents, and is right once
    // the opened details have been laid out, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return details->isVisible() && details->mapTo(&row, QPoint()).x() == 24; }, 1000));
    QTest::mouseClick(disclosure->headerButton(), Qt::LeftButton);
    EXPECT_FALSE(disclosure->isExpanded());
    // Closing leaves no details widget to return. Anything looked up inside it, such as the
    // message label, has to be fetched again after the next opening.
    EXPECT_EQ(disclosure->details(), nullptr);
}

TEST_F(ChatToolRowTest, OpenRowClosesWhenItsStepSettlesButNotWhenItFails) {
    ChatToolStep running = step("1", "Search", Status::running);
    running.message = QStringLiteral("Looking");
    struct Case {
        Status next;
        bool staysOpen;
    };
    // Each case starts from an open running row. Done and cancelled close it, while failed leaves
    // it open so that the message stays in view.
    for (const Case& c :
         {Case{Status::done, false}, Case{Status::cancelled, false}, Case{Status::failed, true}}) {
        ChatToolUnitRow row(ChatToolUnit({running}), {});
        row.show();
        row.disclosure()->setExpanded(true);
        ChatToolStep next = running;
        next.status = c.next;
        // The step keeps its id and changes just its status, so the row sees the same step moving
        // on and not a new one.
        row.setUnit(ChatToolUnit({next}));
        EXPECT_EQ(row.disclosure()->isExpanded(), c.staysOpen) << int(c.next);
    }

    // Opened by hand after it finished: stays open across unrelated updates.
    ChatToolStep done = running;
    done.status = Status::done;
    ChatToolUnitRow row(ChatToolUnit({done}), {});
    row.disclosure()->setExpanded(true);
    done.message = QStringLiteral("Found 3");
    // The status is done before and after, and the message alone changes. Closing is tied to
    // leaving the running state, not to receiving an update.
    row.setUnit(ChatToolUnit({done}));
    EXPECT_TRUE(row.disclosure()->isExpanded());
}

TEST_F(ChatToolRowTest, RepeatedUnitListsNumberedSteps) {
    ChatToolStep second = step("2", "Search");
    second.details = {{QStringLiteral("Query"), QStringLiteral("gutter"), std::nullopt}};
    ChatToolUnitRow row(ChatToolUnit({step("1", "Search"), second, step("3", "Search")}), {});
    row.show();
    // Three steps with the same label share one title, followed by a multiplication sign and the
    // count.
    EXPECT_EQ(row.header()->title(), QStringLiteral("Search \u00D73"));
    // One step with details is enough to make the whole unit expandable, although steps 1 and 3
    // have nothing more to show.
    ASSERT_TRUE(row.disclosure()->isExpandable());
    row.disclosure()->setExpanded(true);
    const QList<ChatStepRunLine*> lines = row.disclosure()->details()->findChildren<ChatStepRunLine*>();
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]->findChild<QLabel*>(QStringLiteral("index"))->text(), QString::number(i + 1));
        // Only the step with details carries a details block.
        EXPECT_EQ(lines[i]->findChild<ChatStepDetails*>() != nullptr, i == 1);
    }
}

TEST_F(ChatToolRowTest, GroupTitleStatusAndIndependentUnits) {
    // Ids are the prefix plus an index, so unitOf("A", 2) holds A0 and A1. All steps of a unit
    // share the prefix as their label.
    auto unitOf = [](const QString& prefix, int count, Status status = Status::done) {
        QList<ChatToolStep> steps;
        for (int i = 0; i < count; ++i)
            steps << step(prefix + QString::number(i), prefix, status);
        return ChatToolUnit(steps);
    };
    // The title counts steps, not units, and includes cancelled ones: 2 + 1 + 4 = 7.
    ChatToolGroupRow group({unitOf("A", 2), unitOf("B", 1, Status::cancelled), unitOf("C", 4)}, {});
    group.show();
    EXPECT_EQ(group.header()->title(), QStringLiteral("Worked through 7 steps"));
    EXPECT_EQ(group.status(), Status::done);

    // Even a group with nothing but cancelled steps reports done, so cancellation does not show at
    // group level.
    ChatToolGroupRow cancelled({unitOf("A", 2, Status::cancelled), unitOf("B", 1, Status::cancelled)}, {});
    EXPECT_EQ(cancelled.status(), Status::done);

    ChatToolStep failed = step("F0", "F", Status::failed);
    ChatToolGroupRow failing({unitOf("A", 2), ChatToolUnit({failed})}, {});
    // One failed step outweighs the finished ones and also puts the failure prefix in the group's
    // accessible name.
    EXPECT_EQ(failing.status(), Status::failed);
    EXPECT_TRUE(failing.header()->accessibleName().startsWith(QStringLiteral("Failed: ")));

    group.disclosure()->setExpanded(true);
    // A unit row is looked up by the id of the unit's first step.
    ChatToolUnitRow* first = group.unitRow(QStringLiteral("A0"));
    ChatToolUnitRow* last = group.unitRow(QStringLiteral("C0"));
    ASSERT_TRUE(first && last);
    EXPECT_FALSE(first->disclosure()->isExpanded());
    first->disclosure()->setExpanded(true);
    EXPECT_FALSE(last->disclosure()->isExpanded());

    // A later update keeps the open unit row open.
    group.setUnits({unitOf("A", 3), unitOf("B", 1, Status::cancelled), unitOf("C", 4)});
    EXPECT_EQ(group.unitRow(QStringLiteral("A0")), first);
    EXPECT_TRUE(first->disclosure()->isExpanded());
    EXPECT_EQ(group.header()->title(), QStringLiteral("Worked through 8 steps"));
}

TEST_F(ChatToolRowTest, StepDetailsReportTheTappedChip) {
    ChatToolStep done = step("1", "Created ORVN-4");
    done.details = {{QStringLiteral("Title"), QStringLiteral("Fix gutter"), QStringLiteral("from the call")}};
    // The first chip carries a path and the second a text instead. The callback receives the whole
    // chip, so its receiver can tell the two apart.
    done.chips = {{QStringLiteral("Open ORVN-4"), std::nullopt, std::nullopt, QStringLiteral("/issues/4")},
                  {QStringLiteral("Again"), QStringLiteral("again"), std::nullopt, std::nullopt}};
    QList<ChatChip> tapped;
    ChatStepDetails details(done, [&](const ChatChip& chip) { tapped << chip; });
    details.show();
    const QList<ChatChipButton*> buttons = details.findChildren<ChatChipButton*>();
    ASSERT_EQ(buttons.size(), 2);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(tapped, QList<ChatChip>{done.chips[0]});
    // The note stands under its value; values are selectable.
    const QList<QLabel*> labels = details.findChildren<QLabel*>();
    // Looks a label up by its exact text and gives null when there is none. The assertion below
    // must come before the lookups that use the pointer directly.
    auto find = [&](const QString& text) -> QLabel* {
        for (QLabel* label : labels)
            if (label->text() == text)
                return label;
        return nullptr;
    };
    ASSERT_TRUE(find("Fix gutter") && find("from the call"));
    EXPECT_LT(find("Fix gutter")->y(), find("from the call")->y());
    EXPECT_TRUE(find("Fix gutter")->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(ChatToolRowTest, ConfirmCardTitleDetailsAndWidth) {
    ChatToolStep proposed = step("1", "Create issue", Status::proposed);
    // The heading replaces the label as the card's title, so "Create issue" does not appear in the
    // header.
    proposed.heading = QStringLiteral("New issue in Roofing");
    // Chips and a message are set on purpose: the card must leave the chips out even when the step
    // has them.
    proposed.chips = {{QStringLiteral("Never shown"), std::nullopt, std::nullopt, std::nullopt}};
    proposed.message = QStringLiteral("Never shown either");
    auto* actions = new QLabel(QStringLiteral("actions"));
    ChatConfirmCard card(proposed, actions);
    card.resize(500, 200);
    card.show();
    EXPECT_EQ(card.header()->title(), *proposed.heading);
    EXPECT_EQ(card.detailGrid(), nullptr);
    EXPECT_TRUE(card.findChildren<ChatChipButton*>().isEmpty());
    // Header and actions are 12 points apart when there are no details.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // bottom() is the last pixel inside, so + 1 gives the first free one. A header ending at pixel
    // 29 puts the actions at 42, because 42 - 30 = 12.
    EXPECT_EQ(actions->y() - (card.header()->geometry().bottom() + 1), 12);
    EXPECT_EQ(card.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    proposed.details = {{QStringLiteral("Title"), QStringLiteral("Fix gutter"), std::nullopt}};
    // The grid exists just when the step has details. It was null above, and setting a step with
    // one detail on the same card creates it.
    card.setStep(proposed);
    ASSERT_NE(card.detailGrid(), nullptr);
    EXPECT_EQ(card.detailGrid()->layout()->contentsMargins().left(), 24);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
