#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace orvane {

// The hand-over between the audio that produces converted samples and the recogniser that
// consumes them: an unbounded first-in first-out queue that also counts the seconds of audio
// waiting in it. One producer, one consumer, any threads.
class AudioQueue {
public:
    using Samples = std::vector<std::int16_t>;

    explicit AudioQueue(int sampleRate)
        : m_sampleRate(sampleRate) {}

    int sampleRate() const { return m_sampleRate; }
    void append(Samples samples);
    // No more audio will come; what waits is still delivered. Repeating it changes nothing.
    void finish();
    // The next samples, waiting while none are queued; none once finished and empty.
    std::optional<Samples> next();
    // The next samples if any wait now, without waiting.
    std::optional<Samples> tryNext();
    double backlogSeconds() const;
    bool isFinished() const;

private:
    std::optional<Samples> takeLocked();

    const int m_sampleRate;
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Samples> m_buffers;
    double m_seconds = 0;
    bool m_finished = false;
};

} // namespace orvane
