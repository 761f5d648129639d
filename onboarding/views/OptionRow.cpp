/*
 * Paints a clickable choice, a mark beside a wrapping label, and animates the mark when the
 * selection changes. A click does not select the row; its owner does so through setSelected().
 * That call drives m_mark, directly or through a spring, and paintEvent() derives the mark's
 * colours and the check's size from it. Height follows from heightForWidth(), which sets aside the
 * same mark column that painting leaves free of text.
 */
#include "onboarding/views/OptionRow.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/views/OnboardingMotion.h"
#include "onboarding/views/OptionRowMetrics.h"

#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace orvane {

namespace {
constexpr int rowMinimum = 52;
} // namespace

OptionRow::OptionRow(const QString& label, Style style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(OrvaneFont::body());
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void OptionRow::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    const double target = selected ? 1 : 0;
    // A row first drawn, or reduced motion: the mark is as it is, without a spring.
    if (OnboardingMotion::reduced() || !isVisible()) {
        // A spring still running would overwrite m_mark with its next value.
        if (m_markAnimation)
            m_markAnimation->stop();
        m_mark = target;
        update();
        return;
    }
    if (!m_markAnimation) {
        m_markAnimation = new QVariantAnimation(this);
        m_markAnimation->setDuration(OnboardingMotion::springMs);
        QEasingCurve curve(QEasingCurve::Custom);
        curve.setCustomType(&OnboardingMotion::spring);
        m_markAnimation->setEasingCurve(curve);
        connect(m_markAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_mark = value.toDouble();
            update();
        });
    }
    m_markAnimation->stop();
    // Starting from the amount now drawn lets a change in mid-spring turn back without a jump.
    m_markAnimation->setStartValue(m_mark);
    m_markAnimation->setEndValue(target);
    m_markAnimation->start();
}

QSize OptionRow::sizeHint() const {
    return {320, heightForWidth(320)};
}

QSize OptionRow::minimumSizeHint() const {
    return {markSize + markSpacing + 60, rowMinimum};
}

int OptionRow::heightForWidth(int width) const {
    const int textWidth = std::max(40, width - markSize - markSpacing);
    const QRect bounds =
        fontMetrics().boundingRect(QRect(0, 0, textWidth, 10'000), Qt::TextWordWrap | Qt::AlignLeft, text());
    return std::max(rowMinimum, bounds.height() + 24);
}

void OptionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(OrvaneColor::fillHover());
        painter.drawRoundedRect(rect(), 6, 6);
    }
    // Half a pixel in and one smaller, so the outline of width 1 covers whole pixels: at height 52
    // the mark starts at 16.5 and its stroke spans 16 to 36.
    const QRectF mark(0.5, (height() - markSize) / 2.0 + 0.5, markSize - 1, markSize - 1);
    QPainterPath shape;
    if (m_style == Style::single)
        shape.addEllipse(mark);
    else
        shape.addRoundedRect(mark, 5, 5);
    // The outline and fill change colour with the spring; the check grows in from nothing.
    const double amount = std::clamp(m_mark, 0.0, 1.0);
    // The spring overshoots, to about 1.03 when selecting and -0.03 when clearing from a full
    // mark; the clamped amount keeps the colour components within the range fromRgbF() accepts.
    const auto mix = [amount](const QColor& from, const QColor& to) {
        return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                                from.greenF() + (to.greenF() - from.greenF()) * amount,
                                from.blueF() + (to.blueF() - from.blueF()) * amount,
                                from.alphaF() + (to.alphaF() - from.alphaF()) * amount);
    };
    // The target colour with no alpha, so the fill fades in without passing through another tint.
    QColor clear = OrvaneColor::textStrong();
    clear.setAlphaF(0);
    painter.setPen(QPen(mix(OrvaneColor::borderStrong(), OrvaneColor::textStrong()), 1));
    painter.setBrush(mix(clear, OrvaneColor::textStrong()));
    painter.drawPath(shape);
    // A negative amount skips the check, since a negative scale would draw it turned around. The
    // two translations keep the scaling centred on the mark.
    if (m_mark > 0) {
        painter.save();
        painter.translate(mark.center());
        painter.scale(m_mark, m_mark);
        painter.translate(-mark.center());
        painter.setOpacity(amount);
        QPen check(OrvaneColor::background(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(check);
        const QPointF o = mark.topLeft();
        QPainterPath tick;
        tick.moveTo(o + QPointF(5.5, 10));
        tick.lineTo(o + QPointF(8.5, 13));
        tick.lineTo(o + QPointF(14, 6.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        painter.restore();
    }
    painter.setPen(OrvaneColor::textPrimary());
    const QRect textRect(markSize + markSpacing, 0, width() - markSize - markSpacing, height());
    painter.drawText(textRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace orvane
