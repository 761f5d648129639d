/*
 * Supplies the choices offered by the company and contact forms and turns stored values back into
 * display text. Each list is built on the first call of its function and then shared by reference,
 * so callers can keep the reference and the entries keep their order. label() searches whichever
 * list it is handed, while connection strengths go through a switch of their own.
 */
#include "kit/crm/CrmOptions.h"

using namespace Qt::StringLiterals;

namespace orvane::CrmOptions {

// Neighbouring labels share their boundary figure, so the identifier, not the label, tells the
// buckets apart.
const QList<Option>& arrBuckets() {
    static const QList<Option> options{
        {u"0_1m"_s, u"$0–1M"_s},         {u"1m_10m"_s, u"$1M–10M"_s},       {u"10m_50m"_s, u"$10M–50M"_s},
        {u"50m_100m"_s, u"$50M–100M"_s}, {u"100m_250m"_s, u"$100M–250M"_s}, {u"250m_500m"_s, u"$250M–500M"_s},
        {u"500m_1b"_s, u"$500M–1B"_s},   {u"1b_10b"_s, u"$1B–10B"_s},       {u"10b_plus"_s, u"$10B+"_s},
    };
    return options;
}

// Identifiers are plain text keys and are not parsed as numbers. Changing one would leave records
// stored under the old identifier without a label.
const QList<Option>& employeeRanges() {
    static const QList<Option> options{
        {u"1_10"_s, u"1–10"_s},       {u"11_50"_s, u"11–50"_s},     {u"51_200"_s, u"51–200"_s},
        {u"201_500"_s, u"201–500"_s}, {u"501_1k"_s, u"501–1K"_s},   {u"1k_5k"_s, u"1K–5K"_s},
        {u"5k_10k"_s, u"5K–10K"_s},   {u"10k_50k"_s, u"10K–50K"_s}, {u"50k_100k"_s, u"50K–100K"_s},
        {u"100k_plus"_s, u"100K+"_s},
    };
    return options;
}

const QList<Option>& companyCategories() {
    static const QList<Option> options{
        {u"construction"_s, u"Construction"_s},
        {u"plumbing"_s, u"Plumbing"_s},
        {u"hvac"_s, u"HVAC"_s},
        {u"electrical"_s, u"Electrical"_s},
        {u"landscaping"_s, u"Landscaping"_s},
        {u"roofing"_s, u"Roofing"_s},
        {u"cleaning"_s, u"Cleaning"_s},
        {u"automotive"_s, u"Automotive"_s},
        {u"real_estate"_s, u"Real estate"_s},
        {u"retail"_s, u"Retail"_s},
        {u"restaurant_food"_s, u"Restaurants & food"_s},
        {u"healthcare"_s, u"Healthcare"_s},
        {u"professional_services"_s, u"Professional services"_s},
        {u"manufacturing"_s, u"Manufacturing"_s},
        {u"logistics"_s, u"Logistics"_s},
        {u"agriculture"_s, u"Agriculture"_s},
        {u"education"_s, u"Education"_s},
        {u"nonprofit"_s, u"Nonprofit"_s},
        {u"government"_s, u"Government"_s},
        {u"technology"_s, u"Technology"_s},
        {u"finance"_s, u"Finance"_s},
        {u"insurance"_s, u"Insurance"_s},
        {u"legal"_s, u"Legal"_s},
        {u"media"_s, u"Media"_s},
        {u"hospitality"_s, u"Hospitality"_s},
        {u"wholesale"_s, u"Wholesale"_s},
        {u"other"_s, u"Other"_s},
    };
    return options;
}

// The match is exact and case-sensitive, and the first hit wins. With employeeRanges(), "1k_5k"
// gives "1K–5K", while "1K_5K" gives none, as does an identifier from another list. None lets the
// caller decide what to show instead.
std::optional<QString> label(const std::optional<QString>& id, const QList<Option>& options) {
    if (!id)
        return std::nullopt;
    for (const Option& option : options) {
        if (option.id == *id)
            return option.label;
    }
    return std::nullopt;
}

QString connectionStrengthLabel(const ConnectionStrength& strength) {
    // There is no default branch, so compilers that check enum switches can point out a newly
    // added kind that has no label here.
    switch (strength.kind()) {
    case ConnectionStrength::noCommunication:
        return u"No activity"_s;
    case ConnectionStrength::veryWeak:
        return u"Low"_s;
    case ConnectionStrength::weak:
        return u"Moderate"_s;
    case ConnectionStrength::strong:
        return u"High"_s;
    case ConnectionStrength::veryStrong:
        return u"Very high"_s;
    // A kind this code does not know leaves the switch and is shown under the title the value
    // itself provides.
    case ConnectionStrength::unknown:
        break;
    }
    return strength.displayTitle();
}

} // namespace orvane::CrmOptions
