#include "design/views/TokenLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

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

bool TokenLabel::isCut() const {
    return elided_ && fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

bool TokenLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && elided_ && toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (isCut())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

// A label measures its text three times for its size hints (at its natural width, at no width
// and at any width) and again whenever its hints are asked for after a change. For plain text
// on one line placed from its left, all three are the same measure: it is taken once here, as
// the label takes it, and kept until what it depends on changes.
std::optional<QSize> TokenLabel::oneLineSize() const {
    // A label showing a pixmap, picture or movie has no text: setting one clears it.
    const QString text = this->text();
    if (text.isEmpty() || wordWrap() || textFormat() != Qt::PlainText || buddy() != nullptr ||
        (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
        return std::nullopt;
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const Qt::Alignment align = QStyle::visualAlignment(direction, alignment());
    // Placed from the right or justified, the measure depends on the width it is taken at.
    if (align & (Qt::AlignRight | Qt::AlignJustify))
        return std::nullopt;
    ensurePolished();
    if (measured_ && measured_->text == text && measured_->font == font() && measured_->alignment == align &&
        measured_->margin == margin() && measured_->indent == indent() &&
        measured_->contents == contentsMargins() && measured_->minimum == minimumSize())
        return measured_->size;
    const QFontMetrics metrics = fontMetrics();
    const QMargins contents = contentsMargins();
    int horizontal = 2 * margin();
    int vertical = horizontal;
    int indentation = indent();
    if (indentation < 0 && frameWidth() != 0)
        indentation = metrics.horizontalAdvance(u'x') - margin() * 2;
    if (indentation > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            horizontal += indentation;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            vertical += indentation;
    }
    const int flags = int((align | Qt::TextExpandTabs) & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    const int width = 2000 - horizontal - contents.left() - contents.right();
    const QSize bounds = metrics.boundingRect(0, 0, width, 2000, flags, text).size();
    const QSize size = QSize(bounds.width() + horizontal + contents.left() + contents.right(),
                             bounds.height() + vertical + contents.top() + contents.bottom())
                           .expandedTo(minimumSize());
    measured_ = Measured{text, font(), align, margin(), indent(), contents, minimumSize(), size};
    return size;
}

QSize TokenLabel::sizeHint() const {
    if (const std::optional<QSize> line = oneLineSize())
        return *line;
    return QLabel::sizeHint();
}

QSize TokenLabel::minimumSizeHint() const {
    if (!elided_) {
        if (const std::optional<QSize> line = oneLineSize())
            return *line;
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
