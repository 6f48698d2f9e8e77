/*
 * Builds sound clips, whose samples are either given outright or rendered on demand, and converts
 * them to and from 16-bit. The first Samples() call on a deferred clip, including the one inside
 * ToInt16, runs its render function, keeps the result and drops the function. Until then Frames()
 * answers with the promised count, so asking for a length renders nothing.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace pf {

AudioClip::AudioClip(std::string name_, int sampleRate_, int channels_, std::vector<float> samples)
    : name(std::move(name_)), sampleRate(sampleRate_), channels(channels_), samples_(std::move(samples)) {}

AudioClipPtr AudioClip::Deferred(std::string name, int sampleRate, int channels, size_t frames,
                                 std::function<std::vector<float>()> render) {
    auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::vector<float>{});
    if (frames > 0 && render) {
        clip->render_ = std::move(render);
        clip->deferredFrames_ = frames;
    }
    return clip;
}

size_t AudioClip::Frames() const {
    if (render_) return deferredFrames_;
    // Whole frames only: 5 stereo samples count as 2 frames.
    return channels > 0 ? samples_.size() / size_t(channels) : 0;
}

const std::vector<float>& AudioClip::Samples() const {
    if (render_) {
        samples_ = render_();
        // The length was promised up front: voices were timed by it.
        samples_.resize(deferredFrames_ * size_t(std::max(channels, 0)), 0.f);
        // With the function gone, later calls return the stored samples and Frames() counts those
        // instead.
        render_ = nullptr;
    }
    return samples_;
}

void AudioClip::SetSamples(std::vector<float> samples) {
    samples_ = std::move(samples);
    render_ = nullptr;
    deferredFrames_ = 0;
}

std::vector<int16_t> AudioClip::ToInt16() const {
    const std::vector<float>& in = Samples();
    std::vector<int16_t> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const float s = std::clamp(in[i], -1.f, 1.f);
        // Full scale is 32767 on both sides, so -1 becomes -32767.
        out[i] = int16_t(std::lround(s * 32767.f));
    }
    return out;
}

AudioClip AudioClip::FromInt16(std::string name, int sampleRate, int channels, const int16_t* data, size_t count) {
    std::vector<float> samples(count);
    // -32768 / 32767 falls just below -1, hence the lower bound.
    for (size_t i = 0; i < count; ++i) samples[i] = std::max(-1.f, float(data[i]) / 32767.f);
    return AudioClip(std::move(name), sampleRate, channels, std::move(samples));
}

}  // namespace pf
