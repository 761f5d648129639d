/*
 * Turns the service's JSON for an agent-inbox conversation into plain structs, strict about a few
 * members and lenient about the rest. The conversation decoder reads its own members first and
 * then has the message array decoded one element at a time by the message decoder. A required
 * member missing from a message costs that message alone, while one missing from the conversation
 * fails the whole decode.
 */
#include "agent/approvals/AgentDraftConversation.h"

#include "agent/approvals/LenientMembers.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

bool AgentDraftMessage::isDraft() const {
    // A role or state that was not sent stays "unknown", so such a message never counts as a
    // draft.
    return senderRole == "business"_L1 && state == "draft"_L1;
}

AgentDraftMessage JsonCodec<AgentDraftMessage>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    AgentDraftMessage out;
    out.id = decodeRequired<QString>(object, "id"_L1, path);
    out.clientMessageId = lenient::memberOr<QString>(object, "clientMessageId"_L1, path, QString());
    out.senderRole = lenient::memberOr<QString>(object, "senderRole"_L1, path, out.senderRole);
    out.state = lenient::memberOr<QString>(object, "state"_L1, path, out.state);
    out.message = decodeRequired<QString>(object, "message"_L1, path);
    out.structuredResponse = decodeLossyIfPresent<JSONValue>(object, "structuredResponse"_L1, path);
    out.createdAt = decodeLossyIfPresent<QDateTime>(object, "createdAt"_L1, path);
    out.sequence = decodeLossyIfPresent<qint64>(object, "sequence"_L1, path);
    return out;
}

AgentDraftConversation JsonCodec<AgentDraftConversation>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    AgentDraftConversation out;
    out.id = decodeRequired<QString>(object, "id"_L1, path);
    out.profileName = lenient::memberOr<QString>(object, "profileName"_L1, path, out.profileName);
    out.requestId = lenient::memberOr<QString>(object, "requestId"_L1, path, QString());
    out.state = lenient::memberOr<QString>(object, "state"_L1, path, out.state);
    // Required, so that a missing number fails the decode instead of leaving the default 0 to pass
    // for a real sequence.
    out.sequence = decodeRequired<qint64>(object, "sequence"_L1, path);
    // The fallback is true: a conversation that does not say is treated as needing approval.
    out.requiresHumanApproval = lenient::memberOr<bool>(object, "requiresHumanApproval"_L1, path, true);
    out.requestedOutcomeLabel = decodeLossyIfPresent<QString>(object, "requestedOutcomeLabel"_L1, path);
    if (const std::optional<JsonRef> submission = object.member("submission"_L1);
        submission && submission->isObject()) {
        if (const std::optional<JsonRef> buyer = submission->member("buyer"_L1); buyer && buyer->isObject())
            out.buyerName = decodeLossyIfPresent<QString>(*buyer, "name"_L1, path);
        const std::optional<JsonRef> capability = submission->member("capabilityRequest"_L1);
        // Any non-null value counts, whatever its type: an empty object gives true, while null or
        // a missing member gives false.
        out.isFlooring = capability && !capability->isNull();
    }
    out.messages = lenient::droppingBadElements<AgentDraftMessage>(
        requireMember(object, "messages"_L1, path, "Array"), path.key("messages"_L1));
    return out;
}

} // namespace orvane
