#pragma once

#include "agent/mcp/MCPProtocolResults.h"

namespace orvane {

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

    // The required inbox tools the server does not offer, in their order.
    QList<QString> missingRequiredTools() const;

    friend bool operator==(const AgentHandshake&, const AgentHandshake&) = default;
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
