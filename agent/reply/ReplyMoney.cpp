// The money and number functions of the reply composer.

#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

using replytext::unicodePattern;

const QString& numberPattern() {
    static const QString pattern = uR"(\d[\d.,]*\d|\d)"_s;
    return pattern;
}

const QRegularExpression& phonePattern() {
    static const QRegularExpression pattern = unicodePattern(uR"(\(?\d{3}\)?[-. ]\d{3}[-. ]\d{4})"_s);
    return pattern;
}

const QRegularExpression& moneyWordPattern() {
    static const QRegularExpression pattern = unicodePattern(
        uR"((?i)\b(?:price[sd]?|pricing|cost[s]?|quote[sd]?|fee[s]?|charge[sd]?|labou?r|total|estimate[sd]?|)"
        uR"(deposit|rate[s]?|budget|pay|paid|payments?|discount|invoice|minimum|bill|amount|sum|cash)\b)"_s);
    return pattern;
}

const QRegularExpression& bareAmountPattern() {
    static const QRegularExpression pattern =
        unicodePattern(uR"(\b\d{1,3}(?:[.,]\d{3})+(?:[.,]\d+)?\b|\b\d{3,}(?:[.,]\d+)?\b)"_s);
    return pattern;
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
    static const QList<QRegularExpression> patterns{
        unicodePattern(u"[$€£]\\s?(?:"_s + numberPattern() + u")"_s),
        unicodePattern(u"(?:"_s + numberPattern() + u")\\s?[$€£]"_s),
        unicodePattern(u"(?i)\\b(?:USD|EUR|GBP|CAD|AUD)\\s?(?:"_s + numberPattern() + u")"_s),
        unicodePattern(u"(?i)\\b(?:"_s + numberPattern() +
                       u")\\s?(?:USD|EUR|GBP|CAD|AUD|dollars?|bucks|euros?)\\b"_s),
        unicodePattern(
            u"(?i)\\b(?:"_s + numberPattern() +
            u")\\s?(?:per|/)\\s?(?:sq\\.?\\s?ft|square\\s(?:foot|feet|metre|meter|yard)s?|hour|hr|day|"
            u"room|visit|job)\\b"_s),
    };
    return patterns;
}

QList<QString> ReplyComposer::moneyMentions(const QString& text) {
    const QList<Span> phones = spans(phonePattern(), text);
    const auto isPhone = [&](const Span& span) {
        return std::any_of(phones.begin(), phones.end(),
                           [&](const Span& phone) { return phone.overlaps(span); });
    };
    QList<Span> kept;
    for (const QRegularExpression& pattern : moneyPatterns()) {
        for (const Span& span : spans(pattern, text)) {
            if (!isPhone(span))
                kept.append(span);
        }
    }
    const QRegularExpression& moneyWord = moneyWordPattern();
    if (moneyWord.isValid()) {
        // A plain amount counts when a money word stands within 40 code units of it.
        for (const Span& span : spans(bareAmountPattern(), text)) {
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
    static const QRegularExpression pattern = unicodePattern(numberPattern());
    QList<QString> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(normalizedNumber(it.next().captured()));
    return found;
}

QString ReplyComposer::normalizedNumber(const QString& text) {
    QStringList pieces;
    QString piece;
    replytext::forEachCodePoint(text, [&](char32_t c, qsizetype at, qsizetype width) {
        if (c == U'.' || c == U',') {
            if (!piece.isEmpty())
                pieces.append(std::exchange(piece, QString()));
        } else if (QChar::isNumber(c)) {
            piece += QStringView(text).mid(at, width);
        }
    });
    if (!piece.isEmpty())
        pieces.append(piece);
    if (pieces.size() < 2)
        return pieces.join(QString());
    const QString last = pieces.takeLast();
    // Three digits after the last separator: it grouped thousands.
    if (last.toUcs4().size() == 3)
        return pieces.join(QString()) + last;
    const QString integer = pieces.join(QString());
    if (std::all_of(last.begin(), last.end(), [](QChar c) { return c == u'0'; }))
        return integer;
    return integer + u'.' + last;
}

std::optional<QString> ReplyComposer::firstUngroundedFigure(const QString& reply, const QString& source) {
    const QList<QString> known = numbers(source);
    const QSet<QString> grounded(known.begin(), known.end());
    for (const QString& mention : moneyMentions(reply)) {
        if (!grounded.contains(normalizedNumber(mention)))
            return mention;
    }
    return std::nullopt;
}

} // namespace orvane
