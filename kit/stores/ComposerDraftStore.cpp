/*
 * Holds one issue draft in memory and mirrors it in the settings under the current workspace's id.
 * `attach` reads the stored entry, while `save` and `clear` change memory first and then the
 * settings. A pending voice draft waits apart from it until `take` hands it over; `seed` turns
 * such a draft into the composer's own, and `createInput` translates the result into a request.
 */
#include "kit/stores/ComposerDraftStore.h"

#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

ComposerDraftStore::ComposerDraftStore(ServiceAPI, std::shared_ptr<DiskCache>, WorkspaceStore* workspace,
                                       SessionStore*, QObject* parent)
    : QObject(parent)
    , m_workspace(workspace)
    , m_draft(ComposerDraft::empty(QDateTime::currentDateTimeUtc())) {}

std::optional<QString> ComposerDraftStore::currentWorkspaceId() const {
    return m_workspace ? m_workspace->currentId() : std::nullopt;
}

void ComposerDraftStore::setDraft(ComposerDraft draft) {
    if (m_draft == draft)
        return;
    m_draft = std::move(draft);
    Q_EMIT draftChanged();
}

// The settings are kept even when no workspace is current, so later saves can reach them. Without
// a stored entry the draft in memory stays as it is.
void ComposerDraftStore::attach(Settings* settings) {
    m_settings = settings;
    const auto workspaceId = currentWorkspaceId();
    if (!settings || !workspaceId)
        return;
    const auto it = settings->composerDrafts().constFind(*workspaceId);
    if (it != settings->composerDrafts().cend())
        setDraft(*it);
}

// Without a workspace or settings the draft still changes in memory, but nothing is stored.
void ComposerDraftStore::save(ComposerDraft draft) {
    draft.updatedAt = now();
    setDraft(draft);
    const auto workspaceId = currentWorkspaceId();
    if (!workspaceId || !m_settings)
        return;
    // A blank draft removes the entry; the whole map is written either way.
    m_settings->setComposerDraft(*workspaceId, m_draft);
}

void ComposerDraftStore::clear() {
    setDraft(ComposerDraft::empty(now()));
    const auto workspaceId = currentWorkspaceId();
    if (!workspaceId || !m_settings)
        return;
    m_settings->setComposerDraft(*workspaceId, std::nullopt);
}

void ComposerDraftStore::setPendingVoiceDraft(std::optional<PendingIssueDraft> draft) {
    if (m_pendingVoiceDraft == draft)
        return;
    m_pendingVoiceDraft = std::move(draft);
    Q_EMIT pendingVoiceDraftChanged();
}

std::optional<PendingIssueDraft> ComposerDraftStore::take() {
    // Copied before the reset, which empties the member. A second call gives nullopt until another
    // draft is set.
    std::optional<PendingIssueDraft> pending = m_pendingVoiceDraft;
    setPendingVoiceDraft(std::nullopt);
    return pending;
}

ComposerDraft ComposerDraftStore::seed(const PendingIssueDraft& pending) {
    // Starts blank, so a status, cycle or estimate of the previous draft does not carry over.
    ComposerDraft draft;
    draft.title = pending.title;
    draft.descriptionMd = pending.descriptionMd.value_or(QString());
    draft.teamId = pending.teamId;
    draft.priority = pending.priority;
    if (pending.assignee)
        draft.assigneeId = pending.assignee->id;
    if (pending.project)
        draft.projectId = pending.project->id;
    draft.labelNames = pending.labelNames;
    if (pending.dueDate)
        draft.dueDate = pending.dueDate->day();
    save(draft);
    return m_draft;
}

CreateIssueInput ComposerDraftStore::createInput(const std::optional<QString>& teamKey) const {
    CreateIssueInput input;
    std::optional<Team> team;
    if (m_workspace)
        team = m_workspace->lookup().team(m_draft.teamId);
    // The draft's own team wins: if it resolves to key "ENG" and the caller passes "OPS", "ENG" is
    // sent. The argument counts only when the lookup finds no team.
    input.teamKey = team ? std::optional<QString>(team->key) : teamKey;
    input.title = m_draft.title.trimmed();
    // Unlike the title, the description is not trimmed, so one of spaces alone is still sent.
    if (!m_draft.descriptionMd.isEmpty())
        input.descriptionMd = m_draft.descriptionMd;
    input.statusId = m_draft.statusId;
    input.assigneeId = m_draft.assigneeId;
    input.projectId = m_draft.projectId;
    input.initiativeId = m_draft.initiativeId;
    input.cycleId = m_draft.cycleId;
    input.priority = m_draft.priority;
    input.estimate = m_draft.estimate;
    input.dueDate = m_draft.dueDate;
    // A milestone belongs to a project; without one it is not sent.
    if (m_draft.projectId)
        input.projectMilestoneId = m_draft.projectMilestoneId;
    if (!m_draft.labelNames.isEmpty())
        input.labels = m_draft.labelNames;
    return input;
}

} // namespace orvane
