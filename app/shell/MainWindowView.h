#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QMainWindow>
#include <QPointer>

#include "app/shell/PendingIntent.h"
#include "app/shell/ShellParts.h"
#include "kit/session/SessionState.h"

#include <optional>

class QStackedWidget;

namespace orvane {

class AppModel;
class MacRouter;
class MainSplitView;
class PasskeyOfferPresenter;
class ToastHost;

// The main window: "Orvane", 1480 by 900 by default, never smaller than 960 by 600. Chooses
// the screen by the session state (launch surface, sign-in, gate, settings, the signed-in
// split view) and turns requests from outside the window into navigation.
class MainWindowView : public QMainWindow {
    Q_OBJECT
public:
    enum class Screen { launch, signIn, gate, settings, main };

    explicit MainWindowView(AppModel* app = nullptr, ShellParts parts = {}, QWidget* parent = nullptr);
    ~MainWindowView() override;

    MacRouter* router() const { return m_router; }
    PasskeyOfferPresenter* passkeyOffer() const { return m_passkeyOffer; }
    Screen currentScreen() const { return m_screen; }
    QWidget* screenWidget() const { return m_screenWidget; }
    bool launchHandled() const { return m_launchHandled; }

    static constexpr int composerAfterPaletteMs = 400;
    static constexpr QSize preferredSize{1480, 900};
    static constexpr QSize preferredMinimumSize{960, 600};
    // The first frame of the window on a screen whose free area (less panels and docks) is
    // `available`: the preferred size, and the minimum, cut down to that area, centred in it.
    // With the window manager's `frame` around it, the whole framed window fits the area; the
    // rectangle is the window's inside.
    static QRect initialGeometry(const QRect& available, const QMargins& frame = {});
    // Where the window goes back to, kept in the settings as saveGeometry() wrote it.
    static inline const QString geometryKey = QStringLiteral("mainWindowGeometry");
    // A window frame left as `window`, on screens whose free areas are now `areas` (the primary
    // first): kept where it was while its middle is on one of them, with its top-left corner
    // (the title bar) inside that area; else centred on the primary, no larger than it.
    static QRect keptOnScreens(const QRect& window, const QList<QRect>& areas);
    // Keeps the window's size, place and maximised state for the next start.
    void saveWindowGeometry() const;

    void performShellAction();
    // Carries out the request parked in the shared PendingIntent once the window can take it.
    void performPendingIntent();
    // Applies the launch options once the workspace's stores exist.
    void applyLaunchOptions();

    // Whether a sheet other than the palette or the composer is up on this window.
    bool showsSheetOfAnotherKind() const;

Q_SIGNALS:
    // Requests for models the window does not own; their owners connect to these.
    void assistantQuestionAsked(const QString& question);
    void recordInteractionsAsked(PendingIntent::RecordTarget target);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Gives a held Tab to the first control that can take it, if the keyboard is still nowhere.
    void landHeldTab();

    Screen chooseScreen() const;
    void showScreen();
    void sessionChanged(const SessionState& old, const SessionState& now);
    void resetForNextSession();
    // The size, place and state the window was left in, if any was kept.
    bool restoreWindowGeometry();

    QPointer<AppModel> m_app;
    ShellParts m_parts;
    MacRouter* m_router = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_screenWidget = nullptr;
    Screen m_screen = Screen::launch;
    ToastHost* m_toastHost = nullptr;
    PasskeyOfferPresenter* m_passkeyOffer = nullptr;
    SessionState m_lastState = SessionState::restoring();
    bool m_launchHandled = false;
    bool m_frameFitted = false;
    // Writes the windows' pictures into `folder` once this window is shown and exposed.
    void exportSnapshotsOnceShown(const QString& folder);
    // The snapshot folder of a snapshot due before the window was first shown.
    std::optional<QString> m_snapshotFolderOnShow;
    // A Tab (true) or Shift+Tab that found nothing to land on, as on a page still loading: it
    // goes to the page's first control once one is shown.
    std::optional<bool> m_heldTab;
    bool m_heldTabQueued = false;
};

// Shown while the session is being restored: the icon over "Finding your place…". Its
// content is made when it first appears: most starts know the session before the window is
// shown, and then it is never seen.
class LaunchSurface : public QWidget {
    Q_OBJECT
public:
    explicit LaunchSurface(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_made = false;
};

} // namespace orvane
