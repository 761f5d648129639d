#pragma once

#include "agent/inbox/AgentHandshake.h"
#include "agent/inbox/DiscoveryQueue.h"
#include "agent/inbox/InboxConversation.h"
#include "agent/inbox/InboxToolArguments.h"
#include "agent/mcp/MCPEventRecords.h"
#include "api/core/Cancellation.h"

#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace orvane {

class OrvaneMCPClient;

// The inbox operations the agent's run loop needs. Every failure is an MCPClientError.
class AgentInboxTransport {
public:
    virtual ~AgentInboxTransport() = default;

    virtual QCoro::Task<AgentHandshake> handshake(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<MCPEventsList> listEvents(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<MCPSubscription> subscribe(MCPSubscribeRequest request,
                                                   CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<MCPPollResult> poll(MCPPollRequest request, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<void> unsubscribe(MCPUnsubscribeRequest request, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<InboxConversation> readConversation(QString conversationId,
                                                            CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<InboxConversationPage> listConversations(ListInquiryConversationsArguments arguments,
                                                                 CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<DiscoveryQueuePage> listDiscoveryRequests(ListDiscoveryRequestsArguments arguments,
                                                                  CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<MCPWriteReceipt> replyDiscovery(ReplyDiscoveryRequestArguments arguments,
                                                        CancellationToken cancel = {}) = 0;
    // The conversation as it stands after the write.
    virtual QCoro::Task<InboxConversation> sendMessage(SendInquiryMessageArguments arguments,
                                                       CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<InboxConversation> closeConversation(CloseInquiryConversationArguments arguments,
                                                             CancellationToken cancel = {}) = 0;
};

// The inbox over the service's MCP endpoint. Holds nothing but the client, and what shapes a
// handshake's tool list for the agent chat.
class MCPAgentInboxTransport : public AgentInboxTransport {
public:
    // Reads and shapes the listed tools' schemas for the agent chat on a worker, beside the
    // handshake, so configuring the chat only looks them up. The chat sits floors above the
    // inbox, so its owner hands this in; without it the chat shapes them when configured.
    using ChatShaper =
        std::function<QCoro::Task<std::shared_ptr<const MCPChatToolShapes>>(QList<MCPToolInfo>)>;

    explicit MCPAgentInboxTransport(std::shared_ptr<OrvaneMCPClient> client, ChatShaper shapeForChat = {})
        : m_client(std::move(client))
        , m_shapeForChat(std::move(shapeForChat)) {}

    const std::shared_ptr<OrvaneMCPClient>& client() const { return m_client; }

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
    std::shared_ptr<OrvaneMCPClient> m_client;
    ChatShaper m_shapeForChat;
};

} // namespace orvane
