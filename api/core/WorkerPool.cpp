#include "api/core/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <malloc.h>
#include <memory>
#include <QCoreApplication>
#include <qcoro/qcorofuture.h>
#include <QPromise>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

namespace orvane::WorkerPool {

QThreadPool* instance() {
    // Made on first use; like Qt's own pool, it waits for its work when the process ends.
    static QThreadPool pool;
    static const bool named = [] {
        pool.setObjectName(QStringLiteral("OrvaneWorkers"));
        // The stress runs of the test suite shrink and grow the pool to shake out orderings.
        bool given = false;
        const int asked = qEnvironmentVariableIntValue("ORVANE_WORKER_THREADS", &given);
        pool.setMaxThreadCount(given && asked > 0 ? asked : std::max(2, QThread::idealThreadCount()));
        return true;
    }();
    (void)named;
    return &pool;
}

QCoro::Task<void> run(std::function<void()> work) {
    auto promise = std::make_shared<QPromise<void>>();
    const QFuture<void> done = promise->future();
    promise->start();
    instance()->start([promise, work = std::move(work)] {
        work();
        promise->finish();
    });
    co_await done;
}

void forEach(qsizetype count, const std::function<void(qsizetype)>& work) {
    // Taken a few at a time, so that threads meet at the counter rarely.
    constexpr qsizetype step = 32;
    std::atomic<qsizetype> next{0};
    const auto drain = [&] {
        for (qsizetype from = next.fetch_add(step); from < count; from = next.fetch_add(step)) {
            const qsizetype to = std::min(count, from + step);
            for (qsizetype at = from; at < to; ++at)
                work(at);
        }
    };
    QSemaphore done;
    int helping = 0;
    const int wanted = int(std::min<qsizetype>(instance()->maxThreadCount(), (count - 1) / step));
    // Only threads idle now: one queued behind other work would keep this thread waiting.
    while (helping < wanted && instance()->tryStart([&] {
        drain();
        done.release();
    }))
        ++helping;
    drain();
    done.acquire(helping);
}

void releaseOffMainThread(std::function<void()> release) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        instance()->start(std::move(release));
    else
        release();
}

void leaveGlobalPoolToPainting() {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

void coalesceFreesWhereTheyHappen() {
#ifdef M_MXFAST
    // No "fast" bins: a freed block is merged with its free neighbours as it is freed. The
    // thread cache in front of them still serves the small blocks that come and go quickly.
    mallopt(M_MXFAST, 0);
#endif
#ifdef M_MMAP_THRESHOLD
    // Large blocks (a list's buffer of thousands of rows) mapped of their own and handed back
    // whole when freed. Left to glibc, the threshold rises to the largest block freed (up to
    // 32 MiB), so each list replaced left its buffer free in the heap, still resident: loading
    // 50,000 issues in pages of 50 left 630 MiB resident for 94 MiB in use.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

struct Hold::Gate {
    QSemaphore open;
    int threads = 0;
    bool released = false;
};

Hold::Hold()
    : m_gate(std::make_shared<Gate>()) {
    // One waiting task per thread, queued ahead of whatever comes next: the pool takes its
    // queue in order, so nothing handed over after this starts before every thread is parked.
    m_gate->threads = instance()->maxThreadCount();
    for (int i = 0; i < m_gate->threads; ++i)
        instance()->start([gate = m_gate] { gate->open.acquire(); });
}

Hold::~Hold() {
    release();
}

void Hold::release() {
    if (m_gate->released)
        return;
    m_gate->released = true;
    m_gate->open.release(m_gate->threads);
}

} // namespace orvane::WorkerPool
