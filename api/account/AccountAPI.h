#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// The account of the signed-in person: profile, sessions, preferences, push devices.
// Implemented by OrvaneClient and by the demo back end.
class AccountAPI {
public:
    virtual ~AccountAPI() = default;
};

} // namespace orvane
