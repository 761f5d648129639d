/*
 * Shows the signed-out screen and turns its buttons into a browser sign-in, an onboarding flow
 * laid over the screen, or a change of server. The view keeps no sign-in state of its own: the
 * session, capabilities and environment signals lead back to render(), which derives the whole
 * screen from their current values. Sign-in and server work runs in coroutines whose tasks are
 * dropped, so their outcome comes back through those signals and not as return values. The
 * onboarding model belongs to the view until a sign-in succeeds; handOverOnboarding() may then
 * move it to an owner that outlives the view.
 */
#include "app/shell/SignInView.h"

#include "app/shell/AppModel.h"
#include "app/shell/ServerPickerMenu.h"
#include "app/shell/SignedInOnboarding.h"
#include "design/page/PageChrome.h"
#include "design/page/SheetOverlay.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/CapabilitiesStore.h"
#include "kit/session/DeviceTraits.h"
#include "kit/session/HandoffSignIn.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStore.h"
#include "kit/session/SignInSteps.h"
#include "onboarding/views/OnboardingFlowView.h"
#include "onboarding/views/OnboardingMotion.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The widest a notice may become; shorter text gets a narrower label, see showWrapped in render().
constexpr int noticeWidth = 360;

QPushButton* plainButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setProperty("plain", true); // the style sheet's frameless button; it ignores flat
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

SignInView::SignInView(AppModel* app, QWidget* parent)
    : QWidget(parent)
    , m_app(app) {
    setObjectName(QStringLiteral("SignInView"));
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->setSpacing(20);
    outer->addStretch(1);

    auto* icon = new QLabel(this);
    icon->setFixedSize(64, 64);
    icon->setScaledContents(true);
    const QIcon appIcon = QApplication::windowIcon();
    // Without an application icon the label stays empty but still takes its 64 by 64 space, so the
    // titles keep their place.
    if (!appIcon.isNull())
        icon->setPixmap(appIcon.pixmap(64, 64));
    outer->addWidget(icon, 0, Qt::AlignHCenter);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(plainTextLabel(QStringLiteral("Orvane"), OrvaneFont::title(QFont::DemiBold),
                                     OrvaneColor::textPrimary, this),
                      0, Qt::AlignHCenter);
    titles->addWidget(plainTextLabel(QStringLiteral("Sign in to continue."), OrvaneFont::callout(),
                                     OrvaneColor::textSecondary, this),
                      0, Qt::AlignHCenter);
    outer->addLayout(titles);

    auto* actions = new QWidget(this);
    actions->setFixedWidth(280);
    auto* column = new QVBoxLayout(actions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* doors = new QVBoxLayout;
    doors->setSpacing(8);
    m_email = new QPushButton(OrvaneSymbols::icon(QStringLiteral("envelope"), OrvaneColor::textPrimary()),
                              QStringLiteral("Continue with email"), actions);
    m_email->setObjectName(QStringLiteral("ContinueWithEmail"));
    m_email->setToolTip(QStringLiteral("Opens Orvane in the browser to sign in"));
    m_email->setMinimumHeight(32);
    m_emailBusy = new QProgressBar(actions);
    m_emailBusy->setRange(0, 0); // an indeterminate bar while the sign-in runs
    m_emailBusy->setTextVisible(false);
    m_emailBusy->setFixedHeight(3);
    doors->addWidget(m_email);
    doors->addWidget(m_emailBusy);
    column->addLayout(doors);

    m_cancel = plainButton(actions);
    m_cancel->setObjectName(QStringLiteral("CancelSignIn"));
    m_cancel->setText(QStringLiteral("Cancel"));
    colorWithToken(m_cancel, OrvaneColor::textSecondary);
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);

    m_create = plainButton(actions);
    m_create->setObjectName(QStringLiteral("CreateWorkspace"));
    auto* createRow = new QHBoxLayout(m_create);
    createRow->setContentsMargins(0, 0, 0, 0);
    createRow->setSpacing(0);
    // A push button draws its own text in a single colour, so the two-coloured sentence is a rich
    // text label laid out inside a button without text.
    auto* createLabel = new QLabel(m_create);
    createLabel->setTextFormat(Qt::RichText);
    createLabel->setText(
        QStringLiteral("<span style=\"color:%1\">New to Orvane? </span>"
                       "<span style=\"color:%2\">Create a workspace</span>")
            .arg(styleColor(OrvaneColor::textSecondary()), styleColor(OrvaneColor::textPrimary())));
    // Mouse events pass through the label to the button beneath it, so hover and clicks work over
    // the words too.
    createLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    createRow->addWidget(createLabel, 0, Qt::AlignCenter);
    // QPushButton takes its size hint from its own text and icon, not from a layout inside it, so
    // the room for the label is set by hand. A label hint of 200 by 16 gives a minimum of 212 by
    // 24.
    m_create->setMinimumHeight(createLabel->sizeHint().height() + 8);
    m_create->setMinimumWidth(createLabel->sizeHint().width() + 12);
    column->addWidget(m_create, 0, Qt::AlignHCenter);
    outer->addWidget(actions, 0, Qt::AlignHCenter);

    m_notice = plainTextLabel(QString(), OrvaneFont::subheadline(), OrvaneColor::bad, this);
    m_notice->setObjectName(QStringLiteral("SignInNotice"));
    m_notice->setAlignment(Qt::AlignHCenter);
    m_notice->setWordWrap(true);
    outer->addWidget(m_notice, 0, Qt::AlignHCenter);
    m_retry = new QPushButton(QStringLiteral("Retry"), this);
    m_retry->setObjectName(QStringLiteral("RetrySignIn"));
    m_retry->hide();
    outer->addWidget(m_retry, 0, Qt::AlignHCenter);
    m_keychainNotice = plainTextLabel(QString(), OrvaneFont::subheadline(), OrvaneColor::warn, this);
    m_keychainNotice->setObjectName(QStringLiteral("KeychainNotice"));
    m_keychainNotice->setWordWrap(true);
    outer->addWidget(m_keychainNotice, 0, Qt::AlignHCenter);
    // The layout already puts its spacing of 20 between neighbouring widgets, so 4 more brings the
    // gap above the server picker to 24.
    outer->addSpacing(24 - outer->spacing());

    m_serverPicker = new ServerPickerMenu(this);
    outer->addWidget(m_serverPicker, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    // A replaceable hook: render() and createWorkspace() both test it, and an empty one sends
    // account creation to the browser. It has to be set before the render() at the end of the
    // constructor, which reads it for the button's tooltip.
    openOnboarding = [this](QWidget*) { showOnboarding(); };
    connect(m_email, &QPushButton::clicked, this, &SignInView::continueWithEmail);
    connect(m_retry, &QPushButton::clicked, this, &SignInView::continueWithEmail);
    connect(m_cancel, &QPushButton::clicked, this, &SignInView::cancelSignIn);
    connect(m_create, &QPushButton::clicked, this, &SignInView::createWorkspace);
    connect(m_serverPicker, &ServerPickerMenu::chosen, this,
            [this](const ServerEnvironment& environment) { switchServer(environment); });
    connect(m_serverPicker, &ServerPickerMenu::customRequested, this, &SignInView::showCustomServerPrompt);
    // Without an app model or its services nothing is connected, and the screen stays as the first
    // render() leaves it.
    if (m_app && m_app->services()) {
        AppServices* services = m_app->services();
        connect(services->session(), &SessionStore::stateChanged, this, &SignInView::render);
        connect(services->session(), &SessionStore::stateChanged, this, &SignInView::handOverOnboarding);
        connect(services->session(), &SessionStore::keychainNoticeChanged, this, &SignInView::render);
        connect(services->capabilities(), &CapabilitiesStore::changed, this, &SignInView::render);
        // A hidden view redraws but does not ask the new server for its capabilities; showEvent()
        // does that once the view is shown.
        connect(services, &AppServices::environmentChanged, this, [this] {
            render();
            if (isVisible())
                startPreparing();
        });
    }
    render();
}

// Members are destroyed before QWidget deletes its children, so a flow left to the parent would
// outlive the model it was given as a raw pointer.
SignInView::~SignInView() {
    delete m_flow; // before the model it shows
}

// Opens the flow over this view, or raises the one already open. The model is kept between
// openings: closing and reopening the flow on the same server continues with the same model, while
// a changed environment id, or a model already handed over, leads to a new one.
void SignInView::showOnboarding() {
    AppServices* services = m_app ? m_app->services() : nullptr;
    if (!services)
        return;
    if (!m_onboarding || m_onboardingFor != services->environment().id) {
        // The old flow points at the old model, which the assignment to m_onboarding below
        // destroys, so the flow has to go first.
        delete m_flow;
        if (!m_providerRunner) {
            auto runner = std::make_shared<HandoffSignIn>();
            m_providerRunner = runner;
            // The provider's page ends on an orvane:// link that reaches the application;
            // the runner takes it when it waits for one.
            std::weak_ptr<HandoffSignIn> weakRunner = runner;
            services->onOtherSignInCallback = [weakRunner](const QUrl& url) {
                if (url.host() != QLatin1String("auth") || url.path() != QLatin1String("/callback"))
                    return false; // a deep link, not the end of a sign-in
                const std::shared_ptr<HandoffSignIn> waiting = weakRunner.lock();
                return waiting && waiting->deliverCallback(url);
            };
        }
        // Every step goes by the sign-in road, over the previews' stand-in while one is in use.
        std::shared_ptr<NativeAuthAPI> api = services->signInSteps();
        // An override takes the place of the browser hand-off for this model; null means none is
        // set, and the shared runner is used.
        std::shared_ptr<WebAuthenticationRunner> web = services->providerSheetOverride();
        if (!web)
            web = m_providerRunner;
        m_onboarding = std::make_unique<OnboardingModel>(OnboardingModel::Services{
            api, services->session(), services->settings(), services->capabilities(),
            std::make_shared<AppleSignInCoordinator>(), std::make_shared<PasskeyCoordinator>(), web,
            services->clientInfo(), services->environment(), DeviceName::current(), DeviceTraits::current()});
        m_onboardingFor = services->environment().id;
        // A sign-in door that still needs the answers brings the flow back.
        connect(m_onboarding.get(), &OnboardingModel::changed, this, [this] {
            // The model can change while its flow is closed, hence the test for m_flow. The test
            // for m_onboarding matters after a handover: the model then lives on elsewhere and
            // still emits to this view, which no longer owns it.
            if (m_onboarding && m_onboarding->needsSentence() && !m_flow)
                showOnboarding();
        });
    }
    if (m_flow) {
        m_flow->raise();
        return;
    }
    // Read each time a flow is built, so a changed preference takes hold at the next opening.
    OnboardingMotion::setReduced(services->settings()->defaults().boolean(QStringLiteral("reduceMotion")));
    m_flow = new OnboardingFlowView(
        m_onboarding.get(),
        [this] {
            // The close callback may run inside one of the flow's own event handlers, so deletion
            // waits for the event loop. Clearing m_flow at once lets showOnboarding() build a new
            // flow before the old one is gone.
            if (m_flow)
                m_flow->deleteLater();
            m_flow = nullptr;
        },
        this);
    // The flow is in no layout, so it is sized by hand here and again in resizeEvent() to keep
    // covering the whole view.
    m_flow->setGeometry(rect());
    m_flow->show();
    m_flow->raise();
}

// Runs on every session state change and acts only when the user is signed in and the view still
// owns a model.
void SignInView::handOverOnboarding() {
    // A sign-in the flow brought about outlives this view, which goes with the sign-in: the
    // application keeps its model so it can offer a passkey over the main window.
    if (!m_app || !m_onboarding || !m_app->services()->session()->state().isSignedIn())
        return;
    // A model that is neither busy nor offering a passkey has nothing left to finish, so it stays
    // here and is destroyed with the view.
    if (!m_onboarding->isBusy() && !m_onboarding->passkeyOffer())
        return;
    // Later: the sign-in may have come from a press inside the flow.
    if (m_flow)
        m_flow->deleteLater();
    // Both the flow and the model are given up here, so a later showOnboarding() starts afresh
    // with a new model.
    m_flow = nullptr;
    SignedInOnboarding::of(m_app)->adopt(std::move(m_onboarding));
    m_onboardingFor.clear();
}

void SignInView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_flow)
        m_flow->setGeometry(rect());
}

bool SignInView::isBusy() const {
    return m_app && m_app->services() && m_app->services()->session()->state().isBusy();
}

bool SignInView::isSigningIn() const {
    return m_app && m_app->services() && m_app->services()->session()->state().is<SessionState::SigningIn>();
}

// The reason the last session ended or a sign-in failed, if there is one to show. The result is
// empty in every state but SignedOut, so an old message disappears as soon as a new attempt
// changes the state.
std::optional<QString> SignInView::notice() const {
    if (!m_app || !m_app->services())
        return std::nullopt;
    const SessionState& state = m_app->services()->session()->state();
    if (const auto* out = state.get<SessionState::SignedOut>(); out && out->reason) {
        const std::optional<QString> message = out->reason->message();
        // An empty message would show an empty red line.
        if (message && message->isEmpty())
            return std::nullopt;
        return message;
    }
    return std::nullopt;
}

// Sets every changing part of the screen from current values, so it can be called at any time and
// any number of times. A new piece of state shown here needs its change signal connected in the
// constructor, or the screen goes stale.
void SignInView::render() {
    const bool busy = isBusy();
    const bool blocked = busy;
    m_email->setEnabled(!blocked);
    m_email->setProperty("busy", busy);
    m_emailBusy->setVisible(busy);
    // Cancel follows the SigningIn state and not isBusy(), so another busy state blocks the
    // buttons without offering a cancel.
    m_cancel->setVisible(isSigningIn());
    m_create->setEnabled(!blocked);

    AppServices* services = m_app ? m_app->services() : nullptr;
    const bool nativeOnboarding =
        services && services->capabilities()->offersNativeOnboarding() && openOnboarding;
    m_create->setToolTip(
        nativeOnboarding ? QString() : QStringLiteral("Opens Orvane in the browser to create your account"));

    // Shows a label wrapped to its text, or hides it when there is none. Text 200 wide gets a
    // label 202 wide on one line; text 900 wide is capped at 360, and heightForWidth() supplies
    // the height its wrapped lines need.
    const auto showWrapped = [](QLabel* label, const std::optional<QString>& text) {
        label->setText(text.value_or(QString()));
        label->setVisible(text.has_value());
        if (!text)
            return;
        // A centred label in a column takes its one-line width; wrap it at 360 points instead.
        const int width = std::min(noticeWidth, label->fontMetrics().horizontalAdvance(*text) + 2);
        label->setFixedSize(width, label->heightForWidth(width));
    };
    // A browser that did not open is the desktop's doing: say what to change, and offer to try again.
    std::optional<QString> shown = notice();
    // Compared before the help is appended, since the longer text would no longer match. Retry
    // appears under the same condition, so the advice and the button come and go together.
    const bool browserDidNotOpen = !busy && shown == browserFailure;
    if (browserDidNotOpen)
        shown = *shown + u' ' + browserFailureHelp;
    showWrapped(m_notice, shown);
    m_retry->setVisible(browserDidNotOpen);
    showWrapped(m_keychainNotice, services ? services->session()->keychainNotice() : std::nullopt);

    // Without services the environment counts as production, which also hides the picker below.
    const ServerEnvironment environment =
        services ? services->environment() : ServerEnvironment::production();
    m_serverPicker->setCurrent(environment);
    m_serverPicker->setVisible(environment != ServerEnvironment::production());
}

namespace {

// The guarded pointer is taken by value so that it lives in the coroutine's frame. Callers drop
// the task: QCoro starts it at once and lets it run on, and the result reaches the screen through
// SessionStore::stateChanged.
QCoro::Task<void> beginWebSignIn(QPointer<SessionStore> session) {
    if (session)
        co_await session->beginWebSignIn();
}

} // namespace

// Serves both the email button and Retry; a retry is simply a new attempt from the start.
void SignInView::continueWithEmail() {
    if (m_app && m_app->services())
        beginWebSignIn(m_app->services()->session());
}

void SignInView::cancelSignIn() {
    if (m_app && m_app->services())
        m_app->services()->session()->cancelWebSignIn();
}

void SignInView::createWorkspace() {
    if (!m_app || !m_app->services())
        return;
    // The same condition as nativeOnboarding in render(). The two must change together, or the
    // tooltip would announce a browser for a flow that opens in the window.
    if (m_app->services()->capabilities()->offersNativeOnboarding() && openOnboarding) {
        openOnboarding(this);
        return;
    }
    beginWebSignIn(m_app->services()->session());
}

// Returns the parser's refusal, or nothing once the address has been accepted. Nothing means that
// the switch was started, not that it has finished, because the task is not awaited.
std::optional<QString> SignInView::useCustomServer() {
    const CustomAddress address = ServerEnvironment::parseCustomAddress(m_customURL);
    if (!address.environment)
        return address.error;
    switchServer(*address.environment);
    return std::nullopt;
}

void SignInView::showCustomServerPrompt() {
    // A second request brings the open prompt forward, so there are never two fields writing to
    // m_customURL.
    if (m_customPrompt) {
        m_customPrompt->raise();
        return;
    }
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("CustomServerPrompt"));
    dialog->setWindowTitle(QStringLiteral("Custom server"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Custom server"), dialog);
    title->setFont(OrvaneFont::headline());
    auto* message = new QLabel(QStringLiteral("The address of an Orvane server you run yourself."), dialog);
    message->setWordWrap(true);
    // Starts with the text typed last time, so a cancelled or refused address can be picked up
    // again.
    auto* field = new QLineEdit(m_customURL, dialog);
    field->setObjectName(QStringLiteral("CustomServerField"));
    field->setPlaceholderText(QStringLiteral("https://orvane.example.com"));
    auto* refusal = plainTextLabel(QString(), OrvaneFont::subheadline(), OrvaneColor::bad, dialog);
    refusal->setObjectName(QStringLiteral("CustomServerRefusal"));
    refusal->setWordWrap(true);
    refusal->hide();
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* use = buttons->addButton(QStringLiteral("Use server"), QDialogButtonBox::AcceptRole);
    use->setObjectName(QStringLiteral("UseServer"));
    use->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(title);
    layout->addWidget(message);
    layout->addWidget(field);
    layout->addWidget(refusal);
    layout->addWidget(buttons);

    // The typed text is kept whichever way the prompt closes.
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_customURL = text; });
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Accepting runs the check first and closes the dialog only when useCustomServer() returns no
    // error; connecting straight to QDialog::accept would close it on a bad address as well. With
    // the dialog as context, the connection ends when the dialog is destroyed.
    connect(buttons, &QDialogButtonBox::accepted, dialog, [this, dialog, refusal] {
        if (const std::optional<QString> error = useCustomServer()) {
            // The prompt stays open with the reason, so the address can be corrected.
            refusal->setText(*error);
            refusal->show();
            return;
        }
        dialog->accept();
    });
    m_customPrompt = dialog;
    SheetOverlay::present(dialog, this);
}

// The environment is taken by value because the picker's signal passes a reference, which need not
// last until a suspended coroutine resumes.
QCoro::Task<void> SignInView::switchServer(ServerEnvironment environment) {
    QPointer<AppModel> app(m_app);
    if (app)
        co_await app->switchServer(std::move(environment));
}

// Refreshes what the current server offers; CapabilitiesStore::changed then leads to render().
// Nothing of the view is touched after the await, so the view may be destroyed while the refresh
// is under way.
QCoro::Task<void> SignInView::prepare() {
    QPointer<AppServices> services = m_app ? m_app->services() : nullptr;
    if (services)
        co_await services->capabilities()->refresh();
}

// Starts one refresh per server in a row: showing the view again on server A does nothing, moving
// to B refreshes, and going back to A refreshes again, since only the last id is remembered.
void SignInView::startPreparing() {
    if (!m_app || !m_app->services())
        return;
    const QString id = m_app->services()->environment().id;
    if (id == m_preparedFor)
        return;
    // Recorded before the refresh starts, so a show or environment change that arrives while it
    // runs does not start a second one for the same server.
    m_preparedFor = id;
    prepare();
}

// The first request waits until the view is shown, so building it without showing it does not
// contact the server from here.
void SignInView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startPreparing();
}

} // namespace orvane
