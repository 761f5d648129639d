#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/core/Coding.h"
#include "api/core/RecordIds.h"
#include "kit/app/ServiceAPI.h"
#include "kit/cache/CacheKey.h"
#include "kit/cache/DiskCache.h"
#include "kit/stores/LoadState.h"
#include "kit/stores/StoreLoads.h"
#include "kit/writes/RecordWrites.h"
#include "kit/writes/ShownRecords.h"
#include "kit/writes/WriteOutcome.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <type_traits>
#include <utility>

namespace orvane {

class RecordWrites;
class StoreWrites;
class SessionStore;
class WorkspaceStore;

// Sets a stored value; true when it changed, so that the caller tells its observers.
template <class T, class U>
bool assignChanged(T& stored, U&& value) {
    if (stored == value)
        return false;
    stored = std::forward<U>(value);
    return true;
}

// A request whose failure means only that there is nothing: none instead of the failure.
template <class Request>
QCoro::Task<std::optional<RequestValue<Request>>> answerOrNone(Request request) {
    Attempt<RequestValue<Request>> outcome = co_await attempt(std::move(request));
    co_return std::move(outcome.answer);
}

// The record with `id` in a list read again after a lost answer; one that is not there cannot
// confirm the write, which then fails as unconfirmed.
template <class T>
T heldRecord(const QList<T>& list, const QString& id) {
    const qsizetype at = indexOfId(list, id);
    if (at < 0)
        std::rethrow_exception(unconfirmedWriteFailure());
    return list.at(at);
}

// Whether `record` (a record as the service encodes it) already carries every change of `input`
// (a write's body): each value sent stands in the record under the same name, a null or an
// absent value alike; "archived" and "completed" are read from "archivedAt" and "completedAt". A value the
// record has no place for cannot be confirmed, so the record does not hold it.
bool jsonHoldsChanges(const QJsonValue& record, const QJsonValue& input);
template <class Record, class Input>
bool holdsChanges(const Record& record, const Input& input) {
    return jsonHoldsChanges(encodeValue(record), encodeValue(input));
}

// Sends a creation, which the service takes more than once if it comes more than once. When its
// answer is lost in transit (the service may have made the record), `reread` reads again the list
// it lands in, so the page shows what the service holds, and the creation fails with
// `unconfirmedWriteFailure`: which listed record is the new one cannot be told, and trying again
// could make a second. Any other failure is passed on as it came.
template <class Create, class Reread>
QCoro::Task<RequestValue<Create>> createdOrReread(Create create, Reread reread) {
    Attempt<RequestValue<Create>> sent = co_await attempt(std::move(create));
    if (!sent.failure)
        co_return std::move(*sent.answer);
    if (!isLostInTransitFailure(sent.failure))
        std::rethrow_exception(sent.failure);
    co_await attempt(std::move(reread));
    std::rethrow_exception(unconfirmedWriteFailure());
}

// The value held under `key`; none when there is none.
template <class K, class V>
std::optional<V> heldValue(const QHash<K, V>& hash, const K& key) {
    const auto it = hash.constFind(key);
    return it == hash.cend() ? std::nullopt : std::optional<V>(*it);
}

// `list` with `record` put first, once: a list read while the record was being made may hold it
// already.
template <class T>
QList<T> withFirst(QList<T> list, const T& record) {
    list.removeIf([&record](const T& listed) { return listed.id == record.id; });
    list.prepend(record);
    return list;
}

// `list` with `record` in its place, or last when it holds none of that id.
template <class T>
QList<T> withRecord(QList<T> list, const T& record) {
    for (T& listed : list) {
        if (listed.id == record.id) {
            listed = record;
            return list;
        }
    }
    list.append(record);
    return list;
}

// `list` followed by the records of `page` that it does not hold yet, each once (by id).
template <class T>
QList<T> withNewRecords(const QList<T>& list, const QList<T>& page) {
    QSet<QString> held;
    held.reserve(list.size() + page.size());
    for (const T& record : list)
        held.insert(record.id);
    QList<T> merged = list;
    for (const T& record : page) {
        if (!held.contains(record.id)) {
            held.insert(record.id);
            merged.append(record);
        }
    }
    return merged;
}

// A store of the signed-in workspace's content: made with the service, the disk cache, the
// workspace store (cache scope, directory, team scope) and the session store, and loading its
// content in the same steps as every other store: the cached copy while nothing is shown yet,
// then the service's answer, with the load state through both.
class AbstractStore : public QObject, public StoreLoads {
    Q_OBJECT
public:
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

    // Asks the service for the store's content again and shows it, in the workspace current as
    // it asks.
    virtual QCoro::Task<void> refresh() = 0;
    // Its refresh; a store that pages names its later pages too.
    QList<Load> loads() override;

protected:
    using LoadTransition = std::function<void(LoadState&)>;

    AbstractStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                  SessionStore* session, QObject* parent);

    // Applies a transition to the store's load state and tells its observers.
    virtual void updateLoad(const LoadTransition& transition) = 0;

    // The signed-in person's current workspace; none while there is none.
    std::optional<WorkspaceScope> workspaceScope() const;
    // The entry `make` names for the current workspace; none without a workspace or a cache.
    template <class MakeKey>
    std::optional<CacheKey> workspaceKey(MakeKey make) const {
        const std::optional<WorkspaceScope> scope = m_cache ? workspaceScope() : std::nullopt;
        return scope ? std::optional<CacheKey>(make(*scope)) : std::nullopt;
    }

    // The first step of a load. While `showsNothing` holds, the copy cached under `key` is
    // read on the cache's thread; it is handed to `show` and the load marked restored when it
    // was found, nothing was shown meanwhile, no write of the records `shown` names
    // (`shownBy`) was answered meanwhile and `fits` (when given) still holds. The copy is shown
    // in an event-loop turn of its own, after the paints already asked for: the page first
    // paints what it has. False when the store went away meanwhile, and the load ends there.
    template <class T>
    QCoro::Task<bool> restoreCached(std::optional<CacheKey> key, std::function<bool()> showsNothing,
                                    std::function<void(T)> show, std::function<bool()> fits = {},
                                    QStringList shown = {}) {
        QPointer<AbstractStore> self(this);
        if (!key || !m_cache || !showsNothing())
            co_return true;
        const quint64 askedAt = road().clock();
        std::shared_ptr<DiskCache> cache = m_cache;
        std::optional<T> cached = co_await cache->read<T>(*key);
        if (!self)
            co_return false;
        if (cached)
            co_await afterPaints();
        if (!self)
            co_return false;
        if (cached && showsNothing() && (!fits || fits()) &&
            (shown.isEmpty() || !road().writtenSince(shown, askedAt))) {
            show(std::move(*cached));
            updateLoad([](LoadState& load) { load.markRestored(); });
        }
        co_return true;
    }

    // Resumes once the events already waiting, the paints among them, have run.
    static QCoro::Task<void> afterPaints();

    // The answer of a request for the content is handed to `show` and the load marked loaded
    // now; a failure is kept in the load beside what is shown. True when there was an answer.
    template <class T>
    bool showOutcome(const Attempt<T>& outcome, const std::function<void(const T&)>& show) {
        if (!outcome.answer) {
            updateLoad([failure = outcome.failure](LoadState& load) { load.fail(failure); });
            return false;
        }
        show(*outcome.answer);
        const QDateTime at = now();
        updateLoad([at](LoadState& load) { load.succeed(at); });
        return true;
    }

    // The session turn a request is asked in, taken as it is made (`RecordWrites::Asked`).
    RecordWrites::Asked asked() { return road().asked(); }
    // Whether the turn a request was asked in is the current one still: an answer for another
    // (another workspace, or the same one left and come back to) is neither shown nor cached,
    // since it is not this turn's.
    bool stillAsked(const RecordWrites::Asked& asked) { return road().isCurrent(asked); }

    // The second step: the load turns refreshing, the request runs and its outcome is shown
    // (`showOutcome`), unless the store went away, the workspace it was asked in is no longer
    // the current one or `fits` (when given) says the answer no longer belongs to what is shown.
    // Gives the answer that was shown. Its cache key is to be taken before it, in the scope asked.
    // With `shown`, the records the answer shows (`shownBy`), the request is a read fenced by
    // their writes (`readShown`): an answer that writes overtook is not shown.
    template <class Request>
    QCoro::Task<std::optional<RequestValue<Request>>>
    refreshContent(Request request, std::function<void(const RequestValue<Request>&)> show,
                   std::function<bool()> fits = {}, QStringList shown = {}) {
        QPointer<AbstractStore> self(this);
        const RecordWrites::Asked asked = this->asked();
        updateLoad([](LoadState& load) { load.beginRefresh(); });
        std::optional<Attempt<RequestValue<Request>>> outcome = co_await readShown(std::move(shown), request);
        if (!self)
            co_return std::nullopt;
        // Another turn's answer ends the refresh and leaves what is shown as it is.
        if (!outcome || !stillAsked(asked)) {
            updateLoad([](LoadState& load) { load.endRefresh(); });
            co_return std::nullopt;
        }
        if ((fits && !fits()) || !showOutcome(*outcome, show))
            co_return std::nullopt;
        co_return std::move(outcome->answer);
    }

    // A read of the records `shown` names, never older than their writes on the store's road
    // (`RecordWrites::read`): none when writes overtook it each time it was asked, and what they
    // left stands. With nothing named it is a plain read.
    template <class Request>
    QCoro::Task<std::optional<Attempt<RequestValue<Request>>>> readShown(QStringList shown, Request request) {
        if (shown.isEmpty()) {
            std::optional<Attempt<RequestValue<Request>>> plain =
                co_await road().readInTurn(std::move(request));
            co_return plain;
        }
        std::optional<Attempt<RequestValue<Request>>> fenced =
            co_await road().read(std::move(shown), std::move(request));
        co_return fenced;
    }

    // Keeps content under `key`, when there is one and the person it belongs to is still the
    // one signed in: their folder is cleared as they sign out, and an answer arriving later must
    // not put it back. A failed write is dropped.
    template <class T>
    QCoro::Task<void> writeCached(std::optional<CacheKey> key, T value) {
        if (!key || !m_cache || !signedInOwner(*key))
            co_return;
        std::shared_ptr<DiskCache> cache = m_cache;
        co_await cache->write(std::move(value), *key);
    }

    // Whether the account `key` belongs to (when it names one) is the signed-in person's.
    bool signedInOwner(const CacheKey& key) const;

    // The one road every write of the store goes by (see RecordWrites), with the store named as
    // the writes' sender.
    StoreWrites writes();
    // That road itself, whose reads (`readShown`) are fenced by its writes.
    RecordWrites& road();

    ServiceAPI m_api;
    std::shared_ptr<DiskCache> m_cache;
    QPointer<WorkspaceStore> m_workspace;
    QPointer<SessionStore> m_session;
};

} // namespace orvane
