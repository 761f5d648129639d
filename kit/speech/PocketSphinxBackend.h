#pragma once

#include "kit/speech/AudioInput.h"
#include "kit/speech/SpeechBackend.h"

#include <functional>
#include <memory>

namespace orvane {

class PocketSphinxBackend;

// Where the recogniser finds its model and its audio.
struct PocketSphinxOptions {
    // The folder holding the acoustic model, the language model and the dictionary.
    QString modelFolder = QStringLiteral("/usr/share/pocketsphinx/model/en-us");
    // The microphone unless replaced (a file in tests and in the self-test).
    std::function<std::unique_ptr<AudioInput>(std::shared_ptr<SpeechClock>, std::shared_ptr<AudioQueue>)>
        makeInput;
    // Microphone access unless replaced.
    std::function<MicrophoneAccess::Status()> microphoneStatus;
};

// The offline recogniser: PocketSphinx with the US English model of the system's
// pocketsphinx-en-us package, fed by the microphone through Qt Multimedia.
class PocketSphinxBackend final : public SpeechBackend {
public:
    using Options = PocketSphinxOptions;

    // The recogniser's sample rate.
    static constexpr int sampleRate = 16000;

    explicit PocketSphinxBackend(Options options = {},
                                 std::shared_ptr<SpeechClock> clock = SpeechClock::system());

    bool isAvailable() const override;
    std::optional<QString> supportedLocale(const QString& locale) const override;
    QCoro::Task<SpeechAssetStatus> assetStatus(QString locale) override;
    // The model comes with the system's packages; nothing can be downloaded.
    QCoro::Task<void> installAssets(QString locale, std::function<void(double)> progress) override;
    MicrophoneAccess::Status microphoneStatus() const override;
    QCoro::Task<std::shared_ptr<SpeechCaptureEngine>> prepareEngine(QString locale) override;

private:
    bool modelInstalled() const;

    Options m_options;
    std::shared_ptr<SpeechClock> m_clock;
};

} // namespace orvane
