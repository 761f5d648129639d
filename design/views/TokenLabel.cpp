#include "design/views/TokenLabel.h"

#include <QPainter>

#include "design/theme/OrvaneAppearance.h"
#include "design/views/ElidedLine.h"

namespace orvane {

TokenLabel::TokenLabel(const QString& text, const QFont& font, std::function<QColor()> color, QWidget* parent)
    : QLabel(text, parent)
    , color_(std::move(color)) {
    setFont(font);
    setTextFormat(Qt::PlainText);
    applyColor();
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, &TokenLabel::applyColor);
}

void TokenLabel::setColorSource(std::function<QColor()> color) {
    color_ = std::move(color);
    applyColor();
}

void TokenLabel::setElided(bool elided) {
    elided_ = elided;
    setWordWrap(false);
    updateGeometry();
}

QSize TokenLabel::minimumSizeHint() const {
    if (!elided_) {
        return QLabel::minimumSizeHint();
    }
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("…")) + 2, metrics.height()};
}

void TokenLabel::paintEvent(QPaintEvent* event) {
    if (!elided_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    if ((alignment() & Qt::AlignVertical_Mask) == Qt::AlignVCenter && !(alignment() & Qt::AlignJustify) &&
        layoutDirection() == Qt::LeftToRight) {
        drawElidedLine(painter, contentsRect(), text(), alignment() & Qt::AlignHorizontal_Mask);
        return;
    }
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    painter.drawText(contentsRect(), int(alignment()), shown);
}

void TokenLabel::applyColor() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color_ ? color_() : QColor());
    setPalette(palette);
}

} // namespace orvane
