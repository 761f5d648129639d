#include "onboarding/views/OTPStepView.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/views/CodeCells.h"
#include "onboarding/views/InlineNoticeView.h"
#include "onboarding/views/QuestionTitle.h"
#include "onboarding/views/StepViewSupport.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

OTPStepView::OTPStepView(OnboardingModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("OTPStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_title = new QuestionTitle(QStringLiteral("Check your email"), QString(), this);
    column->addWidget(m_title);
    m_cells = new CodeCells(this);
    column->addWidget(m_cells, 0, Qt::AlignLeft);
    m_delivery = new InlineNoticeView(this);
    column->addWidget(m_delivery);
    m_notice = new InlineNoticeView(this);
    column->addWidget(m_notice);
    m_status = plainLabel(QString(), OrvaneFont::callout(), OrvaneColor::textSecondary(), this);
    m_status->setObjectName(QStringLiteral("CodeStatus"));
    column->addWidget(m_status);
    QPointer<OnboardingModel> weak = model;
    connect(m_cells, &QLineEdit::textEdited, this, [weak](const QString& text) {
        if (weak)
            weak->setOtp(text);
    });
    connect(model, &OnboardingModel::changed, this, &OTPStepView::render);
    // The lock counts down once a second while it lasts.
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &OTPStepView::render);
    render();
    QTimer::singleShot(0, m_cells, [cells = m_cells] { cells->setFocus(); });
}

void OTPStepView::render() {
    if (!m_model)
        return;
    m_title->setHelp(QStringLiteral("The code for ") + m_model->draft().email +
                     QStringLiteral(" goes here."));
    if (m_cells->text() != m_model->otp())
        m_cells->setText(m_model->otp());
    const int lock = m_model->lockSecondsRemaining();
    const bool wasLocked = !m_cells->isEnabled();
    m_cells->setEnabled(lock == 0);
    if (wasLocked && lock == 0)
        m_cells->setFocus();
    if (lock > 0 && !m_tick.isActive())
        m_tick.start();
    else if (lock == 0)
        m_tick.stop();
    m_cells->setInvalid(m_model->fieldError().has_value());

    if (const std::optional<QString> delivery = m_model->deliveryFailureMessage()) {
        QPointer<OnboardingModel> weak = m_model;
        if (m_model->deliveryFailure() == OTPDeliveryFailure::suppressed)
            m_delivery->show(*delivery, InlineNoticeView::Tone::warn, QStringLiteral("Use a different email"),
                             [weak] {
                                 if (weak)
                                     weak->useDifferentEmail();
                             });
        else
            m_delivery->show(*delivery, InlineNoticeView::Tone::warn);
    } else {
        m_delivery->hide();
    }
    // The field's sentence first, then the lock, then the attempts left.
    m_status->hide();
    if (const std::optional<QString>& error = m_model->fieldError()) {
        m_notice->show(*error, InlineNoticeView::Tone::bad);
    } else if (lock > 0) {
        m_notice->show(OnboardingModel::lockedMessage(lock), InlineNoticeView::Tone::bad);
    } else {
        m_notice->hide();
        const std::optional<int>& left = m_model->attemptsRemaining();
        if (left && *left > 0 && *left < OnboardingModel::codeAttempts) {
            m_status->setText(QString::number(*left) + (*left == 1 ? QStringLiteral(" attempt left.")
                                                                   : QStringLiteral(" attempts left.")));
            m_status->show();
        }
    }
}

} // namespace orvane
