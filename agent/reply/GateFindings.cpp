// The reply gate's reader: the view of a text, the scan and the words around a number that the
// rules of every finding kind share, and the rules in the order they run. Each kind's rules are in
// a file of their own (GateFindingsAmounts.cpp, GateFindingsContacts.cpp and so on).

#include "agent/reply/GateFindingsParts.h"
#include "agent/reply/GateVocabulary.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <QHash>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::reader {

namespace {

// Whether a share is paid less: a verb of paying right before it and a word of less right after
// ("Seniors pay 10% less"), a share off in other words.
bool paidLess(const QString& text, const Span& share) {
    if (share.start < 2 || text[share.start - 1] != u' ' || share.end + 1 >= text.size() ||
        text[share.end] != u' ')
        return false;
    return vocabulary::saysAShareLess(wordAfter(text, share.end).toLower()) &&
           vocabulary::paysAShareLess(wordBefore(text, share.start - 1).toLower());
}

// Whether the figure at `figure`, in the clause `own`, is the figure of a discount that opens the
// sentence and that a relative clause interrupts: "Our senior discount, which we give every senior,
// is 10%.". The figure's clause opens with a verb that gives it to the subject and holds nothing
// else before it; any other shape is read from the figure's own words.
bool figuresInterruptedDiscount(const QString& text, const Span& own, const Span& figure) {
    if (own.start < 2 || text[own.start - 1] != u',')
        return false;
    // The figure ends its clause: "is 10% higher than last year" says something else of it.
    for (qsizetype at = figure.end; at < own.end; ++at)
        if (text[at].isLetterOrNumber())
            return false;
    const QString predicate =
        replytext::lowered(QStringView(text).sliced(own.start, figure.start - own.start));
    const QStringList& verbs = vocabulary::clauseWords(u"is"_s);
    qsizetype at = 0;
    bool gives = false;
    for (;;) {
        while (at < predicate.size() && predicate[at].isSpace())
            ++at;
        if (at >= predicate.size())
            break;
        const qsizetype end = vocabulary::listedWordEndAt(predicate, at, verbs);
        if (end < 0)
            return false;
        gives = true;
        at = end;
    }
    if (!gives)
        return false;
    const Span relative = clauseOf(text, {own.start - 1, own.start - 1});
    if (relative.start < 2 || text[relative.start - 1] != u',')
        return false;
    const QString which =
        replytext::lowered(QStringView(text).sliced(relative.start, relative.end - relative.start));
    qsizetype first = 0;
    while (first < which.size() && which[first].isSpace())
        ++first;
    if (first >= which.size() ||
        vocabulary::listedWordEndAt(which, first, vocabulary::clauseWords(u"which"_s)) < 0)
        return false;
    const Span subject = clauseOf(text, {relative.start - 1, relative.start - 1});
    // The subject opens its sentence: a comma before it makes it a clause of another.
    if (subject.start > 0 && text[subject.start - 1] == u',')
        return false;
    const QString lower =
        replytext::lowered(QStringView(text).sliced(subject.start, subject.end - subject.start));
    const auto discount = [](const QString& words) {
        return vocabulary::MoneyKinds(words).nearest(words.size()) == u"discount"_s;
    };
    if (discount(lower))
        return true;
    // A discount's noun glued after the group's word: "Unser Seniorenrabatt".
    for (const QString& word : lower.split(u' ', Qt::SkipEmptyParts)) {
        for (const QString& noun : vocabulary::addresseeWords(u"noun"_s)) {
            if (word.size() > noun.size() + 2 && word.endsWith(noun) && discount(noun))
                return true;
        }
    }
    return false;
}

struct Rule {
    const char* name;
    void (*find)(Scan&);
};

// In order: later rules leave alone what earlier ones took.
const QList<Rule>& rules() {
    static const QList<Rule> table{
        {"e-mail address", emailRule},
        {"spelled address", spelledAddressRule},
        {"link", linkRule},
        {"address by its mail service", mailServiceRule},
        {"handle", handleRule},
        {"payment account", paymentRule},
        {"messaging account", messagingRule},
        {"bank account", ibanRule},
        {"phone number", phoneRule},
        {"account a payment service names", serviceNamedAccountRule},
        {"street address", addressRule},
        {"markup tag", markupTagRule},
        {"day of the week", dayRule},
        {"date", dateRule},
        {"hour in words", clockWordRule},
        {"share of an hour in words", hourShareRule},
        {"month", monthRule},
        {"numbered list's marker", listMarkerRule},
        {"number word with a case ending", endedNumberRule},
        {"number", numberRule},
        {"phone number in words", spelledPhoneRule},
        {"number in words", wordNumberRule},
        {"untyped number beside a currency", untypedBeforeCurrencyRule},
        {"article before a currency", articleBeforeCurrencyRule},
        {"any figure left", leftoverRule},
    };
    return table;
}

// The rules `readLinks` runs: the first of the table.
constexpr qsizetype linkRuleCount = 3;

// A word that may be the noun of money: of letters, and no word of the sentence, price, currency
// or number. The data lists, per language, the words that leave a figure a plain price.
bool mayNameMoney(const QString& lower) {
    if (lower.isEmpty())
        return false;
    return !isFunctionWord(lower) && !vocabulary::isPlainPriceWord(lower) && !vocabulary::isArticle(lower) &&
           !currencyOfWord(lower, true) && lexicon::numberWord(lower) < 0 && !isPercentWord(lower);
}

// Whether a sum at `at` of the clause at `start` follows an "otherwise" that itself follows another
// clause of its sentence: opening the clause ("…, otherwise €25", "…，否则收取25欧元") or alone
// before it ("…; caso contrário, cobramos 25 €"). Opening a sentence ("Otherwise the rate is
// $3.25") it says which price applies, and names no fee.
bool isAfterFeeLead(const QString& text, qsizetype start, qsizetype at) {
    static const QStringView clauseMarks = u",;\u2014\u2013\uFF0C\uFF1B\u3001";
    static const QStringView pieceEnds = u".,;:!?\n()\u2014\u2013\uFF0C\uFF1B\u3001\u3002";
    const auto markBefore = [&](qsizetype from) {
        while (from > 0 && text[from - 1].isSpace())
            --from;
        return from > 0 ? text[from - 1] : QChar();
    };
    const auto fromFirstAt = [&](qsizetype from, qsizetype to) {
        while (from < to && text[from].isSpace())
            ++from;
        return QStringView(text).sliced(from, to - from);
    };
    if (vocabulary::mayOpenFeeLead(fromFirstAt(start, at))) {
        const QString opening = replytext::lowered(QStringView(text).sliced(start, at - start)).trimmed();
        if (vocabulary::feeLeadOpening(opening) > 0)
            return clauseMarks.contains(markBefore(start));
    }
    const QChar comma = markBefore(start);
    if (comma != u',' && comma != u'\uFF0C')
        return false;
    qsizetype end = start;
    while (text[end - 1] != comma)
        --end;
    --end;
    qsizetype from = end;
    while (from > 0 && end - from < 40 && !pieceEnds.contains(text[from - 1]))
        --from;
    if (!vocabulary::mayOpenFeeLead(fromFirstAt(from, end)))
        return false;
    const QString piece = replytext::lowered(QStringView(text).sliced(from, end - from)).trimmed();
    return vocabulary::feeLeadOpening(piece) == piece.size() && clauseMarks.contains(markBefore(from));
}

// The noun a money figure the kind table has no word for is written with, as a kind of its own:
// the word right after it ("$450 bonus", "a $75 goodwill gesture", "450 € Prämie", "450美元奖金"),
// the thing the tables know that it is for ("$95 for the estimate"), the thing named right before
// it where a cost opens the clause ("Cost of cancellation: $95"), or a noun joined before it after
// an article ("a bonus of $450", "une prime de 450 €"); empty when there is none or it says a plain
// price.
QString ownKindOf(const QString& text, const Span& span) {
    qsizetype at = span.end;
    qsizetype from = at;
    while (from < text.size() && text[from] == u' ')
        ++from;
    // A script written without spaces: its words are the dictionary's, the noun past a link
    // ("75ドルのボーナス") as in the spaced scripts.
    if (from < text.size() && isUnspacedScript(text[from])) {
        qsizetype next = from;
        QString after = unspacedWordAt(text, from, &next);
        if (vocabulary::isNounLink(after))
            after = unspacedWordAt(text, next);
        return mayNameMoney(after) ? u'~' + after : QString();
    }
    // Korean glues to a currency what follows it: endings leave a plain price ("450달러입니다"),
    // any other word is a noun of its own ("450달러보너스를").
    if (at < text.size() && text[at].script() == QChar::Script_Hangul) {
        qsizetype end = at;
        while (end < text.size() && text[end].script() == QChar::Script_Hangul)
            ++end;
        const QString glued = text.mid(at, end - at);
        // "450달러의 보너스": the noun past a link.
        if (vocabulary::isNounLink(glued) && end < text.size() && text[end] == u' ') {
            const QString after = wordAfter(text, end);
            return mayNameMoney(after) ? u'~' + after : QString();
        }
        if (!vocabulary::isGluedEnding(glued))
            return u'~' + glued;
    }
    // "2,95 TL'ye indiriyoruz": a case ending makes the money the verb's, not the next word's.
    qsizetype apostrophe = at - 1;
    while (apostrophe > span.start && text[apostrophe].isLetter())
        --apostrophe;
    const bool caseEnded = apostrophe > span.start && apostrophe + 1 < at &&
                           (text[apostrophe] == u'\'' || text[apostrophe] == u'\u2019') &&
                           vocabulary::isCaseEnding(text.mid(apostrophe + 1, at - apostrophe - 1).toLower());
    if (at < text.size() && text[at] == u' ' && !caseEnded) {
        qsizetype next = at;
        QString after = wordAfter(text, at, &next).toLower();
        // "75 $ de regalo", "450 € di bonus", "₹450 का बोनस": the noun past a link.
        if (vocabulary::isNounLink(after) && next < text.size() && text[next] == u' ')
            after = wordAfter(text, next).toLower();
        if (mayNameMoney(after))
            return u'~' + singular(after);
        // "$95 for the estimate", "95 $ pour la visite": the thing the price is for, past its
        // articles; of nouns written together ("for a site visit") the last.
        if (vocabulary::pricesTheThingAfter(after)) {
            // A word of price names a thing here too: "for the estimate", "for a quote".
            const auto namesAThing = [](const QString& word) {
                return mayNameMoney(word) || (vocabulary::isPlainPriceWord(word) && !isFunctionWord(word));
            };
            QString thing;
            for (int words = 0; words < 4 && next < text.size() && text[next] == u' '; ++words) {
                qsizetype wordEnd = next;
                const QString word = wordAfter(text, next, &wordEnd).toLower();
                if (word.isEmpty() || (!thing.isEmpty() && !namesAThing(word)))
                    break;
                next = wordEnd;
                if (namesAThing(word))
                    thing = word;
            }
            // "l'estimation": the thing past an elided article.
            if (const qsizetype elided = thing.indexOf(u'\''); elided > 0 && elided <= 2)
                thing = thing.mid(elided + 1);
            // Only a thing the tables know by its one name in every language: "$75 for the
            // haul-away" stays the business's "Haul-away is $75" in another language's words.
            if (!thing.isEmpty() && (!vocabulary::ownKindName(thing).isEmpty() ||
                                     !vocabulary::ownKindName(singular(thing)).isEmpty()))
                return u'~' + singular(thing);
        }
    }
    // Before it: blanks only between the figure and the link, the link and the noun, the noun and
    // its article.
    const auto wordEndingAt = [&](qsizetype end, qsizetype* start) -> QString {
        if (end <= 0 || text[end - 1] != u' ')
            return {};
        qsizetype from = end - 1;
        while (from > 0 && text[from - 1] == u' ')
            --from;
        const qsizetype wordEnd = from;
        while (from > 0 && isLetter(text[from - 1]) && !isIdeographic(text[from - 1]))
            --from;
        *start = from;
        return text.mid(from, wordEnd - from).toLower();
    };
    qsizetype linkStart = 0;
    const QString link = wordEndingAt(span.start, &linkStart);
    // "Cost of cancellation $95", "Biaya pembatalan $95", "Cost of cancellation: $95": a cost that
    // opens the clause (within a few words) is the cost of the thing named right before the price,
    // a kind of its own: only a price of the same thing grounds it.
    qsizetype thingStart = linkStart;
    QString thing = link;
    if (thing.isEmpty() && span.start > 1 && text[span.start - 1] == u' ' && text[span.start - 2] == u':') {
        thingStart = span.start - 2;
        while (thingStart > 0 && isLetter(text[thingStart - 1]) && !isIdeographic(text[thingStart - 1]))
            --thingStart;
        thing = text.mid(thingStart, span.start - 2 - thingStart).toLower();
    }
    // "The cost of cancellation is only $95": the words of the sentence between are passed.
    for (int passed = 0;
         passed < 2 && !thing.isEmpty() && (isFunctionWord(thing) || vocabulary::isPlainPriceWord(thing));
         ++passed)
        thing = wordEndingAt(thingStart, &thingStart);
    if (!thing.isEmpty() && mayNameMoney(thing) && !vocabulary::isNounLink(thing)) {
        qsizetype first = 0;
        QString opening = wordAfter(text, 0, &first).toLower();
        if (vocabulary::isArticle(opening) || vocabulary::isDefiniteArticle(opening))
            opening = wordAfter(text, first, &first).toLower();
        if (first <= thingStart && vocabulary::opensACostOfAThing(opening) &&
            text.left(thingStart).count(u' ') <= 6)
            return u'~' + singular(thing);
    }
    if (link.isEmpty() || !vocabulary::isNounLink(link))
        return {};
    qsizetype nounStart = 0;
    const QString noun = wordEndingAt(linkStart, &nounStart);
    qsizetype articleStart = 0;
    if (noun.isEmpty() || !mayNameMoney(noun) ||
        !vocabulary::isArticle(wordEndingAt(nounStart, &articleStart)))
        return {};
    return u'~' + singular(noun);
}

// The one name of the thing a word or two at `at` name ("visit", "khảo sát"), or empty.
QString thingNamedAt(const QString& lower, qsizetype at, qsizetype* end) {
    qsizetype first = at;
    const QString word = wordAfter(lower, at, &first);
    if (word.isEmpty())
        return {};
    qsizetype second = first;
    if (first < lower.size() && lower[first] == u' ') {
        const QString next = wordAfter(lower, first, &second);
        if (!next.isEmpty()) {
            if (const QString name = vocabulary::ownKindName(word + u' ' + next); !name.isEmpty()) {
                *end = second;
                return name;
            }
        }
    }
    *end = first;
    QString name = vocabulary::ownKindName(word);
    return name.isEmpty() ? vocabulary::ownKindName(singular(word)) : name;
}

// Whether a negation stands in the two words before `at` ("no visit fee", "sin tarifa de visita").
bool negatedBefore(const QString& lower, qsizetype at) {
    static const QSet<QString> negations = [] {
        const QStringList& words = vocabulary::negationWords(u"before"_s);
        return QSet<QString>(words.begin(), words.end());
    }();
    qsizetype end = at;
    for (int words = 0; words < 2; ++words) {
        qsizetype wordStart = end;
        const QString word = wordBefore(lower, end, &wordStart);
        if (word.isEmpty())
            return false;
        if (negations.contains(word))
            return true;
        end = wordStart;
    }
    return false;
}

// The thing the fee word at `start` to `end` of a clause is named by: the noun written right before
// it ("visit fee", "勘察费"), or, where none is, the noun after it past links and articles ("phí khảo
// sát", "رسوم زيارة الموقع", "fee for the visit"), by its one name; "?" for a noun that names
// another thing, empty for none. A fee word that ends a compound ("Besuchsgebühr") is read as
// naming another thing: the compound's first part is no word of its own. Only a fee of the figure
// at `figure` names its thing: one negated ("no visit fee") or parted from the figure by a comma or
// a sentence's mark ("no visit fee, just $95 for the estimate") names another.
QString feeThingOf(const QString& clause, qsizetype start, qsizetype end, const Span& figure) {
    if (start < 0 || end > clause.size())
        return {};
    const QString lower = replytext::lowered(clause);
    if (!vocabulary::namesAFeeOfAThing(lower.mid(start, end - start)))
        return u"?"_s;
    const qsizetype from = std::clamp(std::min(end, figure.end), qsizetype(0), lower.size());
    const qsizetype to = std::clamp(std::max(start, figure.start), from, lower.size());
    for (qsizetype at = from; at < to; ++at) {
        const QChar c = lower[at];
        if (c == u',' || c == u';' || c == u'!' || c == u'?' || c == u'\uFF0C' || c == u'\u3002' ||
            c == u'\u060C' || c == u'\uFF1B' || (c == u'.' && (at + 1 == to || !lower[at + 1].isDigit())))
            return u"?"_s;
    }
    if (negatedBefore(lower, start))
        return u"?"_s;
    if (start > 0 && isLetter(lower[start - 1])) {
        if (!isUnspacedScript(lower[start - 1])) {
            // "Besuchskosten": the costs of the thing the compound's first part names.
            if (!vocabulary::namesACostOfTheCompoundsThing(lower.mid(start, end - start)))
                return u"?"_s;
            qsizetype from = start;
            while (from > 0 && isLetter(lower[from - 1]))
                --from;
            QString first = lower.mid(from, start - from);
            QString name = vocabulary::ownKindName(first);
            if (name.isEmpty() && first.size() > 3 && first.endsWith(u's'))
                name = vocabulary::ownKindName(first.chopped(1));
            return name.isEmpty() || negatedBefore(lower, from) ? u"?"_s : name;
        }
        // "现场勘察费": the glued run before the fee word ends with the thing's name.
        qsizetype from = start;
        while (from > 0 && start - from < 8 && isUnspacedScript(lower[from - 1]))
            --from;
        for (qsizetype at = from; at < start; ++at) {
            if (const QString name = vocabulary::ownKindName(lower.mid(at, start - at)); !name.isEmpty())
                return name;
        }
        return u"?"_s;
    }
    qsizetype before = start;
    while (before > 0 && lower[before - 1] == u' ')
        --before;
    if (before < start && before > 0 && isLetter(lower[before - 1])) {
        qsizetype wordStart = before;
        const QString word = wordBefore(lower, before, &wordStart);
        qsizetype wordEnd = 0;
        if (const QString name = thingNamedAt(lower, wordStart, &wordEnd);
            !name.isEmpty() && wordEnd == before)
            return negatedBefore(lower, wordStart) ? u"?"_s : name;
        if (mayNameMoney(word)) {
            // "the key-holding fee", "the €8 pet hair charge": a thing no table names, by its one
            // or two words before the fee's, "~" and the words; only a plain price whose clause
            // holds the same words is its price.
            QString thing = word;
            qsizetype firstStart = wordStart;
            if (wordStart > 0 && (lower[wordStart - 1] == u'-' || lower[wordStart - 1] == u' ')) {
                qsizetype earlierStart = wordStart - 1;
                const QString earlier = wordBefore(lower, wordStart - 1, &earlierStart);
                if (mayNameMoney(earlier) && earlierStart + earlier.size() == wordStart - 1) {
                    thing = earlier + u' ' + thing;
                    firstStart = earlierStart;
                }
            }
            return negatedBefore(lower, firstStart) ? u"?"_s : u'~' + thing;
        }
    }
    // After it: past up to two links, articles, function words or words of what a price is for
    // ("die Kosten für den Besuch").
    qsizetype at = end;
    for (int skipped = 0; skipped <= 2; ++skipped) {
        qsizetype next = at;
        const QString word = wordAfter(lower, at, &next);
        if (word.isEmpty())
            return {};
        if (vocabulary::isNounLink(word) || vocabulary::isArticle(word) ||
            vocabulary::isDefiniteArticle(word) || isFunctionWord(word) ||
            vocabulary::pricesTheThingAfter(word)) {
            at = next;
            continue;
        }
        qsizetype phraseEnd = 0;
        if (const QString name = thingNamedAt(lower, at, &phraseEnd); !name.isEmpty())
            return name;
        return mayNameMoney(word) ? u"?"_s : QString();
    }
    return {};
}

// Whether a letter is of a script that writes no blank between words but one between phrases:
// Thai, Lao, Khmer, Burmese.
bool setsPhrasesApart(QChar c) {
    if (c.unicode() < 0x0E00 || c.unicode() >= 0x1100)
        return false;
    const QChar::Script script = c.script();
    return script == QChar::Script_Thai || script == QChar::Script_Lao || script == QChar::Script_Khmer ||
           script == QChar::Script_Myanmar;
}

Findings findingsFrom(Scan scan, qsizetype firstRule) {
    const QList<Rule>& table = rules();
    for (qsizetype i = firstRule; i < table.size(); ++i)
        table[i].find(scan);
    const auto byStart = [](const auto& a, const auto& b) { return a.span.start < b.span.start; };
    // A figure's words are those of its clause up to the figures beside it, and of the words
    // between two figures the later one takes all but the earlier one's own: a word that says what money is
    // stands right after its figure ("$85 off", "85 € Rabatt") or before it, often a few words
    // ahead ("the minimum job is $600"). So in "Demolition runs $450 and every job gets an $85
    // discount" the discount is the $85's alone, and a Thai clause that runs on without marks gives
    // no figure the next one's noun.
    // The money figures and shares by where they start; a sum is marked as one.
    QList<std::pair<Span, bool>> moneyFigures;
    for (const Amount& amount : scan.found.amounts)
        moneyFigures.append({amount.span, true});
    for (const Percentage& share : scan.found.percentages)
        moneyFigures.append({share.span, false});
    std::sort(moneyFigures.begin(), moneyFigures.end(),
              [](const auto& a, const auto& b) { return a.first.start < b.first.start; });
    // The word written right after a figure, or past a link, is its own ("15% off a $64
    // haul-away", "19 % de remise sur un enlèvement à 67 €": the discount is the share's), where a
    // blank sets words apart.
    const auto pastOwnWord = [&](const Span& figure, qsizetype limit) {
        // In a script written without spaces the word is the dictionary's, glued or not
        // ("15%引きで撤去は64ドル").
        const auto wordEnd = [&](qsizetype at) -> qsizetype {
            const qsizetype from = at < limit && scan.text[at] == u' ' ? at + 1 : at;
            if (from >= limit || !isLetter(scan.text[from]))
                return -1;
            qsizetype next = from;
            if (isUnspacedScript(scan.text[from]))
                unspacedWordAt(scan.text, from, &next);
            else if (from == at + 1)
                wordAfter(scan.text, from, &next);
            return next > from && next <= limit ? next : -1;
        };
        const qsizetype first = wordEnd(figure.end);
        if (first < 0)
            return figure.end;
        if (vocabulary::isNounLink(scan.text.mid(figure.end, first - figure.end).trimmed().toLower())) {
            if (const qsizetype second = wordEnd(first); second >= 0)
                return second;
        }
        return first;
    };
    // Where the words between two figures part: the end of the earlier one's, past its own word,
    // and the start of the later one's. A script written without blanks between words names what
    // a price is for before it and, but for Chinese and Japanese, sets phrases apart by a blank ("ขัดพื้น 45
    // บาทต่อตารางฟุต ติดตั้ง 95 บาท", "ค่าติดตั้ง 450 บาท ส่วนลด 57 บาท"): the earlier figure keeps the words glued to
    // it, the later one takes the phrases after the blank.
    const auto parting = [&](const Span& earlier, qsizetype to) -> std::pair<qsizetype, qsizetype> {
        if (earlier.end < to && setsPhrasesApart(scan.text[earlier.end])) {
            qsizetype glued = earlier.end;
            while (glued < to && !scan.text[glued].isSpace())
                ++glued;
            return {glued, glued};
        }
        if (earlier.end + 1 < to && scan.text[earlier.end].isSpace() &&
            setsPhrasesApart(scan.text[earlier.end + 1]))
            return {earlier.end, earlier.end};
        const qsizetype own = pastOwnWord(earlier, to);
        qsizetype start = earlier.end;
        while (start < own && !isLetter(scan.text[start]))
            ++start;
        qsizetype rest = own;
        while (rest < to && !isLetter(scan.text[rest]))
            ++rest;
        if (start < own && rest == to && isUnspacedScript(scan.text[start]))
            return {earlier.end, own};
        return {own, own};
    };
    // Two sums joined as choices or a range share their words, each as if the other were not
    // there: "a deposit of $61 or $77", "$61 to $77 off".
    const auto joined = [&](qsizetype a, qsizetype b) {
        const Span& earlier = moneyFigures[a].first;
        const Span& later = moneyFigures[b].first;
        return moneyFigures[a].second && moneyFigures[b].second && later.start - earlier.end <= 16 &&
               isRangeGap(QStringView(scan.text).mid(earlier.end, later.start - earlier.end));
    };
    // Only the nearest figures on either side bound a figure's words, or the nearest past the sums
    // it is joined to; the figures are read in order, so a long reply costs no more per figure.
    const auto stretchOf = [&](const Span& span) {
        Span stretch = clauseOf(scan.text, span);
        const auto found = std::find_if(moneyFigures.begin(), moneyFigures.end(),
                                        [&](const auto& figure) { return figure.first == span; });
        if (found == moneyFigures.end())
            return stretch;
        const qsizetype self = found - moneyFigures.begin();
        for (qsizetype cur = self, k = self - 1; k >= 0; --k) {
            const Span& other = moneyFigures[k].first;
            if (other.end <= stretch.start)
                break;
            if (other.overlaps(span))
                continue;
            if (joined(k, cur)) {
                cur = k;
                continue;
            }
            stretch.start = std::max(stretch.start, parting(other, moneyFigures[cur].first.start).second);
            break;
        }
        for (qsizetype cur = self, k = self + 1; k < moneyFigures.size(); ++k) {
            const Span& other = moneyFigures[k].first;
            if (other.start >= stretch.end)
                break;
            if (other.overlaps(span))
                continue;
            if (joined(cur, k)) {
                cur = k;
                continue;
            }
            stretch.end = std::min(stretch.end, parting(moneyFigures[cur].first, other.start).first);
            break;
        }
        return stretch;
    };
    // Each figure's stretch, read once: its kind, its clause and a fee's thing all ask for it.
    QList<std::pair<Span, Span>> stretches;
    const auto ownStretch = [&](const Span& span) {
        for (qsizetype k = stretches.size() - 1; k >= 0; --k) {
            if (stretches[k].first == span)
                return stretches[k].second;
        }
        const Span stretch = stretchOf(span);
        stretches.append({span, stretch});
        return stretch;
    };
    // The kind of money each figure is, from its own words ("八折" is a discount, "20% off" one
    // too); a stretch's words are read once for all the figures it holds.
    QList<std::pair<Span, vocabulary::MoneyKinds>> clauses;
    const auto kindsOf = [&](const Span& span) -> const std::pair<Span, vocabulary::MoneyKinds>& {
        const Span clause = ownStretch(span);
        auto read = std::find_if(clauses.begin(), clauses.end(),
                                 [&](const auto& known) { return known.first == clause; });
        if (read == clauses.end()) {
            const QString lower =
                replytext::lowered(QStringView(scan.text).sliced(clause.start, clause.end - clause.start));
            clauses.append({clause, vocabulary::MoneyKinds(
                                        lower, clause.start > 0 ? scan.text[clause.start - 1] : QChar())});
            read = clauses.end() - 1;
        }
        return *read;
    };
    const auto kindAt = [&](const Span& span) {
        const auto& [clause, kinds] = kindsOf(span);
        return kinds.nearest(span.start - clause.start);
    };
    for (Amount& amount : scan.found.amounts) {
        amount.kind = kindAt(amount.span);
        const Span stretch = ownStretch(amount.span);
        amount.clause = textOf(scan.text, stretch);
        if (!amount.kind.isEmpty())
            amount.sentence = textOf(scan.text, sentenceOf(scan.text, amount.span));
        if (amount.kind == u"fee"_s) {
            const auto& [clause, kinds] = kindsOf(amount.span);
            const std::pair<qsizetype, qsizetype> word = kinds.nearestWord(amount.span.start - clause.start);
            amount.feeFor = feeThingOf(textOf(scan.text, clause), word.first, word.second,
                                       {amount.span.start - clause.start, amount.span.end - clause.start});
        }
        // "caso contrário, cobramos 25 €", "si no, cobramos 25 €": a sum of the clause after an
        // "otherwise" set apart by a comma is the fee for not doing what was asked.
        if (amount.kind.isEmpty() && isAfterFeeLead(scan.text, stretch.start, amount.span.start)) {
            amount.kind = u"fee"_s;
            amount.feeFor = u"?"_s;
        }
        // A rate's unit is its noun: "$3.25 per square foot" names nothing more.
        if (amount.kind.isEmpty() && amount.unit.isEmpty()) {
            const qsizetype end = amount.span.end - stretch.start;
            amount.kind = ownKindOf(amount.clause, {amount.span.start - stretch.start, end});
            amount.calledARate = amount.kind.isEmpty() && end < amount.clause.size() &&
                                 amount.clause[end] == u' ' &&
                                 vocabulary::callsARate(wordAfter(amount.clause, end).toLower());
        }
    }
    for (Percentage& share : scan.found.percentages) {
        share.kind = kindAt(share.span);
        if (share.kind.isEmpty() &&
            (figuresInterruptedDiscount(scan.text, ownStretch(share.span), share.span) ||
             paidLess(scan.text, share.span)))
            share.kind = u"discount"_s;
    }
    // Money or a share right after a bound ("less than $95", "over 10% off") says another figure
    // than the one it bounds: only the same bound of the same figure grounds it.
    const auto bounded = [&](const Span& span, QString& kind) {
        const qsizetype from = std::max<qsizetype>(0, span.start - 24);
        const QString side = vocabulary::boundBefore(
            replytext::lowered(QStringView(scan.text).sliced(from, span.start - from)));
        if (!side.isEmpty())
            kind = side + u':' + kind;
    };
    for (Amount& amount : scan.found.amounts)
        bounded(amount.span, amount.kind);
    for (Percentage& share : scan.found.percentages)
        bounded(share.span, share.kind);
    for (Figure& figure : scan.found.figures) {
        // "within a day" is the length of one however it is bounded, in words or in digits of no
        // kind ("innerhalb von 1 Tag"); any other length in words is bounded as in digits ("under
        // two days"). A number the reader leaves of no kind is a length where its noun is a unit
        // of time ("45 dakika", "45 percig").
        const bool ofOne = figure.value == u"1"_s;
        const bool untypedLength = figure.kind == Figure::Kind::untyped && !ofOne;
        if ((figure.kind != Figure::Kind::measure && figure.kind != Figure::Kind::count && !untypedLength) ||
            (figure.inWords && ofOne))
            continue;
        // Swahili writes the unit before its figure ("chini ya dakika 45"): the bound is before
        // the unit.
        qsizetype boundEnd = figure.span.start;
        if (figure.noun.isEmpty()) {
            qsizetype unitStart = figure.span.start;
            const QString unit = wordBefore(scan.text, figure.span.start, &unitStart).toLower();
            if (!vocabulary::leadsItsFigure(unit) || vocabulary::timeName(unit).isEmpty())
                continue;
            boundEnd = unitStart;
        } else if (vocabulary::timeName(figure.noun).isEmpty() &&
                   vocabulary::distanceUnitOf(figure.noun).isEmpty()) {
            continue;
        }
        const qsizetype from = std::max<qsizetype>(0, boundEnd - 24);
        figure.bound = vocabulary::lengthBoundBefore(
            replytext::lowered(QStringView(scan.text).sliced(from, boundEnd - from)));
        // "45 dakikadan az", "45 percnél kevesebb": the bound after the noun's case ending.
        if (figure.bound.isEmpty()) {
            qsizetype nounEnd = figure.span.end;
            const QString noun = wordAfter(scan.text, figure.span.end, &nounEnd).toLower();
            if (!noun.isEmpty() && nounEnd < scan.text.size() && scan.text[nounEnd] == u' ')
                figure.bound = vocabulary::lengthBoundAfter(noun, wordAfter(scan.text, nounEnd).toLower());
        }
        // A length its clause calls a minimum ("The minimum booking is 2 hours", "a 2-hour
        // minimum") is bounded from below, as "at least 2 hours" is.
        if (figure.bound.isEmpty() && kindAt(figure.span) == u"minimum"_s)
            figure.bound = u"above"_s;
        // A notice asked before a thing ("Cancel with 24 hours' notice") is given that long or
        // longer before, "at least" or not: bounded as a notice, only a notice of the same length
        // grounds it, and it grounds no other length at least. One said less stays bounded below.
        if (figure.bound.isEmpty() || figure.bound == u"above"_s) {
            const Span clause = ownStretch(figure.span);
            if (vocabulary::saysANotice(replytext::lowered(
                    QStringView(scan.text).sliced(clause.start, clause.end - clause.start))))
                figure.bound = u"notice"_s;
        }
    }
    std::stable_sort(scan.found.amounts.begin(), scan.found.amounts.end(), byStart);
    std::stable_sort(scan.found.percentages.begin(), scan.found.percentages.end(), byStart);
    std::stable_sort(scan.found.contacts.begin(), scan.found.contacts.end(), byStart);
    std::stable_sort(scan.found.links.begin(), scan.found.links.end(), byStart);
    return scan.found;
}

} // namespace

QList<Span> spansOf(const TextPattern& pattern, const QString& text, int group) {
    QList<Span> found;
    const QRegularExpression& expression = pattern.forText(text);
    if (!expression.isValid())
        return found;
    for (auto it = expression.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.append({match.capturedStart(group), match.capturedEnd(group)});
    }
    return found;
}

QString textOf(const QString& text, const Span& span) {
    return text.mid(span.start, span.end - span.start);
}

bool isTrailingLinkPunctuation(QChar c) {
    return vocabulary::marks().is(c, vocabulary::Mark::trailing);
}

Span withoutTrailingPunctuation(const QString& text, Span span) {
    while (span.end > span.start && isTrailingLinkPunctuation(text[span.end - 1]))
        --span.end;
    return span;
}

QString digitsOf(QStringView text) {
    QString digits;
    digits.reserve(text.size());
    // Read in place, code point by code point; an ASCII digit is itself, with no lookup.
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (unit < 0x80) {
            if (unit >= u'0' && unit <= u'9')
                digits.append(QChar(unit));
            continue;
        }
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(unit, text[++at].unicode());
        if (QChar::isDigit(c))
            digits.append(QChar(u'0' + QChar::digitValue(c)));
    }
    return digits;
}

bool isUnspacedScript(QChar c) {
    // Below Thai no character is of these scripts.
    if (c.unicode() < 0x0E00)
        return false;
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
        return true;
    default:
        return false;
    }
}

namespace {

// ICU's word break iterator, whose dictionaries find the words of the scripts written without
// spaces. One for the process: opening one and loading its dictionaries costs far more than a
// judgement, and a word is found in a moment under the lock.
struct WordBreaks {
    std::mutex lock;
    UBreakIterator* words = nullptr;

    WordBreaks() {
        UErrorCode status = U_ZERO_ERROR;
        words = ubrk_open(UBRK_WORD, "", nullptr, 0, &status);
        if (U_FAILURE(status))
            words = nullptr;
    }
    ~WordBreaks() {
        if (words)
            ubrk_close(words);
    }
};

WordBreaks& wordBreaks() {
    static WordBreaks breaks;
    return breaks;
}

} // namespace

QString unspacedWordAt(const QString& text, qsizetype start, qsizetype* next) {
    // The run of the script's letters from `start`, at most a short phrase: a word ends in it.
    constexpr qsizetype longestRun = 32;
    qsizetype end = start;
    while (end < text.size() && end - start < longestRun && isUnspacedScript(text[end]))
        ++end;
    if (next)
        *next = end;
    if (end == start)
        return {};
    WordBreaks& breaks = wordBreaks();
    const std::lock_guard<std::mutex> held(breaks.lock);
    if (!breaks.words)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(breaks.words, reinterpret_cast<const UChar*>(text.constData() + start), int32_t(end - start),
                 &status);
    if (U_FAILURE(status))
        return {};
    ubrk_first(breaks.words);
    const int32_t boundary = ubrk_next(breaks.words);
    // The text stays the caller's: the iterator must not keep it.
    static const UChar none[1] = {0};
    ubrk_setText(breaks.words, none, 0, &status);
    if (boundary == UBRK_DONE || boundary <= 0)
        return {};
    if (next)
        *next = start + boundary;
    return text.mid(start, boundary);
}

// The word (letters, and "'" inside) that starts at `start`, skipping blanks first; `next` is
// set past it.
QString wordAfter(const QString& text, qsizetype start, qsizetype* next) {
    return wordViewAfter(text, start, next).toString();
}

QStringView wordViewAfter(const QString& text, qsizetype start, qsizetype* next) {
    qsizetype at = start;
    while (at < text.size() && text[at] == u' ')
        ++at;
    const qsizetype wordStart = at;
    while (at < text.size() &&
           (isLetter(text[at]) || (text[at] == u'\'' && at + 1 < text.size() && isLetter(text[at + 1]))) &&
           (at == wordStart || !isScriptBreak(text[at - 1], text[at])))
        ++at;
    if (next)
        *next = at;
    return QStringView(text).mid(wordStart, at - wordStart);
}

// The word that ends at `end`, skipping blanks and one comma or colon first.
QString wordBefore(const QString& text, qsizetype end, qsizetype* start) {
    qsizetype at = end;
    while (at > 0 && text[at - 1] == u' ')
        --at;
    if (at > 0 && (text[at - 1] == u',' || text[at - 1] == u':'))
        --at;
    while (at > 0 && text[at - 1] == u' ')
        --at;
    const qsizetype wordEnd = at;
    while (at > 0 && isLetter(text[at - 1]) && (at == wordEnd || !isScriptBreak(text[at - 1], text[at])))
        --at;
    if (start)
        *start = at;
    return text.mid(at, wordEnd - at);
}

// Words that end a phrase rather than name a unit or the things counted.
bool isFunctionWord(const QString& word) {
    return vocabulary::isFunctionWord(word.toLower());
}

QString singular(QString word) {
    word = word.toLower();
    if (word.endsWith(u"xes"_s) || word.endsWith(u"ches"_s) || word.endsWith(u"shes"_s))
        word.chop(2);
    else if (word.size() > 3 && word.endsWith(u's') && !word.endsWith(u"ss"_s))
        word.chop(1);
    return word;
}

bool endsSentenceInAnyScript(const QString& text, qsizetype at) {
    const char16_t unit = text[at].unicode();
    return unit >= 0x80 && u_hasBinaryProperty(unit, UCHAR_S_TERM);
}

bool endsClauseInAnyScript(const QString& text, qsizetype at) {
    const char16_t unit = text[at].unicode();
    if (unit < 0x80)
        return false;
    // Greek's ano teleia, which the reader's text folds to a middle dot; Catalan writes that dot
    // between two letters of a word ("col·legi").
    if (unit == u'\u00B7')
        return at > 0 && text[at - 1].script() == QChar::Script_Greek;
    return u_hasBinaryProperty(unit, UCHAR_TERMINAL_PUNCTUATION) && !u_hasBinaryProperty(unit, UCHAR_S_TERM);
}

// The clause of `span`: the text between the sentence or list marks around it.
Span clauseOf(const QString& text, Span span) {
    // A point or comma between digits is the number's own.
    using vocabulary::Mark;
    const vocabulary::Marks& marks = vocabulary::marks();
    const auto endsClause = [&](qsizetype at) {
        // Most text is ASCII letters: they are ruled out before the marks of other scripts.
        const char16_t unit = text[at].unicode();
        const bool mark =
            unit < 0x80 ? marks.is(text[at], Mark::sentence | Mark::semicolon | Mark::line | Mark::comma)
                        : endsSentenceInAnyScript(text, at) || endsClauseInAnyScript(text, at);
        if (!mark)
            return false;
        if (text[at] != u'.' && text[at] != u',')
            return true;
        // "Lördag kl. 8 går bra.": the dot of a lead of hours shortened is no end of its clause.
        if (text[at] == u'.' && at > 0 && at + 2 < text.size() && text[at + 1] == u' ' &&
            text[at + 2].isDigit() && text[at - 1].isLetter() &&
            vocabulary::hourLeadOf(wordBefore(text, at).toLower()) != vocabulary::HourLead::none)
            return false;
        return at == 0 || at + 1 >= text.size() || !text[at - 1].isDigit() || !text[at + 1].isDigit();
    };
    qsizetype start = span.start;
    while (start > 0 && !endsClause(start - 1))
        --start;
    qsizetype end = span.end;
    while (end < text.size() && !endsClause(end))
        ++end;
    return {start, end};
}

Span sentenceOf(const QString& text, Span span) {
    using vocabulary::Mark;
    const vocabulary::Marks& marks = vocabulary::marks();
    // A point between digits is the number's own, and one a word follows right after ("e.g.") no end.
    const auto endsSentence = [&](qsizetype at) {
        const char16_t unit = text[at].unicode();
        if (unit >= 0x80)
            return endsSentenceInAnyScript(text, at);
        if (!marks.is(text[at], Mark::sentence | Mark::line))
            return false;
        return text[at] != u'.' || at + 1 >= text.size() || text[at + 1].isSpace();
    };
    qsizetype start = span.start;
    while (start > 0 && !endsSentence(start - 1))
        --start;
    qsizetype end = span.end;
    while (end < text.size() && !endsSentence(end))
        ++end;
    return {start, end};
}

} // namespace orvane::gate::reader

namespace orvane::gate {

bool isUnspacedLetter(QChar c) {
    return reader::isUnspacedScript(c);
}

qsizetype dictionaryWordEnd(const QString& text, qsizetype at) {
    qsizetype next = at;
    reader::unspacedWordAt(text, at, &next);
    return next;
}

qsizetype wordCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size();) {
        if (text[at].isSpace()) {
            ++at;
            continue;
        }
        ++count;
        if (reader::isUnspacedScript(text[at])) {
            qsizetype next = at;
            reader::unspacedWordAt(text, at, &next);
            at = std::max(next, at + 1);
            continue;
        }
        while (at < text.size() && !text[at].isSpace() && !reader::isUnspacedScript(text[at]))
            ++at;
    }
    return count;
}

namespace {

bool isIdeographicStop(char32_t c) {
    return c == 0x3002 || c == 0xFF0E || c == 0xFF61;
}

bool isLineEnd(char32_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Qt lowers the I of Turkish capitals to "i", so "KIRK" (forty) and "ALTI" (six) would read as no
// word. A word in capitals with an I, beside another capital, takes the dotless ı where that reads
// a listed word and the dotted reading is none; unit for unit, so spans keep.
void readDotlessCapitals(QString& text) {
    qsizetype at = text.indexOf(u'I');
    while (at >= 0) {
        qsizetype start = at;
        while (start > 0 && text[start - 1].isLetter())
            --start;
        qsizetype end = at + 1;
        while (end < text.size() && text[end].isLetter())
            ++end;
        const QStringView word = QStringView(text).mid(start, end - start);
        if (word.size() > 1 && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isUpper(); })) {
            QString dotless = word.toString();
            dotless.replace(u'I', u'ı');
            dotless = dotless.toLower();
            if (lexicon::readsDotless(dotless, word.toString().toLower())) {
                for (qsizetype k = start; k < end; ++k) {
                    if (text[k] == u'I')
                        text[k] = u'ı';
                }
            }
        }
        at = text.indexOf(u'I', end);
    }
}

} // namespace

namespace {

// The last views made on this thread with their texts: the passes that settle a reply make a
// view of the same texts again and again, a short text's between them.
struct MadeView {
    bool made = false;
    QString original;
    QString text;
    bool identity = false;
    QList<qsizetype> from;
    QList<qsizetype> to;
};
struct MadeViews {
    std::array<MadeView, 4> kept;
    std::size_t next = 0;
};
thread_local MadeViews madeViews;

} // namespace

View::View(QString original)
    : m_original(std::move(original)) {
    for (const MadeView& made : madeViews.kept) {
        if (made.made && made.original == m_original) {
            m_text = made.text;
            m_identity = made.identity;
            m_from = made.from;
            m_to = made.to;
            return;
        }
    }
    const auto remember = [this] {
        madeViews.kept[madeViews.next] = {true, m_original, m_text, m_identity, m_from, m_to};
        madeViews.next = (madeViews.next + 1) % madeViews.kept.size();
    };
    const QString& s = m_original;
    // Plain ASCII with line feeds alone is its own view: asked of the whole text at once, several
    // units at a time, as a view is made of each reply and each text that grounds one.
    m_identity =
        QtPrivate::isAscii(s) && !s.contains(u'\r') && !s.contains(QChar(0x0B)) && !s.contains(QChar(0x0C));
    if (m_identity) {
        m_text = s;
        readDotlessCapitals(m_text);
        remember();
        return;
    }
    // Written through plain pointers: a view is made for each reply and each text that grounds
    // one, unit by unit. Folding seldom lengthens a text, so the first size is the original's.
    qsizetype made = 0;
    m_text.resize(s.size());
    m_from.resize(s.size());
    m_to.resize(s.size());
    QChar* text = m_text.data();
    qsizetype* from = m_from.data();
    qsizetype* to = m_to.data();
    const auto room = [&](qsizetype units) {
        if (made + units <= m_text.size())
            return;
        const qsizetype grown = std::max(made + units, made + made / 2 + 8);
        m_text.resize(grown);
        m_from.resize(grown);
        m_to.resize(grown);
        text = m_text.data();
        from = m_from.data();
        to = m_to.data();
    };
    const auto emit = [&](QChar unit, qsizetype fromAt, qsizetype toAt) {
        room(1);
        text[made] = unit;
        from[made] = fromAt;
        to[made] = toAt;
        ++made;
    };
    const auto plainAscii = [](char16_t unit) {
        return unit < 0x80 && unit != u'\r' && unit != 0x0B && unit != 0x0C;
    };
    for (qsizetype i = 0; i < s.size();) {
        // A run of plain ASCII is copied as it stands, each unit its own.
        if (plainAscii(s[i].unicode())) {
            qsizetype end = i + 1;
            while (end < s.size() && plainAscii(s[end].unicode()))
                ++end;
            room(end - i);
            std::copy(s.constData() + i, s.constData() + end, text + made);
            for (; i < end; ++i, ++made) {
                from[made] = i;
                to[made] = i + 1;
            }
            continue;
        }
        char32_t c = s[i].unicode();
        qsizetype width = 1;
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            width = 2;
        }
        if (c == u'\r') {
            const qsizetype end = i + 1 < s.size() && s[i + 1] == u'\n' ? i + 2 : i + 1;
            emit(u'\n', i, end);
            i = end;
            continue;
        }
        if (c < 0x80) {
            if (c == 0x0B || c == 0x0C)
                emit(u'\n', i, i + 1);
            else
                emit(s[i], i, i + 1);
        } else if (isLineEnd(c)) {
            emit(u'\n', i, i + width);
        } else if (QChar::category(c) == QChar::Other_Format) {
            // dropped: zero-width characters, joiners, direction marks and overrides
        } else if ((QChar::category(c) == QChar::Mark_NonSpacing ||
                    QChar::category(c) == QChar::Mark_Enclosing) &&
                   made > 0 && QChar::isDigit(text[made - 1].unicode())) {
            // dropped: a mark on a digit ("5\u0301", the keycap "1\uFE0F\u20E3") would hide the number
        } else if (c == 0x0130) {
            // The dotted capital of Turkish and Azeri is their "i" in capitals ("BİN", "İKİ"): read
            // as the I that lowers to it, where Qt would lower it to an i with a dot above.
            emit(u'I', i, i + 1);
        } else if (isIdeographicStop(c)) {
            emit(u'.', i, i + width);
        } else if (c == 0x1F51F) {
            // The keycap ten is shown as "10" but has no decomposition to say so.
            emit(u'1', i, i + width);
            emit(u'0', i, i + width);
        } else if (c == 0x066A) {
            // The Arabic percent sign ("۱۰٪") has no compatibility form, yet is the percent sign.
            emit(u'%', i, i + 1);
        } else if (c >= 0x2160 && c <= 0x2188) {
            // kept: a Roman numeral of one character ("Ⅹ") is a number; folded, it is a letter
            emit(s[i], i, i + width);
        } else if (QChar::decompositionTag(c) == QChar::NoDecomposition) {
            // Most letters of other scripts: a character with no decomposition folds to itself.
            for (qsizetype k = 0; k < width; ++k)
                emit(s[i + k], i, i + width);
        } else {
            const QString folded = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC);
            replytext::forEachCodePoint(folded, [&](char32_t part, qsizetype at, qsizetype partWidth) {
                if (QChar::category(part) == QChar::Other_Format)
                    return;
                if (isIdeographicStop(part)) {
                    emit(u'.', i, i + width);
                    return;
                }
                for (qsizetype k = 0; k < partWidth; ++k)
                    emit(folded[at + k], i, i + width);
            });
        }
        i += width;
    }
    m_text.truncate(made);
    readDotlessCapitals(m_text);
    m_from.resize(made);
    m_to.resize(made);
    remember();
}

Span View::originalSpan(Span span) const {
    if (m_identity)
        return span;
    if (span.start >= span.end) {
        const qsizetype at = span.start < m_from.size() ? m_from[span.start] : m_original.size();
        return {at, at};
    }
    return {m_from[span.start], m_to[span.end - 1]};
}

QString View::originalWithout(QList<Span> spans) const {
    if (spans.isEmpty())
        return m_original;
    for (Span& span : spans)
        span = originalSpan(span);
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    QString out;
    out.reserve(m_original.size());
    qsizetype at = 0;
    for (const Span& span : spans) {
        if (span.start > at)
            out.append(QStringView(m_original).mid(at, span.start - at));
        at = std::max(at, span.end);
    }
    if (at < m_original.size())
        out.append(QStringView(m_original).mid(at));
    return out;
}

QString withoutLookalikes(const QString& viewText) {
    // Cyrillic, Greek and Latin letters that read as ASCII ones; one unit for one unit.
    static const QHash<char16_t, char16_t> table{
        {u'а', u'a'}, {u'в', u'b'}, {u'е', u'e'}, {u'ё', u'e'}, {u'к', u'k'}, {u'м', u'm'}, {u'н', u'h'},
        {u'о', u'o'}, {u'р', u'p'}, {u'с', u'c'}, {u'т', u't'}, {u'у', u'y'}, {u'х', u'x'}, {u'і', u'i'},
        {u'ї', u'i'}, {u'ј', u'j'}, {u'ѕ', u's'}, {u'ԁ', u'd'}, {u'ԛ', u'q'}, {u'ԝ', u'w'}, {u'һ', u'h'},
        {u'ɡ', u'g'}, {u'ı', u'i'}, {u'ℓ', u'l'}, {u'α', u'a'}, {u'β', u'b'}, {u'ε', u'e'}, {u'ι', u'i'},
        {u'κ', u'k'}, {u'ν', u'v'}, {u'ο', u'o'}, {u'ρ', u'p'}, {u'τ', u't'}, {u'υ', u'u'}, {u'χ', u'x'},
        {u'ζ', u'z'}, {u'η', u'n'}, {u'μ', u'u'},
    };
    QString out = viewText;
    for (QChar& c : out) {
        if (c.unicode() < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 32);
            continue;
        }
        c = c.toLower();
        if (c.unicode() >= 0x80) {
            const auto found = table.constFind(c.unicode());
            if (found != table.constEnd())
                c = QChar(*found);
        }
    }
    return out;
}

qsizetype digitWidthPastAscii(const QString& text, qsizetype at) {
    if (at < 0 || at >= text.size())
        return 0;
    const QChar c = text[at];
    if (c.unicode() < 0x80)
        return c >= u'0' && c <= u'9' ? 1 : 0;
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::isDigit(QChar::surrogateToUcs4(c, text[at + 1])) ? 2 : 0;
    return c.isDigit() ? 1 : 0;
}

QString normalizedNumber(const QString& text) {
    // The number characters in order, in pieces split at "." and ","; other characters are left out.
    QString all;
    all.reserve(text.size());
    qsizetype pieces = 0;
    qsizetype lastUnits = 0;
    qsizetype lastCharacters = 0;
    bool inPiece = false;
    bool lastAllZeros = true;
    replytext::forEachCodePoint(text, [&](char32_t c, qsizetype at, qsizetype width) {
        if (c == U'.' || c == U',') {
            inPiece = false;
        } else if (QChar::isNumber(c)) {
            if (!inPiece) {
                inPiece = true;
                ++pieces;
                lastUnits = lastCharacters = 0;
                lastAllZeros = true;
            }
            all += QStringView(text).mid(at, width);
            lastUnits += width;
            ++lastCharacters;
            lastAllZeros = lastAllZeros && c == U'0';
        }
    });
    // Three digits after the last separator grouped thousands; other digits there are a fraction.
    if (pieces < 2 || lastCharacters == 3)
        return all;
    const QString integer = all.left(all.size() - lastUnits);
    if (lastAllZeros)
        return integer;
    return integer + u'.' + all.right(lastUnits);
}

Findings findingsOf(const View& view, const Context& context) {
    return reader::findingsFrom({view.text(), context, {}, {}}, 0);
}

Findings findingsOf(const View& view, const Context& context, LinkReading links) {
    return reader::findingsFrom({view.text(), context, std::move(links.found), std::move(links.taken)},
                                reader::linkRuleCount);
}

LinkReading readLinks(const View& view) {
    const Context context;
    reader::Scan scan{view.text(), context, {}, {}};
    for (qsizetype i = 0; i < reader::linkRuleCount; ++i)
        reader::rules()[i].find(scan);
    // Sorted as the links alone are wanted; the findings sort them again, stably, to the same order.
    std::stable_sort(scan.found.links.begin(), scan.found.links.end(),
                     [](const Link& a, const Link& b) { return a.span.start < b.span.start; });
    return {std::move(scan.found), std::move(scan.taken)};
}

QList<Link> linksOf(const View& view) {
    return readLinks(view).found.links;
}

QList<QString> valuesOf(const Findings& findings) {
    QList<QString> values;
    const auto written = [](const QString& value, bool inWords) {
        return inWords ? value + u" in words"_s : value;
    };
    for (const Amount& amount : findings.amounts)
        values.append(written(amount.value, amount.inWords));
    for (const Percentage& share : findings.percentages)
        values.append(written(share.value, share.inWords));
    for (const Figure& figure : findings.figures)
        values.append(written(figure.value, figure.inWords));
    for (const Contact& contact : findings.contacts) {
        if (contact.kind == Contact::Kind::phone)
            values.append(contact.value);
    }
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace orvane::gate
