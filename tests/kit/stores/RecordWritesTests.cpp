// The write road on its own: a write waiting its turn when the road goes is never sent.

#include "kit/stores/RecordWrites.h"

#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>
#include <QPromise>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using test::await;

RecordWrite<int> writeOf(std::function<QCoro::Task<int>()> send) {
    return RecordWrite<int>{QStringLiteral("cycle/c1"),
                            QStringLiteral("the cycle “Q3”"),
                            u"updateCycle",
                            std::move(send),
                            nullptr,
                            nullptr,
                            nullptr};
}

} // namespace

// The road goes with its workspace store at sign-out; a write that was still waiting behind
// another is dropped then, as signed out, rather than sent by a road that is gone.
TEST(RecordWrites, AWriteWaitingWhenTheRoadGoesIsDroppedAndNeverSent) {
    QObject owner;
    auto* road = new RecordWrites(static_cast<WorkspaceStore*>(nullptr), &owner);
    QPromise<int> firstAnswer;
    firstAnswer.start();
    const QFuture<int> first = firstAnswer.future();
    auto running = road->write(writeOf([first]() -> QCoro::Task<int> { co_return co_await first; }));
    bool secondSent = false;
    auto waiting = road->write(writeOf([&secondSent]() -> QCoro::Task<int> {
        secondSent = true;
        co_return 2;
    }));
    delete road;
    firstAnswer.addResult(1);
    firstAnswer.finish();
    EXPECT_EQ(await(std::move(running)), 1);
    try {
        await(std::move(waiting));
        ADD_FAILURE() << "the waiting write was sent";
    } catch (...) {
        EXPECT_TRUE(isDroppedWriteFailure(std::current_exception()));
    }
    EXPECT_FALSE(secondSent);
}

} // namespace orvane::ORVANE_TEST_FILE
