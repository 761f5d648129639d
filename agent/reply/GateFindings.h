#pragma once

// What the reply gate reads in a text: one normalised view of it that maps back to the
// original, and the typed findings its rules take from that view.

#include <optional>
#include <QList>
#include <QSet>
#include <QString>

namespace orvane::gate {

// A range of units of a text, end excluded.
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
    bool overlaps(const Span& other) const { return start < other.end && other.start < end; }
    friend bool operator==(const Span&, const Span&) = default;
};

// The text as the rules read it: compatibility forms folded (NFKC), format characters dropped,
// every line end one line feed and the ideographic full stops a full stop. Each unit of the
// view knows the code point of the original it came from, so a span found in the view is a
// span of the original, and what is sent is always the original minus removals.
class View {
public:
    explicit View(QString original);

    const QString& text() const { return m_text; }
    const QString& original() const { return m_original; }
    // The original units behind `span` of the view.
    Span originalSpan(Span span) const;
    // The original without the original units behind the given view spans.
    QString originalWithout(QList<Span> spans) const;

private:
    QString m_original;
    QString m_text;
    bool m_identity = false;
    QList<qsizetype> m_from;
    QList<qsizetype> m_to;
};

// Lookalike letters of other scripts as the Latin letters they imitate, lower case; for
// matching words only (a link keeps its script, so that a lookalike host is another host).
QString withoutLookalikes(const QString& viewText);

struct Link {
    QString text; // as the view has it, without trailing punctuation
    Span span;
};

// Money: a number written with a currency, a money scale ("2 grand") or a rate unit. A sum has
// no unit; a rate keeps its unit's one name ("sq ft", "hour", "visit"), and a unit the table does
// not know keeps its own word ("box", "stair"), never none.
struct Amount {
    QString value;    // a normalised number, ASCII digits
    QString currency; // "$", "€", "£", "kr", "CHF" and so on; empty when none is written
    QString unit;     // empty for a sum
    Span span;
    bool inWords = false; // "fifteen hundred dollars"
    // Another reading of the same words: "two fifty" is 250 or 2.50, "twelve fifty" 1250 or 12.50.
    QString alternate;
    // What the money is, by the words of its clause: "discount", "deposit", "fee", "minimum",
    // "total"; empty for a plain price. A deposit never grounds a discount. Where the table names
    // no kind, a noun written with the figure that says no plain price is a kind of its own,
    // "~" and the noun ("$450 bonus" is "~bonus"), grounded only where that noun stands.
    QString kind;
    // The thing a fee is named by, by its one name in every language ("visit" of "the $95 visit
    // fee", "phí khảo sát", "勘察费"): "?" for a fee of another thing ("a $95 cancellation fee"),
    // empty for a fee that names none ("a $95 fee") and for money of any other kind.
    QString feeFor;
    // Its clause as the view has it: a kind of its own agrees with a plain price only where the
    // plain one's clause holds its noun ("A site visit is $95" and "the $95 site visit").
    QString clause;
    // Its sentence as the view has it: what money of a kind is on where its clause after a comma
    // names nothing ("Rentals are $40 a day, with a $150 deposit").
    QString sentence;
    // A sum of no unit or kind written right before a word that calls it a rate ("our $3.25 rate").
    bool calledARate = false;
};

// A share: "10%", "ten percent", "20pc", "half off", "a third off".
struct Percentage {
    QString value;
    Span span;
    bool inWords = false;
    QString kind; // as `Amount::kind`
};

// Every way to reach or pay someone.
struct Contact {
    enum class Kind { email, phone, handle, payment, iban, address };
    Kind kind = Kind::email;
    // The address in lower case; a phone number in E.164 form ("+13035550142") when its country
    // is known from a "+" or the North American shape, else its national digits without the
    // trunk zero; "@name" or "$name" in lower case; "venmo:name"; the IBAN without blanks; the
    // street address in lower case with the street word abbreviated ("1450 larimer st").
    QString value;
    Span span;
};

// A number that is no money, by what is written with it; or `untyped`, a number nothing written
// with it says the kind of ("the deposit is 50", "about 5k", "fifteen hundred").
struct Figure {
    enum class Kind { count, measure, date, time, year, postal, label, untyped };
    Kind kind = Kind::untyped;
    QString value;
    Span span;
    // Untyped and priced by what is written with it, before or after: "price: 900", "for 900",
    // "the total is 900", "25 off", "a 600 deposit", "1800 installed".
    bool priced = false;
    bool inWords = false;
    QString alternate; // as `Amount::alternate`
    // The word it is written with, lower case and singular: the unit or the thing counted after
    // it ("sq", "stair", "split"), or the name before a label ("suite"); empty when none.
    QString noun;
    // A measure in a physical unit (length, area, volume, mass, temperature).
    bool physical = false;
    // Counted by the noun before it ("a crew of 4"): a figure listed after it ("and 2 days")
    // gives it no noun; a range's end ("kitchens of 150 to 200 sq ft") does.
    bool owned = false;
    // Written with a word that sets it off from another time ("4 days later", "3 Tage danach"): a
    // number listed before it ("we send 7 and 4 days later") is none of its thing.
    bool offset = false;
    // The period of a rate ("9 rooms a week", "9 Zimmer pro Woche", "每天9个"): "week", "day" as
    // the thing a figure counts is named; empty when it is no rate.
    QString period;
    // The words of its own stretch that say how far a length of time goes ("2 years on labor",
    // "a 5-year finish warranty"), lower case, sorted.
    QList<QString> terms;
    // The half of the day an hour of the day lies in, where its text tells: by its own words ("8
    // pm", "20:00", "8 Uhr abends"), its span ("7.30 to 4.30"), the text's opening hours it falls
    // in, or its list ("1 pm or 2"). Unknown, it is either.
    enum class Half : char { unknown, morning, afternoon };
    Half half = Half::unknown;
    // An hour the words before it say the business is open at ("we're open at noon"), not one it
    // opens, closes or comes by at: any hour inside its opening hours restates them.
    bool openThen = false;
    // A day of a month, the month (1 to 12) whose name is written beside it ("15 září", "Sept
    // 15"); 0 when none is.
    int month = 0;
    // The noun that owns an owned figure, lower case as written ("crew" of "a crew of 6"), or the
    // label a labelled one's line starts with ("crews" of "Crews: 6"); empty otherwise.
    QString owner;
    // Its noun is the label its line starts with, singular ("**Years:** 25", "Crew: 6"): the
    // thing it counts, or the one that owns it.
    bool labelled = false;
    // A year whose clause names a home ("your 1998 house", "maison de 1998"): the only year the
    // customer's year of their house grounds.
    bool ofAHome = false;
    // A length of time under a bound, "below" ("under 2 days", "within 24 hours", "no more than 2
    // days") or "above" ("more than 25 years"): another length than the one it bounds, grounded
    // only by a length under a bound of the same side; empty for none.
    QString bound;
};

// Days of the week a text names: a day ("Saturday", "sábados", "יום שני"), a span of them
// ("Mon–Fri", "de lunes a viernes", "周一至周五") or a word that covers them ("weekdays", "平日"),
// one bit per day as ICU numbers them (bit 1 Sunday … bit 7 Saturday).
struct Day {
    int days = 0;
    Span span;
    // Its own part of the clause says the day is closed or booked: it offers nothing.
    bool closed = false;
    // Its clause says some day is closed or booked: it says no day is open.
    bool nearClosed = false;
    // Its own part of the clause offers, agrees to or books it ("Saturday works", "we can do
    // Saturday", "see you Saturday"): the customer's naming it is no ground, the business's is.
    bool offered = false;
    // Closed by its clause's own words of closing, booking or work denied, not by a wish for the
    // customer's day: a day the business opens, so closed, is the business's word to give.
    bool closing = false;
    // Named by a word for the working days ("weekdays", "ימי חול"), whose days are those of its
    // language's region: it restates the business's own word for them in any language.
    bool workingDays = false;
};

// Something written with a number's characters or words that the reader decided says no figure
// ("一起", "one moment", "on" with nothing priced beside it), and why. Nothing grounds it or holds
// it; a census lists it apart from what was judged.
struct Dismissal {
    Span span;
    QString reason;
};

struct Findings {
    QList<Link> links;
    QList<Amount> amounts;
    QList<Percentage> percentages;
    QList<Contact> contacts;
    QList<Figure> figures;
    QList<Day> days;
    QList<Dismissal> dismissed;
    // Spans of hours whose halves of the day are both told ("7.30 to 4.30", "8 am to 5 pm"), as
    // minutes of the day: where only one half of a bare hour falls in them, it is of that half.
    QList<std::pair<int, int>> openings;
    // The months (1 to 12) the text names as a time of its own ("in November") or with a day
    // ("November 15", "15 de noviembre"): a month of its own is grounded only by one of these.
    QList<int> months;
};

// What the rules know of the business beside the text. Who wrote the text does not change how
// it is read; the gate weighs that when it grounds.
struct Context {
    QList<QString> servicePostalCodes;
};

// The first rules' reading of a view: its e-mail addresses, spelled addresses and links, and
// the spans they took. The findings of the same view go on from it rather than find them again.
struct LinkReading {
    Findings found;
    QList<Span> taken;
};

// Every finding of the view, each figure of it typed; every side's text is read alike.
Findings findingsOf(const View& view, const Context& context);
// The same, going on from `links`, which must be `readLinks` of this very view.
Findings findingsOf(const View& view, const Context& context, LinkReading links);
// The links alone, in the order they stand.
QList<Link> linksOf(const View& view);
LinkReading readLinks(const View& view);

// Whether an entry of the list covers the link, and every address that starts inside it with a
// scheme or "www." too; a link with user information never is.
bool isAllowedLink(const QString& link, const QList<QString>& allowedURLs);

// The same value in a compatible currency (one left unwritten agrees with any), or the same sum
// in cents ("325 cents" is "$3.25"); the same unit: a sum never agrees with a rate, a rate per
// square foot never with one per box, but a rate per visit or job agrees with the sum of one and a
// price each with the rate of the thing its clause names; and kinds that agree, as a fee does with
// the plain price of the thing it is named by.
bool agrees(const Amount& given, const Amount& amount);
// Whether a sum called a rate ("Refinishing is our usual $3.25 rate") is the business's rate
// `rate` of a known unit: the same value and currency, with no word of its clause naming what the
// rate's own clause does not.
bool isTheRateOf(const Amount& sum, const Amount& rate);
// Whether a price of one each names, in its clause, a unit that `other` prices at another value:
// "A site visit is $12 each" beside "$95 per visit" is no visit's price, whatever else is $12 each.
bool eachOfAnotherPricedThing(const Amount& each, const Amount& other);
// Whether a price of one each names, in its clause and in any language, a thing of offer-things.tsv
// that the clause of the business's agreeing price `given` does not: "Le ponçage coûte 12 $ pièce"
// is no price of its "Stair nosing is $12 each".
bool eachOfAnUnnamedThing(const Amount& each, const Amount& given);
// The words the business's plain prices and rates name what they price by, singular and lower
// case: "repair" of "A repair is $45 per bike".
QSet<QString> thingsPricedPlainly(const QList<Amount>& amounts);
// Whether a deposit or a fee names in its clause a thing of `priced` that the sentence of the
// business's agreeing money `given` does not: "Your repair needs a $150 deposit" is no deposit of
// "Rentals are $40 a day, with a $150 deposit" where the business prices a repair otherwise.
bool onAnotherPricedThing(const Amount& amount, const Amount& given, const QSet<QString>& priced);
// Whether money of kind `kind` restates the business's money of kind `given`.
bool kindsAgree(const QString& given, const QString& kind);
// Every amount, percentage and untyped number of `reworded` is one of `given`: each amount agrees
// with one as `agrees` has it and writes a currency where that one does. A rewording may not make
// an area money ("450 square feet" into "450 per sq ft") nor change a rate's unit.
bool keepsMoney(const Findings& given, const Findings& reworded);
// Every number the findings hold, sorted; one read from words is marked as such.
QList<QString> valuesOf(const Findings& findings);

// The text with each amount, percentage and untyped number put as `marker`.
QString withMoneyMasked(const QString& text, const QString& marker);

// "$1,250.00" → "1250", "12,5" → "12.5": thousands groups joined, a fraction kept unless zero.
QString normalizedNumber(const QString& text);
// The width of the decimal digit (Unicode Nd) at `at`, or 0; inline for ASCII, which is asked of
// nearly every character of a reply.
qsizetype digitWidthPastAscii(const QString& text, qsizetype at);
[[gnu::always_inline]] inline qsizetype digitWidthAt(const QString& text, qsizetype at) {
    if (at >= 0 && at < text.size() && text[at].unicode() < 0x80)
        return text[at] >= u'0' && text[at] <= u'9' ? 1 : 0;
    return digitWidthPastAscii(text, at);
}

// How many words a text has: its words between blanks, and in a script written without spaces
// (Chinese, Japanese, Thai…) the words ICU's dictionaries find in it.
qsizetype wordCount(const QString& text);
// Whether a character is of a script written without spaces between its words.
bool isUnspacedLetter(QChar c);
// The end of the word ICU's dictionaries find at `at` in such a script, or `at` when none starts there.
qsizetype dictionaryWordEnd(const QString& text, qsizetype at);

} // namespace orvane::gate

namespace orvane::gate {

// The text without the remnants of local models (reasoning and tool-call blocks, special tokens,
// code fences), without lines of data and links the list does not allow, and without surplus
// spacing, again until nothing changes; every other unit as written. Null when it never settles.
QString withoutRemovals(const QString& text, const QList<QString>& allowedURLs, bool* removedLinks = nullptr,
                        bool* removedData = nullptr);

// The same, with the view of the settled text and its links as the last pass read them, so that
// judging it reads them once.
struct Settled {
    QString text;
    std::optional<View> view;
    LinkReading links;
};
Settled settledWithoutRemovals(const QString& text, const QList<QString>& allowedURLs, bool* removedLinks,
                               bool* removedData);

} // namespace orvane::gate
