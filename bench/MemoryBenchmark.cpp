// Peak resident memory of the application in demo mode once it has visited every section, the
// assistant and the settings pages (the local agent's among them): a fresh process a run, with
// private settings, cache and runtime folders (bench/tour/MemoryTour.cpp). The counters give
// the median, least and most peak in MiB over the runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

namespace {

QString tourPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const QString folder = error ? QString() : QString::fromStdString(self.parent_path().string());
    return QDir(folder).filePath(QStringLiteral("orvane_memory_tour"));
}

// The peak in KiB the tour printed, or -1.
long runTour() {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        QDir().mkpath(home.filePath(name));
        QFile::setPermissions(home.filePath(name),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(name, home.filePath(name));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(tourPath(), {QStringLiteral("--demo")});
    if (!process.waitForFinished(120'000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    bool ok = false;
    const long kib = process.readAllStandardOutput().trimmed().toLong(&ok);
    return ok ? kib : -1;
}

void BM_PeakMemoryEveryPageOpen(benchmark::State& state) {
    std::vector<double> peaks;
    for (auto _ : state) {
        const long kib = runTour();
        if (kib < 0) {
            state.SkipWithError("the tour printed no peak");
            return;
        }
        peaks.push_back(double(kib) / 1024.0);
    }
    std::sort(peaks.begin(), peaks.end());
    state.counters["peak_median_mib"] = peaks[peaks.size() / 2];
    state.counters["peak_min_mib"] = peaks.front();
    state.counters["peak_max_mib"] = peaks.back();
}

} // namespace

BENCHMARK(BM_PeakMemoryEveryPageOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
