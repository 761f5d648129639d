#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// The session: who is signed in, the workspaces they reach, sign-out.
// Implemented by OrvaneClient and by the demo back end.
class SessionAPI {
public:
    virtual ~SessionAPI() = default;
};

} // namespace orvane
