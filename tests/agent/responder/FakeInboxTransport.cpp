/*
 * Backs tests with an inbox whose answers are scripted and a clock that needs no real waiting.
 * Operations share one path: those that keep a record write it first, then `lateBy` applies the
 * delay and the cancellation check, and `require` guards the handler before it runs. Two
 * operations have no handler and end in a method-not-found error. The clock's sleeps give up one
 * turn of the event loop and then move the shared virtual time.
 */
#include "tests/agent/responder/FakeInboxTransport.h"

#include "agent/mcp/MCPClientError.h"
#include "api/core/APIError.h"

#include <qcoro/qcorotimer.h>

namespace orvane::test {

namespace {

// Cancellation is looked at only after the wait: with 50 ms set, a cancel at 10 ms surfaces at 50.
// `cancel` may be a reference because each caller awaits this task at once, which keeps its own
// parameter alive.
QCoro::Task<void> lateBy(int ms, const CancellationToken& cancel) {
    if (ms > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    if (cancel.isCancelled())
        throw MCPClientError::cancelled();
}

template <class F>
void require(const F& handler) {
    // Calling an empty std::function would throw std::bad_function_call, which is not a client
    // error.
    if (!handler)
        throw MCPClientError::transport(-1004);
}

} // namespace

QCoro::Task<AgentHandshake> FakeInboxTransport::handshake(CancellationToken cancel) {
    ++handshakes;
    co_await lateBy(0, cancel);
    require(onHandshake);
    co_return onHandshake();
}

QCoro::Task<MCPEventsList> FakeInboxTransport::listEvents(CancellationToken cancel) {
    co_await lateBy(0, cancel);
    require(onListEvents);
    co_return onListEvents();
}

QCoro::Task<MCPSubscription> FakeInboxTransport::subscribe(MCPSubscribeRequest request,
                                                           CancellationToken cancel) {
    // Recorded before the first wait, so a cancelled or failed call still counts, and the handler
    // sees its own call in the list: on the first one the size is already 1.
    subscribes.append(request);
    co_await lateBy(subscribeDelayMs, cancel);
    require(onSubscribe);
    co_return onSubscribe(request);
}

QCoro::Task<MCPPollResult> FakeInboxTransport::poll(MCPPollRequest request, CancellationToken cancel) {
    polls.append(request);
    co_await lateBy(pollDelayMs, cancel);
    // Checked after the delay, so a handler set or replaced during the wait is the one used.
    require(onPoll);
    co_return onPoll(request);
}

QCoro::Task<void> FakeInboxTransport::unsubscribe(MCPUnsubscribeRequest request, CancellationToken cancel) {
    unsubscribes.append(request);
    co_await lateBy(0, cancel);
    require(onUnsubscribe);
    onUnsubscribe(request);
}

QCoro::Task<InboxConversation> FakeInboxTransport::readConversation(QString conversationId,
                                                                    CancellationToken cancel) {
    reads.append(conversationId);
    co_await lateBy(readDelayMs, cancel);
    require(onRead);
    co_return onRead(conversationId);
}

QCoro::Task<InboxConversationPage>
FakeInboxTransport::listConversations(ListInquiryConversationsArguments arguments, CancellationToken cancel) {
    lists.append(arguments);
    co_await lateBy(0, cancel);
    require(onList);
    co_return onList(arguments);
}

QCoro::Task<DiscoveryQueuePage> FakeInboxTransport::listDiscoveryRequests(ListDiscoveryRequestsArguments,
                                                                          CancellationToken cancel) {
    // A cancelled token wins over the method-not-found error.
    co_await lateBy(0, cancel);
    throw MCPClientError::methodNotFound(QStringLiteral("list_discovery_requests"));
}

QCoro::Task<MCPWriteReceipt> FakeInboxTransport::replyDiscovery(ReplyDiscoveryRequestArguments arguments,
                                                                CancellationToken cancel) {
    replies.append(arguments);
    // Shares its delay with `sendMessage`.
    co_await lateBy(sendDelayMs, cancel);
    require(onReply);
    co_return onReply(arguments);
}

QCoro::Task<InboxConversation> FakeInboxTransport::sendMessage(SendInquiryMessageArguments arguments,
                                                               CancellationToken cancel) {
    sends.append(arguments);
    co_await lateBy(sendDelayMs, cancel);
    require(onSend);
    co_return onSend(arguments);
}

QCoro::Task<InboxConversation> FakeInboxTransport::closeConversation(CloseInquiryConversationArguments,
                                                                     CancellationToken cancel) {
    co_await lateBy(0, cancel);
    throw MCPClientError::methodNotFound(QStringLiteral("close_inquiry_conversation"));
}

AgentClock InstantClock::agentClock(const std::shared_ptr<InstantClock>& self) {
    AgentClock clock;
    clock.now = [self] { return self->current; };
    clock.sleep = [self](AgentClock::Duration duration, CancellationToken cancel) -> QCoro::Task<void> {
        // The coroutine takes its state as parameters, which are copied into its frame; captures
        // would live in the closure, which may be gone before it resumes.
        return [](std::shared_ptr<InstantClock> clock, AgentClock::Duration duration,
                  CancellationToken cancel) -> QCoro::Task<void> {
            cancel.throwIfCancelled();
            // Milliseconds to seconds: 1500 is kept as 1.5. A sleep cancelled during the wait
            // stays recorded but leaves `current` unmoved.
            clock->sleeps.append(duration.count() / 1000.0);
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            cancel.throwIfCancelled();
            clock->current = clock->current.addMSecs(duration.count());
        }(self, duration, std::move(cancel));
    };
    return clock;
}

} // namespace orvane::test
