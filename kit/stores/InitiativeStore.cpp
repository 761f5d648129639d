/*
 * Keeps one page of initiatives, plus the details and briefs opened so far, and changes them
 * through the service. A refresh replaces the list and writes it to the disk cache. Creating or
 * updating an initiative patches the list from the service's answer, while status updates change
 * nothing locally and have the whole detail read again. Coroutines hold a QPointer to the store
 * and test it after a wait before touching members, since the store can be destroyed meanwhile.
 * Nearly all state is announced through the single changed signal.
 */
#include "kit/stores/InitiativeStore.h"

#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>

namespace orvane {

InitiativeStore::InitiativeStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                                 SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent) {}

// The signal goes out only when the view differs; readers then call visibleInitiatives again,
// because the filtered list is not stored anywhere.
void InitiativeStore::setView(InitiativeView view) {
    if (assignChanged(m_view, view))
        Q_EMIT changed();
}

// Keeps the order of the full list. With one active, one proposed and one planned initiative, the
// active view gives one row, the planned view two and the all view three. An initiative of any
// further status shows only under all.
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

// The setter goes through setInitiatives, so a cached list equal to the shown one emits nothing.
// The service is asked only when the restore reports true.
QCoro::Task<void> InitiativeStore::restoreAndRefresh() {
    const bool kept = co_await restoreCached<QList<Initiative>>(
        workspaceKey(&CacheKey::initiatives), [this] { return m_initiatives.isEmpty(); },
        [this](QList<Initiative> cached) { setInitiatives(std::move(cached)); });
    if (kept)
        co_await refresh();
}

QCoro::Task<void> InitiativeStore::refresh() {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    // Only the first page is ever asked for, so an initiative beyond pageLimit is missing from the
    // list although its detail can still be loaded by id.
    const OffsetPage page{pageLimit, 0};
    // Kept under the workspace it is asked in, whichever is current by the answer.
    const std::optional<CacheKey> key = workspaceKey(&CacheKey::initiatives);
    const std::function<bool()> always;
    const std::optional<QList<Initiative>> shown = co_await refreshContent(
        [&] { return api.planning().listInitiatives(std::nullopt, false, false, page); },
        [this](const QList<Initiative>& initiatives) { setInitiatives(initiatives); }, always,
        shownBy(u"InitiativeStore"));
    if (self && shown)
        co_await writeCached(key, *shown);
}

QCoro::Task<std::optional<InitiativeDetail>> InitiativeStore::loadDetail(QString id) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    // QCoro tasks start at once, so the brief is already being fetched while the detail is read
    // below, and the two waits overlap instead of adding up.
    auto briefTask =
        answerOrNone([&] { return api.planning().fetchPlanningResume(EntityType::initiative, id); });
    // Fenced by the initiatives' writes: a detail asked before one landed is asked again.
    std::optional<Attempt<InitiativeDetail>> read =
        co_await readShown(shownBy(u"InitiativeStore"), [&] { return api.planning().fetchInitiative(id); });
    const std::optional<InitiativeDetail> detail = read ? std::move(read->answer) : std::nullopt;
    // The detail is stored and announced without waiting for the brief, so a slow or failed brief
    // does not hold it back.
    if (self && detail) {
        m_details.insert(id, *detail);
        Q_EMIT changed();
    }
    // Awaited before the check on the store, even when the store is gone: the brief's request
    // refers to api and id in this coroutine's frame, which must outlive it.
    std::optional<GenericResumeContext> brief = co_await briefTask;
    if (!self) {
        std::optional<InitiativeDetail> none;
        co_return none;
    }
    if (brief) {
        m_briefs.insert(id, *brief);
        Q_EMIT changed();
    }
    // Answers from the stored details, not from this read alone, so after a failed read the caller
    // still gets a detail fetched earlier, or none if there never was one.
    co_return heldValue(m_details, id);
}

QCoro::Task<Initiative> InitiativeStore::create(CreateInitiativeInput input) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    const auto refreshed = [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->refresh();
    };
    // A new initiative has no id to read it back by, so the step that stands where update passes
    // its reread refreshes the list instead, and no check of held changes is given. The write is
    // awaited here, which keeps the api and input captured by reference alive.
    RecordWrite<Initiative> write{RecordKey::initiative.list(),
                                  QStringLiteral("the new initiative \u201c%1\u201d").arg(input.name),
                                  [&] { return api.planning().createInitiative(input); },
                                  listedThenUnconfirmed<Initiative>(refreshed),
                                  {},
                                  [self](const Initiative& created) {
                                      // The write can finish after the store is destroyed; the
                                      // answer then still reaches the caller, but no list is
                                      // touched.
                                      if (self)
                                          self->setInitiatives(withFirst(self->m_initiatives, created));
                                  }};
    Initiative created = co_await writes().write(std::move(write));
    co_return created;
}

QCoro::Task<Initiative> InitiativeStore::update(QString id, UpdateInitiativeInput input) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    // Captures copies and not the store, so reading the initiative again works whether or not the
    // store still exists.
    const auto reread = [api, id]() -> QCoro::Task<Initiative> {
        const InitiativeDetail detail = co_await api.planning().fetchInitiative(id);
        co_return detail.initiative;
    };
    // Keyed by this one initiative, unlike a create, which is keyed by the list. The held record
    // is compared with the requested input, and applyAnswer then brings both the list and an
    // opened detail in line with it.
    RecordWrite<Initiative> write{RecordKey::initiative(id),
                                  initiativeNamed(id),
                                  [&] { return api.planning().updateInitiative(id, input); },
                                  reread,
                                  [input](const Initiative& held) { return holdsChanges(held, input); },
                                  [self, id](const Initiative& held) {
                                      if (self)
                                          self->applyAnswer(id, held);
                                  }};
    Initiative answer = co_await writes().write(std::move(write));
    co_return answer;
}

QCoro::Task<Initiative> InitiativeStore::setArchived(QString id, bool archived) {
    UpdateInitiativeInput input;
    input.archived = archived;
    // Only the archived field is set in the input. Taking the row out or putting it back happens
    // in applyAnswer, reached through update.
    Initiative answer = co_await update(std::move(id), std::move(input));
    co_return answer;
}

QCoro::Task<void> InitiativeStore::postUpdate(QString initiativeId, Health health, QString bodyMd) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    PostStatusUpdateInput input{std::move(health), std::move(bodyMd)};
    const auto refreshed = [self, initiativeId]() -> QCoro::Task<void> {
        if (self)
            co_await self->loadDetail(initiativeId);
    };
    // The line the assistant posts in too: the initiative's updates, which its own fields do not carry.
    RecordWrite<InitiativeUpdate> write{
        RecordKey::initiativeUpdates(initiativeId),
        QStringLiteral("the status update of ") + initiativeNamed(initiativeId),
        [&] { return api.planning().postInitiativeUpdate(initiativeId, input); },
        listedThenUnconfirmed<InitiativeUpdate>(refreshed),
        {},
        {}};
    // An error thrown here skips the reload below. The write has no step that applies its answer,
    // so the reload is what makes the new status update visible.
    co_await writes().write(std::move(write));
    if (self)
        co_await loadDetail(initiativeId);
}

// Looks in the full list, not the filtered one, so the view does not matter. An initiative that is
// not listed, such as one just archived, gets the general wording.
QString InitiativeStore::initiativeNamed(const QString& id) const {
    const qsizetype at = indexOfId(m_initiatives, id);
    return at >= 0 ? QStringLiteral("the initiative \u201c%1\u201d").arg(m_initiatives.at(at).name)
                   : QStringLiteral("an initiative");
}

// Edits a status update; after a lost answer the initiative read again tells whether it holds
// the edit.
QCoro::Task<void> InitiativeStore::editedUpdate(QString initiativeId, QString updateId,
                                                EditStatusUpdateInput input) {
    ServiceAPI api = m_api;
    // The status update is picked by its id out of the initiative's detail, so reading one back
    // costs a read of the whole initiative.
    const auto reread = [api, initiativeId, updateId]() -> QCoro::Task<InitiativeUpdate> {
        const InitiativeDetail detail = co_await api.planning().fetchInitiative(initiativeId);
        co_return heldRecord(detail.updates, updateId);
    };
    RecordWrite<InitiativeUpdate> write{
        RecordKey::initiativeUpdate(updateId),
        QStringLiteral("a status update of ") + initiativeNamed(initiativeId),
        [&] { return api.planning().editInitiativeUpdate(initiativeId, updateId, input); },
        reread,
        [input](const InitiativeUpdate& held) { return holdsChanges(held, input); },
        {}};
    co_await writes().write(std::move(write));
}

QCoro::Task<void> InitiativeStore::editUpdate(QString initiativeId, QString updateId, Health health,
                                              QString bodyMd) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    EditStatusUpdateInput input = EditStatusUpdateInput::content(std::move(health), std::move(bodyMd));
    // Changes the content only; setUpdateArchived follows the same path with an input that carries
    // the archived flag. Both reload the detail afterwards, because editedUpdate leaves the stored
    // one untouched.
    co_await editedUpdate(initiativeId, updateId, input);
    if (self)
        co_await loadDetail(initiativeId);
}

QCoro::Task<void> InitiativeStore::setUpdateArchived(QString initiativeId, QString updateId, bool archived) {
    QPointer<InitiativeStore> self(this);
    ServiceAPI api = m_api;
    EditStatusUpdateInput input = EditStatusUpdateInput::archived(archived);
    co_await editedUpdate(initiativeId, updateId, input);
    if (self)
        co_await loadDetail(initiativeId);
}

// Works on a copy, so setInitiatives can compare old and new and stay silent when nothing changed.
// With A and B listed, an archived answer for B leaves A; a later answer for B without an archive
// date gives B, A. An archived answer for an unlisted initiative leaves the list alone.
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
    // An opened detail carries its own copy of the initiative, which would go stale if only the
    // list were patched. Its updates and other parts stay as they were read.
    if (const auto it = m_details.find(id); it != m_details.end() && it->initiative != answer) {
        it->initiative = answer;
        Q_EMIT changed();
    }
}

void InitiativeStore::setInitiatives(QList<Initiative> value) {
    if (assignChanged(m_initiatives, std::move(value)))
        Q_EMIT changed();
}

// Signals on each transition without comparing, unlike the setters above.
void InitiativeStore::updateLoad(const LoadTransition& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
