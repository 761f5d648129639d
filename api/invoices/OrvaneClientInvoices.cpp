#include "api/core/OrvaneClient.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr double pdfTimeout = 60.0;

// A PDF says so in its content type or, failing that, in its first bytes. Anything else
// (an HTML error page behind a proxy, a JSON body) must never be saved as an invoice.
bool looksLikePDF(const APIResponse& answer) {
    const auto type = answer.response.header("Content-Type");
    if (type && type->section(u';', 0, 0).trimmed().compare("application/pdf"_L1, Qt::CaseInsensitive) == 0)
        return true;
    return answer.body.startsWith("%PDF-");
}

} // namespace

QCoro::Task<InvoiceListPage> OrvaneClient::listInvoices(InvoiceListQuery query, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/invoices"_s, query.queryItems());
    co_return co_await sendAndDecode<InvoiceListPage>(std::move(endpoint), cancel);
}

QCoro::Task<CustomerInvoiceDetail> OrvaneClient::getInvoice(QString id, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/invoices/"_s + pathComponent(id));
    co_return co_await sendAndDecode<CustomerInvoiceDetail>(std::move(endpoint), cancel);
}

QCoro::Task<QByteArray> OrvaneClient::downloadInvoicePDF(QString id, CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(u"/invoices/"_s + pathComponent(id) + u"/pdf"_s);
    endpoint.headers.insert(u"Accept"_s, u"application/pdf"_s);
    endpoint.timeout = pdfTimeout;
    const APIResponse answer = co_await send(std::move(endpoint), cancel);
    if (!looksLikePDF(answer)) {
        const QString type = answer.response.header("Content-Type").value_or(u"no content type"_s);
        throw APIError::decoding(u"pdf"_s, u"expected a PDF document, got "_s + type);
    }
    co_return QByteArray(answer.body);
}

} // namespace orvane
