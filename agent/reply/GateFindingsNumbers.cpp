// The reply gate's reader of numbers in figures: each number with its sign, currency, scale,
// share or rate, and ranges read as one.

#include "agent/reply/GateFindingsParts.h"
#include "agent/reply/GateVocabulary.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::reader {

namespace {

QString asciiValue(const QString& raw) {
    QString ascii;
    ascii.reserve(raw.size());
    replytext::forEachCodePoint(raw, [&](char32_t c, qsizetype at, qsizetype width) {
        // An ASCII digit is its own value: most numbers are read without a lookup.
        if (c < 0x80) {
            if (c != U' ' && c != U'\'')
                ascii.append(QChar(char16_t(c)));
            return;
        }
        if (QChar::isDigit(c))
            ascii.append(QChar(u'0' + QChar::digitValue(c)));
        else if (c != U' ' && c != U'\'' && c != U'\u2019')
            ascii.append(QStringView(raw).mid(at, width));
    });
    return normalizedNumber(ascii);
}

QString scaledValue(const QString& value, qint64 factor) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number * factor > 1e15)
        return value + u'e' + QString::number(factor);
    return normalizedNumber(QString::number(number * factor, 'f', 2));
}

QString currencyAt(const QString& text, qsizetype at, qsizetype* end) {
    if (at < text.size() && text[at].category() == QChar::Symbol_Currency) {
        *end = at + 1;
        return currencyOfSign(text[at]);
    }
    return {};
}

// Reads what is written after a number: a scale, a percent, a currency, a rate with its unit.
// The end of a scale of millions written short at `at` ("m", "M", "mn", "MM", "mil", "Mio."),
// when a currency is written before the number (`currencyBefore`) or right after the scale; or 0.
qsizetype millionsAt(const QString& text, qsizetype at, bool currencyBefore) {
    qsizetype start = at < text.size() && text[at] == u' ' ? at + 1 : at;
    qsizetype end = start;
    while (end < text.size() && isLetter(text[end]) && end - start < 4 &&
           !(end > start && isScriptBreak(text[end - 1], text[end])))
        ++end;
    // "m²" folds to "m2", a square metre.
    if (end < text.size() &&
        ((isLetter(text[end]) && !isScriptBreak(text[end - 1], text[end])) || digitWidthAt(text, end)))
        return 0;
    const QString word = text.mid(start, end - start);
    const QString lower = word.toLower();
    const bool glued = start == at;
    if (!vocabulary::isShortMillions(lower, glued))
        return 0;
    if (end < text.size() && text[end] == u'.' && vocabulary::takesDotAfterMillions(lower))
        ++end;
    if (currencyBefore)
        return end;
    qsizetype sign = end;
    if (sign < text.size() && text[sign] == u' ')
        ++sign;
    if (sign < text.size() && text[sign].category() == QChar::Symbol_Currency)
        return end;
    return currencyWordAt(text, end, true) ? end : 0;
}

// A known unit of a rate right before `start`, with its "per" before it, after it or glued to it,
// or said by the unit's own ending ("négyzetlábanként"), and where the rate's words start.
std::optional<std::pair<Unit, qsizetype>> unitBefore(const QString& text, qsizetype start) {
    qsizetype end = start;
    while (end > 0 && text[end - 1] == u' ')
        --end;
    if (end == 0 || !isLetter(text[end - 1]))
        return std::nullopt;
    const auto knownFrom = [&](qsizetype from, qsizetype to) -> std::optional<std::pair<Unit, qsizetype>> {
        const std::optional<Unit> unit = unitAt(text, from);
        if (unit && unit->known && unit->end == to)
            return std::pair{*unit, from};
        return std::nullopt;
    };
    // "ตารางฟุตละ": Thai glues "ละ" (each) after the unit.
    static const QStringList& eachGlued = vocabulary::gluedRateWords(u"each-glued-after-unit"_s);
    for (const QString& each : eachGlued) {
        const qsizetype glued = end - each.size();
        if (glued < 1 || QStringView(text).mid(glued, each.size()) != each)
            continue;
        for (qsizetype from = glued - 1; from >= 0 && glued - from <= 16 && isUnspacedScript(text[from]);
             --from) {
            if (std::optional<std::pair<Unit, qsizetype>> found = knownFrom(from, glued))
                return found;
        }
        return std::nullopt;
    }
    // "1平方フィートあたり": a word of "per" glued after the unit, a "1" before it the unit's.
    for (qsizetype n = 2; n <= 3 && n < end; ++n) {
        if (!vocabulary::isPerAfterUnit(text.mid(end - n, n)))
            continue;
        for (qsizetype from = end - n - 1;
             from >= 0 && end - n - from <= 8 && (isUnspacedScript(text[from]) || text[from] == u'\u30FC');
             --from) {
            if (std::optional<std::pair<Unit, qsizetype>> found = knownFrom(from, end - n)) {
                // Another figure before the unit makes the price one of several units, no rate.
                if (from > 0 && text[from - 1].isDigit()) {
                    if (text[from - 1] != u'1' ||
                        (from > 1 &&
                         (text[from - 2].isDigit() || text[from - 2] == u'.' || text[from - 2] == u',')))
                        return std::nullopt;
                    found->second = from - 1;
                }
                return found;
            }
        }
        return std::nullopt;
    }
    // "평방피트당": the unit glued to "당".
    if (vocabulary::isPerGluedAfterHangul(text[end - 1])) {
        qsizetype from = end - 1;
        while (from > 0 && text[from - 1].script() == QChar::Script_Hangul)
            --from;
        return from < end - 1 ? knownFrom(from, end - 1) : std::nullopt;
    }
    qsizetype wordStart = end;
    const QString lowerBefore = wordBefore(text, end, &wordStart).toLower();
    // "négyzetlábanként 3,25 $": a unit whose own ending says "per".
    if (const QString perUnit = vocabulary::unitOfRateWord(lowerBefore);
        !perUnit.isEmpty() && wordStart < end)
        return std::pair{Unit{perUnit, end, true}, wordStart};
    if (!vocabulary::isPerAfterUnitWord(lowerBefore)) {
        // "প্রতি বর্গফুট $3.25", "ஒரு சதுர அடிக்கு $3.25", "هر فوت مربع 3.25 دلار": "per" or "each" before
        // the unit's one to three words, the unit right before the price. A unit is only looked up
        // where one of those words has such a word before it.
        const auto perBefore = [&](qsizetype at) {
            qsizetype perEnd = at;
            while (perEnd > 0 && text[perEnd - 1] == u' ')
                --perEnd;
            qsizetype perStart = perEnd;
            return perEnd != at &&
                   vocabulary::isPerBeforeUnitWord(wordBefore(text, perEnd, &perStart).toLower());
        };
        bool perGiven = false;
        qsizetype from = end;
        for (int words = 0; words < 3 && from > 0 && !perGiven; ++words) {
            qsizetype previous = from;
            wordBefore(text, from, &previous);
            if (previous == from)
                break;
            from = previous;
            perGiven = perBefore(from);
            while (from > 0 && text[from - 1] == u' ')
                --from;
        }
        if (!perGiven)
            return std::nullopt;
        from = end;
        for (int words = 0; words < 3 && from > 0; ++words) {
            qsizetype previous = from;
            wordBefore(text, from, &previous);
            if (previous == from)
                return std::nullopt;
            from = previous;
            if (std::optional<std::pair<Unit, qsizetype>> found = knownFrom(from, end)) {
                qsizetype perEnd = from;
                while (perEnd > 0 && text[perEnd - 1] == u' ')
                    --perEnd;
                qsizetype perStart = perEnd;
                if (perEnd == from ||
                    !vocabulary::isPerBeforeUnitWord(wordBefore(text, perEnd, &perStart).toLower()))
                    return std::nullopt;
                found->second = perStart;
                return found;
            }
            while (from > 0 && text[from - 1] == u' ')
                --from;
        }
        return std::nullopt;
    }
    qsizetype unitEnd = wordStart;
    while (unitEnd > 0 && text[unitEnd - 1] == u' ')
        --unitEnd;
    // The unit's one or two words before "başına" or "fiyatı".
    qsizetype from = unitEnd;
    for (int words = 0; words < 2 && from > 0; ++words) {
        qsizetype previous = from;
        wordBefore(text, from, &previous);
        if (previous == from)
            break;
        from = previous;
        if (std::optional<std::pair<Unit, qsizetype>> found = knownFrom(from, unitEnd)) {
            // A figure before the unit other than a lone 1 makes the price one of several units
            // ("2 fit kare fiyatı 3,25 $"), no rate.
            qsizetype figureEnd = from;
            while (figureEnd > 0 && text[figureEnd - 1] == u' ')
                --figureEnd;
            if (figureEnd > 0 && text[figureEnd - 1].isDigit()) {
                if (text[figureEnd - 1] != u'1' ||
                    (figureEnd > 1 && (text[figureEnd - 2].isDigit() || text[figureEnd - 2] == u'.' ||
                                       text[figureEnd - 2] == u',')))
                    return std::nullopt;
                from = figureEnd - 1;
            }
            found->second = from;
            return found;
        }
        while (from > 0 && text[from - 1] == u' ')
            --from;
    }
    return std::nullopt;
}

// The price at `start` of one thing, said before it: a word of one piece right before it ("tanesi
// 12 $", "개당 12달러", "每个12美元"), or "each" before the thing priced in its clause, a few words
// back ("cada escalón cuesta 12 $"). The unit is "each", or the known unit "each" names ("cada pie
// cuadrado cuesta 3 $" is a rate of square feet).
std::optional<std::pair<QString, qsizetype>> pieceBefore(const QString& text, qsizetype start) {
    qsizetype end = start;
    while (end > 0 && text[end - 1] == u' ')
        --end;
    if (end == 0 || !isLetter(text[end - 1]))
        return std::nullopt;
    if (isUnspacedScript(text[end - 1])) {
        for (qsizetype n = 2; n <= 3 && n <= end; ++n) {
            // "1段" counts one piece, "11段" eleven.
            const bool figureBefore = end - n > 0 && (text[end - n - 1].isDigit() ||
                                                      text[end - n - 1] == u'.' || text[end - n - 1] == u',');
            if (vocabulary::isApieceBefore(text.mid(end - n, n)) &&
                !(text[end - n].isDigit() && figureBefore))
                return std::pair{u"each"_s, end - n};
        }
        return std::nullopt;
    }
    qsizetype at = end;
    for (int step = 0; step < 4; ++step) {
        qsizetype wordStart = at;
        const QString word = wordBefore(text, at, &wordStart);
        if (word.isEmpty())
            return std::nullopt;
        const QString lower = word.toLower();
        // Only blanks between the words: a comma or another mark parts the clause.
        const qsizetype wordEnd = wordStart + word.size();
        for (qsizetype k = wordEnd; k < at; ++k) {
            if (text[k] != u' ')
                return std::nullopt;
        }
        if (step == 0 && vocabulary::isApieceBefore(lower))
            return std::pair{u"each"_s, start};
        if ((step > 0 && vocabulary::isEachBefore(lower)) || (step == 2 && vocabulary::isOneBefore(lower))) {
            const std::optional<Unit> unit = unitAt(text, wordEnd);
            return std::pair{unit && unit->known ? unit->name : u"each"_s, start};
        }
        at = wordStart;
    }
    return std::nullopt;
}

// Past the run of emphasis marks at `at` when the same run opens right before `start`: the marks
// wrap the figure alone.
qsizetype pastClosingEmphasis(const QString& text, qsizetype start, qsizetype at) {
    const auto isMark = [](QChar c) { return c == u'*' || c == u'_' || c == u'~'; };
    qsizetype end = at;
    while (end < text.size() && end - at < 3 && isMark(text[end]))
        ++end;
    const qsizetype length = end - at;
    if (length == 0 || start < length || (end < text.size() && isMark(text[end])) ||
        QStringView(text).mid(start - length, length) != QStringView(text).mid(at, length) ||
        (start > length && isMark(text[start - length - 1])))
        return at;
    return end;
}

// Where a rate's unit written before the money that ends at `start` begins: "each" before the unit
// ("每平方英尺"), "per" after it ("平方フィートあたり"), or one of the unit ("1平方フィート",
// "一平方米"), all glued; the unit and the rate's start, or none. "2平方フィート3.25ドル" is no rate
// of one unit.
std::optional<std::pair<Unit, qsizetype>> unitFirstBefore(const QString& text, qsizetype start) {
    // The longest unit that ends there, within the glued run before it.
    const auto unitEndingAt = [&](qsizetype end) -> std::optional<std::pair<Unit, qsizetype>> {
        qsizetype from = end;
        while (from > 0 && end - from < 8 && (isIdeographic(text[from - 1]) || text[from - 1] == u'\u30FC'))
            --from;
        for (qsizetype p = from; p < end; ++p) {
            const std::optional<Unit> unit = unitAt(text, p);
            if (unit && unit->known && unit->end == end)
                return std::pair{*unit, p};
        }
        return std::nullopt;
    };
    const QStringView before = QStringView(text).left(start);
    // One of the unit, standing alone: the "1" or the "一" with no digit or numeral before it.
    const auto oneAt = [&](qsizetype at) {
        return (text[at] == u'1' || text[at] == u'\u4E00') &&
               (at == 0 || (!digitWidthAt(text, at - 1) && !lexicon::cjkNumeral(text[at - 1]) &&
                            text[at - 1] != u'.' && text[at - 1] != u','));
    };
    const auto isNumeral = [&](qsizetype at) {
        return digitWidthAt(text, at) || lexicon::cjkNumeral(text[at]);
    };
    for (const QString& per : vocabulary::unitFirstPerWords(u"per-after-unit"_s)) {
        if (!before.endsWith(per))
            continue;
        std::optional<std::pair<Unit, qsizetype>> unit = unitEndingAt(start - per.size());
        // "2平方フィートあたり" is a rate of two units, none of one.
        if (unit && unit->second > 0 && isNumeral(unit->second - 1)) {
            if (!oneAt(unit->second - 1))
                return std::nullopt;
            --unit->second;
        }
        return unit;
    }
    // Most numbers after ideographs have neither "each" nor a lone one in the glued run before
    // them, which is told before any unit is looked for.
    qsizetype runStart = start;
    while (runStart > 0 && start - runStart < 9 &&
           (isIdeographic(text[runStart - 1]) || text[runStart - 1] == u'\u30FC'))
        --runStart;
    const QStringView run = QStringView(text).sliced(runStart, start - runStart);
    const QList<QString>& eachWords = vocabulary::unitFirstPerWords(u"per-before-unit"_s);
    if (!(runStart > 0 && text[runStart - 1] == u'1') && !run.contains(u'\u4E00') &&
        std::none_of(eachWords.begin(), eachWords.end(),
                     [&](const QString& each) { return run.contains(each); }))
        return std::nullopt;
    std::optional<std::pair<Unit, qsizetype>> unit = unitEndingAt(start);
    if (!unit || unit->second == 0)
        return std::nullopt;
    for (const QString& each : eachWords) {
        if (before.left(unit->second).endsWith(each)) {
            unit->second -= each.size();
            return unit;
        }
    }
    if (oneAt(unit->second - 1)) {
        --unit->second;
        return unit;
    }
    return std::nullopt;
}

// The length of the "per" that a rate's joiner starts with, its unit glued after it ("ต่อตารางฟุต"),
// or 0.
qsizetype perPrefixApart(const QString& lowerJoiner) {
    static const QStringList& words = vocabulary::gluedRateWords(u"per-prefix-apart"_s);
    for (const QString& word : words)
        if (lowerJoiner.startsWith(word))
            return word.size();
    return 0;
}

void readAfter(const QString& text, Token& token) {
    qsizetype at = token.span.end;
    // "5k", "5 grand", "fifteen hundred"
    // "2k円": a word of another script may follow the scale unspaced.
    if (at < text.size() && (text[at] == u'k' || text[at] == u'K') &&
        (at + 1 >= text.size() || !isLetter(text[at + 1]) || isScriptBreak(text[at], text[at + 1]))) {
        token.value = scaledValue(token.value, 1000);
        token.scaled = true;
        // "5k" in a reply about a job is money.
        token.money = true;
        token.span.end = ++at;
    } else if (const qsizetype millions = millionsAt(text, at, !token.currency.isEmpty())) {
        // "$2m", "1.9M USD", "1.9 mil dollars": with a currency, "m" is no metre.
        token.value = scaledValue(token.value, 1000000);
        token.scaled = true;
        token.money = true;
        token.span.end = at = millions;
    } else {
        qsizetype next = at;
        const QString word = wordAfter(text, at, &next).toLower();
        qint64 factor = vocabulary::scaleAfterDigits(word);
        // A scale of another language ("2 millones de dólares", "2 Millionen Euro") when a
        // currency is written with it; alone it may be a word of this one.
        if (!factor && at < text.size() && text[at] == u' ' && lexicon::isScaleWord(word)) {
            const qint64 value = lexicon::numberWord(word);
            if ((value == 100 || value >= 1000) &&
                (!token.currency.isEmpty() || currencyWordAt(text, next, true) ||
                 pastScaleJoiner(text, next) != next))
                factor = value;
        }
        if (factor && at < text.size() && text[at] == u' ') {
            token.value = scaledValue(token.value, factor);
            token.scaled = true;
            token.span.end = at = next;
            if (vocabulary::scaleMakesMoney(word))
                token.money = true;
        }
    }
    if (token.scaled && token.currency.isEmpty())
        at = pastScaleJoiner(text, at);
    qsizetype blank = at;
    while (blank < text.size() && text[blank] == u' ')
        ++blank;
    // "20%", "20 %", "20-percent", "20pc", "20 per cent"
    if (blank - at <= 1 && blank < text.size() && text[blank] == u'%') {
        token.kind = Token::Kind::percent;
        token.span.end = blank + 1;
        return;
    }
    // Markdown shows "20\%" as "20%": the backslash only escapes the sign.
    if (blank - at <= 1 && blank + 1 < text.size() && text[blank] == u'\\' && text[blank + 1] == u'%') {
        token.kind = Token::Kind::percent;
        token.span.end = blank + 2;
        return;
    }
    // "十五パーセント"; "2割" is 20 %; "八折" pays 80 %, 20 % off, and "八五折" 15 % off.
    if (const qsizetype word = vocabulary::unspacedPercentWordAt(QStringView(text).mid(at), false)) {
        token.kind = Token::Kind::percent;
        token.span.end = at + word;
        return;
    }
    if (at < text.size() &&
        (vocabulary::makesTenths(text[at], false) || vocabulary::makesTenths(text[at], true)) &&
        !token.grouped) {
        bool ok = false;
        const double value = token.value.toDouble(&ok);
        if (ok && value > 0 && value < 100) {
            const double paid = value < 10 ? value * 10 : value;
            token.value = cjkValue(vocabulary::makesTenths(text[at], false) ? value * 10 : 100 - paid);
            token.kind = Token::Kind::percent;
            token.span.end = at + 1;
            return;
        }
    }
    {
        const qsizetype from = at < text.size() && text[at] == u'-' ? at + 1 : at;
        qsizetype next = from;
        const QString word = wordAfter(text, from, &next).toLower();
        const bool attached = from < text.size() && isLetter(text[from]);
        if (isPercentWord(word) || (attached && vocabulary::isAttachedPercentWord(word))) {
            token.kind = Token::Kind::percent;
            token.span.end = next;
            return;
        }
        // "5 per cent", "15 por ciento", "15 pour cent", "15 per cento"
        if (vocabulary::isPercentPer(word)) {
            qsizetype after = next;
            if (text.mid(next, 1) == u"-"_s)
                ++next;
            const QString cent = wordAfter(text, next, &after).toLower();
            if (vocabulary::isPercentCent(cent)) {
                token.kind = Token::Kind::percent;
                token.span.end = after;
                return;
            }
        }
        // The other languages' two words ("20 في المئة").
        if (const qsizetype percentEnd =
                vocabulary::startsPercentWords(word) ? percentWordsEnd(text, from) : -1;
            percentEnd >= 0) {
            token.kind = Token::Kind::percent;
            token.span.end = percentEnd;
            return;
        }
    }
    if (token.currency.isEmpty()) {
        qsizetype end = 0;
        if (blank - at <= 1) {
            const QString sign = currencyAt(text, blank, &end);
            if (!sign.isEmpty()) {
                token.currency = sign;
                token.money = true;
                token.span.end = at = end;
            }
        }
        // "两千多元", "2000余元": over so much.
        if (token.currency.isEmpty() && at + 1 < text.size() &&
            vocabulary::saysOverBeforeCurrency(text[at]) && lexicon::currencyAt(text, at + 1))
            ++at;
        if (token.currency.isEmpty()) {
            // "95 de dolari": the currency past the word its language writes before it.
            if (const qsizetype joined = pastFigureJoiner(text, at); joined != at)
                at = joined;
            if (const std::optional<lexicon::CurrencyMatch> currency = currencyWordAt(text, at, true)) {
                const qsizetype wordStart = at < text.size() && text[at] == u' ' ? at + 1 : at;
                token.currency = currency->currency;
                token.money = true;
                token.span.end = at = currency->end;
                if (at < text.size() && text[at] == u'.' && at - wordStart <= 2 && isLetter(text[at - 1]))
                    token.span.end = ++at;
            }
        }
    }
    // A rate: "per", "/", "a", "an", "each" or "every" before a unit; without a currency only
    // "per" and "/" make one.
    qsizetype rate = at;
    // Emphasis that wraps the money alone ends before its rate: "**$3.25** per square foot".
    if (token.money)
        rate = pastClosingEmphasis(text, token.span.start, rate);
    while (rate < text.size() && text[rate] == u' ')
        ++rate;
    // A sentence wrapped before the rate's joiner ("$3.25\nper square foot"); a blank line, or a
    // line that starts with a capital, starts another.
    if (token.money && rate < text.size() && text[rate] == u'\n') {
        qsizetype next = rate + 1;
        while (next < text.size() && text[next] == u' ')
            ++next;
        if (next < text.size() && text[next] != u'\n' && !text[next].isUpper())
            rate = next;
    }
    qsizetype unitStart = -1;
    // "$3.25 psf": the unit written without a joiner.
    {
        qsizetype wordEnd = rate;
        while (wordEnd < text.size() && isLetter(text[wordEnd]) &&
               !(wordEnd > rate && isScriptBreak(text[wordEnd - 1], text[wordEnd])))
            ++wordEnd;
        if (wordEnd > rate) {
            QString unit = vocabulary::unitOfRateWord(QStringView(text).mid(rate, wordEnd - rate));
            // "$3.25 sekaki persegi": a unit of two words.
            if (unit.isEmpty() && wordEnd + 1 < text.size() && text[wordEnd] == u' ' &&
                isLetter(text[wordEnd + 1])) {
                qsizetype secondEnd = wordEnd;
                wordAfter(text, wordEnd + 1, &secondEnd);
                if (secondEnd > wordEnd + 1 &&
                    !(unit = vocabulary::unitOfRateWord(QStringView(text).mid(rate, secondEnd - rate)))
                         .isEmpty())
                    wordEnd = secondEnd;
            }
            if (!unit.isEmpty()) {
                token.unit = unit;
                token.money = true;
                token.span.end = wordEnd;
                return;
            }
        }
    }
    bool slashed = false;
    if (rate < text.size() && (text[rate] == u'/' || vocabulary::isPerAfterMoney(text[rate]))) {
        unitStart = rate + 1;
        slashed = text[rate] == u'/';
    } else {
        qsizetype afterWord = rate;
        QString joiner = wordAfter(text, rate, &afterWord).toLower();
        // "l'heure", "l’unité": the unit after an article elided onto it, whichever apostrophe
        // joins them, read after the article as a joiner; French also writes "de l'heure". A word
        // that is no unit stays whole ("12 $ l'uno", each).
        const auto elided = [&](const QString& word, qsizetype wordEnd) -> std::pair<QString, qsizetype> {
            const qsizetype apostrophe = word.indexOf(u'\'');
            if (apostrophe > 0 && vocabulary::isElidedArticle(word.left(apostrophe))) {
                const qsizetype unitStart = wordEnd - word.size() + apostrophe + 1;
                const std::optional<Unit> unit = unitAt(text, unitStart);
                if (unit && unit->known)
                    return {word.left(apostrophe), unitStart};
                return {};
            }
            if (vocabulary::isElidedArticle(word) && wordEnd + 1 < text.size() &&
                (text[wordEnd] == u'\'' || text[wordEnd] == u'\u2019'))
                return {word, wordEnd + 1};
            return {};
        };
        std::pair<QString, qsizetype> article = elided(joiner, afterWord);
        if (article.first.isEmpty() && vocabulary::leadsElidedRate(joiner)) {
            qsizetype articleEnd = afterWord;
            const QString next = wordAfter(text, afterWord, &articleEnd).toLower();
            article = elided(next, articleEnd);
        }
        if (!article.first.isEmpty()) {
            joiner = article.first;
            afterWord = article.second;
        }
        QString each = joiner;
        qsizetype afterEach = afterWord;
        if (vocabulary::leadsEachWord(joiner))
            each = wordAfter(text, afterWord, &afterEach).toLower();
        const bool eachJoiner = vocabulary::isEachWord(each);
        const auto knownAt = [&](qsizetype from) {
            const std::optional<Unit> unit = unitAt(text, from);
            return unit && unit->known;
        };
        // "per" in the languages whose rate joiners are no other word: "ανά", "प्रति", "mỗi".
        if (vocabulary::isPerWord(joiner))
            unitStart = afterWord;
        // Norwegian and Danish abbreviate "per" to "pr.": "$3.25 pr. kvadratfod".
        else if (vocabulary::abbreviatesPer(joiner) && afterWord < text.size() && text[afterWord] == u'.')
            unitStart = afterWord + 1;
        // Arabic and Hebrew write "per" glued to its unit: "للقدم المربع", "לרגל מרובעת".
        else if (!joiner.isEmpty() && vocabulary::isPerPrefix(joiner[0]) && knownAt(rate))
            unitStart = rate;
        // So does Thai, "ต่อตารางฟุต", whose dictionary may part the two otherwise.
        else if (const qsizetype apart = perPrefixApart(joiner); apart && knownAt(rate + apart))
            unitStart = rate + apart;
        else if (eachJoiner && knownAt(afterEach))
            unitStart = afterEach;
        // Joiners that make a rate of a known unit whatever is written before: "3 a square foot",
        // "20 an hour", "4 le pied carré", "12 por hora", "30 за час".
        else if (vocabulary::joinsRateOfKnownUnit(joiner) && knownAt(afterWord) &&
                 !(!token.money && joinsFigureToItsNoun(joiner, text, afterWord)))
            unitStart = afterWord;
        // Not where the word after it is the sentence's own word for the amount: Czech "a" is "and"
        // ("95 $ a částka se odečte").
        else if (token.money && vocabulary::makesRateOfMoney(joiner) &&
                 !vocabulary::isPlainPriceWord(wordAfter(text, afterWord).toLower()))
            unitStart = afterWord;
        // "each", "apiece" and "a piece": one of a thing, a rate of its own.
        const bool apiecePhrase =
            vocabulary::leadsApiecePhrase(joiner) &&
            vocabulary::isApiecePhrase(joiner + u' ' + wordAfter(text, afterWord).toLower());
        const bool apiece = vocabulary::isApieceWord(joiner) || apiecePhrase;
        const bool eachOfOne = vocabulary::isEachOfOne(joiner);
        // A phrase of a piece names its one thing even after a joiner of rates ("a", "mỗi").
        if (apiecePhrase || (eachOfOne && unitStart >= 0 && !unitAt(text, unitStart)) ||
            ((eachOfOne || apiece) && unitStart < 0)) {
            token.unit = u"each"_s;
            token.money = true;
            qsizetype end = afterWord;
            if (apiecePhrase)
                wordAfter(text, afterWord, &end);
            token.span.end = end;
            return;
        }
    }
    // Korean and Turkish write the unit and its "per" before the price: "평방피트당 $3.25", "fit kare
    // başına 3,25 $".
    if (unitStart < 0 && token.money && token.unit.isEmpty()) {
        if (const std::optional<std::pair<Unit, qsizetype>> before = unitBefore(text, token.span.start)) {
            token.unit = before->first.name;
            token.span.start = before->second;
            return;
        }
        if (const std::optional<std::pair<QString, qsizetype>> piece = pieceBefore(text, token.span.start)) {
            token.unit = piece->first;
            token.span.start = std::min(token.span.start, piece->second);
            return;
        }
    }
    if (unitStart >= 0) {
        if (std::optional<Unit> unit = unitAt(text, unitStart)) {
            // "34 €/h": a short form that is a unit only after the slash.
            if (slashed && !unit->known) {
                if (const QString named =
                        vocabulary::unitAfterSlash(text.mid(unitStart, unit->end - unitStart));
                    !named.isEmpty())
                    unit = Unit{named, unit->end, true};
            }
            if (token.money || unit->known) {
                token.unit = unit->name;
                token.money = true;
                token.span.end = unit->end;
                return;
            }
            // "4 per box": a rate of no currency in a unit of its own; nobody can tell its kind.
            token.kind = Token::Kind::untyped;
            token.span.end = unit->end;
            token.unit = u"?"_s;
            return;
        }
    }
}

// Every number of the text outside the spans earlier rules took, with what is written with it.
// Emphasis, brackets, a link's target or a line break between a number and its currency or
// share ("$**25**", "(25) dollars", "**25**% off", "25\ndollars") still make it money.
bool isWrapping(QChar c) {
    return c == u'*' || c == u'_' || c == u'~' || c == u'`' || c == u'(' || c == u')' || c == u'[' ||
           c == u']' || c == u' ' || c == u'\n';
}

void readWrapped(const QString& text, Token& token) {
    qsizetype after = token.number.end;
    int lineEnds = 0;
    bool wrapped = false;
    while (after < text.size() && isWrapping(text[after]) && lineEnds <= 1) {
        if (text[after] == u']' && after + 1 < text.size() && text[after + 1] == u'(') {
            // "[25](https://…) dollars": the link's target is no word of the text.
            const qsizetype close = text.indexOf(u')', after + 2);
            const qsizetype line = text.indexOf(u'\n', after + 2);
            if (close > 0 && close - after < 300 && (line < 0 || line > close))
                after = close;
        }
        lineEnds += text[after] == u'\n' ? 1 : 0;
        wrapped = wrapped || text[after] != u' ';
        ++after;
    }
    qsizetype before = token.number.start;
    int lineEndsBefore = 0;
    bool wrappedBefore = false;
    while (before > 0 && isWrapping(text[before - 1]) && lineEndsBefore <= 1) {
        lineEndsBefore += text[before - 1] == u'\n' ? 1 : 0;
        wrappedBefore = wrappedBefore || text[before - 1] != u' ';
        --before;
    }
    if (wrapped && lineEnds <= 1 && after < text.size()) {
        qsizetype next = after;
        const QString word = wordAfter(text, after, &next).toLower();
        if (text[after] == u'%' || text[after] == u'\uFF05' || isPercentWord(word)) {
            token.kind = Token::Kind::percent;
            return;
        }
        if (text[after].category() == QChar::Symbol_Currency) {
            token.kind = Token::Kind::amount;
            token.currency = currencyOfSign(text[after]);
            return;
        }
        if (const std::optional<lexicon::CurrencyMatch> named = currencyWordAt(text, after, true)) {
            token.kind = Token::Kind::amount;
            token.currency = named->currency;
            return;
        }
    }
    if (wrappedBefore && lineEndsBefore <= 1 && before > 0) {
        qsizetype named = before;
        if (const std::optional<lexicon::CurrencyMatch> currency =
                lexicon::currencyBefore(text, before, &named);
            currency && (named == 0 || !isLetter(text[named - 1]))) {
            token.kind = Token::Kind::amount;
            token.currency = currency->currency;
        } else if (text[before - 1].category() == QChar::Symbol_Currency) {
            token.kind = Token::Kind::amount;
            token.currency = currencyOfSign(text[before - 1]);
        }
    }
}

QList<Token> numberTokens(const Scan& scan) {
    const QString& text = scan.text;
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype width = digitWidthAt(text, i);
        // Chinese and Japanese numerals: "一千九百五十", "两千", "三万円", "千五百ドル".
        std::optional<CjkReading> cjk;
        if (!width) {
            if (text[i].unicode() < 0x3000 || !lexicon::cjkNumeral(text[i])) {
                ++i;
                continue;
            }
            // "百分之十五", "百分之15": a share written before its number.
            if (const qsizetype lead = vocabulary::unspacedPercentWordAt(QStringView(text).mid(i), true)) {
                const qsizetype from = i + lead;
                qsizetype end = from;
                std::optional<double> share;
                if (from < text.size() && text[from] >= u'0' && text[from] <= u'9') {
                    while (end < text.size() &&
                           ((text[end] >= u'0' && text[end] <= u'9') || text[end] == u'.'))
                        ++end;
                    share = QStringView(text).mid(from, end - from).toDouble();
                } else if (from < text.size() && startsCjkNumber(text, from)) {
                    if (const std::optional<CjkReading> read = readCjkNumber(text, from, std::nullopt)) {
                        share = read->value;
                        end = read->end;
                    }
                }
                if (share) {
                    Token token;
                    token.kind = Token::Kind::percent;
                    token.number = token.span = {i, end};
                    token.value = cjkValue(*share);
                    if (!scan.isTaken(token.span))
                        tokens.append(token);
                    i = end;
                    continue;
                }
            }
            if (startsCjkNumber(text, i))
                cjk = readCjkNumber(text, i, std::nullopt);
            if (!cjk) {
                ++i;
                continue;
            }
            // A month's name ("十二月", December) is no figure, as "December" is none; the day
            // written after it is one. The numerals are left to the words that say no figure.
            if (cjk->end < text.size() && vocabulary::namesMonthAfter(text[cjk->end], true) &&
                vocabulary::inNumeralWord(text, cjk->end - 1)) {
                i = cjk->end;
                continue;
            }
        }
        Token token;
        const qsizetype start = i;
        qsizetype end = cjk ? cjk->end : i + width;
        qsizetype at = end;
        qsizetype groupDigits = 1;
        bool decimal = false;
        bool spaced = false;
        while (!cjk && at < text.size()) {
            if (const qsizetype next = digitWidthAt(text, at)) {
                at += next;
                end = at;
                ++groupDigits;
            } else if ((text[at] == u'.' || text[at] == u',') && digitWidthAt(text, at + 1)) {
                token.grouped = true;
                decimal = decimal || text[at] == u'.';
                ++at;
                groupDigits = 0;
            } else if ((text[at] == u' ' || text[at] == u'\'' || text[at] == u'\u2019') && !decimal &&
                       groupDigits >= 1 && groupDigits <= 3 &&
                       (token.grouped || spaced || end - start <= 3) && digitWidthAt(text, at + 1) &&
                       digitWidthAt(text, at + 2) && digitWidthAt(text, at + 3) &&
                       !digitWidthAt(text, at + 4)) {
                // Thousands grouped by a space or an apostrophe: "3 200 €", "CHF 1'900".
                spaced = true;
                token.grouped = true;
                at += 4;
                end = at;
                groupDigits = 3;
            } else {
                break;
            }
        }
        // "3½", which the view reads "31⁄2": one number.
        bool fraction = false;
        if (!cjk && at < text.size() && text[at] == u'\u2044' && digitWidthAt(text, at + 1)) {
            fraction = true;
            at += 1;
            while (const qsizetype next = digitWidthAt(text, at))
                at += next;
            end = at;
        }
        // "1千", "1.5万", "3万5千": digits before the numerals' units.
        qsizetype digitsEnd = end;
        if (!cjk && !fraction && end < text.size()) {
            const std::optional<lexicon::CjkNumeral> unit = lexicon::cjkNumeral(text[end]);
            if (unit && (unit->kind == lexicon::CjkNumeral::Kind::unit ||
                         unit->kind == lexicon::CjkNumeral::Kind::myriad)) {
                bool ok = false;
                const double lead = asciiValue(text.mid(start, end - start)).toDouble(&ok);
                if (ok)
                    cjk = readCjkNumber(text, end, lead);
                if (cjk)
                    end = cjk->end;
            }
        }
        // Inside a word ("A1", "COVID19"): no number of its own.
        // Ideographic scripts write numbers against their words: "是1950美元".
        const bool inWord = start > 0 && isLetter(text[start - 1]) && !isIdeographic(text[start - 1]);
        token.number = {start, end};
        token.span = {start, end};
        // A currency written before: a sign, a code or a word, at most one space away.
        qsizetype back = start;
        if (back > 0 && text[back - 1] == u' ')
            --back;
        if (back > 0 && text[back - 1] == u'.' && back > 2 && isLetter(text[back - 2]))
            --back; // "Rs. 500"
        qsizetype named = back;
        const std::optional<lexicon::CurrencyMatch> before =
            back > 0 ? lexicon::currencyBefore(text, back, &named) : std::nullopt;
        if (before &&
            (named == 0 || !isLetter(text[named - 1]) || isScriptBreak(text[named - 1], text[named]))) {
            token.currency = before->currency;
            token.span.start = named;
        } else if (back > 0 && text[back - 1].category() == QChar::Symbol_Currency) {
            token.currency = currencyOfSign(text[back - 1]);
            token.span.start = back - 1;
        }
        token.money = !token.currency.isEmpty();
        if (inWord && !token.money) {
            i = end;
            continue;
        }
        // "$ 4 0 0": single digits spaced out after a currency.
        if (!cjk && token.money && end - start == 1) {
            // A digit another rule took ("$3 1/4": a fraction read as a date) is not one of them.
            while (end + 1 < text.size() && text[end] == u' ' && digitWidthAt(text, end + 1) == 1 &&
                   !digitWidthAt(text, end + 2) && !scan.isTaken({end + 1, end + 2}))
                end += 2;
            token.number.end = token.span.end = digitsEnd = end;
        }
        // A sign: "-$50", "$-50", "−50".
        const auto isMinus = [](QChar c) { return c == u'-' || c == u'\u2212'; };
        bool negative = false;
        if (token.span.start > 0 && isMinus(text[token.span.start - 1]) &&
            (token.span.start == 1 || !text[token.span.start - 2].isLetterOrNumber())) {
            negative = true;
            --token.span.start;
        } else if (token.money && start > 0 && isMinus(text[start - 1])) {
            negative = true;
        }
        if (cjk) {
            token.value = cjkValue(cjk->value);
            token.cjk = true;
            token.structured = cjk->structured;
            token.scaled = cjk->units;
        } else {
            const QString raw = text.mid(start, digitsEnd - start);
            token.value =
                fraction ? digitsOf(raw.section(u'\u2044', 0, 0)) + u'/' + digitsOf(raw.section(u'\u2044', 1))
                         : asciiValue(raw);
            token.digits = digitsOf(raw).size();
        }
        if (negative)
            token.value.prepend(u'-');
        readAfter(text, token);
        // "每平方英尺三点二五美元", "平方フィートあたり3.25ドル", "1平方フィート3.25ドル": the unit of
        // a rate written before its number, glued to it.
        if (token.kind == Token::Kind::untyped && token.unit.isEmpty() && token.span.start > 1 &&
            text[token.span.start - 1].unicode() >= 0x3000) {
            if (const std::optional<std::pair<Unit, qsizetype>> rate =
                    unitFirstBefore(text, token.span.start)) {
                token.unit = rate->first.name;
                token.money = true;
                token.span.start = rate->second;
                // The "1" of "1平方フィート" is the rate's own, no figure of its own.
                while (!tokens.isEmpty() && tokens.last().span.start >= token.span.start)
                    tokens.removeLast();
            }
        }
        // "%18 indirim": Turkish writes the sign first.
        if (token.kind == Token::Kind::untyped && !token.money && token.span.start > 0 &&
            (text[token.span.start - 1] == u'%' || text[token.span.start - 1] == u'\uFF05')) {
            token.kind = Token::Kind::percent;
            token.span.start -= 1;
        }
        if (token.kind == Token::Kind::untyped && token.money)
            token.kind = Token::Kind::amount;
        else if (token.kind == Token::Kind::untyped && token.unit.isEmpty())
            readPlain(text, scan, token);
        token.priced = isPricedAt(text, token.span.start) || isPricedAfter(text, token.span.end);
        if (token.kind == Token::Kind::untyped && token.unit.isEmpty())
            readWrapped(text, token);
        i = std::max({end, token.number.end, token.kind == Token::Kind::figure ? token.span.end : end});
        // A numeral of one character that nothing makes money is a word's part: "统一", "十分",
        // "一起"; one after "第" counts an order.
        if (token.cjk && token.kind != Token::Kind::amount && token.kind != Token::Kind::percent &&
            !token.priced && (!token.structured || (start > 0 && vocabulary::leadsOrdinal(text[start - 1]))))
            continue;
        // A rate said before its price takes the "1" of its unit: "1平方フィートあたり3.25ドル", "1段12ドル".
        if (token.kind == Token::Kind::amount) {
            while (!tokens.isEmpty() && tokens.back().span.start >= token.span.start &&
                   tokens.back().span.end <= token.number.start)
                tokens.removeLast();
        }
        if (!scan.isTaken(token.number))
            tokens.append(token);
    }
    // A range takes what its ends are written with: "9 to 14 per square foot", "$9-$14",
    // "2 or 3 days", "from 8 to 5".
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype k = 0; k + 1 < tokens.size(); ++k) {
            Token& a = tokens[k];
            Token& b = tokens[k + 1];
            const QStringView gap = QStringView(text).mid(a.span.end, b.span.start - a.span.end);
            if (!isRangeGap(gap))
                continue;
            if (a.kind == Token::Kind::amount || b.kind == Token::Kind::amount) {
                if (a.kind != Token::Kind::amount && a.kind != Token::Kind::percent) {
                    a.kind = Token::Kind::amount;
                    a.currency = b.currency;
                }
                if (b.kind != Token::Kind::amount && b.kind != Token::Kind::percent) {
                    b.kind = Token::Kind::amount;
                    b.currency = a.currency;
                }
                if (a.kind == Token::Kind::amount && b.kind == Token::Kind::amount) {
                    if (a.unit.isEmpty())
                        a.unit = b.unit;
                    if (a.currency.isEmpty())
                        a.currency = b.currency;
                    if (b.currency.isEmpty())
                        b.currency = a.currency;
                }
            } else if (a.kind == Token::Kind::percent || b.kind == Token::Kind::percent) {
                if (a.kind == Token::Kind::untyped)
                    a.kind = Token::Kind::percent;
                if (b.kind == Token::Kind::untyped)
                    b.kind = Token::Kind::percent;
            } else if (a.kind == Token::Kind::untyped && b.kind == Token::Kind::untyped) {
                // "the 1200-1500 range", "pay 500 or 600": one priced end prices both.
                a.priced = b.priced = a.priced || b.priced;
            } else if (a.kind == Token::Kind::untyped && b.kind == Token::Kind::figure) {
                a.kind = Token::Kind::figure;
                a.figure = b.figure;
            } else if (b.kind == Token::Kind::untyped && !b.scaled && a.kind == Token::Kind::figure &&
                       (a.figure == Figure::Kind::time || a.figure == Figure::Kind::date)) {
                b.kind = Token::Kind::figure;
                b.figure = a.figure;
            }
        }
    }
    return tokens;
}

// The month whose name is written right beside the day at `day`, after it ("15 září", "15. září",
// past a word that joins them, "15 de noviembre") or before it ("Sept 15"), or 0.
int monthBeside(const QString& text, const Span& day) {
    qsizetype at = day.end;
    if (at < text.size() && text[at] == u'.')
        ++at;
    qsizetype wordEnd = at;
    QString after = wordAfter(text, at, &wordEnd);
    if (!after.isEmpty() && wordEnd - after.size() > day.end && vocabulary::joinsMonth(after.toLower())) {
        qsizetype monthEnd = wordEnd;
        const QString month = wordAfter(text, wordEnd, &monthEnd);
        if (!month.isEmpty() && monthEnd - month.size() > wordEnd && vocabulary::monthName(month.toLower())) {
            after = month;
            wordEnd = monthEnd;
        }
    }
    if (!after.isEmpty() && wordEnd - after.size() > day.end) {
        if (const auto month = vocabulary::monthName(after.toLower().section(u'\'', 0, 0)))
            return month->month;
        if (const auto month = vocabulary::shortMonthName(after.toLower());
            month && wordEnd < text.size() && text[wordEnd] == u'.')
            return month->month;
    }
    qsizetype wordStart = day.start;
    const QString before = wordBefore(text, day.start, &wordStart);
    if (!before.isEmpty() && wordStart + before.size() < day.start) {
        if (const auto month = vocabulary::monthName(before.toLower()))
            return month->month;
    }
    return dottedMonthBefore(text, day.start);
}

} // namespace

namespace {

// The number of a numbered list's marker the line at `start` opens with ("2. ", "3) "), up to three
// blanks in; -1 for none. `end` is set past its mark. A date's day ("3. Juli", "15. září", "1. 2.")
// is no marker.
int listMarkerAt(const QString& text, qsizetype start, qsizetype* end) {
    qsizetype at = start;
    while (at < text.size() && at - start < 3 && text[at] == u' ')
        ++at;
    const qsizetype digits = at;
    while (at < text.size() && at - digits < 3 && text[at] >= u'0' && text[at] <= u'9')
        ++at;
    if (at == digits || at + 1 >= text.size() || (text[at] != u'.' && text[at] != u')') ||
        text[at + 1] != u' ')
        return -1;
    qsizetype after = at + 1;
    while (after < text.size() && text[after] == u' ')
        ++after;
    if (after >= text.size() || text[after] == u'\n' || text[after].isDigit() || isMonthAt(text, after))
        return -1;
    *end = at + 1;
    return QStringView(text).mid(digits, at - digits).toInt();
}

// Whether a word of the clause names a home (figure-nouns.tsv's "home": "house", "Haus",
// "maison"). Asked only of years, which few replies hold.
bool namesAHome(const QString& text, Span clause) {
    qsizetype at = clause.start;
    while (at < clause.end) {
        if (!isLetter(text[at])) {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < clause.end && isLetter(text[at]))
            ++at;
        if (vocabulary::figureNounName(text.mid(start, at - start).toLower()) == u"home"_s)
            return true;
    }
    return false;
}

} // namespace

void markupTagRule(Scan& scan) {
    // Most texts hold no "<" at all, and the pattern would try every place of them.
    if (!scan.text.contains(u'<'))
        return;
    // A tag's name only, so that what an attribute carries is still read.
    static const TextPattern pattern(uR"(</?[A-Za-z][A-Za-z0-9]{0,9}\s*/?>)"_s);
    for (const Span& span : spansOf(pattern, scan.text)) {
        if (scan.isTaken(span))
            continue;
        scan.taken.append(span);
        scan.found.dismissed.append({span, u"an HTML tag"_s});
    }
}

// A numbered list's markers say no figure: the items of a run of lines that open with one, the
// first numbered 1 and each next one the next number or the same ("1." written for each), blank
// lines between them allowed; a run of one item is a list only after a blank line. A lone "2. " in
// prose, or a run that starts at another number, stays a figure.
void listMarkerRule(Scan& scan) {
    const QString& text = scan.text;
    if (!text.contains(u'\n'))
        return;
    struct Item {
        int number;
        Span span;
        bool afterBlank;
        qsizetype previousLine; // the item of the line before, blank lines skipped; -1 for none
    };
    QList<Item> items;
    bool blankBefore = false;
    qsizetype lastItemLine = -1; // the index in `items` of the last non-blank line's item, or -1
    qsizetype line = 0;
    bool first = true;
    while (line <= text.size()) {
        qsizetype lineEnd = text.indexOf(u'\n', line);
        if (lineEnd < 0)
            lineEnd = text.size();
        const bool blank = QStringView(text).mid(line, lineEnd - line).trimmed().isEmpty();
        if (!blank) {
            qsizetype markEnd = 0;
            const int number = listMarkerAt(text, line, &markEnd);
            if (number >= 0) {
                qsizetype numberStart = line;
                while (text[numberStart] == u' ')
                    ++numberStart;
                items.append({number, {numberStart, markEnd}, blankBefore && !first, lastItemLine});
                lastItemLine = items.size() - 1;
            } else {
                lastItemLine = -1;
            }
            first = false;
        }
        blankBefore = blank;
        line = lineEnd + 1;
    }
    if (items.isEmpty())
        return;
    // Each item's run, by the index of its first item, and how many items each run holds.
    QList<qsizetype> run(items.size());
    QList<qsizetype> runSize(items.size(), 0);
    for (qsizetype k = 0; k < items.size(); ++k) {
        const qsizetype previous = items[k].previousLine;
        const bool follows = previous >= 0 && (items[k].number == items[previous].number + 1 ||
                                               items[k].number == items[previous].number);
        run[k] = follows ? run[previous] : k;
        ++runSize[run[k]];
    }
    for (qsizetype k = 0; k < items.size(); ++k) {
        const Item& head = items[run[k]];
        if (head.number != 1 || (runSize[run[k]] < 2 && !head.afterBlank) || scan.isTaken(items[k].span))
            continue;
        scan.found.dismissed.append({items[k].span, u"a numbered list's marker"_s});
        scan.taken.append(items[k].span);
    }
}

void numberRule(Scan& scan) {
    const qsizetype firstFigure = scan.found.figures.size();
    for (const Token& token : numberTokens(scan)) {
        switch (token.kind) {
        case Token::Kind::percent:
            scan.found.percentages.append({token.value, token.span});
            break;
        case Token::Kind::amount:
            scan.found.amounts.append({token.value, token.currency, token.unit, token.span});
            break;
        case Token::Kind::figure:
        case Token::Kind::untyped: {
            // "12月", "12월": a month's name, no figure, as "December" is none; a day written
            // after it is a figure of its own.
            const qsizetype after = token.number.end;
            if (after < scan.text.size() && vocabulary::namesMonthAfter(scan.text[after], false) &&
                token.span.end <= after + 1 && token.value.toInt() >= 1 && token.value.toInt() <= 12 &&
                token.value == QString::number(token.value.toInt())) {
                scan.found.dismissed.append({token.number, u"a month's name"_s});
                break;
            }
            const bool typed = token.kind == Token::Kind::figure;
            Figure figure{typed ? token.figure : Figure::Kind::untyped, token.value,
                          typed ? token.number : token.span, !typed && token.priced};
            describe(scan.text, figure, token.number.end);
            if (figure.kind == Figure::Kind::date)
                figure.month = monthBeside(scan.text, token.number);
            // "We've been here since 1998", "founded in 1998": the year the business has stood
            // since is its own to give, as how soon it answers is, never the year of the
            // customer's house.
            if (figure.kind == Figure::Kind::year) {
                qsizetype leadStart = token.number.start;
                const QString lead = wordBefore(scan.text, token.number.start, &leadStart).toLower();
                if (vocabulary::isYearOfStanding(lead) ||
                    vocabulary::isYearOfStanding(wordBefore(scan.text, leadStart).toLower() + u' ' + lead))
                    figure.terms.append(u"~standing"_s);
                // A year that names prices ("1998 prices for a 1998 house") is a price list's,
                // not the house's, whatever home its clause names.
                figure.ofAHome = namesAHome(scan.text, clauseOf(scan.text, token.number)) &&
                                 !vocabulary::namesMoney(figure.noun);
            }
            scan.found.figures.append(figure);
            break;
        }
        }
        scan.taken.append(token.span);
    }
    // A range's first end is written with the noun of its last: "150 to 200 sq ft", "5-6 planks".
    static const TextPattern joiner(uR"((?i)^\s*)"_s + vocabulary::rangeNounJoinersPattern() + uR"(\s*$)"_s);
    QList<Figure>& figures = scan.found.figures;
    for (qsizetype k = figures.size() - 2; k >= firstFigure; --k) {
        Figure& a = figures[k];
        Figure& b = figures[k + 1];
        // "dalle 8 alle 17 nei giorni": the far end of a range of hours is an hour, whatever it
        // is written before.
        static const TextPattern until(uR"((?i)^\s*)"_s + vocabulary::hourRangeJoinersPattern() +
                                       uR"(\s*$)"_s);
        static const TextPattern either(uR"((?i)^\s*)"_s + vocabulary::eitherWordsPattern() + uR"(\s*$)"_s);
        const QString between = a.span.end <= b.span.start && b.span.start - a.span.end <= 8
                                    ? scan.text.mid(a.span.end, b.span.start - a.span.end)
                                    : QString();
        // "de 2 a 3 días", "from 2 to 3 days": a far end in days, weeks or longer makes the range a
        // length, its first end no hour, and the noun below is the first end's too.
        const QString farTime = b.kind == Figure::Kind::measure && !b.noun.isEmpty()
                                    ? vocabulary::timeName(b.noun.toLower())
                                    : QString();
        if (a.kind == Figure::Kind::time && !farTime.isEmpty() && farTime != u"hour"_s &&
            farTime != u"minute"_s && !between.isEmpty() && until.unicode().match(between).hasMatch()) {
            a.kind = b.kind;
        } else if (a.kind == Figure::Kind::time && b.kind != Figure::Kind::time && !b.priced &&
                   b.value.toDouble() <= 24 && !between.isEmpty() &&
                   until.unicode().match(between).hasMatch()) {
            b.kind = Figure::Kind::time;
            b.noun.clear();
            b.physical = false;
        } else if (a.kind == Figure::Kind::time && b.kind == Figure::Kind::count && !between.isEmpty() &&
                   either.unicode().match(between).hasMatch()) {
            // "o 2 lub 3 zdjęcia": the count's alternative is a count, not an hour.
            a.kind = Figure::Kind::count;
        }
        if (!a.noun.isEmpty() || b.noun.isEmpty() || a.span.end > b.span.start)
            continue;
        const QString gap = scan.text.mid(a.span.end, b.span.start - a.span.end);
        if (gap.size() <= 8 && joiner.unicode().match(gap).hasMatch() &&
            !((a.owned || b.offset) && vocabulary::isListJoiner(gap.trimmed().toLower()))) {
            a.noun = b.noun;
            if (a.period.isEmpty())
                a.period = b.period;
            a.physical = b.physical && !a.priced;
        }
    }
    // "unos 30 minutos; para tres dormitorios, unos 45.": a bare number that ends its sentence, led
    // by the same hedge as the length of time before it in another clause of that sentence, leaves
    // that length's unit unsaid. Only where the words between are the unit and what is timed, by
    // its count ("el presupuesto, unos 45" may be a price).
    using vocabulary::Mark;
    const auto& marks = vocabulary::marks();
    const auto onlyCounts = [&](qsizetype from, qsizetype to) {
        for (qsizetype at = from; at < to;) {
            if (!scan.text[at].isLetter()) {
                ++at;
                continue;
            }
            qsizetype end = at;
            while (end < to && scan.text[end].isLetter())
                ++end;
            const QString word = scan.text.mid(at, end - at).toLower();
            if (!isFunctionWord(word) && !vocabulary::isFigureNoun(word) &&
                !vocabulary::linksLengthTwins(word) && !vocabulary::isArticle(word) &&
                lexicon::numberWord(word) <= 0)
                return false;
            at = end;
        }
        return true;
    };
    for (qsizetype k = firstFigure + 1; k < figures.size(); ++k) {
        Figure& b = figures[k];
        if (b.kind != Figure::Kind::untyped || b.priced || b.inWords || !b.noun.isEmpty())
            continue;
        qsizetype after = b.span.end;
        while (after < scan.text.size() && scan.text[after] == u' ')
            ++after;
        if (after < scan.text.size() &&
            !(marks.is(scan.text[after], Mark::fullStop | Mark::exclamation | Mark::line)))
            continue;
        const QString lead = wordBefore(scan.text, b.span.start).toLower();
        if (lead.isEmpty() || !vocabulary::isHedge(lead))
            continue;
        for (qsizetype j = k - 1; j >= firstFigure; --j) {
            const Figure& a = figures[j];
            if (a.span.end > b.span.start)
                break;
            const QStringView between = QStringView(scan.text).sliced(a.span.end, b.span.start - a.span.end);
            if (std::any_of(between.begin(), between.end(),
                            [&](QChar c) { return marks.is(c, Mark::sentence | Mark::line); }))
                break;
            if (a.kind != Figure::Kind::measure || a.noun.isEmpty() ||
                vocabulary::timeName(a.noun.toLower()).isEmpty())
                continue;
            qsizetype leadStart = b.span.start;
            wordBefore(scan.text, b.span.start, &leadStart);
            if (wordBefore(scan.text, a.span.start).toLower() == lead &&
                std::any_of(between.begin(), between.end(),
                            [&](QChar c) { return marks.is(c, Mark::comma | Mark::semicolon); }) &&
                onlyCounts(a.span.end, leadStart)) {
                b.kind = a.kind;
                b.noun = a.noun;
                b.period = a.period;
            }
            break;
        }
    }
}

bool isRangeGap(QStringView gap) {
    // The gaps between most figures are long, and ruled out by their length alone.
    const QStringView joiner = gap.trimmed();
    return joiner.size() <= vocabulary::longestRangeGap() && !joiner.isEmpty() &&
           vocabulary::isRangeGapWord(joiner.toString().toCaseFolded());
}

} // namespace orvane::gate::reader
