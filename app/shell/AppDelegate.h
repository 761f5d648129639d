#pragma once

#include <QObject>
#include <QPointer>

#include "app/shell/LocalAgentNotificationTap.h"

#include <functional>
#include <qcoro/qcorotask.h>
#include <QList>

namespace orvane {

class DesktopNotifications;

// The application's own answers to the desktop: how it quits, that it keeps running without
// windows, and which notification taps reach the main window. Exactly one exists, made before
// the first window.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    enum class TerminateReply { now, later };

    // The longest a quit waits for its preparation before the application ends anyway.
    static constexpr int defaultQuitWaitMs = 5000;

    explicit AppDelegate(DesktopNotifications* notifications = nullptr, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Makes every quit of the running application (File › Quit, closing the last window, the
    // session) go through `requestQuit`.
    void install();

    // Receives every tap once installed; taps that came earlier wait in `pendingTaps`.
    void setOnNotificationTap(std::function<void(const LocalAgentNotificationTap&)> handler);
    bool hasNotificationTapHandler() const { return bool(m_onNotificationTap); }
    const QList<LocalAgentNotificationTap>& pendingTaps() const { return m_pendingTaps; }
    // Hands the waiting taps to the handler, oldest first; without a handler it does nothing.
    void flushPendingTaps();
    void receive(const NotificationActivation& activation);

    // Work to finish before the application quits.
    void setPrepareToQuit(std::function<QCoro::Task<void>()> preparation);
    bool preparingToQuit() const { return m_preparingToQuit; }
    void setQuitWaitMs(int ms) { m_quitWaitMs = ms; }
    // Ends the process; tests replace it.
    void setTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }

    // The one way the application quits: at once without a preparation, otherwise after the
    // preparation has finished or the wait has run out, whichever comes first.
    void requestQuit();
    // The decision alone: `later` starts the preparation (once) and ends the application after it.
    TerminateReply applicationShouldTerminate();

    // A desktop without an application menu has no way back to a running application without
    // windows, so closing the last one quits, unless something else (the local agent's tray
    // icon) leads back to it.
    void setKeepsRunningWithoutWindows(bool keep);
    bool keepsRunningWithoutWindows() const { return m_keepsRunningWithoutWindows; }

Q_SIGNALS:
    void terminating();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> runPreparation(std::function<QCoro::Task<void>()> preparation);
    void finishTermination();

    std::function<void(const LocalAgentNotificationTap&)> m_onNotificationTap;
    QList<LocalAgentNotificationTap> m_pendingTaps;
    std::function<QCoro::Task<void>()> m_prepareToQuit;
    bool m_preparingToQuit = false;
    bool m_terminated = false;
    bool m_installed = false;
    bool m_keepsRunningWithoutWindows = false;
    int m_quitWaitMs = defaultQuitWaitMs;
    std::function<void()> m_terminate;
    QPointer<DesktopNotifications> m_notifications;
};

} // namespace orvane
