/*
 * Decides who owns the agent, which workspace it answers for, whether it should be running and
 * what chat may do with it. The functions keep no state: each works from its arguments, and
 * callers must ask again when those change. Demo mode is settled first wherever it matters, ahead
 * of any look at the owner records. Those records are keyed by environment id, so one person can
 * own the agent in one environment and not in another.
 */
#include "app/agent/LocalAgentOwnership.h"

#include "agent/core/ModelHostPolicy.h"

namespace orvane::LocalAgentOwnership {

using namespace Qt::Literals::StringLiterals;

bool isOwner(bool isDemo, bool signedIn, const std::optional<QString>& currentUserId, const Owners& owners,
             const QString& environmentId) {
    if (isDemo)
        return true;
    if (!signedIn || !currentUserId)
        return false;
    const auto found = owners.constFind(environmentId);
    // The lookup result is tested before it is read, so an environment without a record has no
    // owner and the answer is false.
    return found != owners.constEnd() && found->userId == *currentUserId;
}

std::optional<AgentOwner> ownerFor(bool isDemo, const Owners& owners, const QString& environmentId,
                                   const std::optional<QString>& currentUserId,
                                   const std::optional<QString>& currentUserEmail,
                                   const std::optional<AgentOwner>& storeOwner) {
    if (isDemo)
        return std::nullopt;
    const auto found = owners.constFind(environmentId);
    // A record with an empty user id counts as no owner, so the store is never given an owner
    // without an id.
    if (found == owners.constEnd() || found->userId.isEmpty())
        return std::nullopt;
    AgentOwner owner{found->userId, std::nullopt};
    // An e-mail is attached only after its user id matches the recorded owner. If u1 is recorded
    // and u2 is signed in, u2's address is ignored, and the store's is kept only if it belongs to
    // u1.
    if (currentUserId == owner.userId && currentUserEmail && !currentUserEmail->isEmpty())
        owner.email = currentUserEmail;
    else if (storeOwner && storeOwner->userId == owner.userId)
        owner.email = storeOwner->email;
    return owner;
}

std::optional<Workspace> connectedWorkspace(const std::optional<AgentIdentity>& identity,
                                            const std::optional<LocalAgentSettings::Owner>& owner) {
    // An identity without a workspace id is passed over entirely, even if it carries a name.
    if (identity && identity->workspaceId) {
        Workspace workspace{*identity->workspaceId, identity->workspaceName};
        // The name is borrowed only when the ids agree. With identity w1 unnamed and an owner
        // record for w2, the result is w1 without a name rather than with w2's.
        if (!workspace.name && owner && owner->workspaceId == workspace.id)
            workspace.name = owner->workspaceName;
        return workspace;
    }
    if (owner && owner->workspaceId)
        return Workspace{*owner->workspaceId, owner->workspaceName};
    return std::nullopt;
}

bool wantsToRun(const AgentStatus& status) {
    switch (status.kind()) {
    case AgentStatus::Kind::handling:
    case AgentStatus::Kind::connecting:
    case AgentStatus::Kind::listening:
    case AgentStatus::Kind::authorizing:
        return true;
    case AgentStatus::Kind::paused:
        // A pause counts as wanting to run only when a reason is present and it is not the user's
        // own. A pause without a reason gives false.
        return status.pauseReason() && *status.pauseReason() != AgentPauseReason::user;
    case AgentStatus::Kind::disconnected:
    case AgentStatus::Kind::idle:
    case AgentStatus::Kind::needsAttention:
        return false;
    }
    // Reached only if kind() holds a value outside the enumeration; the switch has no default, so
    // compilers can warn about a kind left unhandled.
    return false;
}

std::optional<AgentAttention> decidingAttention(const std::optional<AgentAttention>& attention,
                                                const AgentStatus& status) {
    if (attention)
        return attention;
    if (const AgentAttention* carried = status.attention())
        return *carried;
    return std::nullopt;
}

// Derives three things from one snapshot: the agent chat sees, a key that summarises the link, and
// whether tools are offered. The agent may be present while its tools are withheld, for example
// when it answers another workspace.
ChatLinkParts chatLinkParts(const ChatLinkInputs& inputs) {
    ChatLinkParts parts;
    const bool present =
        inputs.hasStore && inputs.connected && !inputs.isDemo && inputs.aiEnabled && inputs.isOwner;
    if (present) {
        AgentChatMode::Agent agent;
        agent.hasToolSource = inputs.toolFingerprint.has_value();
        agent.clientName = inputs.clientName;
        agent.grantWorkspaceName = inputs.connectedWorkspace ? inputs.connectedWorkspace->name : std::nullopt;
        agent.workspaceMismatch = inputs.answersAnotherWorkspace;
        agent.grantLost = inputs.grantLost;
        agent.workspaceUnconfirmed = inputs.workspaceUnconfirmed;
        parts.agent = agent;
    }
    // Without a present agent each flag reads "false", so changes in its standing do not alter the
    // key.
    const auto flag = [present](bool value) { return present && value ? u"true"_s : u"false"_s; };
    // The parts keep a fixed order, with empty text for missing values. A present agent with
    // fingerprint f, connected to w1 while w2 is open and marked as answering another workspace,
    // gives "agent|f|w1|w2|true|false|false". Names are not included, so a rename alone leaves the
    // key as it was.
    parts.key = QList<QString>{present ? u"agent"_s : u"none"_s,
                               inputs.hasStore ? inputs.toolFingerprint.value_or(QString()) : QString(),
                               inputs.connectedWorkspace ? inputs.connectedWorkspace->id : QString(),
                               inputs.currentWorkspaceId.value_or(QString()),
                               flag(inputs.answersAnotherWorkspace),
                               flag(inputs.grantLost),
                               flag(inputs.workspaceUnconfirmed)}
                    .join(u'|');
    parts.offersTools =
        present && !inputs.answersAnotherWorkspace && !inputs.grantLost && !inputs.workspaceUnconfirmed;
    return parts;
}

std::optional<QString> refusedModelHost(bool aiEnabled, AIProviderChoice provider, const QUrl& ollamaHost,
                                        const QUrl& localServerHost) {
    if (!aiEnabled)
        return std::nullopt;
    QUrl address;
    switch (provider) {
    case AIProviderChoice::appleIntelligence:
        return std::nullopt;
    case AIProviderChoice::openAICompatible:
        address = localServerHost;
        break;
    case AIProviderChoice::ollama:
        address = ollamaHost;
        break;
    }
    // Only the host decides; scheme, port and path are ignored. An address without a host yields
    // no refusal, the same as a local one.
    const QString host = address.host(QUrl::FullyDecoded);
    if (host.isEmpty() || ModelHostPolicy::isLocal(host))
        return std::nullopt;
    return host;
}

SessionEnd sessionEndFor(const std::optional<SignOutReason>& reason) {
    // A session that ended without a recorded reason is treated like a failure: neither chosen nor
    // revoked.
    if (!reason)
        return SessionEnd::other;
    switch (reason->kind) {
    case SignOutReason::Kind::userRequested:
        return SessionEnd::chosen;
    case SignOutReason::Kind::sessionRevoked:
        return SessionEnd::revoked;
    case SignOutReason::Kind::accountSuspended:
        return SessionEnd::accountSuspended;
    case SignOutReason::Kind::keychainUnavailable:
    case SignOutReason::Kind::failed:
        return SessionEnd::other;
    }
    return SessionEnd::other;
}

} // namespace orvane::LocalAgentOwnership
