/*
 * Loads one project's detail with its issues, notes and brief, shows a cached detail until the
 * service answers, and sends the page's writes. A refresh notes the workspace it asks in and drops
 * an answer that arrives after that workspace has changed. Writes go through writes() under a
 * record key, and the service's answer is put into the held detail through patchDetail, or into
 * the note list. Coroutines that touch the store after a request hold a QPointer and test it
 * first, because the store may be destroyed meanwhile.
 */
#include "kit/stores/ProjectDetailStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

#include <algorithm>
#include <QSet>

namespace orvane {

ProjectDetailStore::ProjectDetailStore(QString projectId, ServiceAPI api, std::shared_ptr<DiskCache> cache,
                                       WorkspaceStore* workspace, SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent)
    , m_projectId(std::move(projectId)) {}

// Counts over the loaded issues, which refresh asks for with a limit of issuesLimit. Canceled
// issues leave the scope, and started ones are part of the open count. With 10 issues, 3
// completed, 2 canceled and 4 started, scope is 10 - 2 = 8, open is 8 - 3 = 5 and started is 4.
ProjectProgress ProjectDetailStore::progress() const {
    ProjectProgress counts;
    qint64 canceled = 0;
    for (const IssueListItem& item : m_issues) {
        // Without a workspace no status can be looked up, yet the issues still count as scope and
        // as open, since both come from the list size below. The same holds for an issue whose
        // status id is not found.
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
    // The cached detail is taken only while none is held, so it cannot replace a service answer
    // that came first.
    const bool kept = co_await restoreCached<ProjectDetail>(
        cacheKey(), [this] { return !m_detail; },
        [this](ProjectDetail cached) {
            // A cached detail is a whole load too, so a page of older updates asked for before it
            // no longer fits.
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
    // Shown and kept only in the workspace it is asked in.
    const RecordWrites::Asked asked = this->asked();
    // Taken before the first await, so the answer is cached under the workspace it was asked in.
    const std::optional<CacheKey> key = cacheKey();
    updateLoad([](LoadState& load) { load.beginRefresh(); });

    // A QCoro task starts before it is awaited, so the brief is fetched beside the page read. It
    // stays outside that read and is not asked again when a write makes the page be read twice.
    auto briefTask =
        answerOrNone([&] { return api.planning().fetchPlanningResume(EntityType::project, projectId); });
    // The detail, its issues and its notes are one read of what the page shows: asked again
    // together when a write of any of them overtook it.
    const auto fetch = [api, projectId] { return fetchShown(api, projectId); };
    const std::optional<Attempt<Shown>> read =
        co_await readShown(shownBy(u"ProjectDetailStore", projectId), fetch);
    // Without an attempt there is neither an answer nor a failure to show, so the refresh begun
    // above has to be ended here.
    if (self && !read)
        updateLoad([](LoadState& load) { load.endRefresh(); });
    // Shown and kept only while the workspace it was asked in is current.
    const auto current = [&] { return self && stillAsked(asked); };
    if (current() && read) {
        // Only the detail decides whether the refresh succeeded. Issues or notes that failed are
        // merely absent from the answer.
        const Attempt<ProjectDetail> outcome{
            read->answer ? std::optional(read->answer->detail) : std::nullopt, read->failure};
        const auto show = [this](const ProjectDetail& detail) {
            ++m_detailGeneration;
            setDetail(detail);
        };
        if (showOutcome<ProjectDetail>(outcome, show)) {
            // A list whose own request failed is left as it was, so one error does not empty the
            // issues or notes on the page.
            if (read->answer->issues)
                setIssues(*read->answer->issues);
            if (read->answer->notes)
                setNotes(*read->answer->notes);
            co_await writeCached(key, *outcome.answer);
        }
    }
    // Awaited even when the page read failed, so the brief can still be shown. The store and
    // workspace are tested again because both may have changed during the awaits. Unlike the two
    // lists, a brief that could not be read clears the one shown.
    std::optional<GenericResumeContext> brief = co_await briefTask;
    if (current())
        setBrief(brief);
}

// Static, with its arguments taken by value: the coroutine frame owns its copies, so the read does
// not depend on the store staying alive.
QCoro::Task<ProjectDetailStore::Shown> ProjectDetailStore::fetchShown(ServiceAPI api, QString projectId) {
    // The side requests run beside the detail; each gives none instead of failing.
    IssueListQuery issueQuery;
    issueQuery.projectId = projectId;
    issueQuery.limit = issuesLimit;
    auto issuesTask = answerOrNone([&] { return api.issues().listIssues(issueQuery); });
    auto notesTask = answerOrNone([&] {
        return api.clients().listNotes(std::nullopt, std::nullopt, std::nullopt, std::nullopt, projectId,
                                       false, OffsetPage{notesLimit, 0});
    });
    // Kept as a value rather than thrown, so that both side tasks are awaited before this frame
    // ends; their lambdas refer to its locals.
    const Attempt<ProjectDetail> detail =
        co_await attempt([&] { return api.planning().fetchProject(projectId); });
    std::optional<QList<IssueListItem>> issues = co_await issuesTask;
    std::optional<QList<Note>> notes = co_await notesTask;
    if (detail.failure)
        std::rethrow_exception(detail.failure);
    co_return Shown{*detail.answer, std::move(issues), std::move(notes)};
}

// Does nothing without a detail, at the end of the list, while a page is on its way, or when no
// update is held to continue from. A failed page leaves the list and updatesHasMore alone, so the
// call can be repeated.
QCoro::Task<void> ProjectDetailStore::loadOlderUpdates() {
    QPointer<ProjectDetailStore> self(this);
    if (!m_detail || !m_detail->updatesHasMore || m_isLoadingOlderUpdates || m_detail->updates.isEmpty())
        co_return;
    ServiceAPI api = m_api;
    setLoadingOlderUpdates(true);
    // Tells a reload from a patch. If this is 3 and a refresh lands during the request, the
    // counter reads 4 and the page is dropped; a milestone edit goes through patchDetail, leaves
    // it at 3, and the page is added.
    const quint64 generation = m_detailGeneration;
    const ProjectUpdate& last = m_detail->updates.last();
    // Copies the time and id out of the detail, which may be replaced during the await. The cursor
    // marks a place rather than an offset, so an update posted to the front meanwhile does not
    // shift the page.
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
    // Cleared for a failed or dropped page as well, or the guard at the top would refuse later
    // calls.
    setLoadingOlderUpdates(false);
}

QString ProjectDetailStore::projectNamed() const {
    return m_detail ? QStringLiteral("the project \u201c%1\u201d").arg(m_detail->project.name)
                    : QStringLiteral("the project");
}

QCoro::Task<Project> ProjectDetailStore::update(UpdateProjectInput input) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_projectId;
    // Captures copies rather than the store, so the record can be read back after the store is
    // gone.
    const auto reread = [api, id]() -> QCoro::Task<Project> {
        const ProjectDetail detail = co_await api.planning().fetchProject(id);
        co_return detail.project;
    };
    // Quick successive choices go out in the order they were made, and only the newest answer is
    // shown.
    RecordWrite<Project> write{RecordKey::project(id),
                               projectNamed(),
                               [&] { return api.planning().updateProject(id, input); },
                               reread,
                               [input](const Project& held) { return holdsChanges(held, input); },
                               [self](const Project& held) {
                                   if (!self)
                                       return;
                                   self->patchDetail([&](ProjectDetail& detail) { detail.project = held; });
                                   // Told even when no detail is held: patchDetail then does
                                   // nothing, but the owner's list may still show the project.
                                   if (self->onProjectChanged)
                                       self->onProjectChanged(held);
                               }};
    // Raised before the write is handed over, so one that waits for its turn counts too.
    // ProjectStore relies on this to keep a store with running writes from being replaced by a new
    // one.
    ++m_writesRunning;
    // The failure is held as a value so the count comes down on either outcome; answerOrThrow then
    // passes it to the caller.
    const Attempt<Project> outcome = co_await attempt([&] { return writes().write(std::move(write)); });
    if (self)
        --m_writesRunning;
    Project saved = answerOrThrow(outcome);
    co_return saved;
}

// Going through update gives this the project's record key and counts it in m_writesRunning, like
// any other change of the project.
QCoro::Task<Project> ProjectDetailStore::setArchived(bool archived) {
    UpdateProjectInput input;
    input.archived = archived;
    Project answer = co_await update(std::move(input));
    co_return answer;
}

// The returned function may be called after the store is gone, so it holds a QPointer and then
// does nothing.
std::function<QCoro::Task<void>()> ProjectDetailStore::refreshed() {
    QPointer<ProjectDetailStore> self(this);
    return [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->refresh();
    };
}

// A new milestone has no id yet, so the write is keyed by the project's milestone list. Nothing
// can be compared by id either: the check stays empty, and a refresh of the page stands in for
// reading the record back.
QCoro::Task<ProjectMilestone> ProjectDetailStore::createMilestone(MilestoneInput input) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString projectId = m_projectId;
    RecordWrite<ProjectMilestone> write{RecordKey::projectMilestones(projectId),
                                        QStringLiteral("the new milestone \u201c%1\u201d").arg(input.name),
                                        [&] { return api.planning().createMilestone(projectId, input); },
                                        listedThenUnconfirmed<ProjectMilestone>(refreshed()),
                                        {},
                                        [self](const ProjectMilestone& created) {
                                            if (self)
                                                self->patchDetail([&](ProjectDetail& in) {
                                                    in.milestones = withRecord(in.milestones, created);
                                                });
                                        }};
    ProjectMilestone created = co_await writes().write(std::move(write));
    co_return created;
}

QString ProjectDetailStore::milestoneNamed(const QString& id) const {
    if (m_detail) {
        for (const ProjectMilestone& milestone : m_detail->milestones) {
            if (milestone.id == id)
                return QStringLiteral("the milestone \u201c%1\u201d").arg(milestone.name);
        }
    }
    return QStringLiteral("a milestone");
}

QCoro::Task<ProjectMilestone> ProjectDetailStore::updateMilestone(QString id, UpdateMilestoneInput input) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString projectId = m_projectId;
    // A milestone is read back through its project: the whole detail is fetched and the entry with
    // this id picked out.
    const auto reread = [api, projectId, id]() -> QCoro::Task<ProjectMilestone> {
        const ProjectDetail detail = co_await api.planning().fetchProject(projectId);
        co_return heldRecord(detail.milestones, id);
    };
    RecordWrite<ProjectMilestone> write{
        RecordKey::milestone(id),
        milestoneNamed(id),
        [&] { return api.planning().updateMilestone(projectId, id, input); },
        reread,
        [input](const ProjectMilestone& held) { return holdsChanges(held, input); },
        [self, id](const ProjectMilestone& answer) {
            if (!self)
                return;
            self->patchDetail([&](ProjectDetail& detail) {
                for (ProjectMilestone& milestone : detail.milestones) {
                    // Only a listed milestone is replaced. One that a refresh has removed
                    // meanwhile is not put back.
                    if (milestone.id == id)
                        milestone = answer;
                }
            });
        }};
    ProjectMilestone answer = co_await writes().write(std::move(write));
    co_return answer;
}

// Uses the same record key as updateMilestone, so both count as writes of one record. The request
// lambdas refer to this coroutine's locals, which live until the removal has been awaited.
QCoro::Task<void> ProjectDetailStore::deleteMilestone(QString id) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString projectId = m_projectId;
    RecordRemoval removal{
        RecordKey::milestone(id), milestoneNamed(id),
        [&]() -> QCoro::Task<void> { co_await api.planning().deleteMilestone(projectId, id); },
        [&]() -> QCoro::Task<bool> {
            const ProjectDetail detail = co_await api.planning().fetchProject(projectId);
            // True means the service still lists the milestone, so the removal has not taken
            // effect.
            co_return indexOfId(detail.milestones, id) >= 0;
        },
        [self, id] {
            if (!self)
                return;
            self->patchDetail([&](ProjectDetail& detail) {
                detail.milestones.removeIf(
                    [&](const ProjectMilestone& milestone) { return milestone.id == id; });
            });
        }};
    co_await writes().remove(std::move(removal));
}

// The posted update is put first at once and the page is then read again, so the caller gets its
// answer only after that read ends. When the write throws, the page is not read again here.
QCoro::Task<ProjectUpdate> ProjectDetailStore::postStatusUpdate(Health health, QString bodyMd) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString projectId = m_projectId;
    PostStatusUpdateInput input{std::move(health), std::move(bodyMd)};
    RecordWrite<ProjectUpdate> write{
        RecordKey::projectUpdates(projectId),
        QStringLiteral("the status update of ") + projectNamed(),
        [&] { return api.planning().postProjectUpdate(projectId, input); },
        listedThenUnconfirmed<ProjectUpdate>(refreshed()),
        {},
        [self](const ProjectUpdate& posted) {
            if (self && self->m_detail)
                self->patchDetail([&](ProjectDetail& in) { in.updates = withFirst(in.updates, posted); });
        }};
    ProjectUpdate posted = co_await writes().write(std::move(write));
    // Loads a whole detail, so a page of older updates still on its way is dropped. A failure here
    // lands in load() and does not make the post look failed.
    if (self && m_detail)
        co_await refresh();
    co_return posted;
}

QCoro::Task<ProjectUpdate> ProjectDetailStore::editStatusUpdate(QString id, Health health, QString bodyMd) {
    co_return co_await editUpdate(std::move(id),
                                  EditStatusUpdateInput::content(std::move(health), std::move(bodyMd)));
}

QCoro::Task<ProjectUpdate> ProjectDetailStore::setStatusUpdateArchived(QString id, bool archived) {
    co_return co_await editUpdate(std::move(id), EditStatusUpdateInput::archived(archived));
}

// Both content edits and archiving end here, under the key of the one update. The answer goes
// through upsertUpdate because the held list may have been reloaded without that update meanwhile.
QCoro::Task<ProjectUpdate> ProjectDetailStore::editUpdate(QString id, EditStatusUpdateInput input) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString projectId = m_projectId;
    const auto reread = [api, projectId, id]() -> QCoro::Task<ProjectUpdate> {
        const ProjectDetail detail = co_await api.planning().fetchProject(projectId);
        co_return heldRecord(detail.updates, id);
    };
    RecordWrite<ProjectUpdate> write{RecordKey::projectUpdate(id),
                                     QStringLiteral("a status update of ") + projectNamed(),
                                     [&] { return api.planning().editProjectUpdate(projectId, id, input); },
                                     reread,
                                     [input](const ProjectUpdate& held) { return holdsChanges(held, input); },
                                     [self](const ProjectUpdate& held) {
                                         if (self)
                                             self->upsertUpdate(held);
                                     }};
    ProjectUpdate answer = co_await writes().write(std::move(write));
    co_return answer;
}

QCoro::Task<Note> ProjectDetailStore::createNote(QString title, QString bodyMd) {
    QPointer<ProjectDetailStore> self(this);
    ServiceAPI api = m_api;
    CreateNoteInput input;
    input.title = std::move(title);
    input.bodyMd = std::move(bodyMd);
    input.projectId = m_projectId;
    // Without a loaded detail the company is unknown, and the note is sent with the project alone.
    if (const auto shown = project())
        input.companyId = shown->companyId;
    RecordWrite<Note> write{RecordKey::projectNotes(m_projectId),
                            QStringLiteral("the new note \u201c%1\u201d").arg(input.title),
                            [&] { return api.clients().createNote(input); },
                            listedThenUnconfirmed<Note>(refreshed()),
                            {},
                            [self](const Note& created) {
                                if (!self)
                                    return;
                                // Notes are held beside the detail, so patchDetail does not cover
                                // them and the signal is sent here.
                                self->m_notes = withFirst(self->m_notes, created);
                                Q_EMIT self->changed();
                            }};
    Note created = co_await writes().write(std::move(write));
    co_return created;
}

// An update already listed keeps its place; any other goes to the front, whatever its age. With A,
// B, C held, an edit of B leaves the order alone, while an answer for D gives D, A, B, C.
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

// Works on a copy, so setDetail can compare old with new and one signal covers the whole patch.
// Without a detail the patch is not run. The generation stays as it is, since a patch does not
// restart the paging of updates.
void ProjectDetailStore::patchDetail(const std::function<void(ProjectDetail&)>& patch) {
    if (!m_detail)
        return;
    ProjectDetail detail = *m_detail;
    patch(detail);
    setDetail(std::move(detail));
}

// Cannot tell a load from a patch: callers that bring a whole detail must raise m_detailGeneration
// first.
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

// Signals after each transition without comparing, unlike the setters above.
void ProjectDetailStore::updateLoad(const LoadTransition& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
