#pragma once

#include "agent/core/AgentClock.h"
#include "agent/inbox/AgentInboxTransport.h"

#include <chrono>
#include <functional>
#include <memory>
#include <QList>

namespace orvane::test {

// The inbox as a test scripts it. Each operation records its call, waits `delayMs` on real
// timers when set (a late answer), then gives what its handler returns or throws. An operation
// without a handler throws a transport error.
class FakeInboxTransport : public AgentInboxTransport {
public:
    std::function<AgentHandshake()> onHandshake;
    std::function<MCPEventsList()> onListEvents;
    std::function<MCPSubscription(const MCPSubscribeRequest&)> onSubscribe;
    std::function<MCPPollResult(const MCPPollRequest&)> onPoll;
    std::function<void(const MCPUnsubscribeRequest&)> onUnsubscribe;
    std::function<InboxConversation(const QString&)> onRead;
    std::function<InboxConversationPage(const ListInquiryConversationsArguments&)> onList;
    std::function<MCPWriteReceipt(const ReplyDiscoveryRequestArguments&)> onReply;
    std::function<InboxConversation(const SendInquiryMessageArguments&)> onSend;

    int handshakes = 0;
    QList<MCPSubscribeRequest> subscribes;
    QList<MCPUnsubscribeRequest> unsubscribes;
    QList<MCPPollRequest> polls;
    QList<QString> reads;
    QList<ListInquiryConversationsArguments> lists;
    QList<ReplyDiscoveryRequestArguments> replies;
    QList<SendInquiryMessageArguments> sends;
    int readDelayMs = 0;
    int sendDelayMs = 0;
    int pollDelayMs = 0;
    int subscribeDelayMs = 0;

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
};

// Virtual time for the run loop: `now` moves only when a sleep ends, and a sleep ends on the
// next turn of the event loop, having moved `now` by its whole length. Sleeps are recorded.
struct InstantClock {
    QDateTime current;
    QList<double> sleeps; // seconds

    explicit InstantClock(QDateTime start)
        : current(std::move(start)) {}
    static std::shared_ptr<InstantClock> make(QDateTime start) {
        return std::make_shared<InstantClock>(start);
    }
    // The clock; it keeps `self` alive.
    static AgentClock agentClock(const std::shared_ptr<InstantClock>& self);
};

} // namespace orvane::test
