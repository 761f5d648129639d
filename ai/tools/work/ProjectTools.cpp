// Projects and their milestones: making and changing them.

#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace {

ToolResult projectResult(const QString& status, const Project& project,
                         QList<std::pair<QString, JSONValue>> extra = {}) {
    extra.prepend({u"project"_s, project.name});
    return withChip(ToolJSON::status(status, extra),
                    SuggestionChip::open(project.name, u"/projects/"_s + project.id));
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
        SuggestionChip::open(project.name, u"/projects/"_s + project.id));
    co_return result;
}

QCoro::Task<ToolResult> updateMilestone(std::shared_ptr<AssistantAPI> api, Project project,
                                        QString milestoneId, UpdateMilestoneInput input,
                                        QStringList changed) {
    const ProjectMilestone updated = co_await api->updateMilestone(project.id, milestoneId, input);
    ToolResult result = withChip(
        ToolJSON::status(u"updated"_s, {{u"milestone"_s, updated.name}, {u"changed"_s, textArray(changed)}}),
        SuggestionChip::open(project.name, u"/projects/"_s + project.id));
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
    const AssistantWorkspaceContext& meta = context.meta;
    const auto match = co_await context.resolveProject(arguments.project);
    if (!match.isFound()) {
        ToolPlan ask = ToolPlan::clarify(*match.clarification());
        co_return ask;
    }
    const Project project = match.record();
    QList<ConfirmLine> lines{{u"Project"_s, project.name, std::nullopt}};
    UpdateProjectInput input;
    QStringList changed;
    if (const auto name = nonBlank(arguments.name); name && *name != project.name) {
        input.name = name;
        changed.append(u"name"_s);
        lines.append({u"Name"_s, arrow(project.name, *name), std::nullopt});
    }
    if (arguments.status) {
        const QString word = wireWord(*arguments.status);
        if (word != project.status.wireValue()) {
            input.status = ProjectStatus::fromWire(word);
            changed.append(u"status"_s);
            lines.append({u"Status"_s, arrow(project.status.wireValue(), word), std::nullopt});
        }
    }
    if (arguments.lead) {
        if (AssistantToolContext::isClearingWord(*arguments.lead)) {
            if (project.leadId) {
                input.leadId = Patch<QString>::null();
                changed.append(u"lead"_s);
                lines.append({u"Lead"_s, arrow(meta.userName(project.leadId).value_or(dash()), u"Nobody"_s),
                              std::nullopt});
            }
        } else {
            const auto member = context.resolveMember(*arguments.lead);
            if (!member.isFound()) {
                ToolPlan ask = ToolPlan::clarify(*member.clarification());
                co_return ask;
            }
            if (project.leadId != member.record().id) {
                input.leadId = member.record().id;
                changed.append(u"lead"_s);
                lines.append({u"Lead"_s,
                              arrow(meta.userName(project.leadId).value_or(u"Nobody"_s),
                                    meta.userName(member.record().id).value_or(member.record().label)),
                              std::nullopt});
            }
        }
    }
    if (const auto summary = nonBlank(arguments.summary); summary && project.summary != summary) {
        input.summary = *summary;
        changed.append(u"summary"_s);
        lines.append({u"Summary"_s, truncateWithEllipsis(*summary, 120), std::nullopt});
    }
    const DayReading start = readDay(context, arguments.startDate);
    if (start.question) {
        ToolPlan ask = *start.question;
        co_return ask;
    }
    if (start.day && project.startDate != start.day) {
        input.startDate = *start.day;
        changed.append(u"start date"_s);
        lines.append(
            {u"Start"_s,
             arrow(project.startDate ? project.startDate->isoString() : dash(), start.day->isoString()),
             std::nullopt});
    }
    const DayReading target = readDay(context, arguments.targetDate);
    if (target.question) {
        ToolPlan ask = *target.question;
        co_return ask;
    }
    if (target.day && project.targetDate != target.day) {
        input.targetDate = *target.day;
        changed.append(u"target date"_s);
        lines.append(
            {u"Target"_s,
             arrow(project.targetDate ? project.targetDate->isoString() : dash(), target.day->isoString()),
             std::nullopt});
    }
    if (arguments.archived && *arguments.archived != project.archivedAt.has_value()) {
        input.archived = *arguments.archived;
        changed.append(*arguments.archived ? u"archived"_s : u"restored"_s);
        lines.append({*arguments.archived ? u"Archive"_s : u"Restore"_s, project.name, std::nullopt});
    }
    if (changed.isEmpty()) {
        ToolPlan ask = question(nothingToChange(project.name));
        co_return ask;
    }
    auto api = context.api;
    const QString projectId = project.id;
    ToolPlan::Execute execute = [api, projectId, input, changed]() {
        return updateProject(api, projectId, input, changed);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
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
    QList<ConfirmLine> lines{{u"Project"_s, project.name, std::nullopt},
                             {u"Milestone"_s, milestone.name, std::nullopt}};
    UpdateMilestoneInput input;
    QStringList changed;
    if (const auto name = nonBlank(arguments.name); name && *name != milestone.name) {
        input.name = name;
        changed.append(u"name"_s);
        lines.append({u"Name"_s, arrow(milestone.name, *name), std::nullopt});
    }
    const DayReading target = readDay(context, arguments.targetDate);
    if (target.question) {
        ToolPlan ask = *target.question;
        co_return ask;
    }
    if (target.day && milestone.targetDate != target.day) {
        input.targetDate = *target.day;
        changed.append(u"target date"_s);
        lines.append({u"Target"_s,
                      arrow(milestone.targetDate ? milestone.targetDate->isoString() : dash(),
                            target.day->isoString()),
                      std::nullopt});
    }
    if (arguments.completed && *arguments.completed != milestone.completedAt.has_value()) {
        input.completed = *arguments.completed;
        changed.append(*arguments.completed ? u"completed"_s : u"reopened"_s);
        lines.append({*arguments.completed ? u"Complete"_s : u"Reopen"_s, milestone.name, std::nullopt});
    }
    if (changed.isEmpty()) {
        ToolPlan ask = question(nothingToChange(milestone.name));
        co_return ask;
    }
    auto api = context.api;
    const QString milestoneId = milestone.id;
    ToolPlan::Execute execute = [api, project, milestoneId, input, changed]() {
        return updateMilestone(api, project, milestoneId, input, changed);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

} // namespace orvane
