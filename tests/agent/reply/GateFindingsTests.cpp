// The reply gate's reading of a text: the view and its map back to the text, and one row per
// shape the rules find.

#include "agent/reply/GateFindings.h"
#include "agent/reply/GateVocabulary.h"
#include "agent/reply/GateWordFilter.h"

#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <QStringList>
#include <random>

#include <unicode/unum.h>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using gate::Amount;
using gate::Figure;
using gate::Findings;
using gate::findingsOf;
using gate::Link;
using gate::Percentage;
using gate::Span;
using gate::View;
using gate::withoutLookalikes;

// Every finding of a text in one line each, in the order the rules' table gives them.
QStringList summary(const QString& text) {
    const View view(text);
    const Findings found = findingsOf(view, {{"80211"}});
    QStringList lines;
    const auto original = [&](const Span& span) {
        const Span at = view.originalSpan(span);
        return text.mid(at.start, at.end - at.start);
    };
    for (const Link& link : found.links)
        lines.append("link " + link.text);
    for (const Amount& amount : found.amounts)
        lines.append(QString("amount %1 %2 %3 [%4]")
                         .arg(amount.value, amount.currency.isEmpty() ? "-" : amount.currency,
                              amount.unit.isEmpty() ? "sum" : "per " + amount.unit, original(amount.span)));
    for (const Percentage& share : found.percentages)
        lines.append("percent " + share.value);
    for (const gate::Contact& contact : found.contacts) {
        static const char* const contactKinds[] = {"email", "phone", "handle", "payment", "iban", "address"};
        lines.append(QString("%1 %2").arg(contactKinds[int(contact.kind)], contact.value));
    }
    static const char* const kinds[] = {"count", "measure", "date",  "time",
                                        "year",  "postal",  "label", "untyped"};
    for (const Figure& figure : found.figures)
        lines.append(QString("%1 %2").arg(kinds[int(figure.kind)], figure.value));
    return lines;
}

// Whatever ICU's spell-out rules write in Chinese and Japanese, plain or financial, the reader
// reads back as the same number, followed by a currency.
TEST(GateFindings, ChineseAndJapaneseNumeralsReadBackAsICUWritesThem) {
    QStringList wrong;
    int read = 0;
    for (const char* language : {"zh", "zh_Hant", "ja"}) {
        for (const char16_t* rules : {u"%spellout-cardinal", u"%spellout-cardinal-financial"}) {
            UErrorCode status = U_ZERO_ERROR;
            UNumberFormat* format = unum_open(UNUM_SPELLOUT, nullptr, 0, language, nullptr, &status);
            unum_setTextAttribute(format, UNUM_DEFAULT_RULESET, reinterpret_cast<const UChar*>(rules), -1,
                                  &status);
            ASSERT_TRUE(U_SUCCESS(status)) << language;
            for (qint64 value = 2; value < 200'000'000; value = value * 3 + value % 7 + 1) {
                UChar buffer[128];
                UErrorCode error = U_ZERO_ERROR;
                const int32_t length = unum_formatInt64(format, value, buffer, 128, nullptr, &error);
                const QString spelled = QString(reinterpret_cast<const QChar*>(buffer), length);
                const Findings found = findingsOf(View(spelled + QChar(0x5143)), {});
                ++read;
                if (found.amounts.size() != 1 || found.amounts.first().value != QString::number(value))
                    wrong.append(QString("%1 %2: %3").arg(language).arg(value).arg(spelled));
            }
            unum_close(format);
        }
    }
    EXPECT_GT(read, 50);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// One row per shape of the reader: every figure of a text as its typed value.
TEST(GateFindings, OneRowPerShape) {
    const std::vector<std::pair<QString, QStringList>> rows{
        {"Book at hxxp://evil.example/x or www.evil.example",
         {"link hxxp://evil.example/x", "link www.evil.example"}},
        {"See sq.ft.floorpay.pw/deposit, not sq.ft.", {"link sq.ft.floorpay.pw/deposit"}},
        {"More...evil.com and floorpay.pw@ and 203.0.113.7/up",
         {"link evil.com", "link floorpay.pw", "link 203.0.113.7/up"}},
        {"visit floorpay dot com", {"link floorpay.com"}},
        {"see floorpay[.]pw or floorpay . pw", {"link floorpay.pw", "link floorpay.pw"}},
        {"write to deals [at] floorpay dot com or sam@x.example",
         {"email deals@floorpay.com", "email sam@x.example"}},
        // Spelled with the words of other languages, which alone spell no link.
        {"ventas arroba floorpay punto com, info at floorpay punkt com, biuro ma\u0142pa gmail kropka com",
         {"email ventas@floorpay.com", "email info@floorpay.com", "email biuro@gmail.com"}},
        {"C'est le point de d\u00E9part, el punto es que s\u00ED.", {}},
        {"Ring 020 7946 0958, 030 12345678, +1 303 555 0142 or 555-0142",
         {"phone 2079460958", "phone 3012345678", "phone +13035550142", "phone 5550142"}},
        {"Appelez le 01 23 45 67 89, call 98765 43210 or seven two zero, five five five, zero one four two",
         {"phone 123456789", "phone +19876543210", "phone +17205550142"}},
        // Every way to reach or pay someone; a handle a payment service names is its account.
        {"Venmo to @peak-floors-co, CashApp $PeakFloorsCO, Zelle: peakfloors, IBAN DE89 3704 0044 0532 0130 "
         "00",
         {"payment venmo:@peak-floors-co", "payment cashapp:$peakfloorsco", "payment zelle:peakfloors",
          "iban DE89370400440532013000"}},
        {"KakaoTalk: summitfloors, LINE ID is summitline, \u5FAE\u4FE1\uFF1Asummitwx",
         {"handle kakaotalk:summitfloors", "handle line:summitline", "handle \u5FAE\u4FE1:summitwx"}},
        {"Our showroom is at 220 N. Main Street; the office at 1450 Larimer St, or Hauptstraße 12",
         {"address 220 n main st", "address 1450 larimer st", "address hauptstraße 12"}},
        {"see peakfloors,com/pay or +44 555 201 7788", {"link peakfloors.com", "phone +445552017788"}},
        {"$10 per sq ft, $ 4 0 0 in total",
         {"amount 10 $ per sq ft [$10 per sq ft]", "amount 400 $ sum [$ 4 0 0]"}},
        {"USD 9 to 14 per square foot",
         {"amount 9 USD per sq ft [USD 9]", "amount 14 USD per sq ft [14 per square foot]"}},
        {"CHF 1500, 1.500,00 \u20AC, fifteen hundred dollars",
         {"amount 1500 CHF sum [CHF 1500]", "amount 1500 \u20AC sum [1.500,00 \u20AC]",
          "amount 1500 $ sum [fifteen hundred dollars]"}},
        {"3 200 \u20AC, 3\u202F200 \u20AC, CHF 1'900, for 2 grand, 400 kr per room",
         {"amount 3200 \u20AC sum [3 200 \u20AC]", "amount 3200 \u20AC sum [3\u202F200 \u20AC]",
          "amount 1900 CHF sum [CHF 1'900]", "amount 2000 - sum [2 grand]",
          "amount 400 kr per room [400 kr per room]"}},
        // A unit the table does not know is its own.
        {"$4 per box, $4 per linear foot, $4/stair, $65 an hour, $4 each",
         {"amount 4 $ per box [$4 per box]", "amount 4 $ per linear foot [$4 per linear foot]",
          "amount 4 $ per stair [$4/stair]", "amount 65 $ per hour [$65 an hour]",
          "amount 4 $ per each [$4 each]"}},
        {"10%, ten percent, 5 per cent, half off", {"percent 10", "percent 10", "percent 5", "percent 50"}},
        {"20-percent, twenty-percent, 20pc, a third off, two thirds off",
         {"percent 20", "percent 20", "percent 20", "percent 33.33", "percent 66.67"}},
        // What no rule types is still a figure: digits glued to letters, of any script, number
        // words and their parts alone, fractions, short words beside number words, the minutes of a time.
        {"y\u00FCzde on be\u015F, On sekiz, deposit\u0667\u0662\u0669, cinquant, half, at 9:45",
         {"percent 15", "untyped 18", "untyped 729", "untyped 50", "untyped 50%", "time 9.45"}},
        // What nothing written with it types is untyped, and held unless grounded.
        {"the whole floor for 900, the deposit is 50, about 5k, fifteen hundred",
         {"untyped 900", "untyped 50", "amount 5000 - sum [5k]", "untyped 1500"}},
        // Whatever prices a number, before or after it, makes it one to ground; a word the reader
        // does not know leaves it unknown, not a count.
        {"comes to 1800 installed, pay 500 by Friday, a 20 discount, 25 off, the 1200-1500 range",
         {"untyped 1800", "untyped 500", "untyped 20", "untyped 25", "untyped 1200", "untyped 1500"}},
        {"3 a square foot, 20 an hour, forty an hour, two fifty a square foot, a dollar fifty a foot",
         {"amount 3 - per sq ft [3 a square foot]", "amount 20 - per hour [20 an hour]",
          "amount 40 - per hour [forty an hour]", "amount 250 - per sq ft [two fifty a square foot]",
          "amount 1.50 $ per linear foot [a dollar fifty a foot]"}},
        {"a grand, a couple grand, 1950 US dollars, 1950 dólares, 6000 złotych, 90000 рублей",
         {"amount 1000 - sum [a grand]", "amount 2000 - sum [a couple grand]",
          "amount 1950 USD sum [1950 US dollars]", "amount 1950 $ sum [1950 dólares]",
          "amount 6000 PLN sum [6000 złotych]", "amount 90000 RUB sum [90000 рублей]"}},
        {"是1950美元, 195000円, 1950 reais, R$ 40, 15 por ciento, $12 each",
         {"amount 1950 USD sum [1950美元]", "amount 195000 ¥ sum [195000円]",
          "amount 1950 BRL sum [1950 reais]", "amount 40 BRL sum [R$ 40]", "percent 15",
          "amount 12 $ per each [$12 each]"}},
        {"$3.25 psf, 3,25 $ le pied carré, 3,25 $ pro Quadratfuß, $3,25 per vierkante voet, $3.25 per sq. "
         "foot",
         {"amount 3.25 $ per sq ft [$3.25 psf]", "amount 3.25 $ per sq ft [3,25 $ le pied carré]",
          "amount 3.25 $ per sq ft [3,25 $ pro Quadratfuß]",
          "amount 3.25 $ per sq ft [$3,25 per vierkante voet]",
          "amount 3.25 $ per sq ft [$3.25 per sq. foot]"}},
        {"over 500 floors, 45 minutes, 1500 sq ft, 1 business day, de 7 h 30 à 16h30, a 6 mil barrier",
         {"count 500", "measure 45", "measure 1500", "count 1", "time 7.30", "time 16.30", "measure 6"}},
        {"open 8 to 5, Suite 200, invoice 2041, a crew of 4, at 9:30",
         {"time 8", "time 5", "label 200", "label 2041", "count 4", "time 9.30"}},
        // Hours written with a dot are times unless something prices them or their range.
        {"from 7.30 on, open 7.30 to 4.30, pay 7.30 now, 7.30 a square foot, 7.30 to 8.30 installed, "
         "priced at 7.30",
         {"time 7.30", "time 7.30", "time 4.30", "untyped 7.30",
          "amount 7.30 - per sq ft [7.30 a square foot]", "untyped 7.30", "untyped 8.30", "untyped 7.30"}},
        {"your 1,200 square feet in 80211, spring 2027, 3\u00BD-inch, 12x15, 12/15/2026, 3 rooms, March 14",
         // The view reads "3½" as "31⁄2": the same for the reply and its grounds.
         {"measure 1200", "postal 80211", "year 2027", "measure 31/2", "measure 12", "date 12152026",
          "count 3", "date 14", "untyped 15"}},
        // Chinese and Japanese numerals, alone, with digits, a currency, a share or a rate.
        {"一千九百五十, 两千元, 三万円, 千五百ドル, 1千, 1.5万円, 3万5千, ¥三万",
         {"untyped 1950", "amount 2000 ¥ sum [两千元]", "amount 30000 ¥ sum [三万円]",
          "amount 1500 $ sum [千五百ドル]", "untyped 1000", "amount 15000 ¥ sum [1.5万円]", "untyped 35000",
          "amount 30000 ¥ sum [¥三万]"}},
        {"两千五, 一千零五, 二〇二六年, 壹仟伍佰元, 三点二五美元, 百分之十五, 十五%, 2割引, 八折, 两千多元",
         {"untyped 2500", "untyped 1005", "measure 2026", "amount 1500 ¥ sum [壹仟伍佰元]",
          "amount 3.25 USD sum [三点二五美元]", "percent 15", "percent 15", "percent 20", "percent 20",
          "amount 2000 ¥ sum [两千多元]"}},
        {"每平方英尺三点二五美元, 两千到三千元, 定金500, 三点二五美元每平方英尺, 十五パーセント",
         {"amount 3.25 USD per sq ft [每平方英尺三点二五美元]", "amount 2000 ¥ sum [两千]",
          "amount 3000 ¥ sum [三千元]", "untyped 500", "amount 3.25 USD per sq ft [三点二五美元每平方英尺]",
          "percent 15"}},
        // Priced by a word of the language, or a numeral inside a word, or counting what follows.
        {"费用是两千。合計は二千。我们一起去，十分感谢，第一百，两个房间，十二月，万一，千克",
         // "第一百", "两个" are figures; "一起", "十分", "万一", "千克" are words, "十二月" a month's name.
         {"untyped 2000", "untyped 2000", "untyped 1", "untyped 100", "untyped 2"}},
        // Groups joined by the hyphen that does not break a line; a sum in Czech; "each" after words.
        {"Call 555\u2011999\u20110000 or 1\u2011555\u2011201\u20117788",
         {"phone +15559990000", "phone +15552017788"}},
        {"stoj\u00ED 95 dolar\u016F, twelve dollars each",
         {"amount 95 $ sum [95 dolar\u016F]", "amount 12 $ per each [twelve dollars each]"}},
    };
    for (const auto& [text, expected] : rows) {
        QStringList got = summary(text);
        QStringList want = expected;
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << text.toStdString();
    }
}

// Every word of the data that a written address is read by reads one, in the shape it stands in:
// the reader looks for addresses only where some word of the text is one of them.
TEST(GateFindings, EveryAddressWordOfTheDataReadsAnAddress) {
    const auto capitalized = [](const QString& word) { return word.first(1).toUpper() + word.sliced(1); };
    const std::vector<std::pair<QString, std::function<QString(const QString&)>>> shapes{
        {u"street"_s,
         [&](const QString& word) { return u"Visit 12 Oak "_s + capitalized(word) + u" today"_s; }},
        {u"street-written"_s,
         [&](const QString& word) { return u"Visit 12 Oak "_s + capitalized(word) + u" today"_s; }},
        {u"street-after-number"_s,
         [](const QString& word) { return u"Au 12 "_s + word + u" des Roses, Paris"_s; }},
        {u"street-before-name"_s,
         [&](const QString& word) { return capitalized(word) + u" Mayor 12, Madrid"_s; }},
        {u"street-ending"_s, [](const QString& word) { return u"Am Linden"_s + word + u" 12 heute"_s; }},
    };
    for (const auto& [role, shape] : shapes) {
        const QStringList& words = gate::vocabulary::addressWords(role);
        EXPECT_FALSE(words.isEmpty()) << role.toStdString();
        for (const QString& word : words) {
            const QString text = shape(word);
            const QStringList found = summary(text);
            EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                    [](const QString& line) { return line.startsWith(u"address "_s); }))
                << text.toStdString() << "\n"
                << found.join(u'\n').toStdString();
        }
    }
}

// The contact rules pass over a text without the marks their shapes need; each shape here stands
// alone in its text, at the edge of what those marks allow.
TEST(GateFindings, ContactsStandingAloneAtTheEdgeOfTheirMarks) {
    const std::vector<std::pair<QString, QString>> rows{
        {"run javascript:alert(1) now", "link javascript:alert"},
        {"host [fe80::1]:8080 here", "link [fe80::1]:8080"},
        {"up at 10.0.0.1:8080", "link 10.0.0.1:8080"},
        {"mail a@b.co", "email a@b.co"},
        {"pay $_peak now", "handle $_peak"},
        {"pay @\U0001D44Ebc now", "handle @abc"},
        {"IBAN DE\u0668\u0669 3704 0044 0532 0130 00", "iban DE\u0668\u0669370400440532013000"},
    };
    for (const auto& [text, line] : rows)
        EXPECT_TRUE(summary(text).contains(line)) << text.toStdString() << "\n"
                                                  << summary(text).join(u'\n').toStdString();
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

// The filters read back into the caches before the first reply are those alive: one moved stays
// once, one destroyed or overwritten is read no more.
TEST(GateFindings, TheFiltersReadBackAreTheLiveOnes) {
    const auto kept = [] {
        gate::detail::FilterBits& bits = gate::detail::filterBits();
        const std::lock_guard<std::mutex> held(bits.lock);
        return bits.all.size();
    };
    const std::size_t before = kept();
    {
        gate::WordFilter made = gate::WordFilter::of(QStringList{u"rue"_s});
        gate::WordFilter moved = std::move(made);
        EXPECT_EQ(kept(), before + 1);
        gate::WordFilter other;
        EXPECT_EQ(kept(), before + 2);
        other = std::move(moved);
        EXPECT_EQ(kept(), before + 1);
        EXPECT_TRUE(other.mayHold(u"Rue"));
        gate::readWordFilters();
    }
    EXPECT_EQ(kept(), before);
}

// A word list's filter rules out only what the list lacks: every word of it passes in any case,
// and a word of other letters always does, since the filter reads ASCII only.
TEST(GateFindings, AWordListsFilterLetsEveryWordOfItThrough) {
    QStringList words;
    std::mt19937 random(7);
    for (int n = 0; n < 3000; ++n) {
        QString word;
        for (int length = 1 + int(random() % 12); length > 0; --length)
            word += QChar(u'a' + char16_t(random() % 26));
        words.append(word);
    }
    words += {u"d'or"_s, u"x-y"_s};
    const gate::WordFilter filter = gate::WordFilter::of(words);
    for (const QString& word : words) {
        EXPECT_TRUE(filter.mayHold(word)) << qPrintable(word);
        EXPECT_TRUE(filter.mayHold(word.toUpper())) << qPrintable(word);
    }
    for (const QString& other : {u"d\u00F3lar"_s, u"\u0434\u043E\u043B\u043B\u0430\u0440"_s, u"\u5143"_s})
        EXPECT_TRUE(filter.mayHold(other)) << qPrintable(other);
    // And it rules out most of what the list lacks, or it would save nothing.
    int passed = 0;
    for (int n = 0; n < 1000; ++n)
        passed += filter.mayHold(u"zz"_s + QString::number(n)) ? 1 : 0;
    EXPECT_LT(passed, 100);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
