#pragma once

// The client's own tests stand a turn of the write road without the road above it.

#include "api/core/WorkspacePin.h"
#include "api/core/WriteEndpoints.h"

namespace orvane {

struct RoadTurnForTests {
    // A turn for the write declared as `call`; for none when `call` is empty or declares nothing.
    static RoadTurn make(std::optional<QString> workspaceId, QString call = {},
                         std::function<bool()> current = {}) {
        const WriteEndpoint* declared = call.isEmpty() ? nullptr : declaredWrite(call);
        return RoadTurn(std::move(workspaceId),
                        declared ? std::make_shared<RoadWrite>(RoadWrite{declared->kind}) : nullptr,
                        std::move(current));
    }
    // A write's turn as the road gives it: the first write request built in it names its write.
    static RoadTurn writing(std::optional<QString> workspaceId) {
        return RoadTurn(std::move(workspaceId), std::make_shared<RoadWrite>(), {});
    }
};

} // namespace orvane
