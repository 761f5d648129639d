#include "bench/BenchApplication.h"

#include "api/core/WorkerPool.h"
#include "design/theme/OrvaneAppearance.h"

#include <QApplication>

namespace orvane::bench {

void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    // Off screen unless the run names a platform (scripts/bench-x.sh runs it on X).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvane_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // As the application sets itself up: its threads, and its look (style, palette and style
    // sheet), which every widget is polished and drawn with.
    WorkerPool::leaveGlobalPoolToPainting();
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
}

} // namespace orvane::bench
