#include "kit/stores/ProjectStore.h"

#include "tests/kit/stores/PlanningStoresFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::waitUntil;

namespace {

class ProjectStoreTest : public test::PlanningStoresTest {
protected:
    void SetUp() override {
        PlanningStoresTest::SetUp();
        store = std::make_unique<ProjectStore>(api, cache, workspace.get(), session.get());
        store->now = [this] { return clock; };
    }
    void TearDown() override {
        PlanningStoresTest::TearDown();
        store.reset();
    }
    // Enough open projects for two pages and a bit.
    void seedProjects(int count) {
        const Project model = backend->projects.first();
        backend->projects.clear();
        for (int i = 0; i < count; ++i) {
            Project p = model;
            p.id = QString("p-%1").arg(i, 3, 10, QLatin1Char('0'));
            p.name = p.id;
            p.status = ProjectStatus::active;
            p.archivedAt.reset();
            p.updatedAt = DemoData::anchor().addSecs(-i);
            backend->projects.append(p);
        }
    }
    std::unique_ptr<ProjectStore> store;
};

} // namespace

TEST_F(ProjectStoreTest, PagesThroughAViewAndStopsAtTheLastPage) {
    seedProjects(60);
    await(store->refresh());
    EXPECT_EQ(store->projects().size(), 50);
    EXPECT_TRUE(store->hasMore());
    await(store->loadMore());
    EXPECT_EQ(store->projects().size(), 60);
    EXPECT_FALSE(store->hasMore());
    EXPECT_EQ(backend->projectAsks.last().page, (OffsetPage{50, 50}));
    const int asked = backend->calls.value("listProjects");
    await(store->loadMore());
    EXPECT_EQ(backend->calls.value("listProjects"), asked);
}

TEST_F(ProjectStoreTest, AListAnsweredForAnEarlierViewIsDropped) {
    signIn();
    await(store->refresh());
    backend->gate.hold("listProjects");
    store->setView(ProjectView::archived); // starts its own load
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listProjects") == 1; }));
    backend->gate.open("listProjects");
    store->setView(ProjectView::open);
    ASSERT_TRUE(waitUntil([&] { return store->load().lastLoadedAt.has_value(); }));
    const QList<Project> open = store->projects();
    backend->gate.release("listProjects"); // the archived answer comes last
    test::spinEventLoop(std::chrono::milliseconds(20));
    EXPECT_EQ(store->view(), ProjectView::open);
    EXPECT_EQ(store->projects(), open);
    for (const Project& p : store->projects())
        EXPECT_TRUE(ProjectStore::shows(ProjectView::open, p)) << p.id.toStdString();
    EXPECT_TRUE(backend->projectAsks[1].archivedOnly);
    // Each view is cached on its own.
    EXPECT_EQ(await(cache->read<QList<Project>>(CacheKey::projects(scope(), "open"))), open);
}

TEST_F(ProjectStoreTest, DetailStoresAreSharedAndReportChangesToTheList) {
    signIn();
    await(store->refresh());
    ASSERT_FALSE(store->projects().isEmpty());
    const QString id = store->projects().first().id;
    auto detail = store->detailStore(id);
    EXPECT_EQ(store->detailStore(id), detail);
    UpdateProjectInput input;
    input.name = "Renamed";
    await(detail->update(input));
    EXPECT_EQ(store->projects().first().name, "Renamed");

    store.reset();
    await(detail->update(input)); // the list store is gone: the handler does nothing
}

// A project's store pushed out of the cache while its write runs is the one asked for again, so
// a later write still waits for the earlier one; once idle, a dropped store is let go.
TEST_F(ProjectStoreTest, AStorePushedOutWhileItWritesComesBackWithItsQueue) {
    signIn();
    await(store->refresh());
    const QString id = store->projects().first().id;
    backend->gate.hold("updateProject");
    UpdateProjectInput high;
    high.priority = IssuePriority::high;
    UpdateProjectInput low;
    low.priority = IssuePriority::low;
    const auto run = [](QCoro::Task<Project> task, int* count) -> QCoro::Task<void> {
        co_await std::move(task);
        ++*count;
    };
    int ended = 0;
    auto first = run(store->detailStore(id)->update(high), &ended);
    for (int i = 0; i < ProjectStore::detailStoreCapacity; ++i)
        store->detailStore(QString("elsewhere-%1").arg(i));
    auto second = run(store->detailStore(id)->update(low), &ended);
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("updateProject") == 1; }));
    EXPECT_EQ(backend->projectWrites.size(), 1) << "the later write waits for its turn";
    backend->gate.open("updateProject");
    backend->gate.release("updateProject");
    ASSERT_TRUE(waitUntil([&] { return ended == 2; }));
    ASSERT_EQ(backend->projectWrites.size(), 2);
    EXPECT_EQ(backend->projectWrites.last().priority, IssuePriority(IssuePriority::low));
    const ProjectDetail onService = await(backend->DemoBackend::fetchProject(id, {}));
    EXPECT_EQ(onService.project.priority, IssuePriority(IssuePriority::low));

    const std::weak_ptr<ProjectDetailStore> idle = store->detailStore(id);
    for (int i = 0; i < ProjectStore::detailStoreCapacity; ++i)
        store->detailStore(QString("further-%1").arg(i));
    EXPECT_TRUE(idle.expired());
}

TEST_F(ProjectStoreTest, TheOfferedViewsFollowInvoicingAndTheTeamScope) {
    signIn(); // the demo person may send invoices; all teams
    EXPECT_EQ(store->availableViews().size(), 7);
    workspace->setTeamScope(DemoData::team());
    EXPECT_FALSE(store->availableViews().contains(ProjectView::unassigned));
    EXPECT_EQ(title(ProjectView::balanceOutstanding), "Balance outstanding");
    EXPECT_EQ(projectViewFromRaw("closedOut"), ProjectView::closedOut);
}

} // namespace orvane::ORVANE_TEST_FILE
