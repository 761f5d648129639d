/*
 * Shows the switches for running in the background and keeps them equal to what is stored. A click
 * writes to the agent's settings or to the login item, and render() then sets the boxes from the
 * stored values, so a change that did not take hold is undone on screen. The agent comes from the
 * app model and may be missing or replaced, which watchAgent() handles. The login state is read
 * directly, while the notification status arrives later from coroutines that may outlive the
 * section.
 */
#include "app/agent/LocalAgentBackgroundSection.h"

#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentSettings.h"
#include "app/shell/AppModel.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;
using Status = LocalAgentNotifier::AuthorizationStatus;

const QString LocalAgentBackgroundSection::footerText =
    u"The agent runs inside Orvane: closing the window keeps it listening, quitting Orvane stops it. "
    u"This computer may still sleep; the agent pauses and catches up on wake. Notifications say when a "
    u"reply was sent, when a draft waits for your approval, and when the agent needs you."_s;
const QString LocalAgentBackgroundSection::noTrayText =
    u"This desktop has no tray: while “Keep listening when the window is closed” is on and the agent is "
    u"connected, closing the window leaves Orvane running out of sight. Open Orvane again to bring the "
    u"window back."_s;
const QString LocalAgentBackgroundSection::demoLoginText = u"The demo leaves what opens at login alone."_s;
const QString LocalAgentBackgroundSection::loginErrorPrefix = u"The system did not change the login item: "_s;

namespace {

// Reads the autostart entry anew at each call; the section keeps the result in m_loginStatus and
// must call this again to notice a change.
LoginItem::Status currentLoginStatus() {
    return XdgAutostartEntry::forApplication().status();
}

} // namespace

// The section's waits, each assigning only after its awaits and only while the section lives.
struct BackgroundTasks {
    // The pointers are guarded and taken by value, so the coroutine holds its own copies, and they
    // turn null if the section or the notifier is destroyed during the wait.
    static QCoro::Task<void> readNotificationStatus(QPointer<LocalAgentBackgroundSection> section,
                                                    QPointer<LocalAgentNotifier> notifier) {
        if (!notifier)
            co_return;
        const Status status = co_await notifier->authorizationStatus();
        if (section)
            section->setNotificationStatus(status);
    }

    static QCoro::Task<void> askForNotifications(QPointer<LocalAgentBackgroundSection> section,
                                                 QPointer<LocalAgentNotifier> notifier,
                                                 QPointer<LocalAgentSettings> settings) {
        if (!notifier || !settings)
            co_return;
        // The answer itself is not used; the status is read afterwards, so both coroutines report
        // through the same value.
        const bool allowed = co_await notifier->requestPermission(*settings);
        Q_UNUSED(allowed);
        // The notifier may have been destroyed while the person was deciding, so it is tested
        // again before the second call.
        if (!notifier)
            co_return;
        const Status status = co_await notifier->authorizationStatus();
        if (section)
            section->setNotificationStatus(status);
    }
};

// The login state is read before the body runs, because watchAgent() at the end already draws with
// it. The widgets and trayAvailable must be set by then for the same reason.
LocalAgentBackgroundSection::LocalAgentBackgroundSection(AppModel& app, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_loginStatus(currentLoginStatus()) {
    setObjectName(u"LocalAgentBackgroundSection"_s);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(OrvaneSpacing::sm);

    auto* box = new QGroupBox(u"Background"_s, this);
    auto* rows = new QVBoxLayout(box);
    rows->setSpacing(OrvaneSpacing::md);

    m_openAtLogin = new QCheckBox(u"Open at login"_s, box);
    m_openAtLogin->setObjectName(u"openAtLogin"_s);
    rows->addWidget(m_openAtLogin);
    auto* error = new TokenLabel(QString(), OrvaneFont::subheadline(), OrvaneColor::bad, box);
    error->setObjectName(u"loginError"_s);
    error->setWordWrap(true);
    error->setTextFormat(Qt::PlainText);
    // Lets the person select and copy the system's message with the mouse or the keyboard.
    error->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_loginErrorLabel = error;
    rows->addWidget(m_loginErrorLabel);
    auto* demoLogin =
        new TokenLabel(demoLoginText, OrvaneFont::subheadline(), OrvaneColor::textSecondary, box);
    demoLogin->setObjectName(u"demoLoginNote"_s);
    demoLogin->setWordWrap(true);
    demoLogin->setTextFormat(Qt::PlainText);
    m_demoLoginNote = demoLogin;
    rows->addWidget(m_demoLoginNote);
    m_keepListening = new QCheckBox(u"Keep listening when the window is closed"_s, box);
    m_keepListening->setObjectName(u"keepListening"_s);
    rows->addWidget(m_keepListening);
    m_showMenuBar = new QCheckBox(u"Show in the system tray"_s, box);
    m_showMenuBar->setObjectName(u"showMenuBar"_s);
    rows->addWidget(m_showMenuBar);
    m_notify = new QCheckBox(u"Notify me"_s, box);
    m_notify->setObjectName(u"notify"_s);
    rows->addWidget(m_notify);
    root->addWidget(box);

    auto* footer = new TokenLabel(footerText, OrvaneFont::subheadline(), OrvaneColor::textSecondary, this);
    footer->setObjectName(u"footer"_s);
    footer->setWordWrap(true);
    footer->setTextFormat(Qt::PlainText);
    m_footer = footer;
    root->addWidget(m_footer);
    auto* noTray = new TokenLabel(noTrayText, OrvaneFont::subheadline(), OrvaneColor::textSecondary, this);
    noTray->setObjectName(u"noTrayNote"_s);
    noTray->setWordWrap(true);
    noTray->setTextFormat(Qt::PlainText);
    m_noTrayNote = noTray;
    root->addWidget(m_noTrayNote);
    // Kept as a replaceable function, and asked again at each drawing, so the note follows a tray
    // that appears or goes away by the next render().
    trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

    // `clicked` is the person's action only; drawing the state sets the boxes without it.
    connect(m_openAtLogin, &QCheckBox::clicked, this, &LocalAgentBackgroundSection::setOpensAtLogin);
    // The box has already flipped when this runs. With an agent the new value is stored and drawn;
    // without one nothing is stored, and render() sets the box back to unchecked.
    connect(m_keepListening, &QCheckBox::clicked, this, [this](bool on) {
        if (m_agent)
            m_agent->settings()->setKeepListeningWhenClosed(on);
        render();
    });
    connect(m_showMenuBar, &QCheckBox::clicked, this, [this](bool on) {
        if (m_agent)
            m_agent->settings()->setShowMenuBar(on);
        render();
    });
    connect(m_notify, &QCheckBox::clicked, this, &LocalAgentBackgroundSection::setNotify);
    // The login item or the permission may have been changed in another program, so both are read
    // again when the person comes back to Orvane.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refreshStatus();
    });
    connect(&m_app, &AppModel::localAgentChanged, this, &LocalAgentBackgroundSection::watchAgent);
    watchAgent();
}

// Moves the section to the app's present agent. The old connection is cut first, so an earlier
// agent that still lives no longer causes drawings. Without an agent the section is still drawn,
// with the three agent switches off and disabled.
void LocalAgentBackgroundSection::watchAgent() {
    disconnect(m_settingsChanged);
    m_agent = m_app.localAgent();
    // The agent tells of its settings' changes too, and of entering or leaving the demo.
    if (m_agent)
        m_settingsChanged =
            connect(m_agent, &LocalAgentModel::changed, this, &LocalAgentBackgroundSection::render);
    render();
}

// Reads the system state the first time the section is shown; showing it again does not repeat
// this, as later reads come from the application becoming active.
void LocalAgentBackgroundSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    refreshStatus();
}

// Writes or removes the login item, then reads the state back. A failure is not passed on to the
// caller but kept as text for the error line.
void LocalAgentBackgroundSection::setOpensAtLogin(bool opens) {
    // An entry written from the demo would start the real application at the next login.
    if (m_agent && m_agent->isDemo()) {
        // The click has already flipped the box, so it is drawn again to put it back.
        render();
        return;
    }
    // Clears the error of an earlier attempt, so that the line disappears if this one succeeds.
    m_loginError.reset();
    try {
        LocalAgentModel::setOpensAtLogin(opens);
    } catch (const LoginItemError& error) {
        // LoginItemError has a message of its own to show; other standard exceptions give their
        // what() text, read as UTF-8.
        m_loginError = loginErrorPrefix + error.message();
    } catch (const std::exception& error) {
        m_loginError = loginErrorPrefix + QString::fromUtf8(error.what());
    }
    // Whatever happened, the toggle shows what the system now holds.
    m_loginStatus = currentLoginStatus();
    render();
}

// Stores the choice first and asks for the permission afterwards, so the box already shows the
// choice while the system's question is open. Without an agent the box goes back to unchecked.
void LocalAgentBackgroundSection::setNotify(bool on) {
    if (!m_agent) {
        render();
        return;
    }
    m_agent->settings()->setNotify(on);
    render();
    // Turning it off leaves the permission alone.
    if (!on)
        return;
    // Dropping the returned task does not stop the coroutine: a QCoro task starts at once and runs
    // on by itself. That is why it gets guarded pointers and not the bare section.
    auto task = BackgroundTasks::askForNotifications(QPointer(this), QPointer(m_agent->notifier()),
                                                     QPointer(m_agent->settings()));
    Q_UNUSED(task);
}

// Draws the login state at once, then starts the slower read of the notification status, which
// ends in setNotificationStatus() and a second drawing. Without an agent there is no notifier to
// ask, so only the first part happens.
void LocalAgentBackgroundSection::refreshStatus() {
    m_loginStatus = currentLoginStatus();
    render();
    if (!m_agent)
        return;
    auto task = BackgroundTasks::readNotificationStatus(QPointer(this), QPointer(m_agent->notifier()));
    Q_UNUSED(task);
}

void LocalAgentBackgroundSection::setNotificationStatus(Status status) {
    m_notificationStatus = status;
    render();
}

// Sets the widgets from the stored state and writes nothing back, so it may be called at any time
// and any number of times.
void LocalAgentBackgroundSection::render() {
    {
        // setChecked() emits toggled when the value changes; the blocker keeps such signals from
        // looking like a person's action to a listener.
        const QSignalBlocker blocker(m_openAtLogin);
        // An entry that still waits for approval counts as on, since opening at login has already
        // been asked for.
        m_openAtLogin->setChecked(m_loginStatus == LoginItem::Status::enabled ||
                                  m_loginStatus == LoginItem::Status::requiresApproval);
    }
    // No agent counts as not being in the demo, so the login box stays usable then, unlike the
    // three switches that need the agent's settings.
    const bool demo = m_agent && m_agent->isDemo();
    m_openAtLogin->setEnabled(!demo);
    m_demoLoginNote->setVisible(demo);
    m_loginErrorLabel->setText(m_loginError.value_or(QString()));
    m_loginErrorLabel->setVisible(m_loginError.has_value());

    LocalAgentSettings* settings = m_agent ? m_agent->settings() : nullptr;
    for (QCheckBox* toggle : {m_keepListening, m_showMenuBar, m_notify})
        toggle->setEnabled(settings != nullptr);
    // These blockers last to the end of the function and so cover all three setChecked() calls
    // below.
    const QSignalBlocker keep(m_keepListening);
    const QSignalBlocker menu(m_showMenuBar);
    const QSignalBlocker notify(m_notify);
    // Without settings the three boxes are unchecked as well as disabled.
    m_keepListening->setChecked(settings && settings->keepListeningWhenClosed());
    m_showMenuBar->setChecked(settings && settings->showMenuBar());
    m_notify->setChecked(settings && settings->notify());
    // An unset function hides the note; it shows only when the check ran and found no tray.
    m_noTrayNote->setVisible(trayAvailable && !trayAvailable());
}

} // namespace orvane
