#pragma once

#include <Qt>

class QColor;
class QFont;
class QPaintDevice;
class QPainter;
class QRect;
class QRectF;
class QSize;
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
// The same for QPainter::drawText(rect, flags, text) with a box on fractions of a pixel.
bool drawTextLine(QPainter& painter, const QRectF& rect, int flags, const QString& text);
// QPainter::drawText(rect, flags, text): from the kept glyphs when drawTextLine takes it, else
// by drawText itself. Views made anew on each visit draw the same lines again.
void drawTextKept(QPainter& painter, const QRect& rect, int flags, const QString& text);
// The width of `text` on one line in `font` on `device` (the screen's resolution for none), as
// QFontMetricsF::horizontalAdvance measures it, kept for the texts measured last: a view
// measured for its size and again as it paints, and the cut of a line drawn above, take it
// from one measure.
qreal lineAdvance(const QFont& font, const QString& text, const QPaintDevice* device = nullptr);
// `text` cut to `width` at the `elide` side as QFontMetrics(font, device).elidedText cuts it; a
// text whose width (lineAdvance) fits is left whole without being measured again.
QString elidedLine(const QFont& font, const QString& text, int width, const QPaintDevice* device = nullptr,
                   Qt::TextElideMode elide = Qt::ElideRight);
// The height of `text` wrapped at words to `width` in `font`, as QFontMetrics(font).boundingRect
// with Qt::TextWordWrap gives it; 0 for no text, and a width under 40 measured as 40 (a list asks
// before it has its width). Kept as the advances are: a list asks each row's height several
// times as it lays out, and a page made anew on each visit asks again for the same texts.
int wrappedTextHeight(const QFont& font, const QString& text, int width);
// The size a label of plain text on one line, placed from its left, measures for `text`; kept,
// as a page made anew measures the same texts on each visit.
QSize lineBox(const QFont& font, const QString& text);
// drawElidedLine left-aligned, in `font` and `color` (which the painter keeps afterwards).
void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    const QColor& color);

} // namespace orvane
