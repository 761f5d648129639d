#pragma once

#include "api/issues/IssueRecords.h"
#include "design/tokens/OrvaneEnums.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// The tag a row shows when an issue needs attention.
struct AttentionTag {
    QString text;
    OrvaneTone tone = OrvaneTone::neutral;
    friend bool operator==(const AttentionTag&, const AttentionTag&) = default;
};

// The person's work sorted into the lists of the Focus page.
struct WorkGroups {
    static constexpr qint64 quietDays = 30;
    static constexpr qsizetype continueLimit = 3;
    static constexpr qsizetype attentionLimit = 5;
    static constexpr qsizetype recentLimit = 6;
    static constexpr qsizetype triageLimit = 4;

    QList<IssueListItem> continueItems;
    QList<IssueListItem> needsAttention;
    QList<IssueListItem> recentlyTouched;
    QList<IssueListItem> triage;
    qint64 openThreadCount = 0;

    static WorkGroups make(const QList<IssueListItem>& items, const WorkspaceLookup& lookup,
                           const QDateTime& now);
    static std::optional<AttentionTag> attentionTag(const IssueListItem& item, const QDateTime& now);
    // Whole days from the issue's last update to now, rounded down.
    static qint64 quietFor(const IssueListItem& item, const QDateTime& now);

    friend bool operator==(const WorkGroups&, const WorkGroups&) = default;
};

} // namespace orvane
