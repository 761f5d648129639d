#pragma once

#include <optional>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <utility>

namespace orvane {

// Short spoken date phrases ("tomorrow", "next friday", "in two weeks", "march 5th", "end of
// the month") as "YYYY-MM-DD" days, counted in the person's time zone from a moment given as
// now. English words only; nothing here reads the clock or the system's zone.
namespace NaturalDate {

enum class DueWithin { today, tomorrow, this_week, next_week, overdue };
QString toRaw(DueWithin window);
// Exact raw values only.
std::optional<DueWithin> dueWithinFromRaw(const QString& text);

// None when no rule understands the phrase.
std::optional<QString> parse(const QString& phrase, const QDateTime& now, const QTimeZone& zone);
// Both days inclusive; the weeks end on Sunday.
std::pair<QString, QString> dueRange(DueWithin window, const QDateTime& now, const QTimeZone& zone);
// The day on which the moment falls in the zone.
QString dayString(const QDateTime& moment, const QTimeZone& zone);
QString dayString(const QDate& day);

// The phrase lower-cased, without . , ! ?, leading "due", "by", "on", "for", "the" dropped
// while more than one word remains.
QString normalizePhrase(const QString& phrase);

} // namespace NaturalDate

} // namespace orvane
