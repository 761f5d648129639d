/*
 * Holds the typed arguments for searching, reading, creating, changing, linking and commenting on
 * issues, and for resuming work. JSON keys reach the members through the coding after each struct,
 * and generationSchema describes the same keys to the model. Bare members correspond to required
 * schema entries and std::optional members to those that may be left out. Equality is memberwise
 * throughout, so two records match only if they also agree on what was omitted.
 */
#pragma once

// Arguments of the issue, comment, link, attachment, search and resume tools.

#include "ai/tools/arguments/ArgumentEnums.h"

namespace orvane {

// A default-constructed record has no query and no filters, which the schema permits since it
// requires none of them.
struct SearchWorkArguments {
    std::optional<QString> query;
    // An absent list means no kinds were named, which is a different value from a list that is
    // present but empty.
    std::optional<ArgumentList<SearchTypeArgument>> types;
    // Plain text and not a choice, because it may be either a status name or a status type such as
    // started.
    std::optional<QString> status;
    std::optional<QString> assignee;
    std::optional<IssuePriorityArgument> priority;
    std::optional<QString> project;
    std::optional<DueWithinArgument> dueWithin;

    static DynamicSchema generationSchema();
    friend bool operator==(const SearchWorkArguments&, const SearchWorkArguments&) = default;
};
// A key missing here would leave its member out of the coding even if the schema offered it, so
// the entries should be kept level with the struct.
ORVANE_CODING(SearchWorkArguments, field("query", &SearchWorkArguments::query),
              field("types", &SearchWorkArguments::types), field("status", &SearchWorkArguments::status),
              field("assignee", &SearchWorkArguments::assignee),
              field("priority", &SearchWorkArguments::priority),
              field("project", &SearchWorkArguments::project),
              field("dueWithin", &SearchWorkArguments::dueWithin))

struct ListMyWorkArguments {
    std::optional<QString> status;
    // Optional even though it is a yes-or-no flag: omitted and false are separate values, and code
    // testing it must look inside the optional.
    std::optional<bool> includeCompleted;
    std::optional<QString> project;

    static DynamicSchema generationSchema();
    friend bool operator==(const ListMyWorkArguments&, const ListMyWorkArguments&) = default;
};
ORVANE_CODING(ListMyWorkArguments, field("status", &ListMyWorkArguments::status),
              field("includeCompleted", &ListMyWorkArguments::includeCompleted),
              field("project", &ListMyWorkArguments::project))

struct GetIssueArguments {
    // Takes the readable identifier, such as ORVN-42, and not a title.
    QString issue;

    static DynamicSchema generationSchema();
    friend bool operator==(const GetIssueArguments&, const GetIssueArguments&) = default;
};
ORVANE_CODING(GetIssueArguments, field("issue", &GetIssueArguments::issue))

struct GetResumeContextArguments {
    // Determines how name is to be understood, so the two members should be passed on together.
    // The initialiser only avoids an undefined starting value.
    ResumeEntityArgument entityType = ResumeEntityArgument{};
    QString name;

    static DynamicSchema generationSchema();
    friend bool operator==(const GetResumeContextArguments&, const GetResumeContextArguments&) = default;
};
ORVANE_CODING(GetResumeContextArguments, field("entityType", &GetResumeContextArguments::entityType),
              field("name", &GetResumeContextArguments::name))

struct CreateIssueArguments {
    QString title;
    std::optional<QString> descriptionMd;
    std::optional<QString> team;
    std::optional<QString> status;
    std::optional<QString> assignee;
    std::optional<QString> project;
    // A separate type from the IssuePriorityArgument used for updates and searches, so a priority
    // cannot be copied across without a conversion.
    std::optional<IssueDraftPriority> priority;
    // Spoken form, such as next Friday. A relative phrase only makes sense against the day it was
    // said, so it should not be stored as if it were a date.
    std::optional<QString> dueDate;
    std::optional<ArgumentList<QString>> labels;

    static DynamicSchema generationSchema();
    friend bool operator==(const CreateIssueArguments&, const CreateIssueArguments&) = default;
};
ORVANE_CODING(CreateIssueArguments, field("title", &CreateIssueArguments::title),
              field("descriptionMd", &CreateIssueArguments::descriptionMd),
              field("team", &CreateIssueArguments::team), field("status", &CreateIssueArguments::status),
              field("assignee", &CreateIssueArguments::assignee),
              field("project", &CreateIssueArguments::project),
              field("priority", &CreateIssueArguments::priority),
              field("dueDate", &CreateIssueArguments::dueDate),
              field("labels", &CreateIssueArguments::labels))

struct UpdateIssueArguments {
    // Selects the issue to change and is the only member that is always present; the rest describe
    // changes.
    QString issue;
    std::optional<QString> title;
    std::optional<QString> status;
    std::optional<IssuePriorityArgument> priority;
    // The word nobody asks for unassignment, whereas nullopt says nothing about the assignee.
    // Collapsing the two would lose that difference.
    std::optional<QString> assignee;
    std::optional<QString> project;
    std::optional<QString> dueDate;
    // Names to add to the issue's labels, not a replacement for them.
    std::optional<ArgumentList<QString>> labels;
    // A present false is a value of its own, so it has to be told apart from an omitted flag.
    std::optional<bool> archived;

    static DynamicSchema generationSchema();
    friend bool operator==(const UpdateIssueArguments&, const UpdateIssueArguments&) = default;
};
ORVANE_CODING(UpdateIssueArguments, field("issue", &UpdateIssueArguments::issue),
              field("title", &UpdateIssueArguments::title), field("status", &UpdateIssueArguments::status),
              field("priority", &UpdateIssueArguments::priority),
              field("assignee", &UpdateIssueArguments::assignee),
              field("project", &UpdateIssueArguments::project),
              field("dueDate", &UpdateIssueArguments::dueDate),
              field("labels", &UpdateIssueArguments::labels),
              field("archived", &UpdateIssueArguments::archived))

struct AddIssueCommentArguments {
    QString issue;
    QString bodyMd;

    static DynamicSchema generationSchema();
    friend bool operator==(const AddIssueCommentArguments&, const AddIssueCommentArguments&) = default;
};
ORVANE_CODING(AddIssueCommentArguments, field("issue", &AddIssueCommentArguments::issue),
              field("bodyMd", &AddIssueCommentArguments::bodyMd))

struct EditIssueCommentArguments {
    QString issue;
    // The complete new text when present; it may be missing when the call removes the comment or
    // says nothing about the text.
    std::optional<QString> bodyMd;
    std::optional<bool> removed;

    static DynamicSchema generationSchema();
    friend bool operator==(const EditIssueCommentArguments&, const EditIssueCommentArguments&) = default;
};
ORVANE_CODING(EditIssueCommentArguments, field("issue", &EditIssueCommentArguments::issue),
              field("bodyMd", &EditIssueCommentArguments::bodyMd),
              field("removed", &EditIssueCommentArguments::removed))

struct LinkIssuesArguments {
    QString issue;
    // Gets a defined starting value, while the schema requires the caller to choose one.
    RelationArgument relation = RelationArgument{};
    // Order counts in comparisons: a record from ORVN-1 to ORVN-2 is not equal to one from ORVN-2
    // to ORVN-1 with the same relation.
    QString target;

    static DynamicSchema generationSchema();
    friend bool operator==(const LinkIssuesArguments&, const LinkIssuesArguments&) = default;
};
ORVANE_CODING(LinkIssuesArguments, field("issue", &LinkIssuesArguments::issue),
              field("relation", &LinkIssuesArguments::relation),
              field("target", &LinkIssuesArguments::target))

struct UnlinkIssuesArguments {
    QString issue;
    QString target;
    // Optional here but bare in LinkIssuesArguments, since two issues joined by a single link need
    // no further detail.
    std::optional<RelationArgument> relation;

    static DynamicSchema generationSchema();
    friend bool operator==(const UnlinkIssuesArguments&, const UnlinkIssuesArguments&) = default;
};
ORVANE_CODING(UnlinkIssuesArguments, field("issue", &UnlinkIssuesArguments::issue),
              field("target", &UnlinkIssuesArguments::target),
              field("relation", &UnlinkIssuesArguments::relation))

struct AttachLinkArguments {
    QString issue;
    QString title;
    QString url;

    static DynamicSchema generationSchema();
    friend bool operator==(const AttachLinkArguments&, const AttachLinkArguments&) = default;
};
ORVANE_CODING(AttachLinkArguments, field("issue", &AttachLinkArguments::issue),
              field("title", &AttachLinkArguments::title), field("url", &AttachLinkArguments::url))

struct RemoveAttachmentArguments {
    QString issue;
    // Holds a title as shown by get_issue, not an identifier, so it has meaning only together with
    // the issue.
    QString attachment;

    static DynamicSchema generationSchema();
    friend bool operator==(const RemoveAttachmentArguments&, const RemoveAttachmentArguments&) = default;
};
ORVANE_CODING(RemoveAttachmentArguments, field("issue", &RemoveAttachmentArguments::issue),
              field("attachment", &RemoveAttachmentArguments::attachment))

} // namespace orvane
