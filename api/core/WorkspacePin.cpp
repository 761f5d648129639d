#include "api/core/WorkspacePin.h"

#include <utility>

namespace orvane {

namespace {

thread_local std::optional<QString> pinned;

} // namespace

WorkspacePin::WorkspacePin(QString workspaceId)
    : m_outer(std::exchange(pinned, std::move(workspaceId))) {}

WorkspacePin::~WorkspacePin() {
    pinned = std::move(m_outer);
}

std::optional<QString> WorkspacePin::current() {
    return pinned;
}

} // namespace orvane
