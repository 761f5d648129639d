#include "api/core/WorkspacePin.h"

#include <utility>

namespace orvane {

namespace {

thread_local std::optional<RoadTurn> pinned;

} // namespace

WorkspacePin::WorkspacePin(std::optional<QString> workspaceId, QString call)
    : m_outer(std::exchange(pinned, RoadTurn{std::move(workspaceId), std::move(call)})) {}

WorkspacePin::~WorkspacePin() {
    pinned = std::move(m_outer);
}

std::optional<RoadTurn> WorkspacePin::standing() {
    return pinned;
}

} // namespace orvane
