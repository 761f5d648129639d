/*
 * Checks a playbook against the editor's limits in a strict and a forgiving way. The strict way,
 * validated(), tidies a copy and throws at the first problem, naming the field by its dotted path.
 * The forgiving way, withinLimits(), first pulls numbers to their nearest bound, then repeats the
 * strict check and removes each refused field from the JSON form so that it decodes as its
 * default. The two depend on each other through the field strings: a refusal has to name the
 * member's path in the JSON, or the repair finds nothing to remove.
 */
#include "agent/playbook/PlaybookValidation.h"

#include "api/core/OrvaneCoding.h"

#include <QJsonObject>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

PlaybookValidationError::PlaybookValidationError(QString field, QString message)
    : m_field(std::move(field))
    , m_message(std::move(message))
    , m_what(description().toUtf8()) {}

namespace {

// Characters as a person counts them: extended grapheme clusters.
qsizetype characterCount(const QString& text) {
    // The finder starts at position 0, so each further boundary closes one cluster and an empty
    // text gives 0. An "e" followed by a combining accent counts as 1, although size() is 2.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// Cuts only at cluster boundaries, so a quoted excerpt does not split an accent from its letter or
// a surrogate pair in two. A text with fewer clusters than asked for comes back whole.
QString firstCharacters(const QString& text, qsizetype count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            break;
        end = next;
    }
    return text.left(end);
}

[[noreturn]] void refuse(const QString& field, const QString& message) {
    throw PlaybookValidationError(field, message);
}

void requireRange(qint64 value, qint64 low, qint64 high, const QString& field, const QString& message) {
    if (value < low || value > high)
        refuse(field, message);
}

bool isFiveDigitCode(const QString& code) {
    if (code.size() != 5)
        return false;
    // Compares with the ASCII digits on purpose of range: QChar::isDigit() would also accept
    // digits of other scripts.
    return std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isTeamKey(const QString& key) {
    if (key.size() < 2 || key.size() > 12)
        return false;
    return std::all_of(key.begin(), key.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

} // namespace

// Keeps the order of the list and the first spelling of each entry. The comparison is
// case-sensitive, so "Tile" and "tile" both stay. The normalized form serves only as the lookup
// key; the trimmed text itself is what gets stored.
QList<QString> trimmedUniqueEntries(const QList<QString>& entries) {
    QList<QString> out;
    QSet<QString> seen;
    for (const QString& entry : entries) {
        const QString trimmed = entry.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Canonically equivalent texts are the same entry.
        const QString key = trimmed.normalized(QString::NormalizationForm_D);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(trimmed);
    }
    return out;
}

QList<QString> validatedEntries(const QList<QString>& entries, qsizetype maxLength, const QString& key) {
    const QString field = "flooring."_L1 + key;
    QList<QString> tidy = trimmedUniqueEntries(entries);
    // Counted after tidying: 25 entries of which 6 are blank or repeated leave 19 and pass.
    if (tidy.size() > 20)
        refuse(field, u"Keep at most 20 entries."_s);
    for (const QString& entry : tidy) {
        if (entry.size() > maxLength)
            refuse(field, u"\u201C"_s + firstCharacters(entry, 40) + u"\u2026\u201D is longer than "_s +
                              QString::number(maxLength) + u" characters."_s);
    }
    return tidy;
}

FlooringAvailability FlooringAvailability::validated() const {
    const QString windows = u"flooring.availability.weekdayWindows"_s;
    for (const WeekdayWindow& w : weekdayWindows) {
        requireRange(w.weekday, 1, 7, windows, u"Weekdays run 1 (Sunday) to 7 (Saturday)."_s);
        // An end may be 1440, the close of the day, while a start stops at 1439. So 1380 to 1440
        // passes, but 1320 to 120, which would run past midnight, is refused by the last
        // condition.
        if (w.startMinutes < 0 || w.startMinutes > 1439 || w.endMinutes < 1 || w.endMinutes > 1440 ||
            w.startMinutes >= w.endMinutes)
            refuse(windows, u"Each opening must start before it ends, within one day."_s);
    }
    requireRange(slotMinutes, 15, 480, u"flooring.availability.slotMinutes"_s, u"Use 15 to 480 minutes."_s);
    requireRange(strideMinutes, 5, 1440, u"flooring.availability.strideMinutes"_s,
                 u"Use 5 to 1,440 minutes."_s);
    requireRange(leadTimeDays, 0, 60, u"flooring.availability.leadTimeDays"_s, u"Use 0 to 60 days."_s);
    // The horizon has to lie strictly beyond the lead time: with a lead of 10 days, 10 is refused
    // and 11 passes. The lead was held to 60 above, so a horizon that fits within 90 can be found
    // for each accepted lead.
    if (horizonDays < 1 || horizonDays > 90 || horizonDays <= leadTimeDays)
        refuse(u"flooring.availability.horizonDays"_s, u"Use 1 to 90 days, beyond the lead time."_s);
    requireRange(offerExpiryMinutes, 1, 240, u"flooring.availability.offerExpiryMinutes"_s,
                 u"Use 1 to 240 minutes."_s);
    requireRange(feeCents, 0, 100000000, u"flooring.availability.feeCents"_s,
                 u"Use a fee from $0 to $1,000,000."_s);
    FlooringAvailability tidy = *this;
    // Unlike the numbers above, this one is clamped without a refusal: 25 becomes 10 and 0 becomes
    // 1.
    tidy.maxSlotsToOffer = std::clamp<qint64>(maxSlotsToOffer, 1, 10);
    return tidy;
}

FlooringPlaybook FlooringPlaybook::validated() const {
    FlooringPlaybook tidy = *this;
    tidy.servicePostalCodes = trimmedUniqueEntries(servicePostalCodes);
    for (const QString& code : tidy.servicePostalCodes) {
        if (!isFiveDigitCode(code))
            refuse(u"flooring.servicePostalCodes"_s, code + u" is not a five-digit ZIP code."_s);
    }
    const QString pricingField = u"flooring.pricing"_s;
    // Materials met so far. Rows that are not enabled are recorded and checked too, so a
    // switched-off row still clashes with a second row for the same material.
    QList<FlooringInquiry::Material> priced;
    for (const Pricing& row : pricing) {
        if (row.material == FlooringInquiry::Material::undecided)
            refuse(pricingField, u"\u201CUndecided\u201D cannot be priced."_s);
        if (priced.contains(row.material))
            refuse(pricingField, wireText(row.material) + u" is priced twice."_s);
        priced.append(row.material);
        if (row.lowCentsPerSqFt < 0 || row.highCentsPerSqFt < 0)
            refuse(pricingField, u"Prices cannot be negative."_s);
        if (row.lowCentsPerSqFt > row.highCentsPerSqFt)
            refuse(pricingField,
                   u"The low price is above the high price for "_s + wireText(row.material) + u"."_s);
        // The low price is known to be at most the high one by now, so this single ceiling bounds
        // both. The unit is cents: 100000 is $1,000.
        if (row.highCentsPerSqFt > 100000)
            refuse(pricingField, u"Prices above $1,000 per square foot are not accepted."_s);
    }
    requireRange(removalSurchargeCentsPerSqFt, 0, 100000, u"flooring.removalSurchargeCentsPerSqFt"_s,
                 u"Use 0 to $1,000 per square foot."_s);
    tidy.includes = validatedEntries(includes, 200, u"includes"_s);
    tidy.exclusions = validatedEntries(exclusions, 200, u"exclusions"_s);
    tidy.assumptions = validatedEntries(assumptions, 240, u"assumptions"_s);
    // validatedEntries() already stops at 20, so this catches a list of exactly 20 and keeps one
    // place free for the area.
    if (tidy.assumptions.size() > 19)
        refuse(u"flooring.assumptions"_s, u"Keep at most 19 assumptions; the area is always the first."_s);
    const bool anyPrice =
        std::any_of(pricing.begin(), pricing.end(), [](const Pricing& p) { return p.enabled; });
    // The lists may stay empty while flooring is off or no price is enabled. Switching on the
    // first price is what makes them required.
    if (enabled && anyPrice && (tidy.includes.isEmpty() || tidy.exclusions.isEmpty()))
        refuse(u"flooring.includes"_s, u"An estimate needs at least one inclusion and one exclusion."_s);
    requireRange(estimateValidityDays, 1, 90, u"flooring.estimateValidityDays"_s, u"Use 1 to 90 days."_s);
    requireRange(maxEstimateAreaSqFt, 1, 100000, u"flooring.maxEstimateAreaSqFt"_s,
                 u"Use 1 to 100,000 square feet."_s);
    // Pairs each JSON key with its text, so that a refusal names the one reason at fault and
    // withinLimits() can reset it without touching the other two.
    const std::array<std::pair<QString, const QString*>, 3> texts{
        std::pair{u"outsideServiceArea"_s, &reasons.outsideServiceArea},
        std::pair{u"materialUndecided"_s, &reasons.materialUndecided},
        std::pair{u"noAvailability"_s, &reasons.noAvailability}};
    for (const auto& [key, text] : texts) {
        // Measured on the trimmed text, so a reason made only of spaces has length 0 and is
        // refused.
        const qsizetype length = text->trimmed().size();
        if (length < 1 || length > 300)
            refuse(u"flooring.reasons."_s + key, u"Write 1 to 300 characters."_s);
    }
    // Saved as checked: the answers carry the reason as it stands.
    tidy.reasons.outsideServiceArea = reasons.outsideServiceArea.trimmed();
    tidy.reasons.materialUndecided = reasons.materialUndecided.trimmed();
    tidy.reasons.noAvailability = reasons.noAvailability.trimmed();
    tidy.availability = availability.validated();
    return tidy;
}

ResponderPlaybook::Autonomy ResponderPlaybook::Autonomy::validated() const {
    Autonomy tidy = *this;
    // Absent stays absent, and a key of only spaces becomes absent too. Otherwise " eng " is
    // stored as "ENG"; the check runs on the trimmed, upper-cased form, so outer spaces do not
    // count towards the 12.
    if (followUpTeamKey) {
        const QString key = followUpTeamKey->trimmed().toUpper();
        if (key.isEmpty())
            tidy.followUpTeamKey.reset();
        else if (!isTeamKey(key))
            refuse(u"autonomy.followUpTeamKey"_s, u"A team key is 2 to 12 letters or digits, such as ENG."_s);
        else
            tidy.followUpTeamKey = key;
    }
    requireRange(followUpWithinHours, 1, 168, u"autonomy.followUpWithinHours"_s, u"Use 1 to 168 hours."_s);
    requireRange(maxWritesPerHour, 1, writesPerHourCeiling, u"autonomy.maxWritesPerHour"_s,
                 u"Use 1 to "_s + QString::number(writesPerHourCeiling) + u"."_s);
    // The hourly limit has passed its own check, so it can serve as the lower end here: 20 an hour
    // with 8 a day is refused, since the day would cut the hour short.
    if (maxWritesPerDay < maxWritesPerHour || maxWritesPerDay < 1 || maxWritesPerDay > writesPerDayCeiling)
        refuse(u"autonomy.maxWritesPerDay"_s, u"Use "_s + QString::number(maxWritesPerHour) + u" to "_s +
                                                  QString::number(writesPerDayCeiling) +
                                                  u", at least the hourly limit."_s);
    requireRange(maxFollowUpsPerConversation, 1, followUpsPerConversationCeiling,
                 u"autonomy.maxFollowUpsPerConversation"_s,
                 u"Use 1 to "_s + QString::number(followUpsPerConversationCeiling) + u"."_s);
    // What a read would switch off is not saved on: the file would be set aside at the next start.
    if (const auto blocked = quoteDraftsBlocked())
        refuse(u"autonomy.quoteDrafts"_s, *blocked);
    return tidy;
}

// Gives the reason quote drafts cannot run, or none when they are off or both limits have room.
// validated() turns the reason into a refusal, while numbersWithinBounds() turns it into a notice
// and switches drafts off.
std::optional<QString> ResponderPlaybook::Autonomy::quoteDraftsBlocked() const {
    // A quote draft is three writes (the draft, its lines, its link): a limit below that never
    // has room for one.
    if (!quoteDrafts || std::min(maxWritesPerHour, maxWritesPerDay) >= quoteDraftWrites)
        return std::nullopt;
    // When both limits are too low, the hourly one is named. With 2 an hour and 40 a day the
    // smaller is 2, below the three writes needed, and the text says "2 an hour".
    const bool hourly = maxWritesPerHour < quoteDraftWrites;
    return u"A quote draft needs "_s + QString::number(quoteDraftWrites) + u" writes; the limit is "_s +
           QString::number(hourly ? maxWritesPerHour : maxWritesPerDay) +
           (hourly ? u" an hour"_s : u" a day"_s) + u", so quote drafts are switched off."_s;
}

ResponderPlaybook ResponderPlaybook::validated() const {
    ResponderPlaybook tidy = *this;
    // The validated copy is not held, whatever the flag was before. This also holds for the result
    // of withinLimits(), whose two exits both come through here.
    tidy.heldForPerson = false;
    tidy.businessName = businessName.trimmed();
    tidy.instructions = instructions.trimmed();
    if (characterCount(tidy.instructions) > maxInstructionsLength)
        refuse(u"instructions"_s, u"Keep the instructions under "_s + QString::number(maxInstructionsLength) +
                                      u" characters."_s);
    tidy.forbiddenPromises = trimmedUniqueEntries(forbiddenPromises);
    tidy.allowedURLs = trimmedUniqueEntries(allowedURLs);
    for (const QString& entry : tidy.allowedURLs) {
        // StrictMode reports malformed text as invalid instead of repairing it. An entry typed
        // without a scheme, such as a bare domain, has an empty scheme and is refused by the
        // second condition.
        const QUrl url(entry, QUrl::StrictMode);
        if (!url.isValid() || !url.scheme().toLower().startsWith(u"http"_s))
            refuse(u"allowedURLs"_s, entry + u" is not an http(s) address."_s);
    }
    requireRange(guardrails.maxRepliesPerConversationPerHour, 1, 10,
                 u"guardrails.maxRepliesPerConversationPerHour"_s, u"Use 1 to 10."_s);
    requireRange(guardrails.maxConsecutiveFailures, 1, 10, u"guardrails.maxConsecutiveFailures"_s,
                 u"Use 1 to 10."_s);
    requireRange(guardrails.reconciliationIntervalMinutes, 1, 120,
                 u"guardrails.reconciliationIntervalMinutes"_s, u"Use 1 to 120 minutes."_s);
    requireRange(generic.maxMessageChars, 80, 4000, u"generic.maxMessageChars"_s,
                 u"Use 80 to 4,000 characters."_s);
    // Each section checks itself and returns its own tidied copy. Its refusals already carry the
    // full path from the top of the playbook, so they pass through unchanged.
    tidy.flooring = flooring.validated();
    tidy.autonomy = autonomy.validated();
    return tidy;
}

namespace {

// Removes the member at the dotted path; a missing member decodes as its default.
bool removeMember(QJsonObject& object, QStringView path) {
    const qsizetype dot = path.indexOf(u'.');
    const QString key = path.left(dot < 0 ? path.size() : dot).toString();
    // False tells withinLimits() that nothing was removed, so another round would only meet the
    // same refusal.
    if (!object.contains(key))
        return false;
    if (dot < 0) {
        object.remove(key);
        return true;
    }
    // This is a copy, so the changed object has to be inserted again on the way back up, at each
    // level. A value that is no object gives an empty one, and the member then counts as missing.
    QJsonObject inner = object.value(key).toObject();
    if (!removeMember(inner, path.mid(dot + 1)))
        return false;
    object.insert(key, inner);
    return true;
}

} // namespace

namespace {

// A number edited by hand beyond the editor's range takes the nearest end of the range: a
// default could be far more than the person meant (30 writes an hour for a 0).
void toNearestBound(qint64& value, qint64 low, qint64 high, const QString& field, QStringList& notices) {
    if (value >= low && value <= high)
        return;
    // For example, a slotMinutes of 10 with bounds 15 and 480 becomes 15. std::clamp needs low to
    // be no greater than high, which callers must ensure.
    const qint64 nearest = std::clamp(value, low, high);
    notices.append(field + u": "_s + QString::number(value) + u" is outside "_s + QString::number(low) +
                   u" to "_s + QString::number(high) + u", so "_s + QString::number(nearest) +
                   u" is used."_s);
    value = nearest;
}

// A limit of 0 (or less) asks for none of what it limits.
ResponderPlaybook numbersWithinBounds(ResponderPlaybook p, QStringList& notices) {
    auto& a = p.autonomy;
    using A = ResponderPlaybook::Autonomy;
    // Has to run before the pulls to the bounds below: they turn 0 into 1, and the wish for no
    // writes at all would be lost.
    if (a.maxWritesPerHour <= 0 || a.maxWritesPerDay <= 0) {
        // The notice appears only if something was on; a limit of 0 with all three already off
        // changes no switch.
        if (a.followUps || a.quoteDrafts || a.memory)
            notices.append(u"A write limit of 0 allows no writes, so follow-ups, quote drafts and memory "
                           u"notes are switched off."_s);
        a.followUps = a.quoteDrafts = a.memory = false;
    }
    // Also ahead of its pull to the bound, for the same reason: a 0 raised to 1 would allow one
    // follow-up.
    if (a.maxFollowUpsPerConversation <= 0) {
        if (a.followUps)
            notices.append(u"A limit of 0 follow-ups per conversation allows none, so follow-ups are "
                           u"switched off."_s);
        a.followUps = false;
    }
    toNearestBound(a.maxWritesPerHour, 1, A::writesPerHourCeiling, u"autonomy.maxWritesPerHour"_s, notices);
    toNearestBound(a.maxWritesPerDay, 1, A::writesPerDayCeiling, u"autonomy.maxWritesPerDay"_s, notices);
    // A day allows no more than its hours: the smaller of the two limits holds.
    if (a.maxWritesPerDay < a.maxWritesPerHour) {
        // Lowering the hour, not raising the day, keeps to the stricter wish: 20 an hour with 8 a
        // day becomes 8 an hour. Both values are at least 1 by now, so the result stays in range
        // and meets the rule in Autonomy::validated().
        notices.append(u"autonomy.maxWritesPerHour: "_s + QString::number(a.maxWritesPerHour) +
                       u" is more than the day allows, so "_s + QString::number(a.maxWritesPerDay) +
                       u" is used."_s);
        a.maxWritesPerHour = a.maxWritesPerDay;
    }
    // A quote draft is three writes (the draft, its lines, its link): a limit below that never
    // has room for one, so quote drafts are off, as a limit of 0 switches writes off.
    if (const auto blocked = a.quoteDraftsBlocked()) {
        // Asked only once both limits have their final values, since lowering the hourly one just
        // above can itself leave too little room.
        notices.append(*blocked);
        a.quoteDrafts = false;
    }
    toNearestBound(a.maxFollowUpsPerConversation, 1, A::followUpsPerConversationCeiling,
                   u"autonomy.maxFollowUpsPerConversation"_s, notices);
    toNearestBound(a.followUpWithinHours, 1, 168, u"autonomy.followUpWithinHours"_s, notices);
    auto& g = p.guardrails;
    toNearestBound(g.maxRepliesPerConversationPerHour, 1, 10,
                   u"guardrails.maxRepliesPerConversationPerHour"_s, notices);
    toNearestBound(g.maxConsecutiveFailures, 1, 10, u"guardrails.maxConsecutiveFailures"_s, notices);
    toNearestBound(g.reconciliationIntervalMinutes, 1, 120, u"guardrails.reconciliationIntervalMinutes"_s,
                   notices);
    toNearestBound(p.generic.maxMessageChars, 80, 4000, u"generic.maxMessageChars"_s, notices);
    // Only plain numbers are handled here. Prices, weekly openings, lists and texts have no
    // nearest bound and are left to the rounds in withinLimits().
    auto& f = p.flooring;
    toNearestBound(f.removalSurchargeCentsPerSqFt, 0, 100000, u"flooring.removalSurchargeCentsPerSqFt"_s,
                   notices);
    toNearestBound(f.estimateValidityDays, 1, 90, u"flooring.estimateValidityDays"_s, notices);
    toNearestBound(f.maxEstimateAreaSqFt, 1, 100000, u"flooring.maxEstimateAreaSqFt"_s, notices);
    auto& v = f.availability;
    toNearestBound(v.slotMinutes, 15, 480, u"flooring.availability.slotMinutes"_s, notices);
    toNearestBound(v.strideMinutes, 5, 1440, u"flooring.availability.strideMinutes"_s, notices);
    toNearestBound(v.leadTimeDays, 0, 60, u"flooring.availability.leadTimeDays"_s, notices);
    // The lead time must be settled first, as it sets the lower end. It lies within 0 to 60 by
    // now, so that end is 1 to 61 and stays below 90. A lead of 14 days with a horizon of 7 gives
    // a horizon of 15.
    toNearestBound(v.horizonDays, v.leadTimeDays + 1, 90, u"flooring.availability.horizonDays"_s, notices);
    toNearestBound(v.offerExpiryMinutes, 1, 240, u"flooring.availability.offerExpiryMinutes"_s, notices);
    toNearestBound(v.feeCents, 0, 100000000, u"flooring.availability.feeCents"_s, notices);
    return p;
}

} // namespace

ResponderPlaybook ResponderPlaybook::withinLimits(QStringList& notices) const {
    // Numbers beyond their range take the nearest bound. Any other refusal names its field:
    // that field goes back to its default, and the playbook is checked again. A field whose
    // default does not settle it (an estimate without inclusions) takes its whole section's
    // default; the empty playbook is within every limit.
    QJsonObject document = encodeValue(numbersWithinBounds(*this, notices)).toObject();
    // Paths already removed once. Meeting one again means its default did not help, and the parent
    // is tried instead.
    QSet<QString> reset;
    for (int round = 0; round < 64; ++round) {
        // Decoded afresh each round, so the defaults that stand in for removed members take part
        // in the checks between fields.
        const ResponderPlaybook candidate =
            OrvaneCoding::decode<ResponderPlaybook>(OrvaneCoding::serialize(document));
        try {
            // A pass with no notices makes load() leave the file as it is. Trimming, dropped
            // repeats and the clamp on maxSlotsToOffer add none.
            return candidate.validated();
        } catch (const PlaybookValidationError& error) {
            // Suppose flooring.includes is refused: the first time that member is removed. If it
            // is refused again, the path is cut to "flooring" and the whole section goes. A third
            // refusal there finds no dot left to cut, and the loop ends.
            QString field = error.field();
            while (reset.contains(field) && field.contains(u'.'))
                field.truncate(field.lastIndexOf(u'.'));
            // Each round that gets past this line adds a new path to the set, so the same removal
            // is not tried twice.
            if (reset.contains(field) || !removeMember(document, field))
                break;
            reset.insert(field);
            notices.append(error.description() + u" The default is used instead."_s);
        }
    }
    notices.append(u"The playbook is used with its defaults."_s);
    // The defaults must themselves pass each check in validated(): this call stands outside the
    // try block, so a refusal here would reach the caller.
    return ResponderPlaybook().validated();
}

} // namespace orvane
