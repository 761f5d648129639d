#pragma once

// What the issue list shows: a view, a team, and the person's refinements. It turns into the
// service's list query, the name of the cached first page, and the one filter run locally.

#include "api/core/ListQueries.h"
#include "api/core/ServiceEnums.h"
#include "api/issues/IssueRecords.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

struct IssueFilter {
    enum class View { active, all, backlog };

    static constexpr int staleAfterDays = 30;
    static constexpr int pageSize = 50;

    View view = View::active;
    QString query;
    std::optional<IssuePriority> priority;
    bool staleOnly = false;
    std::optional<QString> teamKey;

    static QString rawValue(View view);
    static std::optional<View> viewFromRaw(const QString& raw);
    static QString title(View view);
    // The status types the view asks the service for; empty for every type.
    static QList<WorkflowStatusType> statusTypes(View view);
    static const QList<View>& allViews();

    // A query, a priority or the stale flag; the view and the team do not count.
    bool hasRefinements() const;
    void clearRefinements();

    // The service's list query, without a cursor (the store adds it for later pages).
    IssueListQuery listQuery(qint64 limit) const;
    // Names the cached first page: view, team ("all" without one), priority, "stale".
    QString cacheKey() const;
    // Only the stale flag filters locally: an item passes when its issue has not changed for
    // whole days numbering at least `staleAfterDays`.
    bool includes(const IssueListItem& item, const QDateTime& now) const;

    friend bool operator==(const IssueFilter&, const IssueFilter&) = default;
};

size_t qHash(const IssueFilter& filter, size_t seed = 0);

} // namespace orvane
