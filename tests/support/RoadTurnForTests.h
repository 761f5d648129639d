#pragma once

// The client's own tests stand a turn of the write road without the road above it.

#include "api/core/WorkspacePin.h"

namespace orvane {

struct RoadTurnForTests {
    static RoadTurn make(std::optional<QString> workspaceId, QString call = {},
                         std::function<bool()> current = {}) {
        return RoadTurn(std::move(workspaceId), std::move(call), std::move(current));
    }
};

} // namespace orvane
