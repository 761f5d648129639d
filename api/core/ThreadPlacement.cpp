#include "api/core/ThreadPlacement.h"

#include <atomic>

namespace orvane::ThreadPlacement {

namespace {

std::atomic<int> mainThreadCpu{-1};

} // namespace

void noteMainThreadCpu() {
    mainThreadCpu.store(sched_getcpu(), std::memory_order_relaxed);
}

bool cpusBesideMainThread(cpu_set_t* cpus) {
    const int main = mainThreadCpu.load(std::memory_order_relaxed);
    if (main < 0 || sched_getaffinity(0, sizeof *cpus, cpus) != 0)
        return false;
    CPU_CLR(main, cpus);
    return CPU_COUNT(cpus) > 0;
}

void leaveMainThreadCpu() {
    if (sched_getcpu() != mainThreadCpu.load(std::memory_order_relaxed))
        return;
    cpu_set_t all;
    cpu_set_t others;
    if (sched_getaffinity(0, sizeof all, &all) != 0 || !cpusBesideMainThread(&others))
        return;
    // Narrowing the set moves the thread at once; widening it again does not move it back.
    if (sched_setaffinity(0, sizeof others, &others) == 0)
        sched_setaffinity(0, sizeof all, &all);
}

} // namespace orvane::ThreadPlacement
