#pragma once

#include "api/core/JSONValue.h"

#include <optional>
#include <QString>

namespace orvane {

// A tool call that the tool refused (its result carried "isError": true).
struct MCPToolFailure {
    QString tool;
    QString message;
    std::optional<QString> code; // machine-readable, such as "INBOX_STALE_SEQUENCE"
    std::optional<JSONValue> details;

    // The same failure with the code and message read from a message that is a JSON object
    // with an "error" member; unchanged when it already has a code or the message is not one.
    MCPToolFailure parse() const;
    // "tool: CODE message", the code and its space only when there is one.
    QString description() const;

    bool isTransient() const;
    bool isStaleSequence() const;
    bool isDiscoveryConflict() const;
    bool isMissingScope() const;
    bool isNotAssignedResponder() const;
    bool isConversationClosed() const;
    // The run loop's name for isTransient.
    bool isInboxUnavailable() const { return isTransient(); }

    friend bool operator==(const MCPToolFailure&, const MCPToolFailure&) = default;
};

size_t qHash(const MCPToolFailure& failure, size_t seed = 0);

} // namespace orvane
