// Start-up of the application in demo mode (which signs in to the demo workspace and opens the
// Focus page) against a bare Qt window that draws one label, started the same way. Each run is a
// fresh process with private settings, cache and runtime folders. Three measures:
// - to the first paint: from starting the process to its end, which it asks for right after
//   the first paint of the Focus page (the bare window: of itself);
// - to the content: likewise, right after the first paint of the whole Focus page (its lists,
//   its Inbox column and its cards with their briefs, not an empty page or placeholders);
// - to the picture: from starting the process to its main.png being written (with no delay,
//   the application takes it as soon as its shown window has its first picture).
// The paired benchmarks alternate the two programs within each iteration, so both see the same
// machine load, and report the ratio; each run is timed from outside, from the process's start
// to its exit. The returning one gives each program the folders it kept on its runs before. The programs are
// the ones beside this benchmark in its own build tree (bench/orvane_bare_window and app/orvane), wherever
// that tree was moved or copied.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <vector>

namespace {

// Both programs' windows are this size (the label window's own; the application is asked for
// it, as it would otherwise fit itself to the screen: the offscreen one is 800 by 800).
const QString windowSize = QStringLiteral("1480x900");

const char* const folders[] = {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};

// A home of private folders for one run.
struct Home {
    QTemporaryDir dir;

    Home() {
        for (const char* name : folders) {
            QDir().mkpath(dir.filePath(name));
            QFile::setPermissions(dir.filePath(name),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Off screen unless the run names a platform (scripts/bench-x.sh: X with a window
        // manager, where people sit).
        if (environment.value("QT_QPA_PLATFORM").isEmpty())
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : folders)
            environment.insert(name, dir.filePath(name));
        return environment;
    }
};

// The seconds to the picture, or none when the program ended or a minute passed without it.
std::optional<double> startToPicture(const QString& program, const QStringList& arguments,
                                     const QString& folder, const Home& home) {
    QProcess process;
    process.setProcessEnvironment(home.environment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString picture = folder + "/main.png";
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    // Without an event loop, only a wait notices that the program has ended.
    while (!QFile::exists(picture) && clock.elapsed() < 60'000 && !process.waitForFinished(0))
        QThread::usleep(500);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const bool written = QFile::exists(picture);
    // Ended as the desktop ends it, so it removes what it made (the demo's temporary folder).
    process.terminate();
    if (!process.waitForFinished(10'000)) {
        process.kill();
        process.waitForFinished();
    }
    if (!written)
        return std::nullopt;
    return seconds;
}

// The seconds to the program's end, or none when it did not end well within a minute: a program
// that fails to start, crashes or says it failed is no start-up to measure (and would look fast).
std::optional<double> startToExit(const QString& program, const QStringList& arguments, const Home& home) {
    QProcess process;
    process.setProcessEnvironment(home.environment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return seconds;
}

void runToPicture(benchmark::State& state, const QString& program, bool app) {
    for (auto _ : state) {
        Home home;
        const QString folder = home.dir.filePath("shots");
        const QStringList arguments =
            app ? QStringList{"--demo", "--OrvaneWindowSize",    windowSize, "--OrvaneSnapshotDir",
                              folder,   "--OrvaneSnapshotDelay", "0"}
                : QStringList{folder};
        const std::optional<double> seconds = startToPicture(program, arguments, folder, home);
        if (!seconds) {
            state.SkipWithError("no picture was written");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

const QStringList appToFirstPaint{"--demo", "--OrvaneWindowSize", windowSize, "--OrvaneExitAfterFirstPaint",
                                  "1"};
const QStringList appToContent{"--demo", "--OrvaneWindowSize", windowSize, "--OrvaneExitAfterContentPaint",
                               "1"};
const QStringList labelToFirstPaint{"--exit-after-first-paint"};

void runToExit(benchmark::State& state, const QString& program, const QStringList& arguments) {
    for (auto _ : state) {
        Home home;
        const std::optional<double> seconds = startToExit(program, arguments, home);
        if (!seconds) {
            state.SkipWithError("the program did not end well");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

// The folder of this benchmark's own executable, in its build tree.
QString benchFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QString() : QString::fromStdString(self.parent_path().string());
}
QString appPath() {
    return QDir(benchFolder()).filePath(QStringLiteral("../app/orvane"));
}
QString barePath() {
    return QDir(benchFolder()).filePath(QStringLiteral("orvane_bare_window"));
}

void BM_StartupDemoMainWindow(benchmark::State& state) {
    runToPicture(state, appPath(), true);
}
void BM_StartupBareQtWindow(benchmark::State& state) {
    runToPicture(state, barePath(), false);
}
void BM_StartupDemoFocusFirstPaint(benchmark::State& state) {
    runToExit(state, appPath(), appToFirstPaint);
}
void BM_StartupDemoFocusContentPaint(benchmark::State& state) {
    runToExit(state, appPath(), appToContent);
}
void BM_StartupBareQtWindowFirstPaint(benchmark::State& state) {
    runToExit(state, barePath(), labelToFirstPaint);
}

// One iteration: the label window and the application, one after the other (which one goes
// first alternates), each to its exit; the iteration's time is the application's, and the
// counters give both and their ratio. Each program starts with fresh empty folders, or with
// `returning` as a returning person's: each program keeps its own folders across the
// iterations, once run before the first (not timed), so it finds what it kept last time (its
// settings, its cache of the workspace, its state).
void runPaired(benchmark::State& state, const QStringList& appArguments, bool returning = false) {
    double app = 0;
    double bare = 0;
    std::vector<double> ratios;
    std::optional<Home> appHome;
    std::optional<Home> bareHome;
    if (returning) {
        appHome.emplace();
        bareHome.emplace();
        if (!startToExit(appPath(), appArguments, *appHome) ||
            !startToExit(barePath(), labelToFirstPaint, *bareHome)) {
            state.SkipWithError("a program did not end well on its first run");
            return;
        }
    }
    for (auto _ : state) {
        const bool appFirst = ratios.size() % 2 == 1;
        std::optional<double> appSeconds;
        std::optional<double> bareSeconds;
        for (int turn = 0; turn < 2; ++turn) {
            Home fresh;
            if ((turn == 0) == appFirst)
                appSeconds = startToExit(appPath(), appArguments, appHome ? *appHome : fresh);
            else
                bareSeconds = startToExit(barePath(), labelToFirstPaint, bareHome ? *bareHome : fresh);
        }
        if (!appSeconds || !bareSeconds) {
            state.SkipWithError(appSeconds ? "the bare window did not end well"
                                           : "the application did not end well");
            break;
        }
        app += *appSeconds;
        bare += *bareSeconds;
        ratios.push_back(*appSeconds / std::max(1e-9, *bareSeconds));
        state.SetIterationTime(*appSeconds);
    }
    std::sort(ratios.begin(), ratios.end());
    const double n = double(std::max<std::size_t>(1, ratios.size()));
    state.counters["app_ms"] = app / n * 1e3;
    state.counters["label_ms"] = bare / n * 1e3;
    state.counters["ratio_median"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.empty() ? 0 : ratios.front();
    state.counters["ratio_max"] = ratios.empty() ? 0 : ratios.back();
}

// The application to its first usable paint against the label window.
void BM_StartupPairedFirstPaint(benchmark::State& state) {
    runPaired(state, appToFirstPaint);
}
// The application to the first paint of the Focus page's content against the label window.
void BM_StartupPairedContentPaint(benchmark::State& state) {
    runPaired(state, appToContent);
}
// The same with a returning person's folders: what the application kept on its last run.
void BM_StartupPairedReturningContentPaint(benchmark::State& state) {
    runPaired(state, appToContent, true);
}

} // namespace

BENCHMARK(BM_StartupBareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupDemoMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupBareQtWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupDemoFocusFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupDemoFocusContentPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupPairedFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupPairedContentPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupPairedReturningContentPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
