#pragma once

#include "api/auth/SessionRecords.h"
#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// The session: who is signed in, the workspaces they reach, sign-out.
// Implemented by OrvaneClient and by the demo back end.
class SessionAPI {
public:
    virtual ~SessionAPI() = default;

    virtual QCoro::Task<SessionResponse> getSession(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<WorkspacesResponse> listWorkspaces(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<AccountWorkspacesResponse> listAccountWorkspaces(CancellationToken cancel = {}) = 0;
    // Ends the session on the service; any 2xx answer is success.
    virtual QCoro::Task<void> signOut(CancellationToken cancel = {}) = 0;
};

} // namespace orvane
