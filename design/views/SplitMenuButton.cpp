/*
 * Paints a button of two parts and decides which part the pointer acts on. A strip of fixed width
 * at the right edge belongs to the menu, and the same rectangles serve both for hit tests and for
 * drawing. The enter, move and leave handlers keep the hovered part in one number, which painting
 * turns into a tint.
 */
#include "design/views/SplitMenuButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/BorderedButtonLook.h"
#include "design/views/TextFit.h"

namespace orvane {

SplitMenuButton::SplitMenuButton(const QString& text, QWidget* parent)
    : QToolButton(parent) {
    setText(text);
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // Without tracking, moves arrive only while a mouse button is held, and the highlight would
    // not pass between the parts.
    setMouseTracking(true);
}

// A text 50 wide gives 12 + 50 + 12 + 24 = 98; `textRect` takes the same amounts off again and is
// left with exactly 50.
QSize SplitMenuButton::sizeHint() const {
    return {padding + textWidth(QFontMetricsF(font()), text()) + padding + menuWidth,
            BorderedButtonLook::height(fontMetrics())};
}

QSize SplitMenuButton::minimumSizeHint() const {
    return sizeHint();
}

QRect SplitMenuButton::menuRect() const {
    return QRect(width() - menuWidth, 0, menuWidth, height());
}

QRect SplitMenuButton::textRect() const {
    return QRect(padding, 0, std::max(0, width() - menuWidth - 2 * padding), height());
}

// A press that opens the menu does not reach the base class, so it does not start a click of the
// button's own action. With no menu set, the chevron part behaves like the rest of the button.
void SplitMenuButton::mousePressEvent(QMouseEvent* event) {
    // The whole chevron part opens the menu, not only the platform's narrow strip of it.
    if (event->button() == Qt::LeftButton && menu() && menuRect().contains(event->position().toPoint())) {
        // Returns only once the menu has closed.
        showMenu();
        return;
    }
    QToolButton::mousePressEvent(event);
}

// The part is worked out on entry, so the right one lights before the first move.
void SplitMenuButton::enterEvent(QEnterEvent* event) {
    hovered_ = menuRect().contains(event->position().toPoint()) ? 2 : 1;
    update();
    QToolButton::enterEvent(event);
}

void SplitMenuButton::leaveEvent(QEvent* event) {
    hovered_ = 0;
    update();
    QToolButton::leaveEvent(event);
}

void SplitMenuButton::mouseMoveEvent(QMouseEvent* event) {
    const int part = menuRect().contains(event->position().toPoint()) ? 2 : 1;
    if (part != hovered_) {
        hovered_ = part;
        update();
    }
    QToolButton::mouseMoveEvent(event);
}

void SplitMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = BorderedButtonLook::outline(rect());
    painter.fillPath(shape, OrvaneColor::background());
    // Each part lights on its own: the action under the pointer, the menu while it is open.
    const bool menuOpen = menu() && menu()->isVisible();
    // Pressed wins over hovered, and a disabled button gets neither. The clip keeps the
    // rectangular tint inside the button's outline.
    const auto tint = [&](const QRect& part, bool pressed, bool hovered) {
        if (!isEnabled() || (!pressed && !hovered))
            return;
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(part, pressed ? OrvaneColor::fillSelected() : OrvaneColor::fillHover());
        painter.restore();
    };
    // An open menu keeps the text part from showing as pressed.
    tint(QRect(0, 0, width() - menuWidth, height()), isDown() && !menuOpen, hovered_ == 1);
    tint(menuRect(), menuOpen, hovered_ == 2);
    BorderedButtonLook::drawOutline(painter, shape, hasFocus());
    painter.setPen(QPen(OrvaneColor::borderStrong(), 1));
    // The half pixel centres the line on one column: at width 98 it runs at 74.5 and fills column
    // 74 instead of blurring over two.
    const qreal divider = width() - menuWidth + 0.5;
    painter.drawLine(QPointF(divider, 4), QPointF(divider, height() - 4));

    const QColor ink = BorderedButtonLook::ink(isEnabled());
    painter.setFont(font());
    painter.setPen(ink);
    const QRect textArea = textRect();
    painter.drawText(textArea, Qt::AlignCenter,
                     fittedText(QFontMetricsF(font(), this), text(), textArea.width()));
    const QRect menuArea = menuRect();
    // `center()` rounds down: for columns 74 to 97 it gives 85, and the added 1 makes it 86, the
    // middle of the 24 columns.
    const QPoint chevron(menuArea.center().x() - chevronSize / 2 + 1, (height() - chevronSize) / 2);
    BorderedButtonLook::drawChevron(painter, chevron, BorderedButtonLook::chevronInk(isEnabled()), this);
}

} // namespace orvane
