// Switching sections in the sidebar with a large workspace: the application composed as the
// `orvane` program composes it (its model, the main window with the shell's own parts and the
// menu bar's commands) in demo mode, on a demo workspace of 10,000 or 50,000 issues, 2,000
// projects and 2,000 contacts. Each iteration selects one section, coming from the Focus page (and the Focus
// page coming from Issues), and lets the event loop run until the page has settled: its build,
// its store's refresh and the paints that follow. stall_ms and its median and least are the
// longest the main thread was held meanwhile (a probe every millisecond); the time is the whole
// settling window, so only the stall counters say anything. cpu_ms and its median and least are
// the main thread's processor time in those stalls, which a loaded machine does not stretch.
// Under callgrind (`--collect-atstart=no`) only the measured switches are counted, with no probe
// and a longer settling window, so that one build's instructions per switch can be set beside
// another's whatever the machine's load.
#include "bench/BenchApplication.h"
#include "bench/DemoWorkspace.h"
#include <benchmark/benchmark.h>

#include "app/shell/AppCommands.h"
#include "app/shell/AppModel.h"
#include "app/shell/CommandPaletteView.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MainWindowView.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/IssueStore.h"
#include "kit/stores/SearchStore.h"

#include <algorithm>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <utility>
#include <valgrind/callgrind.h>
#include <vector>

using namespace orvane;

namespace {

// How long a switch is given to settle: the page's build, its store's answer and their paints.
// Valgrind runs the program tens of times slower.
bool underValgrind() {
    return RUNNING_ON_VALGRIND;
}
const int settleMs = underValgrind() ? 6'000 : 250;
const int warmUpMs = underValgrind() ? 10'000 : 500;

struct App {
    int issueCount;
    QTemporaryDir dir;
    std::shared_ptr<DiskCache> cache = std::make_shared<DiskCache>("production", dir.path());
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindowView> window;
    std::unique_ptr<AppCommands> commands;

    explicit App(int issues)
        : issueCount(issues) {
        LaunchOptions launch;
        launch.demoMode = true;
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.bench.sections" + QUuid::createUuid().toString(QUuid::Id128)));
        model = std::make_unique<AppModel>(
            launch, AppModel::Parts{settings, cache, std::make_shared<InMemorySessionStorage>()});
        model->makeDemoBackend = [issues] {
            std::shared_ptr<DemoBackend> demo = DemoBackend::create();
            bench::enlargeDemo(*demo, issues, 2'000, 2'000);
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
            visit(SidebarItem::Kind(kind), warmUpMs);
        visit(SidebarItem::Kind::work, warmUpMs);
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
        if (underValgrind()) {
            // Waiting in the event loop rather than polling it, so only the work is counted.
            QEventLoop loop;
            QTimer::singleShot(ms, &loop, &QEventLoop::quit);
            loop.exec();
            return;
        }
        bench::spinUntil(
            [] {
                // What the application's own event loop does as it is returned to: the widgets
                // let go with deleteLater go. Polled from outside any loop, they stayed, each one
                // still answering the router (an inspector column left behind made an inspector
                // for every issue opened after it).
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return false;
            },
            ms);
    }
};

// One application at a time, of the size asked for: the sizes' runs come one after the other.
App& app(int issueCount) {
    bench::ensureApplication();
    static App* shared = nullptr;
    static bool registered = false;
    if (shared && shared->issueCount != issueCount) {
        delete shared;
        shared = nullptr;
    }
    if (!shared)
        shared = new App(issueCount);
    if (!registered) {
        registered = true;
        bench::atEnd([] { delete std::exchange(shared, nullptr); });
    }
    return *shared;
}

void BM_SectionSwitchLargeWorkspace(benchmark::State& state) {
    App& a = app(int(state.range(0)));
    const auto kind = SidebarItem::Kind(state.range(1));
    const SidebarItem::Kind from =
        kind == SidebarItem::Kind::work ? SidebarItem::Kind::issues : SidebarItem::Kind::work;
    state.SetLabel(SidebarItem::of(kind).title().toStdString());
    bench::StallRecord record;
    double selectMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.visit(from);
        state.ResumeTiming();
        if (underValgrind()) {
            CALLGRIND_TOGGLE_COLLECT;
            a.visit(kind, settleMs, &selectMs);
            CALLGRIND_TOGGLE_COLLECT;
            continue;
        }
        bench::StallProbe probe;
        a.visit(kind, settleMs, &selectMs);
        record.add(probe);
    }
    if (underValgrind()) {
        // One profile for each section: the instructions of its measured switches.
        CALLGRIND_DUMP_STATS_AT(SidebarItem::of(kind).title().toUtf8().constData());
        return;
    }
    record.report(state);
    state.counters["select_ms"] = selectMs / double(state.iterations());
}
void sections(benchmark::internal::Benchmark* bench) {
    for (const int issues : {10'000, 50'000})
        for (int kind = 0; kind < int(SidebarItem::Kind::settings); ++kind)
            bench->Args({issues, kind});
}
BENCHMARK(BM_SectionSwitchLargeWorkspace)
    ->Apply(sections)
    ->ArgNames({"issues", "section"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

// A search in the command palette with the same workspaces: the palette open over the Focus
// page, a query typed as one edit, the search store's pause, the search and the palette's rows
// for its results. Each iteration's query is new ("11)", "48)", …: the issues whose title ends
// in such a number), so no answer is reused. The counters as above; results is the number of
// results the last search found.
void BM_PaletteSearchLargeWorkspace(benchmark::State& state) {
    App& a = app(int(state.range(0)));
    MacRouter* router = a.window->router();
    router->setPaletteShown(true);
    App::settle(100);
    auto* palette = a.window->findChild<CommandPaletteView*>();
    SearchStore* search = a.model->services()->stores()->search();
    if (!palette) {
        state.SkipWithError("the palette did not open");
        return;
    }
    bench::StallRecord record;
    int query = 0;
    for (auto _ : state) {
        const QString text = QStringLiteral("%1)").arg(11 + 37 * query++);
        // Done when a search for this text has begun and ended.
        bool began = false;
        bool ended = false;
        const QMetaObject::Connection watch = QObject::connect(search, &SearchStore::changed, [&] {
            if (search->query() != text)
                return;
            if (search->isSearching())
                began = true;
            else if (began)
                ended = true;
        });
        bench::StallProbe probe;
        QTimer::singleShot(0, a.window.get(), [router, text] { router->setPaletteQuery(text); });
        bench::spinUntil([&] { return ended; }, 5'000);
        QObject::disconnect(watch);
        // The palette's rows for the results, and their paint.
        App::settle(50);
        record.add(probe);
        if (!ended || search->results().isEmpty() || palette->results().isEmpty())
            state.SkipWithError("the search found nothing");
    }
    state.counters["results"] = double(search->results().size());
    record.report(state);
    router->setPaletteQuery(QString());
    router->setPaletteShown(false);
    App::settle(100);
}
BENCHMARK(BM_PaletteSearchLargeWorkspace)
    ->Arg(10'000)
    ->Arg(50'000)
    ->ArgName("issues")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

// Return in the Issues page's search with the same workspaces: the text typed beforehand, the
// key pressed, then the demo service's answer (its scan of every issue), the page's rows for
// it and their paint. Each iteration's text is new, as in the palette's benchmark, so no answer
// is reused. The counters as above; rows is the number of issues the last search showed.
void BM_IssuesSearchReturnLargeWorkspace(benchmark::State& state) {
    App& a = app(int(state.range(0)));
    a.visit(SidebarItem::Kind::issues, warmUpMs);
    IssueStore* store = a.model->services()->stores()->issues();
    QLineEdit* field = nullptr;
    for (QLineEdit* edit : a.window->findChildren<QLineEdit*>()) {
        if (edit->placeholderText() == QStringLiteral("Find issues") && edit->isVisible())
            field = edit;
    }
    if (!field || !store) {
        state.SkipWithError("the Issues page has no search field");
        return;
    }
    bench::StallRecord record;
    int query = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString text = QStringLiteral("%1)").arg(11 + 37 * query++);
        field->setText(text);
        App::settle(50);
        state.ResumeTiming();
        bench::StallProbe probe;
        QTimer::singleShot(0, field, [field] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &release);
        });
        bench::spinUntil(
            [&] {
                return store->publishedFilter() && store->publishedFilter()->query == text &&
                       !store->load().isRefreshing;
            },
            5'000);
        // The page's rows for the answer, and their paint.
        App::settle(50);
        record.add(probe);
        if (!store->publishedFilter() || store->publishedFilter()->query != text || store->items().isEmpty())
            state.SkipWithError("the search found nothing");
    }
    state.counters["rows"] = double(store->items().size());
    record.report(state);
    field->clear();
    App::settle(200);
    a.visit(SidebarItem::Kind::work);
}
BENCHMARK(BM_IssuesSearchReturnLargeWorkspace)
    ->Arg(10'000)
    ->Arg(50'000)
    ->ArgName("issues")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

// The roads a click takes to a record and away, with the same workspaces: `road` 0 opens an
// issue from the Issues page as a click on its row does (the router, the issue's page and its
// inspector, the copy kept on disk, the answer and the paints); 1 goes from an open issue back
// to the Focus page; 2 opens the command palette by its key (Ctrl+K) over the Focus page. The
// issues are the list's first 32, each opened once before, so the disk keeps a copy of each;
// more than the issue stores kept in memory, so each one opened comes back from the disk. The counters as
// above: the longest hold of the main thread in each iteration, its median and least, and the processor time
// in it.
void BM_RecordRoadLargeWorkspace(benchmark::State& state) {
    App& a = app(int(state.range(0)));
    const int road = int(state.range(1));
    static const char* const names[] = {"open an issue", "back to Focus", "palette by Ctrl+K"};
    state.SetLabel(names[road]);
    MacRouter* router = a.window->router();
    a.visit(SidebarItem::Kind::issues, warmUpMs);
    IssueStore* store = a.model->services()->stores()->issues();
    QStringList ids;
    for (const IssueListItem& item : store->items().mid(0, 32))
        ids.append(item.issue.id);
    QAction* palette = nullptr;
    // The command its key triggers (the menus' commands belong to AppCommands).
    for (QAction* action : a.commands->findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+K")))
            palette = action;
    }
    if (ids.isEmpty() || !palette) {
        state.SkipWithError("no issues, or no palette command");
        return;
    }
    const auto open = [&](const QString& id) {
        QTimer::singleShot(0, a.window.get(), [router, id] {
            router->push(ContentSelection::of(ContentSelection::Kind::issue, id));
        });
        App::settle(settleMs);
    };
    for (const QString& id : ids) {
        open(id);
        router->pop();
        App::settle(50);
    }
    bench::StallRecord record;
    int at = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString id = ids.at(at++ % ids.size());
        if (road == 0)
            a.visit(SidebarItem::Kind::issues);
        else if (road == 1)
            open(id);
        else
            a.visit(SidebarItem::Kind::work);
        state.ResumeTiming();
        bench::StallProbe probe;
        if (road == 0)
            open(id);
        else if (road == 1)
            a.visit(SidebarItem::Kind::work);
        else {
            QTimer::singleShot(0, a.window.get(), [palette] { palette->trigger(); });
            App::settle(settleMs);
        }
        record.add(probe);
        state.PauseTiming();
        if (road == 2) {
            router->setPaletteShown(false);
            App::settle(50);
        } else if (road == 0) {
            router->pop();
            App::settle(50);
        }
        state.ResumeTiming();
    }
    record.report(state);
    a.visit(SidebarItem::Kind::work);
}
void roads(benchmark::internal::Benchmark* bench) {
    for (const int issues : {10'000, 50'000})
        for (int road = 0; road < 3; ++road)
            bench->Args({issues, road});
}
BENCHMARK(BM_RecordRoadLargeWorkspace)
    ->Apply(roads)
    ->ArgNames({"issues", "road"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

} // namespace
