#pragma once

#include "api/core/Cancellation.h"
#include "api/crm/CrmActivityRecords.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// CRM activities: read one, create one, change one under its expected version.
// Implemented by OrvaneClient and by the demo back end.
class CrmAPI {
public:
    virtual ~CrmAPI() = default;

    virtual QCoro::Task<CrmActivity> getActivity(QString id, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<CrmActivity> createActivity(ActivityInput input, CancellationToken cancel = {}) = 0;
    // `expectedVersion` is the `revision` the caller last read.
    virtual QCoro::Task<CrmActivity> updateActivity(QString id, ActivityInput input, qint64 expectedVersion,
                                                    CancellationToken cancel = {}) = 0;
};

} // namespace orvane
