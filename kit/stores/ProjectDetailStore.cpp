#include "kit/stores/ProjectDetailStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <QSet>

namespace orvane {

ProjectDetailStore::ProjectDetailStore(QString projectId, ServiceAPI api, std::shared_ptr<DiskCache> cache,
                                       WorkspaceStore* workspace, SessionStore* session, QObject* parent)
    : QObject(parent)
    , m_projectId(std::move(projectId))
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_workspace(workspace)
    , m_session(session) {}

ProjectProgress ProjectDetailStore::progress() const {
    ProjectProgress counts;
    qint64 canceled = 0;
    for (const IssueListItem& item : m_issues) {
        if (!m_workspace)
            continue;
        const auto& statuses = m_workspace->lookup().statusesById();
        const auto status = statuses.constFind(item.issue.statusId);
        if (status == statuses.cend())
            continue;
        switch (status->type.kind()) {
        case WorkflowStatusType::completed:
            ++counts.doneCount;
            break;
        case WorkflowStatusType::canceled:
            ++canceled;
            break;
        case WorkflowStatusType::started:
            ++counts.startedCount;
            break;
        default:
            break;
        }
    }
    counts.scopeCount = m_issues.size() - canceled;
    counts.openCount = counts.scopeCount - counts.doneCount;
    return counts;
}

std::optional<CacheKey> ProjectDetailStore::cacheKey() const {
    if (!m_workspace || !m_cache)
        return std::nullopt;
    const auto scope = m_workspace->workspaceScope();
    if (!scope)
        return std::nullopt;
    return CacheKey::project(*scope, m_projectId);
}

QCoro::Task<void> ProjectDetailStore::restoreAndRefresh() {
    QPointer<ProjectDetailStore> self(this);
    if (!m_detail) {
        if (const auto key = cacheKey()) {
            std::shared_ptr<DiskCache> cache = m_cache;
            const std::optional<ProjectDetail> cached = co_await cache->read<ProjectDetail>(*key);
            if (!self)
                co_return;
            if (cached && !m_detail) {
                ++m_detailGeneration;
                setDetail(*cached);
                updateLoad([](LoadState& load) { load.markRestored(); });
            }
        }
    }
    co_await refresh();
}

QCoro::Task<void> ProjectDetailStore::refresh() {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString projectId = m_projectId;
    updateLoad([](LoadState& load) { load.beginRefresh(); });

    // The side requests run beside the detail; each gives none instead of failing.
    auto issuesTask = [](ServiceAPI api,
                         QString projectId) -> QCoro::Task<std::optional<QList<IssueListItem>>> {
        IssueListQuery query;
        query.projectId = projectId;
        query.limit = issuesLimit;
        std::optional<QList<IssueListItem>> items;
        try {
            items = co_await api.issues().listIssues(std::move(query));
        } catch (...) {
            items.reset();
        }
        co_return items;
    }(api, projectId);
    auto notesTask = [](ServiceAPI api, QString projectId) -> QCoro::Task<std::optional<QList<Note>>> {
        OffsetPage page{notesLimit, 0};
        std::optional<QList<Note>> notes;
        try {
            notes = co_await api.clients().listNotes(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                     projectId, false, page);
        } catch (...) {
            notes.reset();
        }
        co_return notes;
    }(api, projectId);
    auto briefTask = [](ServiceAPI api,
                        QString projectId) -> QCoro::Task<std::optional<GenericResumeContext>> {
        std::optional<GenericResumeContext> brief;
        try {
            brief = co_await api.planning().fetchPlanningResume(EntityType::project, projectId);
        } catch (...) {
            brief.reset();
        }
        co_return brief;
    }(api, projectId);

    std::optional<ProjectDetail> detail;
    std::exception_ptr failure;
    try {
        detail = co_await api.planning().fetchProject(projectId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        if (detail) {
            ++m_detailGeneration;
            setDetail(*detail);
            const QDateTime at = now();
            updateLoad([at](LoadState& load) { load.succeed(at); });
            if (const auto key = cacheKey()) {
                std::shared_ptr<DiskCache> cache = m_cache;
                co_await cache->write(*detail, *key);
            }
        } else {
            updateLoad([failure](LoadState& load) { load.fail(failure); });
        }
    }
    std::optional<QList<IssueListItem>> issues = co_await issuesTask;
    if (self && issues)
        setIssues(*issues);
    std::optional<QList<Note>> notes = co_await notesTask;
    if (self && notes)
        setNotes(*notes);
    std::optional<GenericResumeContext> brief = co_await briefTask;
    if (self)
        setBrief(brief);
}

QCoro::Task<void> ProjectDetailStore::loadOlderUpdates() {
    QPointer<ProjectDetailStore> self(this);
    if (!m_detail || !m_detail->updatesHasMore || m_isLoadingOlderUpdates || m_detail->updates.isEmpty())
        co_return;
    ServiceAPI api = m_api;
    setLoadingOlderUpdates(true);
    const quint64 generation = m_detailGeneration;
    const ProjectUpdate& last = m_detail->updates.last();
    std::optional<HistoryCursor> cursor = HistoryCursor{last.createdAt, last.id};
    std::optional<UpdatesPage<ProjectUpdate>> page;
    try {
        page = co_await api.planning().listProjectUpdates(m_projectId, cursor, updatesPageSize);
    } catch (...) {
        page.reset();
    }
    if (!self)
        co_return;
    // Writes that landed meanwhile stay: the page goes into the detail as it is now. A detail
    // loaded again meanwhile starts its paging afresh, so the page is dropped.
    if (page && m_detail && generation == m_detailGeneration) {
        patchDetail([&](ProjectDetail& detail) {
            QSet<QString> held;
            for (const ProjectUpdate& update : std::as_const(detail.updates))
                held.insert(update.id);
            for (const ProjectUpdate& update : std::as_const(page->updates)) {
                if (!held.contains(update.id)) {
                    held.insert(update.id);
                    detail.updates.append(update);
                }
            }
            detail.updatesHasMore = page->hasMore;
        });
    }
    setLoadingOlderUpdates(false);
}

QCoro::Task<Project> ProjectDetailStore::update(UpdateProjectInput input) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    Project answer = co_await api.planning().updateProject(m_projectId, std::move(input));
    if (self) {
        patchDetail([&](ProjectDetail& detail) { detail.project = answer; });
        if (onProjectChanged)
            onProjectChanged(answer);
    }
    co_return answer;
}

QCoro::Task<Project> ProjectDetailStore::setArchived(bool archived) {
    UpdateProjectInput input;
    input.archived = archived;
    Project answer = co_await update(std::move(input));
    co_return answer;
}

QCoro::Task<ProjectMilestone> ProjectDetailStore::createMilestone(MilestoneInput input) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    ProjectMilestone created = co_await api.planning().createMilestone(m_projectId, std::move(input));
    if (self)
        patchDetail([&](ProjectDetail& detail) { detail.milestones.append(created); });
    co_return created;
}

QCoro::Task<ProjectMilestone> ProjectDetailStore::updateMilestone(QString id, UpdateMilestoneInput input) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    ProjectMilestone answer = co_await api.planning().updateMilestone(m_projectId, id, std::move(input));
    if (self) {
        patchDetail([&](ProjectDetail& detail) {
            for (ProjectMilestone& milestone : detail.milestones) {
                if (milestone.id == id)
                    milestone = answer;
            }
        });
    }
    co_return answer;
}

QCoro::Task<void> ProjectDetailStore::deleteMilestone(QString id) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    co_await api.planning().deleteMilestone(m_projectId, id);
    if (self) {
        patchDetail([&](ProjectDetail& detail) {
            detail.milestones.removeIf([&](const ProjectMilestone& milestone) { return milestone.id == id; });
        });
    }
}

QCoro::Task<ProjectUpdate> ProjectDetailStore::postStatusUpdate(Health health, QString bodyMd) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    PostStatusUpdateInput input{std::move(health), std::move(bodyMd)};
    ProjectUpdate posted = co_await api.planning().postProjectUpdate(m_projectId, std::move(input));
    if (self && m_detail) {
        patchDetail([&](ProjectDetail& detail) { detail.updates.prepend(posted); });
        co_await refresh();
    }
    co_return posted;
}

QCoro::Task<ProjectUpdate> ProjectDetailStore::editStatusUpdate(QString id, Health health, QString bodyMd) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    EditStatusUpdateInput input = EditStatusUpdateInput::content(std::move(health), std::move(bodyMd));
    ProjectUpdate answer = co_await api.planning().editProjectUpdate(m_projectId, id, std::move(input));
    if (self)
        upsertUpdate(answer);
    co_return answer;
}

QCoro::Task<ProjectUpdate> ProjectDetailStore::setStatusUpdateArchived(QString id, bool archived) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    EditStatusUpdateInput input = EditStatusUpdateInput::archived(archived);
    ProjectUpdate answer = co_await api.planning().editProjectUpdate(m_projectId, id, std::move(input));
    if (self)
        upsertUpdate(answer);
    co_return answer;
}

QCoro::Task<Note> ProjectDetailStore::createNote(QString title, QString bodyMd) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    CreateNoteInput input;
    input.title = std::move(title);
    input.bodyMd = std::move(bodyMd);
    input.projectId = m_projectId;
    Note created = co_await api.clients().createNote(std::move(input));
    if (self) {
        m_notes.prepend(created);
        Q_EMIT changed();
    }
    co_return created;
}

void ProjectDetailStore::upsertUpdate(const ProjectUpdate& update) {
    patchDetail([&](ProjectDetail& detail) {
        bool found = false;
        for (ProjectUpdate& listed : detail.updates) {
            if (listed.id == update.id) {
                listed = update;
                found = true;
            }
        }
        if (!found)
            detail.updates.prepend(update);
    });
}

void ProjectDetailStore::patchDetail(const std::function<void(ProjectDetail&)>& patch) {
    if (!m_detail)
        return;
    ProjectDetail detail = *m_detail;
    patch(detail);
    setDetail(std::move(detail));
}

void ProjectDetailStore::setDetail(std::optional<ProjectDetail> value) {
    if (m_detail == value)
        return;
    m_detail = std::move(value);
    Q_EMIT changed();
}

void ProjectDetailStore::setIssues(QList<IssueListItem> value) {
    if (m_issues == value)
        return;
    m_issues = std::move(value);
    Q_EMIT changed();
}

void ProjectDetailStore::setNotes(QList<Note> value) {
    if (m_notes == value)
        return;
    m_notes = std::move(value);
    Q_EMIT changed();
}

void ProjectDetailStore::setBrief(std::optional<GenericResumeContext> value) {
    if (m_brief == value)
        return;
    m_brief = std::move(value);
    Q_EMIT changed();
}

void ProjectDetailStore::setLoadingOlderUpdates(bool value) {
    if (m_isLoadingOlderUpdates == value)
        return;
    m_isLoadingOlderUpdates = value;
    Q_EMIT changed();
}

void ProjectDetailStore::updateLoad(const std::function<void(LoadState&)>& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
