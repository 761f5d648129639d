/*
 * Checks the texts that show dates and due times: ages, due days and countdowns, the formats of
 * date fields, and the day shapes of DateText in several locales. Moments, locales and, where they
 * matter, time zones are passed in, so the results don't hang on the machine's clock or settings.
 * The RelativeDate tests measure from one shared moment, noon UTC on 10 March 2026. One test asks
 * for formats from several threads at once, and the last one ties the relative texts to the
 * locale's day shapes.
 */
#include "kit/workspace/DateFieldFormat.h"
#include "kit/workspace/DateText.h"
#include "kit/workspace/RelativeDate.h"

#include "tests/kit/workspace/WorkspaceFixtures.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace orvane::ORVANE_TEST_FILE {

using namespace test;

namespace {
const QDateTime now = at("2026-03-10T12:00:00Z");
const QLocale english("en_US");
const QTimeZone utc = QTimeZone::utc();
// Nine hours ahead of UTC, so from 15:00 UTC on it is already the next day there.
const QTimeZone tokyo("Asia/Tokyo");
} // namespace

TEST(RelativeDate, ShortAndElapsedTexts) {
    struct Case {
        qint64 secondsAgo;
        QString shortText;
        QString elapsed;
    };
    // Units are cut down, not rounded: 59 minutes 59 seconds is 59m, 119 minutes is 1h and 47
    // hours is 1d. The two texts part at 7 days, where the short one turns to weeks, 364 / 7 =
    // 52w, and the elapsed one goes on counting days. From 365 days the short text names the month
    // and year instead.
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
        // A negative secondsAgo puts the date into the future: -3600 is an hour from now, and it
        // reads as now, not as a negative age.
        const QDateTime date = now.addSecs(-c.secondsAgo);
        EXPECT_EQ(RelativeDate::shortText(date, now, english, utc), c.shortText) << c.secondsAgo;
        EXPECT_EQ(RelativeDate::elapsed(date, now), c.elapsed) << c.secondsAgo;
    }
    // Less than a minute into the future is still "now", not a rounded-up minute.
    EXPECT_EQ(RelativeDate::shortText(now.addMSecs(500), now, english, utc), "now");
}

TEST(RelativeDate, DaysSince) {
    // Counts full spans of 24 hours, not changes of the calendar day. 23 hours ago was 13:00 on
    // the 9th, the day before, and still gives 0; 36 hours give 1. A date in the future gives 0 as
    // well.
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
    // A calendar day has no hour that a zone could shift, so the 20th stays the 20th with Tokyo's
    // zone too.
    EXPECT_EQ(RelativeDate::dueDay(CalendarDay{2026, 3, 20}, english, tokyo), "Mar 20");
    EXPECT_EQ(RelativeDate::dueDay(CalendarDay{2026, 12, 1}, english, utc), "Dec 1");
}

TEST(RelativeDate, DayCountsAndCountdown) {
    const CalendarDay reference{2026, 3, 10};
    // Counted from the first day to the second, so a later second day is positive and an earlier
    // one negative. February 2026 has 28 days, which makes the 28th ten days before 10 March.
    EXPECT_EQ(RelativeDate::daysBetween(reference, CalendarDay{2026, 3, 13}, utc), 3);
    EXPECT_EQ(RelativeDate::daysBetween(reference, CalendarDay{2026, 2, 28}, utc), -10);
    EXPECT_EQ(RelativeDate::daysBetween(CalendarDay{2025, 12, 31}, CalendarDay{2026, 1, 1}, tokyo), 1);
    // There is no 31 February. Such a day gives 0 and does not roll over into March.
    EXPECT_EQ(RelativeDate::daysBetween(reference, CalendarDay{2026, 2, 31}, utc), 0);

    // The day count picks the words: 7 March is -3 and reads as 3d overdue, 0 is today. From 10
    // March to 9 April there are 21 + 9 = 30 days.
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
    // The time decides between overdue and due, and the calendar day then decides between a word
    // and a date. At noon on the 10th, 09:00 that day is overdue since today, while 15:30 is due
    // today.
    const struct {
        const char* due;
        const char* text;
    } cases[] = {
        {"2026-03-10T09:00:00Z", "Overdue since today at 09:00"},
        {"2026-03-09T09:00:00Z", "Overdue since yesterday at 09:00"},
        {"2026-03-03T09:00:00Z", "Overdue since 3 Mar at 09:00"},
        {"2026-03-10T15:30:00Z", "Due today at 15:30"},
        {"2026-03-11T09:00:00Z", "Due tomorrow at 09:00"},
        {"2026-03-12T09:00:00Z", "Due 12 Mar at 09:00"},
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
    // Day 8 and month 1 differ, which shows their order, and are both below 10, which shows the
    // locales that pad with a zero. The seconds are zero because the format has no place for them,
    // so others would be lost on the way back.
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
        // Qt's formats write seconds with the letter s, so none may appear anywhere in the format.
        EXPECT_FALSE(format.contains(u's')) << format.toStdString();
        const QString text = locale.toString(moment, format);
        // Only the start is compared, since the time follows it in the locale's own writing.
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(each.shown))) << text.toStdString();
        // Reading back needs the whole year: by default Qt takes a two-digit year to be in the
        // 1900s, so 27 would come back as 1927.
        EXPECT_EQ(locale.toDateTime(text, format), moment) << text.toStdString();
        EXPECT_EQ(locale.toString(moment.date(), dateFieldFormat(locale)), QString::fromLatin1(each.shown));
    }
}

// Every shape a day is written in, in each locale's own order, words and separators; en_US as
// the pages always wrote it.
TEST(DateText, EveryShapeFollowsTheLocale) {
    using Shape = DateText::Shape;
    const QDate day(2026, 12, 31); // a Thursday
    const struct {
        const char* locale;
        // The length follows allShapes, so a new shape needs a text in every locale. A row that is
        // too short still compiles, but ends in null pointers that the comparison below can't
        // take.
        const char* texts[std::size(DateText::allShapes)]; // in the order of `allShapes`
    } locales[] = {
        {"en_US",
         {"Dec", "Dec 31", "Dec 31, 2026", "Dec 2026", "Thursday, December 31", "Thursday, December 31, 2026",
          "Thu, Dec 31, 2026"}},
        {"en_GB",
         {"Dec", "31 Dec", "31 Dec 2026", "Dec 2026", "Thursday, 31 December", "Thursday, 31 December 2026",
          "Thu, 31 Dec 2026"}},
        {"de_DE",
         {"Dez.", "31. Dez.", "31. Dez. 2026", "Dez. 2026", "Donnerstag, 31. Dezember",
          "Donnerstag, 31. Dezember 2026", "Do., 31. Dez. 2026"}},
        {"fr_FR",
         {"déc.", "31 déc.", "31 déc. 2026", "déc. 2026", "jeudi 31 décembre", "jeudi 31 décembre 2026",
          "jeu. 31 déc. 2026"}},
        {"ja_JP",
         {"12月", "12月31日", "2026年12月31日", "2026年12月", "12月31日木曜日", "2026年12月31日木曜日",
          "2026年12月31日(木)"}},
    };
    for (const auto& each : locales) {
        const QLocale locale(QString::fromLatin1(each.locale));
        for (size_t i = 0; i < std::size(DateText::allShapes); ++i) {
            const Shape shape = DateText::allShapes[i];
            SCOPED_TRACE(std::string(each.locale) + " shape " + std::to_string(int(shape)));
            const QString text = DateText::text(day, shape, locale);
            EXPECT_EQ(text.toStdString(), each.texts[i]) << DateText::format(shape, locale).toStdString();
            // Whatever the locale's data: the parts the shape names, and nothing of ICU's letters.
            if (shape != Shape::month && shape != Shape::monthYear) {
                // The two shapes made of a month, with or without the year, have no day of the
                // month to look for.
                EXPECT_TRUE(text.contains(u"31")) << text.toStdString();
            }
            // Checked both ways: the year must be there in these four shapes and must be missing
            // from the others.
            const bool year = shape == Shape::monthDayYear || shape == Shape::monthYear ||
                              shape == Shape::weekdayMonthDayYear || shape == Shape::shortWeekdayMonthDayYear;
            EXPECT_EQ(text.contains(u"2026"), year) << text.toStdString();
            if (shape == Shape::weekdayMonthDay || shape == Shape::weekdayMonthDayYear) {
                // QLocale numbers the weekdays from 1 for Monday, so 4 is Thursday.
                EXPECT_TRUE(text.contains(locale.dayName(4, QLocale::LongFormat))) << text.toStdString();
            }
            // E is the weekday letter in ICU patterns and the apostrophe its quote mark. None of
            // the expected texts holds either, so finding one means that part of a pattern was
            // written out as text.
            EXPECT_FALSE(text.contains(u'E') || text.contains(u'\'')) << text.toStdString();
        }
    }
    // The C locale the tests and a bare session run under writes as en_US does; a bad day is empty.
    for (const Shape shape : DateText::allShapes)
        EXPECT_EQ(DateText::text(day, shape, QLocale::c()), DateText::text(day, shape, QLocale("en_US")));
    EXPECT_TRUE(DateText::text(QDate(), Shape::monthDay).isEmpty());
}

// A locale's formats are made ahead on a worker while other threads ask for them: each asker
// gets the one set of formats, the same as asked afterwards.
TEST(DateText, FormatsMadeAheadWhileOthersAskAreTheSame) {
    // No other test here uses these three locales, so none has had its formats made by a
    // neighbouring test.
    const QList<QLocale> locales{QLocale("it_IT"), QLocale("nl_NL"), QLocale("sv_SE")};
    // One list for each asking thread, made at full size before a thread starts. The threads hold
    // references to the elements, which would dangle if the vector grew.
    std::vector<std::vector<QString>> seen(4);
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (const QLocale& locale : locales)
            DateText::prepare(locale);
    });
    for (std::vector<QString>& answers : seen) {
        // Capturing the loop's reference captures the list itself, which outlives the iteration.
        // Each thread writes to its own list, so the test needs no lock.
        threads.emplace_back([&answers, &locales] {
            for (const QLocale& locale : locales) {
                for (const DateText::Shape shape : DateText::allShapes)
                    answers.push_back(DateText::format(shape, locale));
            }
        });
    }
    // All threads are joined before the lists are read, as a list may grow until its thread ends.
    // A std::thread destroyed while still joinable would also end the program.
    for (std::thread& thread : threads)
        thread.join();
    // Filled in the same order as in the threads, locale by locale and then shape by shape, so the
    // lists can be compared entry by entry.
    std::vector<QString> after;
    for (const QLocale& locale : locales) {
        for (const DateText::Shape shape : DateText::allShapes)
            after.push_back(DateText::format(shape, locale));
    }
    for (const std::vector<QString>& answers : seen)
        EXPECT_EQ(answers, after);
    EXPECT_EQ(DateText::text(QDate(2026, 12, 31), DateText::Shape::monthDayYear, QLocale("it_IT")),
              "31 dic 2026");
}

// The texts that write a day go through the locale's shapes: the samples that read in US order
// under en_GB and de_DE, and the days that carry a time.
TEST(DateText, RelativeTextsWriteTheLocalesDays) {
    // An afternoon time tells the clocks apart: 1:05 PM in en_US, 13:05 in en_GB and de_DE.
    const QDateTime moment = at("2026-12-31T13:05:00Z");
    const struct {
        const char* locale;
        const char* absolute;
        const char* dueDay;
        const char* monthYear;
        const char* dayAndTime;
        const char* dueMoment;
        const char* yearAndTime;
    } cases[] = {
        {"en_US", "Thursday, December 31", "Jan 4", "Dec 2026", "Dec 31, 1:05 PM", "Due Dec 31 at 1:05 PM",
         "Dec 31, 2026, 1:05 PM"},
        {"en_GB", "Thursday, 31 December", "4 Jan", "Dec 2026", "31 Dec, 13:05", "Due 31 Dec at 13:05",
         "31 Dec 2026, 13:05"},
        {"de_DE", "Donnerstag, 31. Dezember", "4. Jan.", "Dez. 2026", "31. Dez., 13:05",
         "Due 31. Dez. at 13:05", "31. Dez. 2026, 13:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(RelativeDate::absolute(moment, locale, utc).toStdString(), c.absolute);
        EXPECT_EQ(RelativeDate::dueDay(CalendarDay{2027, 1, 4}, locale, utc).toStdString(), c.dueDay);
        // 400 days is beyond the 365 from which the short text gives the month and year.
        EXPECT_EQ(RelativeDate::shortText(moment, moment.addDays(400), locale, utc).toStdString(),
                  c.monthYear);
        EXPECT_EQ(RelativeDate::dayAndTime(moment, locale, utc).toStdString(), c.dayAndTime);
        // Seen from three days before, the moment is neither past nor tomorrow, so its date is
        // written. The words Due and at stay English in de_DE; the day and the time follow the
        // locale.
        EXPECT_EQ(RelativeDate::dueMoment(moment, moment.addDays(-3), locale, utc).toStdString(),
                  c.dueMoment);
        // withTime takes no zone, so the moment is put into UTC before the call.
        EXPECT_EQ(
            DateText::withTime(moment.toTimeZone(utc), DateText::Shape::monthDayYear, locale).toStdString(),
            c.yearAndTime);
    }
    EXPECT_TRUE(DateText::withTime(QDateTime(), DateText::Shape::monthDay).isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE
