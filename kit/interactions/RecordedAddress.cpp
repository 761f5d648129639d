/*
 * Turns mail header text and "mailto:" URLs into one normal form: a trimmed, lower-cased address
 * with an optional cleaned display name. The parsing functions normalize first and then ask
 * isValid, which only checks and never changes the text. The functions share no state, and input
 * without a valid address gives an empty optional instead of an error.
 */
#include "kit/interactions/RecordedAddress.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace orvane::RecordedAddress {

qsizetype characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool isValid(const QString& text) {
    if (text.size() < 3) // no fewer code units than characters
        return false;
    const qsizetype characters = characterCount(text);
    if (characters < 3 || characters > 320)
        return false;
    for (const QChar c : text) {
        if (c.isSpace() || c == u'<' || c == u'>')
            return false;
    }
    // Keeping empty parts makes the count exact: "a@@b" splits into three pieces and is refused,
    // while "@b" gives two with the first one empty.
    const QStringList pieces = text.split(u'@', Qt::KeepEmptyParts);
    return pieces.size() == 2 && !pieces[0].isEmpty() && !pieces[1].isEmpty();
}

std::optional<QString> cleanName(const std::optional<QString>& name, const QString& address) {
    if (!name)
        return std::nullopt;
    QString kept;
    kept.reserve(name->size());
    // Walks code points rather than UTF-16 units, so a character outside the basic plane gets its
    // real category and is copied whole.
    for (const char32_t scalar : name->toUcs4()) {
        if (scalar == U'"' || scalar == U'<' || scalar == U'>')
            continue;
        const auto category = QChar::category(scalar);
        // A space, not nothing, keeps the words around a tab or line break apart; simplified()
        // later shrinks the runs.
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            kept.append(u' ');
        else
            kept.append(QString::fromUcs4(&scalar, 1));
    }
    const QString joined = kept.simplified();
    if (joined.isEmpty() || joined.toLower() == address)
        return std::nullopt;
    return joined;
}

std::optional<Parts> parse(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.lastIndexOf(u'<');
    const qsizetype close = open < 0 ? -1 : trimmed.indexOf(u'>', open + 1);
    if (open >= 0 && close >= 0) {
        const QString candidate = trimmed.mid(open + 1, close - open - 1).trimmed().toLower();
        if (!isValid(candidate))
            return std::nullopt;
        return Parts{cleanName(trimmed.left(open), candidate), candidate};
    }
    const QString candidate = trimmed.toLower();
    if (!isValid(candidate))
        return std::nullopt;
    return Parts{std::nullopt, candidate};
}

QString written(const std::optional<QString>& name, const QString& address) {
    const QString normalized = address.trimmed().toLower();
    const auto cleaned = cleanName(name, normalized);
    if (!cleaned)
        return normalized;
    return *cleaned + u" <"_s + normalized + u'>';
}

std::optional<QString> address(const std::optional<QString>& url) {
    if (!url)
        return std::nullopt;
    if (!url->startsWith(u"mailto:"_s, Qt::CaseInsensitive))
        return std::nullopt;
    QString rest = url->mid(7);
    // Cut before decoding, so that an escaped "%3F" stays part of the address instead of starting
    // the header fields.
    if (const qsizetype query = rest.indexOf(u'?'); query >= 0)
        rest.truncate(query);
    const QByteArray encoded = rest.toUtf8();
    const QByteArray decoded = QByteArray::fromPercentEncoding(encoded);
    QString text = QString::fromUtf8(decoded);
    if (text.contains(QChar::ReplacementCharacter) && !rest.contains(QChar::ReplacementCharacter))
        text = rest; // escapes that are not UTF-8: keep the text as it was
    text = text.trimmed().toLower();
    if (!isValid(text))
        return std::nullopt;
    return text;
}

} // namespace orvane::RecordedAddress
