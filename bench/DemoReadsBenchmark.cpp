// The demo service's reads with a large workspace, the back end alone, as the stores ask for
// them: `read` 0 opens one issue (its detail page), 1 its activity feed, 2 the first page of
// projects, 3 the same just after a project was edited (so the list's kept order is made
// again), 4 the first page of cycles. The workspace holds `size` issues (each with its
// creation event), `size` projects and `size` cycles. Each iteration asks once and lets the
// event loop run until the answer is back; each issue read names another issue, from the
// middle of the list. main_cpu_median_ms, its least and its most are the main thread's
// processor time from the call to the answer, the event loop asleep meanwhile: what the
// window could not spend answering a person, which a loaded machine does not stretch. The
// time is the whole wait for the answer, the worker's scan included.
#include "bench/BenchApplication.h"
#include "bench/DemoWorkspace.h"
#include <benchmark/benchmark.h>

#include "kit/demo/DemoBackend.h"

#include <algorithm>
#include <memory>
#include <qcoro/qcorotask.h>
#include <QEventLoop>
#include <QTimer>
#include <utility>
#include <vector>

using namespace orvane;

namespace {

std::shared_ptr<DemoBackend> demoOf(int size) {
    bench::ensureApplication();
    static std::shared_ptr<DemoBackend> shared;
    static int sharedSize = 0;
    static bool registered = false;
    if (!shared || sharedSize != size) {
        shared.reset();
        shared = DemoBackend::create();
        bench::enlargeDemo(*shared, size, size, 0);
        bench::enlargeDemoCycles(*shared, size);
        shared->activity = DemoBackend::seedActivity(shared->issues, shared->comments);
        sharedSize = size;
    }
    if (!registered) {
        registered = true;
        bench::atEnd([] { shared.reset(); });
    }
    return shared;
}

// Ends `task`, whatever it ends with, then sets `done` and ends `loop`.
template <class T>
QCoro::Task<void> finish(QCoro::Task<T> task, bool* done, bool* failed, QEventLoop* loop) {
    try {
        co_await std::move(task);
    } catch (...) {
        *failed = true;
    }
    *done = true;
    loop->quit();
}

QCoro::Task<void> ask(DemoBackend& demo, int read, QString issueId) {
    const CancellationToken never;
    const OffsetPage projects{50, 0};
    const OffsetPage cycles{100, 0};
    switch (read) {
    case 0: {
        co_await demo.fetchIssue(issueId, never);
        break;
    }
    case 1: {
        co_await demo.listIssueActivity(issueId, std::nullopt, 50, never);
        break;
    }
    case 2:
    case 3: {
        co_await demo.listProjects(std::nullopt, std::nullopt, false, std::nullopt, false, false, projects,
                                   never);
        break;
    }
    default: {
        co_await demo.listCycles(std::nullopt, std::nullopt, cycles, never);
        break;
    }
    }
}

void BM_DemoReadLargeWorkspace(benchmark::State& state) {
    const int size = int(state.range(0));
    const int read = int(state.range(1));
    static const char* const names[] = {"open an issue", "issue activity", "list projects",
                                        "list projects after an edit", "list cycles"};
    state.SetLabel(names[read]);
    std::shared_ptr<DemoBackend> demo = demoOf(size);
    std::vector<double> mainCpu;
    int at = 0;
    bool failed = false;
    for (auto _ : state) {
        state.PauseTiming();
        const QString id = demo->issues.at(demo->issues.size() / 2 + 97 * at++).issue.id;
        if (read == 3)
            demo->projects[at % demo->projects.size()].updatedAt = DemoBackend::systemNow();
        state.ResumeTiming();
        // The event loop sleeps until the answer is back, so the main thread's processor time
        // is only what the read costs it.
        QEventLoop loop;
        QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
        bool done = false;
        const qint64 cpu = bench::threadCpuNs();
        auto running = finish(ask(*demo, read, id), &done, &failed, &loop);
        if (!done)
            loop.exec();
        mainCpu.push_back(double(bench::threadCpuNs() - cpu) / 1e6);
        failed = failed || !done;
    }
    if (failed)
        state.SkipWithError("a read failed");
    std::sort(mainCpu.begin(), mainCpu.end());
    if (!mainCpu.empty()) {
        state.counters["main_cpu_median_ms"] = mainCpu[mainCpu.size() / 2];
        state.counters["main_cpu_min_ms"] = mainCpu.front();
        state.counters["main_cpu_max_ms"] = mainCpu.back();
    }
}
void reads(benchmark::internal::Benchmark* bench) {
    for (const int size : {10'000, 50'000})
        for (int read = 0; read < 5; ++read)
            bench->Args({size, read});
}
BENCHMARK(BM_DemoReadLargeWorkspace)
    ->Apply(reads)
    ->ArgNames({"size", "read"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(24)
    ->UseRealTime();

} // namespace
