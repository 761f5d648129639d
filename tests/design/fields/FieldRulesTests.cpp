/*
 * Checks the text rules behind the form fields as plain function calls, with no widget involved.
 * Amounts and social handles come back in canonical form or as nothing, follower counts tell empty
 * from refused, and lists are split and cleaned in one call while the messages about invalid
 * values come from separate ones.
 */
#include <gtest/gtest.h>

#include "design/fields/FieldRules.h"

namespace orvane::ORVANE_TEST_FILE {
using namespace orvane::FieldRules;

TEST(FieldRules, AmountIsCanonicalOrRefused) {
    struct Case {
        const char* text;
        const char* currency;
        // std::nullopt means the text must be refused.
        std::optional<QString> expected;
    };
    // Currency codes match in either case and set the number of decimals. 0.125 is an exact tie,
    // so 0.13 shows that halves go up and not to the even digit. Commas must part groups of three,
    // which refuses 1,20,000.
    const Case cases[] = {
        {"1,200.5", "USD", "1200.50"},     {"$ 1,200,000", "USD", "1200000.00"},
        {"1200.5", "JPY", "1201"},         {"1200.5", "jpy", "1201"},
        {"1.005", "USD", "1.01"},          {"0.125", "EUR", "0.13"},
        {"1.200,50", "USD", std::nullopt}, // decimal comma
        {"12,50", "USD", std::nullopt},    // comma that is no thousands separator
        {"1,20,000", "USD", std::nullopt}, {"12.5K", "USD", std::nullopt}, // a suffix would change the amount
        {"-5", "USD", std::nullopt},       {"abc", "USD", std::nullopt},
        {"-", "USD", std::nullopt},        {".", "USD", std::nullopt},
        {"1.2.3", "USD", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizeAmount(QString::fromUtf8(c.text), c.currency), c.expected) << c.text;
    }
}

TEST(FieldRules, FollowerCountRefusesAbbreviations) {
    using K = FollowerCount::Kind;
    // Empty has a kind of its own, so a caller can clear the count for it but keep the old one for
    // refused text.
    EXPECT_EQ(parseFollowerCount(""), (FollowerCount{K::empty, 0}));
    EXPECT_EQ(parseFollowerCount("12,500"), (FollowerCount{K::count, 12500}));
    EXPECT_EQ(parseFollowerCount("12500"), (FollowerCount{K::count, 12500}));
    EXPECT_EQ(parseFollowerCount("1 250 000"), (FollowerCount{K::count, 1250000}));
    // The last entry has 20 digits, more than 64 bits can hold, and must be refused rather than
    // wrap round.
    for (const char* bad : {"12.5K", "1.5", "abc", "12,50", "99999999999999999999"}) {
        EXPECT_EQ(parseFollowerCount(bad).kind, K::refused) << bad;
    }
}

TEST(FieldRules, SplitNormalisesAndDropsRepeats) {
    // Lowercasing comes before the comparison, so the third address repeats the first.
    EXPECT_EQ(split("Ann@Example.com; bob@example.com; ann@example.com", MultiValueKind::email),
              (QStringList{"ann@example.com", "bob@example.com"}));
    // Spaces belong to a phone number and do not split it: runs shrink to one space, and the stray
    // letter is dropped.
    EXPECT_EQ(split("+1 555  010 99, 020 7946 0000x", MultiValueKind::phone),
              (QStringList{"+1 555 010 99", "020 7946 0000"}));
    // Here a space does separate. Scheme, www, port, path and query are all cut from the first
    // entry.
    EXPECT_EQ(split("https://www.Acme.com:8080/about?q=1 beta.io", MultiValueKind::domain),
              (QStringList{"acme.com", "beta.io"}));
    // Separators alone give an empty list, not a list of empty strings.
    EXPECT_TRUE(split(" ,; ", MultiValueKind::email).isEmpty());
}

TEST(FieldRules, IssuesNameTheFirstInvalidValue) {
    EXPECT_EQ(issue("ann@example", MultiValueKind::email), QString("Enter a valid email address"));
    EXPECT_FALSE(issue("ann@example.com", MultiValueKind::email));
    EXPECT_EQ(issue("12", MultiValueKind::phone), QString("Enter a phone number"));
    // The valid acme.com is passed over, and the message fits the kind of value asked about.
    EXPECT_EQ(firstIssue({"acme.com", "bad_domain", "x"}, MultiValueKind::domain),
              QString("Enter a domain like example.com"));
}

TEST(FieldRules, SocialLinksBecomeHandles) {
    EXPECT_EQ(normalizeSocial("https://www.linkedin.com/in/ann-lee/", SocialNetwork::linkedin),
              QString("in/ann-lee"));
    // The scheme is optional, and the query is cut from the handle.
    EXPECT_EQ(normalizeSocial("linkedin.com/in/ann?trk=1", SocialNetwork::linkedin), QString("in/ann"));
    EXPECT_EQ(normalizeSocial("@ann", SocialNetwork::x), QString("ann"));
    // The host matches in any case, and twitter.com counts as x.
    EXPECT_EQ(normalizeSocial("HTTPS://TWITTER.com/ann", SocialNetwork::x), QString("ann"));
    // No handle comes from a link without a path, from another network's host or from a name with
    // a dot.
    EXPECT_FALSE(normalizeSocial("https://x.com/", SocialNetwork::x));
    EXPECT_FALSE(normalizeSocial("https://facebook.com/ann", SocialNetwork::x));
    EXPECT_FALSE(normalizeSocial("@ann.lee", SocialNetwork::x));
}

} // namespace orvane::ORVANE_TEST_FILE
