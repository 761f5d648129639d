/*
 * Describes each request body as a plain struct whose member types decide what can be expressed. A
 * bare member is part of the body, a std::optional can be left out, and a Patch can be left alone,
 * set or cleared. Most bodies get their keys from a coding list, while EditCommentInput has its
 * own codec because its two forms exclude each other. None of the types validates its content, so
 * empty titles or unknown ids pass through as they are.
 */
#pragma once

// Request bodies of the issue writes. They are only ever written: an update sends exactly
// the keys the person touched, null for a cleared field.

#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"

#include <optional>
#include <QList>
#include <QString>
#include <variant>

namespace orvane {

// Only the title is a plain member. A new issue has no earlier value to clear, so std::optional is
// enough where the update needs Patch.
struct CreateIssueInput {
    QString title;
    std::optional<QString> descriptionMd;
    std::optional<QString> teamKey;
    std::optional<QString> statusId;
    std::optional<QString> assigneeId;
    std::optional<QString> projectId;
    std::optional<QString> initiativeId;
    std::optional<QString> projectMilestoneId;
    std::optional<QString> cycleId;
    std::optional<QString> parentIssueId;
    std::optional<IssuePriority> priority;
    std::optional<double> estimate;
    std::optional<CalendarDay> dueDate;
    // Names, not the ids or Label records that come back with an issue.
    std::optional<QList<QString>> labels; // label names

    friend bool operator==(const CreateIssueInput&, const CreateIssueInput&) = default;
};
ORVANE_CODING(CreateIssueInput, field("title", &CreateIssueInput::title),
              field("descriptionMd", &CreateIssueInput::descriptionMd),
              field("teamKey", &CreateIssueInput::teamKey), field("statusId", &CreateIssueInput::statusId),
              field("assigneeId", &CreateIssueInput::assigneeId),
              field("projectId", &CreateIssueInput::projectId),
              field("initiativeId", &CreateIssueInput::initiativeId),
              field("projectMilestoneId", &CreateIssueInput::projectMilestoneId),
              field("cycleId", &CreateIssueInput::cycleId),
              field("parentIssueId", &CreateIssueInput::parentIssueId),
              field("priority", &CreateIssueInput::priority), field("estimate", &CreateIssueInput::estimate),
              field("dueDate", &CreateIssueInput::dueDate), field("labels", &CreateIssueInput::labels))

// Title, status, priority, archived and labels cannot be cleared, only set or left alone.
struct UpdateIssueInput {
    std::optional<QString> title;
    std::optional<QString> statusId;
    std::optional<IssuePriority> priority;
    // A Patch separates "untouched" from "cleared". With a std::optional both would be the same
    // empty value, and an edit of the title could not be told from one that removes the estimate.
    Patch<double> estimate;
    Patch<QString> assigneeId;
    Patch<QString> projectId;
    Patch<QString> initiativeId;
    Patch<QString> projectMilestoneId;
    Patch<QString> cycleId;
    Patch<QString> parentIssueId;
    Patch<QString> sortRank;
    Patch<CalendarDay> dueDate;
    Patch<QString> descriptionMd;
    // Has three states: unset leaves the issue as it is, true archives, false restores. Testing
    // the optional itself tells whether it is set, not its value.
    std::optional<bool> archived;
    // Replaces the list as a whole: to add "c" to an issue with "a" and "b", all three names must
    // be sent. Unset leaves the labels alone, which an empty list does not.
    std::optional<QList<QString>> labels; // the complete list of label names

    friend bool operator==(const UpdateIssueInput&, const UpdateIssueInput&) = default;
};
ORVANE_CODING(UpdateIssueInput, field("title", &UpdateIssueInput::title),
              field("statusId", &UpdateIssueInput::statusId), field("priority", &UpdateIssueInput::priority),
              field("estimate", &UpdateIssueInput::estimate),
              field("assigneeId", &UpdateIssueInput::assigneeId),
              field("projectId", &UpdateIssueInput::projectId),
              field("initiativeId", &UpdateIssueInput::initiativeId),
              field("projectMilestoneId", &UpdateIssueInput::projectMilestoneId),
              field("cycleId", &UpdateIssueInput::cycleId),
              field("parentIssueId", &UpdateIssueInput::parentIssueId),
              field("sortRank", &UpdateIssueInput::sortRank), field("dueDate", &UpdateIssueInput::dueDate),
              field("descriptionMd", &UpdateIssueInput::descriptionMd),
              field("archived", &UpdateIssueInput::archived), field("labels", &UpdateIssueInput::labels))

struct AddCommentInput {
    QString bodyMd;
    // Set for a reply, unset for a comment that starts a thread.
    std::optional<QString> parentCommentId;

    friend bool operator==(const AddCommentInput&, const AddCommentInput&) = default;
};
ORVANE_CODING(AddCommentInput, field("bodyMd", &AddCommentInput::bodyMd),
              field("parentCommentId", &AddCommentInput::parentCommentId))

// Either a new body or the archived state; the two never travel together.
struct EditCommentInput {
    struct Body {
        QString bodyMd;
        friend bool operator==(const Body&, const Body&) = default;
    };
    struct Archived {
        bool archived = false;
        friend bool operator==(const Archived&, const Archived&) = default;
    };
    // The variant holds exactly one alternative, which is what keeps the two forms apart. A
    // default-built input holds a Body, so use the makers below to state the intent.
    std::variant<Body, Archived> change;

    static EditCommentInput body(QString text) { return EditCommentInput{Body{std::move(text)}}; }
    // Takes the wanted state and does not toggle: false asks for the comment to be restored.
    static EditCommentInput archived(bool archived) { return EditCommentInput{Archived{archived}}; }
    friend bool operator==(const EditCommentInput&, const EditCommentInput&) = default;
};

// This specialization must be declared before the codec is first used for the type, so keep it
// next to the struct. It has encode but no decode, in line with a type that is only sent. Its keys
// live in the source file, and a new alternative must be added to both functions there.
template <>
struct JsonCodec<EditCommentInput> {
    static QJsonValue encode(const EditCommentInput& input);
    static QList<FieldDescription> describedFields();
};

// Names the target but not the source, so the request has to identify the issue that the relation
// starts from.
struct LinkRelationInput {
    QString targetIssueId;
    IssueRelationType relation;

    friend bool operator==(const LinkRelationInput&, const LinkRelationInput&) = default;
};
ORVANE_CODING(LinkRelationInput, field("targetIssueId", &LinkRelationInput::targetIssueId),
              field("relation", &LinkRelationInput::relation))

struct AddAttachmentLinkInput {
    QString title;
    // No parsing happens on this side. Whether the text makes a usable address is decided on
    // reading, by attachmentLinkURL.
    QString url; // sent as given

    friend bool operator==(const AddAttachmentLinkInput&, const AddAttachmentLinkInput&) = default;
};
ORVANE_CODING(AddAttachmentLinkInput, field("title", &AddAttachmentLinkInput::title),
              field("url", &AddAttachmentLinkInput::url))

struct FollowInput {
    // One body serves both directions. The default is false, so a caller that wants to follow must
    // set it.
    bool following = false;

    friend bool operator==(const FollowInput&, const FollowInput&) = default;
};
ORVANE_CODING(FollowInput, field("following", &FollowInput::following))

} // namespace orvane
