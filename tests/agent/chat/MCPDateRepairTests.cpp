/*
 * Checks text that depends on the calendar and the zone: repairing the dates a model writes,
 * turning stored dates into readable ones, and writing the chat agent's instructions. The
 * normalizer tests share a fixed moment and differ in the zone, so words such as today and
 * tomorrow have known answers. Text that cannot be repaired gives no value, while the spoken form
 * hands it back unchanged. The instruction tests pass their moment and zone directly and look at
 * the opening line, the number of lines, and the guidance block, whose form depends on the model's
 * context size.
 */
#include "agent/chat/MCPArgumentNormalizer.h"
#include "agent/core/AgentClock.h"
#include "ai/dispatch/ToolJSON.h"

#include <QCalendar>
#include <QLocale>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using DateKind = MCPSchemaSlimmer::DateKind;

// The null handle table is enough because the tests that use this normalizer touch dates and no
// references.
MCPArgumentNormalizer normalizerIn(const char* zone) {
    // Wednesday, March 4, 2026, 10:00 in Denver.
    const QDateTime now = QDateTime::fromString("2026-03-04T17:00:00Z", Qt::ISODate);
    const QTimeZone timeZone(zone);
    // A zone missing from the machine's database is reported here by name, rather than as a set of
    // puzzling offsets in the tests.
    EXPECT_TRUE(timeZone.isValid()) << zone;
    // The clock keeps its own copy of the moment, because the normalizer is returned and outlives
    // this function.
    return MCPArgumentNormalizer{
        nullptr, [now] { return now; },
        AgentCalendar{QCalendar(QCalendar::System::Gregorian), timeZone, QLocale::c()}};
}

// Text that begins with a written date is trimmed and cut at the T, with no look at what follows
// and no shift between zones. Words are counted from the fixed clock, where it is March 4 in
// Denver, so tomorrow gives March 5.
TEST(MCPDateRepair, Days) {
    const auto normalizer = normalizerIn("America/Denver");
    const struct {
        const char* text;
        std::optional<QString> day;
    } cases[] = {
        {"2026-03-06", "2026-03-06"},
        {" \t2026-03-06 ", "2026-03-06"},
        {"2026-02-30", "2026-02-30"}, // the numbers are not checked
        {"2026-03-06T15:30:00Z", "2026-03-06"},
        {"2026-03-06Tanything", "2026-03-06"},
        {"  tomorrow  ", "2026-03-05"},
        {"today", "2026-03-04"},
        {"someday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizer.normalizeDay(c.text), c.day) << c.text;
}

// A bare day gets its hour from the field's name: 09:00 when the name speaks of a start, in either
// case of the letter, and 17:00 for the due, end and until names here. The offset is the zone's on
// that day, not today's, so March 6 gets -07:00 and March 9 gets -06:00. A full moment passes
// through untouched, with its fraction and its Z.
TEST(MCPDateRepair, Moments) {
    const auto denver = normalizerIn("America/Denver");
    const auto utc = normalizerIn("UTC");
    // The rows point to the two normalizers above, which live until the loop is done. In UTC the
    // offset is written as Z and not as +00:00.
    const struct {
        const MCPArgumentNormalizer* normalizer;
        const char* text;
        const char* name;
        std::optional<QString> moment;
    } cases[] = {
        {&denver, "2026-03-06", "dueAt", "2026-03-06T17:00:00-07:00"},
        {&denver, "2026-03-06", "startsAt", "2026-03-06T09:00:00-07:00"},
        {&denver, "2026-03-06", "StartDate", "2026-03-06T09:00:00-07:00"},
        {&denver, "2026-03-09", "endsAt", "2026-03-09T17:00:00-06:00"}, // after the change to summer time
        {&denver, "2026-03-06T15:30:00Z", "dueAt", "2026-03-06T15:30:00Z"},
        {&denver, "2026-03-06T15:30:00.250Z", "dueAt", "2026-03-06T15:30:00.250Z"},
        {&denver, " tomorrow", "validUntil", "2026-03-05T17:00:00-07:00"},
        {&denver, "2026-02-30", "dueAt", std::nullopt}, // no such day to build a moment on
        {&denver, "someday", "dueAt", std::nullopt},
        {&utc, "2026-03-06", "dueAt", "2026-03-06T17:00:00Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.normalizer->normalizeMoment(c.text, c.name), c.moment) << c.text << " " << c.name;
}

// The reading is given in the normalizer's zone and the stored form follows in parentheses: 23:30
// UTC less seven hours is 4:30 PM in Denver. What does not parse comes back as it was, including
// fractional seconds, "noon" and February 30.
TEST(MCPDateRepair, SpokenForms) {
    const auto denver = normalizerIn("America/Denver");
    const struct {
        const char* wire;
        DateKind kind;
        const char* spoken;
    } cases[] = {
        {"2026-03-06T09:00:00-07:00", DateKind::moment,
         "Fri Mar 6, 2026, 9:00 AM (2026-03-06T09:00:00-07:00)"},
        {"2026-03-06T23:30:00Z", DateKind::moment, "Fri Mar 6, 2026, 4:30 PM (2026-03-06T23:30:00Z)"},
        {"2026-03-06T09:00:00.5Z", DateKind::moment, "2026-03-06T09:00:00.5Z"},
        {"2026-03-06Tnoon", DateKind::moment, "2026-03-06Tnoon"},
        {"2026-03-06", DateKind::day, "Fri Mar 6, 2026 (2026-03-06)"},
        {"2026-02-30", DateKind::day, "2026-02-30"},
        {"next week", DateKind::day, "next week"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(denver.spokenDate(c.wire, c.kind), c.spoken) << c.wire;
    // A day whose midnight the change to summer time skipped still names that day.
    EXPECT_EQ(normalizerIn("America/Sao_Paulo").spokenDate("2018-11-04", DateKind::day),
              "Sun Nov 4, 2018 (2018-11-04)");
}

// 20:00 UTC is 13:00 in Denver, far enough from midnight that the day is Friday in both zones.
const QDateTime friday = QDateTime::fromString("2026-03-06T20:00:00Z", Qt::ISODate);

// Fixes the wording that a model reads, so a change to the instructions has to be made here as
// well.
TEST(ChatAgentInstructions, FirstLineAndRules) {
    const QString text =
        chatAgentInstructions("Front desk", std::nullopt, std::nullopt, ChatModelProfile::localServer(32768),
                              friday, QTimeZone("America/Denver"));
    const QStringList lines = text.split('\n');
    // One opening line, the heading and nine more lines. The assertion also protects the indexed
    // reads below, up to lines[10].
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0],
              "You are Front desk, the person's Orvane agent, running on their computer. Today is Friday, "
              "March 6, 2026 (2026-03-06), time zone America/Denver.");
    EXPECT_EQ(lines[1], "Rules:");
    EXPECT_EQ(lines[5], "- Pass dates as YYYY-MM-DD, or as the spoken phrase (\"next Friday\").");
    EXPECT_EQ(lines[10],
              "- Call each read at most once per request, and answer in one or two short sentences of "
              "plain text.");
    EXPECT_FALSE(text.endsWith('\n'));

    // The workspace name is worked into the opening line and adds no line of its own, and the
    // small profile gets as many lines as the large one.
    const QString named =
        chatAgentInstructions("Front desk", "Acme Floors", "", ChatModelProfile::appleIntelligence(), friday,
                              QTimeZone("America/Denver"));
    EXPECT_TRUE(named.startsWith(QString::fromUtf8(
        "You are Front desk, the person's Orvane agent for the workspace “Acme Floors”, running")));
    EXPECT_EQ(named.split('\n').size(), 11); // an empty guidance adds no block
}

TEST(ChatAgentInstructions, DateFollowsTheZone) {
    // 05:30 UTC on Saturday is still Friday evening in Denver.
    const QDateTime moment = QDateTime::fromString("2026-03-07T05:30:00Z", Qt::ISODate);
    // The same moment is read in two zones: 22:30 on Friday in Denver and 06:30 on Saturday in
    // Berlin. Weekday, written date and ISO date must all move together.
    const auto firstLine = [&](const char* zone) {
        return chatAgentInstructions("A", std::nullopt, std::nullopt, ChatModelProfile::localServer(8192),
                                     moment, QTimeZone(zone))
            .split('\n')
            .first();
    };
    EXPECT_TRUE(firstLine("America/Denver")
                    .contains("Today is Friday, March 6, 2026 (2026-03-06), time zone "
                              "America/Denver."));
    EXPECT_TRUE(firstLine("Europe/Berlin")
                    .contains("Today is Saturday, March 7, 2026 (2026-03-07), time zone "
                              "Europe/Berlin."));
}

// Small models get a fixed short text in place of the guidance, whatever was passed. From 16384
// tokens on, the guidance itself is shown, up to 4000 characters.
TEST(ChatAgentInstructions, GuidanceByModelSize) {
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // Alternates a letter of 2 UTF-16 units with an emoji sequence of 8, which makes 4000
    // characters but 20000 units. A limit counted in units would cut this text far too early.
    QString exact;
    for (int i = 0; i < 4000; ++i)
        exact += i % 2 ? family : QString("e\u0301");
    // One character past the limit, the shortest text that has to be cut.
    const QString over = exact + "x";
    // Returns what stands after the guidance heading, up to the end of the instructions, or an
    // empty string when there is no such block. This works because the guidance comes last.
    const auto guidanceOf = [&](const QString& guidance, const ChatModelProfile& profile) {
        const QString text =
            chatAgentInstructions("A", std::nullopt, guidance, profile, friday, QTimeZone("America/Denver"));
        const QString header = "\nOrvane's guidance for agents:\n";
        const qsizetype at = text.indexOf(header);
        return at < 0 ? QString() : text.mid(at + header.size());
    };
    const struct {
        ChatModelProfile profile;
        bool condensed;
    } sizes[] = {
        {ChatModelProfile::appleIntelligence(), true},
        {ChatModelProfile::localServer(8192), true},
        {ChatModelProfile::localServer(16383), true},
        {ChatModelProfile::localServer(16384), false},
    };
    // The step lies between 16383 and 16384 tokens, and the long guidance makes the two outcomes
    // easy to tell apart.
    for (const auto& size : sizes) {
        const QString shown = guidanceOf(over, size.profile);
        EXPECT_EQ(shown == condensedAgentGuidance(), size.condensed) << size.profile.contextTokens();
    }
    const auto large = ChatModelProfile::localServer(16384);
    // Exactly 4000 characters fit and get no ellipsis.
    EXPECT_EQ(guidanceOf(exact, large), exact);
    const QString cut = guidanceOf(over, large);
    EXPECT_EQ(characterCount(cut), 4000);
    // The ellipsis counts toward the limit, so 3999 characters of the guidance remain before it.
    EXPECT_EQ(cut, leadingCharacters(exact, 3999) + QString::fromUtf8("…"));
    // Line breaks inside the guidance are kept, so it may add more than one line to the
    // instructions.
    EXPECT_EQ(guidanceOf("line one\nline two", large), "line one\nline two");

    // The size is in UTF-8 bytes. Any edit to the condensed text, even one character, must be
    // matched here, which keeps its growth in small contexts a deliberate step.
    EXPECT_EQ(condensedAgentGuidance().toUtf8().size(), 759);
    EXPECT_EQ(condensedAgentGuidance().split('\n').size(), 7);
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
