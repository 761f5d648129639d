#include "kit/demo/DemoBackend.h"

namespace orvane {

QCoro::Task<WaitingList> DemoBackend::listWaiting(WaitingQuery, CancellationToken) {
    return notAvailable<WaitingList>();
}

QCoro::Task<qint64> DemoBackend::waitingCount(CancellationToken) {
    return notAvailable<qint64>();
}

QCoro::Task<WaitingResolveResult> DemoBackend::resolveWaiting(QString, WaitingResolution, CancellationToken) {
    return notAvailable<WaitingResolveResult>();
}

} // namespace orvane
