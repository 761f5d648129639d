#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <QObject>

namespace orvane {

// Calls `fire` once after `after` has passed, on the main thread; destroying the returned
// object cancels it. On Linux the time is counted on CLOCK_BOOTTIME (a timerfd), which keeps
// counting while the computer sleeps; elsewhere Qt's timer.
std::unique_ptr<QObject> bootClockTimer(std::chrono::milliseconds after, std::function<void()> fire);

// Makes one-shot timers: bootClockTimer, or a test's own.
using OneShotTimerFactory =
    std::function<std::unique_ptr<QObject>(std::chrono::milliseconds after, std::function<void()> fire)>;

} // namespace orvane
