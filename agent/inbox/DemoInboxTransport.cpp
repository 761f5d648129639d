/*
 * Answers the inbox operations locally, without a server: listings echo their paging, polls wait
 * and then bring no events, and operations on a single conversation or discovery request fail with
 * a tool error. The workspace and the subscription counter are the shared state, both guarded by
 * m_lock. The handshake, the event list and a subscription each report the workspace held when
 * they run, so setWorkspace affects later answers only.
 */
#include "agent/inbox/DemoInboxTransport.h"

#include "agent/mcp/MCPClientError.h"
#include "agent/mcp/OrvaneMCPClient.h"
#include "api/core/APIError.h"

#include <QMutexLocker>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// The demo holds no conversations: no event ever names one.
MCPClientError noConversation(QLatin1StringView tool) {
    return MCPClientError::tool(
        MCPToolFailure{QString(tool), u"The demo has no such conversation."_s, u"NOT_FOUND"_s, std::nullopt});
}

} // namespace

DemoAgentInboxTransport::DemoAgentInboxTransport(AgentClock clock, std::optional<AgentWorkspace> workspace)
    : m_clock(std::move(clock))
    , m_workspace(std::move(workspace)) {}

std::optional<AgentWorkspace> DemoAgentInboxTransport::workspace() const {
    QMutexLocker lock(&m_lock);
    // The copy is made before the lock is released, so a caller may keep it while setWorkspace
    // runs.
    return m_workspace;
}

void DemoAgentInboxTransport::setWorkspace(std::optional<AgentWorkspace> workspace) {
    QMutexLocker lock(&m_lock);
    m_workspace = std::move(workspace);
}

QCoro::Task<AgentHandshake> DemoAgentInboxTransport::handshake(CancellationToken cancel) {
    if (cancel.isCancelled())
        throw APIError::cancelled();
    AgentHandshake handshake;
    handshake.serverName = u"Orvane demo"_s;
    handshake.protocolVersion = OrvaneMCPClient::protocolVersion;
    // Starting from the required list keeps missingRequiredTools empty for this handshake.
    handshake.tools = InboxToolName::required();
    handshake.tools << QString(InboxToolName::closeConversation)
                    << QString(InboxToolName::listDiscoveryRequests);
    handshake.supportsEvents = true;
    // One locked copy supplies both fields, so id and name belong to the same workspace.
    if (const std::optional<AgentWorkspace> named = workspace()) {
        handshake.workspaceId = named->id;
        handshake.workspaceName = named->name;
    }
    co_return handshake;
}

QCoro::Task<MCPEventsList> DemoAgentInboxTransport::listEvents(CancellationToken) {
    MCPEventsList list;
    for (const QString& name : AgentInboxEventName::all)
        list.events.append(
            MCPEventsList::Event{name, std::nullopt, QStringList{u"poll"_s}, std::nullopt, std::nullopt});
    list.workspace = workspace();
    co_return list;
}

QCoro::Task<MCPSubscription> DemoAgentInboxTransport::subscribe(MCPSubscribeRequest request,
                                                                CancellationToken cancel) {
    if (cancel.isCancelled())
        throw APIError::cancelled();
    MCPSubscription subscription;
    {
        QMutexLocker lock(&m_lock);
        // Incremented under the lock, so concurrent subscribers get different ids.
        subscription.id = u"demo-subscription-"_s + QString::number(++m_subscriptions);
        // Read directly because m_lock is already held; workspace() would take it a second time.
        subscription.workspace = m_workspace;
    }
    subscription.refreshBefore = m_clock.now().addSecs(subscriptionSeconds);
    subscription.cursor = request.cursor;
    subscription.delivery = MCPEventDelivery::poll();
    co_return subscription;
}

QCoro::Task<MCPPollResult> DemoAgentInboxTransport::poll(MCPPollRequest request, CancellationToken cancel) {
    const AgentClock::Sleep sleep = m_clock.sleep;
    // This wait paces a caller that polls in a loop. Cancellation is left to the sleep, which gets
    // the token. m_clock is used again afterwards, so the transport must outlive a running poll.
    co_await sleep(AgentClock::Duration(request.waitMs), cancel);
    MCPPollResult result;
    // Counted from the end of the wait, so a long wait does not shorten the time left to refresh.
    result.refreshBefore = m_clock.now().addSecs(subscriptionSeconds);
    // Only the size counts: three acknowledged entries give 3, no list gives 0.
    result.acknowledged = request.ack ? request.ack->size() : 0;
    co_return result;
}

QCoro::Task<void> DemoAgentInboxTransport::unsubscribe(MCPUnsubscribeRequest, CancellationToken) {
    // Nothing to release, since subscribe keeps a count and no record of the subscription.
    co_return;
}

QCoro::Task<InboxConversation> DemoAgentInboxTransport::readConversation(QString, CancellationToken) {
    throw noConversation(InboxToolName::readConversation);
    // Never reached, but co_return makes this function a coroutine, so the error is kept in the
    // task and rethrown when awaited instead of escaping from the call. The other operations that
    // throw noConversation rely on the same.
    co_return InboxConversation{};
}

QCoro::Task<InboxConversationPage>
DemoAgentInboxTransport::listConversations(ListInquiryConversationsArguments arguments, CancellationToken) {
    InboxConversationPage page;
    // A request with limit 20 and no offset gets back 20 and 0.
    page.limit = arguments.limit.value_or(0);
    page.offset = arguments.offset.value_or(0);
    co_return page;
}

QCoro::Task<DiscoveryQueuePage>
DemoAgentInboxTransport::listDiscoveryRequests(ListDiscoveryRequestsArguments arguments, CancellationToken) {
    DiscoveryQueuePage page;
    page.limit = arguments.limit.value_or(0);
    page.offset = arguments.offset.value_or(0);
    co_return page;
}

QCoro::Task<MCPWriteReceipt> DemoAgentInboxTransport::replyDiscovery(ReplyDiscoveryRequestArguments,
                                                                     CancellationToken) {
    throw noConversation(InboxToolName::replyDiscoveryRequest);
    co_return MCPWriteReceipt{};
}

QCoro::Task<InboxConversation> DemoAgentInboxTransport::sendMessage(SendInquiryMessageArguments,
                                                                    CancellationToken) {
    throw noConversation(InboxToolName::sendMessage);
    co_return InboxConversation{};
}

QCoro::Task<InboxConversation> DemoAgentInboxTransport::closeConversation(CloseInquiryConversationArguments,
                                                                          CancellationToken) {
    throw noConversation(InboxToolName::closeConversation);
    co_return InboxConversation{};
}

} // namespace orvane
