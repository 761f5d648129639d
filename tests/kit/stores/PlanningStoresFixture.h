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
    void release(const QString& name, int index = 0) {
        int seen = 0;
        for (auto& call : m_parked) {
            if (call.name == name && !*call.released && seen++ == index) {
                *call.released = true;
                if (waiting(name) == 0)
                    open(name);
                return;
            }
        }
        ADD_FAILURE() << "no parked call " << name.toStdString() << " #" << index;
    }
    void releaseAll() {
        m_held.clear();
        for (auto& call : m_parked)
            *call.released = true;
    }

    QCoro::Task<void> pass(QString name) {
        if (!m_held.contains(name))
            co_return;
        auto released = std::make_shared<bool>(false);
        m_parked.append(Parked{name, released});
        while (!*released)
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    }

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

    QCoro::Task<void> enter(QString name) {
        calls[name] += 1;
        co_await gate.pass(name);
        if (failures.contains(name))
            throw failures.take(name);
    }

    QCoro::Task<NotificationInboxPage> listNotifications(NotificationQuery query,
                                                         CancellationToken cancel) override {
        notificationQueries.append(query);
        co_await enter(QStringLiteral("listNotifications"));
        if (notificationPages) {
            NotificationInboxPage page = notificationPages(query);
            co_return page;
        }
        NotificationInboxPage page = co_await DemoBackend::listNotifications(query, cancel);
        co_return page;
    }
    QCoro::Task<qint64> unreadCount(CancellationToken cancel) override {
        co_await enter(QStringLiteral("unreadCount"));
        const qint64 count = co_await DemoBackend::unreadCount(cancel);
        co_return count;
    }
    QCoro::Task<void> setNotificationRead(QString id, bool read, CancellationToken cancel) override {
        co_await enter(QStringLiteral("setNotificationRead"));
        co_await DemoBackend::setNotificationRead(id, read, cancel);
    }
    QCoro::Task<qint64> markAllNotificationsRead(CancellationToken cancel) override {
        co_await enter(QStringLiteral("markAllNotificationsRead"));
        const qint64 count = co_await DemoBackend::markAllNotificationsRead(cancel);
        co_return count;
    }
    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query, CancellationToken cancel) override {
        issueQueries.append(query);
        co_await enter(QStringLiteral("listIssues"));
        QList<IssueListItem> items = co_await DemoBackend::listIssues(query, cancel);
        co_return items;
    }
    QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input,
                                   CancellationToken cancel) override {
        issueUpdates.append({issueId, input});
        co_await enter(QStringLiteral("updateIssue:") + issueId);
        Issue issue = co_await DemoBackend::updateIssue(issueId, input, cancel);
        co_return issue;
    }
    QCoro::Task<AccountPreferencesResponse> getPreferences(CancellationToken cancel) override {
        co_await enter(QStringLiteral("getPreferences"));
        AccountPreferencesResponse answer = co_await DemoBackend::getPreferences(cancel);
        co_return answer;
    }
    QCoro::Task<AccountPreferencesResponse> updatePreferences(UpdateAccountPreferencesInput input,
                                                              CancellationToken cancel) override {
        preferenceInputs.append(input);
        co_await enter(QStringLiteral("updatePreferences"));
        AccountPreferencesResponse answer = co_await DemoBackend::updatePreferences(input, cancel);
        co_return answer;
    }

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
                                         OffsetPage page, CancellationToken cancel) override {
        cycleAsks.append(PageAsk{teamKey, page});
        co_await enter(QStringLiteral("listCycles"));
        QList<Cycle> answer = co_await DemoBackend::listCycles(q, teamKey, page, cancel);
        co_return answer;
    }
    QCoro::Task<Cycle> fetchCycle(QString cycleId, CancellationToken cancel) override {
        co_await enter(QStringLiteral("fetchCycle"));
        Cycle answer = co_await DemoBackend::fetchCycle(cycleId, cancel);
        co_return answer;
    }
    QCoro::Task<QList<Initiative>> listInitiatives(std::optional<QString> q, bool includeArchived,
                                                   bool archivedOnly, OffsetPage page,
                                                   CancellationToken cancel) override {
        initiativeAsks.append(PageAsk{std::nullopt, page, false, includeArchived, archivedOnly});
        co_await enter(QStringLiteral("listInitiatives"));
        QList<Initiative> answer =
            co_await DemoBackend::listInitiatives(q, includeArchived, archivedOnly, page, cancel);
        co_return answer;
    }
    QCoro::Task<InitiativeDetail> fetchInitiative(QString initiativeId, CancellationToken cancel) override {
        co_await enter(QStringLiteral("fetchInitiative"));
        InitiativeDetail answer = co_await DemoBackend::fetchInitiative(initiativeId, cancel);
        co_return answer;
    }
    QCoro::Task<GenericResumeContext> fetchPlanningResume(EntityType kind, QString id,
                                                          CancellationToken cancel) override {
        co_await enter(QStringLiteral("fetchPlanningResume"));
        GenericResumeContext answer = co_await DemoBackend::fetchPlanningResume(kind, id, cancel);
        co_return answer;
    }
    QCoro::Task<QList<Project>> listProjects(std::optional<QString> q, std::optional<QString> teamKey,
                                             bool unassignedOnly, std::optional<QString> initiativeId,
                                             bool includeArchived, bool archivedOnly, OffsetPage page,
                                             CancellationToken cancel) override {
        projectAsks.append(PageAsk{teamKey, page, unassignedOnly, includeArchived, archivedOnly});
        co_await enter(QStringLiteral("listProjects"));
        QList<Project> answer = co_await DemoBackend::listProjects(
            q, teamKey, unassignedOnly, initiativeId, includeArchived, archivedOnly, page, cancel);
        co_return answer;
    }
    // The newest updates a project detail carries; the demo's own detail carries them all.
    std::optional<qsizetype> projectUpdatesShown;

    QCoro::Task<ProjectDetail> fetchProject(QString projectId, CancellationToken cancel) override {
        co_await enter(QStringLiteral("fetchProject"));
        ProjectDetail answer = co_await DemoBackend::fetchProject(projectId, cancel);
        if (projectUpdatesShown && answer.updates.size() > *projectUpdatesShown) {
            answer.updates.resize(*projectUpdatesShown);
            answer.updatesHasMore = true;
        }
        co_return answer;
    }
    QCoro::Task<UpdatesPage<ProjectUpdate>> listProjectUpdates(QString projectId,
                                                               std::optional<HistoryCursor> cursor,
                                                               qint64 limit,
                                                               CancellationToken cancel) override {
        updateCursors.append(cursor);
        co_await enter(QStringLiteral("listProjectUpdates"));
        UpdatesPage<ProjectUpdate> answer =
            co_await DemoBackend::listProjectUpdates(projectId, cursor, limit, cancel);
        co_return answer;
    }
    QCoro::Task<QList<Note>> listNotes(std::optional<QString> search, std::optional<QString> companyId,
                                       std::optional<QString> contactId, std::optional<QString> dealId,
                                       std::optional<QString> projectId, bool favoritesOnly, OffsetPage page,
                                       CancellationToken cancel) override {
        noteAsks.append({projectId, page});
        co_await enter(QStringLiteral("listNotes"));
        QList<Note> answer = co_await DemoBackend::listNotes(search, companyId, contactId, dealId, projectId,
                                                             favoritesOnly, page, cancel);
        co_return answer;
    }
    QCoro::Task<SearchResultsPage> search(QString q, QList<SearchEntityType> types,
                                          std::optional<QString> teamKey, OffsetPage page,
                                          CancellationToken cancel) override {
        searches.append(q);
        co_await enter(QStringLiteral("search"));
        SearchResultsPage answer = co_await DemoBackend::search(q, types, teamKey, page, cancel);
        co_return answer;
    }
    QCoro::Task<IssueResumeContext> fetchIssueResume(QString issueId, CancellationToken cancel) override {
        co_await enter(QStringLiteral("fetchIssueResume:") + issueId);
        IssueResumeContext answer = co_await DemoBackend::fetchIssueResume(issueId, cancel);
        co_return answer;
    }
};

// Runs the event loop until `done` holds or two seconds pass; false on time-out.
inline bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 2000)
            return false;
        spinEventLoop(std::chrono::milliseconds(2));
    }
    return true;
}

// A person signed in to the demo workspace, its directory loaded, with an empty disk cache.
class PlanningStoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.g2" + QUuid::createUuid().toString(QUuid::Id128)));
        cache = std::make_shared<DiskCache>(server.id, dir.path());
        session =
            std::make_unique<SessionStore>(server, ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                                           std::make_shared<InMemorySessionStorage>(), cache, nullptr);
        api = ServiceAPI(backend);
        workspace = std::make_unique<WorkspaceStore>(api, cache, session.get(), settings.get());
    }
    void TearDown() override {
        backend->gate.releaseAll();
        // Let parked calls end before the stores and the back end go.
        spinEventLoop(std::chrono::milliseconds(20));
    }

    void signIn() {
        SessionUser user{DemoData::currentUserID, "ada@example.com", QStringLiteral("Ada"),
                         WorkspaceRole::member, InvoicingAccess::send};
        session->setState(SessionState::signedIn(Session{
            "t", QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()), user, std::nullopt, server}));
        await(workspace->restoreAndRefresh());
        ASSERT_TRUE(workspace->workspaceScope());
    }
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
