/*
 * Serves projects, milestones and status updates from three lists held in memory. Reads hand the
 * lists to a worker and wait for its answer, while writes name their kind first, find the record's
 * position, change a copy and store it back before finishing. The project listing also keeps its
 * sort order in a cell shared between calls. That order counts as current only while the list it
 * was made for still shares storage with the project list, so a write makes it out of date without
 * having to say so.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoRecordRules.h"
#include "kit/demo/DemoScan.h"
#include "kit/demo/DemoStatusUpdates.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <algorithm>
#include <utility>

// Projects, their milestones and their status updates. None of these writes records
// activity, and nothing is validated beyond finding the records an operation names.

namespace orvane {

using namespace DemoRules;

// Gives the position along with a copy of the project, and throws when the id is unknown. The
// position is good only until the list changes: createProject puts a project at the front and
// moves each of the others up by one.
std::pair<qsizetype, Project> DemoBackend::locateProject(const QString& id) const {
    const qsizetype position = indexOfId(projects, id);
    if (position < 0)
        throw notFound(QStringLiteral("Project"));
    return {position, projects.at(position)};
}

// The one place where an existing project is changed, used by updateProject and by
// postProjectUpdate. The position must come from the list as it stands now, since it is not
// checked again here.
Project DemoBackend::updatingProject(qsizetype position, const UpdateProjectInput& input) {
    // One reading of the clock serves the whole change, so a project completed now has the same
    // time in completedAt and updatedAt.
    const QDateTime at = now();
    Project project = projects.at(position);
    applyChange(project.name, input.name);
    applyChange(project.status, input.status);
    applyChange(project.health, input.health);
    applyChange(project.priority, input.priority);
    applyChange(project.teamId, input.teamId);
    applyChange(project.summary, input.summary);
    applyChange(project.descriptionMd, input.descriptionMd);
    applyChange(project.leadId, input.leadId);
    applyChange(project.initiativeId, input.initiativeId);
    applyChange(project.dealId, input.dealId);
    applyChange(project.companyId, input.companyId);
    applyChange(project.contactId, input.contactId);
    applyChange(project.startDate, input.startDate);
    applyChange(project.targetDate, input.targetDate);
    // The status dates react only to a status given now, and are never cleared.
    if (input.status && input.status->kind() == ProjectStatus::completed)
        project.completedAt = at;
    // A project completed earlier and canceled now holds both dates. Sending the same status again
    // stamps it anew, unlike a milestone, which keeps its first completion time.
    if (input.status && input.status->kind() == ProjectStatus::canceled)
        project.canceledAt = at;
    project.archivedAt = archivedAt(project.archivedAt, input.archived, at);
    project.updatedAt = at;
    // Writing through the index makes the list take its own storage if a scan or the kept order
    // still shares it. The scan goes on reading the old list, and listProjects sees that its kept
    // order no longer belongs to this one.
    projects[position] = project;
    return project;
}

namespace {

// The positions of `projects`, newest update first: the same order as a stable sort by update
// time, where an invalid time is older than any and equal times keep the list's order.
QList<qsizetype> newestFirst(const QList<Project>& projects) {
    // The sort key of one project, read once. Sorting these small records avoids moving whole
    // projects and converting times again at each comparison.
    struct Ranked {
        bool valid;
        qint64 msecs;
        qsizetype position;
    };
    QList<Ranked> ranked;
    ranked.reserve(projects.size());
    for (qsizetype i = 0; i < projects.size(); ++i) {
        const QDateTime& at = projects.at(i).updatedAt;
        // The 0 of an invalid time is compared only with other invalid ones, because the valid
        // flag is compared first. A real time before 1970, which is negative, therefore still
        // ranks ahead of an invalid one.
        ranked.append(Ranked{at.isValid(), at.isValid() ? at.toMSecsSinceEpoch() : 0, i});
    }
    // Times of 500, invalid, 900 and 500 at positions 0 to 3 give the order 2, 0, 3, 1. The sort
    // has to be stable for position 0 to stay ahead of 3.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.valid != b.valid)
            return a.valid;
        return a.msecs > b.msecs;
    });
    QList<qsizetype> order;
    order.reserve(ranked.size());
    for (const Ranked& entry : std::as_const(ranked))
        order.append(entry.position);
    return order;
}

} // namespace

// Checks whether the kept order fits the current list, scans on a worker, then keeps a newly made
// order for the next call. Only the order is reused: the filters and the page are worked out
// afresh each time, so calls with different filters share it.
QCoro::Task<QList<Project>> DemoBackend::listProjects(std::optional<QString> q,
                                                      std::optional<QString> teamKey, bool unassignedOnly,
                                                      std::optional<QString> initiativeId,
                                                      bool includeArchived, bool archivedOnly,
                                                      OffsetPage page, CancellationToken) {
    // On a worker, over a copy of the list, in the order kept for it when there is one.
    struct Held {
        std::optional<QString> query;
        std::optional<QString> teamKey;
        bool unassignedOnly;
        std::optional<QString> initiativeId;
        bool includeArchived;
        bool archivedOnly;
        OffsetPage page;
        QList<Project> projects;
        // Empty when no kept order fits, which tells the worker to sort first.
        std::optional<QList<qsizetype>> order;
        WorkspaceLookup lookup;
        // The list an order was kept for before it changed, let go on the worker.
        QList<Project> stale;
    };
    // The page goes to the caller, while the order goes back to the shared cell once the worker is
    // done.
    struct Answer {
        QList<Project> page;
        // The order made for the held list, when none was kept for it.
        std::optional<QList<qsizetype>> order;
    };
    // A local owner keeps the cell alive while this call is suspended. After the wait the code
    // uses only this pointer, the local list and the answer, not the members of the back end.
    const std::shared_ptr<ProjectsOrder> kept = m_projectsOrder;
    std::optional<QList<qsizetype>> order;
    QList<Project> stale;
    // Shared storage shows that nothing was written since the order was made. The sizes are
    // compared too because a cleared sortedFor can count as shared with an empty project list
    // while positions still holds the old entries.
    if (kept->sortedFor.isSharedWith(projects) && kept->positions.size() == projects.size())
        order = kept->positions;
    else
        stale = std::exchange(kept->sortedFor, {});
    // The list the order is made for, kept with it once made: it shares the list's storage.
    const QList<Project> listed = projects;
    // The values are given by position, so they must follow the order of the fields in Held.
    // Several neighbours have the same type and would swap without a compile error.
    Held held{activeQuery(q),
              std::move(teamKey),
              unassignedOnly,
              std::move(initiativeId),
              includeArchived,
              archivedOnly,
              page,
              listed,
              std::move(order),
              DemoData::lookup(),
              std::move(stale)};
    // Captures nothing and reads only what it is given, so the worker does not touch lists that a
    // write may be changing meanwhile.
    const auto scan = [](const Held& held) {
        Answer answer;
        if (!held.order)
            answer.order = newestFirst(held.projects);
        // Refers either to the kept order or to the one just stored in the answer, so the sort has
        // to come before this line.
        const QList<qsizetype>& order = held.order ? *held.order : *answer.order;
        const WorkspaceLookup& lookup = held.lookup;
        // Walked in that order, so only the page's projects are copied (a listing of 2,000
        // projects otherwise copies and sorts every one of them for a page of 50).
        qint64 skip = std::max<qint64>(0, held.page.offset);
        // Negative offsets and limits count as zero. A limit of zero ends the walk at the first
        // position and gives an empty page.
        const qint64 limit = std::max<qint64>(0, held.page.limit);
        for (const qsizetype position : order) {
            if (answer.page.size() >= limit)
                break;
            const Project& project = held.projects.at(position);
            if (held.query && !matches(project.name, *held.query))
                continue;
            if (held.teamKey) {
                // Even an empty key filters: only a project of a known team with that exact key passes.
                if (!project.teamId)
                    continue;
                const auto team = lookup.teamsById().constFind(*project.teamId);
                if (team == lookup.teamsById().cend() || team->key != *held.teamKey)
                    continue;
            }
            if (held.unassignedOnly && project.teamId)
                continue;
            // Both sides are optional, so a project without an initiative differs from a requested
            // id and is left out.
            if (held.initiativeId && project.initiativeId != held.initiativeId)
                continue;
            // When archivedOnly is set it decides alone and includeArchived is not looked at.
            // Otherwise archived projects pass only if includeArchived is set.
            if (held.archivedOnly ? !project.archivedAt : (!held.includeArchived && project.archivedAt))
                continue;
            // The offset counts projects that passed the filters, so this has to stay below all of
            // them. With five matches, an offset of 2 and a limit of 2, the page holds the third
            // and the fourth.
            if (skip > 0) {
                --skip;
                continue;
            }
            answer.page.append(project);
        }
        return answer;
    };
    Answer answer = co_await scanOnWorker(std::move(held), scan);
    // The order is stored with the list it was made from, not with the list as it is now. If a
    // project was written during the wait, the two no longer share storage and the next call sorts
    // again.
    if (answer.order) {
        kept->sortedFor = listed;
        kept->positions = std::move(*answer.order);
    }
    // The page is a field of a local, which is not moved on return by itself, so the move is
    // spelled out to save a copy.
    co_return std::move(answer.page);
}

// The worker answers with an empty optional for an unknown id, and the not-found failure is thrown
// only after the wait, back in this coroutine.
QCoro::Task<ProjectDetail> DemoBackend::fetchProject(QString projectId, CancellationToken) {
    struct Held {
        QString projectId;
        QList<Project> projects;
        QList<ProjectMilestone> milestones;
        QList<ProjectUpdate> projectUpdates;
    };
    // Copying the lists is cheap because QList shares its storage until one side writes. The three
    // copies are taken together, so the detail shows one moment even if a write follows.
    Held held{std::move(projectId), projects, milestones, projectUpdates};
    const auto scan = [](const Held& held) -> std::optional<ProjectDetail> {
        const qsizetype position = indexOfId(held.projects, held.projectId);
        if (position < 0)
            return std::nullopt;
        ProjectDetail detail;
        detail.project = held.projects.at(position);
        for (const ProjectMilestone& milestone : held.milestones) {
            if (milestone.projectId == held.projectId)
                detail.milestones.append(milestone);
        }
        splitUpdates(held.projectUpdates, &ProjectUpdate::projectId, held.projectId, detail.updates,
                     detail.deletedUpdates);
        // The scan is handed the full list of updates rather than a page of it, so there is no
        // further page to announce.
        detail.updatesHasMore = false;
        return detail;
    };
    std::optional<ProjectDetail> detail = co_await scanOnWorker(std::move(held), scan);
    if (!detail)
        throw notFound(QStringLiteral("Project"));
    co_return std::move(*detail);
}

// Archived updates included; the project is not looked up, so an unknown id gives an empty page.
QCoro::Task<UpdatesPage<ProjectUpdate>> DemoBackend::listProjectUpdates(QString projectId,
                                                                        std::optional<HistoryCursor> cursor,
                                                                        qint64 limit, CancellationToken) {
    UpdatesPage<ProjectUpdate> page = co_await updatesPageOnWorker(
        projectUpdates, &ProjectUpdate::projectId, std::move(projectId), std::move(cursor), limit);
    co_return page;
}

// The slug is made from the name here, and updatingProject leaves it alone, so renaming a project
// does not change its slug.
QCoro::Task<Project> DemoBackend::createProject(CreateProjectInput input, CancellationToken) {
    namesWrite(WriteKind::createProject);
    const QDateTime at = now();
    Project project;
    project.id = newIdentifier(QStringLiteral("project"));
    project.workspaceId = DemoData::workspaceID;
    project.teamId = input.teamId;
    project.name = input.name;
    project.slug = slug(input.name);
    project.summary = input.summary;
    project.descriptionMd = input.descriptionMd;
    // Omitted choices get a definite value: planned, unknown health and no priority.
    project.status = input.status.value_or(ProjectStatus(ProjectStatus::planned));
    project.health = input.health.value_or(Health(Health::unknownHealth));
    project.priority = input.priority.value_or(IssuePriority(IssuePriority::noPriority));
    project.leadId = input.leadId;
    project.initiativeId = input.initiativeId;
    project.dealId = input.dealId;
    project.companyId = input.companyId;
    project.contactId = input.contactId;
    project.startDate = input.startDate;
    project.targetDate = input.targetDate;
    project.createdAt = at;
    project.updatedAt = at;
    // Goes to the front, so among projects with the same update time the newest one is listed
    // first. Positions found before this call are no longer good.
    projects.prepend(project);
    co_return project;
}

QCoro::Task<Project> DemoBackend::updateProject(QString projectId, UpdateProjectInput input,
                                                CancellationToken) {
    namesWrite(WriteKind::updateProject);
    // Nothing suspends between finding the position and using it, so no other call on this thread
    // can shift the list in between.
    const qsizetype position = locateProject(projectId).first;
    Project project = updatingProject(position, input);
    co_return project;
}

QCoro::Task<ProjectMilestone> DemoBackend::createMilestone(QString projectId, MilestoneInput input,
                                                           CancellationToken) {
    namesWrite(WriteKind::createMilestone);
    // Called only for its failure: a milestone is not stored under a project that does not exist.
    locateProject(projectId);
    const QDateTime at = now();
    ProjectMilestone milestone;
    milestone.id = newIdentifier(QStringLiteral("ms"));
    milestone.projectId = projectId;
    milestone.name = input.name;
    milestone.descriptionMd = input.descriptionMd;
    milestone.targetDate = input.targetDate;
    milestone.sortRank = input.sortRank;
    milestone.createdAt = at;
    milestone.updatedAt = at;
    // Added at the end, unlike projects and updates. fetchProject lists milestones in this order
    // and does not sort them by sortRank.
    milestones.append(milestone);
    co_return milestone;
}

// An absent completed flag leaves the completion time alone, and false clears it, so a later true
// stamps a new time. The project's own updatedAt does not move, and so neither does its place in
// the listing.
QCoro::Task<ProjectMilestone> DemoBackend::updateMilestone(QString projectId, QString milestoneId,
                                                           UpdateMilestoneInput input, CancellationToken) {
    namesWrite(WriteKind::updateMilestone);
    const qsizetype position = indexInOwner(milestones, &ProjectMilestone::projectId, projectId, milestoneId);
    if (position < 0)
        throw notFound(QStringLiteral("Milestone"));
    const QDateTime at = now();
    ProjectMilestone milestone = milestones.at(position);
    applyChange(milestone.name, input.name);
    applyChange(milestone.descriptionMd, input.descriptionMd);
    applyChange(milestone.targetDate, input.targetDate);
    applyChange(milestone.sortRank, input.sortRank);
    // Completing twice keeps the first stamp.
    if (input.completed)
        milestone.completedAt =
            *input.completed ? milestone.completedAt.value_or(at) : std::optional<QDateTime>();
    milestone.updatedAt = at;
    milestones[position] = milestone;
    co_return milestone;
}

// Issues that name the milestone keep naming it.
QCoro::Task<ProjectMilestone> DemoBackend::deleteMilestone(QString projectId, QString milestoneId,
                                                           CancellationToken) {
    namesWrite(WriteKind::deleteMilestone);
    const qsizetype position = indexInOwner(milestones, &ProjectMilestone::projectId, projectId, milestoneId);
    if (position < 0)
        throw notFound(QStringLiteral("Milestone"));
    // Takes the milestone out of the list and keeps it for the answer, so the caller still gets
    // the record that was deleted.
    ProjectMilestone removed = milestones.takeAt(position);
    co_return removed;
}

QCoro::Task<ProjectUpdate> DemoBackend::postProjectUpdate(QString projectId, PostStatusUpdateInput input,
                                                          CancellationToken) {
    namesWrite(WriteKind::postProjectUpdate);
    // Looked up before anything is stored, so an unknown project fails without leaving an update
    // behind.
    const qsizetype position = locateProject(projectId).first;
    const QDateTime at = now();
    const ProjectUpdate update =
        postedUpdate(&ProjectUpdate::projectId, projectId, newIdentifier(QStringLiteral("pu")),
                     DemoData::currentUserID, input, at);
    // Only the list of updates grows here, so the project's position found above is still right
    // below.
    projectUpdates.prepend(update);

    // The project takes the health of its latest update.
    UpdateProjectInput carried;
    // Only the health is filled in. Going through updatingProject also renews the project's
    // updatedAt, which moves it to the front of the listing.
    carried.health = input.health;
    updatingProject(position, carried);
    co_return update;
}

// Editing never reaches the project: only posting carries a health over.
QCoro::Task<ProjectUpdate> DemoBackend::editProjectUpdate(QString projectId, QString updateId,
                                                          EditStatusUpdateInput input, CancellationToken) {
    namesWrite(WriteKind::editProjectUpdate);
    const qsizetype position = indexInOwner(projectUpdates, &ProjectUpdate::projectId, projectId, updateId);
    if (position < 0)
        throw notFound(QStringLiteral("Update"));
    ProjectUpdate update = projectUpdates.at(position);
    // The clock itself is passed here, not a reading taken from it.
    applyUpdateEdit(update, input, now);
    projectUpdates[position] = update;
    co_return update;
}

} // namespace orvane
