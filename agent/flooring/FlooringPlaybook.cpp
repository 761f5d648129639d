/*
 * Supplies the default weekly openings, looks up the price range of a material, and converts the
 * flooring settings to and from JSON. Decoding works inwards from the playbook to its price rows,
 * availability and reasons, and from the availability to its weekday windows. Settings objects are
 * read leniently over their default values, while a price row or a weekday window has to be
 * complete. Encoding writes the same keys that decoding reads, so a key renamed on one side must
 * be renamed on the other.
 */
#include "agent/flooring/FlooringPlaybook.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// Hours become minutes after midnight, so weekdays(9, 17) gives five windows from 540 to 1020,
// Monday to Friday. The hours are used as given, with no check of their order or range.
QList<FlooringAvailability::WeekdayWindow> FlooringAvailability::WeekdayWindow::weekdays(qint64 startHour,
                                                                                         qint64 endHour) {
    QList<WeekdayWindow> windows;
    for (qint64 day = 2; day <= 6; ++day)
        windows.append({day, startHour * 60, endHour * 60});
    return windows;
}

std::optional<FlooringPlaybook::PriceRange>
FlooringPlaybook::pricingFor(FlooringInquiry::Material material) const {
    for (const Pricing& row : pricing) {
        // A disabled row is passed over and does not end the search, so a later enabled row for
        // the same material can still supply the price. Of two enabled rows the earlier wins and
        // the later has no effect.
        if (row.material == material && row.enabled)
            return PriceRange{row.material, row.lowCentsPerSqFt, row.highCentsPerSqFt};
    }
    // Callers have to handle this: it covers a material with no row at all as well as one whose
    // rows are all switched off.
    return std::nullopt;
}

FlooringAvailability::WeekdayWindow
JsonCodec<FlooringAvailability::WeekdayWindow>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // Braced initialisation evaluates left to right and fills the members in declaration order.
    // All three are qint64, so reordering them in the struct would mix up the values without a
    // compile error.
    return {decodeRequired<qint64>(o, "weekday"_L1, path), decodeRequired<qint64>(o, "startMinutes"_L1, path),
            decodeRequired<qint64>(o, "endMinutes"_L1, path)};
}

QJsonValue
JsonCodec<FlooringAvailability::WeekdayWindow>::encode(const FlooringAvailability::WeekdayWindow& v) {
    return QJsonObject{
        {"weekday"_L1, v.weekday}, {"startMinutes"_L1, v.startMinutes}, {"endMinutes"_L1, v.endMinutes}};
}

FlooringAvailability JsonCodec<FlooringAvailability>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // Starts from the header's defaults, and each read below is handed the member to fill. A
    // member that a read leaves alone keeps its default, such as 45 slot minutes or a 14 day
    // horizon.
    FlooringAvailability a;
    lenientjson::read(o, "weekdayWindows"_L1, path, a.weekdayWindows);
    lenientjson::read(o, "slotMinutes"_L1, path, a.slotMinutes);
    lenientjson::read(o, "strideMinutes"_L1, path, a.strideMinutes);
    lenientjson::read(o, "leadTimeDays"_L1, path, a.leadTimeDays);
    lenientjson::read(o, "horizonDays"_L1, path, a.horizonDays);
    lenientjson::read(o, "maxSlotsToOffer"_L1, path, a.maxSlotsToOffer);
    lenientjson::read(o, "offerExpiryMinutes"_L1, path, a.offerExpiryMinutes);
    lenientjson::read(o, "feeCents"_L1, path, a.feeCents);
    return a;
}

QJsonValue JsonCodec<FlooringAvailability>::encode(const FlooringAvailability& v) {
    return QJsonObject{{"weekdayWindows"_L1, strictjson::encodeList(v.weekdayWindows)},
                       {"slotMinutes"_L1, v.slotMinutes},
                       {"strideMinutes"_L1, v.strideMinutes},
                       {"leadTimeDays"_L1, v.leadTimeDays},
                       {"horizonDays"_L1, v.horizonDays},
                       {"maxSlotsToOffer"_L1, v.maxSlotsToOffer},
                       {"offerExpiryMinutes"_L1, v.offerExpiryMinutes},
                       {"feeCents"_L1, v.feeCents}};
}

FlooringPlaybook::Pricing JsonCodec<FlooringPlaybook::Pricing>::decode(JsonRef value,
                                                                       const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    FlooringPlaybook::Pricing p;
    // With the struct's defaults a missing material would turn into luxury vinyl plank and a
    // missing price into 0 cents, so all four keys are read as required.
    p.material = decodeRequired<FlooringInquiry::Material>(o, "material"_L1, path);
    p.lowCentsPerSqFt = decodeRequired<qint64>(o, "lowCentsPerSqFt"_L1, path);
    p.highCentsPerSqFt = decodeRequired<qint64>(o, "highCentsPerSqFt"_L1, path);
    p.enabled = decodeRequired<bool>(o, "enabled"_L1, path);
    return p;
}

QJsonValue JsonCodec<FlooringPlaybook::Pricing>::encode(const FlooringPlaybook::Pricing& v) {
    return QJsonObject{{"material"_L1, wireText(v.material)},
                       {"lowCentsPerSqFt"_L1, v.lowCentsPerSqFt},
                       {"highCentsPerSqFt"_L1, v.highCentsPerSqFt},
                       {"enabled"_L1, v.enabled}};
}

FlooringPlaybook::Reasons JsonCodec<FlooringPlaybook::Reasons>::decode(JsonRef value,
                                                                       const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // The header's default sentences stand until a read replaces them, so a reason that is left
    // alone still has wording.
    FlooringPlaybook::Reasons r;
    lenientjson::read(o, "outsideServiceArea"_L1, path, r.outsideServiceArea);
    lenientjson::read(o, "materialUndecided"_L1, path, r.materialUndecided);
    lenientjson::read(o, "noAvailability"_L1, path, r.noAvailability);
    return r;
}

QJsonValue JsonCodec<FlooringPlaybook::Reasons>::encode(const FlooringPlaybook::Reasons& v) {
    return QJsonObject{{"outsideServiceArea"_L1, v.outsideServiceArea},
                       {"materialUndecided"_L1, v.materialUndecided},
                       {"noAvailability"_L1, v.noAvailability}};
}

FlooringPlaybook JsonCodec<FlooringPlaybook>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // A fresh playbook is disabled and has no prices or postal codes. This function does not call
    // validated(), so the tidying and checks remain a separate step.
    FlooringPlaybook f;
    lenientjson::read(o, "enabled"_L1, path, f.enabled);
    lenientjson::read(o, "servicePostalCodes"_L1, path, f.servicePostalCodes);
    lenientjson::read(o, "pricing"_L1, path, f.pricing);
    lenientjson::read(o, "removalSurchargeCentsPerSqFt"_L1, path, f.removalSurchargeCentsPerSqFt);
    lenientjson::read(o, "includes"_L1, path, f.includes);
    lenientjson::read(o, "exclusions"_L1, path, f.exclusions);
    lenientjson::read(o, "assumptions"_L1, path, f.assumptions);
    lenientjson::read(o, "estimateValidityDays"_L1, path, f.estimateValidityDays);
    lenientjson::read(o, "estimateWhenSubfloorUnknown"_L1, path, f.estimateWhenSubfloorUnknown);
    lenientjson::read(o, "maxEstimateAreaSqFt"_L1, path, f.maxEstimateAreaSqFt);
    lenientjson::read(o, "availability"_L1, path, f.availability);
    lenientjson::read(o, "letModelPhraseAssumptions"_L1, path, f.letModelPhraseAssumptions);
    lenientjson::read(o, "reasons"_L1, path, f.reasons);
    return f;
}

QJsonValue JsonCodec<FlooringPlaybook>::encode(const FlooringPlaybook& v) {
    // Members equal to their defaults are written too, so saved settings do not depend on what the
    // defaults in the header are later changed to.
    return QJsonObject{{"enabled"_L1, v.enabled},
                       {"servicePostalCodes"_L1, strictjson::encodeList(v.servicePostalCodes)},
                       {"pricing"_L1, strictjson::encodeList(v.pricing)},
                       {"removalSurchargeCentsPerSqFt"_L1, v.removalSurchargeCentsPerSqFt},
                       {"includes"_L1, strictjson::encodeList(v.includes)},
                       {"exclusions"_L1, strictjson::encodeList(v.exclusions)},
                       {"assumptions"_L1, strictjson::encodeList(v.assumptions)},
                       {"estimateValidityDays"_L1, v.estimateValidityDays},
                       {"estimateWhenSubfloorUnknown"_L1, v.estimateWhenSubfloorUnknown},
                       {"maxEstimateAreaSqFt"_L1, v.maxEstimateAreaSqFt},
                       {"availability"_L1, encodeValue(v.availability)},
                       {"letModelPhraseAssumptions"_L1, v.letModelPhraseAssumptions},
                       {"reasons"_L1, encodeValue(v.reasons)}};
}

} // namespace orvane
