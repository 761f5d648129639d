#pragma once

#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <QtGlobal>

class QThreadPool;

namespace orvane::WorkerPool {

// The threads the application's own work runs on off the main thread: decoding answers,
// building table rows, reading mail and calendars, drawing demo files. Qt's global pool is
// left to Qt's painter.
QThreadPool* instance();

// Runs `work` on the pool; the awaiting coroutine goes on on its own thread once it is done.
// `work` must not throw.
QCoro::Task<void> run(std::function<void()> work);

// Calls `work` for each of 0 … count - 1, spread over this thread and the pool's idle threads,
// and returns once every call is done. A busy pool takes nothing: this thread then does it all,
// so the caller never waits for a thread to come free. `work` must not throw.
void forEach(qsizetype count, const std::function<void(qsizetype)>& work);

// Keeps Qt's global pool to one thread; called once, after the application is made. The
// painter splits a fill taller than about a hundred rows (a scroll bar, a window's background)
// into pieces, hands them to the global pool and waits: with a thread for each core the
// waking alone took 1.5 to 4.5 ms for one scroll bar, with one thread the whole fill 0.2 ms.
// Nothing long may run on that pool, or painting would wait for it.
void leaveGlobalPoolToPainting();

// Has glibc put every freed small block back in its place at once, on the thread that frees
// it, instead of keeping it aside to be merged on a later allocation. Lists made on the main
// thread are freed on the workers (10,000 issues are hundreds of thousands of blocks); kept
// aside, they were all merged by the main thread's next larger allocation, 40 to 200 ms of it.
// Large blocks are mapped of their own, so that a long list freed gives its pages back at once.
// Called once, before long lists are made.
void coalesceFreesWhereTheyHappen();

// Runs `release` on the pool when called on the main thread, at once elsewhere: freeing a list
// of 50,000 rows takes longer than a frame.
void releaseOffMainThread(std::function<void()> release);

// `value` held so that whoever lets go of it last, it is freed off the main thread. For the
// results of work done on the pool: the future that brought one, and the watcher a coroutine
// waited with, can be the last to hold it, and they are let go on the main thread.
template <class T>
std::shared_ptr<T> freedOffMainThread(T value) {
    return std::shared_ptr<T>(new T(std::move(value)),
                              [](T* held) { releaseOffMainThread([held] { delete held; }); });
}

// Parks the pool for a test that checks what is true before a worker answers: every thread
// takes a waiting task once its current work is done, so work handed over from now on starts
// only after `release()` (or the hold's end). "Not done yet" is then a fact, not a timing.
// `forEach` finds no idle thread and does all of its work on the calling thread meanwhile.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void release();

private:
    struct Gate;
    std::shared_ptr<Gate> m_gate;
};

} // namespace orvane::WorkerPool
