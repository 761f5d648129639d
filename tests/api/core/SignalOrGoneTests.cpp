#include "api/core/SignalOrGone.h"

#include <gtest/gtest.h>
#include <memory>
#include <QAction>
#include <qcoro/qcorotask.h>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

// Waits for `running` (an action standing for a store's running load) to signal, and counts that
// it went on.
QCoro::Task<void> join(QAction* running, std::shared_ptr<int> wentOn) {
    co_await signalOrGone(running, &QAction::triggered);
    ++*wentOn;
}

TEST(SignalOrGone, AJoinGoesOnOnceInALaterTurnWhenTheSignalComesOrTheObjectGoes) {
    enum class Ending { signal, gone, signalThenGone };
    for (const Ending ending : {Ending::signal, Ending::gone, Ending::signalThenGone}) {
        SCOPED_TRACE(int(ending));
        auto running = std::make_unique<QAction>();
        auto wentOn = std::make_shared<int>(0);
        QCoro::Task<void> joined = join(running.get(), wentOn);
        if (ending != Ending::gone)
            running->trigger();
        // A store torn down while the load a caller joined runs: that caller goes on all the same.
        if (ending != Ending::signal)
            running.reset();
        EXPECT_EQ(*wentOn, 0) << "resumed inside the signal or the destructor";
        ASSERT_TRUE(QTest::qWaitFor([&] { return *wentOn == 1; }, 5000));
        if (running)
            running->trigger();
        running.reset();
        QTest::qWait(50); // quiet: a second resumption would come in these turns
        EXPECT_EQ(*wentOn, 1);
    }
    // Already gone: at once.
    auto wentOn = std::make_shared<int>(0);
    QCoro::Task<void> joined = join(nullptr, wentOn);
    EXPECT_EQ(*wentOn, 1);
}

} // namespace orvane::ORVANE_TEST_FILE
