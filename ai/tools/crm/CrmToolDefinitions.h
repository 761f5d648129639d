/*
 * Declares one struct per assistant tool by expanding two macros, one for tools that read and one
 * for tools that write. A read tool's `run` takes its arguments and the context and gives a
 * ToolResult straight away. A write tool's `plan` gives a ToolPlan instead, which either asks a
 * question or holds the card's lines and the step that does the write. The structs have no state:
 * their members are static or compile-time constants, so code can use a tool through its type
 * alone.
 */
#pragma once

// The contact, company, deal, device-recording, invoice and stuck-work tools: names, groups,
// descriptions and their run or plan steps.

#include "ai/dispatch/ToolResult.h"
#include "ai/tools/arguments/CrmArguments.h"
#include "ai/tools/arguments/LookupArguments.h"
#include "ai/tools/ToolGroup.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// A forward declaration is enough because `run` and `plan` take the context by reference. Source
// files that use its members include the full header themselves.
class AssistantToolContext;

// The parameters are named differently from the members on purpose of substitution: a parameter
// called `name` or `group` would also be replaced in the member's own declaration. `toolGroup` is
// put after `ToolGroup::`, so an entry passes the bare enumerator, such as clients. A // comment
// inside the body would swallow the lines after it, since the backslashes join them first.
#define ORVANE_CRM_READ_TOOL(Type, wireName, toolGroup, Args, text)                                          \
    struct Type {                                                                                            \
        using Arguments = Args;                                                                              \
        static constexpr const char* name = wireName;                                                        \
        static constexpr ToolGroup group = ToolGroup::toolGroup;                                             \
        static constexpr bool isWrite = false;                                                               \
        static constexpr const char* description = text;                                                     \
        static QCoro::Task<ToolResult> run(const Arguments& arguments, const AssistantToolContext& context); \
    };
// Differs from the read macro in `isWrite` and in declaring `plan` in place of `run`. The macro
// must match the tool's source: defining `plan` for a type declared as a read tool does not
// compile.
#define ORVANE_CRM_WRITE_TOOL(Type, wireName, toolGroup, Args, text)                                         \
    struct Type {                                                                                            \
        using Arguments = Args;                                                                              \
        static constexpr const char* name = wireName;                                                        \
        static constexpr ToolGroup group = ToolGroup::toolGroup;                                             \
        static constexpr bool isWrite = true;                                                                \
        static constexpr const char* description = text;                                                     \
        static QCoro::Task<ToolPlan> plan(const Arguments& arguments, const AssistantToolContext& context);  \
    };

// This entry gives ListDealStagesTool with the name "list_deal_stages" and the group
// ToolGroup::clients. The macros already end in a semicolon, so entries have none. Where a
// description spans several literals they are joined as they stand, so each piece needs its own
// space at the break. Two tools may share an arguments type, as the calendar and mail tools do,
// but each needs its own struct name.
ORVANE_CRM_READ_TOOL(ListDealStagesTool, "list_deal_stages", clients, ListDealStagesArguments,
                     "The pipeline's stages in order, and what this workspace calls its deals.")
ORVANE_CRM_READ_TOOL(ListDealsTool, "list_deals", clients, ListDealsArguments,
                     "List deals by name text or stage, with their stage, value and owner.")
ORVANE_CRM_WRITE_TOOL(MoveDealTool, "move_deal", clients, MoveDealArguments,
                      "Move a deal to another stage by name, like Won.")
ORVANE_CRM_WRITE_TOOL(CreateDealTool, "create_deal", clients, CreateDealArguments,
                      "Create a deal: name, amount as said, owner, company, contact and stage by name.")
ORVANE_CRM_WRITE_TOOL(UpdateDealTool, "update_deal", clients, UpdateDealArguments,
                      "Change a deal's name, amount, owner or company. Only pass what changes.")
ORVANE_CRM_READ_TOOL(ListContactsTool, "list_contacts", clients, ListContactsArguments,
                     "List people by name or email text, with their company and when they were last heard "
                     "from.")
ORVANE_CRM_WRITE_TOOL(CreateContactTool, "create_contact", clients, CreateContactArguments,
                      "Create a person: name, email, phone, company by name and job title.")
ORVANE_CRM_WRITE_TOOL(UpdateContactTool, "update_contact", clients, UpdateContactArguments,
                      "Change a person's name, email, phone or company. Only pass what changes.")
ORVANE_CRM_READ_TOOL(ListCompaniesTool, "list_companies", clients, ListCompaniesArguments,
                     "List companies by name text.")
ORVANE_CRM_WRITE_TOOL(CreateCompanyTool, "create_company", clients, CreateCompanyArguments,
                      "Create a company by name, with its website hostname if given.")
ORVANE_CRM_WRITE_TOOL(UpdateCompanyTool, "update_company", clients, UpdateCompanyArguments,
                      "Change a company's name or website hostname. Only pass what changes.")
ORVANE_CRM_WRITE_TOOL(RecordCalendarActivityTool, "record_calendar_activity", clients,
                      RecordDeviceActivityArguments,
                      "Record who was at your meetings and when, from Calendar, so last-contacted dates "
                      "stay current. Sends no titles or notes.")
ORVANE_CRM_WRITE_TOOL(
    RecordMailActivityTool, "record_mail_activity", clients, RecordDeviceActivityArguments,
    "Record who you emailed and who emailed you, and when, from the mail on this computer. Sends no "
    "subjects or text.")
ORVANE_CRM_READ_TOOL(ListInvoicesTool, "list_invoices", invoices, ListInvoicesArguments,
                     "List customer invoices and quotes by kind, status or project, with totals and what is "
                     "still due.")
ORVANE_CRM_READ_TOOL(GetInvoiceTool, "get_invoice", invoices, GetInvoiceArguments,
                     "Read one invoice or quote by its number or title: status, totals, due dates and "
                     "payments.")
ORVANE_CRM_READ_TOOL(ListStuckWorkTool, "list_stuck_work", invoices, ListStuckWorkArguments,
                     "Work stuck between quote, project and payment: accepted quotes with no project, or "
                     "delivered projects still owed money.")

#undef ORVANE_CRM_READ_TOOL
#undef ORVANE_CRM_WRITE_TOOL

} // namespace orvane
