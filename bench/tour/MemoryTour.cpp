// The memory benchmark's program: the application in demo mode, composed as the `orvane`
// program composes it, visits every section of the sidebar, the assistant and the local
// agent's settings pages, then prints its peak resident size in KiB ("VmHWM") and ends. With
// `--issues N` the demo workspace holds N issues and the program opens only the Issues section,
// then prints its resident size in KiB ("VmRSS") and the bytes its allocator has in use, in
// KiB, with those issues held, then the resident size once the allocator has handed back the
// pages it holds free. `--hold` says how the page comes to hold them:
//   first    the first page of 50, as the page opens (the demo service's copy, and 50 rows);
//   whole    the first page, then the rest of the list in one later page (a service answering
//            it at once): the list held once;
//   scroll   the whole list in pages of 50, as scrolling to the end loads them;
//   searches the whole list held once, then six searches, each a new list of thousands answered
//            whole.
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

#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/IssueStore.h"

#include <algorithm>
#include <cstdio>
#include <malloc.h>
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

// The bytes the allocator has handed out and not had back, in KiB.
long inUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

// The demo back end answering a later page, and a search, with everything that matches, as a
// service might. The first page of the whole list stays a page, as it is the one the store
// keeps on disk.
class WholeListDemo : public orvane::DemoBackend {
public:
    QCoro::Task<QList<orvane::IssueListItem>> listIssues(orvane::IssueListQuery query,
                                                         orvane::CancellationToken cancel) override {
        if (query.before || (query.q && !query.q->isEmpty()))
            query.limit = std::max<qint64>(query.limit, 1'000'000);
        return orvane::DemoBackend::listIssues(std::move(query), std::move(cancel));
    }
};

// Runs the event loop until `done` holds (or a minute passed).
template <class Done>
void settleUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60'000)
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
    const qsizetype holdAt = arguments.indexOf(QStringLiteral("--hold"));
    const QString hold = holdAt >= 0 ? arguments.value(holdAt + 1) : QStringLiteral("first");
    const bool answersWhole = hold == QStringLiteral("whole") || hold == QStringLiteral("searches");
    if (issueCount > 0) {
        app.makeDemoBackend = [issueCount, answersWhole] {
            std::shared_ptr<orvane::DemoBackend> demo =
                answersWhole ? std::make_shared<WholeListDemo>() : orvane::DemoBackend::create();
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
        settle(3000);
        orvane::IssueStore* store = app.services()->stores()->issues();
        if (answersWhole) {
            (void)store->loadMore();
            settleUntil([&] { return !store->isLoadingMore(); });
            settle(1500);
        }
        if (hold == QStringLiteral("scroll")) {
            while (store->hasMore()) {
                const qsizetype before = store->items().size();
                (void)store->loadMore();
                settleUntil([&] { return !store->isLoadingMore(); });
                if (store->items().size() == before)
                    break;
                // The time a person takes to scroll through a page: the page's rows are shown.
                settle(10);
            }
        } else if (hold == QStringLiteral("searches")) {
            for (const char* text : {"1", "2", "3", "4", "5", "6"}) {
                store->editFilter(
                    [text](orvane::IssueFilter& filter) { filter.query = QString::fromLatin1(text); });
                settleUntil([&] { return !store->load().isRefreshing; });
                settle(1500);
            }
        }
        settle(3000);
        const long rss = statusKiB("VmRSS");
        const long inUse = inUseKiB();
        // Then what stays resident once the allocator hands back the pages it holds free.
        malloc_trim(0);
        std::printf("%ld %ld %ld\n", rss, inUse, statusKiB("VmRSS"));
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
