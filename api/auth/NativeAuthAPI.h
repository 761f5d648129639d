#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// Native sign-in and sign-up: capabilities, codes, Apple, providers, hand-off, passkeys.
// Implemented by OrvaneClient and by the demo back end.
class NativeAuthAPI {
public:
    virtual ~NativeAuthAPI() = default;
};

} // namespace orvane
