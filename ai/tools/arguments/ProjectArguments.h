/*
 * Holds the typed form of the arguments for the project, milestone and project-update tools. Every
 * record keeps names and dates as the user's wording, so turning them into stored projects, people
 * or days is left to the code that reads the record. The coding below each struct links members to
 * JSON keys, and the same keys appear in the matching generationSchema. A new member needs an
 * entry in both, and its optionality has to agree with the schema's required flag.
 */
#pragma once

// Arguments of the project, milestone and project-update tools.

#include "ai/tools/arguments/ArgumentEnums.h"

namespace orvane {

// Only name is bare, which matches the single required entry in the schema.
struct CreateProjectArguments {
    QString name;
    std::optional<QString> team;
    // May hold the word me instead of a name, so it cannot be treated as a literal name without
    // checking for that first.
    std::optional<QString> lead;
    std::optional<QString> summary;
    // Both dates are strings on purpose: the schema asks for the spoken form, which may be
    // relative, such as next Friday, and has no fixed format to rely on.
    std::optional<QString> startDate;
    std::optional<QString> targetDate;

    static DynamicSchema generationSchema();
    friend bool operator==(const CreateProjectArguments&, const CreateProjectArguments&) = default;
};
// The quoted keys are the JSON spelling. Renaming a member is harmless as long as its key stays,
// but changing a key has to be matched in generationSchema.
ORVANE_CODING(CreateProjectArguments, field("name", &CreateProjectArguments::name),
              field("team", &CreateProjectArguments::team), field("lead", &CreateProjectArguments::lead),
              field("summary", &CreateProjectArguments::summary),
              field("startDate", &CreateProjectArguments::startDate),
              field("targetDate", &CreateProjectArguments::targetDate))

struct UpdateProjectArguments {
    // The current name, used to find the project; the optional name below is the replacement.
    QString project;
    std::optional<QString> name;
    std::optional<ProjectStatusArgument> status;
    // Besides a person's name this may be me or nobody. The word nobody is a present value, and so
    // differs from leaving the lead out.
    std::optional<QString> lead;
    std::optional<QString> summary;
    std::optional<QString> startDate;
    std::optional<QString> targetDate;
    // Testing the optional by itself only tells whether the flag was given. A present false still
    // converts to true in an if, so the contained value has to be read separately.
    std::optional<bool> archived;

    static DynamicSchema generationSchema();
    friend bool operator==(const UpdateProjectArguments&, const UpdateProjectArguments&) = default;
};
ORVANE_CODING(UpdateProjectArguments, field("project", &UpdateProjectArguments::project),
              field("name", &UpdateProjectArguments::name), field("status", &UpdateProjectArguments::status),
              field("lead", &UpdateProjectArguments::lead),
              field("summary", &UpdateProjectArguments::summary),
              field("startDate", &UpdateProjectArguments::startDate),
              field("targetDate", &UpdateProjectArguments::targetDate),
              field("archived", &UpdateProjectArguments::archived))

struct GetProjectStateArguments {
    QString project;

    static DynamicSchema generationSchema();
    friend bool operator==(const GetProjectStateArguments&, const GetProjectStateArguments&) = default;
};
ORVANE_CODING(GetProjectStateArguments, field("project", &GetProjectStateArguments::project))

struct CreateMilestoneArguments {
    QString project;
    QString name;
    // An absent date and an empty string compare unequal, so the two should not be swapped for
    // each other.
    std::optional<QString> targetDate;
    std::optional<QString> descriptionMd;

    static DynamicSchema generationSchema();
    friend bool operator==(const CreateMilestoneArguments&, const CreateMilestoneArguments&) = default;
};
ORVANE_CODING(CreateMilestoneArguments, field("project", &CreateMilestoneArguments::project),
              field("name", &CreateMilestoneArguments::name),
              field("targetDate", &CreateMilestoneArguments::targetDate),
              field("descriptionMd", &CreateMilestoneArguments::descriptionMd))

struct UpdateMilestoneArguments {
    QString project;
    // The existing milestone's name, meaningful together with project; a new name goes in the
    // member below.
    QString milestone;
    std::optional<QString> name;
    std::optional<QString> targetDate;
    // Absent, true and false are three distinct states, since false is itself a request to reopen
    // the milestone.
    std::optional<bool> completed;

    static DynamicSchema generationSchema();
    friend bool operator==(const UpdateMilestoneArguments&, const UpdateMilestoneArguments&) = default;
};
ORVANE_CODING(UpdateMilestoneArguments, field("project", &UpdateMilestoneArguments::project),
              field("milestone", &UpdateMilestoneArguments::milestone),
              field("name", &UpdateMilestoneArguments::name),
              field("targetDate", &UpdateMilestoneArguments::targetDate),
              field("completed", &UpdateMilestoneArguments::completed))

struct PostProjectUpdateArguments {
    QString project;
    // Value-initialised so that a new record has a defined health to compare. The schema marks the
    // entry as required, so this is a starting value and not a documented default.
    HealthArgument health = HealthArgument{};
    QString bodyMd;

    static DynamicSchema generationSchema();
    friend bool operator==(const PostProjectUpdateArguments&, const PostProjectUpdateArguments&) = default;
};
ORVANE_CODING(PostProjectUpdateArguments, field("project", &PostProjectUpdateArguments::project),
              field("health", &PostProjectUpdateArguments::health),
              field("bodyMd", &PostProjectUpdateArguments::bodyMd))

struct EditProjectUpdateArguments {
    QString project;
    // With all three members below project optional, the type can express a new text, a new
    // health, a removal, or a combination of them.
    std::optional<QString> bodyMd;
    std::optional<HealthArgument> health;
    std::optional<bool> removed;

    static DynamicSchema generationSchema();
    friend bool operator==(const EditProjectUpdateArguments&, const EditProjectUpdateArguments&) = default;
};
ORVANE_CODING(EditProjectUpdateArguments, field("project", &EditProjectUpdateArguments::project),
              field("bodyMd", &EditProjectUpdateArguments::bodyMd),
              field("health", &EditProjectUpdateArguments::health),
              field("removed", &EditProjectUpdateArguments::removed))

} // namespace orvane
