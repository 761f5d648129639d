#pragma once

// Issues as the service sends them, alone and as rows of the issue list.

#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"
#include "api/workspace/DirectoryRecords.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// Nine fields identify and place an issue and must be readable; every other field is
// lenient, so a service that reshapes an optional field never costs the client a list.
struct Issue {
    QString id;
    qint64 revision = 1;
    QString workspaceId;
    QString teamId;
    qint64 number = 0;
    QString identifier;
    QString title;
    std::optional<QString> descriptionMd;
    QString statusId;
    IssuePriority priority = IssuePriority::noPriority;
    std::optional<double> estimate;
    std::optional<QString> assigneeId;
    std::optional<QString> creatorId;
    std::optional<QString> projectId;
    std::optional<QString> initiativeId;
    std::optional<QString> projectMilestoneId;
    std::optional<QString> cycleId;
    std::optional<QString> parentIssueId;
    std::optional<QString> sortRank;
    std::optional<CalendarDay> dueDate;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> canceledAt;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    bool isArchived() const { return archivedAt.has_value(); }
    friend bool operator==(const Issue&, const Issue&) = default;
};
ORVANE_CODING(Issue, field("id", &Issue::id), tolerant("revision", &Issue::revision, 1),
              field("workspaceId", &Issue::workspaceId), field("teamId", &Issue::teamId),
              field("number", &Issue::number), field("identifier", &Issue::identifier),
              field("title", &Issue::title), tolerant("descriptionMd", &Issue::descriptionMd),
              field("statusId", &Issue::statusId),
              tolerant("priority", &Issue::priority, IssuePriority::noPriority),
              tolerant("estimate", &Issue::estimate), tolerant("assigneeId", &Issue::assigneeId),
              tolerant("creatorId", &Issue::creatorId), tolerant("projectId", &Issue::projectId),
              tolerant("initiativeId", &Issue::initiativeId),
              tolerant("projectMilestoneId", &Issue::projectMilestoneId),
              tolerant("cycleId", &Issue::cycleId), tolerant("parentIssueId", &Issue::parentIssueId),
              tolerant("sortRank", &Issue::sortRank), tolerant("dueDate", &Issue::dueDate),
              tolerant("startedAt", &Issue::startedAt), tolerant("completedAt", &Issue::completedAt),
              tolerant("canceledAt", &Issue::canceledAt), tolerant("archivedAt", &Issue::archivedAt),
              field("createdAt", &Issue::createdAt), field("updatedAt", &Issue::updatedAt))

// A row of the issue list: the issue's keys at the top level of the row, plus "labels".
struct IssueListItem {
    Issue issue;
    QList<Label> labels;

    const QString& id() const { return issue.id; }
    friend bool operator==(const IssueListItem&, const IssueListItem&) = default;
};

template <>
struct JsonCodec<IssueListItem> {
    static constexpr const char* name = "IssueListItem";
    static IssueListItem decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const IssueListItem& item);
};

struct IssuesEnvelope {
    QList<IssueListItem> issues;
};
ORVANE_CODING(IssuesEnvelope, field("issues", &IssuesEnvelope::issues))

struct IssueEnvelope {
    Issue issue;
};
ORVANE_CODING(IssueEnvelope, field("issue", &IssueEnvelope::issue))

} // namespace orvane
