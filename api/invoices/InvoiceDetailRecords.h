/*
 * Models everything attached to one invoice or quote: the payment schedule, payments, history,
 * stored revisions and links to related records. CustomerInvoiceDetail gathers them around the
 * summary. Most types are described by a key table alone, while payments, revision totals and the
 * detail itself have codecs of their own. Payments differ in keeping their raw JSON members and
 * reading them on demand, and they depend on the detail codec to record their place in the list.
 */
#pragma once

#include "api/core/CalendarDay.h"
#include "api/core/Coding.h"
#include "api/core/JSONValue.h"
#include "api/core/WorkspaceEnums.h"
#include "api/invoices/CustomerInvoice.h"
#include "api/invoices/InvoiceDocument.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace orvane {

// One installment of an invoice's payment schedule. Money is decimal text.
struct InvoiceInstallment {
    // Only `id`, `label`, `amount` and `status` are held directly; the rest may be absent. Of
    // those four, `label` and `status` are tolerant in the table and have defaults there, empty
    // text and "pending".
    QString id;
    std::optional<QString> workspaceId;
    std::optional<QString> invoiceId;
    std::optional<qint64> revision;
    std::optional<qint64> position;
    QString label;
    QString amount;
    std::optional<QString> currency;
    // Shares its type with the due rule of a document's schedule items, so a change to DueRule or
    // its table reaches installments too.
    std::optional<InvoiceDocument::DueRule> dueRule;
    std::optional<CalendarDay> dueOn;
    // The default is stated twice: here for an installment built in code, and in the table below
    // for decoding. Change both together.
    QString status = QStringLiteral("pending"); // "paid" marks a settled installment
    std::optional<QString> amountPaid;
    std::optional<QString> amountRefunded;
    std::optional<QDateTime> paidAt;
    std::optional<QString> paidVia;
    std::optional<QDateTime> disputedAt;
    std::optional<QString> disputeStatus;
    std::optional<QDateTime> createdAt;

    // Looks at `status` alone, by exact and case-sensitive match: "Paid" is not paid, and neither
    // a `paidAt` nor a full `amountPaid` makes the answer true.
    bool isPaid() const { return status == QLatin1StringView("paid"); }
    friend bool operator==(const InvoiceInstallment&, const InvoiceInstallment&) = default;
};
// The third argument on `label` and `status` supplies the default that a member held without an
// optional needs.
ORVANE_CODING(
    InvoiceInstallment, field("id", &InvoiceInstallment::id),
    tolerant("workspaceId", &InvoiceInstallment::workspaceId),
    tolerant("invoiceId", &InvoiceInstallment::invoiceId),
    tolerant("revision", &InvoiceInstallment::revision), tolerant("position", &InvoiceInstallment::position),
    tolerant("label", &InvoiceInstallment::label, QString()), field("amount", &InvoiceInstallment::amount),
    tolerant("currency", &InvoiceInstallment::currency), tolerant("dueRule", &InvoiceInstallment::dueRule),
    tolerant("dueOn", &InvoiceInstallment::dueOn),
    tolerant("status", &InvoiceInstallment::status, QStringLiteral("pending")),
    tolerant("amountPaid", &InvoiceInstallment::amountPaid),
    tolerant("amountRefunded", &InvoiceInstallment::amountRefunded),
    tolerant("paidAt", &InvoiceInstallment::paidAt), tolerant("paidVia", &InvoiceInstallment::paidVia),
    tolerant("disputedAt", &InvoiceInstallment::disputedAt),
    tolerant("disputeStatus", &InvoiceInstallment::disputeStatus),
    tolerant("createdAt", &InvoiceInstallment::createdAt))

// One payment, held whole: any JSON object, read through typed accessors.
struct InvoicePayment {
    // Members with no accessor survive here too, and encoding writes this map back. Keep the
    // struct free of constructors and private data members, because its codec builds it by
    // aggregate initialization.
    QMap<QString, JSONValue> fields;
    // Where the payment stands in its invoice's list; the identity of a payment the
    // service sent without an identifier, so two such payments never merge.
    qsizetype position = 0;

    // The "id" member, or a stand-in made from the position when there is none.
    QString id() const;
    // The accessors search the map on each call and return a fresh value, so keep the result if it
    // is needed repeatedly. A missing key gives an empty optional.
    std::optional<QString> kind() const { return text(QStringLiteral("kind")); }
    std::optional<QString> amount() const { return text(QStringLiteral("amount")); } // decimal text
    std::optional<QString> currency() const { return text(QStringLiteral("currency")); }
    // Empty when the member is missing; otherwise the result is whatever the ISO 8601 parser makes
    // of the text.
    std::optional<QDateTime> occurredAt() const;
    std::optional<QString> note() const { return text(QStringLiteral("note")); }
    std::optional<QString> method() const { return text(QStringLiteral("method")); }

    // `position` takes part, so the same JSON object at index 0 and at index 1 gives two unequal
    // payments.
    friend bool operator==(const InvoicePayment&, const InvoicePayment&) = default;

private:
    std::optional<QString> text(const QString& key) const;
};

template <>
struct JsonCodec<InvoicePayment> {
    static constexpr const char* name = "InvoicePayment";
    static InvoicePayment decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const InvoicePayment& payment);
};

// One entry of an invoice's history.
struct InvoiceEvent {
    // Only `type` is held directly. The user id, client id and name are independent optionals, and
    // nothing here ties which of them is present to the value of `type`.
    struct Actor {
        QString type;
        std::optional<QString> userId;
        std::optional<QString> clientId;
        std::optional<QString> name;
        friend bool operator==(const Actor&, const Actor&) = default;
    };

    QString id;
    QString kind;
    QDateTime createdAt;
    // Left as untyped JSON, so code that reads it must check for each key it wants. An absent
    // payload differs from an empty one.
    std::optional<QMap<QString, JSONValue>> payload;
    std::optional<Actor> actor;
    friend bool operator==(const InvoiceEvent&, const InvoiceEvent&) = default;
};
// The actor's table comes before the event's, which has a member of that type; keep nested types
// first.
ORVANE_CODING(InvoiceEvent::Actor, field("type", &InvoiceEvent::Actor::type),
              field("userId", &InvoiceEvent::Actor::userId),
              field("clientId", &InvoiceEvent::Actor::clientId), field("name", &InvoiceEvent::Actor::name))
ORVANE_CODING(InvoiceEvent, field("id", &InvoiceEvent::id), field("kind", &InvoiceEvent::kind),
              field("createdAt", &InvoiceEvent::createdAt), field("payload", &InvoiceEvent::payload),
              field("actor", &InvoiceEvent::actor))

// One stored revision of an invoice's document, with the service's totals.
struct InvoiceRevision {
    // Every amount is optional and taken as given. Nothing here checks that subtotal, discount and
    // tax add up to the total.
    struct Totals {
        std::optional<QString> subtotal;
        std::optional<QString> discountAmount;
        std::optional<QString> taxAmount;
        std::optional<QString> total;
        // Not in the table below; the Totals codec reads and writes it separately, so renaming the
        // key means editing that codec.
        std::optional<QList<QString>> lineAmounts; // every element must be text
        std::optional<QString> taxableAmount;
        friend bool operator==(const Totals&, const Totals&) = default;
    };

    QString id;
    qint64 revision = 0;
    std::optional<QString> number;
    std::optional<InvoiceKind> kind;
    std::optional<InvoiceDocument> document;
    std::optional<Totals> totals;
    std::optional<QString> createdByUserId;
    QDateTime createdAt;
    friend bool operator==(const InvoiceRevision&, const InvoiceRevision&) = default;
};
// Lists the five single amounts. The codec after it starts from this table and then adds
// `lineAmounts`.
ORVANE_CODING(InvoiceRevision::Totals, field("subtotal", &InvoiceRevision::Totals::subtotal),
              field("discountAmount", &InvoiceRevision::Totals::discountAmount),
              field("taxAmount", &InvoiceRevision::Totals::taxAmount),
              field("total", &InvoiceRevision::Totals::total),
              field("taxableAmount", &InvoiceRevision::Totals::taxableAmount))

template <>
struct JsonCodec<InvoiceRevision::Totals> {
    static constexpr const char* name = "Totals";
    // This specialization has to be declared before anything instantiates the codec for Totals,
    // hence its place ahead of InvoiceRevision's table.
    static InvoiceRevision::Totals decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const InvoiceRevision::Totals& totals);
};

ORVANE_CODING(InvoiceRevision, field("id", &InvoiceRevision::id),
              field("revision", &InvoiceRevision::revision), field("number", &InvoiceRevision::number),
              field("kind", &InvoiceRevision::kind), field("document", &InvoiceRevision::document),
              field("totals", &InvoiceRevision::totals),
              field("createdByUserId", &InvoiceRevision::createdByUserId),
              field("createdAt", &InvoiceRevision::createdAt))

// A reference to another invoice or quote.
struct InvoiceRef {
    // Carries just enough to name the other record; the number may be absent, so a label built
    // from it needs a fallback.
    QString id;
    std::optional<QString> number;
    friend bool operator==(const InvoiceRef&, const InvoiceRef&) = default;
};
ORVANE_CODING(InvoiceRef, field("id", &InvoiceRef::id), field("number", &InvoiceRef::number))

// The whole detail of one invoice or quote.
struct CustomerInvoiceDetail {
    CustomerInvoice invoice;
    QList<InvoiceInstallment> installments;
    // Order matters: decoding numbers the payments by index, and those without an id are
    // identified by that number. A list assembled in code must set each `position` itself.
    QList<InvoicePayment> payments;
    QList<InvoiceEvent> events;
    QList<InvoiceRevision> revisions;
    std::optional<InvoiceRef> convertedInvoice;
    std::optional<InvoiceRef> sourceQuote;

    // Returns a reference into this object, so copy the id if it has to outlive the detail, above
    // all when the detail is a temporary.
    const QString& id() const { return invoice.id; }
    friend bool operator==(const CustomerInvoiceDetail&, const CustomerInvoiceDetail&) = default;
};
ORVANE_CODING(CustomerInvoiceDetail, field("invoice", &CustomerInvoiceDetail::invoice),
              field("installments", &CustomerInvoiceDetail::installments),
              field("payments", &CustomerInvoiceDetail::payments),
              field("events", &CustomerInvoiceDetail::events),
              field("revisions", &CustomerInvoiceDetail::revisions),
              tolerant("convertedInvoice", &CustomerInvoiceDetail::convertedInvoice),
              tolerant("sourceQuote", &CustomerInvoiceDetail::sourceQuote))

template <>
struct JsonCodec<CustomerInvoiceDetail> {
    static constexpr const char* name = "CustomerInvoiceDetail";
    // Exists to number the payments once the table has been decoded; encoding adds nothing to the
    // table.
    static CustomerInvoiceDetail decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const CustomerInvoiceDetail& detail);
};

} // namespace orvane
