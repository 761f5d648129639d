/*
 * Holds what the initiative calls decode. List, create and update replies arrive in envelopes that
 * the client strips down to Initiative values, while the page's bundle is returned whole, with the
 * initiative next to its projects, deals, companies and updates. Strictness differs by record: an
 * initiative falls back on defaults for much of its content, whereas its updates use plain fields
 * throughout. Target companies are read twice from one key, as full records and as references.
 */
#pragma once

// Initiatives with their status updates and the initiative page's bundle.

#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"
#include "api/crm/CompanyRecords.h"
#include "api/crm/DealRecords.h"
#include "api/planning/ProjectRecords.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// Lenient like Project: only identity, name and the two instants must be readable.
struct Initiative {
    QString id;
    QString workspaceId;
    QString name;
    QString slug;
    std::optional<QString> objectiveMd;
    // These three initialisers repeat the fallbacks in the coding list below. Change them
    // together, or an initiative built in code and one decoded without these keys would differ.
    InitiativeStatus status = InitiativeStatus::proposed;
    Health health = Health::unknownHealth;
    IssuePriority priority = IssuePriority::noPriority;
    std::optional<QString> ownerId;
    std::optional<QString> parentInitiativeId;
    std::optional<CalendarDay> targetDate;
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> canceledAt;
    std::optional<QDateTime> archivedAt;
    std::optional<QString> sortRank;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const Initiative&, const Initiative&) = default;
};
// A plain field must be readable for the record to decode, while a tolerant one falls back: a
// reply with an unreadable status still gives an initiative, with status proposed. Turning a
// tolerant entry into a plain field lets one bad value cost the whole record.
ORVANE_CODING(Initiative, field("id", &Initiative::id), field("workspaceId", &Initiative::workspaceId),
              field("name", &Initiative::name), tolerant("slug", &Initiative::slug, QString()),
              tolerant("objectiveMd", &Initiative::objectiveMd),
              tolerant("status", &Initiative::status, InitiativeStatus::proposed),
              tolerant("health", &Initiative::health, Health::unknownHealth),
              tolerant("priority", &Initiative::priority, IssuePriority::noPriority),
              tolerant("ownerId", &Initiative::ownerId),
              tolerant("parentInitiativeId", &Initiative::parentInitiativeId),
              tolerant("targetDate", &Initiative::targetDate),
              tolerant("completedAt", &Initiative::completedAt),
              tolerant("canceledAt", &Initiative::canceledAt),
              tolerant("archivedAt", &Initiative::archivedAt), tolerant("sortRank", &Initiative::sortRank),
              field("createdAt", &Initiative::createdAt), field("updatedAt", &Initiative::updatedAt))

struct InitiativeUpdate {
    QString id;
    QString initiativeId;
    std::optional<QString> workspaceId;
    std::optional<QString> authorId;
    // There is no default here, unlike Initiative::health, and the coding below reads it as a
    // plain field with no fallback named.
    Health health;
    QString bodyMd;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const InitiativeUpdate&, const InitiativeUpdate&) = default;
};
ORVANE_CODING(InitiativeUpdate, field("id", &InitiativeUpdate::id),
              field("initiativeId", &InitiativeUpdate::initiativeId),
              field("workspaceId", &InitiativeUpdate::workspaceId),
              field("authorId", &InitiativeUpdate::authorId), field("health", &InitiativeUpdate::health),
              field("bodyMd", &InitiativeUpdate::bodyMd), field("archivedAt", &InitiativeUpdate::archivedAt),
              field("createdAt", &InitiativeUpdate::createdAt),
              field("updatedAt", &InitiativeUpdate::updatedAt))

struct DeletedInitiativeUpdate {
    // Carries no health, body or workspace id, so a deleted update can be listed with its author
    // and dates, but its text cannot be shown from this record.
    QString id;
    QString initiativeId;
    std::optional<QString> authorId;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const DeletedInitiativeUpdate&, const DeletedInitiativeUpdate&) = default;
};
ORVANE_CODING(DeletedInitiativeUpdate, field("id", &DeletedInitiativeUpdate::id),
              field("initiativeId", &DeletedInitiativeUpdate::initiativeId),
              field("authorId", &DeletedInitiativeUpdate::authorId),
              field("archivedAt", &DeletedInitiativeUpdate::archivedAt),
              field("createdAt", &DeletedInitiativeUpdate::createdAt),
              field("updatedAt", &DeletedInitiativeUpdate::updatedAt))

// Deals and companies are the CRM's records; the page only carries them along, so they

struct InitiativeDetail {
    Initiative initiative;
    QList<Project> projects;
    QList<Deal> deals;
    QList<Company> targetCompanies;
    QList<Company> derivedCompanies;
    QList<InitiativeUpdate> updates;
    QList<DeletedInitiativeUpdate> deletedUpdates;
    // Also false when the reply has no readable value, since the coding below is tolerant here. A
    // caller cannot tell the two cases apart.
    bool updatesHasMore = false;
    // Every target company, those that do not decode whole (no dates, no workspace) too.
    QList<RecordReference> targetCompanyReferences;

    // Returns a reference into this record, so it must not outlive the detail it was taken from;
    // copy the string to keep it.
    const QString& id() const { return initiative.id; }
    friend bool operator==(const InitiativeDetail&, const InitiativeDetail&) = default;
};
// The key "targetCompanies" feeds two members. With three companies in the reply, one of them
// lacking its dates, the reference list has three entries and the full list can have fewer, so do
// not pair the two by index.
ORVANE_CODING(InitiativeDetail, field("initiative", &InitiativeDetail::initiative),
              field("projects", &InitiativeDetail::projects), field("deals", &InitiativeDetail::deals),
              field("targetCompanies", &InitiativeDetail::targetCompanies),
              field("derivedCompanies", &InitiativeDetail::derivedCompanies),
              field("updates", &InitiativeDetail::updates),
              field("deletedUpdates", &InitiativeDetail::deletedUpdates),
              tolerant("updatesHasMore", &InitiativeDetail::updatesHasMore, false),
              referencesIn("targetCompanies", &InitiativeDetail::targetCompanyReferences))

struct InitiativesEnvelope {
    QList<Initiative> initiatives;
};
ORVANE_CODING(InitiativesEnvelope, field("initiatives", &InitiativesEnvelope::initiatives))

struct InitiativeEnvelope {
    Initiative initiative;
};
ORVANE_CODING(InitiativeEnvelope, field("initiative", &InitiativeEnvelope::initiative))

} // namespace orvane
