/*
 * Converts clip samples between float and 16-bit integers, scaling by 32767 both ways so that full
 * scale maps to full scale.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace pf {

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = std::clamp(samples[i], -1.f, 1.f);
        out[i] = int16_t(std::lround(s * 32767.f));
    }
    return out;
}

AudioClip AudioClip::FromInt16(std::string name, int sampleRate, int channels, const int16_t* data, size_t count) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    clip.samples.resize(count);
    // -32768 / 32767 falls just below -1, so it is raised to keep samples in range.
    for (size_t i = 0; i < count; ++i) clip.samples[i] = std::max(-1.f, float(data[i]) / 32767.f);
    return clip;
}

}  // namespace pf
