#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/issues/IssueRecords.h"
#include "api/planning/CycleRecords.h"
#include "api/planning/PlanningInputs.h"
#include "kit/stores/AbstractStore.h"
#include "kit/stores/NamedCases.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// Which cycles the list shows.
enum class CycleView { all, current, upcoming };

template <>
struct CaseNames<CycleView> {
    static constexpr bool named = true;
    static constexpr NamedCases<CycleView, 3> cases{{
        {CycleView::all, QLatin1StringView("all"), QLatin1StringView("All cycles")},
        {CycleView::current, QLatin1StringView("current"), QLatin1StringView("Current")},
        {CycleView::upcoming, QLatin1StringView("upcoming"), QLatin1StringView("Upcoming")},
    }};
};

inline const std::array<CycleView, 3>& allCycleViews() {
    return allCases<CycleView>();
}
inline std::optional<CycleView> cycleViewFromRaw(const QString& raw) {
    return caseFromRaw<CycleView>(raw);
}

// The loaded issues of one cycle counted by status type.
struct CycleStatusBreakdown {
    qint64 total = 0;
    qint64 started = 0;
    qint64 completed = 0;
    qint64 canceled = 0;
    friend bool operator==(const CycleStatusBreakdown&, const CycleStatusBreakdown&) = default;
};

// The cycles of the chosen team scope, latest start first, with the issues loaded per cycle.
class CycleStore : public AbstractStore {
    Q_OBJECT
public:
    static constexpr qint64 pageLimit = 100;
    // A cycle's issues are read in at most this many pages of `pageLimit`.
    static constexpr qint64 issuePageLimit = 100;

    CycleStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
               SessionStore* session, QObject* parent = nullptr);

    CycleView view() const { return m_view; }
    void setView(CycleView view);
    const QList<Cycle>& cycles() const { return m_cycles; }
    const LoadState& load() const { return m_load; }
    const QHash<QString, QList<IssueListItem>>& issuesByCycle() const { return m_issuesByCycle; }

    QList<Cycle> visibleCycles() const;
    std::optional<Cycle> currentCycle() const;
    CycleStatusBreakdown statusBreakdown(const QString& cycleId) const;

    // Never throw: failures land in load().
    QCoro::Task<void> restoreAndRefresh();
    QCoro::Task<void> refresh() override;
    // None when the cycle is neither listed nor to be had from the service.
    QCoro::Task<std::optional<Cycle>> cycle(QString id);

    // Throw the service's error and leave the store as it was.
    QCoro::Task<QList<IssueListItem>> loadIssues(QString cycleId);
    QCoro::Task<Cycle> createCycle(CreateCycleInput input);
    QCoro::Task<Cycle> updateCycle(QString id, UpdateCycleInput input);
    QCoro::Task<CloseCycleResult> closeCycle(QString id, CloseCycleInput input);

Q_SIGNALS:
    void changed();

private:
    static void sortByStart(QList<Cycle>& cycles);
    // The cycle as the person reads it in a message.
    QString cycleNamed(const QString& id) const;
    void apply(const Cycle& cycle);
    void setCycles(QList<Cycle> value);
    void updateLoad(const LoadTransition& transition) override;

    CycleView m_view = CycleView::all;
    QList<Cycle> m_cycles;
    LoadState m_load;
    QHash<QString, QList<IssueListItem>> m_issuesByCycle;
};

} // namespace orvane
