/*
 * Confirms and carries out the deletion of the person's account. With a password the sheet
 * collects email, password and, if needed, a second-factor code, trades them for a proof and
 * deletes the account with it; without one it only offers the web page. The security status is
 * fetched at the first showing and then takes precedence over the profile passed in. Edits, the
 * fetched status and the stages of a deletion all end in render(), which derives the whole form
 * from the members. While m_deleting is set, no second deletion can start and the sheet refuses to
 * close.
 */
#include "app/settings/DeleteAccountSheet.h"

#include "app/shell/AppModel.h"
#include "design/helpers/ExternalLink.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/app/AppServices.h"
#include "kit/app/WebHandoff.h"
#include "kit/errors/PresentableError.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/AccountStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Plain text is forced because QLabel otherwise guesses the format, and an email address or error
// message with markup in it would be rendered instead of shown as it is.
QLabel* text(const QString& content, const QColor& color, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// Empty when any link is missing: the app, its services, a session or the session's user. Callers
// then fall back on the profile or on a default.
std::optional<SessionUser> sessionUserOf(AppModel* app) {
    if (!app || !app->services())
        return std::nullopt;
    const std::optional<Session> session = app->services()->session()->state().session();
    return session ? session->user : std::nullopt;
}

} // namespace

DeleteAccountSheet::DeleteAccountSheet(AppModel* app, std::optional<AccountProfile> profile,
                                       std::function<void()> onDeleted, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
    , m_profile(std::move(profile))
    , m_onDeleted(std::move(onDeleted)) {
    setObjectName(QStringLiteral("DeleteAccountSheet"));
    setWindowTitle(QStringLiteral("Delete your account"));
    // A null client, as in the demo or without services, means that deletion is unavailable:
    // canDelete() is false and loadStatus() and deleteAccount() return at once. It is looked up
    // anew on each call, so a changed client is noticed.
    serviceClient = [this]() -> std::shared_ptr<AccountAPI> {
        if (!m_app || !m_app->services() || m_app->services()->isDemo())
            return nullptr;
        return m_app->services()->client();
    };

    setAutoFillBackground(true);
    paletteWithToken(this, QPalette::Window, OrvaneColor::surfaceRaised);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* header = text(QStringLiteral("Delete your account"), OrvaneColor::textStrong(),
                        OrvaneFont::font(OrvaneFont::Style::headline, QFont::DemiBold), this);
    header->setContentsMargins(24, 12, 24, 12);
    root->addWidget(header);
    root->addWidget(divider(this));

    auto* body = new QWidget(this);
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(OrvaneSpacing::xl, OrvaneSpacing::lg, OrvaneSpacing::xl, OrvaneSpacing::lg);
    auto* explanations = new QGroupBox(body);
    auto* explain = new QVBoxLayout(explanations);
    explain->addWidget(
        text(QStringLiteral("Your issues, comments and history stay in their workspaces under Deleted "
                            "member. Your sign-in, memberships and profile details are removed. "
                            "Joining again creates a new profile."),
             OrvaneColor::text(), OrvaneFont::callout(), explanations));
    explain->addWidget(
        text(QStringLiteral("Your sign-in is permanently deleted and this computer and every other "
                            "device are signed out. Other members keep their workspaces and all "
                            "existing work."),
             OrvaneColor::textMuted(), OrvaneFont::callout(), explanations));
    m_ownerNote =
        text(QStringLiteral("Transfer ownership of each workspace you own before deleting your account. "
                            "Every workspace must keep an owner."),
             OrvaneColor::warning(), OrvaneFont::callout(), explanations);
    m_ownerNote->setObjectName(QStringLiteral("ownerNote"));
    explain->addWidget(m_ownerNote);
    form->addWidget(explanations);

    m_confirm = new QGroupBox(QStringLiteral("Confirm"), body);
    m_confirm->setObjectName(QStringLiteral("confirmSection"));
    auto* confirm = new QVBoxLayout(m_confirm);
    auto* fields = new QFormLayout;
    m_email = new QLineEdit(m_confirm);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->setPlaceholderText(QStringLiteral("Type your email address"));
    fields->addRow(QStringLiteral("Email address"), m_email);
    m_password = new QLineEdit(m_confirm);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setEchoMode(QLineEdit::Password);
    fields->addRow(QStringLiteral("Password"), m_password);
    // Left without text here, since render() names it after the kind of code the checkbox selects.
    m_codeLabel = new QLabel(m_confirm);
    m_code = new QLineEdit(m_confirm);
    m_code->setObjectName(QStringLiteral("codeField"));
    fields->addRow(m_codeLabel, m_code);
    m_useRecoveryCode = new QCheckBox(QStringLiteral("Use a recovery code"), m_confirm);
    m_useRecoveryCode->setObjectName(QStringLiteral("useRecoveryCode"));
    fields->addRow(m_useRecoveryCode);
    confirm->addLayout(fields);
    m_confirmFooter = text(QString(), OrvaneColor::textMuted(), OrvaneFont::subheadline(), m_confirm);
    m_confirmFooter->setObjectName(QStringLiteral("confirmFooter"));
    confirm->addWidget(m_confirmFooter);
    form->addWidget(m_confirm);

    // Both this box and the confirm box are always built; render() shows exactly one of them,
    // depending on hasPassword(), which can change once the status arrives.
    m_web = new QGroupBox(body);
    m_web->setObjectName(QStringLiteral("webSection"));
    auto* web = new QVBoxLayout(m_web);
    auto* webButton = new QPushButton(QStringLiteral("Delete on the web"), m_web);
    webButton->setObjectName(QStringLiteral("deleteOnWebButton"));
    ExternalLink::mark(webButton);
    connect(webButton, &QPushButton::clicked, this, &DeleteAccountSheet::deleteOnTheWeb);
    web->addWidget(webButton, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    web->addWidget(
        text(QStringLiteral("This account signs in with Apple, Google or Microsoft rather than a password, "
                            "so you confirm the deletion on the web with a code sent to your email "
                            "address."),
             OrvaneColor::textMuted(), OrvaneFont::subheadline(), m_web));
    form->addWidget(m_web);
    form->addStretch(1);
    root->addWidget(body, 1);
    root->addWidget(divider(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(24, 12, 24, 12);
    footer->setSpacing(OrvaneSpacing::md);
    m_errorLabel = text(QString(), OrvaneColor::danger(), OrvaneFont::subheadline(), this);
    m_errorLabel->setObjectName(QStringLiteral("errorText"));
    // The sheet has a fixed size, so a long message is held to three lines instead of squeezing
    // the form.
    m_errorLabel->setMaximumHeight(QFontMetrics(m_errorLabel->font()).lineSpacing() * 3);
    footer->addWidget(m_errorLabel, 1);
    footer->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // In a QDialog, Enter in a text field clicks an auto-default button. With this off here and on
    // the delete button, Enter in the password field neither cancels nor deletes.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &DeleteAccountSheet::reject);
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setAutoDefault(false);
    QPalette danger = m_delete->palette();
    danger.setColor(QPalette::ButtonText, Qt::white);
    m_delete->setPalette(danger);
    paletteWithToken(m_delete, QPalette::Button, OrvaneColor::danger);
    // The returned task is dropped; the coroutine keeps running by itself and reports through the
    // sheet's members.
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteAccount(); });
    footer->addWidget(m_cancel);
    footer->addWidget(m_delete);
    root->addLayout(footer);

    // Connected after all the widgets exist, because render() touches nearly all of them. Each
    // keystroke re-evaluates canDelete() and with it the delete button.
    for (QLineEdit* field : {m_email, m_password, m_code})
        connect(field, &QLineEdit::textChanged, this, &DeleteAccountSheet::render);
    connect(m_useRecoveryCode, &QCheckBox::toggled, this, &DeleteAccountSheet::render);
    render();
}

DeleteAccountSheet::~DeleteAccountSheet() = default;

// The signed-in user's address goes before the profile's. It is both what the footer asks for and
// what canDelete() compares with.
QString DeleteAccountSheet::expectedEmail() const {
    if (const auto user = sessionUserOf(m_app))
        return user->email;
    return m_profile ? m_profile->email : QString();
}

// The fetched status decides, then the profile. With neither, a password is assumed, so the form
// is shown rather than the web button.
bool DeleteAccountSheet::hasPassword() const {
    if (m_security)
        return m_security->hasPassword;
    return m_profile ? m_profile->hasPassword : true;
}

// False until a status has been fetched, so the code fields can appear a moment after the sheet
// does.
bool DeleteAccountSheet::mfaEnabled() const {
    return m_security && m_security->mfaEnabled;
}

bool DeleteAccountSheet::isOwner() const {
    const auto user = sessionUserOf(m_app);
    return user && user->role.kind() == WorkspaceRole::owner;
}

// Decides the state of the delete button and is checked again when deleteAccount() starts. Without
// a password it is always false, as that account is deleted on the web. A code is needed only with
// the second factor on, and one that trims to nothing counts as missing.
bool DeleteAccountSheet::canDelete() const {
    if (m_deleting || !serviceClient || !serviceClient() || !hasPassword())
        return false;
    if (m_password->text().isEmpty())
        return false;
    if (!AccountSecurity::emailMatches(m_email->text(), expectedEmail()))
        return false;
    return !mfaEnabled() || !AccountSecurity::trimHorizontal(m_code->text()).isEmpty();
}

void DeleteAccountSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the sheet is shown again, so the flag keeps the status to
    // one request per sheet.
    if (!m_statusAsked) {
        m_statusAsked = true;
        loadStatus();
    }
}

QCoro::Task<void> DeleteAccountSheet::loadStatus() {
    // The sheet can be destroyed while the request is under way. This pointer lives in the
    // coroutine's frame and is checked before any member is touched again.
    QPointer<DeleteAccountSheet> self(this);
    const std::shared_ptr<AccountAPI> client = serviceClient ? serviceClient() : nullptr;
    if (!client)
        co_return;
    std::optional<AccountSecurityStatus> status;
    try {
        // Nothing cancels this token, so the request runs to its end even if the sheet goes away.
        CancellationToken never;
        status = co_await client->securityStatus(never);
    } catch (...) {
        // Unknown: the form falls back on the profile and asks for no code.
    }
    if (!self)
        co_return;
    // After a failed request this stores an empty status, and hasPassword() goes on using the
    // profile.
    m_security = status;
    render();
}

QCoro::Task<void> DeleteAccountSheet::deleteAccount() {
    QPointer<DeleteAccountSheet> self(this);
    const std::shared_ptr<AccountAPI> client = serviceClient ? serviceClient() : nullptr;
    // canDelete() is also false during a deletion, so a repeated call ends here.
    if (!client || !canDelete())
        co_return;
    // Set before the first await, so no other click can get past the check above, and shown at
    // once by render().
    m_deleting = true;
    m_error.reset();
    render();

    // All input is copied before the first await, since the widgets may be gone or edited by the
    // time the coroutine resumes.
    const QString password = m_password->text();
    // Without a second factor no code is sent, whatever the hidden field holds.
    const std::optional<QString> code = mfaEnabled() ? std::optional<QString>(m_code->text()) : std::nullopt;
    const bool recovery = m_useRecoveryCode->isChecked();
    const QString email = m_email->text();
    // On the client the deletion began with, so that a deletion begun is seen through.
    const auto store = std::make_shared<AccountStore>(
        [client] { return client; }, m_app && m_app->services() ? m_app->services()->session() : nullptr);
    // Kept in a local so that the check for a destroyed sheet comes before any handling of the
    // error.
    std::exception_ptr failure;
    try {
        // Two steps under one handler: if the proof is refused, the exception skips the deletion
        // and its message is what the person sees.
        const ReauthenticationProof proof = co_await store->reauthenticationProof(password, code, recovery);
        // The proof is used once, here, and kept nowhere.
        const QString token = proof.proof;
        co_await store->deleteAccountWithProof(email, token);
    } catch (...) {
        failure = std::current_exception();
    }
    // From here on members are used, and a destroyed sheet has none.
    if (!self)
        co_return;
    if (failure) {
        m_error = PresentableError::from(failure).message();
        // Cleared before render(), which would otherwise keep the button disabled and reading
        // "Deleting…". The fields keep their text, so the person can correct one and try again.
        m_deleting = false;
        render();
        co_return;
    }
    // Copied first because closing the sheet may lead to its destruction, after which m_onDeleted
    // could not be read. For the same reason no member is used after accept().
    const std::function<void()> onDeleted = m_onDeleted;
    m_deleting = false; // lets the sheet close
    accept();
    if (onDeleted)
        onDeleted();
}

// The address is built for the current server environment and opened only if it passes the check
// against that same environment; otherwise the click does nothing.
void DeleteAccountSheet::deleteOnTheWeb() {
    if (!m_app || !m_app->services())
        return;
    const ServerEnvironment environment = m_app->services()->environment();
    const QUrl url = WebHandoff::url(WebHandoff::WebPage::account(), environment);
    if (!linkMatchesServer(url, environment))
        return;
    // The app's own handler, when set, takes the place of the default way of opening links.
    if (m_app->openExternalURL)
        m_app->openExternalURL(url);
    else
        ExternalLink::open(url, this);
}

// Escape arrives here as well as Cancel, so disabling the Cancel button during a deletion would
// not be enough.
void DeleteAccountSheet::reject() {
    if (m_deleting)
        return; // a deletion in flight is seen through
    QDialog::reject();
}

// Closing the window by its frame comes through here. Ignoring the event keeps the window open
// while a deletion runs.
void DeleteAccountSheet::closeEvent(QCloseEvent* event) {
    if (m_deleting) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Works everything out anew from the current state, so it can be called after any change and in
// any order. Only m_error and m_deleting must be set beforehand.
void DeleteAccountSheet::render() {
    const bool password = hasPassword();
    const bool mfa = mfaEnabled();
    const bool owner = isOwner();
    m_ownerNote->setVisible(owner);
    m_confirm->setVisible(password);
    m_web->setVisible(!password);
    m_codeLabel->setText(m_useRecoveryCode->isChecked() ? QStringLiteral("Recovery code")
                                                        : QStringLiteral("Authenticator code"));
    m_codeLabel->setVisible(mfa);
    m_code->setVisible(mfa);
    m_useRecoveryCode->setVisible(mfa);
    m_confirmFooter->setText(QStringLiteral("Type ") + expectedEmail() + QStringLiteral(" to confirm."));
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_cancel->setEnabled(!m_deleting);
    m_delete->setVisible(password);
    m_delete->setText(m_deleting ? QStringLiteral("Deleting\u2026") : QStringLiteral("Delete my account"));
    m_delete->setEnabled(canDelete());
    // The fixed height follows the optional parts: 50 more for the owner note and 90 for the code
    // rows. An owner with a second factor gets 470 + 90 = 560, and someone with neither gets 420.
    // A new optional row needs its own share here.
    setFixedSize(520, (owner ? 470 : 420) + (mfa ? 90 : 0));
    // Sent on every render, even if nothing differs. A listener that edits a field would come back
    // into render() through textChanged.
    Q_EMIT stateChanged();
}

} // namespace orvane
