/*
 * Decodes and encodes the detail records whose JSON needs more than a field table, and reads
 * loosely typed payments. Payments pass through two steps: their codec keeps the raw members, then
 * the detail codec numbers them.
 */
#include "api/invoices/InvoiceDetailRecords.h"

#include "api/core/OrvaneCoding.h"

namespace orvane {

using namespace Qt::StringLiterals;

std::optional<QString> InvoicePayment::text(const QString& key) const {
    const auto found = fields.constFind(key);
    if (found == fields.constEnd())
        return std::nullopt;
    return found->stringValue();
}

QString InvoicePayment::id() const {
    // An empty "id" counts as missing. The third payment in a list, with no usable id, has
    // position 2 and becomes "#2".
    if (const auto given = text(u"id"_s); given && !given->isEmpty())
        return *given;
    return u"#%1"_s.arg(position);
}

std::optional<QDateTime> InvoicePayment::occurredAt() const {
    const auto value = text(u"occurredAt"_s);
    if (!value)
        return std::nullopt;
    return OrvaneCoding::parseISO8601(*value);
}

InvoiceRevision::Totals JsonCodec<InvoiceRevision::Totals>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    InvoiceRevision::Totals totals;
    decodeFields(totals, object, path);
    // A missing key and an explicit null both leave the optional empty.
    if (const auto lines = object.member("lineAmounts"_L1); lines && !lines->isNull())
        totals.lineAmounts = coding::decodeWholeList<QString>(*lines, path.key("lineAmounts"_L1));
    return totals;
}

QJsonValue JsonCodec<InvoiceRevision::Totals>::encode(const InvoiceRevision::Totals& totals) {
    QJsonObject object;
    encodeFields(totals, object);
    // An empty list is still written; only an absent one omits the key.
    if (totals.lineAmounts)
        object.insert("lineAmounts"_L1, encodeValue(*totals.lineAmounts));
    return object;
}

CustomerInvoiceDetail JsonCodec<CustomerInvoiceDetail>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    CustomerInvoiceDetail detail;
    decodeFields(detail, object, path);
    // The payment codec cannot know its index and leaves 0, so without this pass every payment
    // lacking an id would be "#0".
    for (qsizetype i = 0; i < detail.payments.size(); ++i)
        detail.payments[i].position = i;
    return detail;
}

QJsonValue JsonCodec<CustomerInvoiceDetail>::encode(const CustomerInvoiceDetail& detail) {
    QJsonObject object;
    encodeFields(detail, object);
    return object;
}

InvoicePayment JsonCodec<InvoicePayment>::decode(JsonRef value, const CodingPath& path) {
    // Aggregate initialization, so the values must follow the member order: `fields`, then
    // `position`.
    return InvoicePayment{JsonCodec<QMap<QString, JSONValue>>::decode(value, path), 0};
}

QJsonValue JsonCodec<InvoicePayment>::encode(const InvoicePayment& payment) {
    return encodeValue(payment.fields);
}

} // namespace orvane
