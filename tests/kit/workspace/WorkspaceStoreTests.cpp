/*
 * Runs a WorkspaceStore against a FakeDirectory, with a disk cache in a temporary directory, a
 * session kept in memory and its own settings suite. A typical test signs in, gives the fake its
 * workspaces and directories, awaits a store call, then checks the store, the saved settings and
 * the recorded selections. The store's selection callback links the two sides: it records each
 * choice and sets the workspace the fake is addressed with.
 */
#include "kit/workspace/WorkspaceStore.h"

#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::directory;
using test::FakeDirectory;
using test::team;

namespace {

const ServerEnvironment kServer = ServerEnvironment::production();

class WorkspaceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suite name keeps a selection or team scope saved by one set-up out of the
        // next.
        settings = std::make_unique<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.w" + QUuid::createUuid().toString(QUuid::Id128)));
        cache = std::make_shared<DiskCache>(kServer.id, dir.path());
        session = std::make_unique<SessionStore>(kServer,
                                                 ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                                                 std::make_shared<InMemorySessionStorage>(), cache, nullptr);
        // The owner entry shares ownership of the fake, while the other two are plain pointers to
        // the same object.
        ServiceAPI api(ServiceAPI::Parts{.owner = fake, .session = fake.get(), .workspace = fake.get()});
        store = std::make_unique<WorkspaceStore>(api, cache, session.get(), settings.get());
        store->onSelectionChange = [this](std::optional<QString> id) -> QCoro::Task<void> {
            // Recorded as it came, so a cleared selection stays a nullopt here even though the
            // fake is given an empty string for it.
            selections.append(id);
            fake->addressed = id.value_or(QString());
            co_return;
        };
    }
    void signIn(std::optional<QString> sessionWorkspace = std::nullopt) {
        SessionUser user{"u1", "Ada@Example.com", QStringLiteral("Ada"), WorkspaceRole::member,
                         InvoicingAccess::send};
        session->setState(
            SessionState::signedIn(Session{"t", QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()),
                                           user, sessionWorkspace, kServer}));
    }
    static AccessibleWorkspace listed(const QString& id) { return {id, id, id, WorkspaceRole::member}; }

    QTemporaryDir dir;
    std::shared_ptr<FakeDirectory> fake = std::make_shared<FakeDirectory>();
    std::unique_ptr<Settings> settings;
    std::shared_ptr<DiskCache> cache;
    std::unique_ptr<SessionStore> session;
    // Declared after session and settings, whose raw pointers it is given, so the fixture destroys
    // it before them.
    std::unique_ptr<WorkspaceStore> store;
    QList<std::optional<QString>> selections;
};

} // namespace

TEST_F(WorkspaceStoreTest, ChoosesTheAnswersWorkspaceSavesItAndLoadsItsDirectory) {
    signIn();
    fake->workspaces = WorkspacesResponse{"w2", {listed("w1"), listed("w2")}};
    fake->metas["w2"] = directory("w2");
    await(store->restoreAndRefresh());

    EXPECT_EQ(store->currentId(), "w2");
    // Exactly one selection is announced for the whole restore and refresh. It is w2, the answer's
    // current workspace, though w1 is listed first.
    EXPECT_EQ(selections, (QList<std::optional<QString>>{QString("w2")}));
    EXPECT_EQ(settings->selectedWorkspace(kServer.id, "ada@example.com"), "w2");
    ASSERT_TRUE(store->meta());
    EXPECT_EQ(store->meta()->workspace->id, "w2");
    EXPECT_TRUE(store->load().hasData);
    EXPECT_FALSE(store->load().error);
    EXPECT_TRUE(store->load().lastLoadedAt);
    // Cached for the next start.
    EXPECT_TRUE(await(cache->read<WorkspaceMeta>(CacheKey::meta(*store->workspaceScope()))));
}

TEST_F(WorkspaceStoreTest, SelectionOrderSkipsChoicesNoLongerListed) {
    struct Case {
        std::optional<QString> saved;
        std::optional<QString> sessionWorkspace;
        QString answerCurrent;
        QList<QString> listedIds;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {QString("w3"), std::nullopt, "w2", {"w1", "w2", "w3"}, QString("w3")}, // saved first
        {std::nullopt, QString("w1"), "w2", {"w1", "w2"}, QString("w1")},       // then the session's
        {QString("gone"), std::nullopt, "w2", {"w1", "w2"}, QString("w2")},     // then the answer's
        {QString("gone"), std::nullopt, "nope", {"w1", "w2"}, QString("w1")},   // then the first
        {std::nullopt, std::nullopt, "w1", {}, std::nullopt},                   // nothing to open
    };
    for (const Case& c : cases) {
        // Each case saves a selection that would count as the saved choice of the next one, so
        // settings, session and store are made anew. The fake and the temporary directory carry
        // over.
        SetUp();
        signIn(c.sessionWorkspace);
        if (c.saved)
            settings->setSelectedWorkspace(c.saved, kServer.id, "ada@example.com");
        WorkspacesResponse answer{c.answerCurrent, {}};
        for (const QString& id : c.listedIds) {
            answer.workspaces.append(listed(id));
            fake->metas[id] = directory(id);
        }
        fake->workspaces = answer;
        await(store->restoreAndRefresh());
        EXPECT_EQ(store->currentId(), c.expected);
        // The workspace that was opened replaces the saved one: after the case with "gone" and
        // "w2", the settings hold "w2".
        if (c.expected)
            EXPECT_EQ(settings->selectedWorkspace(kServer.id, "ada@example.com"), c.expected);
        else
            EXPECT_EQ(store->load().error->title(), "No workspace");
    }
}

TEST_F(WorkspaceStoreTest, OfflineWithACachedDirectoryShowsItAndKeepsBothErrors) {
    signIn(QString("w1"));
    // Stored under user u1 and workspace w1, the scope the store arrives at from the session
    // alone, since the fake is given no workspaces to answer with.
    await(cache->write(directory("w1"), CacheKey::meta(WorkspaceScope{"u1", "w1"})));
    await(store->restoreAndRefresh());

    ASSERT_TRUE(store->meta());
    EXPECT_EQ(store->meta()->workspace->id, "w1");
    EXPECT_TRUE(store->load().hasData);
    // Data from the cache counts as data but not as a load, so there is no load time to show.
    EXPECT_FALSE(store->load().lastLoadedAt);
    EXPECT_EQ(store->load().error->title(), "Could not reach Orvane");
    EXPECT_EQ(store->workspacesError()->title(), "Could not reach Orvane");
    EXPECT_TRUE(store->workspaces().isEmpty());
}

TEST_F(WorkspaceStoreTest, ALateDirectoryAnswerAfterASwitchIsDropped) {
    signIn();
    fake->workspaces = WorkspacesResponse{"w1", {listed("w1"), listed("w2")}};
    fake->metas["w1"] = directory("w1");
    fake->metas["w2"] = directory("w2");
    await(store->restoreAndRefresh());
    // Set after the first load, so that only the directory requests made below are held.
    fake->holdMeta = true;

    auto stale = store->refreshMeta(); // asks for w1's directory, answered late
    // A QCoro task starts running when it is called, not when it is awaited. The request for w1 is
    // therefore already out when the switch begins, and the two overlap.
    auto switched = store->switchTo("w2");
    await(std::move(switched));
    await(std::move(stale));

    EXPECT_EQ(store->currentId(), "w2");
    ASSERT_TRUE(store->meta());
    EXPECT_EQ(store->meta()->workspace->id, "w2");
    // The cache is checked as well as the store, because a late answer for w1 written under the
    // key of w2 would show the wrong directory at the next start.
    const auto w2Cached = await(cache->read<WorkspaceMeta>(CacheKey::meta(WorkspaceScope{"u1", "w2"})));
    ASSERT_TRUE(w2Cached);
    EXPECT_EQ(w2Cached->workspace->id, "w2");
}

TEST_F(WorkspaceStoreTest, TeamScopeIsSavedPerWorkspaceAndRestoredWithTheDirectory) {
    signIn();
    fake->workspaces = WorkspacesResponse{"w1", {listed("w1")}};
    fake->metas["w1"] = directory("w1", {team("t1"), team("t2")});
    await(store->restoreAndRefresh());

    store->setTeamScope(team("t2"));
    EXPECT_EQ(settings->teamScope().value("w1"), "t2");
    await(store->refresh()); // the selection clears the scope, the directory brings it back
    ASSERT_TRUE(store->teamScope());
    EXPECT_EQ(store->teamScope()->id, "t2");

    fake->metas["w1"] = directory("w1", {team("t1")}); // t2 deleted
    await(store->refreshMeta());
    EXPECT_FALSE(store->teamScope());
    EXPECT_EQ(settings->teamScope().value("w1"), "t2"); // kept in case it comes back

    // Clearing the scope by choice removes the saved entry, unlike the case above, where the team
    // merely went missing and the entry stayed.
    store->setTeamScope(std::nullopt);
    EXPECT_FALSE(settings->teamScope().contains("w1"));
}

TEST_F(WorkspaceStoreTest, ARejectedWorkspaceForgetsOnlyThatChoice) {
    signIn();
    fake->workspaces = WorkspacesResponse{"w1", {listed("w1"), listed("w2")}};
    fake->metas["w1"] = directory("w1");
    await(store->restoreAndRefresh());
    // The Apple id and the scan time belong to the same server, and the scan time to the same
    // workspace too. They are set here to show that a rejection clears the selection and leaves
    // them alone.
    settings->setAppleUserID(kServer.id, QString("apple-1"));
    const InteractionScanScope scope{kServer.id, "ada@example.com", "w1"};
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    settings->setLastInteractionScan(when, RecordedInteractionSource::gmail, scope);
    // Forgets the selection of w1 made by the load, so the last check sees only what the rejection
    // announces.
    selections.clear();

    store->handleWorkspaceRejected("w1");
    // The store does not move on to w2 by itself; it stays without a workspace, with w2 still
    // listed.
    EXPECT_EQ(store->currentId(), std::nullopt);
    EXPECT_FALSE(store->meta());
    EXPECT_EQ(store->workspaces().size(), 1);
    EXPECT_EQ(settings->selectedWorkspace(kServer.id, "ada@example.com"), std::nullopt);
    EXPECT_EQ(settings->appleUserIDs().value(kServer.id), "apple-1");
    EXPECT_EQ(settings->lastInteractionScan(RecordedInteractionSource::gmail, scope), when);
    // handleWorkspaceRejected gives no task to await, so the event loop is run briefly to let the
    // selection callback finish before it is checked.
    test::spinEventLoop(std::chrono::milliseconds(20));
    EXPECT_EQ(selections, (QList<std::optional<QString>>{std::nullopt}));
}

TEST_F(WorkspaceStoreTest, DerivedValuesWithoutADirectory) {
    EXPECT_TRUE(store->tracksCompanies());
    EXPECT_EQ(store->pipelineNoun(), PipelineNoun::deals);
    EXPECT_FALSE(store->canUseInvoices());
    EXPECT_FALSE(store->isAdmin());
    signIn();
    WorkspaceMeta meta = directory("w1");
    // Together with the send access of the signed-in user, this turns canUseInvoices() from false
    // to true.
    meta.deployment.invoicingAvailable = true;
    fake->workspaces = WorkspacesResponse{"w1", {listed("w1")}};
    fake->metas["w1"] = meta;
    await(store->restoreAndRefresh());
    EXPECT_TRUE(store->canUseInvoices());

    store->reset();
    // After a reset the store answers with its defaults again, and the load state is idle rather
    // than failed.
    EXPECT_TRUE(store->showInitiatives());
    EXPECT_EQ(store->load(), LoadState::idle());
}

} // namespace orvane::ORVANE_TEST_FILE
