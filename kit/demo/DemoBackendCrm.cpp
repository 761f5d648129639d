#include "kit/demo/DemoBackend.h"

namespace orvane {

QCoro::Task<CrmActivity> DemoBackend::getActivity(QString, CancellationToken) {
    return notAvailable<CrmActivity>();
}

QCoro::Task<CrmActivity> DemoBackend::createActivity(ActivityInput, CancellationToken) {
    return notAvailable<CrmActivity>();
}

QCoro::Task<CrmActivity> DemoBackend::updateActivity(QString, ActivityInput, qint64, CancellationToken) {
    return notAvailable<CrmActivity>();
}

} // namespace orvane
