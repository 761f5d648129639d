#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// Search across the workspace's records.
// Implemented by OrvaneClient and by the demo back end.
class SearchAPI {
public:
    virtual ~SearchAPI() = default;
};

} // namespace orvane
