#include "kit/stores/ActionsStore.h"

#include "api/core/APIError.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/ActionArranger.h"
#include "kit/workspace/PresentableError.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

ActionsStore::ActionsStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                           SessionStore* session, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_workspace(workspace)
    , m_session(session) {}

std::optional<WorkspaceScope> ActionsStore::currentScope() const {
    return m_workspace ? m_workspace->workspaceScope() : std::nullopt;
}

void ActionsStore::setView(WaitingView view) {
    if (view == m_view)
        return;
    m_view = std::move(view);
    Q_EMIT viewChanged();
    refresh(); // runs on by itself; its outcome lands in load()
}

void ActionsStore::setState(WaitingQuery::State state) {
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
    refresh();
}

void ActionsStore::setKindFilter(std::optional<WaitingItemType> kind) {
    if (kind == m_kindFilter)
        return;
    m_kindFilter = std::move(kind);
    Q_EMIT kindFilterChanged();
    rebuildSections();
}

qint64 ActionsStore::badgeCount() const {
    return m_list ? m_list->counts.total : m_waitingCount;
}

bool ActionsStore::isCaughtUp() const {
    return m_load.hasData && m_sections.isEmpty();
}

void ActionsStore::setList(std::optional<WaitingList> list) {
    if (list == m_list)
        return;
    m_list = std::move(list);
    Q_EMIT listChanged();
}

void ActionsStore::setSections(QList<ActionSection> sections) {
    if (sections == m_sections)
        return;
    m_sections = std::move(sections);
    Q_EMIT sectionsChanged();
}

void ActionsStore::setWaitingCount(qint64 count) {
    if (count == m_waitingCount)
        return;
    m_waitingCount = count;
    Q_EMIT waitingCountChanged();
}

void ActionsStore::rebuildSections() {
    if (!m_list) {
        setSections({});
        return;
    }
    WaitingList narrowed = *m_list;
    if (m_kindFilter) {
        const WaitingItemType kind = *m_kindFilter;
        const auto otherKind = [&](const WaitingItem& item) { return !(item.type == kind); };
        narrowed.items.removeIf(otherKind);
        if (narrowed.upcoming)
            narrowed.upcoming->removeIf(otherKind);
        // Deals have no kind: narrowed to one kind, there is never a No next step section.
        narrowed.noNextStep.reset();
    }
    setSections(ActionArranger::arrange(narrowed, now()));
}

QCoro::Task<void> ActionsStore::restoreAndRefresh() {
    QPointer<ActionsStore> self(this);
    const std::optional<WorkspaceScope> scope = currentScope();
    if (!m_list && scope && m_cache) {
        const WaitingView view = m_view;
        const CacheKey key = CacheKey::actions(*scope, view.wireValue());
        std::shared_ptr<DiskCache> cache = m_cache;
        std::optional<WaitingList> cached = co_await cache->read<WaitingList>(key);
        if (!self)
            co_return;
        // Shown only while it still fits: nothing fresher has arrived, and neither the
        // workspace nor the view moved on. Only open lists are cached.
        if (cached && !m_list && currentScope() == scope && m_view == view &&
            m_state == WaitingQuery::State::open) {
            setList(std::move(cached));
            rebuildSections();
            m_load.markRestored();
            Q_EMIT loadChanged();
        }
    }
    co_await refresh();
}

QCoro::Task<void> ActionsStore::refresh() {
    QPointer<ActionsStore> self(this);
    if (!m_api)
        co_return; // no back end yet: nothing to ask
    const quint64 generation = ++m_generation;
    // Everything the answer belongs to is taken now: by the time it arrives the person may
    // have changed the view or the state, or the workspace may have changed.
    const std::optional<WorkspaceScope> scope = currentScope();
    WaitingQuery query;
    query.view = m_view;
    query.state = m_state;
    if (query.state == WaitingQuery::State::open)
        query.include = {WaitingQuery::includeUpcoming, WaitingQuery::includeNoNextStep};

    m_load.beginRefresh();
    Q_EMIT loadChanged();

    ServiceAPI api = m_api;
    std::optional<WaitingList> answer;
    std::exception_ptr failure;
    try {
        answer = co_await api.actions().listWaiting(query);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A newer request is on its way: it owns the list, the load state and the cache.
    if (generation != m_generation)
        co_return;
    const bool sameWorkspace = currentScope() == scope;
    if (failure) {
        if (sameWorkspace)
            m_load.fail(failure);
        else
            m_load.endRefresh();
        Q_EMIT loadChanged();
        co_return;
    }
    if (sameWorkspace) {
        setList(answer);
        setWaitingCount(answer->counts.total);
        rebuildSections();
        m_load.succeed(now());
    } else {
        m_load.endRefresh();
    }
    Q_EMIT loadChanged();

    // The answer is the asked workspace's and view's, whatever is selected now.
    if (scope && query.state == WaitingQuery::State::open && m_cache) {
        std::shared_ptr<DiskCache> cache = m_cache;
        const CacheKey key = CacheKey::actions(*scope, query.view.wireValue());
        co_await cache->write(std::move(*answer), key);
    }
}

QCoro::Task<void> ActionsStore::refreshBadge() {
    QPointer<ActionsStore> self(this);
    if (!m_api)
        co_return;
    const std::optional<WorkspaceScope> scope = currentScope();
    ServiceAPI api = m_api;
    std::optional<qint64> count;
    try {
        count = co_await api.actions().waitingCount();
    } catch (...) {
        co_return; // the badge keeps its last count
    }
    if (!self || currentScope() != scope)
        co_return;
    setWaitingCount(*count);
}

std::optional<WebHandoff::WebPage> ActionsStore::webOnlyAction(const WaitingItem& item) {
    if (item.subjectKind == u"follow_up"_s)
        return std::nullopt;
    switch (item.type.kind()) {
    case WaitingItemType::quote:
    case WaitingItemType::kickoff:
    case WaitingItemType::payment:
        if (item.subjectKind == u"invoice"_s || item.subjectKind == u"quote"_s)
            return WebHandoff::WebPage::invoice(item.subjectId);
        return WebHandoff::WebPage::actions();
    case WaitingItemType::inquiry:
    case WaitingItemType::reply:
        if (item.subjectKind == u"conversation"_s)
            return WebHandoff::WebPage::actions();
        return std::nullopt;
    case WaitingItemType::followUp:
    case WaitingItemType::unknown:
        return std::nullopt;
    }
    return std::nullopt;
}

QCoro::Task<WaitingResolveResult> ActionsStore::resolve(QString itemId, WaitingResolution resolution) {
    QPointer<ActionsStore> self(this);
    ServiceAPI api = m_api;
    WaitingResolveResult result =
        co_await api.actions().resolveWaiting(std::move(itemId), std::move(resolution));
    if (self)
        co_await self->refresh();
    co_return result;
}

QCoro::Task<void> ActionsStore::completeFollowUp(WaitingItem item) {
    InputMaker complete = [](const CrmActivity& activity) {
        return ActivityInput::from(activity, ActivityStatus(ActivityStatus::completed), std::nullopt);
    };
    co_await updateFollowUp(std::move(item), std::move(complete));
}

QCoro::Task<void> ActionsStore::rescheduleFollowUp(WaitingItem item, QDateTime to) {
    InputMaker reschedule = [to](const CrmActivity& activity) {
        return ActivityInput::from(activity, std::nullopt, to);
    };
    co_await updateFollowUp(std::move(item), std::move(reschedule));
}

QCoro::Task<CrmActivity> ActionsStore::createFollowUp(ActivityInput input) {
    QPointer<ActionsStore> self(this);
    ServiceAPI api = m_api;
    CrmActivity created = co_await api.crm().createActivity(std::move(input));
    if (self)
        co_await self->refresh();
    co_return created;
}

QCoro::Task<void> ActionsStore::updateFollowUp(WaitingItem item, InputMaker makeInput) {
    if (item.subjectKind != u"follow_up"_s)
        co_return;
    QPointer<ActionsStore> self(this);
    ServiceAPI api = m_api;
    const CrmActivity activity = co_await api.crm().getActivity(item.subjectId);
    ActivityInput input = makeInput(activity);
    bool conflict = false;
    try {
        co_await api.crm().updateActivity(activity.id, std::move(input), activity.revision);
    } catch (const APIError& error) {
        // Only the update's own 409 means the revision moved on; any other failure is the
        // caller's to show as it came.
        if (error.kind() != APIError::Kind::server || error.status() != 409)
            throw;
        conflict = true;
    }
    if (self)
        co_await self->refresh();
    if (conflict)
        throw PresentableError::followUpConflict();
}

} // namespace orvane
