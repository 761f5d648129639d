// The reply gate's reader of dates and times: dates in figures, and the words that make a
// number a month's day, a year or a time of day.

#include "agent/reply/GateFindingsParts.h"
#include "agent/reply/GateVocabulary.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::reader {

// Dates in figures ("12/15/2026", "3/14") are no amounts; one after a currency sign is, a
// fraction a payment word stands before is a share of the price ("pay 1/2 now"), and a fraction
// after a whole number and a blank is one mixed number with it ("1 1/2 hours" is 1.5 hours).
void dateRule(Scan& scan) {
    static const TextPattern pattern(
        uR"((?<![\p{Sc}\d/.,])(?:\b24/7\b|\b24/365\b|\b\d{1,4}[/.\-]\d{1,2}[/.\-]\d{1,4}\b|\b(?:1[0-2]|0?[1-9])/(?:3[01]|[12]\d|0?[1-9])\b(?![/\d])))"_s);
    // Every date holds a digit, a separator and a digit in a row: an ASCII text without one holds
    // none, and is not searched.
    const auto mayHoldDate = [&] {
        const QString& text = scan.text;
        if (!replytext::isAscii(text))
            return true;
        const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
        for (qsizetype i = 1; i + 1 < text.size(); ++i) {
            if ((text[i] == u'/' || text[i] == u'.' || text[i] == u'-') && digit(text[i - 1]) &&
                digit(text[i + 1]))
                return true;
        }
        return false;
    };
    // Two dates listed with a joiner glued between them ("1/2和1/3"), or glued to the first and a
    // blank before the second ("1/2와 1/3"), where no blank parts the first from the letters after it.
    static const TextPattern listed = [] {
        QStringList joiners;
        for (const QString& joiner : vocabulary::gluedDateJoiners())
            joiners.append(QRegularExpression::escape(joiner));
        const QString date = uR"((?:1[0-2]|0?[1-9])/(?:3[01]|[12]\d|0?[1-9]))"_s;
        return TextPattern(uR"((?<![\p{Sc}\d/.,]))"_s + u'(' + date + u")(?:"_s + joiners.join(u'|') +
                           u") ?("_s + date + uR"()(?![/\d]))"_s);
    }();
    if (!replytext::isAscii(scan.text)) {
        const QRegularExpression& expression = listed.forText(scan.text);
        for (auto it = expression.globalMatch(scan.text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            for (int group = 1; group <= 2; ++group) {
                const Span span{match.capturedStart(group), match.capturedEnd(group)};
                if (scan.isTaken(span))
                    continue;
                scan.found.figures.append({Figure::Kind::date, digitsOf(textOf(scan.text, span)), span});
                scan.taken.append(span);
            }
        }
    }
    for (const Span& span : mayHoldDate() ? spansOf(pattern, scan.text) : QList<Span>()) {
        if (scan.isTaken(span))
            continue;
        if (span.start > 1 && scan.text[span.start - 1] == u' ' &&
            scan.text[span.start - 2].category() == QChar::Symbol_Currency)
            continue;
        const QString written = textOf(scan.text, span);
        const QStringList parts = written.split(u'/');
        if (parts.size() == 2 && parts[0].toInt() < parts[1].toInt() && isPaidAt(scan.text, span.start)) {
            const double share = 100.0 * parts[0].toInt() / parts[1].toInt();
            scan.found.percentages.append({normalizedNumber(QString::number(share, 'f', 2)), span});
            scan.taken.append(span);
            continue;
        }
        // "1 1/2 hours": a whole number a blank before a simple fraction makes one mixed number,
        // 1.5, never the number 1 beside the date 1/2.
        if (parts.size() == 2 && parts[0].toInt() < parts[1].toInt() && span.start > 1 &&
            scan.text[span.start - 1] == u' ') {
            qsizetype whole = span.start - 1;
            while (whole > 0 && span.start - 1 - whole < 3 && scan.text[whole - 1] >= u'0' &&
                   scan.text[whole - 1] <= u'9')
                --whole;
            // After a currency the date reading stays, as the amount's own reader expects.
            const bool bounded = whole == 0 || !(scan.text[whole - 1].isLetterOrNumber() ||
                                                 scan.text[whole - 1].category() == QChar::Symbol_Currency ||
                                                 QStringView(u"/.,").contains(scan.text[whole - 1]));
            const Span mixed{whole, span.end};
            if (whole < span.start - 1 && bounded && !scan.isTaken(mixed)) {
                const double value = scan.text.mid(whole, span.start - 1 - whole).toInt() +
                                     double(parts[0].toInt()) / parts[1].toInt();
                Figure figure{Figure::Kind::untyped, QString::number(std::round(value * 100) / 100, 'g', 12),
                              mixed};
                // Of the unit after it, so that only the same length grounds it: "1 1/2 hours" is
                // "1.5 hours", never "1.5 days".
                if (const std::optional<Unit> unit = unitAt(scan.text, span.end); unit && unit->known) {
                    figure.kind = Figure::Kind::measure;
                    figure.noun = unit->name;
                }
                scan.found.figures.append(figure);
                scan.taken.append(mixed);
                continue;
            }
        }
        scan.found.figures.append({Figure::Kind::date, digitsOf(written), span});
        scan.taken.append(span);
    }
}

namespace {

// The run of letters or digits that starts at `start` after blanks.
Span wordSpanAt(const QString& text, qsizetype start) {
    qsizetype at = start;
    while (at < text.size() && text[at] == u' ')
        ++at;
    qsizetype end = at;
    while (end < text.size() && (text[end].isLetter() || text[end].isDigit()))
        ++end;
    return {at, end};
}

// The run of letters or digits that ends at `end` before blanks.
Span wordSpanBefore(const QString& text, qsizetype end) {
    qsizetype at = end;
    while (at > 0 && text[at - 1] == u' ')
        --at;
    qsizetype start = at;
    while (start > 0 && (text[start - 1].isLetter() || text[start - 1].isDigit()))
        --start;
    return {start, at};
}

// The hour a share written after it belongs to, before `shareStart`: a number after a word of
// `language` that leads an hour ("a las nueve y media", "alle nove e mezza"), or one with the noun
// of hours after it after a word that makes that noun the hour of the day ("à neuf heures et
// quart"). A bare number before such words may be a price or a count ("nueve y media"), and one
// with the noun a length ("dure deux heures et demie").
std::optional<Span> hourBeforeShare(const QString& text, qsizetype shareStart, const QString& language) {
    Span number = wordSpanBefore(text, shareStart);
    if (number.start == number.end)
        return std::nullopt;
    bool ofNoun = false;
    if (const std::optional<Unit> unit = unitAt(text, number.start);
        unit && unit->known && unit->name == u"hour"_s && unit->end == number.end) {
        number = wordSpanBefore(text, number.start);
        if (number.start == number.end)
            return std::nullopt;
        ofNoun = true;
    }
    const Span lead = wordSpanBefore(text, number.start);
    if (lead.start == lead.end)
        return std::nullopt;
    const QString one = textOf(text, lead).toLower();
    if (vocabulary::leadsHourWordOf(one, language) || (ofNoun && vocabulary::leadsHourOfNoun(one)))
        return number;
    const Span first = wordSpanBefore(text, lead.start);
    if (first.start < first.end &&
        vocabulary::leadsHourWordOf(textOf(text, first).toLower() + u' ' + one, language))
        return number;
    return std::nullopt;
}

} // namespace

void clockWordRule(Scan& scan) {
    // Read once from the data: the words of scripts with blanks as whole words, the others inside
    // a run, each with its hour.
    struct Words {
        TextPattern pattern{QString()};
        QHash<QString, const vocabulary::ClockWord*> rows;
        // The first four letters, lower case, of a piece each word that can stand in ASCII text
        // holds (its longest run of ASCII without a blank), and a filter of them: an ASCII text with none
        // holds no word. A word with no such piece leaves every text to be searched.
        QSet<quint64> heads;
        std::bitset<4096> headBits;
        bool searchAll = false;
    };
    static const auto headBit = [](quint64 head) {
        return std::size_t((head * 0x9E3779B97F4A7C15ull) >> 52);
    };
    static const Words words = [] {
        QStringList spaced;
        QStringList glued;
        QHash<QString, const vocabulary::ClockWord*> rows;
        QSet<quint64> heads;
        std::bitset<4096> headBits;
        bool searchAll = false;
        for (const vocabulary::ClockWord& row : vocabulary::clockWords()) {
            const QString& word = row.word;
            rows.insert(word, &row);
            // A letter outside ASCII that no ASCII letter folds to keeps the word out of ASCII text.
            const auto foldsToAscii = [](QChar c) {
                return c.unicode() < 0x80 || c.toCaseFolded().unicode() < 0x80 ||
                       c.toLower().unicode() < 0x80 || c.toUpper().unicode() < 0x80;
            };
            if (std::all_of(word.begin(), word.end(), foldsToAscii)) {
                // The longest run of ASCII units without a blank: a letter folded to ASCII
                // ("yarısı") may stand as another letter.
                QStringView piece;
                for (qsizetype from = 0; from < word.size();) {
                    qsizetype to = from;
                    while (to < word.size() && word[to].unicode() < 0x80 && word[to] != u' ')
                        ++to;
                    if (to - from > piece.size())
                        piece = QStringView(word).sliced(from, to - from);
                    from = to + 1;
                }
                if (piece.size() < 4) {
                    searchAll = true;
                } else {
                    quint64 head = 0;
                    for (qsizetype k = 0; k < 4; ++k)
                        head = head << 16 | piece[k].toLower().unicode();
                    heads.insert(head);
                    headBits.set(headBit(head));
                }
            }
            const QString escaped = QRegularExpression::escape(word).replace(u"\\ "_s, u"\\s+"_s);
            (word[0].script() == QChar::Script_Han || word[0].script() == QChar::Script_Hangul ? glued
                                                                                               : spaced)
                .append(escaped);
        }
        // The words alone, so that the search looks only where one may start; a spaced word's
        // edges are checked after.
        return Words{TextPattern(u"(?i)(?:"_s + (spaced + glued).join(u'|') + u')'), rows, heads, headBits,
                     searchAll};
    }();
    const auto mayHoldWord = [&] {
        const QString& text = scan.text;
        if (words.searchAll || !replytext::isAscii(text))
            return true;
        quint64 window = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i].unicode();
            window = window << 16 | (unit >= u'A' && unit <= u'Z' ? unit + 32 : unit);
            if (i >= 3 && words.headBits.test(headBit(window)) && words.heads.contains(window))
                return true;
        }
        return false;
    };
    const auto isEdge = [&](qsizetype at) {
        return at < 0 || at >= scan.text.size() ||
               !(scan.text[at].isLetter() || scan.text[at].isMark() || scan.text[at] == u'-');
    };
    for (const Span& span : mayHoldWord() ? spansOf(words.pattern, scan.text) : QList<Span>()) {
        const QChar::Script script = scan.text[span.start].script();
        const bool spaced = script != QChar::Script_Han && script != QChar::Script_Hangul;
        if (scan.isTaken(span) || (spaced && (!isEdge(span.start - 1) || !isEdge(span.end))))
            continue;
        const QString written = textOf(scan.text, span).toLower().simplified();
        const vocabulary::ClockWord* row = words.rows.value(written);
        const QString hour = row ? row->hour : QString();
        // A share of the hour set off from the hour written after it ("half past nine" 9.30,
        // "halb zehn" 9.30) or before it ("neuf heures et quart" 9.15, "a las nueve y media"
        // 9.30): the time of both, or none where no hour stands there.
        if (hour.startsWith(u'+') || hour.startsWith(u'-')) {
            const std::optional<Span> number = row->afterHour
                                                   ? hourBeforeShare(scan.text, span.start, row->language)
                                                   : std::optional<Span>(wordSpanAt(scan.text, span.end));
            if (!number)
                continue;
            const QString next = textOf(scan.text, *number).toLower();
            bool digits = false;
            const int value = next.toInt(&digits);
            qint64 of = digits ? value : lexicon::numberWord(next);
            // A number word the table leaves to its own languages ("nove"), after a lead or noun of
            // hours of the share's language.
            if (of < 0 && row->afterHour && lexicon::numberWordLanguagesOf(next).contains(row->language))
                of = lexicon::anyLanguageNumberWord(next);
            // "half tien" is 9.30 only in Dutch: digits or another language's word may be 10.30.
            if (row->ownNumberWord)
                of = !digits && lexicon::numberWordLanguagesOf(next).contains(row->language)
                         ? lexicon::anyLanguageNumberWord(next)
                         : -1;
            // An hour after its share that money follows is a price ("halb zehn Euro").
            if (!row->afterHour && number->end + 1 < scan.text.size() && scan.text[number->end] == u' ' &&
                currencyWordAt(scan.text, number->end + 1, true))
                continue;
            const Span phrase =
                row->afterHour ? Span{number->start, span.end} : Span{span.start, number->end};
            const bool apart = row->afterHour ? number->end < span.start : number->start > span.end;
            if (!apart || number->start == number->end || of < 1 || of > 12 || !isEdge(number->start - 1) ||
                !isEdge(number->end) || scan.isTaken(phrase))
                continue;
            const int minutes = int(of) * 60 + hour.toInt();
            const int h = (minutes / 60 + 11) % 12 + 1;
            scan.found.figures.append(
                {Figure::Kind::time,
                 QString::number(h) + u'.' + QString::number(minutes % 60).rightJustified(2, u'0'), phrase});
            scan.taken.append(phrase);
            continue;
        }
        scan.found.figures.append({Figure::Kind::time, hour, span});
        scan.taken.append(span);
    }
}

// A month named as a time of its own, after a lead or before a year ("We can start in November",
// "im November", "March 2027"), is a date: only the business's same month grounds it. A month
// with a day beside it is read with the day; the text names its month all the same.
void monthRule(Scan& scan) {
    const QString& text = scan.text;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (qsizetype at = 0; at < text.size();) {
        if (!isLetter(text[at])) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && isLetter(text[end]))
            ++end;
        const qsizetype start = at;
        at = end;
        if (end - start < 3 || end - start > 12 || !vocabulary::mayBeMonthName(text[start].toLower()))
            continue;
        const QString word = text.sliced(start, end - start).toLower();
        std::optional<vocabulary::MonthName> month = vocabulary::monthName(word);
        // A short form is one with its point only: "lis." of "listopad", not the fox "lis".
        if (!month && end < text.size() && text[end] == u'.')
            month = vocabulary::shortMonthName(word);
        if (!month)
            continue;
        // A suffix after an apostrophe may carry the lead ("Kasım'da").
        if (end + 1 < text.size() && (text[end] == u'\'' || text[end] == u'\u2019') &&
            isLetter(text[end + 1])) {
            qsizetype suffixEnd = end + 1;
            while (suffixEnd < text.size() && isLetter(text[suffixEnd]))
                ++suffixEnd;
            const auto joined =
                vocabulary::monthName(word + text.sliced(end + 1, suffixEnd - end - 1).toLower());
            if (joined && joined->ownLead) {
                month = joined;
                end = suffixEnd;
                at = end;
            }
        }
        qsizetype before = start;
        while (before > 0 && text[before - 1] == u' ')
            --before;
        qsizetype after = end;
        // A day after a short form's point: "Nov. 15".
        if (after < text.size() && text[after] == u'.' && vocabulary::dottedMonthName(word))
            ++after;
        while (after < text.size() && text[after] == u' ')
            ++after;
        qsizetype digits = after;
        while (digits < text.size() && isDigit(text[digits]))
            ++digits;
        // A day before it, or its ordinal with the point ("15. září").
        const bool dayBefore =
            (before > 0 && isDigit(text[before - 1])) ||
            (before > 1 && before < start && text[before - 1] == u'.' && isDigit(text[before - 2]));
        const bool dayAfter = digits > after && digits - after <= 2;
        const bool yearAfter = digits - after == 4 && (digits >= text.size() || !isLetter(text[digits]));
        qsizetype leadStart = before;
        const QString lead = before < start ? wordBefore(text, before, &leadStart).toLower() : QString();
        const bool ledByWord = !lead.isEmpty() && leadStart + lead.size() == before && [&] {
            const QStringList languages = vocabulary::monthLeadLanguages(lead);
            return std::any_of(
                       languages.begin(), languages.end(),
                       [&](const QString& language) { return month->languages.contains(language); }) ||
                   (!languages.isEmpty() && word.size() >= 5);
        }();
        const bool led = month->ownLead || ledByWord;
        if (dayBefore || dayAfter || vocabulary::joinsMonth(lead)) {
            scan.found.months.append(month->month);
            continue;
        }
        if (!led && !yearAfter)
            continue;
        scan.found.months.append(month->month);
        const Span clause = clauseOf(text, {start, end});
        bool work = false;
        for (qsizetype word = clause.start; word < clause.end && !work;) {
            qsizetype wordEnd = word;
            while (wordEnd < clause.end && isLetter(text[wordEnd]))
                ++wordEnd;
            if (wordEnd > word) {
                const QString lower = text.sliced(word, wordEnd - word).toLower();
                // Open capacity offers the month as work in it does ("openings in November"), where
                // a lead makes the month a time of its own; "May 2027 has openings" only names it.
                work = vocabulary::isMonthWork(lower) || (led && vocabulary::isMonthOpening(lower));
            }
            word = std::max(wordEnd, word + 1);
        }
        if (!work)
            continue;
        Figure figure{Figure::Kind::date, u"month "_s + QString::number(month->month), {start, end}};
        figure.noun = u"month"_s;
        scan.found.figures.append(figure);
    }
}

bool isMonth(const QString& word) {
    return vocabulary::isMonthName(word.toLower());
}

bool isMonthAt(const QString& text, qsizetype at) {
    qsizetype end = at;
    const QString word = wordAfter(text, at, &end);
    if (word.isEmpty())
        return false;
    const QString lower = word.toLower();
    // A case ending after an apostrophe is the month's: "15 Aralık'ta".
    const qsizetype apostrophe = lower.indexOf(u'\'');
    return vocabulary::isMonthName(lower) ||
           (apostrophe > 0 && vocabulary::isMonthName(lower.left(apostrophe))) ||
           (end < text.size() && text[end] == u'.' && vocabulary::shortMonthName(lower));
}

int dottedMonthBefore(const QString& text, qsizetype at) {
    qsizetype dot = at;
    while (dot > 0 && text[dot - 1] == u' ')
        --dot;
    if (dot == at || dot < 4 || text[dot - 1] != u'.')
        return 0;
    qsizetype start = dot - 1;
    while (start > 0 && isLetter(text[start - 1]))
        --start;
    if (dot - 1 - start < 3 || !vocabulary::mayBeMonthName(text[start].toLower()))
        return 0;
    const std::optional<vocabulary::MonthName> month =
        vocabulary::dottedMonthName(text.sliced(start, dot - 1 - start).toLower());
    return month ? month->month : 0;
}

bool isYearCue(const QString& word) {
    const QString lower = word.toLower();
    return vocabulary::isMonthName(lower) || vocabulary::isYearCue(lower);
}

// "the 2027 prices", "our 2026 season"
bool isYearNoun(const QString& word) {
    return vocabulary::isYearNoun(word.toLower());
}

// A time of day after these: "at 10", "from 8 to 5", "Saturdays 9 to 1".
bool isTimeCue(const QString& word) {
    return vocabulary::isTimeCue(word.toLower());
}

// "7.30": hours and a dot and minutes, the number alone at [start, end).
bool isDottedTime(const QString& text, qsizetype start, qsizetype end) {
    const qsizetype dot = end - 3;
    if (dot <= start || dot - start > 2 || text[dot] != u'.')
        return false;
    for (qsizetype i = start; i < end; ++i) {
        if (i != dot && !(text[i] >= u'0' && text[i] <= u'9'))
            return false;
    }
    const int hours = QStringView(text).mid(start, dot - start).toInt();
    const int minutes = QStringView(text).mid(dot + 1, 2).toInt();
    return hours <= 24 && minutes < 60 && (end >= text.size() || !text[end].isDigit());
}

// The other end of "7.30 to 4.30", "7.30-4.30": the span of a dotted time across a range
// joiner after `end` (or before `start` when `before`), or none.
std::optional<Span> dottedTimeBeside(const QString& text, qsizetype start, qsizetype end, bool before) {
    static const TextPattern after(uR"(^\s*)"_s + vocabulary::dottedRangeJoinersPattern() +
                                   uR"(\s*(\d{1,2}\.\d\d)(?!\d))"_s);
    static const TextPattern ahead(uR"((?<!\d)(\d{1,2}\.\d\d)\s*)"_s +
                                   vocabulary::dottedRangeJoinersPattern() + uR"(\s*$)"_s);
    const qsizetype from = std::max<qsizetype>(0, start - 24);
    const QString gap = before ? text.mid(from, start - from) : text.mid(end, 24);
    const QRegularExpressionMatch match = (before ? ahead : after).unicode().match(gap);
    if (!match.hasMatch())
        return std::nullopt;
    const qsizetype at = (before ? from : end) + match.capturedStart(1);
    const Span span{at, at + match.capturedLength(1)};
    return isDottedTime(text, span.start, span.end) ? std::optional(span) : std::nullopt;
}

namespace {

// What the clause around `at` makes of the ends of a span its word leads: a price's where a verb or
// noun of costing stands in it ("It costs between 8 and 10"), else hours where it says the business
// is open or someone comes by, else bare numbers. A clause that says neither takes its sentence's
// reading ("Our price, from 8 to 10, is fair"), so that a price elsewhere in the sentence still
// holds; one that says which leaves the rest of its sentence aside ("We come from 8 to 10; it costs
// $95"). With `ownClause` the clause's reading alone counts.
enum class SpanSentence { bare, priced, hours };

SpanSentence spanSentenceAt(const QString& text, qsizetype at, bool ownClause = false) {
    const auto endsSentence = [&](qsizetype i) {
        using vocabulary::Mark;
        return vocabulary::marks().is(text[i], Mark::line | Mark::exclamation | Mark::question) ||
               (vocabulary::marks().is(text[i], Mark::fullStop) &&
                (i + 1 >= text.size() || !text[i + 1].isDigit())) ||
               endsSentenceInAnyScript(text, i);
    };
    // A comma or colon between digits is the number's own ("1,000", "9:30"); the marks of other
    // scripts end a clause wherever they stand ("、", "،").
    const auto endsClause = [&](qsizetype i) {
        if (text[i] == u';')
            return true;
        if (text[i] != u',' && text[i] != u':')
            return endsClauseInAnyScript(text, i);
        return i == 0 || i + 1 >= text.size() || !text[i - 1].isDigit() || !text[i + 1].isDigit();
    };
    qsizetype start = at;
    while (start > 0 && !endsSentence(start - 1))
        --start;
    const auto readingOf = [](bool priced, bool hours) {
        return priced ? SpanSentence::priced : hours ? SpanSentence::hours : SpanSentence::bare;
    };
    bool priced = false;
    bool hours = false;
    bool clausePriced = false;
    bool clauseHours = false;
    bool clauseDone = false;
    // Whether a word of coming by or opening, not one of costing, is the last of the two before
    // the span in its clause: "You can pay when we come between 8 and 10" times the visit.
    bool hoursLast = false;
    // A word that prices only where nothing names a visit or opening: "It runs between 8 and 10",
    // never "Our visits run between 8 and 10".
    bool runs = false;
    bool clauseRuns = false;
    const auto clauseReading = [&] {
        if (clausePriced && clauseHours && hoursLast)
            return SpanSentence::hours;
        return readingOf(clausePriced || (clauseRuns && !clauseHours), clauseHours);
    };
    for (qsizetype word = start; word < text.size() && !endsSentence(word);) {
        if (!clauseDone && endsClause(word)) {
            if (word >= at) {
                if (clausePriced || clauseHours || clauseRuns || ownClause)
                    return clauseReading();
                clauseDone = true;
            }
            clausePriced = clauseHours = hoursLast = clauseRuns = false;
        }
        qsizetype wordEnd = word;
        while (wordEnd < text.size() && isLetter(text[wordEnd]))
            ++wordEnd;
        if (wordEnd > word) {
            const QString found = text.sliced(word, wordEnd - word).toLower();
            const bool costs = vocabulary::chargesAMultiple(found) || vocabulary::isPriceNoun(found) ||
                               vocabulary::holdsCostingWord(found);
            // A span's joiner between its ends is no word of coming by, though it is one elsewhere
            // (Vietnamese "đến" is "to" and "come").
            const auto joinsEnds = [&] {
                qsizetype joinerBefore = word;
                while (joinerBefore > 0 && text[joinerBefore - 1] == u' ')
                    --joinerBefore;
                return joinerBefore > 0 && text[joinerBefore - 1].isDigit() && vocabulary::joinsHours(found);
            };
            const bool opens =
                !costs && (vocabulary::saysOpen(found) || (vocabulary::isVisitWord(found) && !joinsEnds()));
            const bool costsAlone = !costs && !opens && vocabulary::chargesWithoutVisit(found);
            priced = priced || costs;
            hours = hours || opens;
            runs = runs || costsAlone;
            if (!clauseDone) {
                clausePriced = clausePriced || costs;
                clauseHours = clauseHours || opens;
                clauseRuns = clauseRuns || costsAlone;
                if (word < at && (costs || opens))
                    hoursLast = opens;
            }
            if (clauseDone && priced)
                return SpanSentence::priced;
        }
        word = std::max(wordEnd, word + 1);
    }
    if (!clauseDone && (clausePriced || clauseHours || clauseRuns || ownClause))
        return clauseReading();
    return readingOf(priced || (runs && !hours), hours);
}

// Whether the time cue `lower`, written at [cueStart, cueEnd), leads an end of a span of two
// numbers: the first, where the span's joiner follows the number after it ("from 8 to 10", "de 8
// a 10"), or the far one, as that joiner right after the first end ("bis 10" of "von 8 bis 10").
bool leadsSpanEnd(const QString& text, const QString& lower, qsizetype cueStart, qsizetype cueEnd) {
    const auto isDigit = [&](qsizetype i) { return text[i] >= u'0' && text[i] <= u'9'; };
    if (vocabulary::joinsHours(lower)) {
        qsizetype at = cueStart;
        while (at > 0 && text[at - 1] == u' ')
            --at;
        if (at > 0 && isDigit(at - 1))
            return true;
    }
    qsizetype at = cueEnd;
    while (at < text.size() && text[at] == u' ')
        ++at;
    const qsizetype number = at;
    while (at < text.size() && at - number <= 5 && (isDigit(at) || text[at] == u'.'))
        ++at;
    if (at == number || !isDigit(number))
        return false;
    return vocabulary::joinsHours(wordAfter(text, at).toLower());
}

// Whether a word of `clause`, lower case, is one `is` says it is.
bool clauseHasWord(const QString& text, Span clause, bool (*is)(const QString&)) {
    for (qsizetype word = clause.start; word < clause.end;) {
        qsizetype wordEnd = word;
        while (wordEnd < clause.end && isLetter(text[wordEnd]))
            ++wordEnd;
        if (wordEnd > word && is(text.sliced(word, wordEnd - word).toLower()))
            return true;
        word = std::max(wordEnd, word + 1);
    }
    return false;
}

} // namespace

bool isSentenceOfCosting(const QString& text, qsizetype at) {
    return spanSentenceAt(text, at) == SpanSentence::priced;
}

// Whether the word before a number, starting at `beforeStart`, cues a time of day; "looking at
// 17", "priced at 20" are prices.
bool isTimeCueHere(const QString& text, const QString& before, qsizetype beforeStart) {
    // "entre o 8 e o 10": Portuguese "o" is no Polish "o" (at) there but a day's article.
    if (const QString article = before.toLower();
        vocabulary::isDefiniteArticle(article) &&
        vocabulary::isDayArticle(article, wordBefore(text, beforeStart).toLower()))
        return false;
    // "set for 8", "scheduled for 9:30": the time something is set for, no price.
    if (before.compare(u"for"_s, Qt::CaseInsensitive) == 0 &&
        vocabulary::timesAfterFor(wordBefore(text, beforeStart).toLower()))
        return !isSentenceOfCosting(text, beforeStart);
    if (isTimeCue(before)) {
        // "u roku od 24 sata" (within 24 hours): after the words of a term, the cue leads its
        // length.
        qsizetype termStart = beforeStart;
        const QString termEnd = wordBefore(text, beforeStart, &termStart);
        if (!termEnd.isEmpty() &&
            vocabulary::leadsTermBeforeCue((wordBefore(text, termStart) + u' ' + termEnd).toLower()))
            return false;
        if (vocabulary::isPriceAt(before.toLower()))
            return !vocabulary::pricesAfterAt(wordBefore(text, beforeStart).toLower());
        // "It costs between 8 and 10", "It costs from 8 to 10": an end of a price's span, where
        // neither the cue nor the word before it says the business opens or closes then ("open
        // 7.30 to 4.30", "open from 7.30 to 4.30").
        const QString lower = before.toLower();
        const qsizetype cueEnd = beforeStart + before.size();
        // "It costs from 8", "Es kostet bis 10": a single bound of a price is one too, where its own
        // clause costs ("from 7.30 on, pay 7.30 now" keeps its hour).
        // "Cuesta entre las 8 y las 10": a cue that is the article of hours stands between the
        // span's word or joiner and its end.
        const auto ledThroughArticle = [&] {
            return vocabulary::isHourArticle(lower, wordBefore(text, beforeStart).toLower());
        };
        const bool spanEnd = vocabulary::leadsSpanBetween(lower) ||
                             leadsSpanEnd(text, lower, beforeStart, cueEnd) || ledThroughArticle();
        if (!spanEnd && !vocabulary::boundsPrice(lower))
            return true;
        return !(!vocabulary::saysOpen(lower) &&
                 !vocabulary::saysOpen(wordBefore(text, beforeStart).toLower()) &&
                 vocabulary::hourStatementEndingAt(text, cueEnd) == vocabulary::HourStatement::none &&
                 spanSentenceAt(text, beforeStart, !spanEnd) == SpanSentence::priced);
    }
    // "mellan 8 och 16", "zwischen 7.30 und 16.30": the ends of a span its word leads, the far one
    // across the list's joiner from a number the word stands right before, where the sentence
    // says the business is open or someone comes by; "det kostar mellan 8 och 10" stays a price.
    QString lower = before.toLower();
    if (lower.isEmpty())
        return false;
    qsizetype lead = beforeStart;
    // "tra le 8 e le 10": the article of hours between the word or joiner and the end.
    // In its own language only: French "entre le 8 et le 10" names days of the month.
    {
        qsizetype ahead = beforeStart;
        const QString spanWord = wordBefore(text, beforeStart, &ahead).toLower();
        if (vocabulary::isHourArticle(lower, spanWord)) {
            lower = spanWord;
            lead = ahead;
        }
    }
    if (!vocabulary::leadsSpanBetween(lower)) {
        if (!vocabulary::isListJoiner(lower))
            return false;
        qsizetype at = lead;
        while (at > 0 && text[at - 1] == u' ')
            --at;
        const qsizetype numberEnd = at;
        while (at > 0 && ((text[at - 1] >= u'0' && text[at - 1] <= u'9') || text[at - 1] == u'.'))
            --at;
        if (at == numberEnd || numberEnd - at > 5 || text[at] == u'.')
            return false;
        QString first = wordBefore(text, at, &lead).toLower();
        if (vocabulary::isHourArticle(before.toLower(), lower)) {
            qsizetype ahead = lead;
            const QString spanWord = wordBefore(text, lead, &ahead).toLower();
            if (vocabulary::isHourArticle(first, spanWord)) {
                first = spanWord;
                lead = ahead;
            }
        }
        if (!vocabulary::leadsSpanBetween(first))
            return false;
    }
    return spanSentenceAt(text, lead) == SpanSentence::hours;
}

bool endsSpanBetweenAfter(const QString& text, qsizetype start, qsizetype end) {
    const auto isDigit = [&](qsizetype i) { return text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype next = end;
    QString word = wordAfter(text, end, &next).toLower();
    QString joiner;
    if (next > end && end < text.size() && text[end] == u' ' &&
        vocabulary::spanBetweenAfterOf(word).isEmpty()) {
        // The first end: the joiner, the far end and the word of "between" after it.
        joiner = word;
        qsizetype at = next;
        while (at < text.size() && text[at] == u' ')
            ++at;
        const qsizetype digits = at;
        while (at < text.size() && at - digits < 3 && isDigit(at))
            ++at;
        if (at == digits || (at < text.size() && !(text[at] == u' ')))
            return false;
        word = wordAfter(text, at).toLower();
    } else {
        // The far end: the joiner and the first end before it.
        qsizetype at = start;
        while (at > 0 && text[at - 1] == u' ')
            --at;
        qsizetype joinerStart = at;
        joiner = wordBefore(text, at, &joinerStart).toLower();
        at = joinerStart;
        while (at > 0 && text[at - 1] == u' ')
            --at;
        const qsizetype digitsEnd = at;
        while (at > 0 && digitsEnd - at < 3 && isDigit(at - 1))
            --at;
        if (at == digitsEnd)
            return false;
    }
    const QStringList joiners = vocabulary::spanBetweenAfterOf(word);
    return !joiner.isEmpty() && joiners.contains(joiner) &&
           spanSentenceAt(text, start) == SpanSentence::hours;
}

bool endsSpanOfHoursWithItsNoun(const QString& text, qsizetype start, const QString& lowerJoiner,
                                const QString& lowerNoun) {
    if (!vocabulary::joinsHours(lowerJoiner) || !vocabulary::isHourNoun(lowerNoun))
        return false;
    qsizetype firstEnd = start;
    while (firstEnd > 0 && text[firstEnd - 1] == u' ')
        --firstEnd;
    firstEnd -= lowerJoiner.size();
    while (firstEnd > 0 && text[firstEnd - 1] == u' ')
        --firstEnd;
    qsizetype firstStart = firstEnd;
    while (firstStart > 0 && firstEnd - firstStart < 2 && text[firstStart - 1] >= u'0' &&
           text[firstStart - 1] <= u'9')
        --firstStart;
    if (firstStart == firstEnd || firstStart < 0 || (firstStart > 0 && text[firstStart - 1].isDigit()) ||
        !isHourLedAt(text, firstStart, firstEnd) || spanSentenceAt(text, firstStart) != SpanSentence::hours)
        return false;
    return !clauseHasWord(text, clauseOf(text, {firstStart, start}), vocabulary::isLastingWord);
}

bool isListedAfterLedHour(const QString& text, qsizetype start) {
    const auto isDigit = [&](qsizetype i) { return text[i] >= u'0' && text[i] <= u'9'; };
    const auto skipBack = [&](qsizetype at) {
        while (at > 0 && text[at - 1] == u' ')
            --at;
        return at;
    };
    const auto digitsBefore = [&](qsizetype at) {
        qsizetype from = at;
        while (from > 0 && at - from < 2 && isDigit(from - 1))
            --from;
        return from < at && (from == 0 || !isDigit(from - 1)) ? from : -1;
    };
    qsizetype at = start;
    // A list of hours runs a few members at most.
    for (int members = 0; members < 4; ++members) {
        at = skipBack(at);
        bool joined = false;
        qsizetype joinerStart = at;
        const QString joiner = wordBefore(text, at, &joinerStart).toLower();
        if (!joiner.isEmpty() && (vocabulary::joinsRange(joiner) || vocabulary::isListJoiner(joiner))) {
            at = skipBack(joinerStart);
            joined = true;
        } else if (qsizetype pairStart = joinerStart;
                   !joiner.isEmpty() && joinerStart > 0 && text[joinerStart - 1] == u' ' &&
                   vocabulary::joinsRange(wordBefore(text, joinerStart - 1, &pairStart).toLower() + u' ' +
                                          joiner)) {
            // A joiner of two words: "9.30'da ya da 10'da".
            at = skipBack(pairStart);
            joined = true;
        }
        if (at > 0 && text[at - 1] == u',') {
            at = skipBack(at - 1);
            joined = true;
        }
        if (!joined || at == 0)
            return false;
        // The member before: "9:30", "8 giờ", "9 giờ 30" or a bare "8"; with its case ending after
        // an apostrophe, "9.30'da" too.
        qsizetype member = -1;
        if (qsizetype ending = at; at > 0 && isLetter(text[at - 1])) {
            while (ending > 0 && isLetter(text[ending - 1]))
                --ending;
            if (ending > 1 && (text[ending - 1] == u'\'' || text[ending - 1] == u'\u2019') &&
                isDigit(ending - 2) &&
                vocabulary::isCaseEndingOfDigits(u'\'' + text.mid(ending, at - ending).toLower()))
                at = ending - 1;
        }
        if (isDigit(at - 1)) {
            const qsizetype digits = digitsBefore(at);
            if (digits < 0)
                return false;
            qsizetype nounStart = digits;
            if (digits > 1 && (text[digits - 1] == u':' || text[digits - 1] == u'.') && isDigit(digits - 2)) {
                member = digitsBefore(digits - 1);
            } else if (const QString noun = wordBefore(text, skipBack(digits), &nounStart).toLower();
                       !noun.isEmpty() && vocabulary::isHourNoun(noun)) {
                member = digitsBefore(skipBack(nounStart));
            } else {
                member = digits;
            }
        } else {
            qsizetype nounStart = at;
            if (!vocabulary::isHourNoun(wordBefore(text, at, &nounStart).toLower()))
                return false;
            member = digitsBefore(skipBack(nounStart));
        }
        if (member < 0)
            return false;
        const QString lead = wordBefore(text, member).toLower();
        const vocabulary::HourLead led = vocabulary::hourLeadOf(lead);
        if (led == vocabulary::HourLead::always || led == vocabulary::HourLead::alone ||
            vocabulary::leadsHourOfNoun(lead))
            return true;
        at = member;
    }
    return false;
}

bool isHourLedAt(const QString& text, qsizetype start, qsizetype end) {
    using vocabulary::HourLead;
    qsizetype at = start;
    while (at > 0 && text[at - 1] == u' ')
        --at;
    // An abbreviation's dot: "kl. 9".
    const bool dotted = at > 1 && text[at - 1] == u'.' && isLetter(text[at - 2]);
    qsizetype leadStart = 0;
    // A letter its language glues to the number with a hyphen: Hebrew "ב-8", at 8.
    const bool glued = at == start && at > 1 && text[at - 1] == u'-' && isLetter(text[at - 2]) &&
                       (at == 2 || !isLetter(text[at - 3]));
    const QString word = glued ? text.mid(at - 2, 1) : wordBefore(text, dotted ? at - 1 : at, &leadStart);
    if (glued)
        leadStart = at - 2;
    HourLead lead = vocabulary::hourLeadOf(word.toLower());
    // A lead of two words one blank apart: "sono le 6", or "la ora 8", where "ora" alone leads an
    // hour only at its clause's end.
    if (lead != HourLead::always && !dotted && !word.isEmpty() && leadStart > 1 &&
        text[leadStart - 1] == u' ' && isLetter(text[leadStart - 2])) {
        const HourLead pair =
            vocabulary::hourLeadOf((wordBefore(text, leadStart - 1) + u' ' + word).toLower());
        if (pair == HourLead::always || (lead == HourLead::none && pair != HourLead::none))
            lead = pair;
    }
    if (lead == HourLead::always || lead == HourLead::none || dotted)
        return lead == HourLead::always;
    qsizetype after = end;
    while (after < text.size() && text[after] == u' ')
        ++after;
    if (lead == HourLead::alone || lead == HourLead::visit) {
        // Nothing after it in its clause but a part of the day: "в 9.", "в 9, если удобно", "в 8
        // утра", "στις 8 το πρωί".
        qsizetype stop = after;
        for (int words = 1; words <= 2 && stop < text.size(); ++words) {
            qsizetype partEnd = after;
            for (int w = 0; w < words; ++w) {
                qsizetype next = partEnd;
                (void)wordAfter(text, partEnd, &next);
                partEnd = next;
            }
            if (vocabulary::isHourPart(text.mid(after, partEnd - after).simplified().toLower())) {
                stop = partEnd;
                while (stop < text.size() && text[stop] == u' ')
                    ++stop;
                break;
            }
        }
        const bool endsClause =
            stop >= text.size() ||
            vocabulary::marks().is(text[stop], vocabulary::Mark::comma | vocabulary::Mark::semicolon |
                                                   vocabulary::Mark::exclamation |
                                                   vocabulary::Mark::question |
                                                   vocabulary::Mark::ideographicStop) ||
            (text[stop] == u'.' && (stop + 1 >= text.size() || !text[stop + 1].isDigit()));
        if (!endsClause || lead == HourLead::alone)
            return endsClause;
        // A lead as common as Romanian "la" or Filipino "ng" ("scade la 10", "crew ng 6") leads an
        // hour only where someone comes by in its clause ("Venim la 8.").
        return clauseHasWord(text, clauseOf(text, {start, end}), vocabulary::isVisitWord);
    }
    // The span's other end, a small number after its joiner, that counts nothing of its own: "с 9
    // до 17", never "von 2 bis 3 Stunden" (a length of time; "bis 17 Uhr" names its hour by itself).
    qsizetype next = after;
    if (!vocabulary::joinsHours(wordAfter(text, after, &next).toLower()))
        return false;
    while (next < text.size() && text[next] == u' ')
        ++next;
    qsizetype digits = next;
    while (digits < text.size() && digits - next < 3 && text[digits] >= u'0' && text[digits] <= u'9')
        ++digits;
    const int far = QStringView(text).sliced(next, digits - next).toInt();
    if (digits == next || digits - next > 2 || far > 24 || (digits < text.size() && text[digits].isDigit()))
        return false;
    // "Es kostet von 8 bis 10", "Het kost van 8 tot 10": a price's span, not hours.
    if (spanSentenceAt(text, start) == SpanSentence::priced)
        return false;
    // Nothing in the clause may make the span a length of time ("займёт с 2 до 3 часов", "займе з
    // 8 до 10 годин").
    const Span clause = clauseOf(text, {start, digits});
    for (qsizetype word = clause.start; word < clause.end;) {
        qsizetype wordEnd = word;
        while (wordEnd < clause.end && isLetter(text[wordEnd]))
            ++wordEnd;
        if (wordEnd > word && vocabulary::isLastingWord(text.sliced(word, wordEnd - word).toLower()))
            return false;
        word = std::max(wordEnd, word + 1);
    }
    if (!isCountedAt(text, digits))
        return true;
    // A noun of hours that names the hour of the day too ("с 9 до 17 часов") keeps the span one of
    // the day's hours where its ends run forward.
    return vocabulary::isHourNoun(wordAfter(text, digits).toLower()) &&
           QStringView(text).sliced(start, end - start).toInt() < far;
}

} // namespace orvane::gate::reader
