#include "app/shell/AppModel.h"
#include "app/shell/LaunchOptions.h"
#include "app/shell/MainWindowView.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

class LaunchSnapshotTest : public ::testing::Test {
protected:
    // The offline demo with a snapshot folder and delay, started and its workspace loaded.
    std::unique_ptr<AppModel> makeApp(double delaySeconds) {
        LaunchOptions launch;
        launch.snapshotDir = folder();
        launch.snapshotDelay = delaySeconds;
        return test::demoAppModel(dir, launch);
    }
    static void start(AppModel& app) {
        await(app.start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.services()->stores() != nullptr; }, 3000));
    }
    QString folder() const { return dir.filePath("shots"); }
    QString picture() const { return folder() + "/main.png"; }

    QTemporaryDir dir;
};

} // namespace

// The delay ends while the window is still hidden (it is shown once its page is ready): the
// picture is taken when it appears, not skipped.
TEST_F(LaunchSnapshotTest, ADelayEndingBeforeTheWindowAppearsWaitsForIt) {
    auto app = makeApp(0);
    MainWindowView window(app.get());
    start(*app);
    ASSERT_TRUE(window.launchHandled());
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(picture())); // nothing is shown yet
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(picture()); }, 3000));
    EXPECT_TRUE(QFile::exists(folder() + "/main.txt"));
}

TEST_F(LaunchSnapshotTest, AWindowAlreadyShownIsTakenAfterTheDelay) {
    auto app = makeApp(0.2);
    MainWindowView window(app.get());
    window.show();
    QElapsedTimer since;
    since.start();
    start(*app);
    // quiet: nothing is pictured within the delay
    QTest::qWait(50);
    // Checked only while the delay has surely not passed: a starved test reaches here late.
    if (since.elapsed() < 150) {
        EXPECT_FALSE(QFile::exists(picture()));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(picture()); }, 3000));
}

} // namespace orvane::ORVANE_TEST_FILE
