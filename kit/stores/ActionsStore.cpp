#include "kit/stores/ActionsStore.h"

#include "api/core/APIError.h"
#include "api/core/WorkspacePin.h"
#include "kit/cache/DiskCache.h"
#include "kit/errors/PresentableError.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/ActionArranger.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

using namespace Qt::StringLiterals;

namespace orvane {

ActionsStore::ActionsStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                           SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent) {}

void ActionsStore::setView(WaitingView view) {
    if (!assignChanged(m_view, std::move(view)))
        return;
    Q_EMIT viewChanged();
    refresh(); // runs on by itself; its outcome lands in load()
}

void ActionsStore::setState(WaitingQuery::State state) {
    if (!assignChanged(m_state, state))
        return;
    Q_EMIT stateChanged();
    refresh();
}

void ActionsStore::setKindFilter(std::optional<WaitingItemType> kind) {
    if (!assignChanged(m_kindFilter, std::move(kind)))
        return;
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
    if (assignChanged(m_list, std::move(list)))
        Q_EMIT listChanged();
}

void ActionsStore::setSections(QList<ActionSection> sections) {
    if (assignChanged(m_sections, std::move(sections)))
        Q_EMIT sectionsChanged();
}

void ActionsStore::setWaitingCount(qint64 count) {
    if (assignChanged(m_waitingCount, count))
        Q_EMIT waitingCountChanged();
}

void ActionsStore::updateLoad(const LoadTransition& transition) {
    transition(m_load);
    Q_EMIT loadChanged();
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

std::optional<CacheKey> ActionsStore::listKey(const WaitingView& view) const {
    return workspaceKey(
        [&view](const WorkspaceScope& scope) { return CacheKey::actions(scope, view.wireValue()); });
}

QCoro::Task<void> ActionsStore::restoreAndRefresh() {
    const RecordWrites::Asked scope = asked();
    const WaitingView view = m_view;
    // Shown only while it still fits: neither the workspace nor the view moved on. Only open
    // lists are cached.
    const auto fits = [this, scope, view] {
        return stillAsked(scope) && m_view == view && m_state == WaitingQuery::State::open;
    };
    const bool kept = co_await restoreCached<WaitingList>(
        listKey(view), [this] { return !m_list; },
        [this](WaitingList cached) {
            setList(std::move(cached));
            rebuildSections();
        },
        fits);
    if (kept)
        co_await refresh();
}

QCoro::Task<void> ActionsStore::refresh() {
    QPointer<ActionsStore> self(this);
    if (!m_api)
        co_return; // no back end yet: nothing to ask
    const quint64 generation = ++m_generation;
    // Everything the answer belongs to is taken now: by the time it arrives the person may
    // have changed the view or the state, or the workspace may have changed.
    const RecordWrites::Asked scope = asked();
    WaitingQuery query;
    query.view = m_view;
    query.state = m_state;
    if (query.state == WaitingQuery::State::open)
        query.include = {WaitingQuery::includeUpcoming, WaitingQuery::includeNoNextStep};
    const std::optional<CacheKey> key =
        query.state == WaitingQuery::State::open ? listKey(query.view) : std::nullopt;

    updateLoad([](LoadState& load) { load.beginRefresh(); });
    ServiceAPI api = m_api;
    const std::optional<Attempt<WaitingList>> read =
        co_await readShown(shownBy(u"ActionsStore"), [&] { return api.actions().listWaiting(query); });
    if (!self)
        co_return;
    // A newer request is on its way: it owns the list, the load state and the cache.
    if (generation != m_generation)
        co_return;
    if (!read) {
        updateLoad([](LoadState& load) { load.endRefresh(); });
        co_return;
    }
    Attempt<WaitingList> outcome = *read;
    const bool sameWorkspace = stillAsked(scope);
    if (!outcome.answer) {
        if (sameWorkspace)
            updateLoad([failure = outcome.failure](LoadState& load) { load.fail(failure); });
        else
            updateLoad([](LoadState& load) { load.endRefresh(); });
        co_return;
    }
    if (sameWorkspace) {
        setList(outcome.answer);
        setWaitingCount(outcome.answer->counts.total);
        rebuildSections();
        const QDateTime at = now();
        updateLoad([at](LoadState& load) { load.succeed(at); });
    } else {
        updateLoad([](LoadState& load) { load.endRefresh(); });
        co_return; // another turn's: kept nowhere
    }
    // The answer is the asked view's, whatever is selected now.
    co_await writeCached(key, std::move(*outcome.answer));
}

QCoro::Task<void> ActionsStore::refreshBadge() {
    QPointer<ActionsStore> self(this);
    if (!m_api)
        co_return;
    const RecordWrites::Asked scope = asked();
    ServiceAPI api = m_api;
    // A failure keeps the badge's last count.
    const std::optional<qint64> count = co_await answerOrNone([&] { return api.actions().waitingCount(); });
    if (!self || !stillAsked(scope))
        co_return;
    m_badgeAnswered = true;
    if (count)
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

bool resolutionLanded(const WaitingResolution& resolution, const WaitingResolveResult& held) {
    switch (resolution.kind) {
    case WaitingResolution::Kind::unsnooze:
        return held.item.has_value();
    case WaitingResolution::Kind::reassign:
        return !held.item || held.item->ownerId == resolution.toUserId;
    default: // it leaves the open items
        return !held.item.has_value();
    }
}

QCoro::Task<WaitingResolveResult> ActionsStore::resolve(QString itemId, WaitingResolution resolution) {
    QPointer<ActionsStore> self(this);
    ServiceAPI api = m_api;
    WaitingResolveResult shown;
    shown.before.key = itemId;
    if (m_list) {
        for (const WaitingItem& item : m_list->items + m_list->upcoming.value_or(QList<WaitingItem>())) {
            if (item.key == itemId)
                shown.before = item;
        }
    }
    // After a lost answer the open list read again says where the item stands now.
    WaitingQuery query;
    query.view = m_view;
    const auto reread = [api, query, shown]() -> QCoro::Task<WaitingResolveResult> {
        const WaitingList list = co_await api.actions().listWaiting(query);
        WaitingResolveResult held = shown;
        for (const WaitingItem& item : list.items) {
            if (item.key == shown.before.key)
                held.item = item;
        }
        co_return held;
    };
    const auto landed = [&resolution](const WaitingResolveResult& held) {
        return resolutionLanded(resolution, held);
    };
    RecordWrite<WaitingResolveResult> write{RecordKey::waiting(itemId),
                                            QStringLiteral("\u201c%1\u201d").arg(shown.before.title),
                                            [&] { return api.actions().resolveWaiting(itemId, resolution); },
                                            reread,
                                            landed,
                                            {}};
    const WriteOutcome<WaitingResolveResult> outcome = co_await writes().outcomeOf(std::move(write));
    if (self && outcome.held)
        co_await self->refresh();
    WaitingResolveResult result = answerOrThrow(outcome);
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
    const auto refreshed = [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->refresh();
    };
    RecordWrite<CrmActivity> write{RecordKey::followUp.list(),
                                   QStringLiteral("the new follow-up \u201c%1\u201d").arg(input.title),
                                   [&] { return api.crm().createActivity(input); },
                                   listedThenUnconfirmed<CrmActivity>(refreshed),
                                   {},
                                   {}};
    CrmActivity created = co_await writes().write(std::move(write));
    if (self)
        co_await self->refresh();
    co_return created;
}

QCoro::Task<void> ActionsStore::updateFollowUp(WaitingItem item, InputMaker makeInput) {
    if (item.subjectKind != u"follow_up"_s)
        co_return;
    QPointer<ActionsStore> self(this);
    ServiceAPI api = m_api;
    const QString id = item.subjectId;
    // The follow-up is read in the change's own turn: a change of it made just before, still on
    // its way, is then the record and the revision this one builds on, not undone by it.
    auto sent = std::make_shared<std::optional<ActivityInput>>();
    auto readFailed = std::make_shared<bool>(false); // then a failure is the read's, not the change's
    const auto send = [api, id, makeInput, sent, readFailed]() -> QCoro::Task<CrmActivity> {
        // Read as the send starts: the change after the read goes to the same workspace.
        const std::optional<RoadTurn> turn = WorkspacePin::standing();
        const Attempt<CrmActivity> read = co_await attempt([&] { return api.crm().getActivity(id); });
        if (!read.answer) {
            *readFailed = true;
            std::rethrow_exception(read.failure);
        }
        const CrmActivity activity = *read.answer;
        *sent = makeInput(activity);
        QCoro::Task<CrmActivity> update = [&] {
            std::optional<WorkspacePin> pin;
            if (turn)
                pin.emplace(*turn);
            return api.crm().updateActivity(activity.id, **sent, activity.revision);
        }();
        co_return co_await std::move(update);
    };
    // After a lost answer the follow-up read again tells whether it holds the new status and due
    // instant.
    RecordWrite<CrmActivity> write{RecordKey::followUp(id),
                                   QStringLiteral("the follow-up \u201c%1\u201d").arg(item.title),
                                   send,
                                   [api, id] { return api.crm().getActivity(id); },
                                   [sent](const CrmActivity& held) {
                                       return *sent && held.status == (*sent)->status &&
                                              held.dueAt == (*sent)->dueAt;
                                   },
                                   {}};
    const WriteOutcome<CrmActivity> outcome = co_await writes().outcomeOf(std::move(write));
    // Only the update's own 409 means the revision moved on; any other failure is the caller's to
    // show as it came, after the list shows what the service holds when it was read again.
    bool conflict = false;
    try {
        if (outcome.failure)
            std::rethrow_exception(outcome.failure);
    } catch (const APIError& error) {
        conflict = !*readFailed && error.kind() == APIError::Kind::server && error.status() == 409;
    } catch (...) {
    }
    if (self && (!outcome.failure || conflict || outcome.held))
        co_await self->refresh();
    if (conflict)
        throw PresentableError::followUpConflict();
    answerOrThrow(outcome);
}

} // namespace orvane
