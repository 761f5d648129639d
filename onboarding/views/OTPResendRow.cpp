#include "onboarding/views/OTPResendRow.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/views/ColorRule.h"
#include "onboarding/views/StepViewSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace orvane {

OTPResendRow::OTPResendRow(OnboardingModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    setMinimumHeight(44);
    m_wait = plainLabel(QString(), OrvaneFont::callout(), OrvaneColor::textTertiary(), this);
    m_wait->setObjectName(QStringLiteral("ResendWait"));
    m_button = new QPushButton(QStringLiteral("Resend code"), this);
    m_button->setObjectName(QStringLiteral("ResendCode"));
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFont(OrvaneFont::body(QFont::Medium));
    m_button->setStyleSheet(colorRule(OrvaneColor::textPrimary()));
    row->addWidget(m_wait);
    row->addWidget(m_button);
    row->addStretch(1);
    QPointer<OnboardingModel> weak = model;
    connect(m_button, &QPushButton::clicked, this,
            [weak] { run(weak, [](OnboardingModel* m) { return m->resendCode(); }); });
    connect(model, &OnboardingModel::changed, this, &OTPResendRow::render);
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &OTPResendRow::render);
    render();
}

void OTPResendRow::render() {
    if (!m_model)
        return;
    const int wait = m_model->resendSecondsRemaining();
    if (m_model->isBusy()) {
        m_wait->setText(QStringLiteral("Checking\u2026"));
        m_wait->show();
        m_button->hide();
    } else if (wait > 0) {
        m_wait->setText(QStringLiteral("Resend code in ") + QString::number(wait) + QStringLiteral(" s"));
        m_wait->show();
        m_button->hide();
    } else {
        m_wait->hide();
        m_button->show();
    }
    if (wait > 0 && !m_tick.isActive())
        m_tick.start();
    else if (wait == 0)
        m_tick.stop();
}

} // namespace orvane
