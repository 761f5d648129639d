#include "kit/demo/DemoBackend.h"

namespace orvane {

QCoro::Task<InvoiceListPage> DemoBackend::listInvoices(InvoiceListQuery, CancellationToken) {
    return notAvailable<InvoiceListPage>();
}

QCoro::Task<CustomerInvoiceDetail> DemoBackend::getInvoice(QString, CancellationToken) {
    return notAvailable<CustomerInvoiceDetail>();
}

QCoro::Task<QByteArray> DemoBackend::downloadInvoicePDF(QString, CancellationToken) {
    return notAvailable<QByteArray>();
}

} // namespace orvane
