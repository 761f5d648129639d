#include "kit/stores/IssueStore.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "api/core/WorkerPool.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/AbstractStore.h"
#include "kit/stores/IssueRollback.h"
#include "kit/workspace/LocalIssueUpdates.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"
#include "kit/writes/ShownRecords.h"

#include <qcoro/qcorofuture.h>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

namespace orvane {

namespace {

// Unconfirmed creations remembered for their retries; more than this many at once is not a
// person retrying.
constexpr qsizetype maxPendingCreates = 16;

std::optional<qsizetype> indexOfIssue(const QList<IssueListItem>& items, const QString& id) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).issue.id == id)
            return i;
    }
    return std::nullopt;
}

// Every row of the issue `id` shows `row`: a list that holds one issue twice (pages read while
// the list moved) shows one record.
void setRows(QList<IssueListItem>& items, const QString& id, const IssueListItem& row) {
    for (IssueListItem& item : items) {
        if (item.issue.id == id)
            item = row;
    }
}

// The strings and labels the workspace's directory holds already, by value, and the ids of the
// records (projects, cycles, initiatives, milestones) the list's issues name: an issue read from
// the service's answer holds a copy of each of its own, which a long list pays for once an issue.
// The records' ids are few against the issues and are not in the directory: each new one is kept
// for the pages after it.
class SharedValues {
public:
    SharedValues(const WorkspaceLookup& lookup, IssueStore::HeldValues held)
        : m_held(std::move(held)) {
        for (const Team& team : lookup.teams()) {
            add(team.id);
            add(team.workspaceId);
        }
        for (const WorkflowStatus& status : lookup.statuses())
            add(status.id);
        for (const User& user : lookup.users())
            add(user.id);
        for (const Label& label : lookup.labels())
            m_labels.insert(label.id, label);
    }

    // Each value equal to one held already shares the one held.
    void share(QList<IssueListItem>& items) {
        for (IssueListItem& item : items) {
            Issue& issue = item.issue;
            share(issue.workspaceId);
            share(issue.teamId);
            share(issue.statusId);
            for (std::optional<QString>* id : {&issue.assigneeId, &issue.creatorId}) {
                if (*id)
                    share(**id);
            }
            for (std::optional<QString>* id :
                 {&issue.projectId, &issue.cycleId, &issue.initiativeId, &issue.projectMilestoneId}) {
                if (*id && !(*id)->isEmpty())
                    shareRecord(**id);
            }
            if (!item.labels.isEmpty())
                shareLabels(item.labels);
        }
    }

    const IssueStore::HeldValues& held() const { return m_held; }

private:
    void add(const QString& value) {
        if (!value.isEmpty())
            m_strings.insert(value);
    }
    static void shareIn(const QSet<QString>& set, QString& value) {
        const auto known = set.constFind(value);
        if (known != set.cend() && known->constData() != value.constData())
            value = *known;
    }
    void share(QString& value) const { shareIn(m_strings, value); }
    void shareRecord(QString& value) {
        if (m_held.records.contains(value))
            shareIn(m_held.records, value);
        else
            m_held.records.insert(value);
    }
    // Issues with the same labels share one list of them, made of the directory's labels where
    // it holds them as they are. Never written in place: a list held elsewhere too (the demo's
    // answers share the demo's own) would become a copy of its own.
    void shareLabels(QList<Label>& labels) {
        QString key;
        for (const Label& label : std::as_const(labels))
            key += label.id + u'\n';
        const auto kept = m_held.labelLists.constFind(key);
        if (kept != m_held.labelLists.cend()) {
            if (kept->constData() != labels.constData() && *kept == labels)
                labels = *kept;
            return;
        }
        QList<Label> made;
        made.reserve(labels.size());
        for (const Label& label : std::as_const(labels)) {
            const auto known = m_labels.constFind(label.id);
            made.append(known != m_labels.cend() && *known == label ? *known : label);
        }
        labels = made;
        m_held.labelLists.insert(key, std::move(made));
    }

    QSet<QString> m_strings;
    QHash<QString, Label> m_labels;
    IssueStore::HeldValues m_held;
};

// A list with a later page appended, each issue once, what the page added, and the values the
// list's issues now share.
struct Appended {
    QList<IssueListItem> next;
    QList<IssueListItem> added;
    IssueStore::HeldValues held;
};

Appended appendPage(const QList<IssueListItem>& items, const QList<IssueListItem>& page,
                    SharedValues values) {
    // The page's issues ordered by id in one block, each kept at its first place: the list is
    // looked up in it, not the page in a set of every id of a long list. A set of a page of
    // thousands (a service answering at once) would leave its many small blocks free on a
    // worker, still resident.
    std::vector<qsizetype> byId(size_t(page.size()));
    std::iota(byId.begin(), byId.end(), qsizetype(0));
    const auto idAt = [&page](qsizetype at) -> const QString& { return page.at(at).issue.id; };
    std::stable_sort(byId.begin(), byId.end(), [&](qsizetype a, qsizetype b) { return idAt(a) < idAt(b); });
    std::vector<bool> kept(size_t(page.size()), true);
    qsizetype left = page.size();
    for (size_t i = 1; i < byId.size(); ++i) {
        if (idAt(byId[i]) == idAt(byId[i - 1])) {
            kept[size_t(byId[i])] = false;
            --left;
        }
    }
    for (const IssueListItem& item : items) {
        if (left == 0)
            break;
        const auto found = std::lower_bound(byId.begin(), byId.end(), item.issue.id,
                                            [&](qsizetype at, const QString& id) { return idAt(at) < id; });
        for (auto at = found; at != byId.end() && idAt(*at) == item.issue.id; ++at) {
            if (kept[size_t(*at)]) {
                kept[size_t(*at)] = false;
                --left;
            }
        }
    }
    Appended made;
    made.added.reserve(left);
    for (qsizetype at = 0; at < page.size(); ++at) {
        if (kept[size_t(at)])
            made.added.append(page.at(at));
    }
    values.share(made.added);
    made.held = values.held();
    // Made at its full size at once: growing a copy of 50,000 issues moves every one again.
    made.next.reserve(items.size() + made.added.size());
    made.next.append(items);
    made.next.append(made.added);
    return made;
}

// `appendPage` on a worker: copying a list of 50,000 issues holds the main thread longer than a
// frame. Held so that it is freed off the main thread: a list made for a list that has moved on
// meanwhile is its own last holder.
QFuture<std::shared_ptr<Appended>> appendLater(QList<IssueListItem> items, QList<IssueListItem> page,
                                               SharedValues values) {
    return QtConcurrent::run(WorkerPool::instance(),
                             [items = std::move(items), page = std::move(page), values = std::move(values)] {
                                 return WorkerPool::freedOffMainThread(appendPage(items, page, values));
                             });
}

} // namespace

IssueStore::IssueStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                       SessionStore* session, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_workspace(workspace)
    , m_session(session) {
    if (workspace && workspace->teamScope())
        m_filter.teamKey = workspace->teamScope()->key;
    // An issue's writes go out one after another through its detail store: one dropped from the
    // cache while they run comes back, or a later write would overtake them from a new store.
    m_detailStores.busy = [](const IssueDetailStore& store) { return store.hasWritesRunning(); };
}

// ---- state ---------------------------------------------------------------------------------

std::optional<WorkspaceScope> IssueStore::cacheScope() const {
    if (!m_workspace || !m_cache)
        return std::nullopt;
    return m_workspace->workspaceScope();
}

WorkspaceLookup IssueStore::lookup() const {
    return m_workspace ? m_workspace->lookup() : WorkspaceLookup::empty();
}

void IssueStore::setItems(QList<IssueListItem> value) {
    if (m_items == value)
        return;
    m_items = std::move(value);
    ++m_itemsChanges;
    Q_EMIT itemsChanged();
    Q_EMIT groupsChanged();
}

void IssueStore::setHasMore(bool value) {
    if (m_hasMore == value)
        return;
    m_hasMore = value;
    Q_EMIT hasMoreChanged();
}

void IssueStore::setLoad(LoadState value) {
    // Transitions count as changes made in place: observers hear of every one.
    m_load = std::move(value);
    Q_EMIT loadChanged();
}

void IssueStore::setLoadingMore(bool value) {
    if (m_isLoadingMore == value)
        return;
    m_isLoadingMore = value;
    Q_EMIT isLoadingMoreChanged();
}

void IssueStore::setMoreError(std::optional<PresentableError> value) {
    if (!m_moreError && !value)
        return;
    m_moreError = std::move(value);
    Q_EMIT moreErrorChanged();
}

void IssueStore::setPublishedFilter(std::optional<IssueFilter> value) {
    if (m_publishedFilter == value)
        return;
    m_publishedFilter = std::move(value);
    Q_EMIT publishedFilterChanged();
}

void IssueStore::publish(const QList<IssueListItem>& list) {
    const QDateTime at = now();
    // Mostly the service has filtered already: a list the local filter keeps whole is taken
    // as it is, shared rather than copied.
    const auto first = std::find_if(list.cbegin(), list.cend(),
                                    [&](const IssueListItem& item) { return !m_filter.includes(item, at); });
    if (first == list.cend()) {
        setItems(list);
    } else {
        QList<IssueListItem> kept;
        kept.reserve(list.size());
        for (const IssueListItem& item : list) {
            if (m_filter.includes(item, at))
                kept.append(item);
        }
        setItems(std::move(kept));
    }
    setPublishedFilter(m_filter);
}

void IssueStore::markLanded(const QList<IssueListItem>& list) {
    ++m_landingCount;
    for (const IssueListItem& item : list)
        m_landings.insert(item.issue.id, Landing{m_landingCount, m_landingCount});
}

void IssueStore::markIssueLanded(const QString& id) {
    ++m_landingCount;
    m_landings[id].issue = m_landingCount;
}

// ---- filter --------------------------------------------------------------------------------

void IssueStore::setFilter(IssueFilter filter) {
    if (m_filter == filter)
        return;
    const IssueFilter previous = m_filter;
    m_filter = std::move(filter);
    filterEdited(previous, false);
}

void IssueStore::editFilter(const std::function<void(IssueFilter&)>& edit) {
    const IssueFilter previous = m_filter;
    edit(m_filter);
    filterEdited(previous, true);
}

void IssueStore::filterEdited(const IssueFilter& previous, bool alwaysNotify) {
    const bool changed = previous != m_filter;
    if (changed || alwaysNotify)
        Q_EMIT filterChanged();
    if (changed) {
        // Each change reloads on its own; generations and filter checks keep only the newest.
        auto task = reload();
        Q_UNUSED(task);
    }
}

// ---- loading -------------------------------------------------------------------------------

QCoro::Task<void> IssueStore::restoreCached() {
    QPointer<IssueStore> self(this);
    const IssueFilter filter = m_filter;
    std::optional<QList<IssueListItem>> cached;
    if (filter.query.isEmpty()) {
        if (const auto scope = cacheScope()) {
            auto cache = m_cache;
            const CacheKey key = CacheKey::issues(*scope, filter.cacheKey());
            cached = co_await cache->read<QList<IssueListItem>>(key);
            if (!self)
                co_return;
        }
    }
    if (m_filter != filter)
        co_return; // a newer reload handles the newer filter
    if (cached) {
        markLanded(*cached);
        publish(*cached);
        LoadState next = m_load;
        next.markRestored();
        setLoad(next);
    } else if (m_publishedFilter != filter) {
        setHasMore(false);
        publish({});
        LoadState next = m_load;
        next.reset();
        setLoad(next);
    }
}

QCoro::Task<void> IssueStore::reload() {
    QPointer<IssueStore> self(this);
    if (m_publishedFilter == m_filter && !m_items.isEmpty()) {
        co_await refresh();
        co_return;
    }
    co_await restoreCached();
    if (!self)
        co_return;
    co_await refresh();
}

QCoro::Task<void> IssueStore::refresh() {
    QPointer<IssueStore> self(this);
    if (m_refreshTask)
        m_refreshTask->cancel();
    const quint64 generation = ++m_fetchGeneration;
    auto source = std::make_shared<CancellationSource>();
    m_refreshTask = source;
    co_await fetchFirstPage(generation, source->token());
    if (!self)
        co_return;
    if (m_refreshTask == source)
        m_refreshTask.reset();
}

void IssueStore::cancelRefresh() {
    if (!m_refreshTask)
        return;
    m_refreshTask->cancel();
    m_refreshTask.reset();
}

QCoro::Task<void> IssueStore::fetchFirstPage(quint64 generation, CancellationToken cancel) {
    QPointer<IssueStore> self(this);
    // A list the person scrolled past its first page is read back as far as it was shown, so that
    // the refresh leaves them among the rows they were reading.
    const qsizetype shown = m_publishedFilter == m_filter ? m_items.size() : 0;
    const quint64 landedBefore = m_landingCount;
    {
        LoadState next = m_load;
        next.beginRefresh();
        setLoad(next);
    }
    setHasMore(false);
    setMoreError(std::nullopt);
    const IssueFilter filter = m_filter;
    const IssueListQuery query = filter.listQuery(IssueFilter::pageSize);
    const std::optional<WorkspaceScope> scope = cacheScope();
    const QStringList fenced = shownBy(u"IssueStore");
    const RecordWrites::Asked turn = RecordWrites::of(m_workspace, this).asked();
    const quint64 askedAt = RecordWrites::of(m_workspace, this).clock();
    ServiceAPI api = m_api;

    const auto endRefresh = [this] {
        LoadState next = m_load;
        next.endRefresh();
        setLoad(next);
    };
    // Whether this refresh still owns the list: a newer refresh or filter takes it over, and one
    // cancelled or asked in a workspace turn that has ended stops showing nothing.
    const auto owns = [&] {
        if (generation != m_fetchGeneration || m_filter != filter)
            return false;
        if (cancel.isCancelled() || !RecordWrites::of(m_workspace, this).isCurrent(turn)) {
            endRefresh();
            return false;
        }
        return true;
    };
    // Whether a page read for this refresh is one to go on with; the load state says why not.
    const auto usable = [&](const std::optional<Attempt<QList<IssueListItem>>>& read) {
        if (generation != m_fetchGeneration)
            return false; // a newer refresh owns the list and the load state
        if (!read) {
            endRefresh();
            return false;
        }
        // An answer belongs to the filter it was asked for; the reload of a newer filter asks
        // again. An answer for another workspace is never shown.
        if (!owns())
            return false;
        if (!read->answer) {
            LoadState next = m_load;
            next.fail(read->failure);
            setLoad(next);
            return false;
        }
        return true;
    };

    // Asked again when a write of an issue overtook it: the list never shows an issue older than
    // its last change.
    const std::optional<Attempt<QList<IssueListItem>>> read =
        co_await RecordWrites::of(m_workspace, this).read(fenced, [&] {
            return api.issues().listIssues(query, cancel);
        });
    if (!self || !usable(read))
        co_return;
    QList<IssueListItem> firstPage = *read->answer;
    IssueStore::HeldValues held;
    {
        // A new first page: the records and labels its issues name start the list's own.
        SharedValues values(lookup(), {});
        values.share(firstPage);
        held = values.held();
    }
    QList<IssueListItem> list = firstPage;
    std::optional<IssueListQuery::KeysetCursor> cursor =
        firstPage.isEmpty() ? std::nullopt
                            : std::optional(IssueListQuery::KeysetCursor::after(firstPage.last()));
    bool more = firstPage.size() >= query.limit;
    int pages = 1;
    // The later pages one after another from the first, each fenced as the first is, joined on a
    // worker; the list is shown once, whole, so the rows under the person move once if at all.
    while (more && cursor && list.size() < shown && pages < refreshPageLimit) {
        IssueListQuery later = query;
        later.before = cursor;
        const std::optional<Attempt<QList<IssueListItem>>> pageRead =
            co_await RecordWrites::of(m_workspace, this).read(fenced, [&] {
                return api.issues().listIssues(later, cancel);
            });
        if (!self || !usable(pageRead))
            co_return;
        const QList<IssueListItem>& page = *pageRead->answer;
        QFuture<std::shared_ptr<Appended>> making = appendLater(list, page, SharedValues(lookup(), held));
        const std::shared_ptr<Appended> made = co_await making;
        if (!self || !owns())
            co_return;
        list = made->next;
        held = made->held;
        if (!page.isEmpty())
            cursor = IssueListQuery::KeysetCursor::after(page.last());
        more = page.size() >= query.limit;
        ++pages;
    }
    if (pages > 1 && RecordWrites::of(m_workspace, this).writtenSince(fenced, askedAt)) {
        // Each page was fenced only until it came: an issue written after its page came shows as
        // the write left it.
        QHash<QString, IssueListItem> landed;
        for (const IssueListItem& item : std::as_const(m_items)) {
            const Landing at = m_landings.value(item.issue.id);
            if (std::max(at.issue, at.labels) > landedBefore)
                landed.insert(item.issue.id, item);
        }
        if (!landed.isEmpty()) {
            for (IssueListItem& item : list) {
                const auto found = landed.constFind(item.issue.id);
                if (found != landed.cend())
                    item = *found;
            }
        }
    }
    m_heldValues = std::move(held);
    m_nextCursor = cursor;
    setHasMore(more);
    markLanded(list);
    publish(list);
    {
        LoadState next = m_load;
        next.succeed(now());
        setLoad(next);
    }
    if (filter.query.isEmpty() && scope) {
        auto cache = m_cache;
        const CacheKey key = CacheKey::issues(*scope, filter.cacheKey());
        co_await cache->write(firstPage, key); // as the service sent it, before the stale filter
    }
}

QList<StoreLoads::Load> IssueStore::loads() {
    return {{QStringLiteral("refresh"), false, [this] { return refresh(); }},
            {QStringLiteral("loadMore"), true, [this] { return loadMore(); }}};
}

QCoro::Task<void> IssueStore::loadMore() {
    QPointer<IssueStore> self(this);
    if (!m_hasMore || m_isLoadingMore || m_load.isRefreshing || !m_nextCursor)
        co_return;
    setMoreError(std::nullopt);
    setLoadingMore(true);
    const IssueFilter filter = m_filter;
    IssueListQuery query = filter.listQuery(IssueFilter::pageSize);
    query.before = m_nextCursor;
    ServiceAPI api = m_api;
    const RecordWrites::Asked turn = RecordWrites::of(m_workspace, this).asked();
    // A refresh started meanwhile puts the first page back with its own cursor: a page asked
    // after the list before it would be joined on past the rows between, so it belongs to none.
    const quint64 generation = m_fetchGeneration;

    // A later page is fenced as the first is: asked before a write of an issue on it landed, it is
    // asked again, so that it never shows that issue as it was.
    const std::optional<Attempt<QList<IssueListItem>>> read =
        co_await RecordWrites::of(m_workspace, this).read(shownBy(u"IssueStore"), [&] {
            return api.issues().listIssues(query);
        });
    if (!self)
        co_return;
    if (!read) { // writes kept landing: what they left stands, and the next scroll asks again
        setLoadingMore(false);
        co_return;
    }
    const std::optional<QList<IssueListItem>>& page = read->answer;
    const std::exception_ptr failure = read->failure;
    // A page asked in another turn (a switch, or a switch there and back) belongs to no list here.
    const bool sameTurn = RecordWrites::of(m_workspace, this).isCurrent(turn);
    const bool sameList = sameTurn && m_fetchGeneration == generation;
    const bool current = m_filter == filter && !m_load.isRefreshing && sameList;
    if (page && current) {
        // The next list is made on a worker, and made again here if the list changed meanwhile.
        const quint64 changes = m_itemsChanges;
        QFuture<std::shared_ptr<Appended>> making =
            appendLater(m_items, *page, SharedValues(lookup(), m_heldValues));
        std::shared_ptr<Appended> made = co_await making;
        if (!self)
            co_return;
        if (m_filter == filter && !m_load.isRefreshing && m_fetchGeneration == generation &&
            RecordWrites::of(m_workspace, this).isCurrent(turn)) {
            if (m_itemsChanges != changes)
                made = WorkerPool::freedOffMainThread(
                    appendPage(m_items, *page, SharedValues(lookup(), m_heldValues)));
            if (!page->isEmpty())
                m_nextCursor = IssueListQuery::KeysetCursor::after(page->last());
            setHasMore(page->size() >= query.limit);
            m_heldValues = made->held;
            markLanded(made->added);
            publish(made->next);
        }
    } else if (!page && m_filter == filter && sameList) {
        setMoreError(PresentableError::from(failure));
        LoadState next = m_load;
        next.fail(failure);
        setLoad(next);
    }
    setLoadingMore(false);
}

// ---- changes -------------------------------------------------------------------------------

QUuid IssueStore::idempotencyKey(const CreateIssueInput& input) {
    // A retry of the same input sends the same key, so the service creates it once; any
    // other input is another issue and gets a key of its own.
    for (const PendingCreate& pending : std::as_const(m_pendingCreates)) {
        if (pending.input == input)
            return pending.key;
    }
    PendingCreate pending{input, QUuid::createUuid()};
    m_pendingCreates.append(pending);
    while (m_pendingCreates.size() > maxPendingCreates)
        m_pendingCreates.removeFirst();
    return pending.key;
}

QCoro::Task<Issue> IssueStore::createIssue(CreateIssueInput input) {
    QPointer<IssueStore> self(this);
    if (!input.teamKey) {
        const WorkspaceLookup directory = lookup();
        if (m_filter.teamKey)
            input.teamKey = m_filter.teamKey;
        else if (!directory.teams().isEmpty())
            input.teamKey = directory.teams().first().key;
    }
    const QUuid key = idempotencyKey(input);
    ServiceAPI api = m_api;
    // A failure leaves the key pending for the person's retry: the service knows it again.
    RecordWrite<Issue> write{RecordKey::issue.list(),
                             QStringLiteral("the new issue \u201c%1\u201d").arg(input.title),
                             [&] { return api.issues().createIssue(input, key); },
                             {},
                             {},
                             {}};
    const Issue created =
        co_await StoreWrites(RecordWrites::of(m_workspace, this), this).write(std::move(write));
    if (!self)
        co_return created;
    m_pendingCreates.removeIf([&](const PendingCreate& pending) { return pending.key == key; });

    const WorkspaceLookup directory = lookup();
    const QList<Label> labels = input.labels ? directory.labelsEdited({}, *input.labels) : QList<Label>();
    bool listed = indexOfIssue(m_items, created.id).has_value();
    const QList<WorkflowStatusType> types = IssueFilter::statusTypes(m_filter.view);
    if (!types.isEmpty()) {
        const auto status = directory.statusesById().constFind(created.statusId);
        if (status == directory.statusesById().cend() || !types.contains(status->type))
            listed = true; // outside this view: not inserted
    }
    if (!listed) {
        IssueListItem item{created, labels};
        QList<IssueListItem> next{item};
        next.append(m_items);
        markLanded(QList<IssueListItem>{item});
        publish(next);
    }
    co_return created;
}

QCoro::Task<Issue> IssueStore::updateIssue(QString id, UpdateIssueInput input) {
    QPointer<IssueStore> self(this);
    const Landing landedBefore = m_landings.value(id);
    std::optional<IssueListItem> original;
    std::optional<IssueListItem> optimistic;
    if (const auto index = indexOfIssue(m_items, id)) {
        original = m_items.at(*index);
        optimistic = applyingToRow(*original, input);
        QList<IssueListItem> next = m_items;
        setRows(next, id, *optimistic);
        publish(next);
    }
    const quint64 ticket = m_nextWriteTicket++;
    m_runningWrites[id].append(RunningWrite{ticket, input});

    // Through the issue's own queue: one write at a time, in the order made, with its fields
    // shown as saving on the issue's page; the page's detail takes the answer itself.
    std::shared_ptr<IssueDetailStore> detail = detailStore(id);
    QSet<IssueField> fields = IssueDetailStore::fieldsChangedBy(input);
    std::optional<Issue> saved;
    std::exception_ptr failure;
    try {
        saved = co_await detail->update(input, std::move(fields));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        Issue answer = *saved;
        co_return answer;
    }
    QList<RunningWrite>& running = m_runningWrites[id];
    running.removeIf([ticket](const RunningWrite& write) { return write.ticket == ticket; });
    const QList<RunningWrite> later = running;
    if (running.isEmpty())
        m_runningWrites.remove(id);
    if (failure) {
        // Only what this write put there goes back, in the row where it is now; rows, pages
        // and other writes that landed meanwhile stay.
        const auto index = indexOfIssue(m_items, id);
        if (index && isLostInTransitFailure(failure) && detail->detail()) {
            // No answer came back: the issue's page read it again, and the row shows the same.
            QList<IssueListItem> next = m_items;
            setRows(next, id, IssueListItem{*detail->issue(), detail->detail()->labels});
            markIssueLanded(id);
            publish(next);
        } else if (original && optimistic && index) {
            const Landing landedNow = m_landings.value(id);
            IssueListItem current = m_items.at(*index);
            if (landedNow.issue == landedBefore.issue)
                current.issue = revertingIssue(current.issue, optimistic->issue, original->issue);
            if (landedNow.labels == landedBefore.labels)
                revertField(current.labels, optimistic->labels, original->labels);
            QList<IssueListItem> next = m_items;
            setRows(next, id, current);
            publish(next);
        }
        std::rethrow_exception(failure);
    }

    if (const auto index = indexOfIssue(m_items, id)) {
        QList<IssueListItem> next = m_items;
        if (saved->isArchived()) {
            next.removeIf([&id](const IssueListItem& item) { return item.issue.id == id; });
        } else {
            // The answer, with the choices still on their way on top: an earlier answer never
            // shows over a later choice.
            IssueListItem row = replacingIssue(next.at(*index), *saved);
            for (const RunningWrite& write : later)
                row = applyingToRow(row, write.input);
            setRows(next, id, row);
        }
        markIssueLanded(id);
        publish(next);
    }
    Issue answer = *saved;
    co_return answer;
}

IssueListItem IssueStore::applyingToRow(const IssueListItem& item, const UpdateIssueInput& input) const {
    const WorkspaceLookup directory = lookup();
    std::optional<QList<Label>> labels;
    if (input.labels)
        labels = directory.labelsEdited(item.labels, *input.labels);
    return applying(item, input, labels, now(), directory.statusType(input.statusId));
}

void IssueStore::applyIssueUpdate(const Issue& issue) {
    const auto index = indexOfIssue(m_items, issue.id);
    if (!index)
        return;
    QList<IssueListItem> next = m_items;
    setRows(next, issue.id, replacingIssue(next.at(*index), issue));
    markIssueLanded(issue.id);
    publish(next);
}

// ---- detail stores and groups --------------------------------------------------------------

std::shared_ptr<IssueDetailStore> IssueStore::detailStore(const QString& issueId) {
    return m_detailStores.store(issueId, [&] {
        auto made =
            std::make_shared<IssueDetailStore>(issueId, m_api, m_cache, m_workspace.data(), m_session.data());
        made->now = now;
        return made;
    });
}

QList<std::shared_ptr<IssueDetailStore>> IssueStore::openDetailStores() const {
    QList<std::shared_ptr<IssueDetailStore>> open;
    for (const QString& id : m_detailStores.order())
        open.append(m_detailStores.existing(id));
    return open;
}

bool IssueStore::isGroupCollapsed(const std::optional<WorkflowStatus>& status, const Settings& settings) {
    return IssueGrouping::isCollapsed(status, settings.collapsedIssueGroups());
}

void IssueStore::toggleGroup(const std::optional<WorkflowStatus>& status, Settings& settings) {
    settings.setCollapsedIssueGroups(IssueGrouping::toggled(status, settings.collapsedIssueGroups()));
}

} // namespace orvane
