#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include "onboarding/model/OnboardingModel.h"

#include <QPointer>
#include <QTimer>

class QLabel;
class QPushButton;

namespace orvane {

// "Resend code in 30 s", then the button; "Checking…" while the code is checked.
class OTPResendRow : public QWidget {
    Q_OBJECT
public:
    explicit OTPResendRow(OnboardingModel* model, QWidget* parent = nullptr);
    void render();
    QPushButton* resendButton() const { return m_button; }
    QLabel* waitLabel() const { return m_wait; }

private:
    QPointer<OnboardingModel> m_model;
    QLabel* m_wait;
    QPushButton* m_button;
    QTimer m_tick;
};

} // namespace orvane
