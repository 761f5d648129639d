/*
 * Turns an inquiry and a playbook into a decision: a body, the rule that chose it, and whether it
 * replaced a refused one. evaluate() fixes the current moment, decide() applies the first rule
 * that matches, and downgradeIfInvalid() puts the result through the validator. A refused estimate
 * falls back to visit slots, refused slots fall back to a decline, and if that fails too there is
 * no decision. Playbook values are therefore not checked up front; bad ones surface as a downgrade
 * or an empty result.
 */
#include "agent/flooring/FlooringRulesEngine.h"

#include "agent/core/AgentClock.h"
#include "agent/core/AgentLog.h"
#include "agent/flooring/FlooringSlotPlanner.h"

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

using Rule = FlooringDecision::Rule;
using Rules = FlooringRulesEngine::Rules;

constexpr qint64 kLargestCents = std::numeric_limits<qint64>::max();

// A rate times an area, held at the largest value instead of overflowing; the validator
// refuses such an amount.
qint64 saturatedProduct(qint64 area, qint64 rate) {
    // The builtin returns true when the exact result does not fit. An overflow below zero also
    // yields the largest value, which is still above the validator's limit.
    qint64 product = 0;
    if (__builtin_mul_overflow(area, rate, &product))
        return kLargestCents;
    return product;
}

// Capped like the product. A capped rate stays at the cap for an area of 1 and overflows to it
// again for larger areas.
qint64 saturatedSum(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return kLargestCents;
    return sum;
}

// The approval flag is used here and nowhere else in the rules, so the amounts of an estimate do
// not depend on it.
QList<FlooringSlot> planSlots(const FlooringInquiry& inquiry, const Rules& rules, const QDateTime& now,
                              const AgentCalendar& calendar) {
    return FlooringSlotPlanner::slots(rules.playbook.availability, inquiry.preferredWindows, now,
                                      rules.holdForApproval, calendar);
}

// The reason is playbook text, so this decline can itself fail validation, for example when the
// text is empty or longer than 300 units.
FlooringDecision noAvailability(const Rules& rules, bool downgraded) {
    return {FlooringDecline{FlooringDecline::Code::noAvailability, rules.playbook.reasons.noAvailability},
            Rule::noAvailability, downgraded};
}

FlooringDecision slotsOrNoAvailability(const FlooringInquiry& inquiry, const Rules& rules,
                                       const QDateTime& now, const AgentCalendar& calendar,
                                       FlooringAppointments::Reason reason, Rule rule, bool downgraded) {
    // An empty list would fail the validator's minimum of one slot, so it becomes a decline at
    // once. The caller's reason and rule are then dropped in favour of noAvailability.
    QList<FlooringSlot> slots = planSlots(inquiry, rules, now, calendar);
    if (slots.isEmpty())
        return noAvailability(rules, downgraded);
    return {FlooringAppointments{reason, std::move(slots)}, rule, downgraded};
}

bool needsSiteReview(const FlooringInquiry& inquiry, const FlooringPlaybook& section) {
    using Condition = FlooringInquiry::SubfloorCondition;
    // A condition the customer left out is treated as an explicit unknown, so the playbook's
    // switch decides both cases.
    const Condition condition = inquiry.project.subfloorCondition.value_or(Condition::unknown);
    if (condition == Condition::uneven || condition == Condition::moistureConcern)
        return true;
    if (condition == Condition::unknown && !section.estimateWhenSubfloorUnknown)
        return true;
    // The limit itself can still be estimated: with 2000, an area of 2000 gives false and 2001
    // gives true.
    return inquiry.project.areaSqFt > section.maxEstimateAreaSqFt;
}

// The order of the rules is part of the result. The postal code comes first, so an inquiry from
// outside the area is declined whatever it asks for.
FlooringDecision decide(const FlooringInquiry& inquiry, const Rules& rules, const QDateTime& now,
                        const AgentCalendar& calendar) {
    const FlooringPlaybook& section = rules.playbook;
    if (!section.servicePostalCodes.contains(inquiry.project.location.postalCode))
        return {
            FlooringDecline{FlooringDecline::Code::outsideServiceArea, section.reasons.outsideServiceArea},
            Rule::outsideServiceArea, false};
    // Comes before the questions about material and price, so a customer who wants a visit gets
    // slots even with the material undecided.
    if (inquiry.intent == FlooringInquiry::Intent::inspectionOptions)
        return slotsOrNoAvailability(inquiry, rules, now, calendar,
                                     FlooringAppointments::Reason::inspectionRequested,
                                     Rule::inspectionRequested, false);
    if (inquiry.project.material == FlooringInquiry::Material::undecided)
        return {FlooringMissingInformation{{FlooringMissingInformation::Field::material},
                                           section.reasons.materialUndecided},
                Rule::materialUndecided, false};
    // A material without a configured price leads to a visit, not a decline, since a price can't
    // be worked out but the work may still be measured.
    const auto price = section.pricingFor(inquiry.project.material);
    if (!price)
        return slotsOrNoAvailability(inquiry, rules, now, calendar,
                                     FlooringAppointments::Reason::pricingNotConfigured,
                                     Rule::pricingNotConfigured, false);
    if (needsSiteReview(inquiry, section))
        return slotsOrNoAvailability(inquiry, rules, now, calendar,
                                     FlooringAppointments::Reason::measurementOrSiteReviewNeeded,
                                     Rule::siteReviewNeeded, false);

    const qint64 area = inquiry.project.areaSqFt;
    // An unanswered removal question adds no surcharge. Otherwise it raises both ends: 500 square
    // feet at 400 to 600 cents with a surcharge of 100 gives 500 × 500 = 250000 and 500 × 700 =
    // 350000 cents.
    const qint64 surcharge =
        inquiry.project.removalRequired.value_or(false) ? section.removalSurchargeCentsPerSqFt : 0;
    FlooringEstimate estimate;
    estimate.lowCents = saturatedProduct(area, saturatedSum(price->lowCentsPerSqFt, surcharge));
    estimate.highCents = saturatedProduct(area, saturatedSum(price->highCentsPerSqFt, surcharge));
    estimate.basisAreaSqFt = area;
    estimate.includes = FlooringRulesEngine::uniqued(section.includes);
    estimate.exclusions = FlooringRulesEngine::uniqued(section.exclusions);
    // The generated line comes first, so it is the copy kept if the playbook repeats it. It also
    // takes one of the 20 places the validator allows, leaving 19 for other assumptions.
    estimate.assumptions = FlooringRulesEngine::uniqued(
        QList<QString>{QString::number(area) + " square feet supplied by customer"_L1} + section.assumptions);
    // Days of 24 hours; a hand-edited validity is held to what fits an instant.
    const qint64 days = std::clamp<qint64>(section.estimateValidityDays, -36500, 36500);
    // 30 days add 2592000 seconds. Zero or negative days leave validUntil at or before now, which
    // the validator refuses, so the estimate is downgraded.
    estimate.validUntil = now.addSecs(days * 86400);
    return {std::move(estimate), Rule::estimate, false};
}

} // namespace

// Keeps the first spelling of each text and the original order, so "trim", "base", "trim" becomes
// "trim", "base". Without this, a repeated playbook entry would make the whole estimate invalid.
QList<QString> FlooringRulesEngine::uniqued(const QList<QString>& texts) {
    QList<QString> out;
    // Repeats as the validator counts them: canonically equivalent texts are one.
    for (const QString& text : texts) {
        const bool seen = std::any_of(out.cbegin(), out.cend(),
                                      [&](const QString& kept) { return sameContractText(kept, text); });
        if (!seen)
            out.append(text);
    }
    return out;
}

std::optional<FlooringDecision> FlooringRulesEngine::evaluate(const FlooringInquiry& inquiry,
                                                              const FlooringPlaybook& playbook,
                                                              const QDateTime& now,
                                                              bool requiresHumanApproval,
                                                              const AgentCalendar& calendar) {
    // A disabled playbook gives no decision at all, which differs from a decline: there is nothing
    // to send.
    if (!playbook.enabled)
        return std::nullopt;
    const Rules rules{playbook, requiresHumanApproval};
    // Deciding and validating share this one instant. With a second reading of the clock, a slot
    // could be planned as valid and then be refused.
    const QDateTime present = FlooringDate::wholeSeconds(now);
    return downgradeIfInvalid(decide(inquiry, rules, present, calendar), inquiry, rules, present, calendar);
}

// Returns the decision unchanged when it is valid, otherwise a weaker one marked as downgraded.
// The recursion ends because an estimate is replaced by slots or a decline, never by another
// estimate.
std::optional<FlooringDecision> FlooringRulesEngine::downgradeIfInvalid(const FlooringDecision& decision,
                                                                        const FlooringInquiry& inquiry,
                                                                        const Rules& rules,
                                                                        const QDateTime& now,
                                                                        const AgentCalendar& calendar) {
    if (FlooringResultValidator::isValid(decision.body, inquiry, now))
        return decision;
    // Kept in a named variable because the log call takes a raw pointer into these bytes.
    const QByteArray rule = wireText(decision.rule).toUtf8();
    qCInfo(AgentLog::responder, "Flooring rule %s produced an invalid body; downgrading", rule.constData());
    switch (decision.body.outcome()) {
    // For example, 100000 square feet at 1200 cents is 120000000 cents, above the limit of
    // 100000000, so the customer is offered a measurement visit instead. The replacement is
    // checked again by the recursive call.
    case FlooringResultBody::Outcome::estimate:
        return downgradeIfInvalid(
            slotsOrNoAvailability(inquiry, rules, now, calendar,
                                  FlooringAppointments::Reason::measurementOrSiteReviewNeeded,
                                  Rule::siteReviewNeeded, true),
            inquiry, rules, now, calendar);
    // One bad slot fails the whole list; the remaining slots are not offered on their own.
    case FlooringResultBody::Outcome::appointmentOptions: {
        FlooringDecision decline = noAvailability(rules, true);
        if (FlooringResultValidator::isValid(decline.body, inquiry, now))
            return decline;
        return std::nullopt;
    }
    // Nothing weaker is left to fall back to, so the result is empty.
    case FlooringResultBody::Outcome::needsInformation:
    case FlooringResultBody::Outcome::declined:
        break;
    }
    return std::nullopt;
}

} // namespace orvane
