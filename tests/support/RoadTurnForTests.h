#pragma once

// The client's own tests stand a turn of the write road without the road above it.

#include "api/core/WorkspacePin.h"

namespace orvane {

struct RoadTurnForTests {
    static RoadTurn make(std::optional<QString> workspaceId, QString call = {}) {
        return RoadTurn(std::move(workspaceId), std::move(call));
    }
};

} // namespace orvane
