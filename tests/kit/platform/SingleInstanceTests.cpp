#include "kit/platform/SingleInstance.h"
#include "kit/session/HandoffSignIn.h"

#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace orvane {

TEST(SingleInstance, SecondProcessHandsItsArgumentsToTheFirst) {
    QTemporaryDir dir;
    const QString name = dir.filePath("orvane.socket");
    SingleInstance first(name);
    ASSERT_TRUE(first.claimOrForward({}));
    EXPECT_TRUE(first.isPrimary());
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    SingleInstance second(name);
    EXPECT_FALSE(second.claimOrForward({"orvane", "orvane://auth/callback?code=x&state=y"}));
    EXPECT_FALSE(second.isPrimary());
    ASSERT_TRUE(received.wait(2000));
    EXPECT_EQ(received.first().first().toStringList(),
              (QStringList{"orvane", "orvane://auth/callback?code=x&state=y"}));
}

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

    HandoffSignIn refusing([](const QUrl&) { return false; });
    EXPECT_EQ(
        test::awaitError<HandoffSignInError>(refusing.authenticate(QUrl("https://h"), "", false)).kind(),
        HandoffSignInError::Kind::presentationUnavailable);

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

} // namespace orvane
