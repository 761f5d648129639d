#include "kit/demo/DemoBackend.h"

#include <limits>
#include <QRegularExpression>

namespace orvane {

namespace {

// An amount text as a whole number: an optional sign and digits, nothing else; anything
// else (a decimal point, spaces, out of range) counts as zero.
qint64 wholeAmount(const std::optional<QString>& text) {
    if (!text)
        return 0;
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(*text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? value : 0;
}

// Sums stop at the ends of the range instead of overflowing.
void addSaturating(qint64& sum, qint64 amount) {
    if (__builtin_add_overflow(sum, amount, &sum))
        sum = amount > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace

QCoro::Task<InvoiceListPage> DemoBackend::listInvoices(InvoiceListQuery query, CancellationToken) {
    // The demo answers the whole filtered list at once: paging, dates and the archive flag
    // are not read.
    InvoiceListPage page;
    // Like the service, the figures are per kind, keyed by the kind's wire value.
    struct Sums {
        qint64 outstanding = 0;
        qint64 overdue = 0;
        qint64 paid = 0;
    };
    QMap<QString, Sums> sums;
    for (const CustomerInvoice& invoice : invoices) {
        if (query.kind && !(invoice.kind == *query.kind))
            continue;
        if (query.status && invoice.displayStatus.wireValue() != *query.status)
            continue;
        if (query.companyId && invoice.companyId != query.companyId)
            continue;
        page.invoices.append(invoice);
        Sums& sum = sums[invoice.kind.wireValue()];
        if (invoice.kind == InvoiceKind::invoice && invoice.status == InvoiceStatus::sent)
            addSaturating(sum.outstanding, wholeAmount(invoice.amountDue));
        if (invoice.kind == InvoiceKind::invoice && invoice.displayStatus == InvoiceStatus::overdue)
            addSaturating(sum.overdue, wholeAmount(invoice.amountDue));
        if (invoice.status == InvoiceStatus::paid)
            addSaturating(sum.paid, wholeAmount(invoice.amountPaid));
    }
    if (query.kind)
        sums[query.kind->wireValue()]; // a kind asked for has figures, if only zeros
    QMap<QString, InvoiceTotals> totals;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        InvoiceTotals figures;
        figures.outstanding = QString::number(it->outstanding);
        figures.overdue = QString::number(it->overdue);
        figures.paid = QString::number(it->paid);
        totals.insert(it.key(), figures);
    }
    page.totals = totals;
    co_return page;
}

QCoro::Task<CustomerInvoiceDetail> DemoBackend::getInvoice(QString id, CancellationToken) {
    const auto it = std::find_if(invoices.cbegin(), invoices.cend(),
                                 [&id](const CustomerInvoice& invoice) { return invoice.id == id; });
    if (it == invoices.cend())
        throw notFound(QStringLiteral("Invoice"));
    CustomerInvoiceDetail detail;
    detail.invoice = *it;
    const auto event = [&](const char* kind, const QDateTime& at) {
        InvoiceEvent entry;
        entry.id = it->id + u'-' + QLatin1StringView(kind);
        entry.kind = QLatin1StringView(kind);
        entry.createdAt = at;
        detail.events.append(entry);
    };
    event("created", it->createdAt);
    if (it->sentAt)
        event("sent", *it->sentAt);
    if (it->paidAt)
        event("paid", *it->paidAt);
    co_return detail;
}

QCoro::Task<QByteArray> DemoBackend::downloadInvoicePDF(QString, CancellationToken) {
    throw failure(501, QStringLiteral("PDFs are not available in the demo workspace."));
    co_return QByteArray();
}

} // namespace orvane
