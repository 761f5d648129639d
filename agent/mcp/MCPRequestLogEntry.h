#pragma once

#include <optional>
#include <QString>

namespace orvane {

// One HTTP exchange with the MCP endpoint, as the request log keeps it. Never holds a token,
// a header value or a body.
struct MCPRequestLogEntry {
    QString method;
    std::optional<QString> tool;
    std::optional<int> status;     // none when no answer arrived
    std::optional<qint64> rpcCode; // the answer's JSON-RPC error code
    double duration = 0;           // seconds
    std::optional<QString> failure;

    // "POST /mcp tools/call list_members 200 234ms", then "rpc=…" and "error=…" when present.
    QString description() const;

    enum class Level { debug, info, error };
    // error for a failure or a 5xx, the default (info) for a 4xx or an error code, else debug.
    Level level() const;

    // Writes the line to the agent's MCP log category at its level.
    static void log(const MCPRequestLogEntry& entry);

    friend bool operator==(const MCPRequestLogEntry&, const MCPRequestLogEntry&) = default;
};

size_t qHash(const MCPRequestLogEntry& entry, size_t seed = 0);

} // namespace orvane
