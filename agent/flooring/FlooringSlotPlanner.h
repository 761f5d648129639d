#pragma once

#include "agent/flooring/FlooringPlaybook.h"
#include "agent/flooring/FlooringResultBody.h"

namespace orvane {

struct AgentCalendar;

// Turns the weekly openings into on-site measurement slots, in the business calendar.
struct FlooringSlotPlanner {
    // The least time between an offer's expiry and the start of the slot it offers, in seconds.
    static constexpr qint64 startMargin = 900;

    static QList<FlooringSlot>
    slots(const FlooringAvailability& availability,
          const std::optional<QList<FlooringInquiry::PreferredWindow>>& preferredWindows,
          const QDateTime& now, bool holdForApproval, const AgentCalendar& calendar);

    // "onsite-20260305-0900": the start's date and time in the calendar's zone.
    static QString slotId(const QDateTime& start, const AgentCalendar& calendar);

    // The instant of a local date and minute of the day in `zone`. In the spring gap it is the
    // first valid time after it; in the autumn overlap the first of the two repeats.
    static std::optional<QDateTime> localInstant(const QDate& day, qint64 minuteOfDay, const QTimeZone& zone);
};

} // namespace orvane
