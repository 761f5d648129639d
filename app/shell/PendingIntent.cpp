/*
 * Keeps at most one waiting request and asks for a main window when none is showing. submit()
 * stores the request before it looks for a window, so one opened by the callback finds the request
 * already there.
 */
#include "app/shell/PendingIntent.h"

#include <QApplication>
#include <QWidget>

namespace orvane {

PendingIntent::PendingIntent(QObject* parent)
    : QObject(parent) {}

PendingIntent& PendingIntent::shared() {
    static PendingIntent* instance = new PendingIntent; // lives as long as the process
    return *instance;
}

void PendingIntent::setRequest(std::optional<Request> request) {
    // Submitting a request equal to the one still waiting emits no second signal.
    if (m_request == request)
        return;
    m_request = std::move(request);
    Q_EMIT requestChanged();
}

bool PendingIntent::mainWindowVisible() {
    if (!qApp)
        return false;
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (window->objectName().startsWith(QStringLiteral("main")) && window->isVisible() &&
            !window->isMinimized())
            return true;
    }
    return false;
}

void PendingIntent::submit(Request request) {
    setRequest(std::move(request));
    if (mainWindowVisible())
        return;
    // Calling an empty std::function throws, so the hook is skipped until one is installed.
    if (openMainWindow)
        openMainWindow();
}

QString toWire(PendingIntent::RecordTarget target) {
    return target == PendingIntent::RecordTarget::mail ? QStringLiteral("mail") : QStringLiteral("calendar");
}

} // namespace orvane
