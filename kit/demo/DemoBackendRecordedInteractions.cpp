/*
 * Stores emails and meetings as one row per source, interaction and contact, and derives the
 * contacts' interaction fields from those rows. Recording gives each item a key, lets a verdict
 * decide between matched contacts, a skip and a cancellation, and then adds or removes rows.
 * Forgetting a source removes all its rows. Both collect the contacts whose rows changed and
 * recompute those afterwards, so the rows must be in their final state before that step. Listing
 * the sources only reads the rows.
 */
#include "api/core/OrvaneCoding.h"
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"

#include <algorithm>
#include <variant>

namespace orvane {

namespace {

constexpr qint64 secondsPerDay = 86'400;
constexpr qint64 oldestAcceptedSeconds = 372 * secondsPerDay;
// Meetings may lie up to 93 days ahead, while mail gets only the 300 seconds below, which is five
// minutes.
constexpr qint64 meetingAheadSeconds = 93 * secondsPerDay;
constexpr qint64 mailAheadSeconds = 300;
// Shorter than the oldest accepted age, so an email from 100 days ago is recorded and can set the
// dates but does not add to the recent count.
constexpr qint64 recentWindowSeconds = 90 * secondsPerDay;
constexpr qsizetype maxBatchItems = 200;

// The addresses in one header-like text: the bracketed ones when there are any ("Name
// <a@b>"), else the comma- or semicolon-separated pieces; lower-cased, only those with "@".
QStringList extractAddresses(const QString& text) {
    QStringList candidates;
    qsizetype position = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'<', position);
        if (open < 0)
            break;
        // An opening bracket without a closing one ends the search, and the addresses found up to
        // there are kept.
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        candidates.append(text.mid(open + 1, close - open - 1));
        position = close + 1;
    }
    if (candidates.isEmpty()) {
        // Splits at commas first and then at semicolons, so "a, b; c" gives three pieces. The
        // blanks around them are trimmed further down.
        for (const QString& piece : text.split(u','))
            candidates.append(piece.split(u';', Qt::SkipEmptyParts));
        candidates.removeAll(QString());
    }
    QStringList addresses;
    for (const QString& candidate : std::as_const(candidates)) {
        // Lower-casing here is what lets the later checks against own, member and declined
        // addresses use plain equality.
        const QString address = candidate.trimmed().toLower();
        if (address.contains(u'@'))
            addresses.append(address);
    }
    return addresses;
}

// A missing list gives the same empty result as an empty one. Order and repeated addresses are
// kept.
QStringList extractAll(const std::optional<QList<QString>>& texts) {
    QStringList addresses;
    if (texts) {
        for (const QString& text : *texts)
            addresses.append(extractAddresses(text));
    }
    return addresses;
}

// Peels brackets and blanks off both ends and lower-cases the rest, so " <AbC> " and "abc" give
// the same key. Text made only of such characters comes out empty, which interactionKey treats as
// having no message id.
QString strippedMessageId(const QString& messageId) {
    const auto strip = [](QChar c) {
        return c == u'<' || c == u'>' || c == u' ' || c == u'\n' || c == u'\t';
    };
    qsizetype begin = 0;
    qsizetype end = messageId.size();
    while (begin < end && strip(messageId[begin]))
        ++begin;
    while (end > begin && strip(messageId[end - 1]))
        --end;
    return messageId.mid(begin, end - begin).toLower();
}

// The identity of one interaction across batches and sources.
std::optional<QString> interactionKey(const RecordedInteractionItem& item) {
    if (item.kind == RecordedInteractionKind::meeting) {
        // The occurrence's time tells the occurrences of one repeating event apart.
        const QString time = OrvaneCoding::formatISO8601(item.occurrenceStart.value_or(item.occurredAt));
        // The prefix keeps the kinds of id apart, so an event id and a provider id with the same
        // text do not meet in one key.
        if (item.eventUid)
            return QStringLiteral("event:") + *item.eventUid + u'|' + time;
        if (item.providerId)
            return QStringLiteral("provider:") + *item.providerId + u'|' + time;
        return std::nullopt;
    }
    // The message id goes first and the provider id is used only when there is none left after
    // stripping, so two sources that report the same message id arrive at the same key.
    if (item.messageId) {
        const QString stripped = strippedMessageId(*item.messageId);
        if (!stripped.isEmpty())
            return QStringLiteral("message:") + stripped;
    }
    if (item.providerId)
        return QStringLiteral("provider:") + *item.providerId;
    return std::nullopt;
}

// Says that an item leaves the rows alone, with the outcome to report and, for invalid items, a
// reason.
struct Skip {
    RecordedInteractionOutcome outcome;
    std::optional<QString> reason;
};
// Carries nothing, since the caller finds the rows to remove by the item's key.
struct Cancel {};
using Verdict = std::variant<QList<Contact>, Skip, Cancel>;

// Judges one item without changing anything. The first check that applies decides, so their order
// settles which outcome is reported. A returned contact list has at least one entry, because no
// match becomes a Skip.
Verdict verdict(const DemoBackend& backend, const RecordedInteractionItem& item,
                const std::optional<QString>& key, const QSet<QString>& own, const QSet<QString>& members,
                const QDateTime& clock) {
    if (!accepts(item.source, item.kind))
        return Skip{RecordedInteractionOutcome::invalid, QStringLiteral("kind_does_not_match_source")};
    // Has to come before the cancellation below: the caller reads the key without checking it for
    // everything that is not a Skip.
    if (!key)
        return Skip{RecordedInteractionOutcome::invalid, QStringLiteral("no_key")};
    if (item.occurredAt < clock.addSecs(-oldestAcceptedSeconds))
        return Skip{RecordedInteractionOutcome::tooOld, std::nullopt};
    // With these limits a meeting ten days ahead passes, while an email ten minutes ahead is
    // reported as future. An item exactly on a limit still passes.
    const qint64 ahead =
        item.kind == RecordedInteractionKind::meeting ? meetingAheadSeconds : mailAheadSeconds;
    if (item.occurredAt > clock.addSecs(ahead))
        return Skip{RecordedInteractionOutcome::future, std::nullopt};

    QStringList participants;
    switch (item.kind) {
    case RecordedInteractionKind::emailSent:
        participants = extractAll(item.to);
        break;
    case RecordedInteractionKind::emailReceived:
        if (item.from)
            participants = extractAddresses(*item.from);
        break;
    case RecordedInteractionKind::meeting: {
        // Decided before the attendees are read, so a cancelled meeting without any addresses can
        // still remove its rows.
        if (item.cancelled.value_or(false))
            return Cancel{};
        const QStringList declined = extractAll(item.declined);
        for (const QString& address : extractAll(item.attendees)) {
            if (!declined.contains(address))
                participants.append(address);
        }
        break;
    }
    }
    // Also reached by a meeting whose attendees all declined.
    if (participants.isEmpty())
        return Skip{RecordedInteractionOutcome::invalid, QStringLiteral("no_addresses")};
    if (item.kind == RecordedInteractionKind::emailReceived && item.automated.value_or(false))
        return Skip{RecordedInteractionOutcome::skippedAutomated, std::nullopt};

    QList<Contact> matched;
    RecordedInteractionOutcome fallback = RecordedInteractionOutcome::skippedMember;
    bool ambiguous = false;
    for (const QString& address : std::as_const(participants)) {
        // The user's own addresses and those of members are passed over. If all participants are
        // of that kind, the fallback stays at skippedMember.
        if (own.contains(address) || members.contains(address))
            continue;
        // These pointers lead into the stored contacts, which do not change during this loop. The
        // matches themselves are kept as copies.
        QList<const Contact*> candidates;
        for (const Contact& contact : backend.contacts) {
            if (contact.archivedAt)
                continue;
            if (std::any_of(contact.emails.cbegin(), contact.emails.cend(), [&address](const QString& email) {
                    return email.compare(address, Qt::CaseInsensitive) == 0;
                }))
                candidates.append(&contact);
        }
        if (candidates.size() == 1) {
            const Contact& contact = *candidates.first();
            // One contact can take part under two of its addresses but is added only once.
            if (std::none_of(matched.cbegin(), matched.cend(),
                             [&contact](const Contact& other) { return other.id == contact.id; }))
                matched.append(contact);
        } else if (candidates.size() > 1) {
            // A shared address does not spoil the item: if another participant matches exactly one
            // contact, that match is returned and the ambiguity is not reported.
            ambiguous = true;
        }
        fallback = RecordedInteractionOutcome::unmatched;
    }
    if (!matched.isEmpty())
        return matched;
    return Skip{ambiguous ? RecordedInteractionOutcome(RecordedInteractionOutcome::ambiguous) : fallback,
                std::nullopt};
}

// Returns a pointer into the stored list, good only until that list changes, or null for an
// unknown id.
const Contact* storedContact(const DemoBackend& backend, const QString& id) {
    for (const Contact& contact : backend.contacts) {
        if (contact.id == id)
            return &contact;
    }
    return nullptr;
}

// Keeps the order in which ids first appear, drops repeats and leaves out ids without a stored
// contact.
QList<QString> contactNames(const DemoBackend& backend, const QList<QString>& ids) {
    QList<QString> names;
    QSet<QString> seen;
    for (const QString& id : ids) {
        if (seen.contains(id))
            continue;
        seen.insert(id);
        if (const Contact* contact = storedContact(backend, id))
            names.append(contact->name);
    }
    return names;
}

std::optional<QDateTime> latestOccurrence(const QList<RecordedRow>& rows,
                                          std::initializer_list<RecordedInteractionKind> kinds) {
    std::optional<QDateTime> latest;
    for (const RecordedRow& row : rows) {
        if (std::find(kinds.begin(), kinds.end(), row.kind) == kinds.end())
            continue;
        if (!latest || row.occurredAt > *latest)
            latest = row.occurredAt;
    }
    return latest;
}

// An empty side counts as no information, so the other one wins. The result is empty only if both
// are.
std::optional<QDateTime> later(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

// Recomputes a contact's five interaction fields from its seed values and its rows alone, so
// that removing rows takes the contact back to what the remaining rows and the seed give.
void refreshInteractionFields(DemoBackend& backend, const QSet<QString>& ids, const QDateTime& clock) {
    for (const QString& id : ids) {
        const auto it = std::find_if(backend.contacts.begin(), backend.contacts.end(),
                                     [&id](const Contact& contact) { return contact.id == id; });
        if (it == backend.contacts.end())
            continue;
        // A contact in manual mode keeps its fields as they are, although its rows are stored like
        // the others.
        if (it->signalMode && *it->signalMode == SignalMode::manual)
            continue;
        // A contact that is not among the seeded ones keeps this default baseline, so its rows
        // alone decide.
        Contact baseline;
        for (const Contact& seeded : DemoData::contacts()) {
            if (seeded.id == id) {
                baseline = seeded;
                break;
            }
        }
        // Rows still ahead of the clock are left out. A meeting ten days from now is stored at
        // once but counts only when this contact is refreshed after it took place.
        QList<RecordedRow> rows;
        for (const RecordedRow& row : backend.recordedRows) {
            if (row.contactId == id && row.occurredAt <= clock)
                rows.append(row);
        }
        using Kind = RecordedInteractionKind;
        it->lastEmailInteractionAt = later(baseline.lastEmailInteractionAt,
                                           latestOccurrence(rows, {Kind::emailSent, Kind::emailReceived}));
        it->lastCalendarInteractionAt =
            later(baseline.lastCalendarInteractionAt, latestOccurrence(rows, {Kind::meeting}));
        it->lastHeardFromAt = later(baseline.lastHeardFromAt, latestOccurrence(rows, {Kind::emailReceived}));
        it->lastContactedAt = later(baseline.lastContactedAt, latestOccurrence(rows, {Kind::emailSent}));
        // Counts keys rather than rows: one email reported by two sources makes two rows for the
        // contact but is one interaction.
        QSet<QString> recentKeys;
        const QDateTime windowStart = clock.addSecs(-recentWindowSeconds);
        for (const RecordedRow& row : std::as_const(rows)) {
            if (row.occurredAt > windowStart)
                recentKeys.insert(row.key);
        }
        // Adds to the seeded count, not to the current one, so refreshing twice gives the same
        // number.
        it->recentInteractionCount = baseline.recentInteractionCount.value_or(0) + recentKeys.size();
    }
}

// Expects rows of a single source. A meeting with three contacts has three rows and counts as one
// interaction and three contacts.
InteractionSourceStatus sourceStatus(RecordedInteractionSource source, const QList<RecordedRow>& rows) {
    InteractionSourceStatus status;
    status.source = source;
    QSet<QString> keys;
    QSet<QString> contacts;
    QSet<QString> recordedBy;
    for (const RecordedRow& row : rows) {
        keys.insert(row.key);
        contacts.insert(row.contactId);
        recordedBy.insert(row.recordedBy);
        if (!status.latestOccurredAt || row.occurredAt > *status.latestOccurredAt)
            status.latestOccurredAt = row.occurredAt;
        if (!status.lastRecordedAt || row.recordedAt > *status.lastRecordedAt)
            status.lastRecordedAt = row.recordedAt;
    }
    status.interactions = keys.size();
    status.contacts = contacts.size();
    status.recordedBy = recordedBy.values();
    // A set has no fixed order, so the names are sorted to give the same answer each time.
    std::sort(status.recordedBy.begin(), status.recordedBy.end());
    return status;
}

} // namespace

QCoro::Task<RecordedInteractionsResult> DemoBackend::recordInteractions(RecordInteractionsInput input,
                                                                        CancellationToken) {
    namesWrite(WriteKind::recordInteractions);
    // Checked before any row changes: 200 items pass, while none or 201 fail the whole batch.
    if (input.items.isEmpty() || input.items.size() > maxBatchItems)
        throw failure(
            400, QStringLiteral("Record between 1 and %1 emails and meetings at a time.").arg(maxBatchItems));
    // One reading serves the whole batch, so the limits, the recorded time and the refresh agree.
    const QDateTime clock = now();
    QSet<QString> own;
    for (const QString& address : extractAddresses(DemoData::currentUser().email))
        own.insert(address);
    for (const QString& address : extractAll(input.mailboxAddresses))
        own.insert(address);
    QSet<QString> members;
    for (const User& user : DemoData::users()) {
        for (const QString& address : extractAddresses(user.email))
            members.insert(address);
    }
    // Gathers ids so that a contact met in many items is refreshed once, after the last of them.
    QSet<QString> touched;
    const QString recordedBy = input.client == RecordingClient::ios ? QStringLiteral("Orvane for iPhone")
                                                                    : QStringLiteral("Orvane for Mac");

    RecordedInteractionsResult result;
    for (qsizetype index = 0; index < input.items.size(); ++index) {
        const RecordedInteractionItem& item = input.items[index];
        const std::optional<QString> key = interactionKey(item);
        // Judged and applied one by one, so a later item sees the rows of earlier ones: the same
        // email twice in a batch gives recorded, then duplicate.
        const Verdict judged = verdict(*this, item, key, own, members, clock);
        RecordedItemOutcome outcome;
        outcome.index = index;
        if (const Skip* skip = std::get_if<Skip>(&judged)) {
            outcome.outcome = skip->outcome;
            outcome.reason = skip->reason;
        } else if (std::holds_alternative<Cancel>(judged)) {
            QList<QString> removedContacts;
            // Compares only the key, so a cancellation from one source also removes the rows
            // another source recorded for that meeting.
            recordedRows.removeIf([&](const RecordedRow& row) {
                if (row.key != *key)
                    return false;
                removedContacts.append(row.contactId);
                return true;
            });
            for (const QString& id : std::as_const(removedContacts))
                touched.insert(id);
            outcome.outcome = removedContacts.isEmpty() ? RecordedInteractionOutcome::skippedCancelled
                                                        : RecordedInteractionOutcome::removed;
            outcome.contacts = contactNames(*this, removedContacts);
        } else {
            const QList<Contact>& matched = std::get<QList<Contact>>(judged);
            bool appended = false;
            for (const Contact& contact : matched) {
                RecordedRow row{item.source, *key, contact.id, item.kind, item.occurredAt, clock, recordedBy};
                // A row is known by source, key and contact together. An item already stored for
                // one contact still counts as recorded if it now matches a second one.
                const bool known =
                    std::any_of(recordedRows.cbegin(), recordedRows.cend(), [&row](const RecordedRow& r) {
                        return r.source == row.source && r.key == row.key && r.contactId == row.contactId;
                    });
                if (known)
                    continue;
                recordedRows.append(row);
                touched.insert(contact.id);
                appended = true;
            }
            outcome.outcome =
                appended ? RecordedInteractionOutcome::recorded : RecordedInteractionOutcome::duplicate;
            // Names all matched contacts, including those whose row was already there.
            for (const Contact& contact : matched)
                outcome.contacts.append(contact.name);
        }
        result.counts[outcome.outcome] += 1;
        result.items.append(outcome);
    }

    // Has to follow the loop, because the fields are computed from all the remaining rows.
    refreshInteractionFields(*this, touched, clock);

    result.batchId = newUUIDText();
    for (const QString& id : std::as_const(touched)) {
        if (const Contact* contact = storedContact(*this, id))
            result.contacts.append(RecordedContact{contact->id, contact->name});
    }
    // The ids come from a set without a fixed order, so sorting by name gives the list a readable
    // one.
    std::sort(result.contacts.begin(), result.contacts.end(),
              [](const RecordedContact& a, const RecordedContact& b) { return a.name < b.name; });
    // Lists each source of the batch once, in order of first appearance, even if all its items
    // were skipped. Its latest time looks at all stored rows and stays empty if there are none.
    QList<RecordedInteractionSource> sources;
    for (const RecordedInteractionItem& item : std::as_const(input.items)) {
        if (!sources.contains(item.source))
            sources.append(item.source);
    }
    for (RecordedInteractionSource source : std::as_const(sources)) {
        RecordedSourceLatest latest{source, std::nullopt};
        for (const RecordedRow& row : std::as_const(recordedRows)) {
            if (row.source == source &&
                (!latest.latestOccurredAt || row.occurredAt > *latest.latestOccurredAt))
                latest.latestOccurredAt = row.occurredAt;
        }
        result.sources.append(latest);
    }
    co_return result;
}

QCoro::Task<QList<InteractionSourceStatus>> DemoBackend::listInteractionSources(CancellationToken) {
    QMap<QString, QList<RecordedRow>> bySource; // keyed by wire value, which is also the answer's order
    for (const RecordedRow& row : std::as_const(recordedRows))
        bySource[toWire(row.source)].append(row);
    QList<InteractionSourceStatus> statuses;
    // A group exists only because a row was added to it, so taking its first row is sound.
    for (auto it = bySource.cbegin(); it != bySource.cend(); ++it)
        statuses.append(sourceStatus(it.value().first().source, it.value()));
    co_return statuses;
}

QCoro::Task<ForgetInteractionSourceResult>
DemoBackend::forgetInteractionSource(RecordedInteractionSource source, CancellationToken) {
    namesWrite(WriteKind::forgetInteractionSource);
    // Counts rows, while the set beside it counts contacts: two emails with one contact give 2 and
    // 1.
    qint64 removed = 0;
    QSet<QString> contactIds;
    recordedRows.removeIf([&](const RecordedRow& row) {
        if (row.source != source)
            return false;
        ++removed;
        contactIds.insert(row.contactId);
        return true;
    });
    // Runs after the removal, so the contacts fall back to their seeded values and whatever other
    // sources recorded.
    refreshInteractionFields(*this, contactIds, now());
    co_return ForgetInteractionSourceResult{removed, static_cast<qint64>(contactIds.size())};
}

} // namespace orvane
