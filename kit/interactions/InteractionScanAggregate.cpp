#include "kit/interactions/InteractionScanAggregate.h"

#include "kit/interactions/RecordedAddress.h"

#include <algorithm>

namespace orvane {

InteractionScanAggregate::InteractionScanAggregate(RecordedInteractionSource source,
                                                   const QList<QString>& ownAddresses)
    : source(source) {
    for (const QString& text : ownAddresses) {
        if (const auto parts = RecordedAddress::parse(text))
            this->ownAddresses.insert(parts->address);
    }
}

void InteractionScanAggregate::absorb(const RecordedInteractionsResult& result,
                                      const QList<RecordedInteractionItem>& items) {
    if (!result.counts.isEmpty()) {
        for (auto it = result.counts.cbegin(); it != result.counts.cend(); ++it)
            counts[it.key()] += it.value();
    } else {
        for (const RecordedItemOutcome& entry : result.items)
            counts[entry.outcome] += 1;
    }

    for (const RecordedContact& contact : result.contacts) {
        if (contactIds.contains(contact.id))
            continue;
        contactIds.insert(contact.id);
        contacts.append(contact);
    }

    for (const RecordedSourceLatest& latest : result.sources) {
        if (latest.source != source || !latest.latestOccurredAt)
            continue;
        if (!latestOccurredAt || *latestOccurredAt < *latest.latestOccurredAt)
            latestOccurredAt = latest.latestOccurredAt;
    }

    const RecordedInteractionOutcome unmatched(RecordedInteractionOutcome::unmatched);
    for (const RecordedItemOutcome& entry : result.items) {
        if (entry.outcome != unmatched || entry.index < 0 || entry.index >= items.size())
            continue;
        const RecordedInteractionItem& item = items[entry.index];
        switch (item.kind) {
        case RecordedInteractionKind::emailSent:
            for (const QString& text : item.to.value_or(QList<QString>()))
                note(text);
            break;
        case RecordedInteractionKind::emailReceived:
            if (item.from)
                note(*item.from);
            break;
        case RecordedInteractionKind::meeting:
            for (const QString& text : item.attendees.value_or(QList<QString>()))
                note(text);
            break;
        }
    }
}

void InteractionScanAggregate::note(const QString& text) {
    const auto parts = RecordedAddress::parse(text);
    if (!parts || ownAddresses.contains(parts->address))
        return;
    if (auto it = participants.find(parts->address); it != participants.end()) {
        it->seen += 1;
        if (parts->name && !it->written.contains(u'<'))
            it->written = RecordedAddress::written(parts->name, parts->address);
        return;
    }
    if (participants.size() >= maxParticipants)
        return;
    participants.insert(parts->address, Participant{RecordedAddress::written(parts->name, parts->address), 1,
                                                    participants.size()});
}

QList<QString> InteractionScanAggregate::unmatchedParticipants() const {
    QList<const Participant*> ordered;
    ordered.reserve(participants.size());
    for (const Participant& participant : participants)
        ordered.append(&participant);
    std::sort(ordered.begin(), ordered.end(), [](const Participant* a, const Participant* b) {
        return a->seen != b->seen ? a->seen > b->seen : a->order < b->order;
    });
    QList<QString> listed;
    for (qsizetype i = 0; i < ordered.size() && i < maxListed; ++i)
        listed.append(ordered[i]->written);
    return listed;
}

} // namespace orvane
