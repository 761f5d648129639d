#pragma once

#include "agent/actions/ResponderIntentTools.h"
#include "agent/inbox/InboxConversation.h"

#include <optional>
#include <QString>

namespace orvane {

// The planner's instructions and prompt. Everything the customer or the lead form supplied
// stands between the lines "DATA" and "END DATA" and can never close that block itself.
namespace ResponderPlannerPrompt {

struct Facts {
    QString businessName; // may be empty
    ResponderIntentOffer offer;
    std::optional<QString> rulesAnswer; // what the business's rules will answer with
    bool requiresHumanApproval = false;
    bool tools = false; // texts for a tool-calling turn, else for one structured answer
    friend bool operator==(const Facts&, const Facts&) = default;
};

inline constexpr qsizetype conversationBudget = 2500;

QString instructions(const Facts& facts);
QString prompt(const InboxConversation& conversation, const Facts& facts, qsizetype budget);

} // namespace ResponderPlannerPrompt

} // namespace orvane
