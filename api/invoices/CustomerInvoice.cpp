/*
 * Reads and writes an invoice summary through its shared field table, handling `displayStatus` by
 * hand on both paths.
 */
#include "api/invoices/CustomerInvoice.h"

namespace orvane {

using namespace Qt::StringLiterals;

CustomerInvoice JsonCodec<CustomerInvoice>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    CustomerInvoice invoice;
    decodeFields(invoice, object, path);
    // Must follow decodeFields, because the fallback copies the `status` which that call has just
    // filled in.
    invoice.displayStatus =
        decodeLossyIfPresent<InvoiceStatus>(object, "displayStatus"_L1, path).value_or(invoice.status);
    return invoice;
}

QJsonValue JsonCodec<CustomerInvoice>::encode(const CustomerInvoice& invoice) {
    QJsonObject object;
    encodeFields(invoice, object);
    object.insert("displayStatus"_L1, invoice.displayStatus.wireValue());
    return object;
}

} // namespace orvane
