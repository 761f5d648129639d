#pragma once

namespace orvane {

// The sample layout of audio as a device or a file delivers it.
struct AudioBufferFormat {
    enum class Sample { uint8, int16, int32, float32 };
    int sampleRate = 0;
    int channels = 0;
    Sample sample = Sample::int16;

    static int bytesPerSample(Sample kind) {
        switch (kind) {
        case Sample::uint8:
            return 1;
        case Sample::int16:
            return 2;
        case Sample::int32:
        case Sample::float32:
            return 4;
        }
        return 2;
    }
    int bytesPerFrame() const { return bytesPerSample(sample) * channels; }
    bool isValid() const { return sampleRate > 0 && channels > 0; }
    bool operator==(const AudioBufferFormat&) const = default;
};

} // namespace orvane
