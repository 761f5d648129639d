/*
 * Keeps the planning cycles in memory and moves them between the service, the disk cache and the
 * views. Whole lists come in through restoreAndRefresh and refresh and replace what was there; a
 * single cycle comes back from a write and is merged into the list by apply. Issues are held
 * apart, by cycle id, and only after loadIssues has fetched them, so the counts of statusBreakdown
 * are all zero before that. The writes and loadIssues hold a QPointer to the store, because it may
 * be destroyed while they wait for the service.
 */
#include "kit/stores/CycleStore.h"

#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/PageWalker.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>

namespace orvane {

CycleStore::CycleStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                       SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent) {}

void CycleStore::setView(CycleView view) {
    // The signal follows only a real change, so choosing the view already shown does not redraw
    // anything.
    if (assignChanged(m_view, view))
        Q_EMIT changed();
}

QList<Cycle> CycleStore::visibleCycles() const {
    if (m_view == CycleView::all)
        return m_cycles;
    // Only two views are left at this point: current asks for active cycles and anything else for
    // upcoming ones, so a further CycleView value needs a case of its own here.
    const CycleStatus wanted = m_view == CycleView::current ? CycleStatus::active : CycleStatus::upcoming;
    QList<Cycle> shown;
    for (const Cycle& cycle : m_cycles) {
        if (cycle.status == wanted)
            shown.append(cycle);
    }
    return shown;
}

// The list runs from the latest start to the earliest, so of two active cycles the one that
// started later is returned.
std::optional<Cycle> CycleStore::currentCycle() const {
    for (const Cycle& cycle : m_cycles) {
        if (cycle.status == CycleStatus::active)
            return cycle;
    }
    return std::nullopt;
}

// The total counts every loaded issue, also one whose status is unknown or of a type without a
// counter, so it can exceed the sum of the others. Five issues, of which two are started, one
// completed, one in triage and one with an unknown status, give total 5, started 2, completed 1
// and canceled 0.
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
    // Stable, so cycles with the same start keep the order they came in and do not swap places
    // between refreshes.
    std::stable_sort(cycles.begin(), cycles.end(),
                     [](const Cycle& a, const Cycle& b) { return a.startsAt > b.startsAt; });
}

QCoro::Task<void> CycleStore::restoreAndRefresh() {
    const bool kept = co_await restoreCached<QList<Cycle>>(
        workspaceKey(&CacheKey::cycles), [this] { return m_cycles.isEmpty(); },
        [this](QList<Cycle> cached) { setCycles(std::move(cached)); });
    // A false result ends the restore here, without a request to the service.
    if (kept)
        co_await refresh();
}

QCoro::Task<void> CycleStore::refresh() {
    QPointer<CycleStore> self(this);
    ServiceAPI api = m_api;
    std::optional<QString> teamKey;
    // The scope is read before the wait, so a team chosen while the request is under way does not
    // alter what this request asks for.
    if (m_workspace && m_workspace->teamScope())
        teamKey = m_workspace->teamScope()->key;
    const OffsetPage page{pageLimit, 0};
    auto request = [api, teamKey, page]() -> QCoro::Task<QList<Cycle>> {
        QList<Cycle> cycles = co_await api.planning().listCycles(std::nullopt, teamKey, page);
        // Sorting belongs to the request itself, so the list shown and the list written to the
        // cache have the same order.
        sortByStart(cycles);
        co_return cycles;
    };
    // Kept under the workspace it is asked in, whichever is current by the answer.
    const std::optional<CacheKey> key = workspaceKey(&CacheKey::cycles);
    // An empty function, not one that returns true: it stands for having no condition.
    const std::function<bool()> always;
    const std::optional<QList<Cycle>> shown = co_await refreshContent(
        request, [this](const QList<Cycle>& sorted) { setCycles(sorted); }, always, shownBy(u"CycleStore"));
    // Without a list to show, the cache entry is left as it was.
    if (self && shown)
        co_await writeCached(key, *shown);
}

QCoro::Task<std::optional<Cycle>> CycleStore::cycle(QString id) {
    // A listed cycle is answered from memory, without asking the service.
    for (const Cycle& listed : m_cycles) {
        if (listed.id == id) {
            std::optional<Cycle> found = listed;
            co_return found;
        }
    }
    ServiceAPI api = m_api;
    // Fenced by the cycles' writes: a cycle asked before one landed is asked again.
    const QStringList cycles(QString(RecordKey::cycle.name));
    // The lambda may refer to id and api because both live in this coroutine's frame, which lasts
    // through the wait. That is also why id is taken by value.
    std::optional<Attempt<Cycle>> read =
        co_await readShown(cycles, [&] { return api.planning().fetchCycle(id); });
    // Only the answer is passed on: a failed read ends as none and its failure is not reported.
    std::optional<Cycle> found = read ? std::move(read->answer) : std::nullopt;
    co_return found;
}

QCoro::Task<QList<IssueListItem>> CycleStore::loadIssues(QString cycleId) {
    QPointer<CycleStore> self(this);
    ServiceAPI api = m_api;
    IssueListQuery query;
    query.cycleId = cycleId;
    // Every issue of the cycle, page by page: its progress counts them all. Fenced by the writes of
    // the issues it lists as of the cycles: a list asked before an issue's change landed is asked
    // again, never shown over it.
    std::optional<Attempt<QList<IssueListItem>>> read = co_await readShown(shownBy(u"CycleStore"), [&] {
        // The pointer shares ownership with the owner of the service but points at its issues
        // part, so the service stays alive while the pages are walked. With 100 pages of 100 the
        // walk ends at 10,000 issues.
        return PageWalker::collectIssues(std::shared_ptr<IssuesAPI>(api.owner(), &api.issues()), query,
                                         pageLimit, issuePageLimit);
    });
    if (!read) // writes kept overtaking it: what they left stands
        co_return self ? self->m_issuesByCycle.value(cycleId) : QList<IssueListItem>();
    // Throws before the map is touched, so a failed load keeps the issues loaded earlier.
    QList<IssueListItem> items = answerOrThrow(*read);
    if (self) {
        m_issuesByCycle.insert(cycleId, items);
        Q_EMIT changed();
    }
    co_return items;
}

QCoro::Task<Cycle> CycleStore::createCycle(CreateCycleInput input) {
    QPointer<CycleStore> self(this);
    ServiceAPI api = m_api;
    // A new cycle has no id yet to read it back by, so after a lost answer the whole list is
    // refreshed, where updateCycle fetches the one record.
    const auto refreshed = [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->refresh();
    };
    // The fields go by position: the key written, the name for messages, the request, the read
    // after a lost answer, the test whether that read holds the change, and the step that shows
    // the record.
    RecordWrite<Cycle> write{RecordKey::cycle.list(),
                             QStringLiteral("the new cycle"),
                             [&] { return api.planning().createCycle(input); },
                             listedThenUnconfirmed<Cycle>(refreshed),
                             {},
                             [self](const Cycle& created) {
                                 if (self)
                                     self->apply(created);
                             }};
    Cycle created = co_await writes().write(std::move(write));
    co_return created;
}

QCoro::Task<Cycle> CycleStore::updateCycle(QString id, UpdateCycleInput input) {
    QPointer<CycleStore> self(this);
    ServiceAPI api = m_api;
    RecordWrite<Cycle> write{RecordKey::cycle(id),
                             cycleNamed(id),
                             [&] { return api.planning().updateCycle(id, input); },
                             [&] { return api.planning().fetchCycle(id); },
                             [input](const Cycle& held) { return holdsChanges(held, input); },
                             [self](const Cycle& held) {
                                 if (self)
                                     self->apply(held);
                             }};
    Cycle updated = co_await writes().write(std::move(write));
    co_return updated;
}

QCoro::Task<CloseCycleResult> CycleStore::closeCycle(QString id, CloseCycleInput input) {
    QPointer<CycleStore> self(this);
    ServiceAPI api = m_api;
    // After a lost answer the cycle read again tells whether it was closed; the counts of what
    // moved are not known then.
    const auto reread = [api, id]() -> QCoro::Task<CloseCycleResult> {
        CloseCycleResult held;
        held.cycle = co_await api.planning().fetchCycle(id);
        co_return held;
    };
    RecordWrite<CloseCycleResult> write{
        RecordKey::cycle(id),
        cycleNamed(id),
        [&] { return api.planning().closeCycle(id, input); },
        reread,
        [](const CloseCycleResult& held) { return held.cycle.status.kind() == CycleStatus::completed; },
        [self](const CloseCycleResult& held) {
            if (self)
                self->apply(held.cycle);
        }};
    // When the write throws, nothing below runs and the loaded issues of the cycle stay.
    CloseCycleResult result = co_await writes().write(std::move(write));
    // Closed: its issues moved on, and are read again when next asked for.
    if (self && m_issuesByCycle.remove(id) > 0)
        Q_EMIT changed();
    co_return result;
}

// A cycle that is not listed, has no name or has an empty one is called just "a cycle".
QString CycleStore::cycleNamed(const QString& id) const {
    for (const Cycle& listed : m_cycles) {
        if (listed.id == id && listed.name && !listed.name->isEmpty())
            return QStringLiteral("the cycle \u201c%1\u201d").arg(*listed.name);
    }
    return QStringLiteral("a cycle");
}

void CycleStore::apply(const Cycle& cycle) {
    // Works on a copy, since setCycles compares the new list with the old one and would find no
    // difference in a list edited in place.
    QList<Cycle> list = m_cycles;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Cycle& listed) { return listed.id == cycle.id; });
    if (found != list.end())
        *found = cycle;
    else
        list.append(cycle);
    // A changed start can move the cycle, so a replaced entry needs sorting as much as an added
    // one.
    sortByStart(list);
    setCycles(std::move(list));
}

// The one place that assigns m_cycles, so no change of the list goes without its signal.
void CycleStore::setCycles(QList<Cycle> value) {
    if (assignChanged(m_cycles, std::move(value)))
        Q_EMIT changed();
}

void CycleStore::updateLoad(const LoadTransition& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
