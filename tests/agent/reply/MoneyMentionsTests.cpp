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
        EXPECT_EQ(ReplyComposer::normalizedNumber(text), expected) << text.toStdString();
    EXPECT_EQ(ReplyComposer::numbers("Rooms 2, 1,200 sq ft at 9.50"), QList<QString>({"2", "1200", "9.50"}));
    // A number runs from a digit to the last digit over points and commas.
    EXPECT_EQ(ReplyComposer::numbers("a1,,2.b 3. 4,5,6 x7 ٨٠٠"),
              QList<QString>({"1.2", "3", "45.6", "7", "٨٠٠"}));
}

TEST(MoneyMentionsTest, MentionsInOrder) {
    const std::vector<std::pair<QString, QList<QString>>> cases{
        {"Call 555-123-4567 about the $400 deposit", {"$400", "400"}},
        {"the total is 1,200 for 300 sq ft", {"1,200", "300"}},
        {"We charge 12 per sq ft or 40/hour", {"12 per sq ft", "40/hour"}},
        {"Our minimum is 250 dollars", {"250 dollars"}},
        {"Flooring for 1200 square feet", {}},
        {"Room 101 is ready", {}},
        {"Between €30 and 45£, or usd 60 and 70 EUR", {"€30", "45£", "usd 60", "70 EUR"}},
        {"Call (303) 555-0199 for the price", {}},
        {"Only $٩٥ today, or ٢٥٠ dollars", {"$٩٥", "٢٥٠ dollars"}},
        {"A deposit. " + QString(60, 'x') + " Then 2500 more", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ReplyComposer::moneyMentions(text), expected) << text.toStdString();
}

TEST(MoneyMentionsTest, GroundingAgainstTheInstructions) {
    struct Case {
        QString reply;
        QString source;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases{
        {"A visit is $95.", "Visits are 95 dollars.", std::nullopt},
        {"A visit is $950.", "Visits are 95.", QString("$950")},
        {"It is $1,250.00 in total.", "Our fee is 1250 for most rooms.", std::nullopt},
        {"$40/hour, then $60 per visit", "We bill 40 per hour.", QString("$60")},
        {"Call 555-123-4567 any time.", "", std::nullopt},
        {"No amounts here.", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplyComposer::firstUngroundedFigure(c.reply, c.source), c.expected)
            << c.reply.toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
