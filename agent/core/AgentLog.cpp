/*
 * Defines the agent's four log categories as functions generated by Qt's macro and hands out their
 * objects by reference, so that code logging through AgentLog shares one category object per name
 * and one filter setting.
 */
#include "agent/core/AgentLog.h"

namespace orvane {

namespace {
Q_LOGGING_CATEGORY(agentMcpCategory, "orvane.app.agent.mcp")
Q_LOGGING_CATEGORY(agentOAuthCategory, "orvane.app.agent.oauth")
Q_LOGGING_CATEGORY(agentResponderCategory, "orvane.app.agent.responder")
Q_LOGGING_CATEGORY(agentStorageCategory, "orvane.app.agent.storage")
} // namespace

const QLoggingCategory& AgentLog::mcp() {
    return agentMcpCategory();
}

const QLoggingCategory& AgentLog::oauth() {
    return agentOAuthCategory();
}

const QLoggingCategory& AgentLog::responder() {
    return agentResponderCategory();
}

const QLoggingCategory& AgentLog::storage() {
    return agentStorageCategory();
}

} // namespace orvane
