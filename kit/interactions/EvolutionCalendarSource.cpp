// GLib names a struct member "signals", which Qt's keyword macros would rewrite.
#undef signals
#undef slots
#undef emit
#include <libecal/libecal.h>

#include "kit/interactions/EvolutionCalendarSource.h"

#include "api/core/APIError.h"
#include "kit/interactions/RecordedAddress.h"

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

template <class T>
struct Unref {
    void operator()(T* object) const {
        if (object)
            g_object_unref(object);
    }
};
template <class T>
using Owned = std::unique_ptr<T, Unref<T>>;

QString errorText(GError* error) {
    const QString text = error ? QString::fromUtf8(error->message) : u"unknown error"_s;
    g_clear_error(&error);
    return text;
}

std::optional<QDateTime> dateOf(ICalTime* time) {
    if (!time || i_cal_time_is_null_time(time))
        return std::nullopt;
    ICalTimezone* zone = i_cal_time_get_timezone(time); // owned by the time
    const time_t seconds = i_cal_time_as_timet_with_zone(time, zone);
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), QTimeZone::utc());
}

CalendarParticipant participantOf(ICalProperty* property, const char* value, const QSet<QString>& own) {
    CalendarParticipant person;
    if (value)
        person.url = QString::fromUtf8(value);
    if (Owned<ICalParameter> cn{i_cal_property_get_first_parameter(property, I_CAL_CN_PARAMETER)}) {
        if (const char* name = i_cal_parameter_get_cn(cn.get()))
            person.name = QString::fromUtf8(name);
    }
    if (Owned<ICalParameter> status{i_cal_property_get_first_parameter(property, I_CAL_PARTSTAT_PARAMETER)})
        person.declined = i_cal_parameter_get_partstat(status.get()) == I_CAL_PARTSTAT_DECLINED;
    if (Owned<ICalParameter> type{i_cal_property_get_first_parameter(property, I_CAL_CUTYPE_PARAMETER)}) {
        const auto cutype = i_cal_parameter_get_cutype(type.get());
        person.isRoomOrResource = cutype == I_CAL_CUTYPE_ROOM || cutype == I_CAL_CUTYPE_RESOURCE;
    }
    const auto address = RecordedAddress::address(person.url);
    person.isCurrentUser = address && own.contains(*address);
    return person;
}

struct Gathering {
    QString calendarId;
    QSet<QString> own;
    QList<CalendarEventSnapshot>* snapshots = nullptr;
    const std::atomic_bool* cancelled = nullptr;
};

gboolean gatherInstance(ICalComponent* component, ICalTime* instanceStart, ICalTime*, gpointer data,
                        GCancellable*, GError**) {
    auto* gathering = static_cast<Gathering*>(data);
    if (gathering->cancelled->load())
        return FALSE;
    const auto start = dateOf(instanceStart);
    if (!start)
        return TRUE; // an event without a start is not a meeting that happened
    CalendarEventSnapshot snapshot;
    snapshot.startDate = *start;
    Owned<ICalTime> recurrence{i_cal_component_get_recurrenceid(component)};
    snapshot.occurrenceDate = dateOf(recurrence.get()).value_or(*start);
    if (const char* uid = i_cal_component_get_uid(component)) {
        snapshot.externalIdentifier = QString::fromUtf8(uid);
        snapshot.eventIdentifier = gathering->calendarId + u':' + QString::fromUtf8(uid);
    }
    snapshot.isCancelled = i_cal_component_get_status(component) == I_CAL_STATUS_CANCELLED;
    if (Owned<ICalProperty> organizer{
            i_cal_component_get_first_property(component, I_CAL_ORGANIZER_PROPERTY)})
        snapshot.organizer =
            participantOf(organizer.get(), i_cal_property_get_organizer(organizer.get()), gathering->own);
    for (Owned<ICalProperty> attendee{i_cal_component_get_first_property(component, I_CAL_ATTENDEE_PROPERTY)};
         attendee; attendee.reset(i_cal_component_get_next_property(component, I_CAL_ATTENDEE_PROPERTY)))
        snapshot.participants.append(
            participantOf(attendee.get(), i_cal_property_get_attendee(attendee.get()), gathering->own));
    gathering->snapshots->append(std::move(snapshot));
    return TRUE;
}

struct Read {
    QList<RecordedInteractionItem> items;
    QHash<QString, int> ownCounts;
    std::exception_ptr error;
};

Read readCalendars(const DateInterval& window, const std::function<void(qint64)>& progress,
                   const std::atomic_bool& cancelled) {
    Read read;
    GError* error = nullptr;
    Owned<ESourceRegistry> registry{e_source_registry_new_sync(nullptr, &error)};
    if (!registry)
        throw CalendarSourceError(errorText(error));

    QSet<QString> identities;
    GList* identitySources = e_source_registry_list_enabled(registry.get(), E_SOURCE_EXTENSION_MAIL_IDENTITY);
    for (GList* link = identitySources; link; link = link->next) {
        auto* extension = E_SOURCE_MAIL_IDENTITY(
            e_source_get_extension(E_SOURCE(link->data), E_SOURCE_EXTENSION_MAIL_IDENTITY));
        if (const char* address = e_source_mail_identity_get_address(extension))
            identities.insert(QString::fromUtf8(address).trimmed().toLower());
    }
    g_list_free_full(identitySources, g_object_unref);

    struct Calendar {
        Owned<ECalClient> client;
        QString id;
        QSet<QString> own;
    };
    std::vector<Calendar> calendars;
    GList* sources = e_source_registry_list_enabled(registry.get(), E_SOURCE_EXTENSION_CALENDAR);
    for (GList* link = sources; link; link = link->next) {
        ESource* source = E_SOURCE(link->data);
        auto* backend = E_SOURCE_BACKEND(e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR));
        const QString backendName = QString::fromUtf8(e_source_backend_get_backend_name(backend));
        if (backendName == u"contacts"_s || backendName == u"webcal"_s)
            continue; // birthdays and subscribed calendars hold nobody the person met
        EClient* client =
            e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 15, nullptr, &error);
        if (!client) {
            g_clear_error(&error); // one calendar out of reach does not stop the others
            continue;
        }
        Calendar calendar{Owned<ECalClient>(E_CAL_CLIENT(client)),
                          QString::fromUtf8(e_source_get_uid(source)), identities};
        gchar* email = nullptr;
        if (e_client_get_backend_property_sync(client, E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, &email,
                                               nullptr, nullptr) &&
            email && *email)
            calendar.own.insert(QString::fromUtf8(email).trimmed().toLower());
        g_free(email);
        calendars.push_back(std::move(calendar));
    }
    g_list_free_full(sources, g_object_unref);

    QSet<QString> keys;
    qint64 counter = 0;
    for (const DateInterval& piece : CalendarScan::splitInterval(window)) {
        if (cancelled.load())
            throw APIError::cancelled();
        QList<CalendarEventSnapshot> snapshots;
        for (const Calendar& calendar : calendars) {
            Gathering gathering{calendar.id, calendar.own, &snapshots, &cancelled};
            e_cal_client_generate_instances_sync(
                calendar.client.get(), time_t(piece.start.toSecsSinceEpoch()),
                time_t(piece.end.toSecsSinceEpoch()), nullptr, gatherInstance, &gathering);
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
    QFuture<bool> future = QtConcurrent::run([] {
        GError* error = nullptr;
        Owned<ESourceRegistry> registry{e_source_registry_new_sync(nullptr, &error)};
        g_clear_error(&error);
        return registry != nullptr;
    });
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
    QFuture<Read> future = QtConcurrent::run([window, progress, cancelled] {
        try {
            return readCalendars(window, progress, *cancelled);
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
