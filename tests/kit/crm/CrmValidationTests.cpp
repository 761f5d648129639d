/*
 * Checks the rules for CRM values: validating, normalizing and splitting emails, phones and
 * domains, turning profile links into handles, parsing money, cleaning locations, and labelling
 * options. Validation judges text exactly as given and repairs nothing, so text as typed has to go
 * through normalize or split first. Most tests run a table of inputs with expected results and
 * print the failing input.
 */
#include "kit/crm/CrmOptions.h"
#include "kit/crm/CrmValidation.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using Kind = CrmValidation::MultiValueKind;
using Network = CrmValidation::SocialNetwork;

namespace {

// A domain of exactly `length` characters that fits the pattern: 63-letter labels and a
// two-letter top-level domain.
QString domainOfLength(qsizetype length) {
    // For 253, three full labels with their dots take 192 characters. The rest is 253 - 192 - 3 =
    // 58 letters, then a dot and "io". The 3 stands for that dot and ending. The loop stops with
    // at most 63 letters left over, so the last label stays within the limit too.
    QString domain;
    while (domain.size() + 64 + 3 <= length)
        domain += QString(63, 'a') + ".";
    const qsizetype rest = length - domain.size() - 3;
    if (rest > 0)
        domain += QString(rest, 'b') + ".";
    domain += "io";
    return domain;
}

} // namespace

// "Example.com" fails only for its capital letter: validate does not lower the case first, which
// is the job of normalize.
TEST(CrmValidationTest, ValuesAreCheckedAsTheyStand) {
    struct Case {
        QString value;
        Kind kind;
        bool valid;
    };
    // Repeated 315 times this is 630 UTF-16 units. With "@b.co" the email has 635 units but 320
    // characters, so a limit based on QString::size() would wrongly reject it.
    const QString accented = QString("e") + QChar(0x0301); // one visible character, two units
    const std::vector<Case> cases = {
        {"Example.com", Kind::domain, false},
        {"example.com", Kind::domain, true},
        {domainOfLength(253), Kind::domain, true},
        {domainOfLength(254), Kind::domain, false},
        {"a@b.c", Kind::email, true},
        {"a@bc", Kind::email, false},
        {"a b@c.de", Kind::email, false},
        {QString(315, 'a') + "@b.co", Kind::email, true},  // 320 characters
        {QString(316, 'a') + "@b.co", Kind::email, false}, // 321
        // Lengths count what a person sees: 315 accented letters are 315 characters.
        {accented.repeated(315) + "@b.co", Kind::email, true},
        {"12", Kind::phone, false},
        {"(12) 3", Kind::phone, true},
        {"ab-12-cd", Kind::phone, false},
        {QString::fromUtf8("\u0661\u0662\u0663"), Kind::phone, true}, // Arabic-Indic numerals
        {QString(41, '1'), Kind::phone, false},
    };
    for (const Case& c : cases) {
        // validate returns the message for a bad value and nothing for a good one, hence the
        // negation.
        EXPECT_EQ(!CrmValidation::validate(c.value, c.kind).has_value(), c.valid)
            << c.value.left(40).toStdString();
    }
    EXPECT_EQ(CrmValidation::validate("x", Kind::email), CrmValidation::emailMessage);
    EXPECT_EQ(CrmValidation::validate("x", Kind::phone), CrmValidation::phoneMessage);
    EXPECT_EQ(CrmValidation::validate("x", Kind::domain), CrmValidation::domainMessage);
    // The first entry is valid, so the message comes from "bad"; an empty list has no problem to
    // report.
    EXPECT_EQ(CrmValidation::firstProblem({"a@b.co", "bad", "worse"}, Kind::email),
              CrmValidation::emailMessage);
    EXPECT_FALSE(CrmValidation::firstProblem({}, Kind::email));
}

TEST(CrmValidationTest, ValuesAreStoredInTheirNormalForm) {
    EXPECT_EQ(CrmValidation::normalize("Example.com", Kind::domain), "example.com");
    EXPECT_EQ(CrmValidation::normalize("HTTPS://www.Example.com:8080/path?q=1#top", Kind::domain),
              "example.com");
    EXPECT_EQ(CrmValidation::normalize("  Ada@Example.COM ", Kind::email), "ada@example.com");
    // Letters and the colon are dropped and the double space shrinks to one. Text without digits
    // ends up empty, as the next check shows.
    EXPECT_EQ(CrmValidation::normalize("tel: 12  34", Kind::phone), "12 34");
    EXPECT_EQ(CrmValidation::normalize("call me", Kind::phone), "");

    // Spaces and commas both separate domains, and a repeated value keeps its first place only.
    EXPECT_EQ(CrmValidation::split("a.com, b.com a.com", Kind::domain), (QStringList{"a.com", "b.com"}));
    // A space belongs to a phone number, so here only the semicolon and the line break separate
    // entries.
    EXPECT_EQ(CrmValidation::split("555 1234; 555 9876\n555 1234", Kind::phone),
              (QStringList{"555 1234", "555 9876"}));
}

TEST(CrmValidationTest, ProfileLinksBecomeHandles) {
    struct Case {
        Network network;
        QString text;
        std::optional<QString> handle;
    };
    const std::vector<Case> cases = {
        {Network::x, "@ada", QString("ada")},
        {Network::x, "Ada_Lovelace", QString("Ada_Lovelace")},
        {Network::linkedin, "https://www.linkedin.com/in/ada/", QString("in/ada")},
        {Network::linkedin, "linkedin.com/in/ada", QString("in/ada")},
        {Network::linkedin, "https://linkedin.com/", std::nullopt},
        {Network::linkedin, "https://example.com/ada", std::nullopt},
        {Network::x, "  ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrmValidation::normalizeSocialHandle(c.network, c.text), c.handle) << c.text.toStdString();

    QStringList raws;
    for (Network network : CrmValidation::allSocialNetworks()) {
        raws.append(CrmValidation::rawValue(network));
        // The raw name must lead back to the same network, or a stored value could not be read
        // again.
        EXPECT_EQ(CrmValidation::socialNetworkFromRaw(CrmValidation::rawValue(network)), network);
        EXPECT_FALSE(CrmValidation::host(network).startsWith("www."));
    }
    EXPECT_EQ(raws, (QStringList{"angellist", "facebook", "instagram", "linkedin", "x"}));
    EXPECT_FALSE(CrmValidation::socialNetworkFromRaw("twitter"));
    EXPECT_EQ(CrmValidation::label(Network::linkedin), "LinkedIn");
}

TEST(CrmValidationTest, AmountsBecomeCanonicalText) {
    struct Case {
        QString text;
        QString currency;
        std::optional<QString> amount;
    };
    // Amounts are rounded half up to the digits of their currency: 1200.555 becomes 1200.56, and
    // 1234.5 yen becomes 1235. Currency codes work in either case. A minus sign rejects the amount
    // instead of being stripped like "$" and the commas.
    const std::vector<Case> cases = {
        {"$1,200.5", "USD", QString("1200.50")},
        {"1200.555", "USD", QString("1200.56")},
        {"1,234.5", "JPY", QString("1235")},
        {"1,234.5", "jpy", QString("1235")},
        {"-5", "USD", std::nullopt},
        {"-", "USD", std::nullopt},
        {".", "USD", std::nullopt},
        {"no numbers", "USD", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrmValidation::parseMoney(c.text, c.currency), c.amount) << c.text.toStdString();
    EXPECT_EQ(CrmValidation::fractionDigits("huf"), 0);
    EXPECT_EQ(CrmValidation::fractionDigits("EUR"), 2);
}

TEST(CrmValidationTest, LocationsWithOnlyBlanksAreAbsent) {
    EXPECT_FALSE(CrmValidation::cleanedLocation(std::nullopt));
    EXPECT_FALSE(CrmValidation::cleanedLocation(CrmLocation{"  ", "\n", "", std::nullopt, " ", "\t"}));
    // Parts are trimmed one by one, and a blank part becomes absent instead of staying as empty
    // text.
    const auto cleaned = CrmValidation::cleanedLocation(CrmLocation{" 1 Main St ", "", "Leeds", {}, {}, {}});
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(*cleaned, (CrmLocation{QString("1 Main St"), {}, QString("Leeds"), {}, {}, {}}));
}

TEST(CrmOptionsTest, ListsAndLabels) {
    // These counts are fixed on purpose: adding or removing an option means changing them here as
    // well.
    EXPECT_EQ(CrmOptions::arrBuckets().size(), 9);
    EXPECT_EQ(CrmOptions::employeeRanges().size(), 10);
    EXPECT_EQ(CrmOptions::companyCategories().size(), 27);
    EXPECT_EQ(CrmOptions::label(QString("restaurant_food"), CrmOptions::companyCategories()),
              "Restaurants & food");
    EXPECT_EQ(CrmOptions::label(QString("501_1k"), CrmOptions::employeeRanges()),
              QString::fromUtf8("501–1K"));
    // A value is looked up only in the list that is passed, so one from outside it gets no label.
    EXPECT_FALSE(CrmOptions::label(QString("1_10"), CrmOptions::arrBuckets()));
    EXPECT_FALSE(CrmOptions::label(std::nullopt, CrmOptions::arrBuckets()));

    EXPECT_EQ(CrmOptions::connectionStrengthLabel(ConnectionStrength::noCommunication), "No activity");
    // The text shown does not follow the constant's name: weak reads "Moderate".
    EXPECT_EQ(CrmOptions::connectionStrengthLabel(ConnectionStrength::weak), "Moderate");
    // A strength the client does not know keeps its wire text, and its label is made from that:
    // underscores become spaces and the first letter a capital.
    EXPECT_EQ(CrmOptions::connectionStrengthLabel(ConnectionStrength::fromWire("rather_warm")),
              "Rather warm");
}

} // namespace orvane::ORVANE_TEST_FILE
