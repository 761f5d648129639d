// The media module: the system's audio inputs through Qt Multimedia. Loaded the first time
// dictation asks about or starts the microphone.
#include "platform/AudioCaptureModule.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <QtPlugin>

namespace orvane {

namespace {

// Captures audio from the system's default input and hands it on as raw bytes. The module wraps
// the default device in a QtAudioCaptureDevice, which settles its format once, on construction;
// bufferFormat translates that format so that the receiver can interpret the bytes. start opens a
// source and forwards each arrival to onData until stop tears it down. Both callbacks are
// connected through m_context, which outlives the single sources.
std::optional<AudioBufferFormat> bufferFormat(const QAudioFormat& format) {
    AudioBufferFormat result;
    result.sampleRate = format.sampleRate();
    result.channels = format.channelCount();
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
        result.sample = AudioBufferFormat::Sample::uint8;
        break;
    case QAudioFormat::Int16:
        result.sample = AudioBufferFormat::Sample::int16;
        break;
    case QAudioFormat::Int32:
        result.sample = AudioBufferFormat::Sample::int32;
        break;
    case QAudioFormat::Float:
        result.sample = AudioBufferFormat::Sample::float32;
        break;
    default:
        return std::nullopt;
    }
    return result;
}

class QtAudioCaptureDevice final : public AudioCaptureDevice {
public:
    explicit QtAudioCaptureDevice(const QAudioDevice& device)
        : m_device(device)
        , m_context(std::make_unique<QObject>()) {
        // Asks for 16 kHz mono in 16-bit samples, so one second is 32000 bytes. A device that
        // refuses this gets its own preferred format, perhaps 48 kHz stereo float, and format()
        // then reports that one.
        m_format.setSampleRate(16000);
        m_format.setChannelCount(1);
        m_format.setSampleFormat(QAudioFormat::Int16);
        if (!m_device.isFormatSupported(m_format))
            m_format = m_device.preferredFormat();
    }
    ~QtAudioCaptureDevice() override { stop(); }

    std::optional<AudioBufferFormat> format() const override { return bufferFormat(m_format); }

    bool start(std::function<void(const QByteArray&)> onData,
               std::function<void()> onDevicesChanged) override {
        // A second start replaces the running capture, since there is one m_source and one
        // m_input.
        stop();
        m_source = new QAudioSource(m_device, m_format, m_context.get());
        m_input = m_source->start();
        // A null device or an error both count as failure; stop frees the half-opened source, and
        // neither callback has been connected yet.
        if (!m_input || m_source->error() != QAudio::NoError) {
            stop();
            return false;
        }
        QObject::connect(m_input, &QIODevice::readyRead, m_context.get(), [this, onData = std::move(onData)] {
            if (m_input)
                onData(m_input->readAll());
        });
        // Parented to the source, so device changes are reported just as long as this capture
        // lasts.
        auto* devices = new QMediaDevices(m_source);
        QObject::connect(devices, &QMediaDevices::audioInputsChanged, m_context.get(),
                         [onDevicesChanged = std::move(onDevicesChanged)] { onDevicesChanged(); });
        return true;
    }

    void stop() override {
        if (!m_source)
            return;
        // Disconnected before the source stops, so that nothing emitted while it shuts down
        // reaches onData.
        if (m_input)
            QObject::disconnect(m_input, nullptr, m_context.get(), nullptr);
        m_source->stop();
        // The source owns this device, so the pointer is cleared before the delete below would
        // leave it dangling.
        m_input = nullptr;
        delete m_source; // and the device watch with it
        m_source = nullptr;
    }

private:
    QAudioDevice m_device;
    QAudioFormat m_format;
    std::unique_ptr<QObject> m_context;
    QAudioSource* m_source = nullptr;
    QIODevice* m_input = nullptr;
};

} // namespace

class QtMultimediaModule final : public QObject, public AudioCaptureModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ORVANE_AUDIO_CAPTURE_MODULE_IID)
    Q_INTERFACES(orvane::AudioCaptureModule)

public:
    bool hasAudioInput() const override { return !QMediaDevices::audioInputs().isEmpty(); }

    // Returns null when the system has no default input. The result stays bound to the device that
    // was the default at this call.
    std::unique_ptr<AudioCaptureDevice> defaultInput() override {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            return nullptr;
        return std::make_unique<QtAudioCaptureDevice>(device);
    }
};

} // namespace orvane

#include "QtMultimediaModule.moc"
