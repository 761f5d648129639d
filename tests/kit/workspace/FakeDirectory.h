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
    bool holdMeta = false;
    QObject gate;
    int metaRequests = 0;

    std::optional<SessionResponse> session;
    QCoro::Task<SessionResponse> getSession(CancellationToken) override {
        if (!session)
            throw offline();
        SessionResponse answer = *session;
        co_return answer;
    }
    QCoro::Task<WorkspacesResponse> listWorkspaces(CancellationToken) override {
        if (!workspaces)
            throw offline();
        WorkspacesResponse answer = *workspaces;
        co_return answer;
    }
    QCoro::Task<AccountWorkspacesResponse> listAccountWorkspaces(CancellationToken) override {
        throw offline();
    }
    QCoro::Task<void> signOut(CancellationToken) override { co_return; }

    QCoro::Task<WorkspaceMeta> getWorkspaceMeta(CancellationToken) override {
        ++metaRequests;
        const QString asked = addressed; // what the request carried when it left
        if (holdMeta) {
            QTimer release;
            release.setSingleShot(true);
            release.start(20);
            co_await qCoro(&release, &QTimer::timeout);
        }
        if (!metas.contains(asked))
            throw offline();
        WorkspaceMeta meta = metas.value(asked);
        co_return meta;
    }
    QCoro::Task<MembersResponse> listMembers(CancellationToken) override { throw offline(); }
    QCoro::Task<AppsResponse> getApps(CancellationToken) override { throw offline(); }
    QCoro::Task<AccountPreferencesResponse> getPreferences(CancellationToken) override { throw offline(); }
    QCoro::Task<AccountPreferencesResponse> updatePreferences(UpdateAccountPreferencesInput,
                                                              CancellationToken) override {
        throw offline();
    }
};

} // namespace orvane::test
