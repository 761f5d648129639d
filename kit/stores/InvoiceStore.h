#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "kit/cache/CacheKey.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/AbstractStore.h"
#include "kit/stores/NamedCases.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QTimeZone>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// The invoices or quotes of the workspace, narrowed to one status or not, paged with the
// service's cursor, with the totals of the first page and the details fetched so far. Read-only:
// nothing here creates or changes an invoice.
class InvoiceStore : public AbstractStore {
    Q_OBJECT
public:
    // The display groups of the invoices table, in display order.
    enum class Group { overdue, dueSoon, dueLater, drafts, paid, voided, other };
    static const QList<Group>& allGroups();
    static QString rawValue(Group group); // "void" for `voided`
    static std::optional<Group> groupFromRawValue(const QString& text);
    static QString title(Group group);

    struct GroupedInvoices {
        Group group;
        QList<CustomerInvoice> invoices;
        friend bool operator==(const GroupedInvoices&, const GroupedInvoices&) = default;
    };

    static constexpr qint64 pageSize = 50;
    static constexpr qint64 dueSoonDays = 14;

    InvoiceStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                 SessionStore* session, QObject* parent = nullptr);

    const InvoiceKind& kind() const { return m_kind; }
    // A different value refreshes the list in a task of its own; an equal one does nothing.
    void setKind(InvoiceKind kind);
    const std::optional<QString>& status() const { return m_status; }
    void setStatus(std::optional<QString> status);

    const QList<CustomerInvoice>& invoices() const { return m_invoices; }
    // By the wire text of a kind ("invoice", "quote").
    const QMap<QString, InvoiceTotals>& totals() const { return m_totals; }
    const std::optional<QString>& nextCursor() const { return m_nextCursor; }
    const QHash<QString, CustomerInvoiceDetail>& details() const { return m_details; }
    // Why the last detail fetch of `id` failed, unless the service said it does not exist (or a
    // later fetch succeeded): offline is not gone.
    std::optional<PresentableError> detailFailure(const QString& id) const {
        return heldValue(m_detailFailures, id);
    }
    const LoadState& load() const { return m_load; }

    // None of these throws: list failures land in load(), detail failures in detailFailure(),
    // page failures are dropped.
    // The cached list of the kind first (only while nothing is listed), then the first page.
    QCoro::Task<void> restoreAndRefresh();
    QCoro::Task<void> refresh() override;
    QCoro::Task<void> loadMore();
    QList<Load> loads() override;
    // The fresh detail, else the one fetched earlier, else none.
    QCoro::Task<std::optional<CustomerInvoiceDetail>> detail(QString id);
    // Throws the service's error unchanged.
    QCoro::Task<QByteArray> pdf(QString id);

    // The listed documents by display group, groups without documents left out.
    QList<GroupedInvoices> grouped(const CalendarDay& today) const;
    // The group of one document on `today`.
    static Group groupOf(const CustomerInvoice& invoice, const CalendarDay& today);
    // The calendar day of `moment` where the person is; what the table passes as today.
    static CalendarDay today(const QDateTime& moment, const QTimeZone& zone = QTimeZone::systemTimeZone());

Q_SIGNALS:
    void kindChanged();
    void statusChanged();
    void invoicesChanged();
    void totalsChanged();
    void nextCursorChanged();
    void detailsChanged();
    void loadChanged();

private:
    InvoiceListQuery query(std::optional<QString> cursor) const;
    void setInvoices(QList<CustomerInvoice> invoices);
    void setLoad(LoadState load);
    void updateLoad(const LoadTransition& transition) override;
    // Shows the list as loading until the workspace directory arrives, then refreshes.
    void waitForDirectory();

    InvoiceKind m_kind = InvoiceKind::invoice;
    std::optional<QString> m_status;
    QList<CustomerInvoice> m_invoices;
    QMap<QString, InvoiceTotals> m_totals;
    std::optional<QString> m_nextCursor;
    QHash<QString, CustomerInvoiceDetail> m_details;
    QHash<QString, PresentableError> m_detailFailures;
    LoadState m_load;
    // Bumped by every refresh: an answer to an older query is dropped, not shown over a newer one.
    quint64 m_generation = 0;
    QList<QMetaObject::Connection> m_directoryWait;
};

template <>
struct CaseNames<InvoiceStore::Group> {
    using Group = InvoiceStore::Group;
    static constexpr bool named = true;
    static constexpr NamedCases<Group, 7> cases{{
        {Group::overdue, QLatin1StringView("overdue"), QLatin1StringView("Overdue")},
        {Group::dueSoon, QLatin1StringView("dueSoon"), QLatin1StringView("Due in the next 14 days")},
        {Group::dueLater, QLatin1StringView("dueLater"), QLatin1StringView("Due later")},
        {Group::drafts, QLatin1StringView("drafts"), QLatin1StringView("Drafts")},
        {Group::paid, QLatin1StringView("paid"), QLatin1StringView("Paid")},
        {Group::voided, QLatin1StringView("void"), QLatin1StringView("Void")},
        {Group::other, QLatin1StringView("other"), QLatin1StringView("Other")},
    }};
};

} // namespace orvane
