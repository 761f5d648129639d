#pragma once

#include "agent/core/AgentClock.h"
#include "agent/inbox/AgentInboxTransport.h"

#include <optional>
#include <QMutex>

namespace orvane {

// The inbox of the demo: nothing reaches the network. The handshake names the demo workspace
// and offers the inbox tools, subscriptions are made here, and polls wait their time on the
// agent's clock and bring no events.
class DemoAgentInboxTransport : public AgentInboxTransport {
public:
    // Subscriptions are renewed after this long.
    static constexpr qint64 subscriptionSeconds = 3600;

    DemoAgentInboxTransport(AgentClock clock, std::optional<AgentWorkspace> workspace);

    std::optional<AgentWorkspace> workspace() const;
    // The demo workspace once it is known, or when the demo names another.
    void setWorkspace(std::optional<AgentWorkspace> workspace);

    QCoro::Task<AgentHandshake> handshake(CancellationToken cancel = {}) override;
    QCoro::Task<MCPEventsList> listEvents(CancellationToken cancel = {}) override;
    QCoro::Task<MCPSubscription> subscribe(MCPSubscribeRequest request,
                                           CancellationToken cancel = {}) override;
    QCoro::Task<MCPPollResult> poll(MCPPollRequest request, CancellationToken cancel = {}) override;
    QCoro::Task<void> unsubscribe(MCPUnsubscribeRequest request, CancellationToken cancel = {}) override;
    QCoro::Task<InboxConversation> readConversation(QString conversationId,
                                                    CancellationToken cancel = {}) override;
    QCoro::Task<InboxConversationPage> listConversations(ListInquiryConversationsArguments arguments,
                                                         CancellationToken cancel = {}) override;
    QCoro::Task<DiscoveryQueuePage> listDiscoveryRequests(ListDiscoveryRequestsArguments arguments,
                                                          CancellationToken cancel = {}) override;
    QCoro::Task<MCPWriteReceipt> replyDiscovery(ReplyDiscoveryRequestArguments arguments,
                                                CancellationToken cancel = {}) override;
    QCoro::Task<InboxConversation> sendMessage(SendInquiryMessageArguments arguments,
                                               CancellationToken cancel = {}) override;
    QCoro::Task<InboxConversation> closeConversation(CloseInquiryConversationArguments arguments,
                                                     CancellationToken cancel = {}) override;

private:
    AgentClock m_clock;
    mutable QMutex m_lock;
    std::optional<AgentWorkspace> m_workspace;
    qint64 m_subscriptions = 0;
};

} // namespace orvane
