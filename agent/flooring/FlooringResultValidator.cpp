/*
 * Checks a finished body against the inquiry it answers and the current moment, and collects each
 * broken rule as a Violation. violations() picks the check for the body's outcome, passes a
 * Findings collector through it, and ends with the length of the reply message. isValid() and
 * validate() are both built on that list, so they cannot disagree. The checks go on after a
 * failure, which means later ones must cope with values that earlier ones have already reported.
 */
#include "agent/flooring/FlooringResultValidator.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// m_what is built from description(), which reads the other two members, so they must stay
// declared before it. Keeping the UTF-8 bytes in the object lets what() return a pointer that
// lasts as long as the exception.
FlooringResultValidator::Violation::Violation(QString rule, QString detail)
    : m_rule(std::move(rule))
    , m_detail(std::move(detail))
    , m_what(description().toUtf8()) {}

namespace {

using Violation = FlooringResultValidator::Violation;

// U+2026 lies outside Latin-1, so it cannot be written inside the _L1 literals it is joined with.
const QString kEllipsis = QStringLiteral("\u2026");

struct Findings {
    QList<Violation> found;
    void add(const QString& rule, const QString& detail) { found.append(Violation(rule, detail)); }

    // The length counts UTF-16 units, and the maximum itself passes: with 80, a text of 81 units
    // is reported. A character beyond the basic plane counts as two.
    void text(const QString& value, const QString& rule, qsizetype maximum) {
        if (value.isEmpty())
            add(rule, "empty"_L1);
        else if (value.size() > maximum)
            add(rule, "longer than "_L1 + QString::number(maximum));
    }

    // Both bounds are inclusive: 21 items against 1 and 20 give "21 items, expected 1…20". The
    // contents are still checked when the count is wrong.
    void texts(const QList<QString>& items, const QString& rule, qsizetype least, qsizetype most,
               qsizetype maximum) {
        if (items.size() < least || items.size() > most)
            add(rule, QString::number(items.size()) + " items, expected "_L1 + QString::number(least) +
                          kEllipsis + QString::number(most));
        // Items are compared in pairs because plain QString equality would miss canonically
        // equivalent texts. The search stops at the first match, so a list gets at most one
        // uniqueness finding.
        bool repeated = false;
        for (qsizetype i = 0; i < items.size() && !repeated; ++i) {
            for (qsizetype j = i + 1; j < items.size() && !repeated; ++j)
                repeated = sameContractText(items[i], items[j]);
        }
        if (repeated)
            add(rule, "items are not unique"_L1);
        for (const QString& item : items)
            text(item, rule, maximum);
    }

    // Both ends pass. The upper limit lies far below the largest qint64, so an amount the engine
    // capped on overflow is refused here.
    void cents(qint64 value, const QString& rule) {
        if (value < 0 || value > FlooringResultValidator::maxCents)
            add(rule, QString::number(value) + " outside 0"_L1 + kEllipsis +
                          QString::number(FlooringResultValidator::maxCents));
    }
};

void checkEstimate(Findings& f, const FlooringEstimate& e, const FlooringInquiry& inquiry,
                   const QDateTime& now) {
    if (inquiry.intent != FlooringInquiry::Intent::preliminaryEstimate)
        f.add("estimate.intent"_L1, "an estimate answers only a preliminary_estimate inquiry"_L1);
    f.cents(e.lowCents, "estimate.lowCents"_L1);
    f.cents(e.highCents, "estimate.highCents"_L1);
    if (e.highCents < e.lowCents)
        f.add("estimate.range"_L1, "lowCents is above highCents"_L1);
    // The range and the match with the inquiry are separate rules. An area of 0 in both places
    // breaks the first and not the second.
    if (e.basisAreaSqFt < 1 || e.basisAreaSqFt > 100000)
        f.add("estimate.basisAreaSqFt"_L1, "outside 1"_L1 + kEllipsis + "100000"_L1);
    if (e.basisAreaSqFt != inquiry.project.areaSqFt)
        f.add("estimate.basisAreaSqFt"_L1, "differs from the inquiry's areaSqFt"_L1);
    f.texts(e.includes, "estimate.includes"_L1, 1, 20, 200);
    f.texts(e.exclusions, "estimate.exclusions"_L1, 1, 20, 200);
    f.texts(e.assumptions, "estimate.assumptions"_L1, 1, 20, 240);
    if (e.validUntil <= now)
        f.add("estimate.validUntil"_L1, "not after now"_L1);
}

void checkAppointments(Findings& f, const FlooringAppointments& a, const FlooringInquiry& inquiry,
                       const QDateTime& now) {
    if (a.slots.size() < 1 || a.slots.size() > 10)
        f.add("appointments.slots"_L1,
              QString::number(a.slots.size()) + " slots, expected 1"_L1 + kEllipsis + "10"_L1);
    QSet<QString> ids;
    bool repeated = false;
    for (const FlooringSlot& slot : a.slots) {
        // Decomposing first gives canonically equivalent ids the same key, so an accented letter
        // written as one code point collides with its two-part spelling.
        const QString id = slot.slotId.normalized(QString::NormalizationForm_D);
        repeated = repeated || ids.contains(id);
        ids.insert(id);
    }
    if (repeated)
        f.add("slot.slotId"_L1, "slot ids are not unique"_L1);
    for (const FlooringSlot& slot : a.slots) {
        f.text(slot.slotId, "slot.slotId"_L1, 80);
        f.cents(slot.feeCents, "slot.feeCents"_L1);
        // Equality fails in each of these four comparisons. With now at 10:00 and a visit from
        // 14:00 to 15:00, an offer expiring at 13:59 passes and one expiring at 14:00 does not.
        if (slot.start <= now)
            f.add("slot.start"_L1, slot.slotId + " starts before now"_L1);
        if (slot.start >= slot.end)
            f.add("slot.end"_L1, slot.slotId + " ends before it starts"_L1);
        if (slot.expiresAt <= now)
            f.add("slot.expiresAt"_L1, slot.slotId + " offer already expired"_L1);
        if (slot.expiresAt >= slot.start)
            f.add("slot.expiresAt"_L1, slot.slotId + " offer outlives the slot's start"_L1);
        // No preferred windows means no restriction. A list that is present but empty contains
        // nothing, so each slot is then reported.
        if (inquiry.preferredWindows) {
            const bool inside =
                std::any_of(inquiry.preferredWindows->begin(), inquiry.preferredWindows->end(),
                            [&](const auto& window) { return window.contains(slot.start, slot.end); });
            if (!inside)
                f.add("slot.window"_L1, slot.slotId + " is outside every preferred window"_L1);
        }
    }
}

void checkMissingInformation(Findings& f, const FlooringMissingInformation& m) {
    if (m.fields.size() < 1 || m.fields.size() > 20)
        f.add("missingInformation.fields"_L1,
              QString::number(m.fields.size()) + " fields, expected 1"_L1 + kEllipsis + "20"_L1);
    bool repeated = false;
    // indexOf finds the first copy, so a different index marks a repeat: in material, areaSqFt,
    // material the last entry has index 2 but is found at 0.
    for (qsizetype i = 0; i < m.fields.size(); ++i)
        repeated = repeated || m.fields.indexOf(m.fields[i]) != i;
    if (repeated)
        f.add("missingInformation.fields"_L1, "fields are not unique"_L1);
    f.text(m.reason, "missingInformation.reason"_L1, 300);
}

} // namespace

QList<Violation> FlooringResultValidator::violations(const FlooringResultBody& body,
                                                     const FlooringInquiry& inquiry, const QDateTime& now) {
    Findings f;
    // outcome() comes from the variant's index, so in each case the matching accessor is not null
    // and may be dereferenced.
    switch (body.outcome()) {
    case FlooringResultBody::Outcome::estimate:
        checkEstimate(f, *body.estimate(), inquiry, now);
        break;
    case FlooringResultBody::Outcome::appointmentOptions:
        checkAppointments(f, *body.appointments(), inquiry, now);
        break;
    case FlooringResultBody::Outcome::needsInformation:
        checkMissingInformation(f, *body.missingInformation());
        break;
    case FlooringResultBody::Outcome::declined:
        f.text(body.decline()->reason, "decline.reason"_L1, 300);
        break;
    }
    // Applies to all four outcomes and comes last, so validate() throws a problem in the payload
    // in preference to this one.
    if (body.messageLength() > maxMessageLength)
        f.add("message"_L1, "the reply message is longer than "_L1 + QString::number(maxMessageLength));
    return f.found;
}

bool FlooringResultValidator::isValid(const FlooringResultBody& body, const FlooringInquiry& inquiry,
                                      const QDateTime& now) {
    return violations(body, inquiry, now).isEmpty();
}

void FlooringResultValidator::validate(const FlooringResultBody& body, const FlooringInquiry& inquiry,
                                       const QDateTime& now) {
    // The full list is built even though one entry is thrown; the throw copies that entry, so it
    // survives the local list.
    const QList<Violation> found = violations(body, inquiry, now);
    if (!found.isEmpty())
        throw found.first();
}

} // namespace orvane
