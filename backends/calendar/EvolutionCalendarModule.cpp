// The calendar module: reads the desktop's calendar service (Evolution Data Server) through
// libecal. Loaded by EvolutionCalendarSource the first time recording meetings reads calendars.

// GLib names a struct member "signals", which Qt's keyword macros would rewrite; this file
// includes GLib's headers first and Qt's after.
#include <libecal/libecal.h>

#include "platform/CalendarServiceModule.h"

#include <QTimeZone>
#include <QtPlugin>

#include <vector>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Deleter that gives back one GObject reference, so a unique_ptr can own what the C calls hand
// over. Wrap only results that come with a reference of their own; a borrowed pointer would be
// released once too often.
template <class T>
struct Unref {
    void operator()(T* object) const {
        if (object)
            g_object_unref(object);
    }
};
template <class T>
using Owned = std::unique_ptr<T, Unref<T>>;

// Takes over `error`: the message is copied first, then the error is freed. Only the local pointer
// is reset, so the caller must not use its own again. A null error gives a fixed text.
QString errorText(GError* error) {
    const QString text = error ? QString::fromUtf8(error->message) : u"unknown error"_s;
    g_clear_error(&error);
    return text;
}

// Reads the time in the zone it carries and returns the instant in UTC: 10:00 in a zone two hours
// ahead becomes 08:00. A missing or null time gives nullopt.
std::optional<QDateTime> dateOf(ICalTime* time) {
    if (!time || i_cal_time_is_null_time(time))
        return std::nullopt;
    ICalTimezone* zone = i_cal_time_get_timezone(time); // owned by the time
    const time_t seconds = i_cal_time_as_timet_with_zone(time, zone);
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), QTimeZone::utc());
}

// Serves organizer and attendees alike; the caller passes `value` because libical has a separate
// getter for each kind of property. Parameters that are absent leave the record's defaults in
// place.
CalendarParticipant participantOf(ICalProperty* property, const char* value) {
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
    return person;
}

// What the C callback needs, passed through its one user pointer. The pointers are borrowed from
// occurrences(), which stays on the stack during the whole enumeration.
struct Gathering {
    QString calendarId;
    QList<CalendarEventSnapshot>* snapshots = nullptr;
    const std::atomic_bool* cancelled = nullptr;
};

// Called once for each occurrence; returning TRUE goes on to the next and FALSE ends the
// enumeration.
gboolean gatherInstance(ICalComponent* component, ICalTime* instanceStart, ICalTime*, gpointer data,
                        GCancellable*, GError**) {
    auto* gathering = static_cast<Gathering*>(data);
    // A cancel takes effect at the next occurrence, and what was gathered before stays in the
    // list.
    if (gathering->cancelled->load())
        return FALSE;
    const auto start = dateOf(instanceStart);
    if (!start)
        return TRUE; // an event without a start is not a meeting that happened
    CalendarEventSnapshot snapshot;
    snapshot.startDate = *start;
    Owned<ICalTime> recurrence{i_cal_component_get_recurrenceid(component)};
    // A moved occurrence of a series keeps its planned time as recurrence id: planned for 10:00
    // and moved to 11:00, it has startDate 11:00 and occurrenceDate 10:00. Without that id both
    // are the start.
    snapshot.occurrenceDate = dateOf(recurrence.get()).value_or(*start);
    if (const char* uid = i_cal_component_get_uid(component)) {
        snapshot.externalIdentifier = QString::fromUtf8(uid);
        // The same event in two calendars shares its uid, so the calendar id in front keeps the
        // two apart. Occurrences of one series still share this identifier and differ by
        // occurrenceDate.
        snapshot.eventIdentifier = gathering->calendarId + u':' + QString::fromUtf8(uid);
    }
    snapshot.isCancelled = i_cal_component_get_status(component) == I_CAL_STATUS_CANCELLED;
    if (Owned<ICalProperty> organizer{
            i_cal_component_get_first_property(component, I_CAL_ORGANIZER_PROPERTY)})
        snapshot.organizer = participantOf(organizer.get(), i_cal_property_get_organizer(organizer.get()));
    // The component itself remembers the position for get_next_property, so looking up other
    // properties of it inside this loop would disturb the walk. reset() releases the previous
    // attendee.
    for (Owned<ICalProperty> attendee{i_cal_component_get_first_property(component, I_CAL_ATTENDEE_PROPERTY)};
         attendee; attendee.reset(i_cal_component_get_next_property(component, I_CAL_ATTENDEE_PROPERTY)))
        snapshot.participants.append(
            participantOf(attendee.get(), i_cal_property_get_attendee(attendee.get())));
    gathering->snapshots->append(std::move(snapshot));
    return TRUE;
}

// Owns the opened calendars. calendars() lists m_clients in order and the vector does not change
// after construction, so a position in that list is the index occurrences() expects.
class EvolutionConnection final : public CalendarServiceConnection {
public:
    struct Client {
        Owned<ECalClient> client;
        Calendar calendar;
    };

    explicit EvolutionConnection(std::vector<Client> clients)
        : m_clients(std::move(clients)) {}

    QList<Calendar> calendars() const override {
        QList<Calendar> result;
        for (const Client& client : m_clients)
            result.append(client.calendar);
        return result;
    }

    QList<CalendarEventSnapshot> occurrences(int index, qint64 start, qint64 end,
                                             const std::atomic_bool& cancelled) override {
        QList<CalendarEventSnapshot> snapshots;
        // An index outside the list gives no occurrences.
        if (index < 0 || index >= int(m_clients.size()))
            return snapshots;
        const Client& client = m_clients[std::size_t(index)];
        Gathering gathering{client.calendar.id, &snapshots, &cancelled};
        // Blocks until the enumeration ends, so the callback may write to these locals. No
        // GCancellable is passed; cancelling works through the flag the callback reads.
        e_cal_client_generate_instances_sync(client.client.get(), time_t(start), time_t(end), nullptr,
                                             gatherInstance, &gathering);
        return snapshots;
    }

private:
    std::vector<Client> m_clients;
};

} // namespace

// The plugin's root object. As a Q_OBJECT class defined in a .cpp, it needs the .moc include at
// the end of the file for its meta-object and plugin entry.
class EvolutionCalendarModule final : public QObject, public CalendarServiceModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ORVANE_CALENDAR_SERVICE_MODULE_IID)
    Q_INTERFACES(orvane::CalendarServiceModule)

public:
    // Finds out by opening a registry and dropping it again, so the call blocks like connect()
    // does; the reason for a failure is discarded.
    bool serviceRunning() override {
        GError* error = nullptr;
        Owned<ESourceRegistry> registry{e_source_registry_new_sync(nullptr, &error)};
        g_clear_error(&error);
        return registry != nullptr;
    }

    // Null means the registry could not be opened. Calendars that fail to open are left out, so a
    // connection may hold fewer than are enabled, or none. `failure` may be null. The name hides
    // QObject::connect inside this class.
    std::unique_ptr<CalendarServiceConnection> connect(QString* failure) override {
        GError* error = nullptr;
        Owned<ESourceRegistry> registry{e_source_registry_new_sync(nullptr, &error)};
        if (!registry) {
            // Called even when nobody wants the text, because it also frees the error.
            const QString text = errorText(error);
            if (failure)
                *failure = text;
            return nullptr;
        }

        // Addresses of the enabled mail identities, trimmed and in lower case so that spelling
        // variants fall together. Every calendar starts with a copy of this set.
        QSet<QString> identities;
        GList* identitySources =
            e_source_registry_list_enabled(registry.get(), E_SOURCE_EXTENSION_MAIL_IDENTITY);
        for (GList* link = identitySources; link; link = link->next) {
            auto* extension = E_SOURCE_MAIL_IDENTITY(
                e_source_get_extension(E_SOURCE(link->data), E_SOURCE_EXTENSION_MAIL_IDENTITY));
            if (const char* address = e_source_mail_identity_get_address(extension))
                identities.insert(QString::fromUtf8(address).trimmed().toLower());
        }
        // The list holds a reference to each source, so both go together; the addresses read from
        // the extensions are copied by now.
        g_list_free_full(identitySources, g_object_unref);

        std::vector<EvolutionConnection::Client> clients;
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
            // `entry` takes over the reference; `client` below is only a borrowed view of it.
            EvolutionConnection::Client entry{Owned<ECalClient>(E_CAL_CLIENT(client)),
                                              {QString::fromUtf8(e_source_get_uid(source)), identities}};
            gchar* email = nullptr;
            // The calendar's own address is an extra: when it is missing or empty, the mail
            // identities alone remain. The string belongs to the caller, and g_free() accepts
            // null.
            if (e_client_get_backend_property_sync(client, E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, &email,
                                                   nullptr, nullptr) &&
                email && *email)
                entry.calendar.ownAddresses.insert(QString::fromUtf8(email).trimmed().toLower());
            g_free(email);
            clients.push_back(std::move(entry));
        }
        g_list_free_full(sources, g_object_unref);
        return std::make_unique<EvolutionConnection>(std::move(clients));
    }
};

} // namespace orvane

#include "EvolutionCalendarModule.moc"
