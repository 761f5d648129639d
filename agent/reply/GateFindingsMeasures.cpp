// The reply gate's reader of measures and counts: the units and the things a number is written
// with, the names a number labels, and what a plain number is by the words beside it.

#include "agent/reply/GateFindingsParts.h"

#include "agent/reply/GateVocabulary.h"

#include <array>

#include <QRegularExpression>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::reader {

namespace {

// The word a figure that ends at `end` is written with, past one qualifier ("2 large rooms"):
// `noun` singular for comparing, `physical` when it is a unit of length, area, volume, mass or
// temperature. Ideographs name their unit glued ("600平方英尺").
struct Noun {
    QString noun;
    bool physical = false;
};

// Whether the sentence around `at` is English by a word of its that only English writes among
// the languages read: English "couches" are sofas, never the French coats.
bool inEnglishSentence(const QString& text, qsizetype at) {
    const auto isSentenceEnd = [&marks = vocabulary::marks()](QChar c) {
        return marks.is(c, vocabulary::Mark::sentence | vocabulary::Mark::line);
    };
    qsizetype from = std::min(at, text.size());
    while (from > 0 && !isSentenceEnd(text[from - 1]))
        --from;
    qsizetype to = std::min(at, text.size());
    while (to < text.size() && !isSentenceEnd(text[to]))
        ++to;
    const auto isWordUnit = [](QChar c) { return c.isLetter() || c == u'\'' || c == u'\u2019'; };
    for (qsizetype i = from; i < to;) {
        while (i < to && !isWordUnit(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < to && isWordUnit(text[i]))
            ++i;
        if (i > start &&
            vocabulary::isOnlyWordOf(text.mid(start, i - start).toLower().replace(u'\u2019', u'\''), u"en"_s))
            return true;
    }
    return false;
}

} // namespace

bool joinsFigureToItsNoun(const QString& lowerJoiner, const QString& text, qsizetype after) {
    const QStringList languages = vocabulary::figureJoinerLanguages(lowerJoiner);
    if (languages.isEmpty())
        return false;
    const QString thing = wordAfter(text, after).toLower();
    return std::any_of(languages.begin(), languages.end(),
                       [&](const QString& language) { return vocabulary::isFigureNounOf(language, thing); });
}

namespace {

// The unit a short form that is an everyday word too ("in") stands for where it starts at `at` and
// a thing's dimension follows it, its abbreviation's dot between ("5 in wide", "5 in. thick", "7 in
// x 9"); empty elsewhere. A size word before a noun ("40 in high season", "a 5 in wide plank") is
// left unread, on the cautious side.
QString shortUnitBeforeDimension(const QString& text, qsizetype at) {
    qsizetype next = at;
    const QString unit = vocabulary::shortUnitName(wordViewAfter(text, at, &next));
    if (unit.isEmpty())
        return {};
    const bool dotted = next < text.size() && text[next] == u'.';
    if (dotted)
        ++next;
    qsizetype start = next;
    while (start < text.size() && text[start] == u' ')
        ++start;
    if (start == next && !dotted)
        return {};
    qsizetype end = start;
    const QString size = wordAfter(text, start, &end);
    // After a dot, a capital starts a sentence: "at 5 in. Wide boards cost more".
    if (size.isEmpty() || (dotted && size[0].isUpper()) || !vocabulary::givesDimension(size.toLower()))
        return {};
    qsizetype then = end;
    const QString following = wordAfter(text, end, &then);
    if (!following.isEmpty() && then > end &&
        !(vocabulary::isListJoiner(following.toLower()) || isFunctionWord(following)))
        return {};
    return unit;
}

Noun nounAfter(const QString& text, qsizetype end) {
    qsizetype cursor = end;
    // Emphasis and brackets around the number are no word: "**600** sq ft", "(3) bedrooms".
    while (cursor < text.size() && QStringView(u"*_~`)]+-").contains(text[cursor]))
        ++cursor;
    if (cursor < text.size() && isIdeographic(text[cursor])) {
        qsizetype runEnd = cursor;
        // The prolonged sound mark is of no script, yet part of a katakana word ("フィート").
        while (runEnd < text.size() && (isIdeographic(text[runEnd]) || text[runEnd] == u'\u30FC') &&
               runEnd - cursor < 6)
            ++runEnd;
        const QString run = text.mid(cursor, runEnd - cursor);
        // A unit of the rate table that ICU spells otherwise: Korean "평방피트" beside "제곱피트".
        if (const std::optional<Unit> unit = unitAt(text, cursor);
            unit && unit->known && vocabulary::isPricedMeasure(unit->name))
            return {unit->name, true};
        for (qsizetype n = run.size(); n >= 1; --n) {
            if (lexicon::isPhysicalUnitName(run.left(n)))
                return {run.left(n), true};
        }
        return {run.left(1), false};
    }
    // "17’sinde": the ending after a typographic apostrophe, which no word holds.
    if (cursor == end && cursor + 1 < text.size() && text[cursor] == u'\u2019' &&
        isLetter(text[cursor + 1]) &&
        vocabulary::isCaseEndingOfDigits(u'\'' + wordAfter(text, cursor + 1).toLower()))
        return {u"particle"_s, false};
    // Thai writes the noun glued to the words after it: "3 วันครับ" counts "วัน".
    {
        qsizetype at = cursor;
        while (at < text.size() && text[at] == u' ')
            ++at;
        if (at < text.size() && text[at].unicode() >= 0x0E00 && text[at].unicode() <= 0x0E7F)
            return {unspacedWordAt(text, at), false};
    }
    int qualifiers = 0;
    for (int n = 0; n < 2; ++n) {
        qsizetype next = cursor;
        const QString word = wordAfter(text, cursor, &next);
        if (n == 0) {
            if (const QString unit = shortUnitBeforeDimension(text, cursor); !unit.isEmpty())
                return {unit, true};
        }
        if (word.isEmpty() || isFunctionWord(word))
            return {};
        // "45 000 Ft" is the forint as it is written, a price of its own; feet are "ft".
        if (n == 0 && vocabulary::isCapitalCurrencySign(word))
            return {word, false};
        const QString lower = word.toLower();
        // "17'sinde", "300'e kadar oda": a case ending of the figure, its noun named later.
        if (n == 0 && cursor == end && vocabulary::isCaseEndingOfDigits(lower))
            return {u"particle"_s, false};
        // "Somos seis na equipe": the people counted, on the crew its words after them name.
        if (n == 0) {
            qsizetype secondEnd = next;
            const QString two = lower + u' ' + wordAfter(text, next, &secondEnd).toLower();
            if (vocabulary::placesOnTheCrew(two) ||
                vocabulary::placesOnTheCrew(two + u' ' + wordAfter(text, secondEnd).toLower()))
                return {};
        }
        // Two in a row too: Lithuanian "2 ar 3 kiekvieno kambario nuotraukas" (of each room).
        if (n == 0 && qualifiers < 2 && vocabulary::qualifiesNoun(lower)) {
            ++qualifiers;
            --n;
            cursor = next;
            continue;
        }
        if (n == 0 && joinsFigureToItsNoun(lower, text, next)) {
            cursor = next;
            continue;
        }
        // A thing named in two words, its kind the second ("3 phòng ngủ", bedrooms): the two are
        // its noun, where the data has them; the first alone names no thing counted.
        if (!vocabulary::isFigureNounWord(lower)) {
            const QString pair = lower + u' ' + wordAfter(text, next).toLower();
            if (pair.size() > lower.size() + 1 && vocabulary::isFigureNounWord(pair))
                return {pair, false};
        }
        // A unit of the one table by its one name, in any language it is written in.
        if (const std::optional<Unit> unit = unitAt(text, cursor); unit && unit->known) {
            // A rate's own word ("psf", per square foot) is no measure.
            return {unit->name,
                    vocabulary::isPricedMeasure(unit->name) && vocabulary::unitOfRateWord(lower).isEmpty()};
        }
        // "m²", "ft³": the power is the unit's own.
        if (next < text.size() && (text[next] == u'\u00B2' || text[next] == u'\u00B3') &&
            lexicon::isPhysicalUnitName(lower + text[next]))
            return {lower + text[next], true};
        // A unit by its whole name only: "metros cuadrados" is one, the "de" of "cucharadas de
        // postre" is none.
        if (const qsizetype unitEnd = lexicon::physicalUnitEnd(text, cursor); unitEnd > next) {
            static const QRegularExpression blanks(u"\\s+"_s);
            return {text.mid(cursor, unitEnd - cursor).toLower().replace(blanks, u" "_s), true};
        }
        // A thing counted that a unit is also named ("17 quartos" are rooms, no quarts) is the thing.
        const bool counted =
            vocabulary::isFigureNounWord(lower) || vocabulary::isFigureNounWord(singular(lower));
        // "couches", "marches": a plural of a word that ends in "e", which the English "-ches" cuts
        // short, keeps its "e" where only that names a thing counted, and the sentence is not
        // English ("We'll move 2 couches." moves sofas).
        QString noun = singular(lower);
        if (noun.size() + 2 == lower.size() && !vocabulary::isFigureNoun(noun) &&
            vocabulary::isFigureNoun(lower.chopped(1)) && !inEnglishSentence(text, cursor))
            noun = lower.chopped(1);
        const bool physical =
            !counted && (lexicon::isPhysicalUnitName(lower) || lexicon::isPhysicalUnitName(singular(lower)));
        // "5 colores de muestra": a word that names no thing counted, joined to one after it, counts
        // that one, as "5 sample colours" does.
        if (!counted && !physical) {
            qsizetype linkEnd = next;
            if (vocabulary::isNounLink(wordAfter(text, next, &linkEnd).toLower())) {
                const QString owned = wordAfter(text, linkEnd).toLower();
                if (vocabulary::isFigureNounWord(owned) || vocabulary::isFigureNounWord(singular(owned)))
                    return {singular(owned), false};
            }
        }
        return {noun, physical};
    }
    return {};
}

// Words after a number that make it a measure, a duration or a count, not money.
bool isMeasureWord(const QString& word) {
    return vocabulary::isMeasureAfter(word.toLower());
}

// A measure written after a number at `at`: a measure word, "by" before another number
// ("12 by 15"), "in" as inches ("7 in wide", "12 in.").
bool isMeasureAt(const QString& text, qsizetype at, const QString& word) {
    const QString lower = word.toLower();
    if (!shortUnitBeforeDimension(text, at).isEmpty())
        return true;
    const bool by = vocabulary::joinsDimensions(lower);
    if (by || vocabulary::isInchWord(lower)) {
        qsizetype next = at;
        wordAfter(text, at, &next);
        qsizetype after = next;
        while (after < text.size() && text[after] == u' ')
            ++after;
        if (by)
            return digitWidthAt(text, after) > 0;
        return vocabulary::givesDimension(wordAfter(text, next).toLower()) ||
               (next < text.size() && (text[next] == u'.' || text[next] == u')') && after >= text.size());
    }
    return isMeasureWord(word);
}

// The things a number counts: nouns of the trade and of everyday talk, in the languages the
// business writes, besides any plural (data/count-nouns.tsv role "count").
bool isCountNoun(const QString& word) {
    static const QSet<QString>& words = vocabulary::countNouns(u"count"_s);
    return words.contains(singular(word)) || words.contains(word.toLower());
}

// What names the number after it: "Suite 200", "invoice 2041", "Step 2" (count-nouns.tsv role
// "label").
bool isLabelNoun(const QString& word) {
    static const QSet<QString>& words = vocabulary::countNouns(u"label"_s);
    return words.contains(word.toLower());
}

// A house number: a street word follows within three words ("1450 Larimer Street").
bool beforeStreet(const QString& text, qsizetype from) {
    qsizetype at = from;
    for (int n = 0; n < 3; ++n) {
        qsizetype next = at;
        const QString word = wordAfter(text, at, &next);
        if (word.isEmpty())
            return false;
        if (vocabulary::isStreetWord(word.toLower()))
            return true;
        if (!word[0].isUpper() && n > 0)
            return false;
        at = next;
    }
    return false;
}

bool isPostalCue(const QString& word) {
    return vocabulary::isPostalWord(word.toLower());
}

} // namespace

// Whether the words after a number at `at` say what it counts: a count noun or a plural within
// its next two words ("3 bedrooms", "1 business day", "2 large rooms").
bool isCountedAt(const QString& text, qsizetype at) {
    qsizetype cursor = at;
    for (int n = 0; n < 2; ++n) {
        qsizetype next = cursor;
        const QString word = wordAfter(text, cursor, &next);
        if (word.isEmpty() || currencyOfWord(word, true))
            return false;
        const QString lowerWord = word.toLower();
        // "2 extra rooms", "3 more days": a money word that qualifies the thing counted.
        const bool qualifier = n == 0 && vocabulary::qualifiesCountedThing(lowerWord);
        if (isMoneyWord(word) && !qualifier)
            return false;
        if (qualifier) {
            cursor = next;
            continue;
        }
        // Only a noun the tables know: a word in -s may be a verb ("2,890 covers everything").
        if (isCountNoun(word) || isMeasureWord(word))
            return true;
        if (isFunctionWord(word))
            return false;
        cursor = next;
    }
    return false;
}

// What a number of no currency, rate or percent is, from what is written beside it.
void readPlain(const QString& text, const Scan& scan, Token& token) {
    const qsizetype end = token.span.end;
    qsizetype beforeStart = 0;
    const QString before = wordBefore(text, token.span.start, &beforeStart);
    const QString beforeLower = before.toLower();
    const bool plain = !token.grouped && !token.scaled;
    const auto figure = [&](Figure::Kind kind) {
        token.kind = Token::Kind::figure;
        token.figure = kind;
    };
    // "9:30"
    if (end + 2 < text.size() && text[end] == u':' && digitWidthAt(text, end + 1) &&
        digitWidthAt(text, end + 2) && !digitWidthAt(text, end + 3)) {
        token.span.end = end + 3;
        return figure(Figure::Kind::time);
    }
    const bool small = plain && token.digits <= 2 && token.value.toInt() <= 24;
    // "7 h 30", "16h30": a time as French, German and others write it.
    if (small) {
        qsizetype at = end;
        if (at < text.size() && text[at] == u' ')
            ++at;
        if (at < text.size() && (text[at] == u'h' || text[at] == u'H')) {
            ++at;
            if (at < text.size() && text[at] == u' ')
                ++at;
            if (digitWidthAt(text, at) && digitWidthAt(text, at + 1) && !digitWidthAt(text, at + 2) &&
                (at + 2 >= text.size() || !isLetter(text[at + 2]))) {
                token.span.end = at + 2;
                return figure(Figure::Kind::time);
            }
        }
    }
    // "9時30分", "9시 30분", "9点半": an hour with its counter and the minutes after it, a time
    // of its own; the counter alone ("9時") is left to the noun it is.
    if (small) {
        const auto wordAt = [&](qsizetype at) {
            if (at < text.size() && text[at] == u' ')
                ++at;
            qsizetype wordEnd = at;
            if (wordEnd < text.size() && isIdeographic(text[wordEnd]))
                ++wordEnd;
            else
                while (wordEnd < text.size() && text[wordEnd].isLetter() && !isIdeographic(text[wordEnd]))
                    ++wordEnd;
            return std::pair{wordEnd, text.mid(at, wordEnd - at).toLower()};
        };
        const auto [counterEnd, counter] = wordAt(end);
        if (!counter.isEmpty() && vocabulary::hourCounterWord(counter).hour) {
            const auto [shareEnd, share] = wordAt(counterEnd);
            qsizetype at = counterEnd;
            if (at < text.size() && text[at] == u' ')
                ++at;
            int minutes = -1;
            qsizetype phraseEnd = at;
            if (const int past = vocabulary::hourCounterWord(share).share; past >= 0) {
                minutes = past;
                phraseEnd = shareEnd;
            } else if (digitWidthAt(text, at) && digitWidthAt(text, at + 1) && !digitWidthAt(text, at + 2)) {
                const auto [minutesEnd, minuteWord] = wordAt(at + 2);
                if (vocabulary::hourCounterWord(minuteWord).minutes) {
                    minutes = text.mid(at, 2).toInt();
                    phraseEnd = minutesEnd;
                }
            }
            if (minutes >= 0 && minutes < 60) {
                token.span.end = token.number.end = phraseEnd;
                if (minutes > 0)
                    token.value += u'.' + QString::number(minutes).rightJustified(2, u'0');
                return figure(Figure::Kind::time);
            }
        }
    }
    // "10-kor": digits under their language's case ending of the hour, after a hyphen.
    if (small && end + 1 < text.size() && text[end] == u'-' && isLetter(text[end + 1])) {
        qsizetype after = end + 1;
        while (after < text.size() && isLetter(text[after]))
            ++after;
        if (lexicon::isHourEnding(text.sliced(end + 1, after - end - 1).toLower())) {
            token.span.end = after;
            return figure(Figure::Kind::time);
        }
    }
    // A unit after it makes it a measure, whatever leads it: "an area of 1998 sq ft".
    const auto measured = [&] {
        const std::optional<Unit> unit = unitAt(text, end);
        return unit && unit->known;
    };
    // "casa del 1998", "maison de 1998": a join as common as "del" or "de" makes a year only after
    // a house's noun; "un'azienda del 1998" stays a number.
    const auto ofHouse = [&] {
        return vocabulary::isYearOfHouse(wordBefore(text, beforeStart).toLower() + u' ' + beforeLower) &&
               !isPricedAfter(text, end);
    };
    if (plain && token.digits == 4 && token.value >= u"1900"_s && token.value <= u"2099"_s &&
        (isYearCue(before) || isYearNoun(wordAfter(text, end)) || ofHouse()) && !measured())
        return figure(Figure::Kind::year);
    if (plain && token.digits == 5 &&
        (scan.context.servicePostalCodes.contains(token.value) || isPostalCue(before)))
        return figure(Figure::Kind::postal);
    if (plain && beforeStreet(text, end))
        return figure(Figure::Kind::label);
    // "a 20 discount", "25 off": a money word right after makes it a price, whatever is before.
    if (isPricedAfter(text, end))
        return;
    // "open 7.30 to 4.30": hours written with a dot, where nothing prices the time or the other
    // end of its range ("pay 7.30 now" stays a price to ground). The "at" of "we close at 4.30" is
    // an hour's, as the words of opening or closing before it say.
    const auto opensOrCloses = [&] {
        qsizetype at = token.span.start;
        while (at > 0 && text[at - 1] == u' ')
            --at;
        return vocabulary::hourStatementEndingAt(text, at) != vocabulary::HourStatement::none;
    };
    // "we can come at 9.30.", "we can come at 9.30 on Tuesday": someone's visit at a clock time
    // that ends its clause or is followed by the day of it, where a thing that comes at a figure
    // ("it comes at 7.50", "refinishing comes at 9.30", "comes at 7.50 a foot") is priced.
    const auto dayFollows = [&] {
        if (end >= text.size() || text[end] != u' ')
            return false;
        qsizetype next = 0;
        const QStringView word = wordViewAfter(text, end, &next);
        qsizetype at = end + 1;
        if (vocabulary::leadsDayOfHour(word.toString().toCaseFolded())) {
            at = next;
            while (at < text.size() && text[at] == u' ')
                ++at;
            // "on a weekday": an article between.
            qsizetype afterArticle = at;
            if (vocabulary::isArticle(wordAfter(text, at, &afterArticle).toLower())) {
                while (afterArticle < text.size() && text[afterArticle] == u' ')
                    ++afterArticle;
                if (startsDayName(text, afterArticle))
                    return true;
            }
        }
        return startsDayName(text, at);
    };
    // "but 10 on a weekday would work": a small bare number that opens its clause, or its part after
    // a contrast, right before the day it is the hour of, in a clause that offers that day.
    const auto hourOfDayOffered = [&] {
        if (!small || token.value.contains(u'.'))
            return false;
        qsizetype at = token.span.start;
        while (at > 0 && text[at - 1] == u' ')
            --at;
        const bool opens =
            at == 0 || clauseOf(text, {token.span.start, end}).start >= at || isDayContrast(beforeLower);
        return opens && dayFollows() && offersDayInClauseFrom(text, end);
    };
    if (hourOfDayOffered() && !isPricedAfter(text, end))
        return figure(Figure::Kind::time);
    const auto visitedAt = [&] {
        if (!vocabulary::isVisitRole(beforeLower, u"hour-visit-at"_s) ||
            (end < text.size() &&
             !vocabulary::marks().is(text[end], vocabulary::Mark::sentence | vocabulary::Mark::comma |
                                                    vocabulary::Mark::semicolon) &&
             !dayFollows()))
            return false;
        qsizetype verbStart = beforeStart;
        if (!vocabulary::isVisitWord(wordBefore(text, beforeStart, &verbStart).toLower()))
            return false;
        // A word of being able or willing, or "to", after someone or anything but a thing: "we
        // can come", "happy to come"; not "it can come".
        qsizetype subjectStart = verbStart;
        const QString subject = wordBefore(text, verbStart, &subjectStart).toLower();
        if (vocabulary::isVisitRole(subject, u"hour-visitor"_s))
            return true;
        return vocabulary::isVisitRole(subject, u"hour-visit-lead"_s) &&
               !vocabulary::isVisitRole(wordBefore(text, subjectStart).toLower(), u"hour-visit-thing"_s);
    };
    if (!token.scaled && isDottedTime(text, token.span.start, end) &&
        (!isPricedAt(text, token.span.start) || opensOrCloses() || visitedAt())) {
        // "kl. 9.30": a lead shortened with a dot leads the hour as "kl. 10" is led.
        const auto ledPastDot = [&] {
            qsizetype at = token.span.start;
            while (at > 0 && text[at - 1] == u' ')
                --at;
            return at > 1 && text[at - 1] == u'.' && isLetter(text[at - 2]) &&
                   isHourLedAt(text, token.span.start, end);
        };
        // "pukul 8.00 atau 10.00": a lead that makes any small number an hour leads its minutes too,
        // and the list it starts.
        const bool hourLed = vocabulary::hourLeadOf(beforeLower) == vocabulary::HourLead::always ||
                             isListedAfterLedHour(text, token.span.start);
        const bool cued = isTimeCueHere(text, before, beforeStart) || ledPastDot() || hourLed;
        const std::optional<Span> later = dottedTimeBeside(text, token.span.start, end, false);
        const std::optional<Span> earlier = dottedTimeBeside(text, token.span.start, end, true);
        // "It costs from 7.30 to 9.30": a price's span, unless the business opens, closes or comes
        // at its first end ("open 7.30 to 4.30").
        const auto uncosted = [&] { return !isSentenceOfCosting(text, token.span.start); };
        const auto firstCued = [&] {
            qsizetype cueStart = earlier->start;
            const QString cue = wordBefore(text, earlier->start, &cueStart);
            return isTimeCueHere(text, cue, cueStart);
        };
        const bool ranged =
            (earlier && !isPricedAt(text, earlier->start) && (uncosted() || firstCued())) ||
            (later && !isPricedAfter(text, later->end) && (opensOrCloses() || visitedAt() || uncosted()));
        if (cued || ranged)
            return figure(Figure::Kind::time);
    }
    // Chinese and Japanese write a price against the words around it: "按1875做", "费用是两千元".
    const bool cjkPriced =
        end < text.size() && isIdeographic(text[end]) && isPricedAt(text, token.span.start);
    if (cjkPriced)
        return;
    // "两千平方英尺", "三万人": numerals against the word they count.
    if (token.cjk && end < text.size() && isIdeographic(text[end]))
        return figure(Figure::Kind::measure);
    if (token.scaled) {
        // "a hundred homes"
        if (isCountedAt(text, end))
            return figure(Figure::Kind::count);
        return;
    }
    // "Saat 9'da": an apostrophe and a case ending are the hour's, no unit of it.
    if (small && end + 1 < text.size() && (text[end] == u'\'' || text[end] == u'\u2019') &&
        vocabulary::isCaseEndingOfDigits(u'\'' + wordAfter(text, end + 1).toLower()) &&
        (isTimeCueHere(text, before, beforeStart) || isHourLedAt(text, token.span.start, end) ||
         isListedAfterLedHour(text, token.span.start)))
        return figure(Figure::Kind::time);
    // "8 ile 10 arasında gelebiliriz": the ends of a span of hours its word after them leads.
    if (small && endsSpanBetweenAfter(text, token.span.start, end))
        return figure(Figure::Kind::time);
    // "7.30am", "4pm": the half of the day glued to its hour, as "10 am" is written apart below.
    if (end + 1 < text.size() && isLetter(text[end]) && token.value.toDouble() < 13 &&
        (!token.value.contains(u'.') || token.value.section(u'.', 1).toInt() < 60) &&
        (!isPricedAt(text, token.span.start) || !isSentenceOfCosting(text, token.span.start)) &&
        vocabulary::dayHalfStartingAt(text, end) != vocabulary::DayHalf::none)
        return figure(Figure::Kind::time);
    // "7mm", "2nd", "12x15", "1990s", "5'", "6\""; a measure a payment word stands before may be
    // money ("pay 2m by Friday") and stays unknown.
    if (end < text.size() && (isLetter(text[end]) || text[end] == u'\'' || text[end] == u'"' ||
                              text[end] == u'\u2033' || text[end] == u'\u2032' || text[end] == u'\u2019')) {
        if (isPaidAt(text, token.span.start))
            return;
        return figure(Figure::Kind::measure);
    }
    if (end < text.size() && text[end] == u'-') {
        const QString joined = wordAfter(text, end + 1);
        if (!joined.isEmpty() && !isMoneyWord(joined))
            return figure(Figure::Kind::measure);
    }
    // "40+ samples"
    const qsizetype wordStart = end < text.size() && text[end] == u'+' ? end + 1 : end;
    const QString after = wordAfter(text, wordStart);
    if (!after.isEmpty() && wordStart < text.size() && text[wordStart] == u' ') {
        // "10 am", "5 p.m.": a time of day, never a measure.
        if (small && after.size() <= 3 &&
            (after.compare(u"am"_s, Qt::CaseInsensitive) == 0 ||
             after.compare(u"pm"_s, Qt::CaseInsensitive) == 0 ||
             after.compare(u"a.m"_s, Qt::CaseInsensitive) == 0 ||
             after.compare(u"p.m"_s, Qt::CaseInsensitive) == 0))
            return figure(Figure::Kind::time);
        // "lúc 9 giờ 30", "lúc 8 giờ hoặc 10 giờ": a noun of hours that is a length's unit too,
        // after an hour its word leads or a later member of such an hour's list, is the hour of the
        // day, with the minutes written bare after it.
        if (small && vocabulary::isHourNoun(after.toLower())) {
            const QString lead = beforeLower;
            const vocabulary::HourLead led = vocabulary::hourLeadOf(lead);
            if (led == vocabulary::HourLead::always || led == vocabulary::HourLead::alone ||
                vocabulary::leadsHourOfNoun(lead) || isListedAfterLedHour(text, token.span.start)) {
                qsizetype nounEnd = wordStart;
                (void)wordAfter(text, wordStart, &nounEnd);
                qsizetype at = nounEnd;
                if (at < text.size() && text[at] == u' ')
                    ++at;
                if (digitWidthAt(text, at) && digitWidthAt(text, at + 1) && !digitWidthAt(text, at + 2) &&
                    (at + 2 >= text.size() || !isLetter(text[at + 2]))) {
                    const int minutes = text.mid(at, 2).toInt();
                    if (minutes < 60) {
                        token.span.end = token.number.end = at + 2;
                        if (minutes > 0)
                            token.value += u'.' + QString::number(minutes).rightJustified(2, u'0');
                        return figure(Figure::Kind::time);
                    }
                }
                if (led == vocabulary::HourLead::none && !vocabulary::leadsHourOfNoun(lead))
                    return figure(Figure::Kind::time);
            }
        }
        // "từ 8 đến 10 giờ": the far end of a span of hours, with a noun of hours that is a
        // length's unit too.
        if (small && endsSpanOfHoursWithItsNoun(text, token.span.start, beforeLower, after.toLower()))
            return figure(Figure::Kind::time);
        if (isMeasureAt(text, wordStart, after)) {
            if (isPaidAt(text, token.span.start))
                return;
            return figure(Figure::Kind::measure);
        }
        if (isMonthAt(text, wordStart))
            return figure(Figure::Kind::date);
        // "15 de noviembre", "14 de març": a word that joins the day to the month after it.
        if (qsizetype joinerEnd = wordStart; vocabulary::joinsMonth(after.toLower())) {
            (void)wordAfter(text, wordStart, &joinerEnd);
            if (joinerEnd < text.size() && text[joinerEnd] == u' ' && isMonthAt(text, joinerEnd))
                return figure(Figure::Kind::date);
        }
        // A word the reader does not know leaves the number unknown, held unless grounded.
        if (isCountedAt(text, wordStart))
            return figure(Figure::Kind::count);
    }
    // "15. září", "am 15. November", "3. lis.": a day written as an ordinal, with its point.
    if (end + 1 < text.size() && text[end] == u'.' && text[end + 1] == u' ' && isMonthAt(text, end + 1))
        return figure(Figure::Kind::date);
    if (before.isEmpty() && token.span.start > 0 && text[token.span.start - 1] == u'#')
        return figure(Figure::Kind::label);
    // "I-25", "COVID-19", "LVP-7": a name's number; Hebrew "נוכל להגיע ב-8" is an hour. A Hebrew
    // letter alone before the hyphen is a prefix glued to the number ("כ-45 דקות", about 45
    // minutes), which is read as the number alone.
    if (token.span.start > 1 && text[token.span.start - 1] == u'-' && isLetter(text[token.span.start - 2])) {
        if (small && isHourLedAt(text, token.span.start, end))
            return figure(Figure::Kind::time);
        const qsizetype letter = token.span.start - 2;
        const bool gluedPrefix =
            text[letter].script() == QChar::Script_Hebrew && (letter == 0 || !isLetter(text[letter - 1]));
        if (!gluedPrefix)
            return figure(Figure::Kind::label);
    }
    if (isLabelNoun(before))
        return figure(Figure::Kind::label);
    // "May 1 taong warranty": a length of time after the number makes the month's name a word of
    // another language (Filipino "may", there is), not a date.
    if ((isMonth(before) && (end >= text.size() || text[end] != u' ' ||
                             vocabulary::timeName(wordAfter(text, end).toLower()).isEmpty())) ||
        (before.isEmpty() && dottedMonthBefore(text, token.span.start)))
        return figure(Figure::Kind::date);
    // A cue of an hour before a length of days or more leads the length: "en menos de 1 día",
    // "dentro de 1 dia".
    const auto countsDays = [&] {
        const std::optional<Unit> unit = unitAt(text, end);
        return unit && unit->known && vocabulary::countsDaysOrMore(unit->name);
    };
    if (small && isTimeCueHere(text, before, beforeStart) && !countsDays())
        return figure(Figure::Kind::time);
    if (small && isHourLedAt(text, token.span.start, end))
        return figure(Figure::Kind::time);
    // "a crew of 4", but "a deposit of 50"
    if (vocabulary::linksCountToNoun(beforeLower)) {
        const QString owner = wordBefore(text, beforeStart);
        if (!owner.isEmpty() && !isMoneyWord(owner) && !isFunctionWord(owner))
            return figure(Figure::Kind::count);
    }
}

namespace {

// The words about time written with a figure: whether a word after its length of time sets it off
// from another time ("4 days later"), and the period of a rate, after what it counts ("9 rooms a
// week", "7 days a week", "9 stanze alla settimana", "9 rooms/day") or, in the scripts written
// without spaces, before the figure ("每天9个", "一日に9部屋").
void readTime(const QString& text, Figure& figure, qsizetype numberEnd) {
    // The two words after the number, as written, and two more only where one of them may be a
    // word about time: most are none, and are let go by a look that makes no copy.
    std::array<QStringView, 4> words;
    qsizetype count = 0;
    qsizetype at = numberEnd;
    const auto read = [&](qsizetype upTo) {
        for (; count < upTo; ++count) {
            qsizetype next = at;
            const QStringView word = wordViewAfter(text, at, &next);
            if (word.isEmpty())
                return false;
            words[count] = word;
            at = next;
        }
        return true;
    };
    read(1);
    // "9 rooms/day": the period right after a slash.
    if (count == 1 && at + 1 < text.size() && text[at] == u'/' && isLetter(text[at + 1])) {
        const QString period = vocabulary::timeName(wordViewAfter(text, at + 1).toString().toLower());
        if (!period.isEmpty()) {
            figure.period = period;
            return;
        }
    }
    // A noun of two words before the period ("5 sample colours a day") puts it third.
    if (count == 1 && read(2) &&
        (vocabulary::mayBeTimeWord(words[0]) || vocabulary::mayBeTimeWord(words[1]) ||
         (read(3) && vocabulary::mayBeTimeWord(words[2]))))
        read(4);
    const auto phrase = [&](qsizetype from, qsizetype length) {
        QString joined;
        for (qsizetype k = from; k < from + length && k < count; ++k)
            joined += (k > from ? u" "_s : QString()) + words[k].toString().toLower();
        return joined;
    };
    if (count >= 2 && vocabulary::mayBeTimeWord(words[1]) && !vocabulary::timeName(phrase(0, 1)).isEmpty() &&
        (vocabulary::isTimeOffset(phrase(1, 1)) || (count >= 3 && vocabulary::isTimeOffset(phrase(1, 2)))))
        figure.offset = true;
    // The period after a joiner of one word or two, right after the number or after its noun; a
    // month, and a day or a week where the bare word is an everyday one, only in a whole phrase of
    // its own ("a month", "w miesiącu", "בחודש", "في اليوم"). After a figure
    // of ideographs a month's word is its date ("9月").
    for (qsizetype from = 0; from < 3 && from < count; ++from) {
        if (!vocabulary::mayBeTimeWord(words[from]))
            continue;
        for (qsizetype length = 2; length >= 1; --length) {
            if (from + length < count && vocabulary::isPeriodJoiner(phrase(from, length))) {
                const QString period = vocabulary::timeName(phrase(from + length, 1));
                if (!period.isEmpty()) {
                    figure.period = period;
                    return;
                }
            }
            if (from + length <= count && !isIdeographic(words[from][0]) &&
                vocabulary::mayEndPeriodPhrase(words[from + length - 1])) {
                const QString period = vocabulary::periodOfPhrase(phrase(from, length));
                // "ביום שני" is on Monday, not a day's rate: its "day" starts the day's name. A
                // phrase of two words is a period whole: the "pe" of "pe zi" is also Finnish's
                // Friday written short.
                if (!period.isEmpty() &&
                    (length > 1 || !startsDayName(text, words[from].data() - text.constData()))) {
                    figure.period = period;
                    return;
                }
            }
        }
    }
    // "每天9个", "毎週9部屋", "一日に9部屋": "each" or "one" and the time, a particle between it and
    // the figure; in Japanese also the time and "に" where they start a word ("週に9部屋", never the
    // "来週に" of next week or the "5月に" of a date).
    qsizetype end = figure.span.start;
    while (end > 0 && text[end - 1] == u' ')
        --end;
    const qsizetype beforeEnd = end;
    static const QString& particles = vocabulary::periodCharacters(u"period-particle"_s);
    static const QString& measureWords = vocabulary::periodCharacters(u"period-measure-word"_s);
    static const QString& leads = vocabulary::periodCharacters(u"period-lead"_s);
    const bool particle = end > 0 && particles.contains(text[end - 1]);
    if (particle)
        --end;
    for (qsizetype length = 1; length <= 3 && end - length >= 0; ++length) {
        if (!isIdeographic(text[end - length]))
            continue;
        const qsizetype from = end - length;
        // "每个月", "一个星期": the measure word 个 may stand between the two.
        const qsizetype lead = from > 1 && measureWords.contains(text[from - 1]) ? from - 1 : from;
        const bool led = lead > 0 && leads.contains(text[lead - 1]);
        // One kanji alone: "日曜日に" is on a Sunday.
        const bool startsWord =
            particle && length == 1 &&
            (from == 0 || (text[from - 1].script() != QChar::Script_Han && !text[from - 1].isDigit()));
        if (!led && !startsWord)
            continue;
        // The time is a word of its own: "毎日曜日" is every Sunday.
        const QStringView time = QStringView(text).sliced(from, length);
        QString period = vocabulary::timeName(time, true);
        if (period.isEmpty() && vocabulary::periodOfPhrase(time) == u"month"_s)
            period = u"month"_s;
        if (!period.isEmpty()) {
            figure.period = period;
            return;
        }
    }
    // "haftada 9 oda", "한 달에 9개", "한 달에 방 9개": a period written before the figure, or before
    // the noun written before it. A number right before it is a length of time ("2 haftada 9 oda"
    // is 9 rooms in 2 weeks).
    qsizetype start = 0;
    QString period = vocabulary::periodEndingAt(text, beforeEnd, &start);
    if (period.isEmpty()) {
        qsizetype nounStart = beforeEnd;
        while (nounStart > 0 && isLetter(text[nounStart - 1]))
            --nounStart;
        qsizetype periodEnd = nounStart;
        while (periodEnd > 0 && text[periodEnd - 1] == u' ')
            --periodEnd;
        if (nounStart < beforeEnd && periodEnd < nounStart) {
            period = vocabulary::periodEndingAt(text, periodEnd, &start);
            if (!period.isEmpty() &&
                !vocabulary::isFigureNoun(text.mid(nounStart, beforeEnd - nounStart).toLower()))
                period.clear();
        }
    }
    while (start > 0 && text[start - 1] == u' ')
        --start;
    if (!period.isEmpty() && (start == 0 || !text[start - 1].isDigit()))
        figure.period = period;
}

// Whether a verb of being right before the figure at `figureStart`, in its clause, gives it to
// the subject: "The floor is 45000 sq ft.", "La superficie es de 4500 m²" (clause-words.tsv role
// "is"); "Our FAQ is at the link and we visit 450 sq ft rooms" gives the rooms no figure.
bool givenBeingBefore(const QString& text, const Span& clause, qsizetype figureStart) {
    qsizetype end = figureStart;
    while (end > clause.start && text[end - 1] == u' ')
        --end;
    // A script written without blanks glues its verb to the figure ("面积是700平方英尺"), and
    // Korean its particle to the noun ("면적은 700평방피트").
    const auto glued = [](QChar c) { return isUnspacedScript(c) || c.script() == QChar::Script_Hangul; };
    if (end == figureStart && (end == clause.start || !glued(text[end - 1])))
        return false;
    // A hedge between ("is about 45000 sq ft", "ist ungefähr 4500 m2") changes nothing.
    for (int hedges = 0; hedges < 3 && end > clause.start; ++hedges) {
        qsizetype start = end;
        const QString last = wordBefore(text, end, &start).toLower();
        if (last.isEmpty() || start < clause.start)
            break;
        qsizetype pairStart = start;
        const QString first = wordBefore(text, start, &pairStart).toLower();
        if (!first.isEmpty() && pairStart >= clause.start && vocabulary::isHedge(first + u' ' + last))
            start = pairStart;
        else if (!vocabulary::isHedge(last))
            break;
        end = start;
        while (end > clause.start && text[end - 1] == u' ')
            --end;
    }
    const QStringView before = QStringView(text).sliced(clause.start, end - clause.start);
    // Two ASCII units that differ in lower case fold apart: a verb whose last unit is such a one
    // beside the clause's last unit ends no clause, and is not compared further.
    const auto lowerAscii = [](char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + 32 : unit; };
    const char16_t last = before.isEmpty() ? 0 : before.back().unicode();
    for (const QString& verb : vocabulary::clauseWords(u"is"_s)) {
        const char16_t verbLast = verb.isEmpty() ? 0 : verb.back().unicode();
        if (last != 0 && last < 0x80 && verbLast != 0 && verbLast < 0x80 &&
            lowerAscii(last) != lowerAscii(verbLast))
            continue;
        if (before.endsWith(verb, Qt::CaseInsensitive) &&
            (before.size() == verb.size() || !isLetter(before[before.size() - verb.size() - 1]) ||
             glued(verb[0])))
            return true;
    }
    return false;
}

// The label a line starts with when the figure at `start` is all that follows it, lower case:
// "**Years:** 25", "- Crew: 6", "__Floors__: 500". One word of letters, after a list's mark and
// emphasis; the colon may stand inside the emphasis or after it.
QString lineLabelBefore(const QString& text, qsizetype start) {
    const auto isEmphasis = [](QChar c) { return c == u'*' || c == u'_'; };
    qsizetype at = start;
    while (at > 0 && (text[at - 1] == u' ' || isEmphasis(text[at - 1])))
        --at;
    if (at == 0 || text[at - 1] != u':')
        return {};
    --at;
    while (at > 0 && isEmphasis(text[at - 1]))
        --at;
    const qsizetype labelEnd = at;
    while (at > 0 && isLetter(text[at - 1]))
        --at;
    const qsizetype labelStart = at;
    if (labelStart == labelEnd)
        return {};
    while (at > 0 && isEmphasis(text[at - 1]))
        --at;
    while (at > 0 && text[at - 1] == u' ')
        --at;
    // A list's mark: "- ", "* ", "+ ".
    if (at > 0 && at < labelStart && QStringView(u"-*+").contains(text[at - 1]))
        --at;
    while (at > 0 && text[at - 1] == u' ')
        --at;
    if (at > 0 && text[at - 1] != u'\n')
        return {};
    const QString label = text.mid(labelStart, labelEnd - labelStart);
    if (isFunctionWord(label) || isMoneyWord(label))
        return {};
    return label.toLower();
}

// A table cell's one word, lower case, past its emphasis marks, where it can name what a figure
// counts: none for a cell of more words or of a function or money word.
QString nounOfCell(QStringView cell) {
    cell = cell.trimmed();
    while (!cell.isEmpty() && (cell.front() == u'*' || cell.front() == u'_'))
        cell = cell.mid(1);
    while (!cell.isEmpty() && (cell.back() == u'*' || cell.back() == u'_'))
        cell.chop(1);
    if (cell.isEmpty() || !std::all_of(cell.begin(), cell.end(), [](QChar c) { return isLetter(c); }))
        return {};
    const QString word = cell.toString();
    if (isFunctionWord(word) || isMoneyWord(word))
        return {};
    return word.toLower();
}

// The header of the table column the figure at `start` stands in, lower case, where it is one
// word: "| Floor | Days |\n|---|---|\n| Most | 2 to 3 |" counts days.
QString columnHeaderAbove(const QString& text, qsizetype start) {
    const auto lineStartOf = [&](qsizetype at) {
        const qsizetype lineEnd = at > 0 ? text.lastIndexOf(u'\n', at - 1) : -1;
        return lineEnd + 1;
    };
    const auto cellsOf = [&](qsizetype lineStart) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        return QStringView(text).mid(lineStart, lineEnd - lineStart).trimmed();
    };
    const qsizetype lineStart = lineStartOf(start);
    const QStringView row = cellsOf(lineStart);
    if (!row.startsWith(u'|'))
        return {};
    const qsizetype column = QStringView(text).mid(lineStart, start - lineStart).count(u'|');
    // Up the rows of the table to its rule, and the header row above that.
    qsizetype above = lineStart;
    while (above > 0) {
        above = lineStartOf(above - 1);
        const QStringView line = cellsOf(above);
        if (!line.startsWith(u'|'))
            return {};
        const bool rule = line.contains(u'-') && std::all_of(line.begin(), line.end(), [](QChar c) {
                              return c == u'|' || c == u'-' || c == u':' || c == u' ';
                          });
        if (!rule)
            continue;
        if (above == 0)
            return {};
        const QStringView header = cellsOf(lineStartOf(above - 1));
        if (!header.startsWith(u'|'))
            return {};
        const QList<QStringView> cells = header.split(u'|');
        if (column >= cells.size())
            return {};
        return nounOfCell(cells[column]);
    }
    return {};
}

// Whether the unit after a figure ending at `end`, of a word or two, is joined to a noun of the
// work: "3 cm de ponçage", "3 mm of sanding".
bool measuresWork(const QString& text, qsizetype end) {
    qsizetype at = end;
    for (int words = 0; words < 3; ++words) {
        qsizetype next = at;
        const QString word = wordAfter(text, at, &next).toLower();
        if (word.isEmpty())
            return false;
        if (words > 0 && vocabulary::linksMeasureToWork(word))
            return vocabulary::isWorkNoun(wordAfter(text, next).toLower());
        at = next;
    }
    return false;
}

// The first cell of the table row the figure at `start` stands in past that cell, lower case, where
// it is one word: "| Crew | 6 people |" counts the crew's people, whatever the header above says.
QString rowLabelBefore(const QString& text, qsizetype start) {
    const qsizetype lineStart = start > 0 ? text.lastIndexOf(u'\n', start - 1) + 1 : 0;
    const QStringView before = QStringView(text).mid(lineStart, start - lineStart).trimmed();
    if (!before.startsWith(u'|') || before.count(u'|') < 2)
        return {};
    return nounOfCell(before.mid(1, before.indexOf(u'|', 1) - 1));
}

// Whether a crew and the link that joins a count to it stand right before `figureStart` ("a crew
// of 6", "our team of 6").
bool crewLinkedBefore(const QString& text, qsizetype figureStart) {
    qsizetype linkStart = 0;
    if (!vocabulary::isNounLink(wordBefore(text, figureStart, &linkStart).toLower()))
        return false;
    const QString owner = wordBefore(text, linkStart);
    return !owner.isEmpty() && vocabulary::startsWithCrewWord(owner.toLower());
}

// Whether a word of the clause before `figureStart` names a crew ("equipo", "бригаде").
bool crewNamedBefore(const QString& text, qsizetype figureStart) {
    const Span clause = clauseOf(text, {figureStart, figureStart});
    for (qsizetype at = clause.start; at < figureStart;) {
        qsizetype next = at;
        const QStringView word = wordViewAfter(text, at, &next);
        if (word.isEmpty()) {
            ++at;
            continue;
        }
        if (next <= figureStart && vocabulary::startsWithCrewWord(word.toString().toLower()))
            return true;
        at = next;
    }
    return false;
}

// Whether the crew is named right before the figure at `figureStart`, past a particle: the
// word before it in Korean ("저희 팀은 6명"), the glued run's end in Chinese and Japanese
// ("我们团队6人", "团队共6人", "チームは6名").
bool crewRightBefore(const QString& text, qsizetype figureStart) {
    qsizetype end = figureStart;
    while (end > 0 && text[end - 1] == u' ')
        --end;
    if (end == 0)
        return false;
    if (!isUnspacedScript(text[end - 1])) {
        qsizetype start = end;
        const QString word = wordBefore(text, end, &start);
        return start + word.size() == end && !word.isEmpty() &&
               vocabulary::startsWithCrewWord(word.toLower());
    }
    const QStringView before = QStringView(text).left(end);
    return vocabulary::endsWithCrewWord(before) ||
           vocabulary::endsWithCrewWord(before.chopped(vocabulary::crewLinkBeforeAt(before)));
}

// The word for people right after a figure: a word of its own ("personas", "लोग"), a word that
// gives the size of the thing after it in people ("6 kişilik bir ekip", "6 लोगों की टीम"), or the
// counter glued to the figure ("6名", "6人", "6명이").
enum class People { none, word, sizing, counter };

// Where that word ends, or -1 where none follows; `people` is set to its kind.
qsizetype peopleEndAfter(const QString& text, qsizetype numberEnd, People* people) {
    qsizetype next = numberEnd;
    const QStringView word = wordViewAfter(text, numberEnd, &next);
    *people = People::none;
    if (word.isEmpty())
        return -1;
    if (isIdeographic(word[0])) {
        if (!vocabulary::isPeopleWord(word.left(1)))
            return -1;
        *people = People::counter;
        return next - word.size() + 1;
    }
    if (vocabulary::isPeopleWord(word)) {
        *people = People::word;
        return next;
    }
    if (vocabulary::sizesInPeople(word)) {
        *people = People::sizing;
        return next;
    }
    return -1;
}

// Whether a crew is named right after the people ending at `from`, past at most two words that
// join them ("6 kişilik bir ekip", "6名のチーム", "6 लोगों की टीम", "6명이 한 팀").
bool crewNamedAfter(const QString& text, qsizetype from) {
    // The crew's word is read on past the word's end in a glued script, whose prolonged sound
    // mark parts "チーム".
    constexpr qsizetype longestCrewWord = 12;
    qsizetype at = from;
    int links = 0;
    while (true) {
        qsizetype next = at;
        const QStringView word = wordViewAfter(text, at, &next);
        if (word.isEmpty())
            return false;
        for (qsizetype k = next - word.size(); k < next;) {
            const QStringView rest = isIdeographic(text[k]) ? QStringView(text).mid(k, longestCrewWord)
                                                            : QStringView(text).mid(k, next - k);
            if (vocabulary::startsWithCrewWord(rest.toString().toLower()))
                return true;
            const qsizetype link = vocabulary::crewLinkAt(QStringView(text).mid(k, next - k));
            if (link == 0 || ++links > 2)
                return false;
            k += link;
        }
        at = next;
    }
}

} // namespace

// A figure's noun, and whether it is a measure in a physical unit nothing prices in its clause.
void describe(const QString& text, Figure& figure, qsizetype numberEnd) {
    if (figure.kind == Figure::Kind::label) {
        figure.noun = singular(wordBefore(text, figure.span.start));
        return;
    }
    // A price's period is its rate's unit, read with it.
    if (!figure.priced)
        readTime(text, figure, numberEnd);
    const Noun noun = nounAfter(text, numberEnd);
    figure.noun = noun.noun;
    // A group's members after its label ("Crew: 6 people") are the group's figure too, their
    // counter glued to them as a unit is ("팀: 6명").
    const bool members = vocabulary::countNouns(u"member"_s).contains(figure.noun);
    if ((figure.noun.isEmpty() || members) && !figure.priced &&
        (figure.kind == Figure::Kind::count || figure.kind == Figure::Kind::untyped ||
         (members && figure.kind == Figure::Kind::measure))) {
        QString label = lineLabelBefore(text, figure.span.start);
        // A table's members are counted for the row they stand in ("| Crew | 6 people |").
        if (label.isEmpty() && members)
            label = rowLabelBefore(text, figure.span.start);
        if (label.isEmpty())
            label = columnHeaderAbove(text, figure.span.start);
        if (!label.isEmpty()) {
            if (!members)
                figure.noun = singular(label);
            figure.owner = label;
            figure.labelled = true;
            return;
        }
    }
    // "inden for 1 time": a unit of one language's own after that language's lead of a length.
    if (!noun.physical && vocabulary::isOwnLengthUnitWord(figure.noun.toLower())) {
        qsizetype leadStart = figure.span.start;
        const QString lead = wordBefore(text, figure.span.start, &leadStart).toLower();
        const QString lowerNoun = figure.noun.toLower();
        QString unit = vocabulary::ownLengthUnit(lead, lowerNoun);
        if (unit.isEmpty() && !lead.isEmpty())
            unit = vocabulary::ownLengthUnit(wordBefore(text, leadStart).toLower() + u' ' + lead, lowerNoun);
        if (!unit.isEmpty())
            figure.noun = unit;
    }
    // "a crew of 4", "crews of 4 install in 2 days", "ein Team von 4": the thing counted is the
    // noun the link before it joins, unless a noun it counts follows ("a crew of 4 installers");
    // neither the word after it nor a listed figure's noun ("a crew of 4 and 2 days later") is
    // its thing.
    // A list's joiner read as a unit ("und" is one too) is no thing either.
    qsizetype afterEnd = numberEnd;
    const QString after = wordAfter(text, numberEnd, &afterEnd);
    // "Denver de 25 de ani": the word a language writes between a figure and its noun leads the
    // figure's own thing, which no noun before the figure owns.
    const bool joinedToItsNoun = joinsFigureToItsNoun(after.toLower(), text, afterEnd);
    // "un equipo de 6 personas", "ons team telt 6 mensen": people counted where their clause
    // names a crew before them are that crew's count, as "a crew of 6" is, and no hour ("de 6");
    // so are people the crew named right after them is made of ("6 लोगों की टीम", "6名のチーム").
    if (!figure.priced &&
        (figure.kind == Figure::Kind::count || figure.kind == Figure::Kind::untyped ||
         figure.kind == Figure::Kind::time || (figure.kind == Figure::Kind::measure && !noun.physical)) &&
        [&] {
            // A counter's people are the crew's only right after it: "저희 팀은 매번 6명을
            // 보냅니다" sends six people, whoever they are.
            People people = People::none;
            const qsizetype end = peopleEndAfter(text, numberEnd, &people);
            return end >= 0 && ((people == People::word && crewNamedBefore(text, figure.span.start)) ||
                                (people == People::counter && crewRightBefore(text, figure.span.start)) ||
                                crewNamedAfter(text, end));
        }()) {
        figure.kind = Figure::Kind::count;
        figure.noun.clear();
        figure.owned = true;
        return;
    }
    const bool listed = vocabulary::isListJoiner(after.toLower());
    // "Our crew of 6 finishes most floors": a crew counts its people, so a thing counted after its
    // count, other than its people, is the sentence's verb ("finishes", "floors").
    const bool crewsVerb = !noun.physical && isCountNoun(after) && !isMeasureWord(after) &&
                           !vocabulary::isPeopleWord(after) && !members &&
                           crewLinkedBefore(text, figure.span.start);
    if ((figure.kind == Figure::Kind::count || (figure.kind == Figure::Kind::untyped && !figure.priced) ||
         (figure.kind == Figure::Kind::measure && listed)) &&
        !joinedToItsNoun &&
        (listed || crewsVerb || (!noun.physical && !isCountNoun(after) && !isMeasureWord(after)))) {
        qsizetype linkStart = 0;
        if (vocabulary::isNounLink(wordBefore(text, figure.span.start, &linkStart).toLower())) {
            const QString owner = wordBefore(text, linkStart);
            // A word that leads a length of time owns nothing: "innerhalb von 1 Tag", "menos de
            // 1 día" count the day.
            const QString lowerOwner = owner.toLower();
            const bool timeLead =
                vocabulary::leadsLength(lowerOwner) ||
                vocabulary::leadsLength(lowerOwner + u' ' + wordBefore(text, figure.span.start).toLower());
            if (!owner.isEmpty() && !isMoneyWord(owner) && !isFunctionWord(owner) &&
                !vocabulary::isArticle(lowerOwner) && !timeLead) {
                figure.noun.clear();
                figure.owned = true;
                figure.owner = lowerOwner;
                return;
            }
        }
    }
    if (!noun.physical || figure.priced || isPaidAt(text, figure.span.start) ||
        isPricedAfter(text, figure.span.end))
        return;
    // Cents before an area ("3.90 sqft") are a price per unit of it, not an area.
    const qsizetype point = figure.value.indexOf(u'.');
    if (point >= 0 && figure.value.size() - point == 3 && vocabulary::pricesCentsOfArea(noun.noun)) {
        figure.priced = true;
        return;
    }
    const Span clause = clauseOf(text, figure.span);
    // A thing's area given by a verb of being is its size, grounded as after a verb of size; a
    // length so given ("The hallway is 3 ft wide") stays a measure of the work.
    if (vocabulary::isAreaUnit(figure.noun) && givenBeingBefore(text, clause, figure.span.start))
        return;
    qsizetype at = clause.start;
    QString previous; // the word before, lower case
    while (at < clause.end) {
        if (text[at].category() == QChar::Symbol_Currency || text[at] == u'%')
            return;
        qsizetype next = at;
        const QStringView word = wordViewAfter(text, at, &next);
        if (word.isEmpty()) {
            ++at;
            continue;
        }
        // One lower-case copy of the word; the money and currency words are looked up only where
        // their filters leave the word possible.
        const QString lower = word.toString().toLower();
        // A price's length is the price; a thing's size, its figure: either needs a ground. The
        // particle of a verb of the work ("We sand off 1 mm") takes nothing off a price.
        if ((vocabulary::mayNameMoney(word) && vocabulary::namesMoney(lower) &&
             !vocabulary::removesMaterial(previous + u' ' + lower)) ||
            (lexicon::mayBeCurrencyWord(word) && currencyOfWord(word.toString(), true)))
            return;
        if (vocabulary::isPriceNoun(lower))
            return;
        // A floor's size in bare feet ("La obra mide 600 ft.") is its area written short: the
        // customer's "600 sq ft" grounds it, and nothing else does. A measure of the work after a
        // verb of doing that gives sizes too ("On fait 3 cm de ponçage") is none; an area so
        // written may still be the thing's own ("La pièce fait 30 m² de ponçage").
        if (vocabulary::givesASize(lower) &&
            (vocabulary::isAreaUnit(figure.noun) || !measuresWork(text, figure.span.end))) {
            if (figure.noun == u"linear foot"_s)
                figure.noun = u"sq ft"_s;
            return;
        }
        previous = lower;
        at = next;
    }
    figure.physical = true;
}

} // namespace orvane::gate::reader
