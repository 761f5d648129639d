// The memory benchmark's program: the application in demo mode, composed as the `orvane`
// program composes it, visits every section of the sidebar, the assistant and the local
// agent's settings pages, then prints its peak resident size in KiB ("VmHWM") and ends. With
// `--issues N` the demo workspace holds N issues and the program opens only the Issues section,
// then prints its resident size in KiB ("VmRSS") with those issues held.
#include "api/core/WorkerPool.h"
#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/FirstPaintWatch.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "bench/DemoWorkspace.h"
#include "design/theme/OrvaneAppearance.h"
#include "kit/app/Settings.h"
#include "kit/platform/AfterFirstPaint.h"

#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

namespace {

// A size in KiB from /proc/self/status: "VmHWM" the peak, "VmRSS" the present.
long statusKiB(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Lets the event loop run for `ms`, so that what a step started (loads, layout, paint) is done.
void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

} // namespace

int main(int argc, char** argv) {
    orvane::WorkerPool::coalesceFreesWhereTheyHappen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setOrganizationName(QStringLiteral("orvane.app"));
    orvane::AfterFirstPaint::hold();
    QStringList arguments = QApplication::arguments();
    if (!arguments.contains(QStringLiteral("--demo")))
        arguments.append(QStringLiteral("--demo"));
    const orvane::LaunchOptions launch = orvane::LaunchOptions::fromProcess(arguments);
    orvane::AppModel app(launch);
    const qsizetype issuesAt = arguments.indexOf(QStringLiteral("--issues"));
    const int issueCount = issuesAt >= 0 ? arguments.value(issuesAt + 1).toInt() : 0;
    if (issueCount > 0) {
        app.makeDemoBackend = [issueCount] {
            std::shared_ptr<orvane::DemoBackend> demo = orvane::DemoBackend::create();
            orvane::bench::enlargeDemo(*demo, issueCount, 0, 0);
            return orvane::ServiceAPI(demo);
        };
    }
    orvane::OrvaneAppearance::instance().setTheme(app.settings()->appearance());
    orvane::MainWindowView window(&app, orvane::defaultShellParts());
    orvane::FirstPaintWatch firstPaint(&window);
    window.resize(1480, 900);
    firstPaint.showWhenReady();
    app.start();
    settle(1500);
    orvane::MacRouter* router = window.router();
    if (issueCount > 0) {
        router->select(orvane::SidebarItem::of(orvane::SidebarItem::Kind::issues));
        settle(5000);
        std::printf("%ld\n", statusKiB("VmRSS"));
        std::fflush(stdout);
        std::_Exit(0);
    }
    for (int kind = 0; kind < int(orvane::SidebarItem::Kind::settings); ++kind) {
        router->select(orvane::SidebarItem::of(orvane::SidebarItem::Kind(kind)));
        settle(300);
    }
    router->select(orvane::SidebarItem::of(orvane::SidebarItem::Kind::work));
    router->setAssistantShown(true);
    settle(500);
    for (orvane::SettingsTab tab : orvane::allSettingsTabs) {
        router->setSettingsTab(tab);
        router->showSettings();
        settle(300);
    }
    settle(500);
    std::printf("%ld\n", statusKiB("VmHWM"));
    std::fflush(stdout);
    std::_Exit(0);
}
