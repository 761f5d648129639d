#pragma once

#include "api/core/Cancellation.h"
#include "api/core/ListQueries.h"
#include "api/inbox/WaitingRecords.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// What waits on the signed-in person: the list, its badge count, and resolving one item.
// Implemented by OrvaneClient and by the demo back end.
class ActionsAPI {
public:
    virtual ~ActionsAPI() = default;

    virtual QCoro::Task<WaitingList> listWaiting(WaitingQuery query, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<qint64> waitingCount(CancellationToken cancel = {}) = 0;
    // `id` is the item's key.
    virtual QCoro::Task<WaitingResolveResult> resolveWaiting(QString id, WaitingResolution resolution,
                                                             CancellationToken cancel = {}) = 0;
};

} // namespace orvane
