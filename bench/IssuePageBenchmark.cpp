// The page of an issue with 2,000 activity events and 200 comments. The detail comes from the
// disk cache of a demo workspace, as a page opened again shows it.
// - BM_IssuePageOpen: building the page (header, description, brief, activity and comment box)
//   and drawing it once at 1280 by 800.
// - BM_IssuePageThreadReady: the page shown, as a person has it, with the event loop running
//   until the whole thread is built. A probe timer fires every millisecond; the longest gap
//   between two probes, less the millisecond, is the longest time the window did not answer.
//   Reports the time to the whole thread (ready_ms), the longest stall (stall_ms), and the
//   time a field change takes to reach the thread (change_ms) and its longest stall.
#include "bench/BenchApplication.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include "app/issues/IssueDetailView.h"
#include "app/shell/AppModel.h"
#include "app/work/ActivityFeedView.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/SessionStorage.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace orvane;

namespace {

constexpr int eventCount = 2'000;
constexpr int commentCount = 200;
const QString issueId = QStringLiteral("bench-issue");

template <class T>
void run(QCoro::Task<T>&& task) {
    bool done = false;
    QEventLoop loop;
    auto runner = [&]() -> QCoro::Task<void> {
        co_await std::move(task);
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
}

IssueDetail benchDetail() {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'750'000'000, QTimeZone::utc());
    IssueDetail detail;
    Issue& issue = detail.issue;
    issue.id = issueId;
    issue.workspaceId = QStringLiteral("w1");
    issue.teamId = QStringLiteral("t1");
    issue.number = 42;
    issue.identifier = QStringLiteral("AB-42");
    issue.title = QStringLiteral("Replace the rotten sill under the kitchen window");
    issue.descriptionMd = QStringLiteral("The sill is soft along its whole length.\n\n- Measure the opening\n"
                                         "- Order oak\n- Check the flashing\n\n**Before** the rain comes.");
    issue.statusId = QStringLiteral("s1");
    issue.createdAt = now.addDays(-60);
    issue.updatedAt = now;
    for (int i = 0; i < commentCount; ++i) {
        IssueComment comment;
        comment.id = QStringLiteral("c%1").arg(i);
        comment.issueId = issueId;
        comment.bodyMd =
            QStringLiteral(
                "Comment %1: checked the **frame** again, see [the photos](https://example.com/%1).")
                .arg(i);
        comment.createdAt = comment.updatedAt = now.addSecs(-600 * i);
        detail.comments.append(comment);
    }
    for (int i = 0; i < eventCount; ++i) {
        ActivityEvent event;
        event.id = QStringLiteral("a%1").arg(i);
        const bool isComment = i % 10 == 0 && i / 10 < commentCount;
        event.entityType = isComment ? ActivityEntityType::comment : ActivityEntityType::issue;
        event.entityId = isComment ? QStringLiteral("c%1").arg(i / 10) : issueId;
        event.summary = QStringLiteral("Changed the status of the issue (%1)").arg(i);
        event.createdAt = now.addSecs(-60 * i);
        detail.activity.append(event);
    }
    return detail;
}

struct Workspace {
    QTemporaryDir dir;
    std::shared_ptr<DiskCache> cache = std::make_shared<DiskCache>("production", dir.path());
    std::unique_ptr<AppModel> app;
    std::shared_ptr<WorkspaceStores> stores;

    Workspace() {
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.bench.issuepage" + QUuid::createUuid().toString(QUuid::Id128)));
        app = std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, cache, std::make_shared<InMemorySessionStorage>()});
        run(app->services()->enterDemo(ServiceAPI(DemoBackend::create())));
        stores = app->services()->stores();
        // The detail store shows the cached copy; the demo service does not know the issue.
        const auto scope = stores->workspace()->workspaceScope();
        run(app->services()->cache()->write(benchDetail(), CacheKey::issue(*scope, issueId)));
        run(stores->issues()->detailStore(issueId)->restoreAndRefresh());
    }

    // The cache's writes still on their way are waited for before its folder goes.
    ~Workspace() {
        stores.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cache->close();
    }
};

Workspace& workspace() {
    bench::ensureApplication();
    static Workspace* shared = [] {
        auto* made = new Workspace;
        bench::atEnd([made] { delete made; });
        return made;
    }();
    return *shared;
}

void BM_IssuePageOpen(benchmark::State& state) {
    Workspace& w = workspace();
    if (!w.stores->issues()->detailStore(issueId)->detail()) {
        state.SkipWithError("the detail did not load");
        return;
    }
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        IssueDetailView page(w.app.get(), nullptr, w.stores, issueId);
        page.resize(1280, 800);
        page.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_IssuePageOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

using bench::spinUntil;
using bench::StallProbe;

void BM_IssuePageThreadReady(benchmark::State& state) {
    Workspace& w = workspace();
    auto store = w.stores->issues()->detailStore(issueId);
    if (!store->detail()) {
        state.SkipWithError("the detail did not load");
        return;
    }
    double readyMs = 0, stallMs = 0, changeMs = 0, changeStallMs = 0;
    for (auto _ : state) {
        auto page = std::make_unique<IssueDetailView>(w.app.get(), nullptr, w.stores, issueId);
        page->resize(1280, 800);
        QElapsedTimer clock;
        clock.start();
        StallProbe probe;
        page->show();
        ActivityFeedView* feed = page->findChild<ActivityFeedView*>();
        spinUntil([&] { return feed && !feed->isBuilding(); });
        readyMs += double(clock.nsecsElapsed()) / 1e6;
        if (!feed || feed->entries().size() != eventCount) {
            state.SkipWithError("the thread was not built");
            return;
        }
        stallMs = std::max(stallMs, probe.stallMs());

        // A field change: the thread shows its line before the call returns.
        state.PauseTiming();
        const Issue before = *store->issue();
        state.ResumeTiming();
        StallProbe changeProbe;
        UpdateIssueInput input;
        input.priority =
            before.priority == IssuePriority::urgent ? IssuePriority::low : IssuePriority::urgent;
        QElapsedTimer changeClock;
        changeClock.start();
        auto update = [](std::shared_ptr<IssueDetailStore> target,
                         UpdateIssueInput change) -> QCoro::Task<void> {
            QSet<IssueField> fields;
            fields.insert(IssueField::priority);
            try {
                co_await target->update(std::move(change), std::move(fields));
            } catch (...) {
                // The demo service does not hold this issue: the change is taken back.
            }
        }(store, input);
        changeMs += double(changeClock.nsecsElapsed()) / 1e6;
        spinUntil([&] { return store->saving().isEmpty() && !feed->isBuilding(); });
        changeStallMs = std::max(changeStallMs, changeProbe.stallMs());
        page.reset();
    }
    const double n = double(state.iterations());
    state.counters["ready_ms"] = readyMs / n;
    state.counters["stall_ms"] = stallMs;
    state.counters["change_ms"] = changeMs / n;
    state.counters["change_stall_ms"] = changeStallMs;
}
BENCHMARK(BM_IssuePageThreadReady)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
