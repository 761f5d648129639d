#include "kit/interactions/CalendarEventMapping.h"

#include "kit/interactions/RecordedAddress.h"

#include <algorithm>
#include <QSet>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

std::optional<QString> trimmedIdentifier(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

CalendarEventMapping::CalendarEventMapping(const CalendarEventSnapshot& snapshot) {
    QList<CalendarParticipant> people;
    if (snapshot.organizer)
        people.append(*snapshot.organizer);
    people.append(snapshot.participants);
    if (people.isEmpty())
        return;

    bool present = false;
    bool personDeclined = false;
    QSet<QString> seen;
    QList<QString> attendees;
    QList<QString> declined;
    for (const CalendarParticipant& person : people) {
        const std::optional<QString> address = RecordedAddress::address(person.url);
        if (person.isCurrentUser) {
            present = true;
            personDeclined = personDeclined || person.declined;
            if (address && !ownAddresses.contains(*address))
                ownAddresses.append(*address);
            continue;
        }
        if (!address || person.isRoomOrResource || seen.contains(*address))
            continue;
        seen.insert(*address);
        (person.declined ? declined : attendees).append(RecordedAddress::written(person.name, *address));
    }
    if (!present)
        return;

    bool cancelled = false;
    if (!attendees.isEmpty())
        cancelled = personDeclined || snapshot.isCancelled;
    else if (!declined.isEmpty() && (personDeclined || snapshot.isCancelled))
        cancelled = true;
    else
        return;

    const auto external = trimmedIdentifier(snapshot.externalIdentifier);
    const auto event = trimmedIdentifier(snapshot.eventIdentifier);
    if (!external && !event)
        return;

    std::optional<QDateTime> occurrence;
    if (snapshot.occurrenceDate && std::abs(snapshot.startDate.msecsTo(*snapshot.occurrenceDate)) > 500)
        occurrence = snapshot.occurrenceDate;
    item = RecordedInteractionItem::meeting(RecordedInteractionSource::appleCalendar, snapshot.startDate,
                                            attendees, declined, external, event, occurrence, cancelled);
}

namespace CalendarScan {

QList<DateInterval> splitInterval(const DateInterval& window, qint64 maxLength) {
    if (window.durationSeconds() <= maxLength)
        return {window};
    QList<DateInterval> pieces;
    QDateTime point = window.start;
    while (point < window.end) {
        const QDateTime end = std::min(point.addSecs(maxLength), window.end);
        pieces.append({point, end});
        point = end;
    }
    return pieces;
}

QString itemKey(const RecordedInteractionItem& item) {
    const QString id = item.eventUid.value_or(item.providerId.value_or(QString()));
    const QDateTime when = item.occurrenceStart.value_or(item.occurredAt);
    return id + u'|' + QString::number(double(when.toMSecsSinceEpoch()) / 1000.0, 'g', 17);
}

QList<QString> rankOwnAddresses(const QHash<QString, int>& counts) {
    QList<QString> addresses = counts.keys();
    std::sort(addresses.begin(), addresses.end(), [&counts](const QString& a, const QString& b) {
        const int ca = counts.value(a);
        const int cb = counts.value(b);
        return ca != cb ? ca > cb : a < b;
    });
    if (addresses.size() > 5)
        addresses.resize(5);
    return addresses;
}

} // namespace CalendarScan

} // namespace orvane
