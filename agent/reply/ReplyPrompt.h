#pragma once

#include "agent/inbox/InboxConversation.h"
#include "agent/playbook/ResponderPlaybook.h"

namespace orvane {

// The two texts the model gets for a generic reply: instructions built from the playbook, and
// the conversation framed between the lines "DATA" and "END DATA", then the task. Customer
// text is cleaned so that it cannot end the frame early.
struct ReplyPrompt {
    // Transcript budget of a first attempt, in characters; a retry after a context overflow
    // uses half of it.
    static constexpr qsizetype conversationBudget = 2500;
    // Longest text of one field before it is clipped.
    static constexpr qsizetype fieldCap = 300;

    QString instructions;
    QString prompt;

    static ReplyPrompt generic(const InboxConversation& conversation, const ResponderPlaybook& playbook,
                               qsizetype budget = conversationBudget);
    static QString instructionsFor(const ResponderPlaybook& playbook);
    static QString promptFor(const InboxConversation& conversation, qsizetype budget);
    // One form answer as prompt text; numbers are written the same whatever the locale.
    static QString answerText(const JSONValue& answer);
    // Customer text of one field: on one line, unable to end the data block, clipped to
    // `fieldCap` characters.
    static QString fieldText(const QString& text);

    friend bool operator==(const ReplyPrompt&, const ReplyPrompt&) = default;
};

size_t qHash(const ReplyPrompt& prompt, size_t seed = 0);

} // namespace orvane
