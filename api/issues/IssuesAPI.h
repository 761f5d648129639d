#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// Issues, comments, relations, attachments, activity, follows and resume contexts.
// Implemented by OrvaneClient and by the demo back end.
class IssuesAPI {
public:
    virtual ~IssuesAPI() = default;
};

} // namespace orvane
