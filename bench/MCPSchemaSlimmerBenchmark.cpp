// Shaping the input schemas of the 82 tools the agent chat knows, as the chat catalogue does for
// each schema (the ids no finder can look up, slimming, the offered names and the schema's JSON
// text), over schemas shaped like the service's (a dozen properties, ids and dates with formats,
// nested objects and lists, long descriptions), read once beforehand. Time per iteration is the
// cost of one catalogue's schemas for a compact (6 properties) and a large (12) model (goal:
// under 3 ms).

#include "agent/chat/MCPChatToolCatalog.h"
#include "agent/chat/MCPToolProfiles.h"
#include "ai/dispatch/ToolJSON.h"
#include "bench/ServiceShapedSchema.h"

#include <benchmark/benchmark.h>

namespace orvane::bench {

namespace {

void BM_SlimEightyTwoToolSchemas(benchmark::State& state) {
    QList<std::pair<JSONValue, MCPToolProfile>> tools;
    int n = 0;
    for (const QString& name : MCPToolProfiles::profileNames())
        tools.append({*ToolJSON::parse(serviceShapedSchemaText(n++)), *MCPToolProfiles::profile(name)});
    const qsizetype budget = state.range(0);
    qsizetype written = 0;
    for (auto _ : state) {
        for (const auto& [schema, profile] : tools) {
            const MCPChatToolSchema shaped = MCPChatToolCatalog::shapeSchema(schema, profile, budget);
            written += shaped.text.size() + shaped.offered.size();
        }
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations() * tools.size());
}
BENCHMARK(BM_SlimEightyTwoToolSchemas)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace orvane::bench
