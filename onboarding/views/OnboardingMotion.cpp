#include "onboarding/views/OnboardingMotion.h"

#include "onboarding/views/EntranceEffect.h"

#include <cmath>
#include <QSequentialAnimationGroup>
#include <QtMath>
#include <QVariantAnimation>
#include <QWidget>

namespace orvane {

namespace {
bool g_reducedMotion = false;
} // namespace

namespace OnboardingMotion {

bool reduced() {
    return g_reducedMotion;
}

void setReduced(bool value) {
    g_reducedMotion = value;
}

void enter(QWidget* widget, int delayMs, int rise) {
    if (g_reducedMotion)
        return;
    auto* effect = new EntranceEffect(rise, widget);
    widget->setGraphicsEffect(effect);
    // The wait is part of one timeline with the entrance, so rows keep their spacing in time
    // even when the first frames come late: a late frame moves every row on by the same time.
    auto* timeline = new QSequentialAnimationGroup(widget);
    timeline->addPause(delayMs);
    auto* animation = new QVariantAnimation(timeline);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(340);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    timeline->addAnimation(animation);
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget,
                     [effect](const QVariant& value) { effect->setProgress(value.toDouble()); });
    QObject::connect(timeline, &QAbstractAnimation::finished, widget,
                     [widget] { widget->setGraphicsEffect(nullptr); });
    timeline->start(QAbstractAnimation::DeleteWhenStopped);
}

double spring(double progress) {
    // A damped spring released from 0 towards 1: angular frequency from the response, the
    // damping fraction below 1 lets it pass the target once before it settles.
    constexpr double response = 0.26;
    constexpr double damping = 0.75;
    const double omega = 2 * M_PI / response;
    const double damped = omega * std::sqrt(1 - damping * damping);
    const double t = progress * springMs / 1000.0;
    if (progress >= 1)
        return 1;
    return 1 - std::exp(-damping * omega * t) *
                   (std::cos(damped * t) + damping * omega / damped * std::sin(damped * t));
}

} // namespace OnboardingMotion

} // namespace orvane
