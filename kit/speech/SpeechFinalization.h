#pragma once

#include "kit/speech/SpeechOutcome.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orvane {

// Finishing the last section of a capture: the work runs at most once, however many callers
// wait for it, and all of them receive the outcome of that one run.
class SpeechFinalization {
public:
    using Work = std::function<QCoro::Task<QString>()>;

    explicit SpeechFinalization(Work work)
        : m_work(std::move(work)) {}

    // Starts the work on the first request; the transcript of its one run.
    QCoro::Task<QString> value();
    // Ends a run that has begun with the finishing failure; its late outcome is dropped.
    void cancel();
    bool hasStarted() const { return m_outcome.has_value(); }

private:
    Work m_work;
    std::optional<SpeechOutcome<QString>> m_outcome;
};

} // namespace orvane
