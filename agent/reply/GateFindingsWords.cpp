// The reply gate's reader of numbers written out: Chinese and Japanese numerals, and number
// words with the money or share they carry.

#include "agent/reply/GateFindingsParts.h"
#include "agent/reply/GateVocabulary.h"
#include "agent/reply/GateWordFilter.h"

#include <algorithm>
#include <cmath>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::reader {

namespace {

// Two digits in a row that say "two or three" ("两三天", "三四个"), not a positional number:
// the first is two spoken ("两") or one less than the second, and no numeral follows.
bool isSpokenPair(const QString& text, qsizetype at) {
    using Kind = lexicon::CjkNumeral::Kind;
    if (at + 1 >= text.size())
        return false;
    const std::optional<lexicon::CjkNumeral> first = lexicon::cjkNumeral(text[at]);
    const std::optional<lexicon::CjkNumeral> second = lexicon::cjkNumeral(text[at + 1]);
    if (!first || !second || first->kind != Kind::digit || second->kind != Kind::digit)
        return false;
    if (at > 0 && lexicon::cjkNumeral(text[at - 1]))
        return false;
    if (at + 2 < text.size() && lexicon::cjkNumeral(text[at + 2]))
        return false;
    const bool spokenTwo = vocabulary::cjkNumeralsOfTwo().contains(text[at]);
    return second->value == first->value + 1 || (spokenTwo && second->value == 3);
}

// The unit of a rate after an amount in words: "a dollar fifty a foot", "forty dollars an hour".
void readRateInWords(const QString& text, Amount& amount) {
    qsizetype rate = amount.span.end;
    const QString joiner = wordAfter(text, amount.span.end, &rate).toLower();
    if (vocabulary::joinsRateInWords(joiner)) {
        if (const std::optional<Unit> unit = unitAt(text, rate)) {
            amount.unit = unit->name;
            amount.span.end = unit->end;
        } else if (vocabulary::isEachOfOne(joiner)) {
            // "twelve dollars each": one of a thing, a rate of its own, as "$12 each" is.
            amount.unit = u"each"_s;
            amount.span.end = rate;
        }
    }
}

} // namespace

QString cjkValue(double value) {
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return normalizedNumber(QString::number(value, 'f', 2));
}

// The number the numerals at `at` write, by the system's own rule: digits multiply the unit after
// them (十, 百, 千), groups below a myriad multiply it (万, 億), a digit alone after a unit is the
// next lower unit's ("两千五" is 2500, "一千零五" 1005), digits in a row are positional ("一九五〇"),
// and a point takes digits after it ("三点二五"). `lead` is a number in digits before `at`
// ("1千", "1.5万"); digits may also stand after a unit ("3万5千"). A run that starts with a myriad
// is a word ("万一").
std::optional<CjkReading> readCjkNumber(const QString& text, qsizetype at, std::optional<double> lead) {
    using Kind = lexicon::CjkNumeral::Kind;
    double total = 0;
    double section = 0;
    double pending = lead.value_or(-1);
    int pendingDigits = lead ? 2 : 0; // a lead in digits is never a spoken abbreviation
    bool pendingAfterUnit = false;
    qint64 lastUnit = 0;
    qint64 lastMyriad = 0;
    bool lastWasUnit = false;
    bool lastWasMyriad = false;
    bool positional = false;
    int characters = lead ? 1 : 0;
    CjkReading reading;
    qsizetype i = at;
    while (i < text.size() && total + section < 1e15) {
        // "3万5千": digits after a unit.
        if (lastWasUnit && text[i] >= u'0' && text[i] <= u'9') {
            qsizetype end = i;
            while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
                ++end;
            if (end + 1 < text.size() && text[end] == u'.' && text[end + 1] >= u'0' &&
                text[end + 1] <= u'9') {
                ++end;
                while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
                    ++end;
            }
            pending = QStringView(text).mid(i, end - i).toDouble();
            pendingDigits = 2;
            pendingAfterUnit = true;
            lastWasUnit = false;
            ++characters;
            i = end;
            continue;
        }
        const std::optional<lexicon::CjkNumeral> numeral = lexicon::cjkNumeral(text[i]);
        if (!numeral)
            break;
        if (numeral->kind == Kind::digit) {
            if (characters == 0 && !lead && isSpokenPair(text, i)) {
                reading.value = double(numeral->value);
                reading.end = i + 1;
                return reading;
            }
            if (pending >= 0 && !lastWasUnit) {
                pending = pending * 10 + double(numeral->value);
                ++pendingDigits;
                positional = true;
            } else {
                pending = double(numeral->value);
                pendingDigits = 1;
                pendingAfterUnit = lastWasUnit;
            }
            lastWasUnit = false;
        } else if (numeral->kind == Kind::unit) {
            // "百千" writes no number.
            if (lastWasUnit && !lastWasMyriad && numeral->value >= lastUnit)
                break;
            section += (pending >= 0 ? pending : 1) * double(numeral->value);
            pending = -1;
            pendingDigits = 0;
            lastUnit = numeral->value;
            lastWasUnit = true;
            lastWasMyriad = false;
            reading.units = true;
        } else if (numeral->kind == Kind::myriad) {
            if (characters == 0 || (lastMyriad && numeral->value >= lastMyriad))
                break;
            double group = section + std::max(pending, 0.0);
            if (group == 0)
                group = 1;
            total += group * double(numeral->value);
            section = 0;
            pending = -1;
            pendingDigits = 0;
            lastUnit = numeral->value / 10;
            lastMyriad = numeral->value;
            lastWasUnit = true;
            lastWasMyriad = true;
            reading.units = true;
        } else {
            // The point, between digits and before digits that no unit follows.
            if (pending < 0 || lastWasUnit)
                break;
            qsizetype end = i + 1;
            QString fraction;
            while (end < text.size()) {
                const std::optional<lexicon::CjkNumeral> next = lexicon::cjkNumeral(text[end]);
                if (!next || next->kind != Kind::digit)
                    break;
                fraction.append(QChar(u'0' + int(next->value)));
                ++end;
            }
            const std::optional<lexicon::CjkNumeral> after =
                end < text.size() ? lexicon::cjkNumeral(text[end]) : std::nullopt;
            if (fraction.isEmpty() || after || (end < text.size() && text[end].isDigit()))
                break;
            reading.value = total + section + pending + (u"0."_s + fraction).toDouble();
            reading.end = end;
            reading.structured = true;
            return reading;
        }
        ++characters;
        ++i;
    }
    if (characters == 0 || (lead && characters == 1))
        return std::nullopt;
    if (pending >= 0) {
        const bool abbreviated = pendingAfterUnit && pendingDigits == 1 && lastUnit >= 10;
        section += abbreviated ? pending * double(lastUnit / 10) : pending;
    }
    reading.value = total + section;
    reading.end = i;
    reading.structured = lead || (reading.units && characters >= 2) || positional;
    return reading;
}

bool startsCjkNumber(const QString& text, qsizetype at) {
    const std::optional<lexicon::CjkNumeral> numeral = lexicon::cjkNumeral(text[at]);
    if (!numeral || numeral->kind == lexicon::CjkNumeral::Kind::point ||
        numeral->kind == lexicon::CjkNumeral::Kind::myriad)
        return false;
    return at == 0 || (!lexicon::cjkNumeral(text[at - 1]) && !digitWidthAt(text, at - 1)) ||
           isSpokenPair(text, at - 1);
}

// Whether the word after a number word joins it to a second one that counts a thing ("send two or
// three photos"): the first of such a choice counts that thing as well, whatever is priced before.
bool choiceOfACount(const QString& text, const QString& followingLower, qsizetype joinerEnd) {
    if (!vocabulary::joinsRange(followingLower))
        return false;
    qsizetype secondEnd = joinerEnd;
    const QString second = wordAfter(text, joinerEnd, &secondEnd);
    return !second.isEmpty() &&
           std::all_of(second.begin(), second.end(), [](QChar c) { return c.isLetter(); }) &&
           isCountedAt(text, secondEnd);
}

// Parts of an hour in a language whose number word and plural share come before the hour: their
// minutes ("tre quarti d'ora", "tres cuartos de hora" are 45). Read before the number words, which
// take the share for an ordinal ("quarti", fourths); the share alone ("tres cuartos", three rooms)
// is left to them.
void hourShareRule(Scan& scan) {
    const QString& text = scan.text;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype next = at;
        const QString word = wordAfter(text, at, &next).toLower();
        if (word.isEmpty() || next <= at)
            break;
        const qsizetype start = next - word.size();
        at = next;
        const qint64 parts = lexicon::anyLanguageNumberWord(word);
        if (parts < 2 || parts > 3)
            continue;
        qsizetype shareEnd = next;
        const int minutes = vocabulary::minutesOfHourShare(wordAfter(text, next, &shareEnd).toLower());
        if (minutes <= 0)
            continue;
        qsizetype joinEnd = shareEnd;
        const QString join = wordAfter(text, shareEnd, &joinEnd).toLower();
        // Elided before the hour: "d'ora", "d’heure".
        const qsizetype apostrophe = join.indexOf(u'\'');
        qsizetype unitStart = -1;
        if (apostrophe > 0 && vocabulary::joinsShareOfLength(join.left(apostrophe + 1)))
            unitStart = joinEnd - (join.size() - apostrophe - 1);
        else if (joinEnd < text.size() && text[joinEnd] == u'\u2019' &&
                 vocabulary::joinsShareOfLength(join + u'\''))
            unitStart = joinEnd + 1;
        else if (!join.isEmpty() && vocabulary::joinsShareOfLength(join))
            unitStart = joinEnd;
        const std::optional<Unit> unit = unitStart >= 0 ? unitAt(text, unitStart) : std::nullopt;
        if (!unit || !unit->known || unit->name != u"hour"_s)
            continue;
        const Span span{start, unit->end};
        if (scan.isTaken(span))
            continue;
        Figure figure{Figure::Kind::measure, QString::number(parts * minutes), span, false, true};
        figure.noun = u"minute"_s;
        scan.found.figures.append(figure);
        scan.taken.append(span);
        at = unit->end;
    }
}

// A number word with a case ending glued to it, in a language that reads one alone ("hétkor", at
// seven; "tízre", by ten): a figure to ground, an hour of the day under an ending of the hour. A
// word joined by a hyphen is part of another ("hét-nyolc").
void endedNumberRule(Scan& scan) {
    const QString& text = scan.text;
    // Most text is ASCII: its letters are told without a call.
    const auto letter = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x80 ? (u | 0x20) >= u'a' && (u | 0x20) <= u'z' : isLetter(c);
    };
    const auto take = [&](const Span& span, qint64 value, bool hour) {
        Figure figure{hour ? Figure::Kind::time : Figure::Kind::untyped, QString::number(value), span, false,
                      true};
        // "fél nyolckor": half past seven, no eight.
        qsizetype leadStart = span.start;
        const int before =
            hour ? vocabulary::minutesBeforeHour(wordBefore(text, span.start, &leadStart).toLower()) : -1;
        if (before > 0 && before < 60) {
            const qint64 past = value == 1 ? 12 : value - 1;
            figure.value = QString::number(past) + u'.' + QString::number(60 - before);
            figure.span.start = leadStart;
        }
        scan.found.figures.append(figure);
        scan.taken.append(figure.span);
    };
    Span previous{-1, -1};
    qsizetype at = 0;
    while (at < text.size()) {
        if (!letter(text[at])) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && letter(text[end]))
            ++end;
        const Span span{at, end};
        const QStringView written = QStringView(text).sliced(at, end - at);
        const bool hyphened = (at > 0 && text[at - 1] == u'-') || (end < text.size() && text[end] == u'-');
        const lexicon::EndedNumber number = !hyphened && lexicon::mayBeEndedNumberWord(written)
                                                ? lexicon::endedNumberWord(written.toString().toLower())
                                                : lexicon::EndedNumber{};
        if (number.value >= 0) {
            if (!scan.isTaken(span) && !lexicon::inNumberIdiom(text, at))
                take(span, number.value, number.hour);
        } else if (previous.start >= 0 && lexicon::mayBeHourNounAfterNumber(written) &&
                   QStringView(text).sliced(previous.end, at - previous.end).trimmed().isEmpty()) {
            // "kilenc órakor": a number word alone before its language's noun of the hour of the day.
            const qint64 value =
                lexicon::numberBeforeHourNoun(textOf(text, previous).toLower(), written.toString().toLower());
            if (value >= 0 && !scan.isTaken(previous))
                take(previous, value, true);
        }
        previous = span;
        at = end;
    }
}

// Numbers in words that carry money or a share: "fifteen hundred dollars", "fifty percent",
// "twenty-percent", "half off", "a third off", "fifteen hundred". Small numbers in words with no
// currency, percent or scale are prose ("one of our crews").
void wordNumberRule(Scan& scan) {
    static const QHash<QString, int>& values = vocabulary::englishNumberWords();
    // A share as a fraction: its value in percent, for one part.
    static const QHash<QString, double>& fractions = vocabulary::englishFractionShares();
    const QString& text = scan.text;
    qsizetype at = 0;
    while (at < text.size()) {
        // The next word that may start a number: a number word of any language, "a", "couple".
        while (at < text.size() && (!isLetter(text[at]) || (at > 0 && isLetter(text[at - 1]) &&
                                                            !isScriptBreak(text[at - 1], text[at]))))
            ++at;
        if (at >= text.size())
            break;
        // The word read once, for the look whether it may start a number and for what follows.
        qsizetype next = at;
        const QStringView written = wordViewAfter(text, at, &next);
        {
            static const WordFilter own = [] {
                WordFilter built = WordFilter::of(values.keys());
                for (const QString& word : fractions.keys())
                    built.add(word);
                for (const QString& word : vocabulary::spelledNumberLeads())
                    built.add(word);
                return built;
            }();
            const qsizetype wordEnd = next;
            bool candidate = own.mayHold(written) || lexicon::mayBeNumberWord(written);
            if (candidate) {
                const QString word = written.toString().toLower();
                candidate = vocabulary::isArticleOfOne(word) || vocabulary::fewOf(word) > 0 ||
                            values.contains(word) || fractions.contains(word) ||
                            lexicon::numberWord(word) >= 0;
            }
            // "on yedi", "üç yüze": a word that is a number only beside another of its language.
            // Such words are short: "on", "üç", "bin".
            if (!candidate && written.size() <= 4 && lexicon::mayBeOtherNumber(written)) {
                const QString word = written.toString().toLower();
                bool inflected = false;
                candidate =
                    lexicon::anyLanguageNumberWord(word) >= 0 &&
                    lexicon::numberWordBeside(word, wordAfter(text, wordEnd).toLower(), &inflected) >= 0 &&
                    !inflected;
            }
            if (!candidate)
                candidate = lexicon::numberPhraseAt(text, at, nullptr) >= 0;
            if (!candidate) {
                at = std::max(wordEnd, at + 1);
                continue;
            }
        }
        const QString first = written.toString();
        if (first.isEmpty()) {
            ++at;
            continue;
        }
        const qsizetype start = next - first.size();
        if (start > 0 && isLetter(text[start - 1]) && !isScriptBreak(text[start - 1], text[start])) {
            at = next;
            continue;
        }
        // "3'ten fazla oda": the case ending of the digits before it, no number ("ten").
        if (vocabulary::isCaseEndingOfDigitsAt(text, first.startsWith(u'\'') ? start + 1 : start, next)) {
            at = next;
            continue;
        }
        // "half off", "a third off", "two thirds off", "a quarter of the price"
        {
            qsizetype cursor = start;
            qsizetype wordEnd = next;
            QString word = first.toLower();
            double parts = 1;
            if (vocabulary::isFractionArticle(word) || values.contains(word)) {
                parts = vocabulary::isFractionArticle(word) ? 1 : values.value(word);
                cursor = wordEnd;
                if (cursor < text.size() && text[cursor] == u'-')
                    ++cursor;
                word = wordAfter(text, cursor, &wordEnd).toLower();
            }
            if (fractions.contains(word) && parts >= 1 && parts <= 9) {
                qsizetype after = wordEnd;
                QString following = wordAfter(text, wordEnd, &after).toLower();
                if (vocabulary::isFractionGap(following))
                    following = wordAfter(text, after, &after).toLower();
                if (vocabulary::isFractionCut(following)) {
                    const Span span{start, after};
                    if (!scan.isTaken(span)) {
                        const double share = parts * fractions.value(word);
                        scan.found.percentages.append(
                            {normalizedNumber(QString::number(share, 'f', 2)), span, true});
                        scan.taken.append(span);
                    }
                    at = after;
                    continue;
                }
                // "three quarters of an hour", "half an hour", "a half hour", "a quarter-hour": a
                // share of an hour is its minutes.
                {
                    qsizetype unitStart = after;
                    std::optional<Unit> unit;
                    if (vocabulary::joinsShareOfLength(following)) {
                        const QString article = wordAfter(text, after, &unitStart).toLower();
                        if (vocabulary::isArticle(article))
                            unit = unitAt(text, unitStart);
                    } else if (vocabulary::isArticle(following)) {
                        unit = unitAt(text, after);
                    } else if (wordEnd < text.size() && (text[wordEnd] == u' ' || text[wordEnd] == u'-')) {
                        unit = unitAt(text, wordEnd + 1);
                    }
                    const Span span{start, unit ? unit->end : start};
                    if (unit && unit->known && unit->name == u"hour"_s && !scan.isTaken(span)) {
                        Figure figure{
                            Figure::Kind::measure,
                            normalizedNumber(QString::number(parts * fractions.value(word) * 0.6, 'f', 2)),
                            span, false, true};
                        figure.noun = u"minute"_s;
                        scan.found.figures.append(figure);
                        scan.taken.append(span);
                        at = unit->end;
                        continue;
                    }
                }
                // A fraction alone is a figure too: "half up front", "half the usual 40", "a
                // third of the floor"; its value is its share in percent.
                const Span span{start, wordEnd};
                if (!scan.isTaken(span)) {
                    Figure figure{Figure::Kind::untyped,
                                  normalizedNumber(QString::number(parts * fractions.value(word), 'f', 2)) +
                                      u'%',
                                  span, isPaidAt(text, start) || isPricedAfter(text, wordEnd), true};
                    scan.found.figures.append(figure);
                    scan.taken.append(span);
                }
                at = wordEnd;
                continue;
            }
        }
        // "one moment", "one of our": a phrase that says no figure.
        if (lexicon::inNumberIdiom(text, start)) {
            qsizetype wordEnd = start;
            wordAfter(text, start, &wordEnd);
            scan.found.dismissed.append({{start, wordEnd}, u"a phrase that says no figure"_s});
            at = start + 1;
            continue;
        }
        const auto lowerAt = [&](qsizetype from, qsizetype* wordEnd) {
            return wordAfter(text, from, wordEnd).toLower();
        };
        const auto numberOf = [&](const QString& word) -> qint64 {
            if (values.contains(word))
                return values.value(word);
            return lexicon::numberWord(word);
        };
        // "a dollar fifty", "three dollars twenty-five": `units` and the cents spelled after their
        // currency, up to `centsEnd`, kept unless another rule took them; where the amount ends.
        const auto withCents = [&](qint64 units, qint64 cents, const QString& currencyName,
                                   qsizetype centsEnd) {
            const QString value = normalizedNumber(QString::number(units + cents / 100.0, 'f', 2));
            Amount amount{value, currencyName, {}, {start, centsEnd}, true};
            readRateInWords(text, amount);
            if (!scan.isTaken(amount.span)) {
                scan.found.amounts.append(amount);
                scan.taken.append(amount.span);
            }
            return amount.span.end;
        };
        qint64 total = 0;
        qint64 current = 0;
        bool any = false;
        bool scale = false;
        bool grand = false;
        QString alternate; // "two fifty": 250, or 2.50
        std::optional<QString> currency;
        qsizetype end = start;
        qsizetype cursor = start;
        int words = 0;
        qint64 lastValue = -1;
        QString previous;
        bool previousEnded = false;
        bool pairEnd = false; // the number stopped before a second unit, its own figure
        for (;;) {
            qsizetype wordEnd = cursor;
            const QString word = lowerAt(cursor, &wordEnd);
            if (word.isEmpty())
                break;
            // Past a trillion it is no amount anyone writes out.
            if (total > 1'000'000'000'000 || current > 1'000'000'000'000)
                break;
            // Short French words inside a hyphenated number, which alone are words of other
            // languages: "quatre-vingt-dix", "soixante-six".
            const bool afterHyphen = any && cursor > 0 && text[cursor - 1] == u'-';
            const qint64 hyphenPart = afterHyphen ? vocabulary::hyphenNumberPart(word) : -1;
            qint64 value = hyphenPart >= 0 ? hyphenPart : numberOf(word);
            // A spelling whose words are no numbers alone is read whole: "hai mươi bảy", "tujuh belas".
            if (qsizetype phraseEnd = cursor; !afterHyphen) {
                qsizetype from = cursor;
                while (from < text.size() && text[from] == u' ')
                    ++from;
                if (const qint64 phrase = lexicon::numberPhraseAt(text, from, &phraseEnd); phrase >= 0) {
                    value = phrase;
                    wordEnd = phraseEnd;
                }
            }
            // A short everyday word, or one with a case ending, beside a number word of its
            // language: the first of "on yedi", the last of "üç yüze", which ends the number.
            bool beside = false;
            bool ended = false;
            if (value < 0 && words == 0 && word.size() > 1 && lexicon::anyLanguageNumberWord(word) >= 0) {
                // A case ending ends a number, so it starts none ("yüzde" is no "yüz" before "on").
                value = lexicon::numberWordBeside(word, lowerAt(wordEnd, nullptr), &ended);
                if (ended)
                    value = -1;
                ended = false;
                beside = value >= 0;
            } else if (value < 0 && any)
                beside = (value = lexicon::numberWordBeside(word, previous, &ended)) >= 0;
            if (any && vocabulary::isFrenchTwenties(word) && lastValue == 4 && current % 100 == 4) {
                // "quatre-vingt": four twenties.
                current += 4 * 20 - 4;
                end = wordEnd;
                lastValue = 20;
            } else if (vocabulary::isArticleOfOne(word) && !any && words == 0) {
                // "a hundred", "a grand", "a couple grand", "a dollar fifty"
            } else if (const int few = vocabulary::fewOf(word); few > 0 && !any) {
                qsizetype scaleEnd = wordEnd;
                QString following = lowerAt(wordEnd, &scaleEnd);
                if (vocabulary::linksFewToScale(following))
                    following = lowerAt(scaleEnd, &scaleEnd);
                if (!lexicon::isScaleWord(following) && !vocabulary::scaleMakesMoney(following))
                    break;
                current = few;
                any = true;
                end = wordEnd;
                if (vocabulary::linksFewToScale(lowerAt(wordEnd, nullptr)))
                    lowerAt(wordEnd, &wordEnd);
            } else if (vocabulary::scaleMakesMoney(word)) {
                if (words == 0)
                    break;
                total += std::max<qint64>(current, 1) * vocabulary::scaleAfterDigits(word);
                current = 0;
                scale = grand = any = true;
                end = wordEnd;
            } else if (value >= 0 && (beside || lexicon::isScaleWord(word)) &&
                       (value == 100 || value >= 1000)) {
                // A scale of another language alone is a word of this one ("a 6 mil barrier"),
                // unless a currency is written with it: "mil dólares", "mille euros", "USD tausend".
                qsizetype currencyStart = 0;
                // A line end may stand between a sign and its scale ("$\nmille").
                qsizetype before = start;
                while (before > 0 && (text[before - 1] == u' ' || text[before - 1] == u'\n'))
                    --before;
                const auto englishScale = [](const QString& scale) {
                    return vocabulary::scaleAfterDigits(scale) > 0 && !vocabulary::scaleMakesMoney(scale);
                };
                if (!any && !beside && !values.contains(word) && !englishScale(word) &&
                    !currencyWordAt(text, wordEnd, true) && pastScaleJoiner(text, wordEnd) == wordEnd &&
                    !lexicon::currencyBefore(text, before, &currencyStart))
                    break;
                if (value == 100)
                    current = std::max<qint64>(current, 1) * 100;
                else {
                    total += std::max<qint64>(current, 1) * value;
                    current = 0;
                }
                scale = any = true;
                end = wordEnd;
            } else if (value >= 0) {
                // A unit after a lone unit one less adds to nothing in any language: "iki üç
                // gün", "два-три дня" are two figures, a span's ends as "2-3" would be. Not
                // where a hyphen glues the second to a word ("two three-room jobs").
                if (any && words == 1 && total == 0 && current == lastValue && lastValue >= 1 &&
                    lastValue <= 8 && value == lastValue + 1 &&
                    (wordEnd >= text.size() || text[wordEnd] != u'-')) {
                    pairEnd = true;
                    break;
                }
                // "two fifty", "twelve fifty": hundreds, or units and cents, left unsaid.
                if (any && lastValue >= 1 && lastValue <= 99 && value >= 10 && value <= 99 &&
                    current == lastValue && alternate.isEmpty() &&
                    !(lastValue >= 20 && lastValue % 10 == 0 && value < 10)) {
                    alternate = normalizedNumber(QString::number(total + lastValue + value / 100.0, 'f', 2));
                    current = current * 100 + value;
                } else {
                    // "three twenty-five": the cents' units follow their tens, 3.25 as 325.
                    if (!alternate.isEmpty() && lastValue >= 20 && lastValue % 10 == 0 && value >= 1 &&
                        value <= 9 && current % 10 == 0)
                        alternate =
                            normalizedNumber(QString::number(alternate.toDouble() + value / 100.0, 'f', 2));
                    current += value;
                }
                any = true;
                end = wordEnd;
                lastValue = value;
            } else if (any && vocabulary::joinsNumberWords(word) &&
                       numberOf(lowerAt(wordEnd, nullptr)) >= 0) {
                // "two hundred and fifty", "veinte y cinco"
            } else if (!any && words <= 1 && !currency) {
                // "a dollar fifty", "one euro twenty"
                const std::optional<lexicon::CurrencyMatch> named = currencyWordAt(text, cursor, true);
                qsizetype centsEnd = 0;
                const qint64 cents = named ? numberOf(lowerAt(named->end, &centsEnd)) : -1;
                if (!named || cents < 1 || cents > 99 || words != 1)
                    break;
                currency = named->currency;
                total = 1;
                alternate.clear();
                current = 0;
                any = true;
                end = withCents(1, cents, *currency, centsEnd);
                break;
            } else if (any && !scale && total == 0 && current >= 1 && current <= 999 && alternate.isEmpty() &&
                       !currency) {
                // "three dollars twenty-five": the cents spelled after the currency, only blanks
                // between.
                const std::optional<lexicon::CurrencyMatch> named = currencyWordAt(text, cursor, true);
                if (!named)
                    break;
                qsizetype centsStart = named->end;
                while (centsStart < text.size() && text[centsStart] == u' ')
                    ++centsStart;
                if (centsStart == named->end || centsStart >= text.size() || !isLetter(text[centsStart]))
                    break;
                qsizetype centsEnd = centsStart;
                const QString tens = lowerAt(centsStart, &centsEnd);
                qint64 cents = vocabulary::isArticleOfOne(tens) ? -1 : numberOf(tens);
                if (cents >= 20 && cents <= 90 && cents % 10 == 0 && centsEnd + 1 < text.size() &&
                    (text[centsEnd] == u'-' || text[centsEnd] == u' ') && isLetter(text[centsEnd + 1])) {
                    qsizetype unitsEnd = centsEnd;
                    const qint64 units = numberOf(lowerAt(centsEnd + 1, &unitsEnd));
                    if (units >= 1 && units <= 9) {
                        cents += units;
                        centsEnd = unitsEnd;
                    }
                }
                if (cents < 1 || cents > 99)
                    break;
                currency = named->currency;
                end = withCents(current, cents, *currency, centsEnd);
                break;
            } else {
                break;
            }
            ++words;
            previous = word;
            cursor = wordEnd;
            if (cursor < text.size() && text[cursor] == u'-')
                ++cursor;
            previousEnded = ended;
            if (grand || ended)
                break;
        }
        if (currency) {
            at = std::max(end, next);
            continue;
        }
        if (!any) {
            at = next;
            continue;
        }
        const QString value = QString::number(total + current);
        // A case ending closed the number: the words after it are no thing it counts.
        const bool closed = previousEnded;
        qsizetype followingStart = end;
        if (followingStart < text.size() && text[followingStart] == u'-')
            ++followingStart;
        qsizetype after = followingStart;
        const QString following = wordAfter(text, followingStart, &after);
        const QString followingLower = following.toLower();
        const Span bare{start, end};
        if (scan.isTaken(bare)) {
            at = end;
            continue;
        }
        qsizetype sign = end;
        while (sign < text.size() && text[sign] == u' ')
            ++sign;
        const auto take = [&](auto& into, auto finding, const Span& span) {
            into.append(finding);
            scan.taken.append(span);
        };
        // Whether a thing counted follows, read once for the questions below.
        std::optional<bool> countedAfter;
        const auto counted = [&] {
            if (!countedAfter)
                countedAfter = isCountedAt(text, end);
            return *countedAfter;
        };
        // "yüzde on beş": a share whose percent word stands before it.
        qsizetype shareStart = start;
        const bool shareBefore =
            vocabulary::isPercentWordBefore(wordBefore(text, start, &shareStart).toLower());
        // "percent", "pour cent", "por ciento"
        if (shareBefore) {
            const Span span{shareStart, end};
            take(scan.found.percentages, Percentage{value, span, true}, span);
        } else if (isPercentWord(followingLower) || (sign < text.size() && text[sign] == u'%')) {
            const Span span{start, followingLower.isEmpty() ? sign + 1 : after};
            take(scan.found.percentages, Percentage{value, span, true}, span);
        } else if (const qsizetype percentEnd = percentWordsEnd(text, followingStart); percentEnd >= 0) {
            const Span span{start, percentEnd};
            take(scan.found.percentages, Percentage{value, span, true}, span);
        } else if (const std::optional<lexicon::CurrencyMatch> named =
                       grand ? std::optional<lexicon::CurrencyMatch>(lexicon::CurrencyMatch{QString(), end})
                             : currencyWordAt(text, scale ? pastScaleJoiner(text, end) : end, true)) {
            const qsizetype amountEnd = named->end;
            Amount amount{value, named->currency, {}, {start, amountEnd}, true};
            amount.alternate = alternate;
            readRateInWords(text, amount);
            take(scan.found.amounts, amount, amount.span);
            after = amount.span.end;
        } else if (const std::optional<Unit> unit = vocabulary::joinsRateOfUnsaidMoney(followingLower)
                                                        ? unitAt(text, after)
                                                        : std::nullopt;
                   unit && unit->known) {
            // "forty an hour", "two fifty a square foot": a rate with its currency left unsaid.
            Amount amount{value, {}, unit->name, {start, unit->end}, true};
            amount.alternate = alternate;
            take(scan.found.amounts, amount, amount.span);
            after = unit->end;
        } else if (total + current <= 24 && alternate.isEmpty() && !counted() &&
                   !vocabulary::isPeopleWord(followingLower) && isTimeCue(wordBefore(text, start))) {
            // "at six": a time, written out; "de seis personas" counts people, as "de 6 personas"
            // does.
            Figure figure{Figure::Kind::time, value, bare, false, true};
            take(scan.found.figures, figure, bare);
        } else if (!counted() && !choiceOfACount(text, followingLower, after) &&
                   (isPricedAt(text, start) || isPricedAfter(text, end))) {
            Figure figure{Figure::Kind::untyped, value, bare, true, true};
            figure.alternate = alternate;
            take(scan.found.figures, figure, bare);
        } else {
            // Every number in words is a figure to ground, a count or not: "two coats", "one crew".
            Figure figure{counted() ? Figure::Kind::count : Figure::Kind::untyped, value, bare, false, true};
            figure.alternate = alternate;
            // The first of a pair counts what the second does, read with its list.
            if (!closed && !pairEnd)
                describe(text, figure, end);
            take(scan.found.figures, figure, bare);
        }
        // The second unit of a pair is read next, as a figure of its own.
        at = pairEnd ? std::max(end, next) : std::max(after, next);
    }
}

} // namespace orvane::gate::reader
