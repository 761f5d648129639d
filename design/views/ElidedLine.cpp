#include "design/views/ElidedLine.h"

#include <optional>
#include <QCache>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QStaticText>
#include <QString>
#include <QTextLayout>

namespace orvane {

namespace {

// In characters: a few thousand cells' texts, the rows of several pages.
constexpr int heldCharacters = 200'000;

QCache<QString, QStaticText>& keptLines() {
    static QCache<QString, QStaticText> cache(heldCharacters);
    return cache;
}

// The resolution a font measured for no device is measured at, as Qt takes it.
int defaultDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 100;
}

QCache<QString, qreal>& keptAdvances() {
    static QCache<QString, qreal> cache(heldCharacters);
    return cache;
}

QString lineKey(const QFont& font, int dpi, int width, Qt::TextElideMode elide, const QString& text) {
    return font.key() + u'\n' + QString::number(dpi) + u'\n' + QString::number(width) + u'\n' +
           QString::number(int(elide)) + u'\n' + text;
}

// The painter draws a static text from the layout it was prepared with while the two
// transforms differ by no more than a translation; prepared for the painter's own transform,
// with its translation, it would be laid out a second time as it is first drawn.
QTransform withoutTranslation(const QTransform& transform) {
    return QTransform(transform.m11(), transform.m12(), transform.m13(), transform.m21(), transform.m22(),
                      transform.m23(), 0, 0, transform.m33());
}

// A text drawText lays out as one run of plain text from the left: no mnemonic, tab or line
// break or length variants, nothing running right to left.
bool isPlainText(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'&' || u == 0x9c || u == u'\n' || u == u'\r' || u == u'\t' || u == QChar::LineSeparator ||
            u == QChar::ParagraphSeparator || c.isHighSurrogate() || c.direction() == QChar::DirR ||
            c.direction() == QChar::DirAL)
            return false;
    }
    return true;
}

// One line of plain text laid out as QPainter::drawText(rect, flags, text) lays it out, with its
// glyphs kept: a view measures it and draws it from one shaping.
struct LaidLine {
    QTextLayout layout;
    // As QFontMetricsF::horizontalAdvance measures it: where drawText starts a line placed
    // from the right or centred.
    qreal advance = 0;
    // The width and height drawText places the line's bounds by.
    qreal width = 0;
    qreal height = 0;
};

// In characters and a few more for each line: the drawn views of several pages.
constexpr int laidCharacters = 20'000;
constexpr int laidLineCost = 64;

QCache<QString, LaidLine>& laidLines() {
    static QCache<QString, LaidLine> cache(laidCharacters);
    return cache;
}

// `text` in `font` on `device` (the screen for none), laid out once, or none for a text that is
// not plain (isPlainText) or too long to keep.
const LaidLine* laidLine(const QFont& font, const QString& text, const QPaintDevice* device) {
    if (text.size() > laidCharacters / 4 || !isPlainText(text))
        return nullptr;
    const QString key = lineKey(font, device ? device->logicalDpiY() : defaultDpi(), -1, Qt::ElideNone, text);
    if (const LaidLine* held = laidLines().object(key))
        return held;
    auto* line = new LaidLine;
    line->layout.setText(text);
    line->layout.setFont(device ? QFont(font, device) : font);
    QTextOption option(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    line->layout.setTextOption(option);
    line->layout.setCacheEnabled(true);
    line->layout.beginLayout();
    QTextLine laid = line->layout.createLine();
    laid.setLineWidth(0x01000000);
    laid.setPosition(QPointF(0, 0));
    line->layout.endLayout();
    line->advance = laid.horizontalAdvance();
    line->width = laid.naturalTextWidth();
    // drawText centres by the line's own height, not rounded up as QTextLine::height is.
    line->height = laid.ascent() + laid.descent();
    laidLines().insert(key, line, int(text.size()) + laidLineCost);
    return line;
}

// Where drawText places the bounds of `line` in `box` by the alignment in `flags`.
QRectF placedBounds(const LaidLine& line, const QRectF& box, int flags) {
    qreal x = box.x();
    if (flags & Qt::AlignRight)
        x += box.width() - line.width;
    else if (flags & Qt::AlignHCenter)
        x += (box.width() - line.width) / 2;
    qreal y = box.y();
    if (flags & Qt::AlignBottom)
        y += box.height() - line.height;
    else if (flags & Qt::AlignVCenter)
        y += (box.height() - line.height) / 2;
    return {x, y, line.width, line.height};
}

// The line as drawn, cut to `width` at the `elide` side (whole for a width below 0). A text
// measured already (lineAdvance) whose width fits is not measured again to be cut: it is left
// whole, as QFontMetrics::elidedText leaves a text whose width is within the width.
const QStaticText& preparedLine(QPainter& painter, const QString& text, int width, Qt::TextElideMode elide) {
    const QFont& font = painter.font();
    const int dpi = painter.device()->logicalDpiY();
    const QString key = lineKey(font, dpi, width, elide, text);
    if (const QStaticText* held = keptLines().object(key))
        return *held;
    QString shown = text;
    if (width >= 0) {
        const QString measured = lineKey(font, dpi, -1, Qt::ElideNone, text);
        std::optional<qreal> advance;
        if (const LaidLine* laid = laidLines().object(measured))
            advance = laid->advance;
        else if (const qreal* kept = keptAdvances().object(measured))
            advance = *kept;
        if (text.contains(QChar(0x9c)) || !advance || *advance > width)
            shown = QFontMetrics(font, painter.device()).elidedText(text, elide, width);
    }
    auto* line = new QStaticText(shown);
    line->setTextFormat(Qt::PlainText);
    line->prepare(withoutTranslation(painter.transform()), font);
    keptLines().insert(key, line, int(text.size()) + 1);
    return *keptLines().object(key);
}

// Places the line in `rect` as QPainter::drawText places one line: by the horizontal and
// vertical alignment, clipped to the rectangle only when it does not fit.
void drawPrepared(QPainter& painter, const QRect& rect, const QStaticText& line, int alignment) {
    const QSizeF size = line.size();
    qreal x = rect.x();
    if (alignment & Qt::AlignRight)
        x = rect.x() + rect.width() - size.width();
    else if (alignment & Qt::AlignHCenter)
        x = rect.x() + (rect.width() - size.width()) / 2;
    qreal y = rect.y();
    if (alignment & Qt::AlignBottom)
        y = rect.y() + rect.height() - size.height();
    else if (alignment & Qt::AlignVCenter)
        y = rect.y() + (rect.height() - size.height()) / 2;
    if ((alignment & Qt::TextDontClip) || (size.width() <= rect.width() && size.height() <= rect.height())) {
        painter.drawStaticText(QPointF(x, y), line);
        return;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawStaticText(QPointF(x, y), line);
    painter.restore();
}

// The flags of drawText that only place one line of plain text: none wraps, justifies or reads
// several lines (tabs, which a label asks to expand, are not plain text). A label also asks for
// its text laid out left to right, as the line is.
constexpr int placingFlags = (Qt::AlignHorizontal_Mask & ~Qt::AlignJustify) | Qt::AlignTop | Qt::AlignBottom |
                             Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic |
                             Qt::TextHideMnemonic | Qt::TextExpandTabs | Qt::TextForceLeftToRight;

// What drawText does beyond placing one line of plain text: wrapping, tabs, mnemonics,
// several lines, justification, a text or painter running right to left.
bool isPlainLine(const QPainter& painter, int flags, const QString& text) {
    if ((flags & ~placingFlags) != 0 || painter.layoutDirection() == Qt::RightToLeft)
        return false;
    return isPlainText(text);
}

} // namespace

void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment,
                    Qt::TextElideMode elide) {
    if (text.isEmpty() || rect.width() <= 0)
        return;
    drawPrepared(painter, rect, preparedLine(painter, text, rect.width(), elide),
                 int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

bool drawTextLine(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    const QFont& font = painter.font();
    if (!isPlainLine(painter, flags, text) || font.underline() || font.overline() || font.strikeOut())
        return false;
    if (text.isEmpty())
        return true;
    const LaidLine* line = laidLine(font, text, painter.device());
    if (!line)
        return false;
    const QRectF box(rect);
    const QRectF bounds = placedBounds(*line, box, flags);
    // The bounds decide the clip; the line itself starts where its advance puts it.
    qreal x = box.x();
    if (flags & Qt::AlignRight)
        x += box.width() - line->advance;
    else if (flags & Qt::AlignHCenter)
        x += (box.width() - line->advance) / 2;
    const bool clip = !(flags & Qt::TextDontClip) && !box.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    line->layout.lineAt(0).draw(&painter, QPointF(x, bounds.y()));
    if (clip)
        painter.restore();
    return true;
}

void drawLine(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    if (!drawTextLine(painter, rect, flags, text))
        painter.drawText(rect, flags, text);
}

std::optional<QSize> lineBoundingSize(const QFont& font, const QRect& box, int flags, const QString& text,
                                      const QPaintDevice* device) {
    const LaidLine* line =
        (flags & ~placingFlags) == 0 && !text.isEmpty() ? laidLine(font, text, device) : nullptr;
    if (!line)
        return std::nullopt;
    return placedBounds(*line, QRectF(box), flags).toAlignedRect().size();
}

qreal lineAdvance(const QFont& font, const QString& text, const QPaintDevice* device) {
    if (const LaidLine* line = laidLine(font, text, device))
        return line->advance;
    const QString key = lineKey(font, device ? device->logicalDpiY() : defaultDpi(), -1, Qt::ElideNone, text);
    if (const qreal* held = keptAdvances().object(key))
        return *held;
    const qreal advance = device ? QFontMetricsF(font, device).horizontalAdvance(text)
                                 : QFontMetricsF(font).horizontalAdvance(text);
    keptAdvances().insert(key, new qreal(advance), int(text.size()) + 1);
    return advance;
}

QString elidedLine(const QFont& font, const QString& text, int width, const QPaintDevice* device,
                   Qt::TextElideMode elide) {
    // What elidedText leaves whole at any width, a single character, and a text holding
    // variants, which it reads otherwise, are left to it.
    if (text.size() <= 1)
        return text;
    if (!text.contains(QChar(0x9c)) && lineAdvance(font, text, device) <= width)
        return text;
    return device ? QFontMetrics(font, device).elidedText(text, elide, width)
                  : QFontMetrics(font).elidedText(text, elide, width);
}

void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    drawElidedLine(painter, rect, text);
}

} // namespace orvane
