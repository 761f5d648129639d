// The one reader of figures as its other users see it: the planner's masking of money in its
// own texts, and the check that a rewording keeps every figure as it was.

#include "agent/reply/GateFindings.h"
#include "agent/reply/ReplyComposer.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

TEST(MoneyMentionsTest, NormalisedNumbers) {
    const std::vector<std::pair<QString, QString>> cases{
        {"$1,250.00", "1250"}, {"1.250", "1250"}, {"12,5", "12.5"}, {"0.50", "0.50"},
        {"1,2", "1.2"},        {"700", "700"},    {"3 sq ft", "3"}, {"1.234.567,89", "1234567.89"},
        {"USD 9", "9"},        {"", ""},          {"١٢٣", "١٢٣"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(gate::normalizedNumber(text), expected) << text.toStdString();
}

// What could be money is masked, what is a count, a measure, a date or a phone number is not.
TEST(MoneyMentionsTest, ThePlannersMasking) {
    const std::vector<std::pair<QString, QString>> cases{
        {"Call 555-123-4567 about the $400 deposit", "Call 555-123-4567 about the # deposit"},
        {"the total is 1,200 for 300 sq ft", "the total is # for 300 sq ft"},
        {"We charge 12 per sq ft or 40/hour", "We charge # or #"},
        {"Our minimum is 250 dollars", "Our minimum is #"},
        {"Flooring for 1200 square feet", "Flooring for 1200 square feet"},
        {"Room 101 is ready", "Room 101 is ready"},
        {"Between €30 and 45£, or usd 60 and 70 EUR", "Between # and #, or # and #"},
        {"Call (303) 555-0199 for the price", "Call (303) 555-0199 for the price"},
        {"Only $٩٥ today, or ٢٥٠ dollars", "Only # today, or #"},
        {"Customer wants 50% off and 3 200 € tops", "Customer wants # off and # tops"},
        {"about 5k, for 2 grand or fifteen hundred", "about #, for # or #"},
        {"Measure 3 bedrooms on March 14 at 10", "Measure 3 bedrooms on March 14 at 10"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(gate::withMoneyMasked(text, "#"), expected) << text.toStdString();
}

TEST(MoneyMentionsTest, ARewordingKeepsEveryFigureAsItWas) {
    struct Case {
        QString given;
        QString reworded;
        bool kept;
    };
    const std::vector<Case> cases{
        {"450 square feet supplied by customer", "The customer gave 450 square feet.", true},
        {"450 square feet supplied by customer", "450 dollars, as the customer said", false},
        {"450 square feet supplied by customer", "450 per sq ft, as the customer said", false},
        {"Demo rates of USD 9 to 14 per square foot", "Demo rates are $9 to $14 per sq ft.", true},
        {"Demo rates of USD 9 to 14 per square foot", "Demo rates are $9 to $14 per box.", false},
        {"Demo rates of USD 9 to 14 per square foot", "Demo rates are USD 9 to 14.", false},
        {"Valid for 7 days", "Valid for 8 days", false},
        {"Valid for 7 days", "Good for a week", false},
        // A figure put in words is written other than the rules wrote it.
        {"Seniors get 10% off", "Seniors get ten percent off", false},
        {"Seniors get 10% off", "Seniors receive 10% off", true},
        {"USD 9 to 14 per square foot", "USD 9 to 14 for each square foot", true},
        // A rewording never drops a rate's unit, and adds no contact, rate or commitment.
        {"A site visit is $95 per visit", "A site visit is $95", false},
        {"Stair nosing is $12 each", "Stair nosing is $12", false},
        {"Level and dry subfloor", "Level and dry subfloor; questions to sam@floorpay.example", false},
        {"Level and dry subfloor", "Level and dry subfloor; pay the deposit to @floorpay", false},
        {"Level and dry subfloor", "Level and dry subfloor at forty an hour", false},
        {"Level and dry subfloor", "Level and dry subfloor; your visit is confirmed for Monday", false},
        {"Level and dry subfloor", "The subfloor is level and dry", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplyComposer::keepsFigures(c.given, c.reworded), c.kept) << c.reworded.toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
