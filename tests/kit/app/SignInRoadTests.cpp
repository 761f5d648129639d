// The road from a browser sign-in to the first pages, against a real loopback server: the
// adopted session, its check, the workspace, the stores, the issue list and the person's work.

#include "kit/app/AppServices.h"

#include "api/issues/IssueRecords.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

const QDateTime kExpiry(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc());

IssueListItem issueItem(const QString& id) {
    Issue issue;
    issue.id = id;
    issue.workspaceId = "ws1";
    issue.teamId = "t1";
    issue.number = 1;
    issue.identifier = "ORVN-" + id;
    issue.title = "Issue " + id;
    issue.statusId = "s1";
    issue.assigneeId = QString("u1");
    issue.createdAt = kExpiry.addYears(-5);
    issue.updatedAt = issue.createdAt;
    return IssueListItem{issue, {}};
}

// How the service answers one kind of request: after a delay, failing the first few times, or
// once the test releases its hold.
struct Answer {
    int delayMs = 0;
    int failures = 0;
    std::shared_ptr<test::AnswerHold> hold;
};

class SignInRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
        begin();
    }

    void TearDown() override { end(); }

    // The installation goes with its folder: writes still in flight land before the folder is
    // removed, later ones not at all.
    void end() {
        if (services)
            services->cache()->close();
        services.reset();
        dir.reset();
    }

    // A fresh installation, signed out, talking to the loopback server.
    void begin() {
        end();
        session = workspaces = meta = issues = work = triage = Answer{};
        dir = std::make_unique<QTemporaryDir>();
        settings = std::make_shared<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.road" + QUuid::createUuid().toString(QUuid::Id128)));
        settings->setEnvironment(ServerEnvironment::custom(server.baseUrl()));
        services = std::make_unique<AppServices>(
            ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"}, settings,
            std::make_shared<DiskCache>(ServerEnvironment::production().id, dir->path()),
            std::make_shared<InMemorySessionStorage>(), nullptr, std::make_shared<AppleSignInCoordinator>(),
            std::make_shared<PasskeyCoordinator>());
        // The Issues page loads the list of every bundle it is shown; the bundle loads the
        // person's work itself.
        QObject::connect(services.get(), &AppServices::storesChanged, [this] {
            if (const auto stores = services->stores())
                stores->issues()->reload();
        });
        await(services->start());
        server.clear();
    }

    ScriptedResponse scripted(Answer& rule, const QByteArray& body) {
        ScriptedResponse response = rule.failures > 0
                                        ? ScriptedResponse::json(500, R"({"error":{"message":"Boom"}})")
                                        : ScriptedResponse::json(200, body);
        if (rule.failures > 0)
            --rule.failures;
        response.delayMs = rule.delayMs;
        response.hold = rule.hold;
        return response;
    }

    ScriptedResponse answer(const RecordedRequest& request) {
        const QString path = request.path();
        if (path == "/api/session")
            return scripted(session, OrvaneCoding::encode(
                                         SessionResponse{SessionUser{"u1", "ada@example.com", QString("Ada"),
                                                                     WorkspaceRole::owner, std::nullopt},
                                                         "ws1"}));
        if (path == "/api/workspaces")
            return scripted(workspaces, OrvaneCoding::encode(WorkspacesResponse{
                                            "ws1", {{"ws1", "One", "one", WorkspaceRole::owner}}}));
        if (path == "/api/meta")
            return scripted(meta, OrvaneCoding::encode(test::directory("ws1")));
        // The Inbox's triage list asks the same path. It has an answer of its own, so a failure
        // scripted for the issue list reaches the issue list whichever of them asks first.
        if (path == "/api/issues" && request.query().contains("statusTypes=triage"))
            return scripted(triage, OrvaneCoding::encode(IssuesEnvelope{}));
        if (path == "/api/issues" && request.query().contains("assigneeId=u1"))
            return scripted(work, OrvaneCoding::encode(IssuesEnvelope{{issueItem("mine")}}));
        if (path == "/api/issues")
            return scripted(issues, OrvaneCoding::encode(IssuesEnvelope{{issueItem("a"), issueItem("b")}}));
        return ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
    }

    int count(const QString& path, const QString& query = {}) const {
        int n = 0;
        for (const RecordedRequest& request : server.requests())
            n += request.path() == path && request.query().contains(query) ? 1 : 0;
        return n;
    }

    void adopt() { services->session()->adoptSession(HandoffExchangeResponse{"tok", kExpiry}); }

    // Both first pages show the service's answers: the issue list and the person's own work.
    ::testing::AssertionResult pagesLoaded() {
        const bool loaded = QTest::qWaitFor(
            [&] {
                const auto stores = services->stores();
                return stores && stores->issues()->items().size() == 2 &&
                       stores->issues()->load().lastLoadedAt && stores->work()->items().size() == 1;
            },
            5000);
        if (loaded)
            return ::testing::AssertionSuccess();
        const auto stores = services->stores();
        return ::testing::AssertionFailure()
               << "stores " << (stores ? "bound" : "absent") << ", issues "
               << (stores ? stores->issues()->items().size() : -1) << ", work "
               << (stores ? stores->work()->items().size() : -1) << ", work asked "
               << count("/api/issues", "assigneeId") << " times";
    }

    std::unique_ptr<QTemporaryDir> dir;
    test::TestHttpServer server;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
    Answer session, workspaces, meta, issues, work, triage;
};

} // namespace

TEST_F(SignInRoadTest, TheFirstPagesLoadWhicheverAnswerComesFirst) {
    struct Case {
        const char* name;
        int sessionDelay;
        int issuesDelay;
    };
    // The session answering while the first issue request waits was the case that lost the list.
    const Case cases[] = {{"session late, issues later", 150, 450},
                          {"issues late, session later", 450, 150},
                          {"both at once", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin();
        session.delayMs = c.sessionDelay;
        issues.delayMs = c.issuesDelay;
        work.delayMs = c.issuesDelay;
        adopt();
        ASSERT_TRUE(pagesLoaded());
        EXPECT_EQ(services->workspace()->workspaceScope(), (WorkspaceScope{"u1", "ws1"}));
        // Nothing was asked before the person was known, so nothing was asked twice.
        EXPECT_EQ(count("/api/issues", "assigneeId"), 1);
        EXPECT_EQ(count("/api/meta"), 1);
    }
}

TEST_F(SignInRoadTest, AFailedIssueListShowsItsErrorAndTryingAgainLoadsIt) {
    session.delayMs = 150;
    issues.failures = 1;
    adopt();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return services->stores() && services->stores()->issues()->load().error.has_value(); }, 5000));
    EXPECT_TRUE(services->stores()->issues()->items().isEmpty());

    services->stores()->issues()->refresh(); // "Try again"
    ASSERT_TRUE(pagesLoaded());
    EXPECT_FALSE(services->stores()->issues()->load().error.has_value());
}

TEST_F(SignInRoadTest, AnUnansweredCheckBindsTheWorkspaceAndTheNextCheckBindsItForThePerson) {
    session.failures = 1;
    adopt();
    // The check could not name the person: the workspace is bound all the same.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return services->stores() && services->stores()->issues()->items().size() == 2; }, 5000));
    EXPECT_EQ(count("/api/issues", "assigneeId"), 0);
    const std::weak_ptr<WorkspaceStores> unnamed = services->stores();

    await(services->refresh()); // the window comes back to the front
    ASSERT_TRUE(pagesLoaded());
    EXPECT_TRUE(unnamed.expired()); // the bundle made before the person was known is gone
    EXPECT_EQ(services->workspace()->workspaceScope(), (WorkspaceScope{"u1", "ws1"}));
}

TEST_F(SignInRoadTest, TheDirectoryIsAskedForOnceWhenTheWindowComesBackOrTheListIsRetried) {
    adopt();
    ASSERT_TRUE(pagesLoaded());
    // The sign-in's binding of the workspace has ended: the pages can show before it does, and a
    // refresh asked while it runs joins it and asks nothing of its own.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !services->isBinding() && services->workspace()->meta(); }, 5000));

    server.clear();
    await(services->refresh());
    EXPECT_EQ(count("/api/meta"), 1);
    EXPECT_EQ(count("/api/workspaces"), 1);

    // "Try again" while the window's own refresh is on its way: one load serves both. The list's
    // answer is held until both have asked, so that the window's refresh is still on its way
    // however slowly either runs.
    server.clear();
    workspaces.hold = std::make_shared<test::AnswerHold>();
    auto focus = services->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("/api/workspaces") == 1; }, 5000));
    auto retry = services->workspace()->refresh();
    workspaces.hold->release();
    await(std::move(retry));
    await(std::move(focus));
    EXPECT_EQ(count("/api/meta"), 1);
    EXPECT_EQ(count("/api/workspaces"), 1);
}

// The installation's cache keeps only the signed-in person's documents, whichever store or road
// writes them: an answer that comes after its person signed out, or that belongs to someone else,
// never puts their data on disk.
TEST_F(SignInRoadTest, TheCacheKeepsOnlyTheSignedInPersonsDocuments) {
    adopt();
    ASSERT_TRUE(pagesLoaded());
    const std::shared_ptr<DiskCache> cache = services->cache();
    const CacheKey mine = CacheKey::meta({"u1", "ws1"});
    const CacheKey theirs = CacheKey::meta({"u2", "ws1"});
    const QString folder = cache->environmentFolder();

    await(cache->write(test::directory("ws1"), mine));
    cache->writeBehind(test::directory("ws1"), theirs);
    await(cache->write(test::directory("ws1"), theirs));
    EXPECT_TRUE(await(cache->read<WorkspaceMeta>(mine)).has_value());
    EXPECT_FALSE(QFileInfo::exists(folder + "/u2"));

    await(services->session()->signOut());
    ASSERT_FALSE(services->session()->state().isSignedIn());
    await(cache->write(test::directory("ws1"), mine));
    cache->writeBehind(test::directory("ws1"), mine);
    await(cache->write(test::directory("ws1"), CacheKey::preferences("u1")));
    await(cache->read<WorkspaceMeta>(theirs)); // after the writes behind, in the cache's order
    EXPECT_FALSE(QFileInfo::exists(folder + "/u1"));
}

} // namespace orvane::ORVANE_TEST_FILE
