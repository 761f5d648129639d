#include "kit/stores/ProjectDetailStore.h"

#include "tests/kit/stores/PlanningStoresFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::waitUntil;

namespace {

ProjectUpdate update(const QString& id, int minutesAgo) {
    ProjectUpdate u;
    u.id = id;
    u.projectId = DemoData::kitchenProjectID;
    u.bodyMd = id;
    u.createdAt = u.updatedAt = DemoData::anchor().addSecs(-60 * minutesAgo);
    return u;
}

class ProjectDetailStoreTest : public test::PlanningStoresTest {
protected:
    void SetUp() override {
        PlanningStoresTest::SetUp();
        store = std::make_unique<ProjectDetailStore>(DemoData::kitchenProjectID, api, cache, workspace.get(),
                                                     session.get());
        store->now = [this] { return clock; };
    }
    void TearDown() override {
        PlanningStoresTest::TearDown();
        store.reset();
    }
    // 45 updates of the project, u00 newest; a detail carries the newest 20.
    void givePagedUpdates() {
        backend->projectUpdates.clear();
        for (int i = 0; i < 45; ++i)
            backend->projectUpdates.append(update(QString("u%1").arg(i, 2, 10, QLatin1Char('0')), i));
        backend->projectUpdatesShown = ProjectDetailStore::updatesPageSize;
    }
    static QStringList allUpdateIds() {
        QStringList ids;
        for (int i = 0; i < 45; ++i)
            ids.append(QString("u%1").arg(i, 2, 10, QLatin1Char('0')));
        return ids;
    }
    QStringList updateIds() const {
        QStringList ids;
        for (const ProjectUpdate& u : store->detail()->updates)
            ids.append(u.id);
        return ids;
    }

    std::unique_ptr<ProjectDetailStore> store;
};

} // namespace

TEST_F(ProjectDetailStoreTest, ShowsTheCachedDetailThenLoadsEverythingAndCachesTheDetail) {
    signIn();
    ProjectDetail cached = await(backend->DemoBackend::fetchProject(DemoData::kitchenProjectID, {}));
    cached.project.name = "From the cache";
    await(cache->write(cached, CacheKey::project(scope(), DemoData::kitchenProjectID)));
    backend->gate.hold("fetchProject");
    auto running = store->restoreAndRefresh();
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("fetchProject") == 1; }));
    EXPECT_EQ(store->project()->name, "From the cache");
    EXPECT_TRUE(store->load().hasData);
    EXPECT_FALSE(store->load().lastLoadedAt);
    backend->gate.release("fetchProject");
    await(std::move(running));
    EXPECT_NE(store->project()->name, "From the cache");
    EXPECT_FALSE(store->issues().isEmpty());
    EXPECT_EQ(store->load().lastLoadedAt, clock);
    EXPECT_EQ(await(cache->read<ProjectDetail>(CacheKey::project(scope(), DemoData::kitchenProjectID))),
              store->detail());
    EXPECT_EQ(backend->issueQueries.last().projectId, DemoData::kitchenProjectID);
    EXPECT_EQ(backend->issueQueries.last().limit, 100);
    EXPECT_EQ(backend->noteAsks.last().first, DemoData::kitchenProjectID);
    EXPECT_EQ(backend->noteAsks.last().second, (OffsetPage{50, 0}));
}

TEST_F(ProjectDetailStoreTest, SideFailuresKeepListsButClearTheBrief) {
    await(store->refresh());
    const auto issues = store->issues();
    backend->failures.insert("fetchProject", test::serverRefusal());
    backend->failures.insert("listIssues", test::serverRefusal());
    backend->failures.insert("fetchPlanningResume", test::serverRefusal());
    await(store->refresh());
    EXPECT_TRUE(store->load().error);
    EXPECT_FALSE(store->load().isRefreshing);
    EXPECT_TRUE(store->load().hasData);
    EXPECT_EQ(store->issues(), issues);
    EXPECT_FALSE(store->brief());
}

TEST_F(ProjectDetailStoreTest, OlderUpdatesPageFromTheLastHeldUpdate) {
    givePagedUpdates();
    await(store->refresh());
    ASSERT_EQ(updateIds().size(), 20);
    ASSERT_TRUE(store->detail()->updatesHasMore);

    await(store->loadOlderUpdates());
    ASSERT_TRUE(backend->updateCursors.last());
    EXPECT_EQ(backend->updateCursors.last()->beforeId, "u19");
    EXPECT_EQ(updateIds().size(), 40);
    EXPECT_TRUE(store->detail()->updatesHasMore);
    EXPECT_FALSE(store->isLoadingOlderUpdates());

    await(store->loadOlderUpdates());
    EXPECT_EQ(backend->updateCursors.last()->beforeId, "u39");
    EXPECT_EQ(updateIds(), allUpdateIds());
    EXPECT_FALSE(store->detail()->updatesHasMore);
    await(store->loadOlderUpdates());
    EXPECT_EQ(backend->calls.value("listProjectUpdates"), 2);
}

TEST_F(ProjectDetailStoreTest, AnOlderPageJoinsTheDetailAsItIsWhenThePageArrives) {
    givePagedUpdates();
    await(store->refresh());
    backend->gate.hold("listProjectUpdates");
    auto paging = store->loadOlderUpdates();
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listProjectUpdates") == 1; }));

    // Writes land while the page is on its way; one edits an update the page also brings.
    UpdateProjectInput rename;
    rename.name = QStringLiteral("Kitchen, phase two");
    await(store->update(rename));
    MilestoneInput milestone;
    milestone.name = "Handover";
    const ProjectMilestone created = await(store->createMilestone(milestone));
    const ProjectUpdate edited = await(store->editStatusUpdate("u25", Health::atRisk, "Tiles late."));
    const ProjectUpdate archived = await(store->setStatusUpdateArchived("u03", true));

    backend->gate.release("listProjectUpdates");
    await(std::move(paging));
    EXPECT_EQ(store->project()->name, "Kitchen, phase two");
    EXPECT_TRUE(store->detail()->milestones.contains(created));
    const auto& updates = store->detail()->updates;
    EXPECT_EQ(updates.count(edited), 1);
    EXPECT_TRUE(updates.contains(archived));
    // The edit put u25 first (it was not held yet); the page does not bring it twice.
    QStringList expected = allUpdateIds().mid(0, 40);
    expected.removeOne("u25");
    expected.prepend("u25");
    EXPECT_EQ(updateIds(), expected);
    EXPECT_TRUE(store->detail()->updatesHasMore);
    EXPECT_FALSE(store->isLoadingOlderUpdates());
}

TEST_F(ProjectDetailStoreTest, AnOlderPageAskedBeforeAReloadIsDropped) {
    givePagedUpdates();
    await(store->refresh());
    backend->gate.hold("listProjectUpdates");
    auto paging = store->loadOlderUpdates();
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listProjectUpdates") == 1; }));
    const ProjectUpdate posted = await(store->postStatusUpdate(Health::onTrack, "Cabinets in."));

    backend->gate.release("listProjectUpdates");
    await(std::move(paging));
    EXPECT_EQ(updateIds().size(), 20);
    EXPECT_EQ(store->detail()->updates.first().id, posted.id);
    EXPECT_TRUE(store->detail()->updatesHasMore);
    EXPECT_FALSE(store->isLoadingOlderUpdates());
}

TEST_F(ProjectDetailStoreTest, NoDetailOrNoMorePagesSendsNoRequest) {
    await(store->loadOlderUpdates());
    EXPECT_EQ(backend->calls.value("listProjectUpdates"), 0);
}

TEST_F(ProjectDetailStoreTest, WritesPatchTheDetailInPlace) {
    await(store->refresh());
    QList<Project> told;
    store->onProjectChanged = [&](const Project& p) { told.append(p); };

    const Project archived = await(store->setArchived(true));
    EXPECT_EQ(store->project(), archived);
    EXPECT_EQ(told, QList<Project>{archived});

    MilestoneInput milestone;
    milestone.name = "Handover";
    const ProjectMilestone created = await(store->createMilestone(milestone));
    EXPECT_EQ(store->detail()->milestones.last(), created);
    await(store->deleteMilestone(created.id));
    EXPECT_FALSE(store->detail()->milestones.contains(created));

    const ProjectUpdate posted = await(store->postStatusUpdate(Health::onTrack, "All good."));
    ASSERT_FALSE(store->detail()->updates.isEmpty());
    const ProjectUpdate kept = await(store->setStatusUpdateArchived(posted.id, true));
    const auto& updates = store->detail()->updates;
    EXPECT_TRUE(std::any_of(updates.cbegin(), updates.cend(),
                            [&](const ProjectUpdate& u) { return u.id == kept.id && u.archivedAt; }));

    const Note note = await(store->createNote("Site visit", "Measured twice."));
    EXPECT_EQ(store->notes().first(), note);
    ASSERT_TRUE(store->project()->companyId);
    EXPECT_EQ(note.companyId, store->project()->companyId) << "the project's client has the note too";
    EXPECT_EQ(told.size(), 1) << "only project writes report the project";
}

// Two quick choices end on the newer one, on screen and on the service, however the service
// would order them: the second is sent only once the first has its answer.
TEST_F(ProjectDetailStoreTest, QuickWritesReachTheServiceInOrderAndEndOnTheNewest) {
    await(store->refresh());
    for (const bool newestFirst : {true, false}) {
        SCOPED_TRACE(newestFirst ? "the service takes the newest waiting request first"
                                 : "the service takes the oldest waiting request first");
        QList<Project> told;
        store->onProjectChanged = [&](const Project& p) { told.append(p); };
        const qsizetype sentBefore = backend->projectWrites.size();
        backend->gate.hold("updateProject");
        UpdateProjectInput high;
        high.priority = IssuePriority::high;
        UpdateProjectInput low;
        low.priority = IssuePriority::low;
        int ended = 0;
        const auto run = [](QCoro::Task<Project> task, int* count) -> QCoro::Task<void> {
            co_await std::move(task);
            ++*count;
        };
        auto first = run(store->update(newestFirst ? high : low), &ended);
        auto second = run(store->update(newestFirst ? low : high), &ended);
        EXPECT_EQ(backend->projectWrites.size(), sentBefore + 1) << "one write on the way at a time";
        while (ended < 2) {
            ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("updateProject") > 0 || ended == 2; }));
            const int waiting = backend->gate.waiting("updateProject");
            if (waiting == 0)
                break;
            backend->gate.release("updateProject", newestFirst ? waiting - 1 : 0);
            backend->gate.hold("updateProject");
        }
        backend->gate.open("updateProject");
        const IssuePriority newest = newestFirst ? IssuePriority::low : IssuePriority::high;
        const ProjectDetail onService =
            await(backend->DemoBackend::fetchProject(DemoData::kitchenProjectID, {}));
        EXPECT_EQ(onService.project.priority, newest);
        EXPECT_EQ(store->project()->priority, newest);
        // Only the newest answer is shown: the older one would undo the newer choice meanwhile.
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.last().priority, newest);
    }
}

TEST_F(ProjectDetailStoreTest, ProgressCountsByStatusType) {
    signIn();
    QList<IssueListItem> issues;
    auto add = [&](const QString& status, int n) {
        for (int i = 0; i < n; ++i) {
            IssueListItem item = DemoData::triageIssue();
            item.issue.id = status + QString::number(i);
            item.issue.statusId = status;
            item.issue.projectId = DemoData::kitchenProjectID;
            issues.append(item);
        }
    };
    add(DemoData::StatusID::done, 3);
    add(DemoData::StatusID::canceled, 2);
    add(DemoData::StatusID::inProgress, 1);
    add(DemoData::StatusID::todo, 3);
    add("status-gone", 1);
    backend->issues = issues;
    await(store->refresh());
    EXPECT_EQ(store->progress(), (ProjectProgress{3, 8, 5, 1}));
}

} // namespace orvane::ORVANE_TEST_FILE
