#pragma once

// A signed-in demo workspace for the inbox page and the triage pane: the workspace's stores
// on a demo back end whose calls can be held or made to fail, a directory the test may
// replace, a router and an application model for error toasts.

#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "app/shell/ToastCenter.h"
#include "kit/app/WorkspaceStores.h"
#include "tests/kit/stores/PlanningStoresFixture.h"

#include <memory>
#include <optional>

namespace orvane::test {

// The demo back end with a directory of the test's choosing.
class InboxTestBackend : public HeldDemoBackend {
public:
    using HeldDemoBackend::HeldDemoBackend;

    std::optional<WorkspaceMeta> meta;

    QCoro::Task<WorkspaceMeta> getWorkspaceMeta(CancellationToken cancel) override {
        if (meta) {
            WorkspaceMeta answer = *meta;
            co_return answer;
        }
        WorkspaceMeta answer = co_await DemoBackend::getWorkspaceMeta(cancel);
        co_return answer;
    }
};

class InboxFixture : public ::testing::Test {
protected:
    static inline const QString otherTeamID = QStringLiteral("team-br");

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.inbox" + QUuid::createUuid().toString(QUuid::Id128)));
        cache = std::make_shared<DiskCache>(server.id, dir.path());
        session =
            std::make_unique<SessionStore>(server, ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                                           std::make_shared<InMemorySessionStorage>(), cache, nullptr);
        api = ServiceAPI(backend);
        workspace = std::make_unique<WorkspaceStore>(api, cache, session.get(), settings.get());
        app = std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, std::make_shared<DiskCache>(server.id, appDir.path()),
                                             std::make_shared<InMemorySessionStorage>()});
        router = std::make_unique<MacRouter>();
        router->select(SidebarItem::of(SidebarItem::Kind::inbox));
    }
    void TearDown() override {
        backend->gate.releaseAll();
        spinEventLoop(std::chrono::milliseconds(20));
    }

    // The demo directory with a second team "Bravo" whose own statuses have a triage and a
    // backlog status but no to-do or cancelled one; the demo statuses belong to the demo team.
    static WorkspaceMeta twoTeamMeta() {
        WorkspaceMeta meta = DemoData::meta();
        for (WorkflowStatus& status : meta.statuses)
            status.teamId = DemoData::teamID;
        Team other = DemoData::team();
        other.id = otherTeamID;
        other.name = QStringLiteral("Bravo");
        other.key = QStringLiteral("BR");
        meta.teams.append(other);
        WorkflowStatus triage = meta.statuses.first();
        triage.id = QStringLiteral("br-triage");
        triage.teamId = otherTeamID;
        WorkflowStatus backlog = meta.statuses.at(1);
        backlog.id = QStringLiteral("br-backlog");
        backlog.name = QStringLiteral("Someday");
        backlog.teamId = otherTeamID;
        meta.statuses.append(triage);
        meta.statuses.append(backlog);
        return meta;
    }

    // Signs in and makes the workspace's stores; the inbox is not loaded yet.
    void signIn() {
        SessionUser user{DemoData::currentUserID, "ada@example.com", QStringLiteral("Ada"),
                         WorkspaceRole::member, InvoicingAccess::send};
        session->setState(SessionState::signedIn(Session{
            "t", QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()), user, std::nullopt, server}));
        await(workspace->restoreAndRefresh());
        ASSERT_TRUE(workspace->workspaceScope());
        stores =
            std::make_shared<WorkspaceStores>(api, cache, workspace.get(), session.get(), settings.get());
        stores->inbox()->now = [this] { return clock; };
    }

    // A capture (in the demo's triage status) added to the back end after the seeded ones.
    IssueListItem addCapture(const QString& id, const QString& identifier,
                             const QString& teamId = DemoData::teamID) {
        IssueListItem item = DemoData::triageIssue();
        item.issue.id = id;
        item.issue.identifier = identifier;
        item.issue.teamId = teamId;
        backend->issues.append(item);
        return item;
    }

    IssueListItem& backendIssue(const QString& id) {
        for (IssueListItem& item : backend->issues) {
            if (item.issue.id == id)
                return item;
        }
        ADD_FAILURE() << "no issue " << id.toStdString();
        return backend->issues.first();
    }

    InboxStore* inbox() const { return stores->inbox(); }
    void loadInbox() { await(inbox()->refresh()); }

    void openTriage(const QString& issueId) {
        router->push(ContentSelection::of(ContentSelection::Kind::triage, issueId));
    }
    std::optional<QString> topTriage() const {
        if (router->path().isEmpty() || router->path().last().kind != ContentSelection::Kind::triage)
            return std::nullopt;
        return router->path().last().id;
    }

    const ServerEnvironment server = ServerEnvironment::production();
    QTemporaryDir dir;
    QTemporaryDir appDir;
    QDateTime clock = DemoData::anchor();
    std::shared_ptr<InboxTestBackend> backend = std::make_shared<InboxTestBackend>([this] { return clock; });
    ServiceAPI api;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<DiskCache> cache;
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<WorkspaceStore> workspace;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<MacRouter> router;
    std::shared_ptr<WorkspaceStores> stores;
};

} // namespace orvane::test
