/*
 * Turns a checked recipe into interleaved float samples. Sequences are first unrolled into plain
 * notes, then each note is added into one shared mix buffer, and last the whole mix is filtered,
 * scaled, faded if it was cut, and clamped. Validation has to come first, because the rendering
 * code takes logarithms and divides by recipe values without testing them again. A clip can be
 * rendered at once or deferred; both ways run the same sample code, and the deferred one works out
 * its frame count up front with the function the renderer uses.
 */
#include "platform/audio/Synth.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kTruncateFade = 0.005f;  // seconds faded out when a length cuts a sound short

// xorshift32: tiny, and the same sequence on every platform (std distributions are not).
struct Noise {
    uint32_t state;
    float pink[3] = {0.f, 0.f, 0.f};

    // Xorshift never leaves state 0, so a zero seed is swapped for a fixed nonzero one; otherwise
    // the noise would be silence.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x6d2b79f5u) {}
    float White() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Reads the 32 bits as a signed number and scales it to -1..1: state 0x40000000 gives 0.5.
        return float(int32_t(state)) * (1.f / 2147483648.f);
    }
    // Paul Kellett's economy pink filter: three leaky integrators over white noise.
    float Pink() {
        const float w = White();
        pink[0] = 0.99765f * pink[0] + w * 0.0990460f;
        pink[1] = 0.96300f * pink[1] + w * 0.2965164f;
        pink[2] = 0.57000f * pink[2] + w * 1.0526913f;
        return (pink[0] + pink[1] + pink[2] + w * 0.1848f) * 0.25f;
    }
};

// Smooths the steps of square and saw waves so high notes do not alias into a buzz.
float PolyBlep(double phase, double dt) {
    if (phase < dt) {
        const double t = phase / dt;
        return float(t + t - t * t - 1.0);
    }
    if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.f;
}

float Oscillator(Waveform wave, double phase, double dt, float duty) {
    switch (wave) {
    case Waveform::Sine: return float(std::sin(kTwoPi * phase));
    case Waveform::Square: {
        float v = phase < duty ? 1.f : -1.f;
        v += PolyBlep(phase, dt);
        // The falling edge sits at `duty`, so its correction needs the phase measured from there,
        // wrapped into 0..1: phase 0.1 with duty 0.5 gives 0.6.
        double falling = phase - duty;
        if (falling < 0.0) falling += 1.0;
        v -= PolyBlep(falling, dt);
        return v;
    }
    case Waveform::Saw: return float(2.0 * phase - 1.0) - PolyBlep(phase, dt);
    case Waveform::Triangle:  // starts at 0 so an instant attack does not click
        if (phase < 0.25) return float(4.0 * phase);
        if (phase < 0.75) return float(2.0 - 4.0 * phase);
        return float(4.0 * phase - 4.0);
    case Waveform::Noise:
    case Waveform::PinkNoise: return 0.f;
    }
    return 0.f;
}

// One-pole low-pass; the high-pass is the input minus it.
struct OnePole {
    float state = 0.f;
    float Step(FilterKind kind, float x, float coefficient) {
        state += coefficient * (x - state);
        return kind == FilterKind::HighPass ? x - state : state;
    }
};

// Share of the gap to the input that the filter closes per sample: 1000 Hz at 44100 Hz gives about
// 0.13. A higher cutoff brings it nearer 1.
float Coefficient(float cutoff, int sampleRate) {
    return 1.f - float(std::exp(-kTwoPi * double(cutoff) / double(sampleRate)));
}

// Cutoff at fraction `u` (0..1) of the sound: constant, or an exponential glide.
float CutoffAt(const SynthFilter& f, float u) {
    if (f.endCutoff <= 0.f || f.endCutoff == f.cutoff) return f.cutoff;
    // Equal fractions multiply the cutoff by equal factors: a glide from 200 to 800 Hz is at 400
    // Hz halfway.
    return f.cutoff * std::pow(f.endCutoff / f.cutoff, u);
}

// Gives one note list with the sequences unrolled after the recipe's own notes. The order matters:
// a note's place in the list goes into its noise seed.
std::vector<SynthNote> FlattenNotes(const SynthRecipe& r) {
    std::vector<SynthNote> notes = r.notes;
    for (const SynthSequence& s : r.sequences)
        for (size_t k = 0; k < s.steps.size(); ++k) {
            const bool tonal = s.voice.wave != Waveform::Noise && s.voice.wave != Waveform::PinkNoise;
            if (s.steps[k].empty() && tonal) continue;  // a rest
            SynthNote n = s.voice;
            // The start comes from the step's index, so rests still take up their time: start 1,
            // step 0.25 and k = 3 give 1.75 s. A gate longer than the step makes neighbouring
            // notes overlap.
            n.start = s.start + s.step * float(k);
            n.duration = s.gate;
            n.pitches = s.steps[k];
            notes.push_back(std::move(n));
        }
    return notes;
}

struct Mix {
    int sampleRate = AudioClip::kDefaultSampleRate;
    int channels = 1;
    size_t frames = 0;
    bool loop = false;
    std::vector<float> samples;  // interleaved
    bool truncated = false;
};

void RenderNote(const SynthNote& n, uint32_t seed, Mix& mix) {
    const int sr = mix.sampleRate;
    const size_t startFrame = size_t(std::llround(double(n.start) * sr));
    const float total = n.duration + n.envelope.release;
    const size_t count = size_t(std::ceil(double(total) * sr));
    const bool noise = n.wave == Waveform::Noise || n.wave == Waveform::PinkNoise;
    const size_t voices = noise ? 1 : n.pitches.size();
    if (voices == 0 || count == 0 || mix.frames == 0) return;

    // Dividing by the number of pitches keeps a chord's peak near that of a single note.
    const float gain = n.gain / float(voices);
    // Panning only turns down the far side: pan 0.5 gives left 0.5 and right 1, and the centre
    // leaves both at 1. A mono mix ignores pan.
    const float left = mix.channels == 2 ? std::min(1.f, 1.f - n.pan) : 1.f;
    const float right = std::min(1.f, 1.f + n.pan);
    const double logSweep = std::log(double(n.sweep));
    double phases[16] = {};
    std::vector<double> extraPhases;  // chords wider than 16 notes are rare
    if (voices > 16) extraPhases.assign(voices - 16, 0.0);
    Noise noiseGen(seed);
    OnePole filter;

    for (size_t i = 0; i < count; ++i) {
        size_t frame = startFrame + i;
        if (frame >= mix.frames) {
            if (!mix.loop) {
                mix.truncated = true;
                break;
            }
            // In a loop, a tail that passes the end is added at the beginning, where it would be
            // heard on the next round.
            frame %= mix.frames;
        }
        const float t = float(double(i) / sr);
        const float env = Synth::EnvelopeLevel(n.envelope, n.duration, t);
        float v = 0.f;
        if (noise) {
            v = n.wave == Waveform::Noise ? noiseGen.White() : noiseGen.Pink();
        } else {
            // The sweep runs over the gate and then holds through the release. It is exponential:
            // with a sweep of 2 the pitch is about 1.414 times the start halfway, and twice it at
            // the end.
            const double u = n.duration > 0.f ? std::min(1.0, double(t) / double(n.duration)) : 0.0;
            const double ratio = logSweep != 0.0 ? std::exp(logSweep * u) : 1.0;
            for (size_t p = 0; p < voices; ++p) {
                double& phase = p < 16 ? phases[p] : extraPhases[p - 16];
                const double dt = double(n.pitches[p]) * ratio / sr;
                v += Oscillator(n.wave, phase, dt, n.duty);
                // Phase is summed step by step rather than computed from `t`, so a changing pitch
                // bends the wave without jumps. Keeping only the fraction holds it in the 0..1
                // range that Oscillator expects.
                phase += dt;
                phase -= std::floor(phase);
            }
        }
        if (n.filter.kind != FilterKind::None)
            v = filter.Step(n.filter.kind, v, Coefficient(CutoffAt(n.filter, total > 0.f ? t / total : 0.f), sr));
        v *= gain * env;
        float* out = &mix.samples[frame * size_t(mix.channels)];
        out[0] += v * left;
        if (mix.channels == 2) out[1] += v * right;
    }
}

void FilterMix(const SynthFilter& f, Mix& mix) {
    if (f.kind == FilterKind::None || mix.frames == 0) return;
    // A loop is filtered twice and the second pass kept, so the filter's state at the start
    // matches its state at the end and the seam stays continuous.
    const int passes = mix.loop ? 2 : 1;
    for (int c = 0; c < mix.channels; ++c) {
        OnePole pole;
        for (int pass = 0; pass < passes; ++pass) {
            const bool keep = pass == passes - 1;
            for (size_t i = 0; i < mix.frames; ++i) {
                const float u = float(i) / float(mix.frames);
                float& s = mix.samples[i * size_t(mix.channels) + size_t(c)];
                const float y = pole.Step(f.kind, s, Coefficient(CutoffAt(f, u), mix.sampleRate));
                if (keep) s = y;
            }
        }
    }
}

}  // namespace

// A gate that ends during attack or decay releases from the level reached, not from sustain:
// attack 0.1, gate 0.05 and release 0.2 start the release at 0.5 and are at 0.25 when t is 0.15.
// Zero attack or decay fails its comparison, so neither is ever a divisor.
float Synth::EnvelopeLevel(const SynthEnvelope& e, float gate, float t) {
    if (t < 0.f) return 0.f;
    auto held = [&e](float s) {
        if (s < e.attack) return s / e.attack;
        if (s < e.attack + e.decay) return 1.f - (1.f - e.sustain) * (s - e.attack) / e.decay;
        return e.sustain;
    };
    if (t < gate) return held(t);
    const float fromLevel = held(gate);
    if (e.release <= 0.f) return 0.f;
    const float r = (t - gate) / e.release;
    return r >= 1.f ? 0.f : fromLevel * (1.f - r);
}

namespace {

// Frames the recipe renders to: its length, or where its last release ends.
size_t FrameCount(const SynthRecipe& recipe, const std::vector<SynthNote>& notes) {
    float end = 0.f;
    for (const SynthNote& n : notes) end = std::max(end, n.start + n.duration + n.envelope.release);
    const float length = recipe.length > 0.f ? recipe.length : end;
    return size_t(std::ceil(double(length) * recipe.sampleRate));
}

// The samples of a recipe that validates.
std::vector<float> RenderSamples(const SynthRecipe& recipe) {
    const std::vector<SynthNote> notes = FlattenNotes(recipe);
    Mix mix;
    mix.sampleRate = recipe.sampleRate;
    mix.channels = recipe.channels;
    mix.frames = FrameCount(recipe, notes);
    mix.loop = recipe.loop;
    mix.samples.assign(mix.frames * size_t(mix.channels), 0.f);
    for (size_t i = 0; i < notes.size(); ++i)
        RenderNote(notes[i], recipe.seed * 0x9e3779b9u + uint32_t(i + 1) * 0x85ebca6bu, mix);
    FilterMix(recipe.filter, mix);

    const size_t fadeFrames =
        mix.truncated ? std::min(mix.frames, size_t(std::ceil(double(kTruncateFade) * recipe.sampleRate))) : 0;
    for (size_t i = 0; i < mix.frames; ++i) {
        const size_t left = mix.frames - i;
        // The fade ends on exactly 0: at 44100 Hz it spans 221 frames, from 220/221 down to 0/221.
        // With `fadeFrames` 0 the test never holds, since `left` is at least 1, so nothing is
        // divided by 0.
        const float fade = left <= fadeFrames ? float(left - 1) / float(fadeFrames) : 1.f;
        for (int c = 0; c < mix.channels; ++c) {
            float& s = mix.samples[i * size_t(mix.channels) + size_t(c)];
            s = std::clamp(s * recipe.gain * fade, -1.f, 1.f);
        }
    }
    // A member of a local is not moved implicitly on return, so the move is spelled out to avoid
    // copying the whole buffer.
    return std::move(mix.samples);
}

}  // namespace

AudioClip Synth::Render(const SynthRecipe& recipe) {
    if (std::string problem = ValidateSynthRecipe(recipe); !problem.empty()) {
        Log::Error(problem);
        return AudioClip(recipe.name, AudioClip::kDefaultSampleRate, 1, {});
    }
    return AudioClip(recipe.name, recipe.sampleRate, recipe.channels, RenderSamples(recipe));
}

AudioClipPtr Synth::Make(const SynthRecipe& recipe) {
    if (std::string problem = ValidateSynthRecipe(recipe); !problem.empty()) {
        Log::Error(problem);
        return std::make_shared<const AudioClip>(recipe.name, AudioClip::kDefaultSampleRate, 1, std::vector<float>{});
    }
    return AudioClip::Deferred(recipe.name, recipe.sampleRate, recipe.channels, FrameCount(recipe, FlattenNotes(recipe)),
                               [recipe] { return RenderSamples(recipe); });
}

}  // namespace pf
