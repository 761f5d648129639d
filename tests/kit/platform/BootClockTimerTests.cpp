#include "kit/platform/BootClockTimer.h"

#include <QElapsedTimer>
#include <QTest>

#ifdef Q_OS_LINUX
#include <ctime>
#endif

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

TEST(BootClockTimer, FiresOnceAndStopsWhenDestroyed) {
    // The boot clock counts the time the computer sleeps; the monotonic clock does not.
    // Both advance alike while awake, so a short timer shows the default one fires and stops.
    bool fired = false;
    QElapsedTimer elapsed;
    elapsed.start();
    auto timer = bootClockTimer(std::chrono::milliseconds(30), [&] { fired = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, 5000));
    EXPECT_GE(elapsed.elapsed(), 25);
    bool cancelledFired = false;
    auto cancelled = bootClockTimer(std::chrono::milliseconds(10), [&] { cancelledFired = true; });
    cancelled.reset();
    // quiet: time for what must not happen
    QTest::qWait(40);
    EXPECT_FALSE(cancelledFired);
#ifdef Q_OS_LINUX
    timespec boot{};
    EXPECT_EQ(clock_gettime(CLOCK_BOOTTIME, &boot), 0);
#endif
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
