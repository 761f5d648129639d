/*
 * Abstract interface for planning data, so callers can work without knowing which back end
 * answers. Its operations are pure virtual, return a QCoro task and take a cancellation token
 * last. Arguments are passed by value, which lets a coroutine keep its own copies after the
 * caller's expressions are gone. Reads return lists, bundles or pages; writes take an input record
 * where there is something to send and answer with the record concerned, or for closing a cycle
 * with that record and two counts.
 */
#pragma once

#include "api/core/Cancellation.h"
#include "api/core/ListQueries.h"
#include "api/core/ServiceEnums.h"
#include "api/issues/ResumeContext.h"
#include "api/planning/CycleRecords.h"
#include "api/planning/InitiativeRecords.h"
#include "api/planning/PlanningInputs.h"
#include "api/planning/ProjectRecords.h"

#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

namespace orvane {

// Projects, milestones, status updates, cycles and initiatives.
// Implemented by OrvaneClient and by the demo back end.
class PlanningAPI {
public:
    // Lets an implementation be destroyed through a PlanningAPI pointer.
    virtual ~PlanningAPI() = default;

    // includeArchived and archivedOnly are neighbouring bools, so swapping them compiles without
    // complaint. The default token is chosen by the static type of the call, so an override has to
    // repeat it for callers that hold the concrete class.
    virtual QCoro::Task<QList<Project>> listProjects(std::optional<QString> q, std::optional<QString> teamKey,
                                                     bool unassignedOnly, std::optional<QString> initiativeId,
                                                     bool includeArchived, bool archivedOnly, OffsetPage page,
                                                     CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ProjectDetail> fetchProject(QString projectId, CancellationToken cancel = {}) = 0;
    // Pages by history cursor, unlike the lists that take an OffsetPage. The cursor is optional
    // but has no default, so a caller without one passes std::nullopt.
    virtual QCoro::Task<UpdatesPage<ProjectUpdate>> listProjectUpdates(QString projectId,
                                                                       std::optional<HistoryCursor> cursor,
                                                                       qint64 limit,
                                                                       CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Project> createProject(CreateProjectInput input, CancellationToken cancel = {}) = 0;
    // Unset fields of the input stay out of the request, so a caller fills in only what changes.
    virtual QCoro::Task<Project> updateProject(QString projectId, UpdateProjectInput input,
                                               CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ProjectMilestone> createMilestone(QString projectId, MilestoneInput input,
                                                          CancellationToken cancel = {}) = 0;
    // Completion is changed here too, through the input's completed flag; there is no separate
    // call for it.
    virtual QCoro::Task<ProjectMilestone> updateMilestone(QString projectId, QString milestoneId,
                                                          UpdateMilestoneInput input,
                                                          CancellationToken cancel = {}) = 0;
    // The removed milestone, as the service returns it.
    virtual QCoro::Task<ProjectMilestone> deleteMilestone(QString projectId, QString milestoneId,
                                                          CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ProjectUpdate> postProjectUpdate(QString projectId, PostStatusUpdateInput input,
                                                         CancellationToken cancel = {}) = 0;
    // Takes either new content or a new archived state, so changing both needs two calls.
    virtual QCoro::Task<ProjectUpdate> editProjectUpdate(QString projectId, QString updateId,
                                                         EditStatusUpdateInput input,
                                                         CancellationToken cancel = {}) = 0;
    // Filters by the team's key, while Cycle itself carries teamId; the two are not
    // interchangeable.
    virtual QCoro::Task<QList<Cycle>> listCycles(std::optional<QString> q, std::optional<QString> teamKey,
                                                 OffsetPage page, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Cycle> fetchCycle(QString cycleId, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Cycle> createCycle(CreateCycleInput input, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Cycle> updateCycle(QString cycleId, UpdateCycleInput input,
                                           CancellationToken cancel = {}) = 0;
    // The input decides whether incomplete issues move to another cycle in the same call. The
    // result holds the cycle with an incomplete and a moved count.
    virtual QCoro::Task<CloseCycleResult> closeCycle(QString cycleId, CloseCycleInput input,
                                                     CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<QList<Initiative>> listInitiatives(std::optional<QString> q, bool includeArchived,
                                                           bool archivedOnly, OffsetPage page,
                                                           CancellationToken cancel = {}) = 0;
    // Returns the page's whole bundle, where the list gives bare initiatives.
    virtual QCoro::Task<InitiativeDetail> fetchInitiative(QString initiativeId,
                                                          CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<UpdatesPage<InitiativeUpdate>>
    listInitiativeUpdates(QString initiativeId, std::optional<HistoryCursor> cursor, qint64 limit,
                          CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<Initiative> createInitiative(CreateInitiativeInput input,
                                                     CancellationToken cancel = {}) = 0;
    // A companyIds list in the input stands for the complete set, so start from the current
    // companies when adding one.
    virtual QCoro::Task<Initiative> updateInitiative(QString initiativeId, UpdateInitiativeInput input,
                                                     CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<InitiativeUpdate> postInitiativeUpdate(QString initiativeId,
                                                               PostStatusUpdateInput input,
                                                               CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<InitiativeUpdate> editInitiativeUpdate(QString initiativeId, QString updateId,
                                                               EditStatusUpdateInput input,
                                                               CancellationToken cancel = {}) = 0;
    // The kind has to fit the id: both go into the request, and nothing in the signature ties them
    // together.
    virtual QCoro::Task<GenericResumeContext> fetchPlanningResume(EntityType kind, QString id,
                                                                  CancellationToken cancel = {}) = 0;
};

} // namespace orvane
