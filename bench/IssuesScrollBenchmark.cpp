// The Issues page scrolled to its end by its own scrolling, in a window at 1280 by 800 over a demo
// workspace of 10,000 and 50,000 issues: the rows are dragged to their end, again and again as they
// grow, until the page holds the last issue. Road 0 takes the demo's own copy of the
// issues (shared with the page); road 1 the service's: each page is written as the service's
// answer and read back on a worker, as the client reads it, so the page holds copies of its own.
// A fresh workspace a run; a run is long, so one a repetition (--benchmark_repetitions). Counters:
//   bytes_per_issue      the allocator's bytes in use for the page and its store, scrolled to the
//                        end, an issue (the demo's copy, made before, apart);
//   once_bytes_per_issue the same with the whole list held once (the second page answered with
//                        all the rest);
//   scrolled_ratio       the first against the second;
//   pictures_per_issue   of bytes_per_issue, the cells' pictures kept for the app's pages (a
//                        bounded cache of the whole app), and once_pictures_per_issue of the
//                        second; they are let go after each run, so every run starts without any;
//   page_cpu_ms          the main thread's processor time for an appended page, from its ask to
//                        the next page's (median over the pages, least and most), page_cpu_p90_ms
//                        where the tenth of pages that cost most begins, and page_stall_cpu_ms
//                        the longest time the main thread did not answer within a page, in
//                        processor time (median over the pages, and most);
//   pages                the pages appended.
// BM_IssuesPageRefreshedScrolled scrolls the page through 10,000 and 50,000 issues of the service's
// road (the second page answers with all the rest), puts the 900th issue at the top and refreshes the
// list as the window's activation does: the service then answers in pages of 50. Counters: stall_ms
// and cpu_ms, the main thread's longest turn from the refresh's start until the page shows the
// refreshed list (and its median and least over the repetitions); refresh_ms the whole refresh;
// rows the rows it kept; kept_place 1 when the 900th issue is still the top row.
#include "bench/BenchApplication.h"
#include "bench/DemoWorkspace.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <optional>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <vector>

#include "api/core/OrvaneClient.h"
#include "api/core/OrvaneCoding.h"
#include "api/core/WorkerPool.h"
#include "app/issues/IssuesTableView.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/PageTable.h"
#include "design/views/KeptPicture.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/SessionStorage.h"
#include "kit/stores/IssueStore.h"

using namespace orvane;

namespace {

// The demo answering as the service would: with `decodes`, each answer goes out as the
// service's bytes and is read back as the client reads them; with `wholeLater`, a later page
// holds every issue left.
class ServiceShapedDemo : public DemoBackend {
public:
    bool decodes = false;
    bool wholeLater = false;

    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query, CancellationToken cancel) override {
        if (wholeLater && query.before)
            query.limit = std::max<qint64>(query.limit, 1'000'000);
        QList<IssueListItem> page = co_await DemoBackend::listIssues(std::move(query), std::move(cancel));
        if (!decodes)
            co_return page;
        // Written on a worker too: the service's work is not the client's.
        QByteArray body;
        std::function<void()> write = [&body, page] { body = OrvaneCoding::encode(IssuesEnvelope{page}); };
        co_await OrvaneClient::runOnWorker(std::move(write));
        page = {};
        const IssuesEnvelope envelope =
            co_await OrvaneClient::decodeOnWorker<IssuesEnvelope>(std::move(body));
        co_return envelope.issues;
    }
};

// 1,000 pages of 50,000 issues on a busy machine take minutes.
constexpr int scrollLimitMs = 900'000;

long inUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    return long(info.uordblks + info.hblkhd);
}

// Lets the workers finish and the page's deferred work run.
void settle() {
    for (int i = 0; i < 3; ++i) {
        WorkerPool::instance()->waitForDone();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bench::spinUntil([] { return false; }, 50);
    }
}

struct Workspace {
    QTemporaryDir dir;
    std::shared_ptr<DiskCache> cache = std::make_shared<DiskCache>("production", dir.path());
    std::unique_ptr<AppModel> app;
    std::shared_ptr<WorkspaceStores> stores;
    std::shared_ptr<ServiceShapedDemo> demo = std::make_shared<ServiceShapedDemo>();

    Workspace(int issueCount, bool decodes, bool wholeLater) {
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.bench.issuesscroll" + QUuid::createUuid().toString(QUuid::Id128)));
        app = std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, cache, std::make_shared<InMemorySessionStorage>()});
        demo->decodes = decodes;
        demo->wholeLater = wholeLater;
        bench::enlargeDemo(*demo, issueCount, 0, 0);
        bool entered = false;
        auto enter = [](AppServices* services, std::shared_ptr<ServiceShapedDemo> backend,
                        bool* done) -> QCoro::Task<void> {
            co_await services->enterDemo(ServiceAPI(std::move(backend)));
            *done = true;
        };
        auto entering = enter(app->services(), demo, &entered);
        bench::spinUntil([&] { return entered; });
        stores = app->services()->stores();
    }

    ~Workspace() {
        stores.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cache->close();
    }
};

struct Scrolled {
    double bytesPerIssue = 0;
    double picturesPerIssue = 0;
    std::vector<double> pageCpuMs;
    std::vector<double> pageStallCpuMs;
    bool complete = false;
};

// Opens the page over a fresh workspace and scrolls it to its end.
Scrolled scrollToEnd(int issueCount, bool decodes, bool wholeLater) {
    Scrolled result;
    Workspace w(issueCount, decodes, wholeLater);
    IssueStore* store = w.stores->issues();
    // Every issue of the workspace, whatever its status.
    store->editFilter([](IssueFilter& filter) { filter.view = IssueFilter::View::all; });
    bench::spinUntil([&] { return !store->load().isRefreshing; });
    settle();
    const long before = inUseBytes();
    MacRouter router;
    {
        IssuesTableView page(w.app.get(), &router, w.stores);
        page.resize(1280, 800);
        page.show();
        bench::spinUntil([&] {
            return store->load().hasData && !store->load().isRefreshing && !page.isBuildingRows() &&
                   page.rows().size() >= IssueFilter::pageSize;
        });
        QScrollBar* bar = page.table()->rows()->verticalScrollBar();
        // Each page's share of the main thread: from the moment it is asked for to the moment the
        // next one is, its answer, rows and layout all in it; the longest time the main thread
        // did not answer in it, in processor time.
        std::optional<qint64> pageStart;
        qsizetype itemsAsked = 0;
        std::unique_ptr<bench::StallProbe> probe;
        const auto endPage = [&] {
            if (!pageStart)
                return;
            result.pageCpuMs.push_back(double(bench::threadCpuNs() - *pageStart) / 1e6);
            probe->stallMs();
            result.pageStallCpuMs.push_back(probe->stallCpuMs());
        };
        const QMetaObject::Connection asked = QObject::connect(store, &IssueStore::isLoadingMoreChanged, [&] {
            // An ask that brought no issue (one asked again as the answer before it was shown)
            // counts with the page it waited for.
            if (!store->isLoadingMore() || (pageStart && store->items().size() <= itemsAsked))
                return;
            endPage();
            itemsAsked = store->items().size();
            pageStart = bench::threadCpuNs();
            probe = std::make_unique<bench::StallProbe>();
        });
        // A refresh on the way (the window taking the focus refreshes what it shows) starts the
        // list again from its first page; the scrolling goes on from there.
        const auto idle = [&] { return !store->load().isRefreshing && !page.isBuildingRows(); };
        bench::spinUntil(
            [&] {
                // The person keeps dragging the rows to their end as they grow.
                bar->setValue(bar->maximum());
                return idle() && !store->isLoadingMore() && (!store->hasMore() || store->moreError()) &&
                       page.rows().size() == store->items().size();
            },
            scrollLimitMs);
        endPage();
        QObject::disconnect(asked);
        // Nothing is left on its way when the page and its workspace go.
        bench::spinUntil([&] { return idle() && !store->isLoadingMore(); }, scrollLimitMs);
        settle();
        result.complete = !store->hasMore() && page.rows().size() == issueCount;
        if (!result.complete)
            qWarning("scrolled to %lld of %d issues", qlonglong(page.rows().size()), issueCount);
        result.bytesPerIssue = double(inUseBytes() - before) / issueCount;
        // The next run paints its own from none.
        const long withPictures = inUseBytes();
        forgetKeptPictures();
        result.picturesPerIssue = double(withPictures - inUseBytes()) / issueCount;
    }
    return result;
}

void BM_IssuesPageScrolledToEnd(benchmark::State& state) {
    bench::ensureApplication();
    const int issueCount = int(state.range(0));
    const bool decodes = state.range(1) != 0;
    std::vector<double> bytes, once, ratio, pageCpu, pageStall, pictures, oncePictures;
    for (auto _ : state) {
        const Scrolled whole = scrollToEnd(issueCount, decodes, true);
        const Scrolled scrolled = scrollToEnd(issueCount, decodes, false);
        if (!whole.complete || !scrolled.complete) {
            state.SkipWithError("the page did not reach its last issue");
            return;
        }
        bytes.push_back(scrolled.bytesPerIssue);
        pictures.push_back(scrolled.picturesPerIssue);
        oncePictures.push_back(whole.picturesPerIssue);
        once.push_back(whole.bytesPerIssue);
        ratio.push_back(scrolled.bytesPerIssue / whole.bytesPerIssue);
        pageCpu.insert(pageCpu.end(), scrolled.pageCpuMs.begin(), scrolled.pageCpuMs.end());
        pageStall.insert(pageStall.end(), scrolled.pageStallCpuMs.begin(), scrolled.pageStallCpuMs.end());
    }
    auto spread = [&state](const std::string& name, std::vector<double> values) {
        std::sort(values.begin(), values.end());
        state.counters[name] = values[values.size() / 2];
        state.counters[name + "_min"] = values.front();
        state.counters[name + "_max"] = values.back();
    };
    spread("bytes_per_issue", bytes);
    spread("once_bytes_per_issue", once);
    spread("scrolled_ratio", ratio);
    spread("pictures_per_issue", pictures);
    spread("once_pictures_per_issue", oncePictures);
    spread("page_cpu_ms", pageCpu);
    std::sort(pageCpu.begin(), pageCpu.end());
    state.counters["page_cpu_p90_ms"] = pageCpu[pageCpu.size() * 9 / 10];
    std::sort(pageStall.begin(), pageStall.end());
    state.counters["page_stall_cpu_ms"] = pageStall[pageStall.size() / 2];
    state.counters["page_stall_cpu_max_ms"] = pageStall.back();
    state.counters["pages"] = double(pageCpu.size()) / double(bytes.size());
}

void BM_IssuesPageRefreshedScrolled(benchmark::State& state) {
    bench::ensureApplication();
    const int issueCount = int(state.range(0));
    bench::StallRecord stalls;
    std::vector<double> refreshMs, rows, kept;
    for (auto _ : state) {
        Workspace w(issueCount, true, true);
        IssueStore* store = w.stores->issues();
        store->editFilter([](IssueFilter& filter) { filter.view = IssueFilter::View::all; });
        bench::spinUntil([&] { return !store->load().isRefreshing; });
        MacRouter router;
        IssuesTableView page(w.app.get(), &router, w.stores);
        page.resize(1280, 800);
        page.show();
        PageRows* list = page.table()->rows();
        QScrollBar* bar = list->verticalScrollBar();
        const auto idle = [&] {
            return !store->load().isRefreshing && !store->isLoadingMore() && !page.isBuildingRows() &&
                   page.rows().size() == store->items().size();
        };
        bench::spinUntil([&] { return idle() && page.rows().size() >= IssueFilter::pageSize; });
        bench::spinUntil(
            [&] {
                bar->setValue(bar->maximum());
                return idle() && !store->hasMore();
            },
            scrollLimitMs);
        if (page.rows().size() != issueCount) {
            state.SkipWithError("the page did not reach its last issue");
            return;
        }
        w.demo->wholeLater = false;
        // The 900th issue the service sent: the refresh reads it back.
        const QVariant reading = store->items().at(900).issue.id;
        list->scrollTo(list->indexOfId(reading), QAbstractItemView::PositionAtTop);
        if (list->indexAt(QPoint(0, 0)).data(PageRows::IdRole) != reading) {
            state.SkipWithError("the 900th issue is not at the top");
            return;
        }
        settle();

        bench::StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        auto refreshing = store->refresh();
        bench::spinUntil([&] { return idle() && refreshing.isReady(); }, scrollLimitMs);
        refreshMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        stalls.add(probe);
        rows.push_back(double(page.rows().size()));
        kept.push_back(list->indexAt(QPoint(0, 0)).data(PageRows::IdRole) == reading ? 1 : 0);
        settle();
    }
    stalls.report(state);
    std::sort(refreshMs.begin(), refreshMs.end());
    state.counters["refresh_ms"] = refreshMs[refreshMs.size() / 2];
    state.counters["rows"] = *std::min_element(rows.begin(), rows.end());
    state.counters["kept_place"] = *std::min_element(kept.begin(), kept.end());
}

} // namespace

BENCHMARK(BM_IssuesPageRefreshedScrolled)
    ->Arg(10'000)
    ->Arg(50'000)
    ->ArgName("issues")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_IssuesPageScrolledToEnd)
    ->ArgsProduct({{10'000, 50'000}, {0, 1}})
    ->ArgNames({"issues", "service"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
