// A window that hands an address to the browser and quits while the hand-off still runs, as a
// person who quits right after opening a link. The opener is the desktop's: the `xdg-open` first
// on PATH, a stand-in the test puts there, which makes the file named by ORVANE_OPENER_STARTED
// when it starts and the one named by ORVANE_OPENER_ENDED when it ends.
//   orvane_hand_off_at_quit                  quits as soon as the opener has started
//   orvane_hand_off_at_quit --while-quitting quitting begins at once; the application quits once
//                                            the opener has ended and its answer could have come
// Ends with the application's own status; 3 when a "no browser" message was made meanwhile.

#include "design/helpers/ExternalLink.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QUrl>

namespace {

bool messageShown() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == QStringLiteral("BrowserDidNotOpen"))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool whileQuitting = application.arguments().contains(QStringLiteral("--while-quitting"));
    const QString started = qEnvironmentVariable("ORVANE_OPENER_STARTED");
    const QString ended = qEnvironmentVariable("ORVANE_OPENER_ENDED");

    QWidget window;
    window.resize(400, 300);
    window.show();
    orvane::ExternalLink::open(QUrl(QStringLiteral("https://app.example.com/invoices/new")), &window);
    if (whileQuitting)
        orvane::ExternalLink::applicationQuitting();

    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, [&] {
        if (messageShown()) {
            answered = true;
            QCoreApplication::quit();
            return;
        }
        if (!whileQuitting && QFile::exists(started)) {
            QCoreApplication::quit();
        } else if (whileQuitting && QFile::exists(ended)) {
            // The opener's end reaches the application a moment later.
            poll.stop();
            QTimer::singleShot(300, &application, [&] {
                answered = messageShown();
                QCoreApplication::quit();
            });
        }
    });
    poll.start(10);
    // An opener that never starts: the test sees the status.
    QTimer::singleShot(10000, &application, [] { QCoreApplication::exit(2); });
    const int status = QApplication::exec();
    return answered ? 3 : status;
}
