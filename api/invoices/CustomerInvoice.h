/*
 * Models the invoice summary, the per-kind money totals and the list page that carries both, as
 * plain values with no behaviour beyond comparison. Each type is paired with a table tying JSON
 * keys to members, and the codecs work from those tables. The summary alone adds a codec of its
 * own, for the one member its table leaves out. A new member therefore needs a table entry or
 * codec code as well as a declaration; without them it takes part in comparisons but is neither
 * read nor written.
 */
#pragma once

#include "api/core/CalendarDay.h"
#include "api/core/Coding.h"
#include "api/core/WorkspaceEnums.h"
#include "api/invoices/InvoiceDocument.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace orvane {

// The service's summary of one invoice or quote. Money is decimal text in `currency`,
// kept exactly as sent; a JSON number where an amount belongs is malformed.
struct CustomerInvoice {
    // Members held directly are listed in the table with `field`, and optional ones with
    // `tolerant`; `displayStatus` is the one exception, being absent from the table. Keep to that
    // split when adding a member.
    QString id;
    QString workspaceId;
    InvoiceKind kind;
    InvoiceStatus status;
    // Encoding writes this member unconditionally, so a summary that arrived without one goes out
    // with an explicit copy of `status`.
    InvoiceStatus displayStatus; // falls back to `status`
    QString title;
    std::optional<QString> number;
    std::optional<QString> reference;
    std::optional<QString> companyId;
    std::optional<QString> contactId;
    std::optional<QString> dealId;
    std::optional<QString> projectId;
    std::optional<QString> quoteId;
    std::optional<QString> recurringScheduleId;
    std::optional<QString> createdByUserId;
    std::optional<QString> sentByUserId;
    // May be absent, so check it before reading through it. The title, currency, reference and
    // dates in this struct are decoded separately from the document's own members of the same
    // names.
    std::optional<InvoiceDocument> document;
    QString currency;
    qint64 revision = 0;
    // Absent means that no published revision was decoded, which is a different value from
    // revision 0.
    std::optional<qint64> publishedRevision;
    // Text avoids binary rounding: 0.10 has no exact double, and a trip through a number would
    // also lose its trailing zero.
    QString total;                         // decimal text
    std::optional<QString> amountPaid;     // decimal text
    std::optional<QString> amountRefunded; // decimal text
    QString amountDue;                     // decimal text
    // Has three states. An optional holding false still converts to true in a condition, so test
    // the contained value, for example with value_or(false), and not the optional alone.
    std::optional<bool> financialLocked;
    std::optional<bool> collectionPaused;
    std::optional<qint64> viewCount;
    std::optional<QDateTime> firstViewedAt;
    std::optional<QDateTime> lastViewedAt;
    // Due and issue dates are calendar days, while the events in this struct are QDateTime
    // moments; `timezone` is carried beside them as text and is not applied to either here.
    std::optional<CalendarDay> issuedOn;
    std::optional<CalendarDay> dueOn;
    std::optional<CalendarDay> expiresOn;
    std::optional<CalendarDay> nextDueOn;
    std::optional<QString> timezone;
    std::optional<QDateTime> acceptedAt;
    std::optional<QString> acceptedName;
    std::optional<QDateTime> declinedAt;
    std::optional<QString> declinedReason;
    std::optional<bool> remindersEnabled;
    std::optional<qint64> remindersSent;
    std::optional<QDateTime> nextReminderAt;
    std::optional<QString> attention;
    std::optional<QDateTime> sentAt;
    std::optional<QDateTime> paidAt;
    std::optional<QDateTime> voidedAt;
    std::optional<QString> voidReason;
    std::optional<QString> convertedInvoiceId;
    std::optional<QDateTime> convertedAt;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Compares member by member, so amounts are compared as text: "10.0" and "10.00" make two
    // summaries unequal. QDateTime members compare as moments, so the same instant given in two
    // offsets is equal.
    friend bool operator==(const CustomerInvoice&, const CustomerInvoice&) = default;
};
// `displayStatus` is read by the codec below: it falls back to `status`.
ORVANE_CODING(
    CustomerInvoice, field("id", &CustomerInvoice::id), field("workspaceId", &CustomerInvoice::workspaceId),
    field("kind", &CustomerInvoice::kind), field("status", &CustomerInvoice::status),
    field("title", &CustomerInvoice::title), tolerant("number", &CustomerInvoice::number),
    tolerant("reference", &CustomerInvoice::reference), tolerant("companyId", &CustomerInvoice::companyId),
    tolerant("contactId", &CustomerInvoice::contactId), tolerant("dealId", &CustomerInvoice::dealId),
    tolerant("projectId", &CustomerInvoice::projectId), tolerant("quoteId", &CustomerInvoice::quoteId),
    tolerant("recurringScheduleId", &CustomerInvoice::recurringScheduleId),
    tolerant("createdByUserId", &CustomerInvoice::createdByUserId),
    tolerant("sentByUserId", &CustomerInvoice::sentByUserId),
    tolerant("document", &CustomerInvoice::document), field("currency", &CustomerInvoice::currency),
    field("revision", &CustomerInvoice::revision),
    tolerant("publishedRevision", &CustomerInvoice::publishedRevision),
    field("total", &CustomerInvoice::total), tolerant("amountPaid", &CustomerInvoice::amountPaid),
    tolerant("amountRefunded", &CustomerInvoice::amountRefunded),
    field("amountDue", &CustomerInvoice::amountDue),
    tolerant("financialLocked", &CustomerInvoice::financialLocked),
    tolerant("collectionPaused", &CustomerInvoice::collectionPaused),
    tolerant("viewCount", &CustomerInvoice::viewCount),
    tolerant("firstViewedAt", &CustomerInvoice::firstViewedAt),
    tolerant("lastViewedAt", &CustomerInvoice::lastViewedAt),
    tolerant("issuedOn", &CustomerInvoice::issuedOn), tolerant("dueOn", &CustomerInvoice::dueOn),
    tolerant("expiresOn", &CustomerInvoice::expiresOn), tolerant("nextDueOn", &CustomerInvoice::nextDueOn),
    tolerant("timezone", &CustomerInvoice::timezone), tolerant("acceptedAt", &CustomerInvoice::acceptedAt),
    tolerant("acceptedName", &CustomerInvoice::acceptedName),
    tolerant("declinedAt", &CustomerInvoice::declinedAt),
    tolerant("declinedReason", &CustomerInvoice::declinedReason),
    tolerant("remindersEnabled", &CustomerInvoice::remindersEnabled),
    tolerant("remindersSent", &CustomerInvoice::remindersSent),
    tolerant("nextReminderAt", &CustomerInvoice::nextReminderAt),
    tolerant("attention", &CustomerInvoice::attention), tolerant("sentAt", &CustomerInvoice::sentAt),
    tolerant("paidAt", &CustomerInvoice::paidAt), tolerant("voidedAt", &CustomerInvoice::voidedAt),
    tolerant("voidReason", &CustomerInvoice::voidReason),
    tolerant("convertedInvoiceId", &CustomerInvoice::convertedInvoiceId),
    tolerant("convertedAt", &CustomerInvoice::convertedAt),
    tolerant("archivedAt", &CustomerInvoice::archivedAt), field("createdAt", &CustomerInvoice::createdAt),
    field("updatedAt", &CustomerInvoice::updatedAt))

template <>
struct JsonCodec<CustomerInvoice> {
    // Handed to requireObject, along with the path, when decode checks that the value is an
    // object.
    static constexpr const char* name = "CustomerInvoice";
    static CustomerInvoice decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const CustomerInvoice& invoice);
};

// Three sums of money for one kind of record, as decimal text.
struct InvoiceTotals {
    // Each sum is optional separately, and an absent one is not the same as "0"; a caller that
    // shows zero for it is making that choice itself.
    std::optional<QString> outstanding;
    std::optional<QString> overdue;
    std::optional<QString> paid;
    friend bool operator==(const InvoiceTotals&, const InvoiceTotals&) = default;
};
ORVANE_CODING(InvoiceTotals, field("outstanding", &InvoiceTotals::outstanding),
              field("overdue", &InvoiceTotals::overdue), field("paid", &InvoiceTotals::paid))

// One page of the invoice list.
struct InvoiceListPage {
    QList<CustomerInvoice> invoices;
    // An absent cursor and an empty string are distinct values, so test the optional rather than
    // the text's length.
    std::optional<QString> nextCursor;
    // An absent map also differs from an empty one. Look entries up with find or value, since a
    // kind may have no entry and operator[] on a non-const map would insert one.
    std::optional<QMap<QString, InvoiceTotals>> totals; // by kind's wire value
    friend bool operator==(const InvoiceListPage&, const InvoiceListPage&) = default;
};
ORVANE_CODING(InvoiceListPage, field("invoices", &InvoiceListPage::invoices),
              tolerant("nextCursor", &InvoiceListPage::nextCursor),
              tolerant("totals", &InvoiceListPage::totals))

} // namespace orvane
