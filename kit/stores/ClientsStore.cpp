/*
 * Keeps a workspace's contacts, companies, deal stages, deals and notes in memory, narrows them
 * for the pages and sends changes to the service. Data comes from the disk cache first, then from
 * a refresh that replaces the lists together, then from later pages followed through m_nextPages.
 * List changes pass through assign, which signals only on a real difference. Writes are packed as
 * a RecordWrite with its request, a way to read the record back and a callback that shows the
 * result. Coroutines hold a QPointer to the store and test it after waiting, because the store can
 * be destroyed meanwhile.
 */
#include "kit/stores/ClientsStore.h"

#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

#include "kit/cache/DiskCache.h"
#include "kit/errors/PresentableError.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>

namespace orvane {

namespace {

// Archiving is recorded as a date, not a flag: a record counts as archived as soon as archivedAt
// holds a value, and that date is not compared with the current time.
template <class T>
bool isArchived(const T& record) {
    return record.archivedAt.has_value();
}

// The stored list narrowed by the archive rule: archived records only in the archived view,
// live ones in every other view.
template <class T>
QList<T> archiveBase(const QList<T>& list, bool archivedView) {
    // The stored order carries over to the result, so views that do not sort show records in the
    // order the list holds them.
    QList<T> base;
    base.reserve(list.size());
    for (const T& record : list) {
        // Comparing the two booleans serves both directions: with archivedView true an archived
        // record passes, with false a live one does.
        if (isArchived(record) == archivedView)
            base.append(record);
    }
    return base;
}

// Both factors are 64-bit because their product, 30 * 86,400,000 = 2,592,000,000 milliseconds,
// does not fit a signed 32-bit integer.
constexpr qint64 msecsPerDay = 86'400'000;
constexpr qint64 quietDays = 30;

// Waits for one child of a refresh. After the first failure the others are cancelled, still
// waited for, and their results dropped.
template <class T>
QCoro::Task<std::optional<T>> settle(QCoro::Task<T>& task, std::exception_ptr& failure,
                                     CancellationSource& source) {
    // The task, the failure and the source are references into the caller's coroutine frame, so
    // the caller has to await this call before those locals go away.
    std::optional<T> value;
    std::exception_ptr error;
    try {
        value = co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    // A failure set by an earlier child wins: this child's value is discarded, and an error of its
    // own, such as the one a cancelled request may raise, does not replace the first cause.
    // "First" means first in the order the caller waits, not first in time.
    if (failure) {
        value.reset();
    } else if (error) {
        // Recording the failure before cancelling lets the calls of settle that follow recognise
        // their children as surplus. The exception is not thrown here, since the caller must still
        // wait for the remaining children.
        failure = error;
        source.cancel();
    }
    co_return value;
}

// Used by updated when a change without content is asked for a record that is not in the list, so
// there is nothing to send and nothing to hand back.
PresentableError nothingToSave() {
    return PresentableError(QStringLiteral("Nothing to save"), QStringLiteral("Change something first."),
                            std::nullopt, false, std::nullopt);
}

} // namespace

ClientsStore::ClientsStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                           SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent) {
    // The user is remembered before the signal is connected, so a first session change that leaves
    // the same user signed in does not announce a new one.
    m_knownUserId = currentUserId();
    if (session)
        connect(session, &SessionStore::stateChanged, this, &ClientsStore::onSessionChanged);
}

// ---- observation ------------------------------------------------------------------------

void ClientsStore::notify(void (ClientsStore::*signal)()) {
    // The specific signal goes out before the general one. A listener that cares about the store
    // as a whole can connect to changed alone, since each notification sent through here ends with
    // it.
    Q_EMIT(this->*signal)();
    Q_EMIT changed();
}

// Takes the new value by value and moves it into place, so callers can hand over a finished copy.
// The store signals through the given member pointer, which lets one body serve lists, views,
// search text and load state.
template <class T>
void ClientsStore::assign(T& member, T value, void (ClientsStore::*signal)()) {
    // An equal value stops here. A refresh that brings back the same records therefore costs a
    // comparison but causes no signal and no redraw.
    if (member == value)
        return;
    // The member is replaced before the signal goes out, so a slot that reads the store from
    // within the signal sees the new value.
    member = std::move(value);
    notify(signal);
}

// Changing a view fetches nothing. The stored list stays whole and visibleContacts narrows it on
// demand, so switching back loses no records; the other three view setters work the same way.
void ClientsStore::setContactView(ContactView value) {
    assign(m_contactView, value, &ClientsStore::contactViewChanged);
}
void ClientsStore::setCompanyView(CompanyView value) {
    assign(m_companyView, value, &ClientsStore::companyViewChanged);
}
void ClientsStore::setDealView(DealView value) {
    assign(m_dealView, value, &ClientsStore::dealViewChanged);
}
void ClientsStore::setNoteView(NoteView value) {
    assign(m_noteView, value, &ClientsStore::noteViewChanged);
}
// Nothing is fetched here: the lists keep the records of the earlier text until a later read
// replaces them. A further page asked for under the old text is dropped on arrival, because
// loadMoreOf compares the text again.
void ClientsStore::setQuery(QString value) {
    assign(m_query, std::move(value), &ClientsStore::queryChanged);
}
void ClientsStore::setContacts(QList<Contact> value) {
    assign(m_contacts, std::move(value), &ClientsStore::contactsChanged);
}
void ClientsStore::setCompanies(QList<Company> value) {
    assign(m_companies, std::move(value), &ClientsStore::companiesChanged);
}
void ClientsStore::setStages(QList<DealStage> value) {
    assign(m_stages, std::move(value), &ClientsStore::stagesChanged);
}
void ClientsStore::setDeals(QList<Deal> value) {
    assign(m_deals, std::move(value), &ClientsStore::dealsChanged);
}
void ClientsStore::setNotes(QList<Note> value) {
    assign(m_notes, std::move(value), &ClientsStore::notesChanged);
}
void ClientsStore::setLoad(LoadState value) {
    assign(m_load, std::move(value), &ClientsStore::loadChanged);
}

// The transition works on a copy, so assign can compare the old state with the new one. A
// transition that changes nothing gives no signal.
void ClientsStore::updateLoad(const LoadTransition& transition) {
    LoadState next = m_load;
    transition(next);
    setLoad(std::move(next));
}

// The set holds the lists with a page on its way. loadMore refuses a list found in it, so a path
// that left the entry behind would block further paging of that list.
void ClientsStore::setLoadingMore(ClientList list, bool loading) {
    if (m_loadingMore.contains(list) == loading)
        return;
    if (loading)
        m_loadingMore.insert(list);
    else
        m_loadingMore.remove(list);
    notify(&ClientsStore::loadingMoreChanged);
}

// The session can change its state without changing its user. Comparing the ids lets through only
// a real change of user, which matters to the views that show a person's own deals and notes.
void ClientsStore::onSessionChanged() {
    auto userId = currentUserId();
    if (userId == m_knownUserId)
        return;
    m_knownUserId = std::move(userId);
    notify(&ClientsStore::currentUserChanged);
}

// No session store, no session and a session without a user all give the same empty result, so
// callers have one case to handle for "nobody known".
std::optional<QString> ClientsStore::currentUserId() const {
    if (!m_session)
        return std::nullopt;
    const auto session = m_session->state().session();
    if (!session || !session->user)
        return std::nullopt;
    return session->user->id;
}

// An empty search text becomes no filter at all, rather than a filter on an empty string, in the
// requests to the service.
std::optional<QString> ClientsStore::searchText(const QString& query) {
    return query.isEmpty() ? std::nullopt : std::optional<QString>(query);
}

// ---- views and lookups ------------------------------------------------------------------

QList<Contact> ClientsStore::visibleContacts() const {
    QList<Contact> base = archiveBase(m_contacts, m_contactView == ContactView::archived);
    switch (m_contactView) {
    case ContactView::all:
    case ContactView::archived:
        return base;
    case ContactView::mostActive:
        // A contact without a count ranks as 0. The sort is stable, so ties keep their stored
        // order: counts 2, 5, none, 5 come out as 5, 5, 2, none, with the two fives in their
        // earlier order.
        std::stable_sort(base.begin(), base.end(), [](const Contact& a, const Contact& b) {
            return a.recentInteractionCount.value_or(0) > b.recentInteractionCount.value_or(0);
        });
        return base;
    case ContactView::noRecentContact: {
        QList<Contact> quiet;
        for (const Contact& contact : base) {
            // A contact with no recorded contact date is quiet by definition; testing this first
            // also keeps the line below from reading an empty optional.
            if (!contact.lastContactedAt) {
                quiet.append(contact);
                continue;
            }
            // Whole days since the last contact; a future date gives a negative count.
            const qint64 elapsed = contact.lastContactedAt->msecsTo(now());
            // The bound is inclusive: exactly 30 days ago is listed, 29 days and 23 hours ago is
            // not. A date in the future gives a negative span and is left out.
            if (elapsed >= quietDays * msecsPerDay)
                quiet.append(contact);
        }
        return quiet;
    }
    }
    // Each case above returns, so this is reached only if the view holds a value outside the
    // enumeration; the list is then shown narrowed by the archive rule alone.
    return base;
}

QList<Company> ClientsStore::visibleCompanies() const {
    QList<Company> base = archiveBase(m_companies, m_companyView == CompanyView::archived);
    switch (m_companyView) {
    case CompanyView::all:
    case CompanyView::archived:
        return base;
    case CompanyView::openDeals: {
        // Two sets are built first, the ids of open stages and then the ids of companies with a
        // deal in one. Each company then needs a single lookup instead of a walk through the
        // deals, and a company with several open deals is still listed once.
        QSet<QString> openStages;
        for (const DealStage& stage : m_stages) {
            if (stage.kind.kind() == DealStageKind::open)
                openStages.insert(stage.id);
        }
        // Archived deals count: an open stage still holds them.
        QSet<QString> withOpenDeals;
        // Only deals held in memory are looked at, so a company whose open deals lie on pages not
        // yet loaded is missing from this view. Before the stages have arrived no stage counts as
        // open and the view is empty.
        for (const Deal& deal : m_deals) {
            if (deal.companyId && openStages.contains(deal.stageId))
                withOpenDeals.insert(*deal.companyId);
        }
        QList<Company> result;
        // Walking the companies rather than the set keeps the stored order, since a QSet has no
        // order of its own.
        for (const Company& company : base) {
            if (withOpenDeals.contains(company.id))
                result.append(company);
        }
        return result;
    }
    case CompanyView::unassigned: {
        QList<Company> result;
        for (const Company& company : base) {
            if (!company.teamId)
                result.append(company);
        }
        return result;
    }
    }
    return base;
}

QList<Deal> ClientsStore::visibleDeals() const {
    QList<Deal> base = archiveBase(m_deals, m_dealView == DealView::archived);
    // The kind of a deal is known only through its stage. A deal whose stage is not among the
    // stages held is left out of both the won and the lost view, though it still shows under all.
    auto inStageOfKind = [this, &base](DealStageKind::Case kind) {
        QList<Deal> result;
        for (const Deal& deal : base) {
            const auto found = stage(deal);
            if (found && found->kind.kind() == kind)
                result.append(deal);
        }
        return result;
    };
    switch (m_dealView) {
    case DealView::all:
    case DealView::archived:
        return base;
    case DealView::mine: {
        const auto me = currentUserId();
        QList<Deal> result;
        for (const Deal& deal : base) {
            if (deal.ownerId == me)
                result.append(deal);
        }
        return result;
    }
    case DealView::won:
        return inStageOfKind(DealStageKind::won);
    case DealView::lost:
        return inStageOfKind(DealStageKind::lost);
    }
    return base;
}

QList<Note> ClientsStore::visibleNotes() const {
    QList<Note> base = archiveBase(m_notes, m_noteView == NoteView::archived);
    // Shared by the two cases that filter; the unfiltered views return the base list and leave
    // this one empty.
    QList<Note> result;
    switch (m_noteView) {
    case NoteView::all:
    case NoteView::archived:
        return base;
    case NoteView::favorites:
        for (const Note& note : base) {
            if (note.isFavorite)
                result.append(note);
        }
        return result;
    case NoteView::mine: {
        const auto me = currentUserId();
        for (const Note& note : base) {
            if (note.authorId == me)
                result.append(note);
        }
        return result;
    }
    }
    return base;
}

// Builds the board from the stored lists and ignores the chosen deal view. A live stage without
// deals still gets its empty column, while a deal whose stage is archived or unknown appears in no
// column.
QList<PipelineColumn> ClientsStore::pipeline() const {
    QList<DealStage> live;
    for (const DealStage& stage : m_stages) {
        if (!stage.archivedAt)
            live.append(stage);
    }
    // Columns follow the position value and not the order in which stages arrived; stages sharing
    // a position keep their arrival order because the sort is stable.
    std::stable_sort(live.begin(), live.end(),
                     [](const DealStage& a, const DealStage& b) { return a.position < b.position; });
    QList<PipelineColumn> columns;
    columns.reserve(live.size());
    for (const DealStage& stage : live) {
        PipelineColumn column{stage, {}};
        // Deals keep the order of the stored list within their column. The whole deal list is
        // walked once per live stage, so 6 stages and 500 deals mean 3,000 comparisons on each
        // call.
        for (const Deal& deal : m_deals) {
            if (deal.stageId == stage.id && !deal.archivedAt)
                column.deals.append(deal);
        }
        columns.append(std::move(column));
    }
    return columns;
}

// Accepts an empty id so that a caller can pass an optional link, such as a deal's company,
// straight through. The result is a copy, which stays as it is when the list changes later.
std::optional<Contact> ClientsStore::contact(const std::optional<QString>& id) const {
    if (!id)
        return std::nullopt;
    const qsizetype index = indexOfId(m_contacts, *id);
    return index < 0 ? std::nullopt : std::optional<Contact>(m_contacts.at(index));
}

std::optional<Company> ClientsStore::company(const std::optional<QString>& id) const {
    if (!id)
        return std::nullopt;
    const qsizetype index = indexOfId(m_companies, *id);
    return index < 0 ? std::nullopt : std::optional<Company>(m_companies.at(index));
}

// Empty when the stage is not held, which happens after a restore from the cache, since stages are
// not kept there.
std::optional<DealStage> ClientsStore::stage(const Deal& deal) const {
    const qsizetype index = indexOfId(m_stages, deal.stageId);
    return index < 0 ? std::nullopt : std::optional<DealStage>(m_stages.at(index));
}

// ---- loading and paging -----------------------------------------------------------------

QCoro::Task<void> ClientsStore::restoreAndRefresh() {
    // The scope and the turn are taken before the first wait. They describe what was asked for,
    // and comparing them later shows whether the answer still belongs here.
    QPointer<ClientsStore> self(this);
    const auto scope = workspaceScope();
    const RecordWrites::Asked turn = asked();
    // The cache serves an empty store only: once deals are held, older data from disk would
    // replace newer records. The deals stand for the lists as a whole in this test.
    if (scope && m_deals.isEmpty() && m_cache) {
        auto cache = m_cache;
        // A QCoro task starts running when it is created, so the four reads are under way together
        // and the waits below merely collect them in turn.
        auto contactsRead = cache->read<QList<Contact>>(CacheKey::contacts(*scope));
        auto companiesRead = cache->read<QList<Company>>(CacheKey::companies(*scope));
        auto dealsRead = cache->read<QList<Deal>>(CacheKey::deals(*scope));
        auto notesRead = cache->read<QList<Note>>(CacheKey::notes(*scope));
        std::optional<QList<Contact>> contacts = co_await contactsRead;
        std::optional<QList<Company>> companies = co_await companiesRead;
        std::optional<QList<Deal>> deals = co_await dealsRead;
        std::optional<QList<Note>> notes = co_await notesRead;
        if (!self)
            co_return;
        // Another workspace's lists are never shown here.
        if (stillAsked(turn)) {
            // Each list is restored on its own, so one missing from the cache leaves its member
            // untouched. Stages are not cached, so pipeline has no columns to show until a refresh
            // has brought them.
            if (contacts)
                setContacts(std::move(*contacts));
            if (companies)
                setCompanies(std::move(*companies));
            if (deals)
                setDeals(std::move(*deals));
            if (notes)
                setNotes(std::move(*notes));
            // The state is marked as restored only when deals or contacts are there to be seen;
            // restored companies or notes alone do not count.
            if (!m_deals.isEmpty() || !m_contacts.isEmpty())
                updateLoad([](LoadState& load) { load.markRestored(); });
        }
    }
    // Runs whether or not the cache had something, so restored records are a stopgap until the
    // service answers.
    co_await refresh();
}

QCoro::Task<void> ClientsStore::refresh() {
    QPointer<ClientsStore> self(this);
    // The cache is written for the workspace and search text of the request, never for those
    // in force when the answer arrives, and only by the latest refresh.
    const quint64 generation = ++m_refreshGeneration;
    // The scope, turn, search text and page size are copied before waiting, because the members
    // can change while the request is under way. The checks after the wait and the cache write use
    // these copies.
    const std::optional<WorkspaceScope> scope = workspaceScope();
    const RecordWrites::Asked turn = asked();
    const QString query = m_query;
    const std::optional<QString> search = searchText(query);
    const qint64 limit = m_pageSize;
    // From here until the state is closed again loadMore turns requests down while the state says
    // a refresh is running. The exits below that find the store alive therefore each end it, with
    // endRefresh, fail or succeed.
    updateLoad([](LoadState& load) { load.beginRefresh(); });

    ServiceAPI api = m_api;
    std::shared_ptr<DiskCache> cache = m_cache;
    // The lists are one read of what the page shows: asked again together when a write of any
    // record in them overtook it.
    const auto fetch = [api, search, limit] { return fetchLists(api, search, limit); };
    const std::optional<Attempt<Lists>> read = co_await readShown(shownBy(u"ClientsStore"), fetch);
    // The store is gone, so its members must not be touched, not even to end the load state.
    if (!self)
        co_return;
    // Another turn's answer is neither shown nor kept.
    if (!read || !stillAsked(turn)) {
        updateLoad([](LoadState& load) { load.endRefresh(); });
        co_return;
    }
    if (read->failure) {
        // All or nothing: what was shown stays, beside the error.
        updateLoad([failure = read->failure](LoadState& load) { load.fail(failure); });
        co_return;
    }
    // The answer is const and so copied here. Qt lists share their data until one side changes,
    // which keeps these copies cheap, and the members and the cache can then each be given one.
    std::optional<QList<Contact>> contacts = read->answer->contacts;
    std::optional<QList<Company>> companies = read->answer->companies;
    std::optional<QList<DealStage>> stages = read->answer->stages;
    std::optional<DealPages> deals = read->answer->deals;
    std::optional<QList<Note>> notes = read->answer->notes;

    setContacts(*contacts);
    setCompanies(*companies);
    setStages(*stages);
    setDeals(deals->deals);
    setNotes(*notes);

    QHash<ClientList, OffsetPage> next;
    // The first number is the page size and the second the offset. With a limit of 50, the second
    // page is 50 records starting at offset 50.
    const OffsetPage second{limit, limit};
    // A full page hints at more records, a short one proves the end: with a limit of 50, 49
    // contacts leave no entry, while 50 leave one. If there were exactly 50, the next request
    // returns nothing and loadMoreOf removes the entry.
    if (contacts->size() >= limit)
        next.insert(ClientList::contacts, second);
    if (companies->size() >= limit)
        next.insert(ClientList::companies, second);
    // Deals have already been read over several pages, so their next page comes from
    // fetchDealPages and is set only when that stopped at its page cap.
    if (deals->next)
        next.insert(ClientList::deals, *deals->next);
    if (notes->size() >= limit)
        next.insert(ClientList::notes, second);
    // The whole map is replaced, which also drops the entries of lists that now fit on one page.
    // It is in place before the state reports success, so a listener that reacts by asking for
    // more finds the new offsets.
    m_nextPages = std::move(next);

    const QDateTime at = now();
    updateLoad([at](LoadState& load) { load.succeed(at); });

    // A searched list holds only matches, and cached it would come back later as if it were the
    // full list. The generation test keeps a slower, older refresh from overwriting what a newer
    // one stored.
    if (scope && query.isEmpty() && generation == m_refreshGeneration && cache &&
        signedInOwner(CacheKey::contacts(*scope))) {
        // The copies are given up here, after their sizes were read for the paging above. The
        // write uses the request's own scope, so a change of workspace meanwhile does not misplace
        // it.
        co_await writeCache(cache, *scope, std::move(*contacts), std::move(*companies),
                            std::move(deals->deals), std::move(*notes));
    }
}

// Works without the store, from its parameters alone, so it can finish after the store is gone. It
// gives back all five lists or throws: a partial answer would let deals and stages from different
// reads be shown together.
QCoro::Task<ClientsStore::Lists> ClientsStore::fetchLists(ServiceAPI api, std::optional<QString> search,
                                                          qint64 limit) {
    CancellationSource source;
    const CancellationToken token = source.token();
    const OffsetPage first{limit, 0};
    // The five requests start here, before the first wait, and run side by side; the total time is
    // close to that of the slowest. They share one token, so a single cancel reaches all of them.
    auto contactsTask = api.clients().listContacts(search, std::nullopt, true, first, token);
    auto companiesTask = api.clients().listCompanies(search, true, first, token);
    auto stagesTask = api.clients().listDealStages(token);
    auto dealsTask = fetchDealPages(api, search, limit, 0, token);
    auto notesTask = api.clients().listNotes(search, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                             false, first, token);

    // The children are settled one after another even once a failure is known, so none is still
    // running when this frame and its cancellation source are destroyed.
    std::exception_ptr failure;
    std::optional<QList<Contact>> contacts = co_await settle(contactsTask, failure, source);
    std::optional<QList<Company>> companies = co_await settle(companiesTask, failure, source);
    std::optional<QList<DealStage>> stages = co_await settle(stagesTask, failure, source);
    std::optional<DealPages> deals = co_await settle(dealsTask, failure, source);
    std::optional<QList<Note>> notes = co_await settle(notesTask, failure, source);
    // Without a failure each settle returned a value, which is what makes the unchecked
    // dereferences below valid. The test must stay ahead of them.
    if (failure)
        std::rethrow_exception(failure);
    co_return Lists{std::move(*contacts), std::move(*companies), std::move(*stages), std::move(*deals),
                    std::move(*notes)};
}

// Touches its parameters and not the store, which may be destroyed while the four writes follow
// each other. An exception from one write leaves the later ones undone.
QCoro::Task<void> ClientsStore::writeCache(std::shared_ptr<DiskCache> cache, WorkspaceScope scope,
                                           QList<Contact> contacts, QList<Company> companies,
                                           QList<Deal> deals, QList<Note> notes) {
    co_await cache->write(std::move(contacts), CacheKey::contacts(scope));
    co_await cache->write(std::move(companies), CacheKey::companies(scope));
    co_await cache->write(std::move(deals), CacheKey::deals(scope));
    co_await cache->write(std::move(notes), CacheKey::notes(scope));
}

// Reads deals page after page until a short page or the page cap. With a limit of 50 and batches
// of 50, 50 and 20, the offsets are 0, 50 and 100 and no next page is left, provided the cap is
// not reached first.
QCoro::Task<ClientsStore::DealPages> ClientsStore::fetchDealPages(ServiceAPI api,
                                                                  std::optional<QString> search, qint64 limit,
                                                                  qint64 offset, CancellationToken cancel) {
    DealPages result;
    QSet<QString> seen;
    qint64 pages = 0;
    while (true) {
        const OffsetPage page{limit, offset};
        const QList<Deal> batch = co_await api.clients().listDeals(search, std::nullopt, std::nullopt,
                                                                   std::nullopt, true, page, cancel);
        // The service's order can shift between pages; a deal keeps its first place.
        for (const Deal& deal : batch) {
            // Without this test a deal pushed from the end of one page to the start of the next
            // would be listed twice.
            if (seen.contains(deal.id))
                continue;
            seen.insert(deal.id);
            result.deals.append(deal);
        }
        // Compares the raw batch and not the records kept: repeats removed above would otherwise
        // make a full page look like the last one.
        if (batch.size() < limit)
            co_return result;
        // The offset advances by the page size, not by the number of distinct deals, because it
        // counts positions in the service's own order.
        offset += limit;
        ++pages;
        if (pages >= dealsMaxPages) {
            // The cap bounds one refresh for very large workspaces. The offset has already moved
            // past the last page read, so loadMore continues without a gap or a repeat of that
            // page.
            result.next = OffsetPage{limit, offset};
            co_return result;
        }
    }
}

// Adds one named load per paged list to those of the base class, for example loadMore(contacts).
// Calling one for a list with nothing left to fetch is harmless, since loadMore returns at once.
QList<StoreLoads::Load> ClientsStore::loads() {
    QList<Load> all = AbstractStore::loads();
    const std::pair<ClientList, const char*> lists[] = {{ClientList::contacts, "contacts"},
                                                        {ClientList::companies, "companies"},
                                                        {ClientList::deals, "deals"},
                                                        {ClientList::notes, "notes"}};
    for (const auto& [list, name] : lists) {
        all.append({QStringLiteral("loadMore(%1)").arg(QLatin1String(name)), true,
                    [this, list] { return loadMore(list); }});
    }
    return all;
}

QCoro::Task<void> ClientsStore::loadMore(ClientList list) {
    // Three reasons to do nothing: no further page is known, one is already on its way, or a
    // refresh is about to replace both the list and its offsets.
    if (!m_nextPages.contains(list) || m_loadingMore.contains(list) || m_load.isRefreshing)
        co_return;
    // Set before the first wait, so a second call made while the page is loading, as scrolling
    // easily causes, is turned away by the test above.
    setLoadingMore(list, true);
    const OffsetPage page = m_nextPages.value(list);
    const std::optional<QString> search = searchText(m_query);
    ServiceAPI api = m_api;
    switch (list) {
    case ClientList::contacts: {
        // The request captures copies, because readShown may run it again when a write overtakes
        // the first answer, and a repeat must ask for the same page and text.
        std::function<QCoro::Task<QList<Contact>>()> fetch = [api, search, page] {
            return api.clients().listContacts(search, std::nullopt, true, page);
        };
        co_await loadMoreOf<Contact>(list, page, std::move(fetch), &ClientsStore::m_contacts,
                                     &ClientsStore::contactsChanged);
        break;
    }
    case ClientList::companies: {
        std::function<QCoro::Task<QList<Company>>()> fetch = [api, search, page] {
            return api.clients().listCompanies(search, true, page);
        };
        co_await loadMoreOf<Company>(list, page, std::move(fetch), &ClientsStore::m_companies,
                                     &ClientsStore::companiesChanged);
        break;
    }
    case ClientList::deals: {
        std::function<QCoro::Task<QList<Deal>>()> fetch = [api, search, page] {
            return api.clients().listDeals(search, std::nullopt, std::nullopt, std::nullopt, true, page);
        };
        co_await loadMoreOf<Deal>(list, page, std::move(fetch), &ClientsStore::m_deals,
                                  &ClientsStore::dealsChanged);
        break;
    }
    case ClientList::notes: {
        std::function<QCoro::Task<QList<Note>>()> fetch = [api, search, page] {
            return api.clients().listNotes(search, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                           false, page);
        };
        co_await loadMoreOf<Note>(list, page, std::move(fetch), &ClientsStore::m_notes,
                                  &ClientsStore::notesChanged);
        break;
    }
    }
}

// Shared by the four lists: the member pointer says which list grows and the signal which change
// to announce. Each way out with the store alive clears the loading flag, or the list could not be
// paged again.
template <class T>
QCoro::Task<void> ClientsStore::loadMoreOf(ClientList list, OffsetPage page,
                                           std::function<QCoro::Task<QList<T>>()> fetch,
                                           QList<T> ClientsStore::*member, void (ClientsStore::*signal)()) {
    QPointer<ClientsStore> self(this);
    // Kept for comparison after the wait. The request was built from the same text in loadMore,
    // with no wait in between.
    const QString query = m_query;
    const RecordWrites::Asked scope = asked();
    // A later page is fenced like the first: asked before a write of a record on it landed, it is
    // asked again rather than shown with the record as it was.
    const std::optional<Attempt<QList<T>>> read = co_await readShown(shownBy(u"ClientsStore"), fetch);
    if (!self)
        co_return;
    if (!read) {
        // Writes kept landing: what they left stands, and the same page is asked for next time.
        setLoadingMore(list, false);
        co_return;
    }
    const Attempt<QList<T>>& outcome = *read;
    // A page of another search or turn does not belong to the list shown now, nor its failure.
    if (m_query != query || !stillAsked(scope)) {
        setLoadingMore(list, false);
        co_return;
    }
    if (!outcome.answer) {
        // The entry stays, so the next attempt asks for the same page.
        updateLoad([failure = outcome.failure](LoadState& load) { load.fail(failure); });
        setLoadingMore(list, false);
        co_return;
    }
    const QList<T>& records = *outcome.answer;
    // The page is merged with the list as it stands now, not as it was when the page was asked
    // for, so changes made during the wait are taken into account.
    assign(this->*member, mergePage(records, this->*member), signal);
    // While a refresh runs it owns the paging; it replaces the whole map when it succeeds.
    if (!m_load.isRefreshing) {
        // As in refresh, a short page ends the list and a full one moves the entry on. The raw
        // size of the answer is compared, so overlap with records already held does not end the
        // paging early.
        if (records.size() < page.limit)
            m_nextPages.remove(list);
        else
            m_nextPages.insert(list, page.next());
    }
    setLoadingMore(list, false);
}

// ---- details and activity ---------------------------------------------------------------

namespace {

// The name an answer gave the record `id` when the rest of it did not decode.
std::optional<QString> answeredNameIn(const std::exception_ptr& failure, const QString& id) {
    // Rethrowing a null exception pointer is undefined, so the case without a failure has to leave
    // first.
    if (!failure)
        return std::nullopt;
    // Throwing the stored exception again is how its type can be examined. Errors of other types
    // end in the empty handler, as they carry no answered record.
    try {
        std::rethrow_exception(failure);
    } catch (const APIError& error) {
        const std::optional<RecordReference>& record = error.answeredRecord();
        // The id is compared because the answer may name a different record, whose name must not
        // be shown for this one.
        if (record && record->id == id)
            return record->name;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

// Reads one detail and sorts the outcome into three cases: an answer, a record the service no
// longer has, and some other failure. It updates the bookkeeping for each and returns the detail
// held afterwards, so a caller can receive an earlier detail although this read failed.
template <class D>
QCoro::Task<std::optional<D>> ClientsStore::fetchDetail(QString id, std::function<QCoro::Task<D>()> fetch,
                                                        QHash<QString, D> ClientsStore::*map,
                                                        void (ClientsStore::*signal)()) {
    QPointer<ClientsStore> self(this);
    // Fenced as the lists are: a detail asked before a write of what it shows landed is asked
    // again, never shown over the write.
    std::optional<Attempt<D>> read = co_await readShown(shownBy(u"ClientsStore"), fetch);
    // With the store gone there is no map to update, yet the caller still gets the answer if one
    // came.
    if (!self)
        co_return read ? std::move(read->answer) : std::nullopt;
    if (!read) // writes kept landing: the detail they left stands
        co_return heldValue(this->*map, id);
    Attempt<D>& outcome = *read;
    // Offline or refused: the detail fetched earlier stands in.
    const std::optional<D> fetched = std::move(outcome.answer);
    // "Not found" is an answer about the record, not trouble in reaching the service. It is noted
    // in m_goneIds instead of m_detailFailures, and a later successful read takes the id out
    // again.
    const bool gone = isNotFoundFailure(outcome.failure);
    if (gone)
        m_goneIds.insert(id);
    else if (fetched)
        m_goneIds.remove(id);
    bool failureChanged = false;
    // A name taken from an undecodable answer is a stopgap, so a full answer or a "not found"
    // discards it. After another failure the name is stored only if it is new or different.
    if (fetched || gone)
        failureChanged = m_answeredNames.remove(id) > 0;
    else if (const std::optional<QString> named = answeredNameIn(outcome.failure, id);
             named && m_answeredNames.value(id) != *named) {
        m_answeredNames.insert(id, *named);
        failureChanged = true;
    }
    if (outcome.failure && !gone) {
        m_detailFailures.insert(id, PresentableError::from(outcome.failure));
        failureChanged = true;
    } else {
        // The removal stands on the left of the "or" on purpose: with the operands swapped, an
        // earlier true would skip it and leave the old failure in place.
        failureChanged = m_detailFailures.remove(id) > 0 || failureChanged;
    }
    QHash<QString, D>& details = this->*map;
    if (failureChanged && !fetched)
        notify(signal);
    if (fetched) {
        auto it = details.find(id);
        if (it == details.end() || !(*it == *fetched)) {
            details.insert(id, *fetched);
            notify(signal);
        }
    }
    co_return heldValue(details, id);
}

// The three detail loaders differ only in request, map and signal. The id is captured by value
// because fetchDetail may have to send the request more than once.
QCoro::Task<std::optional<ContactDetail>> ClientsStore::contactDetail(QString id) {
    ServiceAPI api = m_api;
    std::function<QCoro::Task<ContactDetail>()> fetch = [api, id] { return api.clients().getContact(id); };
    std::optional<ContactDetail> detail = co_await fetchDetail<ContactDetail>(
        id, std::move(fetch), &ClientsStore::m_contactDetails, &ClientsStore::contactDetailsChanged);
    co_return detail;
}

QCoro::Task<std::optional<CompanyDetail>> ClientsStore::companyDetail(QString id) {
    ServiceAPI api = m_api;
    std::function<QCoro::Task<CompanyDetail>()> fetch = [api, id] { return api.clients().getCompany(id); };
    std::optional<CompanyDetail> detail = co_await fetchDetail<CompanyDetail>(
        id, std::move(fetch), &ClientsStore::m_companyDetails, &ClientsStore::companyDetailsChanged);
    co_return detail;
}

QCoro::Task<std::optional<DealDetail>> ClientsStore::dealDetail(QString id) {
    ServiceAPI api = m_api;
    std::function<QCoro::Task<DealDetail>()> fetch = [api, id] { return api.clients().getDeal(id); };
    std::optional<DealDetail> detail = co_await fetchDetail<DealDetail>(
        id, std::move(fetch), &ClientsStore::m_dealDetails, &ClientsStore::dealDetailsChanged);
    co_return detail;
}

// Unlike the details, activity is read without the write fence and its failures are not recorded.
// The caller gets the newest events held for the company, which is an empty list if none have been
// loaded.
QCoro::Task<QList<ActivityEvent>> ClientsStore::loadCompanyActivity(QString id, qint64 limit) {
    QPointer<ClientsStore> self(this);
    ServiceAPI api = m_api;
    std::optional<ActivityPage> page;
    try {
        page = co_await api.clients().listCompanyActivity(id, std::nullopt, limit);
    } catch (...) {
        // Dropped: what was held stays.
    }
    QList<ActivityEvent> result;
    // Without the store there is nowhere to keep the events, so the answer, if there was one, goes
    // straight to the caller.
    if (!self) {
        if (page)
            result = page->activity;
        co_return result;
    }
    if (page) {
        auto it = m_companyActivity.find(id);
        // The test for a missing entry matters on its own: a first answer without events is still
        // stored and announced, so "loaded and empty" differs from "not loaded".
        if (it == m_companyActivity.end() || *it != page->activity) {
            m_companyActivity.insert(id, page->activity);
            notify(&ClientsStore::companyActivityChanged);
        }
    }
    result = m_companyActivity.value(id);
    co_return result;
}

// ---- deal moves and notes ---------------------------------------------------------------

QCoro::Task<Deal> ClientsStore::moveDeal(QString id, QString stageId) {
    QPointer<ClientsStore> self(this);
    const qsizetype index = indexOfId(m_deals, id);
    // Leaves before anything has changed or been sent, because without the listed deal there is
    // nothing to show and nothing to go back to.
    if (index < 0) {
        throw PresentableError(QStringLiteral("Not found"),
                               QStringLiteral("That deal is no longer in the list."), std::nullopt, false,
                               std::nullopt);
    }
    const Deal original = m_deals.at(index);
    // Both versions are kept until the end: the original for going back, the moved one for
    // recognising whether the list still shows this very move.
    Deal moved = original;
    const QDateTime movedAt = now();
    moved.stageId = stageId;
    moved.stageEnteredAt = movedAt;
    moved.updatedAt = movedAt;
    QList<Deal> shown = m_deals;
    shown[index] = moved;
    setDeals(std::move(shown));

    // The service places the deal in its new stage.
    MoveDealInput input;
    input.stageId = stageId;
    ServiceAPI api = m_api;
    const auto reread = [api, id]() -> QCoro::Task<Deal> {
        const DealDetail detail = co_await api.clients().getDeal(id);
        co_return detail.deal;
    };
    // The request refers to locals by reference, which holds because this coroutine waits for the
    // write and keeps its frame alive. A deal read back counts as moved by its stage alone; times
    // and other fields are the service's to set.
    RecordWrite<Deal> write{RecordKey::deal(id),
                            QStringLiteral("the deal \u201c%1\u201d").arg(original.name),
                            [&] { return api.clients().moveDeal(id, input); },
                            reread,
                            [stageId](const Deal& held) { return held.stageId == stageId; },
                            [self](const Deal& held) {
                                if (self)
                                    self->absorb(dealRecords, held);
                            }};
    // The failure is caught as a value so that the list can be put right before the error reaches
    // the caller.
    const Attempt<Deal> outcome = co_await attempt([&] { return writes().write(std::move(write)); });
    if (self && outcome.failure) {
        // Nothing from the service: the deal goes back to before the move, while it still shows
        // this move (other moves and refreshes that landed meanwhile stay).
        const qsizetype at = indexOfId(m_deals, id);
        // The whole deal is compared, not just its id. If a refresh or a second move has put
        // another version there, restoring the original would undo newer data, so the deal is left
        // alone.
        if (at >= 0 && m_deals.at(at) == moved) {
            QList<Deal> shownNow = m_deals;
            shownNow[at] = original;
            setDeals(std::move(shownNow));
        }
    }
    // The failure is passed on after the rollback, so the caller can report it while the list is
    // already correct.
    co_return answerOrThrow(outcome);
}

QCoro::Task<Note> ClientsStore::createNote(CreateNoteInput input) {
    QPointer<ClientsStore> self(this);
    ServiceAPI api = m_api;
    // A new note has no id yet, so the write is filed under the key for the note list. For the
    // same reason there is no check to recognise it by, and reading back falls to listReread.
    RecordWrite<Note> write{RecordKey::note.list(),
                            QStringLiteral("the new note \u201c%1\u201d").arg(input.title),
                            [&] { return api.clients().createNote(input); },
                            listReread<Note>(self),
                            {},
                            [self](const Note& note) {
                                if (self)
                                    self->setNotes(withFirst(self->m_notes, note));
                            }};
    Note note = co_await writes().write(std::move(write));
    co_return note;
}

// The star changes when the service's record comes back and not before, so there is nothing to
// roll back on failure. The held value is compared with the wanted one, which makes setting the
// same state twice harmless.
QCoro::Task<void> ClientsStore::setNoteFavorite(QString id, bool favorite) {
    QPointer<ClientsStore> self(this);
    ServiceAPI api = m_api;
    RecordWrite<Note> write{RecordKey::note(id),
                            noteNamed(id),
                            [&] { return api.clients().setNoteFavorite(id, favorite); },
                            [&] { return api.clients().getNote(id); },
                            [favorite](const Note& held) { return held.isFavorite == favorite; },
                            [self](const Note& held) {
                                if (self)
                                    self->showNote(held);
                            }};
    co_await writes().write(std::move(write));
}

QCoro::Task<Note> ClientsStore::updateNote(QString id, UpdateNoteInput input) {
    QPointer<ClientsStore> self(this);
    ServiceAPI api = m_api;
    // Shares its key with setNoteFavorite for the same note, so both count as writes of one
    // record. A note is read back as it is, without the unpacking that details need in updated.
    RecordWrite<Note> write{RecordKey::note(id),
                            noteNamed(id),
                            [&] { return api.clients().updateNote(id, input); },
                            [&] { return api.clients().getNote(id); },
                            [input](const Note& held) { return holdsChanges(held, input); },
                            [self](const Note& held) {
                                if (self)
                                    self->showNote(held);
                            }};
    Note note = co_await writes().write(std::move(write));
    co_return note;
}

// Produces the wording by which a write refers to its note. The title is the one listed at the
// time of the call, and a note not in the list gets the general form.
QString ClientsStore::noteNamed(const QString& id) const {
    const qsizetype at = indexOfId(m_notes, id);
    return at >= 0 ? QStringLiteral("the note \u201c%1\u201d").arg(m_notes.at(at).title)
                   : QStringLiteral("a note");
}

void ClientsStore::showNote(const Note& note) {
    // Looked up again: the list may have been refreshed or paged meanwhile.
    const qsizetype at = indexOfId(m_notes, note.id);
    // A note that is not in the list is not added: it may belong to a page not yet loaded or fall
    // outside the search, and its place would be unknown.
    if (at >= 0) {
        QList<Note> notes = m_notes;
        notes[at] = note;
        setNotes(std::move(notes));
    }
}

QCoro::Task<Note> ClientsStore::setNoteArchived(QString id, bool archived) {
    // Archiving is an ordinary update of one field. When the returned note is shown, its
    // archivedAt moves it between the live views and the archived one without a separate step.
    UpdateNoteInput input;
    input.archived = archived;
    co_return co_await updateNote(std::move(id), std::move(input));
}

// ---- record writes ----------------------------------------------------------------------

QString ClientsStore::archiveConfirmation(const QString& noun) {
    // The noun is inserted as given, so "deal" yields "Archive this deal?".
    return QStringLiteral("Archive this ") + noun + QStringLiteral("?");
}

// These tables let absorb, created and updated serve three record types with one body: they name
// the list, the detail map, the record's place inside its detail, the signals, the noun and the
// write key. They are static, so callbacks may hold them by reference even after the store is
// gone.
const ClientsStore::Records<Contact, ContactDetail> ClientsStore::contactRecords{
    &ClientsStore::m_contacts, &ClientsStore::contactsChanged,       &ClientsStore::m_contactDetails,
    &ContactDetail::contact,   &ClientsStore::contactDetailsChanged, "contact",
    RecordKey::contact};
const ClientsStore::Records<Company, CompanyDetail> ClientsStore::companyRecords{
    &ClientsStore::m_companies, &ClientsStore::companiesChanged,      &ClientsStore::m_companyDetails,
    &CompanyDetail::company,    &ClientsStore::companyDetailsChanged, "company",
    RecordKey::company};
const ClientsStore::Records<Deal, DealDetail> ClientsStore::dealRecords{
    &ClientsStore::m_deals, &ClientsStore::dealsChanged,       &ClientsStore::m_dealDetails,
    &DealDetail::deal,      &ClientsStore::dealDetailsChanged, "deal",
    RecordKey::deal};

// Brings one record from the service into the store, in the list and in an already loaded detail
// alike, so that both show the same version.
template <class T, class D>
void ClientsStore::absorb(const Records<T, D>& records, const T& record) {
    // Edits a copy so that assign can compare it with the current list and stay silent when the
    // record is unchanged. A listed record keeps its position; an unlisted one goes to the front.
    QList<T> list = this->*records.list;
    if (const qsizetype at = indexOfId(list, record.id); at >= 0)
        list[at] = record;
    else
        list.prepend(record);
    assign(this->*records.list, std::move(list), records.listChanged);
    QHash<QString, D>& details = this->*records.details;
    // Replaces just the record inside the detail and leaves the related data around it as loaded.
    // A detail that was not loaded is not created here, since the record alone cannot fill it.
    if (auto it = details.find(record.id); it != details.end() && !((*it).*records.inDetail == record)) {
        (*it).*records.inDetail = record;
        notify(records.detailsChanged);
    }
}

// Creates a record, puts it at the front of its list once the service has answered, and then
// rereads the deals if the new record was linked to some. Errors from the write reach the caller,
// and the list is then not added to.
template <class T, class D, class Request>
QCoro::Task<T> ClientsStore::created(const Records<T, D>& records, QString name, bool linksDeals,
                                     Request request) {
    QPointer<ClientsStore> self(this);
    RecordWrite<T> write{records.record.list(),
                         QStringLiteral("the new %1 \u201c%2\u201d").arg(QLatin1String(records.noun), name),
                         std::move(request),
                         listReread<T>(self),
                         {},
                         [self, &records](const T& record) {
                             if (self)
                                 self->assign(self->*records.list, withFirst(self->*records.list, record),
                                              records.listChanged);
                         }};
    T record = co_await writes().write(std::move(write));
    // The answer holds the new record but not the deals linked to it, so these have to be read
    // again. It comes after the write because earlier the service would still report the old
    // links.
    if (self && linksDeals)
        co_await reloadLinkedDeals();
    co_return record;
}

// Builds the read-back step for creations. It returns no record in either case: it refreshes where
// that still makes sense and then throws the "unconfirmed" failure, so the caller does not take
// some listed record for the new one.
template <class T>
std::function<QCoro::Task<T>()> ClientsStore::listReread(QPointer<ClientsStore> self) {
    // Which listed record is the new one cannot be told: the lists show what the service holds,
    // and the creation counts as unconfirmed. After its turn the lists are another turn's.
    return [self]() -> QCoro::Task<T> {
        if (self && !readBackTurnEnded())
            co_await self->refresh();
        std::rethrow_exception(unconfirmedWriteFailure());
    };
}

// Sends a change of an existing record and absorbs the result into list and detail. The record's
// reread comes wrapped in a detail, which is opened through the same member pointer that absorb
// uses.
template <class T, class D, class Input, class Request, class Reread>
QCoro::Task<T> ClientsStore::updated(const Records<T, D>& records, QString id, const Input& input,
                                     bool linksDeals, Request request, Reread reread) {
    QPointer<ClientsStore> self(this);
    // A change without content sends no request. The listed record is returned as if saved, and if
    // it is not listed the caller gets the "Nothing to save" error.
    if (input.isEmpty()) {
        const QList<T>& list = this->*records.list;
        if (const qsizetype at = indexOfId(list, id); at >= 0) {
            T listed = list.at(at);
            co_return listed;
        }
        throw nothingToSave();
    }
    // The write compares and shows plain records, so the detail is reduced to its record here; the
    // rest of the detail is not stored by this route.
    const auto rereadRecord = [reread, inDetail = records.inDetail]() -> QCoro::Task<T> {
        const D detail = co_await reread();
        co_return detail.*inDetail;
    };
    const QList<T>& list = this->*records.list;
    // Looked up for the wording alone. The write goes ahead for an unlisted record too, described
    // for example as "a company", and absorb then adds it to the list.
    const qsizetype at = indexOfId(list, id);
    RecordWrite<T> write{
        records.record(id),
        at >= 0 ? QStringLiteral("the %1 \u201c%2\u201d").arg(QLatin1String(records.noun), list.at(at).name)
                : QStringLiteral("a ") + QLatin1String(records.noun),
        std::move(request),
        rereadRecord,
        [input](const T& held) { return holdsChanges(held, input); },
        [self, &records](const T& held) {
            if (self)
                self->absorb(records, held);
        }};
    T record = co_await writes().write(std::move(write));
    // Linked deals are reread after a successful write only, since a failed one throws above.
    if (self && linksDeals)
        co_await reloadLinkedDeals();
    co_return record;
}

// Refreshes the first page of deals after links have changed, and does so without touching the
// load state or the paging. Deals further down keep their earlier version.
QCoro::Task<void> ClientsStore::reloadLinkedDeals() {
    QPointer<ClientsStore> self(this);
    ServiceAPI api = m_api;
    const std::optional<QString> search = searchText(m_query);
    const OffsetPage first{m_pageSize, 0};
    std::optional<QList<Deal>> fetched;
    try {
        fetched =
            co_await api.clients().listDeals(search, std::nullopt, std::nullopt, std::nullopt, true, first);
    } catch (...) {
        // The write itself succeeded; the deal list catches up with the next refresh.
    }
    // A failed read ends here and leaves the deals as they were, because the caller's write has
    // succeeded and must not be reported as failed.
    if (!self || !fetched)
        co_return;
    QSet<QString> fresh;
    for (const Deal& deal : *fetched)
        fresh.insert(deal.id);
    // Held deals missing from the fresh page are kept, so pages loaded earlier are not lost, and
    // the fresh ones follow them. Held a, b, c and a fresh c, d give a, b, c, d, with c in its new
    // version.
    QList<Deal> merged;
    for (const Deal& deal : m_deals) {
        if (!fresh.contains(deal.id))
            merged.append(deal);
    }
    merged.append(*fetched);
    setDeals(std::move(merged));
}

QCoro::Task<Contact> ClientsStore::createContact(CreateContactInput input) {
    // For a new record an empty list of deals means no links, so it does not call for rereading
    // them.
    const bool linksDeals = input.dealIds && !input.dealIds->isEmpty();
    ServiceAPI api = m_api;
    const QString name = input.name;
    // The request refers to the input and the service handle by reference; awaiting here, rather
    // than returning the task, keeps both alive until the write is done.
    co_return co_await created(contactRecords, name, linksDeals,
                               [&] { return api.clients().createContact(input); });
}

QCoro::Task<Contact> ClientsStore::updateContact(QString id, UpdateContactInput input) {
    // Unlike at creation, an empty list counts here: it can take existing links away, and the
    // deals then have to be reread just as after adding some.
    const bool linksDeals = input.dealIds.has_value();
    ServiceAPI api = m_api;
    co_return co_await updated(
        contactRecords, id, input, linksDeals, [&] { return api.clients().updateContact(id, input); },
        [&] { return api.clients().getContact(id); });
}

QCoro::Task<Contact> ClientsStore::setContactArchived(QString id, bool archived) {
    UpdateContactInput input;
    // Going through updateContact gives archiving the same key, read-back check and absorption as
    // other edits, and dealIds stays unset, so no deals are reread.
    input.archived = archived;
    co_return co_await updateContact(std::move(id), std::move(input));
}

QCoro::Task<Company> ClientsStore::createCompany(CreateCompanyInput input) {
    // The same rule as for contacts: only a non-empty list links deals at creation, while in
    // updateCompany the mere presence of the list is enough.
    const bool linksDeals = input.dealIds && !input.dealIds->isEmpty();
    ServiceAPI api = m_api;
    const QString name = input.name;
    co_return co_await created(companyRecords, name, linksDeals,
                               [&] { return api.clients().createCompany(input); });
}

QCoro::Task<Company> ClientsStore::updateCompany(QString id, UpdateCompanyInput input) {
    const bool linksDeals = input.dealIds.has_value();
    ServiceAPI api = m_api;
    co_return co_await updated(
        companyRecords, id, input, linksDeals, [&] { return api.clients().updateCompany(id, input); },
        [&] { return api.clients().getCompany(id); });
}

QCoro::Task<Company> ClientsStore::setCompanyArchived(QString id, bool archived) {
    UpdateCompanyInput input;
    input.archived = archived;
    co_return co_await updateCompany(std::move(id), std::move(input));
}

QCoro::Task<Deal> ClientsStore::createDeal(CreateDealInput input) {
    ServiceAPI api = m_api;
    const QString name = input.name;
    // No reread of linked deals is needed, because the deal itself comes back in the answer and is
    // placed in the list.
    co_return co_await created(dealRecords, name, false, [&] { return api.clients().createDeal(input); });
}

QCoro::Task<Deal> ClientsStore::updateDeal(QString id, UpdateDealInput input) {
    ServiceAPI api = m_api;
    // The deal in the answer is absorbed into both the deal list and a loaded deal detail, so the
    // extra read that contacts and companies may need is switched off.
    co_return co_await updated(
        dealRecords, id, input, false, [&] { return api.clients().updateDeal(id, input); },
        [&] { return api.clients().getDeal(id); });
}

QCoro::Task<Deal> ClientsStore::setDealArchived(QString id, bool archived) {
    UpdateDealInput input;
    input.archived = archived;
    co_return co_await updateDeal(std::move(id), std::move(input));
}

} // namespace orvane
