#pragma once

#include "kit/speech/SpeechClock.h"
#include "kit/speech/SpeechOutcome.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <optional>

namespace orvane {

// One result of the recogniser: its plain text and whether it will not be revised any more.
struct SpeechRecognition {
    QString text;
    bool isFinal = false;
    bool operator==(const SpeechRecognition&) const = default;
};

// The recognitions of one capture as an asynchronous stream with one consumer: values in
// order, then the end or a failure. Buffers without bound; main thread only.
class RecognitionStream {
public:
    void yield(SpeechRecognition recognition);
    void finish();
    void fail(std::exception_ptr error);
    bool isFinished() const { return m_finished; }

    // The next recognition, or none at the end; throws the stream's failure after the values
    // already yielded.
    QCoro::Task<std::optional<SpeechRecognition>> next();

private:
    void wake();

    std::deque<SpeechRecognition> m_values;
    bool m_finished = false;
    std::exception_ptr m_error;
    std::optional<SpeechOutcome<void>> m_waiter;
};

// What turns live microphone audio into recognitions for one capture. Level and failure
// reports of the audio go to the handlers given to startAudio, from any thread.
class SpeechCaptureEngine {
public:
    using LevelHandler = std::function<void(float)>;
    using FailureHandler = std::function<void(QString)>;

    virtual ~SpeechCaptureEngine() = default;

    // Starts the microphone; a failure is thrown (SpeechError, or the audio system's own).
    virtual void startAudio(LevelHandler onLevel, FailureHandler onFailure) = 0;
    // The recognitions of this capture, in the recogniser's order.
    virtual RecognitionStream& results() = 0;
    // When the newest microphone buffer came (the input's creation before the first one).
    virtual SpeechClock::Instant lastAudioAt() const = 0;
    // Seconds of audio waiting for the recogniser.
    virtual double backlogSeconds() const = 0;
    // Stops the microphone, then ends the recogniser's input. Repeating it changes nothing.
    virtual void stopAudio() = 0;
    // Lets the recogniser finish everything up to the end of its input; may fail.
    virtual QCoro::Task<void> finalize() = 0;
    // Stops recognising at once, dropping what is unfinished; the results end.
    virtual void cancel() = 0;
};

} // namespace orvane
