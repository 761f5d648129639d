#pragma once

#include "agent/inbox/InboxConversation.h"
#include "agent/store/AgentJournalRecords.h"

#include <optional>
#include <QHash>

namespace orvane {

struct GateGrounds;

// Which business messages of a conversation are this computer's own answers. The service may
// list a message without the client message id it was written under, so a message is this
// computer's when it carries an attempt's service id or client message id, or else when it
// matches what the attempt recorded before it left: an unclaimed business message without a
// client message id, with the same text as compared here, whose sequence is after the one the
// attempt answered and no later than the one the next attempt answered. Every other business
// message is a person's.
namespace OwnAnswers {

// A message text as the service may give it back: Unicode composed, whitespace runs (line ends
// included) as one space, trimmed.
QString comparable(const QString& text);

// Each attempt's message, by attempt id; one message goes to one attempt at most.
QHash<QString, InboxMessage> match(const InboxConversation& conversation, const ConversationRecord& record);

// The message carrying `attempt`, which `record` holds, in any state.
std::optional<InboxMessage> messageOf(const InboxConversation& conversation, const ConversationRecord& record,
                                      const ReplyAttempt& attempt);

// The attempt of `record` whose message `message` is, if any.
const ReplyAttempt* attemptOf(const InboxConversation& conversation, const ConversationRecord& record,
                              const InboxMessage& message);

// The conversation's visible messages as the reply gate's grounds, each by who wrote it: the
// record's own answers as the agent's, which ground nothing, so that a figure that got out once
// does not let the next text out; every other message by its sender.
GateGrounds groundsOf(const InboxConversation& conversation, const ConversationRecord& record);

} // namespace OwnAnswers

} // namespace orvane
