#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>

#include "onboarding/model/OnboardingModel.h"

#include <QPointer>

class QLabel;

namespace orvane {

class InlineNoticeView;
class PrimaryActionButton;
class SecondaryActionButton;

// The offer to save a passkey after a sign-in; dismissing it declines.
class PasskeyOfferSheet : public QDialog {
    Q_OBJECT
public:
    explicit PasskeyOfferSheet(OnboardingModel* model, QWidget* parent = nullptr);
    void render();
    PrimaryActionButton* saveButton() const { return m_save; }
    SecondaryActionButton* declineButton() const { return m_decline; }

    void reject() override;

private:
    QPointer<OnboardingModel> m_model;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_body;
    InlineNoticeView* m_notice;
    PrimaryActionButton* m_save;
    SecondaryActionButton* m_decline;
};

} // namespace orvane
