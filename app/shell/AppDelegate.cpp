/*
 * Lets a quit wait for asynchronous work and holds notification taps until a handler can take
 * them. An intercepted Quit event goes to requestQuit, which either ends the application at once
 * or starts the preparation. The preparation's end and a timer then race to finishTermination,
 * where m_terminated lets only the first through. Setting a tap handler does not deliver taps
 * already queued; flushPendingTaps has to follow it.
 */
#include "app/shell/AppDelegate.h"

#include "kit/platform/DesktopNotifications.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

#include <utility>

namespace orvane {

AppDelegate::AppDelegate(DesktopNotifications* notifications, QObject* parent)
    : QObject(parent)
    , m_terminate([] { QCoreApplication::quit(); })
    , m_notifications(notifications) {
    // Listening from construction, before any window, so that the tap that launched the
    // application is not lost.
    if (notifications)
        connect(notifications, &DesktopNotifications::activated, this, &AppDelegate::receive);
}

AppDelegate::~AppDelegate() {
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void AppDelegate::install() {
    if (m_installed || !QCoreApplication::instance())
        return;
    m_installed = true;
    QGuiApplication::setQuitOnLastWindowClosed(!m_keepsRunningWithoutWindows);
    QCoreApplication::instance()->installEventFilter(this);
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    // Once m_terminated is set the event passes, because the quit that m_terminate asks for would
    // otherwise be swallowed here.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && !m_terminated) {
        requestQuit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::setKeepsRunningWithoutWindows(bool keep) {
    m_keepsRunningWithoutWindows = keep;
    if (m_installed)
        QGuiApplication::setQuitOnLastWindowClosed(!keep);
}

void AppDelegate::setOnNotificationTap(std::function<void(const LocalAgentNotificationTap&)> handler) {
    m_onNotificationTap = std::move(handler);
}

void AppDelegate::flushPendingTaps() {
    if (!m_onNotificationTap)
        return;
    // The queue is emptied before the first call, so a flush from inside the handler delivers no
    // tap twice.
    const QList<LocalAgentNotificationTap> taps = std::exchange(m_pendingTaps, {});
    // A copy: the handler may replace itself.
    const auto handler = m_onNotificationTap;
    for (const auto& tap : taps)
        handler(tap);
}

void AppDelegate::receive(const NotificationActivation& activation) {
    const LocalAgentNotificationTap tap = LocalAgentNotificationTap::from(activation);
    if (m_onNotificationTap)
        m_onNotificationTap(tap);
    else
        m_pendingTaps.append(tap);
}

void AppDelegate::setPrepareToQuit(std::function<QCoro::Task<void>()> preparation) {
    m_prepareToQuit = std::move(preparation);
}

void AppDelegate::requestQuit() {
    if (applicationShouldTerminate() == TerminateReply::now)
        finishTermination();
}

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate() {
    if (m_terminated)
        return TerminateReply::later; // already on its way out
    if (!m_prepareToQuit)
        return TerminateReply::now;
    if (m_preparingToQuit)
        return TerminateReply::later;
    // Set before the preparation is called, so a quit requested from within it starts neither a
    // second one nor another timer.
    m_preparingToQuit = true;
    // A preparation that never finishes must not keep the application from quitting.
    QTimer::singleShot(m_quitWaitMs, this, &AppDelegate::finishTermination);
    runPreparation(m_prepareToQuit);
    return TerminateReply::later;
}

// Taken by value so that the function's captures live in the coroutine's frame across the wait,
// even if setPrepareToQuit replaces the member.
QCoro::Task<void> AppDelegate::runPreparation(std::function<QCoro::Task<void>()> preparation) {
    QPointer<AppDelegate> self(this);
    try {
        co_await preparation();
    } catch (...) {
        // A failed preparation still ends in quitting.
    }
    if (!self)
        co_return;
    finishTermination();
}

void AppDelegate::finishTermination() {
    // With a wait of 5000 ms and a preparation done after 2000, the application quits at 2000 and
    // the timer's later call returns here.
    if (m_terminated)
        return;
    m_terminated = true;
    Q_EMIT terminating();
    if (m_terminate)
        m_terminate();
}

} // namespace orvane
