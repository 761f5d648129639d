/*
 * Turns moments and calendar days into short texts and counts, using two measures of time. Elapsed
 * time is counted from milliseconds in whole minutes or 24-hour days and does not depend on a
 * zone, while due texts compare calendar dates formed in the given zone. `minutesBetween` feeds
 * the elapsed texts, `dayOf` the day counts, and `DateText` writes the dates.
 */
#include "kit/workspace/RelativeDate.h"

#include "kit/workspace/DateText.h"

#include <cmath>
#include <limits>

namespace orvane::RelativeDate {

namespace {

// C++ division cuts toward zero; this rounds down, so a date 30 seconds ahead, -30000 / 60000,
// gives -1 and not 0.
qint64 floorDiv(qint64 value, qint64 divisor) {
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Whole minutes from `date` to `now`, rounded down; negative for a future date.
qint64 minutesBetween(const QDateTime& date, const QDateTime& now) {
    return floorDiv(date.msecsTo(now), 60 * 1000);
}

QDate dayOf(const CalendarDay& day, const QTimeZone& zone) {
    const QDateTime noon = day.date(zone);
    const QDate date = noon.toTimeZone(zone).date();
    // The epoch stands for a day the zone could not form.
    if (date != QDate(int(day.year), int(day.month), int(day.day)))
        return {};
    return date;
}

} // namespace

// Each branch relies on those above having ruled out smaller values, and division drops the rest:
// 200 minutes gives "3h", 10079 gives "6d". The last limit is 365 days in minutes, so the largest
// week text is "52w".
QString shortText(const QDateTime& date, const QDateTime& now, const QLocale& locale, const QTimeZone& zone) {
    const qint64 m = minutesBetween(date, now);
    if (m <= 0)
        return QStringLiteral("now");
    if (m < 60)
        return QString::number(m) + u'm';
    if (m < 1440)
        return QString::number(m / 60) + u'h';
    if (m < 10080)
        return QString::number(m / 1440) + u'd';
    if (m < 525600)
        return QString::number(m / 10080) + u'w';
    return DateText::text(date.toTimeZone(zone).date(), DateText::Shape::monthYear, locale);
}

QString shortUntil(const QDateTime& date, const QDateTime& now, const QLocale& locale,
                   const QTimeZone& zone) {
    const qint64 m = minutesBetween(now, date);
    if (m <= 0)
        return QStringLiteral("now");
    // Handled before the call below, where the moments are swapped and `shortText` would write the
    // month of `now`.
    if (m >= 525600)
        return DateText::text(date.toTimeZone(zone).date(), DateText::Shape::monthYear, locale);
    // Swapped, the span ahead counts as one gone by. `m` lies between 1 and 525599 here, so "in
    // now" cannot result.
    return QStringLiteral("in ") + shortText(now, date, locale, zone);
}

// The branches under 120 and 2880 minutes keep the singular: 119 minutes is "1 hour", 120 is "2
// hours".
QString elapsed(const QDateTime& date, const QDateTime& now) {
    const qint64 m = minutesBetween(date, now);
    if (m <= 0)
        return QStringLiteral("a moment");
    if (m < 60)
        return QString::number(m) + QStringLiteral(" min");
    if (m < 120)
        return QStringLiteral("1 hour");
    if (m < 1440)
        return QString::number(m / 60) + QStringLiteral(" hours");
    if (m < 2880)
        return QStringLiteral("1 day");
    return QString::number(m / 1440) + QStringLiteral(" days");
}

// Counts spans of 24 hours, not calendar dates: from 23:00 to 01:00 the next day is 0 days.
qint64 daysSince(const QDateTime& date, const QDateTime& now) {
    return std::max<qint64>(0, floorDiv(date.msecsTo(now), qint64(86400) * 1000));
}

QString absolute(const QDateTime& date, const QLocale& locale, const QTimeZone& zone) {
    return DateText::text(date.toTimeZone(zone).date(), DateText::Shape::weekdayMonthDay, locale);
}

QString dayAndTime(const QDateTime& date, const QLocale& locale, const QTimeZone& zone) {
    return DateText::withTime(date.toTimeZone(zone), DateText::Shape::monthDay, locale);
}

bool isPastDue(const QDateTime& due, const QDateTime& now) {
    return due < now;
}

QString dueMoment(const QDateTime& due, const QDateTime& now, const QLocale& locale, const QTimeZone& zone) {
    const QDateTime local = due.toTimeZone(zone);
    // Both moments become dates in the zone before they are compared, so at 23:00 something due at
    // 01:00 is due "tomorrow".
    const qint64 days = now.toTimeZone(zone).date().daysTo(local.date());
    QString day;
    if (days == 0)
        day = QStringLiteral("today");
    else if (days == 1)
        day = QStringLiteral("tomorrow");
    else if (days == -1)
        day = QStringLiteral("yesterday");
    else
        day = DateText::text(local.date(), DateText::Shape::monthDay, locale);
    const QString when = day + QStringLiteral(" at ") + DateText::time(local.time(), locale);
    // Overdue goes by the exact moment, apart from the day word: due at 8:00 and read at 9:00, it
    // is "Overdue since today".
    return (isPastDue(due, now) ? QStringLiteral("Overdue since ") : QStringLiteral("Due ")) + when;
}

QString dueDay(const CalendarDay& day, const QLocale& locale, const QTimeZone& zone) {
    return DateText::text(day.date(zone).toTimeZone(zone).date(), DateText::Shape::monthDay, locale);
}

qint64 daysBetween(const CalendarDay& from, const CalendarDay& to, const QTimeZone& zone) {
    const QDate start = dayOf(from, zone);
    const QDate end = dayOf(to, zone);
    if (!start.isValid() || !end.isValid())
        return 0;
    return start.daysTo(end);
}

// `reference` goes first so that a due day ahead counts as positive; -3 loses its sign and reads
// "3d overdue".
QString dueCountdown(const CalendarDay& due, const CalendarDay& reference, const QTimeZone& zone) {
    const qint64 days = daysBetween(reference, due, zone);
    if (days == 0)
        return QStringLiteral("Due today");
    if (days < 0)
        return QString::number(-days) + QStringLiteral("d overdue");
    return QString::number(days) + QStringLiteral("d remaining");
}

} // namespace orvane::RelativeDate
