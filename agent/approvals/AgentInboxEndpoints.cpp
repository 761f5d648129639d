/*
 * Builds the HTTP requests of the agent inbox and the lead forms, and sends the three that write.
 * The plain functions return an Endpoint without touching the network, so a reader passes one to
 * the client itself. The coroutines at the end get their endpoint from those same functions and
 * then await the client, which keeps path and body of a write defined in one place.
 */
#include "agent/approvals/AgentInboxEndpoints.h"

#include "api/core/OrvaneClient.h"

namespace orvane::AgentInboxEndpoints {

using namespace Qt::Literals::StringLiterals;

namespace {

// The identifiers are encoded but the action is appended as it stands, so it has to be text
// already fit for a path. Conversation "c1", message "m2" and "approve" give
// "/agent-inbox/conversations/c1/messages/m2/approve".
QString messagePath(const QString& conversationId, const QString& messageId, const QString& action) {
    return u"/agent-inbox/conversations/"_s + percentEncodePathComponent(conversationId) + u"/messages/"_s +
           percentEncodePathComponent(messageId) + u'/' + action;
}

} // namespace

Endpoint conversation(const QString& id) {
    return Endpoint::get(u"/agent-inbox/conversations/"_s + percentEncodePathComponent(id));
}

Endpoint approve(const QString& conversationId, const QString& messageId, qint64 expectedSequence) {
    return Endpoint::json(WriteKind::approveDraft, HTTPMethod::post,
                          messagePath(conversationId, messageId, u"approve"_s),
                          ApproveInput{expectedSequence});
}

Endpoint reject(const QString& conversationId, const QString& messageId) {
    return Endpoint::emptyObject(WriteKind::rejectDraft, HTTPMethod::post,
                                 messagePath(conversationId, messageId, u"reject"_s));
}

Endpoint connections() {
    return Endpoint::get(u"/agent-inbox/connections"_s);
}

Endpoint leadForms() {
    return Endpoint::get(u"/agent-discovery/profiles"_s);
}

Endpoint leadForm(const QString& id) {
    return Endpoint::get(u"/agent-discovery/profiles/"_s + percentEncodePathComponent(id));
}

// Passing std::nullopt still sends a body, {"connectionId": null}, which is how the request says
// that the form has no responder.
Endpoint assignResponder(const QString& profileId, const std::optional<QString>& connectionId) {
    return Endpoint::json(WriteKind::assignLeadFormResponder, HTTPMethod::put,
                          u"/agent-inbox/profiles/"_s + percentEncodePathComponent(profileId) +
                              u"/responder"_s,
                          AssignResponderInput{connectionId});
}

// Each endpoint is built before the first suspension, so it takes the write road's turn standing
// where the call is made.
QCoro::Task<void> approveDraft(std::shared_ptr<OrvaneClient> client, QString conversationId,
                               QString messageId, qint64 expectedSequence) {
    // The parameters are taken by value so that the coroutine frame owns them; references could
    // dangle while the send is suspended.
    Endpoint endpoint = approve(conversationId, messageId, expectedSequence);
    co_await client->sendDiscardingBody(std::move(endpoint));
}

QCoro::Task<void> rejectDraft(std::shared_ptr<OrvaneClient> client, QString conversationId,
                              QString messageId) {
    Endpoint endpoint = reject(conversationId, messageId);
    co_await client->sendDiscardingBody(std::move(endpoint));
}

QCoro::Task<AssignResponderResult> assignLeadFormResponder(std::shared_ptr<OrvaneClient> client,
                                                           QString profileId,
                                                           std::optional<QString> connectionId) {
    Endpoint endpoint = assignResponder(profileId, connectionId);
    // An exception from the send passes through to whoever awaits this task.
    co_return co_await client->sendAndDecode<AssignResponderResult>(std::move(endpoint));
}

} // namespace orvane::AgentInboxEndpoints
