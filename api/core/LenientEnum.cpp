/*
 * Builds a readable title from a wire value by splitting it at underscores and hyphens, recasing
 * only the first piece and joining the pieces with single spaces.
 */
#include "api/core/LenientEnum.h"

#include <QStringList>

namespace orvane {

namespace {

// Each white-space-delimited word: first character upper case, the rest lower case.
QString capitalizedWords(const QString& text) {
    QString out = text;
    bool atWordStart = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isSpace()) {
            atWordStart = true;
            continue;
        }
        out[i] = atWordStart ? c.toUpper() : c.toLower();
        atWordStart = false;
    }
    return out;
}

} // namespace

QString lenientDisplayTitle(const QString& wireValue) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= wireValue.size(); ++i) {
        // The end of the text counts as a separator, which closes the last piece; testing it first
        // keeps at(i) in range.
        if (i == wireValue.size() || wireValue.at(i) == QLatin1Char('_') ||
            wireValue.at(i) == QLatin1Char('-')) {
            if (i > start)
                parts.append(wireValue.mid(start, i - start));
            start = i + 1;
        }
    }
    // Empty or separator-only text comes back unchanged; first() below needs a non-empty list.
    if (parts.isEmpty())
        return wireValue;
    parts.first() = capitalizedWords(parts.first());
    return parts.join(QLatin1Char(' '));
}

} // namespace orvane
