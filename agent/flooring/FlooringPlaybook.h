#pragma once

#include "agent/flooring/FlooringInquiry.h"

namespace orvane {

// The inspection openings and how slots are offered.
struct FlooringAvailability {
    // One weekly opening; weekday 1 is Sunday … 7 Saturday, minutes after local midnight.
    struct WeekdayWindow {
        qint64 weekday = 0;
        qint64 startMinutes = 0;
        qint64 endMinutes = 0;

        // Weekdays 2 to 6, each from startHour to endHour.
        static QList<WeekdayWindow> weekdays(qint64 startHour, qint64 endHour);
        friend bool operator==(const WeekdayWindow&, const WeekdayWindow&) = default;
    };

    QList<WeekdayWindow> weekdayWindows = WeekdayWindow::weekdays(9, 17);
    qint64 slotMinutes = 45;
    qint64 strideMinutes = 60;
    qint64 leadTimeDays = 1;
    qint64 horizonDays = 14;
    qint64 maxSlotsToOffer = 5;
    qint64 offerExpiryMinutes = 10;
    qint64 feeCents = 0;

    // Tidied copy, or throws the first PlaybookValidationError.
    FlooringAvailability validated() const;

    friend bool operator==(const FlooringAvailability&, const FlooringAvailability&) = default;
};

// The business's settings for answering flooring-estimate inquiries by rules.
struct FlooringPlaybook {
    struct Pricing {
        FlooringInquiry::Material material = FlooringInquiry::Material::luxuryVinylPlank;
        qint64 lowCentsPerSqFt = 0;
        qint64 highCentsPerSqFt = 0;
        bool enabled = false;

        const FlooringInquiry::Material& id() const { return material; }
        friend bool operator==(const Pricing&, const Pricing&) = default;
    };

    struct Reasons {
        QString outsideServiceArea = QStringLiteral("We don't serve this postal area yet.");
        QString materialUndecided =
            QStringLiteral("Choose a material for a preliminary price range, or request inspection times.");
        QString noAvailability =
            QStringLiteral("No inspection times match the supplied windows. Ask for different dates.");
        friend bool operator==(const Reasons&, const Reasons&) = default;
    };

    struct PriceRange {
        FlooringInquiry::Material material;
        qint64 lowCentsPerSqFt;
        qint64 highCentsPerSqFt;
        friend bool operator==(const PriceRange&, const PriceRange&) = default;
    };

    bool enabled = false;
    QList<QString> servicePostalCodes;
    QList<Pricing> pricing;
    qint64 removalSurchargeCentsPerSqFt = 0;
    QList<QString> includes;
    QList<QString> exclusions;
    QList<QString> assumptions;
    qint64 estimateValidityDays = 7;
    bool estimateWhenSubfloorUnknown = false;
    qint64 maxEstimateAreaSqFt = 5000;
    FlooringAvailability availability;
    bool letModelPhraseAssumptions = false;
    Reasons reasons;

    // The first enabled row of this material, in list order.
    std::optional<PriceRange> pricingFor(FlooringInquiry::Material material) const;

    // Tidied copy, or throws the first PlaybookValidationError.
    FlooringPlaybook validated() const;

    friend bool operator==(const FlooringPlaybook&, const FlooringPlaybook&) = default;
};

ORVANE_FLOORING_CODEC(FlooringAvailability::WeekdayWindow)
ORVANE_FLOORING_CODEC(FlooringAvailability)
ORVANE_FLOORING_CODEC(FlooringPlaybook::Pricing)
ORVANE_FLOORING_CODEC(FlooringPlaybook::Reasons)
ORVANE_FLOORING_CODEC(FlooringPlaybook)

} // namespace orvane
