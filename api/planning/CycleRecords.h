/*
 * Carries cycles between JSON and the planning calls: the coding list after each struct ties its
 * members to reply keys. The client decodes the two envelopes only to unwrap them and hands out
 * the bare Cycle values, while the answer to closing a cycle is returned whole with its counts.
 */
#pragma once

// Cycles: time-boxed periods of one team's work, and the answer of closing one.

#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

struct Cycle {
    QString id;
    QString workspaceId;
    QString teamId;
    qint64 number = 0;
    std::optional<QString> name;
    QDateTime startsAt;
    QDateTime endsAt;
    CycleStatus status;
    std::optional<QString> descriptionMd;
    QDateTime createdAt;
    QDateTime updatedAt;

    // The name as stored when there is one, otherwise "Cycle <number>".
    QString displayName() const {
        // An empty stored name counts as none: with number 12, both an unset name and an empty one
        // give "Cycle 12".
        return name && !name->isEmpty() ? *name : QStringLiteral("Cycle ") + QString::number(number);
    }
    // Compares every member, so two copies of a cycle that differ only in updatedAt are unequal.
    friend bool operator==(const Cycle&, const Cycle&) = default;
};
ORVANE_CODING(Cycle, field("id", &Cycle::id), field("workspaceId", &Cycle::workspaceId),
              field("teamId", &Cycle::teamId), field("number", &Cycle::number), field("name", &Cycle::name),
              field("startsAt", &Cycle::startsAt), field("endsAt", &Cycle::endsAt),
              field("status", &Cycle::status), field("descriptionMd", &Cycle::descriptionMd),
              field("createdAt", &Cycle::createdAt), field("updatedAt", &Cycle::updatedAt))

struct CloseCycleResult {
    Cycle cycle;
    qint64 incompleteCount = 0;
    qint64 movedCount = 0;

    friend bool operator==(const CloseCycleResult&, const CloseCycleResult&) = default;
};
ORVANE_CODING(CloseCycleResult, field("cycle", &CloseCycleResult::cycle),
              field("incompleteCount", &CloseCycleResult::incompleteCount),
              field("movedCount", &CloseCycleResult::movedCount))

struct CyclesEnvelope {
    QList<Cycle> cycles;
};
ORVANE_CODING(CyclesEnvelope, field("cycles", &CyclesEnvelope::cycles))

struct CycleEnvelope {
    Cycle cycle;
};
ORVANE_CODING(CycleEnvelope, field("cycle", &CycleEnvelope::cycle))

} // namespace orvane
