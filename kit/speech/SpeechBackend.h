#pragma once

#include "kit/speech/MicrophoneAccess.h"
#include "kit/speech/SpeechCaptureEngine.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// The installation state of the recogniser's model for a language.
enum class SpeechAssetStatus { unsupported, supported, downloading, installed };

// What the transcription service needs of the machine: the recogniser, its models and the
// microphone. The real one is PocketSphinx over Qt Multimedia; tests script one.
class SpeechBackend {
public:
    virtual ~SpeechBackend() = default;

    // False when nothing on this machine can transcribe.
    virtual bool isAvailable() const = 0;
    // The supported language equivalent to `locale` (a BCP 47 name), or none.
    virtual std::optional<QString> supportedLocale(const QString& locale) const = 0;
    virtual QCoro::Task<SpeechAssetStatus> assetStatus(QString locale) = 0;
    // Downloads and installs the model of `locale`, reporting fractions 0 to 1; may fail.
    virtual QCoro::Task<void> installAssets(QString locale, std::function<void(double)> progress) = 0;
    virtual MicrophoneAccess::Status microphoneStatus() const = 0;
    // The recogniser set up for `locale` and reading an empty audio queue, microphone not yet
    // started. A failure propagates unchanged; none means no usable audio format.
    virtual QCoro::Task<std::shared_ptr<SpeechCaptureEngine>> prepareEngine(QString locale) = 0;
};

} // namespace orvane
