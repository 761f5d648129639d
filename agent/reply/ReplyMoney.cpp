// The money and number functions of the reply composer.

#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

using replytext::TextPattern;

const QString& numberPattern() {
    static const QString pattern = uR"(\d[\d.,]*\d|\d)"_s;
    return pattern;
}

const TextPattern& phonePattern() {
    static const TextPattern pattern(uR"(\(?\d{3}\)?[-. ]\d{3}[-. ]\d{4})"_s);
    return pattern;
}

const TextPattern& moneyWordPattern() {
    static const TextPattern pattern(
        uR"((?i)\b(?:price[sd]?|pricing|cost[s]?|quote[sd]?|fee[s]?|charge[sd]?|labou?r|total|estimate[sd]?|)"
        uR"(deposit|rate[s]?|budget|pay|paid|payments?|discount|invoice|minimum|bill|amount|sum|cash)\b)"_s);
    return pattern;
}

const TextPattern& bareAmountPattern() {
    static const TextPattern pattern(uR"(\b\d{1,3}(?:[.,]\d{3})+(?:[.,]\d+)?\b|\b\d{3,}(?:[.,]\d+)?\b)"_s);
    return pattern;
}

const QString& currencyCodes() {
    static const QString codes =
        uR"((?:USD|EUR|GBP|CAD|AUD|NZD|CHF|JPY|CNY|INR|MXN|BRL|SEK|NOK|DKK|PLN|CZK|HUF|ZAR|SGD|HKD|KRW|RUB|TRY|AED))"_s;
    return codes;
}

const QString& currencyWords() {
    static const QString words =
        uR"((?:dollars?|bucks|euros?|pounds?|quid|francs?|yen|yuan|rupees?|pesos?|kronor|kroner))"_s;
    return words;
}

// The five money patterns, in order: a currency sign, then a number; a number, then a sign; a
// currency code, then a number; a number, then a code or word; a number, then a rate unit.
// Signs are every currency symbol (Unicode Sc).
const QList<TextPattern>& moneyTextPatterns() {
    static const QList<TextPattern> patterns{
        TextPattern(u"\\p{Sc}\\s?(?:"_s + numberPattern() + u")"_s),
        TextPattern(u"(?:"_s + numberPattern() + u")\\s?\\p{Sc}"_s),
        TextPattern(u"(?i)\\b"_s + currencyCodes() + u"\\s?(?:"_s + numberPattern() + u")"_s),
        TextPattern(u"(?i)\\b(?:"_s + numberPattern() + u")\\s?(?:"_s + currencyCodes() + u"|"_s +
                    currencyWords() + u")\\b"_s),
        TextPattern(
            u"(?i)\\b(?:"_s + numberPattern() +
            u")\\s?(?:per|/)\\s?(?:sq\\.?\\s?ft|square\\s(?:foot|feet|metre|meter|yard)s?|hour|hr|day|"
            u"room|visit|job)\\b"_s),
    };
    return patterns;
}

// An amount written in words before a currency word: "fifteen hundred dollars".
const TextPattern& wordAmountPattern() {
    static const QString number =
        uR"((?:a|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen|fourteen|fifteen|)"
        uR"(sixteen|seventeen|eighteen|nineteen|twenty|thirty|forty|fifty|sixty|seventy|eighty|ninety|)"
        uR"(hundred|thousand|million|and))"_s;
    static const TextPattern pattern(u"(?i)\\b(?:"_s + number + u"[\\s\\-]+)+"_s + currencyWords() +
                                     u"\\b"_s);
    return pattern;
}

// A plain amount right after "for", "at", "only" or "just" ("for 900"), unless a unit follows
// it ("for 450 square feet").
const TextPattern& cuedAmountPattern() {
    static const TextPattern pattern(
        uR"((?i)(?:(?<=\bfor\s)|(?<=\bat\s)|(?<=\bonly\s)|(?<=\bjust\s)))"
        uR"((?:\d{1,3}(?:[.,]\d{3})+(?:[.,]\d+)?|\d{3,}(?:[.,]\d+)?)(?![\d.,]*\d))"
        uR"((?!\s?%)(?!\s?(?:sq|square|ft|feet|foot|m2|meters?|metres?|yards?|yd|rooms?|days?|hours?|hrs?|)"
        uR"(minutes?|mins?|weeks?|months?|years?|miles?|km|people|pieces|planks|tiles|boxes|percent)\b))"_s);
    return pattern;
}

// The width of the decimal digit (Unicode Nd, as "\d" means) at `at`, or 0.
qsizetype digitWidthAt(const QString& text, qsizetype at) {
    const QChar c = text[at];
    if (c.unicode() < 0x80)
        return c >= u'0' && c <= u'9' ? 1 : 0;
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::isDigit(QChar::surrogateToUcs4(c, text[at + 1])) ? 2 : 0;
    return c.isDigit() ? 1 : 0;
}

// Calls `visit` with each match of the number pattern, "\d[\d.,]*\d|\d", in order, until it
// returns false. Scanned by hand: from a digit over digits, points and commas, ending at the last
// digit. It runs over whole conversations, where the engine's cost per match would dominate.
template <class Visit>
void forEachNumber(const QString& text, Visit visit) {
    const qsizetype size = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype i = 0;
    while (i < size) {
        // Most text is ASCII other than digits: passed over without a call.
        if (units[i] < 0x80 && (units[i] < u'0' || units[i] > u'9')) {
            ++i;
            continue;
        }
        const qsizetype width = digitWidthAt(text, i);
        if (!width) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        qsizetype end = i + width;
        qsizetype at = end;
        while (at < size) {
            if (const qsizetype next = digitWidthAt(text, at)) {
                at += next;
                end = at;
            } else if (text[at] == u'.' || text[at] == u',') {
                ++at;
            } else {
                break;
            }
        }
        if (!visit(QStringView(text).mid(start, end - start)))
            return;
        i = end;
    }
}

// ASCII digits alone are their own normal form.
bool isPlainDigits(QStringView number) {
    return std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
    bool overlaps(const Span& other) const { return start < other.end && other.start < end; }
};

QList<Span> spans(const QRegularExpression& pattern, const QString& text) {
    QList<Span> found;
    if (!pattern.isValid())
        return found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.append({match.capturedStart(), match.capturedEnd()});
    }
    return found;
}

} // namespace

const QList<QRegularExpression>& ReplyComposer::moneyPatterns() {
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> list;
        for (const TextPattern& pattern : moneyTextPatterns())
            list.append(pattern.unicode());
        return list;
    }();
    return patterns;
}

QList<QString> ReplyComposer::moneyMentions(const QString& text) {
    const bool ascii = replytext::isAscii(text);
    // Every pattern but the one of amounts in words needs a digit.
    bool hasDigit = false;
    for (qsizetype i = 0; i < text.size() && !hasDigit; ++i)
        hasDigit = digitWidthAt(text, i) > 0;
    if (!hasDigit) {
        QList<QString> mentions;
        for (const Span& span : spans(wordAmountPattern().forText(ascii), text))
            mentions.append(text.mid(span.start, span.end - span.start));
        return mentions;
    }
    const QList<Span> phones = spans(phonePattern().forText(ascii), text);
    const auto isPhone = [&](const Span& span) {
        return std::any_of(phones.begin(), phones.end(),
                           [&](const Span& phone) { return phone.overlaps(span); });
    };
    QList<Span> kept;
    for (const TextPattern& pattern : moneyTextPatterns()) {
        for (const Span& span : spans(pattern.forText(ascii), text)) {
            if (!isPhone(span))
                kept.append(span);
        }
    }
    for (const TextPattern* pattern : {&wordAmountPattern(), &cuedAmountPattern()}) {
        for (const Span& span : spans(pattern->forText(ascii), text)) {
            if (!isPhone(span))
                kept.append(span);
        }
    }
    const QRegularExpression& moneyWord = moneyWordPattern().forText(ascii);
    if (moneyWord.isValid()) {
        // A plain amount counts when a money word stands within 40 code units of it.
        for (const Span& span : spans(bareAmountPattern().forText(ascii), text)) {
            if (isPhone(span))
                continue;
            const qsizetype from = std::max<qsizetype>(0, span.start - 40);
            const qsizetype to = std::min<qsizetype>(text.size(), span.end + 40);
            if (moneyWord.match(QStringView(text).mid(from, to - from)).hasMatch())
                kept.append(span);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Span& a, const Span& b) { return a.start < b.start; });
    QList<QString> mentions;
    qsizetype lastStart = -1;
    for (const Span& span : kept) {
        if (span.start == lastStart)
            continue;
        lastStart = span.start;
        mentions.append(text.mid(span.start, span.end - span.start));
    }
    return mentions;
}

QList<QString> ReplyComposer::numbers(const QString& text) {
    QList<QString> found;
    forEachNumber(text, [&](QStringView number) {
        found.append(normalizedNumber(number.toString()));
        return true;
    });
    return found;
}

QString ReplyComposer::normalizedNumber(const QString& text) {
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

std::optional<QString> ReplyComposer::firstUngroundedFigure(const QString& reply, const QString& source) {
    const QList<QString> mentions = moneyMentions(reply);
    if (mentions.isEmpty())
        return std::nullopt;
    // The source is read only until every amount of the reply has been found in it.
    QList<QString> missing;
    for (const QString& mention : mentions)
        missing.append(normalizedNumber(mention));
    forEachNumber(source, [&](QStringView number) {
        const QString normal = isPlainDigits(number) ? QString() : normalizedNumber(number.toString());
        const QStringView found = normal.isNull() ? number : QStringView(normal);
        missing.removeIf([&](const QString& wanted) { return found == wanted; });
        return !missing.isEmpty();
    });
    for (const QString& mention : mentions) {
        const QString number = normalizedNumber(mention);
        // An amount in words is grounded only by the same words.
        if (number.isEmpty() && source.contains(mention, Qt::CaseInsensitive))
            continue;
        if (missing.contains(number))
            return mention;
    }
    return std::nullopt;
}

QList<QString> ReplyComposer::currencyAmounts(const QString& text) {
    QList<QString> amounts;
    const QList<TextPattern>& patterns = moneyTextPatterns();
    QList<Span> found;
    // The sign, code and word patterns; a rate or a plain number is no currency.
    for (int i = 0; i < 4; ++i)
        found += spans(patterns[i].forText(text), text);
    found += spans(wordAmountPattern().forText(text), text);
    static const TextPattern percentage(uR"((?i)\d[\d.,]*\s?(?:%|percent\b|per\s?cent\b))"_s);
    found += spans(percentage.forText(text), text);
    for (const Span& span : found) {
        const QString mention = text.mid(span.start, span.end - span.start);
        const QString number = normalizedNumber(mention);
        amounts.append(number.isEmpty() ? mention.toLower() : number);
    }
    std::sort(amounts.begin(), amounts.end());
    return amounts;
}

} // namespace orvane
