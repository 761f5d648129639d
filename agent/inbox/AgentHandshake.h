#pragma once

#include "agent/mcp/MCPProtocolResults.h"

#include <memory>

namespace orvane {

class MCPChatToolShapes;

// What the agent found at the MCP endpoint when it connected.
struct AgentHandshake {
    std::optional<QString> serverName;
    std::optional<QString> serverVersion;
    QString protocolVersion;
    QList<QString> tools;
    bool supportsEvents = false;
    std::optional<QString> workspaceId;
    std::optional<QString> workspaceName;
    QList<MCPToolInfo> toolInfos;
    std::optional<QString> instructions;
    // The tools' schemas as the agent chat shows them, made beside the handshake; not part of
    // what the endpoint said, so neither compared nor saved.
    std::shared_ptr<const MCPChatToolShapes> chatShapes;

    // The required inbox tools the server does not offer, in their order.
    QList<QString> missingRequiredTools() const;

    friend bool operator==(const AgentHandshake& a, const AgentHandshake& b) {
        return a.serverName == b.serverName && a.serverVersion == b.serverVersion &&
               a.protocolVersion == b.protocolVersion && a.tools == b.tools &&
               a.supportsEvents == b.supportsEvents && a.workspaceId == b.workspaceId &&
               a.workspaceName == b.workspaceName && a.toolInfos == b.toolInfos &&
               a.instructions == b.instructions;
    }
};

ORVANE_CODING(AgentHandshake, field("serverName", &AgentHandshake::serverName),
              field("serverVersion", &AgentHandshake::serverVersion),
              field("protocolVersion", &AgentHandshake::protocolVersion),
              field("tools", &AgentHandshake::tools),
              field("supportsEvents", &AgentHandshake::supportsEvents),
              field("workspaceId", &AgentHandshake::workspaceId),
              field("workspaceName", &AgentHandshake::workspaceName),
              field("toolInfos", &AgentHandshake::toolInfos),
              field("instructions", &AgentHandshake::instructions))

} // namespace orvane
