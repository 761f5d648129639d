/*
 * Converts calendar days to and from text and instants. Day arithmetic goes through noon in the
 * caller's zone, which stays clear of the clock changes that usually happen near midnight.
 */
#include "api/core/CalendarDay.h"

#include <QHashFunctions>

namespace orvane {

namespace {

// Takes ASCII digits only, so signs, spaces and other scripts' digits fail. There is no overflow
// check; the caller limits a piece to four characters.
std::optional<qint64> readDigits(QStringView piece) {
    if (piece.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : piece) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

std::optional<CalendarDay> CalendarDay::fromString(QStringView text) {
    const auto pieces = text.split(QLatin1Char('-'));
    if (pieces.size() != 3 || pieces[0].size() != 4 || pieces[1].size() != 2 || pieces[2].size() != 2)
        return std::nullopt;
    const auto year = readDigits(pieces[0]);
    const auto month = readDigits(pieces[1]);
    const auto day = readDigits(pieces[2]);
    if (!year || !month || !day)
        return std::nullopt;
    // The month's real length is not checked, so "2024-02-31" is accepted and kept as written.
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    return CalendarDay{*year, *month, *day};
}

CalendarDay CalendarDay::fromDate(const QDateTime& instant, const QTimeZone& zone) {
    const QDate date = instant.toTimeZone(zone).date();
    // An invalid instant gives the default day, 1970-01-01.
    if (!date.isValid())
        return CalendarDay{};
    return CalendarDay{date.year(), date.month(), date.day()};
}

QString CalendarDay::isoString() const {
    return QString::asprintf("%04lld-%02lld-%02lld", static_cast<long long>(year),
                             static_cast<long long>(month), static_cast<long long>(day));
}

QDateTime CalendarDay::date(const QTimeZone& zone) const {
    // QDate rolls nothing over, so a day past the month's end is carried by hand,
    // as a calendar's date arithmetic does.
    const QDate first(static_cast<int>(year), static_cast<int>(month), 1);
    if (!first.isValid())
        return QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    // 2024-02-31 starts from 1 February, adds 30 days and lands on 2 March 2024.
    const QDate actual = first.addDays(day - 1);
    const QDateTime noon(actual, QTime(12, 0), zone);
    if (!noon.isValid())
        return QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    return noon.toUTC();
}

CalendarDay CalendarDay::adding(qint64 days, const QTimeZone& zone) const {
    const QDateTime noon = date(zone);
    const QDateTime local = noon.toTimeZone(zone);
    const QDateTime moved(local.date().addDays(days), local.time(), zone);
    // If the moved local time cannot be formed, the result is the starting day, with any overflow
    // past the month's end already carried.
    return fromDate(moved.isValid() ? moved : noon, zone);
}

size_t qHash(const CalendarDay& day, size_t seed) {
    // Hashes the same three fields that equality compares, so 2024-02-31 and 2024-03-02 remain
    // different keys although date() gives them the same instant.
    return qHashMulti(seed, day.year, day.month, day.day);
}

} // namespace orvane
