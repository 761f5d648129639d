/*
 * Holds the answer to a flooring inquiry as a variant of four plain structs: a price range, visits
 * on offer, a request for missing facts, or a decline. The rules engine builds one of the structs
 * and lets it convert to the body; the validator then reads outcome() and fetches the matching
 * struct by pointer. The structs check nothing themselves, so the limits on sizes, amounts and
 * times hold only once the validator has passed the body. The WireCases specializations pair the
 * enumerators with their texts.
 */
#pragma once

#include "agent/flooring/FlooringInquiry.h"

#include <array>
#include <variant>

namespace orvane {

// Texts of the contract compare as Unicode text: canonically equivalent texts are equal.
bool sameContractText(const QString& a, const QString& b);
bool sameContractTexts(const QList<QString>& a, const QList<QString>& b);

// A preliminary, nonbinding price range.
struct FlooringEstimate {
    static constexpr QLatin1StringView currency{"USD"};
    // Fixed for the type, so no instance can present itself as a binding offer.
    static constexpr bool binding = false;
    static constexpr QLatin1StringView nextAction{"request_inspection_options"};

    // Whole cents: 162500 stands for USD 1625.00. The validator wants both ends within 0 to
    // 100000000 and low not above high; equal ends pass.
    qint64 lowCents = 0;
    qint64 highCents = 0;
    // Must equal the areaSqFt of the inquiry being answered, or the validator refuses the
    // estimate.
    qint64 basisAreaSqFt = 0;
    // The validator wants 1 to 20 distinct, nonempty texts in each of these three lists.
    QList<QString> includes;
    QList<QString> exclusions;
    QList<QString> assumptions;
    QDateTime validUntil;

    friend bool operator==(const FlooringEstimate& a, const FlooringEstimate& b);
};

// One on-site measurement visit on offer; nothing is held or booked.
struct FlooringSlot {
    static constexpr QLatin1StringView timeZone{"America/Denver"};
    static constexpr QLatin1StringView appointmentType{"onsite_measurement"};
    static constexpr QLatin1StringView currency{"USD"};
    static constexpr QLatin1StringView status{"available_not_held"};

    QString slotId;
    // The validator requires now < expiresAt < start < end, with no two of them equal, so an offer
    // lapses before its visit begins.
    QDateTime start;
    QDateTime end;
    qint64 feeCents = 0;
    QDateTime expiresAt;

    const QString& id() const { return slotId; }
    // "<start> to <end> (America/Denver), USD 75.00, offer expires <expiresAt>"
    QString summaryLine() const;
    // summaryLine().size(), counted without building the text.
    qsizetype summaryLineLength() const;

    friend bool operator==(const FlooringSlot& a, const FlooringSlot& b);
};

// Visits to choose from, with the reason they are offered. A valid list has 1 to 10 slots; the
// engine answers with a decline when it has none.
struct FlooringAppointments {
    enum class Reason { inspectionRequested, measurementOrSiteReviewNeeded, pricingNotConfigured };

    static constexpr QLatin1StringView bookingState{"not_booked"};
    static constexpr QLatin1StringView nextAction{"review_slot_and_authorize_separate_booking"};
    static constexpr std::array bookingRequiredFields{
        QLatin1StringView("/selectedSlotId"), QLatin1StringView("/siteAddress"),
        QLatin1StringView("/contact/name"), QLatin1StringView("/contact/email")};

    Reason reason = Reason::inspectionRequested;
    QList<FlooringSlot> slots;

    friend bool operator==(const FlooringAppointments&, const FlooringAppointments&) = default;
};

struct FlooringMissingInformation {
    enum class Field { material, areaSqFt, postalCode, subfloorCondition };

    static constexpr QLatin1StringView nextAction{"ask_customer_and_reauthorize_new_request"};

    QList<Field> fields;
    QString reason;

    friend bool operator==(const FlooringMissingInformation& a, const FlooringMissingInformation& b);
};

struct FlooringDecline {
    enum class Code { outsideServiceArea, unsupportedService, noAvailability };

    Code code = Code::outsideServiceArea;
    QString reason;

    friend bool operator==(const FlooringDecline& a, const FlooringDecline& b);
};

// The texts stand in the order of the enumerators and carry no other key, so a new enumerator and
// its text belong at the same position.
template <>
struct WireCases<FlooringAppointments::Reason> {
    static constexpr const char* name = "Reason";
    static constexpr std::array values{QLatin1StringView("inspection_requested"),
                                       QLatin1StringView("measurement_or_site_review_needed"),
                                       QLatin1StringView("pricing_not_configured")};
};
// These texts are slash-separated paths to the inquiry's own fields, so areaSqFt becomes
// "/project/areaSqFt" rather than a bare name.
template <>
struct WireCases<FlooringMissingInformation::Field> {
    static constexpr const char* name = "Field";
    static constexpr std::array values{
        QLatin1StringView("/project/material"), QLatin1StringView("/project/areaSqFt"),
        QLatin1StringView("/project/location/postalCode"), QLatin1StringView("/project/subfloorCondition")};
};
template <>
struct WireCases<FlooringDecline::Code> {
    static constexpr const char* name = "Code";
    static constexpr std::array values{QLatin1StringView("outside_service_area"),
                                       QLatin1StringView("unsupported_service"),
                                       QLatin1StringView("no_availability")};
};

// The structured answer to a flooring inquiry: exactly one of four outcomes.
class FlooringResultBody {
public:
    // The order must match the alternatives of Payload, because outcome() casts the variant's
    // index straight to this enum. Swapping two entries in just one of the lists would still
    // compile and mislabel bodies.
    enum class Outcome { estimate, appointmentOptions, needsInformation, declined };
    using Payload =
        std::variant<FlooringEstimate, FlooringAppointments, FlooringMissingInformation, FlooringDecline>;

    // Holds a default FlooringEstimate, the first alternative. Such a body does not pass the
    // validator: its area is 0 and its lists are empty.
    FlooringResultBody() = default;
    // This and the three constructors below are deliberately usable as implicit conversions: the
    // engine writes a bare struct where a decision expects a body.
    FlooringResultBody(FlooringEstimate estimate)
        : m_payload(std::move(estimate)) {}
    FlooringResultBody(FlooringAppointments appointments)
        : m_payload(std::move(appointments)) {}
    FlooringResultBody(FlooringMissingInformation missing)
        : m_payload(std::move(missing)) {}
    FlooringResultBody(FlooringDecline decline)
        : m_payload(std::move(decline)) {}

    // Index 2, for example, is FlooringMissingInformation and gives needsInformation.
    Outcome outcome() const { return static_cast<Outcome>(m_payload.index()); }
    const Payload& payload() const { return m_payload; }

    // These four accessors return null unless the body holds that alternative. The pointer leads
    // into m_payload, so it must not outlive the body or an assignment to it.
    const FlooringEstimate* estimate() const { return std::get_if<FlooringEstimate>(&m_payload); }
    const FlooringAppointments* appointments() const { return std::get_if<FlooringAppointments>(&m_payload); }
    const FlooringMissingInformation* missingInformation() const {
        return std::get_if<FlooringMissingInformation>(&m_payload);
    }
    const FlooringDecline* decline() const { return std::get_if<FlooringDecline>(&m_payload); }

    // The customer's text, by fixed templates; never depends on the computer's locale.
    QString message() const;
    // message().size(), counted without building the text.
    qsizetype messageLength() const;
    // 123456 → "1234.56"; -5 → "-0.05".
    static QString centsText(qint64 cents);

    friend bool operator==(const FlooringResultBody&, const FlooringResultBody&) = default;

private:
    // The only state. The outcome is derived from it and not stored beside it, so the two cannot
    // disagree.
    Payload m_payload;
};

template <>
struct WireCases<FlooringResultBody::Outcome> {
    static constexpr const char* name = "Outcome";
    static constexpr std::array values{QLatin1StringView("estimate"),
                                       QLatin1StringView("appointment_options"),
                                       QLatin1StringView("needs_information"), QLatin1StringView("declined")};
};

ORVANE_FLOORING_CODEC(FlooringEstimate)
ORVANE_FLOORING_CODEC(FlooringSlot)
ORVANE_FLOORING_CODEC(FlooringAppointments)
ORVANE_FLOORING_CODEC(FlooringMissingInformation)
ORVANE_FLOORING_CODEC(FlooringDecline)
ORVANE_FLOORING_CODEC(FlooringResultBody)

} // namespace orvane
