#pragma once

#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// Companies, contacts, deal stages, deals, notes, favourites, interaction sources.
// Implemented by OrvaneClient and by the demo back end.
class ClientsAPI {
public:
    virtual ~ClientsAPI() = default;
};

} // namespace orvane
