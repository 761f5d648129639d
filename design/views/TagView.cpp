/*
 * Measures and draws a small rounded tag, as a widget or straight onto another view's painter. The
 * static measuring and painting work from their arguments alone; the widget keeps its text, tone
 * and dot colour and passes them on. Painting measures the tag again the same way as the size
 * hint, so the box fills the space asked for.
 */
#include "design/views/TagView.h"

#include <QPainter>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TextFit.h"

namespace orvane {

namespace {

constexpr int horizontalPadding = 7;
constexpr int dotSize = 6;
constexpr int dotGap = 5;

QFont tagFont() {
    return OrvaneFont::caption(QFont::Medium);
}

} // namespace

TagView::TagView(const QString& text, std::optional<OrvaneTone> tone, std::optional<QColor> dotColor,
                 QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , tone_(tone)
    , dotColor_(std::move(dotColor)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize TagView::sizeHint() const {
    return size(text_, dotColor_.has_value());
}

QSize TagView::size(const QString& text, bool hasDot) {
    const QFontMetrics metrics(tagFont());
    // With a dot, a text 30.2 wide gives 14 + 31 + 11 = 56; without one, 45.
    const int width =
        horizontalPadding * 2 + textWidth(QFontMetricsF(tagFont()), text) + (hasDot ? dotSize + dotGap : 0);
    return {width, std::max(18, metrics.height() + 4)};
}

void TagView::paint(QPainter& painter, const QPoint& origin, const QString& text,
                    std::optional<OrvaneTone> tone, std::optional<QColor> dotColor) {
    // A caller may go on drawing with this painter, so its pen, brush, font and hints are restored
    // at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize extent = size(text, dotColor.has_value());
    // The half-pixel inset keeps the 1-wide outline inside the extent instead of straddling its
    // edge.
    const QRectF box = QRectF(QRect(origin, extent)).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor tint = tone ? toneColor(*tone) : OrvaneColor::textSecondary();
    if (tone) {
        QColor fill = tint;
        fill.setAlphaF(0.12f);
        painter.setBrush(fill);
        painter.setPen(QPen(QColor(tint.red(), tint.green(), tint.blue(), 70), 1));
    } else {
        painter.setBrush(OrvaneColor::fillQuiet());
        painter.setPen(QPen(OrvaneColor::hairline(), 1));
    }
    painter.drawRoundedRect(box, OrvaneRadius::xs, OrvaneRadius::xs);

    int x = origin.x() + horizontalPadding;
    if (dotColor) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*dotColor);
        painter.drawEllipse(QRectF(x, box.center().y() - dotSize / 2.0, dotSize, dotSize));
        x += dotSize + dotGap;
    }
    painter.setFont(tagFont());
    painter.setPen(tone ? tint : OrvaneColor::textSecondary());
    // The rectangle includes the right padding: 56 wide with a dot, text starts 18 in and has 38
    // for its 31.
    painter.drawText(QRect(x, origin.y(), extent.width() - (x - origin.x()), extent.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

void TagView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QPoint(0, 0), text_, tone_, dotColor_);
}

} // namespace orvane
