/*
 * Provides a fake session and workspace service, with small builders for its answers. A test fills
 * the public fields, hands the fake to the code under test, and can change the fields between
 * calls. An empty field stands for being offline.
 */
#pragma once

#include "api/auth/SessionAPI.h"
#include "api/core/APIError.h"
#include "api/workspace/WorkspaceAPI.h"

#include <qcoro/qcorosignal.h>
#include <QMap>
#include <QTimer>

namespace orvane::test {

inline APIError offline() {
    return APIError::transport(URLError{URLError::notConnectedToInternet});
}

// The name doubles as the id, so a test can tell directories apart by either; the fixed time keeps
// two directories built alike equal.
inline WorkspaceMeta directory(const QString& name, QList<Team> teams = {}) {
    WorkspaceMeta meta;
    Workspace workspace;
    workspace.id = name;
    workspace.name = name;
    workspace.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    workspace.updatedAt = workspace.createdAt;
    meta.workspace = workspace;
    meta.teams = std::move(teams);
    return meta;
}

// The key is the id in upper case: "eng" gives "ENG".
inline Team team(const QString& id) {
    Team t;
    t.id = id;
    t.key = id.toUpper();
    t.name = id;
    return t;
}

// The two calls the workspace store makes; a held directory answer waits until released.
class FakeDirectory : public SessionAPI, public WorkspaceAPI {
public:
    std::optional<WorkspacesResponse> workspaces;
    QMap<QString, WorkspaceMeta> metas; // by the workspace the client addresses
    QString addressed;
    // While true, a directory request sleeps 20 ms on a timer before it answers, which leaves time
    // to switch workspace in between.
    bool holdMeta = false;
    QObject gate;
    // Counted on entry, so requests that end in the offline error are included.
    int metaRequests = 0;

    std::optional<SessionResponse> session;
    QCoro::Task<SessionResponse> getSession(CancellationToken) override;
    QCoro::Task<WorkspacesResponse> listWorkspaces(CancellationToken) override;
    QCoro::Task<AccountWorkspacesResponse> listAccountWorkspaces(CancellationToken) override;
    QCoro::Task<void> signOut(CancellationToken) override;

    QCoro::Task<WorkspaceMeta> getWorkspaceMeta(CancellationToken) override;
    QCoro::Task<MembersResponse> listMembers(CancellationToken) override;
    QCoro::Task<AppsResponse> getApps(CancellationToken) override;
    QCoro::Task<AccountPreferencesResponse> getPreferences(CancellationToken) override;
    QCoro::Task<AccountPreferencesResponse> updatePreferences(UpdateAccountPreferencesInput,
                                                              CancellationToken) override;
};

} // namespace orvane::test
