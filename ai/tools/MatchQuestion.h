#pragma once

// The question a resolver asked in place of a record, as a tool's plan. Included only by the
// tools that use it.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/dispatch/ToolResult.h"

#include <optional>

namespace orvane {

// Nothing when the record was found; otherwise the plan that asks the person instead.
template <class T>
std::optional<ToolPlan> unlessFound(const AssistantToolContext::Match<T>& match) {
    if (match.isFound())
        return std::nullopt;
    return ToolPlan::clarify(*match.clarification());
}

} // namespace orvane
