#include "app/shell/MainWindowView.h"

#include "app/agent/LocalAgentModel.h"
#include "app/assistant/AssistantModel.h"
#include "app/shell/AppModel.h"
#include "app/shell/AppRecording.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainSplitView.h"
#include "app/shell/SignedInOnboarding.h"
#include "app/shell/ToastCenter.h"
#include "app/shell/WindowSnapshots.h"
#include "design/page/PageChrome.h"
#include "design/theme/ButtonKeys.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/interactions/DeviceRecordingModel.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "onboarding/views/PasskeyOfferPresenter.h"

#include <algorithm>
#include <functional>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

namespace orvane {

namespace {

// Runs `then` a turn after `window` is exposed: the window's first picture, which at start-up
// waits for its page, has been painted by then.
class AfterExposure : public QObject {
public:
    AfterExposure(QWindow* window, std::function<void()> then)
        : QObject(window)
        , m_then(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::move(m_then));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

LaunchSurface::LaunchSurface(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("LaunchSurface"));
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
}

void LaunchSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_made)
        return;
    m_made = true;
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
    // Made while this surface appears: shown now, not on the layout's next turn.
    icon->show();
    text->show();
}

MainWindowView::MainWindowView(AppModel* app, ShellParts parts, QWidget* parent)
    : QMainWindow(parent)
    , m_app(app)
    , m_parts(std::move(parts)) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Orvane"));
    ButtonKeys::install();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect frame = initialGeometry(screen ? screen->availableGeometry() : QRect());
    setMinimumSize(preferredMinimumSize.boundedTo(frame.size()));
    resize(frame.size());
    if (screen)
        move(frame.topLeft());
    // Back as it was left; the first start keeps the frame above. A size asked for at launch
    // stays as asked, given before the window is shown (it is shown while it loads).
    if (m_app && m_app->launch().windowSize) {
        m_frameFitted = true;
        resize(m_app->launch().windowSize->toSize());
        if (screen)
            move(screen->availableGeometry().center() - rect().center());
    } else if (m_app && restoreWindowGeometry()) {
        m_frameFitted = true;
    }
    m_router = new MacRouter(this);
    m_stack = new QStackedWidget(this);
    // The window itself paints its background in this colour (the application palette's), so
    // the screens need not fill it again.
    setCentralWidget(m_stack);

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
            performPendingIntent();
            applyLaunchOptions();
        });
        // A parked request goes through at the first moment the window can take it.
        connect(&PendingIntent::shared(), &PendingIntent::requestChanged, this,
                &MainWindowView::performPendingIntent);
        connect(m_router, &MacRouter::panelsChanged, this, &MainWindowView::performPendingIntent);
        // After a sign-in through the sign-up flow: the offer to save a passkey, over this window.
        SignedInOnboarding* signedIn = SignedInOnboarding::of(m_app);
        QPointer<SignedInOnboarding> weakSignedIn(signedIn);
        m_passkeyOffer = new PasskeyOfferPresenter(
            this,
            [weakSignedIn] {
                if (weakSignedIn)
                    weakSignedIn->endPasskeyOffer();
            },
            this);
        m_passkeyOffer->setModel(signedIn->model());
        connect(signedIn, &SignedInOnboarding::modelChanged, this, [this, weakSignedIn] {
            m_passkeyOffer->setModel(weakSignedIn ? weakSignedIn->model() : nullptr);
        });
        qApp->installEventFilter(this);
        // Quitting leaves the window as it is: it is kept as it was last seen.
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            if (isVisible())
                saveWindowGeometry();
        });
        // Coming back to the application brings the session, workspace and stores up to date.
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && m_app && m_app->started())
                m_app->services()->refresh();
        });
    }
    // The menu bar keeps the palette it was polished with when the appearance changes later: its
    // extension button's style sheet marks the bar as styled, and Qt then leaves its palette as it
    // was. Giving it the application's palette again makes it follow, as everything else does.
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, [this] {
        if (QMenuBar* bar = menuWidget() ? qobject_cast<QMenuBar*>(menuWidget()) : nullptr;
            bar && !bar->testAttribute(Qt::WA_SetPalette))
            bar->setPalette(QPalette());
    });
    connect(m_router, &MacRouter::sidebarChanged, this, &MainWindowView::showScreen);
    showScreen();
    performShellAction();
    performPendingIntent();
    applyLaunchOptions();
}

QRect MainWindowView::initialGeometry(const QRect& available, const QMargins& frame) {
    if (available.isEmpty())
        return QRect(QPoint(0, 0), preferredSize);
    const QSize size = preferredSize.boundedTo(available.size().shrunkBy(frame));
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(available.center());
    return outer.marginsRemoved(frame);
}

QRect MainWindowView::keptOnScreens(const QRect& window, const QList<QRect>& areas) {
    for (const QRect& area : areas) {
        if (!area.contains(window.center()))
            continue;
        QRect kept = window;
        kept.moveTopLeft(QPoint(std::max(kept.left(), area.left()), std::max(kept.top(), area.top())));
        return kept;
    }
    if (areas.isEmpty())
        return window;
    const QRect& primary = areas.first();
    QRect kept(QPoint(0, 0), window.size().boundedTo(primary.size()));
    kept.moveCenter(primary.center());
    return kept;
}

bool MainWindowView::restoreWindowGeometry() {
    // A size asked for on the command line wins over the kept one.
    if (m_app->launch().windowSize)
        return false;
    const std::optional<QByteArray> saved = m_app->settings()->defaults().data(geometryKey);
    if (!saved || !restoreGeometry(*saved))
        return false;
    // A maximised window comes back maximised on its screen; the place it is restored to
    // from there, as the one of a normal window, stays on a screen that is still there.
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return true;
    const QRect kept = keptOnScreens(geometry(), areas);
    if (kept != geometry())
        setGeometry(kept);
    return true;
}

void MainWindowView::saveWindowGeometry() const {
    // A size asked for on the command line (a snapshot's) is not the person's.
    if (!m_app || m_app->launch().windowSize)
        return;
    m_app->settings()->defaults().set(geometryKey, saveGeometry());
}

void MainWindowView::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The window manager's frame is known only once it has framed the window. The first window
    // was sized to the screen's free area without it; it shrinks, once, so that the title bar and
    // borders fit too and nothing at its foot is off-screen.
    QWindow* window = windowHandle();
    if (m_frameFitted || !window || window->frameMargins().isNull())
        return;
    m_frameFitted = true;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = window->screen();
    if (!screen || screen->availableGeometry().contains(frameGeometry()))
        return;
    const QRect fitted = initialGeometry(screen->availableGeometry(), window->frameMargins());
    setMinimumSize(preferredMinimumSize.boundedTo(fitted.size()));
    setGeometry(fitted);
}

MainWindowView::~MainWindowView() {
    if (m_app)
        qApp->removeEventFilter(this);
}

void MainWindowView::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_snapshotFolderOnShow) {
        // Once the showing has been handled and the window laid out.
        QTimer::singleShot(0, this, [this, folder = *std::exchange(m_snapshotFolderOnShow, std::nullopt)] {
            exportSnapshotsOnceShown(folder);
        });
    }
    // Shown again after a close (not back from minimised): a local agent paused by the close
    // listens again.
    if (!event->spontaneous() && m_app && m_app->localAgent())
        m_app->localAgent()->mainWindowOpened();
    QPointer<MainWindowView> self(this);
    PendingIntent::shared().openMainWindow = [self] {
        // Showing the window runs this handler's installation again, which replaces this very
        // closure: nothing captured is used after the first step.
        const QPointer<MainWindowView> window = self;
        if (!window)
            return;
        // Back from minimised; a maximised or full-screen window stays so.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    };
}

void MainWindowView::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // Closed: the next start opens the window as it was.
    if (!event->spontaneous())
        saveWindowGeometry();
    // Closed, not minimised: unless it keeps listening, the local agent pauses.
    if (!event->spontaneous() && m_app && m_app->localAgent())
        m_app->localAgent()->mainWindowClosed();
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (m_heldTab && !m_heldTabQueued && event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // After the showing turn, once the shown part's layout and visibility have settled.
        m_heldTabQueued = true;
        QPointer<MainWindowView> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->landHeldTab();
        });
    }
    // A sheet of this window that ends may let a waiting request through.
    if (event->type() == QEvent::Hide) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->parentWidget() && dialog->parentWidget()->window() == this) {
            QPointer<MainWindowView> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->performPendingIntent();
            });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindowView::focusNextPrevChild(bool next) {
    const bool moved = QMainWindow::focusNextPrevChild(next);
    // Nothing takes the keyboard yet (the page's controls come with its answer): the key is
    // kept for them rather than lost, so the person need not press it again.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == this)
        m_heldTab = next;
    else
        m_heldTab.reset();
    return moved;
}

void MainWindowView::landHeldTab() {
    m_heldTabQueued = false;
    if (!m_heldTab)
        return;
    const QWidget* focus = QApplication::focusWidget();
    if ((focus && focus != this) || !isActiveWindow()) {
        // The keyboard went somewhere meanwhile (a click, a sheet): the held key is spent.
        m_heldTab.reset();
        return;
    }
    const bool next = *m_heldTab;
    m_heldTab.reset();
    focusNextPrevChild(next); // holds it again while still nothing can take it
}

bool MainWindowView::showsSheetOfAnotherKind() const {
    if (m_router->paletteShown() || m_router->composerShown())
        return false;
    const auto dialogs = findChildren<QDialog*>();
    for (const QDialog* dialog : dialogs) {
        if (dialog->isVisible() && dialog->isModal())
            return true;
    }
    return false;
}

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
    // The workspace's pages name the window themselves; the other screens show no page, so the
    // last page's title must not stay.
    if (next == Screen::settings)
        setWindowTitle(QStringLiteral("Settings"));
    else if (next != Screen::main)
        setWindowTitle(QStringLiteral("Orvane"));
    if (m_toastHost)
        m_toastHost->raise();
}

void MainWindowView::resetForNextSession() {
    m_router->reset();
}

void MainWindowView::sessionChanged(const SessionState& old, const SessionState& now) {
    // A request made for one person is never carried out for another.
    const std::optional<Session> before = old.session();
    const std::optional<Session> after = now.session();
    if (before && (!after || after->token != before->token))
        PendingIntent::shared().setRequest(std::nullopt);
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
    performPendingIntent();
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

namespace {

// Whether the workspace's composer draft holds something a new seed would throw away.
bool composerHoldsContent(const WorkspaceStores& stores) {
    return stores.composer()->hasDraft();
}

} // namespace

void MainWindowView::performPendingIntent() {
    if (!m_app)
        return;
    AppServices* services = m_app->services();
    const std::shared_ptr<WorkspaceStores>& stores = services->stores();
    if (!services->session()->state().isSignedIn() || !stores)
        return;
    PendingIntent& pending = PendingIntent::shared();
    if (!pending.request())
        return;
    const PendingIntent::Request request = *pending.request();
    using Kind = PendingIntent::Request::Kind;
    // Only a question may go past work in progress; everything else waits for it to end.
    if (request.kind != Kind::assistant) {
        if (m_router->composerExtracting() || showsSheetOfAnotherKind())
            return;
        if (request.kind == Kind::composer && m_router->composerShown() && composerHoldsContent(*stores))
            return;
    }
    pending.setRequest(std::nullopt);
    switch (request.kind) {
    case Kind::assistant:
        m_router->setAssistantShown(true);
        if (!request.question().isEmpty()) {
            // The coordinator keeps the question until the model and the chat history are ready.
            if (AssistantModel* assistant = m_app->assistant())
                assistant->submitPendingQuestion(request.question());
            Q_EMIT assistantQuestionAsked(request.question());
        }
        break;
    case Kind::record:
        m_router->setPaletteShown(false);
        m_router->setComposerShown(false);
        m_router->setSettingsTab(SettingsTab::ai);
        m_router->showSettings();
        if (DeviceRecordingModel* recording = recordingOf(m_app))
            recording->record(request.target == PendingIntent::RecordTarget::mail
                                  ? RecordedInteractionSource::appleMail
                                  : RecordedInteractionSource::appleCalendar,
                              InteractionScanRange::automatic());
        Q_EMIT recordInteractionsAsked(request.target);
        break;
    case Kind::work:
        m_router->setPaletteShown(false);
        m_router->setComposerShown(false);
        m_router->select(SidebarItem::of(SidebarItem::Kind::work));
        break;
    case Kind::composer: {
        const bool paletteWasShown = m_router->paletteShown();
        m_router->setPaletteShown(false);
        const std::optional<QString> title =
            request.title().isEmpty() ? std::nullopt : std::optional<QString>(request.title());
        if (!paletteWasShown) {
            m_router->openComposer(title);
            break;
        }
        // The palette's sheet needs a moment to leave before the next one comes up.
        QPointer<MacRouter> router(m_router);
        QTimer::singleShot(composerAfterPaletteMs, this, [router, title] {
            if (router)
                router->openComposer(title);
        });
        break;
    }
    }
}

void MainWindowView::applyLaunchOptions() {
    if (m_launchHandled || !m_app || !m_app->services()->stores())
        return;
    m_launchHandled = true;
    const LaunchOptions& launch = m_app->launch();
    AppServices* services = m_app->services();
    if (launch.openRoute) {
        const QUrl link(*launch.openRoute);
        const auto route = link.scheme() == u"orvane"
                               ? OrvaneRoute::fromDeepLink(link, services->environment())
                               : OrvaneRoute::fromPath(*launch.openRoute, services->environment());
        if (route)
            MainSplitView::openRoute(m_router, services, *route);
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
        QTimer::singleShot(launch.snapshotDelayMs(composerWaitMs), this,
                           [this, folder] { exportSnapshotsOnceShown(folder); });
    }
}

void MainWindowView::exportSnapshotsOnceShown(const QString& folder) {
    // A delay that ends before the window first appears waits for it: the pictures are of the
    // windows as shown, with their first picture painted.
    if (!isVisible()) {
        m_snapshotFolderOnShow = folder;
        return;
    }
    // A launch for the pictures ends once they are written, in the orderly way File › Quit
    // takes; nothing else would end it.
    const auto exportAndQuit = [app = QPointer<AppModel>(m_app), folder] {
        exportWindowSnapshots(folder, QString());
        if (app && app->quit)
            app->quit();
    };
    QWindow* handle = windowHandle();
    if (!testAttribute(Qt::WA_Mapped) && handle) {
        new AfterExposure(handle, exportAndQuit);
        return;
    }
    exportAndQuit();
}

} // namespace orvane
