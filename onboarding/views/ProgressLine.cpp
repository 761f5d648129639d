/*
 * Draws a thin bar filled to the share of steps reached. setStep() moves m_fraction to its new
 * value, at once or by animation, and paintEvent() turns it into a width.
 */
#include "onboarding/views/ProgressLine.h"

#include "design/tokens/OrvaneColor.h"
#include "onboarding/views/OnboardingMotion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace orvane {

ProgressLine::ProgressLine(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Progress"));
}

void ProgressLine::setStep(const OnboardingStep& step) {
    // The cast keeps the division from dropping the fraction: step 2 of a count of 8 gives 0.25,
    // not 0.
    const double target = static_cast<double>(step.number()) / OnboardingStep::count;
    setAccessibleDescription(QStringLiteral("Step %1 of %2").arg(step.number()).arg(OnboardingStep::count));
    if (OnboardingMotion::reduced()) {
        m_fraction = target;
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(340);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_fraction = value.toDouble();
            update();
        });
    }
    m_animation->stop();
    // Begins at the fraction now drawn, so a step change during an animation carries on from
    // there.
    m_animation->setStartValue(m_fraction);
    m_animation->setEndValue(target);
    m_animation->start();
}

void ProgressLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // One pixel off the top and bottom leaves a track 2 high in the fixed height of 4, so a radius
    // of 1 rounds its ends.
    const QRectF track = QRectF(rect()).adjusted(0, 1, 0, -1);
    painter.setBrush(OrvaneColor::hairline());
    painter.drawRoundedRect(track, 1, 1);
    QRectF filled = track;
    filled.setWidth(track.width() * m_fraction);
    painter.setBrush(OrvaneColor::textStrong());
    painter.drawRoundedRect(filled, 1, 1);
}

} // namespace orvane
