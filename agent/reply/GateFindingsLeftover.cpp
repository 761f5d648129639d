// The reply gate's last rules: a number nobody types beside a currency, and every figure the
// rules before left unread.

#include "agent/reply/GateFindingsParts.h"

#include "agent/reply/GateVocabulary.h"

#include <algorithm>
#include <functional>

#include <unicode/uchar.h>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::reader {

namespace {

// Whether a listed short number word stands before the decimal point of a language it is listed
// in: Vietnamese "không phẩy năm" is 0.5.
bool beforeDecimalPointOfItsLanguage(const QString& lowerShort, const QString& lowerNext) {
    if (lowerNext.isEmpty())
        return false;
    const QStringList languages = vocabulary::shortNumberLanguagesOf(lowerShort);
    return std::any_of(languages.begin(), languages.end(), [&](const QString& language) {
        return lexicon::isDecimalPointOf(language, lowerNext);
    });
}

// Whether a listed short number word is the whole answer after a copula of a language it is
// listed in: "Sono sette." or "Det är sex." to a price or a count names that figure, though the
// same word elsewhere is an everyday word ("sette" is Norwegian for to set).
bool answersCopulaOfItsLanguage(const QString& lowerShort, const QString& lowerBefore, const QString& text,
                                qsizetype end) {
    if (lowerBefore.isEmpty())
        return false;
    qsizetype at = end;
    while (at < text.size() && text[at].isSpace() && text[at] != u'\n')
        ++at;
    if (at < text.size() && text[at] != u'\n' && !u".!?;:,\u2026"_s.contains(text[at]))
        return false;
    const QStringList languages = vocabulary::shortNumberLanguagesOf(lowerShort);
    return std::any_of(languages.begin(), languages.end(), [&](const QString& language) {
        return vocabulary::isCopulaOf(lowerBefore, language);
    });
}

// Whether a short number word counts the thing right after it because its clause is plainly of a
// language that writes it as that number and not as an everyday word: of that language's frame
// words the clause holds the most ("Nous avons dix camions", "Mamy sto klientów", "We hebben elf
// busjes"), while "Sto arrivando" holds none of Polish or Czech and "Ti chiamiamo" is Italian, whose
// "ti" is no ten. A frame word after it is no thing it counts ("due on completion", "Il sei tu"),
// nor is it a count where it is capitalised inside its clause, a name ("Ask for Ti"). One is an
// article as often as a count, and is left to the rules before.
bool countsInClauseOfItsLanguage(const QString& lowerShort, qint64 value, const QString& text,
                                 qsizetype start, qsizetype end) {
    if (value <= 1 || end >= text.size() || text[end] != u' ')
        return false;
    // Right after digits it is their thing ("25 năm", 25 years), no number of its own.
    qsizetype before = start;
    while (before > 0 && text[before - 1] == u' ')
        --before;
    if (before > 0 && text[before - 1].isDigit())
        return false;
    const QString next = wordAfter(text, end).toLower();
    if (next.isEmpty() ||
        !std::all_of(next.begin(), next.end(), [](QChar c) { return c.isLetter() || c.isMark(); }) ||
        !vocabulary::clauseLanguagesOf(next).isEmpty())
        return false;
    const auto isBound = [](QChar c) {
        return c == u'\n' || u".!?;:,()\"\u00AB\u00BB\u201C\u201D"_s.contains(c);
    };
    qsizetype clauseStart = start;
    while (clauseStart > 0 && !isBound(text[clauseStart - 1]))
        --clauseStart;
    qsizetype clauseEnd = end;
    while (clauseEnd < text.size() && !isBound(text[clauseEnd]))
        ++clauseEnd;
    qsizetype first = clauseStart;
    while (first < start && !text[first].isLetter())
        ++first;
    if (text[start].isUpper() && first < start)
        return false;
    QHash<QString, int> tally;
    for (qsizetype k = clauseStart; k < clauseEnd;) {
        qsizetype wordEnd = k;
        while (wordEnd < clauseEnd && (text[wordEnd].isLetter() || text[wordEnd].isMark()))
            ++wordEnd;
        if (wordEnd > k && k != start) {
            const QString lower = text.mid(k, wordEnd - k).toLower();
            const QStringList& languages = vocabulary::clauseLanguagesOf(lower);
            for (const QString& language :
                 languages.isEmpty() ? vocabulary::weEndingLanguagesOf(lower) : languages)
                ++tally[language];
        }
        k = std::max(wordEnd, k + 1);
    }
    int most = 0;
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        most = std::max(most, it.value());
    if (most == 0)
        return false;
    const QStringList& everyday = vocabulary::clauseLanguagesOf(lowerShort);
    if (std::any_of(everyday.begin(), everyday.end(),
                    [&](const QString& language) { return tally.value(language) >= most; }))
        return false;
    const QStringList writers =
        vocabulary::shortNumberLanguagesOf(lowerShort) + lexicon::numberWordLanguagesOf(lowerShort);
    return std::any_of(writers.begin(), writers.end(),
                       [&](const QString& language) { return tally.value(language) == most; });
}

// Whether a number word is an hour because a lead of a language that writes it leads it as one,
// a word or two right before it: "alle sei", "klockan sex", "alle otto", "a las once", "um elf".
bool hourLedInItsLanguage(const QString& lowerNumber, const QString& text, qsizetype start) {
    qsizetype beforeStart = start;
    const QString before = wordBefore(text, start, &beforeStart).toLower();
    if (before.isEmpty())
        return false;
    const QStringList languages =
        vocabulary::shortNumberLanguagesOf(lowerNumber) + lexicon::numberWordLanguagesOf(lowerNumber);
    std::optional<QString> pair;
    return std::any_of(languages.begin(), languages.end(), [&](const QString& language) {
        if (vocabulary::leadsHourWordOf(before, language))
            return true;
        if (!pair)
            pair = wordBefore(text, beforeStart).toLower() + u' ' + before;
        return vocabulary::leadsHourWordOf(*pair, language);
    });
}

} // namespace

namespace {

// A currency name after a token that is a number nobody types ("1e3 dollars", "0x75 dollars",
// "1. dollars" from "⒈", "M dollars" from "Ⅿ", "XII euros"): the reader cannot type its value,
// so it is an unknown figure beside money, held unless the business wrote the same.
bool isRomanNumeral(QStringView token) {
    return !token.isEmpty() && std::all_of(token.begin(), token.end(), [](QChar c) {
        return c == u'I' || c == u'V' || c == u'X' || c == u'L' || c == u'C' || c == u'D' || c == u'M';
    });
}

// Spans kept sorted and merged, so that whether a span meets any of them is a binary search:
// the last rule asks it of every word.
class SpanSet {
public:
    void add(const Span& span) {
        if (span.start < span.end)
            m_spans.append(span);
        m_sorted = false;
    }

    bool meets(const Span& span) {
        if (span.start >= span.end)
            return false;
        settle();
        const auto after = std::upper_bound(m_spans.begin(), m_spans.end(), span.start,
                                            [](qsizetype at, const Span& s) { return at < s.end; });
        return after != m_spans.end() && after->start < span.end;
    }

private:
    void settle() {
        if (m_sorted)
            return;
        std::sort(m_spans.begin(), m_spans.end(),
                  [](const Span& a, const Span& b) { return a.start < b.start; });
        QList<Span> merged;
        for (const Span& span : m_spans) {
            if (!merged.isEmpty() && span.start <= merged.last().end)
                merged.last().end = std::max(merged.last().end, span.end);
            else
                merged.append(span);
        }
        m_spans = std::move(merged);
        m_sorted = true;
    }

    QList<Span> m_spans;
    bool m_sorted = true;
};

} // namespace

void untypedBeforeCurrencyRule(Scan& scan) {
    const QString& text = scan.text;
    for (qsizetype at = 1; at < text.size(); ++at) {
        if (text[at - 1] != u' ' || !isLetter(text[at]))
            continue;
        // The figure before the word first: it is cheap to look at, a currency is not.
        qsizetype tokenEnd = at - 1;
        qsizetype tokenStart = tokenEnd;
        while (tokenStart > 0 && !text[tokenStart - 1].isSpace())
            --tokenStart;
        const QStringView token = QStringView(text).mid(tokenStart, tokenEnd - tokenStart);
        // Digits, or characters of numeric value the view keeps ("Ⅻ euros").
        const bool numeric = std::any_of(token.begin(), token.end(), [](QChar c) {
            return c.isDigit() ||
                   (c.unicode() >= 0x80 && u_getNumericValue(c.unicode()) != U_NO_NUMERIC_VALUE);
        });
        if (!numeric && !isRomanNumeral(token))
            continue;
        const std::optional<lexicon::CurrencyMatch> currency = currencyWordAt(text, at, true);
        if (!currency)
            continue;
        const Span span{tokenStart, currency->end};
        const bool read = std::any_of(scan.found.amounts.begin(), scan.found.amounts.end(),
                                      [&](const Amount& amount) { return amount.span.overlaps(span); });
        if (read)
            continue;
        scan.found.figures.append({Figure::Kind::untyped, token.toString().toLower(), span, true});
        scan.taken.append(span);
        at = currency->end;
    }
}

// "within an hour", "en una hora", "innerhalb einer Stunde", "en une demi-heure": the article at
// [at, end) after a word or two that lead a length, before a unit of time, is the length of one (or a
// half), as its digits would be; "in a moment" names no unit and stays prose, and a minute is left
// to the idiom ("in a minute"). Where it finds one, the end of its span; else -1.
namespace {

bool isElision(QChar c) {
    return c == u'\'' || c == u'\u2019';
}

// Whether money or a share follows the length at `span` in its clause: the length is that one's
// condition ("Rush jobs within a week add 15%"), which the money's own grounding judges.
bool conditionsMoneyAfter(const Scan& scan, const Span& span) {
    const Span clause = clauseOf(scan.text, span);
    const auto after = [&](const auto& finding) {
        return finding.span.start >= span.end && finding.span.start < clause.end;
    };
    return std::any_of(scan.found.percentages.begin(), scan.found.percentages.end(), after) ||
           std::any_of(scan.found.amounts.begin(), scan.found.amounts.end(), after);
}

// Whether a length of time ends right before `at`, blanks aside: one read already, or a unit of
// time's word ("a year" of "a year and a month", which no lead made a length).
bool lengthEndsAt(const Scan& scan, qsizetype at) {
    if (!vocabulary::timeName(wordBefore(scan.text, at).toLower()).isEmpty())
        return true;
    while (at > 0 && scan.text[at - 1] == u' ')
        --at;
    return std::any_of(scan.found.figures.begin(), scan.found.figures.end(), [&](const Figure& figure) {
        return figure.span.end == at && vocabulary::takesLengthOfOne(figure.noun);
    });
}

qsizetype lengthAfterArticle(Scan& scan, qsizetype at, qsizetype end) {
    const QString& text = scan.text;
    qsizetype leadStart = at;
    const QString lead = wordBefore(text, at, &leadStart).toLower();
    // A lead of two words ends in a word that leads nothing alone: "dentro de un día".
    const QString article = text.mid(at, end - at).toLower();
    const bool led =
        vocabulary::leadsLength(lead) ||
        (!lead.isEmpty() && vocabulary::leadsLength(wordBefore(text, leadStart).toLower() + u' ' + lead)) ||
        vocabulary::leadsLengthBeforeArticle(lead, article) ||
        (vocabulary::joinsLengths(lead) && lengthEndsAt(scan, leadStart));
    // With no lead, a comparative of a word or two right after the unit's word says it is a length
    // ("a week longer", "une heure de plus"); looked up before the unit is read, as most articles
    // have neither.
    if (!led) {
        qsizetype unitWordEnd = end;
        (void)wordAfter(text, end, &unitWordEnd);
        qsizetype followEnd = unitWordEnd;
        const QString follow = wordAfter(text, unitWordEnd, &followEnd).toLower();
        if (follow.isEmpty() ||
            (!vocabulary::followsLength(follow) &&
             !vocabulary::followsLength(follow + u' ' + wordAfter(text, followEnd).toLower())))
            return -1;
    }
    // An article elided onto its noun: "entro un'ora".
    qsizetype unitStart = end < text.size() && isElision(text[end]) ? end + 1 : end;
    bool halved = false;
    // "une demi-heure", "einer halben Stunde"
    qsizetype halfEnd = end;
    if (vocabulary::isHalfOfLength(wordAfter(text, end, &halfEnd).toLower())) {
        halved = true;
        unitStart = halfEnd < text.size() && text[halfEnd] == u'-' ? halfEnd + 1 : halfEnd;
    }
    std::optional<Unit> unit = unitAt(text, unitStart);
    // "eines Monats": a case of the unit's word that the unit reader does not know; "en time": a
    // unit only after its own language's article.
    if (!unit || !unit->known) {
        qsizetype wordEnd = unitStart;
        const QString word = wordAfter(text, unitStart, &wordEnd).toLower();
        QString name = vocabulary::unitOfLengthWord(word);
        if (name.isEmpty())
            name = vocabulary::ownLengthUnit(article, word);
        if (!name.isEmpty())
            unit = Unit{name, wordEnd, true};
    }
    if (!unit || !unit->known || !vocabulary::takesLengthOfOne(unit->name))
        return -1;
    // "an hour and a half", "una hora y media": one and a half of the unit.
    qsizetype lengthEnd = unit->end;
    if (!halved) {
        qsizetype secondEnd = unit->end;
        const QString first = wordAfter(text, unit->end, &secondEnd).toLower();
        qsizetype thirdEnd = secondEnd;
        const QString two = first + u' ' + wordAfter(text, secondEnd, &thirdEnd).toLower();
        if (!first.isEmpty() && vocabulary::addsHalfToLength(two)) {
            lengthEnd = thirdEnd;
        } else if (!first.isEmpty() && thirdEnd > secondEnd) {
            qsizetype fourthEnd = thirdEnd;
            if (vocabulary::addsHalfToLength(two + u' ' + wordAfter(text, thirdEnd, &fourthEnd).toLower()))
                lengthEnd = fourthEnd;
        }
    }
    bool andAHalf = lengthEnd > unit->end;
    // The number words' rule reads "a half" as a share of its own before this one: the share is
    // this length's.
    if (andAHalf && !scan.isTaken(Span{at, unit->end})) {
        const Span tail{unit->end, lengthEnd};
        const auto share =
            std::find_if(scan.found.figures.begin(), scan.found.figures.end(), [&](const Figure& f) {
                return f.kind == Figure::Kind::untyped && f.value.endsWith(u'%') &&
                       tail.start <= f.span.start && f.span.end <= tail.end;
            });
        if (share != scan.found.figures.end()) {
            scan.taken.removeOne(share->span);
            scan.found.figures.erase(share);
        }
    }
    // A half that another rule keeps leaves the unit a length of one, as it was read without it.
    if (andAHalf && scan.isTaken(Span{unit->end, lengthEnd})) {
        andAHalf = false;
        lengthEnd = unit->end;
    }
    const Span span{at, lengthEnd};
    if (scan.isTaken(span))
        return -1;
    // A length before money or a share of its clause is that one's condition.
    if (conditionsMoneyAfter(scan, span))
        return -1;
    Figure figure{Figure::Kind::measure, halved ? u"0.5"_s : andAHalf ? u"1.5"_s : u"1"_s, span, false, true};
    figure.noun = unit->name;
    // Half an hour is its minutes, as the business writes it ("30 minutes"), and so is an hour and
    // a half.
    if ((halved || andAHalf) && unit->name == u"hour"_s) {
        figure.value = halved ? u"30"_s : u"90"_s;
        figure.noun = u"minute"_s;
    }
    scan.found.figures.append(figure);
    scan.taken.append(span);
    return lengthEnd;
}

// "anderthalb Stunden", "anderhalf uur": a word for one and a half at `at` right before a unit of
// time is that length, an hour's as its 90 minutes. Read wherever it stands, with or without a
// lead: with no figure of its own it would pass as prose. Where it finds one, the end of its span;
// else -1.
qsizetype oneAndAHalfAt(Scan& scan, qsizetype at) {
    const QString& text = scan.text;
    if (!vocabulary::mayStartOneAndAHalf(text[at]))
        return -1;
    qsizetype end = at;
    const QStringView word = wordViewAfter(text, at, &end);
    if (!vocabulary::mayBeOneAndAHalf(word) || end + 1 >= text.size() || text[end] != u' ' ||
        !vocabulary::isOneAndAHalf(word.toString().toLower()))
        return -1;
    std::optional<Unit> unit = unitAt(text, end + 1);
    if (!unit || !unit->known) {
        qsizetype wordEnd = end + 1;
        if (const QString name = vocabulary::unitOfLengthWord(wordAfter(text, end + 1, &wordEnd).toLower());
            !name.isEmpty())
            unit = Unit{name, wordEnd, true};
    }
    if (!unit || !unit->known || !vocabulary::takesLengthOfOne(unit->name))
        return -1;
    const Span span{at, unit->end};
    if (scan.isTaken(span))
        return -1;
    const bool hours = unit->name == u"hour"_s;
    Figure figure{Figure::Kind::measure, hours ? u"90"_s : u"1.5"_s, span, false, true};
    figure.noun = hours ? u"minute"_s : unit->name;
    scan.found.figures.append(figure);
    scan.taken.append(span);
    return unit->end;
}

// "w ciągu roku", "в течение года", "протягом року", "během roku": a lead at `at`, in a language
// that writes no article, right before a unit of time in its case is the length of one, as "within
// a year" is. Where it finds one, the end of its span; else -1.
qsizetype bareLengthAt(Scan& scan, qsizetype at) {
    const QString& text = scan.text;
    const QStringView rest = QStringView(text).sliced(at);
    qsizetype leadEnd = -1;
    for (const QString& lead : vocabulary::bareLengthLeads()) {
        if (rest.startsWith(lead, Qt::CaseInsensitive) &&
            (lead.size() == rest.size() || !isLetter(rest[lead.size()]))) {
            leadEnd = at + lead.size();
            break;
        }
    }
    if (leadEnd < 0 || leadEnd >= text.size() || text[leadEnd] != u' ')
        return -1;
    qsizetype unitStart = leadEnd + 1;
    qsizetype unitEnd = unitStart;
    QString name = vocabulary::unitOfLengthWord(wordAfter(text, unitStart, &unitEnd).toLower());
    if (name.isEmpty()) {
        const std::optional<Unit> unit = unitAt(text, unitStart);
        if (!unit || !unit->known)
            return -1;
        name = unit->name;
        unitEnd = unit->end;
    }
    if (!vocabulary::takesLengthOfOne(name))
        return -1;
    // "Pracujemy w ciągu dnia": the daytime the business works in, no length.
    if (name == u"day"_s && vocabulary::worksInTheDaytime(wordBefore(text, at).toLower()))
        return -1;
    const Span span{unitStart, unitEnd};
    if (scan.isTaken(span))
        return -1;
    // As after an article: a length before money or a share of its clause is that one's condition.
    if (conditionsMoneyAfter(scan, span))
        return -1;
    Figure figure{Figure::Kind::measure, u"1"_s, span, false, true};
    figure.noun = name;
    scan.found.figures.append(figure);
    scan.taken.append(span);
    return unitEnd;
}

} // namespace

void articleBeforeCurrencyRule(Scan& scan) {
    const QString& text = scan.text;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // Only a word's first letter that starts a lead or an article is looked at further.
        if (at > 0 && isLetter(text[at - 1]))
            continue;
        if (vocabulary::mayStartBareLengthLead(QStringView(text).sliced(at))) {
            if (const qsizetype lengthEnd = bareLengthAt(scan, at); lengthEnd > 0) {
                at = lengthEnd - 1;
                continue;
            }
        }
        if (const qsizetype lengthEnd = oneAndAHalfAt(scan, at); lengthEnd > 0) {
            at = lengthEnd - 1;
            continue;
        }
        if (!vocabulary::mayStartArticle(text[at]))
            continue;
        qsizetype end = at;
        QStringView word = wordViewAfter(text, at, &end);
        if (end <= at)
            continue;
        // "un'ora", "un’ora": the article glued by its elision reads as a length only.
        if (const qsizetype elision = word.indexOf(u'\'');
            elision > 0 || (end < text.size() && isElision(text[end]))) {
            if (elision > 0)
                end = at + elision;
            word = QStringView(text).sliced(at, end - at);
            if (end + 1 < text.size() && isLetter(text[end + 1]) && word.size() <= 3 &&
                vocabulary::mayBeArticle(word) && vocabulary::isArticle(word.toString().toLower())) {
                if (const qsizetype lengthEnd = lengthAfterArticle(scan, at, end); lengthEnd > 0)
                    at = lengthEnd - 1;
            }
            continue;
        }
        // An article is a short word before a blank and a word (a currency by its name, not its
        // sign: "a $450 bonus" is the number's); most words are passed over without a copy.
        if (word.size() > 6 || end + 1 >= text.size() || text[end] != u' ' || !isLetter(text[end + 1]) ||
            !vocabulary::mayBeArticle(word) || !vocabulary::isArticle(word.toString().toLower()))
            continue;
        qsizetype nameEnd = end;
        const QStringView next = wordViewAfter(text, end, &nameEnd);
        std::optional<lexicon::CurrencyMatch> currency;
        if (lexicon::mayBeCurrencyWord(next))
            currency = currencyWordAt(text, end, false);
        if (!currency) {
            const QString name = next.toString().toLower();
            if (const QString code = vocabulary::currencyAfterArticle(word.toString().toLower(), name);
                !code.isEmpty())
                currency = lexicon::CurrencyMatch{code, nameEnd};
        }
        if (!currency) {
            // An article is read once: before no currency, it may begin a length of time.
            if (const qsizetype lengthEnd = lengthAfterArticle(scan, at, end); lengthEnd > 0)
                at = lengthEnd - 1;
            continue;
        }
        if (currency->end < text.size() && isLetter(text[currency->end]))
            continue;
        qsizetype past = currency->end;
        while (past < text.size() && text[past] == u' ')
            ++past;
        // "a dollar fifty", "un euro 50": the number after is the figure's, read by its own rule.
        if (past < text.size() &&
            (text[past].isDigit() || lexicon::numberWord(wordAfter(text, past).toLower()) >= 0))
            continue;
        const Span span{at, currency->end};
        if (scan.isTaken(span) || lexicon::inNumberIdiom(text, at))
            continue;
        Amount amount{u"1"_s, currency->currency, {}, span, true};
        scan.found.amounts.append(amount);
        scan.taken.append(span);
        at = currency->end - 1;
    }
}

namespace {

// Whether `c` is a character of a half ("半"); the list is tried only from its lowest character,
// so that the text's plain letters never look it up.
bool isCjkHalf(QChar c) {
    static const char16_t lowest = [] {
        const QString& halves = vocabulary::cjkHalves();
        char16_t least = 0xFFFF;
        for (const QChar half : halves)
            least = std::min(least, half.unicode());
        return least;
    }();
    return c.unicode() >= lowest && vocabulary::cjkHalves().contains(c);
}

// The numeric value of the code point at `at` that is no decimal digit ("❷", "⓴", "〢", "፲",
// "𝍢"), and its width; Chinese and Japanese numerals are read as numerals, not here.
std::optional<double> numericValueAt(const QString& text, qsizetype at, qsizetype* width) {
    const QChar c = text[at];
    if (c.unicode() < 0x80 || lexicon::cjkNumeral(c) || vocabulary::cjkHalves().contains(c) ||
        (c.category() == QChar::Letter_Other && c.script() == QChar::Script_Han))
        return std::nullopt;
    char32_t code = c.unicode();
    *width = 1;
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(c, text[at + 1]);
        *width = 2;
    }
    const double value = u_getNumericValue(UChar32(code));
    if (value == U_NO_NUMERIC_VALUE)
        return std::nullopt;
    return value;
}

int romanDigitValue(QChar c) {
    switch (c.unicode()) {
    case u'I':
        return 1;
    case u'V':
        return 5;
    case u'X':
        return 10;
    case u'L':
        return 50;
    case u'C':
        return 100;
    case u'D':
        return 500;
    case u'M':
        return 1000;
    default:
        return 0;
    }
}

// What makes a short everyday word a number: a currency, a percent word or sign, or a unit right
// after it ("sex dollar", "on bin lira", "due metri", "tre euro al metro quadro").
bool beforeMoneyOrUnit(const QString& text, qsizetype end) {
    qsizetype at = end;
    while (at < text.size() && text[at] == u' ')
        ++at;
    if (at >= text.size())
        return false;
    // A sign glued to the digits after it is theirs: "ni $3.25" is Swahili "is" before a price.
    if (text[at].category() == QChar::Symbol_Currency)
        return digitWidthAt(text, at + 1) == 0;
    if (text[at] == u'%' || currencyWordAt(text, at, true))
        return true;
    const QString word = wordAfter(text, at).toLower();
    return vocabulary::isCurrencyBesideWord(word) || isPercentWord(word) ||
           lexicon::physicalUnitEnd(text, at) > at;
}

inline bool isHangulSyllable(QChar c) {
    return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
}

// `isIdeographic`, told at once for the letters below Hangul's jamo.
inline bool isIdeograph(QChar c) {
    return c.unicode() >= 0x1100 && isIdeographic(c);
}

// Whether a word of one script ends where one of another starts ("ที่ສີ່ສິບ"); ASCII is Latin.
inline bool scriptsPart(QChar before, QChar after) {
    if (before.unicode() < 0x80 && after.unicode() < 0x80)
        return false;
    const QChar::Script a = before.script();
    const QChar::Script b = after.script();
    if (a == b || a <= QChar::Script_Common || b <= QChar::Script_Common)
        return false;
    // An ASCII letter inside a word of another script is a lookalike ("адзiн"), but Thai is
    // written without blanks after anything.
    if (before.unicode() < 0x80 || after.unicode() < 0x80)
        return (before.unicode() < 0x80 ? b : a) == QChar::Script_Thai;
    return true;
}

// A currency or a percent right after `end`.
bool beforeCurrency(const QString& text, qsizetype end) {
    qsizetype at = end;
    while (at < text.size() && text[at] == u' ')
        ++at;
    return at < text.size() &&
           (text[at].category() == QChar::Symbol_Currency || text[at] == u'%' ||
            currencyWordAt(text, at, true) || isPercentWord(wordAfter(text, at).toLower()));
}

// Whether a currency's sign or word stands right before `start`, only blanks between ("₹छयसट्ठी",
// "रु छयसट्ठी").
bool afterCurrency(const QString& text, qsizetype start) {
    qsizetype at = start;
    while (at > 0 && text[at - 1] == u' ')
        --at;
    if (at > 0 && text[at - 1].category() == QChar::Symbol_Currency)
        return true;
    qsizetype wordStart = at;
    const QString before = wordBefore(text, at, &wordStart);
    if (before.isEmpty() || wordStart + before.size() != at)
        return false;
    const std::optional<lexicon::CurrencyMatch> currency = currencyWordAt(text, wordStart, false);
    return currency && currency->end == at;
}

// Whether a month's name stands right beside the ordinal at `span`: before it ("June second",
// "June the second"), or after it alone or after a joining word ("the second of June", "el
// primero de abril", "le premier avril"). Blanks only between them: a month elsewhere in the
// clause dates something else ("the second coat in June").
bool standsByMonth(const QString& text, const Span& span) {
    const auto onlyBlanks = [&](qsizetype from, qsizetype to) {
        return std::all_of(text.begin() + from, text.begin() + to, [](QChar c) { return c == u' '; });
    };
    qsizetype start = span.start;
    QString before = wordBefore(text, start, &start);
    if (!before.isEmpty() && onlyBlanks(start + before.size(), span.start) &&
        vocabulary::isArticleByMonth(before.toLower())) {
        const qsizetype theStart = start;
        before = wordBefore(text, theStart, &start);
        if (!onlyBlanks(start + before.size(), theStart))
            before.clear();
    }
    if (!before.isEmpty() && onlyBlanks(start + before.size(), span.start) && isMonth(before))
        return true;
    qsizetype from = span.end;
    for (int words = 0; words < 2; ++words) {
        qsizetype next = from;
        const QString after = wordAfter(text, from, &next);
        if (after.isEmpty() || !onlyBlanks(from, next - after.size()))
            return false;
        if (isMonth(after))
            return true;
        if (!vocabulary::joinsMonth(after.toLower()))
            return false;
        from = next;
    }
    return false;
}

// Whether the ordinal at `span` qualifies a thing that is no time: the word right after it is a
// noun ("the second coat"), not a month, a day of the week, a unit of time ("the second week"),
// a joining word nor the clause's end.
bool qualifiesAThing(const QString& text, const Span& span) {
    qsizetype next = span.end;
    const QString after = wordAfter(text, span.end, &next).toLower();
    if (after.isEmpty() || text.mid(span.end, next - after.size() - span.end).trimmed().size() > 0)
        return false;
    if (isMonth(after) || isTimeCue(after) || isFunctionWord(after) || vocabulary::isListJoiner(after))
        return false;
    return !vocabulary::isTimeAfterOrdinal(vocabulary::figureNounName(after));
}

// Whether a month's name stands anywhere in the clause of `span`.
bool monthInClause(const QString& text, const Span& span) {
    const Span clause = clauseOf(text, span);
    for (qsizetype at = clause.start; at < clause.end;) {
        qsizetype next = at;
        const QString word = wordAfter(text, at, &next);
        if (word.isEmpty()) {
            ++at;
            continue;
        }
        if (isMonth(word))
            return true;
        at = next;
    }
    return false;
}

// Whether an ordinal at `start` is written as a date's day: after an article ("the eleventh",
// "op de vijftiende"), beside a month ("the first of April"), or with a month elsewhere in its
// clause unless it qualifies a thing ("June first or the second", but "the second coat in June").
bool isOrdinalCued(const QString& text, const Span& span) {
    // "the second coat" is no date; "the eleventh" is.
    const qint64 value = lexicon::ordinalWord(text.mid(span.start, span.end - span.start).toLower());
    if (vocabulary::isDefiniteArticle(wordBefore(text, span.start).toLower()) && value > 3)
        return true;
    // So is one before the word for day, which languages without articles write alone ("ayın
    // onuncu günü", "the tenth day").
    if (value > 3 && vocabulary::figureNounName(wordAfter(text, span.end).toLower()) == u"day"_s)
        return true;
    return standsByMonth(text, span) || (!qualifiesAThing(text, span) && monthInClause(text, span));
}

} // namespace

// "خمسة وتسعين" (95), "مئة وخمسة وتسعين" (195): number words read one by one, the next joined to the
// one before by an "and" glued to it, are one number, written from the hundreds down with the units
// before the tens. The joined figure is written with what the last one is ("دولار" makes it money).
void joinGluedAnd(const QString& text, QList<Figure>& figures) {
    QList<qsizetype> words;
    for (qsizetype k = 0; k < figures.size(); ++k) {
        if (figures[k].inWords)
            words.append(k);
    }
    if (words.size() < 2)
        return;
    std::sort(words.begin(), words.end(),
              [&](qsizetype a, qsizetype b) { return figures[a].span.start < figures[b].span.start; });
    QList<qsizetype> joinedAway;
    for (qsizetype k = 1; k < words.size(); ++k) {
        Figure& before = figures[words[k - 1]];
        Figure& after = figures[words[k]];
        if (after.span.start != before.span.end + 1 || text[before.span.end] != u' ' ||
            !vocabulary::startsWithGluedAnd(
                QStringView(text).sliced(after.span.start, after.span.end - after.span.start)))
            continue;
        bool ok = false;
        const qint64 earlier = before.value.toLongLong(&ok);
        bool alsoOk = false;
        const qint64 later = after.value.toLongLong(&alsoOk);
        const bool tens =
            later >= 20 && later <= 90 && later % 10 == 0 && earlier % 100 >= 1 && earlier % 100 <= 9;
        const bool below = (earlier >= 100 && earlier % 100 == 0 && later < 100) ||
                           (earlier >= 1000 && earlier % 1000 == 0 && later < 1000);
        if (!ok || !alsoOk || earlier < 1 || later < 1 || (!tens && !below))
            continue;
        after.value = QString::number(earlier + later);
        after.alternate.clear();
        after.span.start = before.span.start;
        joinedAway.append(words[k - 1]);
    }
    std::sort(joinedAway.begin(), joinedAway.end(), std::greater<>());
    for (const qsizetype k : joinedAway)
        figures.removeAt(k);
}

// What no rule before read is still a figure: digits of any script, glued to letters or not, a
// number word or a fraction word alone, a Chinese or Japanese numeral outside the words that say
// no figure. Each is untyped, so it goes out only if the same figure stands in the grounds.
void leftoverRule(Scan& scan) {
    const QString& text = scan.text;
    // Only the findings count: a span a rule took without a finding ("30" of "9:30") is read here.
    SpanSet read;
    const auto add = [&](const auto& list) {
        for (const auto& finding : list)
            read.add(finding.span);
    };
    add(scan.found.links);
    add(scan.found.amounts);
    add(scan.found.percentages);
    add(scan.found.contacts);
    add(scan.found.figures);
    add(scan.found.days); // "thứ Bảy", "sexta": a day's name holds a number word
    // What a rule read as no figure, with its reason ("12月", a month's name).
    add(scan.found.dismissed);
    // The word a figure is written with is read with it; one that is a number word too ("6 mil",
    // "3 połowę") is part of its figure.
    for (Figure& figure : scan.found.figures) {
        if (figure.noun.isEmpty())
            continue;
        qsizetype at = figure.span.end;
        while (at < text.size() && (text[at] == u' ' || text[at] == u'-'))
            ++at;
        if (QStringView(text).mid(at, figure.noun.size()).compare(figure.noun, Qt::CaseInsensitive) != 0)
            continue;
        // A numeral is no figure's noun ("undici〢円"): it is read as a figure below.
        if (at < text.size() && u_getNumericValue(text[at].unicode()) != U_NO_NUMERIC_VALUE)
            continue;
        qsizetype end = at + figure.noun.size();
        while (end < text.size() && text[end].isLetter() && text[end].unicode() < 0x3000)
            ++end;
        // The noun is of one script: "Thursdayที่ໜຶ່ງ" is a word and a number of others.
        for (qsizetype k = at + 1; k < end; ++k) {
            if (scriptsPart(text[k - 1], text[k])) {
                end = k;
                break;
            }
        }
        const QString word = text.mid(at, end - at).toLower();
        if (lexicon::numberPart(word) >= 0 || !vocabulary::fractionShare(word).isEmpty())
            figure.span.end = end;
        // An ordinal or a short number word after it is a figure of its own ("twenty-eighth",
        // "altı yüz kırk"), read below.
        else if (lexicon::ordinalWord(word) >= 0 || lexicon::shortNumberWord(word) >= 0 ||
                 vocabulary::shortNumber(word) || lexicon::quantityWord(word) >= 0 ||
                 lexicon::inflectedNumberWord(word) >= 0 || lexicon::anyLanguageNumberWord(word) >= 0)
            continue;
        read.add({at, end});
    }
    const auto isRead = [&](const Span& span) { return read.meets(span); };
    bool lastWordRead = false; // the word before is a number word read as a figure
    qsizetype i = 0;
    while (i < text.size()) {
        if (digitWidthAt(text, i)) {
            qsizetype end = i;
            QString digits;
            while (const qsizetype w = digitWidthAt(text, end)) {
                const char32_t c =
                    w == 2 ? QChar::surrogateToUcs4(text[end], text[end + 1]) : text[end].unicode();
                digits.append(QChar(u'0' + QChar::digitValue(c)));
                end += w;
            }
            const Span span{i, end};
            if (isRead(span)) {
                i = end;
                continue;
            }
            // The minutes of a time read before them ("9:30", "7 h 30", "16h30") are its own:
            // the time is then the hour and the minutes.
            Figure* time = nullptr;
            if (digits.size() == 2) {
                for (Figure& figure : scan.found.figures) {
                    if (figure.kind != Figure::Kind::time || figure.span.end > i || i - figure.span.end > 3)
                        continue;
                    const QString gap = text.mid(figure.span.end, i - figure.span.end).toLower();
                    if (!gap.isEmpty() && std::all_of(gap.begin(), gap.end(), [](QChar c) {
                            return c == u':' || c == u'.' || c == u'h' || c == u' ';
                        }))
                        time = &figure;
                }
            }
            if (time) {
                time->span.end = end;
                if (digits != u"00"_s && !time->value.contains(u'.'))
                    time->value += u'.' + digits;
                i = end;
                continue;
            }
            // The power of a unit: "m²" and "ft²" are "m2" and "ft2" in the view.
            qsizetype letters = i;
            while (letters > 0 && text[letters - 1].isLetter())
                --letters;
            if (letters < i && (digits == u"2"_s || digits == u"3"_s) &&
                (lexicon::isPhysicalUnitName(text.mid(letters, end - letters).toLower()) ||
                 lexicon::isPhysicalUnitName(text.mid(letters, i - letters).toLower()))) {
                scan.found.dismissed.append({span, u"the power of a unit"_s});
                i = end;
                continue;
            }
            scan.found.figures.append({Figure::Kind::untyped, normalizedNumber(digits), span});
            i = end;
            continue;
        }
        // Any other character with a numeric value, in runs: "❷,❽❾⓿", "〢〨〩", "፲፪".
        qsizetype width = 0;
        const std::optional<double> first =
            text[i].unicode() < 0x80 ? std::nullopt : numericValueAt(text, i, &width);
        if (first) {
            QList<double> values{*first};
            qsizetype end = i + width;
            while (end < text.size()) {
                qsizetype next = end;
                if ((text[end] == u',' || text[end] == u'.') && end + 1 < text.size())
                    ++next;
                qsizetype w = 0;
                std::optional<double> value = numericValueAt(text, next, &w);
                // "〢〨〩〇": a numeral of Chinese and Japanese inside a run of other numeric characters.
                if (!value && next < text.size() && lexicon::cjkNumeral(text[next]) &&
                    lexicon::cjkNumeral(text[next])->kind == lexicon::CjkNumeral::Kind::digit) {
                    value = double(lexicon::cjkNumeral(text[next])->value);
                    w = 1;
                }
                if (!value)
                    break;
                values.append(*value);
                end = next + w;
            }
            const Span span{i, end};
            // A run that starts with a character no rule read is a figure whole, even where a rule
            // read its decimal digits or a numeral inside it ("⓴७२९", "〧〇").
            if (!isRead({i, i + width})) {
                // Digits one by one ("❷❽❾⓿" 2890), else the values added ("፲፪" 12).
                const bool digits = std::all_of(values.begin(), values.end(), [](double v) {
                    return v >= 0 && v <= 9 && v == double(qint64(v));
                });
                QString value;
                if (digits) {
                    for (const double v : values)
                        value.append(QChar(u'0' + int(v)));
                    value = normalizedNumber(value);
                } else {
                    double sum = 0;
                    for (const double v : values)
                        sum += v;
                    value = QString::number(sum, 'g', 15);
                }
                // "Ⅹ%" is a share and "⓴ dollars" money, as their digits would be.
                if (end < text.size() && text[end] == u'%')
                    scan.found.percentages.append(Percentage{value, {i, end + 1}});
                else
                    scan.found.figures.append(
                        {Figure::Kind::untyped, value, span, beforeCurrency(text, end)});
            }
            i = end;
            continue;
        }
        // Korean writes a number apart from its counter: "삼 일", "다섯 명", "열네 개"; alone it is
        // a word ("이 일", this job, is listed as no figure).
        if (isHangulSyllable(text[i]) && (i == 0 || !isHangulSyllable(text[i - 1]))) {
            qsizetype wordEnd = i;
            while (wordEnd < text.size() && isHangulSyllable(text[wordEnd]))
                ++wordEnd;
            if (wordEnd + 1 < text.size() && text[wordEnd] == u' ' && isHangulSyllable(text[wordEnd + 1])) {
                const Span span{i, wordEnd};
                const qint64 value = lexicon::koreanNumberWord(text.mid(i, wordEnd - i));
                qsizetype counterEnd = wordEnd + 1;
                while (counterEnd < text.size() && isHangulSyllable(text[counterEnd]))
                    ++counterEnd;
                if (value >= 0 && !isRead(span) && !lexicon::inNumberIdiom(text, i) &&
                    vocabulary::isFigureNounOf(u"ko"_s, text.mid(wordEnd + 1, counterEnd - wordEnd - 1))) {
                    scan.found.figures.append(
                        {Figure::Kind::count, QString::number(value), span, false, true});
                    describe(text, scan.found.figures.last(), wordEnd);
                    i = wordEnd;
                    continue;
                }
            }
            // "일주일" (a week) glues its number to its unit as digits do ("1주일"); only the words
            // listed as such, for many others start with a number's syllable ("일시", "이상").
            if (const qsizetype glued = vocabulary::gluedKoreanLengthNumber(text.mid(i, wordEnd - i));
                glued > 0) {
                const Span span{i, i + glued};
                const qint64 value = lexicon::koreanNumberWord(text.mid(i, glued));
                if (value >= 0 && !isRead(span)) {
                    scan.found.figures.append(
                        {Figure::Kind::untyped, QString::number(value), span, false, true});
                    describe(text, scan.found.figures.last(), i + glued);
                    i = wordEnd;
                    continue;
                }
            }
        }
        if (const std::optional<lexicon::SpelledNumber> glued =
                text[i].unicode() < 0x0E00 ? std::nullopt : lexicon::gluedNumberAt(text, i);
            glued && (i == 0 || !lexicon::gluedNumberAt(text, i - 1))) {
            const Span span{i, glued->end};
            if (!isRead(span))
                scan.found.figures.append(
                    {Figure::Kind::untyped, QString::number(glued->value), span, false, true});
            i = glued->end;
            continue;
        }
        // Roman numerals in capitals before a percent sign: "XV%".
        if (text[i] == u'%' && i > 0 && romanDigitValue(text[i - 1])) {
            qsizetype start = i;
            while (start > 0 && romanDigitValue(text[start - 1]))
                --start;
            const Span span{start, i + 1};
            if ((start == 0 || !text[start - 1].isLetter()) && !isRead(span)) {
                int value = 0;
                for (qsizetype k = start; k < i; ++k) {
                    const int v = romanDigitValue(text[k]);
                    value += k + 1 < i && romanDigitValue(text[k + 1]) > v ? -v : v;
                }
                scan.found.percentages.append(Percentage{QString::number(value), span});
            }
            ++i;
            continue;
        }
        const std::optional<lexicon::CjkNumeral> numeral = lexicon::cjkNumeral(text[i]);
        if ((numeral && numeral->kind != lexicon::CjkNumeral::Kind::point) || isCjkHalf(text[i])) {
            const Span span{i, i + 1};
            if (!isRead(span) && !vocabulary::inNumeralWord(text, i)) {
                const QString value = numeral ? QString::number(numeral->value) : u"50%"_s;
                scan.found.figures.append({Figure::Kind::untyped, value, span});
            } else if (!isRead(span)) {
                scan.found.dismissed.append({span, u"a word written with a numeral that says no figure"_s});
            }
            ++i;
            continue;
        }
        // Ideographs other than numerals are no number words ("京" of "北京").
        if (numeral || (text[i].unicode() >= 0x3000 && isIdeographic(text[i]))) {
            if (!numeral && text[i].script() == QChar::Script_Han &&
                u_getNumericValue(text[i].unicode()) != U_NO_NUMERIC_VALUE && !isRead({i, i + 1}))
                scan.found.dismissed.append({{i, i + 1}, u"an ideograph of a word, not a numeral"_s});
            ++i;
            continue;
        }
        // A word starts after a non-letter or after an ideograph: "元половину".
        if (text[i].isLetter() && (i == 0 || !text[i - 1].isLetter() || isIdeograph(text[i - 1]) ||
                                   scriptsPart(text[i - 1], text[i]))) {
            qsizetype end = i + 1;
            while (end < text.size() && isLetter(text[end]) && !isIdeograph(text[end]) &&
                   !scriptsPart(text[end - 1], text[end]))
                ++end;
            // Thai writes its words without blanks: a number may start anywhere in the run.
            if (text[i].unicode() >= 0x0E00 && text[i].unicode() <= 0x0E7F) {
                while (end < text.size() && text[end].script() == QChar::Script_Thai)
                    ++end;
                for (qsizetype k = i; k < end; ++k) {
                    if (const std::optional<lexicon::SpelledNumber> glued = lexicon::gluedNumberAt(text, k)) {
                        const Span number{k, glued->end};
                        if (!isRead(number)) {
                            scan.found.figures.append(
                                {Figure::Kind::untyped, QString::number(glued->value), number, false, true});
                            describe(text, scan.found.figures.last(), glued->end);
                        }
                        k = glued->end - 1;
                    }
                }
                // One numeral, or a quantity word, that the dictionary parts as a word of its own
                // ("สามวัน", three days; "เจ็ดโหล", seven dozen).
                for (qsizetype w = i; w < end;) {
                    qsizetype next = w;
                    const QString word = unspacedWordAt(text, w, &next);
                    if (next <= w)
                        break;
                    const Span span{w, next};
                    qint64 value = lexicon::thaiNumeralWord(word);
                    if (value < 0)
                        value = lexicon::quantityWord(word);
                    if (value >= 0 && !isRead(span) &&
                        std::none_of(scan.found.figures.begin(), scan.found.figures.end(),
                                     [&](const Figure& f) { return f.span.overlaps(span); })) {
                        // Its noun as digits would have it: "สามวัน" is "3 วัน".
                        scan.found.figures.append(
                            {Figure::Kind::untyped, QString::number(value), span, false, true});
                        describe(text, scan.found.figures.last(), next);
                    }
                    w = next;
                }
                i = end;
                continue;
            }
            const Span span{i, end};
            // Most words are no number word of any kind, which the lists' filters tell without a copy.
            const QStringView written = QStringView(text).mid(i, end - i);
            // "3'ten fazla oda": the case ending of the digits before it, no number ("ten").
            if (vocabulary::isCaseEndingOfDigitsAt(text, i, end)) {
                lastWordRead = false;
                i = end;
                continue;
            }
            if (!lexicon::mayBeNumberPart(written) && !vocabulary::mayBeFractionOrShortNumber(written) &&
                !lexicon::mayBeOtherNumber(written)) {
                lastWordRead = false;
                i = std::max(end, i + 1);
                continue;
            }
            const QString word = written.toString().toLower();
            bool taken = false;
            const qint64 part = lexicon::numberPart(word);
            // A day's abbreviation of another language ("sex." of Portuguese) leaves a short number
            // word its own language leads as an hour ("klockan sex.") to be read as that hour.
            const auto hourUnderDay = [&] {
                return vocabulary::shortNumber(word) &&
                       std::any_of(scan.found.days.begin(), scan.found.days.end(),
                                   [&](const Day& day) {
                                       return day.span.start < end && span.start < day.span.end;
                                   }) &&
                       hourLedInItsLanguage(word, text, i);
            };
            if (!isRead(span) || hourUnderDay()) {
                // What the word is in each list, looked up once: most words that pass the filters
                // are in none.
                std::optional<vocabulary::ShortNumber> shortWord = vocabulary::shortNumber(word);
                if (!shortWord) {
                    if (const qint64 value = lexicon::shortNumberWord(word); value >= 0)
                        shortWord = vocabulary::ShortNumber{value, {}};
                }
                const qint64 ordinal = part >= 0 ? -1 : lexicon::ordinalWord(word);
                const qint64 inflected = part >= 0 || ordinal >= 0 ? -1 : lexicon::inflectedNumberWord(word);
                const qint64 quantity =
                    part >= 0 || ordinal >= 0 || inflected >= 0 ? -1 : lexicon::quantityWord(word);
                const QString share = part >= 0 ? QString() : vocabulary::fractionShare(word);
                // A number word of a language nobody here writes is a figure only beside money, and
                // never when it is as short as the words of these ("to", "set").
                const bool other = part >= 0 || ordinal >= 0 || inflected >= 0 || quantity >= 0 ||
                                   !share.isEmpty() || shortWord;
                // A number word alone of a language whose words are figures alone ("három", "két")
                // is one as a word of the languages read is.
                const qint64 bare = other ? -1 : lexicon::bareNumberWord(word);
                const qint64 foreign = other || bare >= 0 ? -1 : lexicon::anyLanguageNumberWord(word);
                const bool any = other || bare >= 0 || foreign >= 0;
                // The word after, read once and only when asked.
                std::optional<QString> next;
                const auto nextWord = [&]() -> const QString& {
                    if (!next)
                        next = wordAfter(text, end).toLower();
                    return *next;
                };
                // A number word before a currency is money ("sex dollar", "dix euros"), grounded
                // only as a price is.
                // A count in words has its noun as one in digits does: "dix jours" is ten days, not
                // any ten of the business.
                const auto addWords = [&](qint64 value) {
                    scan.found.figures.append({Figure::Kind::untyped, QString::number(value), span,
                                               beforeCurrency(text, end), true});
                    describe(text, scan.found.figures.last(), end);
                    taken = true;
                };
                if (!any) {
                } else if (lexicon::inNumberIdiom(text, i)) {
                    // "one moment", "one of our"
                    scan.found.dismissed.append({span, u"a phrase that says no figure"_s});
                } else if (const qint64 cardinal = part >= 0        ? part
                                                   : shortWord      ? shortWord->value
                                                   : inflected >= 0 ? inflected
                                                   : bare >= 0      ? bare
                                                                    : foreign;
                           cardinal >= 0 && percentWordsEnd(text, end) >= 0) {
                    // "dix pour cent", "elf Prozent", "once por ciento": a share, whatever else the
                    // word is alone; the "cent" of it is no hundred.
                    const Span share{i, percentWordsEnd(text, end)};
                    scan.found.percentages.append(Percentage{QString::number(cardinal), share, true});
                    read.add(share);
                    taken = true;
                } else if (cardinal >= 0 && cardinal <= 24 && hourLedInItsLanguage(word, text, i)) {
                    // "alle otto", "a las once", "um elf": an hour, grounded only as one is, unless
                    // it counts a thing or prices.
                    addWords(cardinal);
                    Figure& figure = scan.found.figures.last();
                    if (figure.kind == Figure::Kind::untyped && !figure.priced && figure.noun.isEmpty())
                        figure.kind = Figure::Kind::time;
                } else if (part >= 0 || bare >= 0) {
                    addWords(part >= 0 ? part : bare);
                } else if (!share.isEmpty()) {
                    // A fraction word is a share before it is an ordinal ("terzo", "third"); right
                    // before the hour it is its minutes ("media hora", "meia hora").
                    const std::optional<Unit> unit =
                        end < text.size() && (text[end] == u' ' || text[end] == u'-') ? unitAt(text, end + 1)
                                                                                      : std::nullopt;
                    if (unit && unit->known && unit->name == u"hour"_s) {
                        Figure figure{Figure::Kind::measure,
                                      normalizedNumber(QString::number(share.toDouble() * 0.6, 'f', 2)),
                                      {span.start, unit->end},
                                      false,
                                      true};
                        figure.noun = u"minute"_s;
                        scan.found.figures.append(figure);
                    } else {
                        scan.found.figures.append({Figure::Kind::untyped, share + u'%', span, false, true});
                    }
                    taken = true;
                } else if (ordinal >= 0 && (word.size() >= 8 || lastWordRead || isOrdinalCued(text, span) ||
                                            lexicon::ordinalWord(nextWord()) >= 0)) {
                    // "the eleventh", "décimo quinto", "on birinci": a day, or an ordinal of more words.
                    // A day is a date and grounded as one, never as a count of the same value ("the first
                    // of April" is not the business's one visit).
                    addWords(ordinal);
                    if (isOrdinalCued(text, span))
                        scan.found.figures.last().kind = Figure::Kind::date;
                } else if (inflected >= 0) {
                    addWords(inflected);
                } else if (quantity >= 0) {
                    // "a triple coat" counts coats: only the same count of them grounds it. A
                    // multiple of a thing or one charged ("double the site visit", "we charge
                    // double") is a price.
                    addWords(quantity);
                    if (vocabulary::scalesAThing(nextWord()) ||
                        vocabulary::chargesAMultiple(wordBefore(text, i).toLower()))
                        scan.found.figures.last().priced = true;
                } else if (qsizetype beforeStart = i;
                           shortWord && !shortWord->percentWord.isEmpty() &&
                           wordBefore(text, i, &beforeStart).toLower() == shortWord->percentWord) {
                    // "yüzde on", "yüzde on beş": a share written before its number, tens and units.
                    qint64 shareValue = shortWord->value;
                    qsizetype shareEnd = end;
                    qsizetype unitsEnd = end;
                    const QString units = wordAfter(text, end, &unitsEnd).toLower();
                    const std::optional<vocabulary::ShortNumber> shortUnits = vocabulary::shortNumber(units);
                    const qint64 unitsValue = shortUnits ? shortUnits->value : lexicon::numberPart(units);
                    if (shareValue % 10 == 0 && unitsValue > 0 && unitsValue < 10) {
                        shareValue += unitsValue;
                        shareEnd = unitsEnd;
                    }
                    scan.found.percentages.append(
                        Percentage{QString::number(shareValue), {beforeStart, shareEnd}, true});
                    read.add({beforeStart, shareEnd});
                    taken = true;
                } else if (const bool listed = shortWord && vocabulary::shortNumber(word);
                           shortWord &&
                           ((lastWordRead && !(listed && lexicon::isNumberOfOtherLanguage(
                                                             word, wordBefore(text, i).toLower()))) ||
                            ((lexicon::numberPart(nextWord()) >= 0 || vocabulary::shortNumber(nextWord()) ||
                              lexicon::shortNumberWord(nextWord()) >= 0 ||
                              lexicon::ordinalWord(nextWord()) >= 0) &&
                             !(listed && lexicon::isNumberOfOtherLanguage(word, nextWord()))) ||
                            digitWidthAt(text, end) > 0 || beforeMoneyOrUnit(text, end) ||
                            (!listed && vocabulary::isFigureNoun(nextWord())) ||
                            vocabulary::countsNounOfItsLanguage(word, nextWord()) ||
                            countsInClauseOfItsLanguage(word, shortWord->value, text, i, end) ||
                            (listed && beforeDecimalPointOfItsLanguage(word, nextWord())) ||
                            (listed &&
                             answersCopulaOfItsLanguage(word, wordBefore(text, i).toLower(), text, end)))) {
                    // "on sekiz", "yüzde on beş", "sex dollar": beside another number word, digits
                    // glued after it ("otto061") or money;
                    // one that is no everyday word of another language before a thing it counts
                    // too ("sju dagar", "dix jours"), and one that is before a thing of its own
                    // language ("sex dagar", "sei giorni", but "on weekdays"). A listed word beside
                    // a number word only of other languages is a word of one ("one on one", "on two
                    // floors").
                    // One that ends its clause after a copula of its language is the answer ("Sono
                    // sette.").
                    addWords(shortWord->value);
                } else if (foreign >= 0 && word.size() >= 4 &&
                           (beforeCurrency(text, end) || afterCurrency(text, i))) {
                    addWords(foreign);
                } else if (foreign >= 0 && word.size() < 4 &&
                           countsInClauseOfItsLanguage(word, foreign, text, i, end)) {
                    // "Vi har ti biler": a word of another language elsewhere ("ti" of Italian) that
                    // counts in a clause of its own.
                    addWords(foreign);
                } else if (ordinal >= 0) {
                    scan.found.dismissed.append({span, u"an ordinal that is no date's day"_s});
                } else {
                    scan.found.dismissed.append(
                        {span, u"an everyday word, a number only beside money, a unit or another number"_s});
                }
            }
            lastWordRead = taken || (isRead(span) && part >= 0);
            i = std::max(end, i + 1);
            continue;
        }
        // Only blanks and hyphens keep two number words together.
        if (text[i] != u' ' && text[i] != u'-')
            lastWordRead = false;
        ++i;
    }
    joinGluedAnd(text, scan.found.figures);
}

} // namespace orvane::gate::reader
