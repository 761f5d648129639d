#pragma once

#include "kit/speech/AudioInput.h"

#include <memory>

class QAudioSource;
class QIODevice;
class QObject;

namespace orvane {

// The system's default audio input through Qt Multimedia. A change of the input devices during a
// capture ends it with the changed-microphone sentence.
class QtMicrophoneInput final : public AudioInput {
public:
    QtMicrophoneInput(std::shared_ptr<SpeechClock> clock, std::shared_ptr<AudioQueue> queue);
    ~QtMicrophoneInput() override;

    void start() override;
    void stop() override;

private:
    std::unique_ptr<QObject> m_context;
    QAudioSource* m_source = nullptr;
    QIODevice* m_device = nullptr;
    bool m_changeReported = false;
};

} // namespace orvane
