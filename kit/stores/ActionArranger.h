#pragma once

#include "api/inbox/WaitingRecords.h"
#include "kit/stores/ActionSection.h"

#include <QDateTime>
#include <QList>

namespace orvane {

// Turns one waiting list and the current instant into the sections of the Actions page.
// Every test compares absolute instants: no calendar, zone or start of day takes part, and
// the upcoming list is taken as the service chose it.
namespace ActionArranger {

// A reply or inquiry waiting longer than this is overdue.
inline constexpr double replyOverdueHours = 24;

QList<ActionSection> arrange(const WaitingList& list, const QDateTime& now);
bool isOverdue(const WaitingItem& item, const QDateTime& now);
QDateTime sortDate(const WaitingItem& item);
// Earliest sort date first; the same instant falls back to the key.
bool precedes(const WaitingItem& a, const WaitingItem& b);
int todayRank(const WaitingItemType& type);

} // namespace ActionArranger

} // namespace orvane
