/*
 * Connects the assistant's tools to the service: reads go straight to it, writes go through a
 * RecordWrites road. A write method packs a record key, words for the person and a function that
 * sends, often with a second function that reads the record again and a check whether the change
 * landed. written() and removed() look up the road at that moment and hand the package over. The
 * listings of projects and cycles take the team scope when they are called. The static converters
 * at the end turn the assistant's loose inputs into the service's own and refuse those without a
 * needed name or a change.
 */
#include "ai/dispatch/OrvaneAssistantAPI.h"

#include "ai/dispatch/AssistantWorkspaceContext.h"
#include "kit/app/AppServices.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/ActionsStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordKeys.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Absent, empty and blank text all come back as nullopt, and "  Acme " comes back as "Acme", so
// callers have one case to test for "nothing given".
std::optional<QString> trimmed(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QString value = text->trimmed();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

std::optional<QList<QString>> cleanedList(const std::optional<QList<QString>>& list) {
    if (!list)
        return std::nullopt;
    // Example: {" a ", ""} becomes {"a"}, with order and duplicates kept. A list of blanks alone
    // becomes nullopt, the same as no list, so an update does not take it as a wish to empty the
    // field.
    QList<QString> kept;
    for (const QString& element : *list) {
        const QString value = element.trimmed();
        if (!value.isEmpty())
            kept.append(value);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

// Update inputs only set fields: a blank text leaves the field as it is, never clears it.
Patch<QString> settingPatch(const std::optional<QString>& text) {
    // " x " sets the field to "x"; nullopt, "" and "  " all give the absent patch.
    const auto value = trimmed(text);
    return value ? Patch<QString>(*value) : Patch<QString>::absent();
}

// A client record's name, which creating one needs; `kind` names the record ("contact").
QString requiredName(const std::optional<QString>& name, const QString& kind) {
    const auto value = trimmed(name);
    if (!value)
        throw AssistantInputError(u"A "_s + kind + u" needs a name."_s);
    return *value;
}

// An update input that changes something; `kind` names the record ("contact").
template <class Input>
Input changing(Input input, const QString& kind) {
    // Tested after cleaning, so an update holding nothing but a blank name counts as empty and
    // throws here instead of reaching the service.
    if (input.isEmpty())
        throw AssistantInputError(u"There is nothing to change on that "_s + kind + u"."_s);
    return input;
}

// Up to ten pages of a hundred, one after another; any failed page fails the listing.
template <class T, class Fetch>
QCoro::Task<QList<T>> collectPages(Fetch fetch) {
    QList<T> all;
    qint64 offset = 0;
    // Example with a page size of 100: 250 records take offsets 0, 100 and 200, and the third
    // page, with 50, ends the loop. Exactly 200 records need a third, empty page to show the end.
    for (int page = 0; page < OrvaneAssistantAPI::maxPages; ++page) {
        OffsetPage window{OrvaneAssistantAPI::pageSize, offset};
        const QList<T> records = co_await fetch(window);
        all.append(records);
        if (records.size() < OrvaneAssistantAPI::pageSize)
            break;
        offset += OrvaneAssistantAPI::pageSize;
    }
    co_return all;
}

// A write whose answer the assistant does not read, as the road takes it: true once it has ended.
template <class T>
QCoro::Task<bool> ended(QCoro::Task<T> task) {
    // A failure of the task is rethrown by this await, so true stands for a write that succeeded,
    // never for one that failed.
    co_await std::move(task);
    co_return true;
}
template <class T>
QCoro::Task<void> discarded(QCoro::Task<T> task) {
    // The result is dropped, but a failure still reaches the caller through the await.
    co_await std::move(task);
}

// The record `id` among `records`; after a lost answer, one not there cannot confirm the write.
template <class T>
T listed(const QList<T>& records, const QString& id) {
    return heldRecord(records, id);
}

// Whether the record `id`, among those shown or those removed, carries every change of `input`;
// one in neither does not.
template <class Shown, class Removed, class Input>
bool carries(const QList<Shown>& shown, const QList<Removed>& removed, const QString& id,
             const Input& input) {
    // The shown records are searched first. The removed ones count too: an edit may have landed
    // before somebody deleted the record, and its text is then found among those.
    if (const qsizetype at = indexOfId(shown, id); at >= 0)
        return holdsChanges(shown.at(at), input);
    if (const qsizetype at = indexOfId(removed, id); at >= 0)
        return holdsChanges(removed.at(at), input);
    return false;
}

} // namespace

std::shared_ptr<OrvaneAssistantAPI> OrvaneAssistantAPI::of(AppServices* services) {
    // The listings follow the sidebar's team scope as it is at each call, not as it was when
    // the chat began: switching to all teams lists every team's projects and cycles.
    QPointer<AppServices> owner(services);
    // The scope is handed over as a function, not as a value. The guarded pointer turns null when
    // the services are destroyed, so an API that outlives them gets nullopt here instead of
    // following a dangling pointer.
    auto api = std::make_shared<OrvaneAssistantAPI>(
        services->api(), TeamScope([owner]() -> std::optional<QString> {
            if (!owner || !owner->workspace() || !owner->workspace()->teamScope())
                return std::nullopt;
            return owner->workspace()->teamScope()->key;
        }));
    // Looked up again for each write. Once the services or the workspace are gone the answer is
    // null, which written() and removed() turn into a failure.
    api->setWriteRoad([owner]() -> RecordWrites* {
        if (!owner || !owner->workspace())
            return nullptr;
        return &RecordWrites::of(owner->workspace(), owner);
    });
    return api;
}

std::function<std::optional<AssistantWorkspaceContext>()>
OrvaneAssistantAPI::workspaceOf(AppServices* services) {
    QPointer<AppServices> owner(services);
    // Evaluated at each call, so the context follows the workspace as it changes. It is nullopt
    // until the workspace has its meta data, while a missing session or user merely leaves the
    // user id empty.
    return [owner]() -> std::optional<AssistantWorkspaceContext> {
        if (!owner || !owner->workspace() || !owner->workspace()->meta())
            return std::nullopt;
        WorkspaceStore* workspace = owner->workspace();
        std::optional<QString> userId;
        if (owner->session()) {
            if (const std::optional<Session> session = owner->session()->state().session();
                session && session->user)
                userId = session->user->id;
        }
        return AssistantWorkspaceContext::fromMeta(*workspace->meta(), userId, workspace->teamScope(),
                                                   std::nullopt);
    };
}

template <class T>
QCoro::Task<T> OrvaneAssistantAPI::written(RecordWrite<T> write) {
    // A road function that has been set decides alone: when it returns null, the write is not
    // diverted to m_ownRoad, which serves an API without such a function.
    RecordWrites* road = m_road ? m_road() : m_ownRoad.get();
    if (!road) // never past the road: with no road left there is no session to write in
        std::rethrow_exception(droppedWriteFailure(write.what, true));
    // No page sent it (`from` stays none): every store that shows the record learns what it left.
    T answer = co_await road->write(std::move(write));
    co_return answer;
}

QCoro::Task<void> OrvaneAssistantAPI::removed(RecordRemoval removal) {
    // The same choice of road as in written(); the two must stay alike, or removals and changes
    // would follow different rules once the workspace is gone.
    RecordWrites* road = m_road ? m_road() : m_ownRoad.get();
    if (!road)
        std::rethrow_exception(droppedWriteFailure(removal.what, true));
    co_await road->remove(std::move(removal));
}

OrvaneAssistantAPI::OrvaneAssistantAPI(ServiceAPI service, TeamScope teamScope)
    : m_service(std::move(service))
    , m_teamScope(std::move(teamScope)) {}

// Fixes the team for the API's whole life: the key is copied into a scope function that gives the
// same answer at each call.
OrvaneAssistantAPI::OrvaneAssistantAPI(ServiceAPI service, std::optional<QString> teamKey)
    : OrvaneAssistantAPI(std::move(service), TeamScope([teamKey] { return teamKey; })) {}

std::optional<QString> OrvaneAssistantAPI::teamKey() const {
    // An unset scope function and a scope without a team look the same to the callers: nullopt.
    return m_teamScope ? m_teamScope() : std::nullopt;
}

QCoro::Task<QList<IssueListItem>> OrvaneAssistantAPI::listIssues(IssueListQuery query) {
    co_return co_await m_service.issues().listIssues(std::move(query));
}
QCoro::Task<IssueDetail> OrvaneAssistantAPI::fetchIssue(QString issueId) {
    co_return co_await m_service.issues().fetchIssue(std::move(issueId));
}
QCoro::Task<Issue> OrvaneAssistantAPI::createIssue(CreateIssueInput input, QUuid idempotencyKey) {
    // The functions in a write capture copies of the service and the inputs rather than
    // references, because the road may run them later, when the write's turn comes. The other
    // write methods follow the same pattern.
    const ServiceAPI service = m_service;
    // Queued under the list's key, since a new issue has no id before the service answers. The
    // idempotency key is captured with the input, so running this function again sends the same
    // key.
    RecordWrite<Issue> write{
        RecordKey::issue.list(),
        u"the new issue \u201c%1\u201d"_s.arg(input.title),
        [service, input, idempotencyKey] { return service.issues().createIssue(input, idempotencyKey); },
        {},
        {},
        {}};
    Issue issue = co_await written(std::move(write));
    co_return issue;
}
QCoro::Task<Issue> OrvaneAssistantAPI::updateIssue(QString issueId, UpdateIssueInput input) {
    // The change ignores the issue it is given, so nothing has to be read before sending: the
    // input goes out as it was proposed.
    return issueWrite(
        std::move(issueId), [input](const IssueDetail&) { return input; }, false);
}
QCoro::Task<Issue> OrvaneAssistantAPI::changeIssue(QString issueId, IssueChange change) {
    // Reads the issue when the write's turn comes, so the change is worked out from what the
    // service holds then and not from what the chat saw earlier.
    return issueWrite(std::move(issueId), std::move(change), true);
}
QCoro::Task<Issue> OrvaneAssistantAPI::issueWrite(QString issueId, IssueChange change, bool readFirst) {
    const ServiceAPI service = m_service;
    // Stays empty unless readFirst is set. A change passed without the read must not rely on its
    // argument, as updateIssue's does not.
    std::function<QCoro::Task<IssueDetail>()> read;
    if (readFirst)
        read = [service, issueId] { return service.issues().fetchIssue(issueId); };
    // Shared by the sending function, which fills it, and the landed check, which compares the
    // record with it. It is empty until the change has been built, and the check answers false in
    // that case.
    const auto built = std::make_shared<std::optional<UpdateIssueInput>>();
    RecordWrite<Issue> write{
        RecordKey::issue(issueId),
        u"the issue"_s,
        builtInItsTurn<IssueDetail, Issue>(read,
                                           [service, issueId, change, built](const IssueDetail& held) {
                                               *built = change(held);
                                               // Sends the stored input, not a second result of
                                               // change(), so that what is sent and what is later
                                               // looked for are the same.
                                               return service.issues().updateIssue(issueId, **built);
                                           }),
        [service, issueId]() -> QCoro::Task<Issue> {
            // The service reads whole details, while the check compares a plain Issue, so that
            // part is taken out.
            const IssueDetail detail = co_await service.issues().fetchIssue(issueId);
            co_return detail.issue;
        },
        [built](const Issue& held) { return *built && holdsChanges(held, **built); },
        {}};
    Issue issue = co_await written(std::move(write));
    co_return issue;
}
// The thread's writes (comments, links, relations) share the issue page's line for them.
QCoro::Task<void> OrvaneAssistantAPI::addComment(QString issueId, QString bodyMd) {
    const ServiceAPI service = m_service;
    AddCommentInput input;
    input.bodyMd = std::move(bodyMd);
    // The write carries a bool because the assistant does not read the comment back; ended()
    // supplies it. There is no reread: no comment id is known here that could be looked up.
    RecordWrite<bool> write{
        RecordKey::issueThread(issueId),
        u"a comment on the issue"_s,
        [service, issueId, input] { return ended(service.issues().addComment(issueId, input)); },
        {},
        {},
        {}};
    co_await written(std::move(write));
}
QCoro::Task<void> OrvaneAssistantAPI::editComment(QString issueId, QString commentId,
                                                  EditCommentInput input) {
    const ServiceAPI service = m_service;
    // The reread answers the question itself, whether the comment now holds the edit, so the check
    // after it just passes the bool on.
    RecordWrite<bool> write{RecordKey::issueThread(issueId),
                            u"a comment on the issue"_s,
                            [service, issueId, commentId, input] {
                                return ended(service.issues().editComment(issueId, commentId, input));
                            },
                            [service, issueId, commentId, input]() -> QCoro::Task<bool> {
                                const IssueDetail detail = co_await service.issues().fetchIssue(issueId);
                                // Deleted comments are searched as well, so an edit that landed
                                // just before the comment was deleted still counts as landed.
                                co_return carries(detail.comments, detail.deletedComments, commentId, input);
                            },
                            [](bool landed) { return landed; },
                            {}};
    co_await written(std::move(write));
}
QCoro::Task<IssueRelation> OrvaneAssistantAPI::linkRelation(QString issueId, LinkRelationInput input) {
    const ServiceAPI service = m_service;
    // Sent without a reread or a check, as the new relation's id comes with the answer.
    RecordWrite<IssueRelation> write{
        RecordKey::issueThread(issueId),
        u"the issue's links to other issues"_s,
        [service, issueId, input] { return service.issues().linkRelation(issueId, input); },
        {},
        {},
        {}};
    IssueRelation relation = co_await written(std::move(write));
    co_return relation;
}
QCoro::Task<void> OrvaneAssistantAPI::removeRelation(QString issueId, QString relationId) {
    const ServiceAPI service = m_service;
    // A removal has no record to return, so it goes through removed() with a task that yields
    // nothing.
    RecordRemoval removal{RecordKey::issueThread(issueId),
                          u"the issue's links to other issues"_s,
                          [service, issueId, relationId] {
                              return discarded(service.issues().removeRelation(issueId, relationId));
                          },
                          [service, issueId, relationId]() -> QCoro::Task<bool> {
                              const IssueDetail detail = co_await service.issues().fetchIssue(issueId);
                              // True means the relation is still there, thus not removed: the
                              // opposite sense of the landed checks used for changes. Turning it
                              // round would report a removal that never happened as done.
                              co_return indexOfId(detail.relations, relationId) >= 0;
                          },
                          {}};
    co_await removed(std::move(removal));
}
QCoro::Task<IssueAttachment> OrvaneAssistantAPI::addAttachmentLink(QString issueId,
                                                                   AddAttachmentLinkInput input) {
    const ServiceAPI service = m_service;
    // The title goes into the words for the person, and the complete input is what is sent. Like a
    // new relation, the link gets its id from the answer, so no reread is given.
    RecordWrite<IssueAttachment> write{
        RecordKey::issueThread(issueId),
        u"the link \u201c%1\u201d"_s.arg(input.title),
        [service, issueId, input] { return service.issues().addAttachmentLink(issueId, input); },
        {},
        {},
        {}};
    IssueAttachment attachment = co_await written(std::move(write));
    co_return attachment;
}
QCoro::Task<void> OrvaneAssistantAPI::removeAttachment(QString issueId, QString attachmentId) {
    const ServiceAPI service = m_service;
    // Shares the issue's thread key with comments and relations, and follows removeRelation in
    // form.
    RecordRemoval removal{RecordKey::issueThread(issueId),
                          u"the issue's links"_s,
                          [service, issueId, attachmentId] {
                              return discarded(service.issues().removeAttachment(issueId, attachmentId));
                          },
                          [service, issueId, attachmentId]() -> QCoro::Task<bool> {
                              const IssueDetail detail = co_await service.issues().fetchIssue(issueId);
                              // Again true while the link is still listed, as in removeRelation.
                              co_return indexOfId(detail.attachments, attachmentId) >= 0;
                          },
                          {}};
    co_await removed(std::move(removal));
}
QCoro::Task<IssueResumeContext> OrvaneAssistantAPI::fetchIssueResume(QString issueId) {
    co_return co_await m_service.issues().fetchIssueResume(std::move(issueId));
}
QCoro::Task<GenericResumeContext> OrvaneAssistantAPI::fetchPlanningResume(EntityType kind, QString id) {
    co_return co_await m_service.planning().fetchPlanningResume(kind, std::move(id));
}
QCoro::Task<SearchResultsPage> OrvaneAssistantAPI::search(QString query, QList<SearchEntityType> types,
                                                          qint64 offset, qint64 limit) {
    // The window takes the limit first and the offset second, the reverse of this method's
    // parameters. Both are whole numbers, so a swap would compile unnoticed.
    OffsetPage window{limit, offset};
    co_return co_await m_service.search().search(std::move(query), std::move(types), std::nullopt, window);
}

QCoro::Task<QList<Project>> OrvaneAssistantAPI::listProjects(std::optional<QString> teamKey,
                                                             CancellationToken cancel) {
    // A team passed in goes before the sidebar's scope. The scope is read once, as the function is
    // built, so all pages of one listing belong to the same team even if the person switches
    // meanwhile. The service is captured by copy because the pages are fetched after this method
    // has returned.
    return collectPages<Project>(
        [service = m_service, team = teamKey ? teamKey : this->teamKey(), cancel](OffsetPage page) {
            return service.planning().listProjects(std::nullopt, team, false, std::nullopt, false, false,
                                                   page, cancel);
        });
}
QCoro::Task<ProjectDetail> OrvaneAssistantAPI::fetchProject(QString projectId) {
    co_return co_await m_service.planning().fetchProject(std::move(projectId));
}
QCoro::Task<Project> OrvaneAssistantAPI::createProject(CreateProjectInput input) {
    const ServiceAPI service = m_service;
    // Creations of projects queue under the list's key, and the name serves only to tell the
    // person which one is meant.
    RecordWrite<Project> write{RecordKey::project.list(),
                               u"the new project \u201c%1\u201d"_s.arg(input.name),
                               [service, input] { return service.planning().createProject(input); },
                               {},
                               {},
                               {}};
    Project project = co_await written(std::move(write));
    co_return project;
}
QCoro::Task<Project> OrvaneAssistantAPI::updateProject(QString projectId, UpdateProjectInput input) {
    const ServiceAPI service = m_service;
    // Keyed by the project's id. The input is captured twice, once to send it and once to compare
    // it with the project read again after a lost answer.
    RecordWrite<Project> write{
        RecordKey::project(projectId),
        u"the project"_s,
        [service, projectId, input] { return service.planning().updateProject(projectId, input); },
        [service, projectId]() -> QCoro::Task<Project> {
            // Takes the project out of its detail, since holdsChanges compares a plain Project
            // here.
            const ProjectDetail detail = co_await service.planning().fetchProject(projectId);
            co_return detail.project;
        },
        [input](const Project& held) { return holdsChanges(held, input); },
        {}};
    Project project = co_await written(std::move(write));
    co_return project;
}
QCoro::Task<ProjectMilestone> OrvaneAssistantAPI::createMilestone(QString projectId, MilestoneInput input) {
    const ServiceAPI service = m_service;
    // The key names the project, because the milestone has no id yet; updateMilestone can use the
    // milestone's own.
    RecordWrite<ProjectMilestone> write{
        RecordKey::projectMilestones(projectId),
        u"the new milestone \u201c%1\u201d"_s.arg(input.name),
        [service, projectId, input] { return service.planning().createMilestone(projectId, input); },
        {},
        {},
        {}};
    ProjectMilestone milestone = co_await written(std::move(write));
    co_return milestone;
}
QCoro::Task<ProjectMilestone> OrvaneAssistantAPI::updateMilestone(QString projectId, QString milestoneId,
                                                                  UpdateMilestoneInput input) {
    const ServiceAPI service = m_service;
    RecordWrite<ProjectMilestone> write{
        RecordKey::milestone(milestoneId),
        u"the milestone"_s,
        [service, projectId, milestoneId, input] {
            return service.planning().updateMilestone(projectId, milestoneId, input);
        },
        [service, projectId, milestoneId]() -> QCoro::Task<ProjectMilestone> {
            // The milestone is read through its project, which is why the project's id is needed
            // beside the milestone's own, although the key uses the latter alone.
            const ProjectDetail detail = co_await service.planning().fetchProject(projectId);
            co_return listed(detail.milestones, milestoneId);
        },
        [input](const ProjectMilestone& held) { return holdsChanges(held, input); },
        {}};
    ProjectMilestone milestone = co_await written(std::move(write));
    co_return milestone;
}
QCoro::Task<ProjectUpdate> OrvaneAssistantAPI::postProjectUpdate(QString projectId,
                                                                 PostStatusUpdateInput input) {
    const ServiceAPI service = m_service;
    // A new update is keyed by its project, while the edit of an existing one, in
    // projectUpdateWrite, is keyed by the update itself.
    RecordWrite<ProjectUpdate> write{
        RecordKey::projectUpdates(projectId),
        u"a status update of the project"_s,
        [service, projectId, input] { return service.planning().postProjectUpdate(projectId, input); },
        {},
        {},
        {}};
    ProjectUpdate update = co_await written(std::move(write));
    co_return update;
}
QCoro::Task<void> OrvaneAssistantAPI::editProjectUpdate(QString projectId, QString updateId,
                                                        EditStatusUpdateInput input) {
    // The edit ignores the held update, so no read comes before it, just as updateIssue does for
    // issues.
    return projectUpdateWrite(
        std::move(projectId), std::move(updateId),
        [input](const std::optional<ProjectUpdate>&) { return input; }, false);
}
QCoro::Task<void> OrvaneAssistantAPI::changeProjectUpdate(QString projectId, QString updateId,
                                                          ProjectUpdateEdit edit) {
    // Here the edit is worked out from the update as read at its turn.
    return projectUpdateWrite(std::move(projectId), std::move(updateId), std::move(edit), true);
}
QCoro::Task<void> OrvaneAssistantAPI::projectUpdateWrite(QString projectId, QString updateId,
                                                         ProjectUpdateEdit edit, bool readFirst) {
    const ServiceAPI service = m_service;
    std::function<QCoro::Task<std::optional<ProjectUpdate>>()> read;
    if (readFirst) {
        read = [service, projectId, updateId]() -> QCoro::Task<std::optional<ProjectUpdate>> {
            const ProjectDetail detail = co_await service.planning().fetchProject(projectId);
            // Stays nullopt when the project no longer lists the update, for example after its
            // deletion. The edit function receives that nullopt and has to cope with it.
            std::optional<ProjectUpdate> held;
            if (const qsizetype at = indexOfId(detail.updates, updateId); at >= 0)
                held = detail.updates.at(at);
            co_return held;
        };
    }
    // Filled as the write is sent and read by the reread function below, which needs it to know
    // what to look for.
    const auto built = std::make_shared<std::optional<EditStatusUpdateInput>>();
    RecordWrite<bool> write{
        RecordKey::projectUpdate(updateId),
        u"the status update of the project"_s,
        builtInItsTurn<std::optional<ProjectUpdate>, bool>(
            read,
            [service, projectId, updateId, edit, built](const std::optional<ProjectUpdate>& held) {
                *built = edit(held);
                return ended(service.planning().editProjectUpdate(projectId, updateId, **built));
            }),
        [service, projectId, updateId, built]() -> QCoro::Task<bool> {
            const ProjectDetail detail = co_await service.planning().fetchProject(projectId);
            // The has_value() test must come first: before the edit has been built there is
            // nothing to compare, and dereferencing the empty optional would be undefined. Deleted
            // updates count too, as for comments.
            co_return built->has_value() && carries(detail.updates, detail.deletedUpdates, updateId, **built);
        },
        [](bool landed) { return landed; },
        {}};
    co_await written(std::move(write));
}
QCoro::Task<QList<Initiative>> OrvaneAssistantAPI::listInitiatives(std::optional<QString> query,
                                                                   CancellationToken cancel) {
    // Takes the query but no team: unlike projects and cycles, initiatives are listed without
    // regard to the scope. The query and the cancellation token go along with each page.
    return collectPages<Initiative>([service = m_service, query, cancel](OffsetPage page) {
        return service.planning().listInitiatives(query, false, false, page, cancel);
    });
}
QCoro::Task<InitiativeDetail> OrvaneAssistantAPI::fetchInitiative(QString initiativeId) {
    co_return co_await m_service.planning().fetchInitiative(std::move(initiativeId));
}
QCoro::Task<Initiative> OrvaneAssistantAPI::createInitiative(CreateInitiativeInput input) {
    const ServiceAPI service = m_service;
    // Follows createProject: the list's key, since no id exists, and no reread.
    RecordWrite<Initiative> write{RecordKey::initiative.list(),
                                  u"the new initiative \u201c%1\u201d"_s.arg(input.name),
                                  [service, input] { return service.planning().createInitiative(input); },
                                  {},
                                  {},
                                  {}};
    Initiative initiative = co_await written(std::move(write));
    co_return initiative;
}
QCoro::Task<Initiative> OrvaneAssistantAPI::updateInitiative(QString initiativeId,
                                                             UpdateInitiativeInput input) {
    const ServiceAPI service = m_service;
    // Follows updateProject: sent by id and, after a lost answer, compared with the initiative
    // read again.
    RecordWrite<Initiative> write{
        RecordKey::initiative(initiativeId),
        u"the initiative"_s,
        [service, initiativeId, input] { return service.planning().updateInitiative(initiativeId, input); },
        [service, initiativeId]() -> QCoro::Task<Initiative> {
            const InitiativeDetail detail = co_await service.planning().fetchInitiative(initiativeId);
            co_return detail.initiative;
        },
        [input](const Initiative& held) { return holdsChanges(held, input); },
        {}};
    Initiative initiative = co_await written(std::move(write));
    co_return initiative;
}
QCoro::Task<InitiativeUpdate> OrvaneAssistantAPI::postInitiativeUpdate(QString initiativeId,
                                                                       PostStatusUpdateInput input) {
    const ServiceAPI service = m_service;
    // Keyed by the initiative, as the new update has no id yet.
    RecordWrite<InitiativeUpdate> write{RecordKey::initiativeUpdates(initiativeId),
                                        u"a status update of the initiative"_s,
                                        [service, initiativeId, input] {
                                            return service.planning().postInitiativeUpdate(initiativeId,
                                                                                           input);
                                        },
                                        {},
                                        {},
                                        {}};
    InitiativeUpdate update = co_await written(std::move(write));
    co_return update;
}
QCoro::Task<QList<Cycle>> OrvaneAssistantAPI::listCycles(std::optional<QString> teamKey,
                                                         CancellationToken cancel) {
    // The team is chosen as in listProjects: the argument first, else the scope as it is at the
    // call, fixed for all pages.
    return collectPages<Cycle>(
        [service = m_service, team = teamKey ? teamKey : this->teamKey(), cancel](OffsetPage page) {
            return service.planning().listCycles(std::nullopt, team, page, cancel);
        });
}
QCoro::Task<Cycle> OrvaneAssistantAPI::createCycle(CreateCycleInput input) {
    const ServiceAPI service = m_service;
    // The words name no title, unlike those of a new project or initiative.
    RecordWrite<Cycle> write{RecordKey::cycle.list(),
                             u"the new cycle"_s,
                             [service, input] { return service.planning().createCycle(input); },
                             {},
                             {},
                             {}};
    Cycle cycle = co_await written(std::move(write));
    co_return cycle;
}
QCoro::Task<CloseCycleResult> OrvaneAssistantAPI::closeCycle(QString cycleId, CloseCycleInput input) {
    const ServiceAPI service = m_service;
    // Keyed by the cycle being closed. No reread is given, so this write brings nothing of its own
    // that could confirm the closing after a lost answer.
    RecordWrite<CloseCycleResult> write{
        RecordKey::cycle(cycleId),
        u"the cycle"_s,
        [service, cycleId, input] { return service.planning().closeCycle(cycleId, input); },
        {},
        {},
        {}};
    CloseCycleResult closed = co_await written(std::move(write));
    co_return closed;
}
QCoro::Task<QList<DealStage>> OrvaneAssistantAPI::listDealStages() {
    co_return co_await m_service.clients().listDealStages();
}
QCoro::Task<QList<Deal>> OrvaneAssistantAPI::listDeals(std::optional<QString> query,
                                                       std::optional<QString> stageId) {
    // One page from the start, not collectPages: at most pageSize deals come back, and a caller
    // looking for a certain one should narrow the list by query or stage.
    OffsetPage window{pageSize, 0};
    co_return co_await m_service.clients().listDeals(std::move(query), std::move(stageId), std::nullopt,
                                                     std::nullopt, false, window);
}
// A deal read again after a lost answer.
namespace {
// Shared by moveDeal and updateDeal. It returns a function, not a task, so the deal is fetched
// when that function is called; both arguments are copied in to last until then.
std::function<QCoro::Task<Deal>()> dealReread(ServiceAPI service, QString dealId) {
    return [service, dealId]() -> QCoro::Task<Deal> {
        const DealDetail detail = co_await service.clients().getDeal(dealId);
        co_return detail.deal;
    };
}
} // namespace

QCoro::Task<Deal> OrvaneAssistantAPI::moveDeal(QString dealId, MoveDealInput input) {
    const ServiceAPI service = m_service;
    // The check compares the stage alone: a deal that stands in the wanted stage counts as moved.
    RecordWrite<Deal> write{RecordKey::deal(dealId),
                            u"the deal"_s,
                            [service, dealId, input] { return service.clients().moveDeal(dealId, input); },
                            dealReread(service, dealId),
                            [stage = input.stageId](const Deal& held) { return held.stageId == stage; },
                            {}};
    Deal deal = co_await written(std::move(write));
    co_return deal;
}
QCoro::Task<Deal> OrvaneAssistantAPI::createDeal(AssistantDealInput input) {
    const ServiceAPI service = m_service;
    // Converted before anything is queued: a deal without a name fails here, and no write is
    // handed to the road.
    const CreateDealInput converted = dealCreation(input);
    RecordWrite<Deal> write{RecordKey::deal.list(),
                            u"the new deal \u201c%1\u201d"_s.arg(converted.name),
                            [service, converted] { return service.clients().createDeal(converted); },
                            {},
                            {},
                            {}};
    Deal deal = co_await written(std::move(write));
    co_return deal;
}
QCoro::Task<Deal> OrvaneAssistantAPI::updateDeal(QString dealId, AssistantDealInput input) {
    const ServiceAPI service = m_service;
    // The cleaned input serves both the sending and the check. Comparing with the raw one would
    // look for blanks that were never sent.
    const UpdateDealInput converted = dealUpdate(input);
    RecordWrite<Deal> write{
        RecordKey::deal(dealId),
        u"the deal"_s,
        [service, dealId, converted] { return service.clients().updateDeal(dealId, converted); },
        dealReread(service, dealId),
        [converted](const Deal& held) { return holdsChanges(held, converted); },
        {}};
    Deal deal = co_await written(std::move(write));
    co_return deal;
}
QCoro::Task<QList<Contact>> OrvaneAssistantAPI::listContacts(std::optional<QString> query) {
    // One page only, as for deals: at most pageSize contacts.
    OffsetPage window{pageSize, 0};
    co_return co_await m_service.clients().listContacts(std::move(query), std::nullopt, false, window);
}
QCoro::Task<Contact> OrvaneAssistantAPI::createContact(AssistantContactInput input) {
    const ServiceAPI service = m_service;
    // A missing or blank name throws at this point, ahead of the write.
    const CreateContactInput converted = contactCreation(input);
    RecordWrite<Contact> write{RecordKey::contact.list(),
                               u"the new contact \u201c%1\u201d"_s.arg(converted.name),
                               [service, converted] { return service.clients().createContact(converted); },
                               {},
                               {},
                               {}};
    Contact contact = co_await written(std::move(write));
    co_return contact;
}
QCoro::Task<Contact> OrvaneAssistantAPI::updateContact(QString contactId, AssistantContactInput input) {
    // Checked before it waits for its turn: a card that changes nothing is told so at once.
    (void)contactUpdate(input);
    // Hands over the raw input; contactWrite converts it again when its turn comes, so both ways
    // into that method end in the same conversion.
    ContactChange change = [input](const Contact&) { return input; };
    Contact contact = co_await contactWrite(std::move(contactId), std::move(change), false);
    co_return contact;
}
QCoro::Task<Contact> OrvaneAssistantAPI::changeContact(QString contactId, ContactChange change) {
    // No early check is possible here: whether anything changes is known only after the contact
    // has been read and the change applied.
    return contactWrite(std::move(contactId), std::move(change), true);
}
QCoro::Task<Contact> OrvaneAssistantAPI::contactWrite(QString contactId, ContactChange change,
                                                      bool readFirst) {
    const ServiceAPI service = m_service;
    // Empty until the update has been built in its turn; the landed check tests for that before it
    // compares.
    const auto built = std::make_shared<std::optional<UpdateContactInput>>();
    // The contact as the service holds it: read as the change's turn comes, and again after a lost answer.
    const std::function<QCoro::Task<Contact>()> read = [service, contactId]() -> QCoro::Task<Contact> {
        const ContactDetail detail = co_await service.clients().getContact(contactId);
        co_return detail.contact;
    };
    // The read function has two uses: always for the reread, and before sending only with
    // readFirst. If the change turns out empty, contactUpdate throws before the assignment to
    // *built, so nothing is sent.
    RecordWrite<Contact> write{
        RecordKey::contact(contactId),
        u"the contact"_s,
        builtInItsTurn<Contact, Contact>(readFirst ? read : std::function<QCoro::Task<Contact>()>(),
                                         [service, contactId, change, built](const Contact& held) {
                                             *built = contactUpdate(change(held));
                                             return service.clients().updateContact(contactId, **built);
                                         }),
        read,
        [built](const Contact& held) { return *built && holdsChanges(held, **built); },
        {}};
    Contact contact = co_await written(std::move(write));
    co_return contact;
}
QCoro::Task<QList<Company>> OrvaneAssistantAPI::listCompanies(std::optional<QString> query) {
    // Again a single page, so a long list of companies is cut at pageSize.
    OffsetPage window{pageSize, 0};
    co_return co_await m_service.clients().listCompanies(std::move(query), false, window);
}
QCoro::Task<Company> OrvaneAssistantAPI::createCompany(AssistantCompanyInput input) {
    const ServiceAPI service = m_service;
    // Throws without a name, before the write exists.
    const CreateCompanyInput converted = companyCreation(input);
    // The name the clients page queues its company creations under.
    RecordWrite<Company> write{RecordKey::company.list(),
                               u"the new company \u201c%1\u201d"_s.arg(converted.name),
                               [service, converted] { return service.clients().createCompany(converted); },
                               {},
                               {},
                               {}};
    Company company = co_await written(std::move(write));
    co_return company;
}
QCoro::Task<Company> OrvaneAssistantAPI::updateCompany(QString companyId, AssistantCompanyInput input) {
    (void)companyUpdate(input);
    // The conversion above is run for its exception alone. The change returns the raw input, which
    // companyWrite converts once more.
    CompanyChange change = [input](const Company&) { return input; };
    Company company = co_await companyWrite(std::move(companyId), std::move(change), false);
    co_return company;
}
QCoro::Task<Company> OrvaneAssistantAPI::changeCompany(QString companyId, CompanyChange change) {
    return companyWrite(std::move(companyId), std::move(change), true);
}
QCoro::Task<Company> OrvaneAssistantAPI::companyWrite(QString companyId, CompanyChange change,
                                                      bool readFirst) {
    const ServiceAPI service = m_service;
    // Plays the same part as in contactWrite: filled when sending, compared after a lost answer.
    const auto built = std::make_shared<std::optional<UpdateCompanyInput>>();
    // The company as the service holds it: read as the change's turn comes, and again after a lost answer.
    const std::function<QCoro::Task<Company>()> read = [service, companyId]() -> QCoro::Task<Company> {
        const CompanyDetail detail = co_await service.clients().getCompany(companyId);
        co_return detail.company;
    };
    // Built like the contact's write. With readFirst the company is fetched in its turn and the
    // change sees its present values; without it the change must ignore its argument.
    RecordWrite<Company> write{
        RecordKey::company(companyId),
        u"the company"_s,
        builtInItsTurn<Company, Company>(readFirst ? read : std::function<QCoro::Task<Company>()>(),
                                         [service, companyId, change, built](const Company& held) {
                                             *built = companyUpdate(change(held));
                                             return service.clients().updateCompany(companyId, **built);
                                         }),
        read,
        [built](const Company& held) { return *built && holdsChanges(held, **built); },
        {}};
    Company company = co_await written(std::move(write));
    co_return company;
}
QCoro::Task<QList<WorkspaceMember>> OrvaneAssistantAPI::listMembers(CancellationToken cancel) {
    // The response is kept in a named value, and just its member list is passed on.
    const MembersResponse response = co_await m_service.workspace().listMembers(cancel);
    co_return response.members;
}
QCoro::Task<WaitingList> OrvaneAssistantAPI::listWaiting(WaitingQuery query) {
    co_return co_await m_service.actions().listWaiting(std::move(query));
}
QCoro::Task<WaitingResolveResult> OrvaneAssistantAPI::resolveWaiting(QString key,
                                                                     WaitingResolution resolution) {
    const ServiceAPI service = m_service;
    // Keyed by the waiting item's own key, which also finds the item again in the reread.
    RecordWrite<WaitingResolveResult> write{
        RecordKey::waiting(key),
        u"the waiting item"_s,
        [service, key, resolution] { return service.actions().resolveWaiting(key, resolution); },
        // After a lost answer the open list read again says where the item stands now.
        [service, key]() -> QCoro::Task<WaitingResolveResult> {
            const WaitingList list = co_await service.actions().listWaiting(WaitingQuery());
            // Rebuilds a result from the list. The item stays unset when the key is no longer
            // listed, and resolutionLanded judges from that together with the resolution asked
            // for.
            WaitingResolveResult held;
            held.before.key = key;
            for (const WaitingItem& item : list.items) {
                if (item.key == key)
                    held.item = item;
            }
            co_return held;
        },
        [resolution](const WaitingResolveResult& held) { return resolutionLanded(resolution, held); },
        {}};
    WaitingResolveResult result = co_await written(std::move(write));
    co_return result;
}
QCoro::Task<InvoiceListPage> OrvaneAssistantAPI::listInvoices(InvoiceListQuery query) {
    co_return co_await m_service.invoices().listInvoices(std::move(query));
}
QCoro::Task<CustomerInvoiceDetail> OrvaneAssistantAPI::getInvoice(QString invoiceId) {
    co_return co_await m_service.invoices().getInvoice(std::move(invoiceId));
}

namespace {

RecordedInteractionSource recordingSource(DeviceRecordingKind kind) {
    // Everything but calendar maps to mail, so a new DeviceRecordingKind would need its own case
    // here as well as in toWire and recordingToolName.
    return kind == DeviceRecordingKind::calendar ? RecordedInteractionSource::appleCalendar
                                                 : RecordedInteractionSource::appleMail;
}

} // namespace

QSet<DeviceRecordingKind> OrvaneAssistantAPI::deviceRecordingKinds() const {
    QSet<DeviceRecordingKind> kinds;
    // Without a scanner no kind can be recorded, however many sources are set.
    if (!m_recording.scanner)
        return kinds;
    for (auto it = m_recording.sources.cbegin(); it != m_recording.sources.cend(); ++it) {
        // A source is a factory function and may be empty. An entry with an empty one is left out,
        // so a kind listed here can be called by recordDeviceActivity.
        if (it.value())
            kinds.insert(it.key());
    }
    return kinds;
}
QCoro::Task<std::optional<QDateTime>> OrvaneAssistantAPI::lastDeviceRecordingDate(DeviceRecordingKind kind) {
    // Stays nullopt without a scanner. The kind's source is not consulted, so a date may be known
    // for a kind that cannot be recorded now.
    std::optional<QDateTime> last;
    if (m_recording.scanner)
        last = m_recording.scanner->lastScanDate(recordingSource(kind));
    co_return last;
}
QCoro::Task<Contact> OrvaneAssistantAPI::fetchContact(QString contactId) {
    // Reads the whole detail and passes on the contact alone; fetchCompany does the same for
    // companies.
    const ContactDetail detail = co_await m_service.clients().getContact(std::move(contactId));
    Contact contact = detail.contact;
    co_return contact;
}
QCoro::Task<Company> OrvaneAssistantAPI::fetchCompany(QString companyId) {
    const CompanyDetail detail = co_await m_service.clients().getCompany(std::move(companyId));
    Company company = detail.company;
    co_return company;
}
QCoro::Task<InteractionScanReport> OrvaneAssistantAPI::recordDeviceActivity(DeviceRecordingKind kind,
                                                                            InteractionScanRange range) {
    // This guard carries the lines below: a kind in the set means that the scanner exists and the
    // source's factory is not empty, so both can be used without a further test.
    if (!deviceRecordingKinds().contains(kind))
        throw AssistantAPIError(recordingToolName(kind));
    // Local shared pointers keep the scanner and the reader alive during the scan, even if
    // m_recording is changed while it is awaited.
    const std::shared_ptr<InteractionScanner> scanner = m_recording.scanner;
    const std::shared_ptr<InteractionDeviceSource> reader = m_recording.sources.value(kind)();
    InteractionScanReport report = co_await scanner->scan(reader, range);
    co_return report;
}
QCoro::Task<QList<AddressSuggestion>> OrvaneAssistantAPI::addressSuggestions(InteractionScanReport report) {
    QList<AddressSuggestion> found =
        co_await AddressSuggestions::suggestions(std::move(report), m_service.clients());
    co_return found;
}

// For a creation, lists that are absent or all blank become empty lists, and blank optional texts
// become nullopt. Example: the name " Ann " with the emails {""} gives "Ann" and no emails; a
// blank name throws.
CreateContactInput OrvaneAssistantAPI::contactCreation(const AssistantContactInput& input) {
    CreateContactInput out;
    out.name = requiredName(input.name, u"contact"_s);
    out.companyId = trimmed(input.companyId);
    out.jobTitle = trimmed(input.jobTitle);
    out.emails = cleanedList(input.emails).value_or(QList<QString>());
    out.phones = cleanedList(input.phones).value_or(QList<QString>());
    return out;
}

// For an update, a field left out stays out. The name and the lists say so with nullopt, the
// company and the job title with an absent patch. Example: the job title " CTO " alone sets "CTO"
// and touches nothing else.
UpdateContactInput OrvaneAssistantAPI::contactUpdate(const AssistantContactInput& input) {
    UpdateContactInput out;
    out.name = trimmed(input.name);
    out.companyId = settingPatch(input.companyId);
    out.jobTitle = settingPatch(input.jobTitle);
    out.emails = cleanedList(input.emails);
    out.phones = cleanedList(input.phones);
    // Runs last, on the cleaned fields, so an input of blanks is refused like an empty one.
    return changing(std::move(out), u"contact"_s);
}

// The name is required and the description optional; domains follow the rule for a contact's
// emails.
CreateCompanyInput OrvaneAssistantAPI::companyCreation(const AssistantCompanyInput& input) {
    CreateCompanyInput out;
    out.name = requiredName(input.name, u"company"_s);
    out.descriptionMd = trimmed(input.descriptionMd);
    out.domains = cleanedList(input.domains).value_or(QList<QString>());
    return out;
}

// A blank description leaves the present one standing, and a list of blank domains counts as no
// change.
UpdateCompanyInput OrvaneAssistantAPI::companyUpdate(const AssistantCompanyInput& input) {
    UpdateCompanyInput out;
    out.name = trimmed(input.name);
    out.descriptionMd = settingPatch(input.descriptionMd);
    out.domains = cleanedList(input.domains);
    return changing(std::move(out), u"company"_s);
}

CreateDealInput OrvaneAssistantAPI::dealCreation(const AssistantDealInput& input) {
    CreateDealInput out;
    out.name = requiredName(input.name, u"deal"_s);
    out.stageId = trimmed(input.stageId);
    out.companyId = trimmed(input.companyId);
    out.ownerId = trimmed(input.ownerId);
    out.valueAmount = trimmed(input.valueAmount);
    // Passed on as given: unlike the texts around them, the contact ids are neither trimmed nor
    // freed of blanks. dealUpdate does the same.
    out.contactIds = input.contactIds;
    return out;
}

// The name and the stage are plain optionals, while company, owner and value are patches. Example:
// the stage " s2 " with a blank owner sends the stage "s2" and leaves the owner as it is.
UpdateDealInput OrvaneAssistantAPI::dealUpdate(const AssistantDealInput& input) {
    UpdateDealInput out;
    out.name = trimmed(input.name);
    out.stageId = trimmed(input.stageId);
    out.companyId = settingPatch(input.companyId);
    out.ownerId = settingPatch(input.ownerId);
    out.valueAmount = settingPatch(input.valueAmount);
    out.contactIds = input.contactIds;
    return changing(std::move(out), u"deal"_s);
}

} // namespace orvane
