#include "api/core/WorkerPool.h"

#include <atomic>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <QTest>
#include <QThread>
#include <QThreadPool>

namespace orvane {
namespace {

// Notes the thread it is destroyed on.
struct Noted {
    std::shared_ptr<std::atomic<QThread*>> freedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    Noted() = default;
    Noted(Noted&& other) noexcept = default;
    ~Noted() {
        if (freedOn)
            freedOn->store(QThread::currentThread());
    }
};

TEST(WorkerPool, AValueLetGoLastOnTheMainThreadIsFreedOnAWorkerAndElsewhereAtOnce) {
    QThread* const main = QCoreApplication::instance()->thread();
    ASSERT_EQ(QThread::currentThread(), main);
    {
        Noted value;
        const auto freedOn = value.freedOn;
        std::shared_ptr<Noted> held = WorkerPool::freedOffMainThread(std::move(value));
        std::shared_ptr<Noted> other = held;
        held.reset();
        EXPECT_EQ(freedOn->load(), nullptr) << "still held";
        other.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return freedOn->load() != nullptr; }));
        EXPECT_NE(freedOn->load(), main);
    }
    {
        // Let go last on a worker: freed there, before the worker's work ends.
        Noted value;
        const auto freedOn = value.freedOn;
        std::shared_ptr<Noted> held = WorkerPool::freedOffMainThread(std::move(value));
        std::atomic<QThread*> worker = nullptr;
        // Not waited for with the future: a task not yet begun would be run on this thread.
        (void)QtConcurrent::run(WorkerPool::instance(), [&worker, &held] {
            held.reset();
            worker = QThread::currentThread();
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return worker.load() != nullptr; }));
        EXPECT_NE(worker.load(), main);
        EXPECT_EQ(freedOn->load(), worker.load()) << "freed by the worker that let go of it, at once";
    }
}

} // namespace
} // namespace orvane
