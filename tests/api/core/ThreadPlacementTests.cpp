#include "api/core/ThreadPlacement.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <thread>
#include <utility>

namespace orvane {
namespace {

// Two CPUs this process may use, or nothing when it has only one.
std::optional<std::pair<int, int>> twoCpus() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return std::nullopt;
    int first = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        if (first < 0)
            first = cpu;
        else
            return std::pair{first, cpu};
    }
    return std::nullopt;
}

cpu_set_t cpuSet(std::initializer_list<int> cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        CPU_SET(cpu, &set);
    return set;
}

// The calling thread stands for the main thread: pinned to `cpu` and noted there.
void standForMainThreadOn(int cpu) {
    const cpu_set_t only = cpuSet({cpu});
    ASSERT_EQ(sched_setaffinity(0, sizeof only, &only), 0);
    ThreadPlacement::noteMainThreadCpu();
}

TEST(ThreadPlacement, AThreadOnTheMainThreadsCpuMovesOffAndKeepsEveryCpu) {
    const auto cpus = twoCpus();
    if (!cpus)
        GTEST_SKIP() << "one CPU only";
    const auto [mainCpu, otherCpu] = *cpus;
    const cpu_set_t both = cpuSet({mainCpu, otherCpu});

    std::thread([&] {
        ASSERT_NO_FATAL_FAILURE(standForMainThreadOn(mainCpu));

        cpu_set_t beside;
        ASSERT_FALSE(ThreadPlacement::cpusBesideMainThread(&beside)) << "nothing is left beside it";

        // A worker on that CPU that may use both.
        ASSERT_EQ(sched_setaffinity(0, sizeof both, &both), 0);
        ASSERT_EQ(sched_getcpu(), mainCpu);
        ASSERT_TRUE(ThreadPlacement::cpusBesideMainThread(&beside));
        EXPECT_EQ(CPU_COUNT(&beside), 1);
        EXPECT_TRUE(CPU_ISSET(otherCpu, &beside));

        ThreadPlacement::leaveMainThreadCpu();
        EXPECT_EQ(sched_getcpu(), otherCpu);
        cpu_set_t after;
        ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
        EXPECT_TRUE(CPU_EQUAL(&after, &both));

        // Elsewhere already, it stays.
        ThreadPlacement::leaveMainThreadCpu();
        EXPECT_EQ(sched_getcpu(), otherCpu);
    }).join();
}

// What a started thread saw of its CPUs.
struct Seen {
    cpu_set_t allowed;
};

void* noteAllowed(void* seen) {
    sched_getaffinity(0, sizeof(cpu_set_t), &static_cast<Seen*>(seen)->allowed);
    return nullptr;
}

TEST(ThreadPlacement, AThreadStartedBesideTheMainThreadAvoidsItsCpuOrTakesEveryCpuWhenNoneIsLeft) {
    const auto cpus = twoCpus();
    if (!cpus)
        GTEST_SKIP() << "one CPU only";
    const auto [mainCpu, otherCpu] = *cpus;

    std::thread([&] {
        ASSERT_NO_FATAL_FAILURE(standForMainThreadOn(mainCpu));
        const cpu_set_t only = cpuSet({mainCpu});

        // Nothing beside it: the thread still starts, with what its maker may use.
        Seen alone;
        pthread_t thread;
        ASSERT_TRUE(ThreadPlacement::startBesideMainThread(&thread, &noteAllowed, &alone));
        pthread_join(thread, nullptr);
        EXPECT_TRUE(CPU_EQUAL(&alone.allowed, &only));

        const cpu_set_t both = cpuSet({mainCpu, otherCpu});
        ASSERT_EQ(sched_setaffinity(0, sizeof both, &both), 0);
        Seen beside;
        ASSERT_TRUE(ThreadPlacement::startBesideMainThread(&thread, &noteAllowed, &beside));
        pthread_join(thread, nullptr);
        EXPECT_EQ(CPU_COUNT(&beside.allowed), 1);
        EXPECT_TRUE(CPU_ISSET(otherCpu, &beside.allowed));
    }).join();
}

} // namespace
} // namespace orvane
