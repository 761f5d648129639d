// The write road on its own: a write waiting its turn when the road goes is never sent.

#include "kit/writes/RecordWrites.h"

#include "tests/support/Await.h"

#include <any>
#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>
#include <QPromise>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using test::await;

RecordWrite<int> writeOf(std::function<QCoro::Task<int>()> send) {
    return RecordWrite<int>{QStringLiteral("cycle/c1"),
                            QStringLiteral("the cycle “Q3”"),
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

// Every write tells the stores what it left, naming its sender, and only as the newest write of its
// record: an older answer is never told after a newer one, so no store shows or reads back the
// older state. The page's own answer reaches the page only when it is the newest.
TEST(RecordWrites, AWriteTellsTheStoresOnlyAsTheNewestOfItsRecordNamingItsSender) {
    for (const bool pageLast : {true, false}) {
        SCOPED_TRACE(pageLast ? "the page's write made after the assistant's"
                              : "the page's write made before it");
        QObject owner;
        QObject pageStore;
        auto* road = new RecordWrites(&owner);
        QList<std::pair<const QObject*, int>> told;
        QObject::connect(road, &RecordWrites::recordWritten,
                         [&](const QString& record, const QObject* from, const std::any& answer) {
                             EXPECT_EQ(record, "cycle/c1");
                             told.append({from, std::any_cast<int>(answer)});
                         });
        QPromise<int> firstAnswer;
        firstAnswer.start();
        const QFuture<int> first = firstAnswer.future();
        const std::function<QCoro::Task<int>()> late = [first]() -> QCoro::Task<int> {
            co_return co_await first;
        };
        const std::function<QCoro::Task<int>()> answersTwo = []() -> QCoro::Task<int> { co_return 2; };
        QList<int> pageShown;
        RecordWrite<int> assistant = writeOf(pageLast ? late : answersTwo);
        RecordWrite<int> page = writeOf(pageLast ? answersTwo : late);
        page.from = &pageStore;
        page.show = [&](const int& shown) { pageShown.append(shown); };
        auto firstWrite = road->write(pageLast ? assistant : page);
        auto secondWrite = road->write(pageLast ? page : assistant);
        firstAnswer.addResult(1);
        firstAnswer.finish();
        EXPECT_EQ(await(std::move(firstWrite)), 1);
        EXPECT_EQ(await(std::move(secondWrite)), 2);
        const QList<std::pair<const QObject*, int>> newest{{pageLast ? &pageStore : nullptr, 2}};
        EXPECT_EQ(told, newest);
        EXPECT_EQ(pageShown, pageLast ? QList<int>{2} : QList<int>{});
    }
}

} // namespace orvane::ORVANE_TEST_FILE
