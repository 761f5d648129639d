/*
 * Describes one pipeline stage and its JSON keys; a Deal points to it through stageId, and
 * StagesEnvelope carries the list.
 */
#pragma once

#include "api/core/Coding.h"
#include "api/core/WorkspaceEnums.h"

#include <optional>
#include <QDateTime>
#include <QString>

namespace orvane {

// One stage of the deal pipeline.
struct DealStage {
    QString id;
    QString workspaceId;
    QString name;
    QString slug;
    DealStageKind kind;
    std::optional<QString> color;
    qint64 position = 0;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const DealStage&, const DealStage&) = default;
};
// Every key uses field, the optional color and archivedAt included, so a stage gets none of the
// leniency that Deal asks for with tolerant.
ORVANE_CODING(DealStage, field("id", &DealStage::id), field("workspaceId", &DealStage::workspaceId),
              field("name", &DealStage::name), field("slug", &DealStage::slug),
              field("kind", &DealStage::kind), field("color", &DealStage::color),
              field("position", &DealStage::position), field("archivedAt", &DealStage::archivedAt),
              field("createdAt", &DealStage::createdAt), field("updatedAt", &DealStage::updatedAt))

} // namespace orvane
