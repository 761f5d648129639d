#include "app/shell/MainWindowView.h"

#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainSplitView.h"
#include "app/shell/ToastCenter.h"
#include "app/shell/WindowSnapshots.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/session/SessionStore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

LaunchSurface::LaunchSurface(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("LaunchSurface"));
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addStretch();
    auto* icon = new QLabel(this);
    const QIcon appIcon = QApplication::windowIcon();
    icon->setPixmap(appIcon.isNull()
                        ? OrvaneSymbols::pixmap(QStringLiteral("tray"), 52, OrvaneColor::textSecondary())
                        : appIcon.pixmap(52, 52));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto* text = new TokenLabel(
        QStringLiteral("Finding your place\u2026"), OrvaneFont::callout(),
        [] { return OrvaneColor::textSecondary(); }, this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch();
}

MainWindowView::MainWindowView(AppModel* app, ShellParts parts, QWidget* parent)
    : QMainWindow(parent)
    , m_app(app)
    , m_parts(std::move(parts)) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Orvane"));
    resize(1480, 900);
    setMinimumSize(960, 600);
    m_router = new MacRouter(this);
    m_stack = new QStackedWidget(this);
    setCentralWidget(m_stack);
    fillWithToken(m_stack, [] { return OrvaneColor::windowBackground(); });

    if (m_app) {
        m_toastHost = new ToastHost(m_app->toasts(), m_stack);
        AppServices* services = m_app->services();
        SessionStore* session = services->session();
        m_lastState = session->state();
        connect(session, &SessionStore::stateChanged, this, [this, session] {
            const SessionState old = m_lastState;
            m_lastState = session->state();
            sessionChanged(old, m_lastState);
        });
        connect(m_app, &AppModel::pendingShellActionChanged, this, &MainWindowView::performShellAction);
        connect(services, &AppServices::storesChanged, this, [this] {
            performShellAction();
            applyLaunchOptions();
        });
        // Coming back to the application brings the session, workspace and stores up to date.
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && m_app && m_app->started())
                m_app->services()->refresh();
        });
    }
    connect(m_router, &MacRouter::sidebarChanged, this, &MainWindowView::showScreen);
    showScreen();
    performShellAction();
    applyLaunchOptions();
}

MainWindowView::~MainWindowView() = default;

MainWindowView::Screen MainWindowView::chooseScreen() const {
    if (!m_app)
        return Screen::launch;
    const SessionState& state = m_app->services()->session()->state();
    if (!state.isSignedIn() && m_router->sidebar().kind == SidebarItem::Kind::settings)
        return Screen::settings;
    if (state.isSignedIn())
        return Screen::main;
    if (state.is<SessionState::Gated>())
        return Screen::gate;
    if (state.is<SessionState::Restoring>())
        return Screen::launch;
    return Screen::signIn;
}

void MainWindowView::showScreen() {
    const Screen next = chooseScreen();
    if (m_screenWidget && next == m_screen)
        return;
    m_screen = next;
    QWidget* widget = nullptr;
    switch (next) {
    case Screen::launch:
        widget = new LaunchSurface(m_stack);
        break;
    case Screen::signIn:
        widget = m_parts.signIn ? m_parts.signIn(m_app, m_router, m_stack)
                                : ShellParts::placeholder(QStringLiteral("Sign in"), m_stack);
        break;
    case Screen::gate:
        widget = m_parts.gate ? m_parts.gate(m_app, m_router, m_stack)
                              : ShellParts::placeholder(QStringLiteral("Account"), m_stack);
        break;
    case Screen::settings:
        widget = m_parts.settings ? m_parts.settings(m_app, m_router, m_stack)
                                  : ShellParts::placeholder(QStringLiteral("Settings"), m_stack);
        break;
    case Screen::main:
        widget = new MainSplitView(m_app, m_router, m_parts, m_stack);
        break;
    }
    if (m_screenWidget) {
        m_stack->removeWidget(m_screenWidget);
        m_screenWidget->deleteLater();
    }
    m_screenWidget = widget;
    m_stack->addWidget(widget);
    m_stack->setCurrentWidget(widget);
    if (m_toastHost)
        m_toastHost->raise();
}

void MainWindowView::resetForNextSession() {
    m_router->reset();
}

void MainWindowView::sessionChanged(const SessionState& old, const SessionState& now) {
    if (now.is<SessionState::SignedOut>()) {
        resetForNextSession();
        if (m_app && m_app->pendingShellAction() &&
            m_app->pendingShellAction()->kind != ShellAction::Kind::settings)
            m_app->setPendingShellAction(std::nullopt);
    } else if (now.isSignedIn()) {
        const auto* before = old.get<SessionState::SignedIn>();
        const auto* after = now.get<SessionState::SignedIn>();
        if (!before || before->session.token != after->session.token)
            m_router->reset();
    } else if (old.isSignedIn()) {
        resetForNextSession();
    }
    showScreen();
    performShellAction();
}

void MainWindowView::performShellAction() {
    if (!m_app || !m_app->pendingShellAction())
        return;
    const ShellAction action = *m_app->pendingShellAction();
    const SessionState& state = m_app->services()->session()->state();
    if (action.kind == ShellAction::Kind::settings) {
        if (state.is<SessionState::Restoring>())
            return;
        const bool needsPerson = action.tab == SettingsTab::agent || action.tab == SettingsTab::account;
        if (needsPerson && !state.isSignedIn())
            return;
        m_app->setPendingShellAction(std::nullopt);
        if (action.tab)
            m_router->setSettingsTab(*action.tab);
        m_router->showSettings();
        return;
    }
    if (!state.isSignedIn() || !m_app->services()->stores())
        return;
    m_app->setPendingShellAction(std::nullopt);
    switch (action.kind) {
    case ShellAction::Kind::go:
        m_router->select(action.section);
        break;
    case ShellAction::Kind::composer:
        m_router->openComposer();
        break;
    case ShellAction::Kind::assistant:
        m_router->setAssistantShown(true);
        break;
    case ShellAction::Kind::settings:
        break;
    }
}

void MainWindowView::applyLaunchOptions() {
    if (m_launchHandled || !m_app || !m_app->services()->stores())
        return;
    m_launchHandled = true;
    const LaunchOptions& launch = m_app->launch();
    AppServices* services = m_app->services();
    if (launch.windowSize) {
        resize(launch.windowSize->toSize());
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    if (launch.openRoute) {
        const QUrl link(*launch.openRoute);
        const auto route = link.scheme() == u"orvane"
                               ? OrvaneRoute::fromDeepLink(link, services->environment())
                               : OrvaneRoute::fromPath(*launch.openRoute, services->environment());
        if (route)
            m_router->open(*route, services->environment());
    }
    if (launch.section) {
        const QString title = launch.section->section(QLatin1Char('/'), 0, 0);
        for (int kind = 0; kind <= static_cast<int>(SidebarItem::Kind::settings); ++kind) {
            const SidebarItem item = SidebarItem::of(static_cast<SidebarItem::Kind>(kind));
            if (item.title().compare(title, Qt::CaseInsensitive) == 0) {
                m_router->select(item);
                break;
            }
        }
    }
    if (launch.settingsTab) {
        m_router->setSettingsTab(settingsTabFromWire(*launch.settingsTab).value_or(SettingsTab::general));
        m_router->showSettings();
    }
    int composerWaitMs = 0;
    if (launch.openWindow == QStringLiteral("assistant")) {
        m_router->setAssistantShown(true);
    } else if (launch.openWindow == QStringLiteral("composer")) {
        composerWaitMs = 400;
        QPointer<MacRouter> router(m_router);
        QTimer::singleShot(composerWaitMs, this, [router] {
            if (router)
                router->openComposer();
        });
    }
    if (launch.snapshotDir) {
        const QString folder = *launch.snapshotDir;
        const int delayMs = composerWaitMs + static_cast<int>(launch.snapshotDelay * 1000);
        QTimer::singleShot(delayMs, this, [folder] { exportWindowSnapshots(folder, QString()); });
    }
}

} // namespace orvane
