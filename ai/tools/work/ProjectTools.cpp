// Projects and their milestones: making and changing them.

#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace {

// Shared by creating and updating a project, so both results have the same shape and chip; extra
// holds the fields that only one of them needs.
ToolResult projectResult(const QString& status, const Project& project,
                         QList<std::pair<QString, JSONValue>> extra = {}) {
    return recordResult(status, u"project"_s, project.name, projectChip(project), std::move(extra));
}

// The name and chip come from the project the service returned, as the input has no id to link to.
QCoro::Task<ToolResult> createProject(std::shared_ptr<AssistantAPI> api, CreateProjectInput input) {
    const Project created = co_await api->createProject(input);
    ToolResult result = projectResult(u"created"_s, created);
    co_return result;
}

// Reports the record as it stands after the update, so a renamed project appears under its new
// name. The changed words were collected while planning and are passed through untouched.
QCoro::Task<ToolResult> updateProject(std::shared_ptr<AssistantAPI> api, QString projectId,
                                      UpdateProjectInput input, QStringList changed) {
    const Project updated = co_await api->updateProject(projectId, input);
    ToolResult result = projectResult(u"updated"_s, updated, {{u"changed"_s, textArray(changed)}});
    co_return result;
}

// The project is passed whole because its id addresses the request while its name and chip go into
// the result. The chip opens the project that holds the milestone.
QCoro::Task<ToolResult> createMilestone(std::shared_ptr<AssistantAPI> api, Project project,
                                        MilestoneInput input) {
    const ProjectMilestone created = co_await api->createMilestone(project.id, input);
    ToolResult result = withChip(
        ToolJSON::status(u"created"_s, {{u"milestone"_s, created.name}, {u"project"_s, project.name}}),
        projectChip(project));
    co_return result;
}

// Names the milestone as the service returned it, so after a rename the result carries the new
// name.
QCoro::Task<ToolResult> updateMilestone(std::shared_ptr<AssistantAPI> api, Project project,
                                        QString milestoneId, UpdateMilestoneInput input,
                                        QStringList changed) {
    const ProjectMilestone updated = co_await api->updateMilestone(project.id, milestoneId, input);
    ToolResult result = recordResult(u"updated"_s, u"milestone"_s, updated.name, projectChip(project),
                                     {{u"changed"_s, textArray(changed)}});
    co_return result;
}

} // namespace

// Fills two things side by side: input, which will be sent, and lines, which the person confirms.
// A new field has to go into both, or the card would not show what is sent. A name or date that
// can't be settled ends the plan with a question, and the project is not created until execute
// runs.
QCoro::Task<ToolPlan> CreateProjectTool::plan(const Arguments& arguments,
                                              const AssistantToolContext& context) {
    QList<ConfirmLine> lines{{u"Name"_s, arguments.name, std::nullopt}};
    CreateProjectInput input;
    input.name = arguments.name.trimmed();
    // The current team is the default, and it gets no line on the card; a Team line appears only
    // when a team was named.
    input.teamId = context.meta.teamId;
    if (arguments.team) {
        const auto team = context.resolveTeam(*arguments.team);
        if (!team.isFound()) {
            ToolPlan ask = question(u"There is no team named "_s + quoted(*arguments.team) + u"."_s);
            co_return ask;
        }
        input.teamId = team.record().id;
        lines.append({u"Team"_s, team.record().name, std::nullopt});
    }
    if (arguments.lead) {
        // pickPerson writes to input.leadId and lines through references. A returned value is a
        // question for the person, and the half-filled input is then dropped.
        if (auto ask = pickPerson(context, *arguments.lead, u"Lead"_s, input.leadId, lines))
            co_return std::move(*ask);
    }
    pickText(arguments.summary, u"Summary"_s, input.summary, lines);
    if (auto ask = pickDay(context, arguments.startDate, u"Start"_s, input.startDate, lines))
        co_return std::move(*ask);
    if (auto ask = pickDay(context, arguments.targetDate, u"Target"_s, input.targetDate, lines))
        co_return std::move(*ask);
    auto api = context.api;
    // Copies input as it is at this point, so assignments to it have to come before this line.
    ToolPlan::Execute execute = [api, input]() { return createProject(api, input); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

// Compares the arguments with the stored project and records the differences in two places: input
// for the request, and card for what the person sees and what the result reports. The change
// helpers share that card, so their order here is the order of its lines.
QCoro::Task<ToolPlan> UpdateProjectTool::plan(const Arguments& arguments,
                                              const AssistantToolContext& context) {
    const auto match = co_await context.resolveProject(arguments.project);
    if (auto ask = unlessFound(match))
        co_return std::move(*ask);
    const Project project = match.record();
    // Starts with the line that names the project and an empty list of changes. The Project line
    // is no change in itself, which is why the check further down looks at the card as a whole.
    ChangeCard card{{{u"Project"_s, project.name, std::nullopt}}, {}};
    UpdateProjectInput input;
    changeName(arguments.name, project.name, input.name, card);
    input.status = changeStatus(arguments.status, project.status, card);
    if (arguments.lead) {
        if (auto ask = changePerson(context, *arguments.lead, project.leadId, u"Lead"_s, u"lead"_s,
                                    input.leadId, card))
            co_return std::move(*ask);
    }
    changeText(arguments.summary, project.summary, u"Summary"_s, u"summary"_s, input.summary, card);
    if (auto ask = changeDay(context, arguments.startDate, project.startDate, u"Start"_s, u"start date"_s,
                             input.startDate, card))
        co_return std::move(*ask);
    if (auto ask = changeDay(context, arguments.targetDate, project.targetDate, u"Target"_s, u"target date"_s,
                             input.targetDate, card))
        co_return std::move(*ask);
    // The stored state is whether archivedAt is set. The first pair of words serves archiving, the
    // second restoring.
    changeFlag(arguments.archived, project.archivedAt.has_value(), {u"archived"_s, u"Archive"_s},
               {u"restored"_s, u"Restore"_s}, project.name, input.archived, card);
    // Has to follow the last change helper, because it judges by what they put on the card. When
    // nothing differs, the plan ends here and no empty update is offered for confirmation.
    if (auto ask = unlessChanged(card, project.name))
        co_return std::move(*ask);
    auto api = context.api;
    const QString projectId = project.id;
    // Takes just the list of changed words out of the card; the lines are needed only for
    // confirming.
    ToolPlan::Execute execute = [api, projectId, input, changed = card.changed]() {
        return updateProject(api, projectId, input, changed);
    };
    ToolPlan plan = ToolPlan::confirm(card.lines, execute);
    co_return plan;
}

// Resolves the project first, as a milestone is created under a project's id, then builds the
// input and the card lines together as for a new project.
QCoro::Task<ToolPlan> CreateMilestoneTool::plan(const Arguments& arguments,
                                                const AssistantToolContext& context) {
    const auto match = co_await context.resolveProject(arguments.project);
    if (auto ask = unlessFound(match))
        co_return std::move(*ask);
    const Project project = match.record();
    QList<ConfirmLine> lines{{u"Project"_s, project.name, std::nullopt},
                             {u"Milestone"_s, arguments.name, std::nullopt}};
    MilestoneInput input;
    input.name = arguments.name.trimmed();
    // A blank description is sent as no description.
    input.descriptionMd = nonBlank(arguments.descriptionMd);
    if (auto ask = pickDay(context, arguments.targetDate, u"Target"_s, input.targetDate, lines))
        co_return std::move(*ask);
    auto api = context.api;
    ToolPlan::Execute execute = [api, project, input]() { return createMilestone(api, project, input); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

// Needs two lookups in order: the project by name, then the milestone within that project. After
// that it works like the project update, with one card gathering the differences.
QCoro::Task<ToolPlan> UpdateMilestoneTool::plan(const Arguments& arguments,
                                                const AssistantToolContext& context) {
    const auto match = co_await context.resolveProject(arguments.project);
    if (auto ask = unlessFound(match))
        co_return std::move(*ask);
    const Project project = match.record();
    const QString projectId = project.id;
    // The milestones to match against come with the project's detail, so this fetch has to precede
    // resolveMilestone. A milestone of another project is not in that detail.
    const ProjectDetail detail = co_await context.api->fetchProject(projectId);
    const auto found = context.resolveMilestone(arguments.milestone, detail);
    if (auto ask = unlessFound(found))
        co_return std::move(*ask);
    const ProjectMilestone milestone = found.record();
    ChangeCard card{
        {{u"Project"_s, project.name, std::nullopt}, {u"Milestone"_s, milestone.name, std::nullopt}}, {}};
    UpdateMilestoneInput input;
    changeName(arguments.name, milestone.name, input.name, card);
    if (auto ask = changeDay(context, arguments.targetDate, milestone.targetDate, u"Target"_s,
                             u"target date"_s, input.targetDate, card))
        co_return std::move(*ask);
    // Completion is stored as a time, so its presence is the current state that the requested flag
    // is compared with.
    changeFlag(arguments.completed, milestone.completedAt.has_value(), {u"completed"_s, u"Complete"_s},
               {u"reopened"_s, u"Reopen"_s}, milestone.name, input.completed, card);
    if (auto ask = unlessChanged(card, milestone.name))
        co_return std::move(*ask);
    auto api = context.api;
    const QString milestoneId = milestone.id;
    // Carries the whole project, not just its id, because updateMilestone also builds the result's
    // chip from it.
    ToolPlan::Execute execute = [api, project, milestoneId, input, changed = card.changed]() {
        return updateMilestone(api, project, milestoneId, input, changed);
    };
    ToolPlan plan = ToolPlan::confirm(card.lines, execute);
    co_return plan;
}

} // namespace orvane
