/*
 * Builds and queries the journal's records and converts them to and from JSON. An attempt gets its
 * digest when it is made, and its outcome later decides whether it is found as pending or counted
 * as a reply. Each codec reads required members strictly and optional ones as possibly absent, and
 * nested values go through their own codecs: a record holds attempts, an attempt holds a stored
 * body. The journal store writes its file with hand-written functions that must give the same text
 * as the encoders here, so a member added or renamed here has to change there too, at its place in
 * ascending key order.
 */
#include "agent/store/AgentJournalRecords.h"

#include "agent/core/CanonicalJSON.h"
#include "agent/store/AgentStoreFiles.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// Takes the fields by value and returns them with any digest the caller set overwritten. A body
// that cannot be encoded does not stop the attempt from being made, whereas calling digest
// directly lets the error through.
ReplyAttempt ReplyAttempt::make(ReplyAttempt fields) {
    try {
        fields.bodyDigest = digest(fields.storedBody);
    } catch (const EncodingError&) {
        fields.bodyDigest.clear();
    }
    return fields;
}

QString ReplyAttempt::digest(const StoredBody& body) {
    return CanonicalJSON::digest(body);
}

// The switch has no default, so a compiler that warns about unhandled cases can point here when a
// state is added.
ReplyAttempt::Outcome ReplyAttempt::outcomeFor(InboxMessage::State messageState) {
    switch (messageState.kind()) {
    case InboxMessage::State::visible:
        return Outcome::replied;
    case InboxMessage::State::rejected:
        return Outcome::rejected;
    case InboxMessage::State::draft:
    case InboxMessage::State::unknown:
        break;
    }
    return Outcome::draftAwaitingApproval;
}

// Only the identity and the time are filled in; the last seen sequence stays 0 until the caller
// sets it.
ConversationRecord ConversationRecord::make(const InboxConversation& conversation, const QDateTime& now) {
    ConversationRecord record;
    record.conversationId = conversation.id;
    record.requestId = conversation.requestId;
    record.profileId = conversation.profileId;
    record.profileName = conversation.profileName;
    record.updatedAt = now;
    return record;
}

// Searches from the end because attempts are kept in the order they were added: with outcomes
// pending, failed, pending, replied it returns the third. The pointer leads into this record's
// list, so it must not be used once the list changes or the record is gone. The journal's prune
// keeps any record for which this is not null, whatever its age.
const ReplyAttempt* ConversationRecord::pendingAttempt() const {
    for (auto it = attempts.crbegin(); it != attempts.crend(); ++it) {
        if (it->outcome == ReplyAttempt::Outcome::pending)
            return &*it;
    }
    return nullptr;
}

// A draft counts like a sent reply, while pending, stale, conflict, failed and rejected attempts
// do not. The time compared is the finish: an attempt started at 9:58 and finished as replied at
// 10:01 counts for a `since` of 10:00, and one finished at exactly 10:00 does too.
qint64 ConversationRecord::repliesSince(const QDateTime& since) const {
    qint64 count = 0;
    for (const ReplyAttempt& attempt : attempts) {
        const bool delivered = attempt.outcome == ReplyAttempt::Outcome::replied ||
                               attempt.outcome == ReplyAttempt::Outcome::draftAwaitingApproval;
        if (delivered && attempt.time() >= since)
            ++count;
    }
    return count;
}

// ---- coding ----------------------------------------------------------------------------------

ReplyAttempt::StoredBody JsonCodec<ReplyAttempt::StoredBody>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // The values fill StoredBody by position, so their order must follow the order of its fields.
    return {decodeRequired<QString>(o, "message"_L1, path),
            strictjson::optionalMember<FlooringResultBody>(o, "structuredResponse"_L1, path)};
}

QJsonValue JsonCodec<ReplyAttempt::StoredBody>::encode(const ReplyAttempt::StoredBody& v) {
    QJsonObject o{{"message"_L1, v.message}};
    strictjson::putOptional(o, "structuredResponse"_L1, v.structuredResponse);
    return o;
}

ReplyAttempt JsonCodec<ReplyAttempt>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    ReplyAttempt a;
    a.id = decodeRequired<QString>(o, "id"_L1, path);
    // The file holds the wire name and not the enumerator's: inquiryMessage is stored as
    // "send_inquiry_message". The names in WireCases stand in the order of the enum and must be
    // kept in step with it.
    a.kind = decodeRequired<ReplyAttempt::Kind>(o, "kind"_L1, path);
    a.expectedSequence = strictjson::optionalMember<qint64>(o, "expectedSequence"_L1, path);
    a.storedBody = decodeRequired<ReplyAttempt::StoredBody>(o, "storedBody"_L1, path);
    // The digest is taken as it was stored and is not computed again from the body just read.
    a.bodyDigest = decodeRequired<QString>(o, "bodyDigest"_L1, path);
    a.outcome = decodeRequired<ReplyAttempt::Outcome>(o, "outcome"_L1, path);
    a.startedAt = agentfile::requiredDate(o, "startedAt"_L1, path);
    // Absent while the attempt is unfinished; time() then falls back to startedAt.
    a.finishedAt = agentfile::optionalDate(o, "finishedAt"_L1, path);
    a.providerID = strictjson::optionalMember<QString>(o, "providerID"_L1, path);
    a.model = strictjson::optionalMember<QString>(o, "model"_L1, path);
    a.rule = strictjson::optionalMember<QString>(o, "rule"_L1, path);
    a.failure = strictjson::optionalMember<QString>(o, "failure"_L1, path);
    a.tries = decodeRequired<qint64>(o, "tries"_L1, path);
    a.serviceMessageId = strictjson::optionalMember<QString>(o, "serviceMessageId"_L1, path);
    return a;
}

// The required members go in at once and the optional ones after them. The order of insertion does
// not matter, as QJsonObject keeps its keys sorted.
QJsonValue JsonCodec<ReplyAttempt>::encode(const ReplyAttempt& v) {
    QJsonObject o{{"id"_L1, v.id},
                  {"kind"_L1, wireText(v.kind)},
                  {"storedBody"_L1, encodeValue(v.storedBody)},
                  {"bodyDigest"_L1, v.bodyDigest},
                  {"outcome"_L1, wireText(v.outcome)},
                  {"tries"_L1, encodeValue(v.tries)}};
    strictjson::putOptional(o, "expectedSequence"_L1, v.expectedSequence);
    agentfile::putDate(o, "startedAt"_L1, v.startedAt);
    agentfile::putDate(o, "finishedAt"_L1, v.finishedAt);
    strictjson::putOptional(o, "providerID"_L1, v.providerID);
    strictjson::putOptional(o, "model"_L1, v.model);
    strictjson::putOptional(o, "rule"_L1, v.rule);
    strictjson::putOptional(o, "failure"_L1, v.failure);
    strictjson::putOptional(o, "serviceMessageId"_L1, v.serviceMessageId);
    return o;
}

// A DecodingError thrown here costs only this record: the journal store catches it for each
// member, notes it as dropped and goes on with the next.
ConversationRecord JsonCodec<ConversationRecord>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    ConversationRecord r;
    // The store files the record under this id, not under the key it had in the file.
    r.conversationId = decodeRequired<QString>(o, "conversationId"_L1, path);
    r.requestId = decodeRequired<QString>(o, "requestId"_L1, path);
    r.profileId = decodeRequired<QString>(o, "profileId"_L1, path);
    r.profileName = strictjson::optionalMember<QString>(o, "profileName"_L1, path);
    r.lastSeenSequence = decodeRequired<qint64>(o, "lastSeenSequence"_L1, path);
    r.state = decodeRequired<ReplyState>(o, "state"_L1, path);
    r.attempts = strictjson::requiredList<ReplyAttempt>(o, "attempts"_L1, path);
    // Needed for more than display: prune compares it with the retention cutoff, and records are
    // listed by it, latest first.
    r.updatedAt = agentfile::requiredDate(o, "updatedAt"_L1, path);
    r.note = strictjson::optionalMember<QString>(o, "note"_L1, path);
    r.agentic = strictjson::optionalMember<AgenticRecord>(o, "agentic"_L1, path);
    return r;
}

QJsonValue JsonCodec<ConversationRecord>::encode(const ConversationRecord& v) {
    QJsonObject o{
        {"conversationId"_L1, v.conversationId}, {"requestId"_L1, v.requestId},
        {"profileId"_L1, v.profileId},           {"lastSeenSequence"_L1, encodeValue(v.lastSeenSequence)},
        {"state"_L1, wireText(v.state)},         {"attempts"_L1, strictjson::encodeList(v.attempts)}};
    strictjson::putOptional(o, "profileName"_L1, v.profileName);
    agentfile::putDate(o, "updatedAt"_L1, v.updatedAt);
    strictjson::putOptional(o, "note"_L1, v.note);
    strictjson::putOptional(o, "agentic"_L1, v.agentic);
    return o;
}

AgentActivityLink JsonCodec<AgentActivityLink>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // Both fields are strings filled by position, so swapping the two calls would still compile
    // and would exchange title and path.
    return {decodeRequired<QString>(o, "title"_L1, path), decodeRequired<QString>(o, "path"_L1, path)};
}

QJsonValue JsonCodec<AgentActivityLink>::encode(const AgentActivityLink& v) {
    return QJsonObject{{"title"_L1, v.title}, {"path"_L1, v.path}};
}

AgentActivityEntry JsonCodec<AgentActivityEntry>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    AgentActivityEntry e;
    e.id = decodeRequired<QString>(o, "id"_L1, path);
    // Prune drops the entry once this time lies before the retention cutoff.
    e.at = agentfile::requiredDate(o, "at"_L1, path);
    e.kind = decodeRequired<AgentActivityEntry::Kind>(o, "kind"_L1, path);
    e.conversationId = strictjson::optionalMember<QString>(o, "conversationId"_L1, path);
    e.requestId = strictjson::optionalMember<QString>(o, "requestId"_L1, path);
    e.profileId = strictjson::optionalMember<QString>(o, "profileId"_L1, path);
    e.profileName = strictjson::optionalMember<QString>(o, "profileName"_L1, path);
    e.summary = decodeRequired<QString>(o, "summary"_L1, path);
    e.rule = strictjson::optionalMember<QString>(o, "rule"_L1, path);
    e.attemptId = strictjson::optionalMember<QString>(o, "attemptId"_L1, path);
    // No list and an empty list are different values: encode leaves the member out for the first
    // and writes [] for the second.
    e.links = strictjson::optionalList<AgentActivityLink>(o, "links"_L1, path);
    return e;
}

QJsonValue JsonCodec<AgentActivityEntry>::encode(const AgentActivityEntry& v) {
    QJsonObject o{{"id"_L1, v.id}, {"kind"_L1, wireText(v.kind)}, {"summary"_L1, v.summary}};
    agentfile::putDate(o, "at"_L1, v.at);
    strictjson::putOptional(o, "conversationId"_L1, v.conversationId);
    strictjson::putOptional(o, "requestId"_L1, v.requestId);
    strictjson::putOptional(o, "profileId"_L1, v.profileId);
    strictjson::putOptional(o, "profileName"_L1, v.profileName);
    strictjson::putOptional(o, "rule"_L1, v.rule);
    strictjson::putOptional(o, "attemptId"_L1, v.attemptId);
    if (v.links)
        o.insert("links"_L1, strictjson::encodeList(*v.links));
    return o;
}

} // namespace orvane
