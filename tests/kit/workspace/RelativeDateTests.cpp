#include "kit/workspace/DateFieldFormat.h"
#include "kit/workspace/RelativeDate.h"

#include "tests/kit/workspace/WorkspaceFixtures.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace test;

namespace {
const QDateTime now = at("2026-03-10T12:00:00Z");
const QLocale english("en_US");
const QTimeZone utc = QTimeZone::utc();
const QTimeZone tokyo("Asia/Tokyo");
} // namespace

TEST(RelativeDate, ShortAndElapsedTexts) {
    struct Case {
        qint64 secondsAgo;
        QString shortText;
        QString elapsed;
    };
    const QList<Case> cases{
        {-3600, "now", "a moment"},
        {0, "now", "a moment"},
        {30, "now", "a moment"},
        {59, "now", "a moment"},
        {60, "1m", "1 min"},
        {59 * 60 + 59, "59m", "59 min"},
        {60 * 60, "1h", "1 hour"},
        {119 * 60, "1h", "1 hour"},
        {120 * 60, "2h", "2 hours"},
        {1439 * 60, "23h", "23 hours"},
        {24 * 3600, "1d", "1 day"},
        {47 * 3600, "1d", "1 day"},
        {48 * 3600, "2d", "2 days"},
        {(6 * 1440 + 23 * 60 + 59) * 60, "6d", "6 days"},
        {7 * 86400, "1w", "7 days"},
        {364 * 86400, "52w", "364 days"},
        {365 * 86400, "Mar 2025", "365 days"},
    };
    for (const Case& c : cases) {
        const QDateTime date = now.addSecs(-c.secondsAgo);
        EXPECT_EQ(RelativeDate::shortText(date, now, english, utc), c.shortText) << c.secondsAgo;
        EXPECT_EQ(RelativeDate::elapsed(date, now), c.elapsed) << c.secondsAgo;
    }
    // Less than a minute into the future is still "now", not a rounded-up minute.
    EXPECT_EQ(RelativeDate::shortText(now.addMSecs(500), now, english, utc), "now");
}

TEST(RelativeDate, DaysSince) {
    EXPECT_EQ(RelativeDate::daysSince(now.addSecs(-36 * 3600), now), 1);
    EXPECT_EQ(RelativeDate::daysSince(now.addSecs(-23 * 3600), now), 0);
    EXPECT_EQ(RelativeDate::daysSince(now.addSecs(3600), now), 0);
    EXPECT_EQ(RelativeDate::daysSince(now.addDays(-40), now), 40);
}

TEST(RelativeDate, CalendarTexts) {
    // 20:00 UTC on the 10th is already the 11th in Tokyo.
    const QDateTime evening = at("2026-03-10T20:00:00Z");
    EXPECT_EQ(RelativeDate::absolute(evening, english, utc), "Tuesday, March 10");
    EXPECT_EQ(RelativeDate::absolute(evening, english, tokyo), "Wednesday, March 11");
    EXPECT_EQ(RelativeDate::dueDay(CalendarDay{2026, 3, 20}, english, tokyo), "Mar 20");
    EXPECT_EQ(RelativeDate::dueDay(CalendarDay{2026, 12, 1}, english, utc), "Dec 1");
}

TEST(RelativeDate, DayCountsAndCountdown) {
    const CalendarDay reference{2026, 3, 10};
    EXPECT_EQ(RelativeDate::daysBetween(reference, CalendarDay{2026, 3, 13}, utc), 3);
    EXPECT_EQ(RelativeDate::daysBetween(reference, CalendarDay{2026, 2, 28}, utc), -10);
    EXPECT_EQ(RelativeDate::daysBetween(CalendarDay{2025, 12, 31}, CalendarDay{2026, 1, 1}, tokyo), 1);
    EXPECT_EQ(RelativeDate::daysBetween(reference, CalendarDay{2026, 2, 31}, utc), 0);

    const QList<std::pair<CalendarDay, QString>> cases{
        {CalendarDay{2026, 3, 7}, "3d overdue"},
        {CalendarDay{2026, 3, 10}, "Due today"},
        {CalendarDay{2026, 3, 11}, "1d remaining"},
        {CalendarDay{2026, 4, 9}, "30d remaining"},
    };
    for (const auto& [due, expected] : cases)
        EXPECT_EQ(RelativeDate::dueCountdown(due, reference, utc), expected) << due.isoString().toStdString();
}

// A due moment reads as overdue exactly when the rule that files it under overdue says so.
TEST(RelativeDate, DueMomentWordsPastAndComing) {
    const QLocale british("en_GB"); // a 24-hour clock
    const struct {
        const char* due;
        const char* text;
    } cases[] = {
        {"2026-03-10T09:00:00Z", "Overdue since today at 09:00"},
        {"2026-03-09T09:00:00Z", "Overdue since yesterday at 09:00"},
        {"2026-03-03T09:00:00Z", "Overdue since Mar 3 at 09:00"},
        {"2026-03-10T15:30:00Z", "Due today at 15:30"},
        {"2026-03-11T09:00:00Z", "Due tomorrow at 09:00"},
        {"2026-03-12T09:00:00Z", "Due Mar 12 at 09:00"},
    };
    for (const auto& c : cases) {
        const QDateTime due = at(c.due);
        const QString text = RelativeDate::dueMoment(due, now, british, utc);
        EXPECT_EQ(text.toStdString(), QString(c.text).toStdString()) << c.due;
        EXPECT_EQ(RelativeDate::isPastDue(due, now), text.startsWith("Overdue")) << c.due;
    }
    // 20:00 UTC on the 10th is the 11th in Tokyo: tomorrow there.
    EXPECT_TRUE(
        RelativeDate::dueMoment(at("2026-03-10T20:00:00Z"), now, british, tokyo).startsWith("Due tomorrow"));
}

// A date field writes the day in the locale's order with the whole year and the time without
// seconds, and reads back what it wrote.
TEST(DateFieldFormat, TheLocalesOrderTheWholeYearNoSeconds) {
    const QDateTime moment(QDate(2027, 1, 8), QTime(14, 5));
    const struct {
        const char* locale;
        const char* shown;
    } locales[] = {
        {"en_US", "1/8/2027"},
        {"en_GB", "08/01/2027"},
        {"de_DE", "08.01.2027"},
    };
    for (const auto& each : locales) {
        SCOPED_TRACE(each.locale);
        const QLocale locale(QString::fromLatin1(each.locale));
        const QString format = dateTimeFieldFormat(locale);
        EXPECT_FALSE(format.contains(u's')) << format.toStdString();
        const QString text = locale.toString(moment, format);
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(each.shown))) << text.toStdString();
        EXPECT_EQ(locale.toDateTime(text, format), moment) << text.toStdString();
        EXPECT_EQ(locale.toString(moment.date(), dateFieldFormat(locale)), QString::fromLatin1(each.shown));
    }
}

} // namespace orvane::ORVANE_TEST_FILE
