#pragma once

#include "agent/store/ActionPlan.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>

namespace orvane {

// The workspace member the agent acts for.
struct AgentOwner {
    QString userId;
    std::optional<QString> email;

    friend bool operator==(const AgentOwner&, const AgentOwner&) = default;
};

// Who the agent acts for and what its connection may do, read afresh for every run.
struct AgenticEnvironment {
    std::optional<AgentOwner> owner;
    QList<QString> grantedScopes; // empty: scopes are not checked
    QString clientName;

    friend bool operator==(const AgenticEnvironment&, const AgenticEnvironment&) = default;
};

// Shared by every executor of one workflow, which may run for several conversations at once.
// Any thread may ask; the check and the update happen under one lock.
class AgenticNotices {
public:
    static constexpr qint64 pauseNoticeSeconds = 3600;

    // True at most once in any hour; remembers `now` when it answers true. A clock that went
    // back before the last notice answers false.
    bool shouldAnnouncePause(const QDateTime& now);
    std::optional<QDateTime> lastPause() const;

private:
    mutable QMutex m_lock;
    std::optional<QDateTime> m_lastPause;
};

// The scopes a kind of action needs, in a fixed order.
QList<QString> requiredScopes(ActionAttempt::Kind kind);
// The required scopes the granted list lacks, in order; nothing when the list is empty.
QList<QString> missingScopes(ActionAttempt::Kind kind, const QList<QString>& granted);

} // namespace orvane
