#pragma once

// A signed-in demo workspace for the planning, inbox and preferences store tests, on a demo back
// end whose chosen calls can be held until the test lets them go, or made to fail.

#include "api/core/APIError.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <map>
#include <memory>

namespace orvane::test {

inline APIError serverRefusal(const QString& message = QStringLiteral("Refused.")) {
    return DemoBackend::failure(422, message);
}

// Failures waiting for the next call of their name, each used once.
class ScriptedFailures {
public:
    void insert(const QString& name, APIError error) { m_failures.insert_or_assign(name, std::move(error)); }
    bool contains(const QString& name) const { return m_failures.count(name) > 0; }
    APIError take(const QString& name) {
        auto node = m_failures.extract(name);
        return std::move(node.mapped());
    }

private:
    std::map<QString, APIError> m_failures;
};

// Calls parked by name until the test releases them, in any order.
class CallGate {
public:
    // Parks the calls of `name` that start from now on.
    void hold(const QString& name) { m_held.insert(name); }
    void open(const QString& name) { m_held.remove(name); }
    int waiting(const QString& name) const {
        int count = 0;
        for (const auto& call : m_parked)
            count += call.name == name && !*call.released;
        return count;
    }
    // Lets the index-th parked call of `name` (in arrival order) go on; once none is left
    // parked, later calls of that name pass.
    void release(const QString& name, int index = 0);
    void releaseAll() {
        m_held.clear();
        for (auto& call : m_parked)
            *call.released = true;
    }

    QCoro::Task<void> pass(QString name);

private:
    struct Parked {
        QString name;
        std::shared_ptr<bool> released;
    };
    QSet<QString> m_held;
    QList<Parked> m_parked;
};

// The demo back end with gates and scripted failures on the calls the store tests watch.
class HeldDemoBackend : public DemoBackend {
public:
    using DemoBackend::DemoBackend;

    CallGate gate;
    ScriptedFailures failures;
    QMap<QString, int> calls;
    QList<NotificationQuery> notificationQueries;
    QList<IssueListQuery> issueQueries;
    QList<UpdateAccountPreferencesInput> preferenceInputs;
    QList<std::pair<QString, UpdateIssueInput>> issueUpdates;
    // Scripted notification pages; the demo's own single page when unset.
    std::function<NotificationInboxPage(const NotificationQuery&)> notificationPages;

    QCoro::Task<void> enter(QString name);

    QCoro::Task<NotificationInboxPage> listNotifications(NotificationQuery query,
                                                         CancellationToken cancel) override;
    QCoro::Task<qint64> unreadCount(CancellationToken cancel) override;
    QCoro::Task<void> setNotificationRead(QString id, bool read, CancellationToken cancel) override;
    QCoro::Task<qint64> markAllNotificationsRead(CancellationToken cancel) override;
    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query, CancellationToken cancel) override;
    QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input,
                                   CancellationToken cancel) override;
    QCoro::Task<AccountPreferencesResponse> getPreferences(CancellationToken cancel) override;
    QCoro::Task<AccountPreferencesResponse> updatePreferences(UpdateAccountPreferencesInput input,
                                                              CancellationToken cancel) override;

    // Planning, notes and search: recorded, gated and failing like the calls above.
    struct PageAsk {
        std::optional<QString> teamKey;
        OffsetPage page;
        bool unassignedOnly = false;
        bool includeArchived = false;
        bool archivedOnly = false;
    };
    QList<PageAsk> cycleAsks;
    QList<PageAsk> initiativeAsks;
    QList<PageAsk> projectAsks;
    QList<std::optional<HistoryCursor>> updateCursors;
    QList<std::pair<std::optional<QString>, OffsetPage>> noteAsks;
    QList<QString> searches;

    QCoro::Task<QList<Cycle>> listCycles(std::optional<QString> q, std::optional<QString> teamKey,
                                         OffsetPage page, CancellationToken cancel) override;
    QCoro::Task<Cycle> fetchCycle(QString cycleId, CancellationToken cancel) override;
    QCoro::Task<QList<Initiative>> listInitiatives(std::optional<QString> q, bool includeArchived,
                                                   bool archivedOnly, OffsetPage page,
                                                   CancellationToken cancel) override;
    QCoro::Task<InitiativeDetail> fetchInitiative(QString initiativeId, CancellationToken cancel) override;
    // The target companies every initiative's detail carries: the demo keeps none.
    QList<Company> targetCompanies;
    QCoro::Task<GenericResumeContext> fetchPlanningResume(EntityType kind, QString id,
                                                          CancellationToken cancel) override;
    QCoro::Task<QList<Project>> listProjects(std::optional<QString> q, std::optional<QString> teamKey,
                                             bool unassignedOnly, std::optional<QString> initiativeId,
                                             bool includeArchived, bool archivedOnly, OffsetPage page,
                                             CancellationToken cancel) override;
    // The newest updates a project detail carries; the demo's own detail carries them all.
    std::optional<qsizetype> projectUpdatesShown;

    QCoro::Task<ProjectDetail> fetchProject(QString projectId, CancellationToken cancel) override;
    // Recorded at once, applied when the call passes the gate "updateProject": a held call is a
    // request still on its way, so released calls reach the service in the order released.
    QList<UpdateProjectInput> projectWrites;
    // With `milestoneAnswerLost`, a creation's answer is lost: after the demo made the milestone
    // when `milestoneMade`, before it otherwise.
    bool milestoneAnswerLost = false;
    bool milestoneMade = false;
    int milestonesAsked = 0;
    QCoro::Task<ProjectMilestone> createMilestone(QString projectId, MilestoneInput input,
                                                  CancellationToken cancel) override;
    QCoro::Task<Project> updateProject(QString projectId, UpdateProjectInput input,
                                       CancellationToken cancel) override;
    QList<UpdateMilestoneInput> milestoneWrites; // every milestone change, as sent
    QCoro::Task<ProjectMilestone> updateMilestone(QString projectId, QString milestoneId,
                                                  UpdateMilestoneInput input,
                                                  CancellationToken cancel) override;
    QCoro::Task<UpdatesPage<ProjectUpdate>> listProjectUpdates(QString projectId,
                                                               std::optional<HistoryCursor> cursor,
                                                               qint64 limit,
                                                               CancellationToken cancel) override;
    QCoro::Task<QList<Note>> listNotes(std::optional<QString> search, std::optional<QString> companyId,
                                       std::optional<QString> contactId, std::optional<QString> dealId,
                                       std::optional<QString> projectId, bool favoritesOnly, OffsetPage page,
                                       CancellationToken cancel) override;
    QCoro::Task<SearchResultsPage> search(QString q, QList<SearchEntityType> types,
                                          std::optional<QString> teamKey, OffsetPage page,
                                          CancellationToken cancel) override;
    QCoro::Task<IssueResumeContext> fetchIssueResume(QString issueId, CancellationToken cancel) override;
};

// Runs the event loop until `done` holds or ten seconds pass; false on time-out. The bound only
// costs time when a test fails, and a loaded machine can take seconds where an idle one takes
// milliseconds.
bool waitUntil(const std::function<bool()>& done);

// A person signed in to the demo workspace, its directory loaded, with an empty disk cache.
class PlanningStoresTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void signIn();
    WorkspaceScope scope() const { return *workspace->workspaceScope(); }

    const ServerEnvironment server = ServerEnvironment::production();
    QTemporaryDir dir;
    QDateTime clock = DemoData::anchor();
    std::shared_ptr<HeldDemoBackend> backend = std::make_shared<HeldDemoBackend>([this] { return clock; });
    ServiceAPI api;
    std::unique_ptr<Settings> settings;
    std::shared_ptr<DiskCache> cache;
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<WorkspaceStore> workspace;
};

} // namespace orvane::test
