#pragma once

#include "kit/stores/PendingIssueDraft.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <variant>

namespace orvane {

// One point that the resolution of a spoken description left for the person: a name that fits
// several members or projects or none, a date that could not be read, a label that does not
// exist, a comment to post after the create, or a failure of the whole resolution.
struct VoiceNote {
    struct MemberMatches {
        QString spoken;
        QList<ResolvedField> candidates;
        friend bool operator==(const MemberMatches&, const MemberMatches&) = default;
    };
    struct MemberUnmatched {
        QString spoken;
        friend bool operator==(const MemberUnmatched&, const MemberUnmatched&) = default;
    };
    struct ProjectMatches {
        QString spoken;
        QList<ResolvedField> candidates;
        friend bool operator==(const ProjectMatches&, const ProjectMatches&) = default;
    };
    struct ProjectUnmatched {
        QString spoken;
        friend bool operator==(const ProjectUnmatched&, const ProjectUnmatched&) = default;
    };
    struct DateUnresolved {
        QString spoken;
        friend bool operator==(const DateUnresolved&, const DateUnresolved&) = default;
    };
    struct LabelUnmatched {
        QString name;
        friend bool operator==(const LabelUnmatched&, const LabelUnmatched&) = default;
    };
    struct Comment {
        QString text;
        friend bool operator==(const Comment&, const Comment&) = default;
    };
    struct Failed {
        QString description;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    using Kind = std::variant<MemberMatches, MemberUnmatched, ProjectMatches, ProjectUnmatched,
                              DateUnresolved, LabelUnmatched, Comment, Failed>;

    QUuid id;
    Kind kind;

    // A note with a new random id.
    static VoiceNote make(Kind kind) { return VoiceNote{QUuid::createUuid(), std::move(kind)}; }

    friend bool operator==(const VoiceNote&, const VoiceNote&) = default;
};

} // namespace orvane
