#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

// The continuous clock of the speech layer, with one-shot wake-ups. The service, its ticker
// and the time limit of finishing read and wait on it, so tests can drive time by hand.
class SpeechClock {
public:
    using Duration = std::chrono::nanoseconds;
    using Instant = std::chrono::nanoseconds; // since an arbitrary start; never goes back

    virtual ~SpeechClock() = default;
    virtual Instant now() const = 0;
    // Calls `fire` on the main thread once `deadline` has come; 0 is never returned.
    virtual int schedule(Instant deadline, std::function<void()> fire) = 0;
    // A wake-up that has not fired yet is dropped; other ids are ignored.
    virtual void unschedule(int id) = 0;

    static double seconds(Duration duration) { return std::chrono::duration<double>(duration).count(); }

    // The process-wide monotonic clock over Qt timers.
    static std::shared_ptr<SpeechClock> system();
};

// Repeats `step` every `interval` after the previous one ran, until cancelled. The first
// step comes one interval after the start.
class SpeechTicker {
public:
    SpeechTicker(std::shared_ptr<SpeechClock> clock, SpeechClock::Duration interval,
                 std::function<void()> step);
    ~SpeechTicker();
    SpeechTicker(const SpeechTicker&) = delete;
    SpeechTicker& operator=(const SpeechTicker&) = delete;

    void cancel();
    bool isCancelled() const { return m_cancelled; }

private:
    void arm();

    std::shared_ptr<SpeechClock> m_clock;
    SpeechClock::Duration m_interval;
    std::function<void()> m_step;
    int m_pending = 0;
    bool m_cancelled = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace orvane
