#pragma once

// Date texts and day counts for lists, rows and briefs. Every function takes the current
// moment (and, where a calendar date is formed, the locale and time zone) from its caller,
// so the same inputs always give the same text.

#include "api/core/CalendarDay.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace orvane::RelativeDate {

// "now", "5m", "3h", "2d", "4w", then the month and year ("Mar 2025") from a year on. Days,
// months and years are written as the locale orders them (`DateText`).
QString shortText(const QDateTime& date, const QDateTime& now, const QLocale& locale = QLocale(),
                  const QTimeZone& zone = QTimeZone::systemTimeZone());

// A time still ahead: "in 5m", "in 3h", "in 2d", "in 4w", then the month and year; "now"
// within the coming minute and for any time already past.
QString shortUntil(const QDateTime& date, const QDateTime& now, const QLocale& locale = QLocale(),
                   const QTimeZone& zone = QTimeZone::systemTimeZone());

// "a moment", "5 min", "1 hour", "3 hours", "1 day", "4 days".
QString elapsed(const QDateTime& date, const QDateTime& now);

// Whole days elapsed, never below zero.
qint64 daysSince(const QDateTime& date, const QDateTime& now);

// Weekday, month and day in the locale's order ("Tuesday, March 10", "Tuesday, 10 March").
QString absolute(const QDateTime& date, const QLocale& locale = QLocale(),
                 const QTimeZone& zone = QTimeZone::systemTimeZone());

// Month, day and the locale's short time without seconds ("Mar 3, 9:30 AM", "Mar 3, 09:30"):
// some locales' short time carries seconds, which a schedule does not need.
QString dayAndTime(const QDateTime& date, const QLocale& locale = QLocale(),
                   const QTimeZone& zone = QTimeZone::systemTimeZone());

// Whether a moment something is due by has passed: what files it under overdue, and what its
// wording says.
bool isPastDue(const QDateTime& due, const QDateTime& now);

// When something is due, as a reminder words it: "Due today at 9:00 AM", "Due tomorrow at 9:00
// AM", "Due Mar 12 at 9:00 AM"; once past, "Overdue since today at 8:00 AM", "Overdue since
// yesterday at 9:00 AM", "Overdue since Mar 3 at 9:00 AM". Days are the zone's calendar days.
QString dueMoment(const QDateTime& due, const QDateTime& now, const QLocale& locale = QLocale(),
                  const QTimeZone& zone = QTimeZone::systemTimeZone());

// Month and day of a due day ("Mar 20"), no year and no weekday.
QString dueDay(const CalendarDay& day, const QLocale& locale = QLocale(),
               const QTimeZone& zone = QTimeZone::systemTimeZone());

// Days from `from` to `to` (negative when `to` is earlier); 0 when a day cannot be formed.
qint64 daysBetween(const CalendarDay& from, const CalendarDay& to,
                   const QTimeZone& zone = QTimeZone::systemTimeZone());

// "Due today", "3d overdue" or "2d remaining", counted from `reference`.
QString dueCountdown(const CalendarDay& due, const CalendarDay& reference,
                     const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace orvane::RelativeDate
