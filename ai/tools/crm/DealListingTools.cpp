// The pipeline's stages and the deals in it.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/crm/CrmText.h"
#include "ai/tools/crm/DealTools.h"
#include "ai/tools/ToolDefinitions.h"

#include <algorithm>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Keeps the order it is given. If all stages are archived the result is empty, which the caller
// treats like having no stages at all.
QList<DealStage> liveStages(const QList<DealStage>& stages) {
    QList<DealStage> live;
    for (const DealStage& stage : stages) {
        if (!stage.archivedAt)
            live.append(stage);
    }
    return live;
}

// Holds its own shared pointer so the API object lives until the reply arrives. A failure derived
// from std::exception ends as an empty list, not as an error for the caller.
QCoro::Task<QList<DealStage>> requestStages(std::shared_ptr<AssistantAPI> api) {
    QList<DealStage> stages;
    try {
        QList<DealStage> loaded = co_await api->listDealStages();
        stages = std::move(loaded);
    } catch (const std::exception&) {
        // No stages to tell: the answer still names the pipeline's word.
    }
    co_return stages;
}

ToolJSON dealRow(const Deal& deal, const AssistantWorkspaceContext& meta) {
    ToolJSON row;
    row.setString(u"name"_s, deal.name, 60);
    row.setString(u"stage"_s, meta.stageName(deal.stageId));
    // A deal without an amount gets no value key, which keeps it distinct from a deal worth zero.
    if (deal.valueAmount)
        row.setString(u"value"_s, DealTools::formatAmount(*deal.valueAmount, deal.valueCurrency));
    row.setOptionalString(u"owner"_s, meta.userName(deal.ownerId));
    return row;
}

} // namespace

QCoro::Task<ToolResult> ListDealStagesTool::run(const Arguments&, const AssistantToolContext& context) {
    // The stages already in the context are tried first; the service is asked only when none of
    // them is live.
    QList<DealStage> stages = liveStages(context.meta.dealStages);
    if (stages.isEmpty()) {
        const QList<DealStage> requested = co_await requestStages(context.api);
        stages = liveStages(requested);
    }
    // The sort is stable, so stages that share a position stay in the order received: A at 2, B at
    // 1 and C at 2 come out as B, A, C.
    std::stable_sort(stages.begin(), stages.end(),
                     [](const DealStage& a, const DealStage& b) { return a.position < b.position; });
    QStringList names;
    for (const DealStage& stage : stages)
        names.append(stage.name + u" ("_s + stage.kind.wireValue() + u")"_s);
    ToolJSON json;
    json.setString(u"pipelineWord"_s, DealTools::pipelineWord(context.meta));
    json.setValue(u"companiesTracked"_s, context.meta.companiesTracked);
    json.setStringList(u"stages"_s, names);
    ToolResult result{json.render(), {}, std::nullopt};
    co_return result;
}

QCoro::Task<ToolResult> ListDealsTool::run(const Arguments& arguments, const AssistantToolContext& context) {
    std::optional<QString> stageId;
    if (arguments.stage) {
        // The stage's name must become an id before deals are requested. A read tool has no plan
        // to carry a question, so the clarification is returned as the result itself.
        const auto stage = context.resolveStage(*arguments.stage);
        if (!stage.isFound()) {
            ToolResult question = *stage.clarification();
            co_return question;
        }
        stageId = stage.record().id;
    }
    const QList<Deal> deals = co_await context.api->listDeals(CrmText::given(arguments.query), stageId);
    QList<ToolJSON> rows;
    // At most five rows are built, while the full size goes along as the total: 12 deals give 5
    // rows and the count 12.
    for (qsizetype i = 0; i < deals.size() && i < 5; ++i)
        rows.append(dealRow(deals[i], context.meta));
    // The list key is the workspace's own word for its deals, as stored.
    ToolResult result{
        ToolJSON::listing(context.meta.pipelineNoun.wireValue(), rows, deals.size()), {}, std::nullopt};
    co_return result;
}

} // namespace orvane
