#pragma once

#include <QLoggingCategory>

namespace orvane {

// The agent's log categories, under "orvane.app". Levels: debug is qCDebug, the default
// level qCInfo, error qCWarning.
struct AgentLog {
    static const QLoggingCategory& mcp();       // "orvane.app.agent.mcp"
    static const QLoggingCategory& oauth();     // "orvane.app.agent.oauth"
    static const QLoggingCategory& responder(); // "orvane.app.agent.responder"
    static const QLoggingCategory& storage();   // "orvane.app.agent.storage"
};

} // namespace orvane
