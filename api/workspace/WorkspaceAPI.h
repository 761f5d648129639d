#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// The workspace directory, its members, connected apps and preferences.
// Implemented by OrvaneClient and by the demo back end.
class WorkspaceAPI {
public:
    virtual ~WorkspaceAPI() = default;
};

} // namespace orvane
