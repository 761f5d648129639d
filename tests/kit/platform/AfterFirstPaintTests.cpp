#include "kit/platform/AfterFirstPaint.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <memory>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Ends the hold however the test ends, so that no other test starts held.
struct Hold {
    Hold() { AfterFirstPaint::hold(); }
    ~Hold() { AfterFirstPaint::release(); }
};

} // namespace

TEST(AfterFirstPaint, HeldWorkRunsInOrderAfterTheReleaseAndOnlyForLiveContexts) {
    QList<int> ran;
    QObject context;
    AfterFirstPaint::run(&context, [&] { ran << 0; });
    EXPECT_EQ(ran, QList<int>{0}); // nothing held: at once

    {
        Hold hold;
        auto gone = std::make_unique<QObject>();
        AfterFirstPaint::run(&context, [&] { ran << 1; });
        AfterFirstPaint::run(gone.get(), [&] { ran << 2; });
        AfterFirstPaint::run(&context, [&] {
            ran << 3;
            AfterFirstPaint::run(&context, [&] { ran << 4; }); // handed over while the queue runs
        });
        gone.reset();
        EXPECT_TRUE(AfterFirstPaint::holding());
        EXPECT_EQ(ran, QList<int>{0});
    }
    // Released: the work runs on the next turn, and work handed over before it joins the queue.
    EXPECT_FALSE(AfterFirstPaint::holding());
    AfterFirstPaint::run(&context, [&] { ran << 5; });
    EXPECT_EQ(ran, QList<int>{0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 5; }, 2000));
    // In the order handed over: 5 before the release's turn, 4 while the queue ran.
    EXPECT_EQ(ran, (QList<int>{0, 1, 3, 5, 4}));
    AfterFirstPaint::run(&context, [&] { ran << 6; });
    EXPECT_EQ(ran.last(), 6);
}

TEST(AfterFirstPaint, ReachedEndsAtOnceOrWithTheRelease) {
    EXPECT_TRUE(AfterFirstPaint::reached().isReady());
    auto hold = std::make_unique<Hold>();
    QCoro::Task<void> waiting = AfterFirstPaint::reached();
    // quiet: time for what must not happen
    QTest::qWait(20);
    // held: the first paint is held by the test
    EXPECT_FALSE(waiting.isReady());
    hold.reset();
    test::await(std::move(waiting));
}

} // namespace orvane::ORVANE_TEST_FILE
