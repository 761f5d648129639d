/*
 * Gives self-painting bordered buttons their measures, colours and strokes; nothing is stored
 * between calls, so the caller passes the path from outline() on to drawOutline() with its current
 * focus.
 */
#include "design/views/BorderedButtonLook.h"

#include <algorithm>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

using namespace Qt::StringLiterals;

namespace orvane::BorderedButtonLook {

int height(const QFontMetrics& metrics) {
    return std::max(26, metrics.height() + 10);
}

QPainterPath outline(const QRect& rect) {
    QPainterPath shape;
    // The 1-wide pen reaches half a unit to each side of the path, so the inset keeps the line
    // within the rectangle: 100 by 26 gives a path of 99 by 25.
    shape.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::sm, OrvaneRadius::sm);
    return shape;
}

void drawOutline(QPainter& painter, const QPainterPath& outline, bool focused) {
    painter.setPen(QPen(focused ? OrvaneColor::accent() : OrvaneColor::borderStrong(), 1));
    // Otherwise drawPath would also fill the shape with the painter's current brush.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

QColor ink(bool enabled) {
    return enabled ? OrvaneColor::textPrimary() : OrvaneColor::textTertiary();
}

QColor chevronInk(bool enabled) {
    return enabled ? OrvaneColor::textSecondary() : OrvaneColor::textTertiary();
}

void drawChevron(QPainter& painter, QPoint at, const QColor& color, const QWidget* button) {
    painter.drawPixmap(
        at, OrvaneSymbols::pixmap(u"chevron.down"_s, chevronSize, color, button->devicePixelRatioF()));
}

} // namespace orvane::BorderedButtonLook
