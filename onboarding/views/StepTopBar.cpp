/*
 * Lays out a step's top row: one button, then the progress line taking the remaining width. The
 * root step shows Close and the others Back, but both run the same action supplied by the caller.
 */
#include "onboarding/views/StepTopBar.h"

#include "onboarding/views/FloatingCircleButton.h"
#include "onboarding/views/ProgressLine.h"

#include <QHBoxLayout>

namespace orvane {

StepTopBar::StepTopBar(const OnboardingStep& step, bool isRoot, std::function<void()> action, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 24, 8);
    row->setSpacing(16);
    m_button = isRoot
                   ? new FloatingCircleButton(QStringLiteral("xmark"), QStringLiteral("Close"), this)
                   : new FloatingCircleButton(QStringLiteral("chevron.left"), QStringLiteral("Back"), this);
    m_button->setObjectName(isRoot ? QStringLiteral("OnboardingClose") : QStringLiteral("OnboardingBack"));
    // The handler keeps its own copy of action, which must hold a callable: an empty std::function
    // throws when called.
    connect(m_button, &QAbstractButton::clicked, this, [action] { action(); });
    m_progress = new ProgressLine(this);
    m_progress->setStep(step);
    row->addWidget(m_button);
    row->addWidget(m_progress, 1);
}

} // namespace orvane
