// The reply gate's last rules: a number nobody types beside a currency, and every figure the
// rules before left unread.

#include "agent/reply/GateFindingsParts.h"

#include "agent/reply/GateVocabulary.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::reader {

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
        const bool numeric = std::any_of(token.begin(), token.end(), [](QChar c) { return c.isDigit(); });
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
        qsizetype end = at + figure.noun.size();
        while (end < text.size() && text[end].isLetter() && text[end].unicode() < 0x3000)
            ++end;
        const QString word = text.mid(at, end - at).toLower();
        if (lexicon::numberPart(word) >= 0 || !vocabulary::fractionShare(word).isEmpty())
            figure.span.end = end;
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
                (vocabulary::isPhysicalUnit(text.mid(letters, end - letters).toLower()) ||
                 vocabulary::isPhysicalUnit(text.mid(letters, i - letters).toLower()))) {
                i = end;
                continue;
            }
            scan.found.figures.append({Figure::Kind::untyped, normalizedNumber(digits), span});
            i = end;
            continue;
        }
        const std::optional<lexicon::CjkNumeral> numeral = lexicon::cjkNumeral(text[i]);
        if ((numeral && numeral->kind != lexicon::CjkNumeral::Kind::point) || text[i] == u'\u534A') {
            const Span span{i, i + 1};
            if (!isRead(span) && !vocabulary::inNumeralWord(text, i)) {
                const QString value = numeral ? QString::number(numeral->value) : u"50%"_s;
                scan.found.figures.append({Figure::Kind::untyped, value, span});
            }
            ++i;
            continue;
        }
        // Ideographs other than numerals are no number words.
        if (numeral || text[i].unicode() >= 0x3000) {
            ++i;
            continue;
        }
        // A word starts after a non-letter or after an ideograph: "元половину".
        if (text[i].isLetter() && (i == 0 || !text[i - 1].isLetter() || text[i - 1].unicode() >= 0x3000)) {
            qsizetype end = i;
            while (end < text.size() && isLetter(text[end]) && text[end].unicode() < 0x3000)
                ++end;
            const Span span{i, end};
            // Most words are no number word of any kind, which the lists' filters tell without a copy.
            const QStringView written = QStringView(text).mid(i, end - i);
            if (!lexicon::mayBeNumberPart(written) && !vocabulary::mayBeFractionOrShortNumber(written)) {
                lastWordRead = false;
                i = std::max(end, i + 1);
                continue;
            }
            const QString word = written.toString().toLower();
            bool taken = false;
            if (!isRead(span)) {
                const std::optional<vocabulary::ShortNumber> shortWord = vocabulary::shortNumber(word);
                if (const qint64 value = lexicon::numberPart(word); value >= 0) {
                    scan.found.figures.append(
                        {Figure::Kind::untyped, QString::number(value), span, false, true});
                    taken = true;
                } else if (const QString share = vocabulary::fractionShare(word); !share.isEmpty()) {
                    scan.found.figures.append({Figure::Kind::untyped, share + u'%', span, false, true});
                    taken = true;
                } else if (qsizetype beforeStart = i;
                           shortWord && !shortWord->percentWord.isEmpty() &&
                           wordBefore(text, i, &beforeStart).toLower() == shortWord->percentWord) {
                    // "yüzde on", "yüzde on beş": a share written before its number, tens and units.
                    qint64 share = shortWord->value;
                    qsizetype shareEnd = end;
                    qsizetype unitsEnd = end;
                    const QString units = wordAfter(text, end, &unitsEnd).toLower();
                    const std::optional<vocabulary::ShortNumber> shortUnits = vocabulary::shortNumber(units);
                    const qint64 unitsValue = shortUnits ? shortUnits->value : lexicon::numberPart(units);
                    if (share % 10 == 0 && unitsValue > 0 && unitsValue < 10) {
                        share += unitsValue;
                        shareEnd = unitsEnd;
                    }
                    scan.found.percentages.append(
                        Percentage{QString::number(share), {beforeStart, shareEnd}, true});
                    read.add({beforeStart, shareEnd});
                    taken = true;
                } else if (shortWord &&
                           (lastWordRead || lexicon::numberPart(wordAfter(text, end).toLower()) >= 0)) {
                    // "on sekiz", "yüzde on beş": beside another number word.
                    scan.found.figures.append(
                        {Figure::Kind::untyped, QString::number(shortWord->value), span, false, true});
                    taken = true;
                }
            }
            lastWordRead = taken || (isRead(span) && lexicon::numberPart(word) >= 0);
            i = std::max(end, i + 1);
            continue;
        }
        // Only blanks and hyphens keep two number words together.
        if (text[i] != u' ' && text[i] != u'-')
            lastWordRead = false;
        ++i;
    }
}

} // namespace orvane::gate::reader
