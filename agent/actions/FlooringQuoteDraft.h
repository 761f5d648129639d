#pragma once

#include "agent/flooring/FlooringInquiry.h"

#include <QDateTime>

namespace orvane {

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
};

} // namespace orvane
