#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "app/shell/ShellParts.h"

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QKeyEvent;
class QSplitter;
class QStackedWidget;

namespace orvane {

class AppModel;
class AppServices;
class MacRouter;
class MainToolbar;
class OrvaneRoute;
class WorkspaceStores;

// The signed-in window: the sidebar beside the detail column (page stack and trailing panel)
// under the toolbar, the palette and composer sheets, the window's key commands, and the
// routes other parts leave pending.
class MainSplitView : public QWidget {
    Q_OBJECT
public:
    // Opens `route` on `router`; an issue named by its key ("AB-1") once the key is found.
    static void openRoute(MacRouter* router, AppServices* services, const OrvaneRoute& route);
    MainSplitView(AppModel* app, MacRouter* router, ShellParts parts, QWidget* parent = nullptr);
    ~MainSplitView() override;

    static constexpr qint64 chordWindowMs = 1000;

    // The window's key commands, given the key, its text ignoring modifiers, the modifiers and
    // whether it repeats; true when the key was used. The checks on the window, sheets and
    // text fields are made by the event filter before this.
    bool handleKey(int key, const QString& text, Qt::KeyboardModifiers modifiers, bool isRepeat);
    bool awaitingGo() const { return m_awaitingGo; }
    void openPendingRoute();

    // A monotonic clock in milliseconds; replaced in tests.
    std::function<qint64()> nowMs;

    MainToolbar* toolbar() const { return m_toolbar; }
    // The palette while it is shown; it is kept, hidden, between showings.
    QDialog* paletteSheet() const { return m_palette && m_palette->isVisible() ? m_palette.data() : nullptr; }
    QDialog* composerSheet() const { return m_composer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool acceptsKeysNow(QObject* target) const;
    void workspaceChanged();
    void showSidebarForSection();
    void syncSheets();

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    ShellParts m_parts;
    MainToolbar* m_toolbar = nullptr;
    QStackedWidget* m_sidebarStack = nullptr;
    QWidget* m_sidebar = nullptr;
    QWidget* m_settingsSidebar = nullptr;
    // Made at its first showing and kept for the workspace it searches; made again for another.
    QPointer<QDialog> m_palette;
    std::weak_ptr<WorkspaceStores> m_paletteStores;
    bool m_paletteSearchesStores = false;
    QPointer<QDialog> m_composer;
    quint64 m_composerSerial = 0;
    bool m_awaitingGo = false;
    qint64 m_goStartedAt = 0;
    bool m_filterInstalled = false;
    std::optional<QString> m_workspaceId;
};

} // namespace orvane
