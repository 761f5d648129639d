#pragma once

#include "api/account/AccountPreferences.h"
#include "api/core/Cancellation.h"
#include "api/workspace/ConnectedApps.h"
#include "api/workspace/DirectoryRecords.h"
#include "api/workspace/WorkspaceMeta.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// The workspace directory, its members, connected apps and preferences.
// Implemented by OrvaneClient and by the demo back end.
class WorkspaceAPI {
public:
    virtual ~WorkspaceAPI() = default;

    virtual QCoro::Task<WorkspaceMeta> getWorkspaceMeta(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<MembersResponse> listMembers(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<AppsResponse> getApps(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<AccountPreferencesResponse> getPreferences(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<AccountPreferencesResponse> updatePreferences(UpdateAccountPreferencesInput input,
                                                                      CancellationToken cancel = {}) = 0;
};

} // namespace orvane
