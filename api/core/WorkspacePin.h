#pragma once

#include "api/core/WriteKind.h"

#include <functional>
#include <optional>
#include <QString>
#include <utility>

namespace orvane {

class RecordWrites;
struct RoadTurnForTests;

// A turn of the write road as a request sees it: the workspace the write was made in (none: the
// client's current one) and the kind of the declared write it is sent as. Only
// the road makes one, as it gives a write its turn: a request cannot name a workspace or a
// declaration for itself. It can be copied, so that a write resent in its turn goes as the first.
// A read the road asks carries one too, naming no write. Whether the session turn it was asked in
// is current still is the road's to say: a refusal answered after that turn ended is reported to
// no one.
class RoadTurn {
public:
    const std::optional<QString>& workspaceId() const { return m_workspaceId; }
    const std::optional<WriteKind>& write() const { return m_write; }
    bool isCurrent() const { return !m_current || m_current(); }

private:
    friend class RecordWrites;
    friend struct RoadTurnForTests;
    RoadTurn(std::optional<QString> workspaceId, std::optional<WriteKind> write,
             std::function<bool()> current = {})
        : m_workspaceId(std::move(workspaceId))
        , m_write(write)
        , m_current(std::move(current)) {}

    std::optional<QString> m_workspaceId;
    std::optional<WriteKind> m_write;
    std::function<bool()> m_current;
};

// While one stands, the requests built on this thread belong to the write road's turn it names:
// they are addressed to its workspace rather than to the client's current one (a write queued
// behind others goes to the workspace it was made in), and sent as the write it declares. A
// request takes it as its endpoint is built, so what it was bound to holds across the call's
// suspensions after that.
class WorkspacePin {
public:
    explicit WorkspacePin(RoadTurn turn);
    ~WorkspacePin();
    WorkspacePin(const WorkspacePin&) = delete;
    WorkspacePin& operator=(const WorkspacePin&) = delete;

    // The innermost turn standing; none without one.
    static std::optional<RoadTurn> standing();

private:
    std::optional<RoadTurn> m_outer;
};

} // namespace orvane
