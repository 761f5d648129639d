#include "kit/demo/DemoBackend.h"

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

} // namespace

QCoro::Task<InvoiceListPage> DemoBackend::listInvoices(InvoiceListQuery query, CancellationToken) {
    // The demo answers the whole filtered list at once: paging, dates and the archive flag
    // are not read.
    InvoiceListPage page;
    qint64 outstanding = 0;
    qint64 paid = 0;
    for (const CustomerInvoice& invoice : invoices) {
        if (query.kind && !(invoice.kind == *query.kind))
            continue;
        if (query.status && invoice.displayStatus.wireValue() != *query.status)
            continue;
        if (query.companyId && invoice.companyId != query.companyId)
            continue;
        page.invoices.append(invoice);
        if (invoice.kind == InvoiceKind::invoice && invoice.status == InvoiceStatus::sent)
            outstanding += wholeAmount(invoice.amountDue);
        if (invoice.status == InvoiceStatus::paid)
            paid += wholeAmount(invoice.amountPaid);
    }
    InvoiceTotals totals;
    totals.outstanding = QString::number(outstanding);
    totals.overdue = QStringLiteral("0");
    totals.paid = QString::number(paid);
    page.totals = QMap<QString, InvoiceTotals>{{QStringLiteral("USD"), totals}};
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
