/*
 * Draws pills, label chips and property chips, and works out how many chips of a row fit a width.
 * The widgets report a size from their text and paint with the same paddings, so a number changed
 * in a sizeHint() has to change in the matching paint code too. A label chip exists in two forms,
 * a widget with child widgets and a static chipSize() and paint() pair for rows without widgets;
 * both draw their box and dot through paintChipBox(). fitChips() works on plain widths and knows
 * nothing of the widgets.
 */
#include "design/views/Chips.h"

#include <cmath>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "design/views/TextFit.h"
#include "design/views/TokenLabel.h"

using namespace Qt::StringLiterals;

namespace orvane {

PillView::PillView(const QString& text, std::optional<OrvaneTone> tone, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , tone_(tone) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PillView::sizeHint() const {
    const QFontMetrics metrics(OrvaneFont::caption(QFont::Medium));
    // The 16 leaves 8 on each side of the text. Text 13 high gives 19 and is raised to 20; text 18
    // high gives 24.
    return {metrics.horizontalAdvance(text_) + 16, std::max(20, metrics.height() + 6)};
}

void PillView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = tone_ ? toneColor(*tone_) : OrvaneColor::textSecondary();
    QColor fill = tint;
    fill.setAlphaF(tone_ ? 0.12f : 0.0f);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(tone_ ? QBrush(fill) : QBrush(OrvaneColor::fillHover()));
    painter.setPen(
        QPen(tone_ ? QColor(tint.red(), tint.green(), tint.blue(), 70) : OrvaneColor::hairline(), 1));
    // A radius of half the height turns both ends into half circles, whatever the height.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setFont(OrvaneFont::caption(QFont::Medium));
    painter.setPen(tone_ ? tint : OrvaneColor::textBody());
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

LabelChipView::LabelChipView(LabelChipModel label, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent)
    , label_(std::move(label)) {
    auto* layout = new QHBoxLayout(this);
    // The left 18 is kept clear for the dot that paintEvent() draws beneath the layout. The right
    // margin shrinks when the remove button follows the name.
    layout->setContentsMargins(18, 2, onRemove ? 4 : 8, 2);
    layout->setSpacing(4);
    layout->addWidget(
        new TokenLabel(label_.name, OrvaneFont::caption(), [] { return OrvaneColor::textBody(); }));
    if (onRemove) {
        auto* remove = new QPushButton;
        remove->setProperty("plain", true);
        remove->setIcon(OrvaneSymbols::icon(u"xmark"_s, OrvaneColor::textSecondary(), 10));
        remove->setIconSize(QSize(10, 10));
        remove->setToolTip(u"Remove "_s + label_.name);
        remove->setCursor(Qt::PointingHandCursor);
        // The lambda holds its own copy of the callback, as the constructor's parameter is gone by
        // the time of a click. With this as context, the connection ends with the chip.
        connect(remove, &QPushButton::clicked, this, [onRemove] { onRemove(); });
        layout->addWidget(remove);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

namespace {

void paintChipBox(QPainter& painter, const QRectF& rect, const LabelChipModel& label) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(OrvaneColor::hairline(), 1));
    painter.setBrush(OrvaneColor::fillQuiet());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    // A label without a colour and one whose text colorFromHex() can't read both get the tertiary
    // grey, so the dot is drawn in either case.
    const QColor dot = label.colorHex ? colorFromHex(*label.colorHex).value_or(OrvaneColor::textTertiary())
                                      : OrvaneColor::textTertiary();
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    // The centre lies 10 from the rectangle's left edge (0.5 of inset and 9.5), so the dot spans
    // 6.5 to 13.5 and stays clear of the name at 18.
    painter.drawEllipse(QPointF(box.left() + 9.5, box.center().y()), 3.5, 3.5);
}

} // namespace

QSize LabelChipView::chipSize(const LabelChipModel& label) {
    // The widget's margins: 18 before the name (the dot sits there), 8 after, 2 above and below.
    // The name's advance is the one kept for it (a table draws the same few labels on every row).
    const QFont font = OrvaneFont::caption();
    // Rounding up keeps a fractional advance from being cut in paint(): an advance of 40.2 gives
    // 18 + 41 + 8 = 67, and 67 less the two margins leaves 41 for the name.
    return {18 + int(std::ceil(lineAdvance(font, label.name))) + 8, QFontMetrics(font).height() + 4};
}

void LabelChipView::paint(QPainter& painter, const QRectF& rect, const LabelChipModel& label) {
    painter.save();
    paintChipBox(painter, rect, label);
    painter.setFont(OrvaneFont::caption());
    painter.setPen(OrvaneColor::textBody());
    const QRectF text = rect.adjusted(18, 0, -8, 0);
    // A name whose kept advance fits is drawn whole, as elidedText would leave it.
    const bool fits = !label.name.contains(QChar(0x9c)) &&
                      lineAdvance(painter.font(), label.name, painter.device()) <= text.width();
    // The character 0x9c separates alternative texts of different lengths for Qt's eliding, so a
    // name holding it is not one line to be measured whole and goes to fittedText().
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        fits ? label.name
             : fittedText(QFontMetricsF(painter.font(), painter.device()), label.name, text.width()));
    painter.restore();
}

// Paints the box and dot alone; the name and the remove button are child widgets and paint
// themselves on top.
void LabelChipView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChipBox(painter, QRectF(rect()), label_);
}

PropertyChipIcon::PropertyChipIcon(const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , symbol_(symbol) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PropertyChipIcon::sizeHint() const {
    // 16 points at the default body size.
    const int size = std::max(12, qRound(16 * QFontInfo(OrvaneFont::body()).pointSizeF() / 10.0));
    // A body font of 10 points gives 16, one of 12.5 points gives 20, and one of 6 points is held
    // at 12.
    return {size, size};
}

void PropertyChipIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int size = std::min(width(), height());
    painter.drawPixmap(
        (width() - size) / 2, (height() - size) / 2,
        OrvaneSymbols::pixmap(symbol_, size, OrvaneColor::textSecondary(), devicePixelRatioF()));
}

PropertyChipView::PropertyChipView(const QString& symbol, const QString& title, std::optional<QString> value,
                                   Variant variant, bool isOpen, QWidget* parent)
    : QWidget(parent)
    , symbol_(symbol)
    , title_(title)
    , value_(std::move(value))
    , variant_(variant)
    , isOpen_(isOpen) {
    // A chip keeps the width of its hint, while a row takes the width its layout can give.
    setSizePolicy(variant == Variant::chip ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void PropertyChipView::setValue(std::optional<QString> value) {
    value_ = std::move(value);
    // The hint's width depends on the value, so the layout has to ask again; update() alone would
    // repaint at the old size.
    updateGeometry();
    update();
}

QSize PropertyChipView::sizeHint() const {
    const QFontMetrics metrics(OrvaneFont::body());
    const QString value = value_.value_or(u"Add"_s);
    // From the left: padding 8, icon 16, gap 6, title, gap 8, value, padding 10. paintEvent()
    // walks the same steps.
    const int width =
        8 + 16 + 6 + metrics.horizontalAdvance(title_) + 8 + metrics.horizontalAdvance(value) + 10;
    return {width, std::max(28, metrics.height() + 10)};
}

void PropertyChipView::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void PropertyChipView::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void PropertyChipView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A chip has its box at all times, with a transparent fill at rest; a row shows one only while
    // hovered or open. Open wins over hovered for the fill.
    if (variant_ == Variant::chip || hovered_ || isOpen_) {
        painter.setPen(variant_ == Variant::chip ? QPen(OrvaneColor::hairline(), 1) : Qt::NoPen);
        painter.setBrush(isOpen_    ? OrvaneColor::fillSelected()
                         : hovered_ ? OrvaneColor::fillHover()
                                    : Qt::transparent);
        painter.drawRoundedRect(box, OrvaneRadius::sm, OrvaneRadius::sm);
    }
    int x = 8;
    painter.drawPixmap(x, (height() - 16) / 2,
                       OrvaneSymbols::pixmap(symbol_, 16, OrvaneColor::textSecondary(), devicePixelRatioF()));
    x += 16 + 6;
    painter.setFont(OrvaneFont::body());
    painter.setPen(OrvaneColor::textSecondary());
    const QRect textRect(x, 0, width() - x - 8, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title_);
    const int titleWidth = painter.fontMetrics().horizontalAdvance(title_) + 8;
    painter.setPen(value_ ? OrvaneColor::textPrimary() : OrvaneColor::textTertiary());
    // At the hinted width the value gets 2 more than it measures: the title starts at 30, and 8 is
    // left free on the right instead of 10. In a narrower widget the value is what gets the
    // ellipsis.
    const QRect valueRect = textRect.adjusted(titleWidth, 0, 0, 0);
    painter.drawText(
        valueRect, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(value_.value_or(u"Add"_s), Qt::ElideRight, valueRect.width()));
}

// Widths 50, 40 and 60 with a gap of 4, 120 available and a "+1" that is 20 wide: three chips need
// 158, two need 94 + 4 + 20 = 118, so two show, followed by "+1".
ChipFit fitChips(const QList<int>& widths, int available, int gap,
                 const std::function<int(const QString&)>& overflowWidth, qsizetype limit) {
    const qsizetype count = widths.size();
    // A negative limit means no cap. A limit below the count also brings the "+N", even when there
    // would be room for more chips.
    const qsizetype most = limit < 0 ? count : std::min(limit, count);
    const auto overflowText = [count](qsizetype shown) {
        return shown < count ? QStringLiteral("+%1").arg(count - shown) : QString();
    };
    // Most chips first; each fewer frees room for the "+N" that then follows them.
    for (qsizetype shown = most; shown >= 1; --shown) {
        int used = 0;
        for (qsizetype i = 0; i < shown; ++i)
            used += widths[i] + (i > 0 ? gap : 0);
        const QString overflow = overflowText(shown);
        if (!overflow.isEmpty())
            used += gap + overflowWidth(overflow);
        // One chip is accepted whatever its width, so the loop always returns once it has been
        // entered.
        if (used <= available || shown == 1)
            return {count == 0 ? 0 : shown, overflow};
    }
    // Reached for an empty list, with no overflow text, or for a limit of 0, where three chips
    // give "+3".
    return {0, overflowText(0)};
}

} // namespace orvane
