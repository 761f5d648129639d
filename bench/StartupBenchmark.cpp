// Start-up of the application in demo mode (which signs in to the demo workspace and opens the
// Focus page) against a bare Qt window started the same way. Each run is a fresh process with
// private settings, cache and runtime folders. Two measures:
// - to the first paint: from starting the process to its end, which it asks for right after
//   the first paint of the Focus page (the bare window: of itself);
// - to the picture: from starting the process to its main.png being written.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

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
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : folders)
            environment.insert(name, dir.filePath(name));
        return environment;
    }
};

double startToPicture(const QString& program, const QStringList& arguments, const QString& folder,
                      const Home& home) {
    QProcess process;
    process.setProcessEnvironment(home.environment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString picture = folder + "/main.png";
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    while (!QFile::exists(picture) && clock.elapsed() < 60'000 && process.state() != QProcess::NotRunning)
        QThread::usleep(500);
    const double seconds = clock.nsecsElapsed() / 1e9;
    process.kill();
    process.waitForFinished();
    return seconds;
}

double startToExit(const QString& program, const QStringList& arguments, const Home& home) {
    QProcess process;
    process.setProcessEnvironment(home.environment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60'000))
        process.kill();
    return clock.nsecsElapsed() / 1e9;
}

void runToPicture(benchmark::State& state, const QString& program, bool app) {
    for (auto _ : state) {
        Home home;
        const QString folder = home.dir.filePath("shots");
        const QStringList arguments =
            app ? QStringList{"--demo", "--OrvaneSnapshotDir", folder, "--OrvaneSnapshotDelay", "0"}
                : QStringList{folder};
        state.SetIterationTime(startToPicture(program, arguments, folder, home));
    }
}

void runToFirstPaint(benchmark::State& state, const QString& program, bool app) {
    for (auto _ : state) {
        Home home;
        const QStringList arguments = app ? QStringList{"--demo", "--OrvaneExitAfterFirstPaint", "1"}
                                          : QStringList{"--exit-after-first-paint"};
        state.SetIterationTime(startToExit(program, arguments, home));
    }
}

void BM_StartupDemoMainWindow(benchmark::State& state) {
    runToPicture(state, QStringLiteral(ORVANE_APP_PATH), true);
}
void BM_StartupBareQtWindow(benchmark::State& state) {
    runToPicture(state, QStringLiteral(ORVANE_BARE_WINDOW_PATH), false);
}
void BM_StartupDemoFocusFirstPaint(benchmark::State& state) {
    runToFirstPaint(state, QStringLiteral(ORVANE_APP_PATH), true);
}
void BM_StartupBareQtWindowFirstPaint(benchmark::State& state) {
    runToFirstPaint(state, QStringLiteral(ORVANE_BARE_WINDOW_PATH), false);
}

} // namespace

BENCHMARK(BM_StartupBareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupDemoMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupBareQtWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupDemoFocusFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
