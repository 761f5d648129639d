#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// Attachments of records other than issues.
// Implemented by OrvaneClient and by the demo back end.
class RecordAttachmentsAPI {
public:
    virtual ~RecordAttachmentsAPI() = default;
};

} // namespace orvane
