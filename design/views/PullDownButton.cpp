#include "design/views/PullDownButton.h"

#include <cmath>
#include <QMenu>
#include <QPainter>

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/BorderedButtonLook.h"
#include "design/views/ElidedLine.h"
#include "design/views/TextFit.h"

using namespace Qt::StringLiterals;

namespace orvane {

PullDownButton::PullDownButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void PullDownButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    updateGeometry();
    update();
}

namespace {

// textWidth's measure, kept: a layout asks for both size hints several times as a page is made.
int keptTextWidth(const QFont& font, const QString& text) {
    return int(std::ceil(lineAdvance(font, text)));
}

} // namespace

QSize PullDownButton::sizeHint() const {
    int width = padding + keptTextWidth(font(), text()) + gap + chevronSize + padding;
    if (!symbol_.isEmpty()) {
        width += symbolSize + gap;
    }
    return {width, BorderedButtonLook::height(fontMetrics())};
}

QSize PullDownButton::minimumSizeHint() const {
    const QSize full = sizeHint();
    return {full.width() - keptTextWidth(font(), text()) + fontMetrics().horizontalAdvance(u"…"_s),
            full.height()};
}

QRect PullDownButton::symbolRect() const {
    if (symbol_.isEmpty()) {
        return {};
    }
    return QRect(padding, (height() - symbolSize) / 2, symbolSize, symbolSize);
}

QRect PullDownButton::chevronRect() const {
    return QRect(width() - padding - chevronSize, (height() - chevronSize) / 2, chevronSize, chevronSize);
}

QRect PullDownButton::textRect() const {
    const int left = symbol_.isEmpty() ? padding : padding + symbolSize + gap;
    const int right = chevronRect().left() - gap;
    return QRect(left, 0, std::max(0, right - left), height());
}

void PullDownButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QPushButton::enterEvent(event);
}

void PullDownButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void PullDownButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool open = isDown() || (menu() && menu()->isVisible());
    const QPainterPath outline = BorderedButtonLook::outline(rect());
    painter.fillPath(outline, open       ? OrvaneColor::fillSelected()
                              : hovered_ ? OrvaneColor::fillHover()
                                         : OrvaneColor::background());
    BorderedButtonLook::drawOutline(painter, outline, hasFocus());

    const QColor ink = BorderedButtonLook::ink(isEnabled());
    const qreal ratio = devicePixelRatioF();
    if (!symbol_.isEmpty()) {
        painter.drawPixmap(symbolRect().topLeft(), OrvaneSymbols::pixmap(symbol_, symbolSize, ink, ratio));
    }
    painter.setFont(font());
    painter.setPen(ink);
    const QRect textArea = textRect();
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                     fittedText(QFontMetricsF(font(), this), text(), textArea.width()));
    BorderedButtonLook::drawChevron(painter, chevronRect().topLeft(), OrvaneColor::textSecondary(), this);
}

} // namespace orvane
