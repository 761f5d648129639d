#pragma once

#include "api/core/Cancellation.h"

#include <chrono>
#include <functional>
#include <memory>
#include <QCalendar>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace orvane {

class SpeechClock;

// The business calendar of the agent's rules: Gregorian, in the agent's time zone, with the
// POSIX locale, whatever the computer's own zone and locale are.
struct AgentCalendar {
    QCalendar calendar;
    QTimeZone timeZone;
    QLocale locale;

    // The instant as a date and time of day in the business time zone.
    QDateTime local(const QDateTime& instant) const { return instant.toTimeZone(timeZone); }
};

// The agent's source of time. Every agent component reads the time and waits through the
// clock it was given, so that a test can drive time by hand.
struct AgentClock {
    using Duration = std::chrono::milliseconds;
    using Now = std::function<QDateTime()>;
    // Waits for the duration; ends with APIError's cancelled case as soon as `cancel` fires,
    // also when it has fired before the wait.
    using Sleep = std::function<QCoro::Task<void>(Duration, CancellationToken)>;

    Now now;
    Sleep sleep;

    // The application's clock: the wall clock for `now`, and sleeps counted on the boot clock,
    // which keeps counting while the computer is suspended.
    static AgentClock live();
    // A clock driven by `clock` (a test's hand clock): `now` is `start` plus the time the
    // clock has moved since this call, and sleeps end at its wake-ups.
    static AgentClock driven(std::shared_ptr<SpeechClock> clock, QDateTime start);

    // "America/Denver"; when the system does not know it, a fixed offset of -25200 s; when
    // even that cannot be made, UTC. Made once, on first use.
    static const QTimeZone& timeZone();
    static const AgentCalendar& calendar();
    // The zone for `id` with the same fallbacks.
    static QTimeZone makeTimeZone(const QByteArray& id);
};

// A delay in seconds as a duration: negative counts as 0, rounded to whole milliseconds,
// halves away from zero.
AgentClock::Duration durationFromSeconds(double seconds);

} // namespace orvane
