#pragma once

// The device source of the person's meetings: the calendars of the desktop's calendar
// service (Evolution Data Server), which also carries their online calendars. Only the
// organiser, attendees, statuses, times and identifiers of events are read.

#include "kit/interactions/CalendarEventMapping.h"
#include "kit/interactions/InteractionDeviceSource.h"

#include <exception>
#include <memory>
#include <QByteArray>
#include <QHash>
#include <QObject>

namespace orvane {

class CalendarSourceError : public std::exception {
public:
    explicit CalendarSourceError(QString detail);
    QString message() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_detail;
    QByteArray m_what;
};

class EvolutionCalendarSource : public InteractionDeviceSource {
public:
    EvolutionCalendarSource();
    ~EvolutionCalendarSource() override;

    RecordedInteractionSource source() const override { return RecordedInteractionSource::appleCalendar; }
    // Not determined until recording is first turned on; then whether the calendar service answers.
    InteractionSourceAccess currentAccess() const { return m_access; }
    // Turning recording on: granted when the calendar service runs, restricted otherwise.
    QCoro::Task<InteractionSourceAccess> requestAccess() override;
    // The person's addresses as the last read found them, most often listed first.
    QCoro::Task<QList<QString>> ownAddresses() override;
    QCoro::Task<QList<RecordedInteractionItem>>
    items(DateInterval window, std::function<void(qint64)> progress, CancellationToken cancel) override;

private:
    InteractionSourceAccess m_access = InteractionSourceAccess::notDetermined;
    QHash<QString, int> m_ownCounts;
    std::unique_ptr<QObject> m_context; // receives cancellations on the main thread
};

} // namespace orvane
