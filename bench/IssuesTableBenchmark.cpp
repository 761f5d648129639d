// The issues page with 10,000 and 50,000 issues: building its rows for a changed filter, sorting
// them, and drawing the whole page offscreen at 1280 by 800. BM_IssuesTableFilterChange gives
// lists whose every issue differs from all shown before (each title changes), so no row can be
// kept: the worst case; BM_IssuesTableNarrowingFilter is typing in a filter, one list narrowed and
// widened; BM_IssuesTableSort a click on the Title column's head, BM_IssuesTableSortDuringBuild
// one while a changed filter's list is being built.
#include "bench/BenchApplication.h"
#include <benchmark/benchmark.h>

#include <map>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QtConcurrent>
#include <vector>

#include "api/core/WorkerPool.h"
#include "app/issues/IssuesTableView.h"
#include "design/page/PageTable.h"
#include "kit/stores/IssueTableRow.h"
#include "kit/workspace/WorkspaceLookup.h"

using namespace orvane;

namespace {

// The sizes the interactions are measured at.
constexpr int smallCount = 10'000;
constexpr int largeCount = 50'000;

// A directory of a few teams, statuses, people and labels.
WorkspaceLookup benchLookup() {
    WorkspaceMeta meta;
    const QDateTime created = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    for (int t = 0; t < 4; ++t) {
        Team team;
        team.id = QStringLiteral("t%1").arg(t);
        team.workspaceId = QStringLiteral("w1");
        team.name = QStringLiteral("Team %1").arg(t);
        team.key = QStringLiteral("T%1").arg(t);
        meta.teams.append(team);
    }
    const char* types[] = {"backlog", "unstarted", "started", "started", "completed", "canceled"};
    const char* names[] = {"Backlog", "Todo", "In Progress", "In Review", "Done", "Canceled"};
    for (int s = 0; s < 6; ++s) {
        WorkflowStatus status;
        status.id = QStringLiteral("s%1").arg(s);
        status.workspaceId = QStringLiteral("w1");
        status.name = QString::fromLatin1(names[s]);
        status.type = WorkflowStatusType::fromWire(QString::fromLatin1(types[s]));
        status.position = s;
        meta.statuses.append(status);
    }
    for (int u = 0; u < 12; ++u) {
        meta.users.append(User{QStringLiteral("u%1").arg(u), QStringLiteral("person%1@example.com").arg(u),
                               QStringLiteral("Person %1").arg(u), created, created});
    }
    for (int l = 0; l < 10; ++l) {
        Label label;
        label.id = QStringLiteral("l%1").arg(l);
        label.name = QStringLiteral("Label %1").arg(l);
        label.slug = QStringLiteral("label-%1").arg(l);
        label.color = QStringLiteral("#%1").arg(0x203040 * (l + 1) % 0xffffff, 6, 16, QLatin1Char('0'));
        meta.labels.append(label);
    }
    return WorkspaceLookup(meta);
}

QList<IssueListItem> benchItems(const WorkspaceLookup& lookup, int salt, int issueCount) {
    const char* priorities[] = {"none", "low", "medium", "high", "urgent"};
    const QDateTime updated = QDateTime::fromSecsSinceEpoch(1'750'000'000, QTimeZone::utc());
    QList<IssueListItem> items;
    items.reserve(issueCount);
    for (int i = 0; i < issueCount; ++i) {
        Issue issue;
        issue.id = QStringLiteral("issue-%1").arg(i);
        issue.workspaceId = QStringLiteral("w1");
        issue.teamId = QStringLiteral("t%1").arg(i % 4);
        issue.number = i + 1;
        issue.identifier = QStringLiteral("T%1-%2").arg(i % 4).arg(i + 1);
        issue.title = QStringLiteral("Issue %1 about the %2 flow").arg(i).arg((i * 7919 + salt) % 1000);
        issue.statusId = QStringLiteral("s%1").arg((i * 31) % 7); // one in seven unknown
        issue.priority = IssuePriority::fromWire(QString::fromLatin1(priorities[(i * 13) % 5]));
        if (i % 3 != 0) {
            issue.assigneeId = QStringLiteral("u%1").arg(i % 12);
        }
        if (i % 4 == 0) {
            issue.dueDate = CalendarDay{2026, 1 + i % 12, 1 + i % 28};
        }
        issue.createdAt = updated.addDays(-i % 300);
        issue.updatedAt = updated.addSecs(-i * 60);
        IssueListItem item{issue, {}};
        for (int l = 0; l < i % 6; ++l) {
            item.labels.append(lookup.labels()[(i + l) % lookup.labels().size()]);
        }
        items.append(item);
    }
    return items;
}

// The list as the application has it from the service: pages of issues are decoded on a worker,
// so their strings are in a worker's heap. The main thread waits without taking the work over.
QList<IssueListItem> receivedItems(const WorkspaceLookup& lookup, int salt, int issueCount) {
    QFuture<QList<IssueListItem>> decoded =
        QtConcurrent::run(WorkerPool::instance(), [&] { return benchItems(lookup, salt, issueCount); });
    bench::spinUntil([&] { return decoded.isFinished(); });
    return decoded.result();
}

struct Page {
    WorkspaceLookup lookup = benchLookup();
    std::map<int, QList<IssueListItem>> firsts; // by size
    IssuesTableView view{nullptr, nullptr, nullptr};
    int salt = 1; // the next list no filter has shown yet

    Page() {
        view.resize(1280, 800);
        view.show();
        QApplication::processEvents();
    }
    // One list of each size, the same every time it is asked for.
    const QList<IssueListItem>& first(int count) {
        auto at = firsts.find(count);
        if (at == firsts.end())
            at = firsts.emplace(count, receivedItems(lookup, 0, count)).first;
        return at->second;
    }
    void show(const QList<IssueListItem>& items) {
        view.applySource(items, lookup);
        bench::spinUntil([&] { return !view.isBuildingRows(); });
        QApplication::processEvents();
    }
};

Page& page() {
    bench::ensureApplication();
    static Page* shared = new Page;
    return *shared;
}

// A changed filter: new items arrive, the rows are built (off the main thread), base-ordered
// and handed to the table, which re-applies the chosen sort. Every iteration brings a list the
// table has not shown, so no row can be kept. The time is until the table has the new rows;
// stall_ms is the longest the main thread was held meanwhile (a probe every millisecond; the
// page's paint of the new rows included), stall_median_ms the median iteration's, cpu_ms and
// cpu_median_ms the main thread's processor time in those stalls (which a loaded machine does
// not stretch), call_ms the time applySource itself took, paint_ms that of the paint.
void BM_IssuesTableFilterChange(benchmark::State& state) {
    Page& p = page();
    const int issueCount = int(state.range(0));
    p.view.table()->setSort(state.range(1) ? std::optional<PageSort>(PageSort{QStringLiteral("Title"), true})
                                           : std::nullopt);
    p.show(p.first(issueCount));
    bench::StallRecord record;
    double callMs = 0;
    double paintMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<IssueListItem> items = receivedItems(p.lookup, ++p.salt, issueCount);
        state.ResumeTiming();
        bench::StallProbe probe;
        QElapsedTimer call;
        call.start();
        p.view.applySource(items, p.lookup);
        callMs += double(call.nsecsElapsed()) / 1e6;
        bench::spinUntil([&] { return !p.view.isBuildingRows(); });
        // The page's first paint of the new rows is part of what the person waits for.
        QElapsedTimer paint;
        paint.start();
        QApplication::processEvents();
        paintMs += double(paint.nsecsElapsed()) / 1e6;
        record.add(probe);
        benchmark::DoNotOptimize(p.view.rows().size());
    }
    record.report(state);
    state.counters["call_ms"] = callMs / double(state.iterations());
    state.counters["paint_ms"] = paintMs / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * issueCount);
}
BENCHMARK(BM_IssuesTableFilterChange)
    ->ArgsProduct({{smallCount, largeCount}, {0, 1}})
    ->ArgNames({"issues", "sortedByTitle"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12)
    ->UseRealTime();

// Typing in a filter narrows and widens one list: all the issues, then the third of them that
// match, and back. Rows of issues shown before are taken as they were.
void BM_IssuesTableNarrowingFilter(benchmark::State& state) {
    Page& p = page();
    const QList<IssueListItem>& first = p.first(int(state.range(0)));
    p.view.table()->setSort(state.range(1) ? std::optional<PageSort>(PageSort{QStringLiteral("Title"), true})
                                           : std::nullopt);
    QList<IssueListItem> narrowed;
    for (qsizetype i = 0; i < first.size(); i += 3)
        narrowed.append(first[i]);
    p.show(first);
    bench::StallRecord record;
    bool flip = false;
    for (auto _ : state) {
        bench::StallProbe probe;
        p.view.applySource(flip ? first : narrowed, p.lookup);
        bench::spinUntil([&] { return !p.view.isBuildingRows(); });
        QApplication::processEvents();
        record.add(probe);
        flip = !flip;
        benchmark::DoNotOptimize(p.view.rows().size());
    }
    record.report(state);
}
BENCHMARK(BM_IssuesTableNarrowingFilter)
    ->ArgsProduct({{smallCount, largeCount}, {0, 1}})
    ->ArgNames({"issues", "sortedByTitle"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12)
    ->UseRealTime();

// A click on the Title column's head, each one turning the order round (ascending, descending),
// until the page has painted the rows in their new order. stall_ms and its median as above.
void BM_IssuesTableSort(benchmark::State& state) {
    Page& p = page();
    const int issueCount = int(state.range(0));
    p.view.table()->setSort(PageSort{QStringLiteral("Title"), true});
    p.show(p.first(issueCount));
    bench::StallRecord record;
    for (auto _ : state) {
        bench::StallProbe probe;
        p.view.table()->toggleSort(QStringLiteral("Title"));
        bench::spinUntil([&] { return !p.view.isSortingRows(); });
        QApplication::processEvents();
        record.add(probe);
        benchmark::DoNotOptimize(p.view.table()->sorted().size());
    }
    record.report(state);
    state.SetItemsProcessed(state.iterations() * issueCount);
}
BENCHMARK(BM_IssuesTableSort)
    ->Arg(smallCount)
    ->Arg(largeCount)
    ->ArgName("issues")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A click on the Title column's head while a changed filter's list is still being built (each
// iteration a list not shown before, the table sorted by title, the click turning the order
// round): the new rows are ordered for the new sort off the main thread, then shown. Until the
// page has painted them; stall_ms and cpu_ms as above, for the whole road.
void BM_IssuesTableSortDuringBuild(benchmark::State& state) {
    Page& p = page();
    const int issueCount = int(state.range(0));
    p.view.table()->setSort(PageSort{QStringLiteral("Title"), true});
    p.show(p.first(issueCount));
    bench::StallRecord record;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<IssueListItem> items = receivedItems(p.lookup, ++p.salt, issueCount);
        state.ResumeTiming();
        bench::StallProbe probe;
        p.view.applySource(items, p.lookup);
        p.view.table()->toggleSort(QStringLiteral("Title"));
        bench::spinUntil([&] { return !p.view.isBuildingRows() && !p.view.isSortingRows(); });
        QApplication::processEvents();
        record.add(probe);
        benchmark::DoNotOptimize(p.view.table()->sorted().size());
    }
    record.report(state);
    state.SetItemsProcessed(state.iterations() * issueCount);
}
BENCHMARK(BM_IssuesTableSortDuringBuild)
    ->Arg(smallCount)
    ->Arg(largeCount)
    ->ArgName("issues")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12)
    ->UseRealTime();

// Only the rows: building and base-ordering them without the table.
void BM_IssuesTableRowsOnly(benchmark::State& state) {
    Page& p = page();
    const QList<IssueListItem>& first = p.first(int(state.range(0)));
    for (auto _ : state) {
        auto rows = IssueTableRow::rows(first, p.lookup);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IssuesTableRowsOnly)
    ->Arg(smallCount)
    ->Arg(largeCount)
    ->ArgName("issues")
    ->Unit(benchmark::kMillisecond);

// A full re-render of the visible page (head, controls and the rows on screen).
void BM_IssuesTableRender(benchmark::State& state) {
    Page& p = page();
    p.view.table()->setSort(std::nullopt);
    p.show(p.first(smallCount));
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        p.view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_IssuesTableRender)->Unit(benchmark::kMillisecond);

} // namespace
