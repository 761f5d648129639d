/*
 * Drives the advanced settings view on an AppModel built from throwaway parts: a settings suite
 * with a unique name, a disk cache in a temporary directory and session storage in memory. The
 * tests replace the view's microphone and speech probes, or the app's opener of external
 * addresses, with lambdas, then show the view and read its labels and buttons by object name.
 * Probes have to be in place before show(). The speech answer comes from a coroutine, so
 * expectations about it wait on the event loop.
 */
#include "app/settings/AdvancedSettingsView.h"
#include "app/shell/AppModel.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStorage.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

namespace {

class AdvancedSettingsViewTest : public ::testing::Test {
protected:
    std::unique_ptr<AppModel> makeApp(const ServerEnvironment& environment) {
        // The UUID gives each app a suite name of its own, so settings written by one test do not
        // turn up in another.
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.advanced" + QUuid::createUuid().toString(QUuid::Id128)));
        // Set before the model is built, so the model finds the chosen server in its settings from
        // the start.
        settings->setEnvironment(environment);
        // The cache is named "production" whatever environment is passed in; the clearing test
        // builds its path from that name.
        return std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                             std::make_shared<InMemorySessionStorage>()});
    }
    // Belongs to the fixture, so it outlives the app that each test holds as a local, and the
    // directory is removed with the fixture.
    QTemporaryDir dir;
};

} // namespace

TEST_F(AdvancedSettingsViewTest, ClearingTheCacheHappensOncePerShowing) {
    auto app = makeApp(ServerEnvironment::production());
    // The file is planted one level below the cache's own directory, so clearing has to reach
    // nested content too.
    ASSERT_TRUE(QDir(dir.path()).mkpath("production/some"));
    QFile file(dir.path() + "/production/some/list.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
    // Closed first, so the bytes are written out and the test holds no open handle when the file
    // is to be removed.
    file.close();

    AdvancedSettingsView view(app.get());
    auto* button = view.findChild<QPushButton*>("clearCacheButton");
    EXPECT_EQ(button->text(), "Clear cached data");
    EXPECT_TRUE(button->isEnabled());
    // Awaits the coroutine instead of clicking the button, so the checks below run after the
    // clearing has ended and need no polling.
    test::await(view.clearCache());
    EXPECT_FALSE(QFile::exists(dir.path() + "/production/some/list.json"));
    EXPECT_TRUE(view.purged());
    EXPECT_EQ(button->text(), "Cache cleared");
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(AdvancedSettingsViewTest, DictationStatusReadsCheckingUntilTheAnswer) {
    auto app = makeApp(ServerEnvironment::production());
    AdvancedSettingsView view(app.get());
    view.microphoneStatus = [] { return MicrophoneAccess::Status::granted; };
    // Empty stands for "no answer yet"; the test fills it in through the same shared pointer that
    // the lambda holds.
    auto answer = std::make_shared<std::optional<AdvancedSettingsView::SpeechAvailability>>();
    // The captured pointer lives in the lambda object, not in the coroutine's frame, so the
    // function stored in the view must stay in place while a call is suspended.
    view.speechAvailability = [answer]() -> QCoro::Task<AdvancedSettingsView::SpeechAvailability> {
        while (!*answer) {
            // Each round gives the event loop about 5 ms; a plain loop would block the very thread
            // that has to set the answer.
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(5);
            co_await timer;
        }
        // Reached only once the optional holds a value, so dereferencing the pointer and then the
        // optional is valid.
        const auto value = **answer;
        co_return value;
    };
    view.show();
    auto* status = view.findChild<QLabel*>("speechStatus");
    // Read straight after show() while the answer is still empty, so the label must already carry
    // its interim text.
    EXPECT_EQ(status->text(), QStringLiteral("Checking\u2026"));
    *answer = AdvancedSettingsView::SpeechAvailability::needsDownload;
    // The coroutine notices the answer at its next look, some milliseconds later, so the new text
    // is waited for.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status->text() == QStringLiteral("Language asset downloads on first use"); }, 2000));

    // By default the offline recogniser answers; the setup installs it with its English model.
    AdvancedSettingsView plain(app.get());
    plain.microphoneStatus = [] { return MicrophoneAccess::Status::granted; };
    plain.show();
    // speechStatus() has no value until the check has ended, which makes has_value() the signal to
    // wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return plain.speechStatus().has_value(); }, 5000));
    EXPECT_EQ(plain.speechStatus(), QStringLiteral("Ready"));
}

TEST_F(AdvancedSettingsViewTest, DictationIsNotReadyWithoutAMicrophone) {
    using Availability = AdvancedSettingsView::SpeechAvailability;
    using Microphone = MicrophoneAccess::Status;
    // The rows fix which reason wins. A missing microphone hides needsDownload, but unsupported
    // comes before the microphone: with both against it, the text speaks of the device and not of
    // the microphone.
    const struct {
        Availability availability;
        Microphone microphone;
        QString text;
    } cases[] = {
        {Availability::ready, Microphone::granted, "Ready"},
        {Availability::ready, Microphone::denied, "No microphone found"},
        {Availability::needsDownload, Microphone::denied, "No microphone found"},
        {Availability::unsupported, Microphone::denied,
         "On-device dictation isn\u2019t available on this device."},
    };
    auto app = makeApp(ServerEnvironment::production());
    for (const auto& c : cases) {
        // A new view for each case starts without a status; on a reused one has_value() would
        // already be true from the case before.
        AdvancedSettingsView view(app.get());
        view.speechAvailability = [c]() -> QCoro::Task<Availability> { co_return c.availability; };
        view.microphoneStatus = [c] { return c.microphone; };
        view.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.speechStatus().has_value(); }, 2000));
        EXPECT_EQ(view.speechStatus(), c.text);
        EXPECT_EQ(view.findChild<QLabel*>("speechStatus")->text(), c.text);
    }
}

TEST_F(AdvancedSettingsViewTest, WebPagesOpenUnderTheCurrentServer) {
    // The server has a port and a base path. The checks below look at the host and the end of the
    // path, so they leave open how the base path is joined.
    auto app = makeApp(ServerEnvironment::custom(QUrl("https://work.example.org:8443/base/")));
    QList<QUrl> opened;
    // Collects the addresses instead of handing them to a browser.
    app->openExternalURL = [&](const QUrl& url) { opened.append(url); };
    AdvancedSettingsView view(app.get());
    // Both leave the application and say so, as every hand-off to the browser does, and stay at
    // the start of their box, where the mark's right-to-left layout must not move them.
    view.resize(800, 600);
    view.show();
    for (const char* name : {"helpCenterButton", "reportProblemButton"}) {
        auto* button = view.findChild<QPushButton*>(name);
        EXPECT_TRUE(button->property("external").toBool()) << name;
        // x() is measured within the parent box, so a button moved to the far end would start past
        // the middle.
        EXPECT_LT(button->x(), button->parentWidget()->width() / 2) << name;
    }
    QTest::mouseClick(view.findChild<QPushButton*>("helpCenterButton"), Qt::LeftButton);
    QTest::mouseClick(view.findChild<QPushButton*>("reportProblemButton"), Qt::LeftButton);
    // Stops the test unless both clicks arrived, because the lines below index the list directly.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].host(), "work.example.org");
    EXPECT_TRUE(opened[0].path().endsWith("/help"));
    EXPECT_TRUE(opened[1].path().endsWith("/support"));
    // About names the system as the person knows it; the wire's platform name is not shown.
    EXPECT_EQ(view.findChild<QLabel*>("system")->text(), app->services()->clientInfo().deviceDescription);
    for (const QLabel* label : view.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains("macos", Qt::CaseInsensitive)) << label->text().toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
