/*
 * Keeps one standing turn per thread: a pin swaps its turn in, holds the one before and puts it
 * back when destroyed, so nested pins must end in reverse order on their thread.
 */
#include "api/core/WorkspacePin.h"

#include <utility>

namespace orvane {

namespace {

thread_local std::optional<RoadTurn> pinned;

} // namespace

bool RoadTurn::builds(WriteKind kind) const {
    if (!m_write)
        return false;
    if (!m_write->kind)
        m_write->kind = kind;
    return m_write->kind == kind;
}

void namesWrite(WriteKind kind) {
    if (pinned)
        pinned->builds(kind);
}

WorkspacePin::WorkspacePin(RoadTurn turn)
    : m_outer(std::exchange(pinned, std::move(turn))) {}

WorkspacePin::~WorkspacePin() {
    pinned = std::move(m_outer);
}

std::optional<RoadTurn> WorkspacePin::standing() {
    return pinned;
}

} // namespace orvane
