#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// Projects, milestones, status updates, cycles and initiatives.
// Implemented by OrvaneClient and by the demo back end.
class PlanningAPI {
public:
    virtual ~PlanningAPI() = default;
};

} // namespace orvane
