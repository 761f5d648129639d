/*
 * Declares the plain records that lookup-style tool calls carry, each with a JSON schema and a
 * coding that ties its members to JSON keys. A member wrapped in std::optional can be absent,
 * while a bare member holds a value from construction on. NoArguments departs from the pattern:
 * its codec is written by hand and ignores its input.
 */
#pragma once

// Arguments of the invoice, stuck-work and lookup tools, and the empty record of tools without parameters.

#include "ai/tools/arguments/ArgumentEnums.h"

namespace orvane {

// Default construction leaves all three filters absent. The defaulted equality compares the
// optionals themselves, so an absent status and a present but empty status are different values.
struct ListInvoicesArguments {
    std::optional<InvoiceKindArgument> kind;
    std::optional<QString> status;
    std::optional<QString> project;

    static DynamicSchema generationSchema();
    friend bool operator==(const ListInvoicesArguments&, const ListInvoicesArguments&) = default;
};
ORVANE_CODING(ListInvoicesArguments, field("kind", &ListInvoicesArguments::kind),
              field("status", &ListInvoicesArguments::status),
              field("project", &ListInvoicesArguments::project))

struct GetInvoiceArguments {
    QString invoice;

    static DynamicSchema generationSchema();
    friend bool operator==(const GetInvoiceArguments&, const GetInvoiceArguments&) = default;
};
ORVANE_CODING(GetInvoiceArguments, field("invoice", &GetInvoiceArguments::invoice))

struct ListStuckWorkArguments {
    // The braces value-initialise the choice, so a new record can be compared before anything is
    // assigned to it. That starting value does not show that a caller picked it.
    StuckListArgument list = StuckListArgument{};

    static DynamicSchema generationSchema();
    friend bool operator==(const ListStuckWorkArguments&, const ListStuckWorkArguments&) = default;
};
ORVANE_CODING(ListStuckWorkArguments, field("list", &ListStuckWorkArguments::list))

struct ListWorkflowStatusesArguments {
    std::optional<QString> team;

    static DynamicSchema generationSchema();
    friend bool operator==(const ListWorkflowStatusesArguments&,
                           const ListWorkflowStatusesArguments&) = default;
};
ORVANE_CODING(ListWorkflowStatusesArguments, field("team", &ListWorkflowStatusesArguments::team))

struct ListProjectsArguments {
    std::optional<QString> query;
    std::optional<QString> team;
    std::optional<ProjectStatusArgument> status;

    static DynamicSchema generationSchema();
    friend bool operator==(const ListProjectsArguments&, const ListProjectsArguments&) = default;
};
ORVANE_CODING(ListProjectsArguments, field("query", &ListProjectsArguments::query),
              field("team", &ListProjectsArguments::team), field("status", &ListProjectsArguments::status))

// Reads nothing: any JSON value decodes, and any two are equal.
struct NoArguments {
    static DynamicSchema generationSchema();
    friend bool operator==(const NoArguments&, const NoArguments&) { return true; }
};

// An explicit specialisation must be declared before any use that would instantiate JsonCodec for
// this type, so it stays directly behind the struct.
template <>
struct JsonCodec<NoArguments> {
    static constexpr const char* name = "NoArguments";
    // Neither parameter is looked at, so null, an array and an object with stray keys all give the
    // same record.
    static NoArguments decode(JsonRef, const CodingPath&) { return {}; }
    // Writes {} rather than null, so the encoded form is still a JSON object.
    static QJsonValue encode(const NoArguments&) { return QJsonObject(); }
};

} // namespace orvane
