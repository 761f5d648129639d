/*
 * Draws a round arrow button by hand and runs the given action when it is clicked. QAbstractButton
 * supplies the pressed state and the click, while the enter and leave handlers record hovering;
 * paintEvent combines these to choose the fill.
 */
#include "app/assistant/chat/ScrollToBottomPill.h"

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

#include <QPainter>

namespace orvane {

ScrollToBottomPill::ScrollToBottomPill(std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_action(std::move(action)) {
    setAccessibleName(tr("Scroll to the latest message"));
    setToolTip(accessibleName());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    // An empty std::function throws when called, so a pill made without an action must be checked
    // for here.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

QSize ScrollToBottomPill::sizeHint() const {
    return {diameter, diameter};
}

void ScrollToBottomPill::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ScrollToBottomPill::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ScrollToBottomPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset keeps the 1-wide outline inside the widget: at 28 across, the path runs
    // from 0.5 to 27.5 and the stroke from 0 to 28.
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A raised glass-like disc: the panel surface, a hairline and a darker fill when pressed.
    QColor fill = OrvaneColor::surface();
    // Pressed is tested first, since the pointer is normally hovering during a press too.
    if (isDown())
        fill = OrvaneColor::fillSelected();
    else if (m_hovered)
        fill = OrvaneColor::fillHover();
    painter.setBrush(fill);
    painter.setPen(QPen(OrvaneColor::borderStrong(), 1));
    painter.drawEllipse(circle);
    const int symbolSize = QFontMetrics(OrvaneFont::body(QFont::Medium)).ascent();
    const QPixmap arrow = OrvaneSymbols::pixmap(QStringLiteral("arrow.down"), symbolSize,
                                                OrvaneColor::textStrong(), devicePixelRatioF());
    // The pixmap's size is in device pixels, so it is divided by its ratio before centring: 32
    // pixels at ratio 2 show as 16, leaving 6 on each side.
    const QSizeF shown = QSizeF(arrow.size()) / arrow.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0), arrow);
}

} // namespace orvane
