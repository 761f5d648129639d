#pragma once

// Proposes, for participants of a scan whose address matched no contact, the one active
// contact of the same name that does not list the address yet. Keeps nothing, writes nothing.

#include "api/core/Cancellation.h"
#include "api/crm/ClientsAPI.h"
#include "kit/interactions/InteractionScanner.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

struct AddressSuggestion {
    QString contactId;
    QString contactName;
    QString address; // lower-cased
    QString id() const { return contactId + u'|' + address; }
    friend bool operator==(const AddressSuggestion&, const AddressSuggestion&) = default;
};

namespace AddressSuggestions {

struct NameGroup {
    QString name; // as parsed from the group's first participant
    QString key;
    QList<QString> addresses;
    friend bool operator==(const NameGroup&, const NameGroup&) = default;
};

inline constexpr qsizetype maxGroups = 20;

QCoro::Task<QList<AddressSuggestion>> suggestions(InteractionScanReport report, ClientsAPI& clients,
                                                  CancellationToken cancel = {});
// One contact search per name group, one after another; a failed search fails the call.
QCoro::Task<QList<AddressSuggestion>> suggestions(QList<QString> participants, ClientsAPI& clients,
                                                  CancellationToken cancel = {});
QList<NameGroup> groupByName(const QList<QString>& participants, qsizetype limit);
std::optional<AddressSuggestion> suggestion(const QString& name, const QString& address,
                                            const QList<Contact>& contacts);
QString searchQuery(const QString& name);
// "Beta, Alpha" reads "Alpha Beta".
QString displayName(const QString& name);
// Case, accents, width, curly apostrophes and runs of spaces do not matter.
QString nameKey(const QString& name);

} // namespace AddressSuggestions

} // namespace orvane
