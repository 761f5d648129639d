#include "design/views/ElidedLine.h"

#include <QCache>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QStaticText>
#include <QString>

namespace orvane {

namespace {

// In characters: a few thousand cells' texts, the rows of several pages.
constexpr int heldCharacters = 200'000;

// The line as drawn, cut to `width` at the `elide` side (whole for a width below 0).
const QStaticText& preparedLine(QPainter& painter, const QString& text, int width, Qt::TextElideMode elide) {
    static QCache<QString, QStaticText> cache(heldCharacters);
    const QFont& font = painter.font();
    const QString key =
        font.key() + u'\n' + QString::number(width) + u'\n' + QString::number(int(elide)) + u'\n' + text;
    if (const QStaticText* held = cache.object(key))
        return *held;
    auto* line = new QStaticText(
        width < 0 ? text : QFontMetrics(font, painter.device()).elidedText(text, elide, width));
    line->setTextFormat(Qt::PlainText);
    line->prepare(painter.transform(), font);
    cache.insert(key, line, int(text.size()) + 1);
    return *cache.object(key);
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

// What drawText does beyond placing one line of plain text: wrapping, tabs, mnemonics,
// several lines, justification, a text or painter running right to left.
bool isPlainLine(const QPainter& painter, int flags, const QString& text) {
    constexpr int lineFlags = Qt::AlignHorizontal_Mask & ~Qt::AlignJustify;
    constexpr int placing = lineFlags | Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter |
                            Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic |
                            Qt::TextHideMnemonic;
    if ((flags & ~placing) != 0 || painter.layoutDirection() == Qt::RightToLeft)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'&' || u == u'\n' || u == u'\r' || u == u'\t' || u == QChar::LineSeparator ||
            u == QChar::ParagraphSeparator || c.isHighSurrogate() || c.direction() == QChar::DirR ||
            c.direction() == QChar::DirAL)
            return false;
    }
    return true;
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
    if (!isPlainLine(painter, flags, text))
        return false;
    if (!text.isEmpty())
        drawPrepared(painter, rect, preparedLine(painter, text, -1, Qt::ElideNone), flags);
    return true;
}

void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    drawElidedLine(painter, rect, text);
}

} // namespace orvane
