/*
 * Defines the bodies that the client turns into JSON for planning writes. Create inputs pair
 * required members with optionals, while update inputs let each member be left out and use Patch
 * where a value may also be cleared. A coding list after each struct maps its members to keys,
 * except for the status update edit, whose keys depend on a variant and which has its own
 * JsonCodec specialisation. Closing a cycle departs from the optional rule, as its one key is
 * written even when unset.
 */
#pragma once

// Request bodies of the planning writes. Optional fields are left out when unset; Patch
// fields are left out, sent as null to clear, or sent with their value.

#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <variant>

namespace orvane {

// Only the name is required: an input with just the name "Apollo" encodes to {"name":"Apollo"}.
struct CreateProjectInput {
    QString name;
    std::optional<QString> teamId;
    std::optional<QString> summary;
    std::optional<QString> descriptionMd;
    std::optional<ProjectStatus> status;
    std::optional<Health> health;
    // Leaving this unset differs from setting noPriority: unset keeps the key out of the body,
    // while noPriority is a value and is sent.
    std::optional<IssuePriority> priority;
    std::optional<QString> leadId;
    std::optional<QString> initiativeId;
    std::optional<QString> dealId;
    std::optional<QString> companyId;
    std::optional<QString> contactId;
    std::optional<CalendarDay> startDate;
    std::optional<CalendarDay> targetDate;

    friend bool operator==(const CreateProjectInput&, const CreateProjectInput&) = default;
};
// A new member needs an entry here as well; without one it takes part in comparisons but does not
// reach the request.
ORVANE_CODING(CreateProjectInput, field("name", &CreateProjectInput::name),
              field("teamId", &CreateProjectInput::teamId), field("summary", &CreateProjectInput::summary),
              field("descriptionMd", &CreateProjectInput::descriptionMd),
              field("status", &CreateProjectInput::status), field("health", &CreateProjectInput::health),
              field("priority", &CreateProjectInput::priority), field("leadId", &CreateProjectInput::leadId),
              field("initiativeId", &CreateProjectInput::initiativeId),
              field("dealId", &CreateProjectInput::dealId),
              field("companyId", &CreateProjectInput::companyId),
              field("contactId", &CreateProjectInput::contactId),
              field("startDate", &CreateProjectInput::startDate),
              field("targetDate", &CreateProjectInput::targetDate))

// Name, status, health, priority and archived can be changed but never cleared.
struct UpdateProjectInput {
    // std::optional has two states, so the name can be left alone or replaced, with no way to
    // express null.
    std::optional<QString> name;
    // Patch keeps "leave alone" and "clear" apart: taking a project out of its team sends teamId
    // as null, while an untouched teamId sends nothing.
    Patch<QString> teamId;
    Patch<QString> summary;
    Patch<QString> descriptionMd;
    std::optional<ProjectStatus> status;
    std::optional<Health> health;
    std::optional<IssuePriority> priority;
    Patch<QString> leadId;
    Patch<QString> initiativeId;
    Patch<QString> dealId;
    Patch<QString> companyId;
    Patch<QString> contactId;
    Patch<CalendarDay> startDate;
    Patch<CalendarDay> targetDate;
    // Works in both directions: true archives, false takes the project back out, and unset leaves
    // it as it is.
    std::optional<bool> archived;

    friend bool operator==(const UpdateProjectInput&, const UpdateProjectInput&) = default;
};
// An input in which nothing is set encodes to an empty object.
ORVANE_CODING(
    UpdateProjectInput, field("name", &UpdateProjectInput::name),
    field("teamId", &UpdateProjectInput::teamId), field("summary", &UpdateProjectInput::summary),
    field("descriptionMd", &UpdateProjectInput::descriptionMd), field("status", &UpdateProjectInput::status),
    field("health", &UpdateProjectInput::health), field("priority", &UpdateProjectInput::priority),
    field("leadId", &UpdateProjectInput::leadId), field("initiativeId", &UpdateProjectInput::initiativeId),
    field("dealId", &UpdateProjectInput::dealId), field("companyId", &UpdateProjectInput::companyId),
    field("contactId", &UpdateProjectInput::contactId), field("startDate", &UpdateProjectInput::startDate),
    field("targetDate", &UpdateProjectInput::targetDate), field("archived", &UpdateProjectInput::archived))

struct MilestoneInput {
    // Required here because this input creates a milestone; in UpdateMilestoneInput the name is
    // optional.
    QString name;
    std::optional<QString> descriptionMd;
    std::optional<CalendarDay> targetDate;
    std::optional<QString> sortRank;

    friend bool operator==(const MilestoneInput&, const MilestoneInput&) = default;
};
ORVANE_CODING(MilestoneInput, field("name", &MilestoneInput::name),
              field("descriptionMd", &MilestoneInput::descriptionMd),
              field("targetDate", &MilestoneInput::targetDate), field("sortRank", &MilestoneInput::sortRank))

struct UpdateMilestoneInput {
    std::optional<QString> name;
    Patch<QString> descriptionMd;
    Patch<CalendarDay> targetDate;
    Patch<QString> sortRank;
    // Exists only on the update side: MilestoneInput has no such member, so a milestone cannot be
    // created as completed in one call.
    std::optional<bool> completed;

    friend bool operator==(const UpdateMilestoneInput&, const UpdateMilestoneInput&) = default;
};
ORVANE_CODING(UpdateMilestoneInput, field("name", &UpdateMilestoneInput::name),
              field("descriptionMd", &UpdateMilestoneInput::descriptionMd),
              field("targetDate", &UpdateMilestoneInput::targetDate),
              field("sortRank", &UpdateMilestoneInput::sortRank),
              field("completed", &UpdateMilestoneInput::completed))

// A new status update of a project or an initiative.
struct PostStatusUpdateInput {
    // Both members are plain, so a post carries health and body together, even if the body is
    // empty.
    Health health;
    QString bodyMd;

    friend bool operator==(const PostStatusUpdateInput&, const PostStatusUpdateInput&) = default;
};
ORVANE_CODING(PostStatusUpdateInput, field("health", &PostStatusUpdateInput::health),
              field("bodyMd", &PostStatusUpdateInput::bodyMd))

// New content (health and body always together) or the archived state, never both.
struct EditStatusUpdateInput {
    // Groups the two values so that an edit cannot send a new body and leave health out. A caller
    // changing only the text has to supply the current health as well.
    struct Content {
        Health health;
        QString bodyMd;
        friend bool operator==(const Content&, const Content&) = default;
    };
    struct Archived {
        // False is a real request, to take the update out of the archive, and not an absent value.
        bool archived = false;
        friend bool operator==(const Archived&, const Archived&) = default;
    };
    // Holding one alternative at a time is what rules out a mixed edit, and encode picks the keys
    // by asking which one is present.
    std::variant<Content, Archived> change;

    // The result encodes to health and bodyMd, with no archived key, so the archived state is not
    // touched.
    static EditStatusUpdateInput content(Health health, QString bodyMd) {
        return EditStatusUpdateInput{Content{std::move(health), std::move(bodyMd)}};
    }
    // archived(false) yields {"archived":false}, with no health or bodyMd key.
    static EditStatusUpdateInput archived(bool archived) { return EditStatusUpdateInput{Archived{archived}}; }
    friend bool operator==(const EditStatusUpdateInput&, const EditStatusUpdateInput&) = default;
};

// A coding list names a fixed set of members, which does not fit keys that depend on a variant.
// The specialisation has to be declared before JsonCodec is first used for this type, so it stays
// in the header, right after the struct.
template <>
struct JsonCodec<EditStatusUpdateInput> {
    // There is only an encode side: this type is written into requests and not read back.
    static QJsonValue encode(const EditStatusUpdateInput& input);
    // Gives the possible keys and their types as a flat list, which does not show that content and
    // archived exclude one another.
    static QList<FieldDescription> describedFields();
};

struct CreateCycleInput {
    QString teamKey; // the team's short key, not its identifier
    std::optional<QString> name;
    // Start and end are plain members here but optional in UpdateCycleInput, so a new cycle states
    // its whole period and an edit may move one end alone.
    QDateTime startsAt;
    QDateTime endsAt;
    std::optional<CycleStatus> status;
    std::optional<QString> descriptionMd;

    friend bool operator==(const CreateCycleInput&, const CreateCycleInput&) = default;
};
ORVANE_CODING(CreateCycleInput, field("teamKey", &CreateCycleInput::teamKey),
              field("name", &CreateCycleInput::name), field("startsAt", &CreateCycleInput::startsAt),
              field("endsAt", &CreateCycleInput::endsAt), field("status", &CreateCycleInput::status),
              field("descriptionMd", &CreateCycleInput::descriptionMd))

// Only the description can be cleared.
struct UpdateCycleInput {
    // An empty string is still sent as a value, and Cycle::displayName treats an empty name like a
    // missing one.
    std::optional<QString> name;
    std::optional<QDateTime> startsAt;
    std::optional<QDateTime> endsAt;
    std::optional<CycleStatus> status;
    Patch<QString> descriptionMd;

    friend bool operator==(const UpdateCycleInput&, const UpdateCycleInput&) = default;
};
ORVANE_CODING(UpdateCycleInput, field("name", &UpdateCycleInput::name),
              field("startsAt", &UpdateCycleInput::startsAt), field("endsAt", &UpdateCycleInput::endsAt),
              field("status", &UpdateCycleInput::status),
              field("descriptionMd", &UpdateCycleInput::descriptionMd))

// The target is always written: null keeps the incomplete issues where they are.
struct CloseCycleInput {
    std::optional<QString> moveIncompleteToCycleId;

    friend bool operator==(const CloseCycleInput&, const CloseCycleInput&) = default;
};
// An unset target gives {"moveIncompleteToCycleId":null}, and target c2 gives
// {"moveIncompleteToCycleId":"c2"}. With a plain field the key would be missing in the first case.
ORVANE_CODING(CloseCycleInput,
              nullWhenAbsent("moveIncompleteToCycleId", &CloseCycleInput::moveIncompleteToCycleId))

struct CreateInitiativeInput {
    QString name;
    std::optional<QString> objectiveMd;
    std::optional<InitiativeStatus> status;
    std::optional<Health> health;
    std::optional<IssuePriority> priority;
    std::optional<QString> ownerId;
    std::optional<QString> parentInitiativeId;
    std::optional<CalendarDay> targetDate;
    // Unset and empty differ: unset omits the key, while a list that is set but empty is sent as
    // [].
    std::optional<QList<QString>> companyIds;

    friend bool operator==(const CreateInitiativeInput&, const CreateInitiativeInput&) = default;
};
ORVANE_CODING(CreateInitiativeInput, field("name", &CreateInitiativeInput::name),
              field("objectiveMd", &CreateInitiativeInput::objectiveMd),
              field("status", &CreateInitiativeInput::status),
              field("health", &CreateInitiativeInput::health),
              field("priority", &CreateInitiativeInput::priority),
              field("ownerId", &CreateInitiativeInput::ownerId),
              field("parentInitiativeId", &CreateInitiativeInput::parentInitiativeId),
              field("targetDate", &CreateInitiativeInput::targetDate),
              field("companyIds", &CreateInitiativeInput::companyIds))

struct UpdateInitiativeInput {
    std::optional<QString> name;
    Patch<QString> objectiveMd;
    std::optional<InitiativeStatus> status;
    std::optional<Health> health;
    std::optional<IssuePriority> priority;
    Patch<QString> ownerId;
    // Clearing this detaches the initiative from its parent, which leaving it untouched does not.
    Patch<QString> parentInitiativeId;
    Patch<CalendarDay> targetDate;
    // Adding c to companies a and b means sending a, b and c; sending c alone would ask for a list
    // without the other two.
    std::optional<QList<QString>> companyIds; // the whole list when set
    std::optional<bool> archived;

    friend bool operator==(const UpdateInitiativeInput&, const UpdateInitiativeInput&) = default;
};
// The keys are those of CreateInitiativeInput plus archived, so only an existing initiative can be
// archived.
ORVANE_CODING(UpdateInitiativeInput, field("name", &UpdateInitiativeInput::name),
              field("objectiveMd", &UpdateInitiativeInput::objectiveMd),
              field("status", &UpdateInitiativeInput::status),
              field("health", &UpdateInitiativeInput::health),
              field("priority", &UpdateInitiativeInput::priority),
              field("ownerId", &UpdateInitiativeInput::ownerId),
              field("parentInitiativeId", &UpdateInitiativeInput::parentInitiativeId),
              field("targetDate", &UpdateInitiativeInput::targetDate),
              field("companyIds", &UpdateInitiativeInput::companyIds),
              field("archived", &UpdateInitiativeInput::archived))

} // namespace orvane
