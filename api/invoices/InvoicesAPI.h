#pragma once

#include "api/core/Cancellation.h"
#include "api/core/ListQueries.h"
#include "api/invoices/CustomerInvoice.h"
#include "api/invoices/InvoiceDetailRecords.h"

#include <QByteArray>
#include <qcoro/qcorotask.h>

namespace orvane {

// Customer invoices and quotes, read-only: list pages, one detail, the rendered PDF.
// Implemented by OrvaneClient and by the demo back end.
class InvoicesAPI {
public:
    virtual ~InvoicesAPI() = default;

    virtual QCoro::Task<InvoiceListPage> listInvoices(InvoiceListQuery query,
                                                      CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<CustomerInvoiceDetail> getInvoice(QString id, CancellationToken cancel = {}) = 0;
    // The PDF's bytes; an answer that is not a PDF fails as unreadable.
    virtual QCoro::Task<QByteArray> downloadInvoicePDF(QString id, CancellationToken cancel = {}) = 0;
};

} // namespace orvane
