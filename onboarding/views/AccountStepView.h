#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include "onboarding/model/OnboardingModel.h"

#include <QList>
#include <QPointer>

class QLineEdit;
class QPushButton;

namespace orvane {

class InlineNoticeView;
class QuestionTitle;

class AccountStepView : public QWidget {
    Q_OBJECT
public:
    explicit AccountStepView(OnboardingModel* model, QWidget* parent = nullptr);
    void render();
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* confirmField() const { return m_confirm; }
    QWidget* doors() const { return m_doors; }
    QWidget* form() const { return m_form; }

private:
    QPointer<OnboardingModel> m_model;
    QWidget* m_doors;
    QuestionTitle* m_doorsTitle;
    QWidget* m_providerButtons;
    QWidget* m_form;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
    InlineNoticeView* m_notice;
    QPushButton* m_otherWays;
    QList<WebSignInProvider> m_shownProviders;
    bool m_wasOpen = false;
};

} // namespace orvane
