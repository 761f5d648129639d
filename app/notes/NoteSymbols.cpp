/*
 * Draws symbols by name, either straight onto a painter or into an icon. Both ways ask
 * OrvaneSymbols for a resource path first and turn to paintShape when there is none. Shapes drawn
 * for icons are kept under a key for later use, while paint draws them anew on each call.
 */
#include "app/notes/NoteSymbols.h"

#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "design/theme/OrvaneSymbols.h"

using namespace Qt::StringLiterals;

namespace orvane::NoteSymbols {

namespace {

// The shapes drawn here, inside a square, with strokes of about a twelfth of its side.
bool paintShape(QPainter& painter, const QRectF& box, const QString& symbol, const QColor& color) {
    // The largest square in the middle of the box: a box of 40 by 20 gives a side of 20, starting
    // 10 from the left.
    const qreal side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    // The inset leaves room for the half of each stroke that falls outside its path.
    const QRectF inner = square.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12);
    // At a side of 24 the pen is 2 wide; at 14 the division gives about 1.17, so the lower bound
    // of 1.2 applies and small symbols stay visible.
    QPen pen(color, std::max<qreal>(1.2, side / 12));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Saving here and restoring below gives the caller its pen, brush and render hints back, also
    // for a name that is not drawn.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    bool drawn = true;
    if (symbol == u"minus") {
        const qreal y = square.center().y();
        painter.drawLine(QPointF(inner.left() + side * 0.1, y), QPointF(inner.right() - side * 0.1, y));
    } else if (symbol == u"tablecells") {
        painter.drawRoundedRect(inner, side * 0.08, side * 0.08);
        const qreal third = inner.height() / 3;
        painter.drawLine(QPointF(inner.left(), inner.top() + third),
                         QPointF(inner.right(), inner.top() + third));
        painter.drawLine(QPointF(inner.left(), inner.top() + 2 * third),
                         QPointF(inner.right(), inner.top() + 2 * third));
        painter.drawLine(QPointF(inner.center().x(), inner.top()),
                         QPointF(inner.center().x(), inner.bottom()));
    } else if (symbol == u"square.grid.2x2") {
        const qreal gap = side * 0.12;
        // Two cells and the gap fill the inner width: with a side of 100, the inner width is 76,
        // the gap 12 and each cell 32.
        const qreal cell = (inner.width() - gap) / 2;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                painter.drawRoundedRect(QRectF(inner.left() + column * (cell + gap),
                                               inner.top() + row * (cell + gap), cell, cell),
                                        side * 0.05, side * 0.05);
            }
        }
    } else if (symbol == u"chart.line.uptrend.xyaxis") {
        QPainterPath axes;
        axes.moveTo(inner.topLeft());
        axes.lineTo(inner.bottomLeft());
        axes.lineTo(inner.bottomRight());
        painter.drawPath(axes);
        QPainterPath trend;
        // The y axis points down, so a point further up has more subtracted from the bottom.
        trend.moveTo(inner.left() + inner.width() * 0.2, inner.bottom() - inner.height() * 0.25);
        trend.lineTo(inner.left() + inner.width() * 0.45, inner.bottom() - inner.height() * 0.5);
        trend.lineTo(inner.left() + inner.width() * 0.65, inner.bottom() - inner.height() * 0.38);
        trend.lineTo(inner.right(), inner.top() + inner.height() * 0.1);
        painter.drawPath(trend);
    } else {
        drawn = false;
    }
    painter.restore();
    return drawn;
}

QPixmap pixmap(const QString& symbol, int size, const QColor& color, qreal ratio) {
    if (!OrvaneSymbols::resourcePath(symbol).isEmpty())
        return OrvaneSymbols::pixmap(symbol, size, color, ratio);
    // At least one pixel, since a pixmap of size zero is null and cannot be painted on. Size 14 at
    // ratio 2 gives 28.
    const int pixels = std::max(1, qRound(size * ratio));
    // A page's buttons are made again each time it is shown: each picture is drawn once.
    const QString key =
        u"orvane.note-symbol:%1:%2:%3:%4"_s.arg(symbol).arg(pixels).arg(color.rgba(), 0, 16).arg(ratio);
    // The key holds all that shapes the picture: name, pixel size, colour with its alpha, and
    // ratio. A new input to the drawing must go into the key too, or an older picture would be
    // returned for it.
    return OrvaneSymbols::kept(key, [&](bool) {
        QPixmap result(pixels, pixels);
        result.fill(Qt::transparent);
        {
            // The drawing is measured in raw pixels, so the ratio is set after the painter has
            // ended. Set earlier, it would scale the shape beyond the pixmap.
            QPainter painter(&result);
            paintShape(painter, QRectF(0, 0, pixels, pixels), symbol, color);
        }
        result.setDevicePixelRatio(ratio);
        return result;
    });
}

} // namespace

void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color) {
    if (OrvaneSymbols::resourcePath(symbol).isEmpty()) {
        paintShape(painter, rect, symbol, color);
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The size is cut to whole units, and the picture is centred by that size: in a square of 15.5
    // it is 15 wide with 0.25 free on each side.
    const int size = int(std::min(rect.width(), rect.height()));
    const QPixmap picture = OrvaneSymbols::pixmap(symbol, size, color, ratio);
    painter.drawPixmap(QPointF(rect.center().x() - size / 2.0, rect.center().y() - size / 2.0), picture);
}

QIcon icon(const QString& symbol, const QColor& color, int size) {
    QIcon result;
    // Two pictures let QIcon choose the sharper one for normal and for high-density screens.
    result.addPixmap(pixmap(symbol, size, color, 1.0));
    result.addPixmap(pixmap(symbol, size, color, 2.0));
    return result;
}

} // namespace orvane::NoteSymbols
