// Configuring the agent chat with the service's tool list: the tools/list answer of the 82 tools
// the chat knows (each input schema shaped like the service's, 229 KB in all, and a list three
// times as long) decoded as the MCP client decodes it, its schemas read and shaped as the
// handshake has them shaped, then the chat's tool source built from it as the agent store builds
// it on the main thread. The event loop turns throughout and a 1 ms probe timer counts the
// longest stall of the main thread in each run (goal: at most 3 ms at any list size). The same
// road done wholly on the main thread, as before, is the yardstick.
#include <benchmark/benchmark.h>

#include "agent/chat/MCPChatToolCatalog.h"
#include "agent/chat/MCPToolProfiles.h"
#include "api/core/WorkerPool.h"
#include "bench/BenchApplication.h"
#include "bench/ServiceShapedSchema.h"

#include <vector>

using namespace orvane;

namespace {

// The answer of one page listing every tool the chat knows `copies` times over (the copies
// under names the chat does not know).
QByteArray toolsListAnswer(int copies) {
    const QString description = QStringLiteral(
        "Lists the records of the workspace that match the filters, newest first; at most one page of "
        "results "
        "is returned and the cursor leads to the next. Use it before a write to find the record's handle.");
    QByteArray tools;
    int n = 0;
    for (int copy = 0; copy < copies; ++copy) {
        for (const QString& profileName : MCPToolProfiles::profileNames()) {
            const QString name = copy ? QStringLiteral("%1_%2").arg(profileName).arg(copy) : profileName;
            if (!tools.isEmpty())
                tools += ',';
            tools += QStringLiteral(R"({"name":"%1","title":"Tool %2","description":"%3","inputSchema":%4,)"
                                    R"("annotations":{"readOnlyHint":%5,"openWorldHint":false}})")
                         .arg(name)
                         .arg(n)
                         .arg(description, bench::serviceShapedSchemaText(n),
                              n % 2 ? QStringLiteral("true") : QStringLiteral("false"))
                         .toUtf8();
            ++n;
        }
    }
    return R"({"jsonrpc":"2.0","id":7,"result":{"tools":[)" + tools + "]}}";
}

MCPExchange exchange(const QByteArray& body) {
    HTTPResponse response;
    response.status = 200;
    response.headers = {{"Content-Type", "application/json"}};
    return MCPExchange{body, response, 7, std::nullopt};
}

AgentIdentity identity() {
    AgentIdentity identity;
    identity.clientId = QStringLiteral("client-1");
    identity.clientName = QStringLiteral("Front desk");
    identity.grantedScopes = {QStringLiteral("mcp:read"), QStringLiteral("mcp:write")};
    return identity;
}

// The catalogue as the agent store fills it for a chat.
MCPChatToolCatalog catalog() {
    return MCPChatToolCatalog{nullptr,
                              ChatModelProfile::localServer(32768),
                              std::make_shared<MCPHandleTable>(),
                              QStringLiteral("Front desk"),
                              AgentOwner{QStringLiteral("u-1"), QStringLiteral("alex@example.com")},
                              [] { return QDateTime::currentDateTimeUtc(); },
                              MCPChatToolCatalog::currentCalendar()};
}

void runRoad(benchmark::State& state, bool onMainThread) {
    bench::ensureApplication();
    const QByteArray body = toolsListAnswer(int(state.range(0)));
    const QString method = QStringLiteral("tools/list");
    std::vector<double> stalls;
    AgentHandshake kept;
    qsizetype offered = 0;
    for (auto _ : state) {
        bool done = false;
        bench::StallProbe probe;
        auto road = [&]() -> QCoro::Task<void> {
            AgentHandshake handshake;
            if (onMainThread) {
                handshake.toolInfos =
                    OrvaneMCPClient::decodeExchange<MCPToolsList>(method, exchange(body)).tools;
            } else {
                MCPExchange answer = exchange(body);
                CancellationToken cancel;
                MCPToolsList list =
                    co_await OrvaneMCPClient::decodeAnswer<MCPToolsList>(method, std::move(answer), cancel);
                std::shared_ptr<const MCPChatToolShapes> shapes =
                    co_await MCPChatToolShapes::make(list.tools);
                handshake.toolInfos = std::move(list.tools);
                handshake.chatShapes = std::move(shapes);
            }
            // The next turn of the event loop, as the store's change reaches the assistant.
            std::function<void()> nothing = [] {};
            co_await WorkerPool::run(std::move(nothing));
            // The store keeps the new list, freeing the one before, and the chat is configured.
            kept = std::move(handshake);
            const auto source = makeChatToolSource(catalog(), identity(), kept);
            offered = source ? source->tools.size() : 0;
            done = true;
        };
        auto task = road();
        bench::spinUntil([&] { return done; });
        stalls.push_back(probe.stallMs());
    }
    if (offered == 0)
        state.SkipWithError("no tool was offered");
    bench::reportStalls(state, stalls);
    state.counters["tools offered"] = double(offered);
    state.counters["list KB"] = double(body.size()) / 1024;
    if (onMainThread)
        state.counters["yardstick of the old road"] = 1;
}

void BM_AgentChatToolsConfigure(benchmark::State& state) {
    runRoad(state, false);
}
BENCHMARK(BM_AgentChatToolsConfigure)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of the old road: decoded, read and shaped on the main thread.
void BM_AgentChatToolsConfigureOnMainThreadYardstick(benchmark::State& state) {
    runRoad(state, true);
}
BENCHMARK(BM_AgentChatToolsConfigureOnMainThreadYardstick)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
