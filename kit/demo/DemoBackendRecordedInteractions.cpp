#include "kit/demo/DemoBackend.h"

namespace orvane {

QCoro::Task<RecordedInteractionsResult> DemoBackend::recordInteractions(RecordInteractionsInput,
                                                                        CancellationToken) {
    return notAvailable<RecordedInteractionsResult>();
}

QCoro::Task<QList<InteractionSourceStatus>> DemoBackend::listInteractionSources(CancellationToken) {
    return notAvailable<QList<InteractionSourceStatus>>();
}

QCoro::Task<ForgetInteractionSourceResult> DemoBackend::forgetInteractionSource(RecordedInteractionSource,
                                                                                CancellationToken) {
    return notAvailable<ForgetInteractionSourceResult>();
}

} // namespace orvane
