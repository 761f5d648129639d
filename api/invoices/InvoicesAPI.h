#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// Customer invoices and quotes, and their PDF.
// Implemented by OrvaneClient and by the demo back end.
class InvoicesAPI {
public:
    virtual ~InvoicesAPI() = default;
};

} // namespace orvane
