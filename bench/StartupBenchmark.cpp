// Start-up to the first pictured main window: the application in demo mode (which signs in to
// the demo workspace and loads its stores before the picture is taken) against a bare Qt window
// started the same way. Each run is a fresh process with private settings, cache and runtime
// folders; the time is from starting the process to its main.png being written.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

double startToPicture(const QString& program, const QStringList& arguments, const QString& folder,
                      const QTemporaryDir& home) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(name, home.filePath(name));
    process.setProcessEnvironment(environment);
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

void run(benchmark::State& state, const QString& program, bool app) {
    for (auto _ : state) {
        QTemporaryDir home;
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            QDir().mkpath(home.filePath(name));
            QFile::setPermissions(home.filePath(name),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        const QString folder = home.filePath("shots");
        const QStringList arguments =
            app ? QStringList{"--demo", "--OrvaneSnapshotDir", folder, "--OrvaneSnapshotDelay", "0"}
                : QStringList{folder};
        state.SetIterationTime(startToPicture(program, arguments, folder, home));
    }
}

void BM_StartupDemoMainWindow(benchmark::State& state) {
    run(state, QStringLiteral(ORVANE_APP_PATH), true);
}
void BM_StartupBareQtWindow(benchmark::State& state) {
    run(state, QStringLiteral(ORVANE_BARE_WINDOW_PATH), false);
}

} // namespace

BENCHMARK(BM_StartupBareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupDemoMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
