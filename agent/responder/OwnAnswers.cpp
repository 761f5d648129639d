#include "agent/responder/OwnAnswers.h"

#include "agent/reply/ReplyGate.h"

#include <QSet>

namespace orvane::OwnAnswers {

QString comparable(const QString& text) {
    return text.normalized(QString::NormalizationForm_C).simplified();
}

namespace {

// Withdrawn before its send: settled without a try. One saved as under way, or settled from what
// the service showed, may have gone before the process ended with its try unwritten.
bool neverSent(const ReplyAttempt& attempt) {
    return attempt.tries == 0 && (attempt.outcome == ReplyAttempt::Outcome::stale ||
                                  attempt.outcome == ReplyAttempt::Outcome::failed ||
                                  attempt.outcome == ReplyAttempt::Outcome::conflict);
}

} // namespace

QHash<QString, InboxMessage> match(const InboxConversation& conversation, const ConversationRecord& record) {
    QHash<QString, InboxMessage> found;
    QSet<qsizetype> claimed;
    const QList<InboxMessage>& messages = conversation.messages;
    const auto business = [&](qsizetype i) {
        return messages[i].senderRole == InboxMessage::SenderRole::business && !claimed.contains(i);
    };
    // By the ids first: the service's own, then the one this computer wrote under.
    for (const ReplyAttempt& attempt : record.attempts) {
        for (qsizetype i = 0; i < messages.size(); ++i) {
            if (!business(i))
                continue;
            const bool byService = attempt.serviceMessageId && messages[i].id == *attempt.serviceMessageId;
            const bool byClient = !attempt.id.isEmpty() && messages[i].clientMessageId == attempt.id;
            if (byService || byClient) {
                claimed.insert(i);
                found.insert(attempt.id, messages[i]);
                break;
            }
        }
    }
    // Then by the record, for attempts that may have reached the service: an attempt withdrawn
    // before its send never did.
    for (qsizetype a = 0; a < record.attempts.size(); ++a) {
        const ReplyAttempt& attempt = record.attempts[a];
        if (found.contains(attempt.id) || neverSent(attempt))
            continue;
        const qint64 after = attempt.expectedSequence.value_or(0);
        // An attempt is planned only once the one before it is settled, so the earlier one's
        // message, if the service took it, came before what the later one answered.
        std::optional<qint64> upTo;
        for (qsizetype b = a + 1; b < record.attempts.size() && !upTo; ++b) {
            const ReplyAttempt& later = record.attempts[b];
            if (later.expectedSequence && !neverSent(later))
                upTo = later.expectedSequence;
        }
        const QString text = comparable(attempt.storedBody.message);
        for (qsizetype i = 0; i < messages.size(); ++i) {
            if (!business(i) || !messages[i].clientMessageId.isEmpty())
                continue;
            const qint64 at = messages[i].sequence.value_or(0);
            if (at <= after || (upTo && at > *upTo) || comparable(messages[i].message) != text)
                continue;
            claimed.insert(i);
            found.insert(attempt.id, messages[i]);
            break;
        }
    }
    return found;
}

std::optional<InboxMessage> messageOf(const InboxConversation& conversation, const ConversationRecord& record,
                                      const ReplyAttempt& attempt) {
    const QHash<QString, InboxMessage> found = match(conversation, record);
    const auto it = found.constFind(attempt.id);
    if (it == found.cend())
        return std::nullopt;
    return *it;
}

const ReplyAttempt* attemptOf(const InboxConversation& conversation, const ConversationRecord& record,
                              const InboxMessage& message) {
    if (message.senderRole != InboxMessage::SenderRole::business)
        return nullptr;
    const QHash<QString, InboxMessage> found = match(conversation, record);
    for (const ReplyAttempt& attempt : record.attempts) {
        const auto it = found.constFind(attempt.id);
        if (it != found.cend() && it->id == message.id && it->clientMessageId == message.clientMessageId &&
            it->sequence == message.sequence)
            return &attempt;
    }
    return nullptr;
}

GateGrounds groundsOf(const InboxConversation& conversation, const ConversationRecord& record) {
    return GateGrounds::of(conversation.visibleMessages(), match(conversation, record).values());
}

} // namespace orvane::OwnAnswers
