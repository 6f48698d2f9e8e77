#pragma once
// A sound held in memory: interleaved float samples in [-1, 1], mono or stereo. Clips are made
// once (by the synthesiser or from int16 data) and shared read-only between sources.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf {

struct AudioClip {
    static constexpr int kDefaultSampleRate = 44100;

    std::string name;
    int sampleRate = kDefaultSampleRate;
    int channels = 1;                 // 1 = mono, 2 = stereo (left, right interleaved)
    std::vector<float> samples;       // frames × channels

    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    float Length() const { return sampleRate > 0 ? float(Frames()) / float(sampleRate) : 0.f; }
    bool Empty() const { return samples.empty(); }
    float Sample(size_t frame, int channel = 0) const { return samples[frame * size_t(channels) + size_t(channel)]; }

    // 16-bit copies for devices and files; values outside [-1, 1] are clamped.
    std::vector<int16_t> ToInt16() const;
    static AudioClip FromInt16(std::string name, int sampleRate, int channels, const int16_t* data, size_t count);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace pf
