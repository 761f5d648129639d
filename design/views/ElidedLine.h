#pragma once

#include <Qt>

class QColor;
class QFont;
class QPainter;
class QRect;
class QString;

namespace orvane {

// Draws one line of text in the painter's font and pen, cut with "…" (or at the `elide` side)
// to the width of `rect`, aligned in it as `alignment` says and centred vertically, as
// QPainter::drawText draws an elided text. The cut text and its glyphs are kept for the texts
// drawn last, so rows painted again (a section visited again, a scroll back) are not measured
// and shaped again. Main thread only.
void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text,
                    Qt::Alignment alignment = Qt::AlignLeft, Qt::TextElideMode elide = Qt::ElideRight);
// Draws `text` as QPainter::drawText(rect, flags, text) does when it is one line of plain
// text placed by alignment alone, from the glyphs kept as above; false, drawing nothing, for
// any other text or flags (wrapping, mnemonics, tabs, several lines, right to left).
bool drawTextLine(QPainter& painter, const QRect& rect, int flags, const QString& text);
// drawElidedLine left-aligned, in `font` and `color` (which the painter keeps afterwards).
void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    const QColor& color);

} // namespace orvane
