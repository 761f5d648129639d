#include "kit/platform/QuitSignals.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

namespace {

void (*handlerOf(int signal))(int) {
    struct sigaction current = {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

void countSignal(int) {}

} // namespace

// Each signal that asks the program to end arrives on the event loop, in order; the handlers in
// place before are put back afterwards (the test program's own included).
TEST(QuitSignals, EndingSignalsArriveOnTheEventLoopAndThePreviousHandlersComeBack) {
    struct sigaction counting = {};
    counting.sa_handler = countSignal;
    sigemptyset(&counting.sa_mask);
    struct sigaction before[3] = {};
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (int i = 0; i < 3; ++i)
        ::sigaction(signals[i], &counting, &before[i]);
    {
        QuitSignals quit;
        ASSERT_TRUE(quit.listening());
        QuitSignals second; // one at a time: the second leaves the first in place
        EXPECT_FALSE(second.listening());
        QSignalSpy requested(&quit, &QuitSignals::quitRequested);
        for (const int signal : signals)
            ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(requested.isEmpty()); // the handler only notes it
        while (requested.size() < 3)
            ASSERT_TRUE(requested.wait(10'000));
        EXPECT_EQ(requested.at(0).at(0).toInt(), SIGTERM);
        EXPECT_EQ(requested.at(1).at(0).toInt(), SIGINT);
        EXPECT_EQ(requested.at(2).at(0).toInt(), SIGHUP);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(handlerOf(signals[i]), &countSignal) << signals[i];
        ::sigaction(signals[i], &before[i], nullptr);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
