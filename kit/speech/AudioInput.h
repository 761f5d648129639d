#pragma once

#include "kit/speech/AudioQueue.h"
#include "kit/speech/SpeechClock.h"
#include "platform/AudioBufferFormat.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace orvane {

// Turns delivered audio into mono 16-bit samples at the recogniser's rate. Keeps its place
// between buffers, so a stream cut into buffers converts as one.
class AudioConverter {
public:
    AudioConverter(AudioBufferFormat input, int outputRate);
    // The output frames one input buffer of `frames` frames may give: scaled, plus 16 spare.
    static qsizetype outputCapacity(qsizetype frames, int inputRate, int outputRate);
    AudioQueue::Samples convert(const QByteArray& bytes);

private:
    AudioBufferFormat m_input;
    double m_step;         // input frames per output frame
    double m_position = 0; // of the next output frame, in input frames after the last kept one
    float m_last = 0;      // the last input frame of the previous buffer
};

// The microphone, or whatever stands in for it, feeding one capture's queue. Subclasses deliver
// raw buffers to handleBuffer, on any thread.
class AudioInput {
public:
    using LevelHandler = std::function<void(float)>;
    using FailureHandler = std::function<void(QString)>;

    AudioInput(std::shared_ptr<SpeechClock> clock, std::shared_ptr<AudioQueue> queue);
    virtual ~AudioInput() = default;

    void setHandlers(LevelHandler onLevel, FailureHandler onFailure);
    // Starts delivering; a failure is thrown (SpeechError, or the audio system's own).
    virtual void start() = 0;
    // Stops delivering. Repeating it changes nothing.
    virtual void stop() = 0;
    SpeechClock::Instant lastBufferAt() const;

    // The level of mono samples: 0 when empty, else min(1, 5 × RMS) of the first channel.
    static float level(const AudioQueue::Samples& samples);

protected:
    // Converts one delivered buffer into the queue, reporting its level at most every 0.1 s.
    void handleBuffer(const QByteArray& bytes);
    // The format of what will be delivered; throws the conversion sentence when unusable.
    void setDeliveredFormat(const AudioBufferFormat& format);
    void reportFailure(const QString& message);

private:
    std::shared_ptr<SpeechClock> m_clock;
    std::shared_ptr<AudioQueue> m_queue;
    std::unique_ptr<AudioConverter> m_converter;
    LevelHandler m_onLevel;
    FailureHandler m_onFailure;
    mutable std::mutex m_timesMutex;
    SpeechClock::Instant m_lastBuffer;
    SpeechClock::Instant m_lastLevel;
};

} // namespace orvane
