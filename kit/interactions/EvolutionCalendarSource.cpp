#include "kit/interactions/EvolutionCalendarSource.h"

#include "api/core/APIError.h"
#include "api/core/WorkerPool.h"
#include "kit/interactions/RecordedAddress.h"
#include "platform/BackendModule.h"
#include "platform/CalendarServiceModule.h"

#include <algorithm>
#include <atomic>
#include <qcoro/qcorofuture.h>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace orvane {

CalendarSourceError::CalendarSourceError(QString detail)
    : m_detail(std::move(detail))
    , m_what(message().toUtf8()) {}

QString CalendarSourceError::message() const {
    return u"Your calendar could not be read ("_s + m_detail + u"). Try again in a moment."_s;
}

namespace {

// The module that talks to the calendar service, loaded the first time recording reads calendars.
CalendarServiceModule* calendarModule(QString* error) {
    return BackendModule::load<CalendarServiceModule>(QStringLiteral("calendar"), error);
}

void markCurrentUser(CalendarParticipant& person, const QSet<QString>& own) {
    const auto address = RecordedAddress::address(person.url);
    person.isCurrentUser = address && own.contains(*address);
}

struct Read {
    QList<RecordedInteractionItem> items;
    QHash<QString, int> ownCounts;
    std::exception_ptr error;
};

Read readCalendars(CalendarServiceModule& module, const DateInterval& window,
                   const std::function<void(qint64)>& progress, const std::atomic_bool& cancelled) {
    Read read;
    QString error;
    const std::unique_ptr<CalendarServiceConnection> connection = module.connect(&error);
    if (!connection)
        throw CalendarSourceError(error);
    const QList<CalendarServiceConnection::Calendar> calendars = connection->calendars();

    QSet<QString> keys;
    qint64 counter = 0;
    for (const DateInterval& piece : CalendarScan::splitInterval(window)) {
        if (cancelled.load())
            throw APIError::cancelled();
        QList<CalendarEventSnapshot> snapshots;
        for (int index = 0; index < calendars.size(); ++index) {
            QList<CalendarEventSnapshot> found = connection->occurrences(
                index, piece.start.toSecsSinceEpoch(), piece.end.toSecsSinceEpoch(), cancelled);
            const QSet<QString>& own = calendars[index].ownAddresses;
            for (CalendarEventSnapshot& snapshot : found) {
                if (snapshot.organizer)
                    markCurrentUser(*snapshot.organizer, own);
                for (CalendarParticipant& person : snapshot.participants)
                    markCurrentUser(person, own);
            }
            snapshots.append(std::move(found));
        }
        std::stable_sort(snapshots.begin(), snapshots.end(),
                         [](const auto& a, const auto& b) { return a.startDate < b.startDate; });
        for (const CalendarEventSnapshot& snapshot : snapshots) {
            ++counter;
            if (counter % 100 == 0) {
                if (cancelled.load())
                    throw APIError::cancelled();
                if (progress)
                    progress(counter);
            }
            const CalendarEventMapping mapping(snapshot);
            for (const QString& address : mapping.ownAddresses)
                read.ownCounts[address] += 1;
            if (mapping.item && !keys.contains(CalendarScan::itemKey(*mapping.item))) {
                keys.insert(CalendarScan::itemKey(*mapping.item));
                read.items.append(*mapping.item);
            }
        }
        if (progress)
            progress(counter);
    }
    return read;
}

} // namespace

EvolutionCalendarSource::EvolutionCalendarSource()
    : m_context(std::make_unique<QObject>()) {}

EvolutionCalendarSource::~EvolutionCalendarSource() = default;

QCoro::Task<InteractionSourceAccess> EvolutionCalendarSource::requestAccess() {
    QString error;
    CalendarServiceModule* module = calendarModule(&error);
    if (!module)
        throw CalendarSourceError(error);
    QFuture<bool> future =
        QtConcurrent::run(WorkerPool::instance(), [module] { return module->serviceRunning(); });
    const bool running = co_await future;
    m_access = running ? InteractionSourceAccess::granted : InteractionSourceAccess::restricted;
    co_return m_access;
}

QCoro::Task<QList<QString>> EvolutionCalendarSource::ownAddresses() {
    QList<QString> ranked = CalendarScan::rankOwnAddresses(m_ownCounts);
    co_return ranked;
}

QCoro::Task<QList<RecordedInteractionItem>>
EvolutionCalendarSource::items(DateInterval window, std::function<void(qint64)> progress,
                               CancellationToken cancel) {
    auto cancelled = std::make_shared<std::atomic_bool>(cancel.isCancelled());
    const QMetaObject::Connection connection =
        cancel.onCancelled(m_context.get(), [cancelled] { cancelled->store(true); });
    m_ownCounts.clear();
    QString error;
    CalendarServiceModule* module = calendarModule(&error);
    if (!module) {
        QObject::disconnect(connection);
        throw CalendarSourceError(error);
    }
    QFuture<Read> future = QtConcurrent::run(WorkerPool::instance(), [module, window, progress, cancelled] {
        try {
            return readCalendars(*module, window, progress, *cancelled);
        } catch (...) {
            Read failed;
            failed.error = std::current_exception();
            return failed;
        }
    });
    Read read = co_await future;
    QObject::disconnect(connection);
    m_ownCounts = read.ownCounts;
    if (read.error)
        std::rethrow_exception(read.error);
    QList<RecordedInteractionItem> items = std::move(read.items);
    co_return items;
}

} // namespace orvane
