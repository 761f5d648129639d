#include "design/views/ElidedLine.h"

#include <QCache>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QStaticText>
#include <QString>

namespace orvane {

namespace {

// In characters: a few thousand cells' texts, the rows of several pages.
constexpr int heldCharacters = 200'000;

struct Line {
    QStaticText text;
    // The height QPainter::drawText centres: the line's ascent and descent.
    qreal height = 0;
};

const Line& preparedLine(QPainter& painter, const QString& text, int width, Qt::TextElideMode elide) {
    static QCache<QString, Line> cache(heldCharacters);
    const QFont& font = painter.font();
    const QString key =
        font.key() + u'\n' + QString::number(width) + u'\n' + QString::number(int(elide)) + u'\n' + text;
    if (const Line* held = cache.object(key))
        return *held;
    auto* line = new Line;
    line->text.setText(QFontMetrics(font, painter.device()).elidedText(text, elide, width));
    line->text.setTextFormat(Qt::PlainText);
    line->text.prepare(painter.transform(), font);
    const QFontMetricsF metrics(font, painter.device());
    line->height = metrics.ascent() + metrics.descent();
    cache.insert(key, line, int(text.size()) + 1);
    return *cache.object(key);
}

} // namespace

void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment,
                    Qt::TextElideMode elide) {
    if (text.isEmpty() || rect.width() <= 0)
        return;
    const Line& line = preparedLine(painter, text, rect.width(), elide);
    const qreal width = line.text.size().width();
    qreal x = rect.x();
    if (alignment & Qt::AlignRight)
        x = rect.x() + rect.width() - width;
    else if (alignment & Qt::AlignHCenter)
        x = rect.x() + (rect.width() - width) / 2;
    const qreal y = rect.y() + (rect.height() - line.height) / 2;
    // drawText clips to its rectangle; only a line taller or wider than the cell needs it.
    if (width <= rect.width() && line.height <= rect.height()) {
        painter.drawStaticText(QPointF(x, y), line.text);
        return;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawStaticText(QPointF(x, y), line.text);
    painter.restore();
}

void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    drawElidedLine(painter, rect, text);
}

} // namespace orvane
