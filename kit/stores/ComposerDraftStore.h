#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/issues/IssueInputs.h"
#include "kit/app/ComposerDraft.h"
#include "kit/app/ServiceAPI.h"
#include "kit/app/Settings.h"
#include "kit/stores/PendingIssueDraft.h"

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// The new-issue composer's draft of the workspace, kept in the settings so that a half-written
// issue survives closing the composer and restarting the application.
class ComposerDraftStore : public QObject {
    Q_OBJECT
public:
    // Keeps only the workspace store; the other arguments keep the shape of the other stores.
    ComposerDraftStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                       SessionStore* session, QObject* parent = nullptr);

    // Takes up the current workspace's saved draft, if there is one.
    void attach(Settings* settings);

    const ComposerDraft& draft() const { return m_draft; }
    // Something typed worth keeping (a title, a description or a label).
    bool hasDraft() const { return !m_draft.isBlank(); }

    // Stamps and shows the draft, and keeps it for the current workspace (a blank one removes
    // the workspace's entry). Without settings or a workspace it is only shown.
    void save(ComposerDraft draft);
    // A blank draft again; the workspace's entry goes.
    void clear();

    // An issue dictated or proposed elsewhere, waiting for the composer to open it.
    const std::optional<PendingIssueDraft>& pendingVoiceDraft() const { return m_pendingVoiceDraft; }
    void setPendingVoiceDraft(std::optional<PendingIssueDraft> draft);
    // Hands the pending issue over once.
    std::optional<PendingIssueDraft> take();
    // Makes the pending issue the composer's draft and saves it. The transcript, the comment,
    // the initiative, unmatched labels and an unresolved due date have no place in it.
    ComposerDraft seed(const PendingIssueDraft& pending);

    // The input that creates an issue from the draft. The team of the draft's `teamId` wins over
    // `teamKey`; the draft is not changed.
    CreateIssueInput createInput(const std::optional<QString>& teamKey) const;

    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

Q_SIGNALS:
    void draftChanged();
    void pendingVoiceDraftChanged();

private:
    void setDraft(ComposerDraft draft);
    std::optional<QString> currentWorkspaceId() const;

    QPointer<WorkspaceStore> m_workspace;
    QPointer<Settings> m_settings;
    ComposerDraft m_draft;
    std::optional<PendingIssueDraft> m_pendingVoiceDraft;
};

} // namespace orvane
