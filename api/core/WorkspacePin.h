#pragma once

#include "api/core/WriteKind.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <utility>

namespace orvane {

class RecordWrites;
struct RoadTurnForTests;

// The write a turn of the road sends, shared by every copy of the turn: its kind is the one the
// first write request built in the turn names (an endpoint names its kind as it is built), so the
// road reads the declaration from the request rather than from its caller. `madeAt` is where the
// write was handed to the road (the store that made it), for the logs and the tests.
struct RoadWrite {
    std::optional<WriteKind> kind;
    const char* madeAt = "";
};

// A turn of the write road as a request sees it: the workspace the write was made in (none: the
// client's current one) and the write it sends. Only the road makes one, as it gives a write its
// turn: a request cannot name a workspace or a declaration for itself. It can be copied, so that
// a write resent in its turn goes as the first. A read the road asks carries one too, sending no
// write. Whether the session turn it was asked in is current still is the road's to say: a
// refusal answered after that turn ended is reported to no one.
class RoadTurn {
public:
    const std::optional<QString>& workspaceId() const { return m_workspaceId; }
    // The kind of the write the turn sends, once a write request has been built in it; none before
    // that and on a read's turn.
    std::optional<WriteKind> write() const { return m_write ? m_write->kind : std::nullopt; }
    // Whether it is a write's turn (its reads, a read-back among them, are the write's).
    bool isWrite() const { return m_write != nullptr; }
    const char* madeAt() const { return m_write ? m_write->madeAt : ""; }
    // A write request of `kind` is built in the turn: the first names the turn's write. Whether the
    // turn sends `kind` (a second request of another kind does not go as the turn's write).
    bool builds(WriteKind kind) const;
    bool isCurrent() const { return !m_current || m_current(); }

private:
    friend class RecordWrites;
    friend struct RoadTurnForTests;
    RoadTurn(std::optional<QString> workspaceId, std::shared_ptr<RoadWrite> write,
             std::function<bool()> current = {})
        : m_workspaceId(std::move(workspaceId))
        , m_write(std::move(write))
        , m_current(std::move(current)) {}

    std::optional<QString> m_workspaceId;
    std::shared_ptr<RoadWrite> m_write; // none on a read's turn
    std::function<bool()> m_current;
};

// A write request of `kind` is built on this thread: it names the write of the road's turn
// standing, if one does (`RoadTurn::builds`). Every sender of the service interfaces does this
// as it builds a write: the client's endpoints, and the demo's writes, which build none.
void namesWrite(WriteKind kind);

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
