/*
 * Reads a whole WAV file into memory and feeds its audio to the AudioInput base from a timer.
 * start parses and checks everything before the timer exists, deliverNext then moves `m_offset`
 * through the data, and stop ends delivery by destroying the timer.
 */
#include "kit/speech/AudioFileInput.h"

#include <QFile>
#include <QtEndian>
#include <QTimer>

#include <stdexcept>

namespace orvane {

namespace {

constexpr int kFramesPerBuffer = 4096;

// Neither reader checks bounds; the caller must know that the bytes are there.
quint16 u16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 u32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

AudioFileInput::AudioFileInput(QString path, std::shared_ptr<SpeechClock> clock,
                               std::shared_ptr<AudioQueue> queue)
    : AudioInput(std::move(clock), std::move(queue))
    , m_path(std::move(path)) {}

// Defined here, where QTimer is a complete type, as the `unique_ptr` needs to delete it.
AudioFileInput::~AudioFileInput() = default;

// Walks the chunks after the 12-byte header and skips unknown ones. With a 16-byte `fmt ` chunk at
// 12, the next starts at 20 + 16 = 36. A `data` chunk counts only once a format has been read.
std::optional<AudioFileInput::Wave> AudioFileInput::readWave(const QByteArray& file) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<AudioBufferFormat> format;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        // Streaming writers leave the data size at its largest value: the data runs to the end.
        const qsizetype size = std::min<qsizetype>(u32(file, at + 4), file.size() - at - 8);
        const qsizetype body = at + 8;
        if (id == "fmt " && size >= 16) {
            const quint16 tag = u16(file, body);
            const quint16 bits = u16(file, body + 14);
            AudioBufferFormat f;
            f.channels = u16(file, body + 2);
            f.sampleRate = int(u32(file, body + 4));
            if (tag == 1 && bits == 8)
                f.sample = AudioBufferFormat::Sample::uint8;
            else if (tag == 1 && bits == 16)
                f.sample = AudioBufferFormat::Sample::int16;
            else if (tag == 1 && bits == 32)
                f.sample = AudioBufferFormat::Sample::int32;
            else if (tag == 3 && bits == 32)
                f.sample = AudioBufferFormat::Sample::float32;
            else
                return std::nullopt;
            if (!f.isValid())
                return std::nullopt;
            format = f;
        } else if (id == "data" && format) {
            return Wave{*format, file.mid(body, size)};
        }
        // RIFF pads chunks of odd size with one byte: a size of 5 advances by 6.
        at = body + size + (size % 2);
    }
    return std::nullopt;
}

void AudioFileInput::start() {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Could not read %1.").arg(m_path).toStdString());
    const std::optional<Wave> wave = readWave(file.readAll());
    if (!wave)
        throw std::runtime_error(QStringLiteral("%1 is not PCM audio.").arg(m_path).toStdString());
    m_wave = *wave;
    setDeliveredFormat(m_wave.format);
    // Starting again plays from the beginning.
    m_offset = 0;
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(0);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { deliverNext(); });
    m_timer->start();
}

// `m_onEnd` is not called when delivery is cut short.
void AudioFileInput::stop() {
    m_timer.reset();
}

void AudioFileInput::deliverNext() {
    // At 2 bytes a frame a chunk is 8192 bytes, so 20,000 bytes go out as 8192, 8192 and 3616. The
    // end is reported on the turn after the last buffer.
    const qsizetype chunk = qsizetype(kFramesPerBuffer) * m_wave.format.bytesPerFrame();
    if (m_offset < m_wave.data.size()) {
        handleBuffer(m_wave.data.mid(m_offset, chunk));
        m_offset += chunk;
        return;
    }
    m_timer->stop();
    if (m_onEnd)
        m_onEnd();
}

} // namespace orvane
