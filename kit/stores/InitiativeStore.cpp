#include "kit/stores/InitiativeStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>

namespace orvane {

const std::array<InitiativeView, 3>& allInitiativeViews() {
    static const std::array<InitiativeView, 3> views{InitiativeView::active, InitiativeView::planned,
                                                     InitiativeView::all};
    return views;
}

QString rawValue(InitiativeView view) {
    switch (view) {
    case InitiativeView::planned:
        return QStringLiteral("planned");
    case InitiativeView::all:
        return QStringLiteral("all");
    case InitiativeView::active:
        break;
    }
    return QStringLiteral("active");
}

std::optional<InitiativeView> initiativeViewFromRaw(const QString& raw) {
    for (InitiativeView view : allInitiativeViews()) {
        if (rawValue(view) == raw)
            return view;
    }
    return std::nullopt;
}

QString title(InitiativeView view) {
    switch (view) {
    case InitiativeView::planned:
        return QStringLiteral("Planned");
    case InitiativeView::all:
        return QStringLiteral("All initiatives");
    case InitiativeView::active:
        break;
    }
    return QStringLiteral("Active");
}

InitiativeStore::InitiativeStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                                 SessionStore* session, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_workspace(workspace)
    , m_session(session) {}

void InitiativeStore::setView(InitiativeView view) {
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT changed();
}

QList<Initiative> InitiativeStore::visibleInitiatives() const {
    if (m_view == InitiativeView::all)
        return m_initiatives;
    QList<Initiative> shown;
    for (const Initiative& initiative : m_initiatives) {
        const auto status = initiative.status.kind();
        const bool visible = m_view == InitiativeView::active ? status == InitiativeStatus::active
                                                              : status == InitiativeStatus::proposed ||
                                                                    status == InitiativeStatus::planned;
        if (visible)
            shown.append(initiative);
    }
    return shown;
}

QCoro::Task<void> InitiativeStore::restoreAndRefresh() {
    QPointer<InitiativeStore> self(this);
    if (m_initiatives.isEmpty() && m_workspace && m_cache) {
        if (const auto scope = m_workspace->workspaceScope()) {
            std::shared_ptr<DiskCache> cache = m_cache;
            const CacheKey key = CacheKey::initiatives(*scope);
            const std::optional<QList<Initiative>> cached = co_await cache->read<QList<Initiative>>(key);
            if (!self)
                co_return;
            if (cached && m_initiatives.isEmpty()) {
                setInitiatives(*cached);
                updateLoad([](LoadState& load) { load.markRestored(); });
            }
        }
    }
    co_await refresh();
}

QCoro::Task<void> InitiativeStore::refresh() {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    updateLoad([](LoadState& load) { load.beginRefresh(); });
    OffsetPage page{pageLimit, 0};
    std::optional<QList<Initiative>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await api.planning().listInitiatives(std::nullopt, false, false, page);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!answer) {
        updateLoad([failure](LoadState& load) { load.fail(failure); });
        co_return;
    }
    setInitiatives(*answer);
    const QDateTime at = now();
    updateLoad([at](LoadState& load) { load.succeed(at); });
    const auto scope = m_workspace ? m_workspace->workspaceScope() : std::nullopt;
    if (scope && m_cache) {
        std::shared_ptr<DiskCache> cache = m_cache;
        const CacheKey key = CacheKey::initiatives(*scope);
        co_await cache->write(*answer, key);
    }
}

QCoro::Task<std::optional<InitiativeDetail>> InitiativeStore::loadDetail(QString id) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    auto briefTask = [](ServiceAPI api, QString id) -> QCoro::Task<std::optional<GenericResumeContext>> {
        std::optional<GenericResumeContext> brief;
        try {
            brief = co_await api.planning().fetchPlanningResume(EntityType::initiative, id);
        } catch (...) {
            brief.reset();
        }
        co_return brief;
    }(api, id);

    std::optional<InitiativeDetail> detail;
    try {
        detail = co_await api.planning().fetchInitiative(id);
    } catch (...) {
        detail.reset();
    }
    if (self && detail) {
        m_details.insert(id, *detail);
        Q_EMIT changed();
    }
    std::optional<GenericResumeContext> brief = co_await briefTask;
    if (!self) {
        std::optional<InitiativeDetail> none;
        co_return none;
    }
    if (brief) {
        m_briefs.insert(id, *brief);
        Q_EMIT changed();
    }
    std::optional<InitiativeDetail> current;
    if (const auto it = m_details.constFind(id); it != m_details.cend())
        current = *it;
    co_return current;
}

QCoro::Task<Initiative> InitiativeStore::create(CreateInitiativeInput input) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    Initiative created = co_await api.planning().createInitiative(std::move(input));
    if (self) {
        QList<Initiative> list = m_initiatives;
        list.prepend(created);
        setInitiatives(std::move(list));
    }
    co_return created;
}

QCoro::Task<Initiative> InitiativeStore::update(QString id, UpdateInitiativeInput input) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    Initiative answer = co_await api.planning().updateInitiative(id, std::move(input));
    if (self)
        applyAnswer(id, answer);
    co_return answer;
}

QCoro::Task<Initiative> InitiativeStore::setArchived(QString id, bool archived) {
    UpdateInitiativeInput input;
    input.archived = archived;
    Initiative answer = co_await update(std::move(id), std::move(input));
    co_return answer;
}

QCoro::Task<void> InitiativeStore::postUpdate(QString initiativeId, Health health, QString bodyMd) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    PostStatusUpdateInput input{std::move(health), std::move(bodyMd)};
    co_await api.planning().postInitiativeUpdate(initiativeId, std::move(input));
    if (self)
        co_await loadDetail(initiativeId);
}

QCoro::Task<void> InitiativeStore::editUpdate(QString initiativeId, QString updateId, Health health,
                                              QString bodyMd) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    EditStatusUpdateInput input = EditStatusUpdateInput::content(std::move(health), std::move(bodyMd));
    co_await api.planning().editInitiativeUpdate(initiativeId, updateId, std::move(input));
    if (self)
        co_await loadDetail(initiativeId);
}

QCoro::Task<void> InitiativeStore::setUpdateArchived(QString initiativeId, QString updateId, bool archived) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    EditStatusUpdateInput input = EditStatusUpdateInput::archived(archived);
    co_await api.planning().editInitiativeUpdate(initiativeId, updateId, std::move(input));
    if (self)
        co_await loadDetail(initiativeId);
}

void InitiativeStore::applyAnswer(const QString& id, const Initiative& answer) {
    QList<Initiative> list = m_initiatives;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Initiative& listed) { return listed.id == id; });
    // Archiving takes an initiative out of the list at once; restoring puts it back first.
    if (found != list.end()) {
        if (answer.archivedAt)
            list.erase(found);
        else
            *found = answer;
    } else if (!answer.archivedAt) {
        list.prepend(answer);
    }
    setInitiatives(std::move(list));
    if (const auto it = m_details.find(id); it != m_details.end() && it->initiative != answer) {
        it->initiative = answer;
        Q_EMIT changed();
    }
}

void InitiativeStore::setInitiatives(QList<Initiative> value) {
    if (m_initiatives == value)
        return;
    m_initiatives = std::move(value);
    Q_EMIT changed();
}

void InitiativeStore::updateLoad(const std::function<void(LoadState&)>& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
