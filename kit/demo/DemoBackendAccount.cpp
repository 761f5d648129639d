#include "kit/demo/DemoBackend.h"

namespace orvane {

QCoro::Task<AccountProfile> DemoBackend::getAccount(CancellationToken) {
    return notAvailable<AccountProfile>();
}

QCoro::Task<AccountProfile> DemoBackend::updateProfile(UpdateProfileInput, CancellationToken) {
    return notAvailable<AccountProfile>();
}

QCoro::Task<AccountSessionsResponse> DemoBackend::listSessions(CancellationToken) {
    return notAvailable<AccountSessionsResponse>();
}

QCoro::Task<void> DemoBackend::revokeSession(QString, CancellationToken) {
    return notAvailable<void>();
}

QCoro::Task<void> DemoBackend::revokeOtherSessions(CancellationToken) {
    return notAvailable<void>();
}

QCoro::Task<void> DemoBackend::deleteAccount(DeleteAccountInput, CancellationToken) {
    return notAvailable<void>();
}

QCoro::Task<void> DemoBackend::registerPushDevice(PushDeviceInput, CancellationToken) {
    return notAvailable<void>();
}

QCoro::Task<void> DemoBackend::unregisterPushDevice(CancellationToken) {
    return notAvailable<void>();
}

} // namespace orvane
