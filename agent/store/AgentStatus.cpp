/*
 * Builds the statuses that carry a payload, hashes a status of either sort, and turns sign-in
 * credentials into the identity of the connection. A status is a kind plus one variant, and the
 * factories here set both together, so the payload found always fits the kind. An identity is
 * filled in one pass from one set of credentials; missingScopes later compares the granted scopes
 * it holds with the required ones.
 */
#include "agent/store/AgentStatus.h"

#include "agent/oauth/MCPOAuthRecords.h"

#include <QHash>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

AgentStatus AgentStatus::handling(QString conversationId) {
    AgentStatus status(Kind::handling);
    status.m_payload = std::move(conversationId);
    return status;
}

AgentStatus AgentStatus::paused(AgentPauseReason reason) {
    AgentStatus status(Kind::paused);
    status.m_payload = reason;
    return status;
}

AgentStatus AgentStatus::needsAttention(AgentAttention attention) {
    AgentStatus status(Kind::needsAttention);
    status.m_payload = std::move(attention);
    return status;
}

// The kind goes in first because a status without a payload, such as idle or listening, reaches
// the last return with nothing else to tell it apart. At most one accessor gives a payload, since
// all three read the same variant.
size_t qHash(const AgentStatus& status, size_t seed) {
    seed = qHashMulti(seed, static_cast<int>(status.m_kind));
    if (const auto* id = status.conversationId())
        return qHash(*id, seed);
    if (const auto* reason = status.pauseReason())
        return qHash(static_cast<int>(*reason), seed);
    if (const auto* attention = status.attention())
        return qHash(*attention, seed);
    return seed;
}

const QList<QString>& AgentIdentity::requiredScopes() {
    static const QList<QString> scopes{u"deals:read"_s, u"deals:write"_s, u"contacts:read"_s,
                                       u"notes:read"_s};
    return scopes;
}

std::optional<AgentIdentity> AgentIdentity::fromCredentials(const MCPAgentCredentials& credentials) {
    if (!credentials.registration || !credentials.tokens)
        return std::nullopt;
    const MCPClientRegistration& registration = *credentials.registration;
    const MCPOAuthTokens& tokens = *credentials.tokens;
    AgentIdentity identity;
    identity.clientId = registration.clientId;
    identity.clientName = registration.clientName;
    identity.grantedScopes = tokens.scopes;
    identity.connectedAt = credentials.connectedAt;
    // Counted from the issue of the tokens, not from connectedAt: 604800 seconds are seven days,
    // so tokens issued on the 1st at noon UTC give the 8th at noon.
    identity.reconnectBy = tokens.issuedAt.addSecs(reconnectIntervalSeconds);
    if (credentials.workspace) {
        identity.workspaceId = credentials.workspace->id;
        identity.workspaceName = credentials.workspace->name;
    }
    // Judged on what this sign-in recorded it asked for: a grant that recorded no request
    // narrowed nothing, and is always worth upgrading on a server that lists its scopes.
    const QList<QString> requested = tokens.requestedScopes.value_or(QList<QString>());
    const QList<QString>& agentScopes = MCPOAuthConfiguration::resourceScopes();
    // Narrowed means asked for, known to resourceScopes and yet not granted. Other requested
    // scopes that were not granted are passed over here.
    for (const QString& scope : requested) {
        if (agentScopes.contains(scope) && !tokens.scopes.contains(scope))
            identity.narrowedScopes.append(scope);
    }
    const QList<QString> supported =
        credentials.endpoints ? credentials.endpoints->scopesSupported : QList<QString>();
    if (!supported.isEmpty()) {
        if (requested.isEmpty()) {
            identity.scopeUpgradeAvailable = true;
        } else {
            // Compared with what was requested, not with what was granted: a scope asked for and
            // refused does not by itself announce an upgrade. The base scopes count as offered
            // even where the server does not list them.
            QList<QString> offered;
            for (const QString& scope : agentScopes) {
                if (supported.contains(scope))
                    offered.append(scope);
            }
            offered += MCPOAuthConfiguration::baseScopes();
            for (const QString& scope : std::as_const(offered)) {
                if (!requested.contains(scope))
                    identity.scopeUpgradeAvailable = true;
            }
        }
    }
    return identity;
}

QList<QString> AgentIdentity::missingScopes() const {
    QList<QString> missing;
    for (const QString& scope : requiredScopes()) {
        if (!grantedScopes.contains(scope))
            missing.append(scope);
    }
    return missing;
}

} // namespace orvane
