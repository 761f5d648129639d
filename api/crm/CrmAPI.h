#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// CRM activities.
// Implemented by OrvaneClient and by the demo back end.
class CrmAPI {
public:
    virtual ~CrmAPI() = default;
};

} // namespace orvane
