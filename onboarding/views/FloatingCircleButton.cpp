#include "onboarding/views/FloatingCircleButton.h"

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"

#include <QPainter>

namespace orvane {

FloatingCircleButton::FloatingCircleButton(const QString& symbol, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol) {
    setAccessibleName(label);
    setToolTip(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(32, 32);
}

void FloatingCircleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OrvaneColor::hairline(), 1));
    painter.setBrush(underMouse() ? OrvaneColor::fillHover() : OrvaneColor::background());
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    const QPixmap glyph = OrvaneSymbols::icon(m_symbol, OrvaneColor::textPrimary(), 14).pixmap(14, 14);
    painter.drawPixmap(QRect(9, 9, 14, 14), glyph);
}

} // namespace orvane
