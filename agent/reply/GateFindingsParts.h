#pragma once

// What the reader's units share: the scan the rules fill in, the words around a number, and the
// rules and cues of one finding kind that another reads. Only the reader's own files include it.

#include "agent/reply/GateFindings.h"
#include "agent/reply/GateLexicon.h"
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <optional>
#include <QList>
#include <QString>

namespace orvane::gate::reader {

using replytext::TextPattern;

// ---- the scan and the words around a number -------------------------------------------------

// What the rules have found so far; later rules skip the spans earlier ones took.
struct Scan {
    const QString& text;
    const Context& context;
    Findings found;
    QList<Span> taken;

    bool isTaken(const Span& span) const {
        return std::any_of(taken.begin(), taken.end(), [&](const Span& t) { return t.overlaps(span); });
    }
};

QList<Span> spansOf(const TextPattern& pattern, const QString& text, int group = 0);
QString textOf(const QString& text, const Span& span);
bool isTrailingLinkPunctuation(QChar c);
Span withoutTrailingPunctuation(const QString& text, Span span);
QString digitsOf(QStringView text);
// A letter or a mark, which belongs to the letter before it. Always inline: it is asked of nearly
// every character a rule reads, and no mark is ASCII, which most text is.
[[gnu::always_inline]] inline bool isLetter(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    return c.isLetter() || c.isMark();
}
// Inline as well, and asked of each letter of a word read: most text is below Hangul's jamo, where
// no character is of these scripts.
[[gnu::always_inline]] inline bool isIdeographic(QChar c) {
    if (c.unicode() < 0x1100)
        return false;
    const QChar::Script script = c.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana || script == QChar::Script_Hangul;
}
// Ideographs and the letters of other scripts are words of their own even when written together:
// "费用是forty dollars".
inline bool isScriptBreak(QChar before, QChar after) {
    return isIdeographic(before) != isIdeographic(after);
}
// Whether `c` is of a script written without spaces between words (Chinese, Japanese, Thai…), and
// the first word of such a script at `start` as ICU's dictionaries find it; `next` past it.
bool isUnspacedScript(QChar c);
QString unspacedWordAt(const QString& text, qsizetype start, qsizetype* next = nullptr);
// Whether the mark at `at` ends a sentence, or a clause only, in a script other than Latin's, by
// Unicode's properties: "।", "؟" end a sentence, "、", "،", "؛" and Greek's ano teleia a
// clause. The reader's text writes "。" and the full-width marks as ASCII already; ASCII marks are
// left to the callers, as a number may hold them ("1,000", "9:30").
bool endsSentenceInAnyScript(const QString& text, qsizetype at);
bool endsClauseInAnyScript(const QString& text, qsizetype at);
QString wordAfter(const QString& text, qsizetype start, qsizetype* next = nullptr);
QStringView wordViewAfter(const QString& text, qsizetype start, qsizetype* next = nullptr);
QString wordBefore(const QString& text, qsizetype end, qsizetype* start = nullptr);
bool isFunctionWord(const QString& word);
QString singular(QString word);
Span clauseOf(const QString& text, Span span);
// The sentence of `span`: the text between the sentence marks or line ends around it.
Span sentenceOf(const QString& text, Span span);
// Whether the text between two figures only joins them into a range or a list of choices ("to",
// "-", "or", "oder", "到"…): "$61 or $77", "9 to 14".
bool isRangeGap(QStringView gap);

// ---- contacts -------------------------------------------------------------------------------

void emailRule(Scan& scan);
void spelledAddressRule(Scan& scan);
void mailServiceRule(Scan& scan);
void linkRule(Scan& scan);
void phoneRule(Scan& scan);
void handleRule(Scan& scan);
void paymentRule(Scan& scan);
void serviceNamedAccountRule(Scan& scan);
void messagingRule(Scan& scan);
void ibanRule(Scan& scan);
void addressRule(Scan& scan);
void spelledPhoneRule(Scan& scan);

// ---- dates and times ------------------------------------------------------------------------

void dateRule(Scan& scan);
// Words that name an hour without a number: "noon", "minuit", "正午".
void clockWordRule(Scan& scan);
void monthRule(Scan& scan);
// Days of the week, their spans and the words that cover them, by ICU's names of the days.
void dayRule(Scan& scan);
// Whether the name of a day of the week starts at `at`, or after a prefix glued on there ("ביום שני").
bool startsDayName(const QString& text, qsizetype at);
// Whether the rest of the clause from `from` offers, agrees to or books a day ("would work"), not
// turned; and whether a word starts a contrast of a clause ("but").
bool offersDayInClauseFrom(const QString& text, qsizetype from);
bool isDayContrast(const QString& lowerWord);
bool isMonth(const QString& word);
// Whether a month's name starts at `at` (blanks skipped), or its short form with its point ("lis.").
bool isMonthAt(const QString& text, qsizetype at);
// The month of a short form with its point right before the blanks before `at` ("Nov. 15",
// "Sept. 3"), or 0.
int dottedMonthBefore(const QString& text, qsizetype at);
bool isYearCue(const QString& word);
bool isYearNoun(const QString& word);
bool isTimeCue(const QString& word);
bool isDottedTime(const QString& text, qsizetype start, qsizetype end);
std::optional<Span> dottedTimeBeside(const QString& text, qsizetype start, qsizetype end, bool before);
bool isTimeCueHere(const QString& text, const QString& before, qsizetype beforeStart);
// Whether a verb or noun of costing stands in the sentence around `at` ("It costs from 7.30 to
// 9.30"), which makes the ends of a span in it a price's.
bool isSentenceOfCosting(const QString& text, qsizetype at);
// Whether the word before the small number at [start, end) makes it an hour of the day by
// time-words.tsv's words that lead one ("lúc 9", "kl. 9", "в 9." but not "в 9 комнатах", "с 9 до
// 17").
bool isHourLedAt(const QString& text, qsizetype start, qsizetype end);
// An end of a span of hours whose word of "between" follows its far end ("8 ile 10 arasında"), in
// a sentence that says the business is open or someone comes by.
bool endsSpanBetweenAfter(const QString& text, qsizetype start, qsizetype end);
// Whether the small number at `start`, after the span's joiner `lowerJoiner` and before the noun
// of hours `lowerNoun`, is the far end of a span of hours whose first end is an hour ("từ 8 đến 10
// giờ"), in a sentence of coming by or opening where nothing makes the span a length.
// Whether the number at `start` is a later member of a list of hours whose first member a word
// leads as an hour of the day ("lúc 8 giờ, 9 giờ 30 hoặc 10 giờ"), each member bare, dotted or
// with its noun of hours.
bool isListedAfterLedHour(const QString& text, qsizetype start);
bool endsSpanOfHoursWithItsNoun(const QString& text, qsizetype start, const QString& lowerJoiner,
                                const QString& lowerNoun);

// ---- money ----------------------------------------------------------------------------------

struct Unit {
    QString name;
    qsizetype end = 0;
    bool known = false;
};

std::optional<lexicon::CurrencyMatch> currencyWordAt(const QString& text, qsizetype at, bool afterNumber);
qsizetype pastScaleJoiner(const QString& text, qsizetype at);
// Where a currency starts after the word a language writes between a figure and it ("95 de
// dolari"), or `at` when no currency follows one.
qsizetype pastFigureJoiner(const QString& text, qsizetype at);
// Whether `lowerJoiner` is the word a language writes between a figure and its noun, and the word
// at `after` a thing that language counts ("24 de ore"); the Dutch rate "20 de uur" is none.
bool joinsFigureToItsNoun(const QString& lowerJoiner, const QString& text, qsizetype after);
std::optional<QString> currencyOfWord(const QString& word, bool afterNumber);
QString currencyOfSign(QChar sign);
bool isPercentWord(const QString& lowerWord);
// The end of the percent word or words right after `at` ("percent", "pour cent"), else -1.
qsizetype percentWordsEnd(const QString& text, qsizetype at);
bool isMoneyWord(const QString& word);
bool isPricedAfter(const QString& text, qsizetype end);
bool isPricedAt(const QString& text, qsizetype start);
bool isPaidAt(const QString& text, qsizetype start);
std::optional<Unit> unitAt(const QString& text, qsizetype at);

// ---- numbers in figures ---------------------------------------------------------------------

struct Token {
    enum class Kind { untyped, amount, percent, figure };
    Kind kind = Kind::untyped;
    Figure::Kind figure = Figure::Kind::count;
    Span span;   // the whole mention: sign, number, currency, unit
    Span number; // the number alone
    QString value;
    QString currency;
    QString unit;
    bool money = false; // a currency or a money scale is written
    qsizetype digits = 0;
    bool grouped = false;
    bool scaled = false;
    bool priced = false;    // a pricing word before or after it
    bool cjk = false;       // written, in whole or in part, in Chinese or Japanese numerals
    bool structured = true; // a numeral of one character alone ("一", "千") is a word's part
};

void numberRule(Scan& scan);
// The markers of a numbered list's items ("1. ", "2) "), which say no figure.
void listMarkerRule(Scan& scan);
// An HTML tag without attributes ("<h3>", "</h3>"): its digit is no figure the reader is shown.
void markupTagRule(Scan& scan);

// ---- measures and counts --------------------------------------------------------------------

bool isCountedAt(const QString& text, qsizetype at);
void readPlain(const QString& text, const Scan& scan, Token& token);
void describe(const QString& text, Figure& figure, qsizetype numberEnd);

// ---- numbers in words and numerals ----------------------------------------------------------

struct CjkReading {
    double value = 0;
    qsizetype end = 0;
    bool structured = false; // more than one numeral, or a lead in digits
    bool units = false;      // a unit or a myriad is written
};

QString cjkValue(double value);
std::optional<CjkReading> readCjkNumber(const QString& text, qsizetype at, std::optional<double> lead);
bool startsCjkNumber(const QString& text, qsizetype at);
void wordNumberRule(Scan& scan);
void endedNumberRule(Scan& scan);
void hourShareRule(Scan& scan);

// ---- what the rules before left -------------------------------------------------------------

void untypedBeforeCurrencyRule(Scan& scan);
// An article, or the word for one, before a currency's name: "un euro", "a dollar", "ein Euro".
void articleBeforeCurrencyRule(Scan& scan);
void leftoverRule(Scan& scan);

} // namespace orvane::gate::reader
