/*
 * Counts and cuts text by grapheme cluster, and classifies, trims and lowers it by fixed rules.
 * The counting and cutting functions ask isSimple first: when it says yes they work with plain
 * code-unit positions, otherwise they walk the text with a QTextBoundaryFinder. Both paths must
 * agree, so a change to isSimple has to keep out every text in which one character takes more than
 * one unit.
 */
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <QTextBoundaryFinder>

namespace orvane::replytext {

namespace {

// Plain ASCII without a CR LF pair: every code unit is one character.
bool isSimple(const QString& text) {
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] >= 0x80 || (data[i] == u'\r' && i + 1 < size && data[i + 1] == u'\n'))
            return false;
    }
    return true;
}

} // namespace

QList<qsizetype> characterEnds(const QString& text) {
    QList<qsizetype> ends;
    if (isSimple(text)) {
        ends.reserve(text.size());
        for (qsizetype i = 1; i <= text.size(); ++i)
            ends.append(i);
        return ends;
    }
    // The finder returns -1 once it has passed the end, which stops the loop. For "a", CR LF, "b"
    // the list is 1, 3, 4, since CR LF is one cluster. Empty text never gets here and gives an
    // empty list.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.append(at);
    return ends;
}

qsizetype characterCount(const QString& text) {
    if (isSimple(text))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString firstCharacters(const QString& text, qsizetype count) {
    if (count <= 0)
        return {};
    if (isSimple(text))
        return text.left(count);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // A text with fewer than `count` characters ends the walk early, and `end` then stands at
        // its length.
        if (next <= 0)
            break;
        end = next;
    }
    return text.left(end);
}

// The ellipsis counts towards the cap: "abcdefg" with a cap of 5 becomes "abcd…", and with a cap
// of 1 just "…". Text that fits comes back unchanged.
QString clipped(const QString& text, qsizetype cap) {
    if (characterCount(text) <= cap)
        return text;
    return firstCharacters(text, cap - 1) + ellipsis;
}

bool isWhitespace(QChar c) {
    // Of ASCII only the tab and the space; most text is ASCII, and the category is a lookup.
    if (c.unicode() < 0x80)
        return c == u'\t' || c == u' ';
    return c.category() == QChar::Separator_Space;
}

bool isWhitespaceOrNewline(QChar c) {
    const char16_t u = c.unicode();
    return isWhitespace(c) || (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString trimmedWhitespace(const QString& text) {
    return trimmedBy(text, [](QChar c) { return isWhitespace(c); });
}

QString trimmedWhitespaceAndNewlines(const QString& text) {
    return trimmedBy(text, [](QChar c) { return isWhitespaceOrNewline(c); });
}

QRegularExpression unicodePattern(const QString& pattern) {
    QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    // Compiles the pattern now instead of during later matches, so the cost falls on whoever
    // builds it.
    expression.optimize();
    return expression;
}

QString lowered(QStringView text) {
    if (!text.contains(QChar(0x0130)))
        return text.toString().toLower();
    return text.toString().replace(QChar(0x0130), u'i').toLower();
}

bool isAscii(QStringView text) {
    // Qt's own test reads the text several units at a time.
    return QtPrivate::isAscii(text);
}

TextPattern::TextPattern(const QString& pattern)
    : m_unicode(unicodePattern(pattern))
    , m_ascii(pattern) {
    m_ascii.optimize();
}

} // namespace orvane::replytext
