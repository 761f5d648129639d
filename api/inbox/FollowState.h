#pragma once

#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"

#include <QString>

namespace orvane {

// Whether the person follows a subject, and whether they are responsible for it.
struct FollowState {
    NotificationSubjectType subjectType;
    QString subjectId;
    bool following = false;
    bool responsible = false;

    friend bool operator==(const FollowState&, const FollowState&) = default;
};
ORVANE_CODING(FollowState, field("subjectType", &FollowState::subjectType),
              field("subjectId", &FollowState::subjectId), field("following", &FollowState::following),
              field("responsible", &FollowState::responsible))

} // namespace orvane
