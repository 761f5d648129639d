/*
 * Looks up prices in a flooring playbook, makes weekday openings, and converts the playbook and
 * its parts to and from JSON. Both halves of a codec spell the same keys as literals, so a key
 * must be changed in decode and encode together or saved playbooks no longer read back. Windows
 * and pricing rows are decoded with every member required. The availability, the reasons and the
 * playbook itself start as default-constructed objects that read fills, so a member that read
 * leaves alone keeps its default.
 */
#include "agent/playbook/FlooringPlaybook.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// Hours become minutes after midnight for days 2 to 6, Monday to Friday in PlaybookFields'
// numbering: weekdays(9, 17) gives five windows from 540 to 1020.
QList<FlooringAvailability::WeekdayWindow> FlooringAvailability::WeekdayWindow::weekdays(qint64 startHour,
                                                                                         qint64 endHour) {
    QList<WeekdayWindow> windows;
    for (qint64 day = 2; day <= 6; ++day)
        windows.append({day, startHour * 60, endHour * 60});
    return windows;
}

// Rows are tried in list order and disabled ones are passed over, so a later enabled row for the
// same material is still found. With no enabled row for the material, or an empty list, there is
// no price.
std::optional<FlooringPlaybook::PriceRange>
FlooringPlaybook::pricingFor(FlooringInquiry::Material material) const {
    for (const Pricing& row : pricing) {
        if (row.material == material && row.enabled)
            return PriceRange{row.material, row.lowCentsPerSqFt, row.highCentsPerSqFt};
    }
    return std::nullopt;
}

using namespace strictjson;
using lenientjson::read;

FlooringAvailability::WeekdayWindow
JsonCodec<FlooringAvailability::WeekdayWindow>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // The members are filled by position, and braces evaluate from left to right. All three are
    // qint64, so swapping two would still compile and silently mix up day and times.
    return {decodeRequired<qint64>(o, "weekday"_L1, path), decodeRequired<qint64>(o, "startMinutes"_L1, path),
            decodeRequired<qint64>(o, "endMinutes"_L1, path)};
}

QJsonValue
JsonCodec<FlooringAvailability::WeekdayWindow>::encode(const FlooringAvailability::WeekdayWindow& v) {
    // QJsonObject keeps its keys sorted, so the order written here does not show in the JSON.
    return QJsonObject{
        {"weekday"_L1, v.weekday}, {"startMinutes"_L1, v.startMinutes}, {"endMinutes"_L1, v.endMinutes}};
}

FlooringAvailability JsonCodec<FlooringAvailability>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    FlooringAvailability a;
    read(o, "weekdayWindows"_L1, path, a.weekdayWindows);
    read(o, "slotMinutes"_L1, path, a.slotMinutes);
    read(o, "strideMinutes"_L1, path, a.strideMinutes);
    read(o, "leadTimeDays"_L1, path, a.leadTimeDays);
    read(o, "horizonDays"_L1, path, a.horizonDays);
    read(o, "maxSlotsToOffer"_L1, path, a.maxSlotsToOffer);
    read(o, "offerExpiryMinutes"_L1, path, a.offerExpiryMinutes);
    // Money is stored as whole cents; the editor shows 4900 as 49.00 and turns the text back into
    // cents.
    read(o, "feeCents"_L1, path, a.feeCents);
    return a;
}

QJsonValue JsonCodec<FlooringAvailability>::encode(const FlooringAvailability& v) {
    // The windows need encodeList, which makes the array; the other members are plain integers
    // that QJsonValue takes directly.
    return QJsonObject{{"weekdayWindows"_L1, encodeList(v.weekdayWindows)},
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
    p.material = decodeRequired<FlooringInquiry::Material>(o, "material"_L1, path);
    p.lowCentsPerSqFt = decodeRequired<qint64>(o, "lowCentsPerSqFt"_L1, path);
    p.highCentsPerSqFt = decodeRequired<qint64>(o, "highCentsPerSqFt"_L1, path);
    // The switch is required like the prices, so a row without it is not quietly taken as on or
    // off.
    p.enabled = decodeRequired<bool>(o, "enabled"_L1, path);
    return p;
}

QJsonValue JsonCodec<FlooringPlaybook::Pricing>::encode(const FlooringPlaybook::Pricing& v) {
    // The material is written as its wire text, the same text PriceRow::id uses for the editor's
    // row, so changing that text affects both.
    return QJsonObject{{"material"_L1, wireText(v.material)},
                       {"lowCentsPerSqFt"_L1, v.lowCentsPerSqFt},
                       {"highCentsPerSqFt"_L1, v.highCentsPerSqFt},
                       {"enabled"_L1, v.enabled}};
}

FlooringPlaybook::Reasons JsonCodec<FlooringPlaybook::Reasons>::decode(JsonRef value,
                                                                       const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    FlooringPlaybook::Reasons r;
    read(o, "outsideServiceArea"_L1, path, r.outsideServiceArea);
    read(o, "materialUndecided"_L1, path, r.materialUndecided);
    read(o, "noAvailability"_L1, path, r.noAvailability);
    return r;
}

QJsonValue JsonCodec<FlooringPlaybook::Reasons>::encode(const FlooringPlaybook::Reasons& v) {
    return QJsonObject{{"outsideServiceArea"_L1, v.outsideServiceArea},
                       {"materialUndecided"_L1, v.materialUndecided},
                       {"noAvailability"_L1, v.noAvailability}};
}

// A new member needs a line here and one in encode. Without the first it would be back at its
// default after each load; without the second it would be missing from the JSON.
FlooringPlaybook JsonCodec<FlooringPlaybook>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    FlooringPlaybook f;
    read(o, "enabled"_L1, path, f.enabled);
    read(o, "servicePostalCodes"_L1, path, f.servicePostalCodes);
    read(o, "pricing"_L1, path, f.pricing);
    read(o, "removalSurchargeCentsPerSqFt"_L1, path, f.removalSurchargeCentsPerSqFt);
    read(o, "includes"_L1, path, f.includes);
    read(o, "exclusions"_L1, path, f.exclusions);
    read(o, "assumptions"_L1, path, f.assumptions);
    read(o, "estimateValidityDays"_L1, path, f.estimateValidityDays);
    // This member, the area limit, the phrasing switch and the reasons have no field in
    // PlaybookDraft; an edit keeps them because makePlaybook starts from a copy of its base.
    read(o, "estimateWhenSubfloorUnknown"_L1, path, f.estimateWhenSubfloorUnknown);
    read(o, "maxEstimateAreaSqFt"_L1, path, f.maxEstimateAreaSqFt);
    read(o, "availability"_L1, path, f.availability);
    read(o, "letModelPhraseAssumptions"_L1, path, f.letModelPhraseAssumptions);
    read(o, "reasons"_L1, path, f.reasons);
    return f;
}

QJsonValue JsonCodec<FlooringPlaybook>::encode(const FlooringPlaybook& v) {
    // Lists go through encodeList and the nested structs through encodeValue, since QJsonValue has
    // no constructor for them.
    return QJsonObject{{"enabled"_L1, v.enabled},
                       {"servicePostalCodes"_L1, encodeList(v.servicePostalCodes)},
                       {"pricing"_L1, encodeList(v.pricing)},
                       {"removalSurchargeCentsPerSqFt"_L1, v.removalSurchargeCentsPerSqFt},
                       {"includes"_L1, encodeList(v.includes)},
                       {"exclusions"_L1, encodeList(v.exclusions)},
                       {"assumptions"_L1, encodeList(v.assumptions)},
                       {"estimateValidityDays"_L1, v.estimateValidityDays},
                       {"estimateWhenSubfloorUnknown"_L1, v.estimateWhenSubfloorUnknown},
                       {"maxEstimateAreaSqFt"_L1, v.maxEstimateAreaSqFt},
                       {"availability"_L1, encodeValue(v.availability)},
                       {"letModelPhraseAssumptions"_L1, v.letModelPhraseAssumptions},
                       {"reasons"_L1, encodeValue(v.reasons)}};
}

} // namespace orvane
