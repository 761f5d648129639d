/*
 * Keeps threads off the CPU noted for the main thread by narrowing affinity sets. The noted number
 * is the one piece of shared state, and until it is set the helpers fall back to ordinary
 * scheduling.
 */
#include "api/core/ThreadPlacement.h"

#include <atomic>

namespace orvane::ThreadPlacement {

namespace {

// -1 means not noted; a failed `sched_getcpu()` stores the same value. Relaxed order is enough, as
// no other data is published with it.
std::atomic<int> mainThreadCpu{-1};

bool start(pthread_t* thread, void* (*run)(void*), void* argument, const cpu_set_t* cpus) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    bool started = cpus == nullptr || pthread_attr_setaffinity_np(&attributes, sizeof *cpus, cpus) == 0;
    started = started && pthread_create(thread, &attributes, run, argument) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

} // namespace

void noteMainThreadCpu() {
    mainThreadCpu.store(sched_getcpu(), std::memory_order_relaxed);
}

bool cpusBesideMainThread(cpu_set_t* cpus) {
    const int main = mainThreadCpu.load(std::memory_order_relaxed);
    if (main < 0 || sched_getaffinity(0, sizeof *cpus, cpus) != 0)
        return false;
    // With CPUs 0 to 3 allowed and 2 noted, 0, 1 and 3 remain; with only 2 allowed, none does.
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

bool startBesideMainThread(pthread_t* thread, void* (*run)(void*), void* argument) {
    cpu_set_t others;
    if (cpusBesideMainThread(&others) && start(thread, run, argument, &others))
        return true;
    // The first try failed before any thread ran, so `run` cannot start twice.
    return start(thread, run, argument, nullptr);
}

} // namespace orvane::ThreadPlacement
