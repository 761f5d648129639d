#pragma once

#include "kit/speech/AudioInput.h"

#include <QString>

#include <memory>

class QTimer;

namespace orvane {

// A WAV file standing in for the microphone: its audio is delivered in 4096-frame buffers, one
// per turn of the event loop, so the recogniser path is the same as for live audio.
class AudioFileInput final : public AudioInput {
public:
    AudioFileInput(QString path, std::shared_ptr<SpeechClock> clock, std::shared_ptr<AudioQueue> queue);
    ~AudioFileInput() override;

    // Throws when the file cannot be read or is not PCM audio.
    void start() override;
    void stop() override;
    // Called once on the main thread after the last buffer.
    void setOnEnd(std::function<void()> onEnd) { m_onEnd = std::move(onEnd); }

    struct Wave {
        AudioBufferFormat format;
        QByteArray data;
    };
    // The PCM audio of a RIFF WAVE file; none when it is not one.
    static std::optional<Wave> readWave(const QByteArray& file);

private:
    void deliverNext();

    QString m_path;
    Wave m_wave;
    qsizetype m_offset = 0;
    std::unique_ptr<QTimer> m_timer;
    std::function<void()> m_onEnd;
};

} // namespace orvane
