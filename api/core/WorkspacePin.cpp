#include "api/core/WorkspacePin.h"

#include <utility>

namespace orvane {

namespace {

thread_local std::optional<RoadTurn> pinned;

} // namespace

WorkspacePin::WorkspacePin(RoadTurn turn)
    : m_outer(std::exchange(pinned, std::move(turn))) {}

WorkspacePin::~WorkspacePin() {
    pinned = std::move(m_outer);
}

std::optional<RoadTurn> WorkspacePin::standing() {
    return pinned;
}

} // namespace orvane
