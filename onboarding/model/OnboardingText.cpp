/*
 * Trims, counts and cuts text for the sign-up checks, working in grapheme clusters so that a
 * letter with its accent counts as one.
 */
#include "onboarding/model/OnboardingText.h"

#include "api/core/TextTrim.h"

#include <QTextBoundaryFinder>

namespace orvane {

namespace {

// The space separator category also covers the no-break space; control characters such as tab are
// outside it and need the explicit ranges.
bool isTrimmed(QChar c) {
    const char16_t u = c.unicode();
    return c.category() == QChar::Separator_Space || (u >= 0x09 && u <= 0x0D) || u == 0x85 || u == 0x2028 ||
           u == 0x2029;
}

} // namespace

QString trimmedText(const QString& text) {
    return trimmedWhere(text, isTrimmed);
}

std::optional<QString> trimmedOrNil(const QString& text) {
    QString trimmed = trimmedText(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// Text shorter than count comes back whole, and a count of zero or less gives an empty string. The
// cut falls on a cluster boundary, so no surrogate pair is split.
QString graphemePrefix(const QString& text, qsizetype count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype taken = 0;
    qsizetype position = 0;
    while (taken < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            return text;
        position = next;
        ++taken;
    }
    return text.left(position);
}

} // namespace orvane
