// Peak resident memory of the application in demo mode once it has visited every section, the
// assistant and the settings pages (the local agent's among them): a fresh process a run, with
// private settings, cache and runtime folders (bench/tour/MemoryTour.cpp). The counters give
// the median, least and most peak in MiB over the runs.
//
// The Issues section of a demo workspace of 10,000 and of 50,000 issues, a fresh process each:
// BM_ResidentMemoryIssuesHeld: the resident size with the page holding the whole list (the
// service answering it in one page), the bytes each issue beyond the first 10,000 costs, and
// those of the demo service's own copy apart (the page showing only its first 50 rows), so that
// the page's bytes an issue are the difference.
// BM_ResidentMemoryIssuesScrolled/N: the list loaded in pages of 50 to its end, as scrolling
// loads it, against the list held once (resident and in the allocator's use).
// BM_ResidentMemoryIssuesSearched/N: six searches after the whole list, each a new list of
// thousands answered whole, against the list held once.
// Counters are medians over the runs, with the least and most where they are ratios.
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

struct TourSize {
    long rssKiB = -1;
    long inUseKiB = -1;
};

// The sizes the tour printed: resident and, with `--issues`, in the allocator's use; -1 when
// it printed none.
TourSize runTour(const QStringList& arguments = {}) {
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
    if (!process.waitForFinished(240'000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const QList<QByteArray> fields = process.readAllStandardOutput().simplified().split(' ');
    TourSize size;
    bool ok = false;
    size.rssKiB = fields.value(0).toLong(&ok);
    if (!ok)
        return {};
    size.inUseKiB = fields.size() > 1 ? fields.value(1).toLong(&ok) : -1;
    return size;
}

TourSize issuesTour(int issues, const char* hold) {
    return runTour({QStringLiteral("--issues"), QString::number(issues), QStringLiteral("--hold"),
                    QString::fromLatin1(hold)});
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void spread(benchmark::State& state, const std::string& name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    state.counters[name] = values[values.size() / 2];
    state.counters[name + "_min"] = values.front();
    state.counters[name + "_max"] = values.back();
}

void BM_PeakMemoryEveryPageOpen(benchmark::State& state) {
    std::vector<double> peaks;
    for (auto _ : state) {
        const long kib = runTour().rssKiB;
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

// Four fresh processes an iteration: the whole list and the first page, at 10,000 and 50,000.
void BM_ResidentMemoryIssuesHeld(benchmark::State& state) {
    std::vector<double> small, large, perIssue, demoPerIssue, pagePerIssue;
    for (auto _ : state) {
        const TourSize smallWhole = issuesTour(10'000, "whole");
        const TourSize largeWhole = issuesTour(50'000, "whole");
        const TourSize smallFirst = issuesTour(10'000, "first");
        const TourSize largeFirst = issuesTour(50'000, "first");
        if (smallWhole.rssKiB < 0 || largeWhole.rssKiB < 0 || smallFirst.rssKiB < 0 ||
            largeFirst.rssKiB < 0) {
            state.SkipWithError("the tour printed no size");
            return;
        }
        small.push_back(double(smallWhole.rssKiB) / 1024.0);
        large.push_back(double(largeWhole.rssKiB) / 1024.0);
        const double whole = double(largeWhole.rssKiB - smallWhole.rssKiB) * 1024.0 / 40'000.0;
        const double demo = double(largeFirst.rssKiB - smallFirst.rssKiB) * 1024.0 / 40'000.0;
        perIssue.push_back(whole);
        demoPerIssue.push_back(demo);
        pagePerIssue.push_back(whole - demo);
    }
    state.counters["rss_10k_mib"] = median(small);
    state.counters["rss_50k_mib"] = median(large);
    spread(state, "bytes_per_issue", perIssue);
    spread(state, "demo_bytes_per_issue", demoPerIssue);
    spread(state, "page_bytes_per_issue", pagePerIssue);
}

// The list as `hold` leaves it against the list held once, at the size given; a pair of fresh
// processes an iteration.
void residentAgainstWhole(benchmark::State& state, const char* hold) {
    const int issues = int(state.range(0));
    std::vector<double> once, after, rssRatio, inUseRatio;
    for (auto _ : state) {
        const TourSize whole = issuesTour(issues, "whole");
        const TourSize held = issuesTour(issues, hold);
        if (whole.rssKiB < 0 || held.rssKiB < 0 || whole.inUseKiB <= 0 || held.inUseKiB < 0) {
            state.SkipWithError("the tour printed no size");
            return;
        }
        once.push_back(double(whole.rssKiB) / 1024.0);
        after.push_back(double(held.rssKiB) / 1024.0);
        rssRatio.push_back(double(held.rssKiB) / double(whole.rssKiB));
        inUseRatio.push_back(double(held.inUseKiB) / double(whole.inUseKiB));
    }
    state.counters["rss_once_mib"] = median(once);
    state.counters["rss_mib"] = median(after);
    spread(state, "rss_ratio", rssRatio);
    spread(state, "in_use_ratio", inUseRatio);
}

void BM_ResidentMemoryIssuesScrolled(benchmark::State& state) {
    residentAgainstWhole(state, "scroll");
}

void BM_ResidentMemoryIssuesSearched(benchmark::State& state) {
    residentAgainstWhole(state, "searches");
}

} // namespace

BENCHMARK(BM_ResidentMemoryIssuesHeld)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ResidentMemoryIssuesScrolled)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ResidentMemoryIssuesSearched)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_PeakMemoryEveryPageOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
