#pragma once

#include "agent/store/AgentAttention.h"
#include "agent/store/AgentPauseReason.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <variant>

namespace orvane {

struct MCPAgentCredentials;

// The agent's status as the application shows it: the responder's own states and two that
// only the application knows (no connection yet, a sign-in under way).
class AgentStatus {
public:
    enum class Kind {
        disconnected,
        authorizing,
        idle,
        connecting,
        listening,
        handling,
        paused,
        needsAttention
    };

    AgentStatus() = default; // disconnected

    static AgentStatus disconnected() { return AgentStatus(Kind::disconnected); }
    static AgentStatus authorizing() { return AgentStatus(Kind::authorizing); }
    static AgentStatus idle() { return AgentStatus(Kind::idle); }
    static AgentStatus connecting() { return AgentStatus(Kind::connecting); }
    static AgentStatus listening() { return AgentStatus(Kind::listening); }
    static AgentStatus handling(QString conversationId);
    static AgentStatus paused(AgentPauseReason reason);
    static AgentStatus needsAttention(AgentAttention attention);

    Kind kind() const { return m_kind; }
    // The payload of handling, paused and needsAttention; none for the other cases.
    const QString* conversationId() const { return std::get_if<QString>(&m_payload); }
    const AgentPauseReason* pauseReason() const { return std::get_if<AgentPauseReason>(&m_payload); }
    const AgentAttention* attention() const { return std::get_if<AgentAttention>(&m_payload); }

    friend bool operator==(const AgentStatus&, const AgentStatus&) = default;
    friend size_t qHash(const AgentStatus& status, size_t seed);

private:
    explicit AgentStatus(Kind kind)
        : m_kind(kind) {}

    Kind m_kind = Kind::disconnected;
    std::variant<std::monostate, QString, AgentPauseReason, AgentAttention> m_payload;
};

// This computer's connection to the service's MCP endpoint. Not stored on disk.
struct AgentIdentity {
    // The scopes the agent cannot work without, in the order they are reported.
    static const QList<QString>& requiredScopes();
    // Sign-in lapses this long after the current tokens were issued.
    static constexpr qint64 reconnectIntervalSeconds = 604800;

    QString clientId;
    QString clientName;
    QList<QString> grantedScopes;
    std::optional<QDateTime> connectedAt;
    std::optional<QString> connectionId;
    std::optional<QString> serverVersion;
    std::optional<QDateTime> reconnectBy;
    std::optional<QString> workspaceId;
    std::optional<QString> workspaceName;
    QList<QString> narrowedScopes;
    bool scopeUpgradeAvailable = false;

    // None when the credentials hold no client registration or no tokens.
    static std::optional<AgentIdentity> fromCredentials(const MCPAgentCredentials& credentials);

    // The required scopes the grant lacks, in the order of `requiredScopes`.
    QList<QString> missingScopes() const;

    friend bool operator==(const AgentIdentity&, const AgentIdentity&) = default;
};

} // namespace orvane
