/*
 * Describes the assistant's tools as types that are never instantiated here: static constants hold
 * what a tool is called and how it is classed, and static functions declare the step it takes. A
 * macro writes most of the structs in this header, two are written by hand, and further types in
 * the closing list come in through the includes. Generic code reaches them through
 * forEachToolDefinition, which passes the types one after another to a callable that reads their
 * constants or steps at compile time. A new tool therefore needs both its type and a line in that
 * list.
 */
#pragma once

// The assistant's 51 tool types: name, group, kind, argument record and description.
// What each one does when it runs or plans lives with the work-management and CRM tools.

#include "ai/dispatch/ToolResult.h"
#include "ai/tools/arguments/CrmArguments.h"
#include "ai/tools/arguments/InitiativeArguments.h"
#include "ai/tools/arguments/LookupArguments.h"
#include "ai/tools/arguments/ProjectArguments.h"
#include "ai/tools/arguments/WaitingArguments.h"
#include "ai/tools/arguments/WorkArguments.h"
#include "ai/tools/BridgedTool.h"
#include "ai/tools/crm/CrmToolDefinitions.h"
#include "ai/tools/ToolGroup.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// A forward declaration is enough, because the steps below only take the context by reference.
// Code that defines a step and uses the context needs the full type.
class AssistantToolContext;

// A tool whose steps are defined with the work-management tools: it declares both steps and
// defines the one of its kind (run for a read tool, plan for a write tool).
#define ORVANE_TOOL_STEPS(Type, wireName, toolGroup, write, Args, text)                                      \
    struct Type {                                                                                            \
        using Arguments = Args;                                                                              \
        static constexpr const char* name = wireName;                                                        \
        static constexpr ToolGroup group = ToolGroup::toolGroup;                                             \
        static constexpr bool isWrite = write;                                                               \
        static constexpr const char* description = text;                                                     \
        static QCoro::Task<ToolResult> run(const Arguments& arguments, const AssistantToolContext& context); \
        static QCoro::Task<ToolPlan> plan(const Arguments& arguments, const AssistantToolContext& context);  \
    };

// The macro's third argument is a bare enumerator name pasted behind ToolGroup::, and the fourth
// becomes isWrite, so this tool has ToolGroup::work and is defined by its run step. The struct's
// closing semicolon is part of the macro, which is why none follows the uses. Commas within the
// quoted text are harmless, but a bare comma in an argument, as in a type with two template
// arguments, would split it in two.
ORVANE_TOOL_STEPS(SearchWorkTool, "search_work", work, false, SearchWorkArguments,
                  "Search issues, projects, initiatives, cycles and clients by text; filter issues by "
                  "assignee, status, priority, project or due window.")
ORVANE_TOOL_STEPS(ListMyWorkTool, "list_my_work", work, false, ListMyWorkArguments,
                  "The issues assigned to the user: open ones unless a status or includeCompleted is given.")
ORVANE_TOOL_STEPS(
    GetIssueTool, "get_issue", work, false, GetIssueArguments,
    "Read one issue by its identifier: fields, labels, links, attachments and the last comment.")
ORVANE_TOOL_STEPS(
    GetResumeContextTool, "get_resume_context", work, false, GetResumeContextArguments,
    "Catch up on an issue, project or initiative after time away: where it was left and what to do next.")
ORVANE_TOOL_STEPS(CreateIssueTool, "create_issue", work, true, CreateIssueArguments,
                  "Create a new issue. Pass names and spoken date phrases exactly as the user said them.")
ORVANE_TOOL_STEPS(
    UpdateIssueTool, "update_issue", work, true, UpdateIssueArguments,
    "Change fields on an issue by its identifier (like ORVN-42). Only pass fields the user asked to change.")
ORVANE_TOOL_STEPS(AddIssueCommentTool, "add_issue_comment", work, true, AddIssueCommentArguments,
                  "Add a comment to an existing issue by its identifier.")
ORVANE_TOOL_STEPS(EditIssueCommentTool, "edit_issue_comment", work, true, EditIssueCommentArguments,
                  "Change or remove the user's latest comment on an issue.")
ORVANE_TOOL_STEPS(LinkIssuesTool, "link_issues", work, true, LinkIssuesArguments,
                  "Link two issues: blocks, blocked_by, relates_to, duplicates or duplicated_by.")
ORVANE_TOOL_STEPS(
    UnlinkIssuesTool, "unlink_issues", work, true, UnlinkIssuesArguments,
    "Remove the link between two issues; say which relation when they are linked more than one way.")
ORVANE_TOOL_STEPS(AttachLinkTool, "attach_link_to_issue", work, true, AttachLinkArguments,
                  "Attach a titled http(s) link to an issue.")
ORVANE_TOOL_STEPS(
    RemoveAttachmentTool, "remove_issue_attachment", work, true, RemoveAttachmentArguments,
    "Remove a link or file from an issue by its title; a file stays in the workspace's storage.")
ORVANE_TOOL_STEPS(
    GetProjectStateTool, "get_project_state", planning, false, GetProjectStateArguments,
    "The current state of one project: open work, milestones, lead, dates and its latest update.")
ORVANE_TOOL_STEPS(CreateProjectTool, "create_project", planning, true, CreateProjectArguments,
                  "Create a project. The team and lead can be given by name; dates as the user said them.")
ORVANE_TOOL_STEPS(
    UpdateProjectTool, "update_project", planning, true, UpdateProjectArguments,
    "Change a project's name, status, lead, summary, dates or archive it. Only pass what changes.")
ORVANE_TOOL_STEPS(CreateMilestoneTool, "create_project_milestone", planning, true, CreateMilestoneArguments,
                  "Add a milestone to a project, named by the project's name.")
ORVANE_TOOL_STEPS(UpdateMilestoneTool, "update_project_milestone", planning, true, UpdateMilestoneArguments,
                  "Move, rename, complete or reopen a project milestone, both named as the user said.")
ORVANE_TOOL_STEPS(PostProjectUpdateTool, "post_project_update", planning, true, PostProjectUpdateArguments,
                  "Post a health update (on_track, at_risk, off_track) to a project, named as the user said.")
ORVANE_TOOL_STEPS(EditProjectUpdateTool, "edit_project_update", planning, true, EditProjectUpdateArguments,
                  "Change the text or health of the user's latest update on a project, or remove it.")
ORVANE_TOOL_STEPS(
    CreateInitiativeTool, "create_initiative", planning, true, CreateInitiativeArguments,
    "Create an initiative. The owner can be given by name; the target date as the user said it.")
ORVANE_TOOL_STEPS(
    UpdateInitiativeTool, "update_initiative", planning, true, UpdateInitiativeArguments,
    "Change an initiative's name, status, objective, owner or target date. Only pass what changes.")
ORVANE_TOOL_STEPS(LinkProjectToInitiativeTool, "link_project_to_initiative", planning, true,
                  LinkProjectToInitiativeArguments,
                  "Attach a project to an initiative, both named as the user said.")
ORVANE_TOOL_STEPS(
    PostInitiativeUpdateTool, "post_initiative_update", planning, true, PostInitiativeUpdateArguments,
    "Post a health update (on_track, at_risk, off_track) to an initiative, named as the user said.")
ORVANE_TOOL_STEPS(EditInitiativeUpdateTool, "edit_initiative_update", planning, true,
                  EditInitiativeUpdateArguments,
                  "Change the text or health of the user's latest update on an initiative, or remove it.")
ORVANE_TOOL_STEPS(
    CreateCycleTool, "create_cycle", planning, true, CreateCycleArguments,
    "Create a time-boxed cycle for a team (days or week as said) and optionally move issues into it.")
ORVANE_TOOL_STEPS(AssignIssueToCycleTool, "assign_issue_to_cycle", planning, true,
                  AssignIssueToCycleArguments,
                  "Move an issue into a cycle by the cycle's name, or out of its cycle with none.")
ORVANE_TOOL_STEPS(
    CloseCycleTool, "close_cycle", planning, true, CloseCycleArguments,
    "Close a cycle by name; name another cycle to move its unfinished work into, or omit to keep it.")
struct ListWaitingTool {
    using Arguments = ListWaitingArguments;
    // The wire name is independent of the struct's name, as CreateMilestoneTool with
    // create_project_milestone shows, so renaming a type leaves it unchanged. Static constexpr
    // members are implicitly inline, so this header can be included in many source files without a
    // definition elsewhere.
    static constexpr const char* name = "list_waiting";
    static constexpr ToolGroup group = ToolGroup::waiting;
    // A read tool, and written by hand it declares run alone. Naming plan on this type does not
    // compile, whereas the macro's structs declare both steps. Generic code should pick the step
    // with if constexpr on isWrite, so that the other branch is discarded.
    static constexpr bool isWrite = false;
    static constexpr const char* description =
        "What is waiting on the user (or everyone): inquiries, replies, quotes, unpaid work, follow-ups due.";
    // Both parameters are references, and a coroutine keeps references as they are without copying
    // what they refer to. The arguments and the context must therefore stay alive until the task
    // has finished, not just until the call returns.
    static QCoro::Task<ToolResult> run(const Arguments& arguments, const AssistantToolContext& context);
};
ORVANE_TOOL_STEPS(CaptureInquiryTool, "capture_inquiry", waiting, true, CaptureInquiryArguments,
                  "Save what a customer asked for (text, call, email, in person) with an owner and a "
                  "next step. Nothing is sent to them.")
struct ResolveWaitingItemTool {
    using Arguments = ResolveWaitingItemArguments;
    static constexpr const char* name = "resolve_waiting_item";
    static constexpr ToolGroup group = ToolGroup::waiting;
    // The counterpart of ListWaitingTool: being a write tool it declares plan alone, and naming
    // run on it does not compile. Changing this flag means changing the declared step with it.
    static constexpr bool isWrite = true;
    // Adjacent literals are joined with nothing between them, so the first piece ends in a space;
    // without it the text would read "conversationreplied".
    static constexpr const char* description =
        "Snooze a waiting item until a day, mark it needing no action, mark a conversation "
        "replied, or hand it to someone.";
    // Yields a ToolPlan and not a ToolResult. A plan can also be a question to the person:
    // unlessFound in MatchQuestion.h builds one with ToolPlan::clarify when a record was not
    // found.
    static QCoro::Task<ToolPlan> plan(const Arguments& arguments, const AssistantToolContext& context);
};
// NoArguments is the shared record for tools that take no input, here members, teams and labels.
// The statuses and projects lookups have records of their own. All five lookups are read tools, so
// their step is run.
ORVANE_TOOL_STEPS(ListMembersTool, "list_members", lookups, false, NoArguments,
                  "The workspace's people by name, for assignee, lead and owner fields.")
ORVANE_TOOL_STEPS(ListTeamsTool, "list_teams", lookups, false, NoArguments,
                  "The workspace's teams with their keys.")
ORVANE_TOOL_STEPS(ListWorkflowStatusesTool, "list_workflow_statuses", lookups, false,
                  ListWorkflowStatusesArguments,
                  "Each team's issue statuses in board order, with their type.")
ORVANE_TOOL_STEPS(ListLabelsTool, "list_labels", lookups, false, NoArguments,
                  "The workspace's issue labels; only these names attach.")
ORVANE_TOOL_STEPS(ListProjectsTool, "list_projects", lookups, false, ListProjectsArguments,
                  "Projects with their status, lead and target date, most recently changed first.")

#undef ORVANE_TOOL_STEPS

// Calls f.template operator()<T>() for every tool type, in catalogue order.
// A new issue goes out under the key of the same issue asked before while that one's outcome is
// unknown; a comment looks for itself first.
template <>
inline constexpr bool toolSettlesOwnRetry<CreateIssueTool> = true;
// A full specialization has to be declared before anything instantiates toolSettlesOwnRetry for
// the same type, so code that asks about these tools must have included this header by then. The
// inline keyword lets several source files contain the definition. Other tools, such as
// EditIssueCommentTool, get no specialization here.
template <>
inline constexpr bool toolSettlesOwnRetry<AddIssueCommentTool> = true;

// The callable needs a call operator with one type parameter and no arguments, such as a lambda of
// the form []<class T>() { ... }. The type cannot be deduced from an empty argument list, hence
// the explicit operator call, and "template" is needed because f has a dependent type. The body is
// compiled for each listed tool, so it must suit read and write tools alike. Although f is a
// forwarding reference it is not forwarded, since the same object serves all the calls and can
// gather results. What the calls return is discarded.
template <class F>
void forEachToolDefinition(F&& f) {
    // For a callable that appends T::name to a list, the first entry is search_work and the last
    // is list_projects, 51 in all. A type missing from these lines still compiles, but the
    // callable never sees it.
    f.template operator()<SearchWorkTool>();
    f.template operator()<ListMyWorkTool>();
    f.template operator()<GetIssueTool>();
    f.template operator()<GetResumeContextTool>();
    f.template operator()<CreateIssueTool>();
    f.template operator()<UpdateIssueTool>();
    f.template operator()<AddIssueCommentTool>();
    f.template operator()<EditIssueCommentTool>();
    f.template operator()<LinkIssuesTool>();
    f.template operator()<UnlinkIssuesTool>();
    f.template operator()<AttachLinkTool>();
    f.template operator()<RemoveAttachmentTool>();
    // The planning tools follow in the order of their definitions above, down to CloseCycleTool.
    f.template operator()<GetProjectStateTool>();
    f.template operator()<CreateProjectTool>();
    f.template operator()<UpdateProjectTool>();
    f.template operator()<CreateMilestoneTool>();
    f.template operator()<UpdateMilestoneTool>();
    f.template operator()<PostProjectUpdateTool>();
    f.template operator()<EditProjectUpdateTool>();
    f.template operator()<CreateInitiativeTool>();
    f.template operator()<UpdateInitiativeTool>();
    f.template operator()<LinkProjectToInitiativeTool>();
    f.template operator()<PostInitiativeUpdateTool>();
    f.template operator()<EditInitiativeUpdateTool>();
    f.template operator()<CreateCycleTool>();
    f.template operator()<AssignIssueToCycleTool>();
    f.template operator()<CloseCycleTool>();
    // Here the order departs from that of the definitions above: the deal, contact, company and
    // activity tools, whose types come from the includes, stand between the cycle and the waiting
    // tools.
    f.template operator()<ListDealStagesTool>();
    f.template operator()<ListDealsTool>();
    f.template operator()<MoveDealTool>();
    f.template operator()<CreateDealTool>();
    f.template operator()<UpdateDealTool>();
    f.template operator()<ListContactsTool>();
    f.template operator()<CreateContactTool>();
    f.template operator()<UpdateContactTool>();
    f.template operator()<ListCompaniesTool>();
    f.template operator()<CreateCompanyTool>();
    f.template operator()<UpdateCompanyTool>();
    f.template operator()<RecordCalendarActivityTool>();
    f.template operator()<RecordMailActivityTool>();
    // The two handwritten structs are visited like the others, with CaptureInquiryTool between
    // them. A callable that named both run and plan without a compile-time choice would fail to
    // compile here.
    f.template operator()<ListWaitingTool>();
    f.template operator()<CaptureInquiryTool>();
    f.template operator()<ResolveWaitingItemTool>();
    // The invoice and stuck-work types come from the includes too and precede the lookups, so
    // moving these lines changes the order a callable sees.
    f.template operator()<ListInvoicesTool>();
    f.template operator()<GetInvoiceTool>();
    f.template operator()<ListStuckWorkTool>();
    // The lookups close the list, in the order of their definitions.
    f.template operator()<ListMembersTool>();
    f.template operator()<ListTeamsTool>();
    f.template operator()<ListWorkflowStatusesTool>();
    f.template operator()<ListLabelsTool>();
    f.template operator()<ListProjectsTool>();
}

} // namespace orvane
