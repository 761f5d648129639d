/*
 * Turns spoken date phrases into ISO day strings with NaturalDate::parse and checks the day
 * windows from NaturalDate::dueRange. The current instant and time zone are passed in, so results
 * do not depend on the machine's clock. The first test covers the phrases in UTC, the second moves
 * the same instants through zones and a clock change, and the third covers the windows. Weeks run
 * from Monday to Sunday.
 */
#include "ai/drafting/NaturalDate.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The hour is wall time in the given zone. Noon by default keeps the tests that are not about time
// zones away from midnight.
QDateTime at(int year, int month, int day, int hour = 12, const QTimeZone& zone = QTimeZone::utc()) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0), zone);
}

// Maps an empty result to "none", so a refused phrase can sit in the same column as a date.
QString parsed(const char* phrase, const QDateTime& now, const QTimeZone& zone = QTimeZone::utc()) {
    return NaturalDate::parse(QString::fromUtf8(phrase), now, zone).value_or(QStringLiteral("none"));
}

} // namespace

TEST(NaturalDateTest, PhrasesGiveDays) {
    // 2026-03-06 is a Friday; 2026-01-31 a Saturday.
    const QDateTime friday = at(2026, 3, 6);
    // A date without a year means its next occurrence, today included: "the 5th of March" is 2026
    // when said on March 5 but 2027 on March 6. A bare weekday excludes today, so "friday" on
    // Friday the 6th gives the 13th. "Next friday" said on Thursday the 5th also gives the 13th,
    // skipping the day after.
    struct Case {
        const char* phrase;
        QDateTime now;
        const char* expected;
    };
    // "End of week" means Friday, so from Saturday the 7th it moves on to the 13th. "In a month"
    // from January 31 is clamped to February 28. Incomplete or ambiguous input gives no date at
    // all: a day without a month, a month without a day, a two-digit year, an abbreviated weekday
    // or April 31.
    const Case cases[] = {
        {"Tomorrow.", friday, "2026-03-07"},
        {"due by tomorrow", friday, "2026-03-07"},
        {"the day after tomorrow", friday, "2026-03-08"},
        {"today", friday, "2026-03-06"},
        {"by the 5th of March", friday, "2027-03-05"},
        {"by the 5th of March", at(2026, 3, 5), "2026-03-05"},
        {"March 5th, 2027", friday, "2027-03-05"},
        {"march 5 27", friday, "none"},
        {"twenty first of march 2026", friday, "2026-03-21"},
        {"march twenty first", at(2026, 4, 1), "2027-03-21"},
        {"on the 5th", friday, "none"},
        {"march", friday, "none"},
        {"april 31", friday, "none"},
        {"friday", friday, "2026-03-13"},
        {"this friday", friday, "2026-03-13"},
        {"next friday", at(2026, 3, 5), "2026-03-13"},
        {"fri", friday, "none"},
        {"end of week", friday, "2026-03-06"},
        {"end of the week", at(2026, 3, 7), "2026-03-13"},
        {"next week", at(2026, 3, 8), "2026-03-09"},
        {"next week", at(2026, 3, 9), "2026-03-16"},
        {"end of month", at(2026, 1, 31), "2026-01-31"},
        {"end of the month", at(2028, 2, 3), "2028-02-29"},
        {"in 2 weeks", friday, "2026-03-20"},
        {"in a month", at(2026, 1, 31), "2026-02-28"},
        {"in 0 days", friday, "2026-03-06"},
        {"in 100 days", friday, "none"},
        {"in twenty days", friday, "none"},
        {"the", friday, "none"},
        {"", friday, "none"},
        {"this week", friday, "none"},
        // Across a month end.
        {"tomorrow", at(2026, 1, 31), "2026-02-01"},
        {"monday", at(2026, 1, 31), "2026-02-02"},
        {"in 3 days", at(2026, 12, 30), "2027-01-02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        EXPECT_EQ(parsed(c.phrase, c.now), QString::fromUtf8(c.expected));
    }
}

// Days are counted in the person's zone: the same instant is another day elsewhere, and a day
// that is 23 hours long (the clocks go forward) is still one day.
TEST(NaturalDateTest, DaysFollowTheTimeZone) {
    const QTimeZone newYork("America/New_York");
    const QTimeZone tokyo("Asia/Tokyo");
    // An identifier missing from the system's zone data yields an invalid QTimeZone, and the
    // expectations below would then mean nothing.
    ASSERT_TRUE(newYork.isValid());
    ASSERT_TRUE(tokyo.isValid());
    const QDateTime instant = at(2026, 1, 31, 23); // 18:00 in New York, 08:00 on Feb 1 in Tokyo
    EXPECT_EQ(parsed("tomorrow", instant, newYork), "2026-02-01");
    EXPECT_EQ(parsed("tomorrow", instant, tokyo), "2026-02-02");
    // Tokyo has already entered February, so the same instant belongs to a different month end.
    EXPECT_EQ(parsed("end of month", instant, newYork), "2026-01-31");
    EXPECT_EQ(parsed("end of month", instant, tokyo), "2026-02-28");
    EXPECT_EQ(NaturalDate::dayString(instant, tokyo), "2026-02-01");

    // 2026-03-08 01:30 in New York; at 02:00 the clocks go to 03:00.
    const QDateTime beforeShift(QDate(2026, 3, 8), QTime(1, 30), newYork);
    EXPECT_EQ(parsed("tomorrow", beforeShift, newYork), "2026-03-09");
    EXPECT_EQ(parsed("in 1 week", beforeShift, newYork), "2026-03-15");
    // At 23:30 only 22 and a half hours of this day have passed, because one was skipped. The day
    // must come from the calendar, not from elapsed hours.
    const QDateTime lateOnShiftDay(QDate(2026, 3, 8), QTime(23, 30), newYork);
    EXPECT_EQ(parsed("today", lateOnShiftDay, newYork), "2026-03-08");
    EXPECT_EQ(parsed("tomorrow", lateOnShiftDay, newYork), "2026-03-09");
}

TEST(NaturalDateTest, DueWindowsEndOnSunday) {
    using W = NaturalDate::DueWithin;
    const QDateTime sunday = at(2026, 3, 8);
    const QDateTime wednesday = at(2026, 3, 4);
    // Both ends of the pair are included. "This week" starts today and not on Monday, so on a
    // Sunday it shrinks to one day, while on Wednesday the 4th it spans the 4th to the 8th.
    EXPECT_EQ(NaturalDate::dueRange(W::this_week, sunday, QTimeZone::utc()),
              std::pair(QString("2026-03-08"), QString("2026-03-08")));
    EXPECT_EQ(NaturalDate::dueRange(W::next_week, sunday, QTimeZone::utc()),
              std::pair(QString("2026-03-09"), QString("2026-03-15")));
    EXPECT_EQ(NaturalDate::dueRange(W::this_week, wednesday, QTimeZone::utc()),
              std::pair(QString("2026-03-04"), QString("2026-03-08")));
    EXPECT_EQ(NaturalDate::dueRange(W::next_week, wednesday, QTimeZone::utc()),
              std::pair(QString("2026-03-09"), QString("2026-03-15")));
    // Something due today is not overdue yet, so the range ends yesterday. A fixed early day
    // serves as the open lower end.
    EXPECT_EQ(NaturalDate::dueRange(W::overdue, at(2026, 3, 1), QTimeZone::utc()),
              std::pair(QString("1970-01-01"), QString("2026-02-28")));
    EXPECT_EQ(NaturalDate::dueRange(W::tomorrow, at(2026, 2, 28), QTimeZone::utc()),
              std::pair(QString("2026-03-01"), QString("2026-03-01")));
    // Raw names match exactly, including case.
    EXPECT_EQ(NaturalDate::dueWithinFromRaw("next_week"), W::next_week);
    EXPECT_FALSE(NaturalDate::dueWithinFromRaw("Next_week"));
}

} // namespace orvane::ORVANE_TEST_FILE
