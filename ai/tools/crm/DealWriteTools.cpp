// Moving, creating and changing deals.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/crm/CrmText.h"
#include "ai/tools/crm/DealTools.h"
#include "ai/tools/MatchQuestion.h"
#include "ai/tools/ToolDefinitions.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// The name and the `/deals/` link are read from the deal passed in, which the callers take from
// the service's reply. Fields in `more` follow the deal's name.
ToolResult written(const QString& status, const Deal& deal, QList<std::pair<QString, JSONValue>> more = {}) {
    QList<std::pair<QString, JSONValue>> fields{{u"deal"_s, JSONValue(deal.name)}};
    fields.append(more);
    ToolResult result;
    result.json = ToolJSON::status(status, fields);
    result.chips.append(SuggestionChip::open(deal.name, u"/deals/"_s + deal.id));
    return result;
}

// An amount as said: nothing when none was given, else the decimal text or the question.
struct AmountReading {
    // At most one of the two is set. Both unset means that no amount was said, so callers check
    // the question first and then the amount.
    std::optional<QString> amount;
    std::optional<ToolResult> question;
};

// Blank text counts as no amount, so "  " gives neither an amount nor a question. Text that
// parseAmount cannot read gives a question quoting the trimmed words.
AmountReading readAmount(const std::optional<QString>& value) {
    const auto text = CrmText::given(value);
    if (!text)
        return {};
    if (const auto amount = AssistantToolContext::parseAmount(*text))
        return {amount, std::nullopt};
    return {std::nullopt, ToolResult::clarification(u"I couldn\u2019t read the amount "_s +
                                                    CrmText::quoted(*text) + u". How much?"_s)};
}

} // namespace

QCoro::Task<ToolPlan> MoveDealTool::plan(const Arguments& arguments, const AssistantToolContext& context) {
    const auto found = co_await context.resolveDeal(arguments.deal);
    if (auto question = unlessFound(found))
        co_return std::move(*question);
    const Deal deal = found.record();
    // Resolved after the deal, so a person who was unclear about both is asked about the deal
    // first.
    const auto stage = context.resolveStage(arguments.stageName);
    if (auto question = unlessFound(stage))
        co_return std::move(*question);
    const DealStage target = stage.record();
    // Compared by id, so the outcome does not depend on how the stage was worded. Without this
    // check the card would offer a move from a stage to itself.
    if (target.id == deal.stageId) {
        ToolPlan question = ToolPlan::clarify(
            ToolResult::clarification(deal.name + u" is already in "_s + target.name + u"."_s));
        co_return question;
    }
    const QList<ConfirmLine> lines{
        {DealTools::pipelineWord(context.meta), deal.name, {}},
        {u"Stage"_s, context.meta.stageName(deal.stageId) + u" \u2192 "_s + target.name, {}}};
    const std::shared_ptr<AssistantAPI> api = context.api;
    // The step runs after `plan` has returned, so it captures copies and no references to the
    // arguments or context. `target` is read again after the co_await, from the lambda object,
    // which therefore has to live until the task is done.
    ToolPlan::Execute execute = [api, dealId = deal.id, target]() -> QCoro::Task<ToolResult> {
        MoveDealInput input;
        input.stageId = target.id;
        const Deal moved = co_await api->moveDeal(dealId, input);
        ToolResult result = written(u"moved"_s, moved, {{u"stage"_s, JSONValue(target.name)}});
        co_return result;
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> CreateDealTool::plan(const Arguments& arguments, const AssistantToolContext& context) {
    QList<ConfirmLine> lines{{DealTools::pipelineWord(context.meta), arguments.name, {}}};
    AssistantDealInput input;
    input.name = arguments.name.trimmed();
    // Read before any lookup of records, so an unreadable amount brings its question without
    // waiting for the service.
    const AmountReading amount = readAmount(arguments.value);
    if (amount.question) {
        ToolPlan question = ToolPlan::clarify(*amount.question);
        co_return question;
    }
    if (amount.amount) {
        input.valueAmount = amount.amount;
        // A new deal's currency is the service's choice, so its amount is shown as a plain number.
        lines.append({u"Value"_s, DealTools::formatAmount(*amount.amount, std::nullopt), {}});
    }
    const auto links =
        co_await DealTools::resolveLinks(arguments.owner, arguments.company, arguments.contact, context);
    if (auto question = unlessFound(links))
        co_return std::move(*question);
    // Links that were not named are copied over as unset optionals, which leaves those fields of
    // the input unset too.
    input.ownerId = links.record().ownerId;
    input.companyId = links.record().companyId;
    // The input takes a list of contacts, but a person names one at most, so the list has a single
    // id or is not set.
    if (links.record().contactId)
        input.contactIds = QList<QString>{*links.record().contactId};
    // Added here so the card reads name, value, owner, company, contact and then stage.
    lines.append(links.record().lines);
    if (arguments.stage) {
        const auto stage = context.resolveStage(*arguments.stage);
        if (auto question = unlessFound(stage))
            co_return std::move(*question);
        input.stageId = stage.record().id;
        lines.append({u"Stage"_s, stage.record().name, {}});
    }
    const std::shared_ptr<AssistantAPI> api = context.api;
    // `input` is captured by copy, so what is sent is what the plan held when the card was made.
    ToolPlan::Execute execute = [api, input]() -> QCoro::Task<ToolResult> {
        const Deal created = co_await api->createDeal(input);
        ToolResult result = written(u"created"_s, created);
        co_return result;
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

// Compares each given value with the deal as found and puts only the differences into `input`.
// `changed` records a word for each field set there, and it decides whether there is a card at
// all.
QCoro::Task<ToolPlan> UpdateDealTool::plan(const Arguments& arguments, const AssistantToolContext& context) {
    const auto found = co_await context.resolveDeal(arguments.deal);
    if (auto question = unlessFound(found))
        co_return std::move(*question);
    const Deal deal = found.record();
    QList<ConfirmLine> lines{{DealTools::pipelineWord(context.meta), deal.name, {}}};
    AssistantDealInput input;
    QStringList changed;
    // A blank name counts as none given. The comparison is exact, so a change of case alone is a
    // rename.
    if (const auto name = CrmText::given(arguments.name); name && *name != deal.name) {
        input.name = *name;
        changed.append(u"name"_s);
        lines.append({u"Name"_s, deal.name + u" \u2192 "_s + *name, {}});
    }
    const AmountReading amount = readAmount(arguments.value);
    if (amount.question) {
        ToolPlan question = ToolPlan::clarify(*amount.question);
        co_return question;
    }
    // A deal without an amount differs from any amount given, so a first amount counts as a change
    // and the card shows a dash before the arrow.
    if (amount.amount && amount.amount != deal.valueAmount) {
        input.valueAmount = amount.amount;
        changed.append(u"value"_s);
        // Both amounts in the deal's own currency: a change of amount keeps it.
        const QString before =
            deal.valueAmount ? DealTools::formatAmount(*deal.valueAmount, deal.valueCurrency) : u"\u2014"_s;
        lines.append({u"Value"_s,
                      before + u" \u2192 "_s + DealTools::formatAmount(*amount.amount, deal.valueCurrency),
                      {}});
    }
    // This tool changes no contacts, so none is passed and `contactId` stays unset.
    const auto links =
        co_await DealTools::resolveLinks(arguments.owner, arguments.company, std::nullopt, context);
    if (auto question = unlessFound(links))
        co_return std::move(*question);
    // The first test is needed because an unset id also differs from a stored one: without it, a
    // deal with an owner would be marked as changed when nobody was named. The company below works
    // the same way.
    if (links.record().ownerId && links.record().ownerId != deal.ownerId) {
        input.ownerId = links.record().ownerId;
        changed.append(u"owner"_s);
    }
    if (links.record().companyId && links.record().companyId != deal.companyId) {
        input.companyId = links.record().companyId;
        changed.append(u"company"_s);
    }
    lines.append(links.record().lines);
    // `lines` always has the deal's own line by now, so only `changed` can tell that nothing
    // differs.
    if (changed.isEmpty()) {
        ToolPlan question = ToolPlan::clarify(ToolResult::clarification(CrmText::nothingToChange(deal.name)));
        co_return question;
    }
    const std::shared_ptr<AssistantAPI> api = context.api;
    // `changed` is read after the co_await to build the result, so this lambda too must outlive
    // its task.
    ToolPlan::Execute execute = [api, dealId = deal.id, input, changed]() -> QCoro::Task<ToolResult> {
        const Deal updated = co_await api->updateDeal(dealId, input);
        QList<JSONValue> keys;
        for (const QString& key : changed)
            keys.append(JSONValue(key));
        ToolResult result = written(u"updated"_s, updated, {{u"changed"_s, JSONValue(keys)}});
        co_return result;
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

} // namespace orvane
