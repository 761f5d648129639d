/*
 * Answers waiting-list and follow-up calls from plain fields that a test sets, and records the
 * queries and inputs it receives so that the test can inspect them afterwards. The fixture wires
 * this fake into a real store, together with a real disk cache, session and workspace, over a
 * temporary directory and a clock the test can set. Tests usually sign in first, then act on the
 * store, and turn the event loop so that its coroutines can proceed. Requests can be parked to
 * test what happens while an answer is still on its way.
 */
#pragma once

// A fake waiting-list and follow-up service whose list requests can be parked until the
// test releases them, and a signed-in workspace around an ActionsStore.

#include "api/core/APIError.h"
#include "api/crm/CrmAPI.h"
#include "api/inbox/ActionsAPI.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/ActionsStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <tuple>

namespace orvane::test {

// The text must be plain Latin-1 in ISO form; a trailing Z makes it UTC. Text that cannot be
// parsed gives an invalid date and no error, so a typing slip shows up only in later comparisons.
inline QDateTime instant(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

inline WaitingItem waitingItem(QString key, WaitingItemType type, QString subjectKind, QDateTime since,
                               std::optional<QDateTime> dueAt = std::nullopt) {
    WaitingItem item;
    // The key is copied here and into subjectId before the title takes it by move, so the title
    // has to stay the last use.
    item.key = key;
    item.type = type;
    item.subjectId = "subject-" + key;
    item.subjectKind = std::move(subjectKind);
    item.title = std::move(key);
    item.since = std::move(since);
    item.dueAt = std::move(dueAt);
    return item;
}

inline NoNextStepDeal quietDeal(QString id) {
    NoNextStepDeal deal;
    // Copied first, then moved into the name; the other order would leave the id without its text.
    deal.id = id;
    deal.name = std::move(id);
    deal.stageName = "Proposal";
    deal.stageEnteredAt = instant("2026-01-01T00:00:00Z");
    return deal;
}

// Polls until the condition holds or two seconds pass.
inline bool spinUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000)
        spinEventLoop(std::chrono::milliseconds(5));
    // Asked once more after the loop, so a condition that comes true in the last turn still counts
    // as success.
    return done();
}

// One object implements both interfaces, so calls through either of them land in the same records
// and a test has a single place to look.
class FakeActionsService : public ActionsAPI, public CrmAPI {
public:
    // Shared between the waiting coroutine and the parked list. Each held request has its own
    // gate, so a test can release them one by one and in any order.
    struct Parked {
        bool released = false;
    };

    // Waiting list
    QList<WaitingQuery> queries;
    // By default the list is empty apart from the view, which is echoed from the query.
    std::function<WaitingList(const WaitingQuery&)> answer = [](const WaitingQuery& query) {
        WaitingList list;
        list.view = query.view;
        return list;
    };
    std::optional<APIError> listError;
    // Read when a request arrives. Clearing it lets later requests through but does not release
    // those already parked.
    bool hold = false;
    QList<std::shared_ptr<Parked>> parked;

    // The query is recorded before any waiting, so a test can see a request that is still parked.
    // The error and the answer are read after the gate opens, so they may be changed in the
    // meantime. The token is ignored: a cancelled request still runs to its end, as a late reply
    // would.
    QCoro::Task<WaitingList> listWaiting(WaitingQuery query, CancellationToken) override {
        queries.append(query);
        if (hold) {
            auto gate = std::make_shared<Parked>();
            parked.append(gate);
            while (!gate->released)
                co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        }
        if (listError)
            throw *listError;
        WaitingList list = answer(query);
        co_return list;
    }
    // Opens the gates parked so far, and the coroutines notice within their next 2 ms poll. The
    // gates stay in the list, and opening one twice changes nothing.
    void releaseAll() {
        for (const auto& gate : parked)
            gate->released = true;
    }

    // Badge count
    std::optional<qint64> count;
    // Without a count the call fails as if offline, which is the state a new fake starts in.
    QCoro::Task<qint64> waitingCount(CancellationToken) override {
        if (!count)
            throw offline();
        qint64 value = *count;
        co_return value;
    }

    // Resolving
    QList<std::pair<QString, WaitingResolution>> resolutions;
    std::optional<APIError> resolveError;
    WaitingResolveResult resolveResult;
    QCoro::Task<WaitingResolveResult> resolveWaiting(QString id, WaitingResolution resolution,
                                                     CancellationToken) override {
        // Recorded before the error is thrown, so failed attempts are counted as well.
        resolutions.append({id, resolution});
        if (resolveError)
            throw *resolveError;
        WaitingResolveResult result = resolveResult;
        co_return result;
    }

    // Follow-ups
    CrmActivity activity;
    std::optional<APIError> getError;
    std::optional<APIError> updateError;
    std::optional<APIError> createError;
    QList<QString> fetched;
    QList<std::tuple<QString, ActivityInput, qint64>> updates;
    QList<ActivityInput> created;
    QCoro::Task<CrmActivity> getActivity(QString id, CancellationToken) override {
        fetched.append(id);
        if (getError)
            throw *getError;
        CrmActivity value = activity;
        co_return value;
    }
    QCoro::Task<CrmActivity> createActivity(ActivityInput input, CancellationToken) override {
        // The input is only recorded. The reply is the prepared activity with its id replaced by
        // "created", whatever the caller sent.
        created.append(input);
        if (createError)
            throw *createError;
        CrmActivity value = activity;
        value.id = "created";
        co_return value;
    }
    QCoro::Task<CrmActivity> updateActivity(QString id, ActivityInput input, qint64 expectedVersion,
                                            CancellationToken) override {
        // The expected version is stored for the test to compare and is not checked here; a
        // version conflict has to be set up through updateError.
        updates.append({id, input, expectedVersion});
        if (updateError)
            throw *updateError;
        CrmActivity value = activity;
        co_return value;
    }
};

// Only the status is filled in, for tests that depend on nothing else in the failure.
inline APIError serverError(qint64 status) {
    ServerFailure failure;
    failure.status = status;
    return APIError::server(failure);
}

class ActionsStoreFixture : public ::testing::Test {
protected:
    const ServerEnvironment server = ServerEnvironment::production();

    // The order follows the dependencies: the session needs the cache, the workspace needs session
    // and settings, and the store needs them both in place. The random suite name keeps the
    // settings of one test from reaching another.
    void SetUp() override {
        settings = std::make_unique<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.a" + QUuid::createUuid().toString(QUuid::Id128)));
        cache = std::make_shared<DiskCache>(server.id, dir.path());
        session =
            std::make_unique<SessionStore>(server, ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                                           std::make_shared<InMemorySessionStorage>(), cache, nullptr);
        ServiceAPI directoryAPI(
            ServiceAPI::Parts{.owner = directory, .session = directory.get(), .workspace = directory.get()});
        workspace = std::make_unique<WorkspaceStore>(directoryAPI, cache, session.get(), settings.get());
        ServiceAPI api(ServiceAPI::Parts{.owner = service, .actions = service.get(), .crm = service.get()});
        store = std::make_unique<ActionsStore>(api, cache, workspace.get(), session.get());
        // Reads the member at each call, so a test moves the store's time by assigning to clock.
        store->now = [this] { return clock; };
    }
    // Parked requests are released while the store still exists, and the loop then runs for 10 ms,
    // longer than their 2 ms poll, so that they can finish before the members are destroyed.
    void TearDown() override {
        service->releaseAll();
        spinEventLoop(std::chrono::milliseconds(10));
    }

    // Puts the session straight into the signed-in state without a login exchange, then selects
    // the workspace. The session comes first because the workspace is switched on behalf of its
    // user.
    void signIn(const QString& workspaceId = "w1") {
        SessionUser user{"u1", "ada@example.com", QStringLiteral("Ada"), WorkspaceRole::member,
                         InvoicingAccess::send};
        session->setState(SessionState::signedIn(Session{
            "t", QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()), user, std::nullopt, server}));
        switchTo(workspaceId);
    }
    void switchTo(const QString& workspaceId) { await(workspace->switchTo(workspaceId)); }

    // Reads the disk cache directly, past the store. The scope uses the same user id "u1" as
    // signIn; if the two differed, nothing would be found.
    std::optional<WaitingList> cached(const QString& workspaceId, const QString& view) {
        return await(cache->read<WaitingList>(CacheKey::actions(WorkspaceScope{"u1", workspaceId}, view)));
    }

    QDateTime clock = instant("2026-03-10T12:00:00Z");
    QTemporaryDir dir;
    std::shared_ptr<FakeDirectory> directory = std::make_shared<FakeDirectory>();
    std::shared_ptr<FakeActionsService> service = std::make_shared<FakeActionsService>();
    // Members are destroyed in reverse order, so the store goes first, then the workspace and the
    // session whose raw pointers it was given, and the temporary directory outlives the fixture's
    // hold on the cache. Keep this order when adding members.
    std::unique_ptr<Settings> settings;
    std::shared_ptr<DiskCache> cache;
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<WorkspaceStore> workspace;
    std::unique_ptr<ActionsStore> store;
};

} // namespace orvane::test
