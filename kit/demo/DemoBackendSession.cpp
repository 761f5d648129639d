/*
 * Answers the session, workspace, member, app and preference calls of the demo, and handles
 * sign-out. None of these coroutines awaits anything, so each runs through to its answer in one
 * go. `updatePreferences` replaces the `preferences` member that `getPreferences` reads, and
 * `signOut` resets the backend; both call `namesWrite` before they change anything.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"

namespace orvane {

// The demo has one person and one workspace: these answers are fixed seed records, read
// from the seed itself so that no write can reach them. Only the preferences are stored.

QCoro::Task<SessionResponse> DemoBackend::getSession(CancellationToken) {
    co_return SessionResponse{DemoData::sessionUser(), DemoData::workspaceID};
}

QCoro::Task<WorkspacesResponse> DemoBackend::listWorkspaces(CancellationToken) {
    // The current workspace id and the one listed entry come from the same constant, so the id can
    // be found in the list.
    co_return WorkspacesResponse{DemoData::workspaceID, {DemoData::accessibleWorkspace()}};
}

QCoro::Task<AccountWorkspacesResponse> DemoBackend::listAccountWorkspaces(CancellationToken) {
    AccountWorkspacesResponse response;
    response.account = AccountSummary{DemoData::currentUser().email, DemoData::currentUser().name};
    response.workspaces = {DemoData::accessibleWorkspace()};
    response.deployment = DeploymentProfile{QStringLiteral("cloud"), std::nullopt};
    co_return response;
}

QCoro::Task<void> DemoBackend::signOut(CancellationToken) {
    namesWrite(WriteKind::signOut);
    // There is no signed-out state: the next call answers from a fresh seed.
    reset();
    co_return;
}

QCoro::Task<WorkspaceMeta> DemoBackend::getWorkspaceMeta(CancellationToken) {
    // `meta()` returns a reference to a shared static, so the caller is given a copy of its own.
    co_return WorkspaceMeta(DemoData::meta());
}

QCoro::Task<MembersResponse> DemoBackend::listMembers(CancellationToken) {
    co_return MembersResponse(DemoData::members());
}

QCoro::Task<AppsResponse> DemoBackend::getApps(CancellationToken) {
    AppsResponse response;
    response.plyven.availability = QStringLiteral("available");
    response.plyven.connection = PlyvenConnection{QStringLiteral("active")};
    co_return response;
}

QCoro::Task<AccountPreferencesResponse> DemoBackend::getPreferences(CancellationToken) {
    co_return AccountPreferencesResponse{preferences, DemoData::preferenceCapabilities()};
}

QCoro::Task<AccountPreferencesResponse> DemoBackend::updatePreferences(UpdateAccountPreferencesInput input,
                                                                       CancellationToken) {
    namesWrite(WriteKind::updatePreferences);
    // The patch is applied to a copy, and fields it leaves out keep their stored value.
    AccountPreferences merged = preferences;
    if (input.showInitiatives)
        merged.showInitiatives = *input.showInitiatives;
    if (input.firstDayOfWeek)
        merged.firstDayOfWeek = *input.firstDayOfWeek;
    if (input.appearance)
        merged.appearance = *input.appearance;
    // This field has three states: an explicit null clears the time zone, a value replaces it, and
    // an absent field leaves it alone.
    if (input.notificationTimezone.isNull())
        merged.notificationTimezone.reset();
    else if (input.notificationTimezone.hasValue())
        merged.notificationTimezone = input.notificationTimezone.value();
    // A patch only edits a channel that exists; it never creates one.
    if (input.mobileNotifications && merged.mobileNotifications) {
        const MobileNotificationsPatch& patch = *input.mobileNotifications;
        if (patch.enabled)
            merged.mobileNotifications->enabled = *patch.enabled;
        // Categories are merged by key. With the seeded preferences, a patch that holds only
        // `statusChanges` = true turns that one on and leaves the other four as they were.
        for (auto it = patch.categories.cbegin(); it != patch.categories.cend(); ++it)
            merged.mobileNotifications->categories.insert(it.key(), it.value());
    }
    // Stored by copy first, because the next line moves from `merged`.
    preferences = merged;
    co_return AccountPreferencesResponse{std::move(merged), DemoData::preferenceCapabilities()};
}

} // namespace orvane
