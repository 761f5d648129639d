#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include "onboarding/model/OnboardingDraft.h"

#include <functional>

namespace orvane {

class FloatingCircleButton;
class ProgressLine;

class StepTopBar : public QWidget {
    Q_OBJECT
public:
    StepTopBar(const OnboardingStep& step, bool isRoot, std::function<void()> action,
               QWidget* parent = nullptr);
    FloatingCircleButton* button() const { return m_button; }
    ProgressLine* progress() const { return m_progress; }

private:
    FloatingCircleButton* m_button;
    ProgressLine* m_progress;
};

} // namespace orvane
