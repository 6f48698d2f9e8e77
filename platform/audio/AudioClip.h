#pragma once
// A sound held in memory: interleaved float samples in [-1, 1], mono or stereo. Clips are made
// once (by the synthesiser or from int16 data) and shared read-only between sources.
//
// A deferred clip knows its length from the start and makes its samples the first time they are
// read: a headless run, which only times its voices, never pays for them, and a window run pays
// on the first play. Samples() is for the game's thread; the device thread plays what it was
// handed once they existed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // `frames` long; `render` gives frames × channels samples when they are first read.
    static AudioClipPtr Deferred(std::string name, int sampleRate, int channels, size_t frames,
                                 std::function<std::vector<float>()> render);

    std::string name;
    int sampleRate = kDefaultSampleRate;
    int channels = 1;                 // 1 = mono, 2 = stereo (left, right interleaved)

    size_t Frames() const;
    float Length() const { return sampleRate > 0 ? float(Frames()) / float(sampleRate) : 0.f; }
    bool Empty() const { return Frames() == 0; }
    bool Rendered() const { return !render_; }
    const std::vector<float>& Samples() const;  // frames × channels
    float Sample(size_t frame, int channel = 0) const { return Samples()[frame * size_t(channels) + size_t(channel)]; }
    void SetSamples(std::vector<float> samples);

    // 16-bit copies for devices and files; values outside [-1, 1] are clamped.
    std::vector<int16_t> ToInt16() const;
    static AudioClip FromInt16(std::string name, int sampleRate, int channels, const int16_t* data, size_t count);

private:
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> render_;  // set while deferred
    size_t deferredFrames_ = 0;
};

}  // namespace pf
