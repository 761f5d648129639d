#include "onboarding/views/OnboardingFlowView.h"

#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "kit/session/CapabilitiesStore.h"
#include "onboarding/views/AccountStepView.h"
#include "onboarding/views/InlineNoticeView.h"
#include "onboarding/views/OnboardingMotion.h"
#include "onboarding/views/OTPResendRow.h"
#include "onboarding/views/OTPStepView.h"
#include "onboarding/views/PrimaryActionButton.h"
#include "onboarding/views/QuestionStepView.h"
#include "onboarding/views/SentenceHeaderView.h"
#include "onboarding/views/StepTopBar.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int contentWidth = 640;

QString finishingTitle(const OnboardingModel::Mode& mode) {
    switch (mode.kind) {
    case OnboardingModel::Mode::Kind::apple:
        return QStringLiteral("Finish with Apple");
    case OnboardingModel::Mode::Kind::provider:
        return QStringLiteral("Finish with ") + displayName(mode.provider);
    case OnboardingModel::Mode::Kind::email:
        break;
    }
    return QStringLiteral("Continue");
}

// A column limited to the content width and centred in whatever width it gets.
QWidget* centred(QWidget* inner, QWidget* parent, int horizontal, int top, int bottom) {
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(horizontal, top, horizontal, bottom);
    row->addStretch(0);
    inner->setMaximumWidth(contentWidth);
    row->addWidget(inner, 1);
    row->addStretch(0);
    return holder;
}

QCoro::Task<void> refreshCapabilities(QPointer<CapabilitiesStore> capabilities) {
    if (capabilities)
        co_await capabilities->refresh();
}

} // namespace

OnboardingStepView::OnboardingStepView(OnboardingModel* model, OnboardingStep step, bool isRoot,
                                       std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_step(step) {
    setObjectName(QStringLiteral("OnboardingStep%1").arg(step.number()));
    QPointer<OnboardingModel> weak = model;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_topBar = new StepTopBar(
        step, isRoot,
        [weak, isRoot, onClose] {
            if (isRoot)
                onClose();
            else if (weak)
                weak->goBack();
        },
        this);
    outer->addWidget(m_topBar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(32);
    m_sentence = new SentenceHeaderView(model, column);
    stack->addWidget(m_sentence);
    auto* errorBox = new QWidget(column);
    auto* errors = new QVBoxLayout(errorBox);
    errors->setContentsMargins(0, 0, 0, 0);
    errors->setSpacing(12);
    m_error = new InlineNoticeView(errorBox);
    m_error->setObjectName(QStringLiteral("FlowError"));
    m_web = new SecondaryActionButton(QStringLiteral("Continue on the web"), errorBox);
    m_web->setObjectName(QStringLiteral("ContinueOnWeb"));
    errors->addWidget(m_error);
    errors->addWidget(m_web);
    stack->addWidget(errorBox);
    const auto onWeb = [weak] {
        if (weak)
            weak->continueOnWeb();
    };
    connect(m_web, &QPushButton::clicked, this, onWeb);

    switch (step.kind) {
    case OnboardingStep::Kind::question:
        m_content = new QuestionStepView(model, step.question, column);
        break;
    case OnboardingStep::Kind::account:
        m_content = new AccountStepView(model, column);
        break;
    case OnboardingStep::Kind::otp:
        m_content = new OTPStepView(model, column);
        break;
    case OnboardingStep::Kind::done:
        break;
    }
    if (m_content)
        stack->addWidget(m_content);
    stack->addStretch(1);
    auto* page = centred(column, nullptr, 24, 20, 40);
    fillWithToken(page, [] { return OrvaneColor::windowBackground(); });
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    auto* bottomInner = new QWidget;
    auto* bottomLayout = new QVBoxLayout(bottomInner);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    switch (step.kind) {
    case OnboardingStep::Kind::question: {
        m_primary =
            new PrimaryActionButton(OnboardingQuestions::isLast(step.question) ? finishingTitle(model->mode())
                                                                               : QStringLiteral("Continue"),
                                    bottomInner);
        connect(m_primary, &QPushButton::clicked, this, [weak] {
            if (weak)
                weak->advance();
        });
        bottomLayout->addWidget(m_primary);
        break;
    }
    case OnboardingStep::Kind::account:
        m_primary = new PrimaryActionButton(QStringLiteral("Create account"), bottomInner);
        connect(m_primary, &QPushButton::clicked, this, [weak] {
            if (weak)
                weak->signUpWithEmail();
        });
        bottomLayout->addWidget(m_primary);
        break;
    case OnboardingStep::Kind::otp:
        bottomLayout->addWidget(new OTPResendRow(model, bottomInner));
        break;
    case OnboardingStep::Kind::done:
        break;
    }
    m_bottom = centred(bottomInner, this, 24, 12, 12);
    outer->addWidget(m_bottom);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    connect(model, &OnboardingModel::changed, this, &OnboardingStepView::render);
    render();
}

void OnboardingStepView::render() {
    if (!m_model)
        return;
    m_sentence->render();
    if (const std::optional<QString>& error = m_model->error()) {
        QPointer<OnboardingModel> weak = m_model;
        if (m_model->canRetry())
            m_error->show(*error, InlineNoticeView::Tone::bad, QStringLiteral("Try again"), [weak] {
                if (weak)
                    weak->retry();
            });
        else if (m_model->webFallback())
            m_error->show(*error, InlineNoticeView::Tone::bad, QStringLiteral("Continue on the web"), [weak] {
                if (weak)
                    weak->continueOnWeb();
            });
        else
            m_error->show(*error, InlineNoticeView::Tone::bad);
        m_web->setVisible(m_model->webFallback() && m_model->canRetry());
    } else {
        m_error->hide();
        m_web->hide();
    }
    if (m_primary) {
        m_primary->setBusy(m_model->isBusy());
        if (m_step.kind == OnboardingStep::Kind::question && OnboardingQuestions::isLast(m_step.question))
            m_primary->setTitle(finishingTitle(m_model->mode()));
        if (m_step.kind == OnboardingStep::Kind::account)
            m_primary->setVisible(m_model->showsEmailForm());
    }
}

OnboardingFlowView::OnboardingFlowView(OnboardingModel* model, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("OnboardingFlowView"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    // A finish or a request for the sentence left from before the flow was shown is consumed.
    model->resetExitFlags();
    connect(model, &OnboardingModel::changed, this, &OnboardingFlowView::sync);
    if (CapabilitiesStore* caps = model->capabilities())
        refreshCapabilities(caps);
    sync();
}

void OnboardingFlowView::sync() {
    if (!m_model)
        return;
    if (m_model->isFinished() && !m_wasFinished) {
        m_wasFinished = true;
        if (m_onClose)
            m_onClose();
        return;
    }
    m_wasFinished = m_model->isFinished();
    if (m_model->needsSentence() && !m_neededSentence) {
        m_model->resetExitFlags();
        return;
    }
    m_neededSentence = m_model->needsSentence();
    const OnboardingStep step = m_model->currentStep();
    if (m_screen && m_screen->step() == step)
        return;
    const bool isRoot = m_model->path().isEmpty();
    auto* next = new OnboardingStepView(m_model, step, isRoot, m_onClose, this);
    if (m_screen) {
        // The old widget's layout item comes back to us to delete.
        delete m_layout->replaceWidget(m_screen, next);
        m_screen->hide();
        m_screen->deleteLater();
    } else {
        m_layout->addWidget(next);
    }
    m_screen = next;
    next->show();
    OnboardingMotion::enter(next, 0);
}

} // namespace orvane
