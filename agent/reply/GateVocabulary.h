#pragma once

// Words the gate reads beside figures, kept as data rather than code: the kinds of money per
// language (data/money-kinds.tsv), the phrases that make a passage private
// (data/private-leads.tsv), the fraction words (data/fraction-words.tsv), the words with a
// numeral that say no figure (data/numeral-words.tsv). Each is loaded once, on first use, thread-safely.

#include <array>
#include <optional>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>

namespace orvane::gate::vocabulary {

// The kinds of the marks that end a sentence or a clause (data/marks.tsv); a reader asks whether a
// character is of any of the kinds it stops at.
struct Mark {
    enum : unsigned {
        sentence = 1u << 0, // ". ! ?"
        line = 1u << 1,
        semicolon = 1u << 2,
        colon = 1u << 3,
        comma = 1u << 4,
        ideographicStop = 1u << 5,
        fullwidthComma = 1u << 6,
        ideographicComma = 1u << 7,
        arabicComma = 1u << 8,
        dash = 1u << 9,
        otherStop = 1u << 10, // the Devanagari danda
        fullStop = 1u << 11,  // "." alone of the sentence's stops
        exclamation = 1u << 12,
        question = 1u << 13,
        trailing = 1u << 14, // after a link or a handle, not of it
        closing = 1u << 15,  // a bracket, a quote or an emphasis after a sentence's stop
        fullwidthStop = 1u << 16,
    };
};

class Marks {
public:
    // Whether `c` is a mark of any of `kinds` (of Mark).
    bool is(QChar c, unsigned kinds) const {
        const char16_t unit = c.unicode();
        return ((unit < 0x80 ? m_ascii[unit] : otherKindsOf(unit)) & kinds) != 0;
    }
    // The marks of any of `kinds` as the inside of a pattern's class of characters ("\x{2e}\x{21}...").
    QString patternClassOf(unsigned kinds) const;

private:
    friend const Marks& marks();
    unsigned otherKindsOf(char16_t unit) const;

    std::array<unsigned, 0x80> m_ascii{};
    QList<std::pair<char16_t, unsigned>> m_other;
};
const Marks& marks();

// The length of the word for "otherwise" a lower-case piece of a sentence opens with, after which a
// sum is the fee for not doing what the clause before asks ("…, otherwise €25", "…; caso
// contrário, cobramos 25 €"; money-kinds.tsv rows marked "lead"), or -1.
qsizetype feeLeadOpening(QStringView lowerPiece);
// False only when a piece, from its first unit that is no blank, certainly opens with no lead that
// `feeLeadOpening` finds once lowered: a quick look at its first two units before it is lowered.
bool mayOpenFeeLead(QStringView piece);

// The words of a lower-case clause that name a kind of money, read once for all its figures.
class MoneyKinds {
public:
    // `before` is the text's character right before the clause, if any: a word glued to the
    // clause's first one is read with it.
    explicit MoneyKinds(const QString& lowerClause, QChar before = QChar());
    // The kind of money the clause's words make a figure at `at` of it: "discount", "deposit",
    // "fee", "minimum", "total", or empty; the word nearest the figure decides.
    QString nearest(qsizetype at) const;
    // Where the word that decides `nearest` stands in the clause, start and end; -1 and -1 for none.
    std::pair<qsizetype, qsizetype> nearestWord(qsizetype at) const;

private:
    struct Word {
        qsizetype start;
        qsizetype end;
        QString kind;
    };
    QList<Word> m_words;
    qsizetype m_farthest = 0;
};

// Whether the lower-case text holds a phrase that marks a passage as private.
bool hasPrivateLead(const QString& lowerText);
// Whether a word of the lower-case text starts with a word or phrase that says it is private
// (data/private-marks.tsv): "internal", "between us", "do not share".
bool hasPrivateMark(const QString& lowerText);
// The private word or phrase that lower-case letters spelt one by one and run together start
// with, its blanks and marks left out ("staffonly" is "staff only"), or empty.
QString spelledPrivateMark(const QString& lowerLetters);
// Whether a short lower-case label or heading says that what it heads is for the business's people
// alone (data/private-labels.tsv): a staff word and an "only" word of one language ("solo
// personale", "для сотрудников"), or a word that says so when it is all the label says ("ภายใน").
bool labelMarksPrivate(const QString& lowerLabel);
// Whether a lower-case word names a thing of the house or the trade that a word marking privacy
// may describe in another sense ("internal doors", "private homes").
bool namesAThing(const QString& lowerWord);
// Whether a lower-case word begins with a mark's letters and says something else ("internet",
// "international", "privatkunden").
bool isOtherWordOfAMark(const QString& lowerWord);
// Whether a lower-case word is one of the business's people ("staff", "personal", "mitarbeiter"),
// by the stems of data/private-labels.tsv.
bool isStaffWord(const QString& lowerWord);
// Whether a lower-case word begins as the other of a pair a word marking privacy makes with it
// ("external" of "internal and external", "público" of "privado o público").
bool isOppositeOfAMark(const QString& lowerWord);
// Whether a lower-case word marking privacy and the word after it say something else together
// ("secret to", "secret ingredient").
bool isIdiomOfAMark(const QString& lowerWord, const QString& lowerNext);
// Whether a lower-case sentence says it is about what follows it ("the following", "ci-dessous",
// "以下"): a private one of them makes the rest of its paragraph private.
bool saysWhatFollows(const QString& lowerText);

// The share in percent a fraction word names ("half" 50, "tiers" 33.33, "半" 50), or empty.
QString fractionShare(const QString& lowerWord);

// Whether the numeral at `at` is part of a word that says no figure ("一起", "十分", "周二").
bool inNumeralWord(const QString& text, qsizetype at);

// A number word of three letters or fewer (data/short-number-words.tsv): its value and the
// percent word of its language that may stand before it ("yüzde"), or nothing.
struct ShortNumber {
    qint64 value = 0;
    QString percentWord;
};
std::optional<ShortNumber> shortNumber(const QString& lowerWord);
// Whether the word is a percent word written before its number ("yüzde"), as the short number
// words' rows have them.
bool isPercentWordBefore(const QString& lowerWord);
// Whether the word after a number makes it a share (data/percent-words.tsv): "25 Prozent",
// "٢٥ بالمئة".
bool isPercentWordAfter(const QString& lowerWord);
// Whether the word is the first of a percent word's two ("por" of "por ciento").
bool startsPercentWords(const QString& lowerWord);
// The number an English scale after digits and a blank multiplies them by ("5 hundred", "5 grand";
// data/scale-words.tsv), or 0; whether that scale makes the figure money with no currency
// ("grand").
qint64 scaleAfterDigits(const QString& lowerWord);
bool scaleMakesMoney(const QString& lowerWord);
// Whether the word is a million written short after digits ("mn", "mil", "Mio"), or, `glued` to
// them, one that after a blank may be a length ("m", "mm"); whether it may take a dot ("Mio.").
bool isShortMillions(const QString& lowerWord, bool glued);
bool takesDotAfterMillions(const QString& lowerWord);
// The scales a number spelled out in words reads beside the spell-out rules' words (role
// "spelled-scale": "hundreds", "grand", "mil"), with the number each multiplies by.
const QList<std::pair<QString, qint64>>& spelledScales();
// Words about currencies beside the names ICU gives (data/currency-words.tsv), of `role`: "not-alone",
// words of a name that are no currency alone; "common", the codes most people mean by a shared
// name; "letter-symbol", the short symbols of letters that are currencies alone; "lower-too", the
// codes that count in lower case as well; "quoted-fund", the codes starting with "X" that are
// currencies people quote.
const QSet<QString>& currencyWords(const QString& role);
// Whether a currency's short form is an abbreviation of another word after a number ("5 fr",
// "10 rs"; data/currency-words.tsv role "not-after-number"), lower case.
bool abbreviatesAfterNumber(const QString& lowerWord);
// The same table's rows that pair a word with a currency, in the table's order: "extra", slang and
// abbreviations; "own", a currency of its own ("pesos"); "primary", a sign and a currency it is the
// first sign of; "letter-sign", a currency's only sign, of letters ("kr").
const QList<std::pair<QString, QString>>& currencyWordPairs(const QString& role);
// The spellings of a rate's units (data/rate-units.tsv) in the table's order: each with the one
// name units are compared by ("sq ft", "hour") and whether it may run on into the next word.
struct RateUnitSpelling {
    QString unit;
    QString spelling;
    bool runsOn = false;
};
const QList<RateUnitSpelling>& rateUnitSpellings();
// The nouns a number counts (data/count-nouns.tsv role "count": "room", "zimmer") or names when
// written before it (role "label": "suite", "invoice"), lower case.
const QSet<QString>& countNouns(const QString& role);
// Whether the text glued after a figure starts with a counter of the thing written before the
// figure ("5種類"; count-nouns.tsv role "counter-before"); and whether a particle joins that thing
// to the figure ("色見本を5種類"; role "counter-before-link").
bool countsTheThingBefore(QStringView glued);
bool linksTheThingBefore(const QString& word);
// Whether a lower-case word starts with the stem of a group of workers ("equipo", "бригаде";
// count-nouns.tsv role "crew").
bool startsWithCrewWord(QStringView lowerWord);
// Whether a word, in any case, counts people after a number ("personas", "человек"; role "people").
bool isPeopleWord(QStringView word);
// Whether a word, in any case, gives the size of the thing after it in people after a number
// ("6 kişilik bir ekip"; role "people-sized").
bool sizesInPeople(QStringView word);
// The length of the word that joins people counted to the crew after them that `word` is, or
// starts with in a script written without blanks ("bir", "की", "の" of "のチーム"; role
// "crew-link"); 0 where it is none.
qsizetype crewLinkAt(QStringView word);
// Whether a text ends with a crew's word of a script written without blanks ("我们团队"); and the
// length of the particle it ends with that may stand between a crew and its count ("共" of
// "团队共", "は" of "チームは"; role "crew-link-before"), or 0.
bool endsWithCrewWord(QStringView text);
qsizetype crewLinkBeforeAt(QStringView text);
// Words inside a number spelled out in words that are no number words (data/spelled-number-words.tsv),
// lower case: an article that may lead a number as its one ("a hundred"); the article for one part
// of a fraction ("a third off"); a word between a fraction and its price cut ("a quarter the
// price"); the number a word of a few stands for before a scale ("a couple grand", 2), or 0; a
// word between that and its scale ("a couple of thousand"); the French twenties after "quatre".
bool isArticleOfOne(const QString& lowerWord);
bool isFractionArticle(const QString& lowerWord);
bool isFractionGap(const QString& lowerWord);
int fewOf(const QString& lowerWord);
bool linksFewToScale(const QString& lowerWord);
bool isFrenchTwenties(const QString& lowerWord);
// A word after a fraction that makes it a price cut ("half off"); a word between two number words
// of one number ("two hundred and fifty", "veinte y cinco").
bool isFractionCut(const QString& lowerWord);
bool joinsNumberWords(const QString& lowerWord);
// How writers write the numbers of a language whose number words take a linker before what they
// count (spelled-number-words.tsv roles "written" and "linker"): each rewrite of ICU's words, in
// order, and each linker with the last letters it follows ("" after any other).
struct LinkedNumbers {
    QList<std::pair<QString, QString>> rewrites;
    QList<std::pair<QString, QString>> linkers; // "-ng" glued to the word, "na" a word of its own
};
const QHash<QString, LinkedNumbers>& linkedNumberLanguages();
// The Chinese numerals of two besides ICU's ("两", "兩"; spelled-number-words.tsv role "cjk-two"),
// one character each.
const QString& cjkNumeralsOfTwo();
// The currency words after a Korean or Thai number in its own numerals ("원", "บาท";
// currency-words.tsv role "glued-numeral-counter"), in the table's order.
const QStringList& gluedNumeralCounters();
// The Chinese and Japanese characters of a half ("半"; spelled-number-words.tsv role "cjk-half").
const QString& cjkHalves();
// Whether a word right after a number is a currency's sign as written with its capital ("Ft";
// currency-words.tsv role "capital-sign"), compared as written.
bool isCapitalCurrencySign(const QString& word);
// Whether a word is an article glued by an apostrophe to the word after it ("l" of "l'heure";
// articles.tsv role "elided"), lower case.
bool isElidedArticle(const QString& lowerWord);
// Whether a word starts with the "and" its language glues before a number word it joins to the
// number word before it ("وتسعين" of "خمسة وتسعين"; spelled-number-words.tsv role "glued-and").
bool startsWithGluedAnd(QStringView lowerWord);
// The articles and the words of a few, which may start a number spelled out in words.
const QStringList& spelledNumberLeads();
// The English number words from zero to ninety with their numbers (role "english"); the English
// shares of one part with their share in percent (role "fraction": "half" 50, "quarter" 25); the
// number of a short French word read as one after a hyphen inside a longer number (role
// "hyphen-part": "dix" in "quatre-vingt-dix"), or -1.
const QHash<QString, int>& englishNumberWords();
const QHash<QString, double>& englishFractionShares();
qint64 hyphenNumberPart(const QString& lowerWord);
// Whether the word makes a share written right after the digits or a hyphen, never after a blank
// ("20pc"; percent-words.tsv role "attached").
bool isAttachedPercentWord(const QString& lowerWord);
// The length of the word of a script without blanks that `text` starts with and that makes a share
// of the number before it ("パーセント"; percent-words.tsv role "unspaced-after") or, `before`, of
// the number after it ("百分之"; role "unspaced-before"); 0 for none.
qsizetype unspacedPercentWordAt(QStringView text, bool before);
// Whether the character right after a number makes it that many tenths ("2割"; percent-words.tsv
// role "tenths") or, `paid`, the tenths paid ("八折"; role "tenths-paid").
bool makesTenths(QChar c, bool paid);
// Whether the character before a numeral makes it an order ("第"; date-words.tsv role
// "ordinal-lead").
bool leadsOrdinal(QChar c);
// Whether the character between a number and its currency makes it over so much ("两千多元";
// price-words.tsv role "over-before-currency").
bool saysOverBeforeCurrency(QChar c);
// Whether a character right after the money is a "per" before its unit ("美元每平方英尺";
// price-words.tsv role "per-after-money").
bool isPerAfterMoney(QChar c);
// The characters of a time-words.tsv role of a rate's time glued before its figure: "period-lead"
// ("每", "毎", "一"), "period-measure-word" ("个") or "period-particle" ("に"); none for another.
const QString& periodCharacters(const QString& role);
// The words glued to a rate's unit in a script without blanks (price-words.tsv), the longest
// first: role "each-glued-after-unit" after it ("ตารางฟุตละ"), "per-prefix-apart" before it
// ("ต่อตารางฟุต"). Whether a character is a "per" glued before its unit ("للقدم"; role
// "per-prefix").
const QStringList& gluedRateWords(const QString& role);
bool isPerPrefix(QChar c);
// Whether the character right after a number makes it a month's name ("12月", "12월";
// date-words.tsv role "month-after-number") or, `numeral`, after a numeral ("十二月"; role
// "month-after-numeral").
bool namesMonthAfter(QChar c, bool numeral);
// The halves of a share written as two words in any pairing, a blank or a hyphen apart: "per",
// "por", "pour" (role "per") before "cent", "ciento", "cento" (role "cent").
bool isPercentPer(const QString& lowerWord);
bool isPercentCent(const QString& lowerWord);

// A visit offered in a late half of the day named with no hour ("we can come in the evening",
// "wir kommen abends vorbei"): the phrase and the minute of the day that half starts at.
struct LateHalfVisit {
    qsizetype start = 0;
    qsizetype end = 0;
    int fromMinute = 0;
};
std::optional<LateHalfVisit> lateHalfVisitIn(const QString& text);

// False only when the word, lowered, is certainly neither a fraction word nor a short number
// word: a quick look that makes no copy of the word.
bool mayBeFractionOrShortNumber(QStringView word);

// Words beside a money figure (data/price-words.tsv): one that leaves it a plain price or is a word
// of the sentence rather than the money's noun ("$95 each", "95 $ und"), and one that joins a noun
// before a figure to it ("a bonus of $450").
bool isPlainPriceWord(const QString& lowerWord);
bool isNounLink(const QString& lowerWord);
// A word right after a sum that calls it a rate of the business's ("our $3.25 rate"), and a word of
// such a clause that names nothing it prices ("our usual $3.25 rate") (price-words.tsv).
bool callsARate(const QString& lowerWord);
// A noun of a plain cost that opens a clause and names the thing it is the cost of right before the
// price ("Cost of cancellation $95", "Biaya pembatalan $95") (price-words.tsv role "cost-of-thing").
bool opensACostOfAThing(const QString& lowerWord);
// The side a length of time is bounded on by the words right before it: "below" ("within", "no
// more than", "under"), "above" ("more than", "at least"), or empty (price-words.tsv roles
// "length-bound-below" and "length-bound-above" and, after them, "bound-below" and "bound-above").
QString lengthBoundBefore(QStringView lowerBefore);
// The same for a bound written after the length, its noun's case ending and the word after it
// ("45 dakikadan az", "45 percnél kevesebb"; roles "length-bound-after-below" and
// "length-bound-after-above"): the side, or empty.
QString lengthBoundAfter(const QString& lowerNoun, const QString& lowerNext);
// A word right after a price that names the thing it is the price of after it ("$95 for the
// estimate") (price-words.tsv role "for-thing").
bool pricesTheThingAfter(const QString& lowerWord);
bool leavesARateUnnamed(const QString& lowerWord);
// A verb of paying right before a share and a word right after it that make it a share off
// ("pay 10% less") (price-words.tsv).
bool paysAShareLess(const QString& lowerWord);
bool saysAShareLess(const QString& lowerWord);
// The side a money figure or a share is bounded to by the words right before it (price-words.tsv):
// "below" after "less than" or "under", "above" after "more than" or "over"; empty for none.
QString boundBefore(QStringView lowerBefore);
// The words right after a price that make it a rate of the unit after them (price-words.tsv): one
// of a known unit alone ("3 a square foot", "30 за час"), and one for "per" of any ("ανά", "pro").
bool joinsRateOfKnownUnit(const QString& lowerWord);
bool isPerWord(const QString& lowerWord);
// A word before an elided article that, with it, makes a rate of the unit after them ("34 € de
// l'heure"; price-words.tsv role "rate-elided"), lower case.
bool leadsElidedRate(const QString& lowerWord);
// A price noun whose clause makes a bare length in it a price ("Il prezzo è 45000 ft.").
bool isPriceNoun(const QString& lowerWord);
// The words of every language that name the same thing as a money's own noun ("bezoek", "Besuch"
// and "visit"; price-words.tsv role "own-kind-name", the thing's name in a fourth column), the
// noun's own among them; none for a noun of no row.
QStringList ownKindNounsLike(const QString& lowerNoun);
// The one name of the thing a noun of role "own-kind-name" names ("khảo sát" and "visit" are
// "visit"), or empty.
QString ownKindName(const QString& lowerNoun);
// A word of a fee that a thing's name beside it makes that thing's price ("visit fee", "phí khảo
// sát"; price-words.tsv role "fee-of-thing"), lower case: a surcharge or a trip's fee is no price
// of the thing it is charged with.
bool namesAFeeOfAThing(const QString& lowerWord);
// A word of such a fee that, ending a compound, makes the price the thing's its first part names
// ("Besuchskosten"; role "cost-compound").
bool namesACostOfTheCompoundsThing(const QString& lowerWord);
// A verb that gives a thing its size ("La obra mide 45000 ft."): a length in its clause is that
// size, a figure the reply must ground (clause-words.tsv role "sized").
bool givesASize(const QString& lowerWord);
// The words beside a multiple that make it a price (price-words.tsv): one right after it by which it
// scales a thing ("double the site visit"), one right before it that charges it ("we charge double").
bool scalesAThing(const QString& lowerWord);
bool chargesAMultiple(const QString& lowerWord);
// A word that makes the ends of a span a price's only in a clause that names no visit or opening
// (price-words.tsv role "charged-alone": "It runs between 8 and 10").
bool chargesWithoutVisit(const QString& lowerWord);
// Whether a costing word of a script written without blanks (roles "priced" and "charged") stands
// anywhere in `run`, a run of letters of that script ("上门费", "訪問料金は").
bool holdsCostingWord(QStringView run);
// The words glued between two dates in figures that list them ("1/2和1/3"; list-joiners.tsv role
// "glued-date-joiner").
const QStringList& gluedDateJoiners();
// A word that lists two figures, each of its own thing ("a crew of 4 and 2 days later"), where a
// range's words ("2 to 3 days", "2 or 3 photos") give both one thing.
bool isListJoiner(const QString& lowerWord);
// False only when the word, in any case, is certainly no list joiner: asked before a lowered copy.
bool mayBeListJoiner(QStringView word);
// A word that joins a range's ends or two choices, whose members share the last one's thing
// (list-joiners.tsv role "range": "2 to 3 days", "2 or 3 photos", "2 o 3 días").
bool joinsRange(const QString& lowerWord);
// Whether case-folded words or a sign may stand alone between a range's two ends or two choices
// (list-joiners.tsv role "gap": "or", "-", "bis", "到"), and the length of the longest that may.
bool isRangeGapWord(const QString& foldedWords);
qsizetype longestRangeGap();
// A word that offers one of two (list-joiners.tsv role "choice": "Tuesday or Saturday").
bool offersChoice(const QString& lowerWord);
// The languages that write a word between a figure and its noun or currency (list-joiners.tsv
// role "figure": the Romanian "de" of "95 de dolari", "24 de ore"); none when it is no such word.
QStringList figureJoinerLanguages(const QString& lowerWord);
// The words that spell an address out (data/address-words.tsv) of `role` ("at", "dot" or
// "dot-alone"), as an alternation of a regular expression, the longest first.
const QString& addressWordsPattern(const QString& role);
// The same words as they are written, the longest first, also of roles "at-everyday" and
// "abbreviation"; and so the words of a written street address, of role "street",
// "street-written", "street-after-number", "street-before-name" or "street-ending".
const QStringList& addressWords(const QString& role);
// The digit a word spells in a phone number written out ("five", "oh"; address-words.tsv role
// "digit"), in any case; -1 for none.
int spelledDigit(QStringView word);
// Words of a written address with their short forms, in the table's order: role "compass" the
// points of the compass with their letters ("north", "n"), role "short-form" the words a found
// address is compared by in their short forms ("avenue", "ave").
const QList<std::pair<QString, QString>>& addressShortForms(const QString& role);
// The words by which an "including" names an example of a set rather than what a price includes
// (data/example-words.tsv), lower case and the longest first: role "example", a form of
// "including" that may name one ("including", "incluidas", "dahil"); "set", a word by which the
// noun phrase it leads names a set ("all", "todas", "すべての"); "price", one by which that phrase
// is a price ("quote", "precio"), whose "including" says what it includes.
const QStringList& exampleWords(const QString& role);
// The words that make a discount or an inclusion a refusal (data/negation-words.tsv), lower case
// and the longest first: role "before", a negation before the offer's word ("no discounts", "pas
// de remise", "不打折"); "after", one after it ("Скидок нет", "割引はありません"); "link", a word
// that may stand between a negation before and the offer's word ("don't offer a discount");
// "only", a word right after a negation that makes it none ("not only", "nicht nur"); "last", one
// glued after it that refuses only at its clause's end ("ลดราคาให้ไม่ได้"), or before only the
// polite words of role "polite" ("ครับ").
const QStringList& negationWords(const QString& role);
// The words that give a group's discount to the customer written to (data/addressee-words.tsv),
// lower case and the longest first: role "you" ("you", "vous", "le aplicamos", "您"); "if", a
// word after which a group named is a condition ("if", "si", "wenn"); "since", a word opening a
// clause that joins it to the discount's beside it as reason ("since", "so", "da"); "for", a word before the
// group an offer is for ("for", "pour"), with an "article" between or none; "noun", a discount's
// noun that makes a group after "for" its name ("for the senior discount"); "asks", the words
// opening a question whether the customer is of a group ("do you qualify", "are you eligible");
// "ask", the words inviting the customer to ask about a discount ("you can ask", "just ask").
const QStringList& addresseeWords(const QString& role);
// The words that carry a discount's kind to its figure across a relative clause
// (data/clause-words.tsv), lower case and the longest first: role "which", a word opening the
// relative clause ("which", "den", "que"); "is", a verb opening the figure's clause ("is", "beträgt").
// Role "clause-end", a word that ends a clause as a comma does ("but"); "term-clause-end", one that
// ends the clause of a commitment's dates, times and terms ("and", "but", "or"); "promise-joiner",
// one joining another promise to a commitment's phrase ("with", "mit").
const QStringList& clauseWords(const QString& role);
// The names of taxes (data/price-words.tsv), lower case and the longest first: role "tax", read
// as words of their own ("vat", "iva"); "tax-within", found inside longer words too ("税", "ضريبة").
const QStringList& taxWords(const QString& role);
// Where `word`, found in `lower` at `at`, stands there as a word of its own: its end, or -1. A word
// of a script written with blanks has no letter (nor mark) beside it; one of a script without them
// ("所有", "すべての") stands anywhere.
qsizetype wordOfItsOwnEnd(QStringView lower, qsizetype at, QStringView word);
// The end of the first of `words` that starts `lower` at `at` as a word of its own, or -1.
qsizetype listedWordEndAt(QStringView lower, qsizetype at, const QStringList& words);
// The words of a promise to lower the price without a figure (data/price-cuts.tsv), lower case and
// the longest first: role "lead", first person with a modal or a future ("we can", "podemos");
// "lower", a verb that lowers the price its clause names; "give" and "better", a better price
// given, "noun" (with example-words.tsv's price words) the price; "alone", a phrase that cuts
// the price by itself ("knock a bit off"); "glued", a whole
// promise in a script without blanks ("値下げ"); "idiom", a price that gives way with no lead ("the
// price is negotiable"); "full", the full price a verb of paying ("pay") and a negation ("not") of
// its language refuse to the customer ("you won't pay the full price"); "twice", a negation of a
// refusal after it ("never say"). Those of one language, or of all when none is named.
const QStringList& priceCutWords(const QString& role, const QString& language = {});
// The offers' groups (data/offer-groups.tsv) in the table's order, each with the pattern that finds
// a word of it in a text: its "word" rows between word bounds, then its "glued" rows anywhere.
const QList<std::pair<QString, QString>>& offerGroupPatterns();
// The groups a discount is for (data/discount-groups.tsv, read without normalising) in the table's
// order, each with the pattern that finds a word of it: its "word" rows between word bounds, then
// its "glued" rows anywhere.
const QList<std::pair<QString, QString>>& discountGroupPatterns();
// The groups of payment terms (data/payment-terms.tsv, read without normalising) in the table's
// order, each with its rows as one pattern of alternatives, read in any case.
const QList<std::pair<QString, QString>>& paymentTermPatterns();
// The one name of a thing an offer may include that the word names, whatever its language
// (data/offer-things.tsv: "lijado" and "sanding" are "sanding"), or empty.
QString offerThingName(const QString& lowerWord);
// The languages of those words, in the file's order.
const QStringList& priceCutLanguages();
// The words that name an hour without a number (data/clock-words.tsv: "noon", "minuit", "正午"),
// each with its hour, its language, and whether it is a share of the hour written after the hour
// ("et quart", "y media"), or one that sets off only a number word of its language ("half tien").
struct ClockWord {
    QString word;
    QString hour;
    QString language;
    bool afterHour = false;
    bool ownNumberWord = false;
};
const QList<ClockWord>& clockWords();
// The rows of data/day-words.tsv: the words about days of the week that ICU's day names do not
// give ("weekdays", the joiners of a span, the words that say a day is closed), each its role,
// language and word.
const QList<QStringList>& dayWords();
// A case-folded word between a dotted hour and the day after it (day-words.tsv role "hour-day":
// "at 9.30 on Tuesday", "next", "this").
bool leadsDayOfHour(const QString& foldedWord);
// The rows of data/commitment-words.tsv: phrases that promise something in other words ("no tiene
// costo", "reserved for you"), each its kind, language and phrase.
const QList<QStringList>& commitmentWords();
// The rows of data/commitment-patterns.tsv, read without normalising: each kind, language and one
// alternative of the kind's commitment pattern, in the order the pattern tries them.
const QList<QStringList>& commitmentPatternRows();
// The text with each word typed without Turkish letters written with them, in lower case, where
// the word so folded is one of a Turkish row of the phrase tables and of no other language's row
// ("yapariz" of "yaparız", "ucretsiz" of "ücretsiz"); the text itself where no word is.
QString withTurkishLetters(const QString& text);
// Whether the word names a thing a figure counts or measures (figure-nouns.tsv: "dagar", "giorni",
// "stairs"), as its stems stand for the words that start with them.
bool isFigureNoun(const QString& lowerWord);
// Whether the lower-case word is one of figure-nouns.tsv's words as it stands, no stem of one:
// "quarto" is a room, though ICU also names a quart so.
bool isFigureNounWord(const QString& lowerWord);
// Whether one of figure-nouns.tsv's words is marked whole: it stands for itself alone, not for the
// words that start with it (Hungarian "perc", a minute, is no stem of "percent").
bool isWholeFigureNoun(QStringView lowerStem);
// Whether a lower-case word is a noun its language writes before the figure it counts ("siku 2" is
// 2 days; figure-nouns.tsv, "before" in the fourth column).
bool leadsItsFigure(const QString& lowerWord);
// The stems of figure-nouns.tsv with the one name each stands for ("escal" → "stair"), the
// longest first: "Zimmer" has a row for each of its names.
const QList<std::pair<QString, QString>>& figureNounStems();
// The same that start with `first`, in the same order.
const QList<std::pair<QString, QString>>& figureNounStemsStartingWith(QChar first);
// Words about time written with a figure (data/time-words.tsv), one word or two joined by a
// blank: one that sets a length of time off from another ("later", "plus tard"), and one that
// joins a rate's period to what it counts ("a", "pro", "alla").
bool isTimeOffset(const QString& lowerWords);
bool isPeriodJoiner(const QString& lowerWords);
// How a word written right before a small number makes it an hour of the day (time-words.tsv):
// whatever follows but a thing counted ("lúc 9", "الساعة 9"), only where the number ends its clause
// ("в 9.", never "в 9 комнатах"), or as the first end of a span of hours ("с 9 до 17"); and whether
// the word joins such a span's ends, or any two hours listed one after the other ("до", "bis",
// "8 to 5").
enum class HourLead { none, always, alone, from, visit };
HourLead hourLeadOf(const QString& lowerWord);
bool joinsHours(const QString& lowerWord);
// A word right before a span's first end whose list joiner before the far end joins the span
// ("between 8 and 5", "mellan 8 och 5"), and one right before an hour or its list's first that
// makes a noun of hours after it the hour of the day ("om 10 uur", "à 10 heures").
bool leadsSpanBetween(const QString& lowerWord);
// The article a language writes before an hour of the day, not before a day of the month, between a
// span's word or joiner `lowerLead` of the same language and its end ("tra le 8 e le 10", not
// French "entre le 8 et le 10"; time-words.tsv role "hour-article").
bool isHourArticle(const QString& lowerWord, const QString& lowerLead);
// A definite article between a span's word or joiner `lowerLead` of its own language and the
// span's end, which makes the end a day of the month ("entre o 8 e o 10", "entre el 8 y el 10";
// articles.tsv role "definite").
bool isDayArticle(const QString& lowerWord, const QString& lowerLead);
// A word of "between" written after a span's far end ("8 ile 10 arasında"; time-words.tsv role
// "span-between-after"): the joiners of the ends it takes, or none.
QStringList spanBetweenAfterOf(const QString& lowerWord);
// Whether a word says a business is open, which makes two numbers a word of role "span-between"
// leads in its sentence the ends of its opening hours ("Vi har öppet mellan 8 och 16").
bool saysOpen(const QString& lowerWord);
bool leadsHourOfNoun(const QString& lowerWord);
// A word right before a number and the letter of hours that makes them a length of hours, not the
// hour of the day ("en 24 h", "în 24 h"; time-words.tsv role "length-hour-letter").
bool leadsLengthOfHourLetter(const QString& lowerWord);
// Two words that stand for an article right before a unit of time in a commitment ("the usual
// year" is "a year"; time-words.tsv role "length-one-phrase").
bool standsForOneBeforeUnit(const QString& lowerWords);
// A part of the day written after an hour a word leads ("в 8 утра", "lúc 8 sáng").
bool isHourPart(const QString& lowerWords);
// A noun of hours that also names the hour of the day, after a span's far end ("с 9 до 17 часов"),
// and a word that makes such a span in its clause a length of time ("займёт с 2 до 3 часов").
bool isHourNoun(const QString& lowerWord);
bool isLastingWord(const QString& lowerWord);
// A word right before an hour with a case ending that names a time that many minutes before it
// (time-words.tsv role "hour-before": Hungarian "fél nyolckor", half past seven): the minutes,
// or -1.
int minutesBeforeHour(const QString& lowerWord);
// The words of an hour written with its counter and the minutes after it ("9時30分", "9시 30분",
// "9点半"; time-words.tsv roles "hour-counter", "minute-counter" and "hour-share"): whether the
// word is the hour's counter or the minutes' one, and the minutes a share after the counter adds
// (or -1).
struct HourCounterWord {
    bool hour = false;
    bool minutes = false;
    int share = -1;
};
HourCounterWord hourCounterWord(const QString& lowerWord);
// A word before an article and a unit of time that makes them a length of one ("within an hour"),
// and a word for half that stands beside such a unit ("une demi-heure", "en media hora").
bool leadsLength(const QString& lowerWord);
// A word right before a length that adds it to another ("a year plus a month"; time-words.tsv role
// "length-added"), which leads a length too.
bool addsLength(const QString& lowerWord);
// A word that joins a length to the one right before it ("a year and a month"; time-words.tsv
// role "length-joined"): the two are one sum, so the second is a length of one added to the first.
bool joinsLengths(const QString& lowerWord);
// A lead of a length that leads one only before an article of its own language (time-words.tsv
// role "length-lead-own": Danish "om en time", though Dutch "om een uur" is at one o'clock).
bool leadsLengthBeforeArticle(const QString& lowerLead, const QString& lowerArticle);
// The unit of time a word of one language names only right after that language's article or
// lead of a length (role "length-unit-own": Danish "en time", "inden for 1 time", where English
// "1 time" is once); empty for any other word or word before it.
QString ownLengthUnit(const QString& lowerBefore, const QString& lowerWord);
bool isOwnLengthUnitWord(const QString& lowerWord);
// A comparative right after an article and a unit of time that makes the two a length of one
// with no lead before them ("a week longer", "una semana más", "ein Jahr länger").
bool followsLength(const QString& lowerWord);
bool isHalfOfLength(const QString& lowerWord);
// A word that joins a share to the article and unit of time after it ("three quarters of an
// hour"): the share of that unit.
bool joinsShareOfLength(const QString& lowerWord);
// The minutes of one part of an hour that a plural share after a number word of its language
// gives, where a joiner of role "length-share" and the hour follow ("tre quarti d'ora", "tres
// cuartos de hora"; time-words.tsv role "hour-share"); 0 for none.
int minutesOfHourShare(const QString& lowerWord);
// Words right after an article and a unit of time that add half of it ("an hour and a half", "una
// hora y media"; time-words.tsv role "length-and-half"), two or three one blank apart.
bool addsHalfToLength(const QString& lowerWords);
// A word for one and a half right before a unit of time ("anderthalb Stunden", "anderhalf uur";
// role "length-one-and-half"), and whether a word may be one by its first letter, then its first
// letter and size, as they are asked at every word.
bool isOneAndAHalf(const QString& lowerWord);
bool mayStartOneAndAHalf(QChar first);
bool mayBeOneAndAHalf(QStringView word);
// A unit of time that alone, with no number or article before it, is a length of one: Arabic writes
// no indefinite article ("لمدة سنة", for a year).
bool isLengthOfOneAlone(const QString& lowerWord);
// The letters of a Korean word that are its number, where the word glues a number to its unit of
// time ("일주일", 1 + "주일"), the listed word whole; 0 for every other word.
qsizetype gluedKoreanLengthNumber(QStringView word);
// The unit of time an inflected word names where a length of one takes it ("innerhalb eines
// Monats"), which the unit reader knows only in its plain forms; empty for any other word.
QString unitOfLengthWord(const QString& lowerWord);
// The words that lead a length of time in a language that writes no article ("w ciągu", "в
// течение"; time-words.tsv role "length-lead-bare"), lower case, the longest first, and whether the
// text from a letter may start one by its first two units: right before a unit of time in its
// case, they make it a length of one.
const QStringList& bareLengthLeads();
bool mayStartBareLengthLead(QStringView rest);
// A verb of working right before such a lead and the day's word, which make them the daytime, not
// a length of a day ("Pracujemy w ciągu dnia", "Мы работаем в течение дня"; role "daytime-verb").
bool worksInTheDaytime(const QString& lowerWord);
// The half of the day words beside an hour put it in (time-words.tsv, roles "hour-half",
// "hour-half-after" and "hour-closing"): a phrase starting at `start` of `text`, right after the
// hour ("8 pm", "8 in the evening", "8 Uhr abends"), or one ending at `end`, before it ("tonight at
// 9", "open till 8"), `start` set to where it starts; none where no phrase stands there as whole
// words.
enum class DayHalf { none, morning, afternoon };
DayHalf dayHalfStartingAt(const QString& text, qsizetype start);
DayHalf dayHalfEndingAt(const QString& text, qsizetype end, qsizetype* start = nullptr);
// The halves of the day that stand only by a day's name (time-words.tsv, roles "hour-half-glued"
// and "hour-half-day"): glued after it ("Dienstagabend") or the word right after it in its own
// language ("martedì sera"). Lower case.
struct DayNamedHalf {
    QString language;
    QString word;
    DayHalf half = DayHalf::none;
    bool glued = false;
};
const QList<DayNamedHalf>& dayNamedHalves();
// The half of the day a day's name starting at `at` carries, glued on ("Dienstagabend") or in the
// word right after it ("Tuesday evening", "mardi soir", "martedì sera"), `end` set past them; and
// the same of a day's name and its half that end at `end`, before an hour ("Dienstagabend um 8",
// "martedì sera alle 8"). None where no day or no half stands there.
DayHalf halfOfDayNamedAt(const QString& text, qsizetype at, qsizetype* end = nullptr);
DayHalf halfOfDayNamedBefore(const QString& text, qsizetype end);
// What a phrase ending at `end` of `text`, right before an hour, says of it (time-words.tsv, roles
// "hour-closing", "hour-opening" and "hour-open-then"): the end of a day's opening ("closes at"),
// its start ("opens at"), or that the business is open then ("we're open at"); none where no
// phrase stands there as whole words.
enum class HourStatement { none, opening, closing, openThen };
HourStatement hourStatementEndingAt(const QString& text, qsizetype end);
// A word of coming by ("come", "visit", "passer"), which makes a sentence saying the business is
// open at an hour a visit at it.
bool isVisitWord(const QString& lowerWord);
// Whether a lower-case word, apostrophes straight, is one that of the languages read only
// `language` writes (data/language-words.tsv).
bool isOnlyWordOf(const QString& lowerWord, const QString& language);
// Whether `language` writes a currency's name head first (data/language-words.tsv, role
// "head-first"): the name's last word is no name of it alone.
bool writesNamesHeadFirst(const QString& language);
// Whether `lowerWord` says what a thing is in `language` (data/language-words.tsv, role "copula").
bool isCopulaOf(const QString& lowerWord, const QString& language);
// Whether a word right before a short number word of `language` makes that word an hour of the
// day (time-words.tsv role "hour-word"): "alle sei", "klockan sex".
bool leadsHourWordOf(const QString& lowerWord, const QString& language);
// Whether a lower-case word is of a role about who comes by (time-words.tsv): "hour-visitor",
// "hour-visit-lead", "hour-visit-thing" or "hour-visit-at".
bool isVisitRole(const QString& lowerWord, const QString& role);
// False only when the word, lowered, is certainly the first of none of those: a quick look that
// makes no copy.
bool mayBeTimeWord(QStringView word);
// The name of the time a word of figure-nouns.tsv measures ("minute", "hour", "day", "week",
// "year"), or empty; where `whole`, only for a word that is a stem itself ("日", never "日曜日").
QString timeName(QStringView lowerWord, bool whole = false);
// The time the words, lowered, name as a rate's period in a whole phrase of their own, or empty:
// a month (time-words.tsv, role "month": "a month", "w miesiącu", "月", or one glued inside a Thai
// run, "ห้องต่อเดือน"), or a day or a week (role "after": "mỗi ngày", "في الأسبوع", "ביום").
QString periodOfPhrase(QStringView lowerWords);
// False only when the word, lowered, is certainly the last of none of those phrases: a quick look
// that makes no copy.
bool mayEndPeriodPhrase(QStringView word);
// The time a rate's period names where `text` has one of time-words.tsv's role "before" ending at
// `end` and starting a word ("haftada", "한 달에"), or empty; `start` is where it starts.
QString periodEndingAt(const QString& text, qsizetype end, qsizetype* start = nullptr);
// The things a lower-case stretch of text names as timed by a length of time in it (time-words.tsv,
// role "timed": "we answer within" is a response, "llegamos en" an arrival), each by its one name,
// sorted; none for a stretch that names none. The figure stands in the stretch from `figureStart`
// to `figureEnd`: a word the table reads on one side of it only ("we can start within 3 days")
// times nothing from the other.
QStringList timedThingsIn(QStringView lowerText, qsizetype figureStart, qsizetype figureEnd);
// Whether a word written right after digits is an apostrophe and a case ending of
// number-endings.tsv ("'sinde" of "17'sinde", "'e" of "300'e"): the figure's ending, no noun.
bool isCaseEndingOfDigits(QStringView lowerWord);
// Whether the letters of `text` from `start` to `end` follow digits and an apostrophe (' or ’) and
// are such an ending ("ten" of "3'ten"): no word of their own, nor a number.
bool isCaseEndingOfDigitsAt(const QString& text, qsizetype start, qsizetype end);
// Whether the word names a thing a figure counts in `language` (figure-nouns.tsv): "dagar" in
// Swedish, "명이" in Korean.
bool isFigureNounOf(const QString& language, const QString& lowerWord);
// Whether a listed short number word stands before a figure noun of a language it is listed in:
// Swedish "sex" before Swedish "dagar" counts them, "on" before English "weekdays" counts nothing.
bool countsNounOfItsLanguage(const QString& lowerShort, const QString& lowerNext);
// The languages a short number word of short-number-words.tsv is listed in, none for another word.
QStringList shortNumberLanguagesOf(const QString& lowerShort);
// The languages whose sentence frame a lower-case word is of: a pronoun, an article, a joiner, a
// preposition or a verb of being or having of data/language-words.tsv (role "clause") or a word of
// the other roles there, of function-words.tsv, articles.tsv or negation-words.tsv; none for a word
// of none.
const QStringList& clauseLanguagesOf(const QString& lowerWord);
// The languages whose ending of a verb of what we do a lower-case word ends in, the word longer
// than the ending by three letters or more (language-words.tsv role "we-ending": "mandiamo",
// "enviamos").
QStringList weEndingLanguagesOf(const QString& lowerWord);
// The one name of the thing such a word names ("day" for "giorni"), or empty.
QString figureNounName(const QString& lowerWord);
// An indefinite article, or the word for "one" that doubles as one (data/articles.tsv).
bool isArticle(const QString& lowerWord);
// A definite article, or one glued to a preposition ("the", "le", "zum"; articles.tsv).
bool isDefiniteArticle(const QString& lowerWord);
// False only when the word, lowered, is certainly no article: a quick look that makes no copy;
// `mayStartArticle` looks at its first unit alone.
bool mayBeArticle(QStringView word);
bool mayStartArticle(QChar first);
// The currency a name that is an everyday word alone ("real") is right after an article of its
// language ("um real"), or empty.
QString currencyAfterArticle(const QString& lowerArticle, const QString& lowerWord);

// The particles and endings glued to a word (data/particles.tsv). Whether two lower-case words are
// the same word, each read as it stands or less one listed particle ("보너스를" and "보너스가" are
// "보너스"; "보너스트" is not).
bool sameWordButParticles(QStringView a, QStringView b);
// The word less one listed particle when it ends with one ("비용을" is "비용"), else the word.
QStringView lessParticle(QStringView lowerWord);
// Whether a run glued right after a currency is made of listed endings and particles alone
// ("입니다", "정도입니다", "짜리를"): the figure stays a plain price.
bool isGluedEnding(QStringView lowerRun);
// Whether such a run ends in a case ending ("ye" of "TL'ye"): the money is no noun's after it.
bool isCaseEnding(QStringView lowerRun);

// The mail services whose name alone names an address after an account name (data/mail-services.tsv):
// each name, lower case, with its domain; whether a word spells "@" and is no other word
// ("arroba"); whether a word before an account name says an address follows ("write to", "email").
const QList<std::pair<QString, QString>>& mailServices();
// The messaging services whose name leads a handle (data/mail-services.tsv role "messenger"): each
// name as written, and whether only that case names the service ("LINE"; "line" is a word); and
// the words that may stand between the name and the handle ("ID", "아이디는", "で"), lower case.
struct MessengerName {
    QString name;
    bool exact = false;
};
const QList<MessengerName>& messengerNames();
const QStringList& messengerGaps();
// The social and mail services whose name leads an account after a word that says it is one
// ("Instagram: peakfloors", "Gmail is danafloors"; mail-services.tsv role "social"), and the words
// that may stand between the name and that word ("Instagram handle:"; role "social-label"), lower
// case and in the table's order.
const QStringList& socialServiceWords(const QString& role);
bool spellsAt(const QString& lowerWord);
bool leadsToAddress(const QString& lowerWord);
// Whether a word is a preposition that also spells "@" ("at", Indonesian "di"), which makes an
// address only where a lead, brackets or a written name say so.
bool spellsAtAsPreposition(const QString& lowerWord);

// The words the reader of dates reads beside a number (data/date-words.tsv), lower case: a month's
// name or short form ("april", "sept", "août"); a word before a year ("in", "built", "depuis").
bool isMonthName(const QString& lowerWord);
// A month's name or short form, with its month (1 to 12) and the languages it is one in.
struct MonthName {
    int month = 0;
    QStringList languages;
    // A form that says "in" itself (Turkish "kasımda"): a time of its own without a lead.
    bool ownLead = false;
};
std::optional<MonthName> monthName(const QString& lowerWord);
// A month's short form as ICU writes it in a language of the month names ("lis", "нояб", "kas"),
// lower case and without its point, where it is no month's name: a month only where its point is
// written after it, as the same letters are everyday words too (Polish "lis", Czech "pro").
std::optional<MonthName> shortMonthName(const QString& lowerWord);
// A month's short form written with its point before a day ("Nov. 15", "Sept. 3"): ICU's short
// forms and the table's, never a full name, whose point ends a sentence ("in June. 15 crews").
std::optional<MonthName> dottedMonthName(const QString& lowerWord);
// Whether a month's name may start with this lower-case letter.
bool mayBeMonthName(QChar lowerFirst);
// The languages in which a word before a month's name makes the month a time of its own ("in",
// "im", "en"); empty for any other word.
QStringList monthLeadLanguages(const QString& lowerWord);
// A word of work getting done or someone coming ("start", "anfangen"), which makes a month of its
// own in its clause a time the business promises.
bool isMonthWork(const QString& lowerWord);
// A word of open capacity ("openings", "Termine"), which offers a month a lead makes a time of its
// own in its clause.
bool isMonthOpening(const QString& lowerWord);
// An ordinal's ending after digits ("th" of "12th", "ème", "o"; date-words.tsv role
// "ordinal-ending"), lower case: no noun of its figure.
bool isOrdinalEnding(const QString& lowerWord);
// A word that joins an ordinal to the month after it ("of", "de", "van").
bool joinsMonth(const QString& lowerWord);
bool isYearCue(const QString& lowerWord);
// A word after a year that makes it the year of a thing ("prices", "season", "bungalow").
bool isYearNoun(const QString& lowerWord);
// A word or two right before a year that make it the year the business has stood since ("since",
// "founded in"; date-words.tsv role "year-standing"), one blank apart.
bool isYearOfStanding(const QString& lowerWords);
// A house's noun and the word that joins a year to it ("casa del", "maison de"; date-words.tsv role
// "year-house"), one blank apart: joins too common to make a year on their own.
bool isYearOfHouse(const QString& lowerWords);
// A word before a number that makes it a time of day ("at", "from", "saturdays", "um").
bool isTimeCue(const QString& lowerWord);
// A word of setting a time before "for" that makes the number after "for" a time ("set for 8").
bool timesAfterFor(const QString& lowerWord);
// The words of a term, one blank apart, right before a time cue, which make the cue lead the term's
// length rather than an hour ("u roku od 24 sata", within 24 hours; date-words.tsv role "cue-term").
bool leadsTermBeforeCue(const QString& lowerWords);
// A time cue that also bounds a price on its own side ("costs from 8", "kostet bis 10").
bool boundsPrice(const QString& lowerWord);

// A word of a sentence's frame rather than its things ("is", "for", "or so", "tomorrow";
// data/function-words.tsv), lower case.
bool isFunctionWord(const QString& lowerWord);
// The words a forbidden entry of the playbook is matched past (data/function-words.tsv), lower
// case: role "entry-linking", a word that carries no meaning of an entry ("is", "the"); roles
// "entry-full-before" and "entry-full-after", those beside an entry's word that say there is no
// room ("fully booked", "booked up"). None for another role.
const QSet<QString>& forbiddenEntryWords(const QString& role);
// A money word right after a count that qualifies the thing counted ("2 extra rooms";
// function-words.tsv role "money-qualifier"); the word between a noun and a number that makes it
// a count of the noun ("a crew of 4"; role "count-of"); and an article before a number a month
// beside it may date ("the 2nd of June"; articles.tsv role "by-month"). Lower case.
bool qualifiesCountedThing(const QString& lowerWord);
bool linksCountToNoun(const QString& lowerWord);
bool isArticleByMonth(const QString& lowerWord);

// Whether a length of one may take the unit of time of that name ("within an hour", "en un día";
// time-words.tsv role "length-of-one"): a minute is left to the idiom ("in a minute").
bool takesLengthOfOne(const QString& unitName);
// Whether a thing a figure counts, by its one name (figure-nouns.tsv), is a time, which leaves an
// ordinal before it a date's or an hour's ("the second week"; time-words.tsv role "ordinal-time").
bool isTimeAfterOrdinal(const QString& nounName);
// A currency's name, lower case, that after a short everyday word makes it a number ("on bin lira",
// "sex rand"; price-words.tsv role "beside-word"), though the currency reader leaves it alone.
bool isCurrencyBesideWord(const QString& lowerWord);
// A word between a figure and its noun that qualifies the noun ("3 extra coats", "2 large rooms";
// function-words.tsv role "qualifier"), lower case: the noun after it is the figure's.
bool qualifiesNoun(const QString& lowerWord);
// A linker right after a figure its noun before leads that joins what the thing is of ("sampuli 5
// za rangi", five samples of colour; function-words.tsv role "led-link"): no noun of the figure.
bool linksLedFigureOn(const QString& lowerWord);
// Whether a word says how many times a thing is done by itself ("twice", "zweimal"; function-words.tsv
// role "repeat"), or right after a number ("times", "veces", "fois"; role "times"), lower case.
bool saysARepeat(const QString& lowerWord);
bool countsTimes(const QString& lowerWord);
// Whether two or three words (lower case, one space between) right after a count place the people
// it counts on the crew ("seis na equipe", six of us on the crew; function-words.tsv role
// "crew-in"): the crew is no thing the figure counts, as "on the crew" names none.
bool placesOnTheCrew(const QString& lowerWords);
// Whether a word or two (lower case, one space between) only hedge the figure after them.
bool isHedge(const QString& lowerWords);
// A word that may stand between a length and a hedged number whose unit it leaves unsaid, with
// what is timed ("para" and "el" of "unos 30 minutos; para el dormitorio, unos 45"; function-words.tsv
// role "twin-link").
bool linksLengthTwins(const QString& lowerWord);
// The places of the words in a text that say how far a warranty goes (data/warranty-terms.tsv):
// "lifetime", "labor", "scratches", "à vie", "終身"; left to right, none inside another.
QList<std::pair<qsizetype, qsizetype>> warrantyTermsIn(const QString& text);
// The terms covered by the work a text says a warranty is on (role "covers"): "on every refinish"
// covers the finish.
QSet<QString> warrantyTermsCoveredIn(const QString& text);
// The words of warranty-terms.tsv that read the thing a warranty is on: the word before it ("on",
// "sur", "auf"; role "on"), the words passed on the way to it ("your", "every"; role "on-passed"),
// and whether a word (lower case, with the names figure-nouns.tsv gives it) is the work or the
// place of the work any warranty of the business is on ("work", "floors", "bedrooms"; roles
// "on-work" and "on-place").
bool namesAWarrantedThingAfter(const QString& lowerWord);
bool isPassedBeforeAWarrantedThing(const QString& lowerWord);
// Whether such a word before a thing is also "in", after which a word with no article says where
// the work is ("en Denver"; role "on-in").
bool isAlsoIn(const QString& lowerWord);
bool isWarrantedWork(const QString& lowerWord, const QStringList& nounNames);
// Whether a word (lower case) says the thing before it has the warranty after it ("Rentals come with
// a 90-day warranty", "Las piezas tienen 90 días de garantía"; role "on-has").
bool hasAWarrantyAfter(const QString& lowerWord);
// Whether a word (lower case) says the contact in its sentence is the writer's own ("me", "my",
// "mein"; function-words.tsv role "own").
bool saysItsOwn(const QString& lowerWord);
// Whether the words before a contact (lower case, in order) say it is the one written to's: a
// phrase right before it or before at most two words that link it ("we have your number, …",
// "we'll text you at …"; function-words.tsv roles "yours" and "yours-link").
bool namesTheirContactBefore(const QStringList& lowerWordsBefore);
// Whether a word (lower case) gives a contact in its sentence to the writer's side ("call us",
// "our line", "unsere Nummer"; function-words.tsv role "ours").
// Whether a word right after a word that gives a contact to the business names the customer it is
// written to ("vous" of "nous vous écrirons"; function-words.tsv role "ours-subject").
bool addressesTheCustomer(const QString& lowerWord);
bool givesItToUs(const QString& lowerWord);
// Whether a word (lower case) after a contact in its sentence offers it to be reached ("…, the one
// to call"; function-words.tsv role "reach").
bool reachesAfter(const QString& lowerWord);
// Whether the words before a figure (lower case, in order) end in a phrase that makes it the last
// digits of a phone number ("our number ends in …"; function-words.tsv role "ends-in").
bool endsInBefore(const QStringList& lowerWordsBefore);
// Whether the words before a measure (lower case, in order) end in a phrase that gives it as the
// customer's own ("your …", "you said …", "vous avez écrit …"; function-words.tsv role
// "yours-measure").
bool namesTheirMeasureBefore(const QStringList& lowerWordsBefore);
// Whether a word ties one term of a warranty to another ("lifetime on labor", "à vie sur la pose";
// function-words.tsv role "term-link").
bool linksTerms(const QString& lowerWord);
// Whether a word of a warranty's terms is a verb as well ("finish"; "materials" never is).
bool isVerbTerm(const QString& lowerWord);
// Whether a word before a word that is a verb as well as a noun makes it the verb ("we finish").
bool leadsVerb(const QString& lowerWord);
// Whether a word after such a word makes it the noun ("finish warranty", "finish coat").
bool makesNounBefore(const QString& lowerWord);
// Whether the unit reader's name of a unit is an area or a length a floor is priced by ("sq ft",
// "linear foot"; data/measure-words.tsv role "physical"): a figure in it is a physical measure.
bool isPricedMeasure(const QString& unitName);
// A word after a figure and its unit that makes it a thing's dimension ("7 in wide", "7 in x 9";
// data/measure-words.tsv role "dimension"), lower case.
bool givesDimension(const QString& lowerWord);
// A word after a number that makes it a dimension before another number ("12 by 15";
// measure-words.tsv role "dimension-by"), and one that is inches before a dimension word or a
// closing mark ("7 in wide"; role "inch"), lower case.
bool joinsDimensions(const QString& lowerWord);
bool isInchWord(const QString& lowerWord);
// The unit a short form that is an everyday word too stands for after a figure and before a word of
// role "dimension" ("in" is the inch in "5 in wide"; measure-words.tsv role "short-unit"), in any
// case, or empty.
QString shortUnitName(QStringView word);
// Whether a word joins a measure to what it measures ("3 cm de ponçage"; measure-words.tsv role
// "work-link"), and whether a word is a noun of the work done to a floor (role "work"), lower case.
bool linksMeasureToWork(const QString& lowerWord);
bool isWorkNoun(const QString& lowerWord);
// The words that make money a rate of the unit glued before it, written before that unit (role
// "per-before-unit": "每") or after it (role "per-after-unit": "あたり"; price-words.tsv).
const QList<QString>& unitFirstPerWords(const QString& role);
// The unit reader's name of a unit of a script without blanks that `text` starts with, and its
// length, where its own spellings lack it ("平方フィート"; measure-words.tsv role "unit-name").
std::optional<std::pair<QString, qsizetype>> unspacedUnitAt(QStringView text);
// The unit reader's name of the unit a word right after a money figure makes it a rate of, with no
// joiner, in any case ("$3.25 psf" is per "sq ft"; measure-words.tsv role "rate-unit"), or empty.
QString unitOfRateWord(QStringView word);
// The unit reader's name of a unit's short form read only after the slash of a rate ("34 €/h" is
// per "hour"; measure-words.tsv role "slash-unit"), or empty.
QString unitAfterSlash(const QString& word);
// Whether a lower-case clause says its length is a notice asked before a thing, the same with or
// without "at least" ("24 hours' notice", "24 Stunden vorher", "24 saat önceden"; measure-words.tsv
// role "notice").
bool saysANotice(QStringView lowerClause);
// Whether the name a figure's unit is read by is an area ("sq ft", "m²"; data/measure-words.tsv
// role "area"): given its subject by a verb of being, it is that thing's size.
bool isAreaUnit(const QString& unitName);
// The unit of distance ("km", "mile", "mil") the name a figure is read with is in ("kilomètres",
// "Meilen"; data/measure-words.tsv roles "distance-…"), or empty.
QString distanceUnitOf(const QString& unitName);
// Whether a figure with cents before the noun of an area ("3.90 sqft") is a price per unit of it
// (data/measure-words.tsv role "cents-area").
bool pricesCentsOfArea(const QString& noun);
// Whether a word is a unit written with a dot ("sq.ft"; measure-words.tsv role "dotted-unit"),
// lower case: alone it is no domain.
bool isDottedUnit(const QString& lowerWord);
// A verb of the work and its particle, lower case, one blank apart ("sand off", "sand down";
// data/measure-words.tsv role "removes"): the particle is no price cut of the measure after it.
bool removesMaterial(const QString& lowerPhrase);
// A word that names a street, lower case ("street", "ave"; address-words.tsv role "street"): a
// number a few words before it is a house's ("1450 Larimer Street").
bool isStreetWord(const QString& lowerWord);
// A word before a number that makes it a postal code or an area's ("zip 80202", "area code";
// address-words.tsv role "postal"), lower case.
bool isPostalWord(const QString& lowerWord);
// Whether the unit of time of that name is a day or longer (time-words.tsv role "days-or-more"): a
// cue of an hour before a length in it leads the length ("en menos de 1 día").
bool countsDaysOrMore(const QString& unitName);
// The words that offer a figure's alternative, one of two counts ("o 2 lub 3 zdjęcia";
// list-joiners.tsv role "either"), as an alternation of a regular expression, the longest first.
const QString& eitherWordsPattern();
// The words after a price that make it a rate of one of a known unit ("$40 each hour", "40 € chaque
// heure"; price-words.tsv role "rate-each"), and one that may stand before such a word ("for each
// room", "pour chaque pièce"; role "rate-for"), lower case.
bool isEachWord(const QString& lowerWord);
bool leadsEachWord(const QString& lowerWord);
// A word right after a price that makes it the price of one thing ("$40 apiece", "40 € chacun",
// "40 € Stück"; price-words.tsv role "apiece"), lower case.
bool isApieceWord(const QString& lowerWord);
// A word right before a price, or glued before it, that makes it the price of one thing ("tanesi 12
// $", "개당 12달러", "每个12美元"; price-words.tsv role "apiece-before"); and a word before the thing a
// price of its clause is of ("cada escalón cuesta 12 $"; role "each-before"), lower case.
bool isApieceBefore(const QString& lowerWord);
bool isEachBefore(const QString& lowerWord);
// The number one right before the thing a price of its clause is of and the verb before the price
// (price-words.tsv role "one-before"): "one nosing is $12".
bool isOneBefore(const QString& lowerWord);
// A word glued after a known unit that makes the price after it a rate of the unit ("1平方フィート
// あたり3.25ドル"; price-words.tsv role "per-after-unit").
bool isPerAfterUnit(const QString& lowerWord);
// A word after a known unit, right before the price, that makes the price a rate of the unit ("fit
// kare başına 3,25 $", "fit kare fiyatımız 3,25 $"; price-words.tsv role "per-after-unit-word").
bool isPerAfterUnitWord(const QString& lowerWord);
// A word of "per" or "each" before a known unit that ends right before the price, which makes the
// price a rate of the unit ("প্রতি বর্গফুট $3.25", "هر فوت مربع 3.25 دلار"; price-words.tsv role
// "per-before-unit-word"), lower case.
bool isPerBeforeUnitWord(const QString& lowerWord);
// A "per" glued after a unit written in Hangul ("평방피트당"; price-words.tsv role
// "per-glued-after-hangul").
bool isPerGluedAfterHangul(QChar c);
// An abbreviation of "per" written with a full stop after it ("$3.25 pr. kvadratfod";
// price-words.tsv role "per-abbreviated"), lower case and without the stop.
bool abbreviatesPer(const QString& lowerWord);
// The time cue before a number that a word of role "at-priced" before it makes a price's ("at";
// price-words.tsv role "price-at"), lower case.
bool isPriceAt(const QString& lowerWord);
// A word before "at" that makes the number after it a price, not an hour ("looking at 17", "priced
// at 20"; price-words.tsv role "at-priced"), lower case.
bool pricesAfterAt(const QString& lowerWord);
// The words and signs that join two dotted hours into a span ("7.30 to 4.30", "7.30-4.30", "7.30
// bis 16.30"; list-joiners.tsv role "dotted-range"), as an alternation of a regular expression
// that keeps their case, the longest first.
const QString& dottedRangeJoinersPattern();
// The words ICU spells for a number that customers write as words of their own ("a", "un", "fire",
// "sei"; data/not-number-words.tsv), lower case, of `role`: "spelled", none of the words read from
// the spell-out rules; "value", none of the plain number words and scales; "part", none of the
// words inside a longer number either; "english-part", none of those words inside a longer number
// that are English words as well ("once", "tree").
const QSet<QString>& notNumberWords(const QString& role);
// A word right after a money figure that makes it a rate of whatever unit follows it, known or
// not ("$12 a box", "$5 every visit"; price-words.tsv role "rate-money"), lower case.
bool makesRateOfMoney(const QString& lowerWord);
// A word right after a price that makes it the price of one thing where no unit follows it, though
// it may lead one ("$12 each", "twelve dollars each", but "$12 each room"; price-words.tsv role
// "each"), lower case.
bool isEachOfOne(const QString& lowerWord);
// Two words right after a price that make it the price of one thing ("$40 a piece"; price-words.tsv
// role "apiece-phrase"), lower case and parted by a blank; and whether a word is the first of one,
// asked before the two are joined.
bool isApiecePhrase(const QString& lowerWords);
bool leadsApiecePhrase(const QString& lowerWord);
// A word right after an amount in words that makes it a rate of the unit after it ("a dollar fifty a
// foot", "forty dollars an hour"; price-words.tsv role "rate-in-words"), lower case.
bool joinsRateInWords(const QString& lowerWord);
// A word right after a number in words that makes it a rate of the known unit after it, its
// currency left unsaid ("forty an hour", "two fifty a square foot"; price-words.tsv role
// "rate-unsaid"), lower case.
bool joinsRateOfUnsaidMoney(const QString& lowerWord);
// The words and signs that, alone between two figures, join them into a range whose first end is
// written with the noun of its last ("150 to 200 sq ft", "5-6 planks"; list-joiners.tsv role
// "range-noun"), as an alternation of a regular expression, the longest first.
const QString& rangeNounJoinersPattern();
// The words and signs that, alone between an hour and a number after it, make the number the far
// end of a range of hours ("dalle 8 alle 17", "8 to 5"; list-joiners.tsv role "hour-range"), as an
// alternation of a regular expression, the longest first.
const QString& hourRangeJoinersPattern();
// A word of paying or pricing right before a number, or before the link before it, that prices
// the number ("pay 2m by Friday", "the price is 3 ft"; price-words.tsv role "paying"), lower case.
bool isPayingWord(const QString& lowerWord);
// A word between a word of paying or a payment's noun and the number after it ("the price is 3
// ft", "a deposit of 1/3"; price-words.tsv role "paid-link"), lower case.
bool linksPayment(const QString& lowerWord);
// A payment's noun that, with a link after it, prices the number after that ("a deposit of 1/3",
// "le prix est 3 ft"; price-words.tsv role "paid-noun"), lower case.
bool isPaymentNoun(const QString& lowerWord);
// A word between a number and a money word after it that leaves the money the number's ("15 de
// descuento", "a 50 dollar deposit"; price-words.tsv role "priced-after-link"), lower case.
bool linksMoneyAfter(const QString& lowerWord);
// A linking word or hedge between a money word and the number after it ("the price is about 900",
// "a total of 900"; price-words.tsv role "priced-before-link"), lower case.
bool linksMoneyBefore(const QString& lowerWord);
// A verb before "to" that makes the number after it a sum ("comes to 1800", "works out to";
// price-words.tsv role "reaching"), lower case.
bool reachesASum(const QString& lowerWord);
// The word between such a verb and its sum ("to"; price-words.tsv role "reaching-link").
bool linksReachingToSum(const QString& lowerWord);
// The same of two words, one blank apart ("adds up"; role "reaching-two"), lower case; and whether
// a word is the last of such a verb ("up"), so that the word before it need be read only then.
bool reachesASumInTwo(const QString& lowerWords);
bool endsTwoWordReaching(const QString& lowerWord);
// A word written with a number that makes it money of no written currency, or leaves it a number
// nobody can tell from money ("50 down", "900 flat", "a deposit of 50"; price-words.tsv role
// "money"), lower case; and false only when a word, in any case, is certainly none, asked before a
// lowered copy.
bool namesMoney(const QString& lowerWord);
bool mayNameMoney(QStringView word);
// A word that prices the number right after it ("for 900", "costs 900", "за 900"; price-words.tsv
// role "pricing"), lower case.
bool pricesNumberAfter(const QString& lowerWord);
// The Chinese and Japanese words of price-words.tsv of role "cjk-pricing" (a word that prices the
// number after it: "费用", "合計"), "cjk-link" (a particle or hedge between it and the number: "是",
// "は", "约") or "cjk-priced" (a money word right after the number: "定金", "手付金"), in the
// table's order.
const QList<QString>& cjkPriceWords(const QString& role);
// A word after a number that makes it a measure, a length of time or a count, not money ("600 sq
// ft", "3 days", "2 coats"; measure-words.tsv role "after"), lower case.
bool isMeasureAfter(const QString& lowerWord);
// A word written where a service's account would stand that is no account ("Venmo is accepted",
// "Zelle or cash"; mail-services.tsv role "no-account"), lower case.
bool isNoAccount(const QString& lowerWord);
// A word that names the payment service an address right before it is paid through ("to
// hello@peakfloors.example via PayPal"; mail-services.tsv role "pays-through"), lower case.
// The payment services' names (data/mail-services.tsv role "payment") as one capturing group of
// a regular expression, as written and in the table's order; the words between a service's name
// and its account (role "payment-link") as an alternation; and the name a service is compared by,
// given one of its names lower case and without blanks (role "payment-same": "weixinpay" is
// "wechatpay"), the name itself when it has no other.
const QString& paymentServicesPattern();
const QString& paymentLinkWordsPattern();
QString samePaymentService(const QString& name);
bool paysThrough(const QString& lowerWord);
// A word beside what a price includes that only joins the things it names ("the", "and", "est",
// "prix"; function-words.tsv role "joining"), lower case.
bool joinsIncludedThings(const QString& lowerWord);
// A word that carries no fact of its own in a private sentence, or marks the sentence private
// ("the", "never", "confidential"; function-words.tsv role "unfactual"), lower case.
bool carriesNoFact(const QString& lowerWord);

// Loads every table above, the units from ICU among them, now rather than on first use.
void prepare();

} // namespace orvane::gate::vocabulary
