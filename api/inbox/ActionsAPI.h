#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// Items waiting on a person and their resolution; recorded interactions.
// Implemented by OrvaneClient and by the demo back end.
class ActionsAPI {
public:
    virtual ~ActionsAPI() = default;
};

} // namespace orvane
