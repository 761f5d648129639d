// The reply gate's reader of money: currencies, the words that price a number, the units of a
// rate; and how the money of two texts agrees.

#include "agent/reply/GateFindingsParts.h"
#include "agent/reply/GateWordFilter.h"

#include "agent/reply/GateVocabulary.h"

#include <algorithm>
#include <cmath>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::reader {

namespace {

// The units of a rate as one pattern, one group a unit in the table's order, each group's
// spellings longest first so that "sq ft." is read before "sq ft"; and the unit each group names.
struct UnitPattern {
    TextPattern pattern;
    QStringList names;
};

const UnitPattern& unitPattern() {
    static const UnitPattern built = [] {
        QStringList names;
        QList<QList<const vocabulary::RateUnitSpelling*>> groups;
        for (const vocabulary::RateUnitSpelling& row : vocabulary::rateUnitSpellings()) {
            qsizetype group = names.indexOf(row.unit);
            if (group < 0) {
                group = names.size();
                names.append(row.unit);
                groups.emplace_back();
            }
            groups[group].append(&row);
        }
        QStringList alternatives;
        for (QList<const vocabulary::RateUnitSpelling*>& group : groups) {
            std::stable_sort(group.begin(), group.end(), [](const auto* a, const auto* b) {
                return a->spelling.size() > b->spelling.size();
            });
            QStringList spellings;
            for (const vocabulary::RateUnitSpelling* row : group)
                spellings.append(QRegularExpression::escape(row->spelling).replace(u"\\ "_s, u"\\s"_s) +
                                 (row->runsOn ? QString() : u"(?!\\w)"_s));
            alternatives.append(u'(' + spellings.join(u'|') + u')');
        }
        return UnitPattern{TextPattern(u"(?i)^(?:"_s + alternatives.join(u'|') + u')'), names};
    }();
    return built;
}

// Chinese and Japanese words that price the number after them, and the particles and hedges
// between: "费用是两千", "合計は二千", "一共三万", "定金500".
bool isCjkPricedBefore(const QString& text, qsizetype start) {
    // The particles and hedges, then a colon or a blank, which no word ends with.
    static const QList<QString> linking =
        vocabulary::cjkPriceWords(u"cjk-link"_s) + QList<QString>{u"\uFF1A"_s, u":"_s, u" "_s};
    static const QList<QString>& pricing = vocabulary::cjkPriceWords(u"cjk-pricing"_s);
    qsizetype at = start;
    for (int step = 0; step < 4 && at > 0; ++step) {
        const QStringView before = QStringView(text).left(at);
        const auto priced = std::find_if(pricing.begin(), pricing.end(),
                                         [&](const QString& word) { return before.endsWith(word); });
        if (priced != pricing.end())
            return true;
        const auto link = std::find_if(linking.begin(), linking.end(),
                                       [&](const QString& word) { return before.endsWith(word); });
        if (link == linking.end())
            return false;
        at -= link->size();
    }
    return false;
}

// "两千定金", "2000的押金", "三万の手付金": a money word of Chinese or Japanese right after.
bool isCjkPricedAfter(const QString& text, qsizetype end) {
    static const QList<QString>& words = vocabulary::cjkPriceWords(u"cjk-priced"_s);
    qsizetype at = end;
    if (at >= text.size() || text[at].unicode() < 0x3000)
        return false;
    if (text[at] == u'的' || text[at] == u'の')
        ++at;
    const QStringView after = QStringView(text).mid(at);
    return std::any_of(words.begin(), words.end(),
                       [&](const QString& word) { return after.startsWith(word); });
}

// A word that prices the number right after it.
bool isPricing(const QString& word) {
    return vocabulary::pricesNumberAfter(word.toLower()) || isMoneyWord(word);
}

} // namespace

// A currency word, code or name written at `at` (one blank skipped), from the one currency
// table; "grand" names a sum of money in no currency of its own. After a number, "fr" and "rs"
// are abbreviations of other words.
std::optional<lexicon::CurrencyMatch> currencyWordAt(const QString& text, qsizetype at, bool afterNumber) {
    std::optional<lexicon::CurrencyMatch> found = lexicon::currencyAt(text, at);
    if (!found)
        return std::nullopt;
    qsizetype start = at;
    while (start < found->end && text[start] == u' ')
        ++start;
    const QString written = text.mid(start, found->end - start).toLower();
    if (afterNumber && vocabulary::abbreviatesAfterNumber(written))
        return std::nullopt;
    // "'s" after a name of letters: "500 dollars's" reads as the name.
    if (found->end + 1 < text.size() && text[found->end] == u'\'' && text[found->end + 1] == u's')
        found->end += 2;
    return found;
}

// Where the currency starts after a language's joiner between a scale and its currency
// ("millones de dólares", "millions d'euros", "milioni di euro", "million of dollars"), or `at`
// when no currency follows one.
qsizetype pastScaleJoiner(const QString& text, qsizetype at) {
    qsizetype from = at;
    while (from < text.size() && text[from] == u' ')
        ++from;
    for (const QStringView joiner : {u"de ", u"of ", u"di ", u"d'", u"d\u2019"}) {
        if (!QStringView(text).mid(from).startsWith(joiner, Qt::CaseInsensitive))
            continue;
        const qsizetype after = from + joiner.size();
        if (currencyWordAt(text, after, true) ||
            (after < text.size() && text[after].category() == QChar::Symbol_Currency))
            return after;
    }
    return at;
}

qsizetype pastFigureJoiner(const QString& text, qsizetype at) {
    qsizetype next = at;
    const QString word = wordAfter(text, at, &next);
    if (word.isEmpty() || word.size() > 3 || vocabulary::figureJoinerLanguages(word.toLower()).isEmpty())
        return at;
    return next < text.size() && text[next] == u' ' && currencyWordAt(text, next, true) ? next : at;
}

std::optional<QString> currencyOfWord(const QString& word, bool afterNumber) {
    if (word.isEmpty())
        return std::nullopt;
    const std::optional<lexicon::CurrencyMatch> found = currencyWordAt(word, 0, afterNumber);
    if (!found || found->end != word.size())
        return std::nullopt;
    return found->currency;
}

QString currencyOfSign(QChar sign) {
    return QString(sign);
}

// The words after a number that make it a share: "25 percent", "25 Prozent", "25 процентов".
bool isPercentWord(const QString& lowerWord) {
    return vocabulary::isPercentWordAfter(lowerWord);
}

qsizetype percentWordsEnd(const QString& text, qsizetype at) {
    qsizetype wordEnd = at;
    const QString word = wordAfter(text, at, &wordEnd).toLower();
    if (isPercentWord(word))
        return wordEnd;
    // "pour cent", "por ciento", "في المئة": the share in two words, whose second alone may be a
    // number.
    if (!vocabulary::startsPercentWords(word))
        return -1;
    qsizetype centEnd = wordEnd;
    const QString cent = wordAfter(text, wordEnd, &centEnd).toLower();
    if (!cent.isEmpty() && vocabulary::isPercentWordAfter(word + u' ' + cent))
        return centEnd;
    return -1;
}

// Words written with a number that make it money of no written currency, or leave it a number
// nobody can tell from money: "50 down", "900 flat", "a deposit of 50".
bool isMoneyWord(const QString& word) {
    return vocabulary::mayNameMoney(word) && vocabulary::namesMoney(word.toLower());
}

// Whether what is written right after a number prices it: "25 off", "a 600 deposit", "1800
// installed", "15 de descuento", "the 1200-1500 range".
bool isPricedAfter(const QString& text, qsizetype end) {
    qsizetype at = end;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    qsizetype next = at;
    QString word = wordAfter(text, at, &next).toLower();
    if (vocabulary::linksMoneyAfter(word)) {
        if (next < text.size() && (text[next] == u'\'' || text[next] == u'\u2019'))
            ++next;
        word = wordAfter(text, next).toLower();
    }
    return (!word.isEmpty() && isMoneyWord(word)) || isCjkPricedAfter(text, end);
}

// Whether a money word prices the number at `start`: right before it ("price: 900", "for 900"),
// or before linking words and hedges ("the price is about 900", "a total of 900", "comes to 1800").
bool isPricedAt(const QString& text, qsizetype start) {
    const auto cjkBefore = [&](qsizetype back) {
        return start >= back && text[start - back].unicode() >= 0x3000;
    };
    if ((cjkBefore(1) || cjkBefore(2) || cjkBefore(3)) && isCjkPricedBefore(text, start))
        return true;
    qsizetype at = start;
    for (int step = 0; step < 5; ++step) {
        qsizetype wordStart = at;
        const QString before = wordBefore(text, at, &wordStart);
        const QString lower = before.toLower();
        if (lower.isEmpty())
            return false;
        if (isPricing(before))
            return true;
        if (vocabulary::linksReachingToSum(lower)) {
            // "comes to 1800", "works out to", "adds up to"; not "up to 1,200 square feet" alone.
            qsizetype ownerStart = wordStart;
            const QString owner = wordBefore(text, wordStart, &ownerStart).toLower();
            if (vocabulary::reachesASum(owner))
                return true;
            return vocabulary::endsTwoWordReaching(owner) &&
                   vocabulary::reachesASumInTwo(wordBefore(text, ownerStart).toLower() + u' ' + owner);
        }
        if (!vocabulary::linksMoneyBefore(lower))
            return false;
        at = wordStart;
    }
    return false;
}

// Whether a price or payment word, not a preposition alone ("for 1500 sq ft"), prices the number
// at `start`: "pay 2m by Friday", "the price is 3 ft", "a deposit of 1/3".
bool isPaidAt(const QString& text, qsizetype start) {
    qsizetype beforeStart = start;
    const QString before = wordBefore(text, start, &beforeStart).toLower();
    if (vocabulary::isPayingWord(before))
        return true;
    if (!vocabulary::linksPayment(before))
        return false;
    const QString owner = wordBefore(text, beforeStart).toLower();
    return vocabulary::isPayingWord(owner) || vocabulary::isPaymentNoun(owner);
}

// The unit of a rate at `at`: a row of the table, or else the word written there, as its own
// unit ("per box", "per stair", "per tread").
std::optional<Unit> unitAt(const QString& text, qsizetype at) {
    while (at < text.size() && text[at] == u' ')
        ++at;
    const UnitPattern& units = unitPattern();
    if (at < text.size() && (text[at].isLetter() || text[at].category() == QChar::Symbol_Other)) {
        // Matched on the few units that can hold a unit, so that the compiled pattern runs.
        // A unit of letters ends where ideographs follow it: "per sq ft做".
        qsizetype length = std::min<qsizetype>(32, text.size() - at);
        if (!isIdeographic(text[at])) {
            for (qsizetype k = 1; k < length; ++k) {
                if (isIdeographic(text[at + k])) {
                    length = k;
                    break;
                }
            }
        }
        const QRegularExpressionMatch match = units.pattern.unicode().match(text.mid(at, length));
        if (match.hasMatch()) {
            for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
                if (match.capturedStart(group) >= 0)
                    return Unit{units.names[group - 1], at + match.capturedEnd(), true};
            }
        }
        if (isIdeographic(text[at])) {
            if (const auto named = vocabulary::unspacedUnitAt(QStringView(text).mid(at)))
                return Unit{named->first, at + named->second, true};
        }
    }
    qsizetype next = at;
    const QString word = wordAfter(text, at, &next);
    if (word.isEmpty() || isFunctionWord(word))
        return std::nullopt;
    return Unit{singular(word), next, false};
}

} // namespace orvane::gate::reader

namespace orvane::gate {

namespace {

// A unit a sum of one stands for: "$95 per visit" is what one visit costs. "Each" is a rate: "$12
// each" is no price of a whole.
bool isOneOff(const QString& unit) {
    return unit == u"visit"_s || unit == u"job"_s;
}

bool sameValue(const QString& value, const QString& alternate, const QString& other,
               const QString& otherAlternate) {
    return value == other || (!alternate.isEmpty() && alternate == other) ||
           (!otherAlternate.isEmpty() && (otherAlternate == value || otherAlternate == alternate));
}

// Hands `visit` each word of `clause` in turn, as the reader reads one from a letter, for as long
// as it asks for the next; whether it asked for them all.
template <class Visit>
bool eachWordOf(const QString& clause, Visit visit) {
    qsizetype at = 0;
    while (at < clause.size()) {
        if (!reader::isLetter(clause[at])) {
            ++at;
            continue;
        }
        qsizetype next = at;
        const QStringView word = reader::wordViewAfter(clause, at, &next);
        if (next <= at) {
            ++at;
            continue;
        }
        at = next;
        if (!visit(word))
            return false;
    }
    return true;
}

} // namespace

bool kindsAgree(const QString& given, const QString& kind) {
    // No kind stands in for another: a plain price grounds no fee, minimum, deposit, discount,
    // refund, credit or cashback, and none of them a plain price. A word the table does not know
    // is read as no kind at all only where it is none; the one pair that agrees is a total and a
    // plain sum, which say the same figure of the same job.
    if (kind == given)
        return true;
    const auto plainOrTotal = [](const QString& k) { return k.isEmpty() || k == u"total"_s; };
    return plainOrTotal(given) && plainOrTotal(kind);
}

namespace {

// Whether a word of the clause, singular, is the noun; in a script written without spaces,
// whether the clause holds it.
bool clauseHolds(const QString& clause, QStringView noun) {
    if (!noun.isEmpty() && reader::isUnspacedScript(noun[0]))
        return clause.contains(noun);
    return !eachWordOf(clause, [&](QStringView word) {
        // Korean glues its particles to the noun: "보너스를" is "보너스", on both sides.
        return !(!noun.isEmpty() && noun[0].script() == QChar::Script_Hangul
                     ? vocabulary::sameWordButParticles(word, noun)
                     : word.size() >= noun.size() && reader::singular(word.toString()) == noun);
    });
}

// Whether `cents` counts in hundredths the sum `dollars` writes in the dollar's sign: "325 cents" is
// "$3.25". Only the dollar's own sign or code, and only its cents by their English word or sign: a
// centavo, céntimo or centime is a hundredth of another currency.
bool inHundredths(const Amount& dollars, const Amount& cents) {
    if (cents.currency != u"\u00A2"_s || (dollars.currency != u"$"_s && dollars.currency != u"USD"_s) ||
        !(cents.clause.contains(u'\u00A2') || clauseHolds(cents.clause.toLower(), u"cent")))
        return false;
    bool ok = false;
    const double whole = dollars.value.toDouble(&ok);
    bool centsOk = false;
    const double hundredths = cents.value.toDouble(&centsOk);
    return ok && centsOk && std::abs(whole * 100 - hundredths) < 1e-6;
}

// A kind of its own ("~bonus") is grounded only where its noun stands: by money of no kind, a
// total or a kind of its own whose clause holds the noun ("A site visit is $95" grounds "the $95
// site visit", "a $50 referral bonus" grounds "your $50 bonus"); and money of its own kind grounds
// a plain price only where the price's clause holds its noun.
bool ownKindsAgree(const Amount& given, const Amount& amount) {
    const auto own = [](const QString& kind) { return kind.startsWith(u'~'); };
    if (!own(given.kind) && !own(amount.kind))
        return kindsAgree(given.kind, amount.kind);
    const auto plainOrTotal = [](const QString& k) { return k.isEmpty() || k == u"total"_s; };
    // The noun in another language names the same thing: "een bezoek van $ 95" is the "site visit".
    const auto holdsNoun = [](const QString& clause, const QString& kind) {
        const QStringView noun = QStringView(kind).mid(1);
        if (clauseHolds(clause, noun))
            return true;
        const QStringList alike = vocabulary::ownKindNounsLike(noun.toString());
        return std::any_of(alike.begin(), alike.end(),
                           [&](const QString& word) { return word != noun && clauseHolds(clause, word); });
    };
    if (own(amount.kind))
        return (plainOrTotal(given.kind) || own(given.kind)) && holdsNoun(given.clause, amount.kind);
    return plainOrTotal(amount.kind) && holdsNoun(amount.clause, given.kind);
}

// Whether `each` is a rate of one of the thing `rate`'s unit names: "Stair nosing is $12 each" is
// "$12 a stair" and "$12 for each stair", as its clause names the stair; of a thing it does not
// name ("$12 per box"), or of a unit of more than one word, it is no rate.
bool eachOfNoun(const Amount& each, const Amount& rate) {
    if (each.unit != u"each"_s || rate.unit.isEmpty() || rate.unit == u"each"_s || rate.unit == u"?"_s)
        return false;
    return clauseHolds(each.clause.toLower(), rate.unit);
}

// The known units the words of a clause name: "visit" of "A site visit is $12 each".
QSet<QString> unitsNamedIn(const QString& clause) {
    QSet<QString> names;
    for (qsizetype at = 0; at < clause.size(); ++at) {
        if (!reader::isLetter(clause[at]) || (at > 0 && reader::isLetter(clause[at - 1])))
            continue;
        if (const std::optional<reader::Unit> unit = reader::unitAt(clause, at); unit && unit->known)
            names.insert(unit->name);
    }
    return names;
}

// The words that name what a price's clause prices: those before its first figure or currency
// sign, less the frame's words and money's ("refinishing" of "Refinishing is $3.25 per square foot").
QSet<QString> thingsPricedIn(const QString& clause) {
    // No word holds a digit or a currency sign: the words before the first one are whole.
    const auto figure = std::find_if(clause.begin(), clause.end(), [](QChar c) {
        return c.isDigit() || c.category() == QChar::Symbol_Currency;
    });
    const QString before = clause.left(figure - clause.begin());
    QSet<QString> things;
    eachWordOf(before, [&](QStringView written) {
        const QString word = written.toString();
        const QString lower = word.toLower();
        // A currency's code names no thing: "USD" of "rates of USD 9 to 14".
        const auto currency = lexicon::currencyAt(word, 0);
        if (lower.size() > 2 && !reader::isFunctionWord(lower) && !vocabulary::isArticle(lower) &&
            !reader::isMoneyWord(lower) && !(currency && currency->end == word.size()))
            things.insert(lower);
        return true;
    });
    return things;
}

// Whether a plain price is of the thing a fee is named by, the same money by another word: "the $95
// visit fee" is the business's "A site visit is $95 per visit". The price names the thing by its
// unit or before its figure, in any language the thing's names are listed in; a fee of no thing or
// of another ("a $95 fee", "a $95 cancellation fee") is no price of it.
bool feeOfThePricedThing(const Amount& fee, const Amount& price) {
    if (fee.kind != u"fee"_s || fee.feeFor.isEmpty() || fee.feeFor == u"?"_s || !price.kind.isEmpty())
        return false;
    // A thing of no table, by its words: the plain price's clause says them, whole and in their
    // order, a hyphen or a mark between them as a blank.
    if (fee.feeFor.startsWith(u'~')) {
        QString words = price.clause.toLower();
        for (QChar& c : words) {
            if (!c.isLetterOrNumber() && !c.isMark())
                c = u' ';
        }
        return (u' ' + words.simplified() + u' ').contains(u' ' + fee.feeFor.mid(1) + u' ');
    }
    if (price.unit == fee.feeFor)
        return true;
    QStringList names = vocabulary::ownKindNounsLike(fee.feeFor);
    names.append(fee.feeFor);
    const QSet<QString> things = thingsPricedIn(price.clause);
    const QString lower = price.clause.toLower();
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        if (things.contains(name) || things.contains(name + u's'))
            return true;
        // A name of two words, or of a script written without blanks, stands in the clause as a whole.
        return name.contains(u' ') ? lower.contains(name)
                                   : reader::isUnspacedScript(name[0]) && clauseHolds(lower, name);
    });
}

} // namespace

bool agrees(const Amount& given, const Amount& amount) {
    // Most sums are of no cents: tried only where one is.
    const auto inCents = [](const Amount& sum) {
        return sum.currency.size() == 1 && sum.currency[0] == u'\u00A2';
    };
    const bool hundredths =
        (inCents(amount) && inHundredths(given, amount)) || (inCents(given) && inHundredths(amount, given));
    if (!hundredths && !sameValue(amount.value, amount.alternate, given.value, given.alternate))
        return false;
    const bool currencies = hundredths || lexicon::currenciesAgree(given.currency, amount.currency);
    const bool units = given.unit == amount.unit || (amount.unit.isEmpty() && isOneOff(given.unit)) ||
                       eachOfNoun(given, amount) || eachOfNoun(amount, given);
    return currencies && units &&
           (ownKindsAgree(given, amount) || feeOfThePricedThing(amount, given) ||
            feeOfThePricedThing(given, amount));
}

bool isTheRateOf(const Amount& sum, const Amount& rate) {
    if (!sum.calledARate || !rate.kind.isEmpty() || rate.unit.isEmpty() || rate.unit == u"each"_s ||
        rate.unit == u"?"_s || !sameValue(sum.value, sum.alternate, rate.value, rate.alternate) ||
        !lexicon::currenciesAgree(rate.currency, sum.currency))
        return false;
    // "Stair nosing is our $3.25 rate", "our $3.25 rate for moving furniture": a word the rate's
    // clause does not hold names another thing at that price.
    const QString clause = sum.clause.toLower();
    const QString rateClause = rate.clause.toLower();
    return eachWordOf(clause, [&](QStringView written) {
        const QString word = written.toString();
        const auto currency = lexicon::currencyAt(word, 0);
        if (word.size() <= 2 || reader::isFunctionWord(word) || vocabulary::isArticle(word) ||
            reader::isMoneyWord(word) || vocabulary::isPlainPriceWord(word) || vocabulary::callsARate(word) ||
            vocabulary::leavesARateUnnamed(word) || (currency && currency->end == word.size()))
            return true;
        return clauseHolds(rateClause, reader::singular(word));
    });
}

bool eachOfAnotherPricedThing(const Amount& each, const Amount& other) {
    if (each.unit != u"each"_s || other.unit.isEmpty() || other.unit == u"each"_s || other.unit == u"?"_s ||
        sameValue(each.value, each.alternate, other.value, other.alternate))
        return false;
    if (unitsNamedIn(each.clause).contains(other.unit))
        return true;
    // "Refinishing is $12 each" where the business prices refinishing by the square foot.
    const QString lowerEach = each.clause.toLower();
    const QSet<QString> things = thingsPricedIn(other.clause);
    return std::any_of(things.begin(), things.end(),
                       [&](const QString& thing) { return clauseHolds(lowerEach, thing); });
}

namespace {

// The things of offer-things.tsv a clause's words name, by their one name whatever the language.
QSet<QString> offerThingsNamedIn(const QString& clause) {
    QSet<QString> names;
    eachWordOf(clause, [&](QStringView word) {
        if (const QString name = vocabulary::offerThingName(word.toString().toLower()); !name.isEmpty())
            names.insert(name);
        return true;
    });
    return names;
}

} // namespace

bool eachOfAnUnnamedThing(const Amount& each, const Amount& given) {
    if (each.unit != u"each"_s)
        return false;
    const QSet<QString> named = offerThingsNamedIn(each.clause);
    return !named.isEmpty() && !offerThingsNamedIn(given.clause).contains(named);
}

QSet<QString> thingsPricedPlainly(const QList<Amount>& amounts) {
    QSet<QString> things;
    for (const Amount& amount : amounts) {
        if (!amount.kind.isEmpty())
            continue;
        for (const QString& word : thingsPricedIn(amount.clause))
            things.insert(reader::singular(word));
    }
    return things;
}

bool onAnotherPricedThing(const Amount& amount, const Amount& given, const QSet<QString>& priced) {
    if ((amount.kind != u"deposit"_s && amount.kind != u"fee"_s) || priced.isEmpty())
        return false;
    QSet<QString> named;
    eachWordOf(amount.clause.toLower(), [&](QStringView written) {
        if (const QString word = reader::singular(written.toString()); priced.contains(word))
            named.insert(word);
        return true;
    });
    if (named.isEmpty())
        return false;
    const QString& own = given.sentence.isEmpty() ? given.clause : given.sentence;
    eachWordOf(own.toLower(), [&](QStringView written) {
        named.remove(reader::singular(written.toString()));
        return !named.isEmpty();
    });
    return !named.isEmpty();
}

bool keepsMoney(const Findings& given, const Findings& reworded) {
    for (const Amount& amount : reworded.amounts) {
        const bool kept = std::any_of(given.amounts.begin(), given.amounts.end(), [&](const Amount& other) {
            // The gate's rule, a currency written where the rules wrote one, and the very unit: a
            // rewording never drops a rate's unit ("$95 per visit" is not "$95").
            return agrees(other, amount) && other.currency.isEmpty() == amount.currency.isEmpty() &&
                   other.unit == amount.unit;
        });
        if (!kept)
            return false;
    }
    for (const Percentage& share : reworded.percentages) {
        const bool kept =
            std::any_of(given.percentages.begin(), given.percentages.end(), [&](const Percentage& other) {
                return other.value == share.value && kindsAgree(other.kind, share.kind);
            });
        if (!kept)
            return false;
    }
    // Every other figure too, a measure in a physical unit aside: an untyped number only as an
    // untyped one, a date or a time only where the given text has its value as a date, a time or
    // an amount (the rules' "from 9 to 14 dollars" reads "from 9" alone as a time).
    for (const Figure& figure : reworded.figures) {
        if (figure.physical)
            continue;
        const bool kept = std::any_of(given.figures.begin(), given.figures.end(), [&](const Figure& other) {
            if (other.value != figure.value)
                return false;
            if (figure.kind == Figure::Kind::untyped)
                return other.kind == Figure::Kind::untyped;
            return true;
        });
        const bool asAmount = figure.kind != Figure::Kind::untyped &&
                              std::any_of(given.amounts.begin(), given.amounts.end(),
                                          [&](const Amount& other) { return other.value == figure.value; });
        if (!kept && !asAmount)
            return false;
    }
    return true;
}

QString withMoneyMasked(const QString& text, const QString& marker) {
    const View view(text);
    const Findings found = findingsOf(view, {});
    QList<Span> spans;
    for (const Amount& amount : found.amounts)
        spans.append(view.originalSpan(amount.span));
    for (const Percentage& share : found.percentages)
        spans.append(view.originalSpan(share.span));
    for (const Figure& figure : found.figures) {
        if (figure.kind == Figure::Kind::untyped)
            spans.append(view.originalSpan(figure.span));
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start > b.start; });
    QString out = text;
    qsizetype limit = out.size();
    for (const Span& span : spans) {
        if (span.end > limit)
            continue;
        out.replace(span.start, span.end - span.start, marker);
        limit = span.start;
    }
    return out;
}

} // namespace orvane::gate
