#pragma once

// An application model on a fake directory for the shell's widget tests: signed out, or in a
// demo session with the workspaces and directory a test gives. And the application as main()
// composes it in the offline demo, with its main window, for the shell's road tests.

#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MainWindowView.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/SessionStorage.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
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

// The application model in the offline demo, with settings, a cache in `dir` and session storage
// of its own.
inline std::unique_ptr<AppModel> demoAppModel(const QTemporaryDir& dir, LaunchOptions launch = {}) {
    launch.demoMode = true;
    auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
        "orvane.test.demowindow" + QUuid::createUuid().toString(QUuid::Id128)));
    auto app = std::make_unique<AppModel>(
        std::move(launch), AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                           std::make_shared<InMemorySessionStorage>()});
    app->makeDemoBackend = [] { return ServiceAPI(DemoBackend::create()); };
    return app;
}

// The demo application and its main window with the shell's own parts, as main() makes them.
// A test may replace `app->makeDemoBackend` before the application starts.
class DemoWindowFixture {
public:
    explicit DemoWindowFixture(LaunchOptions launch = {})
        : app(demoAppModel(dir, std::move(launch))) {}

    // The main window, made on first use.
    MainWindowView* makeWindow() {
        if (!window)
            window = std::make_unique<MainWindowView>(app.get(), defaultShellParts());
        return window.get();
    }

    // Shows the window at `size` (the active window when `active`) and starts the application.
    void openWindow(QSize size, bool active = false) {
        makeWindow()->resize(size);
        window->show();
        if (active) {
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        start();
    }

    // Starts the application and waits for the demo workspace's stores.
    void start(int waitMs = 5000) {
        await(app->start());
        if (!QTest::qWaitFor([&] { return app->services()->stores() != nullptr; }, waitMs))
            ADD_FAILURE() << "the demo workspace did not open";
    }

    QTemporaryDir dir;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<MainWindowView> window;
};

} // namespace orvane::test
