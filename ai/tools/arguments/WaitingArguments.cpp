/*
 * Builds the schemas for listing, capturing and resolving waiting items. Each entry's key matches
 * a coded member of the record in the header, and its required flag follows whether that member is
 * optional. The descriptions carry rules the types cannot express, such as which extra argument
 * belongs to which action.
 */
#include "ai/tools/arguments/WaitingArguments.h"

namespace orvane {

// Nothing is required, so an empty object fits. The description names mine as the default view
// because the entry may be left out.
DynamicSchema ListWaitingArguments::generationSchema() {
    return argument::record(
        "ListWaitingArguments",
        {argument::choice<WaitingViewArgument>("view", "mine (default) or everyone.", false),
         argument::choiceList<WaitingTypeArgument>("types", "Only these kinds.", 3),
         argument::flag("snoozed", "true lists snoozed items instead.")});
}

// Only the request itself is required, so an inquiry can be captured before a name or any contact
// detail is known.
DynamicSchema CaptureInquiryArguments::generationSchema() {
    return argument::record(
        "CaptureInquiryArguments",
        {argument::text("request", "What they said or want, in their words.", true),
         argument::text("name", "The person's name as given.", false),
         argument::text("phone", nullptr, false), argument::text("email", nullptr, false),
         argument::text("company", "Their company, if named.", false),
         argument::choice<ChannelArgument>("channel", "How they got in touch; text by default.", false),
         argument::text("owner", "Who follows up, as said, or me.", false),
         argument::text("nextStep", "The next step, like Call back about the deck.", false),
         argument::text("dueAt", "When the next step is due, as said.", false)});
}

// Three optional texts each serve one action: until for snooze, reason for no_action_needed, to
// for reassign. A reassign call, for example, fills item, action and to, and omits the other two.
DynamicSchema ResolveWaitingItemArguments::generationSchema() {
    return argument::record("ResolveWaitingItemArguments",
                            {argument::text("item", "The item's key or title from list_waiting.", true),
                             argument::choice<WaitingActionArgument>("action", nullptr, true),
                             argument::text("until", "For snooze: the day it comes back, as said.", false),
                             argument::text("reason", "For no_action_needed: why, in a few words.", false),
                             argument::text("to", "For reassign: the member's name as said, or me.", false)});
}

} // namespace orvane
