/*
 * Opens the default capture device and passes its buffers to the AudioInput base until stop is
 * called. start loads the media module, settles the delivered format and then starts the device; a
 * failure on the way is thrown. A later change of devices is reported through a callback instead.
 */
#include "kit/speech/platform/QtMicrophoneInput.h"

#include "kit/speech/SpeechTypes.h"
#include "platform/AudioCaptureModule.h"
#include "platform/BackendModule.h"

#include <stdexcept>

namespace orvane {

QtMicrophoneInput::QtMicrophoneInput(std::shared_ptr<SpeechClock> clock, std::shared_ptr<AudioQueue> queue)
    : AudioInput(std::move(clock), std::move(queue)) {}

QtMicrophoneInput::~QtMicrophoneInput() {
    // The capture callbacks hold this, so the device has to be stopped before the object goes.
    stop();
}

void QtMicrophoneInput::start() {
    QString error;
    AudioCaptureModule* module = BackendModule::load<AudioCaptureModule>(QStringLiteral("media"), &error);
    if (!module)
        throw std::runtime_error(error.toStdString());
    std::unique_ptr<AudioCaptureDevice> device = module->defaultInput();
    if (!device)
        throw std::runtime_error("No audio input device is available.");
    // The recogniser's own format when the device offers it; the device's otherwise, converted.
    const std::optional<AudioBufferFormat> delivered = device->format();
    if (!delivered)
        throw SpeechError(SpeechError::conversionFailed());
    // Set before the device starts, so that the first buffer already finds its format.
    setDeliveredFormat(*delivered);

    const bool started = device->start([this](const QByteArray& bytes) { handleBuffer(bytes); },
                                       [this] {
                                           // m_device is assigned only after a successful start,
                                           // so a change signalled while opening is ignored; the
                                           // flag keeps repeats from being reported.
                                           if (m_changeReported || !m_device)
                                               return;
                                           m_changeReported = true;
                                           reportFailure(SpeechError::microphoneChanged());
                                       });
    if (!started)
        throw std::runtime_error("The audio input did not open.");
    m_device = std::move(device);
}

void QtMicrophoneInput::stop() {
    if (!m_device)
        return;
    m_device->stop();
    m_device.reset();
}

} // namespace orvane
