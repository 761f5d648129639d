// Slimming the input schemas of the 82 tools the agent chat knows, as the chat catalogue does
// each time it builds the chat's tools: one pass over schemas shaped like the service's (a
// dozen properties, ids and dates with formats, nested objects and lists, long descriptions).
// Time per iteration is the cost of one catalogue's schemas (goal: under 3 ms), without and with
// their JSON texts.

#include "agent/chat/MCPSchemaSlimmer.h"
#include "agent/chat/MCPToolProfiles.h"
#include "ai/dispatch/ToolJSON.h"
#include "bench/ServiceShapedSchema.h"

#include <benchmark/benchmark.h>

namespace orvane::bench {

namespace {

JSONValue toolSchema(int n) {
    return *ToolJSON::parse(serviceShapedSchemaText(n));
}

void BM_SlimEightyTwoToolSchemas(benchmark::State& state) {
    QList<std::pair<JSONValue, MCPToolProfile>> tools;
    int n = 0;
    for (const QString& name : MCPToolProfiles::profileNames())
        tools.append({toolSchema(n++), *MCPToolProfiles::profile(name)});
    const QSet<QString> unfindable{QStringLiteral("labelIds")};
    const bool withText = state.range(0) != 0;
    qsizetype written = 0;
    for (auto _ : state) {
        for (const auto& [schema, profile] : tools) {
            const JSONValue slim = MCPSchemaSlimmer::slim(schema, 12, profile.mustKeep, unfindable);
            if (withText)
                written += MCPSchemaSlimmer::schemaText(slim).size();
            else
                benchmark::DoNotOptimize(slim);
        }
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations() * tools.size());
}
// 0: the slimmed schemas alone; 1: with the JSON text the tool definitions carry.
BENCHMARK(BM_SlimEightyTwoToolSchemas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace orvane::bench
