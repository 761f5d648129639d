#pragma once

#include "api/core/WorkspaceEnums.h"
#include "api/crm/DealStage.h"
#include "api/workspace/WorkspaceMeta.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// The workspace facts a tool call sees: people, statuses, labels, teams, stages, who is
// signed in and the team in scope. Built afresh for every call.
struct AssistantWorkspaceContext {
    QList<User> users;
    QList<WorkflowStatus> statuses;
    QList<Label> labels;
    QList<Team> teams;
    QList<DealStage> dealStages;
    std::optional<QString> currentUserId;
    std::optional<QString> teamKey;
    std::optional<QString> teamId;
    PipelineNoun pipelineNoun = PipelineNoun::deals;
    bool companiesTracked = true;
    bool invoicingReachesWorkspace = false;
    std::optional<InvoicingAccess> invoicingAccess;

    static AssistantWorkspaceContext fromMeta(const WorkspaceMeta& meta, std::optional<QString> currentUserId,
                                              const std::optional<Team>& team,
                                              std::optional<InvoicingAccess> invoicingAccess);

    std::optional<QString> userName(const std::optional<QString>& userId) const;
    QString statusName(const QString& statusId) const;
    std::optional<QString> teamName(const std::optional<QString>& teamId) const;
    QString stageName(const QString& stageId) const;
    // "deal", "lead", …; an unknown word's plural title, lower-cased.
    QString pipelineNounSingular() const;

    friend bool operator==(const AssistantWorkspaceContext&, const AssistantWorkspaceContext&) = default;
};

} // namespace orvane
