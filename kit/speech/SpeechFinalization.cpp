#include "kit/speech/SpeechFinalization.h"

#include "kit/speech/SpeechTypes.h"
#include "kit/speech/Timeout.h"

namespace orvane {

QCoro::Task<QString> SpeechFinalization::value() {
    if (!m_outcome) {
        m_outcome.emplace();
        auto run = Timeout::detail::settleWith<QString>(m_work(), *m_outcome);
        Q_UNUSED(run);
    }
    // The finalization may be released while this caller waits: only the outcome is kept.
    SpeechOutcome<QString> outcome = *m_outcome;
    co_return co_await outcome;
}

void SpeechFinalization::cancel() {
    if (m_outcome)
        m_outcome->setError(std::make_exception_ptr(SpeechError(SpeechError::finalSectionFailed())));
}

} // namespace orvane
