/*
 * Runs one-off checks that keep no state between calls: what a server offers, what the flooring
 * rules make of an inquiry, and what the model would draft. The connection check takes the
 * handshake first and then the event list; the overload for a client wraps it in a transport and
 * follows the same path. The rules check is synchronous, while the other two are coroutines whose
 * errors reach the awaiting caller.
 */
#include "agent/responder/AgentResponderDiagnostics.h"

#include "agent/core/CanonicalJSON.h"
#include "agent/inbox/AgentInboxTransport.h"
#include "agent/mcp/MCPClientError.h"

namespace orvane::AgentResponderDiagnostics {

namespace {

constexpr std::chrono::seconds replyTimeLimit{90};

} // namespace

// The pointer is taken by value, so the coroutine keeps the transport alive across both waits.
QCoro::Task<AgentConnectionReport> connectionReport(std::shared_ptr<AgentInboxTransport> transport) {
    const AgentHandshake handshake = co_await transport->handshake();
    AgentConnectionReport report;
    report.serverName = handshake.serverName;
    report.serverVersion = handshake.serverVersion;
    report.protocolVersion = handshake.protocolVersion;
    report.tools = handshake.tools;
    report.missingTools = handshake.missingRequiredTools();

    std::optional<MCPEventsList> list;
    try {
        MCPEventsList listed = co_await transport->listEvents();
        list = std::move(listed);
    } catch (const MCPClientError& error) {
        // A server without the method still gets a report: supportsEvents stays false and
        // advertisesPoll unset, even if the handshake claims events.
        if (error.kind() != MCPClientError::Kind::methodNotFound)
            throw;
    }
    if (!list)
        co_return report;
    report.supportsEvents = handshake.supportsEvents;
    // An empty list gives false, not unset. One event that names poll beside one without a
    // delivery gives false too.
    bool everyPoll = !list->events.isEmpty();
    for (const MCPEventsList::Event& event : list->events) {
        report.events.append(event.name);
        if (!event.delivery || !event.delivery->contains(QStringLiteral("poll")))
            everyPoll = false;
    }
    report.advertisesPoll = everyPoll;
    co_return report;
}

QCoro::Task<AgentConnectionReport> connectionReport(std::shared_ptr<OrvaneMCPClient> client) {
    auto transport = std::make_shared<MCPAgentInboxTransport>(std::move(client));
    AgentConnectionReport report =
        co_await connectionReport(std::static_pointer_cast<AgentInboxTransport>(transport));
    co_return report;
}

FlooringRulesReport flooringRulesReport(const ResponderPlaybook& playbook, const FlooringInquiry& inquiry,
                                        const QDateTime& now, bool requiresHumanApproval) {
    FlooringRulesReport report;
    const auto decision =
        FlooringRulesEngine::evaluate(inquiry, playbook, now, requiresHumanApproval, AgentClock::calendar());
    // Without a decision the violations are empty because nothing was judged, not because an
    // answer passed.
    if (!decision)
        return report;
    try {
        CanonicalJSONEncoder encoder = CanonicalJSON::encoder();
        encoder.prettyPrinted = true;
        report.structuredJSON = QString::fromUtf8(encoder.encode(decision->body));
    } catch (const std::exception&) {
        // The report is made without the text.
    }
    report.message = decision->body.message();
    // Checked against the same moment the rules were evaluated at, so time passing in between
    // cannot add a violation.
    report.violations = FlooringResultValidator::violations(decision->body, inquiry, now);
    report.decision = decision;
    return report;
}

QCoro::Task<ReplyComposer::GenericOutcome> draftGenericReply(std::shared_ptr<LanguageModelProvider> provider,
                                                             ResponderPlaybook playbook,
                                                             InboxConversation conversation) {
    // The composer lives in this coroutine until the awaited draft is finished.
    const ReplyComposer composer(std::move(provider), std::move(playbook), replyTimeLimit);
    ReplyComposer::GenericOutcome outcome = co_await composer.composeGeneric(std::move(conversation));
    co_return outcome;
}

} // namespace orvane::AgentResponderDiagnostics
