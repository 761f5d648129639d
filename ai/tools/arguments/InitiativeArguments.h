/*
 * Holds the decoded arguments of these tools as plain structs that compare by value. The field
 * list after each struct maps its members to JSON keys, and these have to match the property names
 * built in the matching generationSchema(). What the schema requires is a plain member and what it
 * leaves open is a std::optional, so the receiver can tell a property that was not given from one
 * given as empty text. Special words such as "nobody" or "none" arrive as ordinary strings and get
 * no treatment here.
 */
#pragma once

// Arguments of the initiative, initiative-update and cycle tools.

#include "ai/tools/arguments/ArgumentEnums.h"

namespace orvane {

struct CreateInitiativeArguments {
    QString name;
    std::optional<QString> objectiveMd;
    std::optional<QString> targetDate;
    // Unset means no priority was given. An unknown one is not turned into unset; it fails the
    // record.
    std::optional<IssuePriorityArgument> priority;
    std::optional<QString> owner;

    static DynamicSchema generationSchema();
    friend bool operator==(const CreateInitiativeArguments&, const CreateInitiativeArguments&) = default;
};
ORVANE_CODING(CreateInitiativeArguments, field("name", &CreateInitiativeArguments::name),
              field("objectiveMd", &CreateInitiativeArguments::objectiveMd),
              field("targetDate", &CreateInitiativeArguments::targetDate),
              field("priority", &CreateInitiativeArguments::priority),
              field("owner", &CreateInitiativeArguments::owner))

struct UpdateInitiativeArguments {
    // The initiative to change, by its present name, while the optional name is the new one.
    QString initiative;
    std::optional<QString> name;
    std::optional<InitiativeStatusArgument> status;
    std::optional<QString> objectiveMd;
    std::optional<QString> targetDate;
    // May hold "me" or "nobody" as well as a person's name, so it has to be checked for those
    // words before a lookup.
    std::optional<QString> owner;

    static DynamicSchema generationSchema();
    friend bool operator==(const UpdateInitiativeArguments&, const UpdateInitiativeArguments&) = default;
};
ORVANE_CODING(UpdateInitiativeArguments, field("initiative", &UpdateInitiativeArguments::initiative),
              field("name", &UpdateInitiativeArguments::name),
              field("status", &UpdateInitiativeArguments::status),
              field("objectiveMd", &UpdateInitiativeArguments::objectiveMd),
              field("targetDate", &UpdateInitiativeArguments::targetDate),
              field("owner", &UpdateInitiativeArguments::owner))

struct LinkProjectToInitiativeArguments {
    QString project;
    QString initiative;

    static DynamicSchema generationSchema();
    friend bool operator==(const LinkProjectToInitiativeArguments&,
                           const LinkProjectToInitiativeArguments&) = default;
};
ORVANE_CODING(LinkProjectToInitiativeArguments, field("project", &LinkProjectToInitiativeArguments::project),
              field("initiative", &LinkProjectToInitiativeArguments::initiative))

struct PostInitiativeUpdateArguments {
    QString initiative;
    // The initializer matters because an enumeration member without one would be indeterminate in
    // a default-initialized record, while the QString members start out empty by themselves. It
    // gives the first raw value, which is a starting value and not a sign that the model chose it.
    HealthArgument health = HealthArgument{};
    QString bodyMd;

    static DynamicSchema generationSchema();
    friend bool operator==(const PostInitiativeUpdateArguments&,
                           const PostInitiativeUpdateArguments&) = default;
};
ORVANE_CODING(PostInitiativeUpdateArguments, field("initiative", &PostInitiativeUpdateArguments::initiative),
              field("health", &PostInitiativeUpdateArguments::health),
              field("bodyMd", &PostInitiativeUpdateArguments::bodyMd))

struct EditInitiativeUpdateArguments {
    QString initiative;
    std::optional<QString> bodyMd;
    std::optional<HealthArgument> health;
    // Has three states: unset, false and true. Testing the optional itself only tells whether it
    // was given, so the contained value must be read before anything is removed.
    std::optional<bool> removed;

    static DynamicSchema generationSchema();
    friend bool operator==(const EditInitiativeUpdateArguments&,
                           const EditInitiativeUpdateArguments&) = default;
};
ORVANE_CODING(EditInitiativeUpdateArguments, field("initiative", &EditInitiativeUpdateArguments::initiative),
              field("bodyMd", &EditInitiativeUpdateArguments::bodyMd),
              field("health", &EditInitiativeUpdateArguments::health),
              field("removed", &EditInitiativeUpdateArguments::removed))

struct CreateCycleArguments {
    std::optional<QString> team;
    std::optional<QString> name;
    // The start and end hold phrases such as "this week", not parsed dates, so they cannot be
    // compared or ordered as they are.
    QString startsAt;
    QString endsAt;
    // ArgumentList makes decoding strict: ["ORVN-42", 7] fails the whole record and does not yield
    // a list of one. The optional around it separates a list that was not given from an empty one.
    std::optional<ArgumentList<QString>> issues;

    static DynamicSchema generationSchema();
    friend bool operator==(const CreateCycleArguments&, const CreateCycleArguments&) = default;
};
ORVANE_CODING(CreateCycleArguments, field("team", &CreateCycleArguments::team),
              field("name", &CreateCycleArguments::name), field("startsAt", &CreateCycleArguments::startsAt),
              field("endsAt", &CreateCycleArguments::endsAt), field("issues", &CreateCycleArguments::issues))

struct AssignIssueToCycleArguments {
    QString issue;
    // Either a cycle's name or the word "none", which asks for the issue to be taken out of its
    // cycle.
    QString cycle;

    static DynamicSchema generationSchema();
    friend bool operator==(const AssignIssueToCycleArguments&, const AssignIssueToCycleArguments&) = default;
};
ORVANE_CODING(AssignIssueToCycleArguments, field("issue", &AssignIssueToCycleArguments::issue),
              field("cycle", &AssignIssueToCycleArguments::cycle))

struct CloseCycleArguments {
    QString cycle;
    // Unset is a real answer here, meaning that unfinished work is not moved.
    std::optional<QString> moveIncompleteTo;

    static DynamicSchema generationSchema();
    friend bool operator==(const CloseCycleArguments&, const CloseCycleArguments&) = default;
};
ORVANE_CODING(CloseCycleArguments, field("cycle", &CloseCycleArguments::cycle),
              field("moveIncompleteTo", &CloseCycleArguments::moveIncompleteTo))

} // namespace orvane
