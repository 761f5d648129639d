// Initiatives: making and changing them, linking projects, and their status updates.

#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace {

SuggestionChip initiativeChip(const Initiative& initiative) {
    return SuggestionChip::open(initiative.name, u"/initiatives/"_s + initiative.id);
}

ToolResult initiativeResult(const QString& status, const Initiative& initiative,
                            QList<std::pair<QString, JSONValue>> extra = {}) {
    extra.prepend({u"initiative"_s, initiative.name});
    return withChip(ToolJSON::status(status, extra), initiativeChip(initiative));
}

QCoro::Task<ToolResult> createInitiative(std::shared_ptr<AssistantAPI> api, CreateInitiativeInput input) {
    const Initiative created = co_await api->createInitiative(input);
    ToolResult result = initiativeResult(u"created"_s, created);
    co_return result;
}

QCoro::Task<ToolResult> updateInitiative(std::shared_ptr<AssistantAPI> api, QString initiativeId,
                                         UpdateInitiativeInput input, QStringList changed) {
    const Initiative updated = co_await api->updateInitiative(initiativeId, input);
    ToolResult result = initiativeResult(u"updated"_s, updated, {{u"changed"_s, textArray(changed)}});
    co_return result;
}

QCoro::Task<ToolResult> linkProject(std::shared_ptr<AssistantAPI> api, Project project,
                                    Initiative initiative) {
    UpdateProjectInput input;
    input.initiativeId = initiative.id;
    (void)co_await api->updateProject(project.id, input);
    ToolResult result = withChip(
        ToolJSON::status(u"linked"_s, {{u"project"_s, project.name}, {u"initiative"_s, initiative.name}}),
        SuggestionChip::open(project.name, u"/projects/"_s + project.id));
    co_return result;
}

QCoro::Task<ToolResult> postUpdate(std::shared_ptr<AssistantAPI> api, Initiative initiative,
                                   PostStatusUpdateInput input) {
    const InitiativeUpdate posted = co_await api->postInitiativeUpdate(initiative.id, input);
    ToolResult result = initiativeResult(u"posted"_s, initiative, {{u"health"_s, posted.health.wireValue()}});
    co_return result;
}

QCoro::Task<ToolResult> editUpdate(std::shared_ptr<AssistantAPI> api, Initiative initiative, QString updateId,
                                   EditStatusUpdateInput edit) {
    co_await api->editInitiativeUpdate(initiative.id, updateId, edit);
    const bool removal = std::holds_alternative<EditStatusUpdateInput::Archived>(edit.change);
    ToolResult result = initiativeResult(removal ? u"removed"_s : u"edited"_s, initiative);
    co_return result;
}

} // namespace

QCoro::Task<ToolPlan> CreateInitiativeTool::plan(const Arguments& arguments,
                                                 const AssistantToolContext& context) {
    QList<ConfirmLine> lines{{u"Name"_s, arguments.name, std::nullopt}};
    CreateInitiativeInput input;
    input.name = arguments.name.trimmed();
    if (const auto objective = nonBlank(arguments.objectiveMd)) {
        input.objectiveMd = objective;
        lines.append({u"Objective"_s, truncateWithEllipsis(*objective, 120), std::nullopt});
    }
    if (arguments.priority) {
        input.priority = IssuePriority::fromWire(wireWord(*arguments.priority));
        lines.append({u"Priority"_s, wireWord(*arguments.priority), std::nullopt});
    }
    if (arguments.owner) {
        const auto member = context.resolveMember(*arguments.owner);
        if (!member.isFound()) {
            ToolPlan ask = ToolPlan::clarify(*member.clarification());
            co_return ask;
        }
        input.ownerId = member.record().id;
        lines.append({u"Owner"_s, context.meta.userName(member.record().id).value_or(member.record().label),
                      std::nullopt});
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
    ToolPlan::Execute execute = [api, input]() { return createInitiative(api, input); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> UpdateInitiativeTool::plan(const Arguments& arguments,
                                                 const AssistantToolContext& context) {
    const AssistantWorkspaceContext& meta = context.meta;
    const auto match = co_await context.resolveInitiative(arguments.initiative);
    if (!match.isFound()) {
        ToolPlan ask = ToolPlan::clarify(*match.clarification());
        co_return ask;
    }
    const Initiative initiative = match.record();
    QList<ConfirmLine> lines{{u"Initiative"_s, initiative.name, std::nullopt}};
    UpdateInitiativeInput input;
    QStringList changed;
    if (const auto name = nonBlank(arguments.name); name && *name != initiative.name) {
        input.name = name;
        changed.append(u"name"_s);
        lines.append({u"Name"_s, arrow(initiative.name, *name), std::nullopt});
    }
    if (arguments.status) {
        const QString word = wireWord(*arguments.status);
        if (word != initiative.status.wireValue()) {
            input.status = InitiativeStatus::fromWire(word);
            changed.append(u"status"_s);
            lines.append({u"Status"_s, arrow(initiative.status.wireValue(), word), std::nullopt});
        }
    }
    if (const auto objective = nonBlank(arguments.objectiveMd);
        objective && initiative.objectiveMd != objective) {
        input.objectiveMd = *objective;
        changed.append(u"objective"_s);
        lines.append({u"Objective"_s, truncateWithEllipsis(*objective, 120), std::nullopt});
    }
    if (arguments.owner) {
        if (AssistantToolContext::isClearingWord(*arguments.owner)) {
            if (initiative.ownerId) {
                input.ownerId = Patch<QString>::null();
                changed.append(u"owner"_s);
                lines.append({u"Owner"_s,
                              arrow(meta.userName(initiative.ownerId).value_or(dash()), u"Nobody"_s),
                              std::nullopt});
            }
        } else {
            const auto member = context.resolveMember(*arguments.owner);
            if (!member.isFound()) {
                ToolPlan ask = ToolPlan::clarify(*member.clarification());
                co_return ask;
            }
            if (initiative.ownerId != member.record().id) {
                input.ownerId = member.record().id;
                changed.append(u"owner"_s);
                lines.append({u"Owner"_s,
                              arrow(meta.userName(initiative.ownerId).value_or(u"Nobody"_s),
                                    meta.userName(member.record().id).value_or(member.record().label)),
                              std::nullopt});
            }
        }
    }
    const DayReading target = readDay(context, arguments.targetDate);
    if (target.question) {
        ToolPlan ask = *target.question;
        co_return ask;
    }
    if (target.day && initiative.targetDate != target.day) {
        input.targetDate = *target.day;
        changed.append(u"target date"_s);
        lines.append({u"Target"_s,
                      arrow(initiative.targetDate ? initiative.targetDate->isoString() : dash(),
                            target.day->isoString()),
                      std::nullopt});
    }
    if (changed.isEmpty()) {
        ToolPlan ask = question(nothingToChange(initiative.name));
        co_return ask;
    }
    auto api = context.api;
    const QString initiativeId = initiative.id;
    ToolPlan::Execute execute = [api, initiativeId, input, changed]() {
        return updateInitiative(api, initiativeId, input, changed);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> LinkProjectToInitiativeTool::plan(const Arguments& arguments,
                                                        const AssistantToolContext& context) {
    const auto project = co_await context.resolveProject(arguments.project);
    if (!project.isFound()) {
        ToolPlan ask = ToolPlan::clarify(*project.clarification());
        co_return ask;
    }
    const auto initiative = co_await context.resolveInitiative(arguments.initiative);
    if (!initiative.isFound()) {
        ToolPlan ask = ToolPlan::clarify(*initiative.clarification());
        co_return ask;
    }
    const Project linked = project.record();
    const Initiative target = initiative.record();
    if (linked.initiativeId == target.id) {
        ToolPlan ask = question(linked.name + u" is already part of "_s + target.name + u"."_s);
        co_return ask;
    }
    const QList<ConfirmLine> lines{{u"Project"_s, linked.name, std::nullopt},
                                   {u"Initiative"_s, target.name, std::nullopt}};
    auto api = context.api;
    ToolPlan::Execute execute = [api, linked, target]() { return linkProject(api, linked, target); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> PostInitiativeUpdateTool::plan(const Arguments& arguments,
                                                     const AssistantToolContext& context) {
    const auto match = co_await context.resolveInitiative(arguments.initiative);
    if (!match.isFound()) {
        ToolPlan ask = ToolPlan::clarify(*match.clarification());
        co_return ask;
    }
    const Initiative initiative = match.record();
    const Health health = healthOf(arguments.health);
    const QList<ConfirmLine> lines{{u"Initiative"_s, initiative.name, std::nullopt},
                                   {u"Health"_s, health.title(), std::nullopt},
                                   {u"Update"_s, truncateWithEllipsis(arguments.bodyMd, 200), std::nullopt}};
    auto api = context.api;
    const PostStatusUpdateInput input{health, arguments.bodyMd.trimmed()};
    ToolPlan::Execute execute = [api, initiative, input]() { return postUpdate(api, initiative, input); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> EditInitiativeUpdateTool::plan(const Arguments& arguments,
                                                     const AssistantToolContext& context) {
    const auto match = co_await context.resolveInitiative(arguments.initiative);
    if (!match.isFound()) {
        ToolPlan ask = ToolPlan::clarify(*match.clarification());
        co_return ask;
    }
    const Initiative initiative = match.record();
    const QString initiativeId = initiative.id;
    const InitiativeDetail detail = co_await context.api->fetchInitiative(initiativeId);
    const InitiativeUpdate* latest = nullptr;
    for (const InitiativeUpdate& update : detail.updates) {
        if (context.meta.currentUserId && update.authorId == context.meta.currentUserId &&
            !update.archivedAt) {
            latest = &update;
            break;
        }
    }
    if (!latest) {
        ToolPlan ask = question(u"You have no update on "_s + initiative.name + u" to change."_s);
        co_return ask;
    }
    const UpdateEdit choice = chooseUpdateEdit(arguments.bodyMd, arguments.health, arguments.removed,
                                               latest->health, latest->bodyMd);
    if (choice.question) {
        ToolPlan ask = *choice.question;
        co_return ask;
    }
    QList<ConfirmLine> lines{{u"Initiative"_s, initiative.name, std::nullopt}};
    lines += editSummaryLines(*choice.edit, latest->bodyMd);
    auto api = context.api;
    const QString updateId = latest->id;
    const EditStatusUpdateInput edit = *choice.edit;
    ToolPlan::Execute execute = [api, initiative, updateId, edit]() {
        return editUpdate(api, initiative, updateId, edit);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

} // namespace orvane
