#pragma once

#include <pthread.h>
#include <sched.h>

namespace orvane::ThreadPlacement {

// The scheduler may put a new thread on the CPU of the thread that made it and leave the two
// taking turns there, a time slice each, while other CPUs are idle. Work started beside the
// window while the application starts is kept off the main thread's CPU, so the two really run
// side by side.

// Notes the calling thread's CPU as the main thread's; called at the start of `main`.
void noteMainThreadCpu();

// Every CPU the calling thread may use but the main thread's; false when none is left, or when
// the main thread's CPU was never noted.
bool cpusBesideMainThread(cpu_set_t* cpus);

// Moves the calling thread to another CPU when it is on the main thread's, and leaves it free to
// use every CPU again from there.
void leaveMainThreadCpu();

// Starts `run(argument)` on a new thread with every CPU but the main thread's, or with every CPU
// when that cannot be done; false when no thread could be started.
bool startBesideMainThread(pthread_t* thread, void* (*run)(void*), void* argument);

} // namespace orvane::ThreadPlacement
