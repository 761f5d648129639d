#pragma once

#include <optional>
#include <QString>

namespace orvane {

// While one stands, the requests started on this thread are addressed to its workspace rather
// than to the client's current one: a write queued behind others goes to the workspace it was
// made in. A request reads it as it starts, before its first suspension.
class WorkspacePin {
public:
    explicit WorkspacePin(QString workspaceId);
    ~WorkspacePin();
    WorkspacePin(const WorkspacePin&) = delete;
    WorkspacePin& operator=(const WorkspacePin&) = delete;

    // The workspace of the innermost pin standing; none without one.
    static std::optional<QString> current();

private:
    std::optional<QString> m_outer;
};

} // namespace orvane
