/*
 * Carries the arguments for listing, capturing and resolving waiting items from JSON into typed
 * members. Fixed choices use argument types, while people, dates and item references stay as text
 * in the user's wording. Optional members keep "not said" apart from any real value, which matters
 * because some omissions have a default described in the schema.
 */
#pragma once

// Arguments of the waiting-item tools.

#include "ai/tools/arguments/ArgumentEnums.h"

namespace orvane {

struct ListWaitingArguments {
    std::optional<WaitingViewArgument> view;
    // The optional wraps the whole list, so no list at all and a list without entries are distinct
    // states.
    std::optional<ArgumentList<WaitingTypeArgument>> types;
    // True switches the listing to snoozed items instead of adding them to the usual ones.
    std::optional<bool> snoozed;

    static DynamicSchema generationSchema();
    friend bool operator==(const ListWaitingArguments&, const ListWaitingArguments&) = default;
};
ORVANE_CODING(ListWaitingArguments, field("view", &ListWaitingArguments::view),
              field("types", &ListWaitingArguments::types), field("snoozed", &ListWaitingArguments::snoozed))

struct CaptureInquiryArguments {
    QString request;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> company;
    // The schema describes text as the default, yet a new record holds nullopt here, so an omitted
    // channel is still recognisable as omitted.
    std::optional<ChannelArgument> channel;
    std::optional<QString> owner;
    std::optional<QString> nextStep;
    // Refers to the next step and not to the inquiry itself, and is kept as the spoken date.
    std::optional<QString> dueAt;

    static DynamicSchema generationSchema();
    friend bool operator==(const CaptureInquiryArguments&, const CaptureInquiryArguments&) = default;
};
ORVANE_CODING(CaptureInquiryArguments, field("request", &CaptureInquiryArguments::request),
              field("name", &CaptureInquiryArguments::name), field("phone", &CaptureInquiryArguments::phone),
              field("email", &CaptureInquiryArguments::email),
              field("company", &CaptureInquiryArguments::company),
              field("channel", &CaptureInquiryArguments::channel),
              field("owner", &CaptureInquiryArguments::owner),
              field("nextStep", &CaptureInquiryArguments::nextStep),
              field("dueAt", &CaptureInquiryArguments::dueAt))

struct ResolveWaitingItemArguments {
    // Expects a key or title as list_waiting showed it, so a listing normally comes before this
    // call.
    QString item;
    // Decides which of the three optionals below is relevant. The initialiser only gives the
    // member a defined value; the schema requires an explicit action.
    WaitingActionArgument action = WaitingActionArgument{};
    std::optional<QString> until;
    std::optional<QString> reason;
    std::optional<QString> to;

    static DynamicSchema generationSchema();
    friend bool operator==(const ResolveWaitingItemArguments&, const ResolveWaitingItemArguments&) = default;
};
ORVANE_CODING(ResolveWaitingItemArguments, field("item", &ResolveWaitingItemArguments::item),
              field("action", &ResolveWaitingItemArguments::action),
              field("until", &ResolveWaitingItemArguments::until),
              field("reason", &ResolveWaitingItemArguments::reason),
              field("to", &ResolveWaitingItemArguments::to))

} // namespace orvane
