#include "kit/speech/platform/QtMicrophoneInput.h"

#include "kit/speech/SpeechTypes.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include <stdexcept>

namespace orvane {

namespace {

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

} // namespace

QtMicrophoneInput::QtMicrophoneInput(std::shared_ptr<SpeechClock> clock, std::shared_ptr<AudioQueue> queue)
    : AudioInput(std::move(clock), std::move(queue))
    , m_context(std::make_unique<QObject>()) {}

QtMicrophoneInput::~QtMicrophoneInput() {
    stop();
}

void QtMicrophoneInput::start() {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        throw std::runtime_error("No audio input device is available.");
    // The recogniser's own format when the device offers it; the device's otherwise, converted.
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    const std::optional<AudioBufferFormat> delivered = bufferFormat(format);
    if (!delivered)
        throw SpeechError(SpeechError::conversionFailed());
    setDeliveredFormat(*delivered);

    m_source = new QAudioSource(device, format, m_context.get());
    m_device = m_source->start();
    if (!m_device || m_source->error() != QAudio::NoError) {
        stop();
        throw std::runtime_error("The audio input did not open.");
    }
    QObject::connect(m_device, &QIODevice::readyRead, m_context.get(), [this] {
        if (m_device)
            handleBuffer(m_device->readAll());
    });
    auto* devices = new QMediaDevices(m_context.get());
    QObject::connect(devices, &QMediaDevices::audioInputsChanged, m_context.get(), [this] {
        if (m_changeReported || !m_source)
            return;
        m_changeReported = true;
        reportFailure(SpeechError::microphoneChanged());
    });
}

void QtMicrophoneInput::stop() {
    if (!m_source)
        return;
    if (m_device)
        QObject::disconnect(m_device, nullptr, m_context.get(), nullptr);
    m_source->stop();
    m_device = nullptr;
    delete m_source;
    m_source = nullptr;
}

} // namespace orvane
