#include "kit/app/WorkspaceStores.h"

#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/platform/AfterFirstPaint.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"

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
    connect(&RecordWrites::of(workspace, this), &RecordWrites::recordWritten, this, &WorkspaceStores::reread);
}

namespace {

// Reads a store again while it is there, only when it shows something already: a list nobody
// opened stays unloaded.
template <class Store>
QCoro::Task<void> refreshShown(QPointer<Store> store) {
    if (store && store->load().hasData)
        co_await store->refresh();
}

template <class Store>
QCoro::Task<void> refreshHeld(std::shared_ptr<Store> store) {
    if (store && store->load().hasData)
        co_await store->refresh();
}

} // namespace

void WorkspaceStores::reread(const QString& record) {
    // Record names are "<kind>/<id>[/<part>]" for one record, "<kind>s" for a creation in a list.
    const QString kind = record.section(u'/', 0, 0);
    const QString id = record.section(u'/', 1, 1);
    const QString part = record.section(u'/', 2);
    const auto is = [&](const char* one) {
        const QLatin1StringView name(one);
        return kind == name ||
               (kind.size() == name.size() + 1 && kind.startsWith(name) && kind.endsWith(u's'));
    };
    if (is("issue")) {
        if (!id.isEmpty())
            refreshHeld(m_issues->openDetailStore(id));
        // The lists show the issue's fields, not its thread.
        if (part.isEmpty()) {
            refreshShown(QPointer(m_issues));
            refreshShown(QPointer(m_work));
        }
    } else if (is("project") || is("milestone") || kind == QLatin1StringView("project-update")) {
        // A milestone or status update names no project: each open project page that holds it
        // reads itself again.
        for (const std::shared_ptr<ProjectDetailStore>& page : m_projects->openDetailStores()) {
            const std::optional<ProjectDetail>& detail = page->detail();
            const bool holds =
                kind == QLatin1StringView("milestone") ? detail && indexOfId(detail->milestones, id) >= 0
                : kind == QLatin1StringView("project-update") ? detail && indexOfId(detail->updates, id) >= 0
                                                              : page->projectId() == id;
            if (holds)
                refreshHeld(page);
        }
        if (is("project"))
            refreshShown(QPointer(m_projects));
    } else if (is("initiative")) {
        refreshShown(QPointer(m_initiatives));
        if (!id.isEmpty() && m_initiatives->details().contains(id))
            m_initiatives->loadDetail(id);
    } else if (is("cycle")) {
        refreshShown(QPointer(m_cycles));
    } else if (is("deal") || is("contact") || is("company") || is("note")) {
        refreshShown(QPointer(m_clients));
    } else if (kind == QLatin1StringView("waiting") || kind == QLatin1StringView("follow-ups")) {
        refreshShown(QPointer(m_actions));
        m_actions->refreshBadge();
    }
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
