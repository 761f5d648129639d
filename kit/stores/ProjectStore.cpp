/*
 * Keeps a paged list of projects for one view, the detail stores opened from it, and project names
 * read one by one. Pages are filtered by shows after they arrive, and m_generation with m_view
 * decides whether an answer still belongs to the list. A project changed in a detail store comes
 * back through onProjectChanged to applyProjectUpdate, which corrects the list and the known
 * names.
 */
#include "kit/stores/ProjectStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"
#include "kit/writes/ShownRecords.h"
#include "kit/writes/WriteOutcome.h"

#include <algorithm>
#include <QSet>

namespace orvane {

// An archived project fits the archived view and no other, so that is settled before the status
// counts. An unarchived, completed project without notBilledAt fits closed, balanceOutstanding and
// all, and also unassigned if it has no team.
bool ProjectStore::shows(ProjectView view, const Project& project) {
    const auto status = project.status.kind();
    const bool closed = status == ProjectStatus::completed || status == ProjectStatus::canceled;
    if (view == ProjectView::archived)
        return project.archivedAt.has_value();
    if (project.archivedAt)
        return false;
    switch (view) {
    case ProjectView::open:
        return !closed;
    case ProjectView::closed:
        return closed;
    case ProjectView::closedOut: // delivered and marked not billed
        return status == ProjectStatus::completed && project.notBilledAt.has_value();
    case ProjectView::balanceOutstanding: // delivered and still to be billed
        return status == ProjectStatus::completed && !project.notBilledAt.has_value();
    case ProjectView::unassigned:
        return !project.teamId.has_value();
    case ProjectView::all:
    case ProjectView::archived:
        break;
    }
    return true;
}

ProjectStore::ProjectStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                           SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent) {
    // A project's writes go out one after another through its detail store: one dropped from the
    // cache while they run comes back, or a later write would overtake them from a new store.
    m_detailStores.busy = [](const ProjectDetailStore& store) { return store.hasWritesRunning(); };
}

void ProjectStore::setView(ProjectView view) {
    if (m_view == view)
        return;
    m_view = view;
    // Raised together with the view, before the setters below signal, so listeners see the new
    // view and a page still on its way for the old one is dropped.
    ++m_generation;
    setProjects({});
    setHasMore(false);
    // The new view's list starts over: nothing of it is shown yet.
    updateLoad([](LoadState& load) { load.reset(); });
    // The pointer is a parameter, not a capture: the coroutine frame keeps its own copy, while
    // captures would die with this temporary lambda at the first suspension.
    [](QPointer<ProjectStore> self) -> QCoro::Task<void> {
        if (self)
            co_await self->restoreAndRefresh();
    }(QPointer<ProjectStore>(this));
}

// The two billing views need a workspace that can use invoices. Unassigned projects belong to no
// team, so that view is left out while a team scope is set. Without a workspace, only the billing
// views are missing.
QList<ProjectView> ProjectStore::availableViews() const {
    const bool invoices = m_workspace && m_workspace->canUseInvoices();
    const bool allTeams = !m_workspace || !m_workspace->teamScope();
    QList<ProjectView> views;
    for (ProjectView view : allProjectViews()) {
        if ((view == ProjectView::closedOut || view == ProjectView::balanceOutstanding) && !invoices)
            continue;
        if (view == ProjectView::unassigned && !allTeams)
            continue;
        views.append(view);
    }
    return views;
}

std::optional<CacheKey> ProjectStore::listKey(ProjectView view) const {
    return workspaceKey(
        [view](const WorkspaceScope& scope) { return CacheKey::projects(scope, rawValue(view)); });
}

QCoro::Task<void> ProjectStore::restoreAndRefresh() {
    // The view may change during the cache read. The cached list then no longer fits, and the
    // refresh is left to the restore that setView started.
    const ProjectView view = m_view;
    const auto fits = [this, view] { return m_view == view; };
    const bool kept = co_await restoreCached<QList<Project>>(
        listKey(view), [this] { return m_projects.isEmpty(); },
        [this](QList<Project> cached) { setProjects(std::move(cached)); }, fits);
    if (kept && m_view == view)
        co_await refresh();
}

QCoro::Task<ProjectStore::PageAnswer> ProjectStore::fetchPage(ProjectView view, OffsetPage page) {
    ServiceAPI api = m_api;
    std::optional<QString> teamKey;
    if (m_workspace && m_workspace->teamScope())
        teamKey = m_workspace->teamScope()->key;
    const bool archivedOnly = view == ProjectView::archived;
    const bool unassignedOnly = view == ProjectView::unassigned;
    const QList<Project> fetched = co_await api.planning().listProjects(
        std::nullopt, teamKey, unassignedOnly, std::nullopt, archivedOnly, archivedOnly, page);
    PageAnswer answer;
    // Counted before filtering: with a limit of 50, 50 fetched and 12 that fit, there is more to
    // load. A last page that is exactly full also says so, and the next, empty one ends the list.
    answer.hasMore = fetched.size() >= page.limit;
    for (const Project& project : fetched) {
        if (shows(view, project))
            answer.projects.append(project);
    }
    co_return answer;
}

QCoro::Task<void> ProjectStore::refresh() {
    QPointer<ProjectStore> self(this);
    const ProjectView view = m_view;
    // Makes this the newest read, so an earlier refresh or a loadMore still running no longer
    // fits.
    const quint64 generation = ++m_generation;
    const OffsetPage first{pageSize, 0};
    const auto show = [this, first](const PageAnswer& answer) {
        // Replaces the whole list, including pages added by loadMore, so the next page has to
        // start again right after the first.
        setProjects(answer.projects);
        setHasMore(answer.hasMore);
        m_nextPage = first.next();
    };
    // Another view or a later refresh owns the list now.
    const auto fits = [this, generation, view] { return generation == m_generation && view == m_view; };
    // Kept under the workspace it is asked in, whichever is current by the answer.
    const std::optional<CacheKey> key = listKey(view);
    const std::optional<PageAnswer> shown =
        co_await refreshContent([&] { return fetchPage(view, first); }, show, fits, shownBy(u"ProjectStore"));
    // Only the first page is cached; what loadMore adds is not.
    if (self && shown)
        co_await writeCached(key, shown->projects);
}

QList<StoreLoads::Load> ProjectStore::loads() {
    QList<Load> all = AbstractStore::loads();
    all.append({QStringLiteral("loadMore"), true, [this] { return loadMore(); }});
    return all;
}

// Two calls may run at once and ask for the same page. The first to land moves m_nextPage on, and
// the second then finds it differs from its own page and drops its answer, so no page is skipped.
QCoro::Task<void> ProjectStore::loadMore() {
    QPointer<ProjectStore> self(this);
    if (!m_hasMore)
        co_return;
    const ProjectView view = m_view;
    const quint64 generation = m_generation;
    const OffsetPage page = m_nextPage;
    const RecordWrites::Asked turn = asked();
    // Fenced as the first page is: asked before a write of a project on it landed, it is asked
    // again rather than shown with the project as it was.
    const std::optional<Attempt<PageAnswer>> read =
        co_await readShown(shownBy(u"ProjectStore"), [&] { return fetchPage(view, page); });
    // Another turn's page, or one of a list replaced since, belongs to no list shown now; when
    // writes kept landing, what they left stands and the next call asks for the same page.
    if (!self || !read || !stillAsked(turn) || generation != m_generation || view != m_view ||
        !(m_nextPage == page))
        co_return;
    const Attempt<PageAnswer>& outcome = *read;
    // m_hasMore and m_nextPage stay as they were, so the next call tries the same page again.
    if (!outcome.answer) {
        updateLoad([failure = outcome.failure](LoadState& load) { load.fail(failure); });
        co_return;
    }
    // Offsets shift when projects come or go between reads, so a page can repeat one already
    // listed; the page is merged rather than appended blindly.
    setProjects(withNewRecords(m_projects, outcome.answer->projects));
    setHasMore(outcome.answer->hasMore);
    m_nextPage = page.next();
}

std::shared_ptr<ProjectDetailStore> ProjectStore::detailStore(const QString& projectId) {
    return m_detailStores.store(projectId, [&] {
        // Made without a QObject parent, because the shared pointer owns it and a parent would
        // delete it a second time. It may outlive this store, hence the guarded owner below.
        auto store = std::make_shared<ProjectDetailStore>(projectId, m_api, m_cache, m_workspace.data(),
                                                          m_session.data());
        QPointer<ProjectStore> owner(this);
        store->onProjectChanged = [owner](const Project& project) {
            if (owner)
                owner->applyProjectUpdate(project);
        };
        return store;
    });
}

QList<std::shared_ptr<ProjectDetailStore>> ProjectStore::openDetailStores() const {
    QList<std::shared_ptr<ProjectDetailStore>> open;
    for (const QString& id : m_detailStores.order())
        open.append(m_detailStores.existing(id));
    return open;
}

// Only a listed project is touched: one that no longer fits the view is removed, as when a project
// in the open view is completed, but one that starts to fit waits for the next read. Names come
// first, since a project can be named without being listed.
void ProjectStore::applyProjectUpdate(const Project& project) {
    if (const auto named = m_names.constFind(project.id); named != m_names.cend() && *named != project.name) {
        m_names.insert(project.id, project.name);
        Q_EMIT namesChanged();
    }
    QList<Project> list = m_projects;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const Project& listed) { return listed.id == project.id; });
    if (found == list.end())
        return;
    if (shows(m_view, project))
        *found = project;
    else
        list.erase(found);
    setProjects(std::move(list));
}

QCoro::Task<void> ProjectStore::readName(QString projectId) {
    QPointer<ProjectStore> self(this);
    ServiceAPI api = m_api;
    const RecordWrites::Asked asked = this->asked();
    // The service's only read of one project is its detail; only the name and id are kept.
    const auto fetch = [api, projectId] { return api.planning().fetchProject(projectId); };
    const std::optional<Attempt<ProjectDetail>> read = co_await readShown(shownBy(u"ProjectStore"), fetch);
    if (!self || !read || !stillAsked(asked))
        co_return;
    // Gone is kept apart from other failures, which mark nothing and only signal that the read has
    // ended.
    if (isNotFoundFailure(read->failure)) {
        m_goneIds.insert(projectId);
        Q_EMIT namesChanged();
        co_return;
    }
    if (!read->answer) {
        Q_EMIT namesChanged(); // the read ended without a name
        co_return;
    }
    // A project found again, after an earlier read that missed it, no longer counts as gone.
    m_goneIds.remove(projectId);
    m_names.insert(projectId, read->answer->project.name);
    Q_EMIT namesChanged();
}

// Gives none for a name not yet read or whose read failed, and does not start a read itself.
std::optional<QString> ProjectStore::readNameOf(const QString& projectId) const {
    const auto it = m_names.constFind(projectId);
    return it != m_names.cend() ? std::optional(*it) : std::nullopt;
}

void ProjectStore::setProjects(QList<Project> value) {
    if (assignChanged(m_projects, std::move(value)))
        Q_EMIT changed();
}

void ProjectStore::setHasMore(bool value) {
    if (assignChanged(m_hasMore, value))
        Q_EMIT changed();
}

void ProjectStore::updateLoad(const LoadTransition& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
