#pragma once

// What one calendar event says about whom the person met: the rules that turn the plain copy
// of its people and identifiers (CalendarEventSnapshot) into a recorded meeting.

#include "api/inbox/InteractionRecords.h"
#include "kit/interactions/InteractionDeviceSource.h"
#include "platform/CalendarEventSnapshot.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QString>

namespace orvane {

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
