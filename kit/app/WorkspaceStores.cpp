#include "kit/app/WorkspaceStores.h"

#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/platform/AfterFirstPaint.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

WorkspaceStore* WorkspaceStores::workspace() const {
    return m_workspace;
}

WorkspaceStores::WorkspaceStores(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                                 SessionStore* session, Settings* settings, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_workspace(workspace)
    , m_work(new WorkStore(m_api, cache, workspace, session, this))
    , m_issues(new IssueStore(m_api, cache, workspace, session, this))
    , m_projects(new ProjectStore(m_api, cache, workspace, session, this))
    , m_cycles(new CycleStore(m_api, cache, workspace, session, this))
    , m_initiatives(new InitiativeStore(m_api, cache, workspace, session, this))
    , m_inbox(new InboxStore(m_api, cache, workspace, session, this))
    , m_actions(new ActionsStore(m_api, cache, workspace, session, this))
    , m_search(new SearchStore(m_api, cache, workspace, session, this))
    , m_clients(new ClientsStore(m_api, cache, workspace, session, this))
    , m_invoices(new InvoiceStore(m_api, cache, workspace, session, this))
    , m_composer(new ComposerDraftStore(m_api, cache, workspace, session, this))
    , m_preferences(new PreferencesStore(m_api, cache, workspace, session, this)) {
    m_search->settings = settings;
    m_search->reloadRecents();
    m_composer->attach(settings);
    QPointer<WorkStore> work(m_work);
    QPointer<IssueStore> issues(m_issues);
    m_inbox->onIssueChanged = [work, issues](const Issue& issue) {
        if (work)
            work->applyIssueUpdate(issue);
        if (issues)
            issues->applyIssueUpdate(issue);
    };
}

QCoro::Task<void> WorkspaceStores::restoreAndRefresh() {
    QPointer<WorkspaceStores> self(this);
    // The first picture's lists (the Focus page's own and its Inbox column) and the sidebar's
    // counts (the Inbox's, and the Actions count alone) go first; while the application starts,
    // the preferences and the Actions list wait for the window's first picture. Each runs on
    // until its own first wait, then they interleave.
    auto work = m_work->restoreAndRefresh();
    auto inbox = m_inbox->restoreAndRefresh();
    auto badge = m_actions->refreshBadge();
    co_await AfterFirstPaint::reached();
    if (!self)
        co_return;
    auto preferences = m_preferences->restoreAndRefresh();
    auto actions = m_actions->restoreAndRefresh();
    co_await preferences;
    co_await work;
    co_await inbox;
    co_await badge;
    co_await actions;
}

QCoro::Task<void> WorkspaceStores::refresh() {
    auto inbox = m_inbox->refresh();
    auto waiting = m_actions->refreshBadge();
    auto preferences = m_preferences->refresh();
    auto work = m_work->refreshIfStale(now(), 60);
    co_await inbox;
    co_await waiting;
    co_await preferences;
    co_await work;
}

std::shared_ptr<RecordAttachmentsStore> WorkspaceStores::attachmentStore(const AttachmentTarget& target) {
    return m_attachmentStores.store(target.storeKey(), [&] {
        return std::make_shared<RecordAttachmentsStore>(target, m_api, m_workspace.data());
    });
}

} // namespace orvane
