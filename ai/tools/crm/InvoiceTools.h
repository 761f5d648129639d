#pragma once

// The one row in which the invoice and stuck-work tools describe an invoice or quote.

#include "ai/dispatch/AssistantToolContext.h"

namespace orvane::InvoiceTools {

// Records the invoice under "invoice:<number>" (and "invoice:<title>"), then builds
// {"number","title","kind","status","total","due","dueOn","project"}. Without `showMoney` the
// amounts are left out.
QCoro::Task<ToolJSON> row(CustomerInvoice invoice, const AssistantToolContext& context, bool showMoney);

} // namespace orvane::InvoiceTools
