#pragma once
// Small measurements on rendered clips for the audio tests.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pf::testdsp {

// Signal power at `hz` over frames [from, to) of one channel (Goertzel), normalised per frame.
inline double Goertzel(const AudioClip& clip, double hz, size_t from, size_t to, int channel = 0) {
    const double w = 6.283185307179586 * hz / clip.sampleRate;
    const double k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double s0 = clip.Sample(i, channel) + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double n = double(to - from);
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n);
}

inline size_t Frame(const AudioClip& clip, double seconds) {
    return std::min(clip.Frames(), size_t(std::llround(seconds * clip.sampleRate)));
}

inline float Peak(const AudioClip& clip, size_t from, size_t to, int channel = 0) {
    float p = 0.f;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(clip.Sample(i, channel)));
    return p;
}

inline double Rms(const AudioClip& clip, size_t from, size_t to, int channel = 0) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += double(clip.Sample(i, channel)) * clip.Sample(i, channel);
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Energy below and above a split frequency, through one-pole filters (a coarse spectral balance).
struct Bands {
    double low = 0.0;
    double high = 0.0;
};

inline Bands SplitEnergy(const AudioClip& clip, double lowCutHz, double highCutHz, size_t from, size_t to) {
    const double aLow = 1.0 - std::exp(-6.283185307179586 * lowCutHz / clip.sampleRate);
    const double aHigh = 1.0 - std::exp(-6.283185307179586 * highCutHz / clip.sampleRate);
    double lp = 0.0, lp2 = 0.0;
    Bands b;
    for (size_t i = from; i < to; ++i) {
        const double x = clip.Sample(i);
        lp += aLow * (x - lp);
        lp2 += aHigh * (x - lp2);
        b.low += lp * lp;
        b.high += (x - lp2) * (x - lp2);
    }
    return b;
}

}  // namespace pf::testdsp
