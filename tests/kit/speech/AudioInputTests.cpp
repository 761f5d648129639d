/*
 * Checks the audio path piece by piece: metering and resampling of samples, the queue between
 * producer and recogniser, and the WAVE reader. The inputs are synthetic, so the expected levels,
 * sample counts and backlog can be worked out by hand.
 */
#include "kit/speech/AudioFileInput.h"
#include "kit/speech/AudioInput.h"
#include "kit/speech/AudioQueue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane::ORVANE_TEST_FILE {

namespace {

TEST(AudioInputTest, LevelIsFiveTimesTheRmsClampedToOne) {
    EXPECT_EQ(AudioInput::level({}), 0.0f);
    EXPECT_EQ(AudioInput::level(AudioQueue::Samples(160, 0)), 0.0f);
    AudioQueue::Samples square(160);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = i % 2 ? 32767 : -32767;
    // A full-scale square wave has an RMS of 1, and five times that is clamped to 1.
    EXPECT_NEAR(AudioInput::level(square), 1.0f, 1e-6);
    // 3277 / 32767 is about 0.1, times five gives 0.5.
    EXPECT_NEAR(AudioInput::level(AudioQueue::Samples(160, 3277)), 0.5f, 1e-3);
    // 4096 frames at a third of the rate make 1365 whole samples, plus 16 spare.
    EXPECT_EQ(AudioConverter::outputCapacity(4096, 48000, 16000), 1365 + 16);
}

TEST(AudioInputTest, TheConverterResamplesAStreamCutIntoBuffersAsOne) {
    // 48 kHz stereo 16-bit of a constant, in buffers of odd sizes, to 16 kHz mono.
    AudioConverter converter({48000, 2, AudioBufferFormat::Sample::int16}, 16000);
    size_t total = 0;
    for (int frames : {1000, 333, 4096, 7}) {
        // A frame is two channels of two bytes.
        QByteArray bytes(frames * 4, 0);
        for (int f = 0; f < frames * 2; ++f) {
            const qint16 v = 8192;
            std::memcpy(bytes.data() + f * 2, &v, 2);
        }
        const AudioQueue::Samples out = converter.convert(bytes);
        EXPECT_LE(qsizetype(out.size()), AudioConverter::outputCapacity(frames, 48000, 16000));
        // Skips only the very first sample of the stream. Later buffers are checked from their
        // first sample, so a resampler that restarted at each cut would show up.
        for (size_t i = total == 0 ? 1 : 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], 8191, 1);
        total += out.size();
    }
    // 5436 input frames make 1812 samples; rounding each buffer separately could drift further
    // than one.
    EXPECT_NEAR(double(total), (1000 + 333 + 4096 + 7) / 3.0, 1.0);
}

TEST(AudioQueueTest, BacklogCountsWaitingSecondsAndTheEndComesAfterTheLastBuffer) {
    AudioQueue queue(16000);
    queue.append(AudioQueue::Samples(8000));
    queue.append(AudioQueue::Samples(8000));
    EXPECT_DOUBLE_EQ(queue.backlogSeconds(), 1.0);
    queue.finish();
    // Finishing twice must not disturb the buffers still waiting.
    queue.finish();
    EXPECT_TRUE(queue.next().has_value());
    // One buffer of 8000 samples is left, half a second at 16 kHz.
    EXPECT_DOUBLE_EQ(queue.backlogSeconds(), 0.5);
    EXPECT_TRUE(queue.next().has_value());
    EXPECT_FALSE(queue.next().has_value());
}

TEST(AudioFileInputTest, ReadsOnlyPcmWaveFiles) {
    auto wave = [](quint16 tag, quint16 bits) {
        // The length is explicit because the literal contains zero bytes, where a plain C string
        // would end.
        QByteArray file("RIFF\0\0\0\0WAVEfmt ", 16);
        auto put32 = [&](quint32 v) { file.append(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&](quint16 v) { file.append(reinterpret_cast<const char*>(&v), 2); };
        put32(16);
        put16(tag);
        put16(1);
        put32(22050);
        put32(22050 * bits / 8);
        put16(bits / 8);
        put16(bits);
        file.append("data", 4);
        put32(4);
        file.append(QByteArray(4, 1));
        return file;
    };
    const auto pcm = AudioFileInput::readWave(wave(1, 16));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->format, (AudioBufferFormat{22050, 1, AudioBufferFormat::Sample::int16}));
    EXPECT_EQ(pcm->data.size(), 4);
    // In WAVE files tag 3 is floating-point PCM and tag 2 is compressed ADPCM.
    EXPECT_TRUE(AudioFileInput::readWave(wave(3, 32)));
    EXPECT_FALSE(AudioFileInput::readWave(wave(2, 4)));
    EXPECT_FALSE(AudioFileInput::readWave("not audio"));
}

} // namespace

} // namespace orvane::ORVANE_TEST_FILE
