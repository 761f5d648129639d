/*
 * Plain value records for a project, its milestones and its status updates, together with their
 * mapping to and from JSON. Apart from UpdatesPage, each struct is followed by a coding table that
 * pairs a JSON key with a member: an entry made with tolerant gives way to a default, one made
 * with field has to be readable. ProjectDetail gathers the other records into one answer, and each
 * nested record keeps the strictness of its own table. UpdatesPage is a template with a
 * hand-written codec, and the small envelopes at the end unwrap answers that hold their payload
 * under a single key.
 */
#pragma once

// Projects with their milestones and status updates, and the generic page of updates.

#include "api/core/Coding.h"
#include "api/core/Envelopes.h"
#include "api/core/ServiceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// Lenient: only identity, name and the two instants must be readable; anything else
// that is missing or malformed takes its default.
struct Project {
    QString id;
    QString workspaceId;
    std::optional<QString> teamId;
    QString name;
    QString slug;
    std::optional<QString> summary;
    std::optional<QString> descriptionMd;
    // These three initializers repeat the fallbacks in the coding table below, so a Project built
    // in code and one decoded without the keys agree. Change both places together.
    ProjectStatus status = ProjectStatus::planned;
    Health health = Health::unknownHealth;
    IssuePriority priority = IssuePriority::noPriority;
    std::optional<QString> leadId;
    std::optional<QString> initiativeId;
    std::optional<QString> dealId;
    std::optional<QString> companyId;
    std::optional<QString> contactId;
    std::optional<CalendarDay> startDate;
    std::optional<CalendarDay> targetDate;
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> canceledAt;
    std::optional<QDateTime> notBilledAt;
    std::optional<QString> notBilledBy;
    std::optional<QDateTime> archivedAt;
    std::optional<QString> sortRank;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Compares every member, so two copies of one project that differ only in updatedAt or
    // sortRank are unequal. To ask whether two records mean the same project, compare id.
    friend bool operator==(const Project&, const Project&) = default;
};
// A tolerant optional needs no fallback and ends up empty; the tolerant members that are not
// optional name theirs. A project sent with an unreadable status and no slug still decodes, with
// status planned and an empty slug, while one sent without a name does not.
ORVANE_CODING(Project, field("id", &Project::id), field("workspaceId", &Project::workspaceId),
              tolerant("teamId", &Project::teamId), field("name", &Project::name),
              tolerant("slug", &Project::slug, QString()), tolerant("summary", &Project::summary),
              tolerant("descriptionMd", &Project::descriptionMd),
              tolerant("status", &Project::status, ProjectStatus::planned),
              tolerant("health", &Project::health, Health::unknownHealth),
              tolerant("priority", &Project::priority, IssuePriority::noPriority),
              tolerant("leadId", &Project::leadId), tolerant("initiativeId", &Project::initiativeId),
              tolerant("dealId", &Project::dealId), tolerant("companyId", &Project::companyId),
              tolerant("contactId", &Project::contactId), tolerant("startDate", &Project::startDate),
              tolerant("targetDate", &Project::targetDate), tolerant("completedAt", &Project::completedAt),
              tolerant("canceledAt", &Project::canceledAt), tolerant("notBilledAt", &Project::notBilledAt),
              tolerant("notBilledBy", &Project::notBilledBy), tolerant("archivedAt", &Project::archivedAt),
              tolerant("sortRank", &Project::sortRank), field("createdAt", &Project::createdAt),
              field("updatedAt", &Project::updatedAt))

struct ProjectMilestone {
    QString id;
    QString projectId;
    std::optional<QString> workspaceId;
    QString name;
    std::optional<QString> descriptionMd;
    std::optional<CalendarDay> targetDate;
    std::optional<QDateTime> completedAt;
    std::optional<QString> sortRank;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const ProjectMilestone&, const ProjectMilestone&) = default;
};
// Stricter than Project: no entry here is tolerant, so an unreadable targetDate is not quietly
// turned into an empty one. The optional members can still be empty.
ORVANE_CODING(ProjectMilestone, field("id", &ProjectMilestone::id),
              field("projectId", &ProjectMilestone::projectId),
              field("workspaceId", &ProjectMilestone::workspaceId), field("name", &ProjectMilestone::name),
              field("descriptionMd", &ProjectMilestone::descriptionMd),
              field("targetDate", &ProjectMilestone::targetDate),
              field("completedAt", &ProjectMilestone::completedAt),
              field("sortRank", &ProjectMilestone::sortRank),
              field("createdAt", &ProjectMilestone::createdAt),
              field("updatedAt", &ProjectMilestone::updatedAt))

struct ProjectUpdate {
    QString id;
    QString projectId;
    std::optional<QString> workspaceId;
    std::optional<QString> authorId;
    // Has no default, unlike Project::health, and its table entry is not tolerant: an update whose
    // health cannot be read does not become unknownHealth. Code that builds an update by hand has
    // to set it before reading or comparing it.
    Health health;
    QString bodyMd;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const ProjectUpdate&, const ProjectUpdate&) = default;
};
ORVANE_CODING(ProjectUpdate, field("id", &ProjectUpdate::id), field("projectId", &ProjectUpdate::projectId),
              field("workspaceId", &ProjectUpdate::workspaceId), field("authorId", &ProjectUpdate::authorId),
              field("health", &ProjectUpdate::health), field("bodyMd", &ProjectUpdate::bodyMd),
              field("archivedAt", &ProjectUpdate::archivedAt), field("createdAt", &ProjectUpdate::createdAt),
              field("updatedAt", &ProjectUpdate::updatedAt))

// A removed status update, without its health and body.
struct DeletedProjectUpdate {
    QString id;
    QString projectId;
    // There is no workspaceId in this record, so code that handles live and removed updates alike
    // can rely on projectId but not on the workspace.
    std::optional<QString> authorId;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const DeletedProjectUpdate&, const DeletedProjectUpdate&) = default;
};
ORVANE_CODING(DeletedProjectUpdate, field("id", &DeletedProjectUpdate::id),
              field("projectId", &DeletedProjectUpdate::projectId),
              field("authorId", &DeletedProjectUpdate::authorId),
              field("archivedAt", &DeletedProjectUpdate::archivedAt),
              field("createdAt", &DeletedProjectUpdate::createdAt),
              field("updatedAt", &DeletedProjectUpdate::updatedAt))

struct ProjectDetail {
    Project project;
    QList<ProjectMilestone> milestones;
    QList<ProjectUpdate> updates;
    // A missing or unreadable flag counts as false, so such an answer reads as having no further
    // updates beyond the list above.
    bool updatesHasMore = false;
    QList<DeletedProjectUpdate> deletedUpdates;

    // Returns a reference into this object, so it must not outlive the detail. Copy the string
    // when the detail is a temporary.
    const QString& id() const { return project.id; }
    friend bool operator==(const ProjectDetail&, const ProjectDetail&) = default;
};
// The three lists and the project are required, yet the project is still read by its own lenient
// table: an unknown priority inside it falls back there and does not fail the whole detail.
ORVANE_CODING(ProjectDetail, field("project", &ProjectDetail::project),
              field("milestones", &ProjectDetail::milestones), field("updates", &ProjectDetail::updates),
              tolerant("updatesHasMore", &ProjectDetail::updatesHasMore, false),
              field("deletedUpdates", &ProjectDetail::deletedUpdates))

// One page of status updates of a project or an initiative.
template <class Update>
struct UpdatesPage {
    QList<Update> updates;
    bool hasMore = false;

    friend bool operator==(const UpdatesPage&, const UpdatesPage&) = default;
};

// A partial specialization, so it serves any Update type whose QList the value codecs can decode
// and encode.
template <class Update>
struct JsonCodec<UpdatesPage<Update>> {
    static constexpr const char* name = "UpdatesPage";
    static UpdatesPage<Update> decode(JsonRef value, const CodingPath& path) {
        const JsonRef object = requireObject(value, path, name);
        UpdatesPage<Update> page;
        // A missing or null list leaves page.updates empty. A list that is present is decoded with
        // its key added to the path, so an error inside it can be traced to its place.
        if (const auto updates = object.member(QLatin1StringView("updates")); updates && !updates->isNull())
            page.updates = decodeValue<QList<Update>>(*updates, path.key(QLatin1StringView("updates")));
        // The flag gets no such leniency, because falling back to the false initializer would make
        // a page pass for the last one. With {"updates": []} decoding throws keyNotFound; with
        // {"updates": [], "hasMore": null} it throws valueNotFound; {"hasMore": false} alone gives
        // an empty last page.
        const auto hasMore = object.member(QLatin1StringView("hasMore"));
        if (!hasMore)
            throw DecodingError::keyNotFound(path, QStringLiteral("hasMore"));
        // This error carries the path of the key itself, since a null stands there; the one above
        // carries the path of the enclosing object, where the key is absent.
        if (hasMore->isNull())
            throw DecodingError::valueNotFound(path.key(QLatin1StringView("hasMore")),
                                               QStringLiteral("Bool"));
        page.hasMore = decodeValue<bool>(*hasMore, path.key(QLatin1StringView("hasMore")));
        return page;
    }
    // Writes both keys in every case, so the result meets the demand decode makes for hasMore.
    static QJsonValue encode(const UpdatesPage<Update>& page) {
        QJsonObject object;
        object.insert(QLatin1StringView("updates"), encodeValue(page.updates));
        object.insert(QLatin1StringView("hasMore"), page.hasMore);
        return object;
    }
};

// The three envelopes define no operator==; compare the records inside them instead.
struct ProjectsEnvelope {
    QList<Project> projects;
};
ORVANE_CODING(ProjectsEnvelope, field("projects", &ProjectsEnvelope::projects))

struct ProjectEnvelope {
    Project project;
};
ORVANE_CODING(ProjectEnvelope, field("project", &ProjectEnvelope::project))

struct MilestoneEnvelope {
    ProjectMilestone milestone;
};
ORVANE_CODING(MilestoneEnvelope, field("milestone", &MilestoneEnvelope::milestone))

} // namespace orvane
