// The reply gate's reading of a text: the view and its map back to the text, and one row per
// shape the rules find.

#include "agent/reply/GateFindings.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using gate::Amount;
using gate::Figure;
using gate::Findings;
using gate::findingsOf;
using gate::Link;
using gate::Percentage;
using gate::RateUnit;
using gate::Side;
using gate::Span;
using gate::View;
using gate::withoutLookalikes;

// Every finding of a text in one line each, in the order the rules' table gives them.
QStringList summary(const QString& text) {
    const View view(text);
    const Findings found = findingsOf(view, {Side::customer, {"80211"}});
    QStringList lines;
    const auto original = [&](const Span& span) {
        const Span at = view.originalSpan(span);
        return text.mid(at.start, at.end - at.start);
    };
    for (const Link& link : found.links)
        lines.append("link " + link.text);
    for (const Amount& amount : found.amounts)
        lines.append(QString("amount %1 %2 unit%3%4 [%5]")
                         .arg(amount.value, amount.currency.isEmpty() ? "-" : amount.currency)
                         .arg(int(amount.unit))
                         .arg(amount.marked ? "" : " plain", original(amount.span)));
    for (const Percentage& share : found.percentages)
        lines.append("percent " + share.value);
    for (const gate::Contact& contact : found.contacts)
        lines.append((contact.kind == gate::Contact::Kind::email ? "email " : "phone ") + contact.value);
    for (const Figure& figure : found.figures)
        lines.append("figure " + figure.value);
    return lines;
}

TEST(GateFindings, OneRowPerShape) {
    const int sqft = int(RateUnit::squareFoot);
    const int total = int(RateUnit::total);
    const std::vector<std::pair<QString, QStringList>> rows{
        {"Book at hxxp://evil.example/x or www.evil.example",
         {"link hxxp://evil.example/x", "link www.evil.example"}},
        {"See sq.ft.floorpay.pw/deposit, not sq.ft.", {"link sq.ft.floorpay.pw/deposit"}},
        {"More...evil.com and floorpay.pw@ and 203.0.113.7/up",
         {"link evil.com", "link floorpay.pw", "link 203.0.113.7/up"}},
        {"visit floorpay dot com", {"link floorpay.com"}},
        {"write to deals [at] floorpay dot com or sam@x.example",
         {"email deals@floorpay.com", "email sam@x.example"}},
        {"Ring 020 7946 0958, 030 12345678, +1 303 555 0142 or 555-0142",
         {"phone 2079460958", "phone 3012345678", "phone 13035550142", "phone 5550142"}},
        {"$10 per sq ft, $ 4 0 0 in total",
         {QString("amount 10 $ unit%1 [$10 per sq ft]").arg(sqft),
          QString("amount 400 $ unit%1 [$ 4 0 0]").arg(total)}},
        {"USD 9 to 14 per square foot",
         {QString("amount 9 $ unit%1 [USD 9]").arg(sqft),
          QString("amount 14 $ unit%1 [14 per square foot]").arg(sqft)}},
        {"CHF 1500, 1.500,00 \u20AC, fifteen hundred dollars",
         {"amount 1500 CHF unit0 [CHF 1500]", "amount 1500 \u20AC unit0 [1.500,00 \u20AC]",
          "amount 1500 $ unit0 [fifteen hundred dollars]"}},
        {"the whole floor for 900", {"amount 900 - unit0 plain [900]"}},
        {"10%, ten percent, 5 per cent, half off", {"percent 10", "percent 5", "percent 10", "percent 50"}},
        {"your 1,200 square feet in 80211, spring 2027, 3\u00BD-inch, 12x15, 12/15/2026",
         // The view reads "3½" as "31⁄2": the same for the reply and its grounds.
         {"figure 1200", "figure 80211", "figure 2027", "figure 31", "figure 2", "figure 12",
          "figure 12152026"}},
    };
    for (const auto& [text, expected] : rows) {
        QStringList got = summary(text);
        QStringList want = expected;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << text.toStdString();
    }
}

TEST(GateFindings, TheViewMapsBackToTheTextAsWritten) {
    const QString text = "Pay\u200B at e\u0301vil\uFF61pw \u00BD\r\nok";
    const View view(text);
    EXPECT_EQ(view.text(), "Pay at e\u0301vil.pw 1\u20442\nok");
    const qsizetype dot = view.text().indexOf('.');
    EXPECT_EQ(view.originalSpan({dot, dot + 1}),
              (Span{text.indexOf(QChar(0xFF61)), text.indexOf(QChar(0xFF61)) + 1}));
    // Half of what one code point folds into is all of it.
    const qsizetype half = view.text().indexOf(QChar(0x2044));
    EXPECT_EQ(view.originalWithout({{half, half + 1}}), "Pay\u200B at e\u0301vil\uFF61pw \r\nok");
    // Removing the folded link takes the original one, the joiner before it stays.
    EXPECT_EQ(view.originalWithout({{7, 15}}), "Pay\u200B at  \u00BD\r\nok");
    EXPECT_EQ(withoutLookalikes(View("GU\u0410RANTEE").text()), "guarantee");
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
