/*
 * Queues recognitions for a consumer coroutine that suspends in next when nothing is there; yield,
 * finish and fail wake it, and the first finish or fail closes the stream to later values.
 */
#include "kit/speech/SpeechCaptureEngine.h"

namespace orvane {

void RecognitionStream::yield(SpeechRecognition recognition) {
    if (m_finished)
        return;
    m_values.push_back(std::move(recognition));
    wake();
}

void RecognitionStream::finish() {
    if (m_finished)
        return;
    m_finished = true;
    wake();
}

void RecognitionStream::fail(std::exception_ptr error) {
    if (m_finished)
        return;
    m_finished = true;
    m_error = std::move(error);
    wake();
}

void RecognitionStream::wake() {
    if (!m_waiter)
        return;
    // Cleared before it is settled, because the consumer may resume inside setValue and store a
    // new waiter.
    SpeechOutcome<void> waiter = *m_waiter;
    m_waiter.reset();
    waiter.setValue();
}

QCoro::Task<std::optional<SpeechRecognition>> RecognitionStream::next() {
    while (m_values.empty() && !m_finished) {
        m_waiter.emplace();
        SpeechOutcome<void> waiter = *m_waiter;
        co_await waiter;
    }
    if (!m_values.empty()) {
        SpeechRecognition value = std::move(m_values.front());
        m_values.pop_front();
        co_return value;
    }
    // The error is kept, so further calls throw it again.
    if (m_error)
        std::rethrow_exception(m_error);
    co_return std::nullopt;
}

} // namespace orvane
