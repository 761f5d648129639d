#include "bench/BenchApplication.h"

#include <QApplication>

namespace orvane::bench {

void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvane_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace orvane::bench
