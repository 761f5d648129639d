#pragma once

// Folds the service's answers to the batches of one scan into its totals: outcome counts,
// the contacts touched, the newest occurrence held for the source, and the addresses that
// matched no contact, counted and ordered for the report.

#include "api/inbox/InteractionRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace orvane {

struct InteractionScanAggregate {
    static constexpr qsizetype maxParticipants = 1000;
    static constexpr qsizetype maxListed = 500;

    struct Participant {
        QString written; // the bare address, or "Name <address>"
        qint64 seen = 0;
        qsizetype order = 0; // how many participants were held before this one
    };

    InteractionScanAggregate(RecordedInteractionSource source, const QList<QString>& ownAddresses);

    // One answer and the items of the batch that produced it.
    void absorb(const RecordedInteractionsResult& result, const QList<RecordedInteractionItem>& items);
    // Most often seen first, then first seen first; at most maxListed.
    QList<QString> unmatchedParticipants() const;

    RecordedInteractionSource source;
    QSet<QString> ownAddresses;
    QHash<RecordedInteractionOutcome, qint64> counts;
    QList<RecordedContact> contacts;
    std::optional<QDateTime> latestOccurredAt;
    QSet<QString> contactIds;
    QHash<QString, Participant> participants;

private:
    void note(const QString& text);
};

} // namespace orvane
