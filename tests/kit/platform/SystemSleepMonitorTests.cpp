#include "kit/platform/SystemSleepMonitor.h"
#include "tests/kit/platform/FakeLogind.h"
#include "tests/kit/platform/PrivateBusFixture.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using Announcement = SystemSleepMonitor::Announcement;

namespace {

// Counts logind's announcements as they reach a connection. The bus hands an announcement to
// the receivers of one connection in the order of their hooks; one hooked before the monitor
// and one after, each having heard it, say the monitor has taken it in, whichever order that is.
class Heard : public QObject {
    Q_OBJECT
public:
    Heard(QDBusConnection bus) {
        for (const char* name : {"PrepareForSleep", "PrepareForShutdown"})
            bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                        QStringLiteral("org.freedesktop.login1.Manager"), QLatin1String(name), this,
                        SLOT(heard(bool)));
    }
    int count = 0;
public Q_SLOTS:
    void heard(bool) { ++count; }
};

QList<Announcement> announcements(const QSignalSpy& spy) {
    QList<Announcement> out;
    for (const auto& arguments : spy)
        out << arguments.at(0).value<Announcement>();
    return out;
}

} // namespace

// logind on a private bus: the delay is taken at the start, let go when released, and taken
// again after wake and after a power-off that was called off.
TEST(LogindSleepMonitor, HoldsTheDelayUntilReleasedAndTakesItAgain) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();
    test::FakeLogind logind(bus.connect());
    ASSERT_TRUE(logind.isRegistered());
    LogindSleepMonitor monitor("pausing first", bus.connect());
    QSignalSpy spy(&monitor, &SystemSleepMonitor::announced);

    monitor.start();
    monitor.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.holdsDelay(); }, 5000));
    ASSERT_EQ(logind.inhibitors().size(), 1);
    const auto& first = logind.inhibitors().at(0);
    EXPECT_EQ(first.what, "sleep:shutdown");
    EXPECT_EQ(first.mode, "delay");
    EXPECT_EQ(first.who, QCoreApplication::applicationName());
    EXPECT_EQ(first.why, "pausing first");
    EXPECT_TRUE(logind.isHeld(0));

    logind.prepareForSleep(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() == 1; }, 5000));
    EXPECT_TRUE(logind.isHeld(0)); // until the application says so
    monitor.releaseDelay();
    EXPECT_FALSE(logind.isHeld(0));

    logind.prepareForSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logind.heldCount() == 1; }, 5000));
    EXPECT_EQ(logind.inhibitors().size(), 2);

    logind.prepareForShutdown(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() == 3; }, 5000));
    monitor.releaseDelay();
    EXPECT_EQ(logind.heldCount(), 0);
    logind.prepareForShutdown(false); // called off: no announcement, the delay is back
    ASSERT_TRUE(QTest::qWaitFor([&] { return logind.heldCount() == 1; }, 5000));
    EXPECT_EQ(logind.inhibitors().size(), 3);
    EXPECT_EQ(announcements(spy),
              (QList{Announcement::willSleep, Announcement::didWake, Announcement::willPowerOff}));
}

// A delay that logind hands back after its release would hold up the next sleep: dropped.
TEST(LogindSleepMonitor, ADelayArrivingAfterItsReleaseIsDropped) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();
    test::FakeLogind logind(bus.connect());
    logind.holdAnswers = true;
    LogindSleepMonitor monitor("pausing first", bus.connect());
    QSignalSpy spy(&monitor, &SystemSleepMonitor::announced);
    monitor.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logind.inhibitors().size() == 1; }, 5000));
    logind.prepareForSleep(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() == 1; }, 5000));
    monitor.releaseDelay(); // before logind's answer is in
    logind.answerInhibits();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logind.isHeld(0); }, 5000));
    EXPECT_FALSE(monitor.holdsDelay());
}

// A preparation that outlasted logind's wait releases nothing once the computer is awake again
// (or the power-off was called off): the delay stays for the next announcement.
TEST(LogindSleepMonitor, AReleaseAfterWakeKeepsTheDelay) {
    for (const bool sleep : {true, false}) {
        SCOPED_TRACE(sleep ? "sleep" : "power-off");
        test::PrivateBus bus;
        ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();
        test::FakeLogind logind(bus.connect());
        const QDBusConnection monitorBus = bus.connect();
        LogindSleepMonitor monitor("pausing first", monitorBus);
        QSignalSpy spy(&monitor, &SystemSleepMonitor::announced);
        const Heard before(monitorBus);
        monitor.start();
        const Heard after(monitorBus);
        const auto heard = [&](int count) { return before.count == count && after.count == count; };
        ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.holdsDelay(); }, 5000));
        sleep ? logind.prepareForSleep(true) : logind.prepareForShutdown(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() == 1 && heard(1); }, 5000));
        sleep ? logind.prepareForSleep(false) : logind.prepareForShutdown(false);
        // The wake (or the power-off called off) has reached the monitor before the release.
        ASSERT_TRUE(QTest::qWaitFor([&] { return heard(2); }, 5000));
        monitor.releaseDelay(); // the late end of the preparation
        EXPECT_TRUE(monitor.holdsDelay());
        EXPECT_EQ(logind.inhibitors().size(), 1);
        EXPECT_TRUE(logind.isHeld(0));
    }
}

TEST(LogindSleepMonitor, WithoutABusNothingHappens) {
    LogindSleepMonitor monitor("pausing first", QDBusConnection("orvane-no-such-bus"));
    QSignalSpy spy(&monitor, &SystemSleepMonitor::announced);
    monitor.start();
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_FALSE(monitor.holdsDelay());
    EXPECT_TRUE(spy.isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE

#include "SystemSleepMonitorTests.moc"
