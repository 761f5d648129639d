/*
 * Turns one filter value into the forms its users need: the query sent to the service, the key of
 * a cached page and a local row test. The status types of the view go into the query, while
 * staleness is left to the row test, run after the rows arrive. Equality and hashing cover the
 * same fields.
 */
#include "kit/stores/IssueFilter.h"

#include <cmath>
#include <QHashFunctions>
#include <QStringList>

namespace orvane {

QString IssueFilter::rawValue(View view) {
    switch (view) {
    case View::active:
        return QStringLiteral("active");
    case View::all:
        return QStringLiteral("all");
    case View::backlog:
        return QStringLiteral("backlog");
    }
    return {};
}

// Tries each listed view, so a view left out of `allViews` could not be read back. The match is
// exact: "Active" gives no view.
std::optional<IssueFilter::View> IssueFilter::viewFromRaw(const QString& raw) {
    for (View view : allViews()) {
        if (rawValue(view) == raw)
            return view;
    }
    return std::nullopt;
}

QString IssueFilter::title(View view) {
    switch (view) {
    case View::active:
        return QStringLiteral("Active");
    case View::all:
        return QStringLiteral("All issues");
    case View::backlog:
        return QStringLiteral("Backlog");
    }
    return {};
}

QList<WorkflowStatusType> IssueFilter::statusTypes(View view) {
    switch (view) {
    case View::active:
        return {WorkflowStatusType::unstarted, WorkflowStatusType::started};
    case View::all:
        return {};
    case View::backlog:
        return {WorkflowStatusType::backlog};
    }
    return {};
}

const QList<IssueFilter::View>& IssueFilter::allViews() {
    static const QList<View> views{View::active, View::all, View::backlog};
    return views;
}

bool IssueFilter::hasRefinements() const {
    return !query.isEmpty() || priority.has_value() || staleOnly;
}

void IssueFilter::clearRefinements() {
    query.clear();
    priority.reset();
    staleOnly = false;
}

// `staleOnly` is not passed on, so a full page of 50 can show fewer rows once `includes` has run.
IssueListQuery IssueFilter::listQuery(qint64 limit) const {
    IssueListQuery result;
    result.teamKey = teamKey;
    if (!query.isEmpty())
        result.q = query; // as typed: the service decides how to match
    result.statusTypes = statusTypes(view);
    result.priority = priority;
    result.limit = limit;
    return result;
}

// The search text is not part of the key: two searches in one view would share it, so `IssueStore`
// uses the cache only while the query is empty. A stale backlog of team "ENG" gives
// "backlog-ENG-stale".
QString IssueFilter::cacheKey() const {
    QStringList parts{rawValue(view), teamKey.value_or(QStringLiteral("all"))};
    if (priority)
        parts.append(priority->wireValue());
    if (staleOnly)
        parts.append(QStringLiteral("stale"));
    return parts.join(QLatin1Char('-'));
}

bool IssueFilter::includes(const IssueListItem& item, const QDateTime& now) const {
    if (!staleOnly)
        return true;
    const qint64 seconds = item.issue.updatedAt.secsTo(now);
    // Part days are dropped: 2,591,999 seconds is 29 days and fails, 2,592,000 is 30 and passes.
    // An update time after `now` gives a negative count, which fails too.
    const auto days = static_cast<qint64>(std::floor(static_cast<double>(seconds) / 86400.0));
    return days >= staleAfterDays;
}

size_t qHash(const IssueFilter& filter, size_t seed) {
    // The presence flags let an unset team and an empty team key, which compare unequal, feed
    // different input to the hash.
    return qHashMulti(seed, static_cast<int>(filter.view), filter.query, filter.priority.has_value(),
                      filter.priority.value_or(IssuePriority()), filter.staleOnly, filter.teamKey.has_value(),
                      filter.teamKey.value_or(QString()));
}

} // namespace orvane
