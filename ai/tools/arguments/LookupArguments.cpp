/*
 * Builds the schema trees for tools that look up invoices, stuck work, workflow statuses and
 * projects, using closed choices where the values are fixed and guided text elsewhere.
 */
#include "ai/tools/arguments/LookupArguments.h"

namespace orvane {

// The kind accepts only its listed raw values, while the status is free text whose guide merely
// gives examples, so other words pass the schema too.
DynamicSchema ListInvoicesArguments::generationSchema() {
    return argument::record("ListInvoicesArguments",
                            {argument::choice<InvoiceKindArgument>("kind", nullptr, false),
                             argument::text("status", "A status like sent, paid, overdue, draft.", false),
                             argument::text("project", "A project name as said.", false)});
}

// One text property covers both a number and a title, so the receiver has to try both readings.
DynamicSchema GetInvoiceArguments::generationSchema() {
    return argument::record(
        "GetInvoiceArguments",
        {argument::text("invoice", "The invoice or quote number, or its title as said.", true)});
}

// The list has no default in the schema; the model must pick one.
DynamicSchema ListStuckWorkArguments::generationSchema() {
    return argument::record("ListStuckWorkArguments",
                            {argument::choice<StuckListArgument>("list", nullptr, true)});
}

DynamicSchema ListWorkflowStatusesArguments::generationSchema() {
    return argument::record("ListWorkflowStatusesArguments",
                            {argument::text("team", "Only this team's statuses, by name or key.", false)});
}

DynamicSchema ListProjectsArguments::generationSchema() {
    return argument::record("ListProjectsArguments",
                            {argument::text("query", "Only projects whose name contains this.", false),
                             argument::text("team", "Only this team's projects, by name or key.", false),
                             argument::choice<ProjectStatusArgument>("status", nullptr, false)});
}

// Gives an object schema without properties, for use where there is nothing to ask.
DynamicSchema NoArguments::generationSchema() {
    return argument::record("NoArguments", {});
}

} // namespace orvane
