/*
 * Turns planning calls into HTTP requests and typed replies. Each method builds a path, wraps it
 * in an Endpoint (get for reads, json or emptyObject with a WriteKind for writes), awaits
 * sendAndDecode and returns either the decoded value or the payload taken out of its envelope. The
 * lists of projects, cycles and initiatives page by offset, while status updates page by a history
 * cursor. No method handles errors or cancellation itself: the token is passed on to
 * sendAndDecode, and what that throws reaches the awaiting caller.
 */
#include "api/core/OrvaneClient.h"

namespace orvane {

namespace {

// The id passes through pathComponent by itself, so the slashes that structure the path come from
// the literals. A plain id such as p1 gives "/projects/p1", and callers append "/updates" or
// "/milestones" afterwards.
QString projectPath(const QString& projectId) {
    return QStringLiteral("/projects/") + pathComponent(projectId);
}
// Built like projectPath; closeCycle appends "/close" to it.
QString cyclePath(const QString& cycleId) {
    return QStringLiteral("/cycles/") + pathComponent(cycleId);
}
// Base for the initiative's own route and for the "/updates" routes below it.
QString initiativePath(const QString& initiativeId) {
    return QStringLiteral("/initiatives/") + pathComponent(initiativeId);
}

// Filter items first, then the page's "limit" and "offset", which are always sent.
QList<QueryItem> listQuery(const QList<std::pair<QString, std::optional<QString>>>& filters,
                           const OffsetPage& page) {
    // Unset filters are handed over as empty optionals, which leaves their treatment to
    // makeQueryItems. For a cycle list, the items for q and teamKey come ahead of those of the
    // page.
    QList<QueryItem> items = makeQueryItems(filters);
    items.append(page.queryItems());
    return items;
}

} // namespace

QCoro::Task<QList<Project>> OrvaneClient::listProjects(std::optional<QString> q,
                                                       std::optional<QString> teamKey, bool unassignedOnly,
                                                       std::optional<QString> initiativeId,
                                                       bool includeArchived, bool archivedOnly,
                                                       OffsetPage page, CancellationToken cancel) {
    // Keeps the client alive while the request is in flight: the coroutine frame holds this
    // pointer across co_await, so the last outside owner may let go meanwhile. It needs a client
    // already owned by a std::shared_ptr, otherwise it throws std::bad_weak_ptr. The other methods
    // here start the same way for the same reason.
    auto self = shared_from_this();
    // Both archive flags are handed over whatever their values; a call that sets both is passed on
    // as it stands.
    const auto query = listQuery({{QStringLiteral("q"), q},
                                  {QStringLiteral("teamKey"), teamKey},
                                  {QStringLiteral("unassignedOnly"), queryFlag(unassignedOnly)},
                                  {QStringLiteral("initiativeId"), initiativeId},
                                  {QStringLiteral("includeArchived"), queryFlag(includeArchived)},
                                  {QStringLiteral("archivedOnly"), queryFlag(archivedOnly)}},
                                 page);
    const auto envelope =
        co_await sendAndDecode<ProjectsEnvelope>(Endpoint::get(QStringLiteral("/projects"), query), cancel);
    // The envelope is const, so the list is copied out, which for a QList only shares its data.
    co_return envelope.projects;
}

QCoro::Task<ProjectDetail> OrvaneClient::fetchProject(QString projectId, CancellationToken cancel) {
    // The reply is the bundle itself, with no envelope to unwrap, so it is returned as decoded.
    auto self = shared_from_this();
    co_return co_await sendAndDecode<ProjectDetail>(Endpoint::get(projectPath(projectId)), cancel);
}

QCoro::Task<UpdatesPage<ProjectUpdate>> OrvaneClient::listProjectUpdates(QString projectId,
                                                                         std::optional<HistoryCursor> cursor,
                                                                         qint64 limit,
                                                                         CancellationToken cancel) {
    auto self = shared_from_this();
    // Cursor paging takes the place of listQuery here. An unset cursor is passed on as it is, and
    // the helper takes limit first, the reverse of this method's order.
    co_return co_await sendAndDecode<UpdatesPage<ProjectUpdate>>(
        Endpoint::get(projectPath(projectId) + QStringLiteral("/updates"),
                      HistoryCursor::queryItems(limit, cursor)),
        cancel);
}

QCoro::Task<Project> OrvaneClient::createProject(CreateProjectInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    // The result is the project read from the reply, not an echo of the input, so take the new id
    // and dates from it.
    const auto envelope = co_await sendAndDecode<ProjectEnvelope>(
        Endpoint::json(WriteKind::createProject, HTTPMethod::post, QStringLiteral("/projects"), input),
        cancel);
    co_return envelope.project;
}

QCoro::Task<Project> OrvaneClient::updateProject(QString projectId, UpdateProjectInput input,
                                                 CancellationToken cancel) {
    auto self = shared_from_this();
    // The body holds just what the input encodes: with only the name set, it has that one key.
    const auto envelope = co_await sendAndDecode<ProjectEnvelope>(
        Endpoint::json(WriteKind::updateProject, HTTPMethod::patch, projectPath(projectId), input), cancel);
    co_return envelope.project;
}

QCoro::Task<ProjectMilestone> OrvaneClient::createMilestone(QString projectId, MilestoneInput input,
                                                            CancellationToken cancel) {
    auto self = shared_from_this();
    // A milestone is created under its project's path, so the project is named there and not in
    // the input.
    const auto envelope = co_await sendAndDecode<MilestoneEnvelope>(
        Endpoint::json(WriteKind::createMilestone, HTTPMethod::post,
                       projectPath(projectId) + QStringLiteral("/milestones"), input),
        cancel);
    co_return envelope.milestone;
}

QCoro::Task<ProjectMilestone> OrvaneClient::updateMilestone(QString projectId, QString milestoneId,
                                                            UpdateMilestoneInput input,
                                                            CancellationToken cancel) {
    auto self = shared_from_this();
    // Milestone m2 of project p1 is addressed as "/projects/p1/milestones/m2". Each id gets its
    // own pathComponent call, so the slash between them stays a separator.
    const auto envelope = co_await sendAndDecode<MilestoneEnvelope>(
        Endpoint::json(WriteKind::updateMilestone, HTTPMethod::patch,
                       projectPath(projectId) + QStringLiteral("/milestones/") + pathComponent(milestoneId),
                       input),
        cancel);
    co_return envelope.milestone;
}

QCoro::Task<ProjectMilestone> OrvaneClient::deleteMilestone(QString projectId, QString milestoneId,
                                                            CancellationToken cancel) {
    auto self = shared_from_this();
    // There is no input record to encode, so the endpoint is built with emptyObject. The reply
    // must still carry the milestone, since it is decoded like those of the other milestone
    // writes.
    const auto envelope = co_await sendAndDecode<MilestoneEnvelope>(
        Endpoint::emptyObject(WriteKind::deleteMilestone, HTTPMethod::del,
                              projectPath(projectId) + QStringLiteral("/milestones/") +
                                  pathComponent(milestoneId)),
        cancel);
    co_return envelope.milestone;
}

QCoro::Task<ProjectUpdate> OrvaneClient::postProjectUpdate(QString projectId, PostStatusUpdateInput input,
                                                           CancellationToken cancel) {
    auto self = shared_from_this();
    // UpdateEnvelope also serves initiative updates; its template argument selects the record type
    // inside, so it has to match the route.
    const auto envelope = co_await sendAndDecode<UpdateEnvelope<ProjectUpdate>>(
        Endpoint::json(WriteKind::postProjectUpdate, HTTPMethod::post,
                       projectPath(projectId) + QStringLiteral("/updates"), input),
        cancel);
    co_return envelope.update;
}

QCoro::Task<ProjectUpdate> OrvaneClient::editProjectUpdate(QString projectId, QString updateId,
                                                           EditStatusUpdateInput input,
                                                           CancellationToken cancel) {
    auto self = shared_from_this();
    // One route serves both kinds of edit. The input's codec writes either health with bodyMd or
    // archived alone, so archiving an update is also a patch, not a delete.
    const auto envelope = co_await sendAndDecode<UpdateEnvelope<ProjectUpdate>>(
        Endpoint::json(WriteKind::editProjectUpdate, HTTPMethod::patch,
                       projectPath(projectId) + QStringLiteral("/updates/") + pathComponent(updateId), input),
        cancel);
    co_return envelope.update;
}

QCoro::Task<QList<Cycle>> OrvaneClient::listCycles(std::optional<QString> q, std::optional<QString> teamKey,
                                                   OffsetPage page, CancellationToken cancel) {
    auto self = shared_from_this();
    // The same two-step query as for projects, with the team given by key rather than by id.
    const auto query = listQuery({{QStringLiteral("q"), q}, {QStringLiteral("teamKey"), teamKey}}, page);
    const auto envelope =
        co_await sendAndDecode<CyclesEnvelope>(Endpoint::get(QStringLiteral("/cycles"), query), cancel);
    co_return envelope.cycles;
}

QCoro::Task<Cycle> OrvaneClient::fetchCycle(QString cycleId, CancellationToken cancel) {
    auto self = shared_from_this();
    // Unlike fetchProject and fetchInitiative, a single cycle comes wrapped, under "cycle", and
    // has to be unwrapped.
    const auto envelope = co_await sendAndDecode<CycleEnvelope>(Endpoint::get(cyclePath(cycleId)), cancel);
    co_return envelope.cycle;
}

QCoro::Task<Cycle> OrvaneClient::createCycle(CreateCycleInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    // The path does not name the team; it travels in the body as teamKey.
    const auto envelope = co_await sendAndDecode<CycleEnvelope>(
        Endpoint::json(WriteKind::createCycle, HTTPMethod::post, QStringLiteral("/cycles"), input), cancel);
    co_return envelope.cycle;
}

QCoro::Task<Cycle> OrvaneClient::updateCycle(QString cycleId, UpdateCycleInput input,
                                             CancellationToken cancel) {
    auto self = shared_from_this();
    // Fetch, create and update share this envelope, so a change to its key affects all three.
    const auto envelope = co_await sendAndDecode<CycleEnvelope>(
        Endpoint::json(WriteKind::updateCycle, HTTPMethod::patch, cyclePath(cycleId), input), cancel);
    co_return envelope.cycle;
}

QCoro::Task<CloseCycleResult> OrvaneClient::closeCycle(QString cycleId, CloseCycleInput input,
                                                       CancellationToken cancel) {
    auto self = shared_from_this();
    // Closing is a post to its own route rather than a status change through updateCycle. The
    // reply goes back whole, so that the caller gets the counts as well as the cycle.
    co_return co_await sendAndDecode<CloseCycleResult>(
        Endpoint::json(WriteKind::closeCycle, HTTPMethod::post, cyclePath(cycleId) + QStringLiteral("/close"),
                       input),
        cancel);
}

QCoro::Task<QList<Initiative>> OrvaneClient::listInitiatives(std::optional<QString> q, bool includeArchived,
                                                             bool archivedOnly, OffsetPage page,
                                                             CancellationToken cancel) {
    auto self = shared_from_this();
    // Built as in listProjects, but initiatives have no team filter.
    const auto query = listQuery({{QStringLiteral("q"), q},
                                  {QStringLiteral("includeArchived"), queryFlag(includeArchived)},
                                  {QStringLiteral("archivedOnly"), queryFlag(archivedOnly)}},
                                 page);
    const auto envelope = co_await sendAndDecode<InitiativesEnvelope>(
        Endpoint::get(QStringLiteral("/initiatives"), query), cancel);
    co_return envelope.initiatives;
}

QCoro::Task<InitiativeDetail> OrvaneClient::fetchInitiative(QString initiativeId, CancellationToken cancel) {
    auto self = shared_from_this();
    // Returns the full bundle, whereas listing, creating and updating give bare Initiative values.
    // The projects and deals around an initiative are therefore not in the answer to an update.
    co_return co_await sendAndDecode<InitiativeDetail>(Endpoint::get(initiativePath(initiativeId)), cancel);
}

QCoro::Task<UpdatesPage<InitiativeUpdate>>
OrvaneClient::listInitiativeUpdates(QString initiativeId, std::optional<HistoryCursor> cursor, qint64 limit,
                                    CancellationToken cancel) {
    auto self = shared_from_this();
    // Paged like listProjectUpdates, but decoded into the initiative's own update record.
    co_return co_await sendAndDecode<UpdatesPage<InitiativeUpdate>>(
        Endpoint::get(initiativePath(initiativeId) + QStringLiteral("/updates"),
                      HistoryCursor::queryItems(limit, cursor)),
        cancel);
}

QCoro::Task<Initiative> OrvaneClient::createInitiative(CreateInitiativeInput input,
                                                       CancellationToken cancel) {
    auto self = shared_from_this();
    // Initiative has no company list, so the companyIds sent in the input are not reflected in the
    // returned value.
    const auto envelope = co_await sendAndDecode<InitiativeEnvelope>(
        Endpoint::json(WriteKind::createInitiative, HTTPMethod::post, QStringLiteral("/initiatives"), input),
        cancel);
    co_return envelope.initiative;
}

QCoro::Task<Initiative> OrvaneClient::updateInitiative(QString initiativeId, UpdateInitiativeInput input,
                                                       CancellationToken cancel) {
    auto self = shared_from_this();
    // Archiving goes through here too, with archived set in the input; there is no delete call for
    // initiatives.
    const auto envelope = co_await sendAndDecode<InitiativeEnvelope>(
        Endpoint::json(WriteKind::updateInitiative, HTTPMethod::patch, initiativePath(initiativeId), input),
        cancel);
    co_return envelope.initiative;
}

QCoro::Task<InitiativeUpdate> OrvaneClient::postInitiativeUpdate(QString initiativeId,
                                                                 PostStatusUpdateInput input,
                                                                 CancellationToken cancel) {
    auto self = shared_from_this();
    // Takes the same input type as postProjectUpdate; the path and the write kind make it an
    // initiative's update.
    const auto envelope = co_await sendAndDecode<UpdateEnvelope<InitiativeUpdate>>(
        Endpoint::json(WriteKind::postInitiativeUpdate, HTTPMethod::post,
                       initiativePath(initiativeId) + QStringLiteral("/updates"), input),
        cancel);
    co_return envelope.update;
}

QCoro::Task<InitiativeUpdate> OrvaneClient::editInitiativeUpdate(QString initiativeId, QString updateId,
                                                                 EditStatusUpdateInput input,
                                                                 CancellationToken cancel) {
    auto self = shared_from_this();
    // Both ids are QStrings, so swapping them compiles and yields a path to the wrong record. The
    // initiative comes first, as in the route.
    const auto envelope = co_await sendAndDecode<UpdateEnvelope<InitiativeUpdate>>(
        Endpoint::json(WriteKind::editInitiativeUpdate, HTTPMethod::patch,
                       initiativePath(initiativeId) + QStringLiteral("/updates/") + pathComponent(updateId),
                       input),
        cancel);
    co_return envelope.update;
}

QCoro::Task<GenericResumeContext> OrvaneClient::fetchPlanningResume(EntityType kind, QString id,
                                                                    CancellationToken cancel) {
    auto self = shared_from_this();
    // The kind picks the route at run time, giving "/resume/<kind>/<id>" with the kind's wire
    // value. It is not limited to planning kinds here, so the caller has to pass a fitting one.
    // Both parts go through pathComponent separately, which keeps the slash between them a
    // separator.
    co_return co_await sendAndDecode<GenericResumeContext>(
        Endpoint::get(QStringLiteral("/resume/") + pathComponent(kind.wireValue()) + QLatin1Char('/') +
                      pathComponent(id)),
        cancel);
}

} // namespace orvane
