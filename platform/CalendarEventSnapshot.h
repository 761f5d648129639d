#pragma once

// Plain copies of one calendar event's people and identifiers, as the calendar module reads
// them. Titles, notes and locations are never copied.

#include <optional>
#include <QDateTime>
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

} // namespace orvane
