#pragma once

// What one calendar event says about whom the person met: plain copies of the event's
// people and identifiers, and the rules that turn them into a recorded meeting. Titles,
// notes and locations are never copied.

#include "api/inbox/InteractionRecords.h"
#include "kit/interactions/InteractionDeviceSource.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QString>

namespace orvane {

struct CalendarParticipant {
    std::optional<QString> name;
    std::optional<QString> url; // only a "mailto:" URL gives an address
    bool isCurrentUser = false;
    bool declined = false;
    bool isRoomOrResource = false;
    friend bool operator==(const CalendarParticipant&, const CalendarParticipant&) = default;
};

struct CalendarEventSnapshot {
    QDateTime startDate;
    std::optional<QDateTime> occurrenceDate;
    std::optional<QString> externalIdentifier;
    std::optional<QString> eventIdentifier;
    bool isCancelled = false;
    std::optional<CalendarParticipant> organizer;
    QList<CalendarParticipant> participants;
    friend bool operator==(const CalendarEventSnapshot&, const CalendarEventSnapshot&) = default;
};

struct CalendarEventMapping {
    std::optional<RecordedInteractionItem> item;
    QList<QString> ownAddresses; // under which the person is listed, each once

    explicit CalendarEventMapping(const CalendarEventSnapshot& snapshot);
    friend bool operator==(const CalendarEventMapping&, const CalendarEventMapping&) = default;
};

namespace CalendarScan {

inline constexpr qint64 maxPieceSeconds = 94'608'000; // 1,095 days

// The window cut into pieces of at most `maxLength` seconds.
QList<DateInterval> splitInterval(const DateInterval& window, qint64 maxLength = maxPieceSeconds);
// Tells two occurrences of one event apart, and finds one event read twice.
QString itemKey(const RecordedInteractionItem& item);
// The five addresses listed most often as the person's, then in text order.
QList<QString> rankOwnAddresses(const QHash<QString, int>& counts);

} // namespace CalendarScan

} // namespace orvane
