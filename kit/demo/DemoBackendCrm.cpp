/*
 * Serves follow-ups from the `activities` list: reading and editing find a row by id with a linear
 * search, and creating appends one at revision 1. An edit must name the revision it started from,
 * so of two edits made from the same revision only the first is stored.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"

#include <algorithm>

namespace orvane {

QCoro::Task<CrmActivity> DemoBackend::getActivity(QString id, CancellationToken) {
    const auto it = std::find_if(activities.cbegin(), activities.cend(),
                                 [&id](const CrmActivity& activity) { return activity.id == id; });
    if (it == activities.cend())
        throw notFound(QStringLiteral("Follow-up"));
    CrmActivity found = *it;
    co_return found;
}

QCoro::Task<CrmActivity> DemoBackend::createActivity(ActivityInput input, CancellationToken) {
    namesWrite(WriteKind::createActivity);
    // One link is enough and all three may be set; none of them is looked up here.
    if (!input.companyId && !input.contactId && !input.dealId)
        throw failure(400, QStringLiteral("A follow-up needs a person, company or deal."));
    const QDateTime stamp = now();
    CrmActivity activity;
    activity.id = newIdentifier(QStringLiteral("activity"));
    activity.revision = 1;
    activity.title = input.title;
    activity.bodyMd = input.bodyMd;
    activity.kind = input.kind;
    activity.status = input.status;
    activity.dueAt = input.dueAt;
    activity.ownerId = input.ownerId;
    activity.companyId = input.companyId;
    activity.contactId = input.contactId;
    activity.dealId = input.dealId;
    activity.createdAt = stamp;
    activity.updatedAt = stamp;
    activities.append(activity);
    co_return activity;
}

// The edit is a full replacement: each editable field is copied from the input, so a link left
// empty there clears the stored one.
QCoro::Task<CrmActivity> DemoBackend::updateActivity(QString id, ActivityInput input, qint64 expectedVersion,
                                                     CancellationToken) {
    namesWrite(WriteKind::updateActivity);
    const auto it = std::find_if(activities.begin(), activities.end(),
                                 [&id](const CrmActivity& activity) { return activity.id == id; });
    if (it == activities.end())
        throw notFound(QStringLiteral("Follow-up"));
    // With revision 3 stored, an edit that expects 3 is saved as 4, and a second one that still
    // expects 3 gets the 409.
    if (it->revision != expectedVersion)
        throw failure(409, QStringLiteral("Someone changed this follow-up. Refresh and try again."));
    const QDateTime stamp = now();
    CrmActivity activity = *it;
    activity.revision = expectedVersion + 1;
    activity.title = input.title;
    activity.bodyMd = input.bodyMd;
    activity.kind = input.kind;
    activity.status = input.status;
    activity.dueAt = input.dueAt;
    activity.ownerId = input.ownerId;
    activity.companyId = input.companyId;
    activity.contactId = input.contactId;
    activity.dealId = input.dealId;
    // Saving a completed follow-up again keeps its first completion time. Any other status clears
    // it, so completing it anew takes a new time.
    if (input.status == ActivityStatus::completed)
        activity.completedAt = it->completedAt.value_or(stamp);
    else
        activity.completedAt.reset();
    activity.updatedAt = stamp;
    *it = activity;
    co_return activity;
}

} // namespace orvane
