/*
 * Pages through the workspace's invoices for a chosen kind and status, and sorts the loaded ones
 * into groups by status and due date. Changing a filter starts a refresh, which replaces the list,
 * totals and cursor; loadMore then appends pages from that cursor. Each refresh raises a
 * generation number, and an answer is used only if the generation, the workspace and the turn of
 * writes it was asked under still hold. While the workspace directory is missing, the refresh is
 * put off until it arrives.
 */
#include "kit/stores/InvoiceStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QSet>

#include <utility>

namespace orvane {

namespace {

QDate toDate(const CalendarDay& day) {
    // Checked before the narrowing casts, so a year too large for an int cannot wrap round into a
    // believable one. The null date returned here fails isValid, as does an impossible day such as
    // 30 February.
    if (day.year < -9999 || day.year > 9999)
        return {};
    return QDate(static_cast<int>(day.year), static_cast<int>(day.month), static_cast<int>(day.day));
}

// Whole calendar days from `from` to `to`. Counted on the calendar itself, not in hours, so a
// day that a clock change makes 23 or 25 hours long still counts as one. A day the calendar
// cannot form counts as 0.
qint64 daysBetween(const CalendarDay& from, const CalendarDay& to) {
    const QDate a = toDate(from);
    const QDate b = toDate(to);
    if (!a.isValid() || !b.isValid())
        return 0;
    // Signed: 28 February to 1 March 2024 gives 2, and the other way round gives -2. groupOf
    // relies on the sign to tell overdue invoices.
    return a.daysTo(b);
}

} // namespace

const QList<InvoiceStore::Group>& InvoiceStore::allGroups() {
    // Built once, on the first call. The order of the cases is also the order in which grouped
    // returns its groups.
    static const QList<Group> groups(allCases<Group>().cbegin(), allCases<Group>().cend());
    return groups;
}

QString InvoiceStore::rawValue(Group group) {
    // The namespace must be spelled out: inside the class the plain name finds this method, which
    // would call itself without end. The same holds for title.
    return orvane::rawValue(group);
}

std::optional<InvoiceStore::Group> InvoiceStore::groupFromRawValue(const QString& text) {
    return caseFromRaw<Group>(text);
}

QString InvoiceStore::title(Group group) {
    return orvane::title(group);
}

InvoiceStore::InvoiceStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                           SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent) {}

void InvoiceStore::setKind(InvoiceKind kind) {
    if (m_kind == kind)
        return;
    // The old list stays up until the refresh answers, so a listener to this signal can see the
    // new kind beside invoices of the previous one.
    m_kind = std::move(kind);
    Q_EMIT kindChanged();
    // Runs on by itself; the setter does not wait for it.
    refresh();
}

void InvoiceStore::setStatus(std::optional<QString> status) {
    if (m_status == status)
        return;
    m_status = std::move(status);
    Q_EMIT statusChanged();
    refresh();
}

InvoiceListQuery InvoiceStore::query(std::optional<QString> cursor) const {
    InvoiceListQuery q;
    q.kind = m_kind;
    q.status = m_status;
    q.cursor = std::move(cursor);
    q.limit = pageSize;
    return q;
}

void InvoiceStore::setInvoices(QList<CustomerInvoice> invoices) {
    if (assignChanged(m_invoices, std::move(invoices)))
        Q_EMIT invoicesChanged();
}

void InvoiceStore::setLoad(LoadState load) {
    if (assignChanged(m_load, std::move(load)))
        Q_EMIT loadChanged();
}

void InvoiceStore::updateLoad(const LoadTransition& transition) {
    // The transition runs on a copy, so setLoad can compare it with the current state and signal
    // only a real change.
    LoadState next = m_load;
    transition(next);
    setLoad(std::move(next));
}

QCoro::Task<void> InvoiceStore::restoreAndRefresh() {
    const std::optional<WorkspaceScope> scope = workspaceScope();
    const RecordWrites::Asked turn = asked();
    // Read but not raised, so a refresh that starts during the restore makes the numbers differ:
    // with 3 noted here and 4 after the refresh, the cached copy is turned away.
    const quint64 generation = m_generation;
    // A refresh that started or landed meanwhile, or another workspace, wins over the copy.
    const auto fits = [this, scope, generation, turn] {
        return generation == m_generation && workspaceScope() == scope && stillAsked(turn);
    };
    const bool kept = co_await restoreCached<QList<CustomerInvoice>>(
        workspaceKey(&CacheKey::invoices), [this] { return m_invoices.isEmpty(); },
        [this](QList<CustomerInvoice> cached) {
            // The cache key names no kind, so the copy may have been saved while another kind was
            // chosen. Those rows are dropped, which can leave an empty list until the refresh
            // answers.
            cached.removeIf([this](const CustomerInvoice& invoice) { return !(invoice.kind == m_kind); });
            setInvoices(std::move(cached));
        },
        fits);
    if (kept)
        co_await refresh();
}

QCoro::Task<void> InvoiceStore::refresh() {
    QPointer<InvoiceStore> self(this);
    // Raised before the early returns below, so even a refresh that asks the service nothing makes
    // pages still under way out of date.
    const quint64 generation = ++m_generation;
    if (m_workspace && !m_workspace->meta()) {
        // Whether the workspace offers invoicing is unknown until its directory is here: an
        // empty list now would claim there are no invoices.
        waitForDirectory();
        co_return;
    }
    if (!m_workspace || !m_workspace->canUseInvoices()) {
        // Without a workspace, or without invoicing in it, an empty list is the true answer, so
        // the load counts as succeeded and not as failed.
        setInvoices({});
        const QDateTime at = now();
        updateLoad([at](LoadState& load) { load.succeed(at); });
        co_return;
    }
    // Where and what was asked: the answer is cached for that workspace and filter, not for
    // whatever is selected when it arrives.
    const std::optional<WorkspaceScope> scope = workspaceScope();
    // Must come before the local variable named asked, which hides the method from there on.
    const RecordWrites::Asked turn = asked();
    // A list narrowed by status gets no key, since the cached copy is later restored as the list
    // for any status.
    const std::optional<CacheKey> key = m_status ? std::nullopt : workspaceKey(&CacheKey::invoices);
    InvoiceListQuery asked = query(std::nullopt);
    auto api = m_api;
    const auto fits = [this, generation, scope, turn] {
        return generation == m_generation && workspaceScope() == scope && stillAsked(turn);
    };
    const std::optional<InvoiceListPage> shown = co_await refreshContent(
        [&] { return api.invoices().listInvoices(std::move(asked)); },
        [this](const InvoiceListPage& page) {
            setInvoices(page.invoices);
            // Totals missing from the answer become an empty map, so those of the previous filter
            // do not linger. Only a refresh sets totals; loadMore leaves them alone.
            if (assignChanged(m_totals, page.totals.value_or(QMap<QString, InvoiceTotals>())))
                Q_EMIT totalsChanged();
            if (assignChanged(m_nextCursor, page.nextCursor))
                Q_EMIT nextCursorChanged();
        },
        fits);
    if (self && shown)
        co_await writeCached(key, shown->invoices);
}

void InvoiceStore::waitForDirectory() {
    updateLoad([](LoadState& load) { load.beginRefresh(); });
    // The directory's own failure is this list's too while it lasts; the list is fetched as
    // soon as a directory arrives.
    const auto follow = [this] {
        if (!m_workspace)
            return;
        if (m_workspace->meta()) {
            // Disconnected and cleared before the refresh, so later directory changes do not start
            // further refreshes through this wait, and a new wait can connect again.
            for (const QMetaObject::Connection& connection : std::as_const(m_directoryWait))
                disconnect(connection);
            m_directoryWait.clear();
            refresh();
            return;
        }
        const LoadState& directory = m_workspace->load();
        // An error is taken over only once the directory has stopped loading, and only while this
        // list still shows as refreshing, so a finished load is not turned into a failure.
        if (directory.error && !directory.isRefreshing && m_load.isRefreshing)
            updateLoad([failure = *directory.error](LoadState& load) { load.fail(failure); });
    };
    // A second refresh during the wait reuses the existing connections; connecting again would run
    // the handler twice for each signal.
    if (m_directoryWait.isEmpty()) {
        m_directoryWait = {connect(m_workspace, &WorkspaceStore::metaChanged, this, follow),
                           connect(m_workspace, &WorkspaceStore::loadChanged, this, follow)};
    }
    // Run once by hand, because the directory may have failed before the connections were made,
    // and no signal would then report it.
    follow();
}

QList<StoreLoads::Load> InvoiceStore::loads() {
    QList<Load> all = AbstractStore::loads();
    all.append({QStringLiteral("loadMore"), true, [this] { return loadMore(); }});
    return all;
}

QCoro::Task<void> InvoiceStore::loadMore() {
    QPointer<InvoiceStore> self(this);
    // No cursor means that no page has been loaded yet or that the last one has been reached.
    if (!m_nextCursor)
        co_return;
    // Noted without being raised: loading more extends the current list, while a refresh in the
    // meantime must make this page void.
    const quint64 generation = m_generation;
    const auto scope = workspaceScope();
    const RecordWrites::Asked turn = asked();
    InvoiceListQuery asked = query(m_nextCursor);
    auto api = m_api;
    // A failed page is dropped: the cursor stays, so the next call asks for the same page again.
    const Attempt<InvoiceListPage> outcome =
        co_await road().readInTurn([&] { return api.invoices().listInvoices(std::move(asked)); });
    const std::optional<InvoiceListPage>& page = outcome.answer;
    // A page of a list that a refresh has replaced since does not belong to it.
    if (!self || !page || generation != m_generation || workspaceScope() != scope || !stillAsked(turn))
        co_return;
    // Pages can overlap, for instance when two calls ask with the same cursor. With a and b
    // listed, a page of b and c adds only c, and the row already shown for b is kept.
    QSet<QString> listed;
    for (const CustomerInvoice& invoice : m_invoices)
        listed.insert(invoice.id);
    QList<CustomerInvoice> added;
    for (const CustomerInvoice& invoice : page->invoices) {
        if (!listed.contains(invoice.id))
            added.append(invoice);
    }
    if (!added.isEmpty()) {
        m_invoices.append(added);
        Q_EMIT invoicesChanged();
    }
    // Moves on even when the page added nothing new; otherwise the next call would ask for the
    // same page again.
    if (assignChanged(m_nextCursor, page->nextCursor))
        Q_EMIT nextCursorChanged();
}

QCoro::Task<std::optional<CustomerInvoiceDetail>> InvoiceStore::detail(QString id) {
    QPointer<InvoiceStore> self(this);
    auto api = m_api;
    // On a failure the detail fetched earlier, if any, is what the caller gets.
    Attempt<CustomerInvoiceDetail> outcome = co_await attempt([&] { return api.invoices().getInvoice(id); });
    // With the store gone there is nothing to record into, so the caller gets just what this
    // request answered.
    if (!self)
        co_return outcome.answer;
    // A missing invoice is not kept as a failure and clears an older one. A caller that gets no
    // detail and finds no failure under the id can therefore tell it from a failed request.
    if (outcome.failure && !isNotFoundFailure(outcome.failure))
        m_detailFailures.insert(id, PresentableError::from(outcome.failure));
    else
        m_detailFailures.remove(id);
    if (outcome.answer)
        m_details.insert(id, *outcome.answer);
    // Sent after failures too, as the recorded failure may have changed even when the detail has
    // not.
    Q_EMIT detailsChanged();
    co_return heldValue(m_details, id);
}

QCoro::Task<QByteArray> InvoiceStore::pdf(QString id) {
    auto api = m_api;
    // Nothing is kept in the store, and an error passes straight to the caller. No member is used
    // after the wait, so no guard on the store is needed.
    QByteArray bytes = co_await api.invoices().downloadInvoicePDF(std::move(id));
    co_return bytes;
}

InvoiceStore::Group InvoiceStore::groupOf(const CustomerInvoice& invoice, const CalendarDay& today) {
    // A settled status decides before any date is looked at: a draft past its due day stays among
    // the drafts, and a paid invoice is not overdue. Sent, partly paid and unknown ones go on to
    // the due date.
    switch (invoice.displayStatus.kind()) {
    case InvoiceStatus::draft:
        return Group::drafts;
    case InvoiceStatus::paid:
    case InvoiceStatus::accepted:
    case InvoiceStatus::converted:
        return Group::paid;
    case InvoiceStatus::voided:
    case InvoiceStatus::declined:
    case InvoiceStatus::expired:
        return Group::voided;
    case InvoiceStatus::overdue:
        return Group::overdue;
    case InvoiceStatus::sent:
    case InvoiceStatus::partiallyPaid:
    case InvoiceStatus::unknown:
        break;
    }
    if (!invoice.dueOn)
        return Group::other;
    // Due yesterday gives -1 and so overdue, even if the service still says sent. Due today gives
    // 0 and is not overdue; exactly dueSoonDays ahead still counts as soon.
    const qint64 days = daysBetween(today, *invoice.dueOn);
    if (days < 0)
        return Group::overdue;
    return days <= dueSoonDays ? Group::dueSoon : Group::dueLater;
}

QList<InvoiceStore::GroupedInvoices> InvoiceStore::grouped(const CalendarDay& today) const {
    // One bucket for each group, indexed by the enum's value, so the values must run from 0
    // without gaps. Invoices keep their list order within a bucket.
    QList<QList<CustomerInvoice>> byGroup(allGroups().size());
    for (const CustomerInvoice& invoice : m_invoices)
        byGroup[static_cast<qsizetype>(groupOf(invoice, today))].append(invoice);
    QList<GroupedInvoices> result;
    // Empty groups are left out: a paid, a draft and another paid invoice give two entries, the
    // paid one holding both in their listed order.
    for (Group group : allGroups()) {
        QList<CustomerInvoice>& members = byGroup[static_cast<qsizetype>(group)];
        if (!members.isEmpty())
            result.append(GroupedInvoices{group, std::move(members)});
    }
    return result;
}

// The zone matters because the same moment falls on different days: 23:30 UTC on 31 March is
// already 1 April one hour further east.
CalendarDay InvoiceStore::today(const QDateTime& moment, const QTimeZone& zone) {
    return CalendarDay::fromDate(moment, zone);
}

} // namespace orvane
