#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace orvane::bench {

// The widget application the benchmarks of this program share, made by the first one that
// needs it: Qt's Markdown reader sets fonts, and tables and transcripts are widgets. Off screen,
// unless QT_QPA_PLATFORM names another platform.
void ensureApplication();

// Runs `tearDown` when the program ends (end(), newest first), while the application is still
// there: for what a benchmark made once and shares across its runs, which holds a folder of its
// own (a cache, a demo's folder) that would otherwise be left in the temporary folder.
void atEnd(std::function<void()> tearDown);
// Called by main once the benchmarks have run: the tear-downs above, then the application's
// own runtime folder.
void end();

// The main thread's processor time, in nanoseconds: unlike the clock, it does not grow while
// other programs on a loaded machine hold the processor.
inline qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The longest gap between shots of a timer firing every millisecond while the event loop runs,
// less that millisecond: the longest time the window would not have answered. Beside it, the
// processor time the main thread spent in that gap.
struct StallProbe {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    qint64 lastCpu = threadCpuNs();
    qint64 longestCpu = 0;

    StallProbe() {
        timer.setInterval(1);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] { shot(); });
        clock.start();
        timer.start();
    }
    void shot() {
        const qint64 at = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        if (at - last > longest) {
            longest = at - last;
            longestCpu = cpu - lastCpu;
        }
        last = at;
        lastCpu = cpu;
    }
    double stallMs() {
        shot();
        return std::max(0.0, double(longest) / 1e6 - 1.0);
    }
    // The processor time of the longest stall, once stallMs() has ended the probe.
    double stallCpuMs() const { return double(longestCpu) / 1e6; }
};

// The stalls of the iterations, one a run: the longest (stall_ms), and the median, least and
// most of them.
template <class State, class Stalls>
void reportStalls(State& state, Stalls stalls) {
    if (stalls.empty())
        return;
    std::sort(stalls.begin(), stalls.end());
    state.counters["stall_ms"] = stalls.back();
    state.counters["stall_median_ms"] = stalls[stalls.size() / 2];
    state.counters["stall_min_ms"] = stalls.front();
}

// The same for the main thread's processor time in each iteration's longest stall (cpu_ms, its
// median and least), which other programs on a loaded machine do not stretch.
template <class State, class Cpu>
void reportStallCpu(State& state, Cpu cpu) {
    if (cpu.empty())
        return;
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_ms"] = cpu.back();
    state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
    state.counters["cpu_min_ms"] = cpu.front();
}

// Each iteration's longest stall and its processor time, reported together.
struct StallRecord {
    std::vector<double> stalls;
    std::vector<double> cpu;
    void add(StallProbe& probe) {
        stalls.push_back(probe.stallMs());
        cpu.push_back(probe.stallCpuMs());
    }
    template <class State>
    void report(State& state) const {
        reportStalls(state, stalls);
        reportStallCpu(state, cpu);
    }
};

// Runs the event loop until `done`, or for `limitMs` at most, as the app's own loop runs: asleep
// until an event comes, and woken every 5 ms to look at `done` again. A processEvents bounded in
// time never sleeps (it returns as soon as nothing is pending), so the main thread's processor
// time would count the polling while the workers do the work.
template <class Done>
void spinUntil(Done done, int limitMs = 120'000) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(5);
    QEventLoop loop;
    while (!done() && clock.elapsed() < limitMs)
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace orvane::bench
