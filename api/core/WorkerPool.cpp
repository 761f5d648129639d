#include "api/core/WorkerPool.h"

#include <algorithm>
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

void leaveGlobalPoolToPainting() {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

} // namespace orvane::WorkerPool
