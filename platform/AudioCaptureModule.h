#pragma once

// What the media module (backends/media) offers: the system's audio inputs through Qt
// Multimedia, so that only the module links it.

#include "platform/AudioBufferFormat.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// The default audio input, opened but not yet started. Used on the main thread.
class AudioCaptureDevice {
public:
    virtual ~AudioCaptureDevice() = default;

    // The format it will deliver: the recogniser's own (16 kHz mono 16-bit) when the device
    // offers it, the device's preferred one otherwise; none when that one has no usable layout.
    virtual std::optional<AudioBufferFormat> format() const = 0;
    // Starts delivering buffers to `onData` and calls `onDevicesChanged` when the system's audio
    // inputs change; false when the input does not open.
    virtual bool start(std::function<void(const QByteArray&)> onData,
                       std::function<void()> onDevicesChanged) = 0;
    // Stops delivering. Repeating it changes nothing.
    virtual void stop() = 0;
};

class AudioCaptureModule {
public:
    virtual ~AudioCaptureModule() = default;

    // Whether the system offers an audio input device.
    virtual bool hasAudioInput() const = 0;
    // The system's default audio input; none when there is none.
    virtual std::unique_ptr<AudioCaptureDevice> defaultInput() = 0;
};

} // namespace orvane

#define ORVANE_AUDIO_CAPTURE_MODULE_IID "app.orvane.AudioCaptureModule/1"
Q_DECLARE_INTERFACE(orvane::AudioCaptureModule, ORVANE_AUDIO_CAPTURE_MODULE_IID)
