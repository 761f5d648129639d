#include "kit/stores/InvoiceStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QSet>

#include <utility>

namespace orvane {

namespace {

QDate toDate(const CalendarDay& day) {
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
    return a.daysTo(b);
}

} // namespace

const QList<InvoiceStore::Group>& InvoiceStore::allGroups() {
    static const QList<Group> groups{Group::overdue, Group::dueSoon, Group::dueLater, Group::drafts,
                                     Group::paid,    Group::voided,  Group::other};
    return groups;
}

QString InvoiceStore::rawValue(Group group) {
    switch (group) {
    case Group::overdue:
        return QStringLiteral("overdue");
    case Group::dueSoon:
        return QStringLiteral("dueSoon");
    case Group::dueLater:
        return QStringLiteral("dueLater");
    case Group::drafts:
        return QStringLiteral("drafts");
    case Group::paid:
        return QStringLiteral("paid");
    case Group::voided:
        return QStringLiteral("void");
    case Group::other:
        break;
    }
    return QStringLiteral("other");
}

std::optional<InvoiceStore::Group> InvoiceStore::groupFromRawValue(const QString& text) {
    for (Group group : allGroups()) {
        if (rawValue(group) == text)
            return group;
    }
    return std::nullopt;
}

QString InvoiceStore::title(Group group) {
    switch (group) {
    case Group::overdue:
        return QStringLiteral("Overdue");
    case Group::dueSoon:
        return QStringLiteral("Due in the next 14 days");
    case Group::dueLater:
        return QStringLiteral("Due later");
    case Group::drafts:
        return QStringLiteral("Drafts");
    case Group::paid:
        return QStringLiteral("Paid");
    case Group::voided:
        return QStringLiteral("Void");
    case Group::other:
        break;
    }
    return QStringLiteral("Other");
}

InvoiceStore::InvoiceStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                           SessionStore* session, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_workspace(workspace)
    , m_session(session) {}

void InvoiceStore::setKind(InvoiceKind kind) {
    if (m_kind == kind)
        return;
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

std::optional<WorkspaceScope> InvoiceStore::currentScope() const {
    return m_workspace ? m_workspace->workspaceScope() : std::nullopt;
}

void InvoiceStore::setInvoices(QList<CustomerInvoice> invoices) {
    if (m_invoices == invoices)
        return;
    m_invoices = std::move(invoices);
    Q_EMIT invoicesChanged();
}

void InvoiceStore::setLoad(LoadState load) {
    if (m_load == load)
        return;
    m_load = std::move(load);
    Q_EMIT loadChanged();
}

QCoro::Task<void> InvoiceStore::restoreAndRefresh() {
    QPointer<InvoiceStore> self(this);
    const auto scope = currentScope();
    if (m_invoices.isEmpty() && scope && m_cache) {
        auto cache = m_cache;
        const quint64 generation = m_generation;
        std::optional<QList<CustomerInvoice>> cached =
            co_await cache->read<QList<CustomerInvoice>>(CacheKey::invoices(*scope));
        if (!self)
            co_return;
        // A refresh that started or landed meanwhile, or another workspace, wins over the copy.
        if (cached && generation == m_generation && m_invoices.isEmpty() && currentScope() == scope) {
            QList<CustomerInvoice> kept;
            for (const CustomerInvoice& invoice : *cached) {
                if (invoice.kind == m_kind)
                    kept.append(invoice);
            }
            setInvoices(std::move(kept));
            LoadState next = m_load;
            next.markRestored();
            setLoad(next);
        }
    }
    co_await refresh();
}

QCoro::Task<void> InvoiceStore::refresh() {
    QPointer<InvoiceStore> self(this);
    const quint64 generation = ++m_generation;
    if (m_workspace && !m_workspace->meta()) {
        // Whether the workspace offers invoicing is unknown until its directory is here: an
        // empty list now would claim there are no invoices.
        waitForDirectory();
        co_return;
    }
    if (!m_workspace || !m_workspace->canUseInvoices()) {
        setInvoices({});
        LoadState next = m_load;
        next.succeed(now());
        setLoad(next);
        co_return;
    }
    // Where and what was asked: the answer is cached for that workspace and filter, not for
    // whatever is selected when it arrives.
    const auto scope = currentScope();
    const std::optional<QString> askedStatus = m_status;
    InvoiceListQuery asked = query(std::nullopt);
    {
        LoadState next = m_load;
        next.beginRefresh();
        setLoad(next);
    }
    auto api = m_api;
    std::optional<InvoiceListPage> page;
    std::exception_ptr failure;
    try {
        page = co_await api.invoices().listInvoices(std::move(asked));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != m_generation || currentScope() != scope)
        co_return;
    if (failure) {
        LoadState next = m_load;
        next.fail(failure);
        setLoad(next);
        co_return;
    }
    setInvoices(page->invoices);
    QMap<QString, InvoiceTotals> totals = page->totals.value_or(QMap<QString, InvoiceTotals>());
    if (m_totals != totals) {
        m_totals = std::move(totals);
        Q_EMIT totalsChanged();
    }
    if (m_nextCursor != page->nextCursor) {
        m_nextCursor = page->nextCursor;
        Q_EMIT nextCursorChanged();
    }
    LoadState next = m_load;
    next.succeed(now());
    setLoad(next);
    if (scope && !askedStatus && m_cache) {
        auto cache = m_cache;
        QList<CustomerInvoice> listed = page->invoices;
        co_await cache->write(std::move(listed), CacheKey::invoices(*scope));
    }
}

void InvoiceStore::waitForDirectory() {
    LoadState loading = m_load;
    loading.beginRefresh();
    setLoad(loading);
    // The directory's own failure is this list's too while it lasts; the list is fetched as
    // soon as a directory arrives.
    const auto follow = [this] {
        if (!m_workspace)
            return;
        if (m_workspace->meta()) {
            for (const QMetaObject::Connection& connection : std::as_const(m_directoryWait))
                disconnect(connection);
            m_directoryWait.clear();
            refresh();
            return;
        }
        const LoadState& directory = m_workspace->load();
        if (directory.error && !directory.isRefreshing && m_load.isRefreshing) {
            LoadState failed = m_load;
            failed.fail(*directory.error);
            setLoad(failed);
        }
    };
    if (m_directoryWait.isEmpty()) {
        m_directoryWait = {connect(m_workspace, &WorkspaceStore::metaChanged, this, follow),
                           connect(m_workspace, &WorkspaceStore::loadChanged, this, follow)};
    }
    follow();
}

QCoro::Task<void> InvoiceStore::loadMore() {
    QPointer<InvoiceStore> self(this);
    if (!m_nextCursor)
        co_return;
    const quint64 generation = m_generation;
    const auto scope = currentScope();
    InvoiceListQuery asked = query(m_nextCursor);
    auto api = m_api;
    std::optional<InvoiceListPage> page;
    try {
        page = co_await api.invoices().listInvoices(std::move(asked));
    } catch (...) {
        // Dropped: the cursor stays, so the next call asks for the same page again.
    }
    // A page of a list that a refresh has replaced since does not belong to it.
    if (!self || !page || generation != m_generation || currentScope() != scope)
        co_return;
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
    if (m_nextCursor != page->nextCursor) {
        m_nextCursor = page->nextCursor;
        Q_EMIT nextCursorChanged();
    }
}

QCoro::Task<std::optional<CustomerInvoiceDetail>> InvoiceStore::detail(QString id) {
    QPointer<InvoiceStore> self(this);
    auto api = m_api;
    std::optional<CustomerInvoiceDetail> fetched;
    try {
        fetched = co_await api.invoices().getInvoice(id);
    } catch (...) {
        // Dropped: the detail fetched earlier, if any, is what the caller gets.
    }
    if (!self)
        co_return fetched;
    if (fetched) {
        m_details.insert(id, *fetched);
        Q_EMIT detailsChanged();
    }
    std::optional<CustomerInvoiceDetail> result;
    if (const auto it = m_details.constFind(id); it != m_details.cend())
        result = *it;
    co_return result;
}

QCoro::Task<QByteArray> InvoiceStore::pdf(QString id) {
    auto api = m_api;
    QByteArray bytes = co_await api.invoices().downloadInvoicePDF(std::move(id));
    co_return bytes;
}

InvoiceStore::Group InvoiceStore::groupOf(const CustomerInvoice& invoice, const CalendarDay& today) {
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
    const qint64 days = daysBetween(today, *invoice.dueOn);
    if (days < 0)
        return Group::overdue;
    return days <= dueSoonDays ? Group::dueSoon : Group::dueLater;
}

QList<InvoiceStore::GroupedInvoices> InvoiceStore::grouped(const CalendarDay& today) const {
    QList<QList<CustomerInvoice>> byGroup(allGroups().size());
    for (const CustomerInvoice& invoice : m_invoices)
        byGroup[static_cast<qsizetype>(groupOf(invoice, today))].append(invoice);
    QList<GroupedInvoices> result;
    for (Group group : allGroups()) {
        QList<CustomerInvoice>& members = byGroup[static_cast<qsizetype>(group)];
        if (!members.isEmpty())
            result.append(GroupedInvoices{group, std::move(members)});
    }
    return result;
}

CalendarDay InvoiceStore::today(const QDateTime& moment, const QTimeZone& zone) {
    return CalendarDay::fromDate(moment, zone);
}

} // namespace orvane
