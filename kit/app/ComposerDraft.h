#pragma once

#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// The new-issue composer's unsent input of one workspace, kept in the settings.
struct ComposerDraft {
    QString title;
    QString descriptionMd;
    std::optional<QString> teamId;
    std::optional<QString> statusId;
    std::optional<IssuePriority> priority;
    std::optional<QString> assigneeId;
    std::optional<QString> projectId;
    std::optional<QString> cycleId;
    std::optional<QString> initiativeId;
    std::optional<QString> projectMilestoneId;
    QList<QString> labelNames;
    std::optional<CalendarDay> dueDate;
    std::optional<double> estimate;
    QDateTime updatedAt;

    // Nothing typed yet, stamped `updatedAt`.
    static ComposerDraft empty(QDateTime updatedAt = QDateTime::currentDateTimeUtc());

    // No title, description or label worth keeping; the pickers alone do not count.
    bool isBlank() const;

    friend bool operator==(const ComposerDraft&, const ComposerDraft&) = default;
};

size_t qHash(const ComposerDraft& draft, size_t seed = 0);

ORVANE_CODING(ComposerDraft, field("title", &ComposerDraft::title),
              field("descriptionMd", &ComposerDraft::descriptionMd), field("teamId", &ComposerDraft::teamId),
              field("statusId", &ComposerDraft::statusId), field("priority", &ComposerDraft::priority),
              field("assigneeId", &ComposerDraft::assigneeId), field("projectId", &ComposerDraft::projectId),
              field("cycleId", &ComposerDraft::cycleId), field("initiativeId", &ComposerDraft::initiativeId),
              field("projectMilestoneId", &ComposerDraft::projectMilestoneId),
              field("labelNames", &ComposerDraft::labelNames), field("dueDate", &ComposerDraft::dueDate),
              field("estimate", &ComposerDraft::estimate), field("updatedAt", &ComposerDraft::updatedAt))

// A stored draft must hold its label list: one missing or with a non-text name is not a draft
// this application wrote, and is refused rather than read as having no labels.
template <>
struct JsonCodec<ComposerDraft> {
    static constexpr const char* name = "ComposerDraft";
    static ComposerDraft decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const ComposerDraft& draft);
};

} // namespace orvane
