/*
 * Builds the account step as two panels in one column, the sign-up doors and the email form, with
 * the setup tips and legal notice below both. The constructor creates the widgets and wires them,
 * and render() then brings them in line with the model. Edits go from the fields to the model, and
 * the changed signals of the model and the capabilities store call render(), so the model stays
 * the one source of what is shown. The provider buttons are the only widgets rebuilt after
 * construction.
 */
#include "onboarding/views/AccountStepView.h"

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "kit/session/CapabilitiesStore.h"
#include "onboarding/model/OnboardingValidation.h"
#include "onboarding/views/HeroFieldStyle.h"
#include "onboarding/views/InlineNoticeView.h"
#include "onboarding/views/LabeledField.h"
#include "onboarding/views/LegalNoticeView.h"
#include "onboarding/views/ProviderSignInButton.h"
#include "onboarding/views/QuestionTitle.h"
#include "onboarding/views/SecondaryActionButton.h"
#include "onboarding/views/SetupTipsToggle.h"
#include "onboarding/views/StepViewSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

AccountStepView::AccountStepView(OnboardingModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("AccountStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    // The lambdas hold this guarded pointer rather than the raw one, so a click or edit after the
    // model is gone does nothing.
    QPointer<OnboardingModel> weak = model;

    m_doors = new QWidget(this);
    auto* doors = new QVBoxLayout(m_doors);
    doors->setContentsMargins(0, 0, 0, 0);
    doors->setSpacing(20);
    m_doorsTitle = new QuestionTitle(QStringLiteral("Create your account"), QString(), m_doors);
    doors->addWidget(m_doorsTitle);
    // Starts empty; render() fills it once the available providers are known.
    m_providerButtons = new QWidget(m_doors);
    auto* buttons = new QVBoxLayout(m_providerButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    doors->addWidget(m_providerButtons);
    auto* byEmail = new SecondaryActionButton(QStringLiteral("Continue with work email"), m_doors);
    byEmail->setObjectName(QStringLiteral("ContinueWithWorkEmail"));
    byEmail->setIcon(OrvaneSymbols::icon(QStringLiteral("envelope"), OrvaneColor::textPrimary()));
    connect(byEmail, &QPushButton::clicked, this, [weak] {
        if (weak)
            weak->setEmailFormOpen(true);
    });
    doors->addWidget(byEmail);
    column->addWidget(m_doors);

    m_form = new QWidget(this);
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(20);
    form->addWidget(new QuestionTitle(QStringLiteral("Save it all to your work email"),
                                      QStringLiteral("You'll get a 6-digit code to confirm it."), m_form));
    m_email = new QLineEdit(m_form);
    m_email->setObjectName(QStringLiteral("WorkEmail"));
    m_email->setPlaceholderText(QStringLiteral("you@company.com"));
    m_password = new QLineEdit(m_form);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("12 characters or more"));
    m_confirm = new QLineEdit(m_form);
    m_confirm->setObjectName(QStringLiteral("ConfirmPassword"));
    m_confirm->setEchoMode(QLineEdit::Password);
    m_confirm->setPlaceholderText(QStringLiteral("Once more"));
    form->addWidget(labeledField(QStringLiteral("Work email"), m_email, m_form));
    form->addWidget(labeledField(QStringLiteral("Password"), m_password, m_form));
    form->addWidget(labeledField(QStringLiteral("Confirm password"), m_confirm, m_form));
    m_notice = new InlineNoticeView(m_form);
    form->addWidget(m_notice);
    m_otherWays = new SecondaryActionButton(QStringLiteral("Use another way to sign up"), m_form);
    m_otherWays->setObjectName(QStringLiteral("OtherWays"));
    form->addWidget(m_otherWays);
    column->addWidget(m_form);

    column->addWidget(new SetupTipsToggle(model, this));
    column->addWidget(new LegalNoticeView(model, this));

    // textEdited fires for the person's typing but not for setText, so when render() writes a
    // field the text is not sent back to the model.
    connect(m_email, &QLineEdit::textEdited, this, [weak](const QString& text) {
        if (weak)
            weak->updateDraft([&text](OnboardingDraft& d) { d.email = text; });
    });
    connect(m_password, &QLineEdit::textEdited, this, [weak](const QString& text) {
        if (weak)
            weak->setPassword(text);
    });
    connect(m_confirm, &QLineEdit::textEdited, this, [weak](const QString& text) {
        if (weak)
            weak->setConfirmPassword(text);
    });
    // Return walks down the form, from email to password to confirmation, and only the last field
    // submits.
    connect(m_email, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, m_confirm, qOverload<>(&QWidget::setFocus));
    connect(m_confirm, &QLineEdit::returnPressed, this,
            [weak] { run(weak, [](OnboardingModel* m) { return m->signUpWithEmail(); }); });
    connect(m_otherWays, &QPushButton::clicked, this, [this, weak] {
        // Focus is released before the form closes, so no hidden field goes on holding the
        // keyboard.
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        if (weak)
            weak->setEmailFormOpen(false);
    });
    connect(model, &OnboardingModel::changed, this, &AccountStepView::render);
    // The store may be absent; render() then treats every provider as unavailable.
    if (CapabilitiesStore* caps = model->capabilities())
        connect(caps, &CapabilitiesStore::changed, this, &AccountStepView::render);
    // Set before the first render() so that a form already open is not taken for one that has just
    // opened.
    m_wasOpen = model->emailFormOpen();
    render();
    // Waits for the next turn of the event loop, because the view is still under construction and
    // not yet on screen. With m_email as the context object, the call is dropped if the field is
    // deleted first.
    if (model->draft().email.isEmpty() && model->showsEmailForm())
        QTimer::singleShot(0, m_email, [email = m_email] { email->setFocus(); });
}

// Can run at any time and any number of times: it reads the whole state again and does the costly
// or disruptive steps, the button rebuild, focus and setText, only when something differs.
void AccountStepView::render() {
    if (!m_model)
        return;
    CapabilitiesStore* caps = m_model->capabilities();
    const bool apple = caps && caps->appleSignInAvailable();
    const QList<WebSignInProvider> providers = caps ? caps->availableProviders() : QList<WebSignInProvider>{};
    QStringList names;
    if (apple)
        names.append(QStringLiteral("Apple"));
    for (WebSignInProvider provider : providers)
        names.append(displayName(provider));
    m_doorsTitle->setHelp(QStringLiteral("Save your answers with ") + names.join(QStringLiteral(", ")) +
                          QStringLiteral(" or your work email."));
    // Rebuilding on each call would destroy buttons that may have focus or be in the middle of a
    // click, so it happens only when the provider list changes.
    if (providers != m_shownProviders) {
        // Only direct children are deleted, and deleting a widget also takes it out of its layout,
        // so the new buttons go into an empty one.
        qDeleteAll(m_providerButtons->findChildren<ProviderSignInButton*>(Qt::FindDirectChildrenOnly));
        for (WebSignInProvider provider : providers)
            m_providerButtons->layout()->addWidget(new ProviderSignInButton(
                m_model, provider, OnboardingModel::AppleDoor::signUp, m_providerButtons));
        m_shownProviders = providers;
    }
    const bool busy = m_model->isBusy();
    // Runs after the rebuild, so a push button just added under m_doors gets the busy state too.
    // The search covers nested children, which includes the work email button.
    for (QPushButton* button : m_doors->findChildren<QPushButton*>())
        button->setEnabled(!busy);
    // This button lies in the form, outside the search above, and needs its own call.
    m_otherWays->setEnabled(!busy);
    m_otherWays->setVisible(m_model->hasOtherDoors());

    const bool form = m_model->showsEmailForm();
    // The two panels are opposites of one flag, so exactly one is set visible.
    m_doors->setVisible(!form);
    m_form->setVisible(form);
    // Focus moves only when the form goes from closed to open; doing it on each render would pull
    // the cursor out of the password fields. An email already filled in leaves focus alone.
    if (m_model->emailFormOpen() != m_wasOpen) {
        m_wasOpen = m_model->emailFormOpen();
        if (m_wasOpen && m_model->draft().email.isEmpty())
            m_email->setFocus();
    }

    // setText moves the cursor to the end even when the text is the same. Without the comparison,
    // a person correcting a letter in the middle would lose their place at the next render. The
    // two password fields follow the same rule.
    if (m_email->text() != m_model->draft().email)
        m_email->setText(m_model->draft().email);
    if (m_password->text() != m_model->password())
        m_password->setText(m_model->password());
    if (m_confirm->text() != m_model->confirmPassword())
        m_confirm->setText(m_model->confirmPassword());
    // The sentence itself tells which field to mark. One that matches none of these, such as an
    // expired sign-up, marks no field and appears only in the notice.
    const std::optional<QString>& error = m_model->fieldError();
    styleHeroField(m_email, error == OnboardingValidation::invalidEmail ||
                                error == OnboardingModel::accountExistsMessage);
    styleHeroField(m_password, error == OnboardingValidation::passwordLength);
    styleHeroField(m_confirm, error == OnboardingValidation::passwordMismatch);
    if (error)
        m_notice->show(*error, InlineNoticeView::Tone::bad);
    else
        m_notice->hide();
}

} // namespace orvane
