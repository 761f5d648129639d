#pragma once

#include <QObject>
#include <QPointer>

#include "app/agent/LocalAgentState.h"

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace orvane {

class LocalAgentFollower;

class AgentResponderStore;
class AppModel;
class LocalAgentMenuView;
class LocalAgentModel;

// The local agent's icon in the desktop's tray (a StatusNotifierItem): there only while the
// person wants it and the agent is connected on this computer (or parked after a sign-out), and
// only when the desktop has a tray. Clicking it opens the panel at the cursor.
class LocalAgentMenuBar : public QObject {
    Q_OBJECT
public:
    explicit LocalAgentMenuBar(AppModel& app, QObject* parent = nullptr);
    ~LocalAgentMenuBar() override;

    // Whether the desktop shows tray icons; the system's answer unless a test replaces it.
    std::function<bool()> trayAvailable;

    bool isPresent() const;
    // Whether the application goes on without windows: while the icon leads back, or, with no
    // icon, while the person asked the agent to keep listening and it is connected (a second
    // launch then brings the window back).
    static bool keepsRunningWithoutWindows(bool trayIcon, bool keepListening, bool connected);
    bool keepsRunningWithoutWindows() const;
    QSystemTrayIcon* trayIcon() const { return m_tray.get(); }
    LocalAgentMenuView* panel() const;
    // The icon's tool tip and accessible text for a state.
    static QString label(const LocalAgentState& state);

    // Opens the panel at `at` (the cursor when the icon is clicked).
    void openPanel(const QPoint& at);
    // Adds, updates or removes the icon to match the agent; done itself on every change.
    void update();

Q_SIGNALS:
    // The icon came or went: while it is there the application has a way back without windows.
    void presenceChanged(bool present);
    // `keepsRunningWithoutWindows()` changed.
    void keepsRunningChanged(bool keeps);

private:
    void setPresent(bool present);

    AppModel& m_app;
    LocalAgentFollower* m_follow = nullptr;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    QPointer<LocalAgentMenuView> m_panel;
    std::optional<LocalAgentState> m_drawn;
    bool m_present = false;
    bool m_keepsRunning = false;
};

} // namespace orvane
