/*
 * Checks the conversions between typed text and stored values, namely money, ZIP codes, lines,
 * clock times and weekly windows, and then the team choices and the sentences about limits. The
 * readers for money and times return an empty optional for text they refuse. windowProblem and
 * teamProblem work the other way round: there an empty result means that nothing is wrong. The
 * tests share no state, and many are tables in which a row pairs an input with its result.
 */
#include "agent/playbook/PlaybookFields.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace PlaybookFields;

TEST(PlaybookFieldsTest, MoneyReadsAsDecimalText) {
    // Amounts round to the nearest cent, halves up, so 1.005 gives 101. In binary floating point
    // 0.29 * 100 falls just under 29, and cutting it off would give 28. Commas are dropped
    // wherever they stand, so "1,5" is fifteen dollars. The largest result is 2147483647 cents,
    // and 21474836.475 is refused because it would round to one more. Space is accepted around the
    // amount but not inside it.
    const struct {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"  $1,234.50 \n", 123450},
        {"12", 1200},
        {"0", 0},
        {"1,5", 1500},
        {"1.005", 101},
        {"1.0049", 100},
        {"0.29", 29},
        {"4.35", 435},
        {"1.", 100},
        {".5", 50},
        {"21474836.47", 2147483647},
        {"21474836.475", std::nullopt},
        {"21474836.48", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1.5.0", std::nullopt},
        {"-5", std::nullopt},
        {"5$", std::nullopt},
        {"$$5", std::nullopt},
        {"12 50", std::nullopt},
        {"ten", std::nullopt},
        {"", std::nullopt},
        {"$", std::nullopt},
        {".", std::nullopt},
        {"١٢", std::nullopt},
        {"1\n2", std::nullopt},
    };
    // The text is decoded as UTF-8 because one row holds digits outside ASCII, which must be
    // refused.
    for (const auto& c : cases)
        EXPECT_EQ(cents(QString::fromUtf8(c.text)), c.cents) << c.text;

    // The text has two decimals and no thousands separator, so 123456 cents becomes 1234.56.
    for (const auto& [amount, text] : {std::pair<qint64, const char*>{0, "0.00"},
                                       {5, "0.05"},
                                       {150, "1.50"},
                                       {4900, "49.00"},
                                       {123456, "1234.56"},
                                       {-150, "-1.50"}})
        EXPECT_EQ(dollars(amount), text);
    // The smallest qint64 has no positive counterpart, so simply negating it before formatting
    // would overflow.
    EXPECT_EQ(dollars(std::numeric_limits<qint64>::min()), "-92233720368547758.08");
}

TEST(PlaybookFieldsTest, ZipCodesAndLinesSplitAsTyped) {
    EXPECT_EQ(postalCodes("80211,80212 80211;\n abc 8021"),
              (PostalCodes{{"80211", "80212"}, {"abc", "8021"}}));
    EXPECT_EQ(postalCodes(""), PostalCodes{});
    // Repeated good codes are merged, but rejected words stay as typed, repeats included.
    EXPECT_EQ(postalCodes("abc abc 802111"), (PostalCodes{{}, {"abc", "abc", "802111"}}));
    // Besides the usual line endings, the Unicode line separator and next-line characters also end
    // a line.
    EXPECT_EQ(lines(" a \n\n\tb\r\n \u2028c\u0085d"), (QList<QString>{"a", "b", "c", "d"}));
}

TEST(PlaybookFieldsTest, ClockTimesReadWithOrWithoutMeridiem) {
    // With am or pm the hour must be 1 to 12, and 12am is hour 0, so 12:30am is 30 and 9:30 PM is
    // 21 * 60 + 30 = 1290. Without it 24:00 is accepted as the end of the day, but 24:01 is not.
    // Minutes need two digits below 60.
    const struct {
        const char* text;
        std::optional<qint64> minutes;
    } cases[] = {
        {"9", 540},
        {"09:00", 540},
        {"9:30 PM", 1290},
        {"12:30am", 30},
        {"12pm", 720},
        {"1pm", 780},
        {"5p", 1020},
        {"0:00", 0},
        {"24:00", 1440},
        {"9:05", 545},
        {"00:30am", std::nullopt},
        {"13pm", std::nullopt},
        {"9:60", std::nullopt},
        {"9:5", std::nullopt},
        {":30", std::nullopt},
        {"9:", std::nullopt},
        {"9:00:00", std::nullopt},
        {"9.30", std::nullopt},
        {"24:01", std::nullopt},
        {"25", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"nine", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(minutes(c.text), c.minutes) << c.text;
}

TEST(PlaybookFieldsTest, WindowsAreCheckedAndOrderedMondayFirst) {
    EXPECT_FALSE(windowProblem(2, 0, 1440));
    EXPECT_EQ(windowProblem(2, 600, 600), "Monday: the opening must start before it ends.");
    // This window is also empty, but a start at 1440 lies outside the day, and that is reported
    // first.
    EXPECT_EQ(windowProblem(1, 1440, 1440), "Use times within one day.");
    EXPECT_EQ(windowProblem(0, 540, 1020), "Choose a weekday.");
    // A number that is no weekday still gets a printable name.
    EXPECT_EQ(weekdayName(0), "Day 0");
    EXPECT_EQ(weekdayName(8), "Day 8");

    // Monday comes first and Sunday last, with the unknown day 9 after it. Within a day the
    // earlier start leads, and the exact duplicate goes.
    const QList<PlaybookFields::Window> windows{
        {1, 540, 1020}, {2, 780, 1020}, {2, 540, 720}, {2, 540, 720}, {9, 0, 10}};
    EXPECT_EQ(normalizedWindows(windows),
              (QList<PlaybookFields::Window>{{2, 540, 720}, {2, 780, 1020}, {1, 540, 1020}, {9, 0, 10}}));
    // The id is built from the values alone, so two equal windows have the same id.
    EXPECT_EQ((PlaybookFields::Window{2, 540, 1020}.id()), "2-540-1020");
}

TEST(PlaybookFieldsTest, TeamMenuAndWarning) {
    const QString only = "The workspace’s only team";
    EXPECT_EQ(teamOptions({}, std::nullopt), (QList<TeamOption>{{std::nullopt, only}}));
    // Keys are compared trimmed and in capitals, so the second and third entries are one team,
    // shown with the later name. The blank key is left out.
    const QList<PlaybookFields::Team> teams{{"ops", "Ops"}, {"ENG", "Eng"}, {" eng ", "eng"}, {" ", "Blank"}};
    EXPECT_EQ(teamOptions(teams, QString("sales")),
              (QList<TeamOption>{{std::nullopt, only},
                                 {QString("ENG"), "eng · ENG"},
                                 {QString("OPS"), "Ops · OPS"},
                                 {QString("SALES"), "SALES (not in this workspace)"}}));
    // The stored key matches a listed team once trimmed, so no entry marked as missing is added:
    // the default, ENG and OPS make three.
    EXPECT_EQ(teamOptions(teams, QString(" ops ")).size(), 3);

    // An absent team list differs from an empty one: nothing is known about the teams, so there is
    // nothing to warn about.
    EXPECT_FALSE(teamProblem(std::nullopt, std::nullopt, true));
    EXPECT_FALSE(teamProblem(QList<PlaybookFields::Team>{{"ops", "Ops"}}, std::nullopt, true));
    EXPECT_EQ(
        teamProblem(QList<PlaybookFields::Team>{{"a", "A"}, {"b", "B"}, {"c", "C"}}, std::nullopt, true),
        "This workspace has 3 teams. Choose the one follow-up issues go to, or they are skipped.");
    // Two teams and no choice would bring the warning, but the last argument is false and silences
    // it.
    EXPECT_FALSE(teamProblem(QList<PlaybookFields::Team>{{"a", "A"}, {"b", "B"}}, std::nullopt, false));
    EXPECT_EQ(teamProblem(teams, QString("sls"), true),
              "This workspace has no team SLS, so follow-up issues would fail. Choose one of its teams.");
    EXPECT_FALSE(teamProblem(teams, QString(" Ops"), true));
}

TEST(PlaybookFieldsTest, HoursAndLimits) {
    EXPECT_EQ(hourChoices(12), (QList<qint64>{4, 8, 12, 24, 48, 72, 168}));
    // 24 is already a preset and is not listed twice, and neither 0 nor 200 is added as a choice.
    for (qint64 hours : {24, 0, 200})
        EXPECT_EQ(hourChoices(hours), followUpHourPresets());
    // Whole multiples of 24 read as days, except that 0 stays in hours and 168 is a week. Two
    // weeks are still written as 14 days.
    for (const auto& [hours, text] : {std::pair<qint64, const char*>{1, "1 hour"},
                                      {4, "4 hours"},
                                      {0, "0 hours"},
                                      {36, "36 hours"},
                                      {24, "1 day"},
                                      {48, "2 days"},
                                      {168, "1 week"},
                                      {336, "14 days"}})
        EXPECT_EQ(hoursLabel(hours), text);
    EXPECT_EQ(
        limitsSentence(30, 150),
        "On its own the agent makes at most 30 changes an hour and 150 a day from this computer. Past that, "
        "follow-ups, quote drafts and notes wait; leads are still captured and replies continue.");
    // Limits that never hold a quote draft's three changes promise none.
    EXPECT_EQ(
        limitsSentence(2, 40),
        "On its own the agent makes at most 2 changes an hour and 40 a day from this computer. A quote "
        "draft needs 3 changes, more than the hour allows, so none is made. Past the limits, follow-ups "
        "and notes wait; leads are still captured and replies continue.");
}

} // namespace orvane::ORVANE_TEST_FILE
