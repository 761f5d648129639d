#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoScan.h"

#include "design/helpers/PageHelpers.h"
#include "kit/demo/DemoData.h"
#include "kit/workspace/RelativeDate.h"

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

// An invoice amount, carried in the currency's minor units, as money.
QString money(const std::optional<QString>& minorUnits, const QString& currency) {
    return minorUnitsDisplayText(minorUnits, currency.isEmpty() ? std::nullopt : std::optional(currency));
}

QString dayText(const std::optional<CalendarDay>& day) {
    return day ? RelativeDate::dueDay(*day) : QStringLiteral("\u2014");
}

// The page's standard font has no dashes, quotes or signs beyond ASCII: they are written as
// their plain forms.
QString plainText(QString text) {
    static const QList<std::pair<QChar, QString>> replacements{
        {QChar(0x2014), QStringLiteral("-")},    {QChar(0x2013), QStringLiteral("-")},
        {QChar(0x2019), QStringLiteral("'")},    {QChar(0x2018), QStringLiteral("'")},
        {QChar(0x201C), QStringLiteral("\"")},   {QChar(0x201D), QStringLiteral("\"")},
        {QChar(0x00D7), QStringLiteral("x")},    {QChar(0x2026), QStringLiteral("...")},
        {QChar(0x00A0), QStringLiteral(" ")},    {QChar(0x202F), QStringLiteral(" ")},
        {QChar(0x20AC), QStringLiteral("EUR ")},
    };
    for (const auto& [from, to] : replacements)
        text.replace(from, to);
    for (QChar& c : text) {
        if (c.unicode() > 0x7E || (c.unicode() < 0x20 && c != u'\n'))
            c = u'?';
    }
    return text;
}

// The invoice as its page draws it: issuer, number and days, the client, the items and the
// totals, then notes and terms.
QStringList invoiceLines(const CustomerInvoice& invoice) {
    const InvoiceDocument document = invoice.document.value_or(InvoiceDocument{});
    const bool quote = invoice.kind == InvoiceKind::quote;
    QStringList lines{document.business.legalName.isEmpty() ? invoice.title : document.business.legalName};
    lines += document.business.addressLines;
    lines += QString();
    lines += invoice.kind.title() + QStringLiteral(" ") + invoice.number.value_or(QStringLiteral("Draft"));
    lines += QStringLiteral("Issued ") + dayText(invoice.issuedOn);
    lines += quote ? QStringLiteral("Expires ") + dayText(invoice.expiresOn)
                   : QStringLiteral("Due ") + dayText(invoice.dueOn);
    lines += QString();
    lines += QStringLiteral("Bill to: ") + document.billTo.name;
    lines += document.billTo.addressLines;
    lines += QString();
    lines += invoice.title;
    for (const InvoiceDocument::LineItem& item : document.lineItems) {
        if (item.isHeading())
            lines += item.description;
        else
            lines += item.description + QStringLiteral("   ") + item.quantity.value_or(QStringLiteral("1")) +
                     QStringLiteral(" x ") + money(item.unitAmount, invoice.currency);
    }
    lines += QString();
    lines += QStringLiteral("Total ") + money(invoice.total, invoice.currency);
    if (invoice.amountPaid && *invoice.amountPaid != u"0")
        lines += QStringLiteral("Paid ") + money(invoice.amountPaid, invoice.currency);
    lines += QStringLiteral("Due ") + money(invoice.amountDue, invoice.currency);
    for (const auto& text : {document.notes, document.terms}) {
        if (text && !text->isEmpty()) {
            lines += QString();
            lines += text->split(u'\n');
        }
    }
    QStringList plain;
    for (const QString& line : lines)
        plain += plainText(line);
    return plain;
}

} // namespace

QCoro::Task<InvoiceListPage> DemoBackend::listInvoices(InvoiceListQuery query, CancellationToken) {
    // The demo answers the whole filtered list at once: paging, dates and the archive flag
    // are not read. On a worker, over a copy of the list.
    struct Held {
        InvoiceListQuery query;
        QList<CustomerInvoice> invoices;
    };
    Held held{std::move(query), invoices};
    const auto scan = [](const Held& held) {
        const InvoiceListQuery& query = held.query;
        InvoiceListPage page;
        // Like the service, the figures are per kind, keyed by the kind's wire value.
        struct Sums {
            qint64 outstanding = 0;
            qint64 overdue = 0;
            qint64 paid = 0;
        };
        QMap<QString, Sums> sums;
        for (const CustomerInvoice& invoice : held.invoices) {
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
        return page;
    };
    InvoiceListPage page = co_await DemoRules::scanOnWorker(std::move(held), scan);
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

QCoro::Task<QByteArray> DemoBackend::downloadInvoicePDF(QString id, CancellationToken) {
    // A one-page PDF of what the invoice page shows, so that downloading works in the demo.
    const auto it = std::find_if(invoices.cbegin(), invoices.cend(),
                                 [&id](const CustomerInvoice& invoice) { return invoice.id == id; });
    if (it == invoices.cend())
        throw notFound(QStringLiteral("Invoice"));
    co_return DemoData::pdf(invoiceLines(*it));
}

} // namespace orvane
