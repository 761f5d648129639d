#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// The notification inbox.
// Implemented by OrvaneClient and by the demo back end.
class InboxAPI {
public:
    virtual ~InboxAPI() = default;
};

} // namespace orvane
