#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

// The screens of the onboarding flow. Each reads the model and calls its operations; none
// keeps an answer of its own.

#include "onboarding/model/OnboardingModel.h"
#include "onboarding/views/InlineNoticeView.h"
#include "onboarding/views/OptionList.h"
#include "onboarding/views/PrimaryActionButton.h"
#include "onboarding/views/QuestionTitle.h"
#include "onboarding/views/SecondaryActionButton.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace orvane {

// The answers as one sentence; answered blanks up to the furthest reached are links back to
// their question.
class SentenceHeaderView : public QLabel {
    Q_OBJECT
public:
    explicit SentenceHeaderView(OnboardingModel* model, QWidget* parent = nullptr);
    void render();
    // The in-app link of a blank.
    static QString linkFor(SentenceBlank blank);
    // From this many blanks on the sentence takes the smaller title size.
    static constexpr int longBlanks = 7;
    static QFont sentenceFont(int blanks);

    // The blank from which on the sentence fades in when the header first shows: the newest
    // part, on arriving at a question never reached before. None with reduced motion.
    const std::optional<SentenceBlank>& fading() const { return m_fading; }
    // How far the fading part has come in, 0 to 1.
    double fadeProgress() const { return m_progress; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<OnboardingModel> m_model;
    std::optional<SentenceBlank> m_fading;
    double m_progress = 1;
    bool m_arrived = false;
};

// The server's legal notice with its terms and privacy links; links open only when they are
// http or https addresses.
class LegalNoticeView : public QWidget {
    Q_OBJECT
public:
    explicit LegalNoticeView(OnboardingModel* model, QWidget* parent = nullptr);
    void render();
    static bool isOpenable(const std::optional<QUrl>& url);
    QLabel* linksLabel() const { return m_links; }

private:
    QPointer<OnboardingModel> m_model;
    QLabel* m_notice;
    QLabel* m_links;
};

class SetupTipsToggle : public QCheckBox {
    Q_OBJECT
public:
    explicit SetupTipsToggle(OnboardingModel* model, QWidget* parent = nullptr);
    void render();

private:
    QPointer<OnboardingModel> m_model;
};

class QuestionStepView : public QWidget {
    Q_OBJECT
public:
    QuestionStepView(OnboardingModel* model, OnboardingQuestion question, QWidget* parent = nullptr);
    void render();
    QLineEdit* textField() const { return m_field; }
    QList<OptionList*> lists() const { return m_lists; }

private:
    OptionList* addList(QList<OptionList::Item> items, OptionRow::Style style, int firstIndex);
    QPointer<OnboardingModel> m_model;
    OnboardingQuestion m_question;
    QuestionTitle* m_title;
    QLineEdit* m_field = nullptr;
    QList<OptionList*> m_lists;
    QLabel* m_agentsHeading = nullptr;
    QWidget* m_doorExtras = nullptr;
    InlineNoticeView* m_notice;
};

// A web provider's door: "Continue with Google" or "Continue with Microsoft".
class ProviderSignInButton : public SecondaryActionButton {
    Q_OBJECT
public:
    ProviderSignInButton(OnboardingModel* model, WebSignInProvider provider, OnboardingModel::AppleDoor door,
                         QWidget* parent = nullptr);
};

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

// The six cells of the e-mailed code, over a field that takes typing and pasting.
class CodeCells : public QLineEdit {
    Q_OBJECT
public:
    explicit CodeCells(QWidget* parent = nullptr);
    void setInvalid(bool invalid);
    QSize sizeHint() const override { return {6 * 52 + 5 * 8, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_invalid = false;
};

class OTPStepView : public QWidget {
    Q_OBJECT
public:
    explicit OTPStepView(OnboardingModel* model, QWidget* parent = nullptr);
    void render();
    CodeCells* cells() const { return m_cells; }
    QLabel* statusLine() const { return m_status; }

private:
    QPointer<OnboardingModel> m_model;
    QuestionTitle* m_title;
    CodeCells* m_cells;
    InlineNoticeView* m_delivery;
    InlineNoticeView* m_notice;
    QLabel* m_status;
    QTimer m_tick;
};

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
