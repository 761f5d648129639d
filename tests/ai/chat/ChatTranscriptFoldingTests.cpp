/*
 * Checks how a flat list of chat entries is folded into the rows a transcript shows, and the small
 * value types that folding relies on. Steps are built with short ids and labels, folded, and
 * turned by `shape` into one string per row, so a whole transcript compares as a list of strings.
 * The status of a step decides its path: done and cancelled steps gather into runs, while running,
 * failed, proposed and clarify steps end the run and get a row of their own.
 */
#include "ai/chat/ChatRow.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using Status = ChatToolStep::Status;

// Done is the default because such steps fold. The tool name is the same for each step, so in
// these tests only the label tells whether two neighbours are alike.
ChatToolStep step(const QString& id, const QString& label, Status status = Status::done) {
    ChatToolStep value;
    value.id = id;
    value.label = label;
    value.status = status;
    value.tool = QStringLiteral("search_work");
    return value;
}

ChatEntry tool(const QString& id, const QString& label, Status status = Status::done) {
    return ChatEntry::tool(step(id, label, status));
}

// A compact picture of the rows: "tool:A×2", "group:group-1[A,B×2]", "notice", "confirm" …
QStringList shape(const QList<ChatRow>& rows) {
    QStringList out;
    for (const ChatRow& row : rows) {
        if (const auto* unit = std::get_if<ChatRow::Tool>(&row.kind)) {
            // The title already carries the repeat count: three steps labelled A give `tool:A ×3`,
            // one gives `tool:A`.
            out << QStringLiteral("tool:") + unit->unit.title();
        } else if (const auto* group = std::get_if<ChatRow::Group>(&row.kind)) {
            QStringList units;
            for (const ChatToolUnit& u : group->units)
                units << u.title();
            out << QStringLiteral("group:%1[%2]").arg(group->id, units.join(u','));
        } else if (std::holds_alternative<ChatRow::Confirm>(row.kind)) {
            out << QStringLiteral("confirm:") + row.id();
        } else if (std::holds_alternative<ChatRow::Clarify>(row.kind)) {
            out << QStringLiteral("clarify:") + row.id();
        } else {
            // User, assistant and notice entries all land here, told apart by id alone.
            out << QStringLiteral("message:") + row.id();
        }
    }
    return out;
}

TEST(ChatChipTest, IdentityJoinsAllFourTextsWithBars) {
    // Empty texts keep their bars, so a text cannot slip into another's place: a chip with only
    // its first text set ends in three bars, and one with the same word in its second place gets a
    // different id.
    EXPECT_EQ((ChatChip{QStringLiteral("Yes"), {}, {}, {}}).id(), QStringLiteral("Yes|||"));
    EXPECT_EQ((ChatChip{QStringLiteral("Yes"), QStringLiteral("Yes"), {}, {}}).id(),
              QStringLiteral("Yes|Yes||"));
    EXPECT_EQ((ChatChip{QStringLiteral("Open"), {}, QStringLiteral("f"), QStringLiteral("/issues/1")}).id(),
              QStringLiteral("Open||f|/issues/1"));
}

TEST(ChatToolStepTest, SettledAndDetailsFollowStatusAndContent) {
    // Failed is not settled, although nothing more happens to such a step; that is what keeps it
    // out of the runs folded below.
    for (Status status : {Status::running, Status::proposed, Status::failed, Status::clarify})
        EXPECT_FALSE(step(QStringLiteral("1"), QStringLiteral("A"), status).isSettled());
    EXPECT_TRUE(step(QStringLiteral("1"), QStringLiteral("A"), Status::done).isSettled());
    EXPECT_TRUE(step(QStringLiteral("1"), QStringLiteral("A"), Status::cancelled).isSettled());

    // A label and a heading do not count as details; a message does.
    ChatToolStep bare = step(QStringLiteral("1"), QStringLiteral("A"));
    bare.heading = QStringLiteral("Searching");
    EXPECT_FALSE(bare.hasDetails());
    ChatToolStep withMessage = bare;
    withMessage.message = QStringLiteral("Something went wrong.");
    EXPECT_TRUE(withMessage.hasDetails());

    // Same id, another status: different values (and, in practice, different hashes).
    ChatToolStep running = step(QStringLiteral("1"), QStringLiteral("A"), Status::running);
    EXPECT_NE(running, bare);
    // Built afresh so that only the status differs; `bare` also carries a heading.
    EXPECT_NE(qHash(running), qHash(step(QStringLiteral("1"), QStringLiteral("A"))));
}

TEST(ChatEntryTest, IdsAndStreamingFlag) {
    EXPECT_EQ(tool(QStringLiteral("t1"), QStringLiteral("A")).id(), QStringLiteral("t1"));
    // The text is empty here: a reply counts as streaming by its flag, before its first word
    // arrives.
    EXPECT_TRUE(ChatEntry::assistant(QStringLiteral("a"), QString(), true).isStreamingAssistant());
    EXPECT_FALSE(ChatEntry::assistant(QStringLiteral("a"), QString(), false).isStreamingAssistant());
    EXPECT_FALSE(ChatEntry::user(QStringLiteral("u"), QStringLiteral("hi")).isStreamingAssistant());
    EXPECT_FALSE(tool(QStringLiteral("t"), QStringLiteral("A"), Status::running).isStreamingAssistant());
    EXPECT_EQ(ChatEntry::user(QStringLiteral("u"), QStringLiteral("hi")).toolStep(), std::nullopt);
    // Different cases never compare equal, even with the same id and text.
    EXPECT_NE(ChatEntry::user(QStringLiteral("x"), QStringLiteral("t")),
              ChatEntry::notice(QStringLiteral("x"), OrvaneTone::info, QStringLiteral("t")));
}

TEST(ChatTranscriptFoldingTest, FoldsRunsIntoUnitsAndGroups) {
    const auto user = ChatEntry::user(QStringLiteral("u1"), QStringLiteral("Hi"));
    const auto notice = ChatEntry::notice(QStringLiteral("n1"), OrvaneTone::info, QStringLiteral("Note"));
    struct Case {
        const char* name;
        QList<ChatEntry> entries;
        QStringList rows;
    };
    // The cases fix two thresholds. Neighbours with the same label share a unit, and a run becomes
    // a group when it has at least three steps in more than one unit. So A, B, B is a group of two
    // units, A, A, A is a single unit row, and A, B stays two rows. In A, B, A the two A steps are
    // not neighbours, so the group has three units.
    const QList<Case> cases = {
        {"empty", {}, {}},
        {"messages pass through", {user, notice}, {"message:u1", "message:n1"}},
        {"repeat folds into one unit",
         {tool("1", "A"), tool("2", "A"), tool("3", "A")},
         {QStringLiteral("tool:A \u00D73")}},
        {"two different stay apart", {tool("1", "A"), tool("2", "B")}, {"tool:A", "tool:B"}},
        {"three mixed become a group",
         {tool("1", "A"), tool("2", "B"), tool("3", "B")},
         {QStringLiteral("group:group-1[A,B \u00D72]")}},
        {"only neighbours share a unit",
         {tool("1", "A"), tool("2", "B"), tool("3", "A")},
         {"group:group-1[A,B,A]"}},
        {"a notice splits the run",
         {tool("1", "A"), tool("2", "B"), notice, tool("3", "C")},
         {"tool:A", "tool:B", "message:n1", "tool:C"}},
        {"a failed step stands alone and splits",
         {tool("1", "A"), tool("2", "A", Status::failed), tool("3", "A")},
         {"tool:A", "tool:A", "tool:A"}},
        {"a running step stands alone",
         {tool("1", "A"), tool("2", "A"), tool("3", "B", Status::running)},
         {QStringLiteral("tool:A \u00D72"), "tool:B"}},
        {"proposed and clarify flush the run first",
         {tool("1", "A"), tool("2", "W", Status::proposed), tool("3", "B"), tool("4", "Q", Status::clarify)},
         {"tool:A", "confirm:2", "tool:B", "clarify:4"}},
        {"cancelled steps fold like done ones",
         {tool("1", "A", Status::cancelled), tool("2", "A")},
         {QStringLiteral("tool:A \u00D72")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shape(ChatTranscriptFolding::fold(c.entries)), c.rows) << c.name;
}

TEST(ChatTranscriptFoldingTest, GroupCountsAndTitle) {
    const QList<ChatRow> rows =
        ChatTranscriptFolding::fold({tool("1", "A"), tool("2", "B"), tool("3", "B"), tool("4", "C")});
    // Asserted, since the lines below index the first row.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id(), QStringLiteral("group-1"));
    // Steps are counted, not units: A, B ×2 and C are three units but four steps.
    EXPECT_EQ(rows[0].stepCount(), 4);
    EXPECT_TRUE(rows[0].isToolActivity());
    EXPECT_EQ(ChatTranscriptFolding::groupTitle(3), QStringLiteral("Worked through 3 steps"));

    // The group keeps its id while the run grows; a settling step merges the runs around it.
    const QList<ChatEntry> before = {tool("1", "A"), tool("2", "B", Status::running), tool("3", "C")};
    // While B runs, A and C are two runs of one step each, too short for a group. Once B is done
    // they are one run of three, whose id comes from its first step.
    const QList<ChatEntry> after = {tool("1", "A"), tool("2", "B"), tool("3", "C")};
    EXPECT_EQ(shape(ChatTranscriptFolding::fold(before)), (QStringList{"tool:A", "tool:B", "tool:C"}));
    EXPECT_EQ(shape(ChatTranscriptFolding::fold(after)), QStringList{"group:group-1[A,B,C]"});
}

TEST(ChatToolUnitTest, StatusAndExpandability) {
    // Builds a unit from statuses alone. The steps share a label, as the steps of a unit do, and
    // take their position as id: 0, 1, 2.
    auto unit = [](QList<Status> statuses) {
        QList<ChatToolStep> steps;
        for (Status status : statuses)
            steps << step(QString::number(steps.size()), QStringLiteral("A"), status);
        return ChatToolUnit(steps);
    };
    // One status stands for the whole unit: a failure outweighs the rest, done outweighs
    // cancelled, and the unit is cancelled only when its steps all are.
    EXPECT_EQ(unit({Status::cancelled}).status(), Status::cancelled);
    EXPECT_EQ(unit({Status::cancelled, Status::cancelled}).status(), Status::cancelled);
    EXPECT_EQ(unit({Status::cancelled, Status::done}).status(), Status::done);
    EXPECT_EQ(unit({Status::done, Status::failed, Status::cancelled}).status(), Status::failed);
    EXPECT_EQ(unit({Status::running}).status(), Status::running);

    // A unit of two plain steps has details even though neither step has a message; a single step
    // needs one.
    EXPECT_FALSE(unit({Status::done}).hasDetails());
    EXPECT_TRUE(unit({Status::done, Status::done}).hasDetails());
    ChatToolStep withMessage = step(QStringLiteral("1"), QStringLiteral("A"), Status::failed);
    withMessage.message = QStringLiteral("Timed out.");
    EXPECT_TRUE(ChatToolUnit({withMessage}).hasDetails());
}

TEST(ChatTranscriptFoldingTest, GapsBetweenRows) {
    const QList<ChatRow> rows = ChatTranscriptFolding::fold({
        ChatEntry::user(QStringLiteral("u"), QStringLiteral("Hi")),
        tool("1", "A"),
        tool("2", "W", Status::proposed),
        ChatEntry::assistant(QStringLiteral("a"), QStringLiteral("Done"), false),
    });
    // The proposed step is not folded with the done one before it, so four entries give four rows.
    ASSERT_EQ(rows.size(), 4);
    // With no row before it, the first row gets no gap. After that, rows of tool work sit closer
    // together (8) than work and messages do (16).
    EXPECT_EQ(ChatTranscriptFolding::gap(nullptr, rows[0]), 0);
    EXPECT_EQ(ChatTranscriptFolding::gap(&rows[0], rows[1]), 16); // tool after user
    EXPECT_EQ(ChatTranscriptFolding::gap(&rows[1], rows[2]), 8);  // confirm after tool
    EXPECT_EQ(ChatTranscriptFolding::gap(&rows[2], rows[3]), 16); // assistant after work
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
