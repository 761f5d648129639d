// Store events through the local agent model's state refresh: 10,000 status reports of a
// listening agent (the state does not change, so the model tells nobody), and 10,000 that
// alternate between listening and handling.
#include <benchmark/benchmark.h>

#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/service/AgentResponderStore.h"
#include "app/agent/LocalAgentModel.h"
#include "bench/BenchApplication.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/platform/DesktopNotifications.h"
#include "kit/platform/NetworkReachability.h"
#include "kit/platform/SystemSleepMonitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QUuid>

using namespace orvane;

namespace {

// Posts are dropped and the failure callback is never called, while the service is reported as
// available, so no desktop popup appears or is waited for during a run.
class SilentNotifications : public DesktopNotifications {
public:
    void post(const DesktopNotification&, OnFailure) override {}
    QCoro::Task<bool> serviceAvailable() override { co_return true; }
};

// Answers at once that nothing was opened, so a sign-in attempt could not start a real browser in
// the middle of a run.
class NoBrowser : public AgentBrowserOpener {
public:
    QCoro::Task<bool> open(QUrl) override { co_return false; }
};

// Starting it does nothing, so this object begins no watch of the machine's network that could
// disturb the timing.
class SteadyNetwork : public NetworkReachability {
public:
    void start() override {}
};

// A signed-in agent, so that the responder's states reach the store's status.
MCPAgentCredentials connected() {
    MCPAgentCredentials credentials;
    credentials.environmentId = QStringLiteral("bench");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    credentials.registration = MCPClientRegistration{
        QStringLiteral("client"), MCPOAuthConfiguration::clientName, {}, QStringLiteral("deals:read"), now};
    MCPOAuthTokens tokens;
    tokens.accessToken = QStringLiteral("access");
    // Expiry and issue time come from the same `now`, so the token is valid for exactly 3600
    // seconds, far longer than a run.
    tokens.expiresAt = now.addSecs(3600);
    tokens.issuedAt = now;
    credentials.tokens = tokens;
    return credentials;
}

// Builds a connected model, then times batches of 10,000 events. The benchmark library may call
// this several times while it settles the iteration count, so all setup is local and stays outside
// the timed loop. The objects the model reaches by pointer or reference are declared before it and
// so destroyed after it; keep that order.
void runEvents(benchmark::State& state, bool alternate) {
    bench::ensureApplication();
    QTemporaryDir dir;
    QNetworkAccessManager network;
    SilentNotifications desktop;
    auto credentials = std::make_shared<InMemoryAgentCredentialStorage>(
        QMap<QString, MCPAgentCredentials>{{QStringLiteral("bench"), connected()}});
    LocalAgentModel::Options options;
    // A fresh random suite name per call keeps settings stored by one run from being read by the
    // next.
    options.suite = std::make_shared<DefaultsSuite>(QStringLiteral("orvane.bench.agent") +
                                                    QUuid::createUuid().toString(QUuid::Id128));
    options.credentials = credentials;
    options.notifications = &desktop;
    // No bus connection is registered under this name, so the sleep monitor gets a disconnected
    // one and hears no system signals.
    options.presence =
        new LocalAgentPresence(std::make_unique<LogindSleepMonitor>(
                                   QStringLiteral("x"), QDBusConnection(QStringLiteral("orvane-none"))),
                               std::make_unique<SteadyNetwork>());
    // The lambda captures by reference, so `credentials`, `dir` and `network` must live as long as
    // the model can make a store.
    options.makeStore = [&](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                            std::shared_ptr<LanguageModelProvider> provider) {
        return std::make_unique<AgentResponderStore>(environment, clientInfo, std::move(provider),
                                                     credentials, dir.path(), std::make_shared<NoBrowser>(),
                                                     AgentClock::live(), &network);
    };
    LocalAgentModel model(std::move(options));
    LocalAgentModel::Snapshot snapshot;
    // The id must equal the key of the stored credentials above, "bench"; the address is loopback,
    // so requests stay on this machine.
    snapshot.environment =
        ServerEnvironment{QStringLiteral("bench"), QUrl(QStringLiteral("http://127.0.0.1:9"))};
    snapshot.aiEnabled = true; // with AI off a connected agent always shows the AI-off attention
    model.bindSnapshot(snapshot);
    // Connecting needs the event loop, which nothing else runs here, so events are processed in
    // slices of up to 10 ms until the store exists and is connected.
    while (!model.store() || !model.store()->isConnected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    AgentResponderStore* store = model.store();

    AgentResponderEvent listening;
    listening.kind = AgentResponderEvent::Kind::state;
    listening.state = AgentResponderState::listening();
    AgentResponderEvent handling = listening;
    handling.state = AgentResponderState::handling(QStringLiteral("c1"));
    // Puts the model in the listening state before signals are counted, so the first timed
    // listening event is already a repeat.
    store->apply(listening);
    model.refreshState();

    qint64 signals = 0;
    QObject::connect(&model, &LocalAgentModel::changed, [&] { ++signals; });
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // Even steps send handling and odd ones listening. Step 9999 is odd, so a batch ends
            // listening and the next one starts with handling: when alternating, every event
            // differs from the one before, across batches too.
            store->apply(alternate && (i % 2 == 0) ? handling : listening);
            model.refreshState();
        }
    }
    // Divided by the iterations, this is the number of signals per batch of 10,000 events, not per
    // event.
    state.counters["changeSignals"] =
        benchmark::Counter(static_cast<double>(signals), benchmark::Counter::kAvgIterations);
}

void BM_LocalAgentStateUnchanged(benchmark::State& state) {
    runEvents(state, false);
}

void BM_LocalAgentStateAlternating(benchmark::State& state) {
    runEvents(state, true);
}

} // namespace

// The time shown is for a whole batch: 1 ms means 100 ns per event.
BENCHMARK(BM_LocalAgentStateUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalAgentStateAlternating)->Unit(benchmark::kMillisecond);
