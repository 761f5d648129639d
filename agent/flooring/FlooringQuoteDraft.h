#pragma once

#include "agent/flooring/FlooringInquiry.h"
#include "api/core/JSONValue.h"

#include <exception>
#include <optional>
#include <QDateTime>
#include <QList>

namespace orvane {

struct FlooringEstimate;
struct FlooringPlaybook;

// Turns the rules' preliminary estimate into the content of a quote draft whose lines add up
// to exactly the estimate's upper amount. Pure functions: no clock, store or network.
struct FlooringQuoteDraft {
    // The figures a quote draft is built from, kept in a plan so that the quote written later
    // matches the estimate the buyer saw.
    struct Basis {
        FlooringInquiry::Material material = FlooringInquiry::Material::undecided;
        qint64 areaSqFt = 0;
        qint64 materialCentsPerSqFt = 0;
        qint64 removalCentsPerSqFt = 0; // 0 when no removal is quoted
        qint64 highCents = 0;           // the lines add up to exactly this
        QDateTime validUntil;

        friend bool operator==(const Basis&, const Basis&) = default;
    };

    // Lines that would not add up to the estimate.
    struct Mismatch : std::exception {
        const char* what() const noexcept override { return "quote lines do not total the estimate"; }
        friend bool operator==(const Mismatch&, const Mismatch&) { return true; }
    };

    static constexpr qint64 maxAreaSqFt = 999999;
    static constexpr qint64 maxCentsPerSqFt = 99999999;

    // The basis of the first enabled price of the inquiry's material, or none when the figures
    // cannot be stated as lines that total the estimate.
    static std::optional<Basis> basis(const FlooringEstimate& estimate, const FlooringInquiry& inquiry,
                                      const FlooringPlaybook& playbook);
    // The floor line, then the removal line when removal is quoted.
    static QList<JSONValue> lines(const Basis& basis);
    // What the lines add up to, headings passed over; none for an unreadable amount or overflow.
    static std::optional<qint64> total(const QList<JSONValue>& lines);
    // The invoice draft's document with the basis's lines, currency, expiry and a usable
    // payment schedule; its other members unchanged. Throws MCPClientError's decoding case for
    // a document that is not an object, and Mismatch for lines that do not total the estimate.
    static JSONValue document(const JSONValue& current, const Basis& basis);
    // "Luxury vinyl plank" for "luxury_vinyl_plank".
    static QString materialLabel(FlooringInquiry::Material material);
};

} // namespace orvane
