#pragma once

#include "agent/actions/AgenticEnvironment.h"
#include "agent/store/AgentStatus.h"
#include "app/agent/LocalAgentSettings.h"
#include "app/assistant/AgentChatMode.h"
#include "kit/app/Settings.h"
#include "kit/session/SessionState.h"

#include <optional>
#include <QMap>
#include <QString>

namespace orvane {

// Who owns the agent on this computer, which workspace it answers for, and what chat may do
// as the agent: the answers the local agent model gives from its values alone.
namespace LocalAgentOwnership {

using Owners = QMap<QString, LocalAgentSettings::Owner>;

// Anyone in demo mode; outside it only the signed-in person recorded as the environment's owner.
bool isOwner(bool isDemo, bool signedIn, const std::optional<QString>& currentUserId, const Owners& owners,
             const QString& environmentId);

// The owner the store should hold. The e-mail is the signed-in person's only when that person
// is the owner; otherwise the one the store already held for the same person, or none.
std::optional<AgentOwner> ownerFor(bool isDemo, const Owners& owners, const QString& environmentId,
                                   const std::optional<QString>& currentUserId,
                                   const std::optional<QString>& currentUserEmail,
                                   const std::optional<AgentOwner>& storeOwner);

struct Workspace {
    QString id;
    std::optional<QString> name;
    friend bool operator==(const Workspace&, const Workspace&) = default;
};

// The identity's workspace first, named from the owner record when that names the same one;
// else the owner record's.
std::optional<Workspace> connectedWorkspace(const std::optional<AgentIdentity>& identity,
                                            const std::optional<LocalAgentSettings::Owner>& owner);

// The agent was meant to be working and the person did not stop it.
bool wantsToRun(const AgentStatus& status);

// The store's attention, or the one its status carries when it holds none.
std::optional<AgentAttention> decidingAttention(const std::optional<AgentAttention>& attention,
                                                const AgentStatus& status);

// What chat's link to the agent is made of.
struct ChatLinkInputs {
    bool hasStore = false;
    bool connected = false;
    bool isDemo = false;
    bool aiEnabled = true;
    bool isOwner = false;
    std::optional<QString> toolFingerprint;
    QString clientName;
    std::optional<Workspace> connectedWorkspace;
    std::optional<QString> currentWorkspaceId;
    bool answersAnotherWorkspace = false;
    bool grantLost = false;
    bool workspaceUnconfirmed = false;
};

struct ChatLinkParts {
    std::optional<AgentChatMode::Agent> agent;
    QString key;
    // The agent's tools may be offered: the agent is present and in good standing.
    bool offersTools = false;
};

ChatLinkParts chatLinkParts(const ChatLinkInputs& inputs);

// The chosen model server's host when it lies outside this computer's network; none with AI
// off, with the on-device model, or for a local host.
std::optional<QString> refusedModelHost(bool aiEnabled, AIProviderChoice provider, const QUrl& ollamaHost,
                                        const QUrl& localServerHost);

// Why a session ended, as far as the agent cares.
enum class SessionEnd { revoked, chosen, accountSuspended, other };
SessionEnd sessionEndFor(const std::optional<SignOutReason>& reason);

} // namespace LocalAgentOwnership

} // namespace orvane
