/*
 * Pairs the texts the service sends with C++ cases, one small class for each vocabulary, all built
 * on `LenientEnum`. In each class `wireValues` lists its texts in the order of the cases, and
 * `unknown` stands last with no text of its own, so a new case goes before `unknown` and its text
 * at the same place in the array. Behaviour is added only where a vocabulary needs it, as titles
 * or small questions about the kind.
 */
#pragma once

// The enumerations with which the service describes work items and the inbox.

#include "api/core/LenientEnum.h"

#include <array>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

class IssuePriority : public LenientEnum<IssuePriority> {
public:
    // The numbers rise with urgency from `noPriority` (0) to `urgent` (4), but `unknown` is 5. A
    // comparison by number would put an unknown priority above an urgent one.
    enum Case { noPriority, low, medium, high, urgent, unknown };
    static constexpr std::array wireValues{"none"_L1, "low"_L1, "medium"_L1, "high"_L1, "urgent"_L1};
    using LenientEnum::LenientEnum;
    QString title() const;
};

// `isOpen()` names the closing kinds, not the open ones, so a kind added to the enumeration counts
// as open until it is named there too.
class WorkflowStatusType : public LenientEnum<WorkflowStatusType> {
public:
    enum Case { triage, backlog, unstarted, started, completed, canceled, unknown };
    static constexpr std::array wireValues{"triage"_L1,  "backlog"_L1,   "unstarted"_L1,
                                           "started"_L1, "completed"_L1, "canceled"_L1};
    using LenientEnum::LenientEnum;
    // Open unless completed or canceled; an unknown type counts as open.
    bool isOpen() const { return kind() != completed && kind() != canceled; }
};

class EstimateUnit : public LenientEnum<EstimateUnit> {
public:
    enum Case { points, hours, days, unknown };
    static constexpr std::array wireValues{"points"_L1, "hours"_L1, "days"_L1};
    using LenientEnum::LenientEnum;
};

class ProjectStatus : public LenientEnum<ProjectStatus> {
public:
    enum Case { planned, active, paused, completed, canceled, unknown };
    static constexpr std::array wireValues{"planned"_L1, "active"_L1, "paused"_L1, "completed"_L1,
                                           "canceled"_L1};
    using LenientEnum::LenientEnum;
    QString title() const { return displayTitle(); }
};

class InitiativeStatus : public LenientEnum<InitiativeStatus> {
public:
    // The statuses of projects, initiatives and cycles share names but not numbers: `active` is 2
    // here and 1 in the other two. Convert by name, never by casting the number.
    enum Case { proposed, planned, active, completed, canceled, unknown };
    static constexpr std::array wireValues{"proposed"_L1, "planned"_L1, "active"_L1, "completed"_L1,
                                           "canceled"_L1};
    using LenientEnum::LenientEnum;
    QString title() const { return displayTitle(); }
};

class CycleStatus : public LenientEnum<CycleStatus> {
public:
    enum Case { upcoming, active, completed, unknown };
    static constexpr std::array wireValues{"upcoming"_L1, "active"_L1, "completed"_L1};
    using LenientEnum::LenientEnum;
    QString title() const { return displayTitle(); }
};

class Health : public LenientEnum<Health> {
public:
    // "unknown" on the wire is the known case `unknownHealth`, not the fallback.
    enum Case { onTrack, atRisk, offTrack, unknownHealth, unknown };
    // The fourth text, "unknown", belongs to `unknownHealth` (3). Without this entry a health
    // reported as "unknown" would no longer have a known case, and its title "No updates" would be
    // lost.
    static constexpr std::array wireValues{"on_track"_L1, "at_risk"_L1, "off_track"_L1, "unknown"_L1};
    using LenientEnum::LenientEnum;
    QString title() const;
};

class IssueRelationType : public LenientEnum<IssueRelationType> {
public:
    // `blocks` and `blockedBy` mirror each other and both have a wire text. `duplicates` has no
    // mirrored case, so "Duplicated by" exists only as a title from `titleFrom(false)`, not as a
    // kind that can be stored or compared.
    enum Case { blocks, blockedBy, relatesTo, duplicates, unknown };
    static constexpr std::array wireValues{"blocks"_L1, "blocked_by"_L1, "relates_to"_L1, "duplicates"_L1};
    using LenientEnum::LenientEnum;
    QString title() const;
    // The kind as read from one end of a stored relation: the source reads it as stored, the
    // target the other way round ("Blocks" there reads "Blocked by", "Duplicates" "Duplicated
    // by"). A kind whose other side is unknown reads as stored from both ends.
    QString titleFrom(bool source) const;
};

class AttachmentKind : public LenientEnum<AttachmentKind> {
public:
    enum Case { link, file, unknown };
    static constexpr std::array wireValues{"link"_L1, "file"_L1};
    using LenientEnum::LenientEnum;
};

class UploadState : public LenientEnum<UploadState> {
public:
    // Only work in progress and failure have a case; there is none for an upload that has
    // finished.
    enum Case { processing, failed, unknown };
    static constexpr std::array wireValues{"processing"_L1, "failed"_L1};
    using LenientEnum::LenientEnum;
};

class EntityType : public LenientEnum<EntityType> {
public:
    enum Case { issue, project, initiative, cycle, unknown };
    static constexpr std::array wireValues{"issue"_L1, "project"_L1, "initiative"_L1, "cycle"_L1};
    using LenientEnum::LenientEnum;
};

class ActivityEntityType : public LenientEnum<ActivityEntityType> {
public:
    // The first four cases match `EntityType` in name and number, the later ones have no
    // counterpart there. `deal` is 8 here but 3 in `NotificationSubjectType`, so numbers must not
    // be carried from one class to another.
    enum Case {
        issue,
        project,
        initiative,
        cycle,
        comment,
        update,
        company,
        contact,
        deal,
        note,
        app,
        unknown
    };
    static constexpr std::array wireValues{"issue"_L1,   "project"_L1, "initiative"_L1, "cycle"_L1,
                                           "comment"_L1, "update"_L1,  "company"_L1,    "contact"_L1,
                                           "deal"_L1,    "note"_L1,    "app"_L1};
    using LenientEnum::LenientEnum;
};

class NotificationFilter : public LenientEnum<NotificationFilter> {
public:
    enum Case { all, unread, mentions, unknown };
    static constexpr std::array wireValues{"all"_L1, "unread"_L1, "mentions"_L1};
    using LenientEnum::LenientEnum;
};

class NotificationSubjectType : public LenientEnum<NotificationSubjectType> {
public:
    enum Case { issue, project, initiative, deal, crmActivity, unknown };
    static constexpr std::array wireValues{"issue"_L1, "project"_L1, "initiative"_L1, "deal"_L1,
                                           "crm_activity"_L1};
    using LenientEnum::LenientEnum;
};

} // namespace orvane
