/*
 * Builds the schema trees for the initiative, initiative-update and cycle tools from the argument
 * helpers. A tree is rendered to text for the model, and the reply is decoded into the struct of
 * the same name in the header, so property names and required flags here have to agree with the
 * field keys and member types there. Dates and people are asked for in the user's words, which
 * leaves their interpretation to the code that receives the record.
 */
#include "ai/tools/arguments/InitiativeArguments.h"

namespace orvane {

// The priority is a closed choice: the schema lists its raw values, and any other text fails
// decoding. The target date is plain text and has no such check.
DynamicSchema CreateInitiativeArguments::generationSchema() {
    return argument::record("CreateInitiativeArguments",
                            {argument::text("name", nullptr, true),
                             argument::text("objectiveMd", nullptr, false),
                             argument::text("targetDate", "The target date as said. Never computed.", false),
                             argument::choice<IssuePriorityArgument>("priority", nullptr, false),
                             argument::text("owner", "The owner's name as said, or me.", false)});
}

// The owner guide offers "nobody", so a request to clear the owner arrives as text and can be told
// from leaving the property out.
DynamicSchema UpdateInitiativeArguments::generationSchema() {
    return argument::record("UpdateInitiativeArguments",
                            {argument::text("initiative", "The initiative, by its name as said.", true),
                             argument::text("name", "A new name.", false),
                             argument::choice<InitiativeStatusArgument>("status", nullptr, false),
                             argument::text("objectiveMd", nullptr, false),
                             argument::text("targetDate", "The target date as said.", false),
                             argument::text("owner", "The owner's name as said, me, or nobody.", false)});
}

DynamicSchema LinkProjectToInitiativeArguments::generationSchema() {
    return argument::record("LinkProjectToInitiativeArguments",
                            {argument::text("project", "The project, by its name as said.", true),
                             argument::text("initiative", "The initiative, by its name as said.", true)});
}

// All three properties are required, unlike in the edit record below, where the text and the
// health may each be left out.
DynamicSchema PostInitiativeUpdateArguments::generationSchema() {
    return argument::record("PostInitiativeUpdateArguments",
                            {argument::text("initiative", "The initiative, by its name as said.", true),
                             argument::choice<HealthArgument>("health", nullptr, true),
                             argument::text("bodyMd", "The update in the user's words.", true)});
}

// An object with only the initiative satisfies this schema, and so does one that combines
// "removed" with a new text. The schema does not rule out combinations, so the receiver has to
// look at all three optional properties.
DynamicSchema EditInitiativeUpdateArguments::generationSchema() {
    return argument::record(
        "EditInitiativeUpdateArguments",
        {argument::text("initiative", "The initiative whose latest update by the user changes.", true),
         argument::text("bodyMd", "The new text in full.", false),
         argument::choice<HealthArgument>("health", nullptr, false),
         argument::flag("removed", "true removes the update instead.")});
}

DynamicSchema CreateCycleArguments::generationSchema() {
    // The limit of 10 goes into the array schema. Decoding through ArgumentList checks the
    // elements but is given no count.
    return argument::record(
        "CreateCycleArguments",
        {argument::text("team", "The team, by name or key, when the workspace has several.", false),
         argument::text("name", "Only if the user named it.", false),
         argument::text("startsAt", "The start day or week as said, like this week. Never computed.", true),
         argument::text("endsAt", "The end day or week as said. Never computed.", true),
         argument::textList("issues", "Issue identifiers from a search result to move into the cycle.", 10)});
}

// The cycle is required even for a removal, which is expressed by the word "none". Leaving the
// property out is not a way to say it.
DynamicSchema AssignIssueToCycleArguments::generationSchema() {
    return argument::record(
        "AssignIssueToCycleArguments",
        {argument::text("issue", "The issue identifier, like ORVN-42.", true),
         argument::text("cycle", "The cycle's name as said, or none to remove it from its cycle.", true)});
}

// Here omission does carry meaning: without a target cycle, the unfinished work is to stay where
// it is.
DynamicSchema CloseCycleArguments::generationSchema() {
    return argument::record(
        "CloseCycleArguments",
        {argument::text("cycle", "The cycle's name as said.", true),
         argument::text("moveIncompleteTo", "The cycle unfinished work moves to; omit to leave it.", false)});
}

} // namespace orvane
