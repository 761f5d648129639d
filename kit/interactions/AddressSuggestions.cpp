/*
 * Proposes adding an unmatched participant's address to the contact that bears the same name.
 * Participants are parsed and grouped by a folded name key, each group's name becomes one contact
 * search, and the contacts found are compared by that same key before an address is offered. The
 * search text is only a rough filter; nameKey() on both sides decides the match.
 */
#include "kit/interactions/AddressSuggestions.h"

#include "kit/interactions/RecordedAddress.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace orvane::AddressSuggestions {

QString displayName(const QString& name) {
    const QString trimmed = name.trimmed();
    // Only two non-empty pieces are swapped: "Doe, Jane" becomes "Jane Doe", while "Doe," and
    // "Doe, Jane, MD" are just trimmed.
    const QStringList pieces = trimmed.split(u',', Qt::KeepEmptyParts);
    if (pieces.size() == 2) {
        const QString last = pieces[0].trimmed();
        const QString first = pieces[1].trimmed();
        if (!last.isEmpty() && !first.isEmpty())
            return first + u' ' + last;
    }
    return trimmed;
}

QString nameKey(const QString& name) {
    // Decomposing splits an accented letter into base and mark so that the loop can drop the mark:
    // "García, José" and "Jose Garcia" both give "jose garcia".
    const QString decomposed = displayName(name).normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing)
            continue;
        folded += (c == QChar(0x2019) || c == QChar(0x2018)) ? QChar(u'\'') : c;
    }
    return folded.toCaseFolded().simplified();
}

QString searchQuery(const QString& name) {
    const QString joined = displayName(name).simplified();
    bool ascii = true;
    for (const QChar c : joined)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        return joined;
    // Finds the longest ASCII run: "José García" yields "Jos", "Garc" and "a", so "Garc" is
    // searched. Between equal lengths the first wins.
    QString longest;
    QString current;
    const auto close = [&] {
        if (current.size() > longest.size())
            longest = current;
        current.clear();
    };
    for (const QChar c : joined) {
        if (c.isSpace() || c.unicode() >= 128)
            close();
        else
            current += c;
    }
    // The last run has no separator after it to close it.
    close();
    return longest.isEmpty() ? joined : longest;
}

QList<NameGroup> groupByName(const QList<QString>& participants, qsizetype limit) {
    QList<NameGroup> groups;
    for (const QString& participant : participants) {
        const auto parts = RecordedAddress::parse(participant);
        if (!parts || !parts->name || parts->name->contains(u'@'))
            continue;
        const QString key = nameKey(*parts->name);
        if (key.isEmpty())
            continue;
        // The limit caps groups, not participants: once it is reached, new names are dropped but a
        // known name still gains addresses.
        auto group =
            std::find_if(groups.begin(), groups.end(), [&key](const NameGroup& g) { return g.key == key; });
        if (group != groups.end()) {
            if (!group->addresses.contains(parts->address))
                group->addresses.append(parts->address);
        } else if (groups.size() < limit) {
            groups.append({*parts->name, key, {parts->address}});
        }
    }
    return groups;
}

// Offers an address only when exactly one unarchived contact has this name key and none of its
// emails equals the address, ignoring case.
std::optional<AddressSuggestion> suggestion(const QString& name, const QString& address,
                                            const QList<Contact>& contacts) {
    const QString key = nameKey(name);
    const Contact* match = nullptr;
    for (const Contact& contact : contacts) {
        if (contact.archivedAt || nameKey(contact.name) != key)
            continue;
        if (match)
            return std::nullopt; // the name is ambiguous
        match = &contact;
    }
    if (!match)
        return std::nullopt;
    const QString lowered = address.toLower();
    for (const QString& email : match->emails) {
        if (email.trimmed().toLower() == lowered)
            return std::nullopt;
    }
    return AddressSuggestion{match->id, match->name, lowered};
}

QCoro::Task<QList<AddressSuggestion>> suggestions(InteractionScanReport report, ClientsAPI& clients,
                                                  CancellationToken cancel) {
    QList<QString> participants = report.unmatchedParticipants;
    co_return co_await suggestions(participants, clients, cancel);
}

// The reference to clients is used again after each suspension, so the object must outlive the
// task.
QCoro::Task<QList<AddressSuggestion>> suggestions(QList<QString> participants, ClientsAPI& clients,
                                                  CancellationToken cancel) {
    QList<AddressSuggestion> result;
    for (const NameGroup& group : groupByName(participants, maxGroups)) {
        // Cancelling throws, so suggestions gathered from earlier groups are not returned.
        cancel.throwIfCancelled();
        const std::optional<QString> query = searchQuery(group.name);
        OffsetPage window{50, 0};
        const QList<Contact> contacts =
            co_await clients.listContacts(query, std::nullopt, false, window, cancel);
        for (const QString& address : group.addresses) {
            const auto found = suggestion(group.name, address, contacts);
            if (found && std::none_of(result.cbegin(), result.cend(),
                                      [&found](const AddressSuggestion& s) { return s.id() == found->id(); }))
                result.append(*found);
        }
    }
    co_return result;
}

} // namespace orvane::AddressSuggestions
