#pragma once

#include <optional>
#include <QString>

namespace orvane {

// Whether the assistant's chat acts as the connected local agent or as the person's own
// session, and the notice that explains a fall-back to the latter.
struct AgentChatMode {
    // What the local agent offers chat right now.
    struct Agent {
        bool hasToolSource = false;
        QString clientName;
        std::optional<QString> grantWorkspaceName;
        bool workspaceMismatch = false;
        bool grantLost = false;
        bool workspaceUnconfirmed = false;
        friend bool operator==(const Agent&, const Agent&) = default;
    };

    enum class Kind { agent, native };
    Kind kind = Kind::native;
    QString clientName;                   // agent
    std::optional<QString> workspaceName; // agent
    std::optional<QString> notice;        // native

    static AgentChatMode native(std::optional<QString> notice = std::nullopt) {
        return {Kind::native, {}, std::nullopt, std::move(notice)};
    }
    static AgentChatMode agent(QString clientName, std::optional<QString> workspaceName) {
        return {Kind::agent, std::move(clientName), std::move(workspaceName), std::nullopt};
    }
    bool isAgent() const { return kind == Kind::agent; }

    // "Acts as <client>" (" in <workspace>" when known); none for the person's own session.
    std::optional<QString> label() const;
    // The mode for what the agent offers now, given whether chat acted as the agent before.
    static AgentChatMode resolve(const std::optional<Agent>& agent, bool wasAgent);

    friend bool operator==(const AgentChatMode&, const AgentChatMode&) = default;
};

} // namespace orvane
