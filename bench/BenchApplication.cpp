#include "bench/BenchApplication.h"

#include "api/core/WorkerPool.h"
#include "design/theme/OrvaneAppearance.h"

#include <memory>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <vector>

namespace orvane::bench {

namespace {

std::vector<std::function<void()>>& tearDowns() {
    static std::vector<std::function<void()>> list;
    return list;
}

// Without a session's runtime folder Qt makes one in the temporary folder and leaves it there.
std::unique_ptr<QTemporaryDir>& runtimeHome() {
    static std::unique_ptr<QTemporaryDir> home;
    return home;
}

} // namespace

void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    // Off screen unless the run names a platform (scripts/bench-x.sh runs it on X).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeHome() = std::make_unique<QTemporaryDir>();
        const QString runtime = runtimeHome()->filePath(QStringLiteral("runtime"));
        QDir().mkdir(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    // As the application does; ORVANE_BENCH_KEEP_FAST_BINS=1 leaves glibc as it is, to compare.
    if (qEnvironmentVariableIsEmpty("ORVANE_BENCH_KEEP_FAST_BINS"))
        WorkerPool::coalesceFreesWhereTheyHappen();
    static int argc = 1;
    static char name[] = "orvane_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // As the application sets itself up: its threads, and its look (style, palette and style
    // sheet), which every widget is polished and drawn with.
    WorkerPool::leaveGlobalPoolToPainting();
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
}

void atEnd(std::function<void()> tearDown) {
    tearDowns().push_back(std::move(tearDown));
}

void end() {
    // Work still on the workers (the reply gate's readings ahead) ends before the tables it reads.
    WorkerPool::instance()->waitForDone();
    std::vector<std::function<void()>> list;
    list.swap(tearDowns());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runtimeHome().reset();
}

} // namespace orvane::bench
