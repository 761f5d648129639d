#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include "onboarding/model/OnboardingModel.h"
#include "onboarding/views/SecondaryActionButton.h"

#include <functional>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace orvane {

class InlineNoticeView;
class PrimaryActionButton;
class SentenceHeaderView;
class StepTopBar;

// One screen of the flow: the top bar, the sentence, the error notice, the step's own view
// and the bottom button.
class OnboardingStepView : public QWidget {
    Q_OBJECT
public:
    OnboardingStepView(OnboardingModel* model, OnboardingStep step, bool isRoot,
                       std::function<void()> onClose, QWidget* parent = nullptr);
    const OnboardingStep& step() const { return m_step; }
    StepTopBar* topBar() const { return m_topBar; }
    PrimaryActionButton* primaryButton() const { return m_primary; }
    InlineNoticeView* errorNotice() const { return m_error; }
    QPushButton* webButton() const { return m_web; }
    QWidget* stepContent() const { return m_content; }
    void render();

private:
    QPointer<OnboardingModel> m_model;
    OnboardingStep m_step;
    StepTopBar* m_topBar;
    SentenceHeaderView* m_sentence;
    InlineNoticeView* m_error;
    SecondaryActionButton* m_web;
    QWidget* m_content = nullptr;
    PrimaryActionButton* m_primary = nullptr;
    QWidget* m_bottom;
};

// The whole sign-up: the screen of the step the model's path ends on. The host closes it
// when onClose runs; the flow never closes itself.
class OnboardingFlowView : public QWidget {
    Q_OBJECT
public:
    OnboardingFlowView(OnboardingModel* model, std::function<void()> onClose, QWidget* parent = nullptr);
    OnboardingStepView* currentScreen() const { return m_screen; }
    OnboardingModel* model() const { return m_model; }

private:
    void sync();

    QPointer<OnboardingModel> m_model;
    std::function<void()> m_onClose;
    OnboardingStepView* m_screen = nullptr;
    QVBoxLayout* m_layout;
    bool m_wasFinished = false;
    bool m_neededSentence = false;
};

} // namespace orvane
