/*
 * Puts dictated words into existing text without splitting a visible character or gluing words
 * together, and cuts a live transcript into tiers by word count. Positions come in and go out as
 * grapheme clusters, while QString works in code units; clusterBounds() is the table that converts
 * between them.
 */
#include "kit/speech/TranscriptInsertion.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace orvane {

namespace {

// The offsets in code units where each grapheme cluster begins, and the text's end.
QList<qsizetype> clusterBounds(const QString& text) {
    QList<qsizetype> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1 && finder.position() <= text.size())
        if (finder.position() > 0)
            bounds << finder.position();
    // The end must be listed exactly once, since the cluster count is the number of bounds minus
    // one; empty text keeps the single bound 0.
    if (bounds.last() != text.size())
        bounds << text.size();
    return bounds;
}

qsizetype clusterCount(const QString& text) {
    return text.isEmpty() ? 0 : clusterBounds(text).size() - 1;
}

QString withoutTrailingSpace(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

TranscriptInsertion::Result TranscriptInsertion::insert(const QString& text,
                                                        std::optional<Selection> selection,
                                                        const QString& transcript) {
    const QString words = transcript.trimmed();
    if (words.isEmpty())
        return {text, selection ? selection->end : clusterCount(text)};
    if (text.trimmed().isEmpty())
        return {words, clusterCount(words)};
    if (!selection) {
        const QString value = withoutTrailingSpace(text) + QStringLiteral("\n\n") + words;
        return {value, clusterCount(value)};
    }
    const QList<qsizetype> bounds = clusterBounds(text);
    const qsizetype count = bounds.size() - 1;
    const qsizetype lower = selection->start < 0 ? 0 : std::min(selection->start, count);
    // Both ends are clamped to valid indices of the bounds, and an end before the start is raised
    // to it: 5 to 2 in ten characters becomes a caret at 5 and replaces nothing.
    const qsizetype upper = std::max(std::min(selection->end, count), lower);
    const QString before = text.left(bounds[lower]);
    const QString after = text.mid(bounds[upper]);
    QString piece = words;
    if (!before.isEmpty() && !before.back().isSpace())
        piece.prepend(u' ');
    if (!after.isEmpty() && !after.front().isSpace())
        piece.append(u' ');
    // The added spaces count towards the cursor: "x" at caret 2 of "ab cd" gives "ab x cd" and
    // cursor 4.
    return {before + piece + after, lower + clusterCount(piece)};
}

TranscriptCascade::TranscriptCascade(const QString& text) {
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const qsizetype n = words.size();
    // Tiers fill from the newest word backwards: 40 words split into 10, 18 and 12, while 15 split
    // into 0, 3 and 12.
    const qsizetype latestStart = std::max<qsizetype>(0, n - latestWordCount);
    const qsizetype middleStart = std::max<qsizetype>(0, latestStart - middleWordCount);
    older = words.mid(0, middleStart).join(u' ');
    middle = words.mid(middleStart, latestStart - middleStart).join(u' ');
    latest = words.mid(latestStart).join(u' ');
}

} // namespace orvane
