#include "kit/platform/SingleInstance.h"
#include "kit/session/HandoffSignIn.h"

#include "tests/support/Await.h"

#include <atomic>
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <thread>

namespace orvane::ORVANE_TEST_FILE {

TEST(SingleInstance, SecondProcessHandsItsArgumentsToTheFirst) {
    QTemporaryDir dir;
    const QString name = dir.filePath("orvane.socket");
    SingleInstance first(name);
    ASSERT_EQ(first.claimOrForward({}), SingleInstance::Claim::primary);
    EXPECT_TRUE(first.isPrimary());
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    SingleInstance second(name);
    EXPECT_EQ(second.claimOrForward({"orvane", "orvane://auth/callback?code=x&state=y"}),
              SingleInstance::Claim::forwarded);
    EXPECT_TRUE(second.forwardError().isEmpty());
    EXPECT_FALSE(second.isPrimary());
    ASSERT_TRUE(received.wait(2000));
    EXPECT_EQ(received.first().first().toStringList(),
              (QStringList{"orvane", "orvane://auth/callback?code=x&state=y"}));
}

// In a folder others may enter, the socket itself admits only this user; the runtime folder
// (only the user's) needs no more than the folder.
TEST(SingleInstance, OutsideAPrivateFolderTheSocketAdmitsOnlyTheUser) {
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
    const QString name = dir.filePath("orvane.socket");
    SingleInstance first(name);
    ASSERT_EQ(first.claimOrForward({}), SingleInstance::Claim::primary);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFileInfo(name).permissions() & others);
    SingleInstance second(name);
    EXPECT_EQ(second.claimOrForward({"orvane"}), SingleInstance::Claim::forwarded);
}

// A long link is handed over whole; one past the bound is refused by the sender, which says
// why, instead of being dropped unseen by the running instance.
TEST(SingleInstance, LongArgumentsArriveAndTooLongOnesAreReported) {
    QTemporaryDir dir;
    const QString name = dir.filePath("orvane.socket");
    SingleInstance first(name);
    ASSERT_EQ(first.claimOrForward({}), SingleInstance::Claim::primary);
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    // The second start runs apart, as its own process would, while the first one reads.
    const auto secondStart = [&](const QStringList& arguments) {
        std::atomic<bool> done = false;
        std::pair<SingleInstance::Claim, QString> outcome;
        std::thread thread([&] {
            SingleInstance second(name);
            outcome.first = second.claimOrForward(arguments, 5000);
            outcome.second = second.forwardError();
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
        thread.join();
        return outcome;
    };

    const QString longLink = "orvane://issues/" + QString(200'000, 'a');
    const auto delivered = secondStart({"orvane", longLink});
    EXPECT_EQ(delivered.first, SingleInstance::Claim::forwarded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 5000));
    EXPECT_EQ(received.first().first().toStringList(), (QStringList{"orvane", longLink}));

    const auto refused = secondStart({"orvane", QString(SingleInstance::maxMessageBytes / 2, 'a')});
    EXPECT_EQ(refused.first, SingleInstance::Claim::notDelivered);
    EXPECT_TRUE(refused.second.contains("too long")) << refused.second.toStdString();
    QTest::qWait(50);
    EXPECT_EQ(received.size(), 1);
}

// Tells whether anything still waits on the runner's signal: a waiter left behind once an
// attempt has ended is never woken, so its coroutine is never freed.
class WatchedHandoff : public HandoffSignIn {
public:
    using HandoffSignIn::HandoffSignIn;
    bool hasWaiter() const { return isSignalConnected(QMetaMethod::fromSignal(&HandoffSignIn::finished)); }
};

TEST(HandoffSignIn, WaitsForTheCallbackOrACancel) {
    QList<QUrl> opened;
    HandoffSignIn runner([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    const QUrl callback("orvane://auth/callback?code=c&state=s");
    QTimer::singleShot(10, [&] { EXPECT_TRUE(runner.deliverCallback(callback)); });
    EXPECT_EQ(test::await(runner.authenticate(QUrl("https://h/mobile-connect"), "macos/1 (1)", false)),
              callback);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://h/mobile-connect")}));
    EXPECT_FALSE(runner.deliverCallback(callback)); // nobody waits any more

    QTimer::singleShot(10, [&] { runner.cancel(); });
    const auto cancelled = test::awaitError<HandoffSignInError>(
        runner.authenticate(QUrl("https://h/mobile-connect"), "", false));
    EXPECT_EQ(cancelled.kind(), HandoffSignInError::Kind::cancelled);

    WatchedHandoff refusing([](const QUrl&) { return false; });
    EXPECT_EQ(
        test::awaitError<HandoffSignInError>(refusing.authenticate(QUrl("https://h"), "", false)).kind(),
        HandoffSignInError::Kind::presentationUnavailable);
    EXPECT_FALSE(refusing.hasWaiter());

    HandoffSignIn slow([](const QUrl&) { return true; }, 30);
    const auto late = test::awaitError<HandoffSignInError>(slow.authenticate(QUrl("https://h"), "", false));
    EXPECT_EQ(late.kind(), HandoffSignInError::Kind::failed);
}

TEST(HandoffSignIn, ANewAttemptCancelsTheRunningOne) {
    HandoffSignIn runner([](const QUrl&) { return true; });
    auto first = runner.authenticate(QUrl("https://h/1"), "", false);
    auto second = runner.authenticate(QUrl("https://h/2"), "", false);
    EXPECT_EQ(test::awaitError<HandoffSignInError>(std::move(first)).kind(),
              HandoffSignInError::Kind::cancelled);
    QTimer::singleShot(5, [&] { runner.deliverCallback(QUrl("orvane://auth/callback")); });
    EXPECT_EQ(test::await(std::move(second)), QUrl("orvane://auth/callback"));
}

} // namespace orvane::ORVANE_TEST_FILE
