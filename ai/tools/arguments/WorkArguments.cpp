/*
 * Builds the schemas that guide a language model in filling in the issue, comment, link,
 * attachment, search and resume records. Every function follows one scheme: the record's name,
 * then one entry per coded member under the same key, marked required exactly where the member is
 * not optional. The descriptions do much of the work, since they tell the model to repeat the
 * user's words for people, projects, statuses and dates instead of resolving them. An edit to a
 * description can therefore change what arrives in the record.
 */
#include "ai/tools/arguments/WorkArguments.h"

namespace orvane {

// Every entry is optional, including the query, so a search by filters alone is possible, for
// instance only an assignee and a status.
DynamicSchema SearchWorkArguments::generationSchema() {
    return argument::record("SearchWorkArguments",
                            {argument::text("query", "Text to search for.", false),
                             argument::choiceList<SearchTypeArgument>("types", "Only these kinds.", 3),
                             argument::text("status", "An issue status name or type, like started.", false),
                             argument::text("assignee", "A person's name as said, or me.", false),
                             argument::choice<IssuePriorityArgument>("priority", nullptr, false),
                             argument::text("project", "A project name as said.", false),
                             argument::choice<DueWithinArgument>("dueWithin", nullptr, false)});
}

// The description assigns a meaning to a missing status: open work. There is no assignee entry,
// unlike in the general search.
DynamicSchema ListMyWorkArguments::generationSchema() {
    return argument::record("ListMyWorkArguments",
                            {argument::text("status", "A status name or type; omit for open work.", false),
                             argument::flag("includeCompleted", nullptr),
                             argument::text("project", "A project name as said.", false)});
}

DynamicSchema GetIssueArguments::generationSchema() {
    return argument::record("GetIssueArguments",
                            {argument::text("issue", "The issue identifier, like ORVN-42.", true)});
}

// One name entry serves several entity types, so entityType is required to tell how to read it: as
// an identifier for an issue, as a spoken name for a project or initiative.
DynamicSchema GetResumeContextArguments::generationSchema() {
    return argument::record(
        "GetResumeContextArguments",
        {argument::choice<ResumeEntityArgument>("entityType", nullptr, true),
         argument::text("name", "The issue identifier, or the project or initiative name as said.", true)});
}

// Only the title is required, and several descriptions hold the model back from inventing detail:
// description and priority are to be filled only if the user gave them. Priority uses a different
// choice type from the one in the update and search schemas, so the two sets of options are not
// interchangeable here.
DynamicSchema CreateIssueArguments::generationSchema() {
    return argument::record(
        "CreateIssueArguments",
        {argument::text("title", "A short imperative summary of the task.", true),
         argument::text("descriptionMd", "Only if the user described the task further.", false),
         argument::text("team", "The team name or key, when the workspace has several.", false),
         argument::text("status", "A workflow status name as said.", false),
         argument::text("assignee", "The person's name as said, or me.", false),
         argument::text("project", "The project name as said.", false),
         argument::choice<IssueDraftPriority>("priority", "Only if explicitly stated.", false),
         argument::text("dueDate", "The date as the user said it, like next Friday. Never computed.", false),
         argument::textList("labels", "Label names as said.", 5)});
}

// The issue identifier selects the target and everything else is an optional change. The longer
// assignee text separates three cases: a name or me assigns, nobody unassigns, and leaving it out
// is for calls that do not concern the assignee. Labels are described as additions, so the list is
// not the full set the issue should end up with.
DynamicSchema UpdateIssueArguments::generationSchema() {
    return argument::record(
        "UpdateIssueArguments",
        {argument::text("issue", "The issue identifier, like ORVN-42.", true),
         argument::text("title", nullptr, false),
         argument::text("status", "A workflow status name as said.", false),
         argument::choice<IssuePriorityArgument>("priority", nullptr, false),
         argument::text(
             "assignee",
             "Only to change who does it: the person's name as said, me for the user, or nobody to unassign.",
             false),
         argument::text("project", "The project name as said.", false),
         argument::text("dueDate", "The date as said. Never computed.", false),
         argument::textList("labels", "Label names to add, as said.", 5),
         argument::flag("archived", nullptr)});
}

// Both entries are required, because a comment needs an issue to sit on and a text to show.
DynamicSchema AddIssueCommentArguments::generationSchema() {
    return argument::record("AddIssueCommentArguments",
                            {argument::text("issue", "The issue identifier, like ORVN-42.", true),
                             argument::text("bodyMd", "The comment in the user's words.", true)});
}

// No comment identifier is asked for; the issue plus "latest comment by the user" determines which
// one is meant. The text is optional because a removal needs none.
DynamicSchema EditIssueCommentArguments::generationSchema() {
    return argument::record(
        "EditIssueCommentArguments",
        {argument::text("issue", "The issue identifier whose latest comment by the user changes.", true),
         argument::text("bodyMd", "The new text in full.", false),
         argument::flag("removed", "true removes the comment instead.")});
}

// The relation is read together with the order of the two identifiers, first issue and then
// target, so the entries keep distinct names and descriptions.
DynamicSchema LinkIssuesArguments::generationSchema() {
    return argument::record("LinkIssuesArguments",
                            {argument::text("issue", "The first issue identifier.", true),
                             argument::choice<RelationArgument>("relation", nullptr, true),
                             argument::text("target", "The other issue identifier.", true)});
}

// Unlike linking, the relation may be omitted here; it is needed only to choose among several
// links between the same two issues.
DynamicSchema UnlinkIssuesArguments::generationSchema() {
    return argument::record("UnlinkIssuesArguments",
                            {argument::text("issue", "The first issue identifier.", true),
                             argument::text("target", "The other issue identifier.", true),
                             argument::choice<RelationArgument>(
                                 "relation", "Which link, when they are linked more than one way.", false)});
}

DynamicSchema AttachLinkArguments::generationSchema() {
    return argument::record("AttachLinkArguments",
                            {argument::text("issue", "The issue identifier, like ORVN-42.", true),
                             argument::text("title", nullptr, true),
                             argument::text("url", "An http or https URL.", true)});
}

// The attachment is named by its title as get_issue displays it, so this schema depends on that
// tool continuing to show titles.
DynamicSchema RemoveAttachmentArguments::generationSchema() {
    return argument::record(
        "RemoveAttachmentArguments",
        {argument::text("issue", "The issue identifier, like ORVN-42.", true),
         argument::text("attachment", "The attachment's title as shown by get_issue.", true)});
}

} // namespace orvane
