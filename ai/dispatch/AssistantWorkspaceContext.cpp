/*
 * Copies workspace metadata into a self-contained snapshot, then answers id-to-name lookups from
 * it. The lookups scan the copied lists in order and return the first match, so they see nothing
 * that changed after fromMeta ran. People and teams that aren't found give nullopt, whereas
 * statuses and stages give a placeholder word.
 */
#include "ai/dispatch/AssistantWorkspaceContext.h"

namespace orvane {

using namespace Qt::StringLiterals;

AssistantWorkspaceContext
AssistantWorkspaceContext::fromMeta(const WorkspaceMeta& meta, std::optional<QString> currentUserId,
                                    const std::optional<Team>& team,
                                    std::optional<InvoicingAccess> invoicingAccess) {
    AssistantWorkspaceContext context;
    context.users = meta.users;
    context.statuses = meta.statuses;
    context.labels = meta.labels;
    context.teams = meta.teams;
    context.dealStages = meta.dealStages;
    context.currentUserId = std::move(currentUserId);
    // Key and id are set together or both stay empty, so either one shows whether a team is in
    // scope.
    if (team) {
        context.teamKey = team->key;
        context.teamId = team->id;
    }
    // Without workspace details the member defaults stand: the deals noun, with companies tracked.
    if (meta.workspace) {
        context.pipelineNoun = meta.workspace->crmPipelineNoun;
        context.companiesTracked = meta.workspace->crmCompanies;
    }
    context.invoicingReachesWorkspace = meta.deployment.invoicingAvailable == true;
    context.invoicingAccess = std::move(invoicingAccess);
    return context;
}

std::optional<QString> AssistantWorkspaceContext::userName(const std::optional<QString>& userId) const {
    if (!userId)
        return std::nullopt;
    for (const User& user : users) {
        // The email stands in only when the name is absent; a name that is present but blank is
        // returned as it is.
        if (user.id == *userId)
            return user.name.value_or(user.email);
    }
    return std::nullopt;
}

QString AssistantWorkspaceContext::statusName(const QString& statusId) const {
    for (const WorkflowStatus& status : statuses) {
        if (status.id == statusId)
            return status.name;
    }
    // Callers can't tell this fallback from a status really named "Unknown".
    return u"Unknown"_s;
}

std::optional<QString> AssistantWorkspaceContext::teamName(const std::optional<QString>& id) const {
    if (!id)
        return std::nullopt;
    for (const Team& team : teams) {
        if (team.id == *id)
            return team.name;
    }
    return std::nullopt;
}

QString AssistantWorkspaceContext::stageName(const QString& stageId) const {
    for (const DealStage& stage : dealStages) {
        if (stage.id == stageId)
            return stage.name;
    }
    return u"Unknown"_s;
}

QString AssistantWorkspaceContext::pipelineNounSingular() const {
    // Both branches return lower case, so a caller starting a sentence with the noun must
    // capitalise it.
    if (pipelineNoun.kind() == PipelineNoun::unknown)
        return pipelineNoun.pluralTitle().toLower();
    return pipelineNoun.title().toLower();
}

} // namespace orvane
