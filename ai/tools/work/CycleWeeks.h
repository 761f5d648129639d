#pragma once

#include "api/core/CalendarDay.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <utility>

namespace orvane::cycleweeks {

// The Monday and Sunday of the week a phrase names ("this week", "next week", …) in the
// local calendar; nothing for any other phrase.
std::optional<std::pair<CalendarDay, CalendarDay>> weekRange(const QString& phrase, const QDateTime& now);
// "Week of Mar 9" for a cycle under eight days, else "Cycle from Mar 9".
QString defaultName(const QDateTime& start, const QDateTime& end);

} // namespace orvane::cycleweeks
