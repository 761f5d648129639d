/*
 * Takes raw audio buffers, notes when each one arrived, resamples them to mono 16-bit samples and
 * appends these to the capture's queue, reporting a loudness level along the way. A format must be
 * set with setDeliveredFormat before sound gets through, because that call builds the converter.
 * The mutex covers just the two time stamps, since lastBufferAt may be called from another thread
 * than the one delivering.
 */
#include "kit/speech/AudioInput.h"

#include "kit/speech/SpeechTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvane {

namespace {

constexpr auto kLevelInterval = std::chrono::milliseconds(100);

float sampleAt(const char* data, AudioBufferFormat::Sample kind) {
    switch (kind) {
    case AudioBufferFormat::Sample::uint8:
        return (float(static_cast<unsigned char>(*data)) - 128.0f) / 128.0f;
    case AudioBufferFormat::Sample::int16: {
        // Copied rather than cast, because a sample inside a byte buffer need not be aligned for
        // its type.
        std::int16_t v;
        std::memcpy(&v, data, sizeof v);
        return float(v) / 32768.0f;
    }
    case AudioBufferFormat::Sample::int32: {
        std::int32_t v;
        std::memcpy(&v, data, sizeof v);
        return float(double(v) / 2147483648.0);
    }
    case AudioBufferFormat::Sample::float32: {
        float v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    }
    return 0;
}

} // namespace

// The position starts at 1, the first frame of the first buffer, since index 0 stands for a
// previous frame that does not exist yet.
AudioConverter::AudioConverter(AudioBufferFormat input, int outputRate)
    : m_input(input)
    , m_step(double(input.sampleRate) / outputRate)
    , m_position(1) {}

qsizetype AudioConverter::outputCapacity(qsizetype frames, int inputRate, int outputRate) {
    return qsizetype(double(frames) * outputRate / inputRate) + 16;
}

// For example, 48000 Hz to 16000 Hz gives a step of 3: 480 frames yield outputs at positions 1, 4
// and so on up to 478, which is 160 samples, and the next position, 481, is carried over as 1.
AudioQueue::Samples AudioConverter::convert(const QByteArray& bytes) {
    const int frameBytes = m_input.bytesPerFrame();
    const qsizetype frames = bytes.size() / frameBytes;
    AudioQueue::Samples out;
    if (frames == 0)
        return out;
    // Mono: the channels of a frame averaged.
    std::vector<float> mono(size_t(frames), 0.0f);
    const int sampleBytes = AudioBufferFormat::bytesPerSample(m_input.sample);
    for (qsizetype f = 0; f < frames; ++f) {
        const char* frame = bytes.constData() + f * frameBytes;
        float sum = 0;
        for (int c = 0; c < m_input.channels; ++c)
            sum += sampleAt(frame + c * sampleBytes, m_input.sample);
        mono[size_t(f)] = sum / float(m_input.channels);
    }
    out.reserve(size_t(outputCapacity(frames, m_input.sampleRate, int(m_input.sampleRate / m_step))));
    // Linear interpolation over the previous buffer's last frame (index 0) and this buffer.
    double position = m_position;
    // Interpolating needs the frame after the position too, so an output whose right neighbour has
    // not come yet waits for the next buffer.
    while (std::floor(position) + 1 <= double(frames)) {
        const auto index = qsizetype(std::floor(position));
        const double fraction = position - double(index);
        const float a = index == 0 ? m_last : mono[size_t(index - 1)];
        const float b = mono[size_t(index)];
        // Float input may lie beyond ±1, which would overflow the 16-bit result; the clamp holds
        // it to ±32767.
        const double value = std::clamp(double(a) + (double(b) - double(a)) * fraction, -1.0, 1.0);
        out.push_back(std::int16_t(std::lround(value * 32767.0)));
        position += m_step;
    }
    m_position = position - double(frames);
    m_last = mono.back();
    return out;
}

AudioInput::AudioInput(std::shared_ptr<SpeechClock> clock, std::shared_ptr<AudioQueue> queue)
    : m_clock(std::move(clock))
    , m_queue(std::move(queue))
    , m_lastBuffer(m_clock->now())
    // So that the first buffer reports a level at once.
    , m_lastLevel(m_clock->now() - kLevelInterval) {}

void AudioInput::setHandlers(LevelHandler onLevel, FailureHandler onFailure) {
    m_onLevel = std::move(onLevel);
    m_onFailure = std::move(onFailure);
}

SpeechClock::Instant AudioInput::lastBufferAt() const {
    std::lock_guard lock(m_timesMutex);
    return m_lastBuffer;
}

float AudioInput::level(const AudioQueue::Samples& samples) {
    if (samples.empty())
        return 0;
    double sum = 0;
    for (std::int16_t s : samples) {
        const double x = double(s) / 32768.0;
        sum += x * x;
    }
    // An RMS of 0.1 gives 0.5, and from 0.2 upwards the level stays at 1.
    return float(std::min(1.0, 5.0 * std::sqrt(sum / double(samples.size()))));
}

void AudioInput::setDeliveredFormat(const AudioBufferFormat& format) {
    if (!format.isValid())
        throw SpeechError(SpeechError::conversionFailed());
    m_converter = std::make_unique<AudioConverter>(format, m_queue->sampleRate());
}

void AudioInput::reportFailure(const QString& message) {
    if (m_onFailure)
        m_onFailure(message);
}

void AudioInput::handleBuffer(const QByteArray& bytes) {
    const SpeechClock::Instant now = m_clock->now();
    bool reportLevel = false;
    {
        std::lock_guard lock(m_timesMutex);
        // Noted before any conversion, so a buffer that yields no samples still counts as a sign
        // that audio is arriving.
        m_lastBuffer = now;
        if (now - m_lastLevel >= kLevelInterval) {
            m_lastLevel = now;
            reportLevel = true;
        }
    }
    if (!m_converter)
        return;
    AudioQueue::Samples samples = m_converter->convert(bytes);
    if (samples.empty())
        return;
    // Measured before the append, which moves the samples away.
    if (reportLevel && m_onLevel)
        m_onLevel(level(samples));
    m_queue->append(std::move(samples));
}

} // namespace orvane
