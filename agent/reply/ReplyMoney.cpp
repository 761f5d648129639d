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

// The five money patterns, in order: a currency sign, then a number; a number, then a sign; a
// currency code, then a number; a number, then a code or word; a number, then a rate unit.
const QList<TextPattern>& moneyTextPatterns() {
    static const QList<TextPattern> patterns{
        TextPattern(u"[$€£]\\s?(?:"_s + numberPattern() + u")"_s),
        TextPattern(u"(?:"_s + numberPattern() + u")\\s?[$€£]"_s),
        TextPattern(u"(?i)\\b(?:USD|EUR|GBP|CAD|AUD)\\s?(?:"_s + numberPattern() + u")"_s),
        TextPattern(u"(?i)\\b(?:"_s + numberPattern() +
                    u")\\s?(?:USD|EUR|GBP|CAD|AUD|dollars?|bucks|euros?)\\b"_s),
        TextPattern(
            u"(?i)\\b(?:"_s + numberPattern() +
            u")\\s?(?:per|/)\\s?(?:sq\\.?\\s?ft|square\\s(?:foot|feet|metre|meter|yard)s?|hour|hr|day|"
            u"room|visit|job)\\b"_s),
    };
    return patterns;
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
    // Every pattern needs a digit.
    bool hasDigit = false;
    for (qsizetype i = 0; i < text.size() && !hasDigit; ++i)
        hasDigit = digitWidthAt(text, i) > 0;
    if (!hasDigit)
        return {};
    const bool ascii = replytext::isAscii(text);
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
        if (missing.contains(normalizedNumber(mention)))
            return mention;
    }
    return std::nullopt;
}

} // namespace orvane
