/*
 * Passes sample buffers from one thread to another under a single mutex, with a condition variable
 * waking a reader that blocks in next until audio or the end arrives.
 */
#include "kit/speech/AudioQueue.h"

namespace orvane {

void AudioQueue::append(Samples samples) {
    {
        std::lock_guard lock(m_mutex);
        // Counted before the vector is moved away: 1600 samples at 16000 Hz add 0.1 s.
        m_seconds += double(samples.size()) / m_sampleRate;
        m_buffers.push_back(std::move(samples));
    }
    m_ready.notify_one();
}

void AudioQueue::finish() {
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_ready.notify_all();
}

// The caller must hold m_mutex.
std::optional<AudioQueue::Samples> AudioQueue::takeLocked() {
    if (m_buffers.empty())
        return std::nullopt;
    Samples samples = std::move(m_buffers.front());
    m_buffers.pop_front();
    // Recomputed from what was taken, and never below zero through rounding.
    m_seconds = m_buffers.empty() ? 0 : m_seconds - double(samples.size()) / m_sampleRate;
    return samples;
}

std::optional<AudioQueue::Samples> AudioQueue::next() {
    std::unique_lock lock(m_mutex);
    // The condition is tested under the lock, so a finish that came before the wait is not missed.
    m_ready.wait(lock, [this] { return !m_buffers.empty() || m_finished; });
    return takeLocked();
}

std::optional<AudioQueue::Samples> AudioQueue::tryNext() {
    std::lock_guard lock(m_mutex);
    return takeLocked();
}

double AudioQueue::backlogSeconds() const {
    std::lock_guard lock(m_mutex);
    return m_seconds;
}

bool AudioQueue::isFinished() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
}

} // namespace orvane
