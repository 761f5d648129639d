// The one test main: a QApplication on the offscreen platform, so widget, network and
// coroutine tests share one event loop.
#include "api/core/WorkerPool.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QThreadPool>

namespace {

// Qt's HTTP thread can still be handling the close of a connection whose test server just went
// away; destroying the network manager at that moment (with the application) crashed the
// process after its tests had passed. Give the thread a moment before the manager goes.
void settleNetwork(QApplication& application) {
    if (!application.findChild<QNetworkAccessManager*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 200) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// Work a test left on its way (a page that began loading as the test's last step, its cache read
// still on a worker) resumes its coroutine through the event loop. With no turn after the last
// test, that coroutine never ended, and its frame was reported as leaked whenever the worker
// had been slower than the test. The owners are gone by now, so each such coroutine just ends.
void settleWork() {
    const auto waitForWorkers = [] {
        orvane::WorkerPool::instance()->waitForDone();
        QThreadPool::globalInstance()->waitForDone();
    };
    // A resumed coroutine can ask for a turn more (a timer after the paints) or hand a worker
    // more work (the demo's scan of a list), a few at most. The workers are done before main()
    // returns: work still running then would meet the tables it reads already destroyed.
    for (int turn = 0; turn < 8; ++turn) {
        waitForWorkers();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    waitForWorkers();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the application keeps in its data folder (the assistant's chat history) stays out
    // of the person's own while tests run.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    // Without a session's runtime folder Qt makes one in the temporary folder, left after the run.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = dataHome.filePath(QStringLiteral("runtime"));
        QDir().mkdir(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    // Nor do the person's session bus and what is on it: a test that reaches the keychain outside
    // the private keyring would meet their own, and a locked one waits on a prompt nobody
    // answers. Tests that need a bus make their own; the session a test starts for this program
    // as its child is kept.
    if (qEnvironmentVariable("ORVANE_REAL_CALENDAR") != QLatin1String("1"))
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + QFile::encodeName(dataHome.filePath(QStringLiteral("no-session-bus"))));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    const int result = RUN_ALL_TESTS();
    settleWork();
    settleNetwork(application);
    return result;
}
