/*
 * Sorts a person's issues into capped lists in a single pass. Archived issues are dropped first
 * and the rest ordered newest update first, so each cap keeps the most recently updated matches.
 * The lists are filled independently, so one issue can appear in several.
 */
#include "kit/stores/WorkGroups.h"

#include <algorithm>

namespace orvane {

qint64 WorkGroups::quietFor(const IssueListItem& item, const QDateTime& now) {
    // Rounds down on both sides of zero: an update one second ahead of `now` gives -((1 + 86399) /
    // 86400) = -1, where plain division would give 0.
    const qint64 seconds = item.issue.updatedAt.secsTo(now);
    return seconds >= 0 ? seconds / 86'400 : -((-seconds + 86'399) / 86'400);
}

std::optional<AttentionTag> WorkGroups::attentionTag(const IssueListItem& item, const QDateTime& now) {
    // Urgent wins over quiet, so an urgent issue untouched for 40 days reads "Urgent", not "40d
    // quiet".
    if (item.issue.priority == IssuePriority::urgent)
        return AttentionTag{QStringLiteral("Urgent"), OrvaneTone::bad};
    const qint64 days = quietFor(item, now);
    if (days >= quietDays)
        return AttentionTag{QString::number(days) + QStringLiteral("d quiet"), OrvaneTone::warn};
    return std::nullopt;
}

WorkGroups WorkGroups::make(const QList<IssueListItem>& items, const WorkspaceLookup& lookup,
                            const QDateTime& now) {
    QList<IssueListItem> live;
    for (const IssueListItem& item : items) {
        if (!item.issue.archivedAt)
            live.append(item);
    }
    // Stable, so issues updated at the same moment keep their incoming order.
    std::stable_sort(live.begin(), live.end(), [](const IssueListItem& a, const IssueListItem& b) {
        return a.issue.updatedAt > b.issue.updatedAt;
    });
    const auto typeOf = [&](const IssueListItem& item) -> std::optional<WorkflowStatusType> {
        const auto status = lookup.statusesById().constFind(item.issue.statusId);
        if (status == lookup.statusesById().cend())
            return std::nullopt;
        return status->type;
    };
    WorkGroups groups;
    for (const IssueListItem& item : live) {
        const auto type = typeOf(item);
        const bool inMotion = type && (type->kind() == WorkflowStatusType::started ||
                                       type->kind() == WorkflowStatusType::unstarted);
        if (inMotion) {
            // Counted before the cap: seven issues in motion give a count of 7 but three continue
            // items.
            ++groups.openThreadCount;
            if (groups.continueItems.size() < continueLimit)
                groups.continueItems.append(item);
        }
        // An issue whose status the lookup lacks counts as open here, though not as in motion
        // above.
        const bool open = !type || type->isOpen();
        // Must match the conditions in `attentionTag`, or a listed issue would carry no tag.
        const bool wantsAttention =
            item.issue.priority == IssuePriority::urgent || quietFor(item, now) >= quietDays;
        if (open && wantsAttention && groups.needsAttention.size() < attentionLimit)
            groups.needsAttention.append(item);
        if (groups.recentlyTouched.size() < recentLimit)
            groups.recentlyTouched.append(item);
        if (type && type->kind() == WorkflowStatusType::triage && groups.triage.size() < triageLimit)
            groups.triage.append(item);
    }
    return groups;
}

} // namespace orvane
