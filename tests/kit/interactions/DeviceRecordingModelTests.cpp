/*
 * Drives DeviceRecordingModel against AppServices whose backend is an in-memory fake, so sign-in,
 * recording and sign-out all run on the test's own event loop. The fixture starts the services,
 * signIn enters the demo workspace, and the model takes its scanner from the session of the
 * services it was bound to. The device sources answer after a short pause, which leaves time to
 * look at a running recording, stop it or sign out under it. Outcomes are read back from the state
 * the model keeps per source.
 */
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/interactions/DeviceRecordingModel.h"
#include "kit/interactions/RecordingTexts.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/kit/stores/ClientsStoreFixture.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

// One object serves as the actions, session and workspace parts in signIn, while the clients part
// is a member and so lives exactly as long as the backend. The waiting calls throw, since no test
// here expects an answer from them.
class FakeBackend : public test::FakeDirectory, public ActionsAPI {
public:
    QCoro::Task<WaitingList> listWaiting(WaitingQuery, CancellationToken) override { throw test::offline(); }
    QCoro::Task<qint64> waitingCount(CancellationToken) override { throw test::offline(); }
    QCoro::Task<WaitingResolveResult> resolveWaiting(QString, WaitingResolution, CancellationToken) override {
        throw test::offline();
    }
    test::FakeClients clients;
};

class SlowSource : public InteractionDeviceSource {
public:
    // With the default count of 0 a scan finds nothing and needs no request; a count of 1 gives
    // the scanner something to send, which is how the mail recording reaches the service.
    explicit SlowSource(RecordedInteractionSource which, int count = 0)
        : m_which(which)
        , m_count(count) {}
    RecordedInteractionSource source() const override { return m_which; }
    QCoro::Task<InteractionSourceAccess> requestAccess() override {
        co_return InteractionSourceAccess::granted;
    }
    QCoro::Task<QList<QString>> ownAddresses() override { co_return QList<QString>(); }
    QCoro::Task<QList<RecordedInteractionItem>> items(DateInterval, std::function<void(qint64)>,
                                                      CancellationToken) override {
        // The pause keeps a recording running after record() returns. The cancellation token is
        // ignored, so even a stopped or signed-out scan gets its items about 150 ms later, and the
        // model has to cope with that late answer.
        co_await QCoro::sleepFor(std::chrono::milliseconds(150));
        QList<RecordedInteractionItem> items;
        for (int i = 0; i < m_count; ++i)
            items.append(
                RecordedInteractionItem::emailReceived(m_which, QDateTime::currentDateTimeUtc(), "a@x.io"));
        co_return items;
    }

private:
    RecordedInteractionSource m_which;
    int m_count;
};

class DeviceRecordingModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random suite name gives each test its own settings, so scan dates stored by one run
        // can't shift the window of another.
        settings = std::make_shared<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.r" + QUuid::createUuid().toString(QUuid::Id128)));
        services = std::make_unique<AppServices>(
            ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"}, settings, cache, storage, nullptr,
            std::make_shared<AppleSignInCoordinator>(), std::make_shared<PasskeyCoordinator>());
        fake->workspaces = WorkspacesResponse{"ws-demo", {{"ws-demo", "Demo", "demo", WorkspaceRole::owner}}};
        fake->metas["ws-demo"] = test::directory("ws-demo");
        fake->addressed = "ws-demo";
        // The address is in mixed case on purpose: the scanner key is expected to hold it in lower
        // case.
        fake->session = SessionResponse{SessionUser{"u1", "Rowan@Example.com", QString("Rowan"),
                                                    WorkspaceRole::owner, InvoicingAccess::manage},
                                        "ws-demo"};
        await(services->start());
    }
    void signIn() {
        // The parts are raw pointers into the fake; passing the shared pointer as owner keeps them
        // valid for as long as the service holds it.
        await(services->enterDemo(ServiceAPI(ServiceAPI::Parts{.owner = fake,
                                                               .actions = fake.get(),
                                                               .clients = &fake->clients,
                                                               .session = fake.get(),
                                                               .workspace = fake.get()})));
    }

    // Members are built in this order and destroyed in reverse: dir must come before cache, whose
    // initializer reads its path, and services comes last so that it goes before the things it was
    // built from.
    QTemporaryDir dir;
    std::shared_ptr<DiskCache> cache =
        std::make_shared<DiskCache>(ServerEnvironment::production().id, dir.path());
    std::shared_ptr<Settings> settings;
    std::shared_ptr<InMemorySessionStorage> storage = std::make_shared<InMemorySessionStorage>();
    std::shared_ptr<FakeBackend> fake = std::make_shared<FakeBackend>();
    std::unique_ptr<AppServices> services;
};

} // namespace

TEST_F(DeviceRecordingModelTest, ScopeFollowsTheSessionAndRecordingsEndInTheirState) {
    DeviceRecordingModel model(std::make_shared<SlowSource>(RecordedInteractionSource::appleCalendar),
                               std::make_shared<SlowSource>(RecordedInteractionSource::appleMail, 1));
    int scannerChanges = 0;
    // Set before bind so that no change is missed. The later check asks for at least one call, as
    // the number of changes during sign-in isn't part of the contract.
    model.onScannerChange = [&] { ++scannerChanges; };
    model.bind(services.get());
    EXPECT_FALSE(model.scanner());
    EXPECT_TRUE(model.scannerKey().isEmpty());
    // Without a session there is no scanner, so record must do nothing instead of leaving the row
    // marked as running.
    model.record(RecordedInteractionSource::appleCalendar, InteractionScanRange::automatic());
    EXPECT_FALSE(model.isRecording(RecordedInteractionSource::appleCalendar));

    signIn();
    ASSERT_TRUE(model.scanner());
    EXPECT_TRUE(model.scannerKey().endsWith("|true|production|rowan@example.com|ws-demo"));
    EXPECT_GE(scannerChanges, 1);

    // Neither source given to the model is Gmail, so the request is dropped even though a scanner
    // now exists.
    model.record(RecordedInteractionSource::gmail, InteractionScanRange::automatic());
    EXPECT_FALSE(model.isRecording(RecordedInteractionSource::gmail));
    model.record(RecordedInteractionSource::appleCalendar, InteractionScanRange::automatic());
    // Read before the event loop turns again: the row must show a default progress at once, not
    // only after the source has reported.
    EXPECT_EQ(model.state(RecordedInteractionSource::appleCalendar).progress, InteractionScanProgress{});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !model.isRecording(RecordedInteractionSource::appleCalendar); }, 5000));
    EXPECT_EQ(model.state(RecordedInteractionSource::appleCalendar).result,
              "Nothing to record in that time.");

    // The service refuses the batch: the failure becomes the row's problem.
    model.record(RecordedInteractionSource::appleMail, InteractionScanRange::automatic());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !model.isRecording(RecordedInteractionSource::appleMail); }, 5000));
    // A missing problem is turned into an empty string, so the check fails both when no problem
    // was set and when its text is empty.
    EXPECT_FALSE(model.state(RecordedInteractionSource::appleMail).problem.value_or(QString()).isEmpty());

    // Stopped by the person.
    model.record(RecordedInteractionSource::appleCalendar, InteractionScanRange::pastDays(3));
    // Called while the source is still in its pause. The calendar has no items, so a scan that ran
    // to its end would have left the "Nothing to record" text instead of the stopped one.
    model.stop(RecordedInteractionSource::appleCalendar);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !model.isRecording(RecordedInteractionSource::appleCalendar); }, 5000));
    EXPECT_EQ(model.state(RecordedInteractionSource::appleCalendar).result, RecordingTexts::stopped);

    // Signed out while a recording runs: everything of the old scope goes, late outcomes too.
    model.record(RecordedInteractionSource::appleCalendar, InteractionScanRange::automatic());
    await(services->session()->signOut());
    EXPECT_FALSE(model.scanner());
    EXPECT_TRUE(model.scannerKey().isEmpty());
    EXPECT_FALSE(model.isRecording(RecordedInteractionSource::appleCalendar));
    // 300 ms outlasts the 150 ms pause of the source, so an outcome of the abandoned scan would
    // have arrived by now and would show up in the state below.
    test::spinEventLoop(std::chrono::milliseconds(300));
    EXPECT_EQ(model.state(RecordedInteractionSource::appleCalendar), DeviceRecordingModel::SourceState{});
}

TEST_F(DeviceRecordingModelTest, WithoutAMailSourceMailIsNotRecorded) {
    DeviceRecordingModel model(std::make_shared<SlowSource>(RecordedInteractionSource::appleCalendar),
                               nullptr);
    model.bind(services.get());
    // Signing in first rules out the missing scanner as the reason, which leaves the null mail
    // source as the only one.
    signIn();
    model.record(RecordedInteractionSource::appleMail, InteractionScanRange::automatic());
    EXPECT_FALSE(model.isRecording(RecordedInteractionSource::appleMail));
    EXPECT_EQ(model.state(RecordedInteractionSource::appleMail), DeviceRecordingModel::SourceState{});
}

} // namespace orvane::ORVANE_TEST_FILE
