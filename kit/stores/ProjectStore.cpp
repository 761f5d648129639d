#include "kit/stores/ProjectStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <QSet>

namespace orvane {

const std::array<ProjectView, 7>& allProjectViews() {
    static const std::array<ProjectView, 7> views{ProjectView::all,
                                                  ProjectView::open,
                                                  ProjectView::closed,
                                                  ProjectView::closedOut,
                                                  ProjectView::balanceOutstanding,
                                                  ProjectView::archived,
                                                  ProjectView::unassigned};
    return views;
}

QString rawValue(ProjectView view) {
    switch (view) {
    case ProjectView::open:
        return QStringLiteral("open");
    case ProjectView::closed:
        return QStringLiteral("closed");
    case ProjectView::closedOut:
        return QStringLiteral("closedOut");
    case ProjectView::balanceOutstanding:
        return QStringLiteral("balanceOutstanding");
    case ProjectView::archived:
        return QStringLiteral("archived");
    case ProjectView::unassigned:
        return QStringLiteral("unassigned");
    case ProjectView::all:
        break;
    }
    return QStringLiteral("all");
}

std::optional<ProjectView> projectViewFromRaw(const QString& raw) {
    for (ProjectView view : allProjectViews()) {
        if (rawValue(view) == raw)
            return view;
    }
    return std::nullopt;
}

QString title(ProjectView view) {
    switch (view) {
    case ProjectView::open:
        return QStringLiteral("Open");
    case ProjectView::closed:
        return QStringLiteral("Closed");
    case ProjectView::closedOut:
        return QStringLiteral("Closed out");
    case ProjectView::balanceOutstanding:
        return QStringLiteral("Balance outstanding");
    case ProjectView::archived:
        return QStringLiteral("Archived");
    case ProjectView::unassigned:
        return QStringLiteral("Unassigned");
    case ProjectView::all:
        break;
    }
    return QStringLiteral("All projects");
}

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
    : QObject(parent)
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_workspace(workspace)
    , m_session(session) {}

void ProjectStore::setView(ProjectView view) {
    if (m_view == view)
        return;
    m_view = view;
    ++m_generation;
    setProjects({});
    setHasMore(false);
    // The new view's list starts over: nothing of it is shown yet.
    updateLoad([](LoadState& load) { load.reset(); });
    [](QPointer<ProjectStore> self) -> QCoro::Task<void> {
        if (self)
            co_await self->restoreAndRefresh();
    }(QPointer<ProjectStore>(this));
}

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

QCoro::Task<void> ProjectStore::restoreAndRefresh() {
    QPointer<ProjectStore> self(this);
    const ProjectView view = m_view;
    if (m_projects.isEmpty() && m_workspace && m_cache) {
        if (const auto scope = m_workspace->workspaceScope()) {
            std::shared_ptr<DiskCache> cache = m_cache;
            const CacheKey key = CacheKey::projects(*scope, rawValue(view));
            const std::optional<QList<Project>> cached = co_await cache->read<QList<Project>>(key);
            if (!self)
                co_return;
            if (cached && m_projects.isEmpty() && m_view == view) {
                setProjects(*cached);
                updateLoad([](LoadState& load) { load.markRestored(); });
            }
        }
    }
    if (m_view == view)
        co_await refresh();
}

QCoro::Task<std::optional<ProjectStore::PageAnswer>>
ProjectStore::fetchPage(ProjectView view, OffsetPage page, std::exception_ptr& failure) {
    ServiceAPI api = m_api;
    std::optional<QString> teamKey;
    if (m_workspace && m_workspace->teamScope())
        teamKey = m_workspace->teamScope()->key;
    const bool archivedOnly = view == ProjectView::archived;
    const bool unassignedOnly = view == ProjectView::unassigned;
    std::optional<PageAnswer> answer;
    try {
        QList<Project> fetched = co_await api.planning().listProjects(
            std::nullopt, teamKey, unassignedOnly, std::nullopt, archivedOnly, archivedOnly, page);
        PageAnswer result;
        result.hasMore = fetched.size() >= page.limit;
        for (const Project& project : fetched) {
            if (shows(view, project))
                result.projects.append(project);
        }
        answer = std::move(result);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return answer;
}

QCoro::Task<void> ProjectStore::refresh() {
    QPointer<ProjectStore> self(this);
    const ProjectView view = m_view;
    const quint64 generation = ++m_generation;
    updateLoad([](LoadState& load) { load.beginRefresh(); });
    const OffsetPage first{pageSize, 0};
    std::exception_ptr failure;
    const std::optional<PageAnswer> answer = co_await fetchPage(view, first, failure);
    // Another view or a later refresh owns the list now.
    if (!self || generation != m_generation || view != m_view)
        co_return;
    if (!answer) {
        updateLoad([failure](LoadState& load) { load.fail(failure); });
        co_return;
    }
    setProjects(answer->projects);
    setHasMore(answer->hasMore);
    m_nextPage = first.next();
    const QDateTime at = now();
    updateLoad([at](LoadState& load) { load.succeed(at); });
    const auto scope = m_workspace ? m_workspace->workspaceScope() : std::nullopt;
    if (scope && m_cache) {
        std::shared_ptr<DiskCache> cache = m_cache;
        const CacheKey key = CacheKey::projects(*scope, rawValue(view));
        co_await cache->write(answer->projects, key);
    }
}

QCoro::Task<void> ProjectStore::loadMore() {
    QPointer<ProjectStore> self(this);
    if (!m_hasMore)
        co_return;
    const ProjectView view = m_view;
    const quint64 generation = m_generation;
    const OffsetPage page = m_nextPage;
    std::exception_ptr failure;
    const std::optional<PageAnswer> answer = co_await fetchPage(view, page, failure);
    if (!self || generation != m_generation || view != m_view || !(m_nextPage == page))
        co_return;
    if (!answer) {
        updateLoad([failure](LoadState& load) { load.fail(failure); });
        co_return;
    }
    QSet<QString> listed;
    for (const Project& project : m_projects)
        listed.insert(project.id);
    QList<Project> merged = m_projects;
    for (const Project& project : answer->projects) {
        if (!listed.contains(project.id)) {
            listed.insert(project.id);
            merged.append(project);
        }
    }
    setProjects(std::move(merged));
    setHasMore(answer->hasMore);
    m_nextPage = page.next();
}

std::shared_ptr<ProjectDetailStore> ProjectStore::detailStore(const QString& projectId) {
    return m_detailStores.store(projectId, [&] {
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

void ProjectStore::applyProjectUpdate(const Project& project) {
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

void ProjectStore::setProjects(QList<Project> value) {
    if (m_projects == value)
        return;
    m_projects = std::move(value);
    Q_EMIT changed();
}

void ProjectStore::setHasMore(bool value) {
    if (m_hasMore == value)
        return;
    m_hasMore = value;
    Q_EMIT changed();
}

void ProjectStore::updateLoad(const std::function<void(LoadState&)>& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
