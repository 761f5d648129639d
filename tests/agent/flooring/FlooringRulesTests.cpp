/*
 * Checks two stages of answering a flooring inquiry: the slot planner, which turns weekly openings
 * into bookable starts, and the rules engine, which picks an estimate, appointment options, a
 * request for information, a decline or no answer. The planner tests pass the current time and the
 * calendar in, so results do not depend on the machine's clock or zone. The engine tests start
 * from an inquiry and a playbook that fit together and change one thing per case. Slots and rules
 * meet when an inspection is chosen but no slot is left, which turns the answer into a decline or
 * into nothing.
 */
#include "agent/core/AgentClock.h"
#include "agent/flooring/FlooringRulesEngine.h"
#include "agent/flooring/FlooringSlotPlanner.h"
#include "agent/playbook/ResponderPlaybook.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using Window = FlooringInquiry::PreferredWindow;

// The parse result is dereferenced unchecked, so the text must be a date that FlooringDate
// accepts, offset included.
QDateTime at(const char* iso) {
    return *FlooringDate::parse(QString::fromLatin1(iso));
}

// The -07:00 and -06:00 offsets in the expected texts come from this calendar's zone, so the
// planner and the formatting below have to share it.
const AgentCalendar& denver() {
    return AgentClock::calendar();
}

// Formatting in the local zone makes a comparison cover both the instant and the offset in force,
// which the clock-change test relies on. The planner's order is kept, so the order of the slots is
// checked too.
QStringList starts(const QList<FlooringSlot>& slots) {
    QStringList out;
    for (const auto& slot : slots)
        out.append(FlooringDate::format(slot.start, denver().timeZone));
    return out;
}

// Monday 2 March 2026, 10:00 in Denver.
const QDateTime kMonday = at("2026-03-02T10:00:00-07:00");

TEST(FlooringSlotPlannerTest, DefaultAvailabilityOffersTheNextWeekdayMorning) {
    const auto slots =
        FlooringSlotPlanner::slots(FlooringAvailability{}, std::nullopt, kMonday, false, denver());
    EXPECT_EQ(starts(slots), QStringList({"2026-03-03T09:00:00-07:00", "2026-03-03T10:00:00-07:00",
                                          "2026-03-03T11:00:00-07:00", "2026-03-03T12:00:00-07:00",
                                          "2026-03-03T13:00:00-07:00"}));
    ASSERT_FALSE(slots.isEmpty());
    // The id is built from the local date and time, not from UTC: this slot starts at 16:00 UTC
    // but carries 0900.
    EXPECT_EQ(slots[0].slotId, "onsite-20260303-0900");
    EXPECT_EQ(slots[0].end, slots[0].start.addSecs(45 * 60));
    // With the fourth argument false an offer lapses ten minutes after now. With it true, as in
    // the second call below, it lasts until one minute before the slot itself starts.
    EXPECT_EQ(slots[0].expiresAt, kMonday.addSecs(600));
    EXPECT_EQ(slots[0].start, at("2026-03-03T16:00:00Z"));

    const auto held =
        FlooringSlotPlanner::slots(FlooringAvailability{}, std::nullopt, kMonday, true, denver());
    for (const auto& slot : held)
        EXPECT_EQ(slot.expiresAt, slot.start.addSecs(-60));
}

TEST(FlooringSlotPlannerTest, LimitsAndWindows) {
    // The change is applied to a default FlooringAvailability, so a case spells out just its
    // differences. For windows, nullopt means no preference and leaves the openings unfiltered,
    // while an empty list admits no slot.
    struct Case {
        const char* name;
        std::function<void(FlooringAvailability&)> change;
        std::optional<QList<Window>> windows;
        QDateTime now;
        QStringList expected;
    };
    // Weekdays count from Sunday as 1, so 3 is Tuesday, and times are minutes after local
    // midnight: 540 is 09:00 and 1020 is 17:00. In the first case the last start is 16:00, as it
    // ends at 16:45. That gives eight starts on 3 March, and the remaining two of the ten come
    // from 10 March, by then at -06:00.
    auto oneDay = [](FlooringAvailability& a) {
        a.weekdayWindows = {{3, 540, 1020}};
        a.maxSlotsToOffer = 10;
    };
    const std::vector<Case> cases{
        {"last start of a day, slot 45",
         oneDay,
         std::nullopt,
         kMonday,
         {"2026-03-03T09:00:00-07:00", "2026-03-03T10:00:00-07:00", "2026-03-03T11:00:00-07:00",
          "2026-03-03T12:00:00-07:00", "2026-03-03T13:00:00-07:00", "2026-03-03T14:00:00-07:00",
          "2026-03-03T15:00:00-07:00", "2026-03-03T16:00:00-07:00", "2026-03-10T09:00:00-06:00",
          "2026-03-10T10:00:00-06:00"}},
        {"slot 61 ends the day at 15:00",
         [&](auto& a) {
             oneDay(a);
             // One minute over the hour costs a start: 16:00 plus 61 minutes is 17:01, past the
             // 17:00 close. The hourly stride is unchanged, since slot length and stride are
             // separate settings.
             a.slotMinutes = 61;
             // A short horizon keeps Tuesday 10 March out of reach; otherwise its starts would
             // fill the list up to ten.
             a.horizonDays = 2;
         },
         std::nullopt,
         kMonday,
         {"2026-03-03T09:00:00-07:00", "2026-03-03T10:00:00-07:00", "2026-03-03T11:00:00-07:00",
          "2026-03-03T12:00:00-07:00", "2026-03-03T13:00:00-07:00", "2026-03-03T14:00:00-07:00",
          "2026-03-03T15:00:00-07:00"}},
        {"the margin skips 09:00 on the same day",
         [](auto& a) {
             // No lead time makes today eligible, and weekday 2 is Monday. At 08:50 the 09:00
             // start is still ahead but too close, so 10:00 is the one left: 11:00 could not
             // finish before the opening ends at 660.
             a.leadTimeDays = 0;
             a.horizonDays = 1;
             a.weekdayWindows = {{2, 540, 660}};
         },
         std::nullopt,
         at("2026-03-02T08:50:00-07:00"),
         {"2026-03-02T10:00:00-07:00"}},
        {"an empty list of windows admits nothing", [](auto&) {}, QList<Window>{}, kMonday, {}},
        {"a window admits a slot that fits it",
         [](auto& a) { a.horizonDays = 2; },
         QList<Window>{{at("2026-03-03T10:00:00-07:00"), at("2026-03-03T10:45:00-07:00"), "America/Denver"}},
         kMonday,
         {"2026-03-03T10:00:00-07:00"}},
        {"a longer slot does not fit the same window",
         [](auto& a) {
             // From 10:00 a 50-minute slot ends at 10:50, after the window closes at 10:45. The
             // case before it fits exactly, so a slot may end at the very moment its window does.
             a.horizonDays = 2;
             a.slotMinutes = 50;
         },
         QList<Window>{{at("2026-03-03T10:00:00-07:00"), at("2026-03-03T10:45:00-07:00"), "America/Denver"}},
         kMonday,
         {}},
        {"overlapping openings never repeat a start",
         [](auto& a) {
             // The narrower opening, 10:00 to 11:00, is listed first and lies inside the second,
             // 09:00 to 12:00. Both produce 10:00, which may appear once, and the result must be
             // in time order and not in the order of the openings.
             a.weekdayWindows = {{3, 600, 660}, {3, 540, 720}};
             a.horizonDays = 2;
             a.maxSlotsToOffer = 10;
         },
         std::nullopt,
         kMonday,
         {"2026-03-03T09:00:00-07:00", "2026-03-03T10:00:00-07:00", "2026-03-03T11:00:00-07:00"}},
        {"at most one slot when asked for none, stride raised to 5",
         [](auto& a) {
             // A limit of zero is treated as one, so the first start is still offered.
             a.maxSlotsToOffer = 0;
             a.strideMinutes = 1;
         },
         std::nullopt,
         kMonday,
         {"2026-03-03T09:00:00-07:00"}},
        {"a horizon below the lead time still looks at the lead day",
         [](auto& a) {
             // The horizon of zero would end before the lead day of one is reached, so the lead
             // day has to be included regardless.
             a.leadTimeDays = 1;
             a.horizonDays = 0;
             a.maxSlotsToOffer = 1;
         },
         std::nullopt,
         kMonday,
         {"2026-03-03T09:00:00-07:00"}},
        {"a hand-edited file with endless ranges ends",
         [](auto& a) {
             // Values this large have to be limited before they are used: adding anything to the
             // largest qint64 overflows, and walking that many days would not finish. The case
             // passes when the call returns at all and offers nothing.
             a.horizonDays = std::numeric_limits<qint64>::max();
             a.leadTimeDays = std::numeric_limits<qint64>::max() - 1;
             a.slotMinutes = std::numeric_limits<qint64>::max();
             a.strideMinutes = std::numeric_limits<qint64>::min();
             a.offerExpiryMinutes = std::numeric_limits<qint64>::max();
             a.weekdayWindows = {{3, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}};
         },
         std::nullopt,
         kMonday,
         {}},
    };
    for (const Case& c : cases) {
        // A fresh availability for each case keeps one change from leaking into the next.
        FlooringAvailability availability;
        c.change(availability);
        EXPECT_EQ(starts(FlooringSlotPlanner::slots(availability, c.windows, c.now, false, denver())),
                  c.expected)
            << c.name;
    }
}

TEST(FlooringSlotPlannerTest, FollowsDenverAcrossBothClockChanges) {
    // Sunday openings around 02:00 local on the days the clocks change in 2026.
    FlooringAvailability night;
    // Sunday from 01:00 to 04:00 local. With slots and stride of 30 minutes, an ordinary Sunday
    // would give six starts, the last at 03:30.
    night.weekdayWindows = {{1, 60, 240}};
    night.slotMinutes = 30;
    night.strideMinutes = 30;
    night.leadTimeDays = 1;
    night.horizonDays = 2;
    night.maxSlotsToOffer = 10;
    // Spring: 02:00 and 02:30 do not exist; both move to 03:00, which is offered once.
    const auto spring =
        FlooringSlotPlanner::slots(night, std::nullopt, at("2026-03-07T23:00:00-07:00"), false, denver());
    // Four starts remain of the six, because the missing hour takes two with it. The offset
    // changes within the list, so the starts must be worked out from the local time of day and not
    // from a fixed offset for the date.
    EXPECT_EQ(starts(spring), QStringList({"2026-03-08T01:00:00-07:00", "2026-03-08T01:30:00-07:00",
                                           "2026-03-08T03:00:00-06:00", "2026-03-08T03:30:00-06:00"}));
    // Autumn: 01:00 and 01:30 happen twice; the first of each is taken and the ids stay local.
    const auto autumn =
        FlooringSlotPlanner::slots(night, std::nullopt, at("2026-10-31T23:00:00-06:00"), false, denver());
    // The opening lasts four real hours that night but still gives six starts. Between 01:30 at
    // -06:00 and 02:00 at -07:00 lie 90 minutes, the second pass through the repeated hour, which
    // is not offered.
    EXPECT_EQ(starts(autumn), QStringList({"2026-11-01T01:00:00-06:00", "2026-11-01T01:30:00-06:00",
                                           "2026-11-01T02:00:00-07:00", "2026-11-01T02:30:00-07:00",
                                           "2026-11-01T03:00:00-07:00", "2026-11-01T03:30:00-07:00"}));
    ASSERT_FALSE(autumn.isEmpty());
    EXPECT_EQ(autumn[0].slotId, "onsite-20261101-0100");
}

// ---- the rules engine -------------------------------------------------------------------

FlooringInquiry estimateRequest(qint64 area = 500) {
    // Matches tilePlaybook on postal code, material and area, so without changes it leads to an
    // estimate. Removal and preferred windows are not set here; tests that need them set them.
    FlooringInquiry inquiry;
    inquiry.intent = FlooringInquiry::Intent::preliminaryEstimate;
    inquiry.project.location.postalCode = u"80211"_s;
    inquiry.project.material = FlooringInquiry::Material::tile;
    inquiry.project.areaSqFt = area;
    inquiry.project.subfloorCondition = FlooringInquiry::SubfloorCondition::apparentlyLevelAndDry;
    return inquiry;
}

ResponderPlaybook tilePlaybook() {
    ResponderPlaybook playbook;
    FlooringPlaybook& f = playbook.flooring;
    f.enabled = true;
    f.servicePostalCodes = {u"80211"_s};
    // The disabled row comes first and has lower prices, so an engine that ignored the flag would
    // give 500 and 900 in place of 600 and 1000.
    f.pricing = {{FlooringInquiry::Material::tile, 500, 900, false},
                 {FlooringInquiry::Material::tile, 600, 1000, true}};
    f.removalSurchargeCentsPerSqFt = 150;
    // The repeated entry is deliberate input for the test that expects tidied lists.
    f.includes = {u"Tile"_s, u"Tile"_s, u"Grout"_s};
    f.exclusions = {u"Tax"_s};
    f.assumptions = {u"500 square feet supplied by customer"_s, u"Dry subfloor"_s};
    return playbook;
}

using Rule = FlooringDecision::Rule;
using Outcome = FlooringResultBody::Outcome;

TEST(FlooringRulesEngineTest, DecidesByThePlaybook) {
    // An outcome of nullopt means evaluate must return nothing; the loop then moves on, and the
    // rule and flag in that row are not looked at. The downgraded flag separates an estimate that
    // had to be given up from a site review chosen up front, as both carry siteReviewNeeded.
    struct Case {
        const char* name;
        std::function<void(FlooringInquiry&, ResponderPlaybook&)> change;
        std::optional<Outcome> outcome;
        Rule rule;
        bool downgraded;
    };
    const std::vector<Case> cases{
        {"estimate", [](auto&, auto&) {}, Outcome::estimate, Rule::estimate, false},
        {"outside the area comes before the intent",
         [](auto& i, auto&) {
             // The trailing space is enough to miss the listed 80211, so codes are compared
             // exactly. The inspection intent would otherwise have led to appointment options,
             // which shows that the area is checked first.
             i.project.location.postalCode = u"80211 "_s;
             i.intent = FlooringInquiry::Intent::inspectionOptions;
         },
         Outcome::declined, Rule::outsideServiceArea, false},
        {"inspection requested",
         [](auto& i, auto&) { i.intent = FlooringInquiry::Intent::inspectionOptions; },
         Outcome::appointmentOptions, Rule::inspectionRequested, false},
        {"inspection with an empty list of windows",
         [](auto& i, auto&) {
             // An inspection needs slots, and an empty window list admits none, so the request
             // ends as a decline for lack of availability.
             i.intent = FlooringInquiry::Intent::inspectionOptions;
             i.preferredWindows = QList<Window>{};
         },
         Outcome::declined, Rule::noAvailability, false},
        {"undecided material",
         [](auto& i, auto&) { i.project.material = FlooringInquiry::Material::undecided; },
         Outcome::needsInformation, Rule::materialUndecided, false},
        {"only a disabled price",
         [](auto&, auto& p) {
             p.flooring.pricing = {{FlooringInquiry::Material::tile, 500, 900, false}};
         },
         Outcome::appointmentOptions, Rule::pricingNotConfigured, false},
        {"subfloor unknown", [](auto& i, auto&) { i.project.subfloorCondition.reset(); },
         Outcome::appointmentOptions, Rule::siteReviewNeeded, false},
        {"subfloor unknown but estimates allowed",
         [](auto& i, auto& p) {
             i.project.subfloorCondition.reset();
             p.flooring.estimateWhenSubfloorUnknown = true;
         },
         Outcome::estimate, Rule::estimate, false},
        {"moisture",
         [](auto& i, auto&) {
             i.project.subfloorCondition = FlooringInquiry::SubfloorCondition::moistureConcern;
         },
         Outcome::appointmentOptions, Rule::siteReviewNeeded, false},
        {"area at the maximum", [](auto& i, auto&) { i.project.areaSqFt = 5000; }, Outcome::estimate,
         Rule::estimate, false},
        {"area past the maximum", [](auto& i, auto&) { i.project.areaSqFt = 5001; },
         Outcome::appointmentOptions, Rule::siteReviewNeeded, false},
        {"area of zero is downgraded", [](auto& i, auto&) { i.project.areaSqFt = 0; },
         Outcome::appointmentOptions, Rule::siteReviewNeeded, true},
        {"no exclusions is downgraded", [](auto&, auto& p) { p.flooring.exclusions.clear(); },
         Outcome::appointmentOptions, Rule::siteReviewNeeded, true},
        {"an overflowing product is downgraded",
         [](auto& i, auto& p) {
             // The area limit is raised along with the area; otherwise the size check would send
             // the case to a site review without a downgrade, and the multiplication would not be
             // reached.
             i.project.areaSqFt = std::numeric_limits<qint64>::max();
             p.flooring.maxEstimateAreaSqFt = std::numeric_limits<qint64>::max();
             i.project.removalRequired = true;
             p.flooring.removalSurchargeCentsPerSqFt = std::numeric_limits<qint64>::max();
         },
         Outcome::appointmentOptions, Rule::siteReviewNeeded, true},
        {"no slots and an empty decline text give nothing",
         [](auto& i, auto& p) {
             // Three fallbacks fail in turn: the zero area rules out an estimate, the empty window
             // list leaves the inspection without slots, and the decline has no text to give. With
             // no valid body left, the engine returns nothing.
             i.project.areaSqFt = 0;
             i.preferredWindows = QList<Window>{};
             p.flooring.reasons.noAvailability.clear();
         },
         std::nullopt, Rule::estimate, false},
        {"an empty area text gives nothing",
         [](auto& i, auto& p) {
             i.project.location.postalCode = u"99999"_s;
             p.flooring.reasons.outsideServiceArea.clear();
         },
         std::nullopt, Rule::estimate, false},
        {"disabled section",
         [](auto& i, auto& p) {
             // The postal code outside the area would normally bring a decline. A disabled section
             // has to stay silent, so this switch comes before the area check.
             p.flooring.enabled = false;
             i.project.location.postalCode = u"99999"_s;
         },
         std::nullopt, Rule::estimate, false},
    };
    for (const Case& c : cases) {
        FlooringInquiry inquiry = estimateRequest();
        ResponderPlaybook playbook = tilePlaybook();
        c.change(inquiry, playbook);
        const auto decision = FlooringRulesEngine::evaluate(inquiry, playbook, kMonday, false, denver());
        if (!c.outcome) {
            EXPECT_FALSE(decision) << c.name;
            continue;
        }
        // Stops the whole test when a decision is missing, because the lines after it dereference
        // the decision; later cases are then not run.
        ASSERT_TRUE(decision) << c.name;
        EXPECT_EQ(decision->body.outcome(), *c.outcome) << c.name;
        EXPECT_EQ(decision->rule, c.rule) << c.name;
        EXPECT_EQ(decision->downgraded, c.downgraded) << c.name;
        // The engine's body must also pass the separate validator, given the same inquiry and the
        // same moment that the engine saw.
        EXPECT_TRUE(FlooringResultValidator::isValid(decision->body, inquiry, kMonday)) << c.name;
    }
}

TEST(FlooringRulesEngineTest, PricesTheEstimateWithSurchargeAndTidiedLists) {
    FlooringInquiry inquiry = estimateRequest();
    inquiry.project.removalRequired = true;
    // The 700 milliseconds are there to be dropped: validUntil below is seven days after kMonday
    // itself, in whole seconds.
    const QDateTime now = kMonday.addMSecs(700);
    const auto decision = FlooringRulesEngine::evaluate(inquiry, tilePlaybook(), now, false, denver());
    ASSERT_TRUE(decision && decision->body.estimate());
    const FlooringEstimate& estimate = *decision->body.estimate();
    // The surcharge is added to both ends of the enabled range before multiplying: 600 + 150 gives
    // 750 and 1000 + 150 gives 1150, so 500 sq ft runs from 375000 to 575000 cents.
    EXPECT_EQ(estimate.lowCents, 500 * 750);
    EXPECT_EQ(estimate.highCents, 500 * 1150);
    EXPECT_EQ(estimate.basisAreaSqFt, 500);
    EXPECT_EQ(estimate.includes, QList<QString>({"Tile", "Grout"}));
    EXPECT_EQ(estimate.assumptions, QList<QString>({"500 square feet supplied by customer", "Dry subfloor"}));
    EXPECT_EQ(estimate.validUntil, kMonday.addSecs(7 * 86400));

    inquiry.project.removalRequired = false;
    const auto plain = FlooringRulesEngine::evaluate(inquiry, tilePlaybook(), now, false, denver());
    ASSERT_TRUE(plain && plain->body.estimate());
    EXPECT_EQ(plain->body.estimate()->lowCents, 500 * 600);
    EXPECT_EQ(plain->body.estimate()->highCents, 500 * 1000);
}

TEST(FlooringRulesEngineTest, SavedPlaybookTextsGiveAnAnswerTheValidatorAccepts) {
    const QDateTime now = kMonday.addMSecs(700);
    // Canonically equivalent entries are one entry, as the validator counts them.
    ResponderPlaybook playbook = tilePlaybook();
    // The first two entries look alike but differ as strings: one has é as a single character, the
    // other an e followed by a combining accent. Plain equality would keep both; here the first
    // spelling stays and the second is dropped.
    playbook.flooring.includes = {u"Caf\u00E9 tile"_s, u"Cafe\u0301 tile"_s, u"Grout"_s};
    const auto decision = FlooringRulesEngine::evaluate(estimateRequest(), playbook, now, false, denver());
    ASSERT_TRUE(decision && decision->body.estimate());
    EXPECT_EQ(decision->body.estimate()->includes, QList<QString>({u"Caf\u00E9 tile"_s, u"Grout"_s}));

    // A reason typed with spaces around it is saved as it was checked.
    playbook = tilePlaybook();
    playbook.flooring.pricing.removeFirst(); // the editor prices each material once
    playbook.flooring.reasons.outsideServiceArea = u"  We only work in north Denver.\n"_s;
    // The trimmed text is in the returned playbook, so it is this copy that goes to the engine
    // below.
    const ResponderPlaybook saved = playbook.validated();
    EXPECT_EQ(saved.flooring.reasons.outsideServiceArea, u"We only work in north Denver."_s);
    FlooringInquiry far = estimateRequest();
    far.project.location.postalCode = u"10001"_s;
    const auto declined = FlooringRulesEngine::evaluate(far, saved, now, false, denver());
    ASSERT_TRUE(declined && declined->body.decline());
    EXPECT_EQ(declined->body.decline()->reason, u"We only work in north Denver."_s);
}

} // namespace orvane::ORVANE_TEST_FILE
