#pragma once

// An application model on a fake directory for the shell's widget tests: signed out, or in a
// demo session with the workspaces and directory a test gives.

#include "app/shell/AppModel.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/SessionStorage.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"

#include <memory>
#include <QTemporaryDir>
#include <QUuid>
#include <utility>

namespace orvane::test {

class ShellFixture {
public:
    explicit ShellFixture(LaunchOptions launch = {}) {
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.shellparts" + QUuid::createUuid().toString(QUuid::Id128)));
        app = std::make_unique<AppModel>(
            std::move(launch),
            AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                            std::make_shared<InMemorySessionStorage>()});
    }

    static SessionUser person(std::optional<QString> name = QStringLiteral("Rowan")) {
        return SessionUser{"u1", "rowan@example.com", std::move(name), WorkspaceRole::owner,
                           InvoicingAccess::manage};
    }

    // Signs in to the fake back end in demo mode, in `current` of `workspaces`.
    void signIn(QList<AccessibleWorkspace> workspaces, const QString& current, WorkspaceMeta meta,
                SessionUser user = person()) {
        fake->workspaces = WorkspacesResponse{current, workspaces};
        for (const AccessibleWorkspace& entry : workspaces)
            fake->metas[entry.id] = meta;
        fake->addressed = current;
        fake->session = SessionResponse{std::move(user), current};
        // The fake answers the session and the directory; the demo back end answers the lists
        // the workspace's stores load once the workspace is bound.
        ServiceAPI rest(demo);
        ServiceAPI::Parts parts = rest.parts();
        parts.owner =
            std::make_shared<std::pair<std::shared_ptr<FakeDirectory>, std::shared_ptr<DemoBackend>>>(fake,
                                                                                                      demo);
        parts.session = fake.get();
        parts.workspace = fake.get();
        ServiceAPI backend(parts);
        await(app->services()->enterDemo(backend));
    }

    static AccessibleWorkspace workspace(const QString& id, const QString& name) {
        return AccessibleWorkspace{id, name, id, WorkspaceRole::owner};
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeDirectory> fake = std::make_shared<FakeDirectory>();
    std::shared_ptr<DemoBackend> demo = DemoBackend::create();
    std::unique_ptr<AppModel> app;
};

} // namespace orvane::test
