#pragma once

#include "kit/speech/AudioInput.h"

#include <memory>

namespace orvane {

class AudioCaptureDevice;

// The system's default audio input, through the media module (Qt Multimedia), loaded when the
// microphone first starts. A change of the input devices during a capture ends it with the
// changed-microphone sentence.
class QtMicrophoneInput final : public AudioInput {
public:
    QtMicrophoneInput(std::shared_ptr<SpeechClock> clock, std::shared_ptr<AudioQueue> queue);
    ~QtMicrophoneInput() override;

    void start() override;
    void stop() override;

private:
    std::unique_ptr<AudioCaptureDevice> m_device;
    bool m_changeReported = false;
};

} // namespace orvane
