#pragma once

#include <compare>
#include <optional>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace orvane {

// A date without a time of day, written "YYYY-MM-DD". It has no time zone of its own:
// it becomes an instant (noon of the day) only in a time zone the caller gives.
struct CalendarDay {
    qint64 year = 1970;
    qint64 month = 1;
    qint64 day = 1;

    // The strict parse: three pieces of 4, 2 and 2 digits, month 1-12, day 1-31.
    static std::optional<CalendarDay> fromString(QStringView text);
    // The day of an instant as seen in `zone`.
    static CalendarDay fromDate(const QDateTime& instant, const QTimeZone& zone);

    QString isoString() const;
    // Noon of the day in `zone`; the epoch when the zone cannot form it.
    QDateTime date(const QTimeZone& zone) const;
    CalendarDay adding(qint64 days, const QTimeZone& zone) const;

    friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
    friend auto operator<=>(const CalendarDay&, const CalendarDay&) = default;
};

size_t qHash(const CalendarDay& day, size_t seed = 0);

} // namespace orvane
