#include "agent/flooring/FlooringSlotPlanner.h"

#include "agent/core/AgentClock.h"
#include "agent/core/AgentLog.h"

#include <QSet>

namespace orvane {

QString FlooringSlotPlanner::slotId(const QDateTime& start, const AgentCalendar& calendar) {
    const QDateTime local = start.toTimeZone(calendar.timeZone);
    return QString::asprintf("onsite-%04d%02d%02d-%02d%02d", local.date().year(), local.date().month(),
                             local.date().day(), local.time().hour(), local.time().minute());
}

std::optional<QDateTime> FlooringSlotPlanner::localInstant(const QDate& day, qint64 minuteOfDay,
                                                           const QTimeZone& zone) {
    if (!day.isValid() || minuteOfDay < 0 || minuteOfDay >= 24 * 60)
        return std::nullopt;
    const QTime time(int(minuteOfDay / 60), int(minuteOfDay % 60));
    // The wall time read as if it were UTC; each offset the zone has around it gives one
    // candidate, and a candidate counts when it reads back as the same wall time.
    const QDateTime naive(day, time, QTimeZone::utc());
    const int before = zone.offsetFromUtc(naive.addSecs(-86400));
    const int after = zone.offsetFromUtc(naive.addSecs(86400));
    std::optional<QDateTime> best;
    for (const int offset : {before, after}) {
        const QDateTime candidate = naive.addSecs(-offset);
        // Its wall time is the instant moved by the zone's offset there: the same wall time
        // exactly when that offset is this one (a zone that is not valid reads no wall time).
        if (zone.isValid() && zone.offsetFromUtc(candidate) == offset && (!best || candidate < *best))
            best = candidate;
    }
    if (best)
        return best;
    // A wall time the zone skips: the first valid time after it is the change itself.
    const QTimeZone::OffsetData change = zone.nextTransition(naive.addSecs(-after));
    if (change.atUtc.isValid())
        return change.atUtc.toUTC();
    return std::nullopt;
}

namespace {

// A hand-edited playbook is read without validation: keep every count within what a saved
// one may hold, so no number overflows and no loop runs away.
struct PlannerLimits {
    qint64 expiryMinutes;
    qint64 slotLength;
    qint64 slotFit;
    qint64 mostSlots;
    qint64 step;
    qint64 firstDay;
    qint64 lastDay;
    bool clamped = false;

    explicit PlannerLimits(const FlooringAvailability& a) {
        expiryMinutes = clampNoting(a.offerExpiryMinutes, 1, 7 * 24 * 60);
        slotLength = clampNoting(a.slotMinutes, 1, 24 * 60);
        // The fit test uses the configured length; held to a day so the sums below fit.
        slotFit = clampNoting(a.slotMinutes, -24 * 60, 24 * 60);
        mostSlots = std::clamp<qint64>(a.maxSlotsToOffer, 1, 10);
        step = clampNoting(a.strideMinutes, 5, 24 * 60);
        firstDay = clampNoting(a.leadTimeDays, 0, 366);
        const qint64 horizon = clampNoting(a.horizonDays, 0, 366);
        lastDay = std::max(firstDay + 1, horizon);
    }

private:
    qint64 clampNoting(qint64 value, qint64 low, qint64 high) {
        const qint64 held = std::clamp(value, low, high);
        // The lower bounds of the planner's own rules are not a sign of a hand-edited file.
        if (value > high)
            clamped = true;
        return held;
    }
};

// printf's "%0*d": at least `width` characters, zeros after any minus sign.
void appendPadded(QString& out, int value, int width) {
    char digits[16];
    int count = 0;
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) {
        out += u'-';
        --width;
    }
    for (int i = count; i < width; ++i)
        out += u'0';
    while (count)
        out += QLatin1Char(digits[--count]);
}

// "onsite-YYYYMMDD-HHMM", as slotId writes it, for a wall time known without a conversion.
QString steadySlotId(const QDate& day, qint64 minuteOfDay) {
    QString id;
    id.reserve(20);
    id += QLatin1StringView("onsite-");
    appendPadded(id, day.year(), 4);
    appendPadded(id, day.month(), 2);
    appendPadded(id, day.day(), 2);
    id += u'-';
    appendPadded(id, int(minuteOfDay / 60), 2);
    appendPadded(id, int(minuteOfDay % 60), 2);
    return id;
}

// The preferred windows as milliseconds since 1970, when every bound is a valid instant (the
// comparisons then read the same as those of the instants).
struct WindowBounds {
    qint64 start;
    qint64 end;
};

std::optional<QList<WindowBounds>>
windowBounds(const std::optional<QList<FlooringInquiry::PreferredWindow>>& preferredWindows) {
    QList<WindowBounds> out;
    if (!preferredWindows)
        return out;
    out.reserve(preferredWindows->size());
    for (const auto& window : *preferredWindows) {
        if (!window.start.isValid() || !window.end.isValid())
            return std::nullopt;
        out.append({window.start.toMSecsSinceEpoch(), window.end.toMSecsSinceEpoch()});
    }
    return out;
}

} // namespace

QList<FlooringSlot>
FlooringSlotPlanner::slots(const FlooringAvailability& availability,
                           const std::optional<QList<FlooringInquiry::PreferredWindow>>& preferredWindows,
                           const QDateTime& now, bool holdForApproval, const AgentCalendar& calendar) {
    const PlannerLimits limits(availability);
    if (limits.clamped)
        qCInfo(AgentLog::responder,
               "Flooring availability holds values beyond the accepted ranges; they were "
               "limited for planning");
    const QDateTime present = FlooringDate::wholeSeconds(now);
    const QDateTime offerEnds = present.addSecs(limits.expiryMinutes * 60);
    const QDateTime earliest = offerEnds.addSecs(startMargin);
    const QDate today = present.toTimeZone(calendar.timeZone).date();

    // The clock changes within the days looked at; every other day keeps one offset all day.
    const QTimeZone::OffsetDataList changes = calendar.timeZone.transitions(
        QDateTime(today.addDays(limits.firstDay - 2), QTime(0, 0), QTimeZone::utc()),
        QDateTime(today.addDays(limits.lastDay + 2), QTime(0, 0), QTimeZone::utc()));

    // Candidates are compared as milliseconds; only an offered slot is made a date-time. An
    // instant that is not valid compares apart from all others: with one, the date-times are
    // compared instead.
    const std::optional<QList<WindowBounds>> bounds = windowBounds(preferredWindows);
    const bool earliestValid = earliest.isValid();
    const qint64 earliestMs = earliestValid ? earliest.toMSecsSinceEpoch() : 0;
    const qint64 slotLengthMs = limits.slotLength * 60 * 1000;
    const QTimeZone utc = QTimeZone::utc();

    QList<FlooringSlot> out;
    QSet<QString> taken;
    for (qint64 offset = limits.firstDay; offset < limits.lastDay; ++offset) {
        const QDate day = today.addDays(offset);
        if (!day.isValid())
            continue;
        // Qt counts Monday as 1; the playbook counts Sunday as 1.
        const qint64 weekday = day.dayOfWeek() % 7 + 1;
        QList<FlooringAvailability::WeekdayWindow> openings;
        for (const auto& window : availability.weekdayWindows) {
            if (window.weekday == weekday)
                openings.append(window);
        }
        std::stable_sort(openings.begin(), openings.end(),
                         [](const auto& a, const auto& b) { return a.startMinutes < b.startMinutes; });
        // Most days keep one offset from UTC all day; then a wall time converts with a
        // subtraction, and only the two days a year the clocks change take the careful path.
        const QDateTime naiveMidnight(day, QTime(0, 0), QTimeZone::utc());
        const QDateTime dayFrom = naiveMidnight.addSecs(-14 * 3600);
        const QDateTime dayTo = naiveMidnight.addSecs(38 * 3600);
        const bool steady =
            std::none_of(changes.begin(), changes.end(), [&](const QTimeZone::OffsetData& change) {
                return change.atUtc > dayFrom && change.atUtc <= dayTo;
            });
        const int offsetBefore = steady ? calendar.timeZone.offsetFromUtc(naiveMidnight) : 0;
        const qint64 midnightMs = naiveMidnight.toMSecsSinceEpoch();
        for (const auto& opening : openings) {
            const qint64 start = std::clamp<qint64>(opening.startMinutes, -24 * 60, 2 * 24 * 60);
            const qint64 end = std::clamp<qint64>(opening.endMinutes, -24 * 60, 2 * 24 * 60);
            for (qint64 m = start; end >= m + limits.slotFit; m += limits.step) {
                if (m < 0 || m >= 24 * 60)
                    continue;
                qint64 startMs = 0;
                if (steady) {
                    startMs = midnightMs + (m * 60 - offsetBefore) * 1000;
                } else {
                    const std::optional<QDateTime> local = localInstant(day, m, calendar.timeZone);
                    if (!local)
                        continue;
                    startMs = local->toMSecsSinceEpoch();
                }
                const qint64 endMs = startMs + slotLengthMs;
                if (earliestValid ? startMs < earliestMs
                                  : QDateTime::fromMSecsSinceEpoch(startMs, utc) < earliest)
                    continue;
                if (preferredWindows) {
                    const bool inside =
                        bounds ? std::any_of(bounds->begin(), bounds->end(),
                                             [&](const WindowBounds& window) {
                                                 return startMs >= window.start && endMs <= window.end;
                                             })
                               : std::any_of(preferredWindows->begin(), preferredWindows->end(),
                                             [&](const auto& window) {
                                                 return window.contains(
                                                     QDateTime::fromMSecsSinceEpoch(startMs, utc),
                                                     QDateTime::fromMSecsSinceEpoch(endMs, utc));
                                             });
                    if (!inside)
                        continue;
                }
                const QDateTime slotStart = QDateTime::fromMSecsSinceEpoch(startMs, utc);
                const QString id = steady ? steadySlotId(day, m) : slotId(slotStart, calendar);
                if (taken.contains(id))
                    continue;
                taken.insert(id);
                const QDateTime slotEnd = QDateTime::fromMSecsSinceEpoch(endMs, utc);
                const QDateTime lastMinute = slotStart.addSecs(-60);
                const QDateTime expiry = holdForApproval ? lastMinute : std::min(offerEnds, lastMinute);
                out.append(FlooringSlot{id, slotStart, slotEnd, availability.feeCents, expiry});
                if (out.size() >= limits.mostSlots)
                    return out;
            }
        }
    }
    return out;
}

} // namespace orvane
