// Decoding a 10,000-row issue list page through the codec, against a bare parse of the same
// bytes. Prints both and their ratio; the codec should cost at most twice the bare parse.

#include "api/core/OrvaneCoding.h"
#include "api/core/ServiceEnums.h"
#include "bench/BenchApplication.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <QJsonDocument>
#include <vector>

#include <cstdio>
#include <map>
#include <string>

namespace orvane::bench {

// The row types of the page, nested as the JSON is: the envelope holds a list of items, each an
// issue beside its own labels. They are plain data, and what links them to the JSON keys is the
// list of fields given to ORVANE_CODING below.
struct Label {
    QString id;
    QString name;
    QString slug;
    std::optional<QString> color;
};

// A member added here takes part in the measurement only if it also gets a field in ORVANE_CODING
// and a value in makePage. The optional ones are those the page may write as null.
struct Issue {
    QString id;
    QString identifier;
    qint64 number = 0;
    QString title;
    std::optional<QString> description;
    QString teamId;
    QString statusId;
    IssuePriority priority;
    std::optional<QString> assigneeId;
    QString creatorId;
    std::optional<QString> projectId;
    std::optional<QString> cycleId;
    std::optional<double> estimate;
    std::optional<CalendarDay> dueDate;
    double sortOrder = 0;
    QDateTime createdAt;
    QDateTime updatedAt;
    // Null in every row of the page, as are archivedAt and cycleId, so for these three only the
    // empty case is timed.
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> archivedAt;
};

struct IssueListItem {
    Issue issue;
    QList<Label> labels;
};

struct IssuesEnvelope {
    QList<IssueListItem> issues;
};

} // namespace orvane::bench

namespace orvane {
using bench::Issue;
using bench::IssueListItem;
using bench::IssuesEnvelope;
using bench::Label;

// The keys must be spelled as makePage writes them, since nothing else ties the two together.
// Priority alone goes through tolerant(), with noPriority as its fallback.
ORVANE_CODING(Label, field("id", &Label::id), field("name", &Label::name), field("slug", &Label::slug),
              field("color", &Label::color))
ORVANE_CODING(Issue, field("id", &Issue::id), field("identifier", &Issue::identifier),
              field("number", &Issue::number), field("title", &Issue::title),
              field("description", &Issue::description), field("teamId", &Issue::teamId),
              field("statusId", &Issue::statusId),
              tolerant("priority", &Issue::priority, IssuePriority::noPriority),
              field("assigneeId", &Issue::assigneeId), field("creatorId", &Issue::creatorId),
              field("projectId", &Issue::projectId), field("cycleId", &Issue::cycleId),
              field("estimate", &Issue::estimate), field("dueDate", &Issue::dueDate),
              field("sortOrder", &Issue::sortOrder), field("createdAt", &Issue::createdAt),
              field("updatedAt", &Issue::updatedAt), field("completedAt", &Issue::completedAt),
              field("archivedAt", &Issue::archivedAt))
ORVANE_CODING(IssueListItem, field("issue", &IssueListItem::issue), field("labels", &IssueListItem::labels))
ORVANE_CODING(IssuesEnvelope, field("issues", &IssuesEnvelope::issues))
} // namespace orvane

namespace {

using namespace orvane;

// Builds the page as text, the same bytes on every run, with values that cycle by row number so
// that nulls and filled fields mix. Row 7, for example, has status st-1, priority medium, assignee
// user-7, estimate 7, due date 2025-04-17, sort order 10.5 and a second label lab-5. The text is
// joined without escaping, so inserted values must hold no quotes or backslashes.
QByteArray makePage(int rows) {
    static const char* priorities[] = {"none", "low", "medium", "high", "urgent"};
    QByteArray out = "{\"issues\":[";
    for (int i = 0; i < rows; ++i) {
        // The comma goes before each row but the first, which keeps the array valid JSON; zero
        // rows give an empty array.
        if (i)
            out += ',';
        const QByteArray n = QByteArray::number(i);
        out += "{\"issue\":{\"id\":\"0b8f6c2e-4d1a-4f7e-9c3b-" + n.rightJustified(12, '0') +
               "\",\"identifier\":\"ENG-" + n + "\",\"number\":" + n +
               ",\"title\":\"Fix the sync of attachment previews when the network drops " + n +
               "\",\"description\":\"Steps: open an issue, attach a file, switch networks. Expected the "
               "preview to recover; it stays blank until "
               "relaunch.\",\"teamId\":\"team-eng\",\"statusId\":\"st-" +
               QByteArray::number(i % 6) + "\",\"priority\":\"" + priorities[i % 5] + "\"," +
               (i % 3 ? "\"assigneeId\":\"user-" + QByteArray::number(i % 17) + "\","
                      : QByteArray("\"assigneeId\":null,")) +
               "\"creatorId\":\"user-1\",\"projectId\":" + (i % 4 ? "\"proj-7\"" : "null") +
               ",\"cycleId\":null," + "\"estimate\":" + QByteArray::number(i % 8) + ",\"dueDate\":" +
               (i % 5 ? "\"2025-04-" + QByteArray::number(10 + i % 18) + "\"" : QByteArray("null")) +
               ",\"sortOrder\":" + QByteArray::number(i * 1.5) +
               ",\"createdAt\":\"2025-03-07T09:05:03.250Z\",\"updatedAt\":\"2025-03-08T17:45:12.004Z\"," +
               "\"completedAt\":null,\"archivedAt\":null},\"labels\":[{\"id\":\"lab-1\",\"name\":\"Bug\","
               "\"slug\":"
               "\"bug\",\"color\":\"#e5484d\"},{\"id\":\"lab-" +
               QByteArray::number(2 + i % 4) + "\",\"name\":\"Sync\",\"slug\":\"sync\",\"color\":null}]}";
    }
    out += "]}";
    return out;
}

// Built on the first call and kept until the program ends, so both benchmarks read the very same
// bytes and their times can be divided.
const QByteArray& page() {
    static const QByteArray bytes = makePage(10'000);
    return bytes;
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(page());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page().size());
}
// The unit matters beyond display: the reporter collects times in the unit of the run, and the
// closing line in main labels them ms. Both benchmarks must keep it.
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_CodecDecode(benchmark::State& state) {
    for (auto _ : state) {
        IssuesEnvelope envelope = OrvaneCoding::decode<IssuesEnvelope>(page());
        // A decode that dropped rows would look faster than it is. The error also keeps this run
        // out of the reporter's times, so it cannot enter the ratio. The count must match the one
        // page() asks for.
        if (envelope.issues.size() != 10'000)
            state.SkipWithError("rows were lost");
        benchmark::DoNotOptimize(envelope);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page().size());
}
BENCHMARK(BM_CodecDecode)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's times per iteration so the ratio can be printed at the end; with
// repetitions, each repetition is one sample and the ratio is of the medians. Everything is
// passed on to the reporter that --benchmark_format asks for (console, JSON or CSV).
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    // The reporter passed in is borrowed: it is not deleted here and must stay valid as long as
    // this object is used.
    explicit RatioReporter(benchmark::BenchmarkReporter* shown)
        : m_shown(shown) {}

    std::map<std::string, std::vector<double>> times;

    bool ReportContext(const Context& context) override {
        m_shown->SetOutputStream(&GetOutputStream());
        m_shown->SetErrorStream(&GetErrorStream());
        return m_shown->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // With repetitions the library also reports aggregates such as mean and standard
            // deviation; those are not samples and would distort the median.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
        m_shown->ReportRuns(runs);
    }
    void Finalize() override { m_shown->Finalize(); }

    // Whether the runs are shown as text, where a closing line of text may follow them.
    bool showsText() const { return dynamic_cast<benchmark::ConsoleReporter*>(m_shown) != nullptr; }

    // Sorts a copy, leaving the samples in order of arrival. With an even count it takes the upper
    // of the two middle values: 4, 1, 3, 2 gives 3. A name without samples gives 0, which main
    // reads as nothing to compare.
    double median(const std::string& name) const {
        const auto found = times.find(name);
        if (found == times.end() || found->second.empty())
            return 0;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

private:
    benchmark::BenchmarkReporter* m_shown;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Created after Initialize, which has by then read the --benchmark_format flag that decides
    // the kind of reporter.
    RatioReporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.median("BM_BareParse");
    const double codec = reporter.median("BM_CodecDecode");
    // Either median is 0 when a filter left that benchmark out or its runs failed; then no line is
    // printed and nothing is divided by zero. Medians of 20 ms and 30 ms would print a ratio of
    // 1.50x.
    if (bare > 0 && codec > 0) {
        // Beside JSON or CSV on the standard output, the line goes to the error output.
        std::fprintf(
            reporter.showsText() ? stdout : stderr,
            "\n10,000-row page: bare parse %.2f ms, codec decode %.2f ms, ratio %.2fx (target <= 2x)\n", bare,
            codec, codec / bare);
    }
    // What the benchmarks share goes before the program does, and its folders with it.
    orvane::bench::end();
    benchmark::Shutdown();
    return 0;
}
