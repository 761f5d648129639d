/*
 * Carries the agent inbox over MCP: the handshake, subscriptions and polls go straight to the
 * client, while reading, listing, replying, sending and closing are tool calls. A tool call passes
 * through `callAccepted`, which throws on a refusal, and only then does a helper look for the
 * typed result in the answer. The helpers try the structured answer first and fall back on text.
 * Client and arguments are held by value in the coroutines, so they last across each suspension.
 */
#include "agent/inbox/AgentInboxTransport.h"

#include "agent/mcp/OrvaneMCPClient.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Calls an inbox tool; a refused call fails with the tool's own failure and nothing else of
// the answer is read.
template <typename Arguments>
QCoro::Task<MCPCallToolResult> callAccepted(std::shared_ptr<OrvaneMCPClient> client, QLatin1StringView tool,
                                            Arguments arguments, CancellationToken cancel) {
    // `client` and `arguments` are parameters by value and live in this coroutine's frame until
    // the answer is in. `tool` is just a view, so callers must pass text that outlives the call,
    // as the `InboxToolName` constants do.
    MCPCallToolResult result = co_await client->callTool(QString(tool), arguments, cancel);
    // Checked before any decoding, so that a refusal is not mistaken for an answer in an
    // unexpected shape, which would send the helpers below to their fallbacks.
    if (auto failure = result.failure(QString(tool)))
        throw MCPClientError::tool(std::move(*failure));
    co_return result;
}

// The conversation under "conversation" in the structured answer, else the whole first text.
InboxConversation conversationFrom(const MCPCallToolResult& result) {
    try {
        return result.decodeStructured<InboxConversation>(u"conversation"_s);
    } catch (const MCPClientError&) {
        // The text is the last resort: if it cannot be decoded either, that error goes to the
        // caller.
        return result.decodeFirstText<InboxConversation>();
    }
}

// Servers answer a listing at the top of the structured answer or under "conversation";
// either is read before falling back to the text.
InboxConversationPage pageFrom(const MCPCallToolResult& result) {
    // The page decoder demands "conversations" at its own level, so an answer like
    // {"conversation": {"conversations": []}} does not fit here and is left to the second attempt.
    // A single unreadable row does not lead there, as the decoder drops it without an error.
    try {
        return result.decodeStructured<InboxConversationPage>();
    } catch (const MCPClientError&) {
    }
    try {
        return result.decodeStructured<InboxConversationPage>(u"conversation"_s);
    } catch (const MCPClientError&) {
        return result.decodeFirstText<InboxConversationPage>();
    }
}

MCPWriteReceipt receiptFrom(const MCPCallToolResult& result) {
    try {
        return result.decodeStructured<MCPWriteReceipt>();
    } catch (const MCPClientError&) {
        // The call was already accepted, so an answer without a readable receipt does not fail the
        // reply. Its text becomes the summary, which `awaitingApproval` searches: "Drafted for
        // review" as plain text still counts as waiting.
        MCPWriteReceipt receipt;
        receipt.operation = QString(InboxToolName::replyDiscoveryRequest);
        receipt.summary = result.firstText();
        return receipt;
    }
}

// Listing events during the handshake may fail without ending it, except when the failure
// says the agent may not go on at all.
bool endsHandshake(const MCPClientError& error) {
    switch (error.kind()) {
    case MCPClientError::Kind::unauthorized:
    case MCPClientError::Kind::reconsentRequired:
    // Cancelling belongs here too: otherwise a handshake cancelled while listing events would
    // carry on as if the listing had merely failed.
    case MCPClientError::Kind::cancelled:
        return true;
    default:
        return false;
    }
}

} // namespace

QCoro::Task<AgentHandshake> MCPAgentInboxTransport::handshake(CancellationToken cancel) {
    // Both members are copied before the first suspension, and nothing after it touches `this`.
    // The local shaper also keeps the callable alive while the task it returned is awaited.
    std::shared_ptr<OrvaneMCPClient> client = m_client;
    const ChatShaper shapeForChat = m_shapeForChat;
    const MCPInitializeResult initialized = co_await client->initialize(cancel);
    const QList<MCPToolInfo> tools = co_await client->listTools(cancel);
    AgentHandshake handshake;
    handshake.supportsEvents = initialized.supportsEvents();
    if (handshake.supportsEvents) {
        // Stays empty when the listing fails in a way that can be tolerated; the handshake then
        // goes on without a workspace id or name. The same holds for a listing that names no
        // workspace.
        std::optional<MCPEventsList> events;
        try {
            MCPEventsList listed = co_await client->listEvents(cancel);
            events = std::move(listed);
        } catch (const MCPClientError& error) {
            // The bare rethrow passes on the original error with its kind, so the caller can still
            // tell a lost authorization from a cancellation.
            if (endsHandshake(error))
                throw;
        }
        if (events && events->workspace) {
            handshake.workspaceId = events->workspace->id;
            handshake.workspaceName = events->workspace->name;
        }
    }
    if (initialized.serverInfo) {
        handshake.serverName = initialized.serverInfo->name;
        handshake.serverVersion = initialized.serverInfo->version;
    }
    handshake.protocolVersion = initialized.protocolVersion;
    // Names and full descriptions come from the same list, so `tools` and `toolInfos` agree in
    // order and length.
    for (const MCPToolInfo& tool : tools)
        handshake.tools.append(tool.name);
    handshake.toolInfos = tools;
    handshake.instructions = initialized.instructions;
    // Read and shaped for the agent chat on a worker now, not on the main thread when the chat
    // is configured.
    if (shapeForChat) {
        // Nothing catches an error here, so a failing shaper fails the handshake although the
        // server has answered everything.
        std::shared_ptr<const MCPChatToolShapes> shapes = co_await shapeForChat(tools);
        handshake.chatShapes = std::move(shapes);
    }
    co_return handshake;
}

// Here a failed listing reaches the caller whatever its kind, unlike the listing inside
// `handshake`.
QCoro::Task<MCPEventsList> MCPAgentInboxTransport::listEvents(CancellationToken cancel) {
    std::shared_ptr<OrvaneMCPClient> client = m_client;
    MCPEventsList events = co_await client->listEvents(cancel);
    co_return events;
}

QCoro::Task<MCPSubscription> MCPAgentInboxTransport::subscribe(MCPSubscribeRequest request,
                                                               CancellationToken cancel) {
    std::shared_ptr<OrvaneMCPClient> client = m_client;
    MCPSubscription subscription = co_await client->subscribe(std::move(request), cancel);
    co_return subscription;
}

QCoro::Task<MCPPollResult> MCPAgentInboxTransport::poll(MCPPollRequest request, CancellationToken cancel) {
    std::shared_ptr<OrvaneMCPClient> client = m_client;
    // The client takes the parts of the request one by one, so a field added to `MCPPollRequest`
    // has no effect until it is passed here.
    MCPPollResult result =
        co_await client->poll(request.subscriptionIds, request.waitMs, request.limit, request.ack, cancel);
    co_return result;
}

QCoro::Task<void> MCPAgentInboxTransport::unsubscribe(MCPUnsubscribeRequest request,
                                                      CancellationToken cancel) {
    std::shared_ptr<OrvaneMCPClient> client = m_client;
    co_await client->unsubscribe(std::move(request), cancel);
}

QCoro::Task<InboxConversation> MCPAgentInboxTransport::readConversation(QString conversationId,
                                                                        CancellationToken cancel) {
    const ReadInquiryConversationArguments arguments{std::move(conversationId)};
    // `m_client` is copied into the helper's parameter as the call is made, and no member is used
    // after the wait.
    const MCPCallToolResult result =
        co_await callAccepted(m_client, InboxToolName::readConversation, arguments, cancel);
    co_return conversationFrom(result);
}

QCoro::Task<InboxConversationPage>
MCPAgentInboxTransport::listConversations(ListInquiryConversationsArguments arguments,
                                          CancellationToken cancel) {
    const MCPCallToolResult result =
        co_await callAccepted(m_client, InboxToolName::listConversations, std::move(arguments), cancel);
    co_return pageFrom(result);
}

QCoro::Task<DiscoveryQueuePage>
MCPAgentInboxTransport::listDiscoveryRequests(ListDiscoveryRequestsArguments arguments,
                                              CancellationToken cancel) {
    const MCPCallToolResult result =
        co_await callAccepted(m_client, InboxToolName::listDiscoveryRequests, std::move(arguments), cancel);
    // No second attempt as in `pageFrom`: the page is decoded strictly, so one unreadable request
    // fails the call. The tool is not among `InboxToolName::required`, so a server may not offer
    // it.
    co_return result.jsonBlock<DiscoveryQueuePage>();
}

QCoro::Task<MCPWriteReceipt> MCPAgentInboxTransport::replyDiscovery(ReplyDiscoveryRequestArguments arguments,
                                                                    CancellationToken cancel) {
    const MCPCallToolResult result =
        co_await callAccepted(m_client, InboxToolName::replyDiscoveryRequest, std::move(arguments), cancel);
    // Returning normally means the call was accepted, not that the buyer has the reply;
    // `awaitingApproval` on the receipt tells the difference.
    co_return receiptFrom(result);
}

QCoro::Task<InboxConversation> MCPAgentInboxTransport::sendMessage(SendInquiryMessageArguments arguments,
                                                                   CancellationToken cancel) {
    const MCPCallToolResult result =
        co_await callAccepted(m_client, InboxToolName::sendMessage, std::move(arguments), cancel);
    // The answer to a send is read as a whole conversation, just as in `readConversation`.
    co_return conversationFrom(result);
}

QCoro::Task<InboxConversation>
MCPAgentInboxTransport::closeConversation(CloseInquiryConversationArguments arguments,
                                          CancellationToken cancel) {
    // Closing is not among the required tools either, so the agent may be listening to a server
    // without it; a refusal then surfaces as a tool failure.
    const MCPCallToolResult result =
        co_await callAccepted(m_client, InboxToolName::closeConversation, std::move(arguments), cancel);
    co_return conversationFrom(result);
}

} // namespace orvane
