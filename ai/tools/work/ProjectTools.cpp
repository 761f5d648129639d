// Projects and their milestones: making and changing them.

#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace {

SuggestionChip projectChip(const Project& project) {
    return SuggestionChip::open(project.name, u"/projects/"_s + project.id);
}

ToolResult projectResult(const QString& status, const Project& project,
                         QList<std::pair<QString, JSONValue>> extra = {}) {
    return recordResult(status, u"project"_s, project.name, projectChip(project), std::move(extra));
}

QCoro::Task<ToolResult> createProject(std::shared_ptr<AssistantAPI> api, CreateProjectInput input) {
    const Project created = co_await api->createProject(input);
    ToolResult result = projectResult(u"created"_s, created);
    co_return result;
}

QCoro::Task<ToolResult> updateProject(std::shared_ptr<AssistantAPI> api, QString projectId,
                                      UpdateProjectInput input, QStringList changed) {
    const Project updated = co_await api->updateProject(projectId, input);
    ToolResult result = projectResult(u"updated"_s, updated, {{u"changed"_s, textArray(changed)}});
    co_return result;
}

QCoro::Task<ToolResult> createMilestone(std::shared_ptr<AssistantAPI> api, Project project,
                                        MilestoneInput input) {
    const ProjectMilestone created = co_await api->createMilestone(project.id, input);
    ToolResult result = withChip(
        ToolJSON::status(u"created"_s, {{u"milestone"_s, created.name}, {u"project"_s, project.name}}),
        projectChip(project));
    co_return result;
}

QCoro::Task<ToolResult> updateMilestone(std::shared_ptr<AssistantAPI> api, Project project,
                                        QString milestoneId, UpdateMilestoneInput input,
                                        QStringList changed) {
    const ProjectMilestone updated = co_await api->updateMilestone(project.id, milestoneId, input);
    ToolResult result = recordResult(u"updated"_s, u"milestone"_s, updated.name, projectChip(project),
                                     {{u"changed"_s, textArray(changed)}});
    co_return result;
}

} // namespace

QCoro::Task<ToolPlan> CreateProjectTool::plan(const Arguments& arguments,
                                              const AssistantToolContext& context) {
    QList<ConfirmLine> lines{{u"Name"_s, arguments.name, std::nullopt}};
    CreateProjectInput input;
    input.name = arguments.name.trimmed();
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
        const auto member = context.resolveMember(*arguments.lead);
        if (!member.isFound()) {
            ToolPlan ask = ToolPlan::clarify(*member.clarification());
            co_return ask;
        }
        input.leadId = member.record().id;
        lines.append({u"Lead"_s, context.meta.userName(member.record().id).value_or(member.record().label),
                      std::nullopt});
    }
    if (const auto summary = nonBlank(arguments.summary)) {
        input.summary = summary;
        lines.append({u"Summary"_s, truncateWithEllipsis(*summary, 120), std::nullopt});
    }
    const DayReading start = readDay(context, arguments.startDate);
    if (start.question) {
        ToolPlan ask = *start.question;
        co_return ask;
    }
    if (start.day) {
        input.startDate = start.day;
        lines.append({u"Start"_s, start.day->isoString(), std::nullopt});
    }
    const DayReading target = readDay(context, arguments.targetDate);
    if (target.question) {
        ToolPlan ask = *target.question;
        co_return ask;
    }
    if (target.day) {
        input.targetDate = target.day;
        lines.append({u"Target"_s, target.day->isoString(), std::nullopt});
    }
    auto api = context.api;
    ToolPlan::Execute execute = [api, input]() { return createProject(api, input); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> UpdateProjectTool::plan(const Arguments& arguments,
                                              const AssistantToolContext& context) {
    const auto match = co_await context.resolveProject(arguments.project);
    if (!match.isFound()) {
        ToolPlan ask = ToolPlan::clarify(*match.clarification());
        co_return ask;
    }
    const Project project = match.record();
    ChangeCard card{{{u"Project"_s, project.name, std::nullopt}}, {}};
    UpdateProjectInput input;
    if (const auto name = nonBlank(arguments.name); name && *name != project.name) {
        input.name = name;
        card.add(u"name"_s, u"Name"_s, arrow(project.name, *name));
    }
    if (arguments.status) {
        const QString word = wireWord(*arguments.status);
        if (word != project.status.wireValue()) {
            input.status = ProjectStatus::fromWire(word);
            card.add(u"status"_s, u"Status"_s, arrow(project.status.wireValue(), word));
        }
    }
    if (arguments.lead) {
        if (auto ask = changePerson(context, *arguments.lead, project.leadId, u"Lead"_s, u"lead"_s,
                                    input.leadId, card))
            co_return std::move(*ask);
    }
    if (const auto summary = nonBlank(arguments.summary); summary && project.summary != summary) {
        input.summary = *summary;
        card.add(u"summary"_s, u"Summary"_s, truncateWithEllipsis(*summary, 120));
    }
    const DayReading start = readDay(context, arguments.startDate);
    if (start.question) {
        ToolPlan ask = *start.question;
        co_return ask;
    }
    changeDay(start.day, project.startDate, u"Start"_s, u"start date"_s, input.startDate, card);
    const DayReading target = readDay(context, arguments.targetDate);
    if (target.question) {
        ToolPlan ask = *target.question;
        co_return ask;
    }
    changeDay(target.day, project.targetDate, u"Target"_s, u"target date"_s, input.targetDate, card);
    if (arguments.archived && *arguments.archived != project.archivedAt.has_value()) {
        input.archived = *arguments.archived;
        card.add(*arguments.archived ? u"archived"_s : u"restored"_s,
                 *arguments.archived ? u"Archive"_s : u"Restore"_s, project.name);
    }
    if (card.changed.isEmpty()) {
        ToolPlan ask = question(nothingToChange(project.name));
        co_return ask;
    }
    auto api = context.api;
    const QString projectId = project.id;
    ToolPlan::Execute execute = [api, projectId, input, changed = card.changed]() {
        return updateProject(api, projectId, input, changed);
    };
    ToolPlan plan = ToolPlan::confirm(card.lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> CreateMilestoneTool::plan(const Arguments& arguments,
                                                const AssistantToolContext& context) {
    const auto match = co_await context.resolveProject(arguments.project);
    if (!match.isFound()) {
        ToolPlan ask = ToolPlan::clarify(*match.clarification());
        co_return ask;
    }
    const Project project = match.record();
    QList<ConfirmLine> lines{{u"Project"_s, project.name, std::nullopt},
                             {u"Milestone"_s, arguments.name, std::nullopt}};
    MilestoneInput input;
    input.name = arguments.name.trimmed();
    input.descriptionMd = nonBlank(arguments.descriptionMd);
    const DayReading target = readDay(context, arguments.targetDate);
    if (target.question) {
        ToolPlan ask = *target.question;
        co_return ask;
    }
    if (target.day) {
        input.targetDate = target.day;
        lines.append({u"Target"_s, target.day->isoString(), std::nullopt});
    }
    auto api = context.api;
    ToolPlan::Execute execute = [api, project, input]() { return createMilestone(api, project, input); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> UpdateMilestoneTool::plan(const Arguments& arguments,
                                                const AssistantToolContext& context) {
    const auto match = co_await context.resolveProject(arguments.project);
    if (!match.isFound()) {
        ToolPlan ask = ToolPlan::clarify(*match.clarification());
        co_return ask;
    }
    const Project project = match.record();
    const QString projectId = project.id;
    const ProjectDetail detail = co_await context.api->fetchProject(projectId);
    const auto found = context.resolveMilestone(arguments.milestone, detail);
    if (!found.isFound()) {
        ToolPlan ask = ToolPlan::clarify(*found.clarification());
        co_return ask;
    }
    const ProjectMilestone milestone = found.record();
    ChangeCard card{
        {{u"Project"_s, project.name, std::nullopt}, {u"Milestone"_s, milestone.name, std::nullopt}}, {}};
    UpdateMilestoneInput input;
    if (const auto name = nonBlank(arguments.name); name && *name != milestone.name) {
        input.name = name;
        card.add(u"name"_s, u"Name"_s, arrow(milestone.name, *name));
    }
    const DayReading target = readDay(context, arguments.targetDate);
    if (target.question) {
        ToolPlan ask = *target.question;
        co_return ask;
    }
    changeDay(target.day, milestone.targetDate, u"Target"_s, u"target date"_s, input.targetDate, card);
    if (arguments.completed && *arguments.completed != milestone.completedAt.has_value()) {
        input.completed = *arguments.completed;
        card.add(*arguments.completed ? u"completed"_s : u"reopened"_s,
                 *arguments.completed ? u"Complete"_s : u"Reopen"_s, milestone.name);
    }
    if (card.changed.isEmpty()) {
        ToolPlan ask = question(nothingToChange(milestone.name));
        co_return ask;
    }
    auto api = context.api;
    const QString milestoneId = milestone.id;
    ToolPlan::Execute execute = [api, project, milestoneId, input, changed = card.changed]() {
        return updateMilestone(api, project, milestoneId, input, changed);
    };
    ToolPlan plan = ToolPlan::confirm(card.lines, execute);
    co_return plan;
}

} // namespace orvane
