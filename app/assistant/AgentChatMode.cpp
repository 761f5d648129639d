/*
 * Decides whether chat acts as the connected local agent or as the person's own session. resolve()
 * checks the conditions that rule the agent out in a fixed order, and the first that holds picks
 * the notice; label() turns an agent mode into a display line.
 */
#include "app/assistant/AgentChatMode.h"

namespace orvane {

std::optional<QString> AgentChatMode::label() const {
    if (!isAgent())
        return std::nullopt;
    QString text = QStringLiteral("Acts as ") + clientName;
    if (workspaceName)
        text += QStringLiteral(" in ") + *workspaceName;
    return text;
}

AgentChatMode AgentChatMode::resolve(const std::optional<Agent>& agent, bool wasAgent) {
    // Without an agent, the notice appears only on the change away from it: wasAgent true explains
    // the switch, wasAgent false yields a plain native mode with no notice.
    if (!agent) {
        return wasAgent ? native(QStringLiteral("The local agent was disconnected, so chat uses your own "
                                                "Orvane session: changes are saved as you."))
                        : native();
    }
    // This case and the next two give their notice whatever wasAgent says.
    if (agent->grantLost) {
        return native(QStringLiteral("The local agent’s sign-in ended, so chat uses your own Orvane "
                                     "session: changes are saved as you. Connect again in Settings › "
                                     "Local agent to chat as the agent."));
    }
    if (agent->workspaceUnconfirmed) {
        return native(QStringLiteral("The local agent was connected to another workspace. Confirm it in "
                                     "Settings › Local agent before chat acts as the agent; until then "
                                     "chat uses your own Orvane session."));
    }
    if (agent->workspaceMismatch) {
        const QString workspace = agent->grantWorkspaceName
                                      ? QStringLiteral("“") + *agent->grantWorkspaceName + QStringLiteral("”")
                                      : QStringLiteral("another workspace");
        return native(QStringLiteral("The local agent answers for ") + workspace +
                      QStringLiteral(", so chat in this workspace uses your own Orvane session: changes "
                                     "are saved as you."));
    }
    // Reached only when none of the flags above is set, so hasToolSource together with
    // workspaceMismatch still resolves to native.
    if (agent->hasToolSource)
        return AgentChatMode::agent(agent->clientName, agent->grantWorkspaceName);
    return wasAgent ? native(QStringLiteral("The local agent’s tools are not available right now, so chat "
                                            "uses your own Orvane session."))
                    : native();
}

} // namespace orvane
