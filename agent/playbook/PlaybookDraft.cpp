/*
 * Converts a stored playbook into the texts and rows an editor works on, and back again with the
 * input checked. fromPlaybook formats amounts, times and lists, and makePlaybook reads them with
 * the matching PlaybookFields parsers, so a change to one side's format needs the other to follow.
 * Both go through normalizedWindows and normalizedTeamKey, which gives openings and team key one
 * settled form in either direction. A refused input is thrown with a field path, for which
 * fieldLabel supplies the words to show.
 */
#include "agent/playbook/PlaybookDraft.h"

#include "agent/playbook/PlaybookValidation.h"
#include "api/core/TextTrim.h"

#include <QHash>
#include <QUuid>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Pads both parts to two digits: 545 gives 09:05. The end of the day, 1440, gives 24:00, which
// PlaybookFields::minutes reads back as 1440.
QString clockText(qint64 minutes) {
    return u"%1:%2"_s.arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Used for loading and saving alike, so " eng " becomes ENG either way and a blank key becomes
// none.
std::optional<QString> draftTeamKey(const std::optional<QString>& key) {
    return PlaybookFields::normalizedTeamKey(key);
}

// An empty amount counts as zero; only text that reads as money passes.
qint64 centsOrFail(const QString& text, bool emptyIsZero, const QString& field, const QString& message) {
    // Only a text with no characters at all is replaced by zero; anything else is left for cents
    // to judge.
    const auto value = PlaybookFields::cents(emptyIsZero && text.isEmpty() ? u"0"_s : text);
    if (!value)
        throw PlaybookValidationError(field, message);
    return *value;
}

} // namespace

// There is one row for each material, so the wire value tells the rows of a draft apart.
QString PlaybookDraft::PriceRow::id() const {
    return wireText(material);
}

QString PlaybookDraft::PriceRow::label() const {
    // Without a default case a compiler can warn when a new material has no label. Undecided
    // leaves the switch and gets the last return.
    switch (material) {
    case FlooringInquiry::Material::luxuryVinylPlank:
        return u"Luxury vinyl plank"_s;
    case FlooringInquiry::Material::engineeredHardwood:
        return u"Engineered hardwood"_s;
    case FlooringInquiry::Material::tile:
        return u"Tile"_s;
    case FlooringInquiry::Material::carpet:
        return u"Carpet"_s;
    case FlooringInquiry::Material::undecided:
        break;
    }
    return u"Undecided"_s;
}

const QList<FlooringInquiry::Material>& PlaybookDraft::materials() {
    using Material = FlooringInquiry::Material;
    // This order is also the order of the editor's rows and of the pricing list that makePlaybook
    // writes for them.
    static const QList<Material> list{Material::luxuryVinylPlank, Material::engineeredHardwood,
                                      Material::tile, Material::carpet};
    return list;
}

// Every number shown as text must be one its parser reads back: 900 cents becomes 9.00, and 540
// minutes becomes 09:00.
PlaybookDraft PlaybookDraft::fromPlaybook(const ResponderPlaybook& playbook) {
    const FlooringPlaybook& flooring = playbook.flooring;
    const FlooringAvailability& availability = flooring.availability;
    PlaybookDraft draft;
    draft.businessName = playbook.businessName;
    draft.instructions = playbook.instructions;
    draft.tone = playbook.tone;
    draft.genericMaxChars = playbook.generic.maxMessageChars;
    draft.flooringEnabled = flooring.enabled;
    for (const auto material : materials()) {
        // A material with no stored entry still gets a row, switched off and with blank prices,
        // which makePlaybook leaves out again if it stays untouched.
        PriceRow row{material, false, {}, {}};
        // The first entry for a material fills its row, so a draft has one row per material
        // whatever the stored list holds.
        const auto entry =
            std::find_if(flooring.pricing.cbegin(), flooring.pricing.cend(),
                         [&](const FlooringPlaybook::Pricing& p) { return p.material == material; });
        if (entry != flooring.pricing.cend()) {
            row.enabled = entry->enabled;
            row.low = PlaybookFields::dollars(entry->lowCentsPerSqFt);
            row.high = PlaybookFields::dollars(entry->highCentsPerSqFt);
        }
        draft.prices.append(row);
    }
    draft.removalSurcharge = PlaybookFields::dollars(flooring.removalSurchargeCentsPerSqFt);
    // The separators used for this text and the lists below are ones that postalCodes and lines
    // split on.
    draft.zips = flooring.servicePostalCodes.join(u", "_s);
    draft.includes = flooring.includes.join(u'\n');
    draft.exclusions = flooring.exclusions.join(u'\n');
    draft.assumptions = flooring.assumptions.join(u'\n');
    draft.validityDays = flooring.estimateValidityDays;
    QList<PlaybookFields::Window> windows;
    for (const auto& window : availability.weekdayWindows)
        windows.append({window.weekday, window.startMinutes, window.endMinutes});
    for (const auto& window : PlaybookFields::normalizedWindows(windows)) {
        // The id is new at every conversion, and WindowRow's comparison ignores it, so two drafts
        // made from the same playbook still compare equal.
        draft.windows.append({QUuid::createUuid().toString(QUuid::WithoutBraces), window.weekday,
                              clockText(window.startMinutes), clockText(window.endMinutes)});
    }
    draft.slotMinutes = availability.slotMinutes;
    draft.leadTimeDays = availability.leadTimeDays;
    draft.horizonDays = availability.horizonDays;
    draft.maxSlots = availability.maxSlotsToOffer;
    draft.offerExpiryMinutes = availability.offerExpiryMinutes;
    draft.fee = PlaybookFields::dollars(availability.feeCents);
    const ResponderPlaybook::Autonomy& autonomy = playbook.autonomy;
    draft.captureLeads = autonomy.captureLeads;
    draft.followUps = autonomy.followUps;
    draft.quoteDrafts = autonomy.quoteDrafts;
    draft.memory = autonomy.memory;
    draft.followUpTeamKey = draftTeamKey(autonomy.followUpTeamKey);
    draft.followUpWithinHours = autonomy.followUpWithinHours;
    return draft;
}

// Checks run in the order prices, surcharge, ZIP codes, openings, fee, and the first problem ends
// the conversion. The work is done on a local copy, so after a throw both the draft and the base
// are as they were.
ResponderPlaybook PlaybookDraft::makePlaybook(const ResponderPlaybook& base) const {
    // Copying the base first keeps what the draft has no field for, such as strideMinutes,
    // maxEstimateAreaSqFt and the reasons.
    ResponderPlaybook playbook = base;
    playbook.businessName = businessName;
    playbook.instructions = instructions;
    playbook.tone = tone;
    playbook.generic.maxMessageChars = genericMaxChars;
    FlooringPlaybook& flooring = playbook.flooring;
    flooring.enabled = flooringEnabled;

    QList<FlooringPlaybook::Pricing> pricing;
    for (const PriceRow& row : prices) {
        // A row that is off and blank means "no entry" and is skipped. A row that is on, or has
        // either price typed, needs both prices, so a half-filled row is reported even when it is
        // off.
        if (!row.enabled && trimSpacesAndTabs(row.low).isEmpty() && trimSpacesAndTabs(row.high).isEmpty())
            continue;
        const auto low = PlaybookFields::cents(row.low);
        const auto high = PlaybookFields::cents(row.high);
        if (!low || !high) {
            throw PlaybookValidationError(u"flooring.pricing"_s,
                                          u"Type a low and a high price per square foot for "_s +
                                              row.label() + u", like 9.00 and 14.00."_s);
        }
        // The row is stored even when it is off, so its prices survive until it is switched on
        // again; pricingFor passes over it meanwhile.
        pricing.append({row.material, *low, *high, row.enabled});
    }
    flooring.pricing = pricing;

    flooring.removalSurchargeCentsPerSqFt =
        centsOrFail(removalSurcharge, true, u"flooring.removalSurchargeCentsPerSqFt"_s,
                    u"Type the removal surcharge in dollars per square foot, like 1.50 (or 0)."_s);

    // Any invalid code stops the conversion, and all of them are named together: "7500, abc"
    // reports both in one message.
    const PlaybookFields::PostalCodes codes = PlaybookFields::postalCodes(zips);
    if (!codes.invalid.isEmpty()) {
        throw PlaybookValidationError(u"flooring.servicePostalCodes"_s,
                                      codes.invalid.join(u", "_s) +
                                          (codes.invalid.size() == 1 ? u" is not a five-digit ZIP code."_s
                                                                     : u" are not five-digit ZIP codes."_s));
    }
    flooring.servicePostalCodes = codes.valid;
    flooring.includes = PlaybookFields::lines(includes);
    flooring.exclusions = PlaybookFields::lines(exclusions);
    flooring.assumptions = PlaybookFields::lines(assumptions);
    flooring.estimateValidityDays = validityDays;

    const QString windowsField = u"flooring.availability.weekdayWindows"_s;
    QList<PlaybookFields::Window> kept;
    for (const WindowRow& row : windows) {
        const auto start = PlaybookFields::minutes(row.start);
        const auto end = PlaybookFields::minutes(row.end);
        if (!start || !end) {
            throw PlaybookValidationError(windowsField, PlaybookFields::weekdayName(row.weekday) +
                                                            u": type times like 09:00 and 17:00."_s);
        }
        // The parser accepts each time alone, 24:00 included; this check looks at them as a pair,
        // so an opening from 17:00 to 09:00 is refused here.
        if (const auto problem = PlaybookFields::windowProblem(row.weekday, *start, *end))
            throw PlaybookValidationError(windowsField, *problem);
        kept.append({row.weekday, *start, *end});
    }
    FlooringAvailability& availability = flooring.availability;
    // The copy still holds the base's openings; without clearing them the draft's would be added
    // to the old ones.
    availability.weekdayWindows.clear();
    for (const auto& window : PlaybookFields::normalizedWindows(kept))
        availability.weekdayWindows.append({window.weekday, window.startMinutes, window.endMinutes});

    availability.slotMinutes = slotMinutes;
    // The lead time set next is capped at one day less than the horizon: a lead of 20 with a
    // horizon of 14 becomes 13. A horizon of 0 gives a cap of 0, not -1.
    availability.horizonDays = horizonDays;
    // The earliest visit stays inside the offered range.
    availability.leadTimeDays = std::min(leadTimeDays, std::max<qint64>(horizonDays - 1, 0));
    availability.maxSlotsToOffer = maxSlots;
    availability.offerExpiryMinutes = offerExpiryMinutes;
    availability.feeCents = centsOrFail(fee, true, u"flooring.availability.feeCents"_s,
                                        u"Type the measurement fee in dollars, like 0 or 49."_s);

    ResponderPlaybook::Autonomy& autonomy = playbook.autonomy;
    autonomy.captureLeads = captureLeads;
    autonomy.followUps = followUps;
    autonomy.quoteDrafts = quoteDrafts;
    autonomy.memory = memory;
    autonomy.followUpWithinHours = followUpWithinHours;
    autonomy.followUpTeamKey = draftTeamKey(followUpTeamKey);
    return playbook;
}

// The keys must match the field paths given to PlaybookValidationError, letter for letter, or the
// editor falls back to the raw name.
QString PlaybookDraft::fieldLabel(const QString& field) {
    static const QHash<QString, QString> labels{
        {u"businessName"_s, u"Business name"_s},
        {u"instructions"_s, u"Instructions"_s},
        {u"allowedURLs"_s, u"Allowed links"_s},
        {u"generic.maxMessageChars"_s, u"Reply length"_s},
        {u"flooring.servicePostalCodes"_s, u"Service ZIP codes"_s},
        {u"flooring.pricing"_s, u"Pricing"_s},
        {u"flooring.removalSurchargeCentsPerSqFt"_s, u"Removal surcharge"_s},
        {u"flooring.includes"_s, u"Included"_s},
        {u"flooring.exclusions"_s, u"Not included"_s},
        {u"flooring.assumptions"_s, u"Assumptions"_s},
        {u"flooring.estimateValidityDays"_s, u"Estimate validity"_s},
        {u"flooring.maxEstimateAreaSqFt"_s, u"Largest area"_s},
        {u"flooring.availability.weekdayWindows"_s, u"Openings"_s},
        {u"flooring.availability.slotMinutes"_s, u"Visit length"_s},
        {u"flooring.availability.leadTimeDays"_s, u"Lead time"_s},
        {u"flooring.availability.horizonDays"_s, u"Offer times up to"_s},
        {u"flooring.availability.offerExpiryMinutes"_s, u"Offer expiry"_s},
        {u"flooring.availability.feeCents"_s, u"Measurement fee"_s},
        {u"autonomy.followUpTeamKey"_s, u"Follow-up team"_s},
        {u"autonomy.followUpWithinHours"_s, u"Follow-ups due"_s},
        {u"autonomy.maxWritesPerHour"_s, u"Changes an hour"_s},
        {u"autonomy.maxWritesPerDay"_s, u"Changes a day"_s},
        {u"autonomy.maxFollowUpsPerConversation"_s, u"Follow-ups per inquiry"_s},
        {u"autonomy.quoteDrafts"_s, u"Quote drafts"_s},
        {u"file"_s, u"Saving"_s},
    };
    if (const auto found = labels.constFind(field); found != labels.cend())
        return *found;
    // An unlisted path is shown by its last part, so "flooring.reasons" gives "reasons". A path of
    // nothing but points has no parts and is returned as it is.
    const QStringList parts = field.split(u'.', Qt::SkipEmptyParts);
    return parts.isEmpty() ? field : parts.last();
}

} // namespace orvane
