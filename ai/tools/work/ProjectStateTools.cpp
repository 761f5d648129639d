// One project's state for the model, and the person's status updates on it.

#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace {

// Runs when the plan's execute function is called, after plan() has ended. The parameters are
// taken by value so that the coroutine holds its own copies across the await. The health it
// reports comes from the update the service returned, not from the input.
QCoro::Task<ToolResult> postUpdate(std::shared_ptr<AssistantAPI> api, Project project,
                                   PostStatusUpdateInput input) {
    const ProjectUpdate posted = co_await api->postProjectUpdate(project.id, input);
    ToolResult result = recordResult(u"posted"_s, u"project"_s, project.name, projectChip(project),
                                     {{u"health"_s, posted.health.wireValue()}});
    co_return result;
}

// The health or text the person left is the update's as it stands when the edit goes out, not as
// it stood when the card was made.
QCoro::Task<ToolResult> editUpdate(std::shared_ptr<AssistantAPI> api, Project project, QString updateId,
                                   EditStatusUpdateInput edit, UpdateEditFrom from) {
    // changeProjectUpdate gets a function instead of a finished edit. Given a held update, it
    // rebuilds the edit from that update's health and body; given none, it falls back to the edit
    // prepared with the card.
    AssistantAPI::ProjectUpdateEdit built = [edit, from](const std::optional<ProjectUpdate>& held) {
        return held ? from(held->health, held->bodyMd) : edit;
    };
    co_await api->changeProjectUpdate(project.id, updateId, std::move(built));
    // The result is described from the edit prepared with the card, not from what the function
    // above built.
    ToolResult result = updateEditResult(edit, u"project"_s, project.name, projectChip(project));
    co_return result;
}

} // namespace

// Puts together three sources: the resolved project record, the fetched detail for milestones and
// updates, and a separate issue query. Long lists are cut to five entries to keep the answer
// short. An unclear project name ends the call with the clarification before either request is
// made.
QCoro::Task<ToolResult> GetProjectStateTool::run(const Arguments& arguments,
                                                 const AssistantToolContext& context) {
    const auto match = co_await context.resolveProject(arguments.project);
    if (!match.isFound()) {
        ToolResult ask = *match.clarification();
        co_return ask;
    }
    const Project project = match.record();
    const QString projectId = project.id;
    const ProjectDetail detail = co_await context.api->fetchProject(projectId);
    IssueListQuery query;
    query.projectId = projectId;
    // Only these four types are asked for, so completed and canceled issues are left out of
    // openIssues and of the moreIssues count.
    query.statusTypes = {WorkflowStatusType::triage, WorkflowStatusType::backlog,
                         WorkflowStatusType::unstarted, WorkflowStatusType::started};
    query.limit = 50;
    const QList<IssueListItem> open = co_await context.api->listIssues(query);

    ToolJSON json;
    json.setString(u"project"_s, project.name);
    json.setString(u"status"_s, project.status.wireValue());
    json.setString(u"health"_s, project.health.wireValue());
    json.setOptionalString(u"lead"_s, context.meta.userName(project.leadId));
    if (project.targetDate)
        json.setString(u"target"_s, project.targetDate->isoString());
    QList<ToolJSON> issues;
    for (qsizetype i = 0; i < open.size() && i < 5; ++i)
        issues.append(context.issueSummary(open[i].issue));
    json.setObjectList(u"openIssues"_s, issues);
    // Counts what the query returned beyond the rows shown: 12 returned issues give 5 rows and
    // moreIssues 7. The query's limit of 50 bounds this number too, so it is not a total for the
    // project.
    if (open.size() > issues.size())
        json.setValue(u"moreIssues"_s, static_cast<qint64>(open.size() - issues.size()));
    // The key is left out when there are no milestones, whereas openIssues is written even when
    // empty.
    if (!detail.milestones.isEmpty()) {
        QStringList milestones;
        for (qsizetype i = 0; i < detail.milestones.size() && i < 5; ++i) {
            const ProjectMilestone& milestone = detail.milestones[i];
            // Completion wins over the date: a finished milestone with a target date reads "done",
            // an unfinished one shows its date, and one with neither reads "no date".
            const QString state = milestone.completedAt  ? u"done"_s
                                  : milestone.targetDate ? milestone.targetDate->isoString()
                                                         : u"no date"_s;
            milestones.append(milestone.name + u" ("_s + state + u")"_s);
        }
        json.setStringList(u"milestones"_s, milestones);
    }
    // Takes the first update that is not archived and stops, so which one is shown depends on the
    // order of detail.updates. If all are archived, lastUpdate is left out.
    for (const ProjectUpdate& update : detail.updates) {
        if (update.archivedAt)
            continue;
        json.setString(u"lastUpdate"_s, update.health.wireValue() + u": "_s + update.bodyMd, 140);
        break;
    }
    ToolResult result = withChip(json.render(), projectChip(project));
    co_return result;
}

// Posts nothing itself: it resolves the project and hands postUpdatePlan a function that will do
// the posting with the input it is given.
QCoro::Task<ToolPlan> PostProjectUpdateTool::plan(const Arguments& arguments,
                                                  const AssistantToolContext& context) {
    const auto match = co_await context.resolveProject(arguments.project);
    if (auto ask = unlessFound(match))
        co_return std::move(*ask);
    const Project project = match.record();
    auto api = context.api;
    // The lambda captures copies of the API pointer and the project, because the arguments and
    // context references may be gone by the time it runs.
    ToolPlan plan = postUpdatePlan(
        u"Project"_s, project.name, arguments.health, arguments.bodyMd,
        [api, project](PostStatusUpdateInput input) { return postUpdate(api, project, input); });
    co_return plan;
}

QCoro::Task<ToolPlan> EditProjectUpdateTool::plan(const Arguments& arguments,
                                                  const AssistantToolContext& context) {
    const auto match = co_await context.resolveProject(arguments.project);
    if (auto ask = unlessFound(match))
        co_return std::move(*ask);
    const Project project = match.record();
    // The updates come from a fresh fetch, since the project record from the name lookup is not
    // where they are read from.
    const QString projectId = project.id;
    const ProjectDetail detail = co_await context.api->fetchProject(projectId);
    auto api = context.api;
    // The update to edit is chosen by latestOwnUpdate from the current user's id, so the model
    // names a project and not an update. The chosen id then reaches editUpdate through the lambda,
    // along with the edit and the function that can rebuild it.
    ToolPlan plan = editUpdatePlan(
        u"Project"_s, project.name, latestOwnUpdate(detail.updates, context.meta.currentUserId),
        arguments.bodyMd, arguments.health, arguments.removed,
        [api, project](QString updateId, EditStatusUpdateInput edit, UpdateEditFrom from) {
            return editUpdate(api, project, updateId, edit, from);
        });
    co_return plan;
}

} // namespace orvane
