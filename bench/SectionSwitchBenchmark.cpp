// Switching sections in the sidebar with a large workspace: the application composed as the
// `orvane` program composes it (its model, the main window with the shell's own parts and the
// menu bar's commands) in demo mode, on a demo workspace of 10,000 issues, 2,000 projects and
// 2,000 contacts. Each iteration selects one section, coming from the Focus page (and the Focus
// page coming from Issues), and lets the event loop run until the page has settled: its build,
// its store's refresh and the paints that follow. stall_ms and its median and least are the
// longest the main thread was held meanwhile (a probe every millisecond); the time is the whole
// settling window, so only the stall counters say anything. cpu_ms and its median and least are
// the main thread's processor time in those stalls, which a loaded machine does not stretch.
#include "bench/BenchApplication.h"
#include <benchmark/benchmark.h>

#include "app/shell/AppCommands.h"
#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MainWindowView.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"

#include <algorithm>
#include <memory>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <vector>

using namespace orvane;

namespace {

constexpr int issueCount = 10'000;
constexpr int projectCount = 2'000;
constexpr int contactCount = 2'000;
// How long a switch is given to settle: the page's build, its store's answer and their paints.
constexpr int settleMs = 250;

// The demo's seed grown to the benchmark's size: copies of the seeded records under new ids,
// numbers and names, so every list holds that many distinct rows.
void enlarge(DemoBackend& demo) {
    const QList<IssueListItem> issues = demo.issues;
    for (qsizetype i = issues.size(); i < issueCount; ++i) {
        IssueListItem item = issues[i % issues.size()];
        const qint64 number = demo.nextIssueNumber++;
        item.issue.id = QStringLiteral("bulk-issue-%1").arg(i);
        item.issue.number = number;
        item.issue.identifier = item.issue.identifier.section(u'-', 0, 0) + u'-' + QString::number(number);
        item.issue.title = item.issue.title + QStringLiteral(" (%1)").arg(i);
        item.issue.updatedAt = item.issue.updatedAt.addSecs(-60 * i);
        demo.issues.append(item);
    }
    const QList<Project> projects = demo.projects;
    for (qsizetype i = projects.size(); i < projectCount; ++i) {
        Project project = projects[i % projects.size()];
        project.id = QStringLiteral("bulk-project-%1").arg(i);
        project.name = project.name + QStringLiteral(" %1").arg(i);
        project.slug = project.slug + QStringLiteral("-%1").arg(i);
        demo.projects.append(project);
    }
    const QList<Contact> contacts = demo.contacts;
    for (qsizetype i = contacts.size(); i < contactCount; ++i) {
        Contact contact = contacts[i % contacts.size()];
        contact.id = QStringLiteral("bulk-contact-%1").arg(i);
        contact.name = contact.name + QStringLiteral(" %1").arg(i);
        for (QString& email : contact.emails)
            email = QStringLiteral("%1.").arg(i) + email;
        demo.contacts.append(contact);
    }
}

struct App {
    QTemporaryDir dir;
    std::shared_ptr<DiskCache> cache = std::make_shared<DiskCache>("production", dir.path());
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindowView> window;
    std::unique_ptr<AppCommands> commands;

    App() {
        LaunchOptions launch;
        launch.demoMode = true;
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.bench.sections" + QUuid::createUuid().toString(QUuid::Id128)));
        model = std::make_unique<AppModel>(
            launch, AppModel::Parts{settings, cache, std::make_shared<InMemorySessionStorage>()});
        model->makeDemoBackend = [] {
            std::shared_ptr<DemoBackend> demo = DemoBackend::create();
            enlarge(*demo);
            return ServiceAPI(demo);
        };
        window = std::make_unique<MainWindowView>(model.get(), defaultShellParts());
        commands = std::make_unique<AppCommands>(model.get());
        commands->populate(window->menuBar());
        window->resize(MainWindowView::preferredSize);
        window->show();
        (void)model->start();
        bench::spinUntil([this] { return model->services()->stores() != nullptr; }, 10'000);
        // Every section once, so the stores have loaded and the first visit's costs are paid.
        for (int kind = 0; kind < int(SidebarItem::Kind::settings); ++kind)
            visit(SidebarItem::Kind(kind), 500);
        visit(SidebarItem::Kind::work, 500);
    }

    // As a click does it: from the event loop, so the page it replaces is deleted on the way.
    void visit(SidebarItem::Kind kind, int ms = settleMs, double* selectMs = nullptr) {
        QTimer::singleShot(0, window.get(), [this, kind, selectMs] {
            QElapsedTimer call;
            call.start();
            window->router()->select(SidebarItem::of(kind));
            if (selectMs)
                *selectMs += double(call.nsecsElapsed()) / 1e6;
        });
        settle(ms);
    }
    // The application goes as it would: its window, then its model (and the agent's demo folder
    // with it); the cache's writes still on their way are waited for before its folder goes.
    ~App() {
        commands.reset();
        window.reset();
        model.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cache->close();
    }

    static void settle(int ms) {
        QElapsedTimer clock;
        clock.start();
        bench::spinUntil([&] { return clock.elapsed() >= ms; }, ms + 1'000);
    }
};

App& app() {
    bench::ensureApplication();
    static App* shared = [] {
        auto* made = new App;
        bench::atEnd([made] { delete made; });
        return made;
    }();
    return *shared;
}

void BM_SectionSwitchLargeWorkspace(benchmark::State& state) {
    App& a = app();
    const auto kind = SidebarItem::Kind(state.range(0));
    const SidebarItem::Kind from =
        kind == SidebarItem::Kind::work ? SidebarItem::Kind::issues : SidebarItem::Kind::work;
    state.SetLabel(SidebarItem::of(kind).title().toStdString());
    std::vector<double> stalls;
    std::vector<double> cpu;
    double selectMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.visit(from);
        state.ResumeTiming();
        bench::StallProbe probe;
        a.visit(kind, settleMs, &selectMs);
        stalls.push_back(probe.stallMs());
        cpu.push_back(probe.stallCpuMs());
    }
    bench::reportStalls(state, stalls);
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_ms"] = cpu.back();
    state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
    state.counters["cpu_min_ms"] = cpu.front();
    state.counters["select_ms"] = selectMs / double(state.iterations());
}
BENCHMARK(BM_SectionSwitchLargeWorkspace)
    ->DenseRange(0, int(SidebarItem::Kind::settings) - 1)
    ->ArgName("section")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

} // namespace
