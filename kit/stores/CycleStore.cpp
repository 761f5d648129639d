#include "kit/stores/CycleStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>

namespace orvane {

const std::array<CycleView, 3>& allCycleViews() {
    static const std::array<CycleView, 3> views{CycleView::all, CycleView::current, CycleView::upcoming};
    return views;
}

QString rawValue(CycleView view) {
    switch (view) {
    case CycleView::current:
        return QStringLiteral("current");
    case CycleView::upcoming:
        return QStringLiteral("upcoming");
    case CycleView::all:
        break;
    }
    return QStringLiteral("all");
}

std::optional<CycleView> cycleViewFromRaw(const QString& raw) {
    for (CycleView view : allCycleViews()) {
        if (rawValue(view) == raw)
            return view;
    }
    return std::nullopt;
}

QString title(CycleView view) {
    switch (view) {
    case CycleView::current:
        return QStringLiteral("Current");
    case CycleView::upcoming:
        return QStringLiteral("Upcoming");
    case CycleView::all:
        break;
    }
    return QStringLiteral("All cycles");
}

CycleStore::CycleStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                       SessionStore* session, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_workspace(workspace)
    , m_session(session) {}

void CycleStore::setView(CycleView view) {
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT changed();
}

QList<Cycle> CycleStore::visibleCycles() const {
    if (m_view == CycleView::all)
        return m_cycles;
    const CycleStatus wanted = m_view == CycleView::current ? CycleStatus::active : CycleStatus::upcoming;
    QList<Cycle> shown;
    for (const Cycle& cycle : m_cycles) {
        if (cycle.status == wanted)
            shown.append(cycle);
    }
    return shown;
}

std::optional<Cycle> CycleStore::currentCycle() const {
    for (const Cycle& cycle : m_cycles) {
        if (cycle.status == CycleStatus::active)
            return cycle;
    }
    return std::nullopt;
}

CycleStatusBreakdown CycleStore::statusBreakdown(const QString& cycleId) const {
    CycleStatusBreakdown counts;
    const QList<IssueListItem> issues = m_issuesByCycle.value(cycleId);
    for (const IssueListItem& item : issues) {
        ++counts.total;
        if (!m_workspace)
            continue;
        const auto status = m_workspace->lookup().statusesById().constFind(item.issue.statusId);
        if (status == m_workspace->lookup().statusesById().cend())
            continue;
        switch (status->type.kind()) {
        case WorkflowStatusType::started:
            ++counts.started;
            break;
        case WorkflowStatusType::completed:
            ++counts.completed;
            break;
        case WorkflowStatusType::canceled:
            ++counts.canceled;
            break;
        default:
            break;
        }
    }
    return counts;
}

void CycleStore::sortByStart(QList<Cycle>& cycles) {
    std::stable_sort(cycles.begin(), cycles.end(),
                     [](const Cycle& a, const Cycle& b) { return a.startsAt > b.startsAt; });
}

QCoro::Task<void> CycleStore::restoreAndRefresh() {
    QPointer<CycleStore> self(this);
    if (m_cycles.isEmpty() && m_workspace && m_cache) {
        if (const auto scope = m_workspace->workspaceScope()) {
            std::shared_ptr<DiskCache> cache = m_cache;
            const CacheKey key = CacheKey::cycles(*scope);
            const std::optional<QList<Cycle>> cached = co_await cache->read<QList<Cycle>>(key);
            if (!self)
                co_return;
            if (cached && m_cycles.isEmpty()) {
                setCycles(*cached);
                updateLoad([](LoadState& load) { load.markRestored(); });
            }
        }
    }
    co_await refresh();
}

QCoro::Task<void> CycleStore::refresh() {
    QPointer<CycleStore> self(this);
    ServiceAPI api = m_api;
    updateLoad([](LoadState& load) { load.beginRefresh(); });
    std::optional<QString> teamKey;
    if (m_workspace && m_workspace->teamScope())
        teamKey = m_workspace->teamScope()->key;
    OffsetPage page{pageLimit, 0};
    std::optional<QList<Cycle>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await api.planning().listCycles(std::nullopt, teamKey, page);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!answer) {
        updateLoad([failure](LoadState& load) { load.fail(failure); });
        co_return;
    }
    QList<Cycle> sorted = *answer;
    sortByStart(sorted);
    setCycles(sorted);
    const QDateTime at = now();
    updateLoad([at](LoadState& load) { load.succeed(at); });
    const auto scope = m_workspace ? m_workspace->workspaceScope() : std::nullopt;
    if (scope && m_cache) {
        std::shared_ptr<DiskCache> cache = m_cache;
        const CacheKey key = CacheKey::cycles(*scope);
        co_await cache->write(sorted, key);
    }
}

QCoro::Task<std::optional<Cycle>> CycleStore::cycle(QString id) {
    for (const Cycle& listed : m_cycles) {
        if (listed.id == id) {
            std::optional<Cycle> found = listed;
            co_return found;
        }
    }
    ServiceAPI api = m_api;
    std::optional<Cycle> fetched;
    try {
        fetched = co_await api.planning().fetchCycle(id);
    } catch (...) {
        fetched.reset();
    }
    co_return fetched;
}

QCoro::Task<QList<IssueListItem>> CycleStore::loadIssues(QString cycleId) {
    QPointer<CycleStore> self(this);
    ServiceAPI api = m_api;
    IssueListQuery query;
    query.cycleId = cycleId;
    query.limit = pageLimit;
    QList<IssueListItem> items = co_await api.issues().listIssues(std::move(query));
    if (self) {
        m_issuesByCycle.insert(cycleId, items);
        Q_EMIT changed();
    }
    co_return items;
}

QCoro::Task<Cycle> CycleStore::createCycle(CreateCycleInput input) {
    QPointer<CycleStore> self(this);
    ServiceAPI api = m_api;
    Cycle created = co_await api.planning().createCycle(std::move(input));
    if (self) {
        QList<Cycle> list = m_cycles;
        list.prepend(created);
        sortByStart(list);
        setCycles(std::move(list));
    }
    co_return created;
}

QCoro::Task<Cycle> CycleStore::updateCycle(QString id, UpdateCycleInput input) {
    QPointer<CycleStore> self(this);
    ServiceAPI api = m_api;
    Cycle updated = co_await api.planning().updateCycle(id, std::move(input));
    if (self)
        apply(updated);
    co_return updated;
}

QCoro::Task<CloseCycleResult> CycleStore::closeCycle(QString id, CloseCycleInput input) {
    QPointer<CycleStore> self(this);
    ServiceAPI api = m_api;
    CloseCycleResult result = co_await api.planning().closeCycle(id, std::move(input));
    if (self) {
        apply(result.cycle);
        if (m_issuesByCycle.remove(id) > 0)
            Q_EMIT changed();
    }
    co_return result;
}

void CycleStore::apply(const Cycle& cycle) {
    QList<Cycle> list = m_cycles;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Cycle& listed) { return listed.id == cycle.id; });
    if (found != list.end())
        *found = cycle;
    else
        list.append(cycle);
    sortByStart(list);
    setCycles(std::move(list));
}

void CycleStore::setCycles(QList<Cycle> value) {
    if (m_cycles == value)
        return;
    m_cycles = std::move(value);
    Q_EMIT changed();
}

void CycleStore::updateLoad(const std::function<void(LoadState&)>& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
