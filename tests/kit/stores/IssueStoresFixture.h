#pragma once

// A signed-in workspace with a small directory, and a scripted issues service whose calls
// can be held until the test releases them, for the issue list and issue detail stores.

#include "api/core/APIError.h"
#include "api/issues/IssuesAPI.h"
#include "kit/app/ServiceAPI.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorosignal.h>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <type_traits>

namespace orvane::test {

inline const QDateTime kNow = QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc());

// How long a wait may take before the test fails. A wait that holds ends at once, so the limit
// costs nothing when a test passes; it is generous because a store's step goes through the
// disk cache's thread (a write there syncs the file), and a sanitized build on a busy machine
// takes seconds for what takes milliseconds otherwise.
inline constexpr std::chrono::seconds kWaitLimit{30};

inline APIError serverError(int status = 500, QString message = "Boom") {
    return APIError::server(
        ServerFailure{status, std::move(message), std::nullopt, std::nullopt, std::nullopt});
}

// Holds calls while `hold` is set; each held call waits until released.
class IssueGate {
public:
    bool hold = false;

    // Calls that came through the gate and have not yet gone on (held or just released).
    int inFlight() const { return *m_inFlight; }

    int parked() const {
        int count = 0;
        for (const auto& open : m_parked)
            count += *open ? 0 : 1;
        return count;
    }
    // Releases the i-th call still waiting, in arrival order.
    void release(int i = 0) {
        int seen = 0;
        for (const auto& open : m_parked) {
            if (*open)
                continue;
            if (seen++ == i) {
                *open = true;
                return;
            }
        }
        ADD_FAILURE() << "no held call " << i;
    }
    void releaseAll() {
        for (const auto& open : m_parked)
            *open = true;
    }
    QCoro::Task<void> pass();

private:
    QList<std::shared_ptr<bool>> m_parked;
    // Shared with the waiting calls, which may outlive a gate whose test has failed.
    std::shared_ptr<int> m_inFlight = std::make_shared<int>(0);
};

// The answer is made when the call arrives (so held calls keep the answer of their moment)
// and given once the gate lets the call through.
template <class T>
QCoro::Task<T> answerThrough(IssueGate& gate, std::function<T()> make, CancellationToken cancel = {}) {
    std::optional<T> value;
    std::exception_ptr failure;
    try {
        value = make();
    } catch (...) {
        failure = std::current_exception();
    }
    co_await gate.pass();
    if (cancel.isCancelled())
        throw APIError::cancelled();
    if (failure)
        std::rethrow_exception(failure);
    T result = std::move(*value);
    co_return result;
}

namespace bounded {

// Like test::await, but gives up (and fails the test) when the task has not ended within
// `limit`, so that a call held by mistake cannot hang the run.
template <class T>
T await(QCoro::Task<T>&& task, std::chrono::milliseconds limit = kWaitLimit) {
    struct State {
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
        std::exception_ptr error;
        bool done = false;
        QEventLoop* loop = nullptr;
    };
    auto state = std::make_shared<State>();
    auto runner = [](QCoro::Task<T> task, std::shared_ptr<State> state) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                state->result = true;
            } else {
                state->result = co_await std::move(task);
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        if (state->loop)
            state->loop->quit();
    };
    auto running = runner(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->done) {
        ADD_FAILURE() << "the task did not end in time";
        throw std::runtime_error("the task did not end in time");
    }
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->result);
}

template <class E, class T>
E awaitError(QCoro::Task<T>&& task) {
    try {
        bounded::await(std::move(task));
    } catch (const E& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "unexpected exception: " << other.what();
        throw;
    }
    ADD_FAILURE() << "expected the task to throw";
    throw std::runtime_error("no exception");
}

} // namespace bounded

class FakeIssues : public IssuesAPI {
public:
    IssueGate listGate, fetchGate, createGate, updateGate, resumeGate, activityGate, otherGate;

    std::function<QList<IssueListItem>(const IssueListQuery&)> onList = [](const IssueListQuery&) {
        return QList<IssueListItem>();
    };
    std::function<IssueDetail(const QString&)> onFetch = [](const QString&) -> IssueDetail {
        throw offline();
    };
    std::function<ActivityPage(const std::optional<HistoryCursor>&)> onActivity =
        [](const std::optional<HistoryCursor>&) -> ActivityPage { throw offline(); };
    std::function<Issue(const CreateIssueInput&)> onCreate = [](const CreateIssueInput&) -> Issue {
        throw offline();
    };
    std::function<Issue(const QString&, const UpdateIssueInput&)> onUpdate =
        [](const QString&, const UpdateIssueInput&) -> Issue { throw offline(); };
    std::function<IssueResumeContext()> onResume = []() -> IssueResumeContext { throw offline(); };
    std::function<FollowState(bool)> onSetFollowing = [](bool) -> FollowState { throw offline(); };
    std::function<FollowState()> onFollowState = []() -> FollowState { throw offline(); };
    std::function<IssueComment(const AddCommentInput&)> onAddComment =
        [](const AddCommentInput&) -> IssueComment { throw offline(); };
    std::function<IssueComment(const QString&, const EditCommentInput&)> onEditComment =
        [](const QString&, const EditCommentInput&) -> IssueComment { throw offline(); };
    std::function<IssueRelation(const LinkRelationInput&)> onLink =
        [](const LinkRelationInput&) -> IssueRelation { throw offline(); };
    std::function<IssueRelation(const QString&)> onRemoveRelation = [](const QString&) -> IssueRelation {
        throw offline();
    };
    std::function<IssueAttachment(const AddAttachmentLinkInput&)> onAddLink =
        [](const AddAttachmentLinkInput&) -> IssueAttachment { throw offline(); };
    std::function<IssueAttachment(const QString&)> onRemoveAttachment =
        [](const QString&) -> IssueAttachment { throw offline(); };
    std::function<UploadOutcome()> onUpload = []() -> UploadOutcome { throw offline(); };

    QList<IssueListQuery> listQueries;
    QList<QString> fetched;
    QList<std::optional<HistoryCursor>> activityCursors;
    QList<QPair<CreateIssueInput, QUuid>> creates;
    QList<QPair<QString, UpdateIssueInput>> updates;
    QList<QUuid> uploadKeys;
    int resumeRequests = 0;

    QList<IssueGate*> gates() {
        return {&listGate, &fetchGate, &createGate, &updateGate, &resumeGate, &activityGate, &otherGate};
    }
    void releaseAll() {
        for (IssueGate* gate : gates()) {
            gate->hold = false;
            gate->releaseAll();
        }
    }
    bool anyInFlight() {
        for (IssueGate* gate : gates())
            if (gate->inFlight() > 0)
                return true;
        return false;
    }

    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery query, CancellationToken cancel) override;
    QCoro::Task<IssueDetail> fetchIssue(QString issueId, CancellationToken) override;
    QCoro::Task<ActivityPage> listIssueActivity(QString, std::optional<HistoryCursor> cursor, qint64,
                                                CancellationToken) override;
    QCoro::Task<Issue> createIssue(CreateIssueInput input, QUuid key, CancellationToken) override;
    QCoro::Task<Issue> updateIssue(QString issueId, UpdateIssueInput input, CancellationToken) override;
    QCoro::Task<IssueComment> addComment(QString, AddCommentInput input, CancellationToken) override;
    QCoro::Task<IssueComment> editComment(QString, QString commentId, EditCommentInput input,
                                          CancellationToken) override;
    QCoro::Task<IssueRelation> linkRelation(QString, LinkRelationInput input, CancellationToken) override;
    QCoro::Task<IssueRelation> removeRelation(QString, QString relationId, CancellationToken) override;
    QCoro::Task<IssueAttachment> addAttachmentLink(QString, AddAttachmentLinkInput input,
                                                   CancellationToken) override;
    QCoro::Task<IssueAttachment> removeAttachment(QString, QString attachmentId, CancellationToken) override;
    QCoro::Task<UploadOutcome> uploadAttachment(QString, QByteArray, QString, QUuid key,
                                                CancellationToken) override;
    QCoro::Task<AttachmentContent> downloadAttachment(QString, QString, CancellationToken) override;
    QCoro::Task<DownloadTicket> createDownloadTicket(QString, QString, CancellationToken) override;
    QCoro::Task<IssueResumeContext> fetchIssueResume(QString, CancellationToken) override;
    QCoro::Task<FollowState> setFollowing(NotificationSubjectType, QString, bool following,
                                          CancellationToken) override;
    QCoro::Task<FollowState> fetchFollowState(NotificationSubjectType, QString, CancellationToken) override;
};

// The directory calls of the workspace store, plus the file-storage app check.
class FakeWorkspaceService : public FakeDirectory {
public:
    std::optional<AppsResponse> apps;
    int appsRequests = 0;
    QCoro::Task<AppsResponse> getApps(CancellationToken) override;
};

inline Issue makeIssue(const QString& id, const QString& statusId,
                       const QDateTime& updatedAt = kNow.addDays(-1)) {
    Issue issue;
    issue.id = id;
    issue.workspaceId = "w1";
    issue.teamId = "t1";
    issue.number = id.mid(1).toLongLong();
    issue.identifier = "ORVN-" + id;
    issue.title = "Issue " + id;
    issue.statusId = statusId;
    issue.createdAt = kNow.addDays(-100);
    issue.updatedAt = updatedAt;
    return issue;
}

inline IssueListItem makeItem(const QString& id, const QString& statusId = "s-todo",
                              const QDateTime& updatedAt = kNow.addDays(-1), QList<Label> labels = {}) {
    return IssueListItem{makeIssue(id, statusId, updatedAt), std::move(labels)};
}

// Items i<first>..i<first+count-1>, newest first.
inline QList<IssueListItem> makeItems(int first, int count, const QString& statusId = "s-todo") {
    QList<IssueListItem> items;
    for (int i = first; i < first + count; ++i)
        items.append(makeItem(QStringLiteral("i%1").arg(i), statusId, kNow.addSecs(-60 * i)));
    return items;
}

inline WorkflowStatus makeStatus(QString id, QString name, const char* type, qint64 position) {
    WorkflowStatus s;
    s.id = std::move(id);
    s.workspaceId = "w1";
    s.name = std::move(name);
    s.type = WorkflowStatusType::fromWire(QString::fromLatin1(type));
    s.position = position;
    return s;
}

inline Label makeLabel(QString id, QString name) {
    Label l;
    l.id = std::move(id);
    l.slug = name.toLower();
    l.name = std::move(name);
    return l;
}

inline WorkspaceMeta issueDirectory() {
    Team orvn = team("t1");
    orvn.key = "ORVN";
    WorkspaceMeta meta = directory("w1", {orvn});
    meta.statuses = {
        makeStatus("s-backlog", "Backlog", "backlog", 0), makeStatus("s-todo", "Todo", "unstarted", 1),
        makeStatus("s-doing", "In Progress", "started", 2), makeStatus("s-done", "Done", "completed", 3),
        makeStatus("s-canceled", "Canceled", "canceled", 4)};
    meta.labels = {makeLabel("l1", "Bug"), makeLabel("l2", "Feature")};
    meta.deployment.fileStorage = QString("plyven");
    return meta;
}

// A signed-in session in workspace "w1" with the directory above, a private disk cache and a
// scripted issues service. Every held call is released when the test ends.
class IssueStoresFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const ServerEnvironment server = ServerEnvironment::production();
        settings = std::make_unique<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.i" + QUuid::createUuid().toString(QUuid::Id128)));
        cache = std::make_shared<DiskCache>(server.id, dir.path());
        session =
            std::make_unique<SessionStore>(server, ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                                           std::make_shared<InMemorySessionStorage>(), cache, nullptr);
        ServiceAPI directoryApi(ServiceAPI::Parts{.owner = workspaceService,
                                                  .session = workspaceService.get(),
                                                  .workspace = workspaceService.get()});
        workspace = std::make_unique<WorkspaceStore>(directoryApi, cache, session.get(), settings.get());
        workspace->onSelectionChange = [this](std::optional<QString> id) -> QCoro::Task<void> {
            workspaceService->addressed = id.value_or(QString());
            co_return;
        };
        SessionUser user{"u1", "ada@example.com", QStringLiteral("Ada"), WorkspaceRole::member, std::nullopt};
        session->setState(SessionState::signedIn(Session{
            "t", QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()), user, QString("w1"), server}));
        workspaceService->workspaces = WorkspacesResponse{"w1", {{"w1", "w1", "w1", WorkspaceRole::member}}};
        workspaceService->metas["w1"] = issueDirectory();
        workspaceService->addressed = "w1";
        bounded::await(workspace->restoreAndRefresh());
        ASSERT_TRUE(workspace->workspaceScope());
        ASSERT_EQ(workspace->lookup().statuses().size(), 5);
        api = ServiceAPI(
            ServiceAPI::Parts{.owner = issues, .issues = issues.get(), .workspace = workspaceService.get()});
    }
    void TearDown() override {
        issues->releaseAll();
        // Released calls notice on their next tick; let them go on before their stores go.
        EXPECT_TRUE(settle([this] { return !issues->anyInFlight(); }));
        // Cache writes still on the cache's thread (a refresh's last step) end before the test:
        // the cache works in order, so a removal asked for now finishes after them.
        bounded::await(cache->remove(CacheKey::named(QStringLiteral("teardown"), scope())));
    }

    WorkspaceScope scope() const { return *workspace->workspaceScope(); }

    // Runs the event loop until `done` holds or the wait limit has passed, by the clock: how
    // many turns of the loop that takes depends on how fast the build is.
    static bool settle(const std::function<bool()>& done) {
        const QDeadlineTimer deadline(kWaitLimit);
        while (!done() && !deadline.hasExpired())
            spinEventLoop(std::chrono::milliseconds(5));
        return done();
    }

    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    std::shared_ptr<DiskCache> cache;
    std::unique_ptr<SessionStore> session;
    std::shared_ptr<FakeWorkspaceService> workspaceService = std::make_shared<FakeWorkspaceService>();
    std::unique_ptr<WorkspaceStore> workspace;
    std::shared_ptr<FakeIssues> issues = std::make_shared<FakeIssues>();
    ServiceAPI api;
};

} // namespace orvane::test
