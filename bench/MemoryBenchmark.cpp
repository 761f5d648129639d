// Peak resident memory of the application in demo mode once it has visited every section, the
// assistant and the settings pages (the local agent's among them): a fresh process a run, with
// private settings, cache and runtime folders (bench/tour/MemoryTour.cpp). The counters give
// the median, least and most peak in MiB over the runs. BM_ResidentMemoryIssuesHeld: the
// resident size of the application showing the Issues section of a demo workspace of 10,000 and
// of 50,000 issues, and the bytes each issue beyond the first 10,000 costs.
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

// The size in KiB the tour printed, or -1.
long runTour(const QStringList& arguments = {}) {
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
    process.start(tourPath(), QStringList{QStringLiteral("--demo")} + arguments);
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

// One pair of fresh processes an iteration, 10,000 and 50,000 issues; the counters are medians.
void BM_ResidentMemoryIssuesHeld(benchmark::State& state) {
    std::vector<double> small;
    std::vector<double> large;
    std::vector<double> perIssue;
    for (auto _ : state) {
        const long smallKiB = runTour({QStringLiteral("--issues"), QStringLiteral("10000")});
        const long largeKiB = runTour({QStringLiteral("--issues"), QStringLiteral("50000")});
        if (smallKiB < 0 || largeKiB < 0) {
            state.SkipWithError("the tour printed no size");
            return;
        }
        small.push_back(double(smallKiB) / 1024.0);
        large.push_back(double(largeKiB) / 1024.0);
        perIssue.push_back(double(largeKiB - smallKiB) * 1024.0 / 40'000.0);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["rss_10k_mib"] = median(small);
    state.counters["rss_50k_mib"] = median(large);
    state.counters["bytes_per_issue"] = median(perIssue);
}

} // namespace

BENCHMARK(BM_ResidentMemoryIssuesHeld)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PeakMemoryEveryPageOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
