#pragma once

// What the calendar module (backends/calendar) reads from the desktop's calendar service, so
// that only the module links the service's libraries. Plain copies only; the rules that make
// meetings of them stay with EvolutionCalendarSource.

#include "platform/CalendarEventSnapshot.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>

namespace orvane {

// The person's calendars as one connection to the calendar service found them. Used by one
// thread at a time.
class CalendarServiceConnection {
public:
    struct Calendar {
        QString id;
        // The person's addresses in this calendar (the mail identities' and the calendar's own),
        // trimmed and in lower case.
        QSet<QString> ownAddresses;
    };

    virtual ~CalendarServiceConnection() = default;

    virtual QList<Calendar> calendars() const = 0;
    // The occurrences of events of calendar `index` that start from `start` to `end` (seconds
    // since the epoch), in the calendar's order; the reading stops early once `cancelled` is set.
    // The participants' isCurrentUser is left for the caller to decide.
    virtual QList<CalendarEventSnapshot> occurrences(int index, qint64 start, qint64 end,
                                                     const std::atomic_bool& cancelled) = 0;
};

class CalendarServiceModule {
public:
    virtual ~CalendarServiceModule() = default;

    // Whether the calendar service answers.
    virtual bool serviceRunning() = 0;
    // The enabled event calendars, except birthdays and subscriptions; none, with `error` set,
    // when the service does not answer. A calendar out of reach is left out.
    virtual std::unique_ptr<CalendarServiceConnection> connect(QString* error) = 0;
};

} // namespace orvane

#define ORVANE_CALENDAR_SERVICE_MODULE_IID "app.orvane.CalendarServiceModule/1"
Q_DECLARE_INTERFACE(orvane::CalendarServiceModule, ORVANE_CALENDAR_SERVICE_MODULE_IID)
