/*
 * Holds deals and pipeline stages as the service answers them, and the bodies for creating, moving
 * and changing a deal. Answers arrive in envelopes with a single key, or as DealDetail with
 * projects beside the deal. A move has to name a stage, while UpdateDealInput can leave out every
 * member and so offers isEmpty to spot a change with nothing in it. ContactDetail reuses Deal for
 * its linked deals, so a change to how Deal decodes shows there too.
 */
#pragma once

#include "api/core/Coding.h"
#include "api/core/Patch.h"
#include "api/crm/DealStage.h"
#include "api/planning/ProjectRecords.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// One deal of the pipeline. Only the identity, stage, name and times are required; any
// other odd value costs only that field.
struct Deal {
    QString id;
    QString workspaceId;
    std::optional<QString> companyId;
    std::optional<QString> initiativeId;
    // Required: a deal without it does not decode, whereas a missing companyId only leaves that
    // member unset.
    QString stageId;
    std::optional<QString> ownerId;
    QString name;
    std::optional<QString> scopeMd;
    std::optional<qint64> revision;
    std::optional<QDateTime> stageEnteredAt;
    // Text avoids the rounding of a double, which has no exact form for 0.10 and would drop its
    // last zero.
    std::optional<QString> valueAmount; // decimal text, kept exactly as sent
    std::optional<QString> valueCurrency;
    std::optional<QDateTime> closedAt;
    std::optional<QString> sortRank;
    std::optional<QDateTime> archivedAt;
    // A plain list has no unset state, so an empty one does not tell whether the deal has no
    // contacts or the value could not be read.
    QList<QString> contactIds;
    QDateTime createdAt;
    QDateTime updatedAt;
    // Amounts compare as text, so "10.0" and "10.00" make two deals unequal though the numbers
    // match.
    friend bool operator==(const Deal&, const Deal&) = default;
};
ORVANE_CODING(Deal, field("id", &Deal::id), field("workspaceId", &Deal::workspaceId),
              tolerant("companyId", &Deal::companyId), tolerant("initiativeId", &Deal::initiativeId),
              field("stageId", &Deal::stageId), tolerant("ownerId", &Deal::ownerId),
              field("name", &Deal::name), tolerant("scopeMd", &Deal::scopeMd),
              tolerant("revision", &Deal::revision), tolerant("stageEnteredAt", &Deal::stageEnteredAt),
              tolerant("valueAmount", &Deal::valueAmount), tolerant("valueCurrency", &Deal::valueCurrency),
              tolerant("closedAt", &Deal::closedAt), tolerant("sortRank", &Deal::sortRank),
              tolerant("archivedAt", &Deal::archivedAt), tolerantWhole("contactIds", &Deal::contactIds),
              field("createdAt", &Deal::createdAt), field("updatedAt", &Deal::updatedAt))

// A deal with what the service lists beside it.
struct DealDetail {
    Deal deal;
    QList<Project> projects;
    // Borrowed from deal; copy the id if it must outlive this object.
    const QString& id() const { return deal.id; }
    friend bool operator==(const DealDetail&, const DealDetail&) = default;
};
ORVANE_CODING(DealDetail, field("deal", &DealDetail::deal), field("projects", &DealDetail::projects))

struct StagesEnvelope {
    QList<DealStage> stages;
};
ORVANE_CODING(StagesEnvelope, field("stages", &StagesEnvelope::stages))

struct DealsEnvelope {
    QList<Deal> deals;
};
ORVANE_CODING(DealsEnvelope, field("deals", &DealsEnvelope::deals))

struct DealEnvelope {
    Deal deal;
};
ORVANE_CODING(DealEnvelope, field("deal", &DealEnvelope::deal))

// Puts a deal into a stage and, optionally, at a place in its order.
struct MoveDealInput {
    // Has no unset state, so a change of order within a stage must repeat the deal's current
    // stage.
    QString stageId;
    Patch<QString> sortRank;
    friend bool operator==(const MoveDealInput&, const MoveDealInput&) = default;
};
ORVANE_CODING(MoveDealInput, field("stageId", &MoveDealInput::stageId),
              field("sortRank", &MoveDealInput::sortRank))

struct CreateDealInput {
    QString name;
    std::optional<QString> scopeMd;
    // Optional here though Deal requires a stage, so a new deal can be sent without naming one.
    std::optional<QString> stageId;
    std::optional<QString> companyId;
    std::optional<QString> initiativeId;
    std::optional<QString> ownerId;
    std::optional<QString> valueAmount;
    std::optional<QString> valueCurrency;
    std::optional<QList<QString>> contactIds;
    friend bool operator==(const CreateDealInput&, const CreateDealInput&) = default;
};
ORVANE_CODING(CreateDealInput, field("name", &CreateDealInput::name),
              field("scopeMd", &CreateDealInput::scopeMd), field("stageId", &CreateDealInput::stageId),
              field("companyId", &CreateDealInput::companyId),
              field("initiativeId", &CreateDealInput::initiativeId),
              field("ownerId", &CreateDealInput::ownerId),
              field("valueAmount", &CreateDealInput::valueAmount),
              field("valueCurrency", &CreateDealInput::valueCurrency),
              field("contactIds", &CreateDealInput::contactIds))

struct UpdateDealInput {
    std::optional<QString> name;
    std::optional<QString> scopeMd;
    std::optional<QString> stageId;
    Patch<QString> companyId;
    Patch<QString> initiativeId;
    Patch<QString> ownerId;
    // The amount and the currency are separate members: setting a new amount does not send a
    // currency with it.
    Patch<QString> valueAmount;
    std::optional<QString> valueCurrency;
    std::optional<QList<QString>> contactIds;
    Patch<QString> sortRank;
    std::optional<bool> archived;

    // Looks at what is set, not at differences from the stored deal: a name equal to the current
    // one still makes the input non-empty.
    bool isEmpty() const;
    friend bool operator==(const UpdateDealInput&, const UpdateDealInput&) = default;
};
ORVANE_CODING(UpdateDealInput, field("name", &UpdateDealInput::name),
              field("scopeMd", &UpdateDealInput::scopeMd), field("stageId", &UpdateDealInput::stageId),
              field("companyId", &UpdateDealInput::companyId),
              field("initiativeId", &UpdateDealInput::initiativeId),
              field("ownerId", &UpdateDealInput::ownerId),
              field("valueAmount", &UpdateDealInput::valueAmount),
              field("valueCurrency", &UpdateDealInput::valueCurrency),
              field("contactIds", &UpdateDealInput::contactIds),
              field("sortRank", &UpdateDealInput::sortRank), field("archived", &UpdateDealInput::archived))

} // namespace orvane
