#pragma once

// The closed choices of the tools' argument records. Raw values are in case order, which
// is also the order of the choices a model is offered.

#include "ai/tools/arguments/ArgumentForm.h"

namespace orvane {

enum class IssuePriorityArgument { noPriority, low, medium, high, urgent };
ORVANE_ARGUMENT_ENUM(IssuePriorityArgument, "none", "low", "medium", "high", "urgent")

// Not a field of any record: the work tools tell a status type from a status name by it.
enum class WorkflowStatusTypeArgument { triage, backlog, unstarted, started, completed, canceled };
ORVANE_ARGUMENT_ENUM(WorkflowStatusTypeArgument, "triage", "backlog", "unstarted", "started", "completed",
                     "canceled")

enum class DueWithinArgument { today, tomorrow, this_week, next_week, overdue };
ORVANE_ARGUMENT_ENUM(DueWithinArgument, "today", "tomorrow", "this_week", "next_week", "overdue")

enum class SearchTypeArgument { issue, project, initiative, cycle, company, contact, deal, note };
ORVANE_ARGUMENT_ENUM(SearchTypeArgument, "issue", "project", "initiative", "cycle", "company", "contact",
                     "deal", "note")

enum class ResumeEntityArgument { issue, project, initiative };
ORVANE_ARGUMENT_ENUM(ResumeEntityArgument, "issue", "project", "initiative")

// Every word the assistant reads a link by, from either end ("duplicated_by" is the target's
// side of "duplicates").
enum class RelationArgument { blocks, blocked_by, relates_to, duplicates, duplicated_by };
ORVANE_ARGUMENT_ENUM(RelationArgument, "blocks", "blocked_by", "relates_to", "duplicates", "duplicated_by")

enum class HealthArgument { on_track, at_risk, off_track };
ORVANE_ARGUMENT_ENUM(HealthArgument, "on_track", "at_risk", "off_track")

enum class ProjectStatusArgument { planned, active, paused, completed, canceled };
ORVANE_ARGUMENT_ENUM(ProjectStatusArgument, "planned", "active", "paused", "completed", "canceled")

enum class InitiativeStatusArgument { proposed, planned, active, completed, canceled };
ORVANE_ARGUMENT_ENUM(InitiativeStatusArgument, "proposed", "planned", "active", "completed", "canceled")

enum class WaitingViewArgument { mine, everyone };
ORVANE_ARGUMENT_ENUM(WaitingViewArgument, "mine", "everyone")

enum class WaitingTypeArgument { inquiry, reply, quote, kickoff, payment, follow_up };
ORVANE_ARGUMENT_ENUM(WaitingTypeArgument, "inquiry", "reply", "quote", "kickoff", "payment", "follow_up")

enum class WaitingActionArgument { snooze, no_action_needed, replied, reassign };
ORVANE_ARGUMENT_ENUM(WaitingActionArgument, "snooze", "no_action_needed", "replied", "reassign")

enum class ChannelArgument { text, call, email, in_person, other };
ORVANE_ARGUMENT_ENUM(ChannelArgument, "text", "call", "email", "in_person", "other")

enum class InvoiceKindArgument { invoice, quote };
ORVANE_ARGUMENT_ENUM(InvoiceKindArgument, "invoice", "quote")

enum class StuckListArgument { accepted_no_project, delivered_balance_outstanding };
ORVANE_ARGUMENT_ENUM(StuckListArgument, "accepted_no_project", "delivered_balance_outstanding")

// Issue drafting's priority: no value for "no priority", so a new issue cannot ask for it.
enum class IssueDraftPriority { low, medium, high, urgent };
ORVANE_ARGUMENT_ENUM(IssueDraftPriority, "low", "medium", "high", "urgent")

// How far back the calendar and mail recording tools read.
enum class RecordingWindowArgument { standard, last90Days, last12Months };
ORVANE_ARGUMENT_ENUM(RecordingWindowArgument, "default", "last90Days", "last12Months")

} // namespace orvane
