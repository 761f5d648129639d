#pragma once

#include "agent/inbox/InboxConversation.h"
#include "agent/store/AgentJournalRecords.h"

namespace orvane::test {

// A business message of a conversation that is the agent's own earlier answer, and the attempt of
// the conversation's record that sent it.
struct OwnAnswer {
    InboxMessage message;
    ReplyAttempt attempt;
};

inline OwnAnswer ownAnswer(const QString& text, const QDateTime& sentAt) {
    OwnAnswer own;
    own.message.id = QStringLiteral("m-own");
    own.message.clientMessageId = QStringLiteral("attempt-own");
    own.message.sequence = 2;
    own.message.senderRole = InboxMessage::SenderRole::business;
    own.message.state = InboxMessage::State::visible;
    own.message.message = text;
    own.attempt.id = own.message.clientMessageId;
    own.attempt.tries = 1;
    own.attempt.startedAt = sentAt;
    own.attempt.storedBody.message = text;
    return own;
}

} // namespace orvane::test
