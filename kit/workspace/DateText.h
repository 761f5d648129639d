#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

namespace orvane::DateText {

// The shapes a page, a card or a field writes a day in. Each is a set of parts (an ICU
// skeleton); the person's locale decides their order, separators and words.
enum class Shape {
    month,                    // "Mar"
    monthDay,                 // "Mar 3", "3 Mar", "3. März", "3月3日"
    monthDayYear,             // "Mar 3, 2026", "3 Mar 2026"
    monthYear,                // "Mar 2026"
    weekdayMonthDay,          // "Tuesday, March 3", "Tuesday, 3 March", "Dienstag, 3. März"
    weekdayMonthDayYear,      // "Tuesday, March 3, 2026"
    shortWeekdayMonthDayYear, // "Tue, Mar 3, 2026", "Tue, 3 Mar 2026", "Di., 3. März 2026"
};

// Every shape, for those that walk them all.
inline constexpr Shape allShapes[] = {Shape::month,
                                      Shape::monthDay,
                                      Shape::monthDayYear,
                                      Shape::monthYear,
                                      Shape::weekdayMonthDay,
                                      Shape::weekdayMonthDayYear,
                                      Shape::shortWeekdayMonthDayYear};

// The `QLocale::toString` format of a shape in a locale: the locale's own pattern for the
// shape's parts, as ICU's pattern generator finds it. The C locale writes as en_US does.
QString format(Shape shape, const QLocale& locale = QLocale());

// Makes the locale's formats ahead (any thread): the first ask otherwise reads the locale's
// data, about a millisecond, where it is asked.
void prepare(const QLocale& locale = QLocale());

// `date` written in a shape; empty for an invalid date.
QString text(const QDate& date, Shape shape, const QLocale& locale = QLocale());

// The locale's short time without seconds ("9:05 AM", "09:05"), and its `QLocale` format.
QString time(const QTime& time, const QLocale& locale = QLocale());
QString timeFormat(const QLocale& locale = QLocale());

// The day of `moment` (already in the zone it is shown in) in a shape, then its short time
// ("Mar 3, 9:05 AM", "3 Mar, 09:05", "3. März, 09:05").
QString withTime(const QDateTime& moment, Shape shape, const QLocale& locale = QLocale());

// The display format of a field that edits a day: the locale's short date with the year written
// in full ("M/d/yyyy", "dd/MM/yyyy", "dd.MM.yyyy"), since a two-digit year cannot be typed
// unambiguously; and of one that edits a day and a time, with the short time after it.
QString fieldFormat(const QLocale& locale = QLocale());
QString fieldFormatWithTime(const QLocale& locale = QLocale());

} // namespace orvane::DateText
