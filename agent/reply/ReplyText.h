#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace orvane::replytext {

// Characters as a person counts them: extended grapheme clusters. The positions where
// characters end, in order; the last one is the text's length.
QList<qsizetype> characterEnds(const QString& text);
qsizetype characterCount(const QString& text);
// The first `count` characters (all of them when there are fewer).
QString firstCharacters(const QString& text, qsizetype count);
// More than `cap` characters become the first cap − 1 and "…".
QString clipped(const QString& text, qsizetype cap);

// Whitespace: the space separators (Zs) and the tab. Newlines: U+000A to U+000D, U+0085 and
// the line and paragraph separators.
bool isWhitespace(QChar c);
bool isWhitespaceOrNewline(QChar c);
QString trimmedWhitespace(const QString& text);
// The text without the characters at either end for which `drop` is true.
template <class Predicate>
QString trimmedBy(const QString& text, Predicate drop) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && drop(text[start]))
        ++start;
    while (end > start && drop(text[end - 1]))
        --end;
    if (start == 0 && end == text.size())
        return text;
    return text.mid(start, end - start);
}
QString trimmedWhitespaceAndNewlines(const QString& text);

// A pattern compiled once by its owner, with Unicode meanings of \d, \s, \w and \b.
QRegularExpression unicodePattern(const QString& pattern);

bool isAscii(QStringView text);
// Lower case with a capital dotted I as "i", one unit for one: the default lowering gives "i" and
// a combining dot, so "İndirim" would never read as "indirim".
QString lowered(QStringView text);

// A pattern with the Unicode meanings of \d, \s, \w and \b, compiled twice: on ASCII text the
// plain compilation means the same and runs several times faster.
class TextPattern {
public:
    explicit TextPattern(const QString& pattern);
    const QRegularExpression& unicode() const { return m_unicode; }
    const QRegularExpression& forText(bool ascii) const { return ascii ? m_ascii : m_unicode; }
    const QRegularExpression& forText(QStringView text) const { return forText(isAscii(text)); }
    bool isValid() const { return m_unicode.isValid(); }

private:
    QRegularExpression m_unicode;
    QRegularExpression m_ascii;
};

// Calls `visit(codePoint, position, width)` for each code point, in order; a lone surrogate is
// a code point of its own.
template <class Visit>
void forEachCodePoint(const QString& text, Visit visit) {
    for (qsizetype i = 0; i < text.size();) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(text[i], text[i + 1]), i, qsizetype(2));
            i += 2;
        } else {
            visit(char32_t(text[i].unicode()), i, qsizetype(1));
            i += 1;
        }
    }
}

// The ellipsis, one UTF-16 unit.
inline constexpr QChar ellipsis{0x2026};

} // namespace orvane::replytext
