// The write road on its own: a write waiting its turn when the road goes is never sent.

#include "kit/writes/RecordWrites.h"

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
    auto* road = new RecordWrites(&owner);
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

// A write sent by no page tells the stores what it left only as the newest write of its record: one
// from a page made after it, showing its own answer, is never followed by a read of the older
// state; made before it, the page's answer gives way to what the stores read after both.
TEST(RecordWrites, AWriteThatTellsTheStoresTellsOnlyAsTheNewestOfItsRecord) {
    for (const bool tellingFirst : {true, false}) {
        SCOPED_TRACE(tellingFirst ? "the page's write made after it" : "the page's write made before it");
        QObject owner;
        auto* road = new RecordWrites(&owner);
        QStringList told;
        QObject::connect(road, &RecordWrites::recordWritten,
                         [&](const QString& record) { told.append(record); });
        QPromise<int> firstAnswer;
        firstAnswer.start();
        const QFuture<int> first = firstAnswer.future();
        QList<int> pageShown;
        RecordWrite<int> telling = writeOf([first]() -> QCoro::Task<int> { co_return co_await first; });
        telling.tellsStores = true;
        RecordWrite<int> page = writeOf([]() -> QCoro::Task<int> { co_return 2; });
        page.show = [&](const int& shown) { pageShown.append(shown); };
        if (!tellingFirst) {
            page.send = telling.send;
            telling.send = []() -> QCoro::Task<int> { co_return 2; };
        }
        auto firstWrite = road->write(tellingFirst ? telling : page);
        auto secondWrite = road->write(tellingFirst ? page : telling);
        firstAnswer.addResult(1);
        firstAnswer.finish();
        EXPECT_EQ(await(std::move(firstWrite)), 1);
        EXPECT_EQ(await(std::move(secondWrite)), 2);
        if (tellingFirst) {
            EXPECT_TRUE(told.isEmpty());
            EXPECT_EQ(pageShown, QList<int>{2});
        } else {
            EXPECT_EQ(told, QStringList{"cycle/c1"});
            EXPECT_TRUE(pageShown.isEmpty());
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE
