#pragma once

// A signed-in workspace for the invoice, composer and attachment store tests, plus a gate that
// parks a fake's answer until the test lets it go.

#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"

#include <chrono>
#include <memory>
#include <qcoro/qcorotimer.h>
#include <QTemporaryDir>
#include <QUuid>

namespace orvane::test {

// Parks every coroutine that waits on it until released. Bounded: a forgotten gate opens by
// itself after a few seconds so that no test hangs.
struct Gate {
    bool closed = false;
    int waiting = 0;
    QCoro::Task<void> pass() {
        ++waiting;
        for (int i = 0; closed && i < 5000; ++i)
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        --waiting;
    }
};

// Runs the event loop until `done` holds or about two seconds pass.
template <class Predicate>
bool spinUntil(Predicate done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Lets the event loop run for a little while, so that work a call started in the background
// gets its chance to run.
inline void settle() {
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

class WorkspaceHarness {
public:
    WorkspaceHarness() {
        settings = std::make_unique<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.h3." + QUuid::createUuid().toString(QUuid::Id128)));
        cache = std::make_shared<DiskCache>(server.id, dir.path());
        session =
            std::make_unique<SessionStore>(server, ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                                           std::make_shared<InMemorySessionStorage>(), cache, nullptr);
        ServiceAPI api(
            ServiceAPI::Parts{.owner = directory, .session = directory.get(), .workspace = directory.get()});
        workspace = std::make_unique<WorkspaceStore>(api, cache, session.get(), settings.get());
        workspace->onSelectionChange = [this](std::optional<QString> id) -> QCoro::Task<void> {
            directory->addressed = id.value_or(QString());
            co_return;
        };
    }

    // Signs in and opens `workspaceId`, whose directory offers invoicing and the file store
    // unless told otherwise; `withDirectory` false leaves the directory unloaded.
    void open(const QString& workspaceId = "w1", bool invoicing = true,
              std::optional<QString> fileStorage = "plyven", bool withDirectory = true,
              QList<Team> teams = {}) {
        SessionUser user{"u1", "ada@example.com", QStringLiteral("Ada"), WorkspaceRole::member,
                         InvoicingAccess::send};
        session->setState(SessionState::signedIn(Session{
            "t", QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()), user, workspaceId, server}));
        directory->workspaces =
            WorkspacesResponse{workspaceId, {{workspaceId, workspaceId, workspaceId, WorkspaceRole::member}}};
        directory->metas.clear();
        if (withDirectory) {
            WorkspaceMeta meta = test::directory(workspaceId, teams);
            meta.deployment.invoicingAvailable = invoicing;
            meta.deployment.fileStorage = fileStorage;
            directory->metas[workspaceId] = meta;
        }
        directory->addressed = workspaceId; // the selection may not change, so say it here
        await(workspace->restoreAndRefresh());
    }

    // Writes still in flight land before the folder goes, later ones not at all.
    ~WorkspaceHarness() { cache->close(); }

    WorkspaceScope scope(const QString& workspaceId = "w1") const {
        return WorkspaceScope{"u1", workspaceId};
    }

    const ServerEnvironment server = ServerEnvironment::production();
    QTemporaryDir dir;
    std::shared_ptr<FakeDirectory> directory = std::make_shared<FakeDirectory>();
    std::unique_ptr<Settings> settings;
    std::shared_ptr<DiskCache> cache;
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<WorkspaceStore> workspace;
};

} // namespace orvane::test
