#include "kit/demo/DemoBackend.h"

namespace orvane {

QCoro::Task<SessionResponse> DemoBackend::getSession(CancellationToken) {
    return notAvailable<SessionResponse>();
}

QCoro::Task<WorkspacesResponse> DemoBackend::listWorkspaces(CancellationToken) {
    return notAvailable<WorkspacesResponse>();
}

QCoro::Task<AccountWorkspacesResponse> DemoBackend::listAccountWorkspaces(CancellationToken) {
    return notAvailable<AccountWorkspacesResponse>();
}

QCoro::Task<void> DemoBackend::signOut(CancellationToken) {
    return notAvailable<void>();
}

QCoro::Task<WorkspaceMeta> DemoBackend::getWorkspaceMeta(CancellationToken) {
    return notAvailable<WorkspaceMeta>();
}

QCoro::Task<MembersResponse> DemoBackend::listMembers(CancellationToken) {
    return notAvailable<MembersResponse>();
}

QCoro::Task<AppsResponse> DemoBackend::getApps(CancellationToken) {
    return notAvailable<AppsResponse>();
}

QCoro::Task<AccountPreferencesResponse> DemoBackend::getPreferences(CancellationToken) {
    return notAvailable<AccountPreferencesResponse>();
}

QCoro::Task<AccountPreferencesResponse> DemoBackend::updatePreferences(UpdateAccountPreferencesInput,
                                                                       CancellationToken) {
    return notAvailable<AccountPreferencesResponse>();
}

} // namespace orvane
