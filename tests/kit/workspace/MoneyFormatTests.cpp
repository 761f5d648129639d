/*
 * Checks how an amount held as decimal text is written out as money, through calls to
 * MoneyFormat::format with the text, a currency code and a locale. The first test runs a table of
 * amounts, the second covers text that is refused and codes that are passed through, and the last
 * covers the option that leaves out zero decimals and the lookup of known codes.
 */
#include "kit/workspace/MoneyFormat.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

TEST(MoneyFormat, UsesTheRecordsCurrencyAndTheLocalesWriting) {
    struct Case {
        const char* amount;
        const char* currency;
        const char* locale;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"1200.50", "USD", "en_US", "$1,200.50"},
        {"1200.5", "EUR", "de_DE", QString::fromUtf8("1.200,50\u00a0€")},
        {"1200", "JPY", "en_US", QString::fromUtf8("¥1,200")},
        {"-3.5", "USD", "en_US", "-$3.50"},
        {"0.005", "USD", "en_US", "$0.01"}, // halves away from zero, not to even
        {"0.015", "USD", "en_US", "$0.02"},
        {"2.5", "JPY", "en_US", QString::fromUtf8("¥3")},
        {"99999999999999.99", "USD", "en_US", "$99,999,999,999,999.99"}, // exact, no binary rounding
        {"12.34", "usd", "en_US", "$12.34"},
        {"10280", "USD", "C", "$10,280.00"}, // the symbol leads, as in English
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoneyFormat::format(QString::fromLatin1(c.amount), QString::fromLatin1(c.currency),
                                      QLocale(QString::fromLatin1(c.locale))),
                  c.expected)
            << c.amount << " " << c.currency << " " << c.locale;
    }
}

TEST(MoneyFormat, TextThatIsNoAmountOrCodeThatIsNoCurrency) {
    // An amount is plain digits with a point as the decimal mark, so a comma or an exponent gives
    // no result at all.
    EXPECT_FALSE(MoneyFormat::format(u"12,00", "USD", QLocale("en_US")));
    EXPECT_FALSE(MoneyFormat::format(u"1e3", "USD", QLocale("en_US")));
    // The amount is readable but the code is no currency: the amount stays as written, 12.5 and
    // not 12.50, with the code behind it. An empty code leaves no trailing space.
    EXPECT_EQ(MoneyFormat::format(u"12.5", "points", QLocale("en_US")), "12.5 points");
    EXPECT_EQ(MoneyFormat::format(u"12.5", "", QLocale("en_US")), "12.5");
    EXPECT_EQ(MoneyFormat::format(u"12.5", QString::fromUtf8("€€€"), QLocale("en_US")),
              QString::fromUtf8("12.5 €€€"));
}

TEST(MoneyFormat, WholeAmountsCanDropTheirDecimalsAndOnlyRealCurrenciesAreKnown) {
    const QLocale us("en_US");
    const auto whole = MoneyFormat::Decimals::wholeWithoutDecimals;
    // Decimals go only when they are all zero: 12000.00 loses them, while 1200.5 is still filled
    // up to two places.
    EXPECT_EQ(MoneyFormat::format(u"12000.00", "USD", us, whole), "$12,000");
    EXPECT_EQ(MoneyFormat::format(u"1200.5", "USD", us, whole), "$1,200.50");
    EXPECT_EQ(MoneyFormat::format(u"1200.5", "EUR", QLocale("de_DE"), whole),
              QString::fromUtf8("1.200,50\u00a0€"));
    EXPECT_TRUE(MoneyFormat::isKnownCurrency("usd"));
    EXPECT_TRUE(MoneyFormat::isKnownCurrency("DEM")); // no longer in use, still a currency
    EXPECT_FALSE(MoneyFormat::isKnownCurrency("XQZ"));
    EXPECT_FALSE(MoneyFormat::isKnownCurrency("points"));
    EXPECT_FALSE(MoneyFormat::isKnownCurrency(""));
}

} // namespace orvane::ORVANE_TEST_FILE
