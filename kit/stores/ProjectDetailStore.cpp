#include "kit/stores/ProjectDetailStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <qcoro/qcorofuture.h>
#include <QPromise>
#include <QSet>

namespace orvane {

ProjectDetailStore::ProjectDetailStore(QString projectId, ServiceAPI api, std::shared_ptr<DiskCache> cache,
                                       WorkspaceStore* workspace, SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent)
    , m_projectId(std::move(projectId)) {}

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
    return workspaceKey(
        [this](const WorkspaceScope& scope) { return CacheKey::project(scope, m_projectId); });
}

QCoro::Task<void> ProjectDetailStore::restoreAndRefresh() {
    const bool kept = co_await restoreCached<ProjectDetail>(
        cacheKey(), [this] { return !m_detail; },
        [this](ProjectDetail cached) {
            ++m_detailGeneration;
            setDetail(std::move(cached));
        });
    if (kept)
        co_await refresh();
}

QCoro::Task<void> ProjectDetailStore::refresh() {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString projectId = m_projectId;
    updateLoad([](LoadState& load) { load.beginRefresh(); });

    // The side requests run beside the detail; each gives none instead of failing.
    IssueListQuery issueQuery;
    issueQuery.projectId = projectId;
    issueQuery.limit = issuesLimit;
    auto issuesTask = answerOrNone([&] { return api.issues().listIssues(issueQuery); });
    auto notesTask = answerOrNone([&] {
        return api.clients().listNotes(std::nullopt, std::nullopt, std::nullopt, std::nullopt, projectId,
                                       false, OffsetPage{notesLimit, 0});
    });
    auto briefTask =
        answerOrNone([&] { return api.planning().fetchPlanningResume(EntityType::project, projectId); });

    const Attempt<ProjectDetail> outcome =
        co_await attempt([&] { return api.planning().fetchProject(projectId); });
    const auto show = [this](const ProjectDetail& detail) {
        ++m_detailGeneration;
        setDetail(detail);
    };
    if (self && showOutcome<ProjectDetail>(outcome, show))
        co_await writeCached(cacheKey(), *outcome.answer);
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
    const std::optional<UpdatesPage<ProjectUpdate>> page = co_await answerOrNone(
        [&] { return api.planning().listProjectUpdates(m_projectId, cursor, updatesPageSize); });
    if (!self)
        co_return;
    // Writes that landed meanwhile stay: the page goes into the detail as it is now. A detail
    // loaded again meanwhile starts its paging afresh, so the page is dropped.
    if (page && m_detail && generation == m_detailGeneration) {
        patchDetail([&](ProjectDetail& detail) {
            detail.updates = withNewRecords(detail.updates, page->updates);
            detail.updatesHasMore = page->hasMore;
        });
    }
    setLoadingOlderUpdates(false);
}

QCoro::Task<Project> ProjectDetailStore::update(UpdateProjectInput input) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_projectId;
    // This write's turn: it is sent once every earlier write has ended, so the service applies
    // quick successive choices in the order they were made, and the answer shown last is the
    // newest state.
    QPromise<void> turn;
    turn.start();
    const QFuture<void> previous = m_lastUpdate;
    m_lastUpdate = turn.future();
    ++m_writesRunning;
    co_await previous;
    const auto reread = [api, id]() -> QCoro::Task<Project> {
        const ProjectDetail detail = co_await api.planning().fetchProject(id);
        co_return detail.project;
    };
    const WriteOutcome<Project> outcome =
        co_await confirmedWrite([&] { return api.planning().updateProject(id, input); }, reread,
                                [&](const Project& held) { return holdsChanges(held, input); });
    if (self)
        --m_writesRunning;
    turn.finish();
    if (self && outcome.held) {
        patchDetail([&](ProjectDetail& detail) { detail.project = *outcome.held; });
        if (onProjectChanged)
            onProjectChanged(*outcome.held);
    }
    Project saved = answerOrThrow(outcome);
    co_return saved;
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
    const auto reread = [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->refresh();
    };
    ProjectMilestone created = co_await createdOrReread(
        [&] { return api.planning().createMilestone(m_projectId, std::move(input)); }, reread);
    if (self)
        patchDetail([&](ProjectDetail& detail) { detail.milestones.append(created); });
    co_return created;
}

QCoro::Task<ProjectMilestone> ProjectDetailStore::updateMilestone(QString id, UpdateMilestoneInput input) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const auto reread = [api, projectId = m_projectId, id]() -> QCoro::Task<ProjectMilestone> {
        const ProjectDetail detail = co_await api.planning().fetchProject(projectId);
        co_return heldRecord(detail.milestones, id);
    };
    const WriteOutcome<ProjectMilestone> outcome = co_await confirmedWrite(
        [&] { return api.planning().updateMilestone(m_projectId, id, input); }, reread,
        [&](const ProjectMilestone& held) { return holdsChanges(held, input); });
    if (self && outcome.held) {
        const ProjectMilestone& answer = *outcome.held;
        patchDetail([&](ProjectDetail& detail) {
            for (ProjectMilestone& milestone : detail.milestones) {
                if (milestone.id == id)
                    milestone = answer;
            }
        });
    }
    ProjectMilestone answer = answerOrThrow(outcome);
    co_return answer;
}

QCoro::Task<void> ProjectDetailStore::deleteMilestone(QString id) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString projectId = m_projectId;
    const Attempt<ProjectMilestone> sent =
        co_await attempt([&] { return api.planning().deleteMilestone(projectId, id); });
    if (sent.failure && isLostInTransitFailure(sent.failure)) {
        // Gone from the project read again: the delete landed.
        const Attempt<ProjectDetail> read =
            co_await attempt([&] { return api.planning().fetchProject(projectId); });
        if (isNotFoundFailure(read.failure))
            co_return;
        if (!read.answer)
            std::rethrow_exception(unconfirmedWriteFailure());
        if (indexOfId(read.answer->milestones, id) >= 0)
            std::rethrow_exception(sent.failure);
    } else if (sent.failure) {
        std::rethrow_exception(sent.failure);
    }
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
    const auto reread = [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->refresh();
    };
    ProjectUpdate posted = co_await createdOrReread(
        [&] { return api.planning().postProjectUpdate(m_projectId, std::move(input)); }, reread);
    if (self && m_detail) {
        patchDetail([&](ProjectDetail& detail) { detail.updates.prepend(posted); });
        co_await refresh();
    }
    co_return posted;
}

QCoro::Task<ProjectUpdate> ProjectDetailStore::editStatusUpdate(QString id, Health health, QString bodyMd) {
    co_return co_await editUpdate(std::move(id),
                                  EditStatusUpdateInput::content(std::move(health), std::move(bodyMd)));
}

QCoro::Task<ProjectUpdate> ProjectDetailStore::setStatusUpdateArchived(QString id, bool archived) {
    co_return co_await editUpdate(std::move(id), EditStatusUpdateInput::archived(archived));
}

QCoro::Task<ProjectUpdate> ProjectDetailStore::editUpdate(QString id, EditStatusUpdateInput input) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const auto reread = [api, projectId = m_projectId, id]() -> QCoro::Task<ProjectUpdate> {
        const ProjectDetail detail = co_await api.planning().fetchProject(projectId);
        co_return heldRecord(detail.updates, id);
    };
    const WriteOutcome<ProjectUpdate> outcome =
        co_await confirmedWrite([&] { return api.planning().editProjectUpdate(m_projectId, id, input); },
                                reread, [&](const ProjectUpdate& held) { return holdsChanges(held, input); });
    if (self && outcome.held)
        upsertUpdate(*outcome.held);
    ProjectUpdate answer = answerOrThrow(outcome);
    co_return answer;
}

QCoro::Task<Note> ProjectDetailStore::createNote(QString title, QString bodyMd) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    CreateNoteInput input;
    input.title = std::move(title);
    input.bodyMd = std::move(bodyMd);
    input.projectId = m_projectId;
    if (const auto shown = project())
        input.companyId = shown->companyId;
    const auto reread = [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->refresh();
    };
    Note created =
        co_await createdOrReread([&] { return api.clients().createNote(std::move(input)); }, reread);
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
    if (assignChanged(m_detail, std::move(value)))
        Q_EMIT changed();
}

void ProjectDetailStore::setIssues(QList<IssueListItem> value) {
    if (assignChanged(m_issues, std::move(value)))
        Q_EMIT changed();
}

void ProjectDetailStore::setNotes(QList<Note> value) {
    if (assignChanged(m_notes, std::move(value)))
        Q_EMIT changed();
}

void ProjectDetailStore::setBrief(std::optional<GenericResumeContext> value) {
    if (assignChanged(m_brief, std::move(value)))
        Q_EMIT changed();
}

void ProjectDetailStore::setLoadingOlderUpdates(bool value) {
    if (assignChanged(m_isLoadingOlderUpdates, value))
        Q_EMIT changed();
}

void ProjectDetailStore::updateLoad(const LoadTransition& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
