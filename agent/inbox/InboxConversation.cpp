/*
 * Answers questions about an inquiry conversation and converts messages, conversations and pages
 * between JSON and structs. The queries cache nothing: they look at the current members on every
 * call, and those about the last visible message build on the sorted copy that `visibleMessages`
 * makes. In decoding, an error in a message fails its conversation, while an error in a
 * conversation costs a page just that row. Members read leniently fall back on the defaults in
 * their struct; the ids, state and sequence of a conversation are demanded.
 */
#include "agent/inbox/InboxConversation.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

QList<InboxMessage> InboxConversation::visibleMessages() const {
    QList<InboxMessage> visible;
    for (const InboxMessage& m : messages) {
        if (m.state == InboxMessage::State::visible)
            visible.append(m);
    }
    // Sequences 3, none, 1 come out as none, 1, 3. A message without a sequence thus goes ahead of
    // positive ones even if it arrived last, and `lastVisibleMessage` does not pick it while a
    // positive one is there. An unstable sort could swap equal sequences, and with them which
    // message counts as last.
    std::stable_sort(visible.begin(), visible.end(), [](const InboxMessage& a, const InboxMessage& b) {
        return a.sequence.value_or(0) < b.sequence.value_or(0);
    });
    return visible;
}

std::optional<InboxMessage> InboxConversation::lastVisibleMessage() const {
    const QList<InboxMessage> visible = visibleMessages();
    if (visible.isEmpty())
        return std::nullopt;
    return visible.last();
}

bool InboxConversation::lastVisibleIsFromBuyer() const {
    const auto last = lastVisibleMessage();
    // With no visible message this is false, and so it is when the last one has an unknown sender
    // role.
    return last && last->senderRole == InboxMessage::SenderRole::buyer;
}

bool InboxConversation::hasPendingBusinessDraft() const {
    // Position does not matter: a draft counts even when visible messages with higher sequences
    // follow it.
    return std::any_of(messages.begin(), messages.end(), [](const InboxMessage& m) {
        return m.senderRole == InboxMessage::SenderRole::business && m.state == InboxMessage::State::draft;
    });
}

bool InboxConversation::hasFlooringAnswer() const {
    return std::any_of(messages.begin(), messages.end(), [](const InboxMessage& m) {
        // Ruling out the rejected state, instead of listing the accepted ones, means a message in
        // the unknown state still counts as an answer.
        return m.senderRole == InboxMessage::SenderRole::business &&
               m.state != InboxMessage::State::rejected && m.structuredResponse.has_value();
    });
}

std::optional<InboxMessage> InboxConversation::message(const QString& clientMessageId) const {
    // A message listed without an id is nobody's by this lookup: it may be a person's.
    if (clientMessageId.isEmpty())
        return std::nullopt;
    for (const InboxMessage& m : messages) {
        // The role check keeps a buyer's message with the same id from being taken for the
        // business's own.
        if (m.senderRole == InboxMessage::SenderRole::business && m.clientMessageId == clientMessageId)
            return m;
    }
    return std::nullopt;
}

bool InboxConversation::isOpen() const {
    // A missing `archived` counts as not archived: an open conversation without the flag is open,
    // one with the flag true is not. An unknown state is not open either.
    return state == State::open && !archived.value_or(false);
}

InboxMessage JsonCodec<InboxMessage>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    InboxMessage m;
    m.id = decodeRequired<QString>(o, "id"_L1, path);
    // Lenient because a message may come without this id; it then stays empty, and `message`
    // cannot find it.
    lenientjson::read(o, "clientMessageId"_L1, path, m.clientMessageId);
    m.sequence = strictjson::optionalMember<qint64>(o, "sequence"_L1, path);
    m.senderRole = decodeRequired<InboxMessage::SenderRole>(o, "senderRole"_L1, path);
    m.state = decodeRequired<InboxMessage::State>(o, "state"_L1, path);
    lenientjson::read(o, "message"_L1, path, m.message);
    // Read lossily, so that a malformed answer need not cost the whole message. Without a value
    // here `hasFlooringAnswer` does not count the message.
    m.structuredResponse = decodeLossyIfPresent<FlooringResultBody>(o, "structuredResponse"_L1, path);
    m.createdAt = decodeRequired<QDateTime>(o, "createdAt"_L1, path);
    m.publishedAt = strictjson::optionalMember<QDateTime>(o, "publishedAt"_L1, path);
    return m;
}

QJsonValue JsonCodec<InboxMessage>::encode(const InboxMessage& v) {
    QJsonObject o{{"id"_L1, v.id},
                  {"clientMessageId"_L1, v.clientMessageId},
                  {"senderRole"_L1, v.senderRole.wireValue()},
                  {"state"_L1, v.state.wireValue()},
                  {"message"_L1, v.message},
                  {"createdAt"_L1, encodeValue(v.createdAt)}};
    strictjson::putOptional(o, "sequence"_L1, v.sequence);
    strictjson::putOptional(o, "structuredResponse"_L1, v.structuredResponse);
    strictjson::putOptional(o, "publishedAt"_L1, v.publishedAt);
    return o;
}

InboxConversation JsonCodec<InboxConversation>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    InboxConversation c;
    c.id = decodeRequired<QString>(o, "id"_L1, path);
    c.profileId = decodeRequired<QString>(o, "profileId"_L1, path);
    lenientjson::read(o, "profileName"_L1, path, c.profileName);
    c.requestId = decodeRequired<QString>(o, "requestId"_L1, path);
    c.state = decodeRequired<InboxConversation::State>(o, "state"_L1, path);
    c.sequence = decodeRequired<qint64>(o, "sequence"_L1, path);
    lenientjson::read(o, "contractHash"_L1, path, c.contractHash);
    // The struct starts this as true, so when the lenient read sets nothing, the conversation
    // still requires a person's approval.
    lenientjson::read(o, "requiresHumanApproval"_L1, path, c.requiresHumanApproval);
    c.messages = strictjson::requiredList<InboxMessage>(o, "messages"_L1, path);
    c.submission = decodeRequired<StoredDiscoverySubmission>(o, "submission"_L1, path);
    lenientjson::read(o, "replayCursor"_L1, path, c.replayCursor);
    c.source = strictjson::optionalMember<QString>(o, "source"_L1, path);
    c.fieldLabels = strictjson::optionalMember<QMap<QString, QString>>(o, "fieldLabels"_L1, path);
    c.requestedOutcomeLabel = strictjson::optionalMember<QString>(o, "requestedOutcomeLabel"_L1, path);
    c.archived = strictjson::optionalMember<bool>(o, "archived"_L1, path);
    return c;
}

QJsonValue JsonCodec<InboxConversation>::encode(const InboxConversation& v) {
    QJsonObject o{{"id"_L1, v.id},
                  {"profileId"_L1, v.profileId},
                  {"profileName"_L1, v.profileName},
                  {"requestId"_L1, v.requestId},
                  {"state"_L1, v.state.wireValue()},
                  {"sequence"_L1, v.sequence},
                  {"contractHash"_L1, v.contractHash},
                  {"requiresHumanApproval"_L1, v.requiresHumanApproval},
                  {"messages"_L1, strictjson::encodeList(v.messages)},
                  {"submission"_L1, encodeValue(v.submission)},
                  {"replayCursor"_L1, v.replayCursor}};
    strictjson::putOptional(o, "source"_L1, v.source);
    strictjson::putOptional(o, "fieldLabels"_L1, v.fieldLabels);
    strictjson::putOptional(o, "requestedOutcomeLabel"_L1, v.requestedOutcomeLabel);
    strictjson::putOptional(o, "archived"_L1, v.archived);
    return o;
}

InboxConversationPage JsonCodec<InboxConversationPage>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    const JsonRef rows = requireMember(o, "conversations"_L1, path, "Array");
    // Thrown outside the loop's try: a `conversations` member that is not an array fails the whole
    // page, unlike a bad row inside it.
    if (!rows.isArray())
        coding::throwMismatch(path.key("conversations"_L1), "Array", rows);
    InboxConversationPage page;
    qsizetype i = 0;
    const CodingPath listPath = path.key("conversations"_L1);
    for (JsonRef row : rows) {
        try {
            page.conversations.append(decodeValue<InboxConversation>(row, listPath.index(i)));
        } catch (const DecodingError&) {
            // One unreadable row costs only that row.
        }
        // Dropped rows are counted too, so a path names the position in the received array: with
        // the second of three rows unreadable, the third is still index 2.
        ++i;
    }
    // Set before the lenient read, as the fallback for an answer without "limit". It counts
    // received rows, not kept ones: three rows with one dropped give 3, while `conversations`
    // holds 2.
    page.limit = rows.size();
    lenientjson::read(o, "limit"_L1, path, page.limit);
    lenientjson::read(o, "offset"_L1, path, page.offset);
    lenientjson::read(o, "hasMore"_L1, path, page.hasMore);
    return page;
}

QJsonValue JsonCodec<InboxConversationPage>::encode(const InboxConversationPage& v) {
    // Rows dropped in decoding are gone here, so a page that is decoded and encoded again need not
    // give back the same JSON.
    return QJsonObject{{"conversations"_L1, strictjson::encodeList(v.conversations)},
                       {"limit"_L1, v.limit},
                       {"offset"_L1, v.offset},
                       {"hasMore"_L1, v.hasMore}};
}

} // namespace orvane
