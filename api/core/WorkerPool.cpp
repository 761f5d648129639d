#include "api/core/WorkerPool.h"

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <QPromise>
#include <QThread>
#include <QThreadPool>

namespace orvane::WorkerPool {

QThreadPool* instance() {
    // Made on first use; like Qt's own pool, it waits for its work when the process ends.
    static QThreadPool pool;
    static const bool named = [] {
        pool.setObjectName(QStringLiteral("OrvaneWorkers"));
        pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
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

void leaveGlobalPoolToPainting() {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

void coalesceFreesWhereTheyHappen() {
#ifdef M_MXFAST
    // No "fast" bins: a freed block is merged with its free neighbours as it is freed. The
    // thread cache in front of them still serves the small blocks that come and go quickly.
    mallopt(M_MXFAST, 0);
#endif
}

} // namespace orvane::WorkerPool
