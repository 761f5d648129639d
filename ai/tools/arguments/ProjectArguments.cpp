/*
 * Builds the schemas that tell a language model how to fill in the project, milestone and
 * project-update records. Each function passes the record's name and a list of entries to
 * argument::record, using the same keys as the record's coding in the header. The closing boolean
 * of a text or choice entry mirrors the member's type: true where the member is bare, false where
 * it is std::optional. Changing a key or an optional therefore means changing both places
 * together.
 */
#include "ai/tools/arguments/ProjectArguments.h"

namespace orvane {

// Only the name is required. The two dates are requested as text in the user's own words, so "next
// Friday" is to arrive as "next Friday" and not as a calendar date worked out by the model.
DynamicSchema CreateProjectArguments::generationSchema() {
    return argument::record(
        "CreateProjectArguments",
        {argument::text("name", nullptr, true),
         argument::text("team", "The responsible team, by name or key.", false),
         argument::text("lead", "The project lead's name as said, or me.", false),
         argument::text("summary", nullptr, false),
         argument::text("startDate", "The start date as said. Never computed.", false),
         argument::text("targetDate", "The target date as said. Never computed.", false)});
}

// Here project says which project is meant and name is the new name, so a rename fills both. The
// choice entry lists no options itself; its template argument is the only thing that identifies
// them.
DynamicSchema UpdateProjectArguments::generationSchema() {
    return argument::record("UpdateProjectArguments",
                            {argument::text("project", "The project, by its name as said.", true),
                             argument::text("name", "A new name.", false),
                             argument::choice<ProjectStatusArgument>("status", nullptr, false),
                             argument::text("lead", "The lead's name as said, me, or nobody.", false),
                             argument::text("summary", nullptr, false),
                             argument::text("startDate", "The start date as said.", false),
                             argument::text("targetDate", "The target date as said.", false),
                             argument::flag("archived", nullptr)});
}

DynamicSchema GetProjectStateArguments::generationSchema() {
    return argument::record("GetProjectStateArguments",
                            {argument::text("project", "The project, by its name as said.", true)});
}

// A milestone is placed by its project's name, so project and name are both required. The nullptr
// descriptions leave the key alone to explain the entry.
DynamicSchema CreateMilestoneArguments::generationSchema() {
    return argument::record("CreateMilestoneArguments",
                            {argument::text("project", "The project, by its name as said.", true),
                             argument::text("name", nullptr, true),
                             argument::text("targetDate", "The target date as said. Never computed.", false),
                             argument::text("descriptionMd", nullptr, false)});
}

// Two names locate the milestone, its project's and its own, and a third may rename it. The
// completed flag has three outcomes: true completes, false reopens, and leaving it out says
// neither.
DynamicSchema UpdateMilestoneArguments::generationSchema() {
    return argument::record("UpdateMilestoneArguments",
                            {argument::text("project", "The project, by its name as said.", true),
                             argument::text("milestone", "The milestone, by its name as said.", true),
                             argument::text("name", "A new name.", false),
                             argument::text("targetDate", "The target date as said.", false),
                             argument::flag("completed", "true completes it, false reopens it.")});
}

// All three entries are required, so the model has to supply a health value even when the user
// gives only text.
DynamicSchema PostProjectUpdateArguments::generationSchema() {
    return argument::record("PostProjectUpdateArguments",
                            {argument::text("project", "The project, by its name as said.", true),
                             argument::choice<HealthArgument>("health", nullptr, true),
                             argument::text("bodyMd", "The update in the user's words.", true)});
}

// No entry identifies a particular update: the description settles it as the user's latest one in
// the named project. The text is wanted in full because it stands in for the old text instead of
// being appended.
DynamicSchema EditProjectUpdateArguments::generationSchema() {
    return argument::record(
        "EditProjectUpdateArguments",
        {argument::text("project", "The project whose latest update by the user changes.", true),
         argument::text("bodyMd", "The new text in full.", false),
         argument::choice<HealthArgument>("health", nullptr, false),
         argument::flag("removed", "true removes the update instead.")});
}

} // namespace orvane
