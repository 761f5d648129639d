#pragma once

#include "agent/flooring/FlooringInquiry.h"
#include "agent/flooring/FlooringResultValidator.h"
#include "agent/flooring/FlooringRulesEngine.h"
#include "agent/inbox/InboxConversation.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/ReplyComposer.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

class AgentInboxTransport;
class LanguageModelProvider;
class OrvaneMCPClient;

// What an MCP server offers the agent.
struct AgentConnectionReport {
    std::optional<QString> serverName;
    std::optional<QString> serverVersion;
    QString protocolVersion;
    QList<QString> tools;
    QList<QString> missingTools;
    bool supportsEvents = false;
    std::optional<bool> advertisesPoll; // none when the server gave no event list
    QList<QString> events;
    friend bool operator==(const AgentConnectionReport&, const AgentConnectionReport&) = default;
};

// What the flooring rules would answer to an inquiry.
struct FlooringRulesReport {
    std::optional<FlooringDecision> decision;
    std::optional<QString> message;
    QList<FlooringResultValidator::Violation> violations;
    std::optional<QString> structuredJSON; // indented canonical JSON
    friend bool operator==(const FlooringRulesReport&, const FlooringRulesReport&) = default;
};

// The settings and test screens' checks, without a running responder.
namespace AgentResponderDiagnostics {

// Throws what the handshake throws, and what the event listing throws unless the server has
// no such method.
QCoro::Task<AgentConnectionReport> connectionReport(std::shared_ptr<AgentInboxTransport> transport);
QCoro::Task<AgentConnectionReport> connectionReport(std::shared_ptr<OrvaneMCPClient> client);
FlooringRulesReport flooringRulesReport(const ResponderPlaybook& playbook, const FlooringInquiry& inquiry,
                                        const QDateTime& now, bool requiresHumanApproval);
// A trial of the model's generic reply, with the reply strategy's time limit.
QCoro::Task<ReplyComposer::GenericOutcome> draftGenericReply(std::shared_ptr<LanguageModelProvider> provider,
                                                             ResponderPlaybook playbook,
                                                             InboxConversation conversation);

} // namespace AgentResponderDiagnostics

} // namespace orvane
