/*
 * Describes the content of an invoice or quote as nested value types: line items, discount, the
 * two parties, payment schedule and service address. Each nested type has its own key table, and
 * the document's table, which comes last, draws them together. ServiceAddress also has a codec,
 * since its list of lines gets stricter handling. The one calculation is the effective tax rate,
 * which settles which of two optional rates applies.
 */
#pragma once

#include "api/core/CalendarDay.h"
#include "api/core/Coding.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// The printable content of an invoice or a quote. Amounts are decimal text in the
// document's currency; nothing here computes with them.
struct InvoiceDocument {
    // Only `description` is held directly. A heading uses this same type, so code walking the
    // items should ask isHeading() before treating one as something priced.
    struct LineItem {
        std::optional<QString> kind;
        QString description;
        std::optional<QString> quantity;   // decimal text; absent counts as one unit
        std::optional<QString> unitAmount; // decimal text
        std::optional<QString> unitLabel;
        std::optional<bool> taxable;

        // An absent kind is not a heading, and the match is case-sensitive. The presence test
        // comes first because reading an empty optional is undefined.
        bool isHeading() const { return kind && *kind == QLatin1StringView("heading"); }
        friend bool operator==(const LineItem&, const LineItem&) = default;
    };

    // `amount` and `rateBps` are independent optionals: both, either or neither may be set, and
    // nothing here checks them against `kind`.
    struct Discount {
        QString kind;
        std::optional<QString> amount;
        std::optional<qint64> rateBps;
        friend bool operator==(const Discount&, const Discount&) = default;
    };

    struct Business {
        // Decoding supplies empty text as the default, so an empty name can stand for one that was
        // not given.
        QString legalName;
        QList<QString> addressLines;
        std::optional<QString> email;
        std::optional<QString> phone;
        std::optional<QString> website;
        std::optional<QString> logoUrl;
        std::optional<QString> accentColor;
        std::optional<QString> taxLabel;
        std::optional<QString> taxNumber;
        std::optional<QString> logoSnapshot;
        friend bool operator==(const Business&, const Business&) = default;
    };

    // `name` defaults to empty text as in Business, while `email` stays optional.
    struct BillTo {
        QString name;
        std::optional<QString> email;
        QList<QString> addressLines;
        // An absent list and a present empty one compare unequal, so do not fold one into the
        // other when copying a BillTo.
        std::optional<QList<QString>> cc; // absent differs from empty
        friend bool operator==(const BillTo&, const BillTo&) = default;
    };

    // `days` and `date` are each optional whatever `kind` says, so check the one needed before
    // using it. InvoiceInstallment holds this type as well.
    struct DueRule {
        QString kind;
        std::optional<qint64> days;
        std::optional<CalendarDay> date;
        friend bool operator==(const DueRule&, const DueRule&) = default;
    };

    // A share of the schedule may carry an amount, a percentage, both or neither; this type does
    // not choose between them. InvoiceInstallment, by contrast, always holds an amount.
    struct ScheduleItem {
        QString label;
        std::optional<QString> amount;
        std::optional<qint64> percentBps;
        std::optional<DueRule> due;
        friend bool operator==(const ScheduleItem&, const ScheduleItem&) = default;
    };

    struct ServiceAddress {
        std::optional<QString> name;
        // Kept out of the key table so that the codec can reject a missing or null list with an
        // error of its own.
        QList<QString> addressLines; // required
        friend bool operator==(const ServiceAddress&, const ServiceAddress&) = default;
    };

    QString title;
    QString currency;
    QList<LineItem> lineItems;
    std::optional<Discount> discount;
    // Both rates are stored as sent so that encoding can return them unchanged. Call
    // effectiveTaxRatePpm() rather than reading either one: 1 percent is 100 here but 10000 in
    // `taxRatePpm`.
    std::optional<qint64> taxRateBps;
    std::optional<qint64> taxRatePpm;
    std::optional<QString> notes;
    std::optional<QString> terms;
    Business business;
    BillTo billTo;
    std::optional<QString> reference;
    std::optional<ServiceAddress> serviceAddress;
    // Not optional, so a document with no schedule holds an empty list, which code can loop over
    // without a presence check.
    QList<ScheduleItem> schedule;
    std::optional<CalendarDay> issuedOn;
    std::optional<CalendarDay> dueOn;
    std::optional<CalendarDay> expiresOn;

    // The tax rate in parts per million: the ppm rate when given, else the basis points
    // scaled (saturating), else 0.
    qint64 effectiveTaxRatePpm() const;
    // Compares the stored rates, not the effective one: a document with 825 basis points and one
    // with 82500 ppm are unequal although effectiveTaxRatePpm() gives the same answer for both.
    friend bool operator==(const InvoiceDocument&, const InvoiceDocument&) = default;
};

// The tables for nested types come before the document's own, which uses them through its members;
// a new nested type belongs in this group.
ORVANE_CODING(InvoiceDocument::LineItem, field("kind", &InvoiceDocument::LineItem::kind),
              field("description", &InvoiceDocument::LineItem::description),
              field("quantity", &InvoiceDocument::LineItem::quantity),
              field("unitAmount", &InvoiceDocument::LineItem::unitAmount),
              field("unitLabel", &InvoiceDocument::LineItem::unitLabel),
              field("taxable", &InvoiceDocument::LineItem::taxable))
ORVANE_CODING(InvoiceDocument::Discount, field("kind", &InvoiceDocument::Discount::kind),
              field("amount", &InvoiceDocument::Discount::amount),
              field("rateBps", &InvoiceDocument::Discount::rateBps))
ORVANE_CODING(InvoiceDocument::Business,
              tolerant("legalName", &InvoiceDocument::Business::legalName, QString()),
              tolerantWhole("addressLines", &InvoiceDocument::Business::addressLines),
              tolerant("email", &InvoiceDocument::Business::email),
              tolerant("phone", &InvoiceDocument::Business::phone),
              tolerant("website", &InvoiceDocument::Business::website),
              tolerant("logoUrl", &InvoiceDocument::Business::logoUrl),
              tolerant("accentColor", &InvoiceDocument::Business::accentColor),
              tolerant("taxLabel", &InvoiceDocument::Business::taxLabel),
              tolerant("taxNumber", &InvoiceDocument::Business::taxNumber),
              tolerant("logoSnapshot", &InvoiceDocument::Business::logoSnapshot))
ORVANE_CODING(InvoiceDocument::BillTo, tolerant("name", &InvoiceDocument::BillTo::name, QString()),
              tolerant("email", &InvoiceDocument::BillTo::email),
              tolerantWhole("addressLines", &InvoiceDocument::BillTo::addressLines),
              tolerant("cc", &InvoiceDocument::BillTo::cc))
ORVANE_CODING(InvoiceDocument::DueRule, field("kind", &InvoiceDocument::DueRule::kind),
              field("days", &InvoiceDocument::DueRule::days), field("date", &InvoiceDocument::DueRule::date))
ORVANE_CODING(InvoiceDocument::ScheduleItem, field("label", &InvoiceDocument::ScheduleItem::label),
              field("amount", &InvoiceDocument::ScheduleItem::amount),
              field("percentBps", &InvoiceDocument::ScheduleItem::percentBps),
              field("due", &InvoiceDocument::ScheduleItem::due))
ORVANE_CODING(InvoiceDocument::ServiceAddress, field("name", &InvoiceDocument::ServiceAddress::name))

template <>
struct JsonCodec<InvoiceDocument::ServiceAddress> {
    static constexpr const char* name = "ServiceAddress";
    // Throws when "addressLines" is missing or null, unlike the lists in Business and BillTo,
    // which their tables mark as tolerant.
    static InvoiceDocument::ServiceAddress decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const InvoiceDocument::ServiceAddress& address);
};

// `serviceAddress` is tolerant here although its own codec is strict about the lines, whereas
// `business`, `billTo`, `lineItems` and `schedule` are plain fields.
ORVANE_CODING(InvoiceDocument, field("title", &InvoiceDocument::title),
              field("currency", &InvoiceDocument::currency), field("lineItems", &InvoiceDocument::lineItems),
              tolerant("discount", &InvoiceDocument::discount),
              tolerant("taxRateBps", &InvoiceDocument::taxRateBps),
              tolerant("taxRatePpm", &InvoiceDocument::taxRatePpm),
              tolerant("notes", &InvoiceDocument::notes), tolerant("terms", &InvoiceDocument::terms),
              field("business", &InvoiceDocument::business), field("billTo", &InvoiceDocument::billTo),
              tolerant("reference", &InvoiceDocument::reference),
              tolerant("serviceAddress", &InvoiceDocument::serviceAddress),
              field("schedule", &InvoiceDocument::schedule), tolerant("issuedOn", &InvoiceDocument::issuedOn),
              tolerant("dueOn", &InvoiceDocument::dueOn), tolerant("expiresOn", &InvoiceDocument::expiresOn))

} // namespace orvane
