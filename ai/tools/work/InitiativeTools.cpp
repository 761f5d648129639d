// Initiatives: making and changing them, linking projects, and their status updates.

#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace {

// Builds the link that lets the person open the record: an initiative with id "i7" gives the path
// "/initiatives/i7", labelled with its name. Results about a project linked to an initiative use
// the project's chip instead.
SuggestionChip initiativeChip(const Initiative& initiative) {
    return SuggestionChip::open(initiative.name, u"/initiatives/"_s + initiative.id);
}

// `extra` holds the fields a caller wants beside the status and name. Creating passes none,
// updating adds the changed fields and posting adds the health. It is taken by value so that it
// can be moved on into `recordResult`.
ToolResult initiativeResult(const QString& status, const Initiative& initiative,
                            QList<std::pair<QString, JSONValue>> extra = {}) {
    return recordResult(status, u"initiative"_s, initiative.name, initiativeChip(initiative),
                        std::move(extra));
}

// Runs once the plan's card is confirmed. The parameters are taken by value because a coroutine
// keeps its own copies of them across the await, while a reference could outlive what it points
// to. Name and id in the answer come from the record the call returns, not from the input.
QCoro::Task<ToolResult> createInitiative(std::shared_ptr<AssistantAPI> api, CreateInitiativeInput input) {
    const Initiative created = co_await api->createInitiative(input);
    ToolResult result = initiativeResult(u"created"_s, created);
    co_return result;
}

// `changed` was collected while planning, next to the card lines, so the answer lists the same
// fields the card showed. The name is read from the returned record, so after a rename the answer
// carries the new one.
QCoro::Task<ToolResult> updateInitiative(std::shared_ptr<AssistantAPI> api, QString initiativeId,
                                         UpdateInitiativeInput input, QStringList changed) {
    const Initiative updated = co_await api->updateInitiative(initiativeId, input);
    ToolResult result = initiativeResult(u"updated"_s, updated, {{u"changed"_s, textArray(changed)}});
    co_return result;
}

QCoro::Task<ToolResult> linkProject(std::shared_ptr<AssistantAPI> api, Project project,
                                    Initiative initiative) {
    // The link is a field of the project, so this is a project update with nothing but
    // `initiativeId` set. The initiative itself is not written.
    UpdateProjectInput input;
    input.initiativeId = initiative.id;
    (void)co_await api->updateProject(project.id, input);
    ToolResult result = withChip(
        ToolJSON::status(u"linked"_s, {{u"project"_s, project.name}, {u"initiative"_s, initiative.name}}),
        projectChip(project));
    co_return result;
}

QCoro::Task<ToolResult> postUpdate(std::shared_ptr<AssistantAPI> api, Initiative initiative,
                                   PostStatusUpdateInput input) {
    // The health in the answer is read back from the posted update, while the initiative's name is
    // the one found during planning.
    const InitiativeUpdate posted = co_await api->postInitiativeUpdate(initiative.id, input);
    ToolResult result = initiativeResult(u"posted"_s, initiative, {{u"health"_s, posted.health.wireValue()}});
    co_return result;
}

QCoro::Task<ToolResult> editUpdate(std::shared_ptr<AssistantAPI> api, Initiative initiative, QString updateId,
                                   EditStatusUpdateInput edit) {
    // This call gives back no record to report from, so the answer is put together from the edit
    // that was sent and the initiative as it was resolved for the card.
    co_await api->editInitiativeUpdate(initiative.id, updateId, edit);
    ToolResult result = updateEditResult(edit, u"initiative"_s, initiative.name, initiativeChip(initiative));
    co_return result;
}

} // namespace

// Writes nothing itself. Each argument goes both into `lines`, which the person sees, and into
// `input`, which is sent, so a new field has to be added to both. An owner or day that needs a
// question ends planning early with that question in place of a card.
QCoro::Task<ToolPlan> CreateInitiativeTool::plan(const Arguments& arguments,
                                                 const AssistantToolContext& context) {
    QList<ConfirmLine> lines{{u"Name"_s, arguments.name, std::nullopt}};
    CreateInitiativeInput input;
    input.name = arguments.name.trimmed();
    pickText(arguments.objectiveMd, u"Objective"_s, input.objectiveMd, lines);
    if (arguments.priority) {
        input.priority = IssuePriority::fromWire(wireWord(*arguments.priority));
        lines.append({u"Priority"_s, input.priority->title(), std::nullopt});
    }
    if (arguments.owner) {
        if (auto ask = pickPerson(context, *arguments.owner, u"Owner"_s, input.ownerId, lines))
            co_return std::move(*ask);
    }
    if (auto ask = pickDay(context, arguments.targetDate, u"Target"_s, input.targetDate, lines))
        co_return std::move(*ask);
    auto api = context.api;
    // Captures copies, because `context` and `arguments` are references that may be gone by the
    // time the person confirms. The shared pointer keeps the API alive until then.
    ToolPlan::Execute execute = [api, input]() { return createInitiative(api, input); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> UpdateInitiativeTool::plan(const Arguments& arguments,
                                                 const AssistantToolContext& context) {
    const auto match = co_await context.resolveInitiative(arguments.initiative);
    if (auto ask = unlessFound(match))
        co_return std::move(*ask);
    const Initiative initiative = match.record();
    // The card starts with the line that names the initiative and an empty list of changes. The
    // `change…` helpers below get the current value, the wanted value and this card, so that lines
    // and changes are gathered in one place.
    ChangeCard card{{{u"Initiative"_s, initiative.name, std::nullopt}}, {}};
    UpdateInitiativeInput input;
    changeName(arguments.name, initiative.name, input.name, card);
    input.status = changeStatus(arguments.status, initiative.status, card);
    changeText(arguments.objectiveMd, initiative.objectiveMd, u"Objective"_s, u"objective"_s,
               input.objectiveMd, card);
    if (arguments.owner) {
        if (auto ask = changePerson(context, *arguments.owner, initiative.ownerId, u"Owner"_s, u"owner"_s,
                                    input.ownerId, card))
            co_return std::move(*ask);
    }
    if (auto ask = changeDay(context, arguments.targetDate, initiative.targetDate, u"Target"_s,
                             u"target date"_s, input.targetDate, card))
        co_return std::move(*ask);
    // Has to stay after the last `change…` call: it judges the finished card, and a field compared
    // later would be missed when deciding whether there is anything to confirm.
    if (auto ask = unlessChanged(card, initiative.name))
        co_return std::move(*ask);
    auto api = context.api;
    const QString initiativeId = initiative.id;
    // Copies just the list of changes out of the card, since the lines are needed for the
    // confirmation and not for the write.
    ToolPlan::Execute execute = [api, initiativeId, input, changed = card.changed]() {
        return updateInitiative(api, initiativeId, input, changed);
    };
    ToolPlan plan = ToolPlan::confirm(card.lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> LinkProjectToInitiativeTool::plan(const Arguments& arguments,
                                                        const AssistantToolContext& context) {
    const auto project = co_await context.resolveProject(arguments.project);
    if (auto ask = unlessFound(project))
        co_return std::move(*ask);
    const auto initiative = co_await context.resolveInitiative(arguments.initiative);
    if (auto ask = unlessFound(initiative))
        co_return std::move(*ask);
    const Project linked = project.record();
    const Initiative target = initiative.record();
    // Linking a project to the initiative it already has would change nothing, so the person is
    // told instead of shown a card. A project that belongs to a different initiative passes this
    // check, and confirming replaces that link.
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
    if (auto ask = unlessFound(match))
        co_return std::move(*ask);
    const Initiative initiative = match.record();
    auto api = context.api;
    // The shared helper receives the raw health and body and hands the finished input to this
    // callback. The callback only adds which initiative to post to, with `api` and `initiative`
    // copied so it can run later.
    ToolPlan plan = postUpdatePlan(
        u"Initiative"_s, initiative.name, arguments.health, arguments.bodyMd,
        [api, initiative](PostStatusUpdateInput input) { return postUpdate(api, initiative, input); });
    co_return plan;
}

QCoro::Task<ToolPlan> EditInitiativeUpdateTool::plan(const Arguments& arguments,
                                                     const AssistantToolContext& context) {
    const auto match = co_await context.resolveInitiative(arguments.initiative);
    if (auto ask = unlessFound(match))
        co_return std::move(*ask);
    const Initiative initiative = match.record();
    const QString initiativeId = initiative.id;
    // The list of status updates is read from the fetched detail, so a second call is needed after
    // the name is resolved. The person's own latest update is picked from that list by their user
    // id.
    const InitiativeDetail detail = co_await context.api->fetchInitiative(initiativeId);
    auto api = context.api;
    // The callback's third parameter is left unnamed because the write needs just the update's id
    // and the edit.
    ToolPlan plan = editUpdatePlan(
        u"Initiative"_s, initiative.name, latestOwnUpdate(detail.updates, context.meta.currentUserId),
        arguments.bodyMd, arguments.health, arguments.removed,
        [api, initiative](QString updateId, EditStatusUpdateInput edit, UpdateEditFrom) {
            return editUpdate(api, initiative, updateId, edit);
        });
    co_return plan;
}

} // namespace orvane
